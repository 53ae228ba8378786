#pragma once

#include <cstdint>

// The map ids that village rules and the village block share: the table of 31
// maps with their visit goals, and the two ordered lists whose positions name
// the bits of the village's map flags.

constexpr int32_t kMapTableCount = 31;
constexpr int32_t kMapList31Count = 31;
constexpr int32_t kMapList17Count = 17;

// Index 0..30 of mapId in the map table; -1 when absent.
int32_t MapIndex(int32_t mapId);
bool IsKnownMap(int32_t mapId);
// The map's visit goal; -1 when absent.
int32_t MapGoalCount(int32_t mapId);
// Entry index of the list of 31; 0 outside 0..30.
int32_t GetMapIdOfList31(int32_t index);
// Entry index of the list of 17 (301 stands at 1 and 2); 0 outside 0..16.
int32_t GetMapIdOfList17(int32_t index);
