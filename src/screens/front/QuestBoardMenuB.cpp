/*
 * Shows the accepted village quests as a read-only list on the quest board's layout, hiding the
 * parts it does not use. It goes through its three steps in order: opening builds the list and
 * prepares the layout, browsing turns pages until cancel, and closing drops the flag and the
 * layout. The list and plate functions are shared with the quest board, while the list and cursor
 * are its own.
 */
#include "screens/front/QuestBoardMenuB.h"

#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"

#include <cstdio>

namespace {

constexpr int32_t kTitleSlot = 0;

CLayoutDialog* Root()
{
    return g_menuManager != nullptr ? g_menuManager->FindLayout(questboard::kLayoutName) : nullptr;
}

void CloseBoardLayout()
{
    if (g_menuManager != nullptr && g_menuManager->FindLayout(questboard::kLayoutName) != nullptr)
        g_menuManager->CloseLayout(questboard::kLayoutName, 1, true);
}

}  // namespace

const CQuestBoardMenuB::StepFn CQuestBoardMenuB::kSteps[3] = {
    &CQuestBoardMenuB::StepOpen, &CQuestBoardMenuB::StepBrowse, &CQuestBoardMenuB::StepClose};
const CQuestBoardMenuB::DrawFn CQuestBoardMenuB::kDraws[1] = {nullptr};

CQuestBoardMenuB::CQuestBoardMenuB() : CStepSequence(kPriority, kSteps, kDraws) {}

void CQuestBoardMenuB::OnRemove()
{
    UiFlagSet(kFlag, 0);
    CloseBoardLayout();
}

void CQuestBoardMenuB::StepOpen(float)
{
    VillageQuestListBuild(m_list);
    const int32_t count = static_cast<int32_t>(m_list.Count());
    // The list and cursor are made anew on each try, so a repeated opening step starts from
    // current progress.
    m_cursor.Init(count, questboard::kPlateCount, count, false, true);
    if (g_menuManager == nullptr)
        return;
    g_menuManager->SelectSet("Village");
    g_menuManager->OpenLayout(questboard::kLayoutName, questboard::kLayoutName, 0);
    CLayoutDialog* root = Root();
    CLayoutDialog* menu = questboard::SubDialog("Quest_Menu");
    CLayoutDialog* tab = DialogFindSubDialog(menu, "Non_Clear_Quest");
    // NextStep is not reached until all three exist, so the opening step repeats.
    if (root == nullptr || menu == nullptr || tab == nullptr)
        return;
    QuestBoardFillPage(m_list, m_cursor);
    LayoutShow(DialogFindItem(root, "Quest_Detail"), false);
    LayoutShow(DialogFindItem(menu, "Clear_Quest"), false);
    // Nothing can be chosen here, so the red mark is taken off all six plates once and no
    // highlight is drawn later.
    for (int32_t i = 0; i < questboard::kPlateCount; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "quest_plate_%02d", i + 1);
        LayoutShow(DialogFindItem(DialogFindSubDialog(menu, name), "paper_red"), false);
    }
    for (const char* item : {"piece3", "wood_CL2", "object1", "wood_TR", "wood_TC3", "wood_TR1", "plate", "txt_2"})
        LayoutShow(DialogFindItem(tab, item), false);
    LayoutSetMessage(DialogFindItem(tab, "txt_1"), kTitleSlot, 5412);
    LayoutSetMessage(DialogFindItem(menu, "Titel_txt"), kTitleSlot, 1320);
    KeyHelpSetHelpText(root, 1320);
    KeyHelpSetKeyText(root, 1320);
    NextStep();
}

void CQuestBoardMenuB::StepBrowse(float)
{
    CCursorMoveResult moved;
    m_cursor.Update(moved);
    // Only a page flip needs a redraw, since moving within a page shows no mark. Cancel is not
    // read in the same run as a flip.
    if (moved.pageFlip != 0) {
        QuestBoardFillPage(m_list, m_cursor);
        questboard::PlayArrow(questboard::SubDialog("Quest_Menu"), moved.pageFlip == 1);
        return;
    }
    if (menupad::Has(menupad::GetPressed(menupad::kWindowLayer), menupad::kCancel)) {
        PlayMenuSeCancel();
        NextStep();
    }
}

void CQuestBoardMenuB::StepClose(float)
{
    UiFlagSet(kFlag, 0);
    // OnRemove does the same again; the lookup inside makes the second call harmless once the
    // layout is gone.
    CloseBoardLayout();
}
