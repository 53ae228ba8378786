#pragma once

#include "gamedata/SavedBytes.h"
#include "gamedata/SortedMap.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/items/SpecialItemIdSet.h"
#include "gamedata/records/DropGuaranteeTable.h"
#include "gamedata/records/VillageDecorationRecord.h"
#include "gamedata/records/VillageProfile.h"

#include <cstdint>
#include <span>

// The core of one village block: the visited maps, the event switch, the two
// map-flag sets, the cat roster, the four special-item sets, the keyed maps
// that event scripts switch, and the records of the ten facilities and the
// village. Records whose fields are not built yet keep their save forms as
// last read, each at its own offset, so a save passes through unchanged.
//
// Save form (84,228 bytes), among others: visited maps at 0, profile at 64,
// roster at 128, facilities (by type 0, 5, 1, 6, 4, 9, 3, 8, 2, 7) from
// 57,984, the item sets from 69,508, the point map at 82,440 and the region
// map at 83,724 ({u32 count, N s32 keys, N u8 values}), switch bytes at
// 84,208, map flags A at 84,212 and B at 84,220.
class CVillageCore
{
public:
    static constexpr int32_t kVisitedMapCount = 32;
    static constexpr int32_t kFacilityTypeCount = 10;
    static constexpr uint32_t kFacilitySize = 1080;
    static constexpr int32_t kMapVisitCount = 31;
    static constexpr uint32_t kPointMapCapacity = 256;
    static constexpr uint32_t kRegionMapCapacity = 96;
    static constexpr uint32_t kExitMapCapacity = 128;
    static constexpr uint32_t kPresenceMapCapacity = 128;

    static constexpr uint32_t kVisitedMapsOffset = 0;
    static constexpr uint32_t kProfileOffset = 64;
    static constexpr uint32_t kProfileSize = CVillageProfile::kSaveSize;
    static constexpr uint32_t kRosterOffset = kProfileOffset + kProfileSize;
    static constexpr uint32_t kFacility0Offset = kRosterOffset + CCatRoster::kSaveSize;
    static constexpr uint32_t kFacility5Offset = kFacility0Offset + kFacilitySize;
    static constexpr uint32_t kDecorationRecordOffset = kFacility5Offset + kFacilitySize;
    static constexpr uint32_t kLookOffset = kDecorationRecordOffset + CVillageDecorationRecord::kSaveSize;
    static constexpr uint32_t kLevel12Offset = kLookOffset + 64;
    static constexpr uint32_t kFacilities6Offset = kLevel12Offset + 64;
    static constexpr uint32_t kTradeOffset = kFacilities6Offset + 6 * kFacilitySize;
    static constexpr uint32_t kRaceCourseOffset = kTradeOffset + 208;
    static constexpr uint32_t kKitchenOffset = kRaceCourseOffset + 64;
    static constexpr uint32_t kFacilities2Offset = kKitchenOffset + 64;
    static constexpr uint32_t kFacilityShopOffset = kFacilities2Offset + 2 * kFacilitySize;
    static constexpr uint32_t kShopOfferOffset = kFacilityShopOffset + 48;
    static constexpr uint32_t kLevel31Offset = kShopOfferOffset + 20;
    static constexpr uint32_t kSetAOffset = kLevel31Offset + 64;
    static constexpr uint32_t kSetCOffset = kSetAOffset + CSpecialItemSetA::kSaveSize;
    static constexpr uint32_t kSetBOffset = kSetCOffset + CSpecialItemSetC::kSaveSize;
    static constexpr uint32_t kDecorationSetOffset = kSetBOffset + CSpecialItemSetB::kSaveSize;
    static constexpr uint32_t kLevel36Offset = kDecorationSetOffset + CDecorationItemSet::kSaveSize;
    static constexpr uint32_t kLevel37Offset = kLevel36Offset + 4;
    static constexpr uint32_t kCardSetOffset = kLevel37Offset + 64;
    static constexpr uint32_t kGuaranteedDropOffset = kCardSetOffset + 4568;
    static constexpr uint32_t kCatGiftOffset = kGuaranteedDropOffset + CDropGuaranteeTable::kSaveSize;
    static constexpr uint32_t kPlacedHoldersOffset = kCatGiftOffset + 64;
    static constexpr uint32_t kHolders68Offset = kPlacedHoldersOffset + 32 * 72;
    static constexpr uint32_t kCollectionHoldersOffset = kHolders68Offset + 32 * 8;
    static constexpr uint32_t kCastRolesOffset = kCollectionHoldersOffset + 64 * 24;
    static constexpr uint32_t kCatGroupGridOffset = kCastRolesOffset + 656;
    static constexpr uint32_t kPointMapOffset = kCatGroupGridOffset + 1920;
    static constexpr uint32_t kPointMapSize = 4 + kPointMapCapacity * 5;
    static constexpr uint32_t kRegionMapOffset = kPointMapOffset + kPointMapSize;
    static constexpr uint32_t kRegionMapSize = 4 + kRegionMapCapacity * 5;
    static constexpr uint32_t kSwitchOffset = kRegionMapOffset + kRegionMapSize;
    static constexpr uint32_t kMapFlagsAOffset = kSwitchOffset + 4;
    static constexpr uint32_t kMapFlagsBOffset = kMapFlagsAOffset + 8;
    static constexpr uint32_t kSaveSize = kMapFlagsBOffset + 8;
    static_assert(kRosterOffset == 128 && kFacility0Offset == 57984 && kFacility5Offset == 59064);
    static_assert(kDecorationRecordOffset == 60144 && kFacilities6Offset == 60400 && kTradeOffset == 66880);
    static_assert(kFacilities2Offset == 67216 && kFacilityShopOffset == 69376 && kLevel31Offset == 69444);
    static_assert(kSetAOffset == 69508 && kSetCOffset == 70208 && kSetBOffset == 70408);
    static_assert(kDecorationSetOffset == 70428 && kLevel36Offset == 71028 && kCardSetOffset == 71096);
    static_assert(kGuaranteedDropOffset == 75664 && kPlacedHoldersOffset == 75768 && kCastRolesOffset == 79864);
    static_assert(kPointMapOffset == 82440 && kPointMapSize == 1284 && kRegionMapOffset == 83724);
    static_assert(kRegionMapSize == 484 && kSwitchOffset == 84208 && kMapFlagsAOffset == 84212);
    static_assert(kMapFlagsBOffset == 84220 && kSaveSize == 84228);

    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;

