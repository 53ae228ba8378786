/*
 * Answers questions about map ids from constant tables. The goal and known-map queries go through
 * MapIndex, a linear search of the goal table, while the two ordered lists are read by position.
 * The single, paired and sixteen-map tests do not consult the goal table, so 120, 140 and 201 pass
 * one of them although IsKnownMap rejects them.
 */
#include "village/rules/MapTables.h"

namespace {

struct MapGoal
{
    int16_t mapId;
    int16_t goal;
};

constexpr MapGoal kMapTable[kMapTableCount] = {
    {100, 18}, {110, 7},  {130, 23}, {200, 22}, {210, 21}, {220, 18}, {301, 24}, {302, 18},
    {310, 7},  {320, 11}, {400, 20}, {410, 9},  {420, 9},  {430, 9},  {450, 6},  {451, 6},
    {452, 6},  {453, 6},  {454, 6},  {460, 6},  {461, 6},  {462, 6},  {470, 6},  {471, 6},
    {500, 23}, {600, 19}, {610, 4},  {620, 18}, {630, 8},  {640, 10}, {650, 15},
};

// The same maps as the goal table in another order: 454 stands at 11, ahead of 410, so positions
// 11..18 differ and an index of one table must not be used in the other.
constexpr int16_t kMapList31[kMapList31Count] = {
    100, 110, 130, 200, 210, 220, 301, 302, 310, 320, 400, 454, 410, 420, 430, 450,
    451, 452, 453, 460, 461, 462, 470, 471, 500, 600, 610, 620, 630, 640, 650,
};

// Positions stand for flag bits, so moving or inserting an entry would change which map a stored
// bit refers to.
constexpr int16_t kMapList17[kMapList17Count] = {
    100, 301, 301, 302, 310, 320, 600, 610, 620, 630, 640, 220, 650, 500, 400, 200, 210,
};

}  // namespace

int32_t MapIndex(int32_t mapId)
{
    for (int32_t i = 0; i < kMapTableCount; ++i)
        if (kMapTable[i].mapId == mapId)
            return i;
    return -1;
}

bool IsKnownMap(int32_t mapId) { return MapIndex(mapId) >= 0; }

int32_t MapGoalCount(int32_t mapId)
{
    const int32_t index = MapIndex(mapId);
    return index >= 0 ? kMapTable[index].goal : -1;
}

int32_t GetMapIdOfList31(int32_t index) { return index >= 0 && index < kMapList31Count ? kMapList31[index] : 0; }

int32_t GetMapIdOfList17(int32_t index) { return index >= 0 && index < kMapList17Count ? kMapList17[index] : 0; }

bool IsMap100or120(int32_t mapId) { return mapId == 100 || mapId == 120; }
bool IsMap110or130(int32_t mapId) { return mapId == 110 || mapId == 130; }
bool IsMap200or201(int32_t mapId) { return mapId == 200 || mapId == 201; }
bool IsMap220(int32_t mapId) { return mapId == 220; }
bool IsMap301(int32_t mapId) { return mapId == 301; }
bool IsMap302(int32_t mapId) { return mapId == 302; }
bool IsMap310(int32_t mapId) { return mapId == 310; }
bool IsMap320(int32_t mapId) { return mapId == 320; }
bool IsMap500(int32_t mapId) { return mapId == 500; }
bool IsMap600(int32_t mapId) { return mapId == 600; }
bool IsMap610(int32_t mapId) { return mapId == 610; }
bool IsMap640(int32_t mapId) { return mapId == 640; }
bool IsMap650(int32_t mapId) { return mapId == 650; }

bool IsMapInList16(int32_t mapId)
{
    static constexpr int16_t kList16[16] = {110, 130, 140, 310, 410, 420, 430, 450,
                                            451, 452, 454, 460, 461, 462, 470, 471};
    for (const int16_t id : kList16)
        if (id == mapId)
            return true;
    return false;
}
