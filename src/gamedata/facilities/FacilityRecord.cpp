/*
 * Holds the state the facility kinds share: levels, slots, materials, produced items, use counts
 * and history. Much of it lives in one byte array, m_saved, reached through offset helpers in
 * little-endian order, so the save form is a plain copy of it followed by the slots, the item
 * record and the kind's block. Materials come in as counted pairs and are broken into loose units
 * when units are consumed. Today's list, its overflow flag and the output stacks are outside the
 * save form. ValidateBase applies the same offsets to a raw image and needs no instance.
 */
#include "gamedata/facilities/FacilityRecord.h"

#include "foundation/util/LittleEndian.h"
#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/MedalRecord.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowHelpers.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kDrawTableKey = 26;
constexpr int32_t kItemTableKey = 7;
constexpr int32_t kScoreBrackets = 11;
constexpr int32_t kLastBracketScore = 100;

struct ScoreBracket
{
    int32_t from;
    int32_t high;
    int32_t middle;
    int32_t low;
};

// The rows rise by from, which BracketOf relies on, and the three shares of each row add up to
// 100.
constexpr ScoreBracket kBrackets[kScoreBrackets] = {
    {0, 0, 0, 100},  {10, 0, 40, 60}, {20, 0, 50, 50}, {30, 0, 60, 40}, {40, 0, 70, 30},  {50, 10, 80, 10},
    {60, 20, 80, 0}, {70, 30, 70, 0}, {80, 40, 60, 0}, {90, 75, 25, 0}, {100, 100, 0, 0},
};

bool RowExists(int32_t key, int32_t id) { return id >= 0 && LookUpParamRow(key, static_cast<uint32_t>(id)).IsValid(); }

// Scores below 10, negative ones included, fall into the first row. 55 stops at the row from 60
// and gives the one before it, from 50.
int32_t BracketOf(int32_t score)
{
    if (score >= kLastBracketScore)
        return kScoreBrackets - 1;
    for (int32_t k = 1; k < kScoreBrackets; ++k)
        if (kBrackets[k].from > score)
            return k - 1;
    return kScoreBrackets - 1;
}

// Adds to an entry list through its accessors: the item's entry, else the
// first free one, each count capped. Returns whether a count was capped.
template <typename Get, typename Set>
bool AddToList(int32_t item, int32_t count, Get get, Set set)
{
    int32_t free = -1;
    for (int32_t i = 0; i < CFacilityRecord::kListSize; ++i) {
        int32_t entryItem = 0;
        int32_t entryCount = 0;
        get(i, &entryItem, &entryCount);
        if (entryItem == item) {
            // 64 bits, so the sum cannot wrap before it is compared with the cap.
            const int64_t sum = int64_t{entryCount} + count;
            const bool capped = sum > CFacilityRecord::kListCountMax;
            set(i, item, capped ? CFacilityRecord::kListCountMax : static_cast<int32_t>(sum));
            return capped;
        }
        // Only remembered here, since the item's own entry may still come after a free one.
        if (entryItem == -1 && free < 0)
            free = i;
    }
    if (free < 0)
        return false;
    const bool capped = count > CFacilityRecord::kListCountMax;
    set(free, item, capped ? CFacilityRecord::kListCountMax : count);
    return capped;
}

CMedalRecord* GameMedalRecord()
{
    CGameData* data = GetGameData();
    return data != nullptr ? &data->GetMedalRecord() : nullptr;
}

}  // namespace

CFacilityRecord::CFacilityRecord(int32_t type) : m_rowId(type) { ClearAll(); }

CFacilityRecord::~CFacilityRecord() { ClearAll(); }

CParamRowView CFacilityRecord::GetRow() const { return RowOf(m_rowId); }

CParamRowView CFacilityRecord::RowOf(int32_t rowId)
{
    return rowId >= 0 ? LookUpParamRow(kRowTableKey, static_cast<uint32_t>(rowId)) : CParamRowView{};
}

