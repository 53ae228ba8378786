/*
 * Shows the message box layout and passes the pad to its wooden box until the message box flag
 * clears. StepOpen finds the box, StepRun polls it for an answer, and OnRemove closes the layout
 * and drops both pointers into it.
 */
#include "screens/front/InfoDialog.h"

#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuWoodFrame.h"
#include "menu/UiSystem.h"
#include "village/HoldMask.h"

#include <cstdio>

namespace {

constexpr int32_t kMessageBoxFlag = 7;
constexpr int32_t kMessageBoxLayer = 2;

}  // namespace

const CInfoDialog::StepFn CInfoDialog::kSteps[2] = {&CInfoDialog::StepOpen, &CInfoDialog::StepRun};
const CInfoDialog::DrawFn CInfoDialog::kDraws[1] = {nullptr};

CInfoDialog::CInfoDialog() : CStepSequence(127, kSteps, kDraws) {}

void CInfoDialog::StepOpen(float)
{
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("System");
        g_menuManager->OpenLayout(kLayoutName, kLayoutName, kMessageBoxLayer);
        m_dialog = g_menuManager->FindLayout(kLayoutName);
    }
    if (m_dialog != nullptr) {
        m_dialog->SetVisible(1);
        m_widget = dynamic_cast<CMenuWoodFrame*>(DialogFindSubDialog(m_dialog, "Dialog_1b"));
        LayoutShow(DialogFindItem(m_dialog, "Infomation_01"), false);
    }
    // Without the box nothing can answer: its poster waits until it lets go.
    if (m_widget == nullptr)
        std::fprintf(stderr, "message box: \"%s\" has no \"Dialog_1b\" box; the notice takes no input\n", kLayoutName);
    // Advances even without a box; StepRun then only waits for the flag to clear.
    NextStep();
}

void CInfoDialog::StepRun(float dt)
{
    if (UiFlagGet(kMessageBoxFlag) != 0 && m_widget != nullptr) {
        LayoutDialogFeedPad(m_widget);
        m_widget->PollAnswer();
    }
    // Read again after PollAnswer, because an answer may clear the flag; the screen then ends in
    // the same frame.
    if (UiFlagGet(kMessageBoxFlag) == 0) {
        NextStep();
        return;
    }
    // The box is updated from here only while the hold mask is nonzero.
    if (GetSeHoldMask() != 0 && m_widget != nullptr)
        m_widget->Update(dt);
}

void CInfoDialog::OnRemove()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    m_dialog = nullptr;
    m_widget = nullptr;
}
