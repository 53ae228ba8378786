/*
 * Keeps the player's items in four pools of stacks, along with the money and per-kind counters of
 * items obtained. Each pool is filled with slots by Reset, so storing an item means finding a
 * matching or empty slot, not growing a vector. ItemStorageAdd picks the pools from the item's
 * kind, PoolAdd fills their slots, and CountAdded records what really went in; removal counts
 * first, then runs PoolRemove over the chosen pools. Adding and removing end in Compact, which
 * leaves at most one part-filled stack per item in a pool. Medal checks and the player profile are
 * updated along the way when game data exists.
 */
#include "gamedata/items/ItemStorage.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "resource/ParamManager.h"
#include "save/PlayerProfile.h"

#include <algorithm>

namespace {

constexpr int32_t kItemParamKey = 7;
// Storing these items marks the village flags the pig race's tests read.
constexpr int32_t kFlaggedItemA = 4500;
constexpr int32_t kFlaggedItemB = 4501;
constexpr uint32_t kFlagItemA = 890;
constexpr uint32_t kFlagItemB = 891;
constexpr uint32_t kStartCountOffset = 120;
constexpr uint32_t kKindOffset = 121;
// The order is part of the behaviour: flat slot indices run through the pools in this order, and
// ItemStorageRemove draws on them in it.
constexpr uint32_t kPoolBits[] = {kItemPoolWarehouse, kItemPoolBox, kItemPoolSpecial, kItemPoolTrade};

int32_t KindOf(const CParamRowView& row) { return row.U8(kKindOffset); }

// Both ends of the range are included, and a missing row belongs to no range.
bool KindIn(const CParamRowView& row, int32_t first, int32_t last)
{
    if (!row)
        return false;
    const int32_t kind = KindOf(row);
    return kind >= first && kind <= last;
}

// With a maximum of 99, an empty slot adds 99, a matching stack of 40 adds 59, and a full stack or
// another item adds nothing. The count test also keeps the unsigned subtraction from wrapping.
void AddRoom(const CItemStack& slot, const CItemId& item, uint32_t max, uint64_t& room)
{
    if (slot.IsEmpty())
        room += max;
    else if (slot.GetItem().GetNumber() == item.GetNumber() && slot.GetCount() < max)
        room += max - slot.GetCount();
}

// Pours later matching stacks into the first matching stack that is not
// full, so only the last matching stack is left part-filled.
void Compact(CFixedVector<CItemStack>& pool, const CItemId& item)
{
    // With a maximum of 10, stacks of 4, 8 and 3 become 10, 2 and 3 after the first pour, then 10,
    // 5 and 0.
    CItemStack* target = nullptr;
    for (CItemStack& slot : pool) {
        // An emptied slot keeps its item bytes, so the item comparison alone would also pick up
        // empty slots.
        if (slot.IsEmpty() || !(slot.GetItem() == item))
            continue;
        if (target == nullptr) {
            if (!slot.IsFull())
                target = &slot;
            continue;
        }
        const uint32_t moving = slot.GetCount();
        const uint32_t rest = target->Add(moving);
        // Only what the target accepted leaves this slot, so the sum over both stays the same.
        slot.Remove(moving - rest);
        // Something left here means the target is full, so this slot takes over as the one to
        // fill.
        if (!slot.IsEmpty())
            target = &slot;
    }
}

// Returns what did not fit. Existing stacks are topped up before empty slots are used: with a
// maximum of 10 and one stack of 7, adding 15 puts 3 on that stack, then 10 and 2 into two empty
// slots.
uint32_t PoolAdd(CFixedVector<CItemStack>& pool, const CItemId& item, uint32_t n)
{
    // Adding nothing must end here, or the profile would be given an obtained amount of 0.
    if (n == 0)
        return 0;
    uint32_t leftover = n;
    for (CItemStack& slot : pool) {
        if (leftover == 0)
            break;
        if (!slot.IsEmpty() && slot.GetItem() == item)
            leftover = slot.Add(leftover);
    }
    if (leftover > 0) {
        const CParamRowView row = ItemParamRow(item.GetNumber());
        if (!row)
            return leftover;
        // The maximum is read once for all the empty slots; a maximum of 0 ends the loop, since no
        // slot could take anything.
        const uint32_t max = row.U8(CItemStack::kMaxOffset);
        for (CItemStack& slot : pool) {
            if (leftover == 0 || max == 0)
                break;
            if (!slot.IsEmpty())
                continue;
            const uint32_t k = std::min(max, leftover);
            // Cannot be refused, because k is at most the maximum of this same item.
            slot.Set(item, k);
            leftover -= k;
        }
    }
    Compact(pool, item);
    // Without game data the items are still stored; only the profile and village flags are left
    // alone.
    if (GetGameData() != nullptr) {
        if (CPlayerProfile* profile = GameDataPlayer())
            profile->SetLastObtained(item.GetNumber(), static_cast<int32_t>(n - leftover));
        if (item.GetNumber() == kFlaggedItemA)
            SetVillageFlagBit(kFlagItemA, true);
        else if (item.GetNumber() == kFlaggedItemB)
            SetVillageFlagBit(kFlagItemB, true);
    }
    return leftover;
}

// Takes from the earliest matching slots first and returns what could not be taken. Emptied slots
// that still name the item match too, but they hold 0 and leave the rest unchanged.
uint32_t PoolRemove(CFixedVector<CItemStack>& pool, const CItemId& item, uint32_t rest)
{
    if (rest == 0)
        return 0;
    for (CItemStack& slot : pool) {
        if (rest == 0)
            break;
        if (slot.GetItem() == item)
            rest = slot.Remove(rest);
    }
    Compact(pool, item);
    return rest;
}

// Writes one record per slot, empty ones included, so a slot's position in the pool fixes its
// offset in the form.
void WritePool(const CFixedVector<CItemStack>& pool, uint8_t* out)
{
    for (const CItemStack& slot : pool) {
        slot.WriteCompact(out);
        out += CItemStack::kCompactSize;
    }
}

// Stops at the shorter of the form's slots and the pool's. Counts are taken over without comparing
// them with the item's maximum.
void ReadPool(CFixedVector<CItemStack>& pool, const uint8_t* in, uint32_t slots)
{
    for (uint32_t i = 0; i < slots && i < pool.Count(); ++i)
        pool[i].ReadCompact(in + i * CItemStack::kCompactSize);
}

int32_t ClampMoney(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, CItemStorage::kMoneyMax));
}

}  // namespace

