#include "gamedata/VillageCore.h"

#include "foundation/system/SystemCallbacks.h"
#include "foundation/util/LittleEndian.h"
#include "foundation/util/RandomGenerator.h"
#include "village/rules/MapTables.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kSpecialFlagBit = 39;
constexpr int32_t kBonusFacilityTypes = 5;
constexpr uint32_t kBonusByteOffset = 1;
constexpr int32_t kVisitedMapMax = 9999;

// Where each facility type's form lies in the core form.
constexpr uint32_t FacilityOffset(int32_t type)
{
    constexpr uint32_t kSize = CVillageCore::kFacilitySize;
    switch (type) {
    case 0:
        return CVillageCore::kFacility0Offset;
    case 5:
        return CVillageCore::kFacility5Offset;
    case 1:
        return CVillageCore::kFacilities6Offset;
    case 6:
        return CVillageCore::kFacilities6Offset + kSize;
    case 4:
        return CVillageCore::kFacilities6Offset + 2 * kSize;
    case 9:
        return CVillageCore::kFacilities6Offset + 3 * kSize;
    case 3:
        return CVillageCore::kFacilities6Offset + 4 * kSize;
    case 8:
        return CVillageCore::kFacilities6Offset + 5 * kSize;
    case 2:
        return CVillageCore::kFacilities2Offset;
    default:
        return CVillageCore::kFacilities2Offset + kSize;  // type 7
    }
}

template <uint32_t Size>
void Put(const CSavedBytes<Size>& bytes, uint8_t* form, uint32_t offset)
{
    bytes.Write(std::span<uint8_t, Size>(form + offset, Size));
}

template <uint32_t Size>
void Take(CSavedBytes<Size>& bytes, const uint8_t* form, uint32_t offset)
{
    bytes.Read(std::span<const uint8_t, Size>(form + offset, Size));
}

template <uint32_t N>
void WriteMap(const CSortedMap<N>& map, uint8_t* out)
{
    StoreLe32(out, map.Count());
    for (uint32_t i = 0; i < map.Count(); ++i) {
        StoreLe32(out + 4 + 4 * i, static_cast<uint32_t>(map.At(i).key));
        out[4 + 4 * N + i] = map.At(i).value;
    }
}

// The form's entries through setter, count cut to N (a negative count
// gives none).
template <uint32_t N, typename Setter>
void ReadMap(const uint8_t* in, Setter setter)
{
    const int32_t count = std::clamp(static_cast<int32_t>(LoadLe32(in)), 0, static_cast<int32_t>(N));
    for (int32_t i = 0; i < count; ++i)
        setter(static_cast<int32_t>(LoadLe32(in + 4 + 4 * i)), in[4 + 4 * N + i] != 0);
}

template <uint32_t N>
bool IsMapFormValid(const uint8_t* in)
{
    const int32_t count = static_cast<int32_t>(LoadLe32(in));
    if (count < 0 || count > static_cast<int32_t>(N))
        return false;
    for (uint32_t i = 0; i < N; ++i)
        if (static_cast<int32_t>(LoadLe32(in + 4 + 4 * i)) < 0)
            return false;
    return true;
}

void SetBit(uint8_t* bytes, int32_t bit, bool on)
{
    const uint8_t mask = static_cast<uint8_t>(1u << (bit % 8));
    bytes[bit / 8] = static_cast<uint8_t>(on ? bytes[bit / 8] | mask : bytes[bit / 8] & ~mask);
}

bool GetBit(const uint8_t* bytes, int32_t bit) { return (bytes[bit / 8] >> (bit % 8)) & 1; }

int32_t PositionInList31(int32_t mapId)
{
    for (int32_t i = 0; i < kMapList31Count; ++i)
        if (GetMapIdOfList31(i) == mapId)
            return i;
    return -1;
}

int32_t PositionInList17(int32_t mapId)
{
    for (int32_t i = 0; i < kMapList17Count; ++i)
        if (GetMapIdOfList17(i) == mapId)
            return i;
    return -1;
}

}  // namespace