    CVillageCore() { ClearContainers(); }
    CVillageCore(const CVillageCore&) = delete;
    CVillageCore& operator=(const CVillageCore&) = delete;

    // Visited maps, the maps, counters, switches and map flags emptied, the
    // holders cleared.
    void ClearContainers();
    // The core's new-game state: the containers, every record's clear hook
    // (the roster cleared and filled for a new game), then one facility of
    // types 0..4, drawn from the game's random source, gets its bonus byte.
    void Clear();
    void Release();

    void WriteSave(SaveDest destination) const;
    // The maps are merged entry by entry through their setters (a count past
    // the capacity is cut to it).
    void ReadSave(SaveSource source);
    // Visited maps in -1..9,999; the profile's, the roster's and the
    // decoration record's checks; map counts 0..capacity and every key slot
    // >= 0.
    static bool IsValidSaved(SaveSource source);

    CCatRoster& GetRoster() { return m_roster; }
    const CCatRoster& GetRoster() const { return m_roster; }
    CSpecialItemSetA& GetSpecialSetA() { return m_setA; }
    CSpecialItemSetB& GetSpecialSetB() { return m_setB; }
    CSpecialItemSetC& GetSpecialSetC() { return m_setC; }
    CDecorationItemSet& GetDecorationSet() { return m_decorationSet; }
    CVillageProfile& GetProfile() { return m_profile; }
    const CVillageProfile& GetProfile() const { return m_profile; }
    CVillageDecorationRecord& GetDecorationRecord() { return m_decorationRecord; }
    // The saved form of event box index (0..31; null beyond): the event
    // scripts' scope-3 banks are its eight 32-bit registers and its flag byte.
    static constexpr uint32_t kEventBoxCount = 32;
    static constexpr uint32_t kEventBoxSize = 72;
    static constexpr uint32_t kEventBoxValuesOffset = 24;
    static constexpr uint32_t kEventBoxFlagsOffset = 56;
    uint8_t* GetEventBoxBytes(uint32_t index)
    {
        return index < kEventBoxCount ? m_placedHolders.Bytes().data() + kEventBoxSize * index : nullptr;
    }
    const CVillageDecorationRecord& GetDecorationRecord() const { return m_decorationRecord; }
    CDropGuaranteeTable& GetDropGuaranteeTable() { return m_dropGuarantees; }
    const CDropGuaranteeTable& GetDropGuaranteeTable() const { return m_dropGuarantees; }
    // The 1,080-byte form of facility type 0..9 while facilities keep their
    // bytes; empty for other types.
    std::span<const uint8_t> GetFacilityForm(int32_t type) const;
    // The village profile's guide id.
    int32_t GetProfileCatId() const { return m_profile.GetGuideId(); }
    // The kitchen record's second grade (s8 at its byte 1), read from the
    // record's save form until the record is built; the menus test it above 0.
    int32_t GetKitchenSecondGrade() const { return static_cast<int8_t>(m_kitchen.Bytes()[1]); }
    // The village's type: the stage it shows (the profile's applied stage),
    // which picks its home map.
    int32_t GetVillageType() const { return m_profile.GetAppliedStage(); }

