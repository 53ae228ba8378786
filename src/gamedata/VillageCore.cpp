/*
 * Keeps the state of one village and moves it between live records and two fixed-offset byte
 * forms, the full save form and the smaller system form. Clear builds the new-game state, and the
 * readers then lay a form over it, calling each record's own reader. ReadSave does not judge its
 * input; IsValidSaved is the separate check and touches no record. The rest works on the live
 * state: the daily facility roll and holder updates, region presence, map flags and map visits.
 * Presence, visit counts and a few counters exist only at run time and are not part of either
 * form.
 */
#include "gamedata/VillageCore.h"

#include "gamedata/cats/CastRoleTable.h"

#include "foundation/system/SystemCallbacks.h"
#include "foundation/util/LittleEndian.h"
#include "foundation/util/RandomGenerator.h"
#include "resource/ParamManager.h"
#include "village/rules/MapTables.h"

#include <algorithm>
#include <cstring>

namespace {

// Bit 39 is bit 7 of byte 4 in m_mapFlagsA, so that array must keep at least five bytes.
constexpr int32_t kSpecialFlagBit = 39;
// Only types 0 to 4 can be drawn for the new-game bonus in Clear.
constexpr int32_t kBonusFacilityTypes = 5;
// Highest map id IsValidSaved accepts in the visited list; it fits the 16-bit entries.
constexpr int32_t kVisitedMapMax = 9999;
constexpr int32_t kOpeningDrawMax = 100;
// The parameter row holds one opening chance byte for each level from 1 to this one.
constexpr int32_t kOpeningLevels = 6;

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
        // The six forms here do not follow type order but run 1, 6, 4, 9, 3, 8, so type 9 lies at
        // kFacilities6Offset + 3 * kSize. Saves depend on this order. An unknown type falls into
        // the last case, so callers must pass 0 to 9.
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

// The fixed-size span is built from a bare pointer, so nothing checks the range: offset + Size
// must lie within the form. The same holds for the helpers that follow.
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

// Works for a record that offers SaveDest, kSaveSize and WriteSave; the record's own kSaveSize
// decides how many bytes it may fill.
template <typename Record>
void PutRecord(const Record& record, uint8_t* form, uint32_t offset)
{
    record.WriteSave(typename Record::SaveDest(form + offset, Record::kSaveSize));
}

template <typename Record>
void TakeRecord(Record& record, const uint8_t* form, uint32_t offset)
{
    record.ReadSave(typename Record::SaveSource(form + offset, Record::kSaveSize));
}

// Asks the record type about the bytes in the form, without needing or changing a live record.
template <typename Record>
bool RecordValid(const uint8_t* form, uint32_t offset)
{
    return Record::IsValidSaved(typename Record::SaveSource(form + offset, Record::kSaveSize));
}

CFacilityRecord::SaveSource FacilityForm(const uint8_t* form, int32_t type)
{
    return CFacilityRecord::SaveSource(form + FacilityOffset(type), CFacilityRecord::kSaveSize);
}

// Holder i's form in the array at offset.
template <typename Holder>
std::span<uint8_t> HolderForm(uint8_t* form, uint32_t offset, int32_t i)
{
    // Holders lie back to back, so holder 2 starts at offset + 2 * kSaveSize. The index is not
    // checked.
    return {form + offset + Holder::kSaveSize * static_cast<uint32_t>(i), Holder::kSaveSize};
}

template <typename Holder>
std::span<const uint8_t> HolderForm(const uint8_t* form, uint32_t offset, int32_t i)
{
    return {form + offset + Holder::kSaveSize * static_cast<uint32_t>(i), Holder::kSaveSize};
}

// A form from before the facilities kept their fields: the game itself
// always writes free production entries as item -1.
bool IsFormWithoutFacilities(const uint8_t* form)
{
    // Facility 0's production list answers for all ten facilities. A stored -1 is made of 0xFF
    // bytes, so one free entry is enough to show that the form does hold facility fields.
    const uint8_t* list = form + CVillageCore::kFacility0Offset + CFacilityRecord::kListOffset;
    return std::all_of(list, list + 8 * CFacilityRecord::kListSize, [](uint8_t b) { return b == 0; });
}

// The village clear runs a facility's clearing hook, then its new game: without
// the new game a new village would have no material pairs and kind 0 would show
// display id -1.
void ClearFacility(CFacilityKind& facility)
{
    facility.ClearForVillage();
    facility.NewGame();
}

// The form is a count word, N key words and then N value bytes, 4 + 5 * N bytes in all. With N =
// 10, entry 2 has its key at byte 12 and its value at byte 46. Places past the count are not
// written, so the caller must have zeroed the form first.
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
    // The value bytes start after all N keys, not after the used ones, so N must be the capacity
    // the form was written with. Any nonzero byte arrives as true. Nothing is cleared here: a key
    // missing from the form keeps its earlier value, so a load should start from a cleared
    // village.
    for (int32_t i = 0; i < count; ++i)
        setter(static_cast<int32_t>(LoadLe32(in + 4 + 4 * i)), in[4 + 4 * N + i] != 0);
}

