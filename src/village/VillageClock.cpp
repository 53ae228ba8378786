#include "village/VillageClock.h"

#include "foundation/memory/HeapAlloc.h"
#include "platform/host/CallTrace.h"

CVillageClock* g_villageClock = nullptr;

void CreateVillageClock()
{
    plat::TraceCall("CreateVillageClock");
    if (g_villageClock == nullptr)
        g_villageClock = NewInHeap<CVillageClock>(kHeapGameResource);
}

void DestroyVillageClock()
{
    plat::TraceCall("DestroyVillageClock");
    DeleteInHeap(g_villageClock);
    g_villageClock = nullptr;
}
