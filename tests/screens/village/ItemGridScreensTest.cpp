/*
 * Drives the point shop and the present menu with simulated pad presses on the sample disc's
 * layouts, over an item table built in memory. SetUp builds the layouts, messages, tables and game
 * data in that order. Open then raises a menu's flag and runs its first update, and Press runs one
 * more update per button. Results are read back from the menu's entries, the layout's texts, the
 * item storage and the UI flags and values through which a menu reports its outcome. The fixture
 * holds one menu at a time.
 */
#include "screens/village/PointShopMenu.h"
#include "screens/village/PresentMenu.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataTestParams.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/items/ItemStorage.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuTestSupport.h"

#include <fstream>
#include <sstream>

namespace {

using menutest::TestPad;

constexpr float kDt = 1.0f / 30;
// The same number keys the Character row, the cat's name message and UI value 41, so all three
// have to change together.
constexpr int32_t kCat = 12;

// A file that cannot be opened gives an empty string rather than an error here, so a wrong path
// shows up later, in the layout checks.
std::string ReadSource(const char* name)
{
    std::ifstream in(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A null item, an item without a shape and a shape without text all read as "", so a failed lookup
// fails the string comparison instead of crashing the test.
const char* TextOf(const CLayoutControl* item)
{
    const CLayoutShape* shape = item != nullptr ? item->GetShape() : nullptr;
    const char* text = shape != nullptr ? shape->GetDisplayText() : nullptr;
    return text != nullptr ? text : "";
}

// The sample disc's grid layouts over items 200..299 named "I200".. (point
// value 5 × (id - 200) + 1; 290..299 and every tenth unsorted, 250..259 without
// value; even ids may be given; sort key: the last digit, so that storage
// order decides among tens), and cat 12 of the Character table.
class ItemGridScreensTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        menutest::MenuTest::SetUp();
        RegisterLayout("System", "System.drb", 0, ReadSource("System.drb.txt"));
        RegisterLayout("Village", "Village.drb", 1, ReadSource("Village.drb.txt"));
        std::vector<fmg::Message> names;
        for (int32_t id = 200; id < 300; ++id)
            names.push_back({id, "I" + std::to_string(id)});
        LoadMessages(4, names);
        LoadMessages(5, {{6006, "Sell?"}, {6005, "Give?"}, {100, "Yes"}, {101, "No"}});
        LoadMessages(100, {{kCat, "Tama"}});
        LoadMessages(20, {{3, "Likes fish"}});
        LoadMessages(0, {{902, "Friend"}});
        m_params.Create();
        CParamWriter items;
        // Item 213, for example, gets point value 5 × 13 + 1 = 66, give flag 0 because the id is
        // odd, and sort key 3.
        for (uint32_t id = 200; id < 300; ++id) {
            const int32_t n = static_cast<int32_t>(id);
            items.AddRow(id, CParamRowBuilder(140)
                                 .S32(0, n)
                                 .S32(12, -1)
                                 .S32(16, n % 20)
                                 .S32(44, id >= 250 && id < 260 ? -1 : 5 * (n - 200) + 1)
                                 .U8(48, id % 2 == 0 ? 1 : 0)
                                 .U8(123, 99)
                                 .S32(128, id >= 290 || id % 10 == 0 ? -1 : n % 10)
                                 .Bytes());
        }
        // The tables are attached before the game data is created, and TearDown destroys them
        // after it, so they exist for its whole life.
        m_params.Attach(7, items);
        CParamWriter characters;
        characters.AddRow(kCat, CParamRowBuilder(164).S16(2, kCat).S16(14, 3).Bytes());
        m_params.Attach(2, characters);
        ASSERT_NE(CreateGameData(), nullptr);
        ASSERT_TRUE(GetGameData()->BootInit());
        CurrentCatRoster()->FillForNewGame();
        menupad::SetRepeatReader([] { return TestPad::Get().repeat[menupad::kWindowLayer]; });
        // 1234 is neither an item id of this table nor -1, so finding it later proves that the
        // present menu has not written its result.
        UiValueSet(42, 1234);
    }
    void TearDown() override
    {
        // The menu goes first, while the game data and tables still exist. The pointer is null
        // when a test stopped before Open.
        if (m_menu != nullptr) {
            m_menu->OnRemove();
            DeleteInHeap(m_menu);
        }
        GetGameData()->Shutdown();
        DestroyGameData();
        m_params.Destroy();
        menupad::SetRepeatReader(nullptr);
        menutest::MenuTest::TearDown();
    }
    // The flag is raised before the first update, after which the tests can read the entry list.
    // Open overwrites m_menu without freeing it, so a test that opens a second menu has to remove
    // and delete the first one itself.
    template <typename Menu>
    Menu* Open(int32_t flag)
    {
        UiFlagSet(flag, 1);
        auto* menu = NewInHeap<Menu>(kHeapGameResource);
        m_menu = menu;
        m_menu->Update(kDt);
        return menu;
    }
    // Sets the button as both newly pressed and repeating, since menus may read either, and
    // releases it after a single update. Press(0) is therefore an idle update.
    void Press(uint32_t button)
    {
        TestPad::Get().pressed[menupad::kWindowLayer] = button;
        TestPad::Get().repeat[menupad::kWindowLayer] = button;
        m_menu->Update(kDt);
        TestPad::Get().Release();
    }
    // A failed ASSERT leaves only this helper, not the calling test, so the item id is printed to
    // show which gift went wrong.
    static void Give(int32_t item, uint32_t n)
    {
        ASSERT_TRUE(ItemStorageAdd(GetGameData()->GetItemStorage(), CItemId(item), n, kItemPoolBox, false)) << item;
    }
    static uint32_t Held(int32_t item)
    {
        return ItemStorageCount(GetGameData()->GetItemStorage(), CItemId(item), kItemPoolBox);
    }
    static CLayoutControl* Item(const char* layout, const char* panel, const char* item)
    {
        return LayoutFindSubElement(layout, panel, item);
    }
    static std::vector<int32_t> Ids(const CShopItemRecordList& list)
    {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < list.count; ++i)
            ids.push_back(list.records[i].itemId);
        return ids;
    }

