/*
 * Runs trades that turn stored items into results after a number of days. NewGame ties the slots
 * to table rows, and Start takes the materials and stamps a slot with the village's day counter.
 * DayUpdate draws the results of finished slots into the result stacks and stops those slots;
 * CollectResult then moves a stack into the item storage. The slots, results and two sets of kind
 * bits are kept here, while the day, roster and storage are fetched through the game data when
 * needed.
 */
#include "gamedata/records/TradeRecord.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/items/ItemStorage.h"
#include "resource/CharacterRow.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowHelpers.h"

#include <cstring>

namespace {

constexpr uint32_t kSlotSize = 12;
constexpr uint32_t kSystemSlotSize = 8;
constexpr uint32_t kTradePools = kItemPoolBox;
constexpr int32_t kTradeWorkplace = 13;
constexpr uint32_t kWorkplaceListSize = 10;
// A failed draw is retried until this many have failed; then it counts.
constexpr int32_t kFailuresBeforeCounted = 20;
// Indexed by trade kind: kind 2 gives key 6. DrawResults uses -1 for kinds past the end.
constexpr int32_t kDiscoveryKeyOfKind[] = {0, 3, 6, 8, 1};
// The position in this list picks the village flag: item 5606 at index 2 sets flag 700 + 2 = 702.
// Reordering the list would change the meaning of flags already set.
constexpr int32_t kMarkedItems[] = {5600, 5603, 5606, 5608, 5601};
constexpr uint32_t kFirstMarkFlag = 700;

TradeDepartureHook g_departure = nullptr;

CVillageData* Village()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

}  // namespace

void SetTradeDepartureHook(TradeDepartureHook hook) { g_departure = hook; }

TradeDepartureHook GetTradeDepartureHook() { return g_departure; }

bool CTradeRecord::Slot::IsDone() const
{
    const CVillageData* village = Village();
    const Row row = TradeRowById(rowId);
    if (!IsRunning() || !row || village == nullptr)
        return false;
    // The last day is inclusive: a trade of 3 days begun on day 10 is done once the counter
    // reaches 13.
    return village->GetDayCounter() - startDay >= row.row.U8(kDaysOffset);
}

int32_t CTradeRecord::Slot::DaysElapsed() const
{
    const CVillageData* village = Village();
    // A trade begun today also gives 0, so this result alone does not tell whether the slot is
    // running.
    return IsRunning() && village != nullptr ? village->GetDayCounter() - startDay : 0;
}

bool CTradeRecord::Slot::Start()
{
    const CVillageData* village = Village();
    // A running slot keeps its start day; stamping it again would delay its end.
    if (village == nullptr || IsRunning())
        return false;
    startDay = village->GetDayCounter();
    return true;
}

void CTradeRecord::Clear()
{
    m_unlocked = 0;
    m_pending = 0;
    for (Slot& slot : m_slots)
        slot = Slot{};
    for (CItemStack& stack : m_results)
        stack = CItemStack{};
}

void CTradeRecord::NewGame()
{
    Clear();
    const int32_t rows = TradeRowCount();
    // Slot i takes the id of table row i. With fewer rows than slots, the remaining slots stay as
    // Clear left them.
    for (int32_t i = 0; i < rows && i < kSlotCount; ++i) {
        const Row row = TradeRowAt(i);
        if (row)
            m_slots[i].rowId = static_cast<int16_t>(row.id);
    }
}

void CTradeRecord::WriteSave(SaveDest destination) const
{
    uint8_t* out = destination.data();
    // Clearing first gives bytes that no field below covers a fixed value instead of what the
    // caller's buffer held.
    std::memset(out, 0, kSaveSize);
    for (int32_t i = 0; i < kSlotCount; ++i) {
        uint8_t* slot = out + kSlotSize * uint32_t(i);
        StoreLe16(slot, static_cast<uint16_t>(m_slots[i].rowId));
        StoreLe16(slot + 2, static_cast<uint16_t>(m_slots[i].count));
        StoreLe32(slot + 4, static_cast<uint32_t>(m_slots[i].value));
        StoreLe32(slot + 8, static_cast<uint32_t>(m_slots[i].startDay));
    }
    for (int32_t i = 0; i < kResultCount; ++i)
        m_results[i].WriteCompact(out + kResultsOffset + CItemStack::kCompactSize * uint32_t(i));
    StoreLe32(out + kUnlockedOffset, m_unlocked);
    StoreLe32(out + kPendingOffset, m_pending);
}

