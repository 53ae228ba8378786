#include "chr/items/ItemUsePool.h"

#include "foundation/memory/HeapAlloc.h"
#include "platform/host/CallTrace.h"

namespace {

CItemUsePool* s_itemUsePool = nullptr;

}  // namespace

bool CItemUsePool::Create()
{
    plat::TraceCall("CItemUsePool::Create");
    if (s_itemUsePool == nullptr)
        s_itemUsePool = NewInHeap<CItemUsePool>(kHeapGameResource);
    return s_itemUsePool != nullptr;
}

void CItemUsePool::Destroy()
{
    if (s_itemUsePool == nullptr)
        return;
    plat::TraceCall("CItemUsePool::Destroy");
    DeleteInHeap(s_itemUsePool);
    s_itemUsePool = nullptr;
}

void CItemUsePool::PlaceItemEvents(const CMsbMap* msb)
{
    plat::TraceCall("CItemUsePool::PlaceItemEvents");
    m_placed = msb;
}

void CItemUsePool::Update(float) { ++m_updates; }

void CItemUsePool::Draw() {}

CItemUsePool* GetItemUsePool() { return s_itemUsePool; }
