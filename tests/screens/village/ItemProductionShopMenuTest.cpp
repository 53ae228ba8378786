/*
 * Exercises the medal exchange end to end: how many exchanges the materials allow, how the list is
 * ordered and drawn, how a quantity is picked, and what an answer does to the stacks. The fixture
 * writes the exchange table and item rows first, then each test boots the game data, gives
 * materials or medals, and opens the menu through its UI flag. From there button presses move it
 * from list to quantity to question. Results are read back from the layout's text, the item
 * storage, the flag, which drops to 0 on closing, and the world's event list.
 */
#include "screens/village/ItemProductionShopMenu.h"

#include "ShopTestSupport.h"

#include "menu/UiSystem.h"

namespace {

using shoptest::TextOf;

constexpr uint32_t kRight = menupad::kRight, kUp = menupad::kUp, kDown = menupad::kDown;
constexpr uint32_t kDecide = 0x10, kCancel = 0x20;
constexpr int32_t kMedal = CItemProductionShopMenu::kMedalItem;

// GMedalShop rows: 0 (sort 1: 2 of item 300 and 3 of 301), 1 (sort 0: 1 of
// item 302), 2 (sort 2: 10 of item 303 and 1 of 399, which has no item row).
class ItemProductionShopMenuTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        LoadMessages(4, {{300, "Bark"}});
        LoadMessages(5, {{100, "Yes"}, {101, "No"}, {6059, "Make them?"}, {6061, "You hold too many"}});
        m_texts0.push_back({900, "Row zero"});
        m_texts0.push_back({901, "Row one"});
        m_texts0.push_back({902, "Row two"});
        CParamWriter rows;
        // Builds one 20-byte exchange row: the name id at 0, five item ids from 2, their five
        // counts from 12, and the sort byte at 17. The item slots are filled with -1 first, so a
        // row with one material leaves four slots that name no item.
        const auto row = [](int16_t name, uint8_t sort, std::initializer_list<std::pair<int16_t, uint8_t>> used) {
            CParamRowBuilder b(20);
            b.S16(0, name);
            for (uint32_t i = 0; i < 5; ++i)
                b.S16(2 + 2 * i, -1);
            uint32_t i = 0;
            for (const auto& [item, count] : used) {
                b.S16(2 + 2 * i, item);
                b.U8(12 + i, count);
                ++i;
            }
            b.U8(17, sort);
            return b.Bytes();
        };
        rows.AddRow(0, row(900, 1, {{300, 2}, {301, 3}}));
        rows.AddRow(1, row(901, 0, {{302, 1}}));
        rows.AddRow(2, row(902, 2, {{303, 10}, {399, 1}}));
        m_params.Attach(88, rows);
        // Item 399 is left out on purpose, so row 2 has one material with no item row.
        for (uint32_t id : {300u, 301u, 302u, 303u})
            AddItem(id);
        // The medal: a special item (kind 21), kept in pool 4.
        m_items.AddRow(kMedal, CParamRowBuilder(140).S32(0, kMedal).U8(121, 21).U8(123, 99).Bytes());
    }
    // The flag goes up before the menu exists, because the tests see a close as that flag falling
    // back to 0. The single update runs the opening step, so the caller can read the step and the
    // entries at once.
    CItemProductionShopMenu* OpenShop()
    {
        UiFlagSet(CItemProductionShopMenu::kFlag, 1);
        auto* menu = NewInHeap<CItemProductionShopMenu>(kHeapGameResource);
        m_menu = menu;
        menu->OnAdd();
        menu->Update(kDt);
        return menu;
    }
    // Medals go to the special pool, while the tests take materials from the box pool, so the two
    // are counted apart. Some cases pass 0, which means that adding nothing has to succeed as
    // well. A failed assertion here leaves only this helper; the test itself goes on.
    static void GiveMedals(uint32_t n)
    {
        ASSERT_TRUE(ItemStorageAdd(Storage(), CItemId(kMedal), n, kItemPoolSpecial, false));
    }
    static uint32_t Medals() { return ItemStorageCount(Storage(), CItemId(kMedal), kItemPoolSpecial); }
    static CLayoutControl* PageItem(const char* item)
    {
        return DialogFindItem(Find(kProductionLayout, {"Kemis_shop_page_2"}), item);
    }
    // The quantity box hangs on the layout's root dialog, not on page 2 where the material fields
    // are.
    static CLayoutControl* Box() { return DialogFindItem(Find(kProductionLayout, {}), "Item_Number"); }
    void PressFrames(uint32_t button, int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            Press(button);
    }
};