int32_t CFacilityRecord::S32(uint32_t offset) const { return static_cast<int32_t>(LoadLe32(m_saved + offset)); }

void CFacilityRecord::SetS32(uint32_t offset, int32_t value)
{
    StoreLe32(m_saved + offset, static_cast<uint32_t>(value));
}

int32_t CFacilityRecord::BlockS32(uint32_t offset) const { return static_cast<int32_t>(LoadLe32(m_block + offset)); }

void CFacilityRecord::SetBlockS32(uint32_t offset, int32_t value)
{
    StoreLe32(m_block + offset, static_cast<uint32_t>(value));
}

void CFacilityRecord::ZeroBlock() { std::memset(m_block, 0, sizeof(m_block)); }

// An entry is an s32 item and an s32 count, 8 bytes together. A free one has item -1, because 0
// would name an item.
void CFacilityRecord::FreeList()
{
    for (int32_t i = 0; i < kListSize; ++i) {
        SetS32(kListOffset + 8 * static_cast<uint32_t>(i), -1);
        SetS32(kListOffset + 8 * static_cast<uint32_t>(i) + 4, 0);
    }
}

// Resets the saved values and gives each material pair the item its row names, with count 0.
// AddMaterial finds its pair by these items, so a pair left at -1 takes nothing. The output stacks
// and the block are left as they are.
void CFacilityRecord::NewGame()
{
    std::memset(m_saved, 0, sizeof(m_saved));
    for (int32_t i = 0; i < kSlotCount; ++i) {
        SetSlotValue(i, -1);
        m_slots[i].NewGame();
    }
    m_itemRecord.ClearHead();
    FreeList();
    ClearToday();
    // A missing row leaves the pairs free rather than naming item 0.
    const CParamRowView row = GetRow();
    for (int32_t i = 0; i < kMaterialCount; ++i)
        SetMaterial(i, row ? row.S16(kRowMaterialIds + 2 * static_cast<uint32_t>(i)) : -1, 0);
}

void CFacilityRecord::WriteBase(SaveDest destination) const
{
    uint8_t* out = destination.data();
    std::memcpy(out, m_saved, kSavedAreaSize);
    for (int32_t i = 0; i < kSlotCount; ++i)
        m_slots[i].WriteSave(
            destination.subspan(kSlotsOffset + CFacilitySlotHolder::kSaveSize * i, CFacilitySlotHolder::kSaveSize));
    m_itemRecord.WriteSave(destination.subspan<kItemRecordOffset, CFacilityItemRecord::kSaveSize>());
}

void CFacilityRecord::Write(SaveDest destination) const
{
    WriteBase(destination);
    std::memcpy(destination.data() + kBaseSaveSize, m_block, kBlockSize);
}

void CFacilityRecord::ReadBase(SaveSource source)
{
    std::memcpy(m_saved, source.data(), kSavedAreaSize);
    for (int32_t i = 0; i < kSlotCount; ++i)
        m_slots[i].ReadSave(
            source.subspan(kSlotsOffset + CFacilitySlotHolder::kSaveSize * i, CFacilitySlotHolder::kSaveSize));
    m_itemRecord.ReadSave(source.subspan<kItemRecordOffset, CFacilityItemRecord::kSaveSize>());
    UpdateOpenFlag();
}

void CFacilityRecord::Read(SaveSource source)
{
    ReadBase(source);
    std::memcpy(m_block, source.data() + kBaseSaveSize, kBlockSize);
}

