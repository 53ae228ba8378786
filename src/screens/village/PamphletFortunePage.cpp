/*
 * Shows one of a card's two fortune texts on a frame resized to fit it. Fill runs once on the
 * fresh layout, and Refill runs again each time decide flips m_part; it picks the text and hands
 * its line count to FitFrame. FitFrame moves controls relative to where they stand, so m_shift
 * must match the movement already applied to the layout.
 */
#include "screens/village/PamphletFortunePage.h"

#include "gamedata/records/VillageCard.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kTitleSuffix = 7534, kNoFortune = 6023;

// The pieces that move with the text's height.
constexpr const char* kDecorations[28] = {
    "DL",      "TR1",     "BC_01",   "BC_02",   "BC_03",   "BC_04",   "BC_05",   "BC_06",   "BC_07",   "BC_08",
    "piece6",  "piece7",  "piece8",  "piece9",  "piece10", "piece11", "piece17", "piece18", "piece19", "piece20",
    "piece21", "object3", "object4", "object5", "next",    "back",    "num_1",   "num_2",
};

// Side "LC" and n = 3 give the control "LC_03".
CLayoutControl* LinePiece(CLayoutDialog* dialog, const char* side, int32_t n)
{
    char name[16];
    std::snprintf(name, sizeof(name), "%s_%02d", side, static_cast<int>(n));
    return DialogFindItem(dialog, name);
}

void MoveVertically(CLayoutControl* control, float dy)
{
    if (control == nullptr)
        return;
    float rect[4];
    control->GetRect(rect);
    rect[1] += dy;
    rect[3] += dy;
    control->SetRect(rect);
}

}  // namespace

// "a\nb\nc" counts as 3, and a line feed at the very end counts one more line.
int32_t CPamphletFortunePage::CountLines(const char* text)
{
    int32_t lines = 1;
    for (const char* p = text; p != nullptr && *p != 0; ++p)
        if (*p == '\n')
            ++lines;
    return lines;
}

void CPamphletFortunePage::Fill(const CVillageCard*)
{
    // The layout has just been opened with its pieces in their original places, so no movement has
    // been applied yet.
    m_shift = 0.0f;
    if (CLayoutControl* set = DialogFindItem(GetLayout(), "Green_set"))
        set->GetRect(m_rect);
    Refill();
}

void CPamphletFortunePage::Refill()
{
    const CVillageCard* card = Card();
    CLayoutDialog* dialog = DialogFindSubDialog(GetLayout(), "Green_set");
    if (card == nullptr || dialog == nullptr)
        return;
    const char* parts[2] = {};
    card->GetCommentTexts(&parts[0], &parts[1]);
    LayoutShow(DialogFindItem(dialog, "next"), false);
    LayoutShow(DialogFindItem(dialog, "back"), false);
    char player[CVillageCard::kNameSize];
    card->CopyPlayerName(player);
    const char* suffix = MenuMessage(0, kTitleSuffix);
    if (dialog != nullptr)
        dialog->SetTextF("title_txt", "%s%s", player, suffix != nullptr ? suffix : "");
    // The card's fortune counts only if both texts exist; with one or none, a stock message
    // appears and the page numbers are hidden.
    const bool both = parts[0] != nullptr && parts[1] != nullptr;
    CLayoutControl* main = DialogFindItem(dialog, "main_txt");
    const char* text = nullptr;
    if (both) {
        MenuSetNumber(DialogFindItem(dialog, "num_1"), m_part + 1);
        MenuSetNumber(DialogFindItem(dialog, "num_2"), 2);
        text = parts[m_part];
    } else {
        text = MenuMessage(5, kNoFortune);
    }
    LayoutShow(DialogFindItem(dialog, "num_1"), both);
    LayoutShow(DialogFindItem(dialog, "num_2"), both);
    LayoutShow(DialogFindItem(dialog, "object3"), both);
    MenuSetTextOrEmpty(main, text);
    FitFrame(CountLines(text));
}

// The line pieces are laid out for up to eight lines: a longer text keeps
// the frame at its full height.
void CPamphletFortunePage::FitFrame(int32_t lines)
{
    CLayoutDialog* dialog = DialogFindSubDialog(GetLayout(), "Green_set");
    // The frame shows one piece more than the text has lines: 3 lines show pieces 1 to 4, 8 lines
    // show all 9, and 12 lines are held at 9.
    const int32_t last = std::clamp(lines + 1, 1, kMaxLinePiece);
    for (int32_t n = 1; n <= kMaxLinePiece; ++n) {
        LayoutShow(LinePiece(dialog, "LC", n), n <= last);
        LayoutShow(LinePiece(dialog, "RC", n), n <= last);
    }
    CLayoutControl* bottom = LinePiece(dialog, "LC", last);
    CLayoutControl* full = LinePiece(dialog, "LC", kMaxLinePiece);
    if (bottom == nullptr || full == nullptr)
        return;
    float rect[4], fullRect[4];
    bottom->GetRect(rect);
    full->GetRect(fullRect);
    const float b = rect[3];
    if (CLayoutControl* centre = DialogFindItem(dialog, "CC")) {
        float c[4];
        centre->GetRect(c);
        c[3] = b;
        centre->SetRect(c);
    }
    // The distance from the full frame's bottom to the wanted one. If the last visible piece ends
    // at 300 and piece 9 at 400, d is -100.
    const float d = b - fullRect[3];
    for (const char* name : kDecorations)
        MoveVertically(DialogFindItem(dialog, name), d - m_shift);
    MoveVertically(DialogFindItem(GetLayout(), "Green_set"), (m_shift - d) / 2.0f);
    // Stored last, since both movements above need the old value.
    m_shift = d;
}

void CPamphletFortunePage::Press(uint32_t pressed)
{
    if ((pressed & menupad::kDecide) != 0) {
        // The part flips even when the card lacks a text; Refill then shows the same stock message
        // again, and the sound is skipped.
        m_part = 1 - m_part;
        Refill();
        const CVillageCard* card = Card();
        const char* first = nullptr;
        const char* second = nullptr;
        if (card != nullptr)
            card->GetCommentTexts(&first, &second);
        if (first != nullptr && second != nullptr)
            PlayMenuSeCursor();
        return;
    }
    if ((pressed & menupad::kCancel) != 0)
        Back();
}