// The medals are given before the menu opens, because the limit is checked in the opening step: at
// 100 held, the exchange layout is not created at all and decide on the notice ends the menu
// without an event.
TEST_F(ItemProductionShopMenuTest, AHundredMedalsShowOnlyTheNotice)
{
    Boot();
    GiveMedals(100);
    CItemProductionShopMenu* shop = OpenShop();
    EXPECT_EQ(shop->GetStep(), CItemProductionShopMenu::kStepNotice);
    EXPECT_EQ(g_menuManager->FindLayout(kProductionLayout), nullptr);
    EXPECT_NE(g_menuManager->FindLayout(CInfoWindow::kLayoutName), nullptr);
    Press(kDecide);
    EXPECT_EQ(UiFlagGet(CItemProductionShopMenu::kFlag), 0);
    EXPECT_TRUE(shop->IsFinished());
    EXPECT_TRUE(m_world.events.empty());
}

// Makeable counts: the fewest exchanges a material allows (owned counted up
// to 999), at most 99 at once and never past 100 medals held.
TEST_F(ItemProductionShopMenuTest, MakeableCountsFollowMaterialsAndTheHoldingLimit)
{
    Boot();
    // The fourth case traced: 500 / 2 = 250 and 500 / 3 = 166, but with 99 medals held there is
    // room for 100 - 99 = 1, so the answer is 1. In the last case 1 / 2 rounds down to 0, whatever
    // item 301 would allow.
    struct Case
    {
        uint32_t medals, owned300, owned301;
        int32_t makeable;
    } cases[] = {
        {0, 10, 9, 3},                            // 10 / 2 = 5, 9 / 3 = 3
        {0, 500, 500, 99},                        // 250 and 166, at most 99
        {10, 500, 750, 90},                       // 100 - 10 held
        {99, 500, 500, 1},  {0, 1500, 1500, 99},  // 999 / 2 and 999 / 3
        {0, 1, 9, 0},
    };
    for (const Case& c : cases) {
        // Each case needs fresh game data. Without it the 1500 of each material from the fifth
        // case would still be there in the last one, which expects 0.
        ASSERT_TRUE(GetGameData()->BootInit());
        GiveMedals(c.medals);
        Give(300, c.owned300);
        Give(301, c.owned301);
        EXPECT_EQ(CItemProductionShopMenu::MakeableCount(0, int32_t(Medals())), c.makeable)
            << c.medals << " " << c.owned300 << " " << c.owned301;
    }
    // A material without an item row does not limit the row.
    Give(303, 30);
    // 30 / 10 = 3. Item 399 is not held, so it would bring the result to 0 if it were counted.
    EXPECT_EQ(CItemProductionShopMenu::MakeableCount(2, 0), 3);
    // The table has no row 7, and an unknown row gives 0.
    EXPECT_EQ(CItemProductionShopMenu::MakeableCount(7, 0), 0);
}

TEST_F(ItemProductionShopMenuTest, TheListSortsByCatIndexAndShowsCappedOwnedCounts)
{
    Boot();
    GiveMedals(7);
    Give(300, 1500);
    Give(301, 6);
    CItemProductionShopMenu* shop = OpenShop();
    ASSERT_EQ(shop->GetStep(), CItemProductionShopMenu::kStepList);
    ASSERT_EQ(shop->GetEntryCount(), 3);
    EXPECT_EQ(shop->GetEntry(0)->rowId, 1);
    EXPECT_EQ(shop->GetEntry(1)->rowId, 0);
    // Item 300 counts as 999 and allows 499, item 301 allows 6 / 3 = 2, and 7 held medals leave
    // room for 93; the smallest wins.
    EXPECT_EQ(shop->GetEntry(1)->makeable, 2);
    EXPECT_STREQ(TextOf(DialogFindItem(Find(kProductionLayout, {"Kemis_shop_page_2", "Gmedal_number"}), "txt_number")),
                 "7");
    // Row 1 (no item 302 owned) cannot be chosen.
    Press(kDecide);
    // Sound 7 goes with a refused choice, and the step stays on the list.
    EXPECT_EQ(lastSound, 7);
    EXPECT_EQ(shop->GetStep(), CItemProductionShopMenu::kStepList);
    // One step down reaches table row 0, the second entry after sorting, whose materials the page
    // then shows.
    Press(kDown);
    EXPECT_STREQ(TextOf(PageItem("sozai_00")), "Bark");
    EXPECT_STREQ(TextOf(PageItem("Possession_num_00")), "999");
    EXPECT_STREQ(TextOf(PageItem("Necessity_num_01")), "3");
    // The row without a cat in the roster's group names the placeholder,
    // in Shift-JIS as the font draws it.
    EXPECT_STREQ(TextOf(PageItem("txt_Item")), "\x83\x52\x83\x7e\x83\x84\x83\x93\x96\xbc");
}

