#pragma once

#include "gamedata/items/ItemStackVector.h"

#include <cstdint>
#include <span>

// Item pools, by the flag bit that names them in an operation's flags.
enum ItemPoolFlag : uint32_t {
    kItemPoolWarehouse = 1,  // pool 1, 1000 stacks
    kItemPoolBox = 2,        // pool 2, 600 stacks: the default
    kItemPoolSpecial = 4,    // pool 4, 500 stacks: special items always land here
    kItemPoolTrade = 8,      // pool 8, 5 stacks: a trade offer; not saved
};

// Every item the player owns outside a quest, and the money. Each pool holds
// exactly its capacity of slots at all times (a free slot is an empty
// stack), so slot positions never move. Beside the pools: 50 per-kind added
// counters {today, total} (16-bit, wrapping), a counting switch and the
// money (0..999,999).
//
// Save form (8,616 bytes): compact records of pool 1 at 0, pool 2 at 4,000
// and pool 4 at 6,400; counters at 8,400; money at 8,600; 12 reserved bytes.
// System form (6,816 bytes, read only): pool 1 at 0, pool 2 slots 0..499 at
// 4,000, pool 4 slots 0..149 at 6,000, counters at 6,600, money at 6,800.
class CItemStorage
{
public:
    static constexpr uint32_t kPool1Size = 1000;
    static constexpr uint32_t kPool2Size = 600;
    static constexpr uint32_t kPool4Size = 500;
    static constexpr uint32_t kPool8Size = 5;
    static constexpr int32_t kKindCount = 50;
    static constexpr int32_t kMoneyMax = 999999;

    static constexpr uint32_t kPool1Offset = 0;
    static constexpr uint32_t kPool2Offset = kPool1Offset + kPool1Size * CItemStack::kCompactSize;
    static constexpr uint32_t kPool4Offset = kPool2Offset + kPool2Size * CItemStack::kCompactSize;
    static constexpr uint32_t kCountersOffset = kPool4Offset + kPool4Size * CItemStack::kCompactSize;
    static constexpr uint32_t kMoneyOffset = kCountersOffset + kKindCount * 4;
    static constexpr uint32_t kSaveSize = kMoneyOffset + 4 + 12;
    static_assert(kPool2Offset == 4000 && kPool4Offset == 6400 && kCountersOffset == 8400);
    static_assert(kMoneyOffset == 8600 && kSaveSize == 8616);

    static constexpr uint32_t kSystemPool2Slots = 500;
    static constexpr uint32_t kSystemPool4Slots = 150;
    static constexpr uint32_t kSystemPool2Offset = kPool1Size * CItemStack::kCompactSize;
    static constexpr uint32_t kSystemPool4Offset = kSystemPool2Offset + kSystemPool2Slots * CItemStack::kCompactSize;
    static constexpr uint32_t kSystemCountersOffset = kSystemPool4Offset + kSystemPool4Slots * CItemStack::kCompactSize;
    static constexpr uint32_t kSystemMoneyOffset = kSystemCountersOffset + kKindCount * 4;
    static constexpr uint32_t kSystemSize = kSystemMoneyOffset + 4 + 12;
    static_assert(kSystemPool4Offset == 6000 && kSystemCountersOffset == 6600 && kSystemSize == 6816);

    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;
    using SystemSource = std::span<const uint8_t, kSystemSize>;

    // Full empty pools, counting on, money 0.
    CItemStorage();

    // Boot and shutdown hooks of the root: nothing to do.
    void BootInit() {}
    void Shutdown() {}
    // Every pool back to its capacity of empty slots, counters and money 0.
    // The counting switch stays.
    void Reset();
    // The new-game state: Reset, then the start count of every ItemParam row
    // that has one added to pool 2.
    void ClearAll();

    static constexpr uint32_t GetSaveSize() { return kSaveSize; }
    static constexpr uint32_t GetSystemSize() { return kSystemSize; }
    void WriteSave(SaveDest destination) const;
    // Reset, then pools 1, 2, 4, counters and money as stored (counts are
    // not checked against the items' maximums; money is kept in range).
    void ReadSave(SaveSource source);
    // Without a reset: only the slots the form holds change.
    void ReadSystem(SystemSource source);

    // Today halves of the counters to 0 (the day change).
    void ClearTodayCounts();

