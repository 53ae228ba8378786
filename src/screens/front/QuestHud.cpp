/*
 * Runs the quest HUD as a parent task with three helper tasks, all driven by polling shared UI
 * values instead of calling one another. CQuestHud opens the layout, creates the gauge, horn and
 * target tasks, hands the gauge its dialog, and then moves the minimap marker itself. The gauge
 * eases a shown value toward its target and derives bar lengths, label and colours from it; the
 * horn and the target counter react when their values change. A non-zero hold mask freezes most of
 * the motion. Clearing the HUD's UI flag ends the parent's steps, and its teardown removes the
 * helpers before closing the layout whose controls they use.
 */
#include "screens/front/QuestHud.h"

#include "event/QuestGauge.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "save/PlayerProfile.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "layout/LayoutShape.h"
#include "layout/LayoutTextShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/OverlayManager.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"
#include "resource/ParamManager.h"
#include "resource/QuestRow.h"
#include "village/HoldMask.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr const char* kLayout = "layout";
constexpr uint32_t kDifferenceColours[3] = {0xff640000u, 0xff006400u, 0xff000064u};
constexpr const char* kBarNames[3] = {"Blue_gage", "green_gage", "red_gage"};
constexpr const char* kPointNames[3] = {"Blue_gage_Point", "green_gage_Point", "red_gage_Point"};
constexpr const char* kLabelNames[3] = {"yaruki_low", "yaruki_middle", "yaruki_high"};
constexpr const char* kDropNames[3] = {"low_Drop_%d", "middle_Drop_%d", "high_Drop_%d"};
constexpr const char* kFrameNames[4] = {"wark_P1", "wark_P2", "Goal_P1", "Goal_P2"};
constexpr int32_t kItemTable = 7;
constexpr int32_t kEnemyTable = 3;
constexpr int32_t kItemMessages = 4;
constexpr int32_t kMonsterMessages = 113;

// Takes over a freshly allocated task: if the overlay manager is absent or refuses it, the task is
// deleted here and null comes back. A null argument, as from a failed allocation, passes through,
// so callers need only test the result. A task that was accepted must later go through RemoveTask.
template <typename T>
T* AddTask(T* task)
{
    if (task != nullptr && (g_overlayManager == nullptr || !g_overlayManager->Add(task))) {
        DeleteInHeap(task);
        return nullptr;
    }
    return task;
}

// Takes the task out of the overlay manager before freeing it, so the manager is not left with a
// dangling pointer. The caller's own pointer is nulled through the reference, which makes a second
// call do nothing.
template <typename T>
void RemoveTask(T*& task)
{
    if (task == nullptr)
        return;
    if (g_overlayManager != nullptr)
        g_overlayManager->RemoveNow(task);
    DeleteInHeap(task);
    task = nullptr;
}

// Looks the layout up afresh on each call, so no caller relies on a dialog pointer that closing
// the layout would invalidate. Gives null while there is no menu manager.
CLayoutDialog* Hud() { return g_menuManager != nullptr ? g_menuManager->FindLayout(kLayout) : nullptr; }

void Rect(const CLayoutControl* control, float (&r)[4])
{
    // Zeroed first, so a missing control reads as an empty rectangle at the origin and callers can
    // do their arithmetic without a null test.
    r[0] = r[1] = r[2] = r[3] = 0;
    if (control != nullptr)
        control->GetRect(r);
}

void SetRect(CLayoutControl* control, float x0, float y0, float x1, float y1)
{
    if (control == nullptr)
        return;
    const float r[4] = {x0, y0, x1, y1};
    control->SetRect(r);
}

uint32_t ShapeColour(const CLayoutControl* control, int32_t corner)
{
    uint32_t colour = 0;
    if (control != nullptr && control->GetShape() != nullptr)
        control->GetShape()->GetCornerColor(&colour, corner);
    return colour;
}

