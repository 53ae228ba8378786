#pragma once

#include "gamedata/items/ItemStack.h"

#include <cstdint>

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

// The outing being prepared: the party table of 24 entries (player x 6 +
// slot), the taken quest (a Quest.param row id, -1 none) and the two quest
// values drawn when it was taken, and the items prepared for the outing
// (at most 24 stacks for now). Never saved.
class CPartyStock
{
public:
    static constexpr int32_t kEntryCount = 24;
    static constexpr int32_t kItemRoom = 24;

    CPartyStock() { ClearPartyEntries(); }
    virtual ~CPartyStock() { ClearPartyEntries(); }

    // No quest, both values 0, every entry without a cat, no items.
    void ClearPartyEntries();

    // One stack of count of the item: false, nothing stored, when the 24
    // stacks are used or the count is outside 1..255.
    bool AddItem(const CItemId& item, uint32_t count);
    int32_t GetItemCount() const { return m_itemCount; }
    // Null outside 0..count - 1.
    const CItemStack* ItemAt(int32_t index) const
    {
        return index >= 0 && index < m_itemCount ? &m_items[index] : nullptr;
    }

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
    PartyEntry m_entries[kEntryCount];
    int32_t m_questId = -1;
    int32_t m_questValueA = 0;
    int32_t m_questValueB = 0;
    CItemStack m_items[kItemRoom];
    int32_t m_itemCount = 0;
};

// Stand-in for what the party carries in the quest field until the bag is
// built: the stacks handed to it (up to its capacity) and a count of each
// quest operation asked of it; results, collected items and the
// culture-shock copies are not kept yet.
class CPartyBag
{
public:
    static constexpr int32_t kBaseCapacity = 24;

    CPartyBag() { Reset(); }
    virtual ~CPartyBag() = default;

    // Empty, capacity 24.
    void Reset();
    void SetCapacity(int32_t capacity) { m_capacity = capacity; }
    int32_t GetCapacity() const { return m_capacity; }

    // Adds count of the stack's item as one stack when the bag has room;
    // false, nothing stored, otherwise.
    bool AddStack(const CItemStack& stack, uint32_t count);
    int32_t GetStackCount() const { return m_count; }
    // Null outside 0..count - 1.
    const CItemStack* StackAt(int32_t index) const
    {
        return index >= 0 && index < m_count ? &m_stacks[index] : nullptr;
    }

    void PrepareForQuest();
    void ApplyQuestResult();
    void FinishQuest();
    int32_t GetPrepareCount() const { return m_prepared; }
    int32_t GetResultCount() const { return m_results; }
    int32_t GetFinishCount() const { return m_finished; }

private:
    static constexpr int32_t kStackRoom = 48;

    CItemStack m_stacks[kStackRoom];
    int32_t m_count = 0;
    int32_t m_capacity = kBaseCapacity;
    int32_t m_prepared = 0;
    int32_t m_results = 0;
    int32_t m_finished = 0;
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

private:
    CPartyStock m_stock;
    CPartyBag m_bag;
};