// Copies three ranges of the saved area: three bytes from the level on, the slot values up to the
// byte after the committed level, and the list to the end. The other bytes of the area keep their
// current values.
void CFacilityRecord::ReadBaseSystem(SaveSource source)
{
    const uint8_t* in = source.data();
    std::memcpy(m_saved + kLevelOffset, in + kLevelOffset, 3);
    std::memcpy(m_saved + kSlotValuesOffset, in + kSlotValuesOffset, kCommittedOffset - kSlotValuesOffset + 2);
    std::memcpy(m_saved + kListOffset, in + kListOffset, kSavedAreaSize - kListOffset);
    for (int32_t i = 0; i < kSlotCount; ++i)
        m_slots[i].ReadSystem(
            source.subspan(kSlotsOffset + CFacilitySlotHolder::kSaveSize * i, CFacilitySlotHolder::kSaveSize));
    m_itemRecord.ReadSystem(source.subspan<kItemRecordOffset, CFacilityItemRecord::kSaveSize>());
    UpdateOpenFlag();
}

void CFacilityRecord::ReadSystemImage(SaveSource source) { ReadBaseSystem(source); }

// The -1 values have to follow the zeroing, which alone would name item 0 in each pair. The block
// and the item record are not part of this clear.
void CFacilityRecord::ClearAll()
{
    std::memset(m_saved, 0, sizeof(m_saved));
    for (int32_t i = 0; i < kSlotCount; ++i) {
        m_slots[i].Clear();
        SetSlotValue(i, -1);
    }
    for (int32_t i = 0; i < kMaterialCount; ++i)
        SetMaterial(i, -1, 0);
    FreeList();
    ClearToday();
    ClearStacks();
}

void CFacilityRecord::Clear(int32_t first, int32_t second, int32_t third)
{
    ClearAll();
    for (int32_t i = 0; i < kSlotCount; ++i)
        m_slots[i].SetId(i);
    m_itemRecord.ClearWithObjects(first, second, third);
}

void CFacilityRecord::ClearToday()
{
    for (Entry& entry : m_today)
        entry = {-1, 0};
    SetS32(kUseCountTodayOffset, 0);
    m_overflow = 0;
}

// Changes the level byte alone; the committed and highest levels wait for CommitLevel. The medals
// are checked after the map has followed.
void CFacilityRecord::SetLevel(int32_t value)
{
    SetS8(kLevelOffset, value);
    ApplyLevel();
    if (CMedalRecord* medals = GameMedalRecord()) {
        CheckMedalFacilitiesBuilt(*medals);
        CheckMedalFacilitiesMaxed(*medals);
    }
}

// Makes the level the committed one and raises the highest if needed: level 3 with a highest of 5
// commits 3 and keeps 5. ApplyLevel runs again because a kind that follows the highest level sees
// a raised value only now.
void CFacilityRecord::CommitLevel()
{
    const int32_t level = S8(kLevelOffset);
    if (S8(kHighestOffset) < level)
        SetS8(kHighestOffset, level);
    SetS8(kCommittedOffset, level);
    ApplyLevel();
}

// The two counters stop at the cap independently, so a full total does not hold back today's
// count.
void CFacilityRecord::CountUse()
{
    for (uint32_t offset : {uint32_t{kUseCountOffset}, uint32_t{kUseCountTodayOffset}})
        if (S32(offset) < kUseCountMax)
            SetS32(offset, S32(offset) + 1);
    if (CMedalRecord* medals = GameMedalRecord())
        CheckMedalFacilityUse(*medals);
}

int32_t CFacilityRecord::GetSlotValue(int32_t index) const
{
    return index >= 0 && index < kSlotCount ? S32(kSlotValuesOffset + 4 * static_cast<uint32_t>(index)) : -1;
}

void CFacilityRecord::SetSlotValue(int32_t index, int32_t value)
{
    if (index >= 0 && index < kSlotCount)
        SetS32(kSlotValuesOffset + 4 * static_cast<uint32_t>(index), value);
}

CFacilitySlotHolder* CFacilityRecord::GetItemSlot(int32_t index)
{
    return index >= 0 && index < kSlotCount ? &m_slots[index] : nullptr;
}