// Each byte: old × b + new × d, each product and the sum held to 0..255.
uint32_t Blend(uint32_t from, uint32_t to, float b, float d)
{
    uint32_t out = 0;
    for (int32_t shift = 0; shift < 32; shift += 8) {
        // Each product is truncated before the sum, so a half-way blend can lose a unit: 255 to
        // 255 at 0.5 and 0.5 gives 127 + 127 = 254. Only weights of exactly 1 and 0 are sure to
        // reproduce a colour unchanged.
        const float a = std::clamp(std::trunc(float((from >> shift) & 0xff) * b), 0.0f, 255.0f);
        const float c = std::clamp(std::trunc(float((to >> shift) & 0xff) * d), 0.0f, 255.0f);
        out |= uint32_t(std::min(a + c, 255.0f)) << shift;
    }
    return out;
}

// A negative id gives null without asking the bank, so a row value of -1 means "no text". Id 0 is
// still looked up, unlike in Row, where ids start at 1.
const char* Message(int32_t slot, int32_t id)
{
    CMessageBank* bank = GetMessageBank();
    return bank != nullptr && id >= 0 ? bank->GetMessage(slot, id) : nullptr;
}

CParamRowView Row(int32_t table, int32_t id)
{
    CParamManager* params = GetParamManager();
    return params != nullptr && id > 0 ? params->GetRowView(table, uint32_t(id)) : CParamRowView{};
}

// Measures with the control's own text shape. The width stays 0 when the control is missing, its
// shape is not a text shape, or there is no text.
float TextWidth(const CLayoutControl* control, const char* text)
{
    const auto* shape = control != nullptr ? dynamic_cast<const CLayoutTextShape*>(control->GetShape()) : nullptr;
    float w = 0, h = 0;
    if (shape != nullptr && text != nullptr)
        shape->MeasureText(text, &w, &h);
    return w;
}

}  // namespace

// --- CQuestGaugeDisplay -----------------------------------------------------

const CQuestGaugeDisplay::StepFn CQuestGaugeDisplay::kSteps[4] = {
    &CQuestGaugeDisplay::StepOpen, &CQuestGaugeDisplay::StepSteady, &CQuestGaugeDisplay::StepRising,
    &CQuestGaugeDisplay::StepFalling};
const CQuestGaugeDisplay::DrawFn CQuestGaugeDisplay::kDraws[1] = {nullptr};

CQuestGaugeDisplay::CQuestGaugeDisplay() : CStepSequence(127, kSteps, kDraws) {}

int32_t CQuestGaugeDisplay::LevelOf(int32_t value)
{
    if (g_questGauge != nullptr)
        return g_questGauge->GetLevel(value);
    // Without a quest gauge the range is cut in thirds, multiplied out to avoid integer division.
    // With a maximum of 100, 33 gives 99 < 100 and level 0, 34 to 66 give level 1, and 67 gives
    // 201 and level 2.
    const int32_t max = UiValueGet(1);
    return value * 3 < max ? 0 : value * 3 < max * 2 ? 1 : 2;
}

// Must run before the first LayOut, because it records the full-length bar rectangle that every
// later length is scaled from. It also saves the three bars' and points' colours while they are
// still untouched: ApplyFade overwrites those of the red bar and point, so reading them later
// would return mixed colours.
void CQuestGaugeDisplay::Attach(CLayoutDialog* dialog)
{
    for (int32_t i = 0; i < 3; ++i) {
        m_bars[i] = DialogFindItem(dialog, kBarNames[i]);
        m_points[i] = DialogFindItem(dialog, kPointNames[i]);
        m_labels[i] = DialogFindItem(dialog, kLabelNames[i]);
        LayoutShow(m_bars[i], i == 2);
        LayoutShow(m_points[i], i == 2);
        LayoutShow(m_labels[i], i == 2);
        for (int32_t corner = 0; corner < 4; ++corner)
            m_vertexColours[i][corner] = ShapeColour(m_bars[i], corner);
        m_pointColours[i] = ShapeColour(m_points[i], 0);
    }
    m_difference = DialogFindItem(dialog, "Difference_gage");
    Rect(m_bars[2], m_barRect);
}