    GameDataTestParams m_params;
    // Owned by the fixture: allocated by Open with NewInHeap and freed with DeleteInHeap.
    CSequence* m_menu = nullptr;
};

TEST_F(ItemGridScreensTest, ThePointShopListsValuedSortedStacksAndSellsACountedPart)
{
    // The order of giving is part of the test: 211 and 201 share key 1, 213 and 203 share key 3,
    // and in both pairs the higher id is stored first.
    for (int32_t item : {213, 250, 211, 292, 203, 220, 201})
        Give(item, 4);
    auto* shop = Open<CPointShopMenu>(54);
    // Unsorted, unvalued and key -1 left out; equal keys keep storage order.
    EXPECT_EQ(Ids(shop->GetEntries()), (std::vector<int32_t>{211, 201, 213, 203}));
    const char* grid = "CultureShock_menu_L";
    EXPECT_STREQ(TextOf(Item(CPointShopMenu::kLayoutName, grid, "item_name")), "I211");
    EXPECT_STREQ(TextOf(Item(CPointShopMenu::kLayoutName, grid, "num_02")), "1");
    // The price of one 211: 5 × 11 + 1 = 56. The count below doubles it to 112.
    EXPECT_STREQ(TextOf(Item(CPointShopMenu::kLayoutName, "lumitarapointMneu_R2", "txt_2")), "56");

    // Two of 211: left from 1 wraps to 4, left again 3, left again 2.
    Press(0x10);
    ASSERT_TRUE(shop->IsCounting());
    for (int32_t i = 0; i < 3; ++i)
        Press(0x04);
    EXPECT_EQ(shop->GetCount(), 2);
    EXPECT_STREQ(TextOf(Item(CPointShopMenu::kLayoutName, "lumitarapointMneu_R2", "txt_2")), "112");
    Press(0x10);
    ASSERT_TRUE(shop->IsAsking());
    // While the question is open, values 32 and 33 hold the item and the count it is about.
    EXPECT_EQ(UiValueGet(32), 211);
    EXPECT_EQ(UiValueGet(33), 2);
    // The question opens on its second answer, so one step is needed to reach the first, which
    // sells.
    Press(0x01);
    Press(0x10);
    EXPECT_EQ(Held(211), 2u);
    // The new game starts without money, so the total equals the price of this sale.
    EXPECT_EQ(GetGameData()->GetItemStorage().GetMoney(), 112);
    EXPECT_EQ(UiFlagGet(54), 1);
    Press(0x20);
    // The cancel is followed by an idle update before the menu is expected to be finished and its
    // flag down.
    Press(0);
    EXPECT_TRUE(shop->IsFinished());
    EXPECT_EQ(UiFlagGet(54), 0);
}

