/*
 * Shows up to one live balloon per button, each a main bubble with three tail parts leading to a
 * point projected from the world. The manager opens the layouts in Init, binds them to screens in
 * Register, and Open then sets up a free screen and returns a handle for later calls. Each screen
 * runs its own steps: appear, pop, shown, close, reset, free again. Close only requests the end,
 * which the shown step acts on. Arrange spreads the balloons horizontally and places the tails,
 * while the AI command's timing drives the rise and the fading.
 */
#include "screens/front/BalloonManager.h"

#include "ai/AiCommandManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuSound.h"
#include "village/HoldMask.h"

#include <algorithm>
#include <cstdio>

namespace {

CBalloonManager* s_balloons = nullptr;

constexpr uint32_t kColours[3] = {0xffffffffu, 0xffff8cffu, 0xffff9f8cu};
constexpr float kAlphaStart = 255.0f;
constexpr float kAlphaEnd = 140.0f;
// A part's size at scale 1 is its template's; these are the sizes of a
// template without a size.
constexpr float kBaseSizes[CBalloonScreen::kPartCount][2] = {{84, 66}, {30, 30}, {21, 21}, {12, 12}};
// How far along the line from anchor to bubble each tail sits; the main part's 0 is not used by
// LayOutTails.
constexpr float kTailShares[CBalloonScreen::kPartCount] = {0, 0.75f, 0.55f, 0.4f};
// Scale is min(size, 75) * 0.013: size 50 gives 0.65 of the template and the cap gives 0.975.
constexpr float kScalePerSize = 0.013f;
constexpr int32_t kMaxSize = 75;
constexpr float kTopY = 20.0f;
constexpr float kFlashTime = 0.15f;
constexpr float kFlashEnd = 0.4f;
constexpr float kDropTime = 0.75f;
constexpr float kShrinkSpeed = 120.0f;
// A dropped balloon shrinks to this share of its template's size.
constexpr float kMinShare = 0.4f;
constexpr const char* kButtonMarks[3] = {"sikaku_button", "sankaku_button", "maru_button"};

// Layout names by part: main, large, middle, small, with their templates.
constexpr const char* kNames[CBalloonScreen::kPartCount] = {"Balloon%d", "TailLarge%d", "TailMiddle%d", "TailSmall%d"};
constexpr const char* kTemplates[CBalloonScreen::kPartCount] = {"Baloon_set", "Baloon_S1", "Baloon_S2", "Baloon_S3"};

void LayoutName(int32_t part, int32_t index, char (&name)[24])
{
    // Layout names count from 1, so index 0 of the main part is "Balloon1".
    std::snprintf(name, sizeof(name), kNames[part], int(index % CBalloonManager::kCount) + 1);
}

void Centre(CLayoutDialog* dialog, float cx, float cy, float w, float h)
{
    if (dialog == nullptr)
        return;
    const float rect[4] = {cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
    dialog->SetRect(rect);
}

void CentreOf(const CLayoutDialog* dialog, float* cx, float* cy, float* w, float* h)
{
    float r[4] = {};
    // Without a dialog the centre and size all come out as 0.
    if (dialog != nullptr)
        dialog->GetRect(r);
    *cx = (r[0] + r[2]) / 2;
    *cy = (r[1] + r[3]) / 2;
    *w = r[2] - r[0];
    *h = r[3] - r[1];
}

// The part's template size (its design rectangle), else the base size.
void BaseSize(const CLayoutDialog* dialog, int32_t part, float* w, float* h)
{
    float r[4] = {};
    if (dialog != nullptr)
        dialog->GetDesignRect(r);
    // Both sides must be positive; if one is not, width and height both come from the table.
    const bool sized = r[2] - r[0] > 0 && r[3] - r[1] > 0;
    *w = sized ? r[2] - r[0] : kBaseSizes[part][0];
    *h = sized ? r[3] - r[1] : kBaseSizes[part][1];
}

void Project(const float position[3], float (&out)[2])
{
    const float point[3] = {position[0], position[1], position[2]};
    float x = 0, y = 0;
    WorldToScreen(&x, &y, point);
    // Drops the fraction so anchors fall on whole pixels: 100.7 becomes 100.
    out[0] = float(int32_t(x));
    out[1] = float(int32_t(y));
}

}  // namespace

// --- CBalloonScreen ---------------------------------------------------------

const CBalloonScreen::StepFn CBalloonScreen::kSteps[6] = {nullptr,
                                                          &CBalloonScreen::StepAppear,
                                                          &CBalloonScreen::StepPop,
                                                          &CBalloonScreen::StepShown,
                                                          &CBalloonScreen::StepClose,
                                                          &CBalloonScreen::StepReset};
const CBalloonScreen::DrawFn CBalloonScreen::kDraws[1] = {nullptr};

CBalloonScreen::CBalloonScreen() : CStepSequence(127, kSteps, kDraws) {}

void CBalloonScreen::SetDialogs(CLayoutDialog* main, CLayoutDialog* large, CLayoutDialog* middle, CLayoutDialog* small)
{
    m_dialogs[kMain] = main;
    m_dialogs[kLarge] = large;
    m_dialogs[kMiddle] = middle;
    m_dialogs[kSmall] = small;
}

float CBalloonScreen::GetWidth() const
{
    float r[4] = {};
    if (m_dialogs[kMain] != nullptr)
        m_dialogs[kMain]->GetRect(r);
    // This is the current width, so it follows Resize and the shrinking in StepClose; Arrange
    // spaces the balloons with it.
    return r[2] - r[0];
}

bool CBalloonScreen::Setup(int32_t button, int32_t icon, const float (&anchor)[2], int32_t sound)
{
    // Checked before any field is written, so a refused Setup leaves the balloon as it was.
    CLayoutControl* iconItem = DialogFindItem(m_dialogs[kMain], "Icon_posi");
    if (iconItem == nullptr || iconItem->GetShape() == nullptr)
        return false;
    m_button = button;
    m_icon = icon;
    m_soundKind = uint8_t(sound);
    m_closing = 0;
    m_closeResult = 0;
    // Shows the mark of this button and hides the other two.
    for (int32_t b = 0; b < 3; ++b)
        LayoutShow(DialogFindItem(m_dialogs[kMain], kButtonMarks[b]), b == button);
    // Icons count from 1 in rows of eight 32-texel cells, with inclusive edges. Icon 10 is cell 9,
    // column 1, row 1, so its texels run from 32 to 63 both ways. Icons 0 and 1 both give the
    // first cell.
    const int32_t cell = std::max(icon - 1, 0);
    const int16_t column = int16_t(cell % 8), row = int16_t(cell / 8);
    const int16_t texels[4] = {int16_t(32 * column), int16_t(32 * row), int16_t(32 * column + 31),
                               int16_t(32 * row + 31)};
    iconItem->GetShape()->SetTextureRect(texels);
    m_anchor[0] = anchor[0];
    m_anchor[1] = anchor[1];
    m_position[0] = anchor[0];
    m_position[1] = kStartHeight;
    // Resize centres the main part on m_position, so the position has to be set first.
    Resize(50);
    Place();
    m_step = kAppear;
    return true;
}

void CBalloonScreen::SetColour(int32_t index)
{
    // An index outside 0 to 2 falls back to the first colour.
    const uint32_t colour = kColours[index >= 0 && index <= 2 ? index : 0];
    LayoutSetColor(DialogFindItem(m_dialogs[kMain], "Baloon_L"), &colour);
    for (int32_t part = kLarge; part <= kSmall; ++part) {
        CLayoutDialog* tail = m_dialogs[part];
        if (tail == nullptr)
            continue;
        for (int32_t i = 0; i < tail->GetItemCount(); ++i)
            LayoutSetColor(tail->GetItem(i), &colour);
    }
}

void CBalloonScreen::Resize(int32_t size)
{
    // The size is kept uncapped, since StepAppear picks its sound from it; only the scale is
    // capped.
    m_size = size;
    const float l = float(std::min(size, kMaxSize)) * kScalePerSize;
    float bw, bh;
    BaseSize(m_dialogs[kMain], kMain, &bw, &bh);
    Centre(m_dialogs[kMain], m_position[0], m_position[1], bw * l, bh * l);
    for (int32_t part = kLarge; part <= kSmall; ++part) {
        float cx, cy, w, h;
        // The tails are scaled around their present centres, because LayOutTails alone decides
        // where they go.
        CentreOf(m_dialogs[part], &cx, &cy, &w, &h);
        BaseSize(m_dialogs[part], part, &bw, &bh);
        Centre(m_dialogs[part], cx, cy, bw * l, bh * l);
    }
}

void CBalloonScreen::Place()
{
    float cx, cy, w, h;
    // Reads the current size back, so moving the bubble does not undo a resize or a shrink.
    CentreOf(m_dialogs[kMain], &cx, &cy, &w, &h);
    Centre(m_dialogs[kMain], m_position[0], m_position[1], w, h);
}

void CBalloonScreen::LayOutTails()
{
    // With the anchor at (100, 200) and the bubble at (180, 100), the large tail goes to (160,
    // 125) and the small one to (132, 160).
    const float dx = m_position[0] - m_anchor[0], dy = m_position[1] - m_anchor[1];
    for (int32_t part = kLarge; part <= kSmall; ++part) {
        float cx, cy, w, h;
        CentreOf(m_dialogs[part], &cx, &cy, &w, &h);
        Centre(m_dialogs[part], m_anchor[0] + kTailShares[part] * dx, m_anchor[1] + kTailShares[part] * dy, w, h);
    }
}

void CBalloonScreen::StartClose(int32_t result)
{
    // Only raises a flag: a balloon still appearing or popping finishes that first, and StepShown
    // then starts the close.
    m_closing = 1;
    m_closeResult = uint8_t(result);
    // Dropping the handle now makes Find miss this balloon and lets Open give its button a new one
    // while it plays out.
    m_handle = -1;
}

void CBalloonScreen::SetAnchor(const float (&anchor)[2])
{
    m_anchor[0] = anchor[0];
    m_anchor[1] = anchor[1];
}

void CBalloonScreen::SetTargetX(float x)
{
    // Moves at most kMaxStep per call, so the balloon glides to its target instead of jumping.
    m_position[0] += std::clamp(x - m_position[0], -CBalloonManager::kMaxStep, CBalloonManager::kMaxStep);
    Place();
}

void CBalloonScreen::SetAlphaAll(uint8_t alpha)
{
    for (CLayoutDialog* dialog : m_dialogs)
        if (dialog != nullptr)
            dialog->SetAlpha(alpha);
}

void CBalloonScreen::ApplyAlpha()
{
    const float r = CBalloonManager::CommandRatio();
    // Fades from 255 to 140 as the command's time runs: a ratio of 0.5 gives 197.5, stored as 197.
    SetAlphaAll(uint8_t(std::clamp(kAlphaStart * (1 - r) + kAlphaEnd * r, 0.0f, 255.0f)));
}

bool CBalloonScreen::ShowFocus(bool on)
{
    CLayoutControl* focus = DialogFindItem(m_dialogs[kMain], "Baloon_Forcus");
    if (focus == nullptr)
        return false;
    LayoutShow(focus, on);
    char name[16];
    for (int32_t i = 1; i <= 4; ++i) {
        std::snprintf(name, sizeof(name), "Deco_%d", int(i));
        CLayoutControl* deco = DialogFindItem(m_dialogs[kMain], name);
        // A missing item ends the loop with false, though the items before it have already been
        // switched.
        if (deco == nullptr)
            return false;
        LayoutShow(deco, on);
    }
    return true;
}

void CBalloonScreen::StepAppear(float)
{
    // As in the other steps, a non-zero hold mask skips the whole step, so timers and movement
    // stop and later go on from the same point.
    if (GetSeHoldMask() != 0)
        return;
    m_popTimer = 0;
    m_closeTimer = 0;
    ApplyAlpha();
    // When the layout lacks a focus item the step stays at appear and tries again on the next
    // call.
    if (!ShowFocus(false))
        return;
    // Sizes from 61 up play 204, 41 to 60 play 203, and smaller ones 199.
    PlayMenuSe(m_size >= 61 ? 204 : m_size < 41 ? 199 : 203);
    m_popStage = 0;
    m_step = kPop;
}

void CBalloonScreen::StepPop(float dt)
{
    if (GetSeHoldMask() != 0)
        return;
    ApplyAlpha();
    m_popTimer += dt * CBalloonManager::kPopSpeed;
    // Stages 0 to 3 reveal one part each, from the small tail up to the bubble, whenever the timer
    // passes 1.
    if (m_popStage < 4) {
        if (m_popTimer > 1) {
            constexpr int32_t kOrder[4] = {kSmall, kMiddle, kLarge, kMain};
            if (CLayoutDialog* dialog = m_dialogs[kOrder[m_popStage]]) {
                dialog->SetVisible(1);
                dialog->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, 0);
            }
            // Advances even when the part has no dialog, so a missing tail delays the sequence but
            // does not stop it.
            ++m_popStage;
            m_popTimer = 0;
        }
        return;
    }
    // Stage 4 lifts the bubble by 8 a call until the timer passes 2. Stage 5 lets it sink by 1 a
    // call until 4; the timer is not reset between them.
    if (m_popStage == 4) {
        m_position[1] -= 8;
        if (m_popTimer > 2)
            m_popStage = 5;
    } else {
        m_position[1] += 1;
        if (m_popTimer > 4) {
            if (m_dialogs[kMain] != nullptr)
                m_dialogs[kMain]->DispatchCommand(CLayoutMenuDialog::kPlayVariant, 0, 0);
            m_step = kShown;
        }
    }
    Place();
}

