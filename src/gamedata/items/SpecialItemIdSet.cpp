/*
 * Keeps the item numbers of one item group in an int16 array whose used part is a sorted prefix
 * followed by -1. No count is stored: GetCount finds the first negative entry and LowerBound then
 * searches the prefix, so a change has to keep both the order and the -1 tail. Numbers come in
 * through Add, singly or from pool 4 by TakeFromStorage, or in bulk through the read methods,
 * which end in RestoreOrder.
 */
#include "gamedata/items/SpecialItemIdSet.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"
#include "gamedata/items/ItemStorage.h"
#include "save/PlayerProfile.h"

#include <algorithm>

namespace {

constexpr int32_t kNewGameItemA = 5001;

}  // namespace

void CSpecialItemIdSetBase::Fill() { std::fill(m_entries, m_entries + m_capacity, int16_t{-1}); }

void CSpecialItemIdSetBase::Clear()
{
    Fill();
    // This goes through Add, so 5001 enters only if its ItemParam row puts it in group A, and the
    // current player's last obtained item changes too.
    if (m_group == SpecialItemGroup::kA)
        Add(kNewGameItemA);
}

bool CSpecialItemIdSetBase::BelongsToGroup(int32_t itemNumber) const
{
    switch (m_group) {
    case SpecialItemGroup::kA:
        return CItemStorage::IsSpecialA(itemNumber);
    case SpecialItemGroup::kB:
        return CItemStorage::IsSpecialB(itemNumber);
    case SpecialItemGroup::kC:
        return CItemStorage::IsSpecialC(itemNumber);
    case SpecialItemGroup::kDecoration:
        return CItemStorage::IsDecoration(itemNumber);
    }
    return false;
}

uint32_t CSpecialItemIdSetBase::GetCount() const
{
    uint32_t count = 0;
    while (count < m_capacity && m_entries[count] >= 0)
        ++count;
    return count;
}

uint32_t CSpecialItemIdSetBase::LowerBound(int32_t n, uint32_t count) const
{
    return static_cast<uint32_t>(std::lower_bound(m_entries, m_entries + count, n) - m_entries);
}

bool CSpecialItemIdSetBase::CanTake(int32_t itemNumber) const
{
    if (itemNumber < 0 || itemNumber > INT16_MAX || !BelongsToGroup(itemNumber))
        return false;
    return Contains(itemNumber) || GetCount() < m_capacity;
}

bool CSpecialItemIdSetBase::Add(int32_t itemNumber)
{
    // A number above 32767 would turn negative in an int16 entry and end the used prefix early, so
    // it is refused here.
    if (itemNumber < 0 || itemNumber > INT16_MAX || !BelongsToGroup(itemNumber))
        return false;
    const uint32_t count = GetCount();
    const uint32_t at = LowerBound(itemNumber, count);
    const bool present = at < count && m_entries[at] == itemNumber;
    if (!present) {
        if (count == m_capacity)
            return false;
        // The number goes into the first free entry and is then sorted into place: {5, 9} with 7
        // becomes {5, 9, 7}, then {5, 7, 9}.
        m_entries[count] = static_cast<int16_t>(itemNumber);
        std::sort(m_entries, m_entries + count + 1);
    }
    if (CPlayerProfile* profile = GameDataPlayer())
        profile->SetLastObtained(itemNumber, 1);
    return true;
}

bool CSpecialItemIdSetBase::Contains(int32_t itemNumber) const
{
    if (itemNumber < 0)
        return false;
    const uint32_t count = GetCount();
    const uint32_t at = LowerBound(itemNumber, count);
    return at < count && m_entries[at] == itemNumber;
}

void CSpecialItemIdSetBase::Remove(int32_t itemNumber)
{
    if (!Contains(itemNumber))
        return;
    const uint32_t count = GetCount();
    const uint32_t at = LowerBound(itemNumber, count);
    // With 7 removed from {5, 7, 9}, 9 moves down to give {5, 9, 9}; the last used entry then
    // becomes -1 so that the count falls to 2.
    std::copy(m_entries + at + 1, m_entries + count, m_entries + at);
    m_entries[count - 1] = -1;
}

int32_t CSpecialItemIdSetBase::TakeFromStorage()
{
    CGameData* data = GetGameData();
    if (data == nullptr || m_group == SpecialItemGroup::kDecoration)
        return -1;
    for (const CItemStack& slot : *data->GetItemStorage().GetPool(kItemPoolSpecial)) {
        const int32_t number = slot.GetItem().GetNumber();
        if (slot.GetCount() == 0 || number <= 0 || !BelongsToGroup(number))
            continue;
        // A refused number stays in pool 4, so it is not reported as taken.
        if (!Add(number))
            return -1;
        // This has to follow Add, since removing first would lose the item when the set refuses
        // it.
        RemoveAllFromPool4(number);
        return number;
    }
    return -1;
}

void CSpecialItemIdSetBase::WriteSave(std::span<uint8_t> destination) const
{
    if (destination.size() < GetSaveSize())
        return;
    for (uint32_t i = 0; i < m_capacity; ++i)
        StoreLe16(destination.data() + 2 * i, static_cast<uint16_t>(m_entries[i]));
}

void CSpecialItemIdSetBase::ReadSave(std::span<const uint8_t> source)
{
    if (source.size() < GetSaveSize())
        return;
    for (uint32_t i = 0; i < m_capacity; ++i)
        m_entries[i] = static_cast<int16_t>(LoadLe16(source.data() + 2 * i));
    RestoreOrder();
}

void CSpecialItemIdSetBase::ReadSystem(std::span<const uint8_t> source)
{
    if (source.size() < GetSystemSize())
        return;
    for (uint32_t i = 0; i < m_systemEntries; ++i)
        m_entries[i] = static_cast<int16_t>(LoadLe16(source.data() + 2 * i));
    // Entries past the system part survive only when every entry just read is non-negative;
    // otherwise the first negative one ends the prefix and RestoreOrder overwrites them.
    RestoreOrder();
}

void CSpecialItemIdSetBase::RestoreOrder()
{
    // Anything after the first negative entry is dropped: 9, 5, 5, -1, 7 counts 3, sorts to 5, 5,
    // 9 and ends as 5, 9 followed by -1.
    const uint32_t count = GetCount();
    std::sort(m_entries, m_entries + count);
    int16_t* end = std::unique(m_entries, m_entries + count);
    std::fill(end, m_entries + m_capacity, int16_t{-1});
}
