/*
 * Drives the trade screen with simulated button presses over small trade, cat and item tables, and
 * checks what it lists, what it asks and what an order takes from the storage. The fixture writes
 * the tables in SetUp and BootVillage builds the game data from them; items, cats and the menu can
 * be used only after that. Press runs one frame with a button, so the tests walk from the list
 * through the quantity box to the question, then read the result from the menu, the layout
 * controls, the trade slots and the screen's flag.
 */
#include "screens/village/TradeMenu.h"

#include "ShopTestSupport.h"

#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/TradeRecord.h"
#include "menu/UiSystem.h"

namespace {

using shoptest::ColourOf;
using shoptest::TextOf;

constexpr uint32_t kLeft = menupad::kLeft, kRight = menupad::kRight, kUp = menupad::kUp, kDown = menupad::kDown;
constexpr uint32_t kDecide = 0x10, kCancel = 0x20;

// Trade rows (kind 0 unlocked, kind 1 not): 1 "Salt" (3 days, cat 5, 2 of
// item 300 and 1 of 301), 2 "Wool" (1 day, no cat, 1 of 302, rank 2 in the
// later stage), 3 (kind 1, locked), 4 (cat 6, not a resident), 5 (no
// materials) and 6 (past the first five rows: never offered). Cats 5 and 6 and the group-13 cats
// 20..22 have Character rows named through slot 100.
class TradeMenuTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        // Comes first: it creates m_params, which the Attach calls below need, and registers the
        // layouts.
        shoptest::ShopTest::SetUp();
        LoadMessages(5, {{100, "Yes"}, {101, "No"}, {6022, "Trade?"}});
        LoadMessages(107, {{0, "Salt"}, {1, "Wool"}, {2, "Silk"}, {3, "Fish"}, {4, "Tea"}, {10, "Salt trade"}});
        LoadMessages(100, {{5, "Tora"}, {20, "Cat20"}, {21, "Cat21"}, {22, "Cat22"}});
        CParamWriter trades;
        const auto row = [](int16_t name, uint8_t kind, uint8_t days, int16_t cat,
                            std::initializer_list<std::pair<int16_t, uint8_t>> used, uint8_t rank) {
            CParamRowBuilder b(28);
            // The second text id is the name's plus 10: row 1 has name 0 "Salt" and text 10 "Salt
            // trade".
            b.S16(0, name).S16(2, int16_t(name + 10)).U8(4, kind).U8(5, days).S16(6, cat).U8(25, rank);
            // All five material slots start at -1, so the ones a row leaves unused don't read as
            // item 0.
            for (uint32_t i = 0; i < 5; ++i)
                b.S16(10 + 2 * i, -1);
            uint32_t i = 0;
            for (const auto& [item, count] : used) {
                b.S16(10 + 2 * i, item);
                b.U8(20 + i, count);
                ++i;
            }
            return b.Bytes();
        };
        trades.AddRow(1, row(0, 0, 3, 5, {{300, 2}, {301, 1}}, 0));
        trades.AddRow(2, row(1, 0, 1, -1, {{302, 1}}, 2));
        trades.AddRow(3, row(2, 1, 2, -1, {{302, 1}}, 0));
        trades.AddRow(4, row(3, 0, 2, 6, {{302, 1}}, 0));
        trades.AddRow(5, row(3, 0, 2, -1, {}, 0));
        trades.AddRow(6, row(4, 0, 2, -1, {}, 0));
        m_params.Attach(CTradeRecord::kTableKey, trades);
        CParamWriter cats;
        for (uint32_t id : {5u, 6u, 20u, 21u, 22u})
            cats.AddRow(id, CParamRowBuilder(160).S16(2, int16_t(id)).S16(50, -1).Bytes());
        m_params.Attach(2, cats);
        // Boot attaches m_items, so the item rows have to be added before it.
        for (uint32_t id : {300u, 301u, 302u})
            AddItem(id);
    }
    // Kind 0 is unlocked after NewGame and kind 1 stays locked, which keeps row 3 out of the list.
    // Cat 5 becomes a resident and cat 6 is put outside, so row 1 has its trader and row 4 does
    // not. A failed assertion in here leaves this helper, not the calling test.
    void BootVillage()
    {
        Boot();
        Village().GetTradeRecord().NewGame();
        Village().GetTradeRecord().SetKindUnlocked(0, true);
        CCatRoster& roster = Village().GetRoster();
        ASSERT_NE(roster.FindById(5), nullptr);
        roster.FindById(5)->SetState(kCatResident);
        roster.FindById(6)->SetState(kCatOutside);
    }
    static CVillageData& Village() { return *GetGameData()->GetCurrentVillage(); }
    static CTradeRecord& Trades() { return Village().GetTradeRecord(); }
    // Tests that skip this get no quantity box: decide goes straight to the question.
    static void OfferMultiplier() { GetGameData()->GetVillageProgress()->GetFlags().Set(979, true); }
    CTradeMenu* OpenTrade() { return Open<CTradeMenu>(CTradeMenu::kFlag); }
    static CLayoutControl* RowItem(int32_t row, const char* item)
    {
        char name[16];
        // "Itme" is the layout's own spelling, so row 0 is looked up as "Itme_00".
        std::snprintf(name, sizeof(name), "Itme_%02d", row);
        return DialogFindItem(Find(kProductionLayout, {"Item_L3", name}), item);
    }
    static CLayoutControl* DetailItem(const char* item)
    {
        return DialogFindItem(Find(kProductionLayout, {"Kemis_shop_page_1"}), item);
    }
    // Lets one test open several menus. Open overwrites m_menu without freeing the old one, so
    // this has to run before the next Open; the null pointer then keeps TearDown from deleting the
    // menu twice.
    void Close()
    {
        m_menu->OnRemove();
        DeleteInHeap(m_menu);
        m_menu = nullptr;
    }
    // The empty path makes Find return the layout's top dialog itself.
    static bool QuantityBoxShown() { return DialogFindItem(Find(kProductionLayout, {}), "Item_Number")->IsVisible(); }
};