int32_t CItemStorage::KindOf(const CParamRowView& row) { return row.U8(kKindOffset); }

CItemStorage::CItemStorage() { Reset(); }

// Also sets the invariant the other methods rely on: each pool holds as many stacks as it has
// capacity, unused ones being empty.
void CItemStorage::Reset()
{
    for (uint32_t bit : kPoolBits) {
        CFixedVector<CItemStack>& pool = *GetPool(bit);
        pool.Clear();
        // PushBack ends the loop by returning false once the pool is full.
        while (pool.PushBack(CItemStack())) {
        }
    }
    std::fill(std::begin(m_today), std::end(m_today), uint16_t{0});
    std::fill(std::begin(m_total), std::end(m_total), uint16_t{0});
    m_money = 0;
}

// Resets, then hands out the starting stock from the item rows; without a param manager the
// storage stays empty.
void CItemStorage::ClearAll()
{
    Reset();
    CParamManager* params = GetParamManager();
    if (params == nullptr)
        return;
    const int32_t rows = params->GetRowCount(kItemParamKey);
    for (int32_t i = 0; i < rows; ++i) {
        const CParamRowView row = params->GetRowViewByIndex(kItemParamKey, i);
        const uint32_t start = row.U8(kStartCountOffset);
        // The box is only where ordinary items go: ItemStorageAdd sends special kinds to their own
        // pool and decorations to the current village's set.
        if (start != 0)
            ItemStorageAdd(*this, CItemId(static_cast<int32_t>(params->GetRowId(kItemParamKey, i))), start,
                           kItemPoolBox, true);
    }
}

CFixedVector<CItemStack>* CItemStorage::GetPool(uint32_t flagBit)
{
    switch (flagBit) {
    case kItemPoolWarehouse:
        return &m_pool1;
    case kItemPoolBox:
        return &m_pool2;
    case kItemPoolSpecial:
        return &m_pool4;
    case kItemPoolTrade:
        return &m_pool8;
    default:
        return nullptr;
    }
}