int32_t CFacilityRecord::GetMaterialItem(int32_t pair) const
{
    if (pair < 0 || pair >= kMaterialCount)
        return -1;
    // A pair is an s16 item and an s16 count, 4 bytes together. The cast restores the sign, so a
    // stored -1 reads as -1 and not as 65535.
    return static_cast<int16_t>(LoadLe16(m_saved + kMaterialsOffset + 4 * static_cast<uint32_t>(pair)));
}

int32_t CFacilityRecord::GetMaterialCount(int32_t pair) const
{
    if (pair < 0 || pair >= kMaterialCount)
        return 0;
    return static_cast<int16_t>(LoadLe16(m_saved + kMaterialsOffset + 4 * static_cast<uint32_t>(pair) + 2));
}

// Stores the low 16 bits without a range check, so callers bring the count into range first.
void CFacilityRecord::SetMaterial(int32_t pair, int32_t item, int32_t count)
{
    if (pair < 0 || pair >= kMaterialCount)
        return;
    uint8_t* at = m_saved + kMaterialsOffset + 4 * static_cast<uint32_t>(pair);
    StoreLe16(at, static_cast<uint16_t>(item));
    StoreLe16(at + 2, static_cast<uint16_t>(count));
}

int32_t CFacilityRecord::FindMaterial(int32_t item) const
{
    // Free pairs hold -1, so a search for that value would match one.
    if (item < 0)
        return -1;
    for (int32_t i = 0; i < kMaterialCount; ++i)
        if (GetMaterialItem(i) == item)
            return i;
    return -1;
}

int32_t CFacilityRecord::FirstAvailableMaterial() const
{
    for (int32_t i = 0; i < kMaterialCount; ++i)
        if (GetMaterialItem(i) >= 0 && GetMaterialCount(i) > 0)
            return i;
    return -1;
}

// Adds only to a pair that already names the item. The sum is cut to the row's limit and to
// 0..32767: 8 held, 5 added and a limit of 10 give 10. A negative amount takes away, down to 0.
void CFacilityRecord::AddMaterial(int32_t item, int32_t amount)
{
    const int32_t pair = FindMaterial(item);
    if (pair < 0)
        return;
    int64_t count = int64_t{GetMaterialCount(pair)} + amount;
    if (const CParamRowView row = GetRow()) {
        const int32_t limit = row.S16(kRowMaterialLimits + 2 * static_cast<uint32_t>(pair));
        count = std::min<int64_t>(count, limit);
    }
    SetMaterial(pair, item, static_cast<int32_t>(std::clamp<int64_t>(count, 0, INT16_MAX)));
}

namespace {

// Loose units plus count times unit value over the pairs: 2 loose units and 3 pieces worth 4 give
// 14. The offset picks the unit column, so both totals include the same loose units.
int32_t UnitsHeld(const CFacilityRecord& record, uint32_t unitsOffset)
{
    const CParamRowView row = record.GetRow();
    if (!row)
        return 0;
    int32_t total = record.GetLooseUnits();
    for (int32_t i = 0; i < CFacilityRecord::kMaterialCount; ++i)
        if (record.GetMaterialItem(i) >= 0 && record.GetMaterialCount(i) > 0)
            total += record.GetMaterialCount(i) * row.U8(unitsOffset + static_cast<uint32_t>(i));
    return total;
}

}  // namespace

int32_t CFacilityRecord::GetTotalUnits() const { return UnitsHeld(*this, kRowUseUnits); }

int32_t CFacilityRecord::GetTotalProductionUnits() const { return UnitsHeld(*this, kRowProductionUnits); }