TEST_F(ItemGridScreensTest, SellingTheLastWholeStackPutsTheCursorOnTheNewLastEntry)
{
    Give(201, 1);
    Give(202, 3);
    auto* shop = Open<CPointShopMenu>(54);
    // Keys 1 and 2 put 202 behind 201, so the cursor stands on the last entry. Selling all three
    // removes that entry and would leave the cursor at 1 in a list of one.
    Press(0x08);
    ASSERT_EQ(shop->GetCursor(), 1);
    Press(0x10);
    Press(0x08);
    Press(0x08);  // 1 -> 2 -> 3
    Press(0x10);
    Press(0x01);
    Press(0x10);
    EXPECT_EQ(Held(202), 0u);
    EXPECT_EQ(Ids(shop->GetEntries()), (std::vector<int32_t>{201}));
    EXPECT_EQ(shop->GetCursor(), 0);
    EXPECT_FALSE(shop->IsAsking());
    // The second answer goes back to the count.
    Press(0x10);
    Press(0x10);
    Press(0x10);
    // The three presses open the count for 201, ask the question and take its preselected second
    // answer, so nothing is sold.
    EXPECT_TRUE(shop->IsCounting());
    EXPECT_EQ(Held(201), 1u);
}

// A count whose price the money cannot hold is refused on screen before
// anything moves; closing the notice goes back to the count.
TEST_F(ItemGridScreensTest, ASaleTheMoneyCannotHoldIsToldAndKeepsTheItems)
{
    Give(211, 4);
    // Leaves room for exactly 60: one 211 at 56 fits, two at 112 do not.
    GetGameData()->GetItemStorage().SetMoney(CItemStorage::kMoneyMax - 60);
    auto* shop = Open<CPointShopMenu>(54);
    Press(0x10);
    Press(0x08);  // 2 of 211, 112 > 60
    ASSERT_EQ(shop->GetCount(), 2);
    Press(0x10);
    ASSERT_TRUE(shop->IsRefusing());
    Press(0x10);
    EXPECT_TRUE(shop->IsCounting());
    EXPECT_EQ(Held(211), 4u);
    EXPECT_EQ(GetGameData()->GetItemStorage().GetMoney(), CItemStorage::kMoneyMax - 60);
    Press(0x04);  // back to 1, 56 fits
    Press(0x10);
    ASSERT_TRUE(shop->IsAsking());
    Press(0x01);
    Press(0x10);
    EXPECT_EQ(Held(211), 3u);
    // The room of 60 less the price of 56 leaves 4 below the maximum.
    EXPECT_EQ(GetGameData()->GetItemStorage().GetMoney(), CItemStorage::kMoneyMax - 4);
}

TEST_F(ItemGridScreensTest, OverFiftyStacksThePointShopPages)
{
    // Leaves out the ids without a sort key or a value. Eight tens with nine items each remain,
    // which makes 72 stacks.
    for (int32_t item = 201; item < 290; ++item)
        if (item % 10 != 0 && (item < 250 || item >= 260))
            Give(item, 1);
    auto* shop = Open<CPointShopMenu>(54);
    ASSERT_EQ(shop->GetEntries().count, 72);
    EXPECT_STREQ(TextOf(Item(CPointShopMenu::kLayoutName, "CultureShock_menu_L", "num_02")), "2");
    Press(0x200);
    // A page holds 50 cells, so turning it moves the cursor from 0 to 50.
    EXPECT_EQ(shop->GetCursor(), 50);
    EXPECT_STREQ(TextOf(Item(CPointShopMenu::kLayoutName, "CultureShock_menu_L", "num_01")), "2");
    // The second page shows 72 - 50 = 22 entries in cells 0 to 21, which makes item_22 the first
    // empty cell.
    CLayoutDialog* cell = LayoutFindSubDialog2(CPointShopMenu::kLayoutName, "CultureShock_menu_L", "item_22");
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->FindItem("item_00")->IsVisible());
}

