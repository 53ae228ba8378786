#include "chr/items/CollectPointManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "platform/host/CallTrace.h"

namespace {

CCollectPointManager* g_collectPointManager = nullptr;

}  // namespace

bool CCollectPointManager::Create()
{
    plat::TraceCall("CCollectPointManager::Create");
    if (g_collectPointManager == nullptr)
        g_collectPointManager = NewInHeap<CCollectPointManager>(kHeapGameResource);
    return g_collectPointManager != nullptr;
}

void CCollectPointManager::Destroy()
{
    plat::TraceCall("CCollectPointManager::Destroy");
    DeleteInHeap(g_collectPointManager);
    g_collectPointManager = nullptr;
}

void CCollectPointManager::PlacePoints(const CMsbMap* map, const CVillageSnapshot*)
{
    plat::TraceCall("CCollectPointManager::PlacePoints");
    m_map = map;
}

void CCollectPointManager::Update(float) { plat::TraceCall("CCollectPointManager::Update"); }

void CCollectPointManager::RefreshDay() { plat::TraceCall("CCollectPointManager::RefreshDay"); }

void CCollectPointManager::ReleaseEffects() { plat::TraceCall("CCollectPointManager::ReleaseEffects"); }

CCollectPointManager* GetCollectPointManager() { return g_collectPointManager; }
