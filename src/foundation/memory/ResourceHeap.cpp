/*
 * Puts a lock around one two-ended allocator whose region is a single block of a parent heap.
 * Create gets the block, builds the allocator over it and registers its address range. The
 * allocator takes no lock, so allocations, frees and size queries enter the lock here first.
 * Destroy undoes Create and deletes the lock last.
 */
#include "foundation/memory/ResourceHeap.h"

#include "foundation/memory/HeapRegistry.h"

CResourceHeap::CResourceHeap(CHeap* parent, bool locked)
    : m_parent(parent), m_lock(locked ? static_cast<CLockable*>(&m_criticalSection) : &m_nullLock), m_backView(this)
{
}

bool CResourceHeap::Create(uint32_t size, uint32_t alignment)
{
    if (m_parent == nullptr)
        return true;
    m_lock->Create(kDefaultCriticalSectionName);
    CScopedLock guard(m_lock);
    void* block = m_parent->AllocAligned(size, alignment);
    if (block == nullptr)
        return true;
    m_algorithm.Init(block, size, alignment < 16 ? 16 : alignment);
    if (!GetHeapRegistry().AddRange(this, block, size)) {
        // Clear unpoisons the region, so it has to run before the parent gets the block back and
        // may mark it as free memory of its own.
        m_algorithm.Clear();
        m_parent->Free(block);
        return false;
    }
    m_block = block;
    return true;
}

void CResourceHeap::ReleaseBlock()
{
    if (m_block != nullptr) {
        m_parent->Free(m_block);
        m_block = nullptr;
    }
}

void* CResourceHeap::Alloc(uint32_t size)
{
    CScopedLock guard(m_lock);
    return m_algorithm.Alloc(size);
}

void* CResourceHeap::AllocAligned(uint32_t size, uint32_t alignment)
{
    CScopedLock guard(m_lock);
    return m_algorithm.AllocAligned(size, alignment);
}

void CResourceHeap::Free(void* block)
{
    if (block == nullptr)
        return;
    CScopedLock guard(m_lock);
    m_algorithm.Free(block);
}

void* CResourceHeap::AllocBack(uint32_t size)
{
    CScopedLock guard(m_lock);
    return m_algorithm.AllocBack(size);
}

void* CResourceHeap::AllocBackAligned(uint32_t size, uint32_t alignment)
{
    CScopedLock guard(m_lock);
    return m_algorithm.AllocBackAligned(size, alignment);
}

// One allocator serves both ends, and its Free finds a block's neighbours from the header alone,
// so the end it came from does not matter.
void CResourceHeap::FreeBack(void* block) { Free(block); }

bool CResourceHeap::Destroy()
{
    {
        // The guard's scope ends before Delete below, so the lock is released while it still
        // exists.
        CScopedLock guard(m_lock);
        m_algorithm.Clear();
        if (m_block != nullptr) {
            m_parent->Free(m_block);
            m_block = nullptr;
        }
        GetHeapRegistry().RemoveHeap(this);
    }
    m_lock->Delete();
    return true;
}

uint32_t CResourceHeap::GetTotalSize()
{
    CScopedLock guard(m_lock);
    return m_algorithm.GetTotalSize();
}

uint32_t CResourceHeap::GetUsedSize()
{
    CScopedLock guard(m_lock);
    return m_algorithm.GetUsedSize();
}

uint32_t CResourceHeap::GetFreeSize()
{
    CScopedLock guard(m_lock);
    return m_algorithm.GetFreeSize();
}

uint32_t CResourceHeap::GetLargestFree()
{
    CScopedLock guard(m_lock);
    return m_algorithm.GetLargestFree();
}

bool CResourceHeap::Check()
{
    CScopedLock guard(m_lock);
    return m_algorithm.Check();
}