template <uint32_t N>
bool IsMapFormValid(const uint8_t* in)
{
    // Stricter than ReadMap, which cuts a bad count to the range; here it refuses the form.
    const int32_t count = static_cast<int32_t>(LoadLe32(in));
    if (count < 0 || count > static_cast<int32_t>(N))
        return false;
    // All N keys are tested, not just those below the count. Unused places written by WriteSave
    // are zero and pass.
    for (uint32_t i = 0; i < N; ++i)
        if (static_cast<int32_t>(LoadLe32(in + 4 + 4 * i)) < 0)
            return false;
    return true;
}

// Bits count from the lowest bit of byte 0: bit 13 is in byte 1 under mask 0x20. The bit is not
// checked against the array, so callers limit it first.
void SetBit(uint8_t* bytes, int32_t bit, bool on)
{
    const uint8_t mask = static_cast<uint8_t>(1u << (bit % 8));
    bytes[bit / 8] = static_cast<uint8_t>(on ? bytes[bit / 8] | mask : bytes[bit / 8] & ~mask);
}

bool GetBit(const uint8_t* bytes, int32_t bit) { return (bytes[bit / 8] >> (bit % 8)) & 1; }

// The position in the list is also the bit number in m_mapFlagsA. A map outside the list gives -1,
// which must not reach GetBit.
int32_t PositionInList31(int32_t mapId)
{
    for (int32_t i = 0; i < kMapList31Count; ++i)
        if (GetMapIdOfList31(i) == mapId)
            return i;
    return -1;
}

// Same search for the other list, whose positions number the bits of m_mapFlagsB.
int32_t PositionInList17(int32_t mapId)
{
    for (int32_t i = 0; i < kMapList17Count; ++i)
        if (GetMapIdOfList17(i) == mapId)
            return i;
    return -1;
}

}  // namespace

// Empties the plain members and the holder arrays; the records with a new-game state of their own
// are left to Clear. The holders are only cleared here and get their NewGame at the end of Clear.
void CVillageCore::ClearContainers()
{
    std::fill(std::begin(m_visitedMaps), std::end(m_visitedMaps), int16_t{0});
    m_exitMap.Clear();
    m_pointMap.Clear();
    m_presenceMap.Clear();
    m_regionMap.Clear();
    // Assigned from a fresh list rather than zeroed, because the default list is what ReadSave
    // also falls back to when every saved id is zero.
    m_musicList = CVillageMusicList();
    for (CItemHolder180& box : m_eventBoxes)
        box.Clear();
    for (CVillageSlotHolder& slot : m_villageSlots)
        slot.Clear();
    for (CItemHolder88& point : m_collectionPoints)
        point.Clear();
    std::fill(std::begin(m_mapVisits), std::end(m_mapVisits), 0);
    m_fieldCounter = 0;
    m_countRegionTotal = 0;
    m_eventSwitch = 0;
    m_switchedValue = 0;
    std::fill(std::begin(m_mapFlagsA), std::end(m_mapFlagsA), uint8_t{0});
    std::fill(std::begin(m_mapFlagsB), std::end(m_mapFlagsB), uint8_t{0});
    m_timeStop = 0;
}

// Each holder's id is its index in its own array, so event box 3 and collection point 3 both get
// id 3. Neither Clear nor the readers call this.
void CVillageCore::Init()
{
    for (int32_t i = 0; i < kEventBoxCount; ++i)
        m_eventBoxes[i].SetId(i);
    for (int32_t i = 0; i < kVillageSlotCount; ++i)
        m_villageSlots[i].SetId(i);
    for (int32_t i = 0; i < kCollectionPointCount; ++i)
        m_collectionPoints[i].SetId(i);
}

void CVillageCore::Clear()
{
    // Must come first: it clears the holders that receive their new-game content further down.
    ClearContainers();
    // The profile's clear is handed this set, so the set is cleared before it and not touched
    // again afterwards.
    m_decorationSet.Clear();
    m_profile.Clear(m_decorationRecord, m_decorationSet);
    m_roster.Clear();
    // The group grid near the end of this method is built from the roster, so the new-game cats
    // have to be in place by then.
    m_roster.FillForNewGame();
    PollSystemCallbacks();
    ClearFacility(m_facility0);
    m_eventLevel.Clear();
    m_shopBuilding.Clear();
    m_cardSet.NewGame();
    ClearFacility(m_facility5);
    m_decorationRecord.Clear();
    m_look.NewGame();
    m_growth.Clear();
    // Together with 0 and 5 above and 2 and 7 below, this gives each of the ten types exactly one
    // ClearFacility. A facility left out would keep the previous game's state.
    for (CFacilityKind* facility :
         {static_cast<CFacilityKind*>(&m_facility1), static_cast<CFacilityKind*>(&m_facility6),
          static_cast<CFacilityKind*>(&m_facility4), static_cast<CFacilityKind*>(&m_facility9),
          static_cast<CFacilityKind*>(&m_facility3), static_cast<CFacilityKind*>(&m_facility8)})
        ClearFacility(*facility);
    // The trade record's new-game state has no other caller: the first five
    // Trade rows take their slots here, after its clear.
    m_trade.Clear();
    m_trade.NewGame();
    m_raceCourse.NewGame();
    m_kitchen.Clear();
    ClearFacility(m_facility2);
    ClearFacility(m_facility7);
    m_facilityShop.Clear();
    m_shopOffer.NewGame();
    m_dayState.Clear();
    m_setA.Clear();
    m_setC.Clear();
    m_setB.Clear();
    m_dropGuarantees.Clear();
    m_catGift.Clear();
    // Row ids -1 and the grid from the new roster: zeros would name cat 0,
    // the player, in every place.
    CCastRoleTable(*this).Clear();
    CCatGroupGrid grid(*this);
    // Takes the roster filled above; run before FillForNewGame it would lay out an empty roster.
    grid.ResetForNewGame(m_roster);
    for (CItemHolder180& box : m_eventBoxes)
        box.NewGame();
    for (CVillageSlotHolder& slot : m_villageSlots)
        slot.NewGame();
    for (CItemHolder88& point : m_collectionPoints)
        point.NewGame();
    // A remainder by 5 gives a type from 0 to 4: a draw of 13 picks type 3. GetFacility has a case
    // for each of these, so the result needs no null check. The bonus is set after all facilities
    // are cleared, so no clear can take it away again.
    const int32_t bonusType = static_cast<int32_t>(RandomNext() % kBonusFacilityTypes);
    GetFacility(bonusType)->SetBonus(true);
}

