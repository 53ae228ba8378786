#pragma once

#include "gamedata/SavedBytes.h"
#include "gamedata/SortedMap.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "gamedata/items/ItemHolder.h"
#include "gamedata/items/SpecialItemIdSet.h"
#include "gamedata/records/CatGiftRecord.h"
#include "gamedata/records/DropGuaranteeTable.h"
#include "gamedata/records/FacilityShopRecord.h"
#include "gamedata/records/RaceCourseRecord.h"
#include "gamedata/records/ShopOfferRecords.h"
#include "gamedata/records/TradeRecord.h"
#include "gamedata/records/VillageCardSet5.h"
#include "gamedata/records/VillageDecorationRecord.h"
#include "gamedata/records/VillageLevelRecords.h"
#include "gamedata/records/VillageLookRecord.h"
#include "gamedata/records/VillageMusicList.h"
#include "gamedata/records/VillageProfile.h"

#include <cstdint>
#include <span>

// The core of one village block: the visited maps, the event switch, the two
// map-flag sets, the cat roster, the ten facilities, the item holders, the
// four special-item sets, the keyed maps that event scripts switch, and the
// village's records.
//
// Save form (84,228 bytes), among others: visited maps at 0, profile at 64,
// roster at 128, facilities (by type 0, 5, 1, 6, 4, 9, 3, 8, 2, 7) from
// 57,984, the item sets from 69,508, the point map at 82,440 and the region
// map at 83,724 ({u32 count, N s32 keys, N u8 values}), switch bytes at
// 84,208, map flags A at 84,212 and B at 84,220.
//
// The music list has no field of its own: its 100 s16 ids lie four to a
// group in the last 8 (reserved, never read) bytes of cat-group-grid groups
// 0..24, id k at 80,520 + 64 (k / 4) + 56 + 2 (k % 4). The grid's reserved
// bytes are saved as they lie, so older saves hold zeros there: a list of
// 100 zero ids reads as empty.
class CVillageCore
{
public:
    static constexpr int32_t kVisitedMapCount = 32;
    static constexpr int32_t kFacilityTypeCount = 10;
    static constexpr uint32_t kFacilitySize = CFacilityRecord::kSaveSize;
    static constexpr int32_t kEventBoxCount = 32;
    static constexpr int32_t kVillageSlotCount = 32;
    static constexpr int32_t kCollectionPointCount = 64;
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
    static constexpr uint32_t kGrowthOffset = kLookOffset + CVillageLookRecord::kSaveSize;
    static constexpr uint32_t kFacilities6Offset = kGrowthOffset + CGrowthLevelRecord::kSaveSize;
    static constexpr uint32_t kTradeOffset = kFacilities6Offset + 6 * kFacilitySize;
    static constexpr uint32_t kRaceCourseOffset = kTradeOffset + CTradeRecord::kSaveSize;
    static constexpr uint32_t kKitchenOffset = kRaceCourseOffset + CRaceCourseRecord::kSaveSize;
    static constexpr uint32_t kFacilities2Offset = kKitchenOffset + CKitchenRecord::kSaveSize;
    static constexpr uint32_t kFacilityShopOffset = kFacilities2Offset + 2 * kFacilitySize;
    static constexpr uint32_t kShopOfferOffset = kFacilityShopOffset + CFacilityShopRecord::kSaveSize;
    static constexpr uint32_t kDayStateOffset = kShopOfferOffset + CShopOfferList::kSaveSize;
    static constexpr uint32_t kSetAOffset = kDayStateOffset + CDayStateRecord::kSaveSize;
    static constexpr uint32_t kSetCOffset = kSetAOffset + CSpecialItemSetA::kSaveSize;
    static constexpr uint32_t kSetBOffset = kSetCOffset + CSpecialItemSetC::kSaveSize;
    static constexpr uint32_t kDecorationSetOffset = kSetBOffset + CSpecialItemSetB::kSaveSize;
    static constexpr uint32_t kEventLevelOffset = kDecorationSetOffset + CDecorationItemSet::kSaveSize;
    static constexpr uint32_t kShopBuildingOffset = kEventLevelOffset + CEventLevelRecord::kSaveSize;
    static constexpr uint32_t kCardSetOffset = kShopBuildingOffset + CShopBuildingRecord::kSaveSize;
    static constexpr uint32_t kGuaranteedDropOffset = kCardSetOffset + CVillageCardSet5::kSaveSize;
    static constexpr uint32_t kCatGiftOffset = kGuaranteedDropOffset + CDropGuaranteeTable::kSaveSize;
    static constexpr uint32_t kPlacedHoldersOffset = kCatGiftOffset + CCatGiftRecord::kSaveSize;
    static constexpr uint32_t kHolders68Offset = kPlacedHoldersOffset + kEventBoxCount * CItemHolder180::kSaveSize;
    static constexpr uint32_t kCollectionHoldersOffset =
        kHolders68Offset + kVillageSlotCount * CVillageSlotHolder::kSaveSize;
    static constexpr uint32_t kCastRolesOffset =
        kCollectionHoldersOffset + kCollectionPointCount * CItemHolder88::kSaveSize;
    static constexpr uint32_t kCatGroupGridOffset = kCastRolesOffset + 656;
    static constexpr uint32_t kMusicGroupSize = 64;
    static constexpr uint32_t kMusicInGroupOffset = 56;
    static constexpr int32_t kMusicIdsPerGroup = 4;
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
    static_assert(kFacilities2Offset == 67216 && kFacilityShopOffset == 69376 && kDayStateOffset == 69444);
    static_assert(kLookOffset == 60272 && kGrowthOffset == 60336 && kRaceCourseOffset == 67088);
    static_assert(kSetAOffset == 69508 && kSetCOffset == 70208 && kSetBOffset == 70408);
    static_assert(kDecorationSetOffset == 70428 && kEventLevelOffset == 71028 && kShopBuildingOffset == 71032);
    static_assert(kCardSetOffset == 71096 && kGuaranteedDropOffset == 75664 && kPlacedHoldersOffset == 75768);
    static_assert(kHolders68Offset == 78072 && kCollectionHoldersOffset == 78328 && kCastRolesOffset == 79864);
    static_assert(kPointMapOffset == 82440 && kPointMapSize == 1284 && kRegionMapOffset == 83724);
    static_assert(kRegionMapSize == 484 && kSwitchOffset == 84208 && kMapFlagsAOffset == 84212);
    static_assert(kMapFlagsBOffset == 84220 && kSaveSize == 84228);
    // The core-form offset of music list entry k (0..99).
    static constexpr uint32_t MusicIdOffset(int32_t k)
    {
        return kCatGroupGridOffset + kMusicGroupSize * uint32_t(k / kMusicIdsPerGroup) + kMusicInGroupOffset +
               2 * uint32_t(k % kMusicIdsPerGroup);
    }

