/*
 * Opens a full-screen backdrop layout from the "System" set, then checks a UI flag on each later
 * step and ends the sequence once it reads zero; removal closes the layout.
 */
#include "screens/front/MultiplayBackground.h"

#include "menu/MenuManager.h"
#include "menu/UiSystem.h"

#include <iterator>

const CMultiplayerBackground::StepFn CMultiplayerBackground::kSteps[2] = {&CMultiplayerBackground::StepOpen,
                                                                          &CMultiplayerBackground::StepWait};
const CMultiplayerBackground::DrawFn CMultiplayerBackground::kDraws[1] = {nullptr};

CMultiplayerBackground::CMultiplayerBackground() : CStepSequence(127, kSteps, kDraws) {}

void CMultiplayerBackground::OnRemove()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
}

void CMultiplayerBackground::StepOpen(float)
{
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("System");
        g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
    }
    NextStep();
}

void CMultiplayerBackground::StepWait(float)
{
    // Two steps sit at indices 0 and 1, so index 2 lies past the table's end.
    if (UiFlagGet(kFlag) == 0)
        m_step = static_cast<int8_t>(std::size(kSteps));
}