void CBalloonScreen::StepShown(float dt)
{
    if (GetSeHoldMask() != 0)
        return;
    // A command without a time makes no rise.
    const float total = CBalloonManager::CommandTotalTime();
    // The speed would cover the distance from kStartHeight to kEndHeight in exactly the command's
    // total time; the rise stops once the bubble is at kTopY or above.
    if (m_position[1] > kTopY && total > 0)
        m_position[1] -= dt * (kStartHeight - kEndHeight) / total;
    Place();
    ApplyAlpha();
    if (m_closing == 0)
        return;
    // Result 1 plays 233 or 200 depending on the sound kind given to Setup; any other result plays
    // 201.
    PlayMenuSe(m_closeResult != 1 ? 201 : m_soundKind != 0 ? 233 : 200);
    m_step = kClose;
}

void CBalloonScreen::StepClose(float dt)
{
    if (GetSeHoldMask() != 0)
        return;
    m_closeTimer += dt;
    // Result 1 flashes: up to 0.15 the bubble jumps up at full alpha with its focus shown, then it
    // stays put until 0.4. The focus is hidden again by the next StepAppear.
    if (m_closeResult == 1) {
        if (m_closeTimer < kFlashTime) {
            if (m_dialogs[kMain] != nullptr)
                m_dialogs[kMain]->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, 0);
            ShowFocus(true);
            m_position[1] -= 5;
            Place();
            SetAlphaAll(255);
        }
        if (m_closeTimer >= kFlashEnd)
            m_step = kReset;
        return;
    }
    if (m_closeTimer >= kDropTime) {
        m_step = kReset;
        return;
    }
    // The fall starts fast and slows: 10 units at a timer of 0.05, 1 unit at 0.5. The test avoids
    // a division by zero.
    if (m_closeTimer > 0)
        m_position[1] += 0.5f / m_closeTimer;
    float cx, cy, w, h, bw, bh;
    CentreOf(m_dialogs[kMain], &cx, &cy, &w, &h);
    BaseSize(m_dialogs[kMain], kMain, &bw, &bh);
    // Width and height shrink by the same amount but stop separately at 0.4 of the template: a
    // template of 84 by 66 stops at 33.6 and 26.4.
    w = std::max(w - kShrinkSpeed * dt, kMinShare * bw);
    h = std::max(h - kShrinkSpeed * dt, kMinShare * bh);
    Centre(m_dialogs[kMain], m_position[0], m_position[1], w, h);
    for (int32_t part = kLarge; part <= kSmall; ++part)
        LayoutSetVisible(m_dialogs[part], false);
}

