#pragma once

#include <cstdint>

class CMsbMap;

// Stand-in for the map's grid of region indices until the area grid is
// built: a singleton of the map area that notes the map it was built from
// and its region count (map points of type 7). Calls
// are reported to the call trace.
class CAreaGrid
{
public:
    // Made in the game-resource heap; false when the heap has no room. An
    // existing grid is kept.
    static bool Create();
    static void Destroy();

    // Builds only when map has regions; false (grid left empty) otherwise.
    bool Build(const CMsbMap* map);
    void Clear();

    bool IsBuilt() const { return m_map != nullptr; }
    int32_t GetRegionCount() const { return m_regionCount; }

private:
    const CMsbMap* m_map = nullptr;
    int32_t m_regionCount = 0;
};

// Null outside a map area.
extern CAreaGrid* g_areaGrid;
