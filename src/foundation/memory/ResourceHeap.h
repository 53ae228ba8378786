#pragma once

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapBackView.h"
#include "foundation/memory/NullLock.h"
#include "foundation/memory/ResourceHeapAlgorithm.h"
#include "foundation/thread/CriticalSection.h"

// The two-ended heap (the game-resource heap): ordinary allocations fill it
// from the front, temporary ones can come from the back, through AllocBack or
// through the view GetBackHeap returns.
class CResourceHeap : public CHeap
{
public:
    CResourceHeap(CHeap* parent, bool locked);

    // As the standard heap's: nothing without a parent, empty when the parent
    // has no room, false (block given back) when the range is refused. The
    // allocator gets an alignment of at least 16.
    virtual bool Create(uint32_t size, uint32_t alignment);
    virtual void ReleaseBlock();

    void* Alloc(uint32_t size) override;
    // Null when alignment is not a power of two.
    void* AllocAligned(uint32_t size, uint32_t alignment) override;
    void Free(void* block) override;
    void* AllocBack(uint32_t size) override;
    void* AllocBackAligned(uint32_t size, uint32_t alignment) override;
    void FreeBack(void* block) override;
    CHeap* GetBackHeap() override { return &m_backView; }
    bool Destroy() override;
    uint32_t GetTotalSize() override;
    uint32_t GetUsedSize() override;
    uint32_t GetFreeSize() override;
    // Largest free capacity, header excluded.
    uint32_t GetLargestFree() override;

    CHeap* GetParent() const { return m_parent; }
    void* GetBlock() const { return m_block; }
    // Consistency of the allocator's structure (tests, diagnostics).
    bool Check();

protected:
    CHeap* m_parent;
    void* m_block = nullptr;
    CNullLock m_nullLock;
    CCriticalSection m_criticalSection;
    CLockable* m_lock;
    CResourceHeapAlgorithm m_algorithm;
    CHeapBackView m_backView;
};
