/*
 * Exercises the item list screens that look, choose and fill the gift box, together with the
 * record builders for shop and present items and the message sent when the gift list closes. The
 * screens share one protocol: flag 44 keeps a screen open, and flag 45 and value 55 carry its
 * result. The base fixture primes those two with 9 and 1234 to expose a write. One derived fixture
 * adds shared play with a partner, and another changes the layout text before it is registered.
 */
#include "screens/village/GiftItemListMenu.h"
#include "screens/village/ItemChooseListMenu.h"
#include "screens/village/ItemViewListMenu.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataTestParams.h"
#include "gamedata/items/ItemStorage.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuItemPanel.h"
#include "menu/MenuTestSupport.h"
#include "menu/MenuValueBox.h"
#include "foundation/util/LittleEndian.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetMessageChannel.h"
#include "sound/SePlayer.h"

#include <fstream>
#include <sstream>

namespace {

using menutest::TestPad;

constexpr float kDt = 1.0f / 30;

// Yields an empty string if the file cannot be opened. The caller gets its own copy, which
// ItemListMissingCountTest edits before registering it.
std::string ReadSource(const char* name)
{
    std::ifstream in(std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sample disc's "Layout_Item" over items 200..299 (sort key 1000 - id,
// 297 unsorted; 290..299 cannot be given; even ids priced, every third a
// present), on a new game.
class ItemListMenuTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        menutest::MenuTest::SetUp();
        // VillageSource is virtual and called from SetUp rather than a constructor, so a derived
        // fixture's version is the one used here.
        RegisterLayout("Village", "Village.drb", 1, VillageSource());
        LoadMessages(5, {{6042, "No room"}});
        m_params.Create();
        CParamWriter items;
        // Item 204, for example, gets icon 204 % 20 = 4, price 10, the present flag (204 is a
        // multiple of 3), the givable flag and sort key 796. It is also the one row with the byte
        // at offset 63 set, which the record test reads back as its heart.
        for (uint32_t id = 200; id < 300; ++id)
            items.AddRow(id, CParamRowBuilder(140)
                                 .S32(16, static_cast<int32_t>(id % 20))
                                 .S32(44, id % 2 == 0 ? 10 : -1)
                                 .U8(48, id % 3 == 0 ? 1 : 0)
                                 .U8(49, id < 290 ? 1 : 0)
                                 .U8(63, id == 204 ? 1 : 0)
                                 .U8(123, 99)
                                 .S32(128, id == 297 ? -1 : 1000 - static_cast<int32_t>(id))
                                 .Bytes());
        m_params.Attach(7, items);
        ASSERT_NE(CreateGameData(), nullptr);
        ASSERT_TRUE(GetGameData()->BootInit());
        menupad::SetRepeatReader([] { return TestPad::Get().repeat[menupad::kWindowLayer]; });
        // Neither number is a result the screens write: flag 45 ends as 0 or 1, and value 55 as an
        // item id or -1. Reading 1234 or 9 back means that the screen left it alone.
        UiValueSet(55, 1234);
        UiFlagSet(45, 9);
    }
    void TearDown() override
    {
        // The screen is removed before the game data and the tables it was opened on are
        // destroyed.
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
    virtual std::string VillageSource() { return ReadSource("Village.drb.txt"); }
    static CItemStorage& Storage() { return GetGameData()->GetItemStorage(); }
    static void Give(int32_t item, uint32_t n, uint32_t pool = kItemPoolBox)
    {
        ASSERT_TRUE(ItemStorageAdd(Storage(), CItemId(item), n, pool, false)) << item;
    }
    // Raises flag 44 first, since a screen that finds it cleared ends itself. The single update
    // makes the lists ready to read. The new screen replaces m_menu, so an earlier one has to be
    // freed beforehand.
    template <typename Menu>
    Menu* Open()
    {
        UiFlagSet(44, 1);
        auto* menu = NewInHeap<Menu>(kHeapGameResource);
        m_menu = menu;
        m_menu->Update(kDt);
        return menu;
    }
    // The screen is updated once with the button down. The UI system then runs ten more updates
    // with the pad released, so layout changes can settle without the press counting twice.
    void Press(uint32_t button)
    {
        TestPad::Get().pressed[menupad::kWindowLayer] = button;
        TestPad::Get().repeat[menupad::kWindowLayer] = button;
        m_menu->Update(kDt);
        TestPad::Get().Release();
        for (int32_t i = 0; i < 10; ++i)
            g_uiSystem->Update(kDt);
    }
    // Mind the pool names: the gift box is kItemPoolTrade, while kItemPoolBox is the pool it is
    // filled from, called pool 2 in the comments below.
    static uint32_t Boxed(int32_t item) { return ItemStorageCount(Storage(), CItemId(item), kItemPoolTrade); }
    static uint32_t Held(int32_t item) { return ItemStorageCount(Storage(), CItemId(item), kItemPoolBox); }

    GameDataTestParams m_params;
    CItemListMenu* m_menu = nullptr;
};

TEST_F(ItemListMenuTest, TheViewListOnlyLooksAndCancelClosesWithoutAChoice)
{
    Give(200, 3, kItemPoolWarehouse);
    Give(201, 4);
    // Value 57 selects the pool to view. The list of one, showing 200, proves that 201 from the
    // other pool is left out.
    UiValueSet(57, kItemPoolWarehouse);
    CItemViewListMenu* menu = Open<CItemViewListMenu>();
    ASSERT_TRUE(menu->IsCounting() == false);
    ASSERT_NE(menu->GetList(0), nullptr);
    EXPECT_EQ(menu->GetList(0)->GetCount(), 1);
    EXPECT_EQ(menu->CursorItem(), 200);
    EXPECT_FALSE(menu->GetList(1)->IsVisible());
    Press(0x10);
    EXPECT_EQ(UiFlagGet(44), 1);
    EXPECT_FALSE(menu->IsCounting());
    Press(0x20);
    EXPECT_EQ(UiFlagGet(44), 0);
    // Cancelling sets flag 45 to 0 but leaves value 55 alone, unlike the choose list, which writes
    // -1.
    EXPECT_EQ(UiFlagGet(45), 0);
    EXPECT_EQ(UiValueGet(55), 1234);
}

TEST_F(ItemListMenuTest, TheChooseListReturnsTheCursorsItemAndIgnoresEmptyCells)
{
    for (int32_t item = 200; item < 205; ++item)
        Give(item, 1);
    CItemChooseListMenu* menu = Open<CItemChooseListMenu>();
    ASSERT_NE(menu->GetList(0), nullptr);
    // Highest id first; then down a row onto an empty cell.
    EXPECT_EQ(menu->CursorItem(), 204);
    // The five items fill part of the first row, so the cell below the cursor is empty and reads
    // as -1. Deciding there has to leave the screen open.
    Press(0x02);
    EXPECT_EQ(menu->CursorItem(), -1);
    Press(0x10);
    EXPECT_EQ(UiFlagGet(44), 1);
    Press(0x01);
    Press(0x08);
    EXPECT_EQ(menu->CursorItem(), 203);
    // The play count keeps running, so it is compared with its state just before the decision.
    const int32_t sounds = GetSePlayCount();
    Press(0x10);
    EXPECT_EQ(UiValueGet(55), 203);
    EXPECT_EQ(UiFlagGet(45), 1);
    EXPECT_EQ(UiFlagGet(44), 0);
    EXPECT_GT(GetSePlayCount(), sounds);

    // Cancel writes -1.
    DeleteInHeap(m_menu);
    // Open replaces m_menu, which is why the first screen is freed beforehand.
    Open<CItemChooseListMenu>();
    Press(0x20);
    EXPECT_EQ(UiValueGet(55), -1);
    EXPECT_EQ(UiFlagGet(45), 0);
}

TEST_F(ItemListMenuTest, AFlagClearedFromOutsideEndsTheScreenSilently)
{
    Give(200, 1);
    CItemChooseListMenu* menu = Open<CItemChooseListMenu>();
    UiFlagSet(44, 0);
    // An idle update is enough for the screen to notice the cleared flag. It finishes without
    // writing a result, so the 9 and the 1234 survive.
    Press(0);
    EXPECT_TRUE(menu->IsFinished());
    EXPECT_EQ(UiFlagGet(45), 9);
    EXPECT_EQ(UiValueGet(55), 1234);
}

TEST_F(ItemListMenuTest, TheGiftBoxCountIsTheItemsNewTotalInTheBox)
{
    Give(210, 9);
    Give(220, 2);
    Give(295, 4);  // cannot be given: not listed
    Give(210, 3, kItemPoolTrade);
    CGiftItemListMenu* menu = Open<CGiftItemListMenu>();
    CMenuItemPanel* left = menu->GetList(0);
    ASSERT_NE(left, nullptr);
    // The left list shows 220 and 210 from pool 2, higher id first. The right list shows the one
    // stack already boxed.
    EXPECT_EQ(left->GetCount(), 2);
    EXPECT_EQ(menu->GetList(1)->GetCount(), 1);
    EXPECT_TRUE(menu->GetList(1)->IsVisible());
    EXPECT_EQ(menu->CursorItem(), 220);
    Press(0x08);
    ASSERT_EQ(menu->CursorItem(), 210);

    // Three boxed: the entry starts at 3 and offers at most 5.
    Press(0x10);
    ASSERT_TRUE(menu->IsCounting());
    CMenuValueBox* box = menu->GetCountBox();
    // On the left side the number is the total the box should hold, not the amount to add, so it
    // starts at the 3 already there.
    EXPECT_EQ(box->GetValue(), 3);
    EXPECT_EQ(box->GetMaximum(), 5);
    EXPECT_TRUE(box->IsVisible());
    // Down from 3 clamps at 1; decide moves two back to pool 2.
    Press(0x02);
    EXPECT_EQ(box->GetValue(), 1);
    Press(0x10);
    Press(0);
    EXPECT_FALSE(menu->IsCounting());
    // Setting the total from 3 to 1 returns two: pool 2 goes from 9 to 11.
    EXPECT_EQ(Boxed(210), 1u);
    EXPECT_EQ(Held(210), 11u);
    EXPECT_FALSE(box->IsVisible());

    // Up to the maximum: four more go into the box.
    Press(0x10);
    EXPECT_EQ(box->GetValue(), 1);
    Press(0x01);
    EXPECT_EQ(box->GetValue(), 5);
    Press(0x10);
    Press(0);
    EXPECT_EQ(Boxed(210), 5u);
    // The box rises from 1 to 5, and the four come out of pool 2: 11 - 4 = 7.
    EXPECT_EQ(Held(210), 7u);

    // From the box's side the count goes back to pool 2.
    Press(0x40);
    EXPECT_EQ(menu->GetActiveList(), 1);
    EXPECT_EQ(menu->CursorItem(), 210);
    Press(0x10);
    // On the box's side the number is the amount to take out, so it starts at 1 although 5 are
    // boxed. One step makes it 2, leaving 5 - 2 = 3 in the box and 7 + 2 = 9 in pool 2.
    EXPECT_EQ(box->GetValue(), 1);
    Press(0x08);
    Press(0x10);
    Press(0);
    EXPECT_EQ(Boxed(210), 3u);
    EXPECT_EQ(Held(210), 9u);
    // Moves never create or lose items: 9 held and 3 boxed at the start still add up to 12.
    EXPECT_EQ(Held(210) + Boxed(210), 12u);

    // Cancel leaves the count entry, then the screen.
    Press(0x10);
    Press(0x20);
    EXPECT_FALSE(menu->IsCounting());
    Press(0x20);
    EXPECT_EQ(UiFlagGet(44), 0);
    EXPECT_EQ(UiFlagGet(45), 0);
}

TEST_F(ItemListMenuTest, ACountThatCannotMoveIsRefusedWithTheMessage)
{
    // The box's other four stacks are full of other items.
    Give(230, 2);
    // The box has five stacks, and items 240 to 244 take one each, so 230 finds no free stack and
    // none of its own to join.
    for (int32_t item = 240; item < 245; ++item)
        Give(item, 1, kItemPoolTrade);
    ASSERT_EQ(Boxed(244), 1u);
    CGiftItemListMenu* menu = Open<CGiftItemListMenu>();
    // The walk also stops on an empty cell, so a missing 230 fails the assert below instead of
    // looping forever.
    while (menu->CursorItem() != 230 && menu->CursorItem() != -1)
        Press(0x08);
    ASSERT_EQ(menu->CursorItem(), 230);
    Press(0x10);
    Press(0x10);
    Press(0);
    EXPECT_TRUE(menu->IsShowingMessage());
    // The refusal comes before anything moves, so both pools keep their counts.
    EXPECT_EQ(Held(230), 2u);
    EXPECT_EQ(Boxed(230), 0u);
}

TEST_F(ItemListMenuTest, AShrunkListKeepsItsPageWithTheCursorOnItsLastItem)
{
    // 60 givable stacks of one each: page 2 holds ten.
    for (int32_t item = 200; item < 260; ++item)
        Give(item, 1);
    Give(201, 1, kItemPoolTrade);
    CGiftItemListMenu* menu = Open<CGiftItemListMenu>();
    CMenuItemPanel* left = menu->GetList(0);
    // Pages hold 50 cells, so this lands on index 50. Nine steps then reach 59, where the highest
    // sort key puts the lowest id, 200.
    Press(0x200);
    EXPECT_EQ(left->GetPage(), 1);
    for (int32_t i = 0; i < 9; ++i)
        Press(0x08);
    EXPECT_EQ(left->GetCursor(), 59);
    ASSERT_EQ(menu->CursorItem(), 200);
    // Box the last item's one: the list shrinks to 59.
    Press(0x10);
    Press(0x10);
    Press(0);
    // Boxing the single 200 removes its whole stack. Indexes 0 to 58 remain, so the cursor drops
    // from 59 to 58, still on the second page, onto 201.
    EXPECT_EQ(left->GetCount(), 59);
    EXPECT_EQ(left->GetPage(), 1);
    EXPECT_EQ(left->GetCursor(), 58);
    EXPECT_EQ(menu->CursorItem(), 201);
}

TEST_F(ItemListMenuTest, ShopAndPresentRecordsTakeSortedStacksOfPoolTwoInStorageOrder)
{
    for (const int32_t item : {206, 297, 204, 205, 201})
        Give(item, 2);
    // 208 is priced and sorted like 206, so its pool alone keeps it out of the records.
    Give(208, 1, kItemPoolWarehouse);
    CShopItemRecordList list;
    BuildShopItemRecords(list, false);
    // Priced and sorted: 206, 204 (297 has no sort key, 205 and 201 no price).
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.records[0].itemId, 206);
    EXPECT_EQ(list.records[0].storageIndex, 0);
    EXPECT_EQ(list.records[1].itemId, 204);
    // The index counts storage stacks, including those left out: 206 is at 0, the skipped 297 at 1
    // and 204 at 2.
    EXPECT_EQ(list.records[1].storageIndex, 2);
    EXPECT_EQ(list.records[1].iconIndex, 4);
    EXPECT_EQ(list.records[1].heart, 1);
    EXPECT_EQ(list.records[1].sortKey, 796);
    BuildShopItemRecords(list, true);
    // With true, items without a price are listed too, which adds 205 and 201. 297 still lacks a
    // sort key and stays out.
    EXPECT_EQ(list.count, 4);
    // Presents: every third id (297 is unsorted).
    BuildPresentItemRecords(list);
    // The same list is filled again, so a builder has to replace the old records: four before, two
    // now.
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.records[0].itemId, 204);
    EXPECT_EQ(list.records[1].itemId, 201);
}

