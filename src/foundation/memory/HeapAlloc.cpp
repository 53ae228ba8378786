/*
 * Takes memory from a heap given directly or by id, and frees a block through whichever heap owns
 * it.
 */
#include "foundation/memory/HeapAlloc.h"

#include "foundation/memory/HeapManager.h"
#include "foundation/memory/HeapRegistry.h"

void* AllocFromHeap(size_t size, CHeap* heap)
{
    // Heaps take 32-bit sizes; unchecked, 0x100000010 would be cut to 16.
    if (heap == nullptr || size > 0xFFFFFFFFu)
        return nullptr;
    return heap->Alloc(static_cast<uint32_t>(size));
}

void* AllocFromHeap(size_t size, HeapId heapId) { return AllocFromHeap(size, GetHeap(heapId)); }

void FreeToOwnerHeap(void* block)
{
    if (block == nullptr)
        return;
    if (CHeap* owner = FindOwnerHeap(block))
        owner->Free(block);
}

namespace detail {

CHeap* FindOwnerForDelete(void* block) { return FindOwnerHeap(block); }

}  // namespace detail
