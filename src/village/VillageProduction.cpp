/*
 * Zeroes the caller's counts, then lets the facility preview fill them for kind 0.
 */
#include "village/VillageProduction.h"

#include "village/FacilityStates.h"

void CountVillageProduction(int32_t (&counts)[kVillageProductionTypes], int32_t kind)
{
    for (int32_t& count : counts)
        count = 0;
    if (kind == 0)
        PreviewFacilityProduction(counts, false);
}
