/*
 * Tests the item storage of a booted game: four pools of stacks, the money and the per-kind item
 * counters. The fixture attaches an item table with ordinary, special and decoration kinds and
 * boots a new game, which places the start items. Each rule is a free function run by one
 * parameterized test, so it gets a freshly booted storage and reaches it through the global game
 * data. Many cases clear pools and write slots directly to set up a layout, then go through the
 * add, remove, room or save calls and inspect the slots.
 */
#include "gamedata/items/ItemStorage.h"

#include "gamedata/VillageTestFixture.h"
#include "save/PlayerProfile.h"

#include <vector>

namespace {

constexpr int32_t kHerb = 100;      // ordinary, kind 0, maximum 99, 5 at a new game
constexpr int32_t kStone = 4801;    // kind 48 is ordinary, maximum 99
constexpr int32_t kKey = 2200;      // special A (kind 22), maximum 1
constexpr int32_t kCharm = 1900;    // special D (kind 19), maximum 9, 1 at a new game
constexpr int32_t kLantern = 3000;  // decoration (kind 30)
constexpr int32_t kUnknown = 7777;  // no row

CItemStorage& Storage() { return GetGameData()->GetItemStorage(); }
// Takes the flags before the index, the reverse of GetStackAt. With a single pool flag the index
// is the slot within that pool.
CItemStack& Slot(uint32_t flags, uint32_t index) { return Storage().GetStackAt(index, flags); }
uint32_t Count(int32_t item, uint32_t flags) { return ItemStorageCount(Storage(), CItemId(item), flags); }

class ItemStorageTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        CParamWriter items;
        AddItem(items, kHerb, 5, 0, 99);
        AddItem(items, kCharm, 1, 19, 9);
        AddItem(items, kKey, 0, 22, 1);
        AddItem(items, kLantern, 0, 30, 1);
        AddItem(items, kStone, 0, 48, 99);
        AddItem(items, 4500, 0, 48, 9);
        AddItem(items, 4501, 0, 48, 9);
        m_params.Attach(kItemKey, items);
        // Boot comes after the table is attached because the new game takes its start items from
        // these rows.
        Boot();
    }
};

// Kind 0 goes to the box and kind 19 to pool 4, though both are start items of the same table. The
// counters are kept by kind, and a kind outside their range, such as 50 or -1, reads as 0.
TEST_F(ItemStorageTest, NewGameHoldsTheStartCountsInPool2AndSpecialStartItemsInPool4)
{
    EXPECT_EQ(Count(kHerb, kItemPoolBox), 5u);
    EXPECT_EQ(Count(kCharm, kItemPoolSpecial), 1u);
    EXPECT_EQ(Count(kCharm, kItemPoolBox), 0u);
    EXPECT_EQ(Storage().GetTotalCount(0), 5u);
    EXPECT_EQ(Storage().GetTodayCount(19), 1u);
    EXPECT_EQ(Storage().GetTodayCount(50), 0u);
    EXPECT_EQ(Storage().GetTodayCount(-1), 0u);
    // The player's value is the number of the item added last; the charm's row follows the herb's,
    // and no later row has a start count.
    EXPECT_EQ(GetGameData()->GetPlayerAt(0)->GetValue20(), kCharm);
    // The pools always hold their full number of stacks, so Count is the capacity and an empty
    // slot is a stack with count 0.
    for (uint32_t flags : {1u, 2u, 4u, 8u})
        EXPECT_EQ(Storage().GetPool(flags)->Count(), CItemStorage::GetCapacity(flags));
}

// One case per rule of the storage; each starts from the new game above.
struct StorageCase
{
    const char* name;
    // The function runs inside the test body, so its expectations count for the running case. It
    // must return void, because the ASSERT macros return from the function they stand in.
    void (*run)();
};

void PrintTo(const StorageCase& c, std::ostream* os) { *os << c.name; }

class ItemStorageCaseTest : public ItemStorageTest, public ::testing::WithParamInterface<StorageCase>
{};