TEST_F(TradeMenuTest, TheListShowsDaysGreysARunningTradeAndLeavesOutLockedPartners)
{
    BootVillage();
    Give(300, 4);
    Give(301, 2);
    // Wool needs 1 of item 302, so its grey row below comes from the running trade, not from a
    // shortage.
    Give(302, 3);
    // Wool already under way.
    ASSERT_TRUE(Trades().Start(CTradeRecord::TradeRowAt(1), 1, 1));
    CTradeMenu* trade = OpenTrade();
    ASSERT_EQ(trade->GetStep(), CTradeMenu::kStepList);
    // Silk (locked kind), Fish (cat 6 not resident) and the sixth row absent.
    ASSERT_EQ(trade->GetEntryCount(), 3);
    EXPECT_EQ(trade->GetEntry(0)->rowId, 1);
    EXPECT_EQ(trade->GetEntry(1)->rowId, 2);
    EXPECT_EQ(trade->GetEntry(2)->rowId, 5);
    EXPECT_STREQ(TextOf(RowItem(0, "Item_name")), "Salt");
    EXPECT_STREQ(TextOf(RowItem(0, "num")), "3\223\372");
    EXPECT_STREQ(TextOf(RowItem(1, "num")), "1\223\372");
    EXPECT_STREQ(TextOf(RowItem(3, "Item_name")), "----");
    EXPECT_FALSE(DialogFindItem(Find(kProductionLayout, {"Item_L3"}), "Itme_05")->IsVisible());
    EXPECT_EQ(ColourOf(RowItem(0, "Item_name")), 1);
    EXPECT_TRUE(RowItem(0, "paper_red")->IsVisible());
    EXPECT_EQ(ColourOf(RowItem(1, "Item_name")), 2);
    // The details: the trader's name, the description, owned and needed.
    EXPECT_STREQ(trade->GetTitle(), "Tora");
    EXPECT_STREQ(TextOf(DetailItem("Possession_num_00")), "4");
    EXPECT_STREQ(TextOf(DetailItem("Necessity_num_00")), "2");

    Press(kDown);
    EXPECT_STREQ(trade->GetTitle(), "----");  // no trader cat
    Press(kDecide);
    // The refused decide plays sound 7 and stays in the list.
    EXPECT_EQ(lastSound, 7);
    EXPECT_EQ(trade->GetStep(), CTradeMenu::kStepList);
}