void CVillageCore::ClearContainers()
{
    std::fill(std::begin(m_visitedMaps), std::end(m_visitedMaps), int16_t{0});
    m_exitMap.Clear();
    m_pointMap.Clear();
    m_presenceMap.Clear();
    m_regionMap.Clear();
    m_placedHolders.Clear();
    m_holders68.Clear();
    m_collectionHolders.Clear();
    std::fill(std::begin(m_mapVisits), std::end(m_mapVisits), 0);
    m_fieldCounter = 0;
    m_eventSwitch = 0;
    m_switchedValue = 0;
    std::fill(std::begin(m_mapFlagsA), std::end(m_mapFlagsA), uint8_t{0});
    std::fill(std::begin(m_mapFlagsB), std::end(m_mapFlagsB), uint8_t{0});
    m_timeStop = 0;
}

void CVillageCore::Clear()
{
    ClearContainers();
    m_decorationSet.Clear();
    m_profile.Clear(m_decorationRecord, m_decorationSet);
    m_roster.Clear();
    m_roster.FillForNewGame();
    PollSystemCallbacks();
    for (CSavedBytes<kFacilitySize>& facility : m_facilities)
        facility.Clear();
    m_level36.Clear();
    m_level37.Clear();
    m_cardSet.Clear();
    m_decorationRecord.Clear();
    m_look.Clear();
    m_level12.Clear();
    m_trade.Clear();
    m_raceCourse.Clear();
    m_kitchen.Clear();
    m_facilityShop.Clear();
    m_shopOffer.Clear();
    m_level31.Clear();
    m_setA.Clear();
    m_setC.Clear();
    m_setB.Clear();
    m_dropGuarantees.Clear();
    m_catGift.Clear();
    m_catGroupGrid.Clear();
    m_castRoles.Clear();
    // The draw is made now, while facilities keep their bytes, so the game's
    // random sequence stays as it will be once they keep fields.
    const int32_t bonusType = static_cast<int32_t>(RandomNext() % kBonusFacilityTypes);
    m_facilities[bonusType].Bytes()[kBonusByteOffset] = 1;
}

void CVillageCore::Release() { m_roster.Clear(); }

std::span<const uint8_t> CVillageCore::GetFacilityForm(int32_t type) const
{
    if (type < 0 || type >= kFacilityTypeCount)
        return {};
    return m_facilities[type].Bytes();
}

void CVillageCore::WriteSave(SaveDest destination) const
{
    uint8_t* out = destination.data();
    std::memset(out, 0, kSaveSize);
    for (int32_t i = 0; i < kVisitedMapCount; ++i)
        StoreLe16(out + kVisitedMapsOffset + 2 * i, static_cast<uint16_t>(m_visitedMaps[i]));
    m_profile.WriteSave(CVillageProfile::SaveDest(out + kProfileOffset, kProfileSize));
    m_roster.Write(CCatRoster::SaveDest(out + kRosterOffset, CCatRoster::kSaveSize));
    for (int32_t type = 0; type < kFacilityTypeCount; ++type)
        Put(m_facilities[type], out, FacilityOffset(type));
    m_decorationRecord.WriteSave(
        CVillageDecorationRecord::SaveDest(out + kDecorationRecordOffset, CVillageDecorationRecord::kSaveSize));
    Put(m_look, out, kLookOffset);
    Put(m_level12, out, kLevel12Offset);
    Put(m_trade, out, kTradeOffset);
    Put(m_raceCourse, out, kRaceCourseOffset);
    Put(m_kitchen, out, kKitchenOffset);
    Put(m_facilityShop, out, kFacilityShopOffset);
    Put(m_shopOffer, out, kShopOfferOffset);
    Put(m_level31, out, kLevel31Offset);
    m_setA.WriteSave(std::span<uint8_t>(out + kSetAOffset, CSpecialItemSetA::kSaveSize));
    m_setC.WriteSave(std::span<uint8_t>(out + kSetCOffset, CSpecialItemSetC::kSaveSize));
    m_setB.WriteSave(std::span<uint8_t>(out + kSetBOffset, CSpecialItemSetB::kSaveSize));
    m_decorationSet.WriteSave(std::span<uint8_t>(out + kDecorationSetOffset, CDecorationItemSet::kSaveSize));
    Put(m_level36, out, kLevel36Offset);
    Put(m_level37, out, kLevel37Offset);
    Put(m_cardSet, out, kCardSetOffset);
    m_dropGuarantees.WriteSave(
        CDropGuaranteeTable::SaveDest(out + kGuaranteedDropOffset, CDropGuaranteeTable::kSaveSize));
    Put(m_catGift, out, kCatGiftOffset);
    Put(m_placedHolders, out, kPlacedHoldersOffset);
    Put(m_holders68, out, kHolders68Offset);
    Put(m_collectionHolders, out, kCollectionHoldersOffset);
    Put(m_castRoles, out, kCastRolesOffset);
    Put(m_catGroupGrid, out, kCatGroupGridOffset);
    WriteMap(m_pointMap, out + kPointMapOffset);
    WriteMap(m_regionMap, out + kRegionMapOffset);
    out[kSwitchOffset] = m_eventSwitch;
    out[kSwitchOffset + 1] = m_switchedValue;
    std::memcpy(out + kMapFlagsAOffset, m_mapFlagsA, sizeof(m_mapFlagsA));
    std::memcpy(out + kMapFlagsBOffset, m_mapFlagsB, sizeof(m_mapFlagsB));
}

