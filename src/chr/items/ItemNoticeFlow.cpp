#include "chr/items/ItemNoticeFlow.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "platform/host/CallTrace.h"

namespace {

CItemNoticeFlow* g_itemNoticeFlow = nullptr;

}  // namespace

bool CItemNoticeFlow::Create()
{
    plat::TraceCall("CItemNoticeFlow::Create");
    if (g_itemNoticeFlow == nullptr)
        g_itemNoticeFlow = NewInHeap<CItemNoticeFlow>(kHeapGameResource);
    return g_itemNoticeFlow != nullptr;
}

void CItemNoticeFlow::Destroy()
{
    plat::TraceCall("CItemNoticeFlow::Destroy");
    DeleteInHeap(g_itemNoticeFlow);
    g_itemNoticeFlow = nullptr;
}

void CItemNoticeFlow::Update(float) { plat::TraceCall("CItemNoticeFlow::Update"); }

void CItemNoticeFlow::Start(int32_t, int32_t) { plat::TraceCall("CItemNoticeFlow::Start"); }

CItemNoticeFlow* GetItemNoticeFlow() { return g_itemNoticeFlow; }
