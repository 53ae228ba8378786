/*
 * Shows the goal banner and reports through kDoneValue when it has been seen. Open starts the
 * animation and sound and resets the state; Run then waits for the animation, counts the hold time
 * and hides the banner, until kFlag is cleared.
 */
#include "minigame/race/screens/RaceGoalBanner.h"

#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/UiSystem.h"
#include "sound/SePlayer.h"

#include <iterator>

namespace {
constexpr int32_t kSeGoal = 728, kSeVolume = 127;
}  // namespace

const CRaceGoalBanner::StepFn CRaceGoalBanner::kSteps[2] = {&CRaceGoalBanner::Open, &CRaceGoalBanner::Run};
const CRaceGoalBanner::DrawFn CRaceGoalBanner::kDraws[1] = {nullptr};

CRaceGoalBanner::CRaceGoalBanner() : CStepSequence(127, kSteps, kDraws) {}

void CRaceGoalBanner::OnRemove()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
}

void CRaceGoalBanner::Open(float)
{
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("Race");
        g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
        if (CLayoutDialog* banner = g_menuManager->FindLayout(kLayoutName))
            banner->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, 0, 0);
    }
    PlaySe(kSeGoal, kSeVolume);
    m_phase = 1;
    m_hold = kHold;
    // Clears the 1 of an earlier banner before anyone can take it for this one.
    UiValueSet(kDoneValue, 0);
    NextStep();
}

void CRaceGoalBanner::Run(float dt)
{
    CLayoutDialog* banner = g_menuManager != nullptr ? g_menuManager->FindLayout(kLayoutName) : nullptr;
    const bool playing = banner != nullptr && banner->IsAnimPlaying(-1);
    if (m_phase == 1) {
        m_timer = 0;
        m_phase = 2;
    }
    if (m_phase == 2 && !playing) {
        // With frames of 0.5, four of them bring the timer to 2.0 and the fifth hides the banner.
        if (m_timer < m_hold) {
            m_timer += dt;
        } else {
            if (banner != nullptr)
                LayoutSetVisible(banner, false);
            // Phase 0 matches neither test above, so the answer is written once.
            m_phase = 0;
            UiValueSet(kDoneValue, 1);
        }
    }
    if (UiFlagGet(kFlag) == 0)
        m_step = static_cast<int8_t>(std::size(kSteps));
}
