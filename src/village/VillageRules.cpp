/*
 * Answers rule questions about the current village, its flags, maps and facilities, and about the
 * voices and immunities of characters and cats. The functions keep no state between calls; those
 * that need the current village look it up afresh and answer false or 0, or do nothing, when there
 * is none. A few also write: they store the custom slot count, set the sale flags, refresh a map's
 * displayed stock or clear the game data.
 */
#include "village/VillageRules.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/records/VillageDecorationRecord.h"
#include "resource/CharacterRow.h"
#include "resource/ParamRowHelpers.h"
#include "resource/ParamRowServices.h"
#include "save/ImportedCat.h"
#include "save/PlayerProfile.h"
#include "village/VillageServices.h"
#include "village/rules/DefaultSlots.h"
#include "village/rules/SharedRules.h"
#include "village/rules/StatFormulas.h"

namespace {

constexpr uint32_t kCustomSlotValue = 896;
constexpr int32_t kCustomSlotStage = 1;
constexpr int32_t kSettledFacilityTypes = 5;
// Facility type 0..4 -> the workplace of its workers.
constexpr int32_t kFacilityWorkplace[kSettledFacilityTypes] = {1, 3, 0, 4, 2};

CVillageData* CurrentVillage()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

bool TestFlag(const CVillageData& village, uint32_t n) { return village.GetProgress().GetFlags().Test(n); }

bool FlagSetOtherClear(uint32_t set, uint32_t clear)
{
    const CVillageData* village = CurrentVillage();
    return village != nullptr && TestFlag(*village, set) && !TestFlag(*village, clear);
}

int32_t PlayerVoiceType(const CPlayerProfile* profile, const CCharacterRow& row)
{
    return profile != nullptr ? profile->GetVoiceType() : row.GetByte24();
}

}  // namespace

bool IsMapOpenInCard(int32_t mapId)
{
    const CVillageData* village = CurrentVillage();
    if (village == nullptr || mapId < 1)
        return false;
    // Maps 110 and 130 share one answer: a visit to either opens both.
    if (mapId == 110 || mapId == 130)
        return village->HasVisitedMap(110) || village->HasVisitedMap(130);
    return village->HasVisitedMap(mapId);
}

// In shared play a 3 is appended to the map id: map 110 would give 1103. Outside it the entry is
// 0.
int32_t VillageNetEntryForType(int32_t type) { return IsSharedPlayActive() ? VillageMapIdForType(type) * 10 + 3 : 0; }

int32_t NetEntryForMap500() { return IsSharedPlayActive() ? 5001 : 0; }

int32_t GetSceneKind() { return GetVillageServices().GetSceneKind(); }

float GetSceneSeRange() { return GetVillageServices().GetSceneSeRange(); }

float GetSceneSeRangeDefault() { return GetVillageServices().GetSceneSeRangeDefault(); }

// Counts distinct ids, not filled slots. If none of them is a default id, slots holding 12, 12, -1
// and 40 give 2.
int32_t CountCustomSlots(const CVillageDecorationRecord& record)
{
    constexpr int32_t kSlots =
        CVillageDecorationRecord::kHouseSlotCount + CVillageDecorationRecord::kDecorationSlotCount;
    // One entry per slot, so count cannot pass the end even when no id repeats.
    int32_t counted[kSlots];
    int32_t count = 0;
    for (int32_t i = 0; i < kSlots; ++i) {
        const int32_t id = i < CVillageDecorationRecord::kHouseSlotCount
                               ? record.GetHouseSlot(i)
                               : record.GetDecorationSlot(i - CVillageDecorationRecord::kHouseSlotCount);
        if (id < 0 || IsDefaultSlotId(id))
            continue;
        bool seen = false;
        for (int32_t k = 0; k < count && !seen; ++k)
            seen = counted[k] == id;
        if (!seen)
            counted[count++] = id;
    }
    return count;
}

int32_t CountCustomSlots()
{
    const CVillageData* village = CurrentVillage();
    return village != nullptr ? CountCustomSlots(village->GetDecorationRecord()) : 0;
}

void RecordCustomSlotCount()
{
    CVillageData* village = CurrentVillage();
    // At stage 1 and below nothing is recorded, and the stored value stays as it was.
    if (village == nullptr || village->GetProfile().GetAppliedStage() <= kCustomSlotStage)
        return;
    if (int32_t* value = village->GetProgress().GetFlags().ValueAt(kCustomSlotValue))
        *value = CountCustomSlots(village->GetDecorationRecord());
}

bool HasSettledFacilityWorker()
{
    CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return false;
    CCatRoster& roster = village->GetRoster();
    for (int32_t type = 0; type < kSettledFacilityTypes; ++type) {
        const CFacilityRecord* facility = village->GetFacility(type);
        if (facility == nullptr || facility->GetCommittedLevel() <= 0)
            continue;
        // Only the first resident by join order is looked at, in the workplace mapped to the type
        // (type 2 uses workplace 0). A cat that joined today does not count as settled, and the
        // search goes on with the next facility.
        const CCatRecord* cat = roster.FindById(roster.GetResidentByJoinOrder(kFacilityWorkplace[type], 0));
        if (cat != nullptr && cat->GetJoinDay() != village->GetDayCounter())
            return true;
    }
    return false;
}

