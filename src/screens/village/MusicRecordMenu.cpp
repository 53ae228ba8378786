/*
 * Lets the player pick a piece of music from the list in the production layout and plays it.
 * StepOpen prepares the layout and StepMain waits for a number in kChosenValue, where -1 means
 * nothing is chosen. The menu ends by setting m_step past its last step, and OnRemove then clears
 * the flag and the choice and closes the layout.
 */
#include "screens/village/MusicRecordMenu.h"

#include "field/TalkWorld.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "menu/ProductionPanel.h"
#include "sound/GameSound.h"

#include <initializer_list>

namespace {

constexpr int32_t kKeyHelp = 3430;
constexpr int32_t kVolume = 127;
constexpr uint32_t kCancel = 0x20;

}  // namespace

const CMusicRecordMenu::StepFn CMusicRecordMenu::kSteps[2] = {&CMusicRecordMenu::StepOpen, &CMusicRecordMenu::StepMain};
const CMusicRecordMenu::DrawFn CMusicRecordMenu::kDraws[1] = {&CMusicRecordMenu::DrawNothing};

CMusicRecordMenu::CMusicRecordMenu() : CStepSequence(kPriority, kSteps, kDraws) {}

void CMusicRecordMenu::OnRemove()
{
    UiFlagSet(kFlag, 0);
    UiValueSet(kChosenValue, -1);
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kProductionLayout, 1, true);
    m_layout = m_list = nullptr;
}

void CMusicRecordMenu::StepOpen(float)
{
    // Leaves m_step alone, so opening is tried again on the next pass; the same goes for a missing
    // layout below.
    if (g_menuManager == nullptr)
        return;
    g_menuManager->SelectSet("Village");
    if (g_menuManager->FindLayout(kProductionLayout) == nullptr) {
        // The list dialog is built as the music list only while the value is 1.
        UiValueSet(kBuildValue, 1);
        g_menuManager->OpenLayout(kProductionLayout, kProductionLayout, 0);
        // Put back at once so that a later opening of this layout does not build the music list.
        UiValueSet(kBuildValue, 0);
    }
    m_layout = g_menuManager->FindLayout(kProductionLayout);
    if (m_layout == nullptr)
        return;
    m_layout->SetVisible(true);
    m_list = DialogFindSubDialog(m_layout, "Item_L3");
    for (const char* name : {"Item_R3", "Kemis_shop_page_1", "Kemis_Detail_page3_c", "Item_Number", "Kemi"})
        LayoutShow(DialogFindItem(m_layout, name), false);
    KeyHelpSetHelpText(m_layout, kKeyHelp);
    KeyHelpSetKeyText(m_layout, kKeyHelp);
    LayoutShow(DialogFindItem(m_layout, "Kemis_shop_page_2"), false);
    // A number left here would be taken by StepMain as a pick on its first pass.
    UiValueSet(kChosenValue, -1);
    PlayMenuSeDecide();
    m_step = kStepMain;
}

void CMusicRecordMenu::StepMain(float)
{
    if (UiFlagGet(kFlag) == 0) {
        m_step = kStepMain + 1;
        return;
    }
    if ((menupad::GetPressed(menupad::kWindowLayer) & kCancel) != 0) {
        PlayMenuSeCancel();
        // Only lowers the flag; the next pass finds it down and ends the menu.
        UiFlagSet(kFlag, 0);
        return;
    }
    LayoutDialogFeedPad(m_list);
    const int32_t chosen = UiValueGet(kChosenValue);
    if (chosen == -1)
        return;
    // Picking the piece already playing lets it run on without a restart or a village event, but
    // still ends the menu.
    if (chosen != GetCurrentBgmNumber()) {
        StopBgmAndWait(0);
        PlayBgmNow(chosen, kVolume);
        GetTalkWorld().TriggerVillageEvent(kEventId);
    }
    // Unlike a cancel, a pick leaves the flag up until OnRemove clears it.
    UiFlagSet(kFlag, 1);
    UiValueSet(kChosenValue, -1);
    m_step = kStepMain + 1;
}