// Pays the use cost from loose units and materials. With cost 5, 1 loose unit and pieces worth 3,
// two pieces are broken (1, 4, 7) and 2 units stay loose. Cost and unit values come from the row
// of rowId, not from the facility's own.
bool CFacilityRecord::ConsumeUnits(int32_t rowId)
{
    const CParamRowView row = RowOf(rowId);
    if (!row)
        return false;
    const int32_t cost = row.U8(kRowUseCost);
    int32_t units = GetLooseUnits();
    // Pieces are only counted here until the cost is covered, so a failed call leaves the record
    // unchanged.
    int32_t taken[kMaterialCount] = {};
    // The materials are broken in pair order until the cost is covered, so
    // the loose units never wrap below 0.
    for (int32_t i = 0; i < kMaterialCount && units < cost; ++i) {
        const int32_t each = row.U8(kRowUseUnits + static_cast<uint32_t>(i));
        // A piece worth 0 would use up the pair without covering anything.
        if (GetMaterialItem(i) < 0 || each == 0)
            continue;
        while (units < cost && taken[i] < GetMaterialCount(i)) {
            ++taken[i];
            units += each;
        }
    }
    if (units < cost)
        return false;
    for (int32_t i = 0; i < kMaterialCount; ++i)
        if (taken[i] > 0)
            SetMaterial(i, GetMaterialItem(i), GetMaterialCount(i) - taken[i]);
    SetLooseUnits(units - cost);
    return true;
}

// Uses up n units one at a time, loose ones first, then a piece of the first pair that is worth
// any. With n 3, 1 loose unit and pieces worth 2, one piece is broken and no loose unit is left.
bool CFacilityRecord::ConsumeProductionUnits(int32_t n)
{
    const CParamRowView row = GetRow();
    if (!row || GetTotalProductionUnits() < n)
        return false;
    for (int32_t k = 0; k < n; ++k) {
        if (GetLooseUnits() > 0) {
            SetLooseUnits(GetLooseUnits() - 1);
            continue;
        }
        // Materials worth no unit are passed over: breaking one would leave
        // 255 loose units.
        int32_t pair = -1;
        for (int32_t i = 0; i < kMaterialCount && pair < 0; ++i)
            if (GetMaterialItem(i) >= 0 && GetMaterialCount(i) > 0 &&
                row.U8(kRowProductionUnits + static_cast<uint32_t>(i)) > 0)
                pair = i;
        // Each round uses exactly one unit of the total checked above, so this is only a guard.
        if (pair < 0)
            return false;
        SetMaterial(pair, GetMaterialItem(pair), GetMaterialCount(pair) - 1);
        SetLooseUnits(row.U8(kRowProductionUnits + static_cast<uint32_t>(pair)) - 1);
    }
    return true;
}

// The same amount goes to both lists; ClearToday empties one while the other runs on.
void CFacilityRecord::AddProduced(int32_t item, int32_t count)
{
    AddTodayEntry(item, count);
    AddListEntry(item, count);
}

void CFacilityRecord::AddListEntry(int32_t item, int32_t count)
{
    if (item < 0 || count <= 0)
        return;
    AddToList(
        item, count, [this](int32_t i, int32_t* a, int32_t* b) { GetListEntry(i, a, b); },
        [this](int32_t i, int32_t a, int32_t b) {
            SetS32(kListOffset + 8 * static_cast<uint32_t>(i), a);
            SetS32(kListOffset + 8 * static_cast<uint32_t>(i) + 4, b);
        });
}

void CFacilityRecord::AddTodayEntry(int32_t item, int32_t count)
{
    if (item < 0 || count <= 0)
        return;
    const bool capped = AddToList(
        item, count, [this](int32_t i, int32_t* a, int32_t* b) { GetTodayEntry(i, a, b); },
        [this](int32_t i, int32_t a, int32_t b) {
            m_today[i] = {a, b};
        });
    // Stays set until ClearToday.
    if (capped)
        m_overflow = 1;
}

int32_t CFacilityRecord::SumListCounts() const
{
    int32_t sum = 0;
    for (int32_t i = 0; i < kListSize; ++i)
        if (S32(kListOffset + 8 * static_cast<uint32_t>(i)) != -1)
            sum += S32(kListOffset + 8 * static_cast<uint32_t>(i) + 4);
    return sum;
}

