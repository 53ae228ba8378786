#include "field/GameTalkSources.h"

#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "resource/MessageBank.h"

namespace {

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
    default:
        return CTalkSelectorSources::GetValue(value, catId, argument);
    }
}