const CFixedVector<CItemStack>* CItemStorage::GetPool(uint32_t flagBit) const
{
    return const_cast<CItemStorage*>(this)->GetPool(flagBit);
}

// The trade pool is not written, so after ReadSave it consists of empty slots.
void CItemStorage::WriteSave(SaveDest destination) const
{
    uint8_t* out = destination.data();
    // The stack writer leaves the fourth byte of each record alone, so this fill is what gives
    // those bytes a fixed value.
    std::fill(destination.begin(), destination.end(), uint8_t{0});
    WritePool(m_pool1, out + kPool1Offset);
    WritePool(m_pool2, out + kPool2Offset);
    WritePool(m_pool4, out + kPool4Offset);
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        StoreLe16(out + kCountersOffset + kind * 4, m_today[kind]);
        StoreLe16(out + kCountersOffset + kind * 4 + 2, m_total[kind]);
    }
    StoreLe32(out + kMoneyOffset, static_cast<uint32_t>(m_money));
}

void CItemStorage::ReadSave(SaveSource source)
{
    Reset();
    const uint8_t* in = source.data();
    ReadPool(m_pool1, in + kPool1Offset, kPool1Size);
    ReadPool(m_pool2, in + kPool2Offset, kPool2Size);
    ReadPool(m_pool4, in + kPool4Offset, kPool4Size);
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        m_today[kind] = LoadLe16(in + kCountersOffset + kind * 4);
        m_total[kind] = LoadLe16(in + kCountersOffset + kind * 4 + 2);
    }
    // Read as signed before clamping, so a saved value with the top bit set becomes 0 and not the
    // maximum. No medal check runs here, unlike in SetMoney.
    m_money = ClampMoney(static_cast<int32_t>(LoadLe32(in + kMoneyOffset)));
}

// Does not reset first: the trade pool, and any slot past the slot counts of this form, keep what
// they held.
void CItemStorage::ReadSystem(SystemSource source)
{
    const uint8_t* in = source.data();
    ReadPool(m_pool1, in, kPool1Size);
    ReadPool(m_pool2, in + kSystemPool2Offset, kSystemPool2Slots);
    ReadPool(m_pool4, in + kSystemPool4Offset, kSystemPool4Slots);
    for (int32_t kind = 0; kind < kKindCount; ++kind) {
        m_today[kind] = LoadLe16(in + kSystemCountersOffset + kind * 4);
        m_total[kind] = LoadLe16(in + kSystemCountersOffset + kind * 4 + 2);
    }
    m_money = ClampMoney(static_cast<int32_t>(LoadLe32(in + kSystemMoneyOffset)));
}

void CItemStorage::ClearTodayCounts() { std::fill(std::begin(m_today), std::end(m_today), uint16_t{0}); }

// Special kinds are measured in the special pool whatever the flags say, and for other items that
// pool's bit is dropped, matching where ItemStorageAdd would store them. An item without a row has
// no room.
uint32_t CItemStorage::CountRoom(const CItemId& item, uint32_t flags) const
{
    const CParamRowView row = ItemParamRow(item.GetNumber());
    if (!row)
        return 0;
    const uint32_t max = row.U8(CItemStack::kMaxOffset);
    uint64_t room = 0;
    const uint32_t pools = IsSpecialItem(row) ? uint32_t{kItemPoolSpecial} : (flags & ~uint32_t{kItemPoolSpecial});
    for (uint32_t bit : kPoolBits) {
        if ((pools & bit) == 0)
            continue;
        for (const CItemStack& slot : *GetPool(bit))
            AddRoom(slot, item, max, room);
    }
    // The sum is kept in 64 bits and capped here, so it cannot wrap to a small number.
    return static_cast<uint32_t>(std::min<uint64_t>(room, UINT32_MAX));
}

uint32_t CItemStorage::GetCapacity(uint32_t flags)
{
    uint32_t capacity = 0;
    if (flags & kItemPoolWarehouse)
        capacity += kPool1Size;
    if (flags & kItemPoolBox)
        capacity += kPool2Size;
    if (flags & kItemPoolSpecial)
        capacity += kPool4Size;
    if (flags & kItemPoolTrade)
        capacity += kPool8Size;
    return capacity;
}

