/*
 * Keeps item stacks up to a fixed capacity, saves and restores them, and adds two specialised
 * holders. The first is a collection point whose parameter row drives a countdown and a gather
 * allowance; the second carries registers, flag bits and a countdown kept in value A. Each saved
 * form starts with the shared base form, a stack count and the compact stacks, followed by the
 * holder's own fields at fixed offsets. Loading clears the holder before the stacks are appended,
 * and the collection point works out its availability last, from the restored countdown, its row
 * and the current village day.
 */
#include "gamedata/items/ItemHolder.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "resource/ParamRowHelpers.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kDisplayIdOffset = 40;
constexpr int32_t kDrawTableKey = 26;
constexpr uint32_t kDrawEntries = 20;
// The twenty 16-bit entries take bytes 0..39 of the draw row, so their one-byte weights start at
// 40.
constexpr uint32_t kDrawWeightsOffset = 40;

// Collection-point row (VillageCollectPoint) fields.
constexpr uint32_t kPointDrawRowOffset = 4;
constexpr uint32_t kPointGathersOffset = 8;
constexpr uint32_t kPointRefillOffset = 9;
constexpr uint32_t kPointFirstDayOffset = 10;
constexpr uint32_t kPointWaitsOffset = 11;

// These are offsets in the saved forms, not in the parameter row, although the kPoint prefix is
// shared: byte 8 is the gather allowance in the row but the override in the save.
constexpr uint32_t kPointOverrideOffset = 8;
constexpr uint32_t kPointGathersLeftOffset = 12;
constexpr uint32_t kPointCountdownOffset = 13;
constexpr uint32_t kBoxRegistersOffset = 24;
constexpr uint32_t kBoxFlagsOffset = 56;
constexpr uint32_t kBoxCountdownOffset = 58;

int32_t DisplayIdOf(const CItemStack& stack)
{
    const CParamRowView row = ItemParamRow(stack.GetItem().GetNumber());
    return row ? row.S32(kDisplayIdOffset) : -1;
}

// Day 0 stands in when there is no game data or village, so a point whose first day is above 0 is
// then unavailable.
int32_t CurrentVillageDay()
{
    const CGameData* data = GetGameData();
    const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return village != nullptr ? village->GetDayCounter() : 0;
}

}  // namespace

int32_t CItemHolder::GetDisplayId() const
{
    for (uint32_t i = 0; i < m_stacks->Count(); ++i) {
        const CItemStack& stack = (*m_stacks)[i];
        // Stacks without an ItemParam row are passed over too, so a later stack can still supply
        // the id.
        if (stack.IsEmpty() || !ItemParamRow(stack.GetItem().GetNumber()))
            continue;
        return DisplayIdOf(stack);
    }
    return -1;
}

bool CItemHolder::AddStack(const CItemStack& stack)
{
    // The capacity test comes first, so a full holder never reaches PushBack.
    return m_stacks->Count() < m_capacity && m_stacks->PushBack(stack);
}

bool CItemHolder::Take(uint32_t index)
{
    if (index >= m_stacks->Count())
        return false;
    // Copied by value because the erase below invalidates a reference into the container, and the
    // id is looked up afterwards.
    const CItemStack taken = (*m_stacks)[index];
    m_stacks->EraseAt(index);
    // An item without a row leaves the display id of the previous take in place.
    if (ItemParamRow(taken.GetItem().GetNumber()))
        m_takenDisplayId = DisplayIdOf(taken);
    return true;
}

const CItemStack* CItemHolder::StackAt(uint32_t index) const
{
    return index < m_stacks->Count() ? &(*m_stacks)[index] : nullptr;
}

CItemStack* CItemHolder::StackAt(uint32_t index) { return index < m_stacks->Count() ? &(*m_stacks)[index] : nullptr; }

// A disabled holder reports no items even while it still holds stacks.
bool CItemHolder::HasItems() const
{
    if (!IsEnabled())
        return false;
    for (uint32_t i = 0; i < m_stacks->Count(); ++i)
        if (!(*m_stacks)[i].IsEmpty())
            return true;
    return false;
}

void CItemHolder::WriteSave(std::span<uint8_t> destination) const { WriteBase(destination); }

void CItemHolder::ReadSave(std::span<const uint8_t> source)
{
    // A source that is too short leaves the current contents untouched, since the check precedes
    // Clear.
    if (source.size() < BaseFormSize())
        return;
    Clear();
    ReadBase(source);
}