// Closing the gift list writes the box into the member channel's gift box
// and, while a gift is requested with its partner present, sends it as
// type 22: five {s16 category, s16 index, s32 count} entries in box order
// (the list's order: sort key 1000 - id).
struct GiftBoxCase
{
    const char* name;
    // Pairs of item id and count, put into the gift box before the list opens.
    std::vector<std::pair<int32_t, uint32_t>> boxed;
    bool requested;
    int32_t partner;  // the gift sequence's member slot
    // Category, index and count per entry. Rows a case leaves out are zero, the content expected
    // of unused entries.
    int32_t expected[5][3];
    bool sent;
};

// Adds shared play to the list fixture: one connected member in slot 2 whom the gift can reach.
class GiftBoxTest : public ItemListMenuTest, public ::testing::WithParamInterface<GiftBoxCase>
{
protected:
    void SetUp() override
    {
        ItemListMenuTest::SetUp();
        m_partner.slot = 2;
        m_partner.connected = true;
        // The ad hoc state is global, so it is reset before use and again in TearDown. The second
        // reset also drops the pointer to m_partner before the fixture is destroyed.
        AdhocLocal() = {};
        AdhocLocal().members[0] = &m_partner;
        AdhocLocal().hasParty = true;
        AdhocLocal().multiplayerActive = true;
        // The test expects an exact number of sent messages, so entries of earlier tests must not
        // remain in the log.
        NetClearChannelLogs();
    }
    void TearDown() override
    {
        NetClearChannelLogs();
        AdhocLocal() = {};
        ItemListMenuTest::TearDown();
    }

