/*
 * Holds one non-owning pointer to the installed services and hands out a static base object while
 * it is null, so callers get a usable reference before installation too.
 */
#include "village/VillageServices.h"

#include "fs/SystemTimeMs.h"
#include "village/FacilityStates.h"
#include "village/rules/SharedRules.h"

namespace {

CVillageServices g_base;
CVillageServices* g_installed = nullptr;

}  // namespace

// The leading :: picks the free function; without it the member would call itself.
uint32_t CVillageServices::GetSystemTimeMs() const { return static_cast<uint32_t>(::GetSystemTimeMs()); }

bool CVillageServices::ApplyDayEndProduction()
{
    CFacilityStates* states = GetFacilityStates();
    if (states == nullptr)
        return false;
    states->ApplyDayEndProduction();
    return true;
}

CVillageServices& GetVillageServices() { return g_installed != nullptr ? *g_installed : g_base; }

void SetVillageServices(CVillageServices* services) { g_installed = services; }

int32_t MapEventScriptId(int32_t mapId) { return MapEventScriptNumber(mapId, GetVillageServices().IsNetworkPlayDay()); }