// Lets go of the roster only; everything else stays as it is until the next Clear or read.
void CVillageCore::Release() { m_roster.Clear(); }

// Reuses the const lookup so the type switch exists once. Casting const away is allowed because
// this object is not const here.
CFacilityKind* CVillageCore::GetFacility(int32_t type)
{
    return const_cast<CFacilityKind*>(static_cast<const CVillageCore*>(this)->GetFacility(type));
}

// Null for a type outside 0 to 9. WriteSave and ReadSave use the result unchecked for every type
// below kFacilityTypeCount, so a new type needs its case here and in FacilityOffset.
const CFacilityKind* CVillageCore::GetFacility(int32_t type) const
{
    switch (type) {
    case 0:
        return &m_facility0;
    case 1:
        return &m_facility1;
    case 2:
        return &m_facility2;
    case 3:
        return &m_facility3;
    case 4:
        return &m_facility4;
    case 5:
        return &m_facility5;
    case 6:
        return &m_facility6;
    case 7:
        return &m_facility7;
    case 8:
        return &m_facility8;
    case 9:
        return &m_facility9;
    default:
        return nullptr;
    }
}

// Null for an index outside the array, as in the two getters below; callers have to test the
// result.
CItemHolder180* CVillageCore::GetStock180(int32_t i)
{
    return i >= 0 && i < kEventBoxCount ? &m_eventBoxes[i] : nullptr;
}

CVillageSlotHolder* CVillageCore::GetHolder68(int32_t i)
{
    return i >= 0 && i < kVillageSlotCount ? &m_villageSlots[i] : nullptr;
}

CItemHolder88* CVillageCore::GetStock88(int32_t i)
{
    return i >= 0 && i < kCollectionPointCount ? &m_collectionPoints[i] : nullptr;
}

// Collection points are limited by both the array and the rows of their parameter table, so a
// point without a row gets no update. Without a parameter manager the row count is 0 and all
// points are skipped, while the event boxes still tick.
void CVillageCore::UpdateHoldersForDay()
{
    const CParamManager* params = GetParamManager();
    const int32_t rows = params != nullptr ? params->GetRowCount(CItemHolder88::kRowTableKey) : 0;
    for (int32_t i = 0; i < std::min(rows, kCollectionPointCount); ++i)
        if (m_collectionPoints[i].IsEnabled())
            m_collectionPoints[i].DailyUpdate();
    for (CItemHolder180& box : m_eventBoxes)
        if (box.IsEnabled())
            box.DailyTick();
}

// Decides for each facility whether it opens today: level 0 opens without regard to the draw,
// other levels compare their chance with it, and an idle history forces an opening.
void CVillageCore::RollFacilityOpening()
{
    for (int32_t type = 0; type < kFacilityTypeCount; ++type) {
        CFacilityKind* facility = GetFacility(type);
        const CParamRowView row = CFacilityRecord::RowOf(type);
        // A type without a parameter row keeps its history and its open state unchanged.
        if (!row || facility == nullptr)
            continue;
        // Drawn before the level is looked at, so a level 0 facility uses up a number too and the
        // sequence of later draws does not depend on levels.
        const int32_t r = static_cast<int32_t>(GetRandomGenerator(kRandomField).NextIntInRange(0, kOpeningDrawMax));
        // The history moves on before today's result goes into slot 0, so the result is not
        // shifted along with the older ones.
        facility->ShiftHistory();
        const int32_t level = facility->GetLevel();
        bool open = false;
        if (level == 0) {
            open = true;
        } else {
            // Level 3 reads the third chance byte, at kRowOpenChances + 2. A level above 6 or
            // below 0 has no byte and gets chance 0.
            const int32_t chance = level >= 1 && level <= kOpeningLevels
                                       ? row.U8(CFacilityRecord::kRowOpenChances + static_cast<uint32_t>(level - 1))
                                       : 0;
            // The comparison includes equality: with chance 60 a draw of 60 opens and 61 does not,
            // and chance 0 still opens on a draw of 0.
            open = chance >= r;
        }
        facility->SetSlotByte(0, open ? 1 : 0);
        // Asked after today's result is stored, so that result counts too. When it forces an
        // opening, slot 0 is rewritten as well, so the history agrees with what SetOpenToday
        // receives.
        if (facility->IsHistoryIdle()) {
            open = true;
            facility->SetSlotByte(0, 1);
        }
        facility->SetOpenToday(open);
    }
}

