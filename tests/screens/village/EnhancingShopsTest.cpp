/*
 * Exercises the facility, culture and item shops, which share one screen layout and one sequence
 * of list, question and notice steps. Each fixture attaches its own parameter table, boots the
 * game and leaves money or points to the test, which then opens the shop and steps it with Press.
 * The tests compare row order, colours and panel texts, then what a decision changes: money,
 * points, facility levels, owned items and events. Several of them change the money or points
 * while the question is open, because the shop has to check the price again when the answer comes.
 */
#include "screens/village/CultureShopMenu.h"
#include "screens/village/FacilityShopMenu.h"
#include "screens/village/ItemShopMenu.h"

#include "ShopTestSupport.h"

#include "gamedata/VillageData.h"
#include "gamedata/records/MedalRecord.h"
#include "menu/UiSystem.h"
#include "village/CultureRules.h"
#include "village/FacilityShop.h"
#include "village/ShopOffers.h"

namespace {

using shoptest::ColourOf;
using shoptest::TextOf;

constexpr uint32_t kDown = menupad::kDown, kUp = menupad::kUp;
constexpr uint32_t kDecide = 0x10, kCancel = 0x20, kSquare = 0x80, kR = 0x200;

class EnhancingShopsTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        // Ids 100 and 101 in this slot do not collide with the facility names, such as 101 for row
        // 1, which go into m_texts0.
        LoadMessages(5, {{100, "Yes"},
                         {101, "No"},
                         {6007, "Buy it?"},
                         {6008, "Adopt it?"},
                         {6011, "Buy this?"},
                         {6045, "A culture runs"}});
    }
    // The control names are spelt "Itme_" in the layout, so row 0 is "Itme_00"; correcting the
    // spelling here would make the lookup miss.
    static CLayoutControl* RowItem(int32_t row, const char* item)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "Itme_%02d", row);
        return DialogFindItem(Find(kEnhancingLayout, {"Facilities_Enhancing_L", name}), item);
    }
    static CLayoutControl* Panel(const char* panel, const char* item)
    {
        return DialogFindItem(Find(kEnhancingLayout, {panel}), item);
    }
    static CLayoutControl* PageItem(const char* item)
    {
        return DialogFindItem(Find(kEnhancingLayout, {"Facilities_Enhancing_L", "Page_Dialog"}), item);
    }
    static CVillageData* Village() { return GetGameData()->GetCurrentVillage(); }
    // Cancel starts the closing and the empty frame after it lets the menu finish. It works from
    // the list; with a question open, one cancel is needed first to get back there.
    void Close()
    {
        Press(kCancel);
        Press(0);
    }
};

// Facility rows: id, type, the price, sort key, days of work; each needs
// its type at level 0 and raises it to 1. Names are message 100 + id,
// rank texts 200 + id.
struct FacilityRow
{
    uint32_t id;
    // The builder stores type, sortKey and days as single bytes, so they have to stay within 0 to
    // 255.
    int32_t type, price, sortKey, days;
};

class FacilityShopTest : public EnhancingShopsTest
{
protected:
    // Writes the rows and their texts, then boots: row 2 gets the name 102, "Facility 2", and the
    // rank text 202, "R2". The texts must be in place before Boot.
    void Attach(std::initializer_list<FacilityRow> rows)
    {
        CParamWriter table;
        std::vector<fmg::Message>& texts = m_texts0;
        texts.push_back({8203, "Rank"});
        for (const FacilityRow& r : rows) {
            table.AddRow(r.id, CParamRowBuilder(36)
                                   .S32(0, 100 + int32_t(r.id))
                                   .S32(4, 300 + int32_t(r.id))
                                   .S32(8, r.price)
                                   .U8(12, uint8_t(r.type))
                                   .U8(13, 1)
                                   .U8(14, 0)
                                   .U8(15, uint8_t(r.sortKey))
                                   .S32(16, 0)
                                   .U8(20, 0xFF)
                                   .U8(21, 0xFF)
                                   .U8(24, uint8_t(r.days))
                                   .S32(28, 200 + int32_t(r.id))
                                   .S16(32, -1)
                                   .Bytes());
            texts.push_back({100 + int32_t(r.id), "Facility " + std::to_string(r.id)});
            texts.push_back({200 + int32_t(r.id), "R" + std::to_string(r.id)});
        }
        m_params.Attach(73, table);
        Boot();
        // Sets the level the rows ask for, for types 0 to 4. A test that uses another type has to
        // set its level itself or the row is not offered.
        for (int32_t type : {0, 1, 2, 3, 4})
            SetFacilityLevelOfType(type, 0);
    }
    CFacilityShopMenu* OpenShop() { return Open<CFacilityShopMenu>(CFacilityShopMenu::kFlag); }
};

