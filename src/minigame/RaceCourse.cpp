/*
 * Keeps a capped list of region points in one heap-made object, refilled from a map by Build.
 */
#include "minigame/RaceCourse.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "world/MsbMap.h"

CRaceCourse* g_raceCourse = nullptr;

bool CRaceCourse::Create()
{
    if (g_raceCourse == nullptr)
        g_raceCourse = NewInHeap<CRaceCourse>(kHeapGameResource);
    return g_raceCourse != nullptr;
}

void CRaceCourse::Destroy()
{
    DeleteInHeap(g_raceCourse);
    g_raceCourse = nullptr;
}

bool CRaceCourse::AddRegion(const MsbPointEntry& region)
{
    // m_count is also the next free index, so at 32 a write would run past the array.
    if (!region || m_count >= kMaxRegions)
        return false;
    m_regions[m_count++] = region;
    return true;
}

void CRaceCourse::Build(const CMsbMap* map)
{
    // Clearing before the null test keeps an earlier map's entries from surviving.
    Clear();
    if (map == nullptr)
        return;
    for (int32_t i = 0; i < map->GetPointCount(kRegionPointType); ++i)
        AddRegion(map->GetPointOfType(kRegionPointType, i));
}
