/*
 * Keeps one queue object alive from Create to Destroy; Get returns null outside that span.
 */
#include "screens/front/PickupNoticeQueue.h"

#include "foundation/memory/HeapAlloc.h"
#include "platform/host/CallTrace.h"

namespace {

CPickupNoticeQueue* s_queue = nullptr;

}  // namespace

void CPickupNoticeQueue::Create()
{
    plat::TraceCall("CPickupNoticeQueue::Create");
    if (s_queue == nullptr)
        s_queue = NewInHeap<CPickupNoticeQueue>(kHeapGameResource);
}

void CPickupNoticeQueue::Destroy()
{
    // A Destroy without a queue returns before the trace, whereas Create is traced even when it
    // makes nothing.
    if (s_queue == nullptr)
        return;
    plat::TraceCall("CPickupNoticeQueue::Destroy");
    DeleteInHeap(s_queue);
    s_queue = nullptr;
}

CPickupNoticeQueue* CPickupNoticeQueue::Get() { return s_queue; }

void CPickupNoticeQueue::Update(float) {}