void CBalloonScreen::StepReset(float)
{
    if (GetSeHoldMask() != 0)
        return;
    for (CLayoutDialog* dialog : m_dialogs) {
        if (dialog == nullptr)
            continue;
        dialog->MoveTo(0, 0);
        dialog->SetVisible(0);
    }
    m_closing = 0;
    m_handle = -1;
    // From here on Open can use this screen again.
    m_step = kFree;
}

// --- CBalloonManager --------------------------------------------------------

void CBalloonManager::Create()
{
    if (s_balloons == nullptr)
        s_balloons = NewInHeap<CBalloonManager>(kHeapGameResource);
    // Runs on repeated calls too, so the AI side is handed the existing manager again.
    SetAiBalloons(s_balloons);
}

void CBalloonManager::Destroy()
{
    if (s_balloons == nullptr)
        return;
    // The AI side lets go of the pointer before the object is deleted.
    SetAiBalloons(nullptr);
    DeleteInHeap(s_balloons);
    s_balloons = nullptr;
}

CBalloonManager* CBalloonManager::Get() { return s_balloons; }

float CBalloonManager::CommandTotalTime()
{
    const CAiCommandManager* commands = CAiCommandManager::Get();
    // 0 stands for no command manager, and StepShown then makes no rise.
    return commands != nullptr ? commands->GetTimeLimit() : 0.0f;
}

