#pragma once

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapAlgorithm.h"
#include "foundation/memory/NullLock.h"

#include <cstdint>

// A heap over a block its creator gives it and frees: the effects' own heap
// during quest scenes. Its range is registered so that objects freed through
// the heap registry come back here. One thread only: the lock does nothing.
class CBufferHeap : public CHeap
{
public:
    CBufferHeap() = default;
    CBufferHeap(const CBufferHeap&) = delete;
    CBufferHeap& operator=(const CBufferHeap&) = delete;
    ~CBufferHeap() override;

    // Sets the allocator up over the block and registers its range. False
    // (nothing kept) for a null block or when the registry refuses.
    bool Init(void* block, uint32_t size, uint32_t alignment);
    // Forgets the block and unregisters it, but only while no block of it is
    // in use: false then, and the heap stays as it was. The block itself is
    // never freed here.
    bool Destroy() override;

    void* Alloc(uint32_t size) override;
    void* AllocAligned(uint32_t size, uint32_t alignment) override;
    void Free(void* block) override;
    uint32_t GetTotalSize() override;
    uint32_t GetUsedSize() override;
    uint32_t GetFreeSize() override;
    uint32_t GetLargestFree() override;

    void* GetBlock() const { return m_block; }

private:
    CNullLock m_lock;
    CHeapAlgorithm m_algorithm;
    void* m_block = nullptr;
};