TEST_F(ItemProductionShopMenuTest, TheQuantityJumpsBetweenItsLimitsAndTheBoxFollowsTheRow)
{
    Boot();
    // 20 / 2 and 30 / 3 both give 10, so neither material alone sets the maximum.
    Give(300, 20);
    Give(301, 30);
    CItemProductionShopMenu* shop = OpenShop();
    Press(kDown);
    Press(kDecide);
    ASSERT_EQ(shop->GetStep(), CItemProductionShopMenu::kStepQuantity);
    EXPECT_EQ(shop->GetQuantity(), 1);
    ASSERT_NE(Box(), nullptr);
    EXPECT_TRUE(Box()->IsVisible());
    float rect[4];
    Box()->GetRect(rect);
    EXPECT_EQ(rect[1], 37 + 24 * 2);
    // Down goes straight from 1 to the maximum and Up straight back to 1, while each Right adds
    // one.
    Press(kDown);
    EXPECT_EQ(shop->GetQuantity(), 10);  // the maximum: 20 / 2 and 30 / 3
    Press(kUp);
    EXPECT_EQ(shop->GetQuantity(), 1);
    Press(kRight);
    Press(kRight);
    EXPECT_EQ(shop->GetQuantity(), 3);
    // The needed amount is shown for the whole quantity: 3 exchanges of 2 make 6.
    EXPECT_STREQ(TextOf(PageItem("Necessity_num_00")), "6");
    // The question, cancelled: the quantity stays.
    Press(kDecide);
    ASSERT_EQ(shop->GetStep(), CItemProductionShopMenu::kStepQuestion);
    Press(kCancel);
    EXPECT_EQ(shop->GetStep(), CItemProductionShopMenu::kStepQuantity);
    EXPECT_EQ(shop->GetQuantity(), 3);
    // Yes (the first choice): three exchanges.
    Press(kDecide);
    Press(kUp);
    Press(kDecide);
    // Three exchanges take 3 * 2 = 6 of item 300 and 3 * 3 = 9 of item 301, and give one medal
    // each.
    EXPECT_EQ(Held(300), 14u);
    EXPECT_EQ(Held(301), 21u);
    EXPECT_EQ(Medals(), 3u);
    EXPECT_EQ(UiFlagGet(CItemProductionShopMenu::kFlag), 0);
    // The flag is already down here; the menu gets one more update before the event is looked for.
    shop->Update(kDt);
    EXPECT_EQ(m_world.events, std::vector<int32_t>{CItemProductionShopMenu::kEventId});
}

TEST_F(ItemProductionShopMenuTest, MaterialsGoneBeforeTheAnswerGiveNoMedals)
{
    Boot();
    Give(300, 4);
    Give(301, 6);
    CItemProductionShopMenu* shop = OpenShop();
    Press(kDown);
    Press(kDecide);
    // Quantity 2 needs 4 and 6, exactly what is held.
    Press(kRight);
    Press(kDecide);
    ASSERT_EQ(shop->GetStep(), CItemProductionShopMenu::kStepQuestion);
    // Taken away while the question is open, so the count worked out for the list no longer holds.
    // One of item 300 is left, too few even for a single exchange. The answer must then do nothing
    // at all: item 301 is not spent either, no medal is given and no event is sent.
    ASSERT_TRUE(ItemStorageRemove(Storage(), CItemId(300), 3, kItemPoolBox));
    Press(kUp);
    Press(kDecide);
    EXPECT_EQ(Medals(), 0u);
    EXPECT_EQ(Held(301), 6u);
    shop->Update(kDt);
    EXPECT_TRUE(m_world.events.empty());
}

}  // namespace