void CVillageCore::WriteSave(SaveDest destination) const
{
    uint8_t* out = destination.data();
    // Zeroing first gives gaps between records and unused map places a fixed value. WriteMap
    // relies on it, and without it bytes from the caller's buffer would end up in the save.
    std::memset(out, 0, kSaveSize);
    // The ids are signed; -1 is stored as 0xFFFF and turns back into -1 through the int16_t cast
    // in ReadSave.
    for (int32_t i = 0; i < kVisitedMapCount; ++i)
        StoreLe16(out + kVisitedMapsOffset + 2 * i, static_cast<uint16_t>(m_visitedMaps[i]));
    m_profile.WriteSave(CVillageProfile::SaveDest(out + kProfileOffset, kProfileSize));
    m_roster.Write(CCatRoster::SaveDest(out + kRosterOffset, CCatRoster::kSaveSize));
    // Walks the types in number order while FacilityOffset puts each form in its place, so the
    // order of this loop does not shape the save.
    for (int32_t type = 0; type < kFacilityTypeCount; ++type)
        GetFacility(type)->Write(CFacilityRecord::SaveDest(out + FacilityOffset(type), kFacilitySize));
    m_decorationRecord.WriteSave(
        CVillageDecorationRecord::SaveDest(out + kDecorationRecordOffset, CVillageDecorationRecord::kSaveSize));
    PutRecord(m_look, out, kLookOffset);
    PutRecord(m_growth, out, kGrowthOffset);
    PutRecord(m_trade, out, kTradeOffset);
    PutRecord(m_raceCourse, out, kRaceCourseOffset);
    PutRecord(m_kitchen, out, kKitchenOffset);
    PutRecord(m_facilityShop, out, kFacilityShopOffset);
    PutRecord(m_shopOffer, out, kShopOfferOffset);
    PutRecord(m_dayState, out, kDayStateOffset);
    m_setA.WriteSave(std::span<uint8_t>(out + kSetAOffset, CSpecialItemSetA::kSaveSize));
    m_setC.WriteSave(std::span<uint8_t>(out + kSetCOffset, CSpecialItemSetC::kSaveSize));
    m_setB.WriteSave(std::span<uint8_t>(out + kSetBOffset, CSpecialItemSetB::kSaveSize));
    m_decorationSet.WriteSave(std::span<uint8_t>(out + kDecorationSetOffset, CDecorationItemSet::kSaveSize));
    PutRecord(m_eventLevel, out, kEventLevelOffset);
    PutRecord(m_shopBuilding, out, kShopBuildingOffset);
    PutRecord(m_cardSet, out, kCardSetOffset);
    m_dropGuarantees.WriteSave(
        CDropGuaranteeTable::SaveDest(out + kGuaranteedDropOffset, CDropGuaranteeTable::kSaveSize));
    PutRecord(m_catGift, out, kCatGiftOffset);
    // Each array has its own base offset, and the holder type given to HolderForm sets the step
    // between its entries.
    for (int32_t i = 0; i < kEventBoxCount; ++i)
        m_eventBoxes[i].WriteSave(HolderForm<CItemHolder180>(out, kPlacedHoldersOffset, i));
    for (int32_t i = 0; i < kVillageSlotCount; ++i)
        m_villageSlots[i].WriteSave(HolderForm<CVillageSlotHolder>(out, kHolders68Offset, i));
    for (int32_t i = 0; i < kCollectionPointCount; ++i)
        m_collectionPoints[i].WriteSave(HolderForm<CItemHolder88>(out, kCollectionHoldersOffset, i));
    // The cast roles and the grid are held as raw saved bytes, so they are copied whole;
    // CCastRoleTable and CCatGroupGrid give those bytes their meaning.
    Put(m_castRoles, out, kCastRolesOffset);
    Put(m_catGroupGrid, out, kCatGroupGridOffset);
    for (int32_t k = 0; k < CVillageMusicList::kCapacity; ++k)
        StoreLe16(out + MusicIdOffset(k), static_cast<uint16_t>(m_musicList.ids[k]));
    // Only the point and region maps are saved. The exit and presence maps, the map visits, the
    // field counter, the region total and the time stop are not, so after a load they hold what
    // the clear left.
    WriteMap(m_pointMap, out + kPointMapOffset);
    WriteMap(m_regionMap, out + kRegionMapOffset);
    // The switch and its value are two neighbouring bytes.
    out[kSwitchOffset] = m_eventSwitch;
    out[kSwitchOffset + 1] = m_switchedValue;
    std::memcpy(out + kMapFlagsAOffset, m_mapFlagsA, sizeof(m_mapFlagsA));
    std::memcpy(out + kMapFlagsBOffset, m_mapFlagsB, sizeof(m_mapFlagsB));
}