TEST_P(ItemStorageCaseTest, Holds) { GetParam().run(); }

// The 100 units first bring slot 2 from 52 to 99, which takes 47, and the other 53 go to the empty
// slot 3.
void TopsUpThenFillsTheFirstEmptySlot()
{
    Storage().ClearPools(kItemPoolBox);
    Slot(kItemPoolBox, 0).Set(CItemId(kStone), 99);
    Slot(kItemPoolBox, 1).Set(CItemId(kStone), 99);
    Slot(kItemPoolBox, 2).Set(CItemId(kStone), 52);
    EXPECT_TRUE(ItemStorageAdd(Storage(), CItemId(kStone), 100, kItemPoolBox, true));
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(Slot(kItemPoolBox, i).GetCount(), i < 3 ? 99u : 53u) << i;
    // Stacks written directly through Set are not counted, so the total shows just the 100 units
    // that went through the add.
    EXPECT_EQ(Storage().GetTotalCount(48), 100u);
    EXPECT_EQ(GetGameData()->GetPlayerAt(0)->GetValue20(), kStone);
}

// Flags 15 select all four pools, so the zero count shows that the refused units were not put
// elsewhere either. Adding zero units succeeds, but an item without a row is refused.
void OrdinaryItemIntoPool4OnlyPlacesNothing()
{
    EXPECT_FALSE(ItemStorageAdd(Storage(), CItemId(kStone), 50, kItemPoolSpecial, true));
    EXPECT_EQ(Count(kStone, 15), 0u);
    EXPECT_TRUE(ItemStorageAdd(Storage(), CItemId(kStone), 0, kItemPoolBox, true));
    EXPECT_FALSE(ItemStorageAdd(Storage(), CItemId(kUnknown), 1, kItemPoolBox, true));
}

// The item's kind overrides the requested pool: kind 22 goes to pool 4 even when the warehouse is
// asked for. A caller therefore has to look in pool 4 for it, and cannot tell from the result
// alone whether it was placed.
void SpecialItemLandsInPool4WhateverTheFlags()
{
    EXPECT_TRUE(ItemStorageAdd(Storage(), CItemId(kKey), 1, kItemPoolWarehouse, true));
    EXPECT_EQ(Count(kKey, kItemPoolSpecial), 1u);
    EXPECT_EQ(Count(kKey, kItemPoolWarehouse), 0u);
    // A full pool 4 still reports the add as made.
    for (uint32_t i = 0; i < CItemStorage::kPool4Size; ++i)
        Slot(kItemPoolSpecial, i).Set(CItemId(kCharm), 9);
    EXPECT_TRUE(ItemStorageAdd(Storage(), CItemId(kKey), 1, kItemPoolWarehouse, true));
    EXPECT_EQ(Count(kKey, kItemPoolSpecial), 0u);
    // Room for a special item is measured in pool 4 as well, so the free slots of the box do not
    // help.
    EXPECT_EQ(Storage().CountRoom(CItemId(kKey), kItemPoolBox), 0u);
}

// The add succeeds without touching a pool or a counter; the item's number ends up in the
// decoration set of village 0.
void DecorationIsRegisteredNotStored()
{
    EXPECT_TRUE(ItemStorageAdd(Storage(), CItemId(kLantern), 3, kItemPoolBox, true));
    EXPECT_EQ(Count(kLantern, 15), 0u);
    EXPECT_EQ(Storage().GetTotalCount(30), 0u);
    EXPECT_TRUE(GetGameData()->GetVillage(0)->GetDecorationSet().Contains(kLantern));
}

// Item 4500 sets flag 890 and item 4501 sets flag 891, each without touching the other's flag.
void Items4500And4501MarkTheirVillageFlags()
{
    const CFlagBits& flags = GetGameData()->GetVillage(0)->GetProgress().GetFlags();
    EXPECT_FALSE(flags.Test(890));
    EXPECT_TRUE(ItemStorageAdd(Storage(), CItemId(4501), 1, kItemPoolBox, true));
    EXPECT_FALSE(flags.Test(890));
    EXPECT_TRUE(flags.Test(891));
    EXPECT_TRUE(ItemStorageAdd(Storage(), CItemId(4500), 2, kItemPoolBox, true));
    EXPECT_TRUE(flags.Test(890));
}

