/*
 * Checks how the warehouse menu moves item stacks between the box and the warehouse: moves go to a
 * working copy, and the game's storage takes them over when cancel closes the menu. The fixture
 * builds an item table and boots a new game; Give fills the pools before Open, Press runs one menu
 * update per button, and Count compares Copy with Storage. Flag 38 keeps the menu open, and flag
 * 39 tells the two ways of closing apart.
 */
#include "screens/village/VillageWarehouseMenu.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataTestParams.h"
#include "gamedata/items/ItemStorage.h"
#include "menu/MenuItemPanel.h"
#include "menu/MenuTestSupport.h"
#include "menu/MenuValueBox.h"

#include <fstream>
#include <sstream>

namespace {

using menutest::TestPad;

constexpr float kDt = 1.0f / 30;
constexpr uint32_t kTriangle = 0x40, kSquare = 0x80;

std::string ReadSource(const char* name)
{
    // A file that cannot be opened gives an empty string and no error here.
    std::ifstream in(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sample disc's "Layout_Warehouse_menu" over items 200..299 (stacks of
// 99, sort key 1000 - id), on a new game.
class VillageWarehouseMenuTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        menutest::MenuTest::SetUp();
        RegisterLayout("System", "System.drb", 0, ReadSource("System.drb.txt"));
        RegisterLayout("Village", "Village.drb", 1, ReadSource("Village.drb.txt"));
        LoadMessages(5, {{6034, "Warehouse full"}, {6035, "Bag full"}});
        m_params.Create();
        // The lists show lower sort keys first, so of two items the higher id leads: 201 has 799
        // and comes before 200 with 800.
        CParamWriter items;
        for (uint32_t id = 200; id < 300; ++id)
            items.AddRow(id, CParamRowBuilder(140).U8(123, 99).S32(128, 1000 - static_cast<int32_t>(id)).Bytes());
        m_params.Attach(7, items);
        ASSERT_NE(CreateGameData(), nullptr);
        ASSERT_TRUE(GetGameData()->BootInit());
        menupad::SetRepeatReader([] { return TestPad::Get().repeat[menupad::kWindowLayer]; });
        // Starting from 9, a test can tell a flag that the menu cleared from one that it left
        // alone.
        UiFlagSet(39, 9);
    }
    void TearDown() override
    {
        // m_menu is null when a test stopped before Open. The menu goes first, while the game data
        // it works on still exists.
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
    static CItemStorage& Storage() { return GetGameData()->GetItemStorage(); }
    static void Give(int32_t item, uint32_t n, uint32_t pool)
    {
        ASSERT_TRUE(ItemStorageAdd(Storage(), CItemId(item), n, pool, false)) << item;
    }
    static uint32_t Count(const CItemStorage& storage, int32_t item, uint32_t pool)
    {
        return ItemStorageCount(storage, CItemId(item), pool);
    }
    // The fixture owns the menu and TearDown deletes it, so a test calls this once; a second call
    // would drop the first pointer. Flag 38 has to be 1 before the first update, as the menu
    // finishes when it finds the flag cleared.
    CVillageWarehouseMenu* Open()
    {
        UiFlagSet(38, 1);
        m_menu = NewInHeap<CVillageWarehouseMenu>(kHeapGameResource);
        m_menu->Update(kDt);
        return m_menu;
    }
    // The button counts as pressed and as repeating for one menu update and is then released. Ten
    // interface updates of 1/30 s follow, a third of a second in which the layouts can move on.
    void Press(uint32_t button)
    {
        TestPad::Get().pressed[menupad::kWindowLayer] = button;
        TestPad::Get().repeat[menupad::kWindowLayer] = button;
        m_menu->Update(kDt);
        TestPad::Get().Release();
        for (int32_t i = 0; i < 10; ++i)
            g_uiSystem->Update(kDt);
    }
    const CItemStorage& Copy() const { return m_menu->GetWorkingCopy(); }

    GameDataTestParams m_params;
    CVillageWarehouseMenu* m_menu = nullptr;
};

TEST_F(VillageWarehouseMenuTest, ACountedMoveStaysInTheCopyUntilCancelWritesItBack)
{
    Give(200, 5, kItemPoolBox);
    Give(201, 2, kItemPoolWarehouse);
    CVillageWarehouseMenu* menu = Open();
    ASSERT_NE(menu->GetList(0), nullptr);
    EXPECT_EQ(menu->CursorItem(0), 200);
    EXPECT_EQ(menu->CursorItem(1), 201);
    // The count starts at the whole stack; down one and decide moves four.
    Press(0x10);
    ASSERT_TRUE(menu->IsCounting());
    EXPECT_EQ(menu->GetCountBox()->GetValue(), 5);
    Press(0x04);
    Press(0x10);
    Press(0);
    EXPECT_FALSE(menu->IsCounting());
    EXPECT_EQ(Count(Copy(), 200, kItemPoolWarehouse), 4u);
    EXPECT_EQ(Count(Storage(), 200, kItemPoolWarehouse), 0u);
    // Triangle goes to the right list; its cursor still on 201.
    Press(kTriangle);
    EXPECT_EQ(menu->GetActiveList(), 1);
    Press(0x20);
    EXPECT_EQ(UiFlagGet(38), 0);
    EXPECT_EQ(UiFlagGet(39), 0);
    // Cancel stored the copy: 5 - 4 = 1 stays in the box, 4 are in the warehouse, and the 2 of 201
    // are as before.
    EXPECT_EQ(Count(Storage(), 200, kItemPoolWarehouse), 4u);
    EXPECT_EQ(Count(Storage(), 200, kItemPoolBox), 1u);
    EXPECT_EQ(Count(Storage(), 201, kItemPoolWarehouse), 2u);
}

TEST_F(VillageWarehouseMenuTest, AFullWarehouseClampsTheCountToItsRoomOrRefusesWithTheMessage)
{
    // 999 stacks of 99 and one of 97: two more of 202 fit, none of 203.
    Give(202, 999 * 99 + 97, kItemPoolWarehouse);
    Give(202, 10, kItemPoolBox);
    Give(203, 3, kItemPoolBox);
    CVillageWarehouseMenu* menu = Open();
    EXPECT_EQ(menu->CursorItem(0), 203);
    Press(0x10);
    Press(0x10);
    Press(0);
    // The presses that complete a move in the test above end in the message here, and the copy
    // keeps its 3.
    ASSERT_TRUE(menu->IsShowingMessage());
    EXPECT_EQ(Count(Copy(), 203, kItemPoolBox), 3u);
    Press(0x10);
    EXPECT_FALSE(menu->IsShowingMessage());
    Press(0x08);
    ASSERT_EQ(menu->CursorItem(0), 202);
    Press(0x10);
    Press(0x10);
    Press(0);
    // Of the 10 in the box 2 fit: 10 - 2 = 8 stay, and 98998 + 2 = 99000 fills the 1000 stacks of
    // 99.
    EXPECT_EQ(Count(Copy(), 202, kItemPoolBox), 8u);
    EXPECT_EQ(Count(Copy(), 202, kItemPoolWarehouse), 999u * 99 + 99);
}

TEST_F(VillageWarehouseMenuTest, TheMoveModeMovesOntoAnEmptyCellAndExchangesWithAStack)
{
    Give(200, 5, kItemPoolBox);
    Give(201, 7, kItemPoolBox);
    Give(210, 2, kItemPoolWarehouse);
    CVillageWarehouseMenu* menu = Open();
    // Square on 201 (the first cell), then decide on the empty second right cell.
    ASSERT_EQ(menu->CursorItem(0), 201);
    Press(kSquare);
    ASSERT_TRUE(menu->IsInMoveMode());
    EXPECT_EQ(menu->GetActiveList(), 1);
    // Triangle does nothing; cancel leaves the move mode only.
    Press(kTriangle);
    EXPECT_EQ(menu->GetActiveList(), 1);
    Press(0x20);
    EXPECT_FALSE(menu->IsInMoveMode());
    EXPECT_EQ(menu->GetActiveList(), 0);
    EXPECT_EQ(UiFlagGet(38), 1);

    Press(kSquare);
    Press(0x08);
    // An empty cell reads as -1; the warehouse holds just 210, in its first cell.
    ASSERT_EQ(menu->CursorItem(1), -1);
    Press(0x10);
    EXPECT_FALSE(menu->IsInMoveMode());
    EXPECT_EQ(menu->GetActiveList(), 0);
    EXPECT_EQ(Count(Copy(), 201, kItemPoolWarehouse), 7u);
    EXPECT_EQ(Count(Copy(), 201, kItemPoolBox), 0u);

    // Now 200 against 210: the stacks change sides whole.
    ASSERT_EQ(menu->CursorItem(0), 200);
    // With 201 gone the box list has closed up, which is why its first cell now gives 200.
    Press(kSquare);
    Press(0x04);
    ASSERT_EQ(menu->CursorItem(1), 210);
    Press(0x10);
    EXPECT_EQ(Count(Copy(), 200, kItemPoolWarehouse), 5u);
    EXPECT_EQ(Count(Copy(), 210, kItemPoolBox), 2u);
    EXPECT_EQ(Count(Copy(), 200, kItemPoolBox), 0u);
    EXPECT_EQ(Count(Copy(), 210, kItemPoolWarehouse), 0u);
}

TEST_F(VillageWarehouseMenuTest, AFlagClearedFromOutsideWritesNothingBack)
{
    Give(200, 5, kItemPoolBox);
    CVillageWarehouseMenu* menu = Open();
    Press(kSquare);
    Press(0x10);
    EXPECT_EQ(Count(Copy(), 200, kItemPoolWarehouse), 5u);
    UiFlagSet(38, 0);
    Press(0);
    EXPECT_TRUE(menu->IsFinished());
    // The exchange reached the copy but not the game: the 5 still lie in the box, and flag 39
    // keeps the 9 from SetUp.
    EXPECT_EQ(Count(Storage(), 200, kItemPoolBox), 5u);
    EXPECT_EQ(UiFlagGet(39), 9);
}

}  // namespace
