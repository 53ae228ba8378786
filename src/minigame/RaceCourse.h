#pragma once

#include "world/MsbEntry.h"

#include <cstdint>

// Stand-in for the race course until the pig race is built: the course's
// regions (map points of the race map) that give racers their course bonus.
// The race scene does not fill it yet; tests do.
class CRaceCourse
{
public:
    static constexpr int32_t kMaxRegions = 32;

    // Made in the game-resource heap; an existing one is kept.
    static bool Create();
    static void Destroy();

    // False when the point is empty or the list is full.
    bool AddRegion(const MsbPointEntry& region);
    int32_t GetRegionCount() const { return m_count; }
    // Empty outside 0..count - 1.
    MsbPointEntry GetRegion(int32_t i) const { return i >= 0 && i < m_count ? m_regions[i] : MsbPointEntry{}; }

private:
    MsbPointEntry m_regions[kMaxRegions];
    int32_t m_count = 0;
};

// Null outside a race.
extern CRaceCourse* g_raceCourse;