namespace {

// Treats the selected pools as one list and reports which pool the slot is in. With the warehouse
// and box selected, an index equal to the warehouse's slot count is the first box slot; with the
// box alone, that slot is index 0. Past the end the result is null and poolOut is not written.
CItemStack* FindFlatSlot(CItemStorage& storage, uint32_t index, uint32_t flags, CFixedVector<CItemStack>** poolOut)
{
    for (uint32_t bit : kPoolBits) {
        if ((flags & bit) == 0)
            continue;
        CFixedVector<CItemStack>* pool = storage.GetPool(bit);
        if (index < pool->Count()) {
            *poolOut = pool;
            return &(*pool)[index];
        }
        index -= pool->Count();
    }
    return nullptr;
}

}  // namespace

// An index past the selected pools gives the first box slot, so a caller that must tell the two
// apart compares the index with GetCapacity for the same flags.
CItemStack& CItemStorage::GetStackAt(uint32_t index, uint32_t flags)
{
    CFixedVector<CItemStack>* pool = nullptr;
    if (CItemStack* slot = FindFlatSlot(*this, index, flags, &pool))
        return *slot;
    return m_pool2[0];
}

bool CItemStorage::RemoveAt(uint32_t index, uint32_t n, uint32_t flags)
{
    CFixedVector<CItemStack>* pool = nullptr;
    CItemStack* slot = FindFlatSlot(*this, index, flags, &pool);
    // Checked before anything is taken, so a refusal leaves the stack as it was.
    if (slot == nullptr || slot->GetCount() < n)
        return false;
    slot->Remove(n);
    // The item can still be read from the slot after its last piece is gone, since emptying keeps
    // the item bytes. Compacting may move pieces from later stacks into this one, so indices held
    // by the caller can now point at other contents.
    Compact(*pool, slot->GetItem());
    return true;
}

// Empties the stacks but keeps the slots in place, as the fixed pool length requires.
void CItemStorage::ClearPools(uint32_t flags)
{
    for (uint32_t bit : kPoolBits) {
        if (flags & bit)
            for (CItemStack& slot : *GetPool(bit))
                slot.Clear();
    }
}

void CItemStorage::CopyPools(const CItemStorage& source, uint32_t flags)
{
    for (uint32_t bit : kPoolBits) {
        if ((flags & bit) == 0)
            continue;
        CFixedVector<CItemStack>& to = *GetPool(bit);
        const CFixedVector<CItemStack>& from = *source.GetPool(bit);
        // The source must be a different storage: clearing this pool would otherwise empty the one
        // about to be read.
        to.Clear();
        for (const CItemStack& slot : from)
            to.PushBack(slot);
    }
}

uint32_t CItemStorage::GetTodayCount(int32_t kind) const { return kind >= 0 && kind < kKindCount ? m_today[kind] : 0; }

uint32_t CItemStorage::GetTotalCount(int32_t kind) const { return kind >= 0 && kind < kKindCount ? m_total[kind] : 0; }

// AddMoney and SpendMoney both go through here, so the clamp and the medal check apply to them as
// well.
void CItemStorage::SetMoney(int64_t value)
{
    m_money = ClampMoney(value);
    if (CGameData* data = GetGameData())
        CheckMedalMoney(data->GetMedalRecord());
}

// True means the amount was accepted, not that it was kept in full: whatever exceeds kMoneyMax is
// dropped.
bool CItemStorage::AddMoney(int64_t amount)
{
    if (amount < 0)
        return false;
    SetMoney(int64_t{m_money} + amount);
    return true;
}

bool CItemStorage::SpendMoney(int64_t amount)
{
    // All or nothing; spending 0 succeeds, and the balance can be spent down to exactly 0.
    if (amount < 0 || amount > m_money)
        return false;
    SetMoney(int64_t{m_money} - amount);
    return true;
}

bool CItemStorage::IsSpecialA(const CParamRowView& row) { return KindIn(row, 21, 23); }
bool CItemStorage::IsSpecialB(const CParamRowView& row) { return KindIn(row, 25, 25); }
bool CItemStorage::IsSpecialC(const CParamRowView& row) { return KindIn(row, 24, 24); }
bool CItemStorage::IsDecoration(const CParamRowView& row) { return KindIn(row, 27, 47) || KindIn(row, 49, 49); }

