// The medal checks live with the record: the game data's own records (the
// storage, the cats, the facilities, the level records) run them as their
// measures change.
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/items/ItemStack.h"
#include "gamedata/records/MedalRecord.h"
#include "gamedata/records/VillageCardAlbum.h"
#include "resource/ParamManager.h"

namespace {

constexpr int32_t kResidentThresholds[] = {81, 83, 86, 89, 91, 94, 96, 99, 101, 106, 111, 116, 118, 121, 124};
constexpr int32_t kNativeResidentsKey = 31;
constexpr int32_t kNativeResidentsLow = 76;
constexpr int32_t kNativeResidentsHighKey = 32;
constexpr int32_t kNativeResidentsHigh = 126;
constexpr int32_t kExperienceKey = 38;
constexpr int32_t kExperienceAbove = 99999;
constexpr int32_t kNativeLevelsKey = 37;
constexpr int32_t kCultureShocksKey = 33;
constexpr int32_t kQuestLineKey = 20;
constexpr int32_t kQuestLineQuest = 418;
constexpr int32_t kQuestsMainKey = 35;
constexpr int32_t kQuestsKind2Key = 36;
constexpr int32_t kVillageQuests[] = {1542, 1550, 2877, 2879, 2880, 2512, 2881};
constexpr int32_t kVillageQuestsFirstKey = 51;
constexpr int32_t kNotedItemsKey = 30;
constexpr int32_t kNotedKeyCount = 10;
constexpr int32_t kAllBuiltKey = 48;
constexpr int32_t kAllMaxedKey = 49;
constexpr int32_t kMaxedLevel = 6;
constexpr int32_t kMoneyKey = 46;
constexpr int32_t kMoneyAbove = 499999;
constexpr int32_t kDecorationsKey = 47;
constexpr int32_t kSpecialLevelKey = 50;
constexpr int32_t kGiftsKey = 44;
constexpr int32_t kGiftsAbove = 99;
constexpr int32_t kAlbumKey = 45;
constexpr int32_t kAlbumCardsAbove = 49;
constexpr int32_t kRaceResultsKey = 34;
constexpr int32_t kItemParamKey = 7;
constexpr uint32_t kItemListIndexOffset = 118;
constexpr uint32_t kItemDiscoveryKeyOffset = 62;

struct FacilityUseGoal
{
    int32_t type;
    int32_t above;
    int32_t key;
};
constexpr FacilityUseGoal kFacilityUseGoals[] = {{5, 499, 40}, {9, 199, 39}, {6, 399, 42}, {7, 399, 41}, {8, 499, 43}};
constexpr int32_t kMedalFacilityTypes[] = {5, 9, 6, 7, 8};

CVillageData* Village()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

bool IsQuestDone(const CQuestProgress& quests, int32_t id)
{
    const CQuestProgressEntry* entry = quests.FindQuest(id);
    return entry != nullptr && entry->IsDone();
}

// The row id of the first ItemParam row of that discovery key; -1 when none.
int32_t ItemOfKey(const CParamManager& params, int32_t key)
{
    const int32_t rows = params.GetRowCount(kItemParamKey);
    for (int32_t i = 0; i < rows; ++i) {
        if (params.GetRowViewByIndex(kItemParamKey, i).S8(kItemDiscoveryKeyOffset) == key)
            return static_cast<int32_t>(params.GetRowId(kItemParamKey, i));
    }
    return -1;
}

}  // namespace

void CheckMedalResidents(CMedalRecord& medals)
{
    const CVillageData* village = Village();
    if (village == nullptr)
        return;
    const int32_t withImported = village->GetRoster().CountResidents(true);
    for (int32_t key = 0; key < int32_t(std::size(kResidentThresholds)); ++key) {
        if (withImported > kResidentThresholds[key])
            medals.SetByConditionKey(key);
    }
    const int32_t natives = village->GetRoster().CountResidents(false);
    if (natives > kNativeResidentsLow)
        medals.SetByConditionKey(kNativeResidentsKey);
    if (natives > kNativeResidentsHigh)
        medals.SetByConditionKey(kNativeResidentsHighKey);
}

void CheckMedalExperience(CMedalRecord& medals)
{
    const CVillageData* village = Village();
    if (village != nullptr && village->GetRoster().SumResidentExperience() > kExperienceAbove)
        medals.SetByConditionKey(kExperienceKey);
}

void CheckMedalNativeLevels(CMedalRecord& medals)
{
    const CVillageData* village = Village();
    if (village != nullptr && village->GetRoster().AreAllCatsMaxLevel())
        medals.SetByConditionKey(kNativeLevelsKey);
}

void CheckMedalCultureShocks(CMedalRecord& medals)
{
    CGameData* data = GetGameData();
    if (data != nullptr && data->GetCultureShockRecord().IsComplete())
        medals.SetByConditionKey(kCultureShocksKey);
}

void CheckMedalQuestLine(CMedalRecord& medals)
{
    const CVillageData* village = Village();
    if (village == nullptr)
        return;
    if (IsQuestDone(village->GetProgress().GetQuestProgress(), kQuestLineQuest))
        medals.SetByConditionKey(kQuestLineKey);
    CheckMedalQuestsMain(medals);
    CheckMedalQuestsKind2(medals);
}