void CTradeRecord::ReadSave(SaveSource source)
{
    const uint8_t* in = source.data();
    for (int32_t i = 0; i < kSlotCount; ++i) {
        const uint8_t* slot = in + kSlotSize * uint32_t(i);
        m_slots[i].rowId = static_cast<int16_t>(LoadLe16(slot));
        m_slots[i].count = static_cast<int16_t>(LoadLe16(slot + 2));
        m_slots[i].value = static_cast<int32_t>(LoadLe32(slot + 4));
        m_slots[i].startDay = static_cast<int32_t>(LoadLe32(slot + 8));
    }
    for (int32_t i = 0; i < kResultCount; ++i)
        m_results[i].ReadCompact(in + kResultsOffset + CItemStack::kCompactSize * uint32_t(i));
    m_unlocked = LoadLe32(in + kUnlockedOffset);
    m_pending = LoadLe32(in + kPendingOffset);
}

void CTradeRecord::ReadSystem(SystemSource source)
{
    const uint8_t* in = source.data();
    for (int32_t i = 0; i < kSlotCount; ++i) {
        const uint8_t* slot = in + kSystemSlotSize * uint32_t(i);
        m_slots[i].rowId = static_cast<int16_t>(LoadLe16(slot));
        // The 8-byte slot has no count. With 0 here, DrawResults takes the value as an item number
        // and not as a row index.
        m_slots[i].count = 0;
        // The value is only 16 bits wide in this form; the signed cast keeps a stored 0xFFFF as
        // -1.
        m_slots[i].value = static_cast<int16_t>(LoadLe16(slot + 2));
        m_slots[i].startDay = static_cast<int32_t>(LoadLe32(slot + 4));
    }
    for (int32_t i = 0; i < kResultCount; ++i)
        m_results[i].ReadCompact(in + kSystemResultsOffset + CItemStack::kCompactSize * uint32_t(i));
    m_unlocked = LoadLe32(in + kSystemUnlockedOffset);
    m_pending = LoadLe32(in + kSystemPendingOffset);
}

bool CTradeRecord::IsValidSaved(SaveSource source)
{
    const uint8_t* in = source.data();
    for (int32_t i = 0; i < kSlotCount; ++i) {
        const uint8_t* slot = in + kSlotSize * uint32_t(i);
        // The row id, value and start day may be -1, but the count must be at least 0.
        if (static_cast<int16_t>(LoadLe16(slot)) < -1 || static_cast<int16_t>(LoadLe16(slot + 2)) < 0 ||
            static_cast<int32_t>(LoadLe32(slot + 4)) < -1 || static_cast<int32_t>(LoadLe32(slot + 8)) < -1)
            return false;
    }
    for (int32_t i = 0; i < kResultCount; ++i) {
        const CItemStack stack(in + kResultsOffset + CItemStack::kCompactSize * uint32_t(i));
        const int32_t number = stack.GetItem().GetNumber();
        // Numbers of 0 or below need no item row; a positive one must have one.
        if (number > 0 && !ItemParamRow(number))
            return false;
    }
    return true;
}

int32_t CTradeRecord::TradeRowCount()
{
    const CParamManager* params = GetParamManager();
    return params != nullptr ? params->GetRowCount(kTableKey) : 0;
}

CTradeRecord::Row CTradeRecord::TradeRowAt(int32_t index)
{
    const CParamManager* params = GetParamManager();
    if (params == nullptr || index < 0 || index >= params->GetRowCount(kTableKey))
        return {};
    // The row's id is stored beside the view because slots refer to rows by id, while this lookup
    // goes by position.
    return {params->GetRowViewByIndex(kTableKey, index), static_cast<int32_t>(params->GetRowId(kTableKey, index))};
}

CTradeRecord::Row CTradeRecord::TradeRowById(int32_t id)
{
    // The test looks at the low 16 bits as a signed number, so 0xFFFF is refused just as -1 is.
    if (static_cast<int16_t>(id) < 0)
        return {};
    const CParamRowView row = LookUpParamRow(kTableKey, static_cast<uint32_t>(id));
    return row ? Row{row, id} : Row{};
}

CTradeRecord::Slot* CTradeRecord::FindSlotByRow(int32_t rowId)
{
    for (Slot& slot : m_slots) {
        if (slot.rowId == rowId)
            return &slot;
    }
    return nullptr;
}

const CTradeRecord::Slot* CTradeRecord::FindSlotByRow(int32_t rowId) const
{
    // The cast only shares the search, which changes nothing, and the slot is handed out as const
    // again.
    return const_cast<CTradeRecord*>(this)->FindSlotByRow(rowId);
}

void CTradeRecord::SetKindUnlocked(int32_t kind, bool on)
{
    SetBit(m_unlocked, kind, on);
    // The pending bit must change too, since DayUpdate overwrites the unlocked bits with the
    // pending ones and would undo the change.
    SetBit(m_pending, kind, on);
}