TEST_F(ItemGridScreensTest, ThePresentChoosesAGiftableItemForTheCatAndShowsItsFriendship)
{
    CCatRecord* cat = CurrentCatRoster()->FindById(kCat);
    ASSERT_NE(cat, nullptr);
    cat->SetExperience(9999);
    // 213 is odd and may not be given, and 290 has no sort key. The other two are given in reverse
    // to show that keys 2 and 4 decide the order.
    for (int32_t item : {213, 204, 202, 290})
        Give(item, 2);
    UiValueSet(41, kCat);
    auto* present = Open<CPresentMenu>(37);
    EXPECT_EQ(Ids(present->GetEntries()), (std::vector<int32_t>{202, 204}));
    const char* panel = "CultureShock_R_under";
    EXPECT_STREQ(TextOf(Item(CPresentMenu::kLayoutName, panel, "Address_txt")), "Tama");
    EXPECT_STREQ(TextOf(Item(CPresentMenu::kLayoutName, panel, "num")), "9999");
    // Message 3 of group 20, the number stored at offset 14 of the cat's Character row.
    EXPECT_STREQ(TextOf(Item(CPresentMenu::kLayoutName, panel, "txt")), "Likes fish");
    EXPECT_TRUE(Item(CPresentMenu::kLayoutName, panel, "star_Icon_10")->IsVisible());
    float rect[4];
    Item(CPresentMenu::kLayoutName, panel, "Friend_gage")->GetRect(rect);
    EXPECT_FLOAT_EQ(rect[2] - rect[0], 188);
    EXPECT_FALSE(Item(CPresentMenu::kLayoutName, "CultureShock_menu_L", "Aroow_R")->IsVisible());

    // The second answer returns without a choice; the first chooses.
    Press(0x08);
    Press(0x10);
    ASSERT_TRUE(present->IsAsking());
    EXPECT_EQ(UiValueGet(32), 204);
    // Decides on the preselected second answer, so value 42 has to keep its 1234.
    Press(0x10);
    EXPECT_FALSE(present->IsAsking());
    EXPECT_EQ(UiValueGet(42), 1234);
    Press(0x10);
    Press(0x01);
    Press(0x10);
    Press(0);
    EXPECT_TRUE(present->IsFinished());
    EXPECT_EQ(UiValueGet(42), 204);
    // Choosing only reports the item through value 42. The menu takes nothing out of the storage.
    EXPECT_EQ(Held(204), 2u);
    EXPECT_EQ(UiFlagGet(37), 0);
}

TEST_F(ItemGridScreensTest, ThePresentWithoutACatKeepsItsPanelAndCancelWritesMinusOne)
{
    struct Case
    {
        int32_t points;
        int32_t stars;
    };
    // The points on both sides of each step: 9998 gives 9 stars by whole thousands, but the tenth
    // star already comes at 9999, and 10000 adds no eleventh.
    for (const Case c : {Case{0, 0}, Case{999, 0}, Case{1000, 1}, Case{9998, 9}, Case{9999, 10}, Case{10000, 10}})
        EXPECT_EQ(CPresentMenu::StarCount(c.points), c.stars) << c.points;

    CCatRecord* cat = CurrentCatRoster()->FindById(kCat);
    ASSERT_NE(cat, nullptr);
    cat->SetExperience(10000);
    UiValueSet(41, kCat);
    Open<CPresentMenu>(37);
    float rect[4];
    Item(CPresentMenu::kLayoutName, "CultureShock_R_under", "Friend_gage")->GetRect(rect);
    // At 10000 points the gauge has no width, whereas the 9999 points of the test above give 188.
    EXPECT_FLOAT_EQ(rect[2] - rect[0], 0);
    // Nothing to give: decide buzzes, cancel writes -1.
    Press(0x10);
    EXPECT_EQ(UiValueGet(42), 1234);
    // The first menu is taken down by hand because the next Open replaces m_menu.
    m_menu->OnRemove();
    DeleteInHeap(m_menu);

    // With -1 in value 41 there is no cat, so the name stays empty, yet the menu still opens and
    // can be cancelled.
    UiValueSet(41, -1);
    auto* present = Open<CPresentMenu>(37);
    EXPECT_STREQ(TextOf(Item(CPresentMenu::kLayoutName, "CultureShock_R_under", "Address_txt")), "");
    Press(0x20);
    Press(0);
    EXPECT_TRUE(present->IsFinished());
    EXPECT_EQ(UiValueGet(42), -1);
}

}  // namespace