float CBalloonManager::CommandRatio()
{
    const CAiCommandManager* commands = CAiCommandManager::Get();
    // Written as a negated comparison so that a zero, negative or NaN limit all give 0 and never
    // reach the division.
    if (commands == nullptr || !(commands->GetTimeLimit() > 0))
        return 0.0f;
    return std::clamp(commands->GetCycleTime() / commands->GetTimeLimit(), 0.0f, 1.0f);
}

void CBalloonManager::Init()
{
    if (g_menuManager == nullptr)
        return;
    char name[24];
    // Opens the tails of all balloons before any bubble. This must come before Register, which
    // finds the layouts by these names.
    for (int32_t part :
         {CBalloonScreen::kSmall, CBalloonScreen::kMiddle, CBalloonScreen::kLarge, CBalloonScreen::kMain})
        for (int32_t i = 0; i < kCount; ++i) {
            LayoutName(part, i, name);
            g_menuManager->OpenLayout(name, kTemplates[part], 0);
        }
}

void CBalloonManager::Register(int32_t index, CBalloonScreen* balloon)
{
    if (index < 0 || index >= kCount || balloon == nullptr || g_menuManager == nullptr)
        return;
    CLayoutDialog* dialogs[CBalloonScreen::kPartCount] = {};
    char name[24];
    for (int32_t part = 0; part < CBalloonScreen::kPartCount; ++part) {
        LayoutName(part, index, name);
        dialogs[part] = g_menuManager->FindLayout(name);
        // All four layouts must be found before anything changes, so a balloon is never bound to
        // only some of its parts.
        if (dialogs[part] == nullptr)
            return;
    }
    for (CLayoutDialog* dialog : dialogs)
        dialog->SetVisible(0);
    m_balloons[index] = balloon;
    balloon->SetDialogs(dialogs[0], dialogs[1], dialogs[2], dialogs[3]);
}

