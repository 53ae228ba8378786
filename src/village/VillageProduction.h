#pragma once

#include <cstdint>

// The current village's production by facility type 0..9: each facility's
// counts of the day (CFacilityRecord::SumTodayCounts). The totals since the
// start are the village card's; what a screen shows beside them is what the
// facilities made today. Argument 0 is the only kind there is; any other
// kind, or no game data, gives zeros.
constexpr int32_t kVillageProductionTypes = 10;
void CountVillageProduction(int32_t (&counts)[kVillageProductionTypes], int32_t kind);