    // The older system form (34,852 bytes): the members in the save form's
    // order, the roster compact, several members absent, the point map with
    // 128 entries.
    static constexpr uint32_t kSystemRosterOffset = kRosterOffset;
    static constexpr uint32_t kSystemFacility0Offset = kSystemRosterOffset + CCatRoster::kCompactSize;
    static constexpr uint32_t kSystemDecorationOffset = kSystemFacility0Offset + kFacilitySize;
    static constexpr uint32_t kSystemLookOffset = kSystemDecorationOffset + CVillageDecorationRecord::kSystemSize;
    static constexpr uint32_t kSystemGrowthOffset = kSystemLookOffset + CVillageLookRecord::kSystemSize;
    static constexpr uint32_t kSystemFacilities1Offset = kSystemGrowthOffset + CGrowthLevelRecord::kSystemSize;
    static constexpr uint32_t kSystemTradeOffset = kSystemFacilities1Offset + 3 * kFacilitySize;
    static constexpr uint32_t kSystemRaceCourseOffset = kSystemTradeOffset + CTradeRecord::kSystemSize;
    static constexpr uint32_t kSystemFacility2Offset = kSystemRaceCourseOffset + CRaceCourseRecord::kSystemSize;
    static constexpr uint32_t kSystemFacilityShopOffset = kSystemFacility2Offset + kFacilitySize;
    static constexpr uint32_t kSystemShopOfferOffset = kSystemFacilityShopOffset + CFacilityShopRecord::kSystemSize;
    static constexpr uint32_t kSystemDayStateOffset = kSystemShopOfferOffset + CShopOfferList::kSaveSize;
    static constexpr uint32_t kSystemSetAOffset = kSystemDayStateOffset + CDayStateRecord::kSystemSize;
    static constexpr uint32_t kSystemSetCOffset = kSystemSetAOffset + CSpecialItemSetA::kSystemSize;
    static constexpr uint32_t kSystemSetBOffset = kSystemSetCOffset + CSpecialItemSetC::kSystemSize;
    static constexpr uint32_t kSystemDecorationSetOffset = kSystemSetBOffset + CSpecialItemSetB::kSystemSize;
    static constexpr uint32_t kSystemPlacedHoldersOffset = kSystemDecorationSetOffset + CDecorationItemSet::kSystemSize;
    static constexpr uint32_t kSystemHolders68Offset =
        kSystemPlacedHoldersOffset + kEventBoxCount * CItemHolder180::kSaveSize;
    static constexpr uint32_t kSystemCollectionHoldersOffset =
        kSystemHolders68Offset + kVillageSlotCount * CVillageSlotHolder::kSaveSize;
    static constexpr uint32_t kSystemCastRolesOffset =
        kSystemCollectionHoldersOffset + kCollectionPointCount * CItemHolder88::kSaveSize;
    static constexpr uint32_t kSystemPointMapCapacity = 128;
    static constexpr uint32_t kSystemPointMapOffset = kSystemCastRolesOffset + 656;
    static constexpr uint32_t kSystemRegionMapOffset = kSystemPointMapOffset + 4 + kSystemPointMapCapacity * 5;
    static constexpr uint32_t kSystemSize = kSystemRegionMapOffset + kRegionMapSize;
    static_assert(kSystemFacility0Offset == 21984 && kSystemDecorationOffset == 23064 && kSystemLookOffset == 23192);
    static_assert(kSystemGrowthOffset == 23256 && kSystemFacilities1Offset == 23320 && kSystemTradeOffset == 26560);
    static_assert(kSystemRaceCourseOffset == 26752 && kSystemFacility2Offset == 26816);
    static_assert(kSystemFacilityShopOffset == 27896 && kSystemShopOfferOffset == 27916);
    static_assert(kSystemDayStateOffset == 27936 && kSystemSetAOffset == 27952 && kSystemSetCOffset == 28152);
    static_assert(kSystemSetBOffset == 28352 && kSystemDecorationSetOffset == 28372);
    static_assert(kSystemPlacedHoldersOffset == 28972 && kSystemHolders68Offset == 31276);
    static_assert(kSystemCollectionHoldersOffset == 31532 && kSystemCastRolesOffset == 33068);
    static_assert(kSystemPointMapOffset == 33724 && kSystemRegionMapOffset == 34368 && kSystemSize == 34852);