// Scales from the saved full rectangle and not from the bar's current one, so repeated calls don't
// shrink it further. With edges 10 and 110, maximum 200 and value 50, the ratio is 0.25 and the
// right edge lands at 35. A maximum below 1 gives an empty bar instead of a division by zero.
void CQuestGaugeDisplay::SetBar(CLayoutControl* bar, float value) const
{
    const int32_t max = UiValueGet(1);
    const float ratio = max < 1 ? 0.0f : std::clamp(value / float(max), 0.0f, 1.0f);
    SetRect(bar, m_barRect[0], m_barRect[1], m_barRect[0] + ratio * (m_barRect[2] - m_barRect[0]), m_barRect[3]);
}

void CQuestGaugeDisplay::SetLevelBars(float value) const
{
    for (CLayoutControl* bar : m_bars)
        SetBar(bar, value);
}

void CQuestGaugeDisplay::LayOut(bool rising)
{
    // While rising, the level bars and the difference bar both end at the shown value. While
    // falling, the level bars jump to the target at once and the difference bar reaches past them,
    // shrinking until the two meet.
    SetLevelBars(rising ? m_shown : float(m_target));
    SetBar(m_difference, m_shown);
    const int32_t max = UiValueGet(1);
    const float g = max < 1 ? 0.0f : std::clamp(m_shown / float(max), 0.0f, 1.0f);
    const float x = m_barRect[0] + g * (m_barRect[2] - m_barRect[0]);
    float p[4];
    // The first point's size and height serve for all three, and the right edge is what sits on
    // the bar's end. Only the size is taken from the current rectangle, so moving the points again
    // does not make them drift.
    Rect(m_points[0], p);
    for (CLayoutControl* point : m_points)
        SetRect(point, x - (p[2] - p[0]), p[1], x, p[3]);
    const int32_t level = LevelOf(int32_t(m_shown));
    for (int32_t i = 0; i < 3; ++i) {
        LayoutShow(m_labels[i], i == level);
        float l[4];
        Rect(m_labels[i], l);
        const float w = l[2] - l[0];
        // Centred on the bar's end, but never past the gauge's left edge:
        // a label centred on a nearly empty bar would be cut by the screen.
        const float left = std::max(x - w / 2, 0.0f);
        SetRect(m_labels[i], left, l[1], left + w, l[3]);
    }
}

void CQuestGaugeDisplay::ColourPass(float dt)
{
    if (m_fadeTime <= 0)
        return;
    // The weight is taken before the time is reduced, so the first pass still shows the old
    // colours in full. With steps of 0.15 the weights are 1 and 0.5, after which the time is used
    // up and the closing call sets 0.
    ApplyFade(std::clamp(m_fadeTime / kFadeTime, 0.0f, 1.0f));
    m_fadeTime = std::max(m_fadeTime - dt, 0.0f);
    // The last pass lands on the new colours exactly, not a step short.
    if (m_fadeTime <= 0)
        ApplyFade(0.0f);
}

// Takes the weight of the old level; the new one gets the rest. Both colours come from the saved
// tables, so the mix does not build on the previous pass. Only the red bar and point are written,
// since they are the visible ones.
void CQuestGaugeDisplay::ApplyFade(float b)
{
    const float d = 1 - b;
    if (CLayoutControl* red = m_bars[2]; red != nullptr && red->GetShape() != nullptr)
        for (int32_t corner = 0; corner < 4; ++corner) {
            const uint32_t c = Blend(m_vertexColours[m_fadeFrom][corner], m_vertexColours[m_fadeTo][corner], b, d);
            red->GetShape()->SetCornerColor(&c, corner);
        }
    const uint32_t diff = Blend(kDifferenceColours[m_fadeFrom], kDifferenceColours[m_fadeTo], b, d);
    LayoutSetColor(m_difference, &diff);
    const uint32_t point = Blend(m_pointColours[m_fadeFrom], m_pointColours[m_fadeTo], b, d);
    LayoutSetColor(m_points[2], &point);
}

