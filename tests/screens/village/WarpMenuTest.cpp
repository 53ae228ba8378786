/*
 * Checks the warp menu from its data up to the scene request it leaves. Some tests call
 * WarpAreaVariant and BuildWarpList directly, after setting facility levels, the village type,
 * development counters or visited maps in the current village. Others open CWarpMenu on such a
 * state and follow it by button through pages, refusal, warp and closing. The village has to be
 * prepared before a list is built or the menu opened, since both take what they show from it.
 */
#include "screens/village/WarpMenu.h"

#include "ShopTestSupport.h"

#include "app/flow/SceneRequests.h"
#include "event/VillageDevelopment.h"
#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityRecord.h"
#include "village/rules/MapTables.h"

namespace {

constexpr uint32_t kDecide = 0x10, kCancel = 0x20;
constexpr int32_t kSeRefused = 7;

class WarpMenuTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        m_texts0.push_back({7803, "Workshop lane"});
        m_texts0.push_back({7812, "/"});
        m_texts0.push_back({20060, "The lane"});
        m_texts0.push_back({20290, "Not open yet"});
        Boot();
        // g_sceneRequests is global and outlives the fixture, so it is reset here and in TearDown;
        // a warp left over from one test would otherwise show up in the next.
        g_sceneRequests.Reset();
    }
    void TearDown() override
    {
        g_sceneRequests.Reset();
        UiFlagSet(19, 0);
        shoptest::ShopTest::TearDown();
    }
    static CVillageData& Village() { return *GetGameData()->GetCurrentVillage(); }
    static void SetLevel(int32_t type, int32_t level) { Village().GetFacility(type)->SetLevel(level); }
    // The requested stage takes effect through ApplyStage, so both calls are needed, in this
    // order.
    static void SetVillageType(int32_t type)
    {
        Village().GetProfile().SetRequestedStage(type);
        Village().GetProfile().ApplyStage(Village().GetDecorationRecord(), Village().GetDecorationSet());
    }
    // Turns GetMapIdOfList31 round by trying its 31 positions, since SetMapFlag31 takes a position
    // and not a map id; -1 means that the map is not listed.
    static int32_t Position31(int32_t mapId)
    {
        for (int32_t i = 0; i < 31; ++i)
            if (GetMapIdOfList31(i) == mapId)
                return i;
        return -1;
    }
    static std::vector<int32_t> Maps()
    {
        WarpDestinationList list;
        BuildWarpList(list);
        std::vector<int32_t> maps;
        for (int32_t i = 0; i < list.count; ++i)
            maps.push_back(list.entries[i].mapId);
        return maps;
    }
    // The result points into the list passed in, so it must not outlive that list; nullptr means
    // that the map has no entry.
    static const WarpDestination* Entry(const WarpDestinationList& list, int32_t mapId)
    {
        for (int32_t i = 0; i < list.count; ++i)
            if (list.entries[i].mapId == mapId)
                return &list.entries[i];
        return nullptr;
    }
    CLayoutDialog* MenuSet() { return Find("Layout_Motion_Expression_Menu", {"Motion_Expression_MenuSet"}); }
};

TEST_F(WarpMenuTest, AreaVariantsFollowTheVillageAndAreCappedAtTheRowsLargest)
{
    struct Case
    {
        int32_t type, level;  // facility type and level set first (-1 none)
        int32_t map;
        int32_t uncapped, capped;
    };
    // The cases run on one village and the levels stay set from case to case: facility 2 goes
    // through 0, 2 and 4 and gives map 320 the variants 0, 1 and 2. Capping cuts a variant to the
    // row's limit, as with map 301 at level 3, where 3 becomes 1. The last id, 9999, gives 0 both
    // ways.
    const Case cases[] = {
        {-1, 0, 100, 0, 0},  {0, 3, 301, 3, 1},  {3, 0, 302, 0, 0},  {1, 2, 310, 2, 0},  {5, 1, 600, 1, 1},
        {8, 2, 620, 2, 1},   {6, 1, 630, 1, 0},  {7, 2, 640, 2, 2},  {2, 0, 320, 0, 0},  {2, 2, 320, 1, 0},
        {2, 4, 320, 2, 0},   {9, 2, 610, 0, 0},  {9, 4, 610, 1, 1},  {-1, 0, 200, 0, 0}, {-1, 0, 210, 0, 0},
        {-1, 0, 220, 0, 0},  {-1, 0, 400, 0, 0}, {-1, 0, 430, 0, 0}, {-1, 0, 500, 0, 0}, {-1, 0, 650, 0, 0},
        {-1, 0, 9999, 0, 0},
    };
    for (const Case& c : cases) {
        if (c.type >= 0)
            SetLevel(c.type, c.level);
        EXPECT_EQ(WarpAreaVariant(c.map, false), c.uncapped) << c.map << " " << c.level;
        EXPECT_EQ(WarpAreaVariant(c.map, true), c.capped) << c.map << " " << c.level;
    }
    // Map 100 follows the village type and not a facility: type 3 gives 3, capped to 2.
    SetVillageType(3);
    EXPECT_EQ(WarpAreaVariant(100, false), 3);
    EXPECT_EQ(WarpAreaVariant(100, true), 2);
}

