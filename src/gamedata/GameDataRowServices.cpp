#include "gamedata/GameDataRowServices.h"

#include "gamedata/GameData.h"
#include "save/ImportedCatTable.h"
#include "village/rules/SharedRules.h"

namespace {

const CGameDataRowServices g_services;

}  // namespace

const CImportedCat* CGameDataRowServices::GetImportedCat(int32_t entry) const
{
    const CGameData* data = GetGameData();
    const CImportedCatTable* table = data != nullptr ? data->GetImportedCatTable() : nullptr;
    return table != nullptr ? table->GetEntry(entry) : nullptr;
}

int16_t CGameDataRowServices::AddPlayerModelVariant(int16_t modelId) const
{
    return static_cast<int16_t>(::AddPlayerModelVariant(modelId));
}

void InstallGameDataRowServices() { SetParamRowServices(&g_services); }

void UninstallGameDataRowServices()
{
    if (&GetParamRowServices() == &g_services)
        SetParamRowServices(nullptr);
}
