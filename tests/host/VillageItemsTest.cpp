/*
 * Runs a scripted village session in a death-test child and judges the item list from outside,
 * through the overlay manager and the UI values and flags. The watcher gets the frame number and
 * keeps what it saw in s_list between calls. It waits for the list to appear, follows the cursor
 * while it is open, and judges the choice on the first frame the list is gone.
 */
#include "InProcessGame.h"
#include "menu/MenuPad.h"
#include "menu/OverlayManager.h"
#include "menu/UiSystem.h"
#include "screens/village/ItemListMenu.h"
#include "screens/village/VillageMenuTask.h"

#include <gtest/gtest.h>

#include <string>

namespace {

CVillageMenuTask* VillageMenu()
{
    constexpr int32_t kVillageSlot = 1;
    // Null also when the slot holds a screen of another type, so callers can poll from the first
    // frame.
    return g_overlayManager != nullptr ? dynamic_cast<CVillageMenuTask*>(g_overlayManager->GetScreen(kVillageSlot))
                                       : nullptr;
}

struct ListWatch
{
    bool opened = false;
    int32_t first = -1;   // the item under the cursor as the list opened
    int32_t cursor = -1;  // the item under the cursor on the last frame it was open
};
ListWatch s_list;

// village_items_decide_script.txt: circle on the item spot opens the list
// to choose from; right moves to the second stack and decide chooses it.
void WatchDecide(uint64_t frame)
{
    CVillageMenuTask* menu = VillageMenu();
    auto* list = menu != nullptr ? dynamic_cast<CItemListMenu*>(menu->GetChild(CItemListMenu::kFlag)) : nullptr;
    if (list != nullptr) {
        if (!s_list.opened && UiValueGet(54) != 2)
            Verdict(false, "the item spot asked for list kind " + std::to_string(UiValueGet(54)) + ", not 2");
        // Must run before opened is set: first then keeps the opening item while cursor is
        // overwritten on each open frame.
        if (!s_list.opened)
            s_list.first = list->CursorItem();
        s_list.opened = true;
        s_list.cursor = list->CursorItem();
        if (frame > 1600)
            Verdict(false, "the item list is still open after decide");
        return;
    }
    // A missing list means "not yet" before it was seen open and "closed" afterwards.
    if (!s_list.opened) {
        if (frame > 1530)
            Verdict(false, "the item spot opened no item list by frame 1530");
        return;
    }
    // Had the cursor stayed on first, a matching choice would not show that the move right worked.
    if (s_list.cursor < 0 || s_list.cursor == s_list.first)
        Verdict(false, "the move right left the cursor on item " + std::to_string(s_list.cursor) + " (first " +
                           std::to_string(s_list.first) + ")");
    const int32_t chosen = UiValueGet(55);
    const bool ok = chosen == s_list.cursor && UiFlagGet(CItemListMenu::kResultFlag) == 1 &&
                    UiFlagGet(CItemListMenu::kFlag) == 0 && !menupad::IsLayerSet(menupad::kWindowLayer);
    Verdict(ok, "decide chose item " + std::to_string(chosen) + " (cursor on " + std::to_string(s_list.cursor) +
                    "), flag 45 " + std::to_string(UiFlagGet(45)) + ", flag 44 " + std::to_string(UiFlagGet(44)) +
                    ", window layer " + (menupad::IsLayerSet(menupad::kWindowLayer) ? "on" : "off"));
}

TEST(VillageItemsTest, DecideOnTheItemSpotsListReturnsTheCursorsItemAndGivesTheFieldBack)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_items_decide_script.txt", &WatchDecide), testing::ExitedWithCode(0), "village run ok");
}

}  // namespace
