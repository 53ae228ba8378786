/*
 * Drives the explosives shop with simulated button presses over a small four-row table and checks
 * the layout texts, held items, sounds, shared UI values and world events that result. The fixture
 * writes the table, messages and items before a test boots the game; the test then gives materials
 * and opens the menu through its flag. From there control moves from the list to the quantity, on
 * to the question and back again on a refusal. Spending and the world event come after a confirmed
 * answer, so the tests compare held counts and the event list before and after that point.
 */
#include "screens/village/ExplosiveShopMenu.h"

#include "ShopTestSupport.h"

#include "menu/UiSystem.h"

namespace {

using shoptest::ColourOf;
using shoptest::TextOf;

constexpr uint32_t kLeft = menupad::kLeft, kRight = menupad::kRight, kUp = menupad::kUp, kDown = menupad::kDown;
constexpr uint32_t kDecide = 0x10, kCancel = 0x20, kSquare = 0x80, kR = 0x200;

// Four rows: 10 (product 400, 3 units a batch, 2 of item 300 and 1 of 301),
// 11 (product 401, 1 unit, 5 of 302), 12 (product 402, 2 units, 1 of 303,
// owned 120 times), 13 (product 403, 1 unit, 1 of 304).
class ExplosiveShopMenuTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        LoadMessages(5, {{100, "Yes"}, {101, "No"}, {6021, "Make them?"}, {6039, "No room"}});
        CParamWriter rows;
        // Builds one 32-byte row: the product id at offset 0, five material ids from offset 4,
        // five one-byte counts from offset 24 and the units per batch at offset 29.
        const auto row = [](int32_t product, int32_t units, std::initializer_list<std::pair<int32_t, int32_t>> used) {
            CParamRowBuilder b(32);
            b.S32(0, product);
            // Unused material slots must hold -1 rather than 0. Row 11 fills just the slot at
            // offset 4, so those at 8, 12, 16 and 20 keep -1.
            for (int32_t i = 0; i < 5; ++i)
                b.S32(uint32_t(4 + 4 * i), -1);
            int32_t i = 0;
            for (const auto& [item, count] : used) {
                // For row 10 this puts 300 at offset 4 with count 2 at 24, then 301 at offset 8
                // with count 1 at 25. A sixth pair would write its id at offset 24, over the
                // counts.
                b.S32(uint32_t(4 + 4 * i), item);
                b.U8(uint32_t(24 + i), uint8_t(count));
                ++i;
            }
            b.U8(29, uint8_t(units));
            return b.Bytes();
        };
        rows.AddRow(10, row(400, 3, {{300, 2}, {301, 1}}));
        rows.AddRow(11, row(401, 1, {{302, 5}}));
        rows.AddRow(12, row(402, 2, {{303, 1}}));
        rows.AddRow(13, row(403, 1, {{304, 1}}));
        m_params.Attach(75, rows);
        for (uint32_t id : {300u, 301u, 302u, 303u, 304u, 400u, 401u, 402u, 403u})
            AddItem(id);
    }
    CExplosiveShopMenu* OpenShop() { return Open<CExplosiveShopMenu>(CExplosiveShopMenu::kFlag); }
    // The row is a position on the visible page, 0 to 2, not an entry index: after paging,
    // position 0 shows entry 3. The spelling "Itme" is part of the lookup key and has to match the
    // layout.
    static CLayoutControl* RowItem(int32_t row, const char* item)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "Itme_%02d", row);
        return DialogFindItem(Find(kProductionLayout, {"Item_L3", name}), item);
    }
    static CLayoutControl* DetailItem(const char* item)
    {
        return DialogFindItem(Find(kProductionLayout, {"Kemis_shop_page_1"}), item);
    }
};

TEST_F(ExplosiveShopMenuTest, FourRowsPageByThreeAndRShowsTheFourthOnTop)
{
    Boot();
    // These amounts cover rows 10 and 13; rows 11 and 12 lack items 302 and 303 and so come up
    // grey.
    Give(300, 8);
    Give(301, 8);
    Give(304, 1);
    CExplosiveShopMenu* shop = OpenShop();
    ASSERT_EQ(shop->GetStep(), CExplosiveShopMenu::kStepList);
    EXPECT_EQ(shop->GetEntryCount(), 4);
    // Four entries at three to a page need two pages.
    EXPECT_EQ(shop->GetCursor().GetPageCount(), 2);
    EXPECT_STREQ(TextOf(RowItem(0, "num")), "3");
    EXPECT_STREQ(TextOf(RowItem(1, "num")), "1");
    EXPECT_TRUE(DialogFindItem(Find(kProductionLayout, {}), "Kemis_shop_page_1")->IsVisible());
    // Cursor row white with its marker; row 11 (no item 302) grey.
    EXPECT_EQ(ColourOf(RowItem(0, "Item_name")), 1);
    EXPECT_TRUE(RowItem(0, "paper_red")->IsVisible());
    EXPECT_EQ(ColourOf(RowItem(1, "Item_name")), 2);
    EXPECT_FALSE(RowItem(1, "paper_red")->IsVisible());
    EXPECT_EQ(ColourOf(RowItem(2, "Item_name")), 2);

    Press(kR);
    EXPECT_EQ(shop->GetCursor().GetPage(), 1);
    // The index counts through the whole list, so the top row of page 1 is entry 3.
    EXPECT_EQ(shop->GetCursor().GetIndex(), 3);
    EXPECT_STREQ(TextOf(RowItem(0, "num")), "1");
    // Positions past the last entry stay on screen with placeholder texts instead of keeping those
    // of the previous page.
    EXPECT_STREQ(TextOf(RowItem(1, "num")), "--");
    EXPECT_STREQ(TextOf(RowItem(1, "Item_name")), "----");
    EXPECT_TRUE(Find(kProductionLayout, {"Item_L3", "arrow_R"})->IsAnimPlaying(0));
    EXPECT_FALSE(Find(kProductionLayout, {"Item_L3", "arrow_L"})->IsAnimPlaying(0));
}