    using SaveDest = std::span<uint8_t, kSaveSize>;
    using SaveSource = std::span<const uint8_t, kSaveSize>;
    using SystemSource = std::span<const uint8_t, kSystemSize>;

    CVillageCore() { ClearContainers(); }
    CVillageCore(const CVillageCore&) = delete;
    CVillageCore& operator=(const CVillageCore&) = delete;

    // Visited maps, the maps, counters, switches and map flags emptied, the
    // holders cleared.
    void ClearContainers();
    // Init hook: every holder of the three arrays is told its index.
    void Init();
    // The core's new-game state: the containers, every record's clear hook
    // (the roster cleared and filled for a new game; each facility cleared
    // with its building's objects and then given its new-game state), the
    // holders' new-game state, then one facility of types 0..4, drawn from
    // the game's random source, gets its bonus byte.
    void Clear();
    void Release();

    void WriteSave(SaveDest destination) const;
    // The maps are merged entry by entry through their setters (a count past
    // the capacity is cut to it). A form written before the facilities and
    // holders kept their fields (facility 0's production list all zero, which
    // the game never writes) gives them, the look record and the race-course
    // record their new-game state instead, each facility keeping its bonus
    // byte.
    void ReadSave(SaveSource source);
    // Visited maps in -1..9,999; the profile's, the roster's and every
    // member record's checks in form order (the facilities', the look,
    // level, race-course and decoration records'), every holder's form; map
    // counts 0..capacity and every key slot >= 0.
    static bool IsValidSaved(SaveSource source);
    // The older form's members over the cleared block; the maps merge as in
    // ReadSave, and the maps that such a village always has open are opened.
    void ReadSystem(SystemSource source);

    CCatRoster& GetRoster() { return m_roster; }
    const CCatRoster& GetRoster() const { return m_roster; }
    CSpecialItemSetA& GetSpecialSetA() { return m_setA; }
    CSpecialItemSetB& GetSpecialSetB() { return m_setB; }
    CSpecialItemSetC& GetSpecialSetC() { return m_setC; }
    CDecorationItemSet& GetDecorationSet() { return m_decorationSet; }
    CVillageProfile& GetProfile() { return m_profile; }
    const CVillageProfile& GetProfile() const { return m_profile; }
    CVillageDecorationRecord& GetDecorationRecord() { return m_decorationRecord; }
    const CVillageDecorationRecord& GetDecorationRecord() const { return m_decorationRecord; }
    CDropGuaranteeTable& GetDropGuaranteeTable() { return m_dropGuarantees; }
    CVillageCardSet5& GetCardSet() { return m_cardSet; }
    const CVillageCardSet5& GetCardSet() const { return m_cardSet; }
    CCatGiftRecord& GetCatGiftRecord() { return m_catGift; }
    const CCatGiftRecord& GetCatGiftRecord() const { return m_catGift; }
    const CDropGuaranteeTable& GetDropGuaranteeTable() const { return m_dropGuarantees; }
    CVillageMusicList& GetMusicList() { return m_musicList; }
    const CVillageMusicList& GetMusicList() const { return m_musicList; }