void CItemHolder::Reset()
{
    m_stacks->Clear();
    m_valueA = -1;
    m_takenDisplayId = -1;
    m_enabled = 1;
}

bool CItemHolder::IsBaseFormValid(std::span<const uint8_t> source, uint32_t capacity)
{
    // Only a negative count is refused; one above the capacity passes, as ReadBase cuts it down.
    return source.size() >= 4 + CItemStack::kCompactSize * capacity &&
           static_cast<int32_t>(LoadLe32(source.data())) >= 0;
}

void CItemHolder::WriteBase(std::span<uint8_t> destination) const
{
    if (destination.size() < BaseFormSize())
        return;
    uint8_t* out = destination.data();
    StoreLe32(out, m_stacks->Count());
    for (uint32_t i = 0; i < m_stacks->Count(); ++i)
        (*m_stacks)[i].WriteCompact(out + 4 + CItemStack::kCompactSize * i);
}

// The stacks of the form (the caller has cleared the holder): a negative
// count gives none, a count past the slots the slots' worth.
void CItemHolder::ReadBase(std::span<const uint8_t> source)
{
    const int32_t count = static_cast<int32_t>(LoadLe32(source.data()));
    const uint32_t n = count > 0 ? std::min(static_cast<uint32_t>(count), m_capacity) : 0;
    for (uint32_t i = 0; i < n; ++i)
        AddStack(CItemStack(source.data() + 4 + CItemStack::kCompactSize * i));
}

void CItemHolder88::WriteSave(std::span<uint8_t> destination) const
{
    if (destination.size() < kSaveSize)
        return;
    WriteBase(destination);
    uint8_t* out = destination.data();
    StoreLe32(out + kPointOverrideOffset, static_cast<uint32_t>(m_override));
    out[kPointGathersLeftOffset] = m_gathersLeft;
    out[kPointCountdownOffset] = static_cast<uint8_t>(m_countdown);
    std::memset(out + kPointCountdownOffset + 1, 0, kSaveSize - kPointCountdownOffset - 1);
}

void CItemHolder88::ReadSave(std::span<const uint8_t> source)
{
    if (source.size() < kSaveSize)
        return;
    Clear();
    ReadBase(source);
    const uint8_t* in = source.data();
    m_override = static_cast<int32_t>(LoadLe32(in + kPointOverrideOffset));
    m_gathersLeft = in[kPointGathersLeftOffset];
    m_countdown = static_cast<int8_t>(in[kPointCountdownOffset]);
    // Availability is not in the saved form, so it is derived again here and depends on the
    // holder's id and the village day at load time.
    m_available = ComputeAvailable() ? 1 : 0;
}

void CItemHolder88::Reset()
{
    CItemHolder::Reset();
    m_gathersLeft = 0;
    m_countdown = 0;
    m_override = -1;
}

void CItemHolder88::NewGame()
{
    Reset();
    // With 1, the first DailyUpdate brings the countdown to 0, and the point can be available that
    // same day.
    m_countdown = 1;
}

// Restarts a finished countdown, then takes one day off it. With a refill of 3, an update starting
// at 0 stores 3 and then 2, the next ones leave 1 and 0, so the point can be available on one
// update in three. A refill of 1 allows it on every update. A negative countdown is neither
// restarted nor reduced.
void CItemHolder88::DailyUpdate()
{
    int32_t c = m_countdown;
    const CParamRowView row = LookUpParamRow(kRowTableKey, static_cast<uint32_t>(GetId()));
    if (GetId() >= 0 && row) {
        // When the row's waits byte is 1, unused gathers hold the countdown at 0, so the point
        // stays out until it has been used up.
        if (c == 0 && !(row.U8(kPointWaitsOffset) == 1 && m_gathersLeft > 0)) {
            c = row.S8(kPointRefillOffset);
            m_countdown = static_cast<int8_t>(c);
        }
        // Must follow the test above, which needs the gathers left over from before this update.
        // The allowance is renewed even while the countdown runs.
        m_gathersLeft = row.U8(kPointGathersOffset);
    }
    if (c > 0)
        m_countdown = static_cast<int8_t>(c - 1);
    m_available = ComputeAvailable() ? 1 : 0;
}