    void SetExitEnabled(int32_t id, bool on) { m_exitMap.Insert({id, on ? uint8_t{1} : uint8_t{0}}); }
    bool IsExitEnabled(int32_t id) const { return ValueOr1(m_exitMap, id); }
    void SetPointEnabled(int32_t id, bool on) { m_pointMap.Insert({id, on ? uint8_t{1} : uint8_t{0}}); }
    bool IsPointEnabled(int32_t id) const { return ValueOr1(m_pointMap, id); }
    void SetRegionEnabled(int32_t id, bool on) { m_regionMap.Insert({id, on ? uint8_t{1} : uint8_t{0}}); }
    bool IsRegionEnabled(int32_t id) const { return ValueOr1(m_regionMap, id); }
    // The presence map's state of id is 2 or 4 / 2 / 6.
    bool IsEntryActive(int32_t id) const;
    bool IsEntryJustEntered(int32_t id) const { return PresenceOf(id) == 2; }
    bool IsEntryJustLeft(int32_t id) const { return PresenceOf(id) == 6; }
    void ClearRegionMaps() { m_presenceMap.Clear(); }
    const CSortedMap<kPointMapCapacity>& GetPointMap() const { return m_pointMap; }
    const CSortedMap<kRegionMapCapacity>& GetRegionMap() const { return m_regionMap; }

    // Bits 0..30 of map flags A (others ignored) / the bit of the map's place
    // in the list of 31, false for other maps.
    void SetMapFlag31(int32_t bit, bool on);
    bool GetMapFlag31(int32_t mapId) const;
    // Bit 39 of map flags A.
    void SetSpecialFlag(bool on);
    bool GetSpecialFlag() const;
    // Bits 0..16 of map flags B / the bit of the map's first place in the
    // list of 17, true for other maps.
    void SetMapOpen17(int32_t bit, bool on);
    bool IsMapOpen17(int32_t mapId) const;
    // Bit 0..16 of map flags B itself (places 1 and 2 share a map); false
    // outside.
    bool GetMapOpenBit17(int32_t bit) const;

    // On, or off together with the switched value 0.
    void SetEventSwitch(bool on);
    bool GetEventSwitch() const { return m_eventSwitch != 0; }
    // The value while the switch is on, else 0 / stored only while it is on.
    int32_t GetSwitchedValue() const { return m_eventSwitch != 0 ? m_switchedValue : 0; }
    void SetSwitchedValue(int32_t value);

    bool HasVisitedMap(int32_t mapId) const;
    // Into the first entry below 1 when absent; a full list ignores it.
    void AddVisitedMap(int32_t mapId);
    // Entry 0..31; 0 outside.
    int32_t GetVisitedMap(int32_t index) const;