// Maps 200 to 650 take their pictures from the development records: 200
// its committed counter B, the others counter A; a negative counter is 0.
TEST_F(WarpMenuTest, DevelopedAreasShowTheirRecordsVariant)
{
    struct Case
    {
        int32_t record;
        DevelopmentCounter counter;
        int32_t value;
        int32_t map;
        int32_t uncapped, capped;
    };
    constexpr DevelopmentCounter kA = DevelopmentCounter::kA, kB = DevelopmentCounter::kB;
    // Record 400 sets the variant of two maps, 400 and 430, whereas counter A of record 210 leaves
    // map 210 at 0.
    const Case cases[] = {
        {200, kA, 4, 200, 0, 0}, {200, kB, 2, 200, 2, 2},  {200, kB, 5, 200, 5, 3},
        {220, kA, 2, 220, 2, 1}, {400, kA, 1, 400, 1, 0},  {400, kA, 1, 430, 1, 0},
        {500, kA, 1, 500, 1, 0}, {500, kA, -1, 500, 0, 0}, {210, kA, 2, 210, 0, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from cleared data, so a counter set for one cannot reach the next. That
        // matters for map 200: counter A at 4 has to give 0 by itself, while B at 5 gives 5 and,
        // capped, 3.
        GetGameData()->ClearAll();
        ASSERT_TRUE(SetDevelopmentCounter(Village(), c.record, c.counter, c.value)) << c.record;
        EXPECT_EQ(WarpAreaVariant(c.map, false), c.uncapped) << c.map << " " << c.value;
        EXPECT_EQ(WarpAreaVariant(c.map, true), c.capped) << c.map << " " << c.value;
    }
}

TEST_F(WarpMenuTest, OneVillageTypeListsOnlyOneOfTheBackHills)
{
    Village().AddVisitedMap(110);
    EXPECT_TRUE(Maps().empty());  // type 0 lists neither
    SetVillageType(1);
    EXPECT_EQ(Maps(), (std::vector<int32_t>{110}));
    SetVillageType(2);
    // A visit to 110 stands for both maps: village type 2 lists 130 although only 110 was added as
    // visited.
    EXPECT_EQ(Maps(), (std::vector<int32_t>{130}));
}

TEST_F(WarpMenuTest, BlockedAndUnopenedAreasTakeTheirDescriptions)
{
    for (int32_t map : {301, 610, 600})
        Village().AddVisitedMap(map);
    const int32_t bit = Position31(600);
    ASSERT_GE(bit, 0);
    Village().SetMapFlag31(bit, true);
    WarpDestinationList list;
    BuildWarpList(list);
    ASSERT_EQ(list.count, 3);
    // Table order: 301, 610, 600.
    EXPECT_EQ(list.entries[0].mapId, 301);
    EXPECT_STREQ(list.entries[0].name.c_str(), "Workshop lane");
    // Facility 9 is not in place; not yet open in the 17-map list with
    // variant 0, the area reads as unopened.
    EXPECT_EQ(Entry(list, 610)->blocked, 1);
    EXPECT_EQ(Entry(list, 610)->descriptionId, 20290);
    for (int32_t i = 0; i < 17; ++i)
        if (GetMapIdOfList17(i) == 610)
            Village().SetMapOpen17(i, true);
    // The list is a snapshot of the village, so it has to be built again before the newly opened
    // area can change its description.
    BuildWarpList(list);
    EXPECT_EQ(Entry(list, 610)->descriptionId, 20160 + 2);
    EXPECT_EQ(Entry(list, 600)->blocked, 1);
    EXPECT_EQ(Entry(list, 301)->blocked, 0);
}

TEST_F(WarpMenuTest, DecideWarpsToTheEntryPointAfterTwoSecondsAndABlockedAreaRefuses)
{
    Village().AddVisitedMap(301);
    Village().AddVisitedMap(610);
    Village().SetWarpArmed(true);
    auto* menu = Open<CWarpMenu>(CWarpMenu::kFlag);
    ASSERT_EQ(menu->GetList().count, 2);
    CLayoutDialog* set = MenuSet();
    ASSERT_NE(set, nullptr);
    EXPECT_STREQ(shoptest::TextOf(DialogFindItem(DialogFindSubDialog(set, "Motion_plate_01"), "Item_name")),
                 "Workshop lane");
    EXPECT_STREQ(shoptest::TextOf(DialogFindItem(set, "Num_txt")), "1/1");
    EXPECT_FALSE(DialogFindItem(set, "Aroow_L")->IsVisible());
    // The picture stays hidden until its texture has loaded.
    CLayoutControl* thumb = LayoutFindSubElement("Layout_Motion_Expression_Menu", "Village_menu_warp", "Thumbnail");
    EXPECT_FALSE(thumb->IsVisible());
    // Map 610, the second entry, is blocked, and its name is drawn in colour 2.
    EXPECT_EQ(shoptest::ColourOf(DialogFindItem(DialogFindSubDialog(set, "Motion_plate_02"), "Item_name")), 2);

    Press(menupad::kDown);
    Press(kDecide);
    EXPECT_EQ(lastSound, kSeRefused);
    Press(menupad::kUp);
    UiFlagSet(63, 1);
    Press(kDecide);
    // Decide removes the layout at once and raises flag 19, but the map request is still -1 after
    // 60 more presses. It arrives within the two that follow, and by then flags 19 and 63 are
    // cleared.
    EXPECT_EQ(UiFlagGet(19), 1);
    EXPECT_EQ(g_menuManager->FindLayout("Layout_Motion_Expression_Menu"), nullptr);
    for (int32_t i = 0; i < 60; ++i)
        Press(0);
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, -1);
    Press(0);
    Press(0);
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, 301);
    EXPECT_EQ(g_sceneRequests.entryPoint, 3019);
    EXPECT_EQ(UiFlagGet(63), 0);
    EXPECT_EQ(UiFlagGet(19), 0);
    EXPECT_EQ(Village().GetWarpByte(1), 1);
    Press(0);
    EXPECT_TRUE(menu->IsFinished());
    EXPECT_EQ(UiFlagGet(CWarpMenu::kFlag), 0);
}