TEST_F(FacilityShopTest, OffersAreSortedByKeyKeepingTableOrderAndShowTheirRank)
{
    Attach({{1, 0, 100, 3, 0}, {2, 1, 100, 1, 0}, {3, 2, 100, 1, 0}, {4, 3, 100, 2, 0}});
    Storage().SetMoney(500);
    CFacilityShopMenu* shop = OpenShop();
    ASSERT_EQ(shop->GetStep(), CEnhancingMenu::kStepList);
    ASSERT_EQ(shop->GetEntryCount(), 4);
    // The keys are 3, 1, 1 and 2 for rows 1 to 4. Rows 2 and 3 tie on key 1 and keep their table
    // order, then come row 4 and row 1.
    const int32_t order[4] = {2, 3, 4, 1};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(shop->GetEntry(i)->rowId, order[i]);
    EXPECT_STREQ(TextOf(RowItem(0, "Item_name")), "Facility 2");
    EXPECT_STREQ(TextOf(RowItem(0, "Rank")), "Rank");
    EXPECT_STREQ(TextOf(RowItem(0, "Rank_num")), "R2");
    EXPECT_TRUE(RowItem(0, "Rank")->IsVisible());
    // Past the list: the empty texts, the rank label hidden.
    EXPECT_STREQ(TextOf(RowItem(4, "Item_name")), "----");
    EXPECT_STREQ(TextOf(RowItem(4, "Rank_num")), "--");
    EXPECT_FALSE(RowItem(4, "Rank")->IsVisible());
    // One page: no arrows.
    EXPECT_FALSE(PageItem("Aroow_R")->IsVisible());
    // The panel shows the price of the cursor's offer beside the money held.
    EXPECT_STREQ(TextOf(Panel("Facilities_Enhancing_R1", "num_1")), "100");
    EXPECT_STREQ(TextOf(Panel("Facilities_Enhancing_R1", "num_2")), "500");
}

TEST_F(FacilityShopTest, SevenOffersGiveTwoPages)
{
    // All keys are 0, so the table order stands; a page takes six rows and the seventh offer opens
    // the second page.
    Attach({{1, 0, 1, 0, 0},
            {2, 1, 1, 0, 0},
            {3, 2, 1, 0, 0},
            {4, 3, 1, 0, 0},
            {5, 4, 1, 0, 0},
            {6, 8, 1, 0, 0},
            {7, 9, 1, 0, 0}});
    // Attach covers types 0 to 4, so the levels of rows 6 and 7 are set here.
    for (int32_t type : {8, 9})
        SetFacilityLevelOfType(type, 0);
    CFacilityShopMenu* shop = OpenShop();
    ASSERT_EQ(shop->GetEntryCount(), 7);
    EXPECT_EQ(shop->GetCursor().GetPageCount(), 2);
    EXPECT_STREQ(TextOf(PageItem("num_2")), "2");
    EXPECT_TRUE(PageItem("Aroow_L")->IsVisible());
    EXPECT_TRUE(PageItem("R_key")->IsVisible());
    Press(kR);
    EXPECT_STREQ(TextOf(PageItem("num_1")), "2");
    EXPECT_STREQ(TextOf(RowItem(0, "Item_name")), "Facility 7");
}

