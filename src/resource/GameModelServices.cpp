/*
 * Supplies the game models with four lookup functions, installed as one set and removed by
 * installing an empty set. The functions hold no state, and those for models, weapons and coats
 * report nothing found while their manager does not exist.
 */
#include "resource/GameModelServices.h"

#include "graphics/ModelResource.h"
#include "resource/FlverModelManager.h"
#include "resource/FlverModelResource.h"
#include "resource/JobRow.h"
#include "resource/ModelBinderResources.h"
#include "resource/ParamManager.h"
#include "resource/WeaponModelManager.h"

namespace {

constexpr int32_t kCoatTable = 12;

CModelResource* FindModel(const char* name)
{
    if (g_flverModelManager == nullptr)
        return nullptr;
    // The cast to the derived type lets the compiler adjust the pointer to its CModelResource
    // base; null stays null.
    return static_cast<CFlverModelResource*>(g_flverModelManager->Find(name));
}

CModelResource* FindWeapon(const char* name)
{
    if (g_weaponModelManager == nullptr)
        return nullptr;
    return static_cast<CObjModelResource*>(g_weaponModelManager->Find(name));
}

bool FindCoat(int32_t id, uint8_t* base, uint8_t* variant)
{
    CParamManager* params = GetParamManager();
    if (params == nullptr || id < 0)
        return false;
    CParamRowView row = params->GetRowView(kCoatTable, uint32_t(id));
    // Bytes 4 and 5 are read, so 6 is the smallest usable size. On false the outputs are left
    // untouched.
    if (!row || row.size < 6)
        return false;
    *base = row.Read<uint8_t>(4);
    *variant = row.Read<uint8_t>(5);
    return true;
}

bool IsJobTool(int32_t weaponId) { return IsJobKey(weaponId); }

}  // namespace

void InstallGameModelServices() { SetGameModelServices({FindModel, FindWeapon, FindCoat, IsJobTool}); }

void RemoveGameModelServices() { SetGameModelServices({}); }
