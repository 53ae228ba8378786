#include "field/GameTalkSources.h"

#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "resource/CharacterRow.h"
#include "resource/MessageBank.h"
#include "village/FacilityShop.h"

namespace {

// The five new facilities by their shop kind.
constexpr int32_t kNewFacilityKinds[5] = {11, 8, 10, 9, 12};

int64_t CountNewFacilities(bool maxed)
{
    int64_t count = 0;
    for (int32_t kind : kNewFacilityKinds) {
        const int32_t level = FacilityLevelOfType(kind);
        if (maxed ? level >= 6 : level > 0)
            ++count;
    }
    return count;
}

const CCatRecord* FindCat(int32_t catId)
{
    const CCatRoster* roster = CurrentCatRoster();
    return roster != nullptr ? roster->FindByIdConst(catId) : nullptr;
}

}  // namespace

int32_t CGameTalkSources::GetTalkFile(int32_t catId)
{
    const CCatRecord* cat = FindCat(catId);
    if (cat == nullptr)
        return -1;
    const int32_t talkFile = cat->GetTalkMemory().GetTalkFileNumber();
    const CMessageBank* bank = GetMessageBank();
    const int32_t slot = TalkFileToMessageSlot(talkFile);
    if (talkFile < 700 || talkFile > 899 || bank == nullptr || slot < 0 || !bank->IsLoaded(slot))
        return -1;
    return talkFile;
}

bool CGameTalkSources::HasCharacterRow(int32_t catId)
{
    const CCatRecord* cat = FindCat(catId);
    return cat != nullptr && cat->GetTalkMemory().GetTalkFileNumber() != -1;
}

bool CGameTalkSources::HasMessage(int32_t talkFile, int32_t entry)
{
    const CMessageBank* bank = GetMessageBank();
    const int32_t slot = TalkFileToMessageSlot(talkFile);
    return bank != nullptr && slot >= 0 && entry >= 0 && bank->HasMessage(slot, entry);
}

int32_t CGameTalkSources::RandomNext() { return static_cast<int32_t>(::RandomNext()); }

int32_t CGameTalkSources::GetVillageDay()
{
    const CVillageData* village = GameDataVillage();
    return village != nullptr ? village->GetDayCounter() : 0;
}

int32_t CGameTalkSources::GetCatLevel(int32_t catId)
{
    const CCatRecord* cat = FindCat(catId);
    return cat != nullptr ? cat->GetLevel() : 0;
}

int64_t CGameTalkSources::GetValue(Value value, int32_t catId, int32_t argument)
{
    const CVillageData* village = GameDataVillage();
    switch (value) {
    case Value::kDaysSinceStamp54:
        return village != nullptr ? village->GetProgress().DaysSince(54) : -1;
    case Value::kResidents: {
        const CCatRoster* roster = CurrentCatRoster();
        return roster != nullptr ? roster->CountResidents(false) : 0;
    }
    case Value::kMoney: {
        const CGameData* data = GetGameData();
        return data != nullptr ? data->GetItemStorage().GetMoney() : 0;
    }
    case Value::kDaysSincePlayerStampA:
    case Value::kDaysSincePlayerStampB:
        return -1;
    case Value::kFacilityListSum: {
        int64_t sum = 0;
        for (int32_t type = 0; village != nullptr && type < 5; ++type)
            sum += village->GetFacility(type)->SumListCounts();
        return sum;
    }
    case Value::kFacilityLevel:
        return FacilityLevelOfType(argument);
    case Value::kFacilitiesAtLevel6:
        return CountNewFacilities(true);
    case Value::kFacilitiesAbove0:
        return CountNewFacilities(false);
    default:
        return CTalkSelectorSources::GetValue(value, catId, argument);
    }
}

int32_t CGameTalkSources::GetSpecialResidentLink(int32_t catId)
{
    return catId >= 0 ? CCharacterRow(static_cast<uint32_t>(catId)).GetGuestLink() : 0;
}

int32_t CGameTalkSources::GetVisitorGiftEntry(int32_t catId)
{
    const CGameData* data = GetGameData();
    return data != nullptr ? data->GetVisitorSlots().GiftTalkFor(catId) : -1;
}

int32_t CGameTalkSources::GetVisitorTopicEntry(int32_t catId)
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetVisitorSlots().TopicTalkFor(catId) : -1;
}