// Compares levels by the shown value, not the target, so the colours change when the moving bar
// crosses a threshold. It runs after ColourPass in each step, so a fade begun here first shows on
// the next one. A change during a fade restarts the time from the full colours of the level just
// left.
void CQuestGaugeDisplay::LevelCheck()
{
    const int32_t level = std::clamp(LevelOf(int32_t(m_shown)), 0, 2);
    if (level == m_level)
        return;
    m_fadeFrom = std::clamp(m_level, 0, 2);
    m_fadeTo = level;
    m_fadeTime = kFadeTime;
    m_level = level;
}

void CQuestGaugeDisplay::StepOpen(float)
{
    m_target = UiValueGet(0);
    // Starting at the target makes the gauge appear at its current value instead of easing up from
    // zero.
    m_shown = float(m_target);
    m_level = UiValueGet(2);
    LayOut(false);
    char name[24];
    for (int32_t i = 2; i >= 0; --i) {
        CLayoutControl* label = m_labels[i];
        CLayoutDialog* child =
            label != nullptr && label->GetShape() != nullptr ? label->GetShape()->GetChild(0) : nullptr;
        if (child != nullptr)
            child->DispatchCommand(CLayoutMenuDialog::kPlayVariant, 0, 0);
        for (int32_t n = 1; n <= 3; ++n) {
            std::snprintf(name, sizeof(name), kDropNames[i], int(n));
            LayoutShow(DialogFindItem(child, name), UiValueGet(3) == 1);
        }
    }
    LayoutSetColor(m_difference, &kDifferenceColours[2]);
    m_step = kSteady;
}

// Watches for a new target and only switches step here; the easing starts on the next one. The
// colour pass keeps running because a fade can outlast the movement that caused it.
void CQuestGaugeDisplay::StepSteady(float dt)
{
    m_target = UiValueGet(0);
    if (m_shown < float(m_target)) {
        SetLevelBars(m_shown);
        m_step = kRising;
    } else if (m_shown > float(m_target)) {
        SetLevelBars(float(m_target));
        SetBar(m_difference, m_shown);
        m_step = kFalling;
    }
    ColourPass(dt);
    LevelCheck();
}

void CQuestGaugeDisplay::StepRising(float dt)
{
    if (GetSeHoldMask() != 0)
        return;
    m_target = UiValueGet(0);
    // The target can drop below the shown value on the way up. The direction then changes without
    // moving in this step, since the min below would otherwise snap the bar down to the target.
    if (m_shown > float(m_target)) {
        m_step = kFalling;
        return;
    }
    // The speed depends on the maximum, not on the distance: half the maximum per unit of dt, so a
    // full sweep takes a dt total of 2. At a maximum of 100 and dt 0.1 the bar moves by 5. The min
    // stops it exactly on the target, which the test below needs to end the step.
    m_shown = std::min(m_shown + float(UiValueGet(1)) * kEaseFactor * dt, float(m_target));
    if (m_shown >= float(m_target))
        m_step = kSteady;
    ColourPass(dt);
    LevelCheck();
    LayOut(true);
}

void CQuestGaugeDisplay::StepFalling(float dt)
{
    if (GetSeHoldMask() != 0)
        return;
    m_target = UiValueGet(0);
    if (m_shown < float(m_target)) {
        m_step = kRising;
        return;
    }
    // Mirror of the rise: the max keeps the last step from passing below the target, so the gauge
    // settles instead of swinging between the two directions.
    m_shown = std::max(m_shown - float(UiValueGet(1)) * kEaseFactor * dt, float(m_target));
    if (m_shown <= float(m_target))
        m_step = kSteady;
    ColourPass(dt);
    LevelCheck();
    LayOut(false);
}

