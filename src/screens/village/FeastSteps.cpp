/*
 * Holds the parts of the steps that the two feast screens have in common: fetching texts and
 * money, opening the layout, filling the price panel, and ending a notice or the screen. Nothing
 * is kept here between calls; the screens pass in their own window, layout name and flag.
 */
#include "screens/village/FeastSteps.h"

#include "gamedata/GameData.h"
#include "gamedata/items/ItemStorage.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"

#include <cstdio>

namespace feast {

const char* Message(int32_t slot, int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    const char* text = bank != nullptr ? bank->GetMessage(slot, id) : nullptr;
    // Callers hand the result straight to the info window, so a missing text becomes an empty
    // string instead of null.
    return text != nullptr ? text : "";
}

int32_t Money()
{
    const CGameData* data = GetGameData();
    return data != nullptr ? data->GetItemStorage().GetMoney() : 0;
}

void OpenLayout(const char* layoutName, int32_t help)
{
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("Village");
        g_menuManager->OpenLayout(layoutName, layoutName, 0);
    }
    // Looked up after the opening above, because the key help belongs to the layout just opened.
    CLayoutDialog* layout = g_menuManager != nullptr ? g_menuManager->FindLayout(layoutName) : nullptr;
    KeyHelpSetHelpText(layout, help);
    KeyHelpSetKeyText(layout, help);
}

void FillPricePanel(CLayoutDialog* panel, int32_t titleSlot, int32_t title, const char* price, int32_t colour)
{
    LayoutSetMessage(DialogFindItem(panel, "title_txt"), titleSlot, title);
    LayoutSetText(DialogFindItem(panel, "num_1"), price);
    char text[16];
    // The money is read at each call, so num_2 is current whenever a screen refills the panel.
    std::snprintf(text, sizeof text, "%d", Money());
    LayoutSetText(DialogFindItem(panel, "num_2"), text);
    for (const char* name : {"num_1", "num_2", "txt_1", "txt_2", "LP_1", "LP_2"})
        LayoutSetTextColor(DialogFindItem(panel, name), colour);
}

bool NoticeAnswered(CInfoWindow& info)
{
    const int32_t answer = InfoWindowUpdate(info);
    // Any other result means the notice is still waiting; the caller stays in its step and asks
    // again.
    if (answer != CInfoWindow::kDecided && answer != CInfoWindow::kCancelled)
        return false;
    InfoWindowClose(info);
    PlayMenuSeCancel();
    return true;
}

// Both screens call this from their closing step and from OnRemove, and the window may already
// have been closed by an answer, so it has to bear being repeated.
void Close(CInfoWindow& info, const char* layoutName, int32_t flag)
{
    InfoWindowClose(info);
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(layoutName, 1, true);
    // Outside the manager test, so the flag is lowered even without a menu manager.
    UiFlagSet(flag, 0);
}

}  // namespace feast