TEST_F(FacilityShopTest, TheExactMoneyBuysAndADearerOfferIsGrey)
{
    Attach({{1, 0, 500, 0, 3}, {2, 0, 500, 1, 0}, {3, 1, 501, 2, 0}});
    // Row 2 also needs its type at level 0: it is offered until row 1 is bought.
    Storage().SetMoney(500);
    CFacilityShopMenu* shop = OpenShop();
    ASSERT_EQ(shop->GetEntryCount(), 3);
    Press(kDown);
    Press(kDown);
    // Row 3 costs 501 against 500 held, so its price is grey and decide refuses with sound 7.
    EXPECT_EQ(ColourOf(Panel("Facilities_Enhancing_R1", "num_1")), 2);
    Press(kDecide);
    EXPECT_EQ(lastSound, 7);
    Press(kUp);
    Press(kUp);
    EXPECT_EQ(ColourOf(RowItem(2, "Item_name")), 2);
    // Row 1 costs exactly what is held: equal counts as affordable, so the price has the ordinary
    // colour.
    EXPECT_EQ(ColourOf(Panel("Facilities_Enhancing_R1", "num_1")), 1);
    Press(kDecide);
    ASSERT_EQ(shop->GetStep(), CEnhancingMenu::kStepQuestion);
    EXPECT_EQ(UiValueGet(32), 1);
    // Up moves to the answer that buys; decide there plays sound 15 and pays.
    Press(kUp);
    Press(kDecide);
    EXPECT_EQ(lastSound, 15);
    // The menu needs one more frame after the answer before its flag is cleared.
    Press(0);
    EXPECT_EQ(UiFlagGet(CFacilityShopMenu::kFlag), 0);
    EXPECT_EQ(Storage().GetMoney(), 0);
    EXPECT_EQ(FacilityLevelOfType(0), 1);

    // Reopened: the bought row is gone, and so is row 2 of the same type
    // while its three days of work run.
    Storage().SetMoney(1000);
    // Puts the level back to what both rows ask for, so that the running work alone can keep them
    // off the list.
    SetFacilityLevelOfType(0, 0);
    // The first menu is removed and freed by hand so that the shop can be opened again within one
    // test.
    m_menu->OnRemove();
    DeleteInHeap(m_menu);
    shop = OpenShop();
    ASSERT_EQ(shop->GetEntryCount(), 1);
    EXPECT_EQ(shop->GetEntry(0)->rowId, 3);
}

TEST_F(FacilityShopTest, ALapsedOfferIsNotBoughtAndTheShopStillCloses)
{
    Attach({{1, 0, 500, 0, 0}});
    Storage().SetMoney(500);
    OpenShop();
    Press(kDecide);
    // The offer was affordable when the question opened and is one short when it is answered.
    Storage().SetMoney(499);
    Press(kUp);
    Press(kDecide);
    Press(0);
    EXPECT_EQ(UiFlagGet(CFacilityShopMenu::kFlag), 0);
    EXPECT_EQ(Storage().GetMoney(), 499);
    EXPECT_EQ(FacilityLevelOfType(0), 0);
}

// Culture rows 1..3 cost 100, 200 and 300 points; names 10 + id (slot 8),
// briefs 10 + id (slot 10).
class CultureShopTest : public EnhancingShopsTest
{
protected:
    // Row 3 gets a brief but no name, which lets a test look at the name shown in its place.
    void SetUp() override
    {
        EnhancingShopsTest::SetUp();
        LoadMessages(8, {{11, "Culture 1"}, {12, "Culture 2"}});
        LoadMessages(10, {{11, "Brief 1"}, {12, "Brief 2"}, {13, "Brief 3"}});
    }
    // Row id costs 100 * id. With 0 rows the table is still attached, just empty, which gives the
    // empty list.
    void Attach(int32_t rows)
    {
        CParamWriter table;
        for (int32_t id = 1; id <= rows; ++id)
            table.AddRow(uint32_t(id),
                         CParamRowBuilder(48).S16(0, int16_t(10 + id)).S16(2, int16_t(100 * id)).U8(5, 3).Bytes());
        m_params.Attach(68, table);
        Boot();
    }
    // Needs the game data, so it has to follow Attach, which boots.
    static void SetPoints(int32_t points) { GetGameData()->GetCultureShockRecord().SetPoints(points); }
    CCultureShopMenu* OpenShop() { return Open<CCultureShopMenu>(CCultureShopMenu::kFlag); }
};

TEST_F(CultureShopTest, AnEmptyListShowsEmptyRowsAndTheHeldPoints)
{
    Attach(0);
    SetPoints(600);
    CCultureShopMenu* shop = OpenShop();
    ASSERT_EQ(shop->GetStep(), CEnhancingMenu::kStepList);
    for (int32_t row = 0; row < 6; ++row)
        EXPECT_STREQ(TextOf(RowItem(row, "Item_name")), "----");
    EXPECT_STREQ(TextOf(Panel("Facilities_Enhancing_R2", "ItemDetails_txt")), "----");
    EXPECT_STREQ(TextOf(Panel("Facilities_Enhancing_R1", "num_1")), "--");
    EXPECT_STREQ(TextOf(Panel("Facilities_Enhancing_R1", "num_2")), "600");
    // With no entries the page display is hidden as a whole.
    EXPECT_FALSE(DialogFindItem(Find(kEnhancingLayout, {"Facilities_Enhancing_L"}), "Page_Dialog")->IsVisible());
    Press(kDecide);
    EXPECT_EQ(lastSound, 7);
}

