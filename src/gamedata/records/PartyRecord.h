#pragma once

#include "gamedata/SortedMap.h"
#include "gamedata/items/ItemStack.h"

#include <cstdint>

class CItemStorage;

// One cat of the departing party, the 6-byte unit the party table is copied
// in: the cat id (-1 no cat), its job points in bits 0-13 with the master
// flag in bit 14 and the certified flag in bit 15, its level and its
// workplace (255 none).
struct PartyEntry
{
    int16_t catId = -1;
    uint16_t pointBits = 0;
    uint8_t level = 0;
    uint8_t workplace = 255;

    bool operator==(const PartyEntry&) const = default;
};
static_assert(sizeof(PartyEntry) == 6);

// A growing list of item stacks with room for N. Adding tops up the stacks
// of the item first, then appends stacks of at most the item's maximum; an
// add that would need more stacks than the list has room for is refused
// whole, so nothing vanishes.
template <int32_t N>
class CItemStackList
{
public:
    static constexpr int32_t kCapacity = N;

    void Clear() { m_count = 0; }
    int32_t Count() const { return m_count; }
    bool IsFull() const { return m_count >= N; }
    // Null outside 0..count - 1.
    const CItemStack* At(int32_t index) const { return index >= 0 && index < m_count ? &m_stacks[index] : nullptr; }
    CItemStack* At(int32_t index) { return index >= 0 && index < m_count ? &m_stacks[index] : nullptr; }
    // The counts of the stacks holding the item.
    uint32_t CountOf(const CItemId& item) const;

    // False, nothing added, when the list is full, the item has no ItemParam
    // row for what must go into new stacks, or those stacks do not fit.
    bool Add(const CItemId& item, uint32_t n);
    // The collected list's add: top up, then one stack of the whole rest
    // (at most 255; a larger rest is refused with nothing added).
    bool AddWhole(const CItemId& item, uint32_t n);
    // Takes n from the item's stacks in list order; false, nothing taken,
    // when fewer are held or the list is empty. Emptied stacks stay.
    bool Remove(const CItemId& item, uint32_t n);

private:
    // What topping up the item's stacks would take of n.
    uint32_t RoomInStacks(const CItemId& item) const;
    void TopUp(const CItemId& item, uint32_t* n);

    CItemStack m_stacks[N];
    int32_t m_count = 0;
};

// The outing being prepared: the party table of 24 entries (player x 6 +
// slot), the taken quest (a Quest.param row id, -1 none) and the two quest
// values drawn when it was taken, and the items prepared for the outing.
// Never saved.
class CPartyStock
{
public:
    static constexpr int32_t kEntryCount = 24;
    static constexpr int32_t kItemRoom = 600;

    CPartyStock() { ClearPartyEntries(); }
    virtual ~CPartyStock() { ClearPartyEntries(); }

    // No quest, both values 0, every entry without a cat, no items.
    void ClearPartyEntries();

    bool AddPrepared(const CItemId& item, uint32_t n) { return m_items.Add(item, n); }
    int32_t GetItemCount() const { return m_items.Count(); }
    // Null outside 0..count - 1.
    const CItemStack* ItemAt(int32_t index) const { return m_items.At(index); }

    // False, nothing stored, for an index outside 0..23.
    bool SetPartyEntry(int32_t index, const PartyEntry& entry);
    // Null outside 0..23.
    const PartyEntry* PartyEntryAt(int32_t index) const;

    int32_t GetQuestId() const { return m_questId; }
    void SetQuestId(int32_t id) { m_questId = id; }
    int32_t GetQuestValueA() const { return m_questValueA; }
    int32_t GetQuestValueB() const { return m_questValueB; }
    void SetQuestValues(int32_t a, int32_t b)
    {
        m_questValueA = a;
        m_questValueB = b;
    }

private:
    CItemStackList<kItemRoom> m_items;
    PartyEntry m_entries[kEntryCount];
    int32_t m_questId = -1;
    int32_t m_questValueA = 0;
    int32_t m_questValueB = 0;
};

// What the party carries and collects in the quest field, the gauge of its
// carried load, and working copies of the culture-shock points and bit
// tables while the field runs.
class CPartyBag
{
public:
    static constexpr int32_t kCarriedRoom = 600;
    static constexpr int32_t kCollectedRoom = 48;
    static constexpr int32_t kFullGauge = 24;
    static constexpr int32_t kBitTableCount = 9;
    static constexpr int32_t kBitsPerTable = 10000;
    static constexpr uint32_t kBitTableBytes = kBitsPerTable / 8;
    static constexpr int32_t kPreparedTables = 4;
    static constexpr int32_t kMaxPoints = 999999;
    static constexpr int32_t kConsumables[3] = {4800, 4801, 4802};

