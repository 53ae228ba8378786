#include "gamedata/GameDataRowServices.h"

#include "gamedata/GameData.h"
#include "save/ImportedCatTable.h"

namespace {

const CGameDataRowServices g_services;

}  // namespace

const CImportedCat* CGameDataRowServices::GetImportedCat(int32_t entry) const
{
    const CGameData* data = GetGameData();
    const CImportedCatTable* table = data != nullptr ? data->GetImportedCatTable() : nullptr;
    return table != nullptr ? table->GetEntry(entry) : nullptr;
}

void InstallGameDataRowServices() { SetParamRowServices(&g_services); }

void UninstallGameDataRowServices()
{
    if (&GetParamRowServices() == &g_services)
        SetParamRowServices(nullptr);
}