    CNetMember m_partner;
};

TEST_P(GiftBoxTest, ClosingWritesTheBoxAndSendsItToThePartner)
{
    const GiftBoxCase& c = GetParam();
    for (const auto& [item, count] : c.boxed)
        Give(item, count, kItemPoolTrade);
    AdhocLocal().giftRequested = c.requested ? 1 : 0;
    AdhocLocal().giftSequencePartner = c.partner;
    // Yesterday's box leaves nothing behind.
    NetGetMemberChannel()->LocalGiftBox().Set(4, 299, 9);
    Open<CGiftItemListMenu>();
    Press(0x20);
    ASSERT_EQ(UiFlagGet(44), 0);
    const CGiftBoxRecord& box = NetGetMemberChannel()->LocalGiftBox();
    uint8_t expected[CGiftBoxRecord::kSize] = {};
    // Builds the expected message next to the record check, 8 little-endian bytes per entry. Entry
    // 1 of TwoStacks, {2, 10, 3}, becomes 02 00 0A 00 03 00 00 00 at offset 8.
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(box.entries[i].category, c.expected[i][0]) << i;
        EXPECT_EQ(box.entries[i].index, c.expected[i][1]) << i;
        EXPECT_EQ(box.entries[i].count, c.expected[i][2]) << i;
        StoreLe16(expected + 8 * i, static_cast<uint16_t>(c.expected[i][0]));
        StoreLe16(expected + 8 * i + 2, static_cast<uint16_t>(c.expected[i][1]));
        StoreLe32(expected + 8 * i + 4, static_cast<uint32_t>(c.expected[i][2]));
    }
    const CNetMemberChannel* channel = NetGetMemberChannel();
    // The record is written in every case, but the message goes out only for a requested gift
    // whose partner is a present member.
    ASSERT_EQ(channel->GetSentCount(), c.sent ? 1 : 0);
    if (!c.sent)
        return;
    const CNetMessageChannel::Sent sent = channel->GetSent(0);
    EXPECT_EQ(sent.toSlot, 2);
    EXPECT_EQ(sent.type, 22);
    ASSERT_EQ(sent.size, 40u);
    EXPECT_EQ(std::vector<uint8_t>(sent.data, sent.data + 40), std::vector<uint8_t>(expected, expected + 40));
}

