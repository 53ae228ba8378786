#pragma once

#include <cstdint>
#include <span>

// The item groups a set accepts (by the ItemParam kind byte).
enum class SpecialItemGroup : uint8_t {
    kA,           // kinds 21-23
    kB,           // kind 25
    kC,           // kind 24
    kDecoration,  // kinds 27-47 and 49
};

// A sorted set of the item numbers of one item group: N int16 entries, the
// used ones a prefix in ascending order, -1 in the free ones. The count is
// the number of entries before the first negative one.
//
// Save form: the N entries as they are (int16 LE). System form: the first
// systemEntries of them; the others keep what they held.
class CSpecialItemIdSetBase
{
public:
    CSpecialItemIdSetBase(int16_t* entries, uint32_t capacity, uint32_t systemEntries, SpecialItemGroup group)
        : m_entries(entries), m_capacity(capacity), m_systemEntries(systemEntries), m_group(group)
    {
    }
    CSpecialItemIdSetBase(const CSpecialItemIdSetBase&) = delete;
    CSpecialItemIdSetBase& operator=(const CSpecialItemIdSetBase&) = delete;

    // Boot hook: every entry -1.
    void BootInit() { Fill(); }
    void Shutdown() {}
    // Every entry -1; set A then adds item 5001.
    void Clear();

    // False for a number with bit 15 set, of another group, or new to a full
    // set. Otherwise it is kept (once) and the current player's last obtained
    // item becomes (n, 1), also when it was already held.
    bool Add(int32_t itemNumber);
    // Whether Add would keep the number: one of this group, held already or
    // with room for it.
    bool CanTake(int32_t itemNumber) const;
    bool Contains(int32_t itemNumber) const;
    // Removes a held number, later entries moving down.
    void Remove(int32_t itemNumber);
    // The first stack of pool 4 of the game data's storage whose item is of
    // this group: its number is added and, when that succeeds, every unit of
    // it leaves pool 4. -1 when there is none, when the set refuses it (it
    // stays in pool 4), or for the decoration set.
    int32_t TakeFromStorage();

    uint32_t GetCount() const;
    uint32_t GetCapacity() const { return m_capacity; }
    int16_t At(uint32_t index) const { return index < m_capacity ? m_entries[index] : int16_t{-1}; }
    bool BelongsToGroup(int32_t itemNumber) const;

    uint32_t GetSaveSize() const { return m_capacity * 2; }
    uint32_t GetSystemSize() const { return m_systemEntries * 2; }
    // destination / source hold at least GetSaveSize (GetSystemSize) bytes.
    // A read form is made a set again: the used prefix sorted, duplicates
    // dropped, -1 after it (the searches need that order).
    void WriteSave(std::span<uint8_t> destination) const;
    void ReadSave(std::span<const uint8_t> source);
    void ReadSystem(std::span<const uint8_t> source);
    static bool IsValidSaved(std::span<const uint8_t>) { return true; }

private:
    void Fill();
    void RestoreOrder();
    // First used entry not below n.
    uint32_t LowerBound(int32_t n, uint32_t count) const;

    int16_t* m_entries;
    uint32_t m_capacity;
    uint32_t m_systemEntries;
    SpecialItemGroup m_group;
};

template <uint32_t N, uint32_t SystemEntries, SpecialItemGroup Group>
class CSpecialItemIdSet : public CSpecialItemIdSetBase
{
public:
    static constexpr uint32_t kSaveSize = N * 2;
    static constexpr uint32_t kSystemSize = SystemEntries * 2;

    // Every entry -1 (the storage lives in this class, so the base cannot
    // fill it before it exists).
    CSpecialItemIdSet() : CSpecialItemIdSetBase(m_storage, N, SystemEntries, Group) { BootInit(); }

private:
    int16_t m_storage[N];
};

using CSpecialItemSetA = CSpecialItemIdSet<350, 100, SpecialItemGroup::kA>;
using CSpecialItemSetC = CSpecialItemIdSet<100, 100, SpecialItemGroup::kC>;
using CSpecialItemSetB = CSpecialItemIdSet<10, 10, SpecialItemGroup::kB>;
using CDecorationItemSet = CSpecialItemIdSet<300, 300, SpecialItemGroup::kDecoration>;