TEST_F(TradeMenuTest, WithoutTheMultiplierDecideAsksAtOnceAndOrdersOnce)
{
    BootVillage();
    Give(300, 5);
    Give(301, 2);
    CTradeMenu* trade = OpenTrade();
    ASSERT_FALSE(trade->OffersMultiplier());
    Press(kDecide);
    ASSERT_EQ(trade->GetStep(), CTradeMenu::kStepConfirm);
    EXPECT_FALSE(QuantityBoxShown());
    // The question opens on its second choice, so a decide pressed at once declines. Accepting
    // takes an up first.
    EXPECT_EQ(UiValueGet(32), 1);
    // The second choice returns to the list.
    Press(kDecide);
    EXPECT_EQ(trade->GetStep(), CTradeMenu::kStepList);
    EXPECT_EQ(Held(300), 5u);

    Press(kDecide);
    Press(kUp);
    Press(kDecide);
    // An idle frame after the answer must not order again: item 300 goes from 5 to 3, not on to 1.
    Press(0);
    EXPECT_EQ(Held(300), 3u);
    EXPECT_EQ(Held(301), 1u);
    // Takes the row id, 1 for Salt, while TradeRowAt counts from 0, so its index 1 is Wool.
    const CTradeRecord::Slot* slot = Trades().FindSlotByRow(1);
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->IsRunning());
    EXPECT_EQ(slot->count, 1);
    EXPECT_EQ(slot->value, 0);
    EXPECT_EQ(UiFlagGet(CTradeMenu::kFlag), 0);
    EXPECT_TRUE(trade->IsFinished());
}

