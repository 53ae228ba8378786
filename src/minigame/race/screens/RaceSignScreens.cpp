/*
 * Runs the three start signs, SET, the count down and START, as separate step sequences of the
 * same shape. Each Open finds and places its layout, sets the phase to 1 and calls Run at once, so
 * the first phase is handled in the same call. Run moves the phase on by timers and by whether the
 * sign's animation is still playing, clears the sign's UI flag at the end, and leaves the sequence
 * when that flag is clear. The signs share the hidden "Race_Layout", which supplies their
 * positions and which their own OnRemove leaves open.
 */
#include "minigame/race/screens/RaceSignScreens.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/RacerResource.h"
#include "chr/manager/CharacterManager.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/UiSystem.h"
#include "minigame/race/RaceAiBrain.h"
#include "resource/ParamRowHelpers.h"
#include "sound/SePlayer.h"

#include <cstdio>
#include <iterator>

namespace {

constexpr const char* kRaceSet = "Race";
constexpr const char* kPlaceLayout = "Race_Layout";
constexpr const char* kSetLayout = "SET";
constexpr const char* kCountLayout = "count_down_num";
constexpr const char* kStartLayout = "START";
constexpr int32_t kCommonKey = 57;
constexpr int32_t kSeSetIn = 713, kSeSetVoice = 726, kSeCount = 714, kSeStart = 715, kSeVolume = 127;
constexpr uint32_t kPadDecide = 0x10;
constexpr float kNumberTime = 1.0f;
// The boost window opens this long into the "1".
constexpr float kBoostDelay = 0.5f;
// Index i holds the item for the number i + 1, which the count down relies on when it picks one.
constexpr const char* kCountItems[3] = {"count_num_1", "count_num_2", "count_num_3"};

CLayoutDialog* FindSign(const char* name)
{
    return g_menuManager != nullptr ? g_menuManager->FindLayout(name) : nullptr;
}

// Opens a sign at its place in "Race_Layout" (kept open and hidden), first
// of the open list. Null when the sign is not in the set.
CLayoutDialog* OpenSign(const char* name)
{
    if (g_menuManager == nullptr)
        return nullptr;
    g_menuManager->SelectSet(kRaceSet);
    CLayoutDialog* place = g_menuManager->FindLayout(kPlaceLayout);
    // Opened only when it is not found, so later signs reuse the one the first left open. It is
    // hidden because only its item rectangles are wanted.
    if (place == nullptr) {
        g_menuManager->OpenLayout(kPlaceLayout, kPlaceLayout, 0);
        place = g_menuManager->FindLayout(kPlaceLayout);
        if (place != nullptr)
            LayoutSetVisible(place, false);
    }
    g_menuManager->OpenLayout(name, name, 0);
    CLayoutDialog* sign = g_menuManager->FindLayout(name);
    if (sign == nullptr)
        return nullptr;
    // The item in the place layout has the same name as the sign. Without it the sign keeps its
    // own rectangle.
    if (place != nullptr)
        if (CLayoutControl* item = DialogFindItem(place, name)) {
            float rect[4];
            item->GetRect(rect);
            sign->SetRect(rect);
        }
    return sign;
}

void CloseSign(const char* name)
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(name, 1, true);
}

// Move to the head of the open list: the sign is drawn first in its layer.
void PutSignFirst(const char* name)
{
    if (g_menuManager != nullptr)
        g_menuManager->SendLayoutToBack(name);
}

void PlayDefault(CLayoutDialog* sign)
{
    if (sign != nullptr)
        sign->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, 0, 0);
}

// A missing sign counts as not playing, so waits for the end of an animation do not hang on it.
bool IsPlaying(const CLayoutDialog* sign) { return sign != nullptr && sign->IsAnimPlaying(-1); }

void ShowItem(CLayoutDialog* dialog, const char* name, bool on) { LayoutShow(DialogFindItem(dialog, name), on); }

}  // namespace

void CloseRaceSignPlaces() { CloseSign(kPlaceLayout); }

// True means the racer has the boost, whether given now or earlier. On a repeat call the function
// returns before it reaches the mount, so the mount is flagged only along with the first grant.
bool RaceGiveStartBoost()
{
    CCharacterManager* characters = CCharacterManager::Get();
    CActor* player = characters != nullptr ? characters->GetLocalPlayer() : nullptr;
    CRacerResource* racer = player != nullptr ? GetRacerResource(player->GetRef()->GetStatus()) : nullptr;
    if (racer == nullptr)
        return false;
    if (racer->GetFlag200())
        return true;
    racer->SetFlag200(true);
    CActorRef* mount = player->GetRef()->GetHeldItemCharacter();
    if (CRacerResource* mounted = mount != nullptr ? GetRacerResource(mount->GetStatus()) : nullptr)
        mounted->SetFlag200(true);
    return true;
}