// Items appear as category 2 with index id - 200, and a higher id comes first: 255 (key 745)
// precedes 210 (key 790). An empty box is still sent, as five zero entries. Partner 3 matches no
// member, since the only one has slot 2, so that box stays here.
INSTANTIATE_TEST_SUITE_P(
    Boxes, GiftBoxTest,
    ::testing::Values(GiftBoxCase{"TwoStacks", {{210, 3}, {255, 1}}, true, 2, {{2, 55, 1}, {2, 10, 3}}, true},
                      GiftBoxCase{"AFullBox",
                                  {{201, 1}, {202, 2}, {203, 3}, {204, 4}, {289, 99}},
                                  true,
                                  2,
                                  {{2, 89, 99}, {2, 4, 4}, {2, 3, 3}, {2, 2, 2}, {2, 1, 1}},
                                  true},
                      GiftBoxCase{"AnEmptyBoxStillGoes", {}, true, 2, {}, true},
                      GiftBoxCase{"NoGiftRequestedKeepsItHere", {{230, 5}}, false, 2, {{2, 30, 5}}, false},
                      GiftBoxCase{"NoPartnerMemberKeepsItHere", {{230, 5}}, true, 3, {{2, 30, 5}}, false}),
    [](const ::testing::TestParamInfo<GiftBoxCase>& info) { return std::string(info.param.name); });

