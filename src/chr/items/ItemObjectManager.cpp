#include "chr/items/ItemObjectManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "platform/host/CallTrace.h"

namespace {

CItemObjectManager* g_itemObjectManager = nullptr;

}  // namespace

bool CItemObjectManager::Create()
{
    plat::TraceCall("CItemObjectManager::Create");
    if (g_itemObjectManager == nullptr)
        g_itemObjectManager = NewInHeap<CItemObjectManager>(kHeapGameResource);
    return g_itemObjectManager != nullptr;
}

void CItemObjectManager::Destroy()
{
    plat::TraceCall("CItemObjectManager::Destroy");
    DeleteInHeap(g_itemObjectManager);
    g_itemObjectManager = nullptr;
}

void CItemObjectManager::Init()
{
    plat::TraceCall("CItemObjectManager::Init");
    m_initialised = true;
}

void CItemObjectManager::Shutdown()
{
    plat::TraceCall("CItemObjectManager::Shutdown");
    m_initialised = false;
}

void CItemObjectManager::Update(float) { plat::TraceCall("CItemObjectManager::Update"); }

CItemObjectManager* GetItemObjectManager() { return g_itemObjectManager; }