// --- SET ---------------------------------------------------------------------

const CRaceSetSign::StepFn CRaceSetSign::kSteps[2] = {&CRaceSetSign::Open, &CRaceSetSign::Run};
const CRaceSetSign::DrawFn CRaceSetSign::kDraws[1] = {nullptr};

CRaceSetSign::CRaceSetSign() : CStepSequence(127, kSteps, kDraws) {}

void CRaceSetSign::OnRemove() { CloseSign(kSetLayout); }

void CRaceSetSign::Open(float dt)
{
    if (CLayoutDialog* sign = OpenSign(kSetLayout)) {
        char name[24];
        // All twenty digit items go off first, so that just the two chosen below remain visible.
        for (int32_t d = 0; d < 10; ++d) {
            std::snprintf(name, sizeof name, "num_1_%d", int(d));
            ShowItem(sign, name, false);
            std::snprintf(name, sizeof name, "num_2_%d", int(d));
            ShowItem(sign, name, false);
        }
        // num_1_ is the units digit and num_2_ the tens: 12 shows num_1_2 and num_2_1, while 3
        // shows num_1_3 and num_2_0, with the leading zero.
        const int32_t n = UiValueGet(21);
        std::snprintf(name, sizeof name, "num_1_%d", int(n % 10));
        ShowItem(sign, name, true);
        std::snprintf(name, sizeof name, "num_2_%d", int(n / 10));
        ShowItem(sign, name, true);
        PlayDefault(sign);
        PlaySe(kSeSetIn, kSeVolume);
        PlaySe(kSeSetVoice, kSeVolume);
        PutSignFirst(kSetLayout);
    }
    m_phase = 1;
    NextStep();
    Run(dt);
}

void CRaceSetSign::Run(float dt)
{
    CLayoutDialog* sign = FindSign(kSetLayout);
    // Also covers a sign that disappears midway. Phase 0 must be set before the switch, since
    // phase 2 uses the sign without a null test.
    if (sign == nullptr) {
        if (m_phase != 0)
            UiFlagSet(kFlag, 0);
        m_phase = 0;
    }
    switch (m_phase) {
    case 1:
        if (!IsPlaying(sign)) {
            m_timer = 0;
            m_phase = 2;
        }
        break;
    case 2:
        // The closing animation starts on the call after the timer reaches the hold time, not on
        // the one that reaches it.
        if (m_timer < m_hold) {
            m_timer += dt;
        } else {
            sign->DispatchCommand(CLayoutMenuDialog::kPlayOpen, 0, 0);
            m_timer = 0;
            m_phase = 3;
        }
        break;
    case 3:
        if (!IsPlaying(sign)) {
            LayoutSetVisible(sign, false);
            m_phase = 0;
            UiFlagSet(kFlag, 0);
        }
        break;
    default:
        break;
    }
    if (UiFlagGet(kFlag) == 0)
        m_step = static_cast<int8_t>(std::size(kSteps));
}

// --- count down --------------------------------------------------------------

namespace {
// Shared by all count downs and kept from one to the next. It is never null, so Run calls it
// without a test.
CRaceCountDown::BoostHandler s_boostHandler = &RaceGiveStartBoost;
}  // namespace

void CRaceCountDown::SetBoostHandler(BoostHandler handler)
{
    s_boostHandler = handler != nullptr ? handler : &RaceGiveStartBoost;
}

const CRaceCountDown::StepFn CRaceCountDown::kSteps[2] = {&CRaceCountDown::Open, &CRaceCountDown::Run};
const CRaceCountDown::DrawFn CRaceCountDown::kDraws[1] = {nullptr};

CRaceCountDown::CRaceCountDown() : CStepSequence(127, kSteps, kDraws) {}

void CRaceCountDown::OnAdd()
{
    menupad::EnableLayer(menupad::kWindowLayer);
    // Without the row the window keeps its default of 0.25 s.
    if (const CParamRowView row = LookUpParamRow(kCommonKey, 0))
        m_boostWindow = row.F32(0);
}

void CRaceCountDown::OnRemove()
{
    menupad::DisableLayer(menupad::kWindowLayer);
    CloseSign(kCountLayout);
}