// --- CQuestHornIndicator ----------------------------------------------------

const CQuestHornIndicator::StepFn CQuestHornIndicator::kSteps[2] = {&CQuestHornIndicator::StepFind,
                                                                    &CQuestHornIndicator::StepShow};
const CQuestHornIndicator::DrawFn CQuestHornIndicator::kDraws[1] = {nullptr};

CQuestHornIndicator::CQuestHornIndicator() : CStepSequence(127, kSteps, kDraws) {}

void CQuestHornIndicator::StepFind(float)
{
    // Retried each step until the horn's dialog can be found. Only then is UI value 6 reset to 0,
    // matching the initial m_previous.
    CLayoutDialog* horn = DialogFindSubDialog(Hud(), "tuno_hue");
    if (horn == nullptr)
        return;
    LayoutShow(DialogFindItem(horn, "onpu"), false);
    UiValueSet(6, 0);
    NextStep();
}

void CQuestHornIndicator::StepShow(float dt)
{
    if (GetSeHoldMask() != 0)
        return;
    CLayoutDialog* hud = Hud();
    CLayoutControl* item = DialogFindItem(hud, "tuno_hue");
    CLayoutDialog* horn = DialogFindSubDialog(hud, "tuno_hue");
    CLayoutControl* note = DialogFindItem(horn, "onpu");
    const int32_t s = UiValueGet(6);
    if (s == 1) {
        if (m_noteTimer > 0)
            m_noteTimer -= dt;
        // Forgetting the previous state once the timer has run out makes the test below pass
        // again. While the value stays at 1, the animation therefore replays every kNoteTime
        // instead of playing once. The other two states act only on the step in which they begin.
        if (m_noteTimer <= 0)
            m_previous = -1;
        if (m_previous != 1) {
            if (horn != nullptr)
                horn->DispatchCommand(CLayoutMenuDialog::kPlayVariant, 0, 0);
            LayoutShow(note, true);
            m_noteTimer = kNoteTime;
        }
    } else if (s == 2 && m_previous != 2) {
        LayoutShow(note, false);
        LayoutSetColor(item, &kUnavailable);
    } else if (s == 0 && m_previous != 0) {
        LayoutSetColor(item, &kReady);
        LayoutShow(note, false);
    }
    m_previous = s;
}

// --- CQuestTargetInfo -------------------------------------------------------

const CQuestTargetInfo::StepFn CQuestTargetInfo::kSteps[2] = {&CQuestTargetInfo::StepOpen,
                                                              &CQuestTargetInfo::StepCount};
const CQuestTargetInfo::DrawFn CQuestTargetInfo::kDraws[1] = {nullptr};

CQuestTargetInfo::CQuestTargetInfo() : CStepSequence(127, kSteps, kDraws) {}

// The first non-zero value decides, in the order 9, 10, 11, 12. If its row or message is missing
// the result is null; later values are not tried. Value 10 needs no row: 3 asks directly for
// message 20003.
const char* CQuestTargetInfo::TargetName()
{
    if (const int32_t item = UiValueGet(9); item != 0) {
        const CParamRowView row = Row(kItemTable, item);
        return row ? Message(kItemMessages, row.Read<int32_t>(0, -1)) : nullptr;
    }
    if (const int32_t special = UiValueGet(10); special != 0)
        return Message(kItemMessages, 20000 + special);
    if (const int32_t enemy = UiValueGet(11); enemy != 0) {
        const CParamRowView row = Row(kEnemyTable, enemy);
        return row ? Message(kMonsterMessages, row.Read<int16_t>(42, -1)) : nullptr;
    }
    if (const int32_t enemy = UiValueGet(12); enemy != 0) {
        const CParamRowView row = Row(kEnemyTable, enemy);
        return row ? Message(kMonsterMessages, row.Read<int16_t>(20, -1)) : nullptr;
    }
    return nullptr;
}

