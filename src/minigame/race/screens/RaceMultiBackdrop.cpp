/*
 * Opens one layout, holds the pad's window layer while the task lives and waits for its UI flag to
 * clear; OnRemove gives the layer back and closes the layout.
 */
#include "minigame/race/screens/RaceMultiBackdrop.h"

#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/UiSystem.h"

#include <iterator>

const CRaceMultiBackdrop::StepFn CRaceMultiBackdrop::kSteps[2] = {&CRaceMultiBackdrop::Open, &CRaceMultiBackdrop::Wait};
const CRaceMultiBackdrop::DrawFn CRaceMultiBackdrop::kDraws[1] = {nullptr};

CRaceMultiBackdrop::CRaceMultiBackdrop() : CStepSequence(127, kSteps, kDraws) {}

void CRaceMultiBackdrop::OnAdd() { menupad::EnableLayer(menupad::kWindowLayer); }

void CRaceMultiBackdrop::OnRemove()
{
    menupad::DisableLayer(menupad::kWindowLayer);
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
}

void CRaceMultiBackdrop::Open(float)
{
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("System");
        g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
    }
    NextStep();
}

void CRaceMultiBackdrop::Wait(float)
{
    // A cleared flag sets m_step to 2, one past the last index of kSteps, so it no longer names
    // Open or Wait.
    if (UiFlagGet(kFlag) == 0)
        m_step = static_cast<int8_t>(std::size(kSteps));
}
