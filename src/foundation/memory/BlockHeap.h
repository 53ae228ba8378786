#pragma once

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapRegistry.h"
#include "foundation/memory/NullLock.h"
#include "foundation/thread/CriticalSection.h"

#include <cstdint>

// A heap over one block taken from its parent, managed by an in-band block
// allocator, behind a lock: a critical section in the locked form, else a lock
// that does nothing (such a heap is used by one thread only). The common part
// of the standard, unit, deferred-release and volatile heaps.
template <typename TAlgorithm>
class CBlockHeap : public CHeap
{
public:
    template <typename... Args>
    CBlockHeap(CHeap* parent, bool locked, Args&&... algorithmArgs)
        : m_parent(parent), m_lock(locked ? static_cast<CLockable*>(&m_criticalSection) : &m_nullLock),
          m_algorithm(static_cast<Args&&>(algorithmArgs)...)
    {
    }

    // Takes a block of size bytes from the parent and registers its range.
    // Nothing happens without a parent; a parent without room leaves the heap
    // empty (true). False, with the block given back, when the registry
    // refuses the range: blocks of an unregistered heap would be taken for
    // the parent's and freed into it.
    virtual bool Create(uint32_t size, uint32_t alignment)
    {
        if (m_parent == nullptr)
            return true;
        m_lock->Create("CriticalSection");
        CScopedLock guard(m_lock);
        void* block = m_parent->AllocAligned(size, alignment);
        m_algorithm.Init(block, block != nullptr ? size : 0, alignment);
        if (block == nullptr)
            return true;
        if (!GetHeapRegistry().AddRange(this, block, size)) {
            m_algorithm.Clear();
            m_parent->Free(block);
            return false;
        }
        m_block = block;
        return true;
    }

    void* Alloc(uint32_t size) override
    {
        CScopedLock guard(m_lock);
        return m_algorithm.Alloc(size);
    }

    void* AllocAligned(uint32_t size, uint32_t alignment) override
    {
        CScopedLock guard(m_lock);
        return m_algorithm.AllocAligned(size, alignment);
    }

    void Free(void* block) override
    {
        if (block == nullptr)
            return;
        CScopedLock guard(m_lock);
        m_algorithm.Free(block);
    }

    bool Destroy() override
    {
        {
            CScopedLock guard(m_lock);
            m_algorithm.Clear();
            if (m_block != nullptr) {
                ReturnBlock(m_block);
                m_block = nullptr;
            }
            GetHeapRegistry().RemoveHeap(this);
        }
        m_lock->Delete();
        return true;
    }

    // Gives the block back to the parent without telling the allocator.
    virtual void ReleaseBlock()
    {
        if (m_block != nullptr) {
            ReturnBlock(m_block);
            m_block = nullptr;
        }
    }

    uint32_t GetTotalSize() override
    {
        CScopedLock guard(m_lock);
        return m_algorithm.GetTotalSize();
    }

    uint32_t GetUsedSize() override
    {
        CScopedLock guard(m_lock);
        return m_algorithm.GetUsedSize();
    }

    uint32_t GetFreeSize() override
    {
        CScopedLock guard(m_lock);
        return m_algorithm.GetFreeSize();
    }

    uint32_t GetLargestFree() override
    {
        CScopedLock guard(m_lock);
        return m_algorithm.GetLargestFree();
    }

    CHeap* GetParent() const { return m_parent; }
    void* GetBlock() const { return m_block; }
    bool IsLocked() const { return m_lock == &m_criticalSection; }
    TAlgorithm& GetAlgorithm() { return m_algorithm; }

protected:
    // Where the block goes when the heap lets it go.
    virtual void ReturnBlock(void* block) { m_parent->Free(block); }

    CHeap* m_parent;
    void* m_block = nullptr;
    CNullLock m_nullLock;
    CCriticalSection m_criticalSection;
    CLockable* m_lock;
    TAlgorithm m_algorithm;
};
