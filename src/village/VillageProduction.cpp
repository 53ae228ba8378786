#include "village/VillageProduction.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityKinds.h"

void CountVillageProduction(int32_t (&counts)[kVillageProductionTypes], int32_t kind)
{
    for (int32_t& count : counts)
        count = 0;
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    if (village == nullptr || kind != 0)
        return;
    for (int32_t type = 0; type < kVillageProductionTypes; ++type)
        if (const CFacilityKind* facility = village->GetFacility(type))
            counts[type] = facility->SumTodayCounts();
}