void RemovalTakesTheEarliestPoolsFirst()
{
    Storage().ClearPools(15);
    Slot(kItemPoolBox, 0).Set(CItemId(kHerb), 3);
    Slot(kItemPoolSpecial, 0).Set(CItemId(kHerb), 4);
    // Flags 6 select the box and pool 4, which hold 3 + 4 = 7 units. A request for 8 is refused
    // before anything is taken, so the count must still be 7. The request for 5 then takes 3 from
    // the box and 2 from pool 4.
    EXPECT_FALSE(ItemStorageRemove(Storage(), CItemId(kHerb), 8, 6));
    EXPECT_EQ(Count(kHerb, 6), 7u);
    EXPECT_TRUE(ItemStorageRemove(Storage(), CItemId(kHerb), 5, 6));
    EXPECT_EQ(Count(kHerb, kItemPoolBox), 0u);
    EXPECT_EQ(Count(kHerb, kItemPoolSpecial), 2u);
    // An emptied slot keeps its old item id, so code must test the count and not the id to find
    // free slots.
    EXPECT_EQ(Slot(kItemPoolBox, 0).GetItem().GetNumber(), kHerb);
}

// Removing 99 empties slot 0, then the 30 and 40 left are merged into one stack of 70. The merged
// stack stays in slot 1, the first one that still held units, and is not moved down to slot 0.
void RemovalCompactsTheStacksLeft()
{
    Storage().ClearPools(15);
    Slot(kItemPoolBox, 0).Set(CItemId(kStone), 99);
    Slot(kItemPoolBox, 1).Set(CItemId(kStone), 30);
    Slot(kItemPoolBox, 2).Set(CItemId(kStone), 40);
    EXPECT_TRUE(ItemStorageRemove(Storage(), CItemId(kStone), 99, kItemPoolBox));
    EXPECT_EQ(Slot(kItemPoolBox, 0).GetCount(), 0u);
    EXPECT_EQ(Slot(kItemPoolBox, 1).GetCount(), 70u);
    EXPECT_EQ(Slot(kItemPoolBox, 2).GetCount(), 0u);
    // With these flags the warehouse takes flat indices 0 to 999 and the box 1000 to 1599. Index
    // 601 is thus an empty warehouse slot, 1001 is box slot 1 with its 70 units, and 1600 is past
    // the end and refused even for zero units.
    EXPECT_TRUE(Storage().RemoveAt(601, 70, kItemPoolWarehouse | kItemPoolBox) == false);
    EXPECT_TRUE(Storage().RemoveAt(1001, 70, kItemPoolWarehouse | kItemPoolBox));
    EXPECT_FALSE(Storage().RemoveAt(1600, 0, kItemPoolWarehouse | kItemPoolBox));
}

// Pools are joined in the order of their flag bits. With flags 6 the box covers 0 to 599 and pool
// 4 covers 600 to 1099. An index past the end, or no flags at all, yields box slot 0, so a caller
// has to compare the index with GetCapacity to notice it.
void FlatIndexRunsThroughTheSelectedPools()
{
    EXPECT_EQ(&Storage().GetStackAt(600, 6), &Slot(kItemPoolSpecial, 0));
    EXPECT_EQ(&Storage().GetStackAt(599, 6), &(*Storage().GetPool(kItemPoolBox))[599]);
    EXPECT_EQ(&Storage().GetStackAt(1100, 6), &(*Storage().GetPool(kItemPoolBox))[0]);
    EXPECT_EQ(&Storage().GetStackAt(3, 0), &(*Storage().GetPool(kItemPoolBox))[0]);
    EXPECT_EQ(CItemStorage::GetCapacity(15), 2105u);
}

