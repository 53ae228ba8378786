#include "ai/AiPartyStats.h"

#include "foundation/memory/HeapAlloc.h"

namespace {

CAiPartyStats* s_stats = nullptr;

}  // namespace

CAiPartyStats* CAiPartyStats::Create()
{
    if (s_stats == nullptr)
        s_stats = NewInHeap<CAiPartyStats>(kHeapGameResource);
    return s_stats;
}

void CAiPartyStats::Destroy()
{
    DeleteInHeap(s_stats);
    s_stats = nullptr;
}

CAiPartyStats* CAiPartyStats::Get() { return s_stats; }
