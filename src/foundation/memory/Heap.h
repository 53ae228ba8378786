#pragma once

#include <cstdint>

// The interface through which everything allocates. Every block comes from a
// heap; concrete heaps combine a block taken from a parent heap, a lock and a
// block allocator. Sizes are 32-bit: no heap of this system reaches 4 GiB.
class CHeap
{
public:
    virtual ~CHeap() = default;

    // Null when the heap is exhausted or has no memory.
    virtual void* Alloc(uint32_t size) = 0;
    // Null as Alloc; alignment is in bytes (each kind says how it rounds it).
    virtual void* AllocAligned(uint32_t size, uint32_t alignment) = 0;
    // Null is accepted by every kind. The block must belong to this heap.
    virtual void Free(void* block) = 0;

    // The back end of a two-ended heap; elsewhere the same as the front.
    virtual void* AllocBack(uint32_t size) { return Alloc(size); }
    virtual void* AllocBackAligned(uint32_t size, uint32_t alignment) { return AllocAligned(size, alignment); }
    virtual void FreeBack(void* block) { Free(block); }
    // A heap whose front is this heap's back end (two-ended heaps), else this heap.
    virtual CHeap* GetBackHeap() { return this; }

    // Empties the heap and gives its memory back. False on failure.
    virtual bool Destroy() = 0;

    virtual uint32_t GetTotalSize() = 0;
    virtual uint32_t GetUsedSize() = 0;
    virtual uint32_t GetFreeSize() = 0;
    virtual uint32_t GetLargestFree() = 0;

    // Diagnostic hook.
    virtual void Dump() {}
    // Per-frame work (deferred frees).
    virtual void Update() {}
    // The volatile heaps lose and regain their memory here.
    virtual void Suspend() {}
    virtual void Resume() {}
};