TEST_F(ExplosiveShopMenuTest, BatchesAreCappedByMaterialsAndAtNinetyNine)
{
    Boot();
    Give(300, 9);  // four batches of two
    Give(301, 8);
    Give(303, 120);
    CExplosiveShopMenu* shop = OpenShop();
    // The scarcest material decides: 9 / 2 gives 4 batches and 8 / 1 gives 8, so the limit is 4.
    EXPECT_EQ(shop->GetEntry(0)->maxBatches, 4);
    EXPECT_EQ(shop->GetEntry(1)->maxBatches, 0);
    // 120 / 1 would allow 120 batches; the cap brings it down to 99.
    EXPECT_EQ(shop->GetEntry(2)->maxBatches, 99);
    // Decide on the grey row refuses.
    Press(kDown);
    ASSERT_EQ(shop->GetCursor().GetIndex(), 1);
    Press(kDecide);
    // The refusal shows in two ways: sound 7 is played and the step does not leave the list.
    EXPECT_EQ(lastSound, 7);
    EXPECT_EQ(shop->GetStep(), CExplosiveShopMenu::kStepList);
}

TEST_F(ExplosiveShopMenuTest, TheQuantityMultipliesTheRowTheMaterialsAndTheQuestion)
{
    Boot();
    Give(300, 9);
    Give(301, 8);
    CExplosiveShopMenu* shop = OpenShop();
    // Before a quantity is chosen the panel shows the need of a single batch.
    EXPECT_STREQ(TextOf(DetailItem("Necessity_num_00")), "2");
    Press(kDecide);
    ASSERT_EQ(shop->GetStep(), CExplosiveShopMenu::kStepQuantity);
    EXPECT_TRUE(DialogFindItem(Find(kProductionLayout, {}), "Item_Number")->IsVisible());
    // Left from 1 wraps to the maximum (4); up at the maximum wraps to 1.
    Press(kLeft);
    EXPECT_EQ(shop->GetBatches(), 4);
    Press(kUp);
    EXPECT_EQ(shop->GetBatches(), 1);
    Press(kLeft);
    // With four batches the row shows 3 * 4 = 12 units and the materials 2 * 4 = 8 and 1 * 4 = 4.
    // The possession number is what the player holds, so it stays at 9.
    EXPECT_STREQ(TextOf(RowItem(0, "num")), "12");
    EXPECT_STREQ(TextOf(DetailItem("Necessity_num_00")), "8");
    EXPECT_STREQ(TextOf(DetailItem("Necessity_num_01")), "4");
    EXPECT_STREQ(TextOf(DetailItem("Possession_num_00")), "9");
    EXPECT_STREQ(TextOf(DialogFindItem(Find(kProductionLayout, {"Item_Number"}), "number")), "4");
    Press(kDecide);
    ASSERT_EQ(shop->GetStep(), CExplosiveShopMenu::kStepConfirm);
    // The question gets its numbers through shared UI values: 32 holds the row id 10, not the
    // product id 400, and 33 holds the total of 12 units, not the 4 batches.
    EXPECT_EQ(UiValueGet(32), 10);
    EXPECT_EQ(UiValueGet(33), 12);

    // Second choice goes back to the quantity; cancel there back to the list.
    Press(kDecide);
    EXPECT_EQ(shop->GetStep(), CExplosiveShopMenu::kStepQuantity);
    EXPECT_EQ(Held(300), 9u);
    Press(kCancel);
    EXPECT_EQ(shop->GetStep(), CExplosiveShopMenu::kStepList);
    // Leaving the quantity drops the multiplier, so the row shows one batch of 3 again.
    EXPECT_STREQ(TextOf(RowItem(0, "num")), "3");
    EXPECT_FALSE(DialogFindItem(Find(kProductionLayout, {}), "Item_Number")->IsVisible());
    Press(kCancel);
    // The flag is checked after one more update without a button, which lets the menu finish
    // closing.
    Press(0);
    EXPECT_EQ(UiFlagGet(CExplosiveShopMenu::kFlag), 0);
    EXPECT_TRUE(m_world.events.empty());
}

