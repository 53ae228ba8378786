#include "sfx/SfxResourceSets.h"

#include "foundation/memory/HeapAlloc.h"

namespace {

CSfxResourceSets* s_sets = nullptr;

}  // namespace

void CSfxResourceSets::LoadSystemSet() {}

void CSfxResourceSets::ReleaseSystemSet()
{
    for (int32_t& count : m_counts)
        count = -1;
}

bool CreateSfxResourceSets()
{
    if (s_sets == nullptr)
        s_sets = NewInHeap<CSfxResourceSets>(kHeapGameResource);
    return s_sets != nullptr;
}

void DestroySfxResourceSets()
{
    DeleteInHeap(s_sets);
    s_sets = nullptr;
}

CSfxResourceSets* GetSfxResourceSets() { return s_sets; }