void CheckMedalQuestsMain(CMedalRecord& medals)
{
    const CVillageData* village = Village();
    if (village != nullptr && village->GetProgress().GetQuestProgress().AreMainQuestsDone())
        medals.SetByConditionKey(kQuestsMainKey);
}

void CheckMedalQuestsKind2(CMedalRecord& medals)
{
    const CVillageData* village = Village();
    if (village != nullptr && village->GetProgress().GetQuestProgress().AreGroup2QuestsDone())
        medals.SetByConditionKey(kQuestsKind2Key);
}

void CheckMedalVillageQuests(CMedalRecord& medals)
{
    const CVillageData* village = Village();
    if (village == nullptr)
        return;
    const CQuestProgress& quests = village->GetProgress().GetQuestProgress();
    for (int32_t i = 0; i < int32_t(std::size(kVillageQuests)); ++i) {
        const CQuestProgressEntry* entry = quests.FindVillageQuest(kVillageQuests[i]);
        if (entry != nullptr && entry->IsDone())
            medals.SetByConditionKey(kVillageQuestsFirstKey + i);
    }
}

void CheckMedalNotedItems(CMedalRecord& medals)
{
    CVillageData* village = GameDataVillage();
    const CParamManager* params = GetParamManager();
    if (village == nullptr || params == nullptr)
        return;
    // An item is noted when its row exists and the village's noted set holds
    // it (the discovery rule's test).
    for (int32_t key = 0; key < kNotedKeyCount; ++key) {
        const int32_t item = ItemOfKey(*params, key);
        if (item < 0 || !ItemParamRow(item) || !village->GetSpecialSetB().Contains(item))
            return;
    }
    medals.SetByConditionKey(kNotedItemsKey);
}

void CheckMedalFacilityUse(CMedalRecord& medals)
{
    const CVillageData* village = Village();
    if (village == nullptr)
        return;
    for (const FacilityUseGoal& goal : kFacilityUseGoals) {
        const CFacilityKind* facility = village->GetFacility(goal.type);
        if (facility != nullptr && facility->GetUseCount() > goal.above)
            medals.SetByConditionKey(goal.key);
    }
}

void CheckMedalFacilitiesBuilt(CMedalRecord& medals)
{
    const CVillageData* village = Village();
    if (village == nullptr)
        return;
    for (int32_t type : kMedalFacilityTypes) {
        const CFacilityKind* facility = village->GetFacility(type);
        if (facility == nullptr || facility->GetLevel() <= 0)
            return;
    }
    medals.SetByConditionKey(kAllBuiltKey);
}

void CheckMedalFacilitiesMaxed(CMedalRecord& medals)
{
    const CVillageData* village = Village();
    if (village == nullptr)
        return;
    for (int32_t type : kMedalFacilityTypes) {
        const CFacilityKind* facility = village->GetFacility(type);
        if (facility == nullptr || facility->GetLevel() != kMaxedLevel)
            return;
    }
    medals.SetByConditionKey(kAllMaxedKey);
}

void CheckMedalGifts(CMedalRecord& medals)
{
    const CVillageData* village = Village();
    if (village != nullptr && village->GetCatGiftRecord().GetCounter() > kGiftsAbove)
        medals.SetByConditionKey(kGiftsKey);
}

void CheckMedalAlbum(CMedalRecord& medals)
{
    const CGameData* data = GetGameData();
    if (data != nullptr && data->GetVillageCardAlbum().CountUsed() > kAlbumCardsAbove)
        medals.SetByConditionKey(kAlbumKey);
}

// Every course group, class and length won at least once: the 45 counters of
// the own card's first places.
void CheckMedalRaceResults(CMedalRecord& medals)
{
    const CGameData* data = GetGameData();
    if (data == nullptr)
        return;
    const CVillageCard& own = data->GetVillageCardAlbum().GetOwnCard();
    for (int32_t course = 0; course < 5; ++course)
        for (int32_t kind = 0; kind < 3; ++kind)
            for (int32_t length = 1; length <= 3; ++length)
                if (own.GetRaceResult(course, kind, length, 0) <= 0)
                    return;
    medals.SetByConditionKey(kRaceResultsKey);
}

void CheckMedalMoney(CMedalRecord& medals)
{
    CGameData* data = GetGameData();
    if (data != nullptr && data->GetItemStorage().GetMoney() > kMoneyAbove)
        medals.SetByConditionKey(kMoneyKey);
}

void CheckMedalDecorations(CMedalRecord& medals)
{
    CVillageData* village = Village();
    if (village == nullptr)
        return;
    const CParamManager* params = GetParamManager();
    const int32_t rows = params != nullptr ? params->GetRowCount(kItemParamKey) : 0;
    const CDecorationItemSet& set = village->GetDecorationSet();
    for (int32_t i = 0; i < rows; ++i) {
        if (params->GetRowViewByIndex(kItemParamKey, i).S16(kItemListIndexOffset) < 0)
            continue;
        const int32_t id = static_cast<int32_t>(params->GetRowId(kItemParamKey, i));
        if (id >= 7400 && id <= 7403)
            continue;
        if (!set.Contains(id))
            return;
    }
    medals.SetByConditionKey(kDecorationsKey);
}

void CheckMedalSpecialLevel(CMedalRecord& medals)
{
    const CVillageData* village = Village();
    if (village != nullptr && village->GetShopBuildingRecord().GetLevel() > 0)
        medals.SetByConditionKey(kSpecialLevelKey);
}