void CQuestTargetInfo::ShowCount()
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d/%d", int(UiValueGet(13)), int(UiValueGet(14)));
    LayoutSetText(DialogFindItem(DialogFindSubDialog(Hud(), "info_2_posi"), "txt1"), text);
}

void CQuestTargetInfo::StepOpen(float)
{
    const CGameData* data = GetGameData();
    if (data == nullptr)
        return;
    const CPlayerProfile* player = GameDataPlayer();
    const CQuestRow quest(player != nullptr ? uint32_t(player->GetCurrentQuestId()) : 0u);
    CLayoutControl* box = DialogFindItem(Hud(), "info_2_posi");
    CLayoutDialog* info = DialogFindSubDialog(Hud(), "info_2_posi");
    // While held, the box is hidden and the step stays the same, so the whole setup is tried again
    // later.
    if (GetSeHoldMask() != 0) {
        LayoutShow(box, false);
        return;
    }
    if (UiValueGet(14) == 0) {
        LayoutShow(box, false);
        // Nothing to count: step 2 is past the last one, which IsFinished reports as done.
        m_step = 2;
        return;
    }
    LayoutShow(box, true);
    const char* name = TargetName();
    // Without a name the step repeats, so the text is picked up as soon as the UI values and
    // tables can supply it.
    if (name == nullptr)
        return;
    CLayoutControl* txt = DialogFindItem(info, "txt");
    CLayoutControl* count = DialogFindItem(info, "txt1");
    LayoutSetText(txt, name);
    ShowCount();
    m_shownCount = UiValueGet(13);
    char text[16];
    std::snprintf(text, sizeof(text), "%d/%d", int(UiValueGet(13)), int(UiValueGet(14)));
    float t[4];
    Rect(txt, t);
    // Lays the pieces end to end by measured text. With the name at 10 and 80 wide, the count
    // starts at 94; if it is 30 wide, it and the base end at 124, where the cap begins with its
    // width kept.
    const float x = t[0] + TextWidth(txt, name) + 4;
    const float w = TextWidth(count, text);
    float c[4];
    Rect(count, c);
    SetRect(count, x, c[1], x + w, c[3]);
    CLayoutControl* base = DialogFindItem(info, "Item_base");
    float b[4];
    Rect(base, b);
    SetRect(base, b[0], b[1], x + w, b[3]);
    CLayoutControl* cap = DialogFindItem(info, "Item_base1");
    float e[4];
    Rect(cap, e);
    SetRect(cap, x + w, e[1], x + w + (e[2] - e[0]), e[3]);
    // Exactly one of the two icons is hidden. Without a valid quest row it is "Item_1".
    const bool firstIcon = quest.IsValid() && quest.GetRow().Read<int8_t>(43, 0) == 0;
    LayoutShow(DialogFindItem(info, firstIcon ? "Item_2" : "Item_1"), false);
    NextStep();
}

void CQuestTargetInfo::StepCount(float)
{
    if (UiValueGet(13) == m_shownCount)
        return;
    m_shownCount = UiValueGet(13);
    ShowCount();
}

// --- CQuestHud --------------------------------------------------------------

const CQuestHud::StepFn CQuestHud::kSteps[2] = {&CQuestHud::StepOpen, &CQuestHud::StepMinimap};
const CQuestHud::DrawFn CQuestHud::kDraws[1] = {nullptr};

CQuestHud::CQuestHud() : CStepSequence(127, kSteps, kDraws) {}

CQuestHud::~CQuestHud() { Teardown(); }

void CQuestHud::OnRemove() { Teardown(); }