TEST_F(CultureShopTest, ACostEqualToThePointsIsAdoptedAndTriggersTheEventOnce)
{
    Attach(3);
    SetPoints(200);
    CCultureShopMenu* shop = OpenShop();
    ASSERT_EQ(shop->GetEntryCount(), 3);
    // Slot 8 has no message for row 3, so the entry carries a fixed placeholder name.
    EXPECT_STREQ(shop->GetEntry(2)->name, "\x96\xbc\x8f\xcc\x96\xa2\x92\xe8");
    // Row 3 costs 300 against 200 points and is grey, while row 2 costs exactly 200 and can be
    // adopted.
    EXPECT_EQ(ColourOf(RowItem(2, "Item_name")), 2);
    Press(kDown);
    EXPECT_STREQ(TextOf(Panel("Facilities_Enhancing_R2", "ItemDetails_txt")), "Brief 2");
    Press(kDecide);
    ASSERT_EQ(shop->GetStep(), CEnhancingMenu::kStepQuestion);
    EXPECT_EQ(UiValueGet(32), 2);
    Press(kUp);
    Press(kDecide);
    Press(0);
    EXPECT_EQ(UiFlagGet(CCultureShopMenu::kFlag), 0);
    EXPECT_EQ(GetGameData()->GetCultureShockRecord().GetPoints(), 0);
    // An assertion that stops the test, because the next line reads element 0.
    ASSERT_EQ(m_world.events.size(), 1u);
    EXPECT_EQ(m_world.events[0], CCultureShopMenu::kEventId);
}

TEST_F(CultureShopTest, WhileACultureRunsEveryAffordableOneIsGreyAndDecideShowsTheNotice)
{
    Attach(3);
    SetPoints(600);
    // Adopted directly, without the shop: culture 1 costs 100, which takes the points from 600 to
    // 500.
    ASSERT_TRUE(CCultureAdoption::Adopt(CCultureAdoption::GetCultureAt(0)));
    CCultureShopMenu* shop = OpenShop();
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(shop->GetEntry(i)->inEffect, 1) << i;
    // The cursor leaves row 0 before that row's colour is read.
    Press(kDown);
    EXPECT_EQ(ColourOf(RowItem(0, "Item_name")), 2);
    Press(kDecide);
    // A running culture leads to the notice instead of the question. Dismissing it closes the
    // shop, whereas the item shop goes back to its list.
    EXPECT_EQ(shop->GetStep(), CEnhancingMenu::kStepNotice);
    Press(kDecide);
    Press(0);
    EXPECT_EQ(UiFlagGet(CCultureShopMenu::kFlag), 0);
    // Still the 500 left by the adoption above: the shop itself has taken nothing.
    EXPECT_EQ(GetGameData()->GetCultureShockRecord().GetPoints(), 500);
    EXPECT_TRUE(m_world.events.empty());
}

TEST_F(CultureShopTest, PointsSpentBeforeTheAnswerAdoptNothing)
{
    Attach(1);
    SetPoints(100);
    CCultureShopMenu* shop = OpenShop();
    Press(kDecide);
    ASSERT_EQ(shop->GetStep(), CEnhancingMenu::kStepQuestion);
    // One point short by the time the answer comes, so the adoption must fail although the
    // question was allowed to open.
    SetPoints(99);
    Press(kUp);
    Press(kDecide);
    Press(0);
    EXPECT_EQ(UiFlagGet(CCultureShopMenu::kFlag), 0);
    EXPECT_EQ(GetGameData()->GetCultureShockRecord().GetPoints(), 99);
    EXPECT_TRUE(m_world.events.empty());
}

TEST_F(CultureShopTest, CancelClosesWithoutAnEvent)
{
    Attach(1);
    SetPoints(100);
    OpenShop();
    Press(kDecide);
    Press(kCancel);  // back to the list
    Close();
    EXPECT_EQ(UiFlagGet(CCultureShopMenu::kFlag), 0);
    EXPECT_EQ(GetGameData()->GetCultureShockRecord().GetPoints(), 100);
    EXPECT_TRUE(m_world.events.empty());
}