void CBalloonManager::CloseLayouts()
{
    // The quest screen may update or remove its balloons after this: they
    // must not reach the closed layouts.
    for (CBalloonScreen* b : m_balloons)
        if (b != nullptr)
            b->SetDialogs(nullptr, nullptr, nullptr, nullptr);
    ForgetScreens();
    if (g_menuManager == nullptr)
        return;
    char name[24];
    for (int32_t part = 0; part < CBalloonScreen::kPartCount; ++part)
        for (int32_t i = 0; i < kCount; ++i) {
            // Goes by name rather than through the balloons, so layouts that no screen was
            // registered for are closed too.
            LayoutName(part, i, name);
            if (g_menuManager->FindLayout(name) != nullptr)
                g_menuManager->CloseLayout(name, 1, true);
        }
}

CBalloonScreen* CBalloonManager::Find(int32_t handle) const
{
    // Closing and reset balloons carry −1, which must not match a caller's "no handle".
    if (handle < 0)
        return nullptr;
    for (CBalloonScreen* b : m_balloons)
        if (b != nullptr && b->IsInUse() && b->GetHandle() == handle)
            return b;
    return nullptr;
}

int32_t CBalloonManager::Open(int32_t button, int32_t icon, const float position[3], int32_t colour, int32_t sound)
{
    // Each button has one balloon at a time.
    if (button < 0 || button >= kCount || m_balloons[button] == nullptr)
        return -1;
    // A balloon already closing has handle −1 and so does not block its button.
    for (CBalloonScreen* b : m_balloons)
        if (b != nullptr && b->IsInUse() && b->GetButton() == button && b->GetHandle() != -1)
            return -1;
    // Takes the first free screen, so a balloon's place in m_balloons need not equal its button.
    for (CBalloonScreen* b : m_balloons) {
        if (b == nullptr || b->IsInUse())
            continue;
        float anchor[2];
        Project(position, anchor);
        // A screen that refuses Setup ends the attempt; the other free ones are not tried.
        if (!b->Setup(button, icon, anchor, sound))
            return -1;
        b->SetColour(colour);
        const int32_t handle = m_nextHandle;
        m_nextHandle = (m_nextHandle + 1) & 0x7FFFFFFF;
        b->SetHandle(handle);
        return handle;
    }
    return -1;
}

