/*
 * Opens a message box, fits its frame to the text and turns pad input into an answer. The open
 * functions set the choice count, open the layout, expand the text's tags, fit the frame and then
 * place the cursor, in that order, since each step uses what the one before stored. The fit saves
 * text size and line height in the window, and the cursor's row is worked out from them. Every
 * operation binds the elements afresh before touching them.
 */
#include "menu/InfoWindow.h"

#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutTextShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/MessageTags.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

namespace {

// Index of the UI value that selects the compact form while it is 1: a frame 32 high, placed lower
// on the screen.
constexpr int32_t kCompactValue = 97;
constexpr float kScreenWidth = 480;

CLayoutControl* Item(CLayoutDialog* dialog, const char* format, int32_t n)
{
    char name[32];
    std::snprintf(name, sizeof(name), format, n);
    return dialog->FindItem(name);
}

// A missing control gives a zero rectangle, so callers that ignore the result still compute with
// defined numbers.
bool Rect(CLayoutControl* control, float (&rect)[4])
{
    if (control == nullptr) {
        rect[0] = rect[1] = rect[2] = rect[3] = 0;
        return false;
    }
    control->GetRect(rect);
    return true;
}

// Shifts both edges, keeping the size. A null control is ignored, which lets the fit pass optional
// pieces unchecked.
void MoveBy(CLayoutControl* control, float dx, float dy)
{
    float r[4];
    if (!Rect(control, r))
        return;
    const float moved[4] = {r[0] + dx, r[1] + dy, r[2] + dx, r[3] + dy};
    control->SetRect(moved);
}

void Expand(CString& out, const char* text) { ExpandMessageTags(out, text, -1, -1, -1); }

}  // namespace