// Takes the form as it is, so a caller that wants it checked has to run IsValidSaved first.
// Offsets mirror WriteSave, and a change to one needs the same change in the other.
void CVillageCore::ReadSave(SaveSource source)
{
    const uint8_t* in = source.data();
    for (int32_t i = 0; i < kVisitedMapCount; ++i)
        m_visitedMaps[i] = static_cast<int16_t>(LoadLe16(in + kVisitedMapsOffset + 2 * i));
    m_profile.ReadSave(CVillageProfile::SaveSource(in + kProfileOffset, kProfileSize));
    m_roster.Read(CCatRoster::SaveSource(in + kRosterOffset, CCatRoster::kSaveSize));
    // Settled once from the form, because it steers both the facility loop and the new-game resets
    // after the holders are read.
    const bool withoutFacilities = IsFormWithoutFacilities(in);
    for (int32_t type = 0; type < kFacilityTypeCount; ++type) {
        CFacilityKind& facility = *GetFacility(type);
        if (!withoutFacilities) {
            facility.Read(FacilityForm(in, type));
            continue;
        }
        // From such a form only the bonus mark is kept. It is set after ClearFacility, which puts
        // the rest of the facility into its new-game state.
        const bool bonus = in[FacilityOffset(type) + CFacilityRecord::kBonusOffset] != 0;
        ClearFacility(facility);
        facility.SetBonus(bonus);
    }
    m_decorationRecord.ReadSave(
        CVillageDecorationRecord::SaveSource(in + kDecorationRecordOffset, CVillageDecorationRecord::kSaveSize));
    TakeRecord(m_look, in, kLookOffset);
    TakeRecord(m_growth, in, kGrowthOffset);
    TakeRecord(m_trade, in, kTradeOffset);
    TakeRecord(m_raceCourse, in, kRaceCourseOffset);
    TakeRecord(m_kitchen, in, kKitchenOffset);
    TakeRecord(m_facilityShop, in, kFacilityShopOffset);
    TakeRecord(m_shopOffer, in, kShopOfferOffset);
    TakeRecord(m_dayState, in, kDayStateOffset);
    m_setA.ReadSave(std::span<const uint8_t>(in + kSetAOffset, CSpecialItemSetA::kSaveSize));
    m_setC.ReadSave(std::span<const uint8_t>(in + kSetCOffset, CSpecialItemSetC::kSaveSize));
    m_setB.ReadSave(std::span<const uint8_t>(in + kSetBOffset, CSpecialItemSetB::kSaveSize));
    m_decorationSet.ReadSave(std::span<const uint8_t>(in + kDecorationSetOffset, CDecorationItemSet::kSaveSize));
    TakeRecord(m_eventLevel, in, kEventLevelOffset);
    TakeRecord(m_shopBuilding, in, kShopBuildingOffset);
    TakeRecord(m_cardSet, in, kCardSetOffset);
    m_dropGuarantees.ReadSave(
        CDropGuaranteeTable::SaveSource(in + kGuaranteedDropOffset, CDropGuaranteeTable::kSaveSize));
    TakeRecord(m_catGift, in, kCatGiftOffset);
    for (int32_t i = 0; i < kEventBoxCount; ++i)
        m_eventBoxes[i].ReadSave(HolderForm<CItemHolder180>(in, kPlacedHoldersOffset, i));
    for (int32_t i = 0; i < kVillageSlotCount; ++i)
        m_villageSlots[i].ReadSave(HolderForm<CVillageSlotHolder>(in, kHolders68Offset, i));
    for (int32_t i = 0; i < kCollectionPointCount; ++i)
        m_collectionPoints[i].ReadSave(HolderForm<CItemHolder88>(in, kCollectionHoldersOffset, i));
    // These records have just been read from the form as well, so the resets must follow those
    // reads to replace what they brought in.
    if (withoutFacilities) {
        m_look.NewGame();
        m_raceCourse.NewGame();
        for (CItemHolder180& box : m_eventBoxes)
            box.NewGame();
        for (CVillageSlotHolder& slot : m_villageSlots)
            slot.NewGame();
        for (CItemHolder88& point : m_collectionPoints)
            point.NewGame();
    }
    Take(m_castRoles, in, kCastRolesOffset);
    Take(m_catGroupGrid, in, kCatGroupGridOffset);
    // One nonzero id is enough to keep the list exactly as read, zeros included; only when every
    // id is zero does the default list take its place.
    bool allZero = true;
    for (int32_t k = 0; k < CVillageMusicList::kCapacity; ++k) {
        m_musicList.ids[k] = static_cast<int16_t>(LoadLe16(in + MusicIdOffset(k)));
        allZero = allZero && m_musicList.ids[k] == 0;
    }
    if (allZero)
        m_musicList = CVillageMusicList();
    // Entries go through the setters rather than straight into the map, so each one is added as a
    // change made during play would be.
    ReadMap<kPointMapCapacity>(in + kPointMapOffset, [this](int32_t id, bool on) { SetPointEnabled(id, on); });
    ReadMap<kRegionMapCapacity>(in + kRegionMapOffset, [this](int32_t id, bool on) { SetRegionEnabled(id, on); });
    // Both bytes are copied directly, not through SetEventSwitch and SetSwitchedValue, so the pair
    // comes back just as it was written.
    m_eventSwitch = in[kSwitchOffset];
    m_switchedValue = in[kSwitchOffset + 1];
    std::memcpy(m_mapFlagsA, in + kMapFlagsAOffset, sizeof(m_mapFlagsA));
    std::memcpy(m_mapFlagsB, in + kMapFlagsBOffset, sizeof(m_mapFlagsB));
}