bool CTradeRecord::IsKindRunning(int32_t kind) const
{
    for (const Slot& slot : m_slots) {
        const Row row = TradeRowById(slot.rowId);
        if (row && row.row.U8(kKindOffset) == kind && slot.IsRunning())
            return true;
    }
    return false;
}

bool CTradeRecord::AddResult(int32_t itemNumber)
{
    const CItemId item(itemNumber);
    // All stacks are searched for the same item before an empty one is used, so an item in a later
    // stack is not split over two.
    for (CItemStack& stack : m_results) {
        if (!stack.IsEmpty() && stack.GetItem().GetNumber() == item.GetNumber()) {
            stack.Add(1);
            return true;
        }
    }
    for (CItemStack& stack : m_results) {
        if (stack.IsEmpty())
            return stack.Set(item, 1);
    }
    return false;
}

bool CTradeRecord::HasResultItem(int32_t itemNumber) const
{
    // Bit 15 marks a number that is negative as a signed 16-bit value, which cannot be a result.
    if ((itemNumber & 0x8000) != 0)
        return false;
    const CItemId item(itemNumber);
    for (const CItemStack& stack : m_results) {
        if (!stack.IsEmpty() && stack.GetItem().GetNumber() == item.GetNumber())
            return true;
    }
    return false;
}

bool CTradeRecord::CollectResult(int32_t index)
{
    CGameData* data = GetGameData();
    CItemStack* stack = GetResult(index);
    if (data == nullptr || stack == nullptr || stack->IsEmpty())
        return false;
    CItemStorage& storage = data->GetItemStorage();
    // Room is checked for the whole stack, and the stack is cleared only after the storage has
    // accepted it, so a refused collection leaves the result in place.
    if (!storage.HasRoom(stack->GetItem(), stack->GetCount(), kTradePools))
        return false;
    if (!ItemStorageAdd(storage, stack->GetItem(), stack->GetCount(), kTradePools, true))
        return false;
    // The item number has to be taken before the stack is cleared.
    MarkSpecialItem(stack->GetItem().GetNumber());
    stack->Clear();
    return true;
}

bool CTradeRecord::MarkSpecialItem(int32_t itemNumber)
{
    for (uint32_t i = 0; i < std::size(kMarkedItems); ++i) {
        if (kMarkedItems[i] == itemNumber) {
            SetVillageFlagBit(kFirstMarkFlag + i, true);
            return true;
        }
    }
    return false;
}

bool CTradeRecord::IsAvailable(const Row& row) const
{
    if (!row || !IsKindUnlocked(row.row.U8(kKindOffset)))
        return false;
    CVillageData* village = Village();
    const CCatRecord* cat = village != nullptr ? village->GetRoster().FindByIdConst(row.row.S16(kCatOffset)) : nullptr;
    // Only a cat that is in the roster without being a resident blocks the trade; a cat missing
    // from the roster does not.
    return cat == nullptr || cat->IsResident();
}

bool CTradeRecord::HasMaterials(const Row& row)
{
    CGameData* data = GetGameData();
    if (!row || data == nullptr)
        return false;
    for (uint32_t i = 0; i < kMaterialCount; ++i) {
        const int32_t item = row.row.S16(kMaterialItemsOffset + 2 * i);
        const uint32_t count = row.row.U8(kMaterialCountsOffset + i);
        // This checks the materials for a single unit; Start checks again for all n. Entries
        // without an item or a count cost nothing.
        if (item > 0 && count > 0 && ItemStorageCount(data->GetItemStorage(), CItemId(item), kTradePools) < count)
            return false;
    }
    return true;
}

bool CTradeRecord::IsRowRunning(const Row& row) const
{
    const Slot* slot = row ? FindSlotByRow(row.id) : nullptr;
    return slot != nullptr && slot->IsRunning();
}

int32_t CTradeRecord::CanStart(const Row& row) const
{
    // The checks run in a fixed order and the first failure decides the code: a locked trade gives
    // -100 even when its materials are short as well.
    if (!IsAvailable(row))
        return -100;
    if (IsRowRunning(row))
        return -99;
    if (!HasMaterials(row))
        return -98;
    return 0;
}