TEST_F(ExplosiveShopMenuTest, AConfirmedProductionSpendsTheMaterialsAndTriggersItsEventOnce)
{
    Boot();
    Give(300, 9);
    Give(301, 8);
    CExplosiveShopMenu* shop = OpenShop();
    Press(kDecide);
    // Right raises the quantity from 1 to 2 batches.
    Press(kRight);
    Press(kDecide);
    Press(kUp);  // onto the first choice
    Press(kDecide);
    Press(0);
    // Two batches use 2 * 2 of item 300 and 2 * 1 of item 301, leaving 5 and 6, and make 2 * 3 = 6
    // of item 400.
    EXPECT_EQ(Held(300), 5u);
    EXPECT_EQ(Held(301), 6u);
    EXPECT_EQ(Held(400), 6u);
    EXPECT_EQ(UiFlagGet(CExplosiveShopMenu::kFlag), 0);
    ASSERT_EQ(m_world.events.size(), 1u);
    EXPECT_EQ(m_world.events[0], 255001100);
    EXPECT_TRUE(shop->IsFinished());
    // A further update after the menu has finished must not trigger the event a second time.
    Press(0);
    EXPECT_EQ(m_world.events.size(), 1u);
}

// The materials are counted again at the answer: one short, nothing is made.
TEST_F(ExplosiveShopMenuTest, MaterialsGoneBeforeTheAnswerProduceNothing)
{
    Boot();
    Give(300, 2);
    Give(301, 1);
    CExplosiveShopMenu* shop = OpenShop();
    Press(kDecide);
    Press(kDecide);
    ASSERT_EQ(shop->GetStep(), CExplosiveShopMenu::kStepConfirm);
    // Taking the single 301 straight from storage while the question is open makes the batch limit
    // counted earlier out of date.
    ASSERT_TRUE(ItemStorageRemove(Storage(), CItemId(301), 1, kItemPoolBox));
    Press(kUp);
    Press(kDecide);
    Press(0);
    // Item 300 is still sufficient, yet none of it is spent: one short material stops the whole
    // production.
    EXPECT_EQ(Held(300), 2u);
    EXPECT_EQ(Held(400), 0u);
    EXPECT_TRUE(m_world.events.empty());
}

TEST_F(ExplosiveShopMenuTest, NoRoomInPoolTwoShowsTheNoticeAndKeepsTheMaterials)
{
    // The 598 filler items, ids 1000 to 1597, join the two materials to make 600 kinds held, which
    // leaves no place for product 400 as a new kind.
    for (uint32_t id = 1000; id < 1598; ++id)
        AddItem(id);
    Boot();
    Give(300, 2);
    Give(301, 1);
    for (int32_t id = 1000; id < 1598; ++id)
        Give(id, 1);
    CExplosiveShopMenu* shop = OpenShop();
    Press(kDecide);
    Press(kDecide);
    // The notice runs in the same step as the question, and a decide leads back to the quantity
    // with nothing spent.
    ASSERT_EQ(shop->GetStep(), CExplosiveShopMenu::kStepConfirm);
    EXPECT_EQ(lastSound, 1);
    Press(kDecide);
    EXPECT_EQ(shop->GetStep(), CExplosiveShopMenu::kStepQuantity);
    EXPECT_EQ(Held(300), 2u);
    EXPECT_EQ(Held(400), 0u);
}

TEST_F(ExplosiveShopMenuTest, SquareShowsThePicturePageAndTheIconOnlyOnceLoaded)
{
    Boot();
    Give(300, 2);
    Give(301, 1);
    CExplosiveShopMenu* shop = OpenShop();
    Press(kSquare);
    EXPECT_EQ(shop->GetViewMode(), 1);
    CLayoutDialog* layout = Find(kProductionLayout, {});
    EXPECT_TRUE(DialogFindItem(layout, "Kemis_Detail_page3_c")->IsVisible());
    EXPECT_FALSE(DialogFindItem(layout, "Kemis_shop_page_1")->IsVisible());
    // No picture file: the icon stays hidden.
    for (int32_t i = 0; i < 5; ++i)
        Press(0);
    EXPECT_FALSE(DialogFindItem(layout, "Kemi")->IsVisible());
    Press(kSquare);
    EXPECT_TRUE(DialogFindItem(layout, "Kemis_shop_page_1")->IsVisible());
}

TEST_F(ExplosiveShopMenuTest, AMissingLayoutKeepsTheShopOpening)
{
    Boot();
    // The layouts are released after the boot and before the menu opens, so its first updates find
    // none. The menu then waits in its opening step with its flag still set.
    g_menuManager->ReleaseSet("Village", true);
    CExplosiveShopMenu* shop = OpenShop();
    Press(0);
    EXPECT_EQ(shop->GetStep(), CExplosiveShopMenu::kStepOpen);
    EXPECT_EQ(UiFlagGet(CExplosiveShopMenu::kFlag), 1);
}

}  // namespace