    // One more visit of a map of the map table; others are ignored.
    void CountMapVisit(int32_t mapId);
    bool IsMapGoalReached(int32_t mapId) const;
    void ResetMapVisits();

    // The saved forms of the cast role table and the cat-group grid, whose
    // fields the village rules read and write in place, and the grid's
    // marks-valid byte (not saved).
    std::span<uint8_t, 656> GetCastRoleBytes() { return m_castRoles.Bytes(); }
    std::span<uint8_t, 1920> GetCatGroupGridBytes() { return m_catGroupGrid.Bytes(); }
    uint8_t& CatGroupMarksValid() { return m_catGroupMarksValid; }

    // Unsaved run-time state.
    int32_t GetFieldCounter() const { return m_fieldCounter; }
    void SetFieldCounter(int32_t value) { m_fieldCounter = value; }
    // The evening byte: set while a dinner, party or feast is staged, so the
    // map areas show their festive parts.
    bool GetFestiveLayout() const { return m_festiveLayout != 0; }
    void SetFestiveLayout(bool on) { m_festiveLayout = on ? 1 : 0; }
    int32_t GetCurrentFacilityType() const { return m_currentFacilityType; }
    void SetCurrentFacilityType(int32_t type) { m_currentFacilityType = type; }
    // Set by an event command; the village clock stands still while it is.
    bool IsTimeStopped() const { return m_timeStop != 0; }
    void SetTimeStop(bool on) { m_timeStop = on ? 1 : 0; }

protected:
    void CopyVisitedMapsFrom(const CVillageCore& other)
    {
        for (int32_t i = 0; i < kVisitedMapCount; ++i)
            m_visitedMaps[i] = other.m_visitedMaps[i];
    }

private:
    template <uint32_t N>
    static bool ValueOr1(const CSortedMap<N>& map, int32_t id)
    {
        const uint32_t at = map.Find(id);
        return at == map.End() || map.At(at).value != 0;
    }
    int32_t PresenceOf(int32_t id) const;

    int16_t m_visitedMaps[kVisitedMapCount] = {};
    uint8_t m_eventSwitch = 0;
    uint8_t m_switchedValue = 0;
    uint8_t m_mapFlagsA[8] = {};
    uint8_t m_mapFlagsB[8] = {};
    CVillageProfile m_profile;
    CCatRoster m_roster;
    CSavedBytes<kFacilitySize> m_facilities[kFacilityTypeCount];  // by type
    CVillageDecorationRecord m_decorationRecord;
    CSavedBytes<64> m_look;
    CSavedBytes<64> m_level12;
    CSavedBytes<208> m_trade;
    CSavedBytes<64> m_raceCourse;
    CSavedBytes<64> m_kitchen;
    CSavedBytes<48> m_facilityShop;
    CSavedBytes<20> m_shopOffer;
    CSavedBytes<64> m_level31;
    CSpecialItemSetA m_setA;
    CSpecialItemSetC m_setC;
    CSpecialItemSetB m_setB;
    CDecorationItemSet m_decorationSet;
    CSavedBytes<4> m_level36;
    CSavedBytes<64> m_level37;
    CSavedBytes<4568> m_cardSet;
    CDropGuaranteeTable m_dropGuarantees;
    CSavedBytes<64> m_catGift;
    CSavedBytes<32 * 72> m_placedHolders;
    CSavedBytes<32 * 8> m_holders68;
    CSavedBytes<64 * 24> m_collectionHolders;
    CSavedBytes<656> m_castRoles;
    CSavedBytes<1920> m_catGroupGrid;
    CSortedMap<kExitMapCapacity> m_exitMap;
    CSortedMap<kPointMapCapacity> m_pointMap;
    CSortedMap<kPresenceMapCapacity> m_presenceMap;
    CSortedMap<kRegionMapCapacity> m_regionMap;
    int32_t m_fieldCounter = 0;
    uint8_t m_festiveLayout = 0;
    uint8_t m_timeStop = 0;
    int32_t m_currentFacilityType = -1;
    int32_t m_mapVisits[kMapVisitCount] = {};
    uint8_t m_catGroupMarksValid = 0;
};