// Offers 1..3 of items 600..602 priced 100, 200 and 300 in slots 0, 2, 4.
class ItemShopTest : public EnhancingShopsTest
{
protected:
    // Row id sells item 599 + id for 100 * id, so row 2 is item 601 at 200. The tables are
    // attached before Boot and the offers placed after it, since they belong to the village.
    void SetUp() override
    {
        EnhancingShopsTest::SetUp();
        CParamWriter table;
        for (int32_t id = 1; id <= 3; ++id)
            table.AddRow(uint32_t(id), CParamRowBuilder(12).S32(0, 599 + id).S32(4, 100 * id).U8(8, 1).Bytes());
        // Offer 4: the ordinary item 700, which no set keeps (no slot holds it).
        table.AddRow(4, CParamRowBuilder(12).S32(0, 700).S32(4, 50).U8(8, 1).Bytes());
        m_params.Attach(74, table);
        // Decorations (kind 30), which the bought set takes.
        for (uint32_t id : {600u, 601u, 602u})
            m_items.AddRow(id, CParamRowBuilder(140).S32(0, int32_t(id)).U8(121, 30).U8(123, 99).Bytes());
        // (not a guild part: s16 118 negative)
        m_items.AddRow(700, CParamRowBuilder(140).S32(0, 700).S16(118, -1).U8(121, 1).U8(123, 20).Bytes());
        // GMedal row 0: the medal of every listed decoration placed (key 47).
        CParamWriter medals;
        medals.AddRow(0, CParamRowBuilder(16).U8(5, 47).Bytes());
        m_params.Attach(CMedalRecord::kTableKey, medals);
        Boot();
        // The slots in use are 0, 2 and 4; the gaps show that the list skips empty slots.
        for (int32_t id = 1; id <= 3; ++id)
            Village()->GetShopOffers().SetOffer(2 * (id - 1), CItemShopRow(id));
    }
    CItemShopMenu* OpenShop() { return Open<CItemShopMenu>(CItemShopMenu::kFlag); }
};

TEST_F(ItemShopTest, ListsTheOffersGreyingDearOnesAndBuysOnce)
{
    Storage().SetMoney(200);
    CItemShopMenu* shop = OpenShop();
    ASSERT_EQ(shop->GetEntryCount(), 3);
    // The second entry comes from slot 2, so an entry's index and its slot are not
    // interchangeable.
    EXPECT_EQ(shop->GetEntry(1)->slot, 2);
    // This shop shows five rows, so the sixth row of the shared layout is hidden.
    EXPECT_FALSE(DialogFindItem(Find(kEnhancingLayout, {"Facilities_Enhancing_L"}), "Itme_05")->IsVisible());
    EXPECT_EQ(ColourOf(RowItem(2, "Item_name")), 2);
    // Two moves down reach item 602, which costs 300 against the 200 held.
    Press(kDown);
    Press(kDown);
    Press(kDecide);
    EXPECT_EQ(lastSound, 7);
    ASSERT_EQ(shop->GetStep(), CEnhancingMenu::kStepNotice) << "the refusal is told";
    EXPECT_EQ(shop->GetRefusalNotice(), CItemShopMenu::kTooDearNotice);
    Press(kDecide);
    Press(0);
    ASSERT_EQ(shop->GetStep(), CEnhancingMenu::kStepList) << "back to the list";
    EXPECT_EQ(Storage().GetMoney(), 200);
    // One row up is item 601, priced at exactly the money held, so buying it leaves 0.
    Press(kUp);
    Press(kDecide);
    ASSERT_EQ(shop->GetStep(), CEnhancingMenu::kStepQuestion);
    EXPECT_EQ(UiValueGet(32), 2);
    Press(kUp);
    Press(kDecide);
    Press(0);
    EXPECT_EQ(Storage().GetMoney(), 0);
    EXPECT_TRUE(IsOfferBought(601));
    ASSERT_EQ(m_world.events.size(), 1u);
    EXPECT_EQ(m_world.events[0], CItemShopMenu::kEventId);

    // Reopened: the bought offer is grey (owned).
    Storage().SetMoney(999);
    m_menu->OnRemove();
    DeleteInHeap(m_menu);
    shop = OpenShop();
    // 999 covers every price here, so ownership alone makes this entry unavailable.
    EXPECT_EQ(shop->GetEntry(1)->unavailable, 1);
    EXPECT_EQ(shop->GetEntry(0)->available, 1);
    Press(kDown);
    Press(kDecide);
    EXPECT_EQ(shop->GetRefusalNotice(), CItemShopMenu::kOwnedNotice);
    EXPECT_EQ(Storage().GetMoney(), 999);
}

