#include "world/MapSoundPoints.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "platform/host/CallTrace.h"
#include "world/MsbMap.h"

namespace {

CMapSoundPointPool* g_mapSoundPointPool = nullptr;

constexpr int32_t kSoundEventType = 4;
constexpr int32_t kEffectEventType = 5;

}  // namespace

void CMapSoundPoints::Build(const CMsbMap* map)
{
    plat::TraceCall("CMapSoundPoints::Build");
    Clear();
    if (map == nullptr)
        return;
    m_map = map;
    m_soundCount = map->GetEventCount(kSoundEventType);
    m_effectCount = map->GetEventCount(kEffectEventType);
}

void CMapSoundPoints::Clear()
{
    plat::TraceCall("CMapSoundPoints::Clear");
    m_map = nullptr;
    m_soundCount = 0;
    m_effectCount = 0;
}

void CMapSoundPoints::Update(float) {}

bool CMapSoundPointPool::Init()
{
    plat::TraceCall("CMapSoundPointPool::Init");
    m_freeCount = 0;
    for (CMapSoundPoints& set : m_sets)
        m_free[m_freeCount++] = &set;
    return m_table.Create(kSetCount, GetHeap(kHeapGameResource), kHandleKind);
}

int32_t CMapSoundPointPool::Acquire()
{
    if (m_freeCount == 0)
        return -1;
    CMapSoundPoints* set = m_free[0];
    const EntityHandle handle = m_table.Add(set);
    if (handle == kNoHandle)
        return -1;
    for (uint32_t i = 1; i < m_freeCount; ++i)
        m_free[i - 1] = m_free[i];
    --m_freeCount;
    return static_cast<int32_t>(handle);
}

CMapSoundPoints* CMapSoundPointPool::Get(int32_t handle) const
{
    return m_table.LookupAs<CMapSoundPoints>(static_cast<EntityHandle>(handle));
}

bool CMapSoundPointPool::Release(int32_t handle)
{
    CMapSoundPoints* set = Get(handle);
    if (set == nullptr)
        return true;
    set->Clear();
    m_table.Remove(set);
    if (m_freeCount < kSetCount)
        m_free[m_freeCount++] = set;
    return true;
}

void CMapSoundPointPool::ReleaseAll()
{
    for (CMapSoundPoints& set : m_sets)
        if (m_table.Lookup(set.GetHandle()) == &set)
            Release(static_cast<int32_t>(set.GetHandle()));
}

void CMapSoundPointPool::Clear()
{
    plat::TraceCall("CMapSoundPointPool::Clear");
    ReleaseAll();
    m_freeCount = 0;
}

bool CreateMapSoundPointPool()
{
    plat::TraceCall("CreateMapSoundPointPool");
    if (g_mapSoundPointPool == nullptr)
        g_mapSoundPointPool = NewInHeap<CMapSoundPointPool>(kHeapGameResource);
    return g_mapSoundPointPool != nullptr;
}

void DestroyMapSoundPointPool()
{
    plat::TraceCall("DestroyMapSoundPointPool");
    DeleteInHeap(g_mapSoundPointPool);
    g_mapSoundPointPool = nullptr;
}

CMapSoundPointPool* GetMapSoundPointPool() { return g_mapSoundPointPool; }