// Looks at the form alone and stops at the first part that fails, so it can run before any live
// state is given up. The work is left to each record's own check; only the visited maps and the
// two id maps are judged here.
bool CVillageCore::IsValidSaved(SaveSource source)
{
    const uint8_t* in = source.data();
    for (int32_t i = 0; i < kVisitedMapCount; ++i) {
        // The cast to int16_t keeps the sign: 0xFFFF is read as -1 and passes, 0xFFFE is -2 and
        // fails, and 10000 is over the limit.
        const int32_t mapId = static_cast<int16_t>(LoadLe16(in + kVisitedMapsOffset + 2 * i));
        if (mapId < -1 || mapId > kVisitedMapMax)
            return false;
    }
    if (!CVillageProfile::IsValidSaved(CVillageProfile::SaveSource(in + kProfileOffset, kProfileSize)))
        return false;
    if (!CCatRoster::IsValidSaved(CCatRoster::SaveSource(in + kRosterOffset, CCatRoster::kSaveSize)))
        return false;
    // The member records in form order.
    auto facilityValid = [in](int32_t type) { return CFacilityKind::Validate(type, FacilityForm(in, type)); };
    if (!facilityValid(0) || !facilityValid(5))
        return false;
    if (!CVillageDecorationRecord::IsValidSaved(
            CVillageDecorationRecord::SaveSource(in + kDecorationRecordOffset, CVillageDecorationRecord::kSaveSize)))
        return false;
    if (!RecordValid<CVillageLookRecord>(in, kLookOffset) || !RecordValid<CGrowthLevelRecord>(in, kGrowthOffset))
        return false;
    // The order of the six forms in the block, as in FacilityOffset. It affects only which failure
    // is met first.
    for (int32_t type : {1, 6, 4, 9, 3, 8})
        if (!facilityValid(type))
            return false;
    if (!RecordValid<CTradeRecord>(in, kTradeOffset) || !RecordValid<CRaceCourseRecord>(in, kRaceCourseOffset) ||
        !RecordValid<CKitchenRecord>(in, kKitchenOffset) || !facilityValid(2) || !facilityValid(7))
        return false;
    if (!RecordValid<CFacilityShopRecord>(in, kFacilityShopOffset) ||
        !RecordValid<CShopOfferList>(in, kShopOfferOffset) || !RecordValid<CDayStateRecord>(in, kDayStateOffset))
        return false;
    if (!RecordValid<CEventLevelRecord>(in, kEventLevelOffset) ||
        !RecordValid<CShopBuildingRecord>(in, kShopBuildingOffset) ||
        !RecordValid<CVillageCardSet5>(in, kCardSetOffset))
        return false;
    if (!CDropGuaranteeTable::IsValidSaved(
            CDropGuaranteeTable::SaveSource(in + kGuaranteedDropOffset, CDropGuaranteeTable::kSaveSize)))
        return false;
    for (int32_t i = 0; i < kEventBoxCount; ++i)
        if (!CItemHolder180::IsValidSaved(HolderForm<CItemHolder180>(in, kPlacedHoldersOffset, i)))
            return false;
    for (int32_t i = 0; i < kVillageSlotCount; ++i)
        if (!CVillageSlotHolder::IsValidSaved(HolderForm<CVillageSlotHolder>(in, kHolders68Offset, i)))
            return false;
    // The holder checks get each entry's own slice, so one bad holder refuses the whole form.
    for (int32_t i = 0; i < kCollectionPointCount; ++i)
        if (!CItemHolder88::IsValidSaved(HolderForm<CItemHolder88>(in, kCollectionHoldersOffset, i)))
            return false;
    // Any grid is accepted.
    if (!CCastRoleTable::IsValidSaved(CCastRoleTable::ConstBytes(in + kCastRolesOffset, CCastRoleTable::kSaveSize)))
        return false;
    return IsMapFormValid<kPointMapCapacity>(in + kPointMapOffset) &&
           IsMapFormValid<kRegionMapCapacity>(in + kRegionMapOffset);
}