TEST_F(TradeMenuTest, TheMultiplierBoxOffersAtMostThreeAndWhatTheMaterialsCover)
{
    struct Case
    {
        uint32_t salt, second, maximum;
    };
    BootVillage();
    OfferMultiplier();
    // The maximum is the smallest of 3, salt / 2 and second / 1, rounded down. 5 and 9 give min(3,
    // 2, 9) = 2, where the first material limits; 7 and 2 give min(3, 3, 2) = 2, where the second
    // does.
    for (const Case c : {Case{20, 20, 3}, Case{5, 9, 2}, Case{2, 1, 1}, Case{7, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << c.salt << " and " << c.second);
        // Empties the box first, or the amounts of the earlier cases would add up and raise the
        // maximum.
        for (const int32_t item : {300, 301})
            ItemStorageRemove(Storage(), CItemId(item), Held(item), kItemPoolBox);
        Give(300, c.salt);
        Give(301, c.second);
        CTradeMenu* trade = OpenTrade();
        ASSERT_TRUE(trade->OffersMultiplier());
        EXPECT_EQ(static_cast<uint32_t>(trade->GetEntry(0)->maxMultiplier), c.maximum);
        Press(kDecide);
        ASSERT_EQ(trade->GetStep(), CTradeMenu::kStepQuantity);
        EXPECT_TRUE(QuantityBoxShown());
        Press(kLeft);  // wraps to the maximum
        EXPECT_EQ(static_cast<uint32_t>(trade->GetMultiplier()), c.maximum);
        // One step right from the maximum wraps to 1. With a maximum of 1 both presses stay at 1.
        Press(kRight);
        EXPECT_EQ(trade->GetMultiplier(), 1);
        Close();
    }
}

TEST_F(TradeMenuTest, AMultipliedOrderTakesItsMaterialsAndCancelFromTheQuestionReturnsToTheBox)
{
    BootVillage();
    OfferMultiplier();
    Give(300, 5);
    Give(301, 9);
    CTradeMenu* trade = OpenTrade();
    Press(kDecide);
    Press(kUp);
    ASSERT_EQ(trade->GetMultiplier(), 2);
    // The needed amounts follow the multiplier: 2 x 2 of item 300 and 1 x 2 of item 301.
    EXPECT_STREQ(TextOf(DetailItem("Necessity_num_00")), "4");
    EXPECT_STREQ(TextOf(DetailItem("Necessity_num_01")), "2");
    EXPECT_STREQ(TextOf(DialogFindItem(Find(kProductionLayout, {"Item_Number"}), "number")), "2");
    Press(kDecide);
    ASSERT_EQ(trade->GetStep(), CTradeMenu::kStepConfirm);
    // Cancelling the question keeps the chosen 2; cancelling the box, further down, drops it, and
    // the needed amount falls from 4 to 2.
    Press(kCancel);
    EXPECT_EQ(trade->GetStep(), CTradeMenu::kStepQuantity);
    EXPECT_EQ(trade->GetMultiplier(), 2);
    // Cancel in the box: back to the list at 1.
    Press(kCancel);
    EXPECT_EQ(trade->GetStep(), CTradeMenu::kStepList);
    EXPECT_EQ(lastSound, 2);
    EXPECT_FALSE(QuantityBoxShown());
    EXPECT_STREQ(TextOf(DetailItem("Necessity_num_00")), "2");

    // The box starts at 1 again, so the first up selects 2. The second up moves the question to
    // yes. The order then takes 4 of the 5 and 2 of the 9.
    Press(kDecide);
    Press(kUp);
    Press(kDecide);
    Press(kUp);
    Press(kDecide);
    EXPECT_EQ(Held(300), 1u);
    EXPECT_EQ(Held(301), 7u);
    EXPECT_EQ(Trades().FindSlotByRow(1)->count, 2);
    EXPECT_EQ(UiFlagGet(CTradeMenu::kFlag), 0);
}

TEST_F(TradeMenuTest, InTheLaterStageRankTwoNeedsThreeTradersAndNamesTheThird)
{
    BootVillage();
    GetGameData()->GetVillageProgress()->SetStoryCleared();
    // The material is covered in both rounds, so the number of traders alone decides.
    Give(302, 1);
    for (const int32_t traders : {2, 3}) {
        SCOPED_TRACE(traders);
        // Sort keys put 21, 22, 20 in that order.
        const int32_t ids[3] = {20, 21, 22}, keys[3] = {2, 0, 1};
        // The first round places cats 20 and 21, the second adds 22. The village is kept between
        // the rounds, so the smaller number has to come first.
        for (int32_t i = 0; i < traders; ++i) {
            CCatRecord* cat = Village().GetRoster().FindById(ids[i]);
            ASSERT_NE(cat, nullptr);
            cat->SetWorkplace(13);
            cat->SetWorkplaceOrder(keys[i]);
        }
        CTradeMenu* trade = OpenTrade();
        Press(kDown);
        ASSERT_EQ(trade->GetCursor().GetIndex(), 1);
        EXPECT_EQ(trade->GetEntry(1)->available, traders == 3 ? 1 : 0);
        // The third trader is third by workplace order, not by id: keys 0, 1, 2 belong to 21, 22,
        // 20, so cat 20 is named.
        EXPECT_STREQ(trade->GetTitle(), traders == 3 ? "Cat20" : "----");
        Press(kDecide);
        EXPECT_EQ(trade->GetStep(), traders == 3 ? CTradeMenu::kStepConfirm : CTradeMenu::kStepList);
        Close();
    }
}

TEST_F(TradeMenuTest, AnOrderRefusedAtTheAnswerChangesNothing)
{
    BootVillage();
    Give(300, 2);
    // Just enough for one order, so losing a single piece of 301 later makes it impossible.
    Give(301, 1);
    Give(302, 1);
    CTradeMenu* trade = OpenTrade();
    Press(kDecide);
    Press(kUp);
    // One material gone while the question is open.
    ASSERT_TRUE(ItemStorageRemove(Storage(), CItemId(301), 1, kItemPoolBox));
    Press(kDecide);
    // The materials are checked together before any is taken: 300 is still covered, yet none of it
    // is gone.
    EXPECT_EQ(Held(300), 2u);
    EXPECT_FALSE(Trades().FindSlotByRow(1)->IsRunning());
    // The entry still says available although 301 is missing, so it can't stand in for the check
    // at the answer. The screen closes after a refusal too.
    EXPECT_EQ(trade->GetEntry(0)->available, 1);
    EXPECT_EQ(UiFlagGet(CTradeMenu::kFlag), 0);
}

TEST_F(TradeMenuTest, AMissingLayoutKeepsTheScreenOpening)
{
    BootVillage();
    // Released after the boot and before the menu opens, so the menu finds no layout. It then
    // waits in its opening step with the flag still set, even after a second frame.
    g_menuManager->ReleaseSet("Village", true);
    CTradeMenu* trade = OpenTrade();
    Press(0);
    EXPECT_EQ(trade->GetStep(), CTradeMenu::kStepOpen);
    EXPECT_EQ(UiFlagGet(CTradeMenu::kFlag), 1);
}

}  // namespace