TEST_F(ItemListMenuTest, OutsideSharedPlayTheClosedGiftListWritesNoBox)
{
    Give(210, 2, kItemPoolTrade);
    Open<CGiftItemListMenu>();
    Press(0x20);
    EXPECT_EQ(UiFlagGet(44), 0);
    EXPECT_EQ(NetGetMemberChannel(), nullptr);
    // The member channel can be had only while multiplayer is active, so it is switched on just to
    // look at the box, and off again because this fixture does not reset the ad hoc state.
    AdhocLocal().multiplayerActive = true;
    EXPECT_EQ(NetGetMemberChannel()->LocalGiftBox().entries[0].count, 0);
    AdhocLocal().multiplayerActive = false;
}

class ItemListMissingCountTest : public ItemListMenuTest
{
protected:
    std::string VillageSource() override
    {
        std::string source = ReadSource("Village.drb.txt");
        const size_t at = source.find("item Item_Number2");
        // EXPECT is used because a fatal ASSERT returns no value and cannot stand in a function
        // that returns a string.
        EXPECT_NE(at, std::string::npos);
        // The old and new names are both 17 characters long, so the rest of the layout text keeps
        // its position.
        source.replace(at, 17, "item Item_Numbr_2");
        return source;
    }
};

TEST_F(ItemListMissingCountTest, ALayoutWithoutTheCountEntryClosesAtOnce)
{
    CItemChooseListMenu* menu = Open<CItemChooseListMenu>();
    // The first update inside Open already ends the screen, with the same result as a cancel: flag
    // 45 at 0 and value 55 at -1.
    EXPECT_TRUE(menu->IsFinished());
    EXPECT_EQ(UiFlagGet(44), 0);
    EXPECT_EQ(UiFlagGet(45), 0);
    EXPECT_EQ(UiValueGet(55), -1);
}

}  // namespace