    // Room left for the item: 0 without its row; pool 4 alone for a special
    // item, else pools 1, 2 and 8 as selected.
    uint32_t CountRoom(const CItemId& item, uint32_t flags) const;
    bool HasRoom(const CItemId& item, uint32_t n, uint32_t flags) const { return CountRoom(item, flags) >= n; }
    // Sum of the selected pools' capacities.
    static uint32_t GetCapacity(uint32_t flags);
    // The slot at a flat index over the selected pools in the order 1, 2, 4,
    // 8; pool 2's first slot when the index is past them.
    CItemStack& GetStackAt(uint32_t index, uint32_t flags);
    // Takes n from the slot at index (no fallback): false, nothing changed,
    // past the selected pools or when the slot holds fewer than n.
    bool RemoveAt(uint32_t index, uint32_t n, uint32_t flags);
    // Every slot of the selected pools emptied.
    void ClearPools(uint32_t flags);
    // Every slot of the selected pools copied from source's.
    void CopyPools(const CItemStorage& source, uint32_t flags);

    // Counter halves of kinds 0..49; 0 for other kinds.
    uint32_t GetTodayCount(int32_t kind) const;
    uint32_t GetTotalCount(int32_t kind) const;
    void DisableCounting() { m_countingEnabled = 0; }
    void EnableCounting() { m_countingEnabled = 1; }
    bool IsCountingEnabled() const { return m_countingEnabled != 0; }

    int32_t GetMoney() const { return m_money; }
    // Clamped to 0..999,999; then the money medal is tested.
    void SetMoney(int64_t value);
    // False for a negative amount; the clamp absorbs any excess.
    bool AddMoney(int64_t amount);
    // False for a negative amount or one above the money.
    bool SpendMoney(int64_t amount);

    // The item-group tests by row (false without one) or by number.
    static bool IsSpecialItem(const CParamRowView& row);
    static bool IsSpecialA(const CParamRowView& row);
    static bool IsSpecialB(const CParamRowView& row);
    static bool IsSpecialC(const CParamRowView& row);
    static bool IsDecoration(const CParamRowView& row);
    // The ItemParam row's item kind byte.
    static int32_t KindOf(const CParamRowView& row);
    static bool IsSpecialA(int32_t itemNumber) { return IsSpecialA(ItemParamRow(itemNumber)); }
    static bool IsSpecialB(int32_t itemNumber) { return IsSpecialB(ItemParamRow(itemNumber)); }
    static bool IsSpecialC(int32_t itemNumber) { return IsSpecialC(ItemParamRow(itemNumber)); }
    static bool IsDecoration(int32_t itemNumber) { return IsDecoration(ItemParamRow(itemNumber)); }

    // Slot access for the operations below and the screens.
    CFixedVector<CItemStack>* GetPool(uint32_t flagBit);
    const CFixedVector<CItemStack>* GetPool(uint32_t flagBit) const;

private:
    friend uint32_t ItemStorageCount(const CItemStorage&, const CItemId&, uint32_t);
    friend bool ItemStorageAdd(CItemStorage&, const CItemId&, uint32_t, uint32_t, bool);
    friend bool ItemStorageRemove(CItemStorage&, const CItemId&, uint32_t, uint32_t);

    void CountAdded(const CParamRowView& row, uint32_t amount);

    CItemStackVector<kPool1Size> m_pool1;
    CItemStackVector<kPool2Size> m_pool2;
    CItemStackVector<kPool4Size> m_pool4;
    CItemStackVector<kPool8Size> m_pool8;
    uint16_t m_today[kKindCount] = {};
    uint16_t m_total[kKindCount] = {};
    uint8_t m_countingEnabled = 1;
    int32_t m_money = 0;
};

// Sum of the slots holding item (item bytes equal) over the selected pools.
uint32_t ItemStorageCount(const CItemStorage& storage, const CItemId& item, uint32_t flags);
// Adds n of item. False without an ItemParam row. A decoration goes to the
// current village's decoration set (true, nothing stored); another special
// item to pool 4 whatever the flags (true even when not all fitted); an
// ordinary item to pools 1, 2, 8 as selected (true when all fitted).
bool ItemStorageAdd(CItemStorage& storage, const CItemId& item, uint32_t n, uint32_t flags, bool notify);
// Takes n of item from the earliest slots of the earliest selected pools;
// false, nothing changed, when they hold fewer.
bool ItemStorageRemove(CItemStorage& storage, const CItemId& item, uint32_t n, uint32_t flags);
// Everything pool 4 of the game data's storage holds of the item removed;
// false without game data.
bool RemoveAllFromPool4(int32_t itemNumber);
