#pragma once

#include <cstdint>

// The current village's production by facility type 0..9: the amounts its
// facilities are expected to make at the day's end from the cats working
// them now (PreviewFacilityProduction, unscaled by the time of day). The
// day's own production lists are filled only at the day's end and cleared
// as the next day starts, so a screen during the day could only ever show
// zeros from them. Argument 0 is the only kind there is; any other kind, or
// no game data, gives zeros.
constexpr int32_t kVillageProductionTypes = 10;
void CountVillageProduction(int32_t (&counts)[kVillageProductionTypes], int32_t kind);