void CVillageCore::ReadSave(SaveSource source)
{
    const uint8_t* in = source.data();
    for (int32_t i = 0; i < kVisitedMapCount; ++i)
        m_visitedMaps[i] = static_cast<int16_t>(LoadLe16(in + kVisitedMapsOffset + 2 * i));
    m_profile.ReadSave(CVillageProfile::SaveSource(in + kProfileOffset, kProfileSize));
    m_roster.Read(CCatRoster::SaveSource(in + kRosterOffset, CCatRoster::kSaveSize));
    for (int32_t type = 0; type < kFacilityTypeCount; ++type)
        Take(m_facilities[type], in, FacilityOffset(type));
    m_decorationRecord.ReadSave(
        CVillageDecorationRecord::SaveSource(in + kDecorationRecordOffset, CVillageDecorationRecord::kSaveSize));
    Take(m_look, in, kLookOffset);
    Take(m_level12, in, kLevel12Offset);
    Take(m_trade, in, kTradeOffset);
    Take(m_raceCourse, in, kRaceCourseOffset);
    Take(m_kitchen, in, kKitchenOffset);
    Take(m_facilityShop, in, kFacilityShopOffset);
    Take(m_shopOffer, in, kShopOfferOffset);
    Take(m_level31, in, kLevel31Offset);
    m_setA.ReadSave(std::span<const uint8_t>(in + kSetAOffset, CSpecialItemSetA::kSaveSize));
    m_setC.ReadSave(std::span<const uint8_t>(in + kSetCOffset, CSpecialItemSetC::kSaveSize));
    m_setB.ReadSave(std::span<const uint8_t>(in + kSetBOffset, CSpecialItemSetB::kSaveSize));
    m_decorationSet.ReadSave(std::span<const uint8_t>(in + kDecorationSetOffset, CDecorationItemSet::kSaveSize));
    Take(m_level36, in, kLevel36Offset);
    Take(m_level37, in, kLevel37Offset);
    Take(m_cardSet, in, kCardSetOffset);
    m_dropGuarantees.ReadSave(
        CDropGuaranteeTable::SaveSource(in + kGuaranteedDropOffset, CDropGuaranteeTable::kSaveSize));
    Take(m_catGift, in, kCatGiftOffset);
    Take(m_placedHolders, in, kPlacedHoldersOffset);
    Take(m_holders68, in, kHolders68Offset);
    Take(m_collectionHolders, in, kCollectionHoldersOffset);
    Take(m_castRoles, in, kCastRolesOffset);
    Take(m_catGroupGrid, in, kCatGroupGridOffset);
    ReadMap<kPointMapCapacity>(in + kPointMapOffset, [this](int32_t id, bool on) { SetPointEnabled(id, on); });
    ReadMap<kRegionMapCapacity>(in + kRegionMapOffset, [this](int32_t id, bool on) { SetRegionEnabled(id, on); });
    m_eventSwitch = in[kSwitchOffset];
    m_switchedValue = in[kSwitchOffset + 1];
    std::memcpy(m_mapFlagsA, in + kMapFlagsAOffset, sizeof(m_mapFlagsA));
    std::memcpy(m_mapFlagsB, in + kMapFlagsBOffset, sizeof(m_mapFlagsB));
}