bool CTradeRecord::Start(const Row& row, int32_t value, int32_t n)
{
    // An n of 0 is accepted. CanStart still wants the materials for one unit, but zero units are
    // asked for below, and DrawResults later treats the value as an item number.
    if (CanStart(row) != 0 || n < 0)
        return false;
    CGameData* data = GetGameData();
    CVillageData* village = Village();
    if (data == nullptr || village == nullptr)
        return false;
    if (village->GetProgress().IsStoryCleared()) {
        CCatRecord* list[kWorkplaceListSize] = {};
        const uint32_t cats = village->GetRoster().ListGroupAscending(kTradeWorkplace, list, kWorkplaceListSize);
        // The group must be larger than the row's number, not equal to it: with 2 in the row, 2
        // cats are refused and 3 are enough.
        if (cats <= row.row.U8(kCatsNeededOffset))
            return false;
    }
    // The slot is found before any material is removed, so a row without a slot costs the player
    // nothing.
    Slot* slot = FindSlotByRow(row.id);
    if (slot == nullptr)
        return false;
    CItemStorage& storage = data->GetItemStorage();
    // All n units of every material first: a start refused part way would
    // keep what it took.
    for (uint32_t i = 0; i < kMaterialCount; ++i) {
        const int32_t item = row.row.S16(kMaterialItemsOffset + 2 * i);
        const uint32_t count = row.row.U8(kMaterialCountsOffset + i);
        // A row asking for 3 of an item with n = 4 needs 12 in storage. The cast is sound because
        // a negative n was refused above.
        if (item > 0 && count > 0 && ItemStorageCount(storage, CItemId(item), kTradePools) < count * uint32_t(n))
            return false;
    }
    for (uint32_t i = 0; i < kMaterialCount; ++i) {
        const int32_t item = row.row.S16(kMaterialItemsOffset + 2 * i);
        const uint32_t count = row.row.U8(kMaterialCountsOffset + i);
        if (item > 0 && count > 0 && !ItemStorageRemove(storage, CItemId(item), count * uint32_t(n), kTradePools))
            return false;
    }
    // The result can be ignored: CanStart has ruled out a running slot, and the village was
    // checked above.
    slot->Start();
    slot->value = value;
    slot->count = static_cast<int16_t>(n);
    // The hook runs last, when the slot already holds its start day, value and count.
    if (g_departure != nullptr)
        g_departure(row);
    return true;
}

void CTradeRecord::DrawResults(const Slot& slot, const Draws& draws)
{
    // A count of 0 means that the value itself is the item to give, once; a negative value gives
    // nothing.
    if (slot.count == 0) {
        if (slot.value >= 0)
            AddResult(slot.value);
        return;
    }
    // With a count, the value is a position in the trade table, not a row id, and need not point
    // to the slot's own row.
    const Row row = TradeRowAt(static_cast<int16_t>(slot.value));
    if (!row)
        return;
    const int32_t kind = row.row.U8(kKindOffset);
    const int32_t key = kind < int32_t(std::size(kDiscoveryKeyOfKind)) ? kDiscoveryKeyOfKind[kind] : -1;
    int32_t made = 0;
    int32_t failures = 0;
    while (made < slot.count) {
        // Discovery has the first say in each pass; the lottery is drawn only when discovery gives
        // no item.
        int32_t item = draws.discover != nullptr ? draws.discover(key) : -1;
        if (item < 0)
            item = draws.lottery != nullptr ? draws.lottery(row.row.S16(kTableTradeOffset)) : -1;
        if (item >= 0) {
            AddResult(item);
            // A draw counts even when AddResult finds no place for the item, so full result stacks
            // cannot keep the loop going.
            ++made;
        } else if (++failures >= kFailuresBeforeCounted) {
            // Failures add up over the whole trade and are not reset, which bounds the loop. With
            // count 3 and no successful draw, failures 20, 21 and 22 each count as one, and the
            // loop ends after 22 passes without an item.
            ++made;
        }
    }
}

void CTradeRecord::DayUpdate(const Draws& draws)
{
    CVillageData* village = Village();
    if (village == nullptr)
        return;
    m_unlocked = m_pending;
    for (Slot& slot : m_slots) {
        if (!slot.IsDone())
            continue;
        DrawResults(slot, draws);
        // Stopping comes after the draw, which still needs the slot's count and value. A slot left
        // running would be done again the next day and give its results twice.
        slot.Stop();
    }
    CCatRoster& roster = village->GetRoster();
    for (uint32_t i = 0; i < roster.GetUsedCount(); ++i) {
        CCatRecord* cat = roster.GetByIndex(static_cast<int32_t>(i));
        if (cat == nullptr || !cat->IsResident())
            continue;
        const CCharacterRow row(static_cast<uint32_t>(cat->GetId()));
        // The request byte is reset only for residents with a valid character row and effective
        // kind 0; other cats keep theirs.
        if (row.IsValid() && CCatRecord::EffectiveKind(row) == 0)
            cat->SetRequestByte(0);
    }
}