void CBalloonManager::Close(int32_t handle, int32_t result)
{
    CBalloonScreen* b = Find(handle);
    if (b == nullptr)
        return;
    // StartClose drops the handle, so a second Close with it finds nothing and the first result
    // stands.
    m_lastResults[b->GetButton()] = result;
    b->StartClose(result);
}

int32_t CBalloonManager::GetInUseCount() const
{
    int32_t n = 0;
    for (const CBalloonScreen* b : m_balloons)
        n += b != nullptr && b->IsInUse() ? 1 : 0;
    return n;
}

void CBalloonManager::Move(int32_t handle, const float position[3])
{
    if (CBalloonScreen* b = Find(handle)) {
        float anchor[2];
        Project(position, anchor);
        // Only the anchor moves here; the bubble and tails follow in the next Arrange.
        b->SetAnchor(anchor);
    }
}

void CBalloonManager::SetSize(int32_t handle, int32_t size)
{
    if (CBalloonScreen* b = Find(handle))
        b->Resize(size);
}

bool CBalloonManager::AllFree() const
{
    // Balloons still playing their close count as in use until StepReset frees them.
    for (const CBalloonScreen* b : m_balloons)
        if (b != nullptr && b->IsInUse())
            return false;
    return true;
}

bool CBalloonManager::IsButtonShown(int32_t button) const
{
    // Balloons in the appear, pop or close step do not count as shown.
    for (const CBalloonScreen* b : m_balloons)
        if (b != nullptr && b->IsInUse() && b->GetButton() == button && b->GetStep() == CBalloonScreen::kShown)
            return true;
    return false;
}

void CBalloonManager::Arrange()
{
    if (m_balloons[0] == nullptr)
        return;
    CBalloonScreen* listed[kCount] = {};
    int32_t count = 0;
    // Going through the buttons in order fixes the left-to-right order, wherever the anchors are.
    // A closing balloon and its successor on the same button are both listed.
    for (int32_t button = 0; button < kCount; ++button)
        for (CBalloonScreen* b : m_balloons)
            if (b != nullptr && b->IsInUse() && b->GetButton() == button)
                listed[count++] = b;
    if (count == 0)
        return;
    float target[kCount], width[kCount];
    for (int32_t i = 0; i < count; ++i) {
        target[i] = listed[i]->GetAnchorX();
        width[i] = listed[i]->GetWidth();
    }
    // Moves a balloon right until it no longer overlaps its left neighbour: with widths of 60,
    // targets 100, 120, 300 become 100, 160, 300.
    auto pushRight = [&] {
        for (int32_t i = 1; i < count; ++i)
            target[i] = std::max(target[i], target[i - 1] + width[i - 1] / 2 + width[i] / 2);
    };
    pushRight();
    // Brings the first balloon's left edge to 0, then spaces the others again, since the first may
    // now overlap the second.
    if (target[0] < width[0] / 2) {
        target[0] = width[0] / 2;
        pushRight();
    }
    const int32_t last = count - 1;
    // Works back from the right edge, pulling neighbours left only as far as needed. It runs last,
    // so the right edge wins when the row is wider than the screen.
    if (target[last] > CBalloonScreen::kScreenWidth - width[last] / 2) {
        target[last] = CBalloonScreen::kScreenWidth - width[last] / 2;
        for (int32_t i = last - 1; i >= 0; --i)
            target[i] = std::min(target[i], target[i + 1] - width[i + 1] / 2 - width[i] / 2);
    }
    for (int32_t i = 0; i < count; ++i) {
        // The tails are laid out from the bubble's position, so the bubble has to move first.
        listed[i]->SetTargetX(target[i]);
        listed[i]->LayOutTails();
    }
}