// Reads the smaller layout. The visited maps and the profile lie at the same offsets as in the
// save form; the parts after them have kSystem offsets of their own. The form holds facilities 0
// to 4 only, so types 5 to 9 keep what the preceding clear gave them.
void CVillageCore::ReadSystem(SystemSource source)
{
    const uint8_t* in = source.data();
    for (int32_t i = 0; i < kVisitedMapCount; ++i)
        m_visitedMaps[i] = static_cast<int16_t>(LoadLe16(in + kVisitedMapsOffset + 2 * i));
    m_profile.ReadSystem(CVillageProfile::SaveSource(in + kProfileOffset, kProfileSize));
    m_roster.ReadCompact(CCatRoster::CompactSource(in + kSystemRosterOffset, CCatRoster::kCompactSize));
    // Takes an offset, not a type: FacilityOffset describes the save form and must not be used on
    // this one.
    auto facility = [in](uint32_t offset) { return CFacilityRecord::SaveSource(in + offset, kFacilitySize); };
    m_facility0.ReadSystemImage(facility(kSystemFacility0Offset));
    m_decorationRecord.ReadSystem(
        CVillageDecorationRecord::SaveSource(in + kSystemDecorationOffset, CVillageDecorationRecord::kSaveSize));
    m_look.ReadSystem(CVillageLookRecord::SaveSource(in + kSystemLookOffset, CVillageLookRecord::kSaveSize));
    m_growth.ReadSystem(CGrowthLevelRecord::SaveSource(in + kSystemGrowthOffset, CGrowthLevelRecord::kSaveSize));
    // Three neighbouring forms in the order 1, 4, 3, which is the save form's block without types
    // 6, 9 and 8.
    m_facility1.ReadSystemImage(facility(kSystemFacilities1Offset));
    m_facility4.ReadSystemImage(facility(kSystemFacilities1Offset + kFacilitySize));
    m_facility3.ReadSystemImage(facility(kSystemFacilities1Offset + 2 * kFacilitySize));
    m_trade.ReadSystem(CTradeRecord::SystemSource(in + kSystemTradeOffset, CTradeRecord::kSystemSize));
    m_raceCourse.ReadSystem(CRaceCourseRecord::SaveSource(in + kSystemRaceCourseOffset, CRaceCourseRecord::kSaveSize));
    m_facility2.ReadSystemImage(facility(kSystemFacility2Offset));
    m_facilityShop.ReadSystem(
        CFacilityShopRecord::SystemSource(in + kSystemFacilityShopOffset, CFacilityShopRecord::kSystemSize));
    // The offer list has the same form in both layouts, so the ordinary save reader serves here.
    TakeRecord(m_shopOffer, in, kSystemShopOfferOffset);
    m_dayState.ReadSystem(CDayStateRecord::SystemSource(in + kSystemDayStateOffset, CDayStateRecord::kSystemSize));
    m_setA.ReadSystem(std::span<const uint8_t>(in + kSystemSetAOffset, CSpecialItemSetA::kSystemSize));
    m_setC.ReadSystem(std::span<const uint8_t>(in + kSystemSetCOffset, CSpecialItemSetC::kSystemSize));
    m_setB.ReadSystem(std::span<const uint8_t>(in + kSystemSetBOffset, CSpecialItemSetB::kSystemSize));
    m_decorationSet.ReadSystem(
        std::span<const uint8_t>(in + kSystemDecorationSetOffset, CDecorationItemSet::kSystemSize));
    for (int32_t i = 0; i < kEventBoxCount; ++i)
        m_eventBoxes[i].ReadSystem(HolderForm<CItemHolder180>(in, kSystemPlacedHoldersOffset, i));
    for (int32_t i = 0; i < kVillageSlotCount; ++i)
        m_villageSlots[i].ReadSystem(HolderForm<CVillageSlotHolder>(in, kSystemHolders68Offset, i));
    for (int32_t i = 0; i < kCollectionPointCount; ++i)
        m_collectionPoints[i].ReadSystem(HolderForm<CItemHolder88>(in, kSystemCollectionHoldersOffset, i));
    // The compact table is unpacked through CCastRoleTable rather than copied, since its size
    // differs from that of the stored bytes.
    CCastRoleTable(*this).ReadCompact(
        CCastRoleTable::ConstBytes(in + kSystemCastRolesOffset, CCastRoleTable::kCompactSize));
    // Needs this layout's own capacity: the value bytes start at 4 + 4 * capacity, so the save
    // form's number would look for them in the wrong place.
    ReadMap<kSystemPointMapCapacity>(in + kSystemPointMapOffset,
                                     [this](int32_t id, bool on) { SetPointEnabled(id, on); });
    ReadMap<kRegionMapCapacity>(in + kSystemRegionMapOffset, [this](int32_t id, bool on) { SetRegionEnabled(id, on); });
    // No flags are read from this form; these 13 positions are marked open instead. Bits 6, 8, 10
    // and 12 are left alone and stay closed after a clear.
    for (const int32_t bit : {0, 1, 2, 3, 4, 5, 13, 14, 15, 16, 7, 9, 11})
        SetBit(m_mapFlagsB, bit, true);
}

namespace {
// One check shared by all villages; it is not part of any village's state, so Clear and the
// readers leave it in place.
CVillageCore::PlayerActCheck s_playerActCheck = nullptr;
}

// Passing null takes the check away again, and CanPlayerAct then answers true.
void CVillageCore::SetPlayerActCheck(PlayerActCheck check) { s_playerActCheck = check; }
CVillageCore::PlayerActCheck CVillageCore::GetPlayerActCheck() { return s_playerActCheck; }
bool CVillageCore::CanPlayerAct() { return s_playerActCheck == nullptr || s_playerActCheck(); }