// An offer of an item no set keeps (an ordinary item) is grey and its
// decide says so; nothing is paid.
TEST_F(ItemShopTest, AnItemNoSetKeepsIsGreyAndRefusedOnScreen)
{
    // Slot 1 lies between the filled slots 0 and 2, so the new offer becomes entry 1. It costs 50
    // of the 500 held, which rules out the price as the reason for the refusal.
    Village()->GetShopOffers().SetOffer(1, CItemShopRow(4));
    Storage().SetMoney(500);
    CItemShopMenu* shop = OpenShop();
    ASSERT_EQ(shop->GetEntryCount(), 4);
    ASSERT_EQ(shop->GetEntry(1)->item, 700);
    EXPECT_EQ(shop->GetEntry(1)->unavailable, 1);
    Press(kDown);
    Press(kDecide);
    ASSERT_EQ(shop->GetStep(), CEnhancingMenu::kStepNotice);
    EXPECT_EQ(shop->GetRefusalNotice(), CItemShopMenu::kNoRoomNotice);
    // Cancel dismisses the notice just as decide does, and the shop goes back to its list.
    Press(kCancel);
    Press(0);
    EXPECT_EQ(shop->GetStep(), CEnhancingMenu::kStepList);
    EXPECT_EQ(Storage().GetMoney(), 500);
    EXPECT_FALSE(IsOfferBought(700));
}

TEST_F(ItemShopTest, MoneySpentBeforeTheAnswerBuysNothing)
{
    Storage().SetMoney(100);
    CItemShopMenu* shop = OpenShop();
    Press(kDecide);
    ASSERT_EQ(shop->GetStep(), CEnhancingMenu::kStepQuestion);
    // The price of 100 matched the money when the question opened; at 99 the answer must neither
    // pay, add the item nor trigger the event.
    Storage().SetMoney(99);
    Press(kUp);
    Press(kDecide);
    Press(0);
    EXPECT_EQ(Storage().GetMoney(), 99);
    EXPECT_FALSE(IsOfferBought(600));
    EXPECT_TRUE(m_world.events.empty());
}

TEST_F(ItemShopTest, BuyingTheLastDecorationMarksTheDecorationMedal)
{
    // Two of the three decorations are put in the set directly, so buying 601 completes it and the
    // purchase itself has to mark the medal.
    Village()->GetDecorationSet().Add(600);
    Village()->GetDecorationSet().Add(602);
    Storage().SetMoney(999);
    OpenShop();
    Press(kDown);
    Press(kDecide);
    Press(kUp);
    Press(kDecide);
    Press(0);
    ASSERT_TRUE(IsOfferBought(601));
    EXPECT_EQ(GetGameData()->GetMedalRecord().GetState(0), 1);
}

TEST_F(ItemShopTest, SquareSwitchesToTheIconViewAndTheIconWaitsForItsPicture)
{
    CItemShopMenu* shop = OpenShop();
    // Right after opening, the picture is either still being loaded or not bound, so it cannot be
    // drawn yet.
    EXPECT_TRUE(shop->GetPicture().IsPending() || !shop->GetPicture().IsBound());
    CLayoutDialog* layout = Find(kEnhancingLayout, {});
    EXPECT_TRUE(DialogFindItem(layout, "Facilities_Enhancing_R1")->IsVisible());
    // Square swaps the first detail panel for the icon panel; the two are not shown together.
    Press(kSquare);
    EXPECT_EQ(shop->GetDetailMode(), 1);
    EXPECT_TRUE(DialogFindItem(layout, "Facilities_Enhancing_R3")->IsVisible());
    EXPECT_FALSE(DialogFindItem(layout, "Facilities_Enhancing_R1")->IsVisible());
    // No picture on this disc: the icon stays hidden.
    Press(0);
    EXPECT_FALSE(DialogFindItem(layout, "Kemi")->IsVisible());
    Close();
    // The menu object is still there after closing, so it can be asked whether a picture request
    // was left behind.
    EXPECT_FALSE(shop->GetPicture().IsPending());
    EXPECT_TRUE(m_world.events.empty());
}

}  // namespace