void MarkSaleFlags()
{
    CVillageData* village = CurrentVillage();
    if (village == nullptr || IsSharedPlayActive())
        return;
    CVillageProgress& progress = village->GetProgress();
    // Flag 600 needs no quest, while the three flags below have conditions. Nothing here clears a
    // flag, so a repeated call is harmless.
    progress.GetFlags().Set(600, true);
    for (int32_t i = 0; i < 3; ++i) {
        const CQuestProgressEntry* entry = progress.GetQuestProgress().FindVillageQuest(2050 + i);
        if (entry == nullptr || !entry->IsDone())
            continue;
        // The three series run in step: i = 1 joins quest 2051, rule row 11 and flag 602. The
        // row's first value is the lowest day counter at which the flag is set.
        const CParamRowView rule = LookUpParamRow(kGameRuleKey, static_cast<uint32_t>(10 + i));
        if (rule.IsValid() && progress.GetDayCounter() >= rule.S32(0))
            progress.GetFlags().Set(static_cast<uint32_t>(601 + i), true);
    }
}

bool IsFlag923NotFlag890() { return FlagSetOtherClear(923, 890); }

bool IsFlag924NotFlag891() { return FlagSetOtherClear(924, 891); }

// Unlike the two checks above, this one also answers false in shared play.
bool IsFlag390NotFlag391() { return !IsSharedPlayActive() && FlagSetOtherClear(390, 391); }

bool CheckFlag892Condition(int32_t id)
{
    const CVillageData* village = CurrentVillage();
    return village != nullptr && TestFlag(*village, 892) && id >= 1000 && id <= 1004;
}

void RefreshMapStock(int32_t mapId)
{
    CVillageData* village = CurrentVillage();
    if (village == nullptr)
        return;
    struct MapFacility
    {
        int32_t mapId;
        int32_t type;
    };
    static constexpr MapFacility kBuildings[] = {{301, 0}, {301, 4}, {600, 5}, {302, 3}, {310, 1}, {320, 2}, {640, 7}};
    for (const MapFacility& building : kBuildings) {
        // The loop does not stop at the first match, because a map can have several facilities:
        // 301 refreshes types 0 and 4.
        if (building.mapId != mapId)
            continue;
        village->GetFacility(building.type)->GetItemRecord().ApplyDisplay([](int32_t objectId, uint32_t flags) {
            GetVillageServices().SetMapObjectDisplayFlags(objectId, flags);
        });
    }
}

void ClearGameData()
{
    if (CGameData* data = GetGameData())
        data->ClearAll();
}

// The flags are tested in order of precedence: the local player first, then the network copy, and
// only within that the stored player, the combatant and the session member. For a valid row, its
// byte 24 is the answer wherever no player profile is found.
int32_t GetCharacterVoiceType(const CCharacterRow* row, uint16_t flags, int32_t networkIndex, int32_t storedPlayerIndex)
{
    if (row == nullptr || !row->IsValid())
        return -1;
    const CGameData* data = GetGameData();
    if ((flags & kVoiceLocalPlayer) != 0)
        return PlayerVoiceType(GameDataPlayer(), *row);
    if ((flags & kVoiceNetworkCopy) == 0 || data == nullptr)
        return row->GetByte24();
    if ((flags & kVoiceStoredPlayer) != 0)
        return storedPlayerIndex >= 0
                   ? PlayerVoiceType(data->GetPlayerAt(static_cast<uint32_t>(storedPlayerIndex)), *row)
                   : row->GetByte24();
    if ((flags & kVoiceCombatant) != 0)
        return row->GetByte24();
    const int32_t slot = data->FindSessionMember(networkIndex);
    return slot >= 0 ? PlayerVoiceType(data->GetPlayerAt(static_cast<uint32_t>(slot)), *row) : row->GetByte24();
}

int32_t EventTargetCharacterId(int32_t firstId, int32_t secondId)
{
    // Ids of 0 or less count as not given, so the talk partner is asked only when both are
    // missing.
    if (firstId > 0)
        return firstId;
    if (secondId > 0)
        return secondId;
    return GetVillageServices().GetTalkPartnerId();
}

namespace {

constexpr int32_t kImportedCatCount = 20;
constexpr int32_t kImportedCatsPerPlayer = 5;
constexpr int32_t kFirstKindCats = 2;

const CImportedCat* ImportedCatWithData(int32_t index)
{
    // Valid indices are 0 to 19. An index outside them and a cat without data end in the same
    // null, which the callers turn into not immune.
    if (index < 0 || index >= kImportedCatCount)
        return nullptr;
    const CImportedCat* cat = GetParamRowServices().GetImportedCat(index);
    return cat != nullptr && cat->IsValid() ? cat : nullptr;
}

}  // namespace

bool ImportedCatImmuneToGauge0(int32_t index)
{
    const CImportedCat* cat = ImportedCatWithData(index);
    return cat != nullptr && cat->IsImmuneToGauge(0);
}

bool ImportedCatImmuneToGauge18(int32_t index)
{
    const CImportedCat* cat = ImportedCatWithData(index);
    // Cats come in fives, and the first two of each five are refused whatever their data says:
    // index 6 leaves 1 and fails, index 7 leaves 2 and goes on to the gauge test.
    return cat != nullptr && index % kImportedCatsPerPlayer >= kFirstKindCats && cat->IsImmuneToGauge(18);
}
