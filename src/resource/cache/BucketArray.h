#pragma once

#include "foundation/memory/HeapAlloc.h"

#include <cstddef>
#include <cstdint>

class CHeap;

// A cache's array of count empty bucket heads from heap; null when count is 0
// or the heap cannot give it. Freed with FreeToOwnerHeap.
template <typename Entry>
Entry** AllocateBucketArray(CHeap* heap, uint32_t count)
{
    if (count == 0)
        return nullptr;
    void* block = AllocFromHeap(sizeof(Entry*) * size_t{count}, heap);
    if (block == nullptr)
        return nullptr;
    Entry** buckets = static_cast<Entry**>(block);
    for (uint32_t i = 0; i < count; ++i)
        buckets[i] = nullptr;
    return buckets;
}