// Money is kept from 0 to 999999. Adding or setting too much clamps, while spending more than is
// held, or passing a negative amount, is refused and leaves the money as it was.
void MoneyStaysInRange()
{
    CItemStorage& storage = Storage();
    storage.SetMoney(999990);
    EXPECT_TRUE(storage.AddMoney(100));
    EXPECT_EQ(storage.GetMoney(), 999999);
    EXPECT_FALSE(storage.SpendMoney(1000000));
    EXPECT_FALSE(storage.AddMoney(-1));
    EXPECT_FALSE(storage.SpendMoney(-1));
    // An amount that would overflow 32 bits beside the money still clamps.
    EXPECT_TRUE(storage.AddMoney(INT32_MAX));
    EXPECT_EQ(storage.GetMoney(), 999999);
    EXPECT_TRUE(storage.SpendMoney(999999));
    EXPECT_EQ(storage.GetMoney(), 0);
    storage.SetMoney(-5);
    EXPECT_EQ(storage.GetMoney(), 0);
}

// Clearing today's counts leaves the totals alone, which is why the total still shows the 5 herbs
// of the new game. With counting off, the add itself still succeeds.
void CountingSwitchStopsTheCounters()
{
    Storage().ClearTodayCounts();
    Storage().DisableCounting();
    EXPECT_TRUE(ItemStorageAdd(Storage(), CItemId(kHerb), 2, kItemPoolBox, true));
    EXPECT_EQ(Storage().GetTodayCount(0), 0u);
    EXPECT_EQ(Storage().GetTotalCount(0), 5u);
    Storage().EnableCounting();
    EXPECT_TRUE(ItemStorageAdd(Storage(), CItemId(kHerb), 2, kItemPoolBox, true));
    EXPECT_EQ(Storage().GetTodayCount(0), 2u);
}

// The trade pool has 5 slots: the stack of 90 can take 9 more and the four empty ones 99 each, 405
// in all. Adding the pool 4 flag does not make room for a 406th stone, because ordinary items are
// not placed there.
void RoomCountsEmptySlotsAndTopUps()
{
    Storage().ClearPools(15);
    Slot(kItemPoolTrade, 0).Set(CItemId(kStone), 90);
    EXPECT_EQ(Storage().CountRoom(CItemId(kStone), kItemPoolTrade), 9u + 4u * 99u);
    EXPECT_TRUE(Storage().HasRoom(CItemId(kStone), 405, kItemPoolTrade));
    EXPECT_FALSE(Storage().HasRoom(CItemId(kStone), 406, kItemPoolTrade | kItemPoolSpecial));
    EXPECT_EQ(Storage().CountRoom(CItemId(kUnknown), 15), 0u);
}

void SavedPoolsComeBackAndPool8DoesNot()
{
    Slot(kItemPoolTrade, 2).Set(CItemId(kHerb), 4);
    Slot(kItemPoolWarehouse, 999).Set(CItemId(kStone), 77);
    Storage().SetMoney(4242);
    // The 0xEE fill makes any byte that WriteSave leaves out visible. The last 12 bytes are then
    // set to 0x77 to show that a read ignores them and that a later write stores zeros there.
    std::vector<uint8_t> form(CItemStorage::kSaveSize, 0xEE);
    Storage().WriteSave(CItemStorage::SaveDest(form.data(), form.size()));
    for (uint32_t i = CItemStorage::kSaveSize - 12; i < CItemStorage::kSaveSize; ++i)
        form[i] = 0x77;
    Storage().ClearPools(15);
    Storage().ReadSave(CItemStorage::SaveSource(form.data(), form.size()));
    EXPECT_EQ(Count(kHerb, kItemPoolTrade), 0u);
    EXPECT_EQ(Slot(kItemPoolWarehouse, 999).GetCount(), 77u);
    EXPECT_EQ(Count(kHerb, kItemPoolBox), 5u);
    EXPECT_EQ(Storage().GetMoney(), 4242);
    std::vector<uint8_t> again(CItemStorage::kSaveSize, 0xEE);
    Storage().WriteSave(CItemStorage::SaveDest(again.data(), again.size()));
    for (uint32_t i = CItemStorage::kSaveSize - 12; i < CItemStorage::kSaveSize; ++i)
        ASSERT_EQ(again[i], 0) << i;
    EXPECT_TRUE(std::equal(again.begin(), again.end() - 12, form.begin()));
}

