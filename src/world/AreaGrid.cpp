/*
 * Keeps one heap-made grid object that records a map and its region count. Destroy resets the
 * global pointer, so a later Create makes a fresh grid.
 */
#include "world/AreaGrid.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "platform/host/CallTrace.h"
#include "world/MsbMap.h"

CAreaGrid* g_areaGrid = nullptr;

namespace {

constexpr int32_t kRegionPointType = 7;

}  // namespace

bool CAreaGrid::Create()
{
    plat::TraceCall("CAreaGrid::Create");
    if (g_areaGrid == nullptr)
        g_areaGrid = NewInHeap<CAreaGrid>(kHeapGameResource);
    return g_areaGrid != nullptr;
}

void CAreaGrid::Destroy()
{
    plat::TraceCall("CAreaGrid::Destroy");
    DeleteInHeap(g_areaGrid);
    g_areaGrid = nullptr;
}

bool CAreaGrid::Build(const CMsbMap* map)
{
    plat::TraceCall("CAreaGrid::Build");
    // Clearing first means a failed rebuild does not keep the earlier map.
    Clear();
    const int32_t regions = map != nullptr ? map->GetPointCount(kRegionPointType) : 0;
    if (regions <= 0)
        return false;
    // The pointer is borrowed: Clear and Destroy drop it without deleting the map.
    m_map = map;
    m_regionCount = regions;
    return true;
}

void CAreaGrid::Clear()
{
    plat::TraceCall("CAreaGrid::Clear");
    m_map = nullptr;
    m_regionCount = 0;
}