void CQuestHud::StepOpen(float)
{
    if (g_menuManager != nullptr) {
        // The selected set is shared by all screens, so it is chosen right before opening the
        // layout.
        g_menuManager->SelectSet("Quest");
        g_menuManager->OpenLayout(kLayout, kLayout, 0);
    }
    CLayoutDialog* hud = Hud();
    if (hud != nullptr) {
        m_gauge = AddTask(NewInHeap<CQuestGaugeDisplay>(kHeapGameResource));
        if (m_gauge != nullptr)
            m_gauge->Attach(DialogFindSubDialog(hud, "yaruki_set"));
        m_horn = AddTask(NewInHeap<CQuestHornIndicator>(kHeapGameResource));
        m_target = AddTask(NewInHeap<CQuestTargetInfo>(kHeapGameResource));
    }
    m_area = DialogFindItem(hud, "minimap_Area");
    m_marker = DialogFindItem(hud, "minimap_Kemi_set");
    if (m_area != nullptr && m_marker != nullptr) {
        float a[4], m[4];
        Rect(m_area, a);
        Rect(m_marker, m);
        m_areaLeft = a[0];
        m_markerWidth = m[2] - m[0];
        // The marker's left edge may travel the area's width less its own, so it stops flush with
        // the right edge. An area from 20 to 220 and a marker 24 wide give 176; half way puts the
        // left edge at 108.
        m_travel = (a[2] - a[0]) - m_markerWidth;
        CLayoutDialog* frames = DialogFindSubDialog(hud, "minimap_Kemi_set");
        for (int32_t i = 0; i < 4; ++i) {
            m_frames[i] = DialogFindItem(frames, kFrameNames[i]);
            LayoutShow(m_frames[i], false);
        }
        LayoutShow(m_frames[0], true);
    }
    NextStep();
}

void CQuestHud::StepMinimap(float dt)
{
    if (GetSeHoldMask() == 0 && m_marker != nullptr) {
        m_blink += 3 * dt;
        if (m_blink >= 2)
            m_blink = 0;
        // Skips the work when no time has passed. The initial -1 lets the first pass through, so
        // the marker is placed at once.
        if (m_blink != m_previousBlink) {
            const int32_t total = UiValueGet(5);
            const float progress = total > 0 ? std::min(float(UiValueGet(4)) / float(total), 1.0f) : 0.0f;
            float m[4];
            Rect(m_marker, m);
            const float x0 = m_areaLeft + m_travel * progress;
            SetRect(m_marker, x0, m[1], x0 + m_markerWidth, m[3]);
            // Strictly above the threshold: 95 of 100 is still walking, 96 has arrived. The class
            // never clears m_arrived, so the goal frames stay even if the progress value drops
            // afterwards.
            if (m_arrived == 0 && progress > kArrival) {
                LayoutShow(m_frames[0], false);
                LayoutShow(m_frames[1], false);
                m_arrived = 1;
            }
            // The blink runs from 0 up to 2, and its whole part picks one of two frames. Indices 0
            // and 1 are the walking pair, 2 and 3 the goal pair: arrived with a blink of 1.4 shows
            // frame 3 and hides frame 2.
            const int32_t index = int32_t(m_blink) & 1;
            LayoutShow(m_frames[2 * m_arrived + index], true);
            LayoutShow(m_frames[2 * m_arrived + 1 - index], false);
            m_previousBlink = m_blink;
        }
    }
    // Tested outside the hold check, so the HUD can end while its motion is frozen.
    if (UiFlagGet(kFlag) == 0)
        m_step = 2;
}

// Reached from both OnRemove and the destructor; the flag lets only the first call act. The
// helpers go before the layout closes, because the gauge keeps raw pointers to its controls.
void CQuestHud::Teardown()
{
    if (m_tornDown)
        return;
    m_tornDown = true;
    RemoveTask(m_gauge);
    RemoveTask(m_horn);
    RemoveTask(m_target);
    UiFlagSet(kFlag, 0);
    if (g_menuManager != nullptr && g_menuManager->FindLayout(kLayout) != nullptr)
        g_menuManager->CloseLayout(kLayout, 1, true);
}