// The system form has fewer box and pool 4 slots than the storage, so box slot 500 and pool 4 slot
// 150 keep their stacks. Slots the form does cover are overwritten, even by empty ones: the box
// loses its 5 herbs.
void SystemFormKeepsTheSlotsItLacks()
{
    Slot(kItemPoolBox, 500).Set(CItemId(kStone), 11);
    Slot(kItemPoolSpecial, 150).Set(CItemId(kCharm), 2);
    std::vector<uint8_t> form(CItemStorage::kSystemSize, 0);
    form[0] = 1;  // pool 1 slot 0: item 100, 9 of it
    form[2] = 9;
    form[CItemStorage::kSystemMoneyOffset] = 50;
    Storage().ReadSystem(CItemStorage::SystemSource(form.data(), form.size()));
    EXPECT_EQ(Slot(kItemPoolBox, 500).GetCount(), 11u);
    EXPECT_EQ(Slot(kItemPoolSpecial, 150).GetCount(), 2u);
    EXPECT_EQ(Count(kHerb, kItemPoolWarehouse), 9u);
    EXPECT_EQ(Count(kHerb, kItemPoolBox), 0u);
    EXPECT_EQ(Storage().GetMoney(), 50);
}

// 13 charms with a maximum of 9 need more than one stack, so the removal has to go on past the
// first match.
void RemoveAllFromPool4TakesEveryUnit()
{
    ASSERT_EQ(Count(kCharm, kItemPoolSpecial), 1u);
    EXPECT_TRUE(ItemStorageAdd(Storage(), CItemId(kCharm), 12, kItemPoolBox, true));
    EXPECT_EQ(Count(kCharm, kItemPoolSpecial), 13u);
    EXPECT_TRUE(RemoveAllFromPool4(kCharm));
    EXPECT_EQ(Count(kCharm, kItemPoolSpecial), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ItemStorageCaseTest,
    ::testing::Values(StorageCase{"TopsUpThenFillsTheFirstEmptySlot", TopsUpThenFillsTheFirstEmptySlot},
                      StorageCase{"OrdinaryItemIntoPool4OnlyPlacesNothing", OrdinaryItemIntoPool4OnlyPlacesNothing},
                      StorageCase{"SpecialItemLandsInPool4WhateverTheFlags", SpecialItemLandsInPool4WhateverTheFlags},
                      StorageCase{"DecorationIsRegisteredNotStored", DecorationIsRegisteredNotStored},
                      StorageCase{"Items4500And4501MarkTheirVillageFlags", Items4500And4501MarkTheirVillageFlags},
                      StorageCase{"RemovalTakesTheEarliestPoolsFirst", RemovalTakesTheEarliestPoolsFirst},
                      StorageCase{"RemovalCompactsTheStacksLeft", RemovalCompactsTheStacksLeft},
                      StorageCase{"FlatIndexRunsThroughTheSelectedPools", FlatIndexRunsThroughTheSelectedPools},
                      StorageCase{"MoneyStaysInRange", MoneyStaysInRange},
                      StorageCase{"CountingSwitchStopsTheCounters", CountingSwitchStopsTheCounters},
                      StorageCase{"RoomCountsEmptySlotsAndTopUps", RoomCountsEmptySlotsAndTopUps},
                      StorageCase{"SavedPoolsComeBackAndPool8DoesNot", SavedPoolsComeBackAndPool8DoesNot},
                      StorageCase{"SystemFormKeepsTheSlotsItLacks", SystemFormKeepsTheSlotsItLacks},
                      StorageCase{"RemoveAllFromPool4TakesEveryUnit", RemoveAllFromPool4TakesEveryUnit}),
    [](const ::testing::TestParamInfo<StorageCase>& info) { return std::string(info.param.name); });

}  // namespace
