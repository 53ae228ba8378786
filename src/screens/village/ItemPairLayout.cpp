/*
 * Opens a two-list layout and collects typed pointers to its parts for the screens that share it.
 * Open must have succeeded before HideRightList is used, because that method uses the right list
 * without a check.
 */
#include "screens/village/ItemPairLayout.h"

#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuItemPanel.h"
#include "menu/MenuManager.h"
#include "menu/MenuValueBox.h"

namespace {

constexpr const char* kDecorationNames[4] = {"arrow_blue", "arrow_blue1", "object1", "arrow_red"};

}  // namespace

bool CItemPairLayout::Open(const char* layoutName, const char* const (&names)[4])
{
    if (g_menuManager == nullptr)
        return false;
    g_menuManager->SelectSet("Village");
    g_menuManager->OpenLayout(layoutName, layoutName, 0);
    layout = g_menuManager->FindLayout(layoutName);
    if (layout == nullptr)
        return false;
    CLayoutDialog* children[4] = {};
    // The names are positional: left list, right list, count window, count box. The third is
    // checked and hidden but not kept.
    for (int32_t i = 0; i < 4; ++i) {
        children[i] = DialogFindSubDialog(layout, names[i]);
        if (children[i] == nullptr)
            return false;
    }
    // A dialog of the wrong kind casts to null and fails the opening, just like a missing one.
    lists[0] = dynamic_cast<CMenuItemPanel*>(children[0]);
    lists[1] = dynamic_cast<CMenuItemPanel*>(children[1]);
    countBox = dynamic_cast<CMenuValueBox*>(children[3]);
    if (lists[0] == nullptr || lists[1] == nullptr || countBox == nullptr)
        return false;
    listItems[0] = layout->FindItem(names[0]);
    listItems[1] = layout->FindItem(names[1]);
    countItem = layout->FindItem(names[3]);
    children[2]->SetVisible(0);
    children[3]->SetVisible(0);
    // Decorations are optional: one that is not found stays null and does not fail the opening.
    for (int32_t i = 0; i < 4; ++i)
        decorations[i] = layout->FindItem(kDecorationNames[i]);
    return true;
}

void CItemPairLayout::HideRightList()
{
    lists[1]->SetVisible(0);
    for (CLayoutControl* decoration : decorations)
        LayoutShow(decoration, false);
}

void CItemPairLayout::ShowKeyHelp(int32_t help, int32_t key) const
{
    KeyHelpSetHelpText(layout, help);
    KeyHelpSetKeyText(layout, key);
}