    // The facility of type 0..9; null for another type.
    CFacilityKind* GetFacility(int32_t type);
    const CFacilityKind* GetFacility(int32_t type) const;
    CFacility3& GetFacility3() { return m_facility3; }
    const CFacility3& GetFacility3() const { return m_facility3; }
    // The event item box / village item slot (i < 32), the collection point
    // (i < 64); null beyond.
    CItemHolder180* GetStock180(int32_t i);
    CVillageSlotHolder* GetHolder68(int32_t i);
    CItemHolder88* GetStock88(int32_t i);
    // The day change's pass over the holders: the daily update of the
    // switched-on collection points that have a VillageCollectPoint row index
    // (none without the table), the countdown of the switched-on event boxes.
    void UpdateHoldersForDay();
    // The day change's draw of each facility's open-today flag: facilities
    // of level 0 always open, levels 1..6 by their row's chance (a draw of
    // 0..100 from generator 2), others never; a facility closed three days
    // running opens. Types without a FarmEstablishment row are skipped.
    void RollFacilityOpening();

    CVillageLookRecord& GetLookRecord() { return m_look; }
    const CVillageLookRecord& GetLookRecord() const { return m_look; }
    CRaceCourseRecord& GetRaceCourseRecord() { return m_raceCourse; }
    const CRaceCourseRecord& GetRaceCourseRecord() const { return m_raceCourse; }
    CFacilityShopRecord& GetFacilityShopRecord() { return m_facilityShop; }
    CGrowthLevelRecord& GetGrowthRecord() { return m_growth; }
    const CGrowthLevelRecord& GetGrowthRecord() const { return m_growth; }
    CDayStateRecord& GetDayStateRecord() { return m_dayState; }
    const CDayStateRecord& GetDayStateRecord() const { return m_dayState; }
    CEventLevelRecord& GetEventLevelRecord() { return m_eventLevel; }
    const CEventLevelRecord& GetEventLevelRecord() const { return m_eventLevel; }
    CShopBuildingRecord& GetShopBuildingRecord() { return m_shopBuilding; }
    const CShopBuildingRecord& GetShopBuildingRecord() const { return m_shopBuilding; }

    // The village profile's guide id.
    int32_t GetProfileCatId() const { return m_profile.GetGuideId(); }
    // The kitchen record's second grade; the menus test it above 0.
    int32_t GetKitchenSecondGrade() const { return m_kitchen.GetSecondGrade(); }
    CKitchenRecord& GetKitchenRecord() { return m_kitchen; }
    const CKitchenRecord& GetKitchenRecord() const { return m_kitchen; }
    CTradeRecord& GetTradeRecord() { return m_trade; }
    const CTradeRecord& GetTradeRecord() const { return m_trade; }
    CShopOfferList& GetShopOffers() { return m_shopOffer; }
    const CShopOfferList& GetShopOffers() const { return m_shopOffer; }
    // The village's type: the stage it shows (the profile's applied stage),
    // which picks its home map.
    int32_t GetVillageType() const { return m_profile.GetAppliedStage(); }