bool CItemHolder88::ComputeAvailable() const
{
    if (m_countdown != 0 || GetId() < 0)
        return false;
    const CParamRowView row = LookUpParamRow(kRowTableKey, static_cast<uint32_t>(GetId()));
    if (!row || CurrentVillageDay() < row.U8(kPointFirstDayOffset))
        return false;
    const int32_t drawRowId = row.S32(kPointDrawRowOffset);
    const CParamRowView draws =
        drawRowId >= 0 ? LookUpParamRow(kDrawTableKey, static_cast<uint32_t>(drawRowId)) : CParamRowView{};
    if (!draws)
        return false;
    // One entry with both a weight and a value above 0 is enough; without any, the point would
    // have nothing to draw.
    for (uint32_t i = 0; i < kDrawEntries; ++i)
        if (draws.U8(kDrawWeightsOffset + i) > 0 && draws.S16(2 * i) > 0)
            return true;
    return false;
}

bool CItemHolder88::IsValidSaved(std::span<const uint8_t> source)
{
    // The countdown byte is read as signed: 0xFF is -1 and passes, 0xFE is -2 and fails.
    return source.size() >= kSaveSize && IsBaseFormValid(source, kCapacity) &&
           static_cast<int32_t>(LoadLe32(source.data() + kPointOverrideOffset)) >= -1 &&
           static_cast<int8_t>(source[kPointCountdownOffset]) >= -1;
}

void CItemHolder180::WriteSave(std::span<uint8_t> destination) const
{
    if (destination.size() < kSaveSize)
        return;
    WriteBase(destination);
    uint8_t* out = destination.data();
    for (uint32_t i = 0; i < kRegisterCount; ++i)
        StoreLe32(out + kBoxRegistersOffset + 4 * i, static_cast<uint32_t>(m_registers[i]));
    out[kBoxFlagsOffset] = m_flags;
    out[kBoxFlagsOffset + 1] = 0;
    // Value A is stored in 16 bits, so it has to stay within the signed 16-bit range to survive a
    // save.
    StoreLe16(out + kBoxCountdownOffset, static_cast<uint16_t>(GetValueA()));
    std::memset(out + kBoxCountdownOffset + 2, 0, kSaveSize - kBoxCountdownOffset - 2);
}

void CItemHolder180::ReadSave(std::span<const uint8_t> source)
{
    if (source.size() < kSaveSize)
        return;
    Clear();
    ReadBase(source);
    const uint8_t* in = source.data();
    for (uint32_t i = 0; i < kRegisterCount; ++i)
        m_registers[i] = static_cast<int32_t>(LoadLe32(in + kBoxRegistersOffset + 4 * i));
    m_flags = in[kBoxFlagsOffset];
    // The signed cast restores -1 from 0xFFFF; without it the value would come back as 65535.
    SetValueA(static_cast<int16_t>(LoadLe16(in + kBoxCountdownOffset)));
}

void CItemHolder180::Clear()
{
    m_flags = 0;
    std::fill(std::begin(m_registers), std::end(m_registers), 0);
    Reset();
}

void CItemHolder180::NewGame()
{
    Reset();
    SetValueA(-1);
    m_flags = 0;
    std::fill(std::begin(m_registers), std::end(m_registers), 0);
}

void CItemHolder180::SetFlag(uint32_t bit, bool on)
{
    if (bit >= kFlagCount)
        return;
    const uint8_t mask = static_cast<uint8_t>(1u << bit);
    // For bit 2 the mask is 4: flags of 5 become 1 when it is turned off, and 1 becomes 5 when
    // turned on.
    m_flags = static_cast<uint8_t>(on ? m_flags | mask : m_flags & ~mask);
}

bool CItemHolder180::TestFlag(uint32_t bit) const { return bit < kFlagCount && (m_flags & (1u << bit)) != 0; }

void CItemHolder180::DailyTick()
{
    // The countdown stops at 0, and -1 stays -1 instead of falling further.
    if (GetValueA() < 1)
        return;
    SetValueA(GetValueA() - 1);
}

bool CItemHolder180::IsValidSaved(std::span<const uint8_t> source)
{
    return source.size() >= kSaveSize && IsBaseFormValid(source, kCapacity) &&
           static_cast<int16_t>(LoadLe16(source.data() + kBoxCountdownOffset)) >= -1;
}