// Taken together these are kinds 19, 21 to 25, 27 to 47 and 49; kinds 20, 26 and 48 count as
// ordinary.
bool CItemStorage::IsSpecialItem(const CParamRowView& row)
{
    return IsSpecialA(row) || IsSpecialB(row) || IsSpecialC(row) || IsDecoration(row) || KindIn(row, 19, 19);
}

// The caller passes the amount that was stored, not the amount asked for. Kinds from kKindCount up
// have no counter and are skipped, which also keeps the array index in range.
void CItemStorage::CountAdded(const CParamRowView& row, uint32_t amount)
{
    if (!m_countingEnabled || !row)
        return;
    const int32_t kind = KindOf(row);
    if (kind >= kKindCount)
        return;
    m_today[kind] = static_cast<uint16_t>(m_today[kind] + amount);
    m_total[kind] = static_cast<uint16_t>(m_total[kind] + amount);
}

// Emptied slots may still match the item, but they add 0.
uint32_t ItemStorageCount(const CItemStorage& storage, const CItemId& item, uint32_t flags)
{
    uint64_t sum = 0;
    for (uint32_t bit : kPoolBits) {
        if (flags & bit)
            for (const CItemStack& slot : *storage.GetPool(bit))
                if (slot.GetItem() == item)
                    sum += slot.GetCount();
    }
    return static_cast<uint32_t>(std::min<uint64_t>(sum, UINT32_MAX));
}

// The result depends on the kind: decorations and special items report true even if not everything
// fitted, while ordinary items report true only when nothing is left over.
bool ItemStorageAdd(CItemStorage& storage, const CItemId& item, uint32_t n, uint32_t flags, bool notify)
{
    const CParamRowView row = ItemParamRow(item.GetNumber());
    if (!row)
        return false;
    CGameData* data = GetGameData();
    // Must come before the special test, because decorations also count as special there and would
    // end up in pool 4.
    if (CItemStorage::IsDecoration(row)) {
        // Decorations are registered, never stored; a full set refuses
        // quietly and the item still counts as added.
        if (CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr)
            village->GetDecorationSet().Add(item.GetNumber());
        if (notify && data != nullptr)
            CheckMedalDecorations(data->GetMedalRecord());
        return true;
    }
    if (CItemStorage::IsSpecialItem(row)) {
        const uint32_t leftover = PoolAdd(storage.m_pool4, item, n);
        storage.CountAdded(row, n - leftover);
        if (notify && data != nullptr)
            CheckMedalNotedItems(data->GetMedalRecord());
        return true;
    }
    uint32_t leftover = n;
    // Each pool gets only what the one before it could not hold. The special bit is missing from
    // this list, so ordinary items never enter that pool even when the flags name it.
    for (uint32_t bit : {uint32_t{kItemPoolWarehouse}, uint32_t{kItemPoolBox}, uint32_t{kItemPoolTrade}}) {
        if (flags & bit)
            leftover = PoolAdd(*storage.GetPool(bit), item, leftover);
    }
    storage.CountAdded(row, n - leftover);
    // False does not undo anything: with room for 7 of 10, the 7 stay stored and counted. A caller
    // that needs all or nothing asks CountRoom first.
    return leftover == 0;
}

bool ItemStorageRemove(CItemStorage& storage, const CItemId& item, uint32_t n, uint32_t flags)
{
    // Counting over the same flags first makes the removal all or nothing, even when the amount is
    // spread over several pools.
    if (ItemStorageCount(storage, item, flags) < n)
        return false;
    uint32_t rest = n;
    for (uint32_t bit : kPoolBits) {
        if (flags & bit)
            rest = PoolRemove(*storage.GetPool(bit), item, rest);
    }
    return rest == 0;
}

// Removes exactly the number just counted, so holding none of the item also returns true; false
// comes from missing game data.
bool RemoveAllFromPool4(int32_t itemNumber)
{
    CGameData* data = GetGameData();
    if (data == nullptr)
        return false;
    CItemStorage& storage = data->GetItemStorage();
    const CItemId item(itemNumber);
    return ItemStorageRemove(storage, item, ItemStorageCount(storage, item, kItemPoolSpecial), kItemPoolSpecial);
}