int32_t CFacilityRecord::SumTodayCounts() const
{
    int32_t sum = 0;
    for (const Entry& entry : m_today)
        if (entry.item != -1)
            sum += entry.count;
    return sum;
}

// Leaves both outputs untouched for an index out of range; either pointer may be null.
void CFacilityRecord::GetListEntry(int32_t index, int32_t* item, int32_t* count) const
{
    if (index < 0 || index >= kListSize)
        return;
    if (item != nullptr)
        *item = S32(kListOffset + 8 * static_cast<uint32_t>(index));
    if (count != nullptr)
        *count = S32(kListOffset + 8 * static_cast<uint32_t>(index) + 4);
}

void CFacilityRecord::GetTodayEntry(int32_t index, int32_t* item, int32_t* count) const
{
    if (index < 0 || index >= kListSize)
        return;
    if (item != nullptr)
        *item = m_today[index].item;
    if (count != nullptr)
        *count = m_today[index].count;
}

CItemStack* CFacilityRecord::GetStack(int32_t index)
{
    return index >= 0 && index < kOutputCount ? &m_outputs[index] : nullptr;
}

// The stacks are all searched for the item before an empty one is taken, so an item joins its
// existing stack. False, with nothing added, when there is neither.
bool CFacilityRecord::AddOutputItem(int32_t itemNumber)
{
    const CItemId item(itemNumber);
    for (CItemStack& stack : m_outputs) {
        if (!stack.IsEmpty() && stack.GetItem().GetNumber() == item.GetNumber()) {
            stack.Add(1);
            return true;
        }
    }
    for (CItemStack& stack : m_outputs) {
        if (stack.IsEmpty()) {
            stack = CItemStack(item, 1);
            return true;
        }
    }
    return false;
}

bool CFacilityRecord::MoveStackToStorage(int32_t index)
{
    CGameData* data = GetGameData();
    const CItemStack* stack = GetStack(index);
    if (data == nullptr || stack == nullptr)
        return false;
    CItemStorage& storage = data->GetItemStorage();
    // Room for the whole count is asked for first, so a stack that does not fit is not offered to
    // the storage.
    if (!storage.HasRoom(stack->GetItem(), stack->GetCount(), kItemPoolBox))
        return false;
    return ItemStorageAdd(storage, stack->GetItem(), stack->GetCount(), kItemPoolBox, false);
}

void CFacilityRecord::ClearStacks()
{
    for (CItemStack& stack : m_outputs)
        stack = CItemStack();
}

int32_t CFacilityRecord::GetResultEvent() const
{
    const CParamRowView row = GetRow();
    if (!row)
        return 0;
    // No score enters here: an open facility gives the high event without a draw.
    return IsOpenToday() ? row.S32(kRowHighEvent) : row.S32(kRowClosedEvent);
}

// Draws one of three events by the shares of the score's row. A score of 55 has the shares 10, 80
// and 10: r 9 gives the high event, 10 to 89 the middle one and 90 to 99 the low one.
int32_t CFacilityRecord::DrawResultEvent(int32_t score) const
{
    const CParamRowView row = GetRow();
    if (!row)
        return 0;
    if (!IsOpenToday())
        return row.S32(kRowClosedEvent);
    const ScoreBracket& bracket = kBrackets[BracketOf(score)];
    const int32_t r = static_cast<int32_t>(RandomNext() % 100);
    const int32_t shares[3] = {bracket.high, bracket.middle, bracket.low};
    const uint32_t events[3] = {kRowHighEvent, kRowMiddleEvent, kRowLowEvent};
    int32_t sum = 0;
    for (int32_t i = 0; i < 3; ++i) {
        sum += shares[i];
        if (sum > r)
            return row.S32(events[i]);
    }
    // Not reached while the shares add up to 100, as r stays below that.
    return 0;
}

