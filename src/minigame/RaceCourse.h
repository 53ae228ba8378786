#pragma once

#include "world/MsbEntry.h"

#include <cstdint>

class CMsbMap;

// The race course: the course's regions (map points of the race map) that
// give racers their course bonus. The race scene makes it with the course
// and fills it for every set from the set's map.
class CRaceCourse
{
public:
    static constexpr int32_t kMaxRegions = 32;
    // The race map's region points, those of its zones.
    static constexpr int32_t kRegionPointType = 12;

    // Made in the game-resource heap; an existing one is kept.
    static bool Create();
    static void Destroy();

    // False when the point is empty or the list is full.
    bool AddRegion(const MsbPointEntry& region);
    // The list emptied, then every region point of the map (those past the
    // list's room dropped); an empty list without a map. The entries point
    // into the map: Clear before it goes.
    void Build(const CMsbMap* map);
    void Clear() { m_count = 0; }
    int32_t GetRegionCount() const { return m_count; }
    // Empty outside 0..count - 1.
    MsbPointEntry GetRegion(int32_t i) const { return i >= 0 && i < m_count ? m_regions[i] : MsbPointEntry{}; }

private:
    MsbPointEntry m_regions[kMaxRegions];
    int32_t m_count = 0;
};

// Null outside a race.
extern CRaceCourse* g_raceCourse;
