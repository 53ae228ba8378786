#pragma once

#include "foundation/memory/Heap.h"

class CResourceHeap;

// The back end of a two-ended heap seen as a heap: allocating from the view
// allocates from the owner's high end. Embedded in its owner; takes no lock of
// its own (the owner's operations lock). Registers no range: its blocks are
// found as the owner's, whose Free serves both ends.
class CHeapBackView : public CHeap
{
public:
    explicit CHeapBackView(CResourceHeap* owner) : m_owner(owner) {}

    void* Alloc(uint32_t size) override;
    void* AllocAligned(uint32_t size, uint32_t alignment) override;
    void Free(void* block) override;
    void* AllocBack(uint32_t size) override { return Alloc(size); }
    void* AllocBackAligned(uint32_t size, uint32_t alignment) override { return AllocAligned(size, alignment); }
    void FreeBack(void* block) override { Free(block); }
    CHeap* GetBackHeap() override { return this; }
    // The view owns nothing: true, and the owner is unchanged.
    bool Destroy() override { return true; }
    uint32_t GetTotalSize() override;
    uint32_t GetUsedSize() override;
    uint32_t GetFreeSize() override;
    uint32_t GetLargestFree() override;
    void Dump() override;

    CResourceHeap* GetOwner() const { return m_owner; }

private:
    CResourceHeap* m_owner;
};