void CFacilityRecord::SetSlotByte(int32_t position, int32_t value)
{
    if (position >= 0 && position < kHistorySize)
        m_saved[kHistoryOffset + static_cast<uint32_t>(position)] = static_cast<uint8_t>(value);
}

int32_t CFacilityRecord::GetHistoryByte(int32_t position) const
{
    return position >= 0 && position < kHistorySize ? m_saved[kHistoryOffset + static_cast<uint32_t>(position)] : 0;
}

// Moves the bytes one position back and drops the last: 5, 0, 2 at the front becomes 5, 5, 0.
// Position 0 keeps its value until SetSlotByte overwrites it.
void CFacilityRecord::ShiftHistory()
{
    // Runs from the end to the front; the other way the first byte would be copied into every
    // position.
    for (int32_t k = kHistorySize - 1; k > 0; --k)
        m_saved[kHistoryOffset + k] = m_saved[kHistoryOffset + k - 1];
}

// Looks at the first three positions only, where ShiftHistory keeps the newest values.
bool CFacilityRecord::IsHistoryIdle() const
{
    return m_saved[kHistoryOffset] == 0 && m_saved[kHistoryOffset + 1] == 0 && m_saved[kHistoryOffset + 2] == 0;
}

// Stops at the first value that is out of range or names a missing row. Negative ids count as
// empty and need no row, but the counts beside them are still checked.
bool CFacilityRecord::ValidateBase(SaveSource image, int32_t maximum)
{
    if (maximum == 0)
        return false;
    const uint8_t* in = image.data();
    for (uint32_t offset : {uint32_t{kLevelOffset}, uint32_t{kCommittedOffset}, uint32_t{kHighestOffset}}) {
        const int32_t level = static_cast<int8_t>(in[offset]);
        if (level < 0 || level > maximum)
            return false;
    }
    for (uint32_t i = 0; i < kSlotCount; ++i) {
        const int32_t value = static_cast<int32_t>(LoadLe32(in + kSlotValuesOffset + 4 * i));
        if (value >= 0 && !RowExists(kDrawTableKey, value))
            return false;
    }
    for (uint32_t i = 0; i < kMaterialCount; ++i) {
        const int32_t item = static_cast<int16_t>(LoadLe16(in + kMaterialsOffset + 4 * i));
        const int32_t count = static_cast<int16_t>(LoadLe16(in + kMaterialsOffset + 4 * i + 2));
        if ((item >= 0 && !RowExists(kItemTableKey, item)) || count < 0 || count > kMaterialCountMax)
            return false;
    }
    // A form without a first material is not compared: rows without one
    // give no units, and every loose unit would fail against them.
    const int32_t firstItem = static_cast<int16_t>(LoadLe16(in + kMaterialsOffset));
    if (const CParamManager* params = firstItem >= 0 ? GetParamManager() : nullptr) {
        const int32_t rows = params->GetRowCount(kRowTableKey);
        for (int32_t i = 0; i < rows; ++i) {
            const CParamRowView row = params->GetRowViewByIndex(kRowTableKey, i);
            // The comparison goes by first material, so several rows can apply and each of them
            // has to pass. If that material is worth 4 units in such a row, 3 loose units pass and
            // 4 fail.
            if (row && row.S16(kRowMaterialIds) == firstItem && in[kLooseUnitsOffset] >= row.U8(kRowUseUnits))
                return false;
        }
    }
    for (uint32_t i = 0; i < kListSize; ++i) {
        const int32_t item = static_cast<int32_t>(LoadLe32(in + kListOffset + 8 * i));
        const int32_t count = static_cast<int32_t>(LoadLe32(in + kListOffset + 8 * i + 4));
        if ((item >= 0 && !RowExists(kItemTableKey, item)) || count < 0 || count > kListCountMax)
            return false;
    }
    return true;
}
