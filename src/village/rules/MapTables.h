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

// Single-map and paired-map tests.
bool IsMap100or120(int32_t mapId);
bool IsMap110or130(int32_t mapId);
bool IsMap200or201(int32_t mapId);
bool IsMap220(int32_t mapId);
bool IsMap301(int32_t mapId);
bool IsMap302(int32_t mapId);
bool IsMap310(int32_t mapId);
bool IsMap320(int32_t mapId);
bool IsMap500(int32_t mapId);
bool IsMap600(int32_t mapId);
bool IsMap610(int32_t mapId);
bool IsMap640(int32_t mapId);
bool IsMap650(int32_t mapId);
// The sixteen maps 110, 130, 140, 310, 410, 420, 430, 450, 451, 452, 454,
// 460, 461, 462, 470 and 471.
bool IsMapInList16(int32_t mapId);