void CRaceCountDown::Open(float dt)
{
    if (CLayoutDialog* sign = OpenSign(kCountLayout)) {
        for (const char* item : kCountItems)
            ShowItem(sign, item, false);
        PutSignFirst(kCountLayout);
    }
    m_phase = 1;
    NextStep();
    Run(dt);
}

// Ends the count down, both normally and when the sign is missing. Phase 0 keeps Run from coming
// here again, so the computer racers are signalled once per count down.
void CRaceCountDown::Finish()
{
    if (CLayoutDialog* sign = FindSign(kCountLayout))
        for (const char* item : kCountItems)
            ShowItem(sign, item, false);
    if (g_raceAiBrainManager != nullptr)
        g_raceAiBrainManager->NotifyStartSignal();
    UiFlagSet(kFlag, 0);
    m_phase = 0;
}

void CRaceCountDown::Run(float dt)
{
    CLayoutDialog* sign = FindSign(kCountLayout);
    const bool decide = (menupad::GetPressed(menupad::kWindowLayer) & kPadDecide) != 0;
    // Any press before the final wait forfeits the boost for this count down, because nothing sets
    // m_boostOpen again. This runs ahead of the switch, so a press in the call that brings up the
    // "1" still counts as early.
    if (m_phase != 0 && m_phase != 6 && decide)
        m_boostOpen = 0;
    if (sign == nullptr && m_phase != 0) {
        // Nothing to show: the racers still get their start.
        Finish();
    }
    switch (m_phase) {
    case 1:
    case 3:
    case 5: {
        // Phase 1 gives 3 - 0 = 3, phase 3 gives 3 - 1 = 2 and phase 5 gives 3 - 2 = 1. These
        // phases last one call each and step on to the wait that follows.
        const int32_t shown = 3 - (m_phase - 1) / 2;  // 3, 2, 1
        for (int32_t i = 0; i < 3; ++i)
            ShowItem(sign, kCountItems[i], i + 1 == shown);
        PlayDefault(sign);
        PlaySe(kSeCount, kSeVolume);
        m_timer = 0;
        ++m_phase;
        break;
    }
    case 2:
    case 4:
        // A number stays for at least a second, and longer if its animation has not finished.
        if (m_timer < kNumberTime)
            m_timer += dt;
        else if (!IsPlaying(sign))
            ++m_phase;
        break;
    case 6:
        if (m_timer < kNumberTime) {
            m_timer += dt;
            // The timer has already been advanced for this call. With the default window a press
            // counts above 0.5 s and up to 0.75 s; one at 0.3 s does nothing, but does not forfeit
            // the boost either.
            if (m_boostOpen != 0 && decide && m_timer > kBoostDelay && m_timer <= m_boostWindow + kBoostDelay)
                s_boostHandler();
        }
        // Checked after the boost, so a press in the last call is handled before the start signal
        // goes out.
        if (m_timer >= kNumberTime && !IsPlaying(sign))
            Finish();
        break;
    default:
        break;
    }
    if (UiFlagGet(kFlag) == 0)
        m_step = static_cast<int8_t>(std::size(kSteps));
}

// --- START -------------------------------------------------------------------

const CRaceStartSign::StepFn CRaceStartSign::kSteps[2] = {&CRaceStartSign::Open, &CRaceStartSign::Run};
const CRaceStartSign::DrawFn CRaceStartSign::kDraws[1] = {nullptr};

CRaceStartSign::CRaceStartSign() : CStepSequence(127, kSteps, kDraws) {}

void CRaceStartSign::OnRemove() { CloseSign(kStartLayout); }

void CRaceStartSign::Open(float dt)
{
    if (CLayoutDialog* sign = OpenSign(kStartLayout)) {
        PlayDefault(sign);
        PlaySe(kSeStart, kSeVolume);
        PutSignFirst(kStartLayout);
    }
    m_phase = 1;
    NextStep();
    Run(dt);
}

void CRaceStartSign::Run(float)
{
    CLayoutDialog* sign = FindSign(kStartLayout);
    // Clears the flag at once, so the sequence ends in this same call.
    if (sign == nullptr && m_phase != 0) {
        UiFlagSet(kFlag, 0);
        m_phase = 0;
    }
    // Phase 2 is entered only once the animation has been seen playing, so one that has not begun
    // yet is not mistaken for one that has ended.
    if (m_phase == 1 && IsPlaying(sign)) {
        m_phase = 2;
    } else if (m_phase == 2 && !IsPlaying(sign)) {
        LayoutSetVisible(sign, false);
        m_phase = 0;
        UiFlagSet(kFlag, 0);
    }
    if (UiFlagGet(kFlag) == 0)
        m_step = static_cast<int8_t>(std::size(kSteps));
}
