/*
 * Answers region questions about the current map, by index or by position, through one global
 * object that is created and destroyed explicitly. Without a map, the queries find no region.
 */
#include "world/CurrentMsbMap.h"

#include "foundation/memory/HeapAlloc.h"
#include "world/MsbMap.h"

namespace {

CCurrentMsbMap* g_currentMsbMap = nullptr;

}  // namespace

int32_t CCurrentMsbMap::GetRegionCount() const
{
    return m_map == nullptr ? -1 : m_map->GetPointCount(kRegionPointType);
}

MsbPointEntry CCurrentMsbMap::GetRegion(int32_t i) const
{
    return m_map == nullptr ? MsbPointEntry{} : m_map->GetPointOfType(kRegionPointType, i);
}

bool CCurrentMsbMap::IsInRegion(int32_t i, const Vector4& position) const
{
    // Sets w to 1, so whatever the caller left there has no effect on the test.
    return MsbInRegion(GetRegion(i), {position.x, position.y, position.z, 1.0f});
}

int32_t CCurrentMsbMap::GetRegionId(int32_t i) const
{
    const MsbPointEntry region = GetRegion(i);
    return region ? region.GetId() : -1;
}

int32_t CCurrentMsbMap::GetRegionIdAt(const Vector4& position) const
{
    const int32_t count = GetRegionCount();
    // Without a map the count is -1, so the loop is skipped. Where regions overlap, the lowest
    // index wins.
    for (int32_t i = 0; i < count; ++i) {
        if (IsInRegion(i, position))
            return GetRegionId(i);
    }
    return -1;
}

void CreateCurrentMsbMap()
{
    if (g_currentMsbMap == nullptr)
        g_currentMsbMap = NewInHeap<CCurrentMsbMap>(kHeapGameResource);
}

void DestroyCurrentMsbMap()
{
    DeleteInHeap(g_currentMsbMap);
    g_currentMsbMap = nullptr;
}

CCurrentMsbMap* GetCurrentMsbMap() { return g_currentMsbMap; }