// Moves one region through states 0 to 6. From 0, a free player inside reaches 2 in the first call
// and 4 in the second; leaving then gives 6, and the next call outside gives 0. While the player
// is not free, the walk waits at 1, 3 or 5.
void CVillageCore::UpdateRegionPresence(int32_t id, bool inside, bool playerFree)
{
    const uint32_t at = m_presenceMap.Find(id);
    if (at == m_presenceMap.End()) {
        // A region met for the first time with the player inside starts at 4, skipping the entry
        // steps 1 to 3. A full map takes no new region, which then stays unknown.
        m_presenceMap.Insert({id, inside ? uint8_t{4} : uint8_t{0}});
        return;
    }
    int32_t state = m_presenceMap.At(at).value;
    // Each state is met at most twice in one call (4 -> 3 stops, 6 -> 0 ->
    // 1 stops), so the walk is bounded.
    for (bool more = true; more;) {
        more = false;
        switch (state) {
        case 0:
            if (inside) {
                state = 1;
                more = true;
            }
            break;
        case 1:
            if (playerFree)
                state = 2;
            break;
        case 2:
            // State 2 lasts from one call to the next: it ends the walk when reached and is left
            // at once in the following call, whatever the player does.
            state = 3;
            more = true;
            break;
        case 3:
            if (playerFree) {
                state = 4;
                more = true;
            }
            break;
        case 4:
            // Leaving is tested before playerFree, so a player who is outside and not free goes to
            // 5 and waits there instead of going back to 3.
            if (!inside) {
                state = 5;
                more = true;
            } else if (!playerFree) {
                state = 3;
                more = true;
            }
            break;
        case 5:
            if (playerFree)
                state = 6;
            break;
        case 6:
            // The walk goes on from 0, so a player already back inside starts a new entry in this
            // same call.
            state = 0;
            more = true;
            break;
        default:
            break;
        }
    }
    // Assign rather than Insert, because Insert does nothing on a full map, even for a key it
    // already holds.
    m_presenceMap.Assign({id, static_cast<uint8_t>(state)});
}

// Active in state 2, just entered, and in state 4, settled inside. The waiting states 1, 3 and 5
// do not count, nor does an unknown region with its -1.
bool CVillageCore::IsEntryActive(int32_t id) const
{
    const int32_t state = PresenceOf(id);
    return state == 2 || state == 4;
}

// The -1 keeps a region never updated apart from state 0, which is a known region with the player
// outside.
int32_t CVillageCore::PresenceOf(int32_t id) const
{
    const uint32_t at = m_presenceMap.Find(id);
    return at == m_presenceMap.End() ? -1 : m_presenceMap.At(at).value;
}

// Takes a position in the list, while GetMapFlag31 takes a map id and looks the position up. A
// position outside the list is ignored.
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

// Uses its fixed bit directly; SetMapFlag31 with its list limit is not involved.
void CVillageCore::SetSpecialFlag(bool on) { SetBit(m_mapFlagsA, kSpecialFlagBit, on); }
bool CVillageCore::GetSpecialFlag() const { return GetBit(m_mapFlagsA, kSpecialFlagBit); }

// Also takes a list position, not a map id; IsMapOpen17 is the one that translates ids.
void CVillageCore::SetMapOpen17(int32_t bit, bool on)
{
    if (bit >= 0 && bit < kMapList17Count)
        SetBit(m_mapFlagsB, bit, on);
}

bool CVillageCore::IsMapOpen17(int32_t mapId) const
{
    const int32_t position = PositionInList17(mapId);
    // A map outside the list counts as open, the opposite of GetMapFlag31, where an unlisted map
    // gives false.
    return position < 0 || GetBit(m_mapFlagsB, position);
}

bool CVillageCore::GetMapOpenBit17(int32_t bit) const
{
    // Reads by position, and here an outside position gives false.
    return bit >= 0 && bit < kMapList17Count && GetBit(m_mapFlagsB, bit);
}

void CVillageCore::SetEventSwitch(bool on)
{
    m_eventSwitch = on ? 1 : 0;
    // Turning the switch off drops the value, so it starts from 0 when the switch is turned on
    // again.
    if (!on)
        m_switchedValue = 0;
}

void CVillageCore::SetSwitchedValue(int32_t value)
{
    // Ignored while the switch is off. The value is cut to one byte, so 300 would be kept as 44.
    if (m_eventSwitch != 0)
        m_switchedValue = static_cast<uint8_t>(value);
}

// Searches the free places too. They hold 0 after a clear, so asking for map 0 gives true while
// such a place remains.
bool CVillageCore::HasVisitedMap(int32_t mapId) const
{
    return std::find(std::begin(m_visitedMaps), std::end(m_visitedMaps), mapId) != std::end(m_visitedMaps);
}

void CVillageCore::AddVisitedMap(int32_t mapId)
{
    // Keeps each id in the list once.
    if (HasVisitedMap(mapId))
        return;
    for (int16_t& entry : m_visitedMaps) {
        // Any entry below 1 is free, so both 0 and -1 places are reused, the first one first. When
        // none is left, the new map is not recorded.
        if (entry < 1) {
            entry = static_cast<int16_t>(mapId);
            return;
        }
    }
}

int32_t CVillageCore::GetVisitedMap(int32_t index) const
{
    // An index outside the list gives 0, the same answer as a cleared place.
    return index >= 0 && index < kVisitedMapCount ? m_visitedMaps[index] : 0;
}

// The counter is chosen by MapIndex, not by the map id itself; a map whose index falls outside the
// counters is not counted.
void CVillageCore::CountMapVisit(int32_t mapId)
{
    const int32_t index = MapIndex(mapId);
    if (index >= 0 && index < kMapVisitCount)
        ++m_mapVisits[index];
}

bool CVillageCore::IsMapGoalReached(int32_t mapId) const
{
    const int32_t index = MapIndex(mapId);
    // Reached at the goal count and beyond: with a goal of 3, the third visit and later ones give
    // true. A map without a counter never reaches its goal.
    return index >= 0 && index < kMapVisitCount && m_mapVisits[index] >= MapGoalCount(mapId);
}

// Sets all counters back to zero, so progress towards every map's goal starts again.
void CVillageCore::ResetMapVisits() { std::fill(std::begin(m_mapVisits), std::end(m_mapVisits), 0); }