    // A held key is updated even in a full map; a full map takes no new key.
    void SetExitEnabled(int32_t id, bool on) { m_exitMap.Assign({id, on ? uint8_t{1} : uint8_t{0}}); }
    bool IsExitEnabled(int32_t id) const { return ValueOr1(m_exitMap, id); }
    void SetPointEnabled(int32_t id, bool on) { m_pointMap.Assign({id, on ? uint8_t{1} : uint8_t{0}}); }
    bool IsPointEnabled(int32_t id) const { return ValueOr1(m_pointMap, id); }
    void SetRegionEnabled(int32_t id, bool on) { m_regionMap.Assign({id, on ? uint8_t{1} : uint8_t{0}}); }
    bool IsRegionEnabled(int32_t id) const { return ValueOr1(m_regionMap, id); }
    // The presence map's state of id is 2 or 4 / 2 / 6.
    bool IsEntryActive(int32_t id) const;
    bool IsEntryJustEntered(int32_t id) const { return PresenceOf(id) == 2; }
    bool IsEntryJustLeft(int32_t id) const { return PresenceOf(id) == 6; }
    void ClearRegionMaps() { m_presenceMap.Clear(); }
    // The frame's test of one region point: a region first seen starts in
    // 4 (inside) or 0; otherwise its state steps 0 outside, 1 entered and
    // waiting for a free player, 2 entry pulse, 3 inside and waiting, 4
    // settled, 5 left and waiting, 6 exit pulse. Entering and leaving wait
    // while the player cannot act.
    void UpdateRegionPresence(int32_t id, bool inside, bool playerFree);
    // The player is free to act: the local player character stands with its
    // action script, no window, message or scene layer holds the pad, it is
    // not held (flag 0x100) and no scene change is pending. The game
    // installs the check at start-up; without one the player is free.
    using PlayerActCheck = bool (*)();
    static void SetPlayerActCheck(PlayerActCheck check);
    static PlayerActCheck GetPlayerActCheck();
    static bool CanPlayerAct();
    // -1 for a region not seen yet.
    int32_t GetRegionPresence(int32_t id) const { return PresenceOf(id); }
    const CSortedMap<kPointMapCapacity>& GetPointMap() const { return m_pointMap; }
    const CSortedMap<kRegionMapCapacity>& GetRegionMap() const { return m_regionMap; }

    // Bits 0..30 of map flags A (others ignored) / the bit of the map's place
    // in the list of 31, false for other maps.
    void SetMapFlag31(int32_t bit, bool on);
    bool GetMapFlag31(int32_t mapId) const;
    // Bit 39 of map flags A.
    void SetSpecialFlag(bool on);
    bool GetSpecialFlag() const;
    // Map flags A as the village's 64-bit mark set: bit 0..63, false beyond.
    bool TestMark(int32_t bit) const { return bit >= 0 && bit < 64 && (m_mapFlagsA[bit / 8] & (1u << (bit % 8))) != 0; }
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

    // The warp bytes: the second takes the value while the first is set.
    // No saved field holds them: they live with the loaded village.
    void SetWarpArmed(bool on) { m_warpBytes[0] = on ? 1 : 0; }
    void SetWarpByte(int32_t value)
    {
        if (m_warpBytes[0] != 0)
            m_warpBytes[1] = static_cast<uint8_t>(value);
    }
    int32_t GetWarpByte(int32_t index) const { return index == 0 || index == 1 ? m_warpBytes[index] : 0; }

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
    // How many kind-3 cats the field last found in its count regions.
    int32_t GetCountRegionTotal() const { return m_countRegionTotal; }
    void SetCountRegionTotal(int32_t total) { m_countRegionTotal = total; }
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
    uint8_t m_warpBytes[2] = {};
    uint8_t m_mapFlagsA[8] = {};
    uint8_t m_mapFlagsB[8] = {};
    CVillageProfile m_profile;
    CCatRoster m_roster;
    CFacility0 m_facility0;
    CFacility5 m_facility5;
    CVillageDecorationRecord m_decorationRecord;
    CVillageLookRecord m_look;
    CGrowthLevelRecord m_growth;
    CFacility1 m_facility1;
    CFacility6 m_facility6;
    CFacility4 m_facility4;
    CFacility9 m_facility9;
    CFacility3 m_facility3;
    CFacility8 m_facility8;
    CTradeRecord m_trade;
    CRaceCourseRecord m_raceCourse;
    CKitchenRecord m_kitchen;
    CFacility2 m_facility2;
    CFacility7 m_facility7;
    CFacilityShopRecord m_facilityShop;
    CShopOfferList m_shopOffer;
    CDayStateRecord m_dayState;
    CSpecialItemSetA m_setA;
    CSpecialItemSetC m_setC;
    CSpecialItemSetB m_setB;
    CDecorationItemSet m_decorationSet;
    CEventLevelRecord m_eventLevel;
    CShopBuildingRecord m_shopBuilding;
    CVillageCardSet5 m_cardSet;
    CDropGuaranteeTable m_dropGuarantees;
    CCatGiftRecord m_catGift;
    CItemHolder180 m_eventBoxes[kEventBoxCount];
    CVillageSlotHolder m_villageSlots[kVillageSlotCount];
    CItemHolder88 m_collectionPoints[kCollectionPointCount];
    CSavedBytes<656> m_castRoles;
    CSavedBytes<1920> m_catGroupGrid;
    CVillageMusicList m_musicList;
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
    int32_t m_countRegionTotal = 0;
};

static_assert(CVillageCore::MusicIdOffset(0) == 80576 &&
              CVillageCore::MusicIdOffset(99) + 2 == CVillageCore::kCatGroupGridOffset + 25 * 64);
