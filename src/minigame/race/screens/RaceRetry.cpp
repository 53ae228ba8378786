/*
 * Asks whether to race again, through an information window laid over the "Race_Retry" layout.
 * Open starts the question and Answer polls it, turning the choice into UI value 25; in a session
 * a timer can answer no instead. Answer does not clear UI flag 32 itself and keeps running until
 * it finds the flag clear.
 */
#include "minigame/race/screens/RaceRetry.h"

#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "multiplayer/NetSession.h"
#include "resource/MessageBank.h"

#include <cstdio>
#include <iterator>

namespace {

constexpr int32_t kDialogSlot = 5;
constexpr int32_t kQuestion = 7419, kYes = 100, kNo = 101;

// Null without a message bank; Open hands the result to the window as it is.
const char* DialogText(int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    return bank != nullptr ? bank->GetMessage(kDialogSlot, id) : nullptr;
}

CLayoutDialog* Screen()
{
    return g_menuManager != nullptr ? g_menuManager->FindLayout(CRaceRetry::kLayoutName) : nullptr;
}

}  // namespace

const CRaceRetry::StepFn CRaceRetry::kSteps[2] = {&CRaceRetry::Open, &CRaceRetry::Answer};
const CRaceRetry::DrawFn CRaceRetry::kDraws[1] = {nullptr};

CRaceRetry::CRaceRetry() : CStepSequence(127, kSteps, kDraws) {}

void CRaceRetry::OnAdd() { menupad::EnableLayer(menupad::kWindowLayer); }

void CRaceRetry::OnRemove()
{
    menupad::DisableLayer(menupad::kWindowLayer);
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
}

void CRaceRetry::Open(float)
{
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("Race");
        g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
    }
    InfoWindowOpen(m_question, DialogText(kQuestion), DialogText(kYes), DialogText(kNo), 0);
    PlayMenuSe1();
    // A session times out even without the layout, or one console could
    // hold the others at the question.
    m_multiplayer = IsMultiplayerActive() ? 1 : 0;
    // The time plate only means something in a session, where Answer writes the seconds left into
    // it.
    if (m_multiplayer == 0)
        LayoutShow(DialogFindItem(Screen(), "time_plate"), false);
    NextStep();
}

void CRaceRetry::Answer(float dt)
{
    // The window is polled before the timer, so a choice made in the call where time would run out
    // still wins.
    const int32_t choice = InfoWindowUpdate(m_question);
    if (choice == CInfoWindow::kFirstChoice) {
        UiValueSet(kAnswerValue, 1);
        PlayMenuSeDecide();
    } else if (choice == CInfoWindow::kSecondChoice) {
        UiValueSet(kAnswerValue, 0);
        PlayMenuSeCancel();
    } else if (m_multiplayer != 0) {
        if (m_timer < m_limit)
            m_timer += dt;
        // Once: the race progress takes the answer and clears the flag.
        if (m_timer >= m_limit && UiValueGet(kAnswerValue) == -1) {
            PlayMenuSeCancel();
            UiValueSet(kAnswerValue, 0);
        }
    }
    if (m_multiplayer != 0)
        if (CLayoutControl* text = DialogFindItem(DialogFindSubDialog(Screen(), "time_plate"), "txt_3")) {
            char buffer[16];
            // The cast drops the fraction: 0.5 s in, 49.5 shows as 49, and a small overshoot such
            // as -0.02 shows as 0.
            std::snprintf(buffer, sizeof buffer, "%3d", int(m_limit - m_timer));
            text->SetText(buffer);
        }
    if (UiFlagGet(kFlag) == 0)
        m_step = static_cast<int8_t>(std::size(kSteps));
}