TEST_F(WarpMenuTest, SevenAreasAPageWithArrowsOnlyPastOnePage)
{
    for (int32_t map : {301, 302, 310, 320, 500, 400, 410, 420, 430})
        Village().AddVisitedMap(map);
    auto* menu = Open<CWarpMenu>(CWarpMenu::kFlag);
    // Nine areas at seven a page make two pages with 9 - 7 = 2 entries on the second, so plate 3
    // is the first empty one there.
    ASSERT_EQ(menu->GetList().count, 9);
    CLayoutDialog* set = MenuSet();
    EXPECT_TRUE(DialogFindItem(set, "Aroow_R")->IsVisible());
    EXPECT_STREQ(shoptest::TextOf(DialogFindItem(set, "Num_txt")), "1/2");
    Press(menupad::kR);
    EXPECT_STREQ(shoptest::TextOf(DialogFindItem(set, "Num_txt")), "2/2");
    // Past the two areas of the second page the plates say none.
    EXPECT_STREQ(shoptest::TextOf(DialogFindItem(DialogFindSubDialog(set, "Motion_plate_03"), "Item_name")), "----");
    Press(kCancel);
    Press(0);
    EXPECT_TRUE(menu->IsFinished());
    EXPECT_EQ(g_menuManager->FindLayout("Layout_Motion_Expression_Menu"), nullptr);
}

class WarpMenuWithoutLayoutTest : public WarpMenuTest
{
protected:
    // Replaces the layout source with one that holds an unrelated dialog, so the menu does not
    // find the layout it shows its list in. It then has to finish and clear its own flag without
    // waiting for a button.
    std::string VillageSource() override { return "dialog Other rect=0,0,10,10\n"; }
};

TEST_F(WarpMenuWithoutLayoutTest, TheWarpClosesAtOnce)
{
    auto* menu = Open<CWarpMenu>(CWarpMenu::kFlag);
    Press(0);
    EXPECT_TRUE(menu->IsFinished());
    EXPECT_EQ(UiFlagGet(CWarpMenu::kFlag), 0);
}

}  // namespace