bool CVillageCore::IsValidSaved(SaveSource source)
{
    const uint8_t* in = source.data();
    for (int32_t i = 0; i < kVisitedMapCount; ++i) {
        const int32_t mapId = static_cast<int16_t>(LoadLe16(in + kVisitedMapsOffset + 2 * i));
        if (mapId < -1 || mapId > kVisitedMapMax)
            return false;
    }
    if (!CVillageProfile::IsValidSaved(CVillageProfile::SaveSource(in + kProfileOffset, kProfileSize)))
        return false;
    if (!CCatRoster::IsValidSaved(CCatRoster::SaveSource(in + kRosterOffset, CCatRoster::kSaveSize)))
        return false;
    if (!CVillageDecorationRecord::IsValidSaved(
            CVillageDecorationRecord::SaveSource(in + kDecorationRecordOffset, CVillageDecorationRecord::kSaveSize)))
        return false;
    return IsMapFormValid<kPointMapCapacity>(in + kPointMapOffset) &&
           IsMapFormValid<kRegionMapCapacity>(in + kRegionMapOffset);
}

bool CVillageCore::IsEntryActive(int32_t id) const
{
    const int32_t state = PresenceOf(id);
    return state == 2 || state == 4;
}

int32_t CVillageCore::PresenceOf(int32_t id) const
{
    const uint32_t at = m_presenceMap.Find(id);
    return at == m_presenceMap.End() ? -1 : m_presenceMap.At(at).value;
}

void CVillageCore::SetMapFlag31(int32_t bit, bool on)
{
    if (bit >= 0 && bit < kMapList31Count)
        SetBit(m_mapFlagsA, bit, on);
}

bool CVillageCore::GetMapFlag31(int32_t mapId) const
{
    const int32_t position = PositionInList31(mapId);
    return position >= 0 && GetBit(m_mapFlagsA, position);
}

void CVillageCore::SetSpecialFlag(bool on) { SetBit(m_mapFlagsA, kSpecialFlagBit, on); }
bool CVillageCore::GetSpecialFlag() const { return GetBit(m_mapFlagsA, kSpecialFlagBit); }

void CVillageCore::SetMapOpen17(int32_t bit, bool on)
{
    if (bit >= 0 && bit < kMapList17Count)
        SetBit(m_mapFlagsB, bit, on);
}

bool CVillageCore::IsMapOpen17(int32_t mapId) const
{
    const int32_t position = PositionInList17(mapId);
    return position < 0 || GetBit(m_mapFlagsB, position);
}

bool CVillageCore::GetMapOpenBit17(int32_t bit) const
{
    return bit >= 0 && bit < kMapList17Count && GetBit(m_mapFlagsB, bit);
}

void CVillageCore::SetEventSwitch(bool on)
{
    m_eventSwitch = on ? 1 : 0;
    if (!on)
        m_switchedValue = 0;
}

void CVillageCore::SetSwitchedValue(int32_t value)
{
    if (m_eventSwitch != 0)
        m_switchedValue = static_cast<uint8_t>(value);
}

bool CVillageCore::HasVisitedMap(int32_t mapId) const
{
    return std::find(std::begin(m_visitedMaps), std::end(m_visitedMaps), mapId) != std::end(m_visitedMaps);
}

void CVillageCore::AddVisitedMap(int32_t mapId)
{
    if (HasVisitedMap(mapId))
        return;
    for (int16_t& entry : m_visitedMaps) {
        if (entry < 1) {
            entry = static_cast<int16_t>(mapId);
            return;
        }
    }
}

int32_t CVillageCore::GetVisitedMap(int32_t index) const
{
    return index >= 0 && index < kVisitedMapCount ? m_visitedMaps[index] : 0;
}

void CVillageCore::CountMapVisit(int32_t mapId)
{
    const int32_t index = MapIndex(mapId);
    if (index >= 0 && index < kMapVisitCount)
        ++m_mapVisits[index];
}

bool CVillageCore::IsMapGoalReached(int32_t mapId) const
{
    const int32_t index = MapIndex(mapId);
    return index >= 0 && index < kMapVisitCount && m_mapVisits[index] >= MapGoalCount(mapId);
}

void CVillageCore::ResetMapVisits() { std::fill(std::begin(m_mapVisits), std::end(m_mapVisits), 0); }
