#include "village/ResidentActivityList.h"

#include "foundation/memory/HeapAlloc.h"
#include "platform/host/CallTrace.h"

CResidentActivityList* g_residentActivityList = nullptr;

void CreateResidentActivityList()
{
    plat::TraceCall("CreateResidentActivityList");
    if (g_residentActivityList == nullptr)
        g_residentActivityList = NewInHeap<CResidentActivityList>(kHeapGameResource);
}

void DestroyResidentActivityList()
{
    plat::TraceCall("DestroyResidentActivityList");
    DeleteInHeap(g_residentActivityList);
    g_residentActivityList = nullptr;
}