CInfoWindow::~CInfoWindow()
{
    if (open != 0 && g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
}

bool CInfoWindow::Bind()
{
    // Cleared before the lookup, so a failed bind leaves no pointers from an earlier layout.
    m_elements = Elements{};
    CLayoutDialog* dialog = g_menuManager != nullptr ? g_menuManager->FindLayout(kLayoutName) : nullptr;
    if (dialog == nullptr)
        return false;
    Elements& e = m_elements;
    e.dialog = dialog;
    e.txt = dialog->FindItem("txt");
    e.base = dialog->FindItem("base");
    e.icon = dialog->FindItem("lumitara_icon");
    // Element names count from 1 and the arrays from 0: "PT_S_1" goes to top[0].
    for (int32_t n = 1; n <= kTopTiles; ++n) {
        e.top[n - 1] = Item(dialog, "PT_S_%d", n);
        e.bottom[n - 1] = Item(dialog, "PB_S_%d", n);
    }
    for (int32_t n = 1; n <= kSideTiles; ++n) {
        e.left[n - 1] = Item(dialog, "PL_S_%d", n);
        e.right[n - 1] = Item(dialog, "PR_S_%d", n);
        e.innerLeft[n - 1] = Item(dialog, "L_S_%d", n);
        e.innerRight[n - 1] = Item(dialog, "R_S_%d", n);
    }
    e.ptl = dialog->FindItem("PT_L");
    e.ptr = dialog->FindItem("PT_R");
    e.pbl = dialog->FindItem("PB_L");
    e.pbr = dialog->FindItem("PB_R");
    e.tr = dialog->FindItem("T_R");
    e.bl = dialog->FindItem("B_L");
    e.br = dialog->FindItem("B_R");
    e.ts = dialog->FindItem("T_S");
    e.bs = dialog->FindItem("B_S");
    return true;
}

void InfoWindowEnsureOpen(CInfoWindow& window)
{
    // The flag keeps an already open window from opening its layout again.
    if (window.open == 0 && g_menuManager != nullptr) {
        g_menuManager->SelectSet("System");
        g_menuManager->OpenLayout(CInfoWindow::kLayoutName, CInfoWindow::kLayoutName, 0);
    }
    window.open = 1;
}

void InfoWindowOpenText(CInfoWindow& window, const char* text)
{
    // A count of 0 makes the cursor icon hide and lets a decide press answer 1.
    window.choiceCount = 0;
    InfoWindowEnsureOpen(window);
    CString256 expanded;
    Expand(expanded, text);
    InfoWindowFitToText(window, expanded.Data());
    InfoWindowPlaceCursor(window);
}

void InfoWindowOpen(CInfoWindow& window, const char* question, const char* choice1, const char* choice2,
                    int32_t initialCursor)
{
    // Must precede the cursor call, which accepts an index only below this count.
    window.choiceCount = 2;
    InfoWindowSetCursor(window, initialCursor);
    InfoWindowEnsureOpen(window);
    char formatted[256];
    // The choices have to be the last lines, as the cursor's row is counted from the bottom of the
    // text.
    std::snprintf(formatted, sizeof(formatted), "%s\n\n  %s\n  %s", question != nullptr ? question : "",
                  choice1 != nullptr ? choice1 : "", choice2 != nullptr ? choice2 : "");
    CString256 expanded;
    Expand(expanded, formatted);
    InfoWindowFitToText(window, expanded.Data());
    // Comes after the fit, which stores the text height and line height used here.
    InfoWindowPlaceCursor(window);
}

int32_t InfoWindowUpdate(CInfoWindow& window)
{
    // Movement follows the repeating input, while decide and cancel need a fresh press.
    const uint32_t repeat = menupad::GetRepeat(menupad::kWindowLayer);
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if (window.choiceCount > 0) {
        const int32_t count = static_cast<int32_t>(window.choiceCount);
        const int32_t before = window.cursor;
        bool moved = false;
        if (menupad::Has(repeat, menupad::kUp)) {
            // Wraps at both ends: with two choices, up from 0 gives 1 and down from 1 gives 0.
            window.cursor = window.cursor == 0 ? count - 1 : window.cursor - 1;
            moved = true;
        } else if (menupad::Has(repeat, menupad::kDown)) {
            window.cursor = window.cursor + 1 == count ? 0 : window.cursor + 1;
            moved = true;
        }
        // A move uses up the frame, so a decide or cancel pressed together with it is not
        // answered.
        if (moved) {
            if (window.cursorSound != 0 && window.cursor != before)
                PlayMenuSeCursor();
            InfoWindowPlaceCursor(window);
            return 0;
        }
        // Cursor 0 answers kFirstChoice (3), cursor 1 kSecondChoice (4). Decide is tested before
        // cancel and wins when both are pressed.
        if ((pressed & menupad::kDecide) != 0)
            return 3 + window.cursor;
    } else if ((pressed & menupad::kDecide) != 0) {
        return 1;
    }
    return (pressed & menupad::kCancel) != 0 ? 2 : 0;
}

int32_t InfoWindowClose(CInfoWindow& window)
{
    int32_t result = 0;
    if (window.open != 0 && g_menuManager != nullptr) {
        // Looked up before closing, because the answer tells whether there was a layout to close.
        result = g_menuManager->FindLayout(CInfoWindow::kLayoutName) != nullptr ? 1 : 0;
        g_menuManager->CloseLayout(CInfoWindow::kLayoutName, 1, true);
    }
    window.open = 0;
    // Ends the compact form, so it does not carry over to the next message.
    UiValueSet(kCompactValue, 0);
    return result;
}

void InfoWindowSetText(CInfoWindow& window, const char* text)
{
    if (!window.Bind())
        return;
    CString256 copy(text);
    if (window.Get().txt != nullptr)
        window.Get().txt->SetText(copy.Data());
    window.Get().dialog->SetVisible(1);
    LayoutShow(window.Get().txt, true);
}

void InfoWindowShowText(CInfoWindow& window, bool show)
{
    if (window.Bind())
        LayoutShow(window.Get().txt, show);
}

void InfoWindowSetCursor(CInfoWindow& window, int32_t index)
{
    // The cast turns a negative index into a huge one, so a single comparison rejects both ends.
    if (static_cast<uint32_t>(index) < window.choiceCount)
        window.cursor = index;
}

void InfoWindowPlaceCursor(CInfoWindow& window)
{
    // The result can be ignored: a failed bind leaves the icon null, which ends the function
    // below.
    window.Bind();
    CLayoutControl* icon = window.Get().icon;
    if (icon == nullptr)
        return;
    if (window.choiceCount == 0) {
        LayoutShow(icon, false);
        return;
    }
    // With text height 80, line height 20, two choices and cursor 1, there are 4 lines and dy is
    // 20 * (4 - 2 + 1) = 60, so the icon spans y 87 to 108. The zero check avoids a division by
    // zero before the first fit.
    const float lines = window.lineHeight != 0 ? static_cast<float>(window.textHeight) / window.lineHeight : 0;
    const float dy =
        window.lineHeight * (lines - static_cast<float>(window.choiceCount) + static_cast<float>(window.cursor));
    const float rect[4] = {28, 27 + dy, 53, 48 + dy};
    icon->SetRect(rect);
    LayoutShow(icon, true);
}

void InfoWindowFitToText(CInfoWindow& window, const char* text)
{
    if (!window.Bind())
        return;
    // The last stored size serves as fallback when "txt" is missing or has no text shape.
    int32_t width = window.textWidth, height = window.textHeight;
    float lineHeight = window.lineHeight;
    if (CLayoutControl* txt = window.Get().txt) {
        if (auto* shape = dynamic_cast<CLayoutTextShape*>(txt->GetShape())) {
            float w = static_cast<float>(width), h = static_cast<float>(height);
            shape->MeasureText(text, &w, &h);
            width = static_cast<int32_t>(w);
            height = static_cast<int32_t>(h);
            lineHeight = shape->GetFontSize() + 1;
        }
    }
    InfoWindowFitMeasured(window, text, width, height, lineHeight);
}

// The order of the stages matters: the base is sized first, the corners follow its edges, and the
// tiles and bars are then shown or stretched against the moved corners.
void InfoWindowFitMeasured(CInfoWindow& window, const char* text, int32_t width, int32_t height, float lineHeight)
{
    if (!window.Bind())
        return;
    const CInfoWindow::Elements& e = window.Get();
    window.lineHeight = lineHeight;
    if (width < CInfoWindow::kMinWidth)
        width = CInfoWindow::kMinWidth;
    else if (width > CInfoWindow::kMaxWidth)
        width = CInfoWindow::kMaxWidth;
    // Height is capped at nine lines: with line height 21, at most 189.
    const float tallest = CInfoWindow::kMaxLines * lineHeight;
    if (static_cast<float>(height) > tallest)
        height = static_cast<int32_t>(tallest);
    window.textWidth = width;
    window.textHeight = height;
    // Text taller than two lines gives up the compact form: with line height 21, a height of 63
    // exceeds 42.
    if (UiValueGet(kCompactValue) == 1 && 2 * lineHeight < static_cast<float>(height))
        UiValueSet(kCompactValue, 0);
    // The size and line height are already stored here; only the frame and the shown text stay as
    // they were.
    if (width == 0 || height == 0)
        return;

    float r[4];
    Rect(e.top[0], r);
    const int32_t tileWidth = static_cast<int32_t>(r[2] - r[0]);
    Rect(e.left[0], r);
    const int32_t tileHeight = static_cast<int32_t>(r[3] - r[1]);
    // Both extents are divisors in the remainders below, so zero must not get past this point.
    if (tileWidth <= 0 || tileHeight <= 0) {
        std::fprintf(stderr, "info window: \"%s\" needs PT_S_1 and PL_S_1 with an extent (%d, %d)\n",
                     CInfoWindow::kLayoutName, tileWidth, tileHeight);
        return;
    }
    // Pads the width until the part without the 36 is a whole number of tiles. For width 200 and
    // tile 32, 164 % 32 is 4, so 28 is added and 228 - 36 = 6 * 32. An exact fit yields a full
    // extra tile, which the next check drops.
    int32_t padW = tileWidth - (width - 36) % tileWidth;
    if (padW == tileWidth)
        padW = 0;
    // Same rule with 40. Text lower than 40 gives a negative remainder: height 21 with tile 32
    // adds 32 + 19 = 51, making 72 = 40 + 32.
    int32_t padH = tileHeight - (height - 40) % tileHeight;
    if (padH == tileHeight)
        padH = 0;
    const bool compact = UiValueGet(kCompactValue) == 1;
    const int32_t frameWidth = width + padW;
    const int32_t frameHeight = compact ? 32 : height + padH;

    float b[4];
    // The base keeps its top left corner and grows right and down; its new edges in b anchor
    // everything that follows.
    if (Rect(e.base, b)) {
        const float sized[4] = {b[0], b[1], b[0] + static_cast<float>(frameWidth),
                                b[1] + static_cast<float>(frameHeight)};
        e.base->SetRect(sized);
        e.base->GetRect(b);
    }

    float corner[4];
    float rightShift = 0;
    // Horizontal pass: each right corner's left edge goes 18 inside the base's right edge, and its
    // partner piece takes the same shift. The shift is measured from the corner's present place,
    // so the window can be fitted again to another size.
    for (CLayoutControl* c : {e.ptr, e.pbr}) {
        if (!Rect(c, corner))
            continue;
        const float dx = (b[2] - 18) - corner[0];
        MoveBy(c, dx, 0);
        MoveBy(c == e.ptr ? e.tr : e.br, dx, 0);
        if (c == e.pbr)
            rightShift = dx;
    }
    // These pieces have no anchor of their own and take the shift of the bottom right corner.
    for (CLayoutControl* piece : e.innerRight)
        MoveBy(piece, rightShift, 0);
    for (CLayoutControl* tile : e.right) {
        if (Rect(tile, r)) {
            // Right tiles start on the base's right edge and keep their own width.
            const float placed[4] = {b[2], r[1], b[2] + (r[2] - r[0]), r[3]};
            tile->SetRect(placed);
        }
    }

    Rect(e.base, b);
    float downShift = 0;
    // Vertical pass, with the corners' top edges 20 above the base's bottom. The bottom right
    // corner goes through both passes; MoveBy starts from its current rectangle, so the horizontal
    // shift is kept.
    for (CLayoutControl* c : {e.pbl, e.pbr}) {
        if (!Rect(c, corner))
            continue;
        const float dy = (b[3] - 20) - corner[1];
        MoveBy(c, 0, dy);
        MoveBy(c == e.pbl ? e.bl : e.br, 0, dy);
        if (c == e.pbr)
            downShift = dy;
    }
    MoveBy(e.bs, 0, downShift);
    for (CLayoutControl* tile : e.bottom) {
        if (Rect(tile, r)) {
            const float placed[4] = {r[0], b[3], r[2], b[3] + (r[3] - r[1])};
            tile->SetRect(placed);
        }
    }

    float limit[4];
    Rect(e.tr, limit);
    for (int32_t n = 0; n < CInfoWindow::kTopTiles; ++n) {
        // The bottom tile decides for the top tile of the same number as well: both show only
        // while it starts left of the moved "T_R".
        const bool shown = Rect(e.bottom[n], r) && r[0] < limit[0];
        LayoutShow(e.top[n], shown);
        LayoutShow(e.bottom[n], shown);
    }
    Rect(e.bl, limit);
    for (int32_t n = 0; n < CInfoWindow::kSideTiles; ++n) {
        // Likewise the right tile decides for the left one, against the top of the moved "B_L".
        const bool sideShown = Rect(e.right[n], r) && r[1] < limit[1];
        LayoutShow(e.left[n], sideShown);
        LayoutShow(e.right[n], sideShown);
        const bool innerShown = Rect(e.innerLeft[n], r) && r[1] < limit[1];
        LayoutShow(e.innerLeft[n], innerShown);
        LayoutShow(e.innerRight[n], innerShown);
    }

    // Each bar runs from its own left edge to the start of its right corner piece, so it needs
    // that piece's final place.
    for (auto [bar, end] : {std::pair{e.ts, e.tr}, std::pair{e.bs, e.br}}) {
        if (Rect(bar, r) && Rect(end, limit)) {
            const float stretched[4] = {r[0], r[1], limit[0], r[3]};
            bar->SetRect(stretched);
        }
    }

    // Centres by the frame's right edge: at 301, (480 - 301) * 0.5 = 89.5 is cut to 89, keeping
    // the offset a whole number.
    Rect(e.pbr, r);
    const float cx = static_cast<float>(static_cast<int32_t>((kScreenWidth - r[2]) * 0.5f));
    const float cy = compact ? 155.0f : 50.0f;
    float design[4];
    // The offset is added to the design rectangle, not the current one, so repeated fits do not
    // add up.
    e.dialog->GetDesignRect(design);
    const float placed[4] = {design[0] + cx, design[1] + cy, design[2] + cx, design[3] + cy};
    e.dialog->SetRect(placed);

    if (e.txt != nullptr)
        e.txt->SetText(text);
}
