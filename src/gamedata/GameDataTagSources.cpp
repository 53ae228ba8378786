#include "save/SaveDataManager.h"
#include "gamedata/GameDataTagSources.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "save/PlayerProfile.h"

namespace {

const CGameDataTagSources g_sources;

const CCatRecord* RosterCat(const CGameData& data, int32_t id)
{
    const CVillageData* village = data.GetCurrentVillage();
    return village != nullptr ? village->GetRoster().FindByIdConst(id) : nullptr;
}

const CPlayerProfile* CurrentPlayer(const CGameData& data)
{
    const int32_t index = data.GetPlayerIndex();
    return index >= 0 ? data.GetPlayerAt(static_cast<uint32_t>(index)) : nullptr;
}

}  // namespace

bool CGameDataTagSources::GetValue(MessageTagValue value, int32_t argument, int32_t& out) const
{
    if (value == MessageTagValue::SaveErrorCode)
        return GetSaveDataErrorCode(out);
    const CGameData* data = GetGameData();
    if (data == nullptr)
        return false;
    const CVillageData* village = data->GetCurrentVillage();
    switch (value) {
    case MessageTagValue::DayCount:
        if (village == nullptr)
            return false;
        out = village->GetDayCounter();
        return true;
    case MessageTagValue::Money:
        out = data->GetItemStorage().GetMoney();
        return true;
    case MessageTagValue::ResidentCount:
        if (village == nullptr)
            return false;
        out = village->GetRoster().CountResidents(false);
        return true;
    case MessageTagValue::RosterCatExists:
        out = RosterCat(*data, argument) != nullptr ? 1 : 0;
        return true;
    case MessageTagValue::CatLevel:
    case MessageTagValue::PresentItemId:
    case MessageTagValue::PresentCount: {
        const CCatRecord* cat = RosterCat(*data, argument);
        if (cat == nullptr)
            return false;
        if (value == MessageTagValue::CatLevel)
            out = cat->GetLevel();
        else
            out = value == MessageTagValue::PresentItemId ? cat->GetHeldItemId() : cat->GetHeldItemValue();
        return true;
    }
    case MessageTagValue::ObtainedItemId:
    case MessageTagValue::ObtainedItemCount: {
        const CPlayerProfile* player = CurrentPlayer(*data);
        if (player == nullptr)
            return false;
        out = value == MessageTagValue::ObtainedItemId ? player->GetValue20() : player->GetLastObtainedCount();
        return true;
    }
    default:
        return false;
    }
}

const char* CGameDataTagSources::GetText(MessageTagText text, int32_t argument) const
{
    const CGameData* data = GetGameData();
    if (data == nullptr)
        return nullptr;
    const CPlayerProfile* player = nullptr;
    switch (text) {
    case MessageTagText::VillageName: {
        const CVillageData* village = data->GetCurrentVillage();
        return village != nullptr ? village->GetProfile().GetName() : nullptr;
    }
    case MessageTagText::CurrentPlayerName:
        player = CurrentPlayer(*data);
        break;
    case MessageTagText::PlayerName:
        if (argument >= 0)
            player = data->GetPlayerAt(static_cast<uint32_t>(argument));
        break;
    default:
        return nullptr;
    }
    return player != nullptr ? player->GetName() : nullptr;
}

void InstallGameDataTagSources() { SetMessageTagSources(&g_sources); }

void UninstallGameDataTagSources()
{
    if (&GetMessageTagSources() == &g_sources)
        SetMessageTagSources(nullptr);
}