    CPartyBag() { Reset(); }
    virtual ~CPartyBag() { Reset(); }
    CPartyBag(const CPartyBag&) = delete;
    CPartyBag& operator=(const CPartyBag&) = delete;

    // Both lists empty, gauge 24, no bit tables, points 0, not cleared
    // (return handled stays).
    void Reset();

    bool AddCarried(const CItemId& item, uint32_t n) { return m_carried.Add(item, n); }
    uint32_t CountCarried(const CItemId& item) const { return m_carried.CountOf(item); }
    bool RemoveCarried(const CItemId& item, uint32_t n) { return m_carried.Remove(item, n); }
    // which 0..2: items 4800..4802; false / nothing for another.
    bool HasConsumable(int32_t which) const;
    void UseConsumable(int32_t which);
    // The quest-event player's per-entry call: keeps nothing.
    bool AddCarriedStub(int32_t, int32_t) { return true; }
    int32_t GetCarriedCount() const { return m_carried.Count(); }
    const CItemStack* CarriedAt(int32_t index) const { return m_carried.At(index); }

    bool AddCollected(const CItemId& item, uint32_t n) { return m_collected.AddWhole(item, n); }
    uint32_t CountItem(const CItemId& item) const { return m_collected.CountOf(item); }
    // Collected stacks whose ItemParam row holds kind in its u16 at 116.
    uint32_t CountItemKind(int32_t kind) const;
    int32_t GetCollectedCount() const { return m_collected.Count(); }
    const CItemStack* CollectedAt(int32_t index) const { return m_collected.At(index); }

    // False / nothing for a table of 9 or more, a bit of 10,000 or more, or
    // a table that is not held.
    bool TestBit(int32_t table, int32_t bit) const;
    void SetBit(int32_t table, int32_t bit, bool on);
    bool HasBitTable(int32_t table) const { return m_tables.Find(table) != m_tables.End(); }
    void FreeBitTables();

    int32_t GetGauge() const { return m_gauge; }
    void SetGauge(int32_t gauge) { m_gauge = gauge; }
    int32_t GetPoints() const { return m_points; }
    void SetPoints(int32_t points) { m_points = points; }
    bool IsCleared() const { return m_cleared != 0; }
    void SetCleared(bool cleared) { m_cleared = cleared ? 1 : 0; }
    bool IsReturnHandled() const { return m_returnHandled != 0; }
    void SetReturnHandled(bool handled) { m_returnHandled = handled ? 1 : 0; }

    // Field start: the culture-shock working copies (tables 0..3 from the
    // game-resource heap). Nothing but the freeing without game data.
    void PrepareForQuest();
    // Field end: every carried stack back into the storage.
    void ReturnItems();
    // Leaving the field: the culture-shock copies back, a cleared quest
    // done with its refills, course and milestone, and the party's cats
    // tired and counted (not in multiplayer).
    void FinishQuest(bool multiplayer);

private:
    void OpenQuestCourse();

    CItemStackList<kCarriedRoom> m_carried;
    CItemStackList<kCollectedRoom> m_collected;
    int32_t m_gauge = 0;
    CSortedMap<16, uint8_t*> m_tables;
    int32_t m_points = 0;
    uint8_t m_cleared = 0;
    uint8_t m_returnHandled = 0;
};

// Everything that belongs to the current outing; the game data clears it and
// it is never saved.
class CPartyRecord
{
public:
    CPartyRecord() { Clear(); }
    virtual ~CPartyRecord() { Clear(); }

    void Clear()
    {
        m_stock.ClearPartyEntries();
        m_bag.Reset();
    }

    CPartyStock& GetStock() { return m_stock; }
    const CPartyStock& GetStock() const { return m_stock; }
    CPartyBag& GetBag() { return m_bag; }
    const CPartyBag& GetBag() const { return m_bag; }

    // Field start, after PrepareForQuest: the storage's consumables into the
    // stock's prepared list (taken out of the storage only when they fit),
    // then every prepared stack into the carried list.
    void MoveConsumables(CItemStorage& storage);

private:
    CPartyStock m_stock;
    CPartyBag m_bag;
};

// A field item picked up: AddCollected on the game data's bag, when there
// is game data.
void AddToPartyBag(int32_t itemNumber, uint32_t n);
// The party bag's count of an item it carries; 0 without game data.
int32_t CountPartyBagItem(int32_t itemNumber);

// The village's step sequencer lives above the game data: the finished
// quest whose rewards it hands out and the course whose opening it
// announces reach it through these (each null: no sequencer).
struct PartyReturnHooks
{
    void (*questDone)(int32_t questId) = nullptr;
    void (*courseOpened)(int32_t course) = nullptr;
};
void SetPartyReturnHooks(const PartyReturnHooks& hooks);
const PartyReturnHooks& GetPartyReturnHooks();
