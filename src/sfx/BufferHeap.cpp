/*
 * Serves memory from one block supplied by the creator, passing each heap call to an allocation
 * algorithm under a scoped lock. Init sets up the algorithm, the registered range and the block
 * pointer in that order, and a non-null m_block marks the heap as set up.
 */
#include "sfx/BufferHeap.h"

#include "foundation/memory/HeapRegistry.h"
#include "foundation/thread/ScopedLock.h"

CBufferHeap::~CBufferHeap() { Destroy(); }

bool CBufferHeap::Init(void* block, uint32_t size, uint32_t alignment)
{
    // A second Init on a live heap is refused as well, so the first block stays registered until
    // Destroy.
    if (block == nullptr || m_block != nullptr)
        return false;
    m_lock.Create("dummy");
    CScopedLock guard(&m_lock);
    if (!m_algorithm.Init(block, size, alignment))
        return false;
    if (!GetHeapRegistry().AddRange(this, block, size)) {
        m_algorithm.Clear();
        return false;
    }
    // Set last, so a failed Init leaves m_block null and Destroy has nothing to undo.
    m_block = block;
    return true;
}

bool CBufferHeap::Destroy()
{
    CScopedLock guard(&m_lock);
    // Nothing to undo counts as success, so the destructor can follow an explicit Destroy.
    if (m_block == nullptr)
        return true;
    if (m_algorithm.GetUsedSize() != 0)
        return false;
    m_algorithm.Clear();
    GetHeapRegistry().RemoveHeap(this);
    m_block = nullptr;
    return true;
}

void* CBufferHeap::Alloc(uint32_t size)
{
    CScopedLock guard(&m_lock);
    return m_algorithm.Alloc(size);
}

void* CBufferHeap::AllocAligned(uint32_t size, uint32_t alignment)
{
    CScopedLock guard(&m_lock);
    return m_algorithm.AllocAligned(size, alignment);
}

void CBufferHeap::Free(void* block)
{
    CScopedLock guard(&m_lock);
    m_algorithm.Free(block);
}

uint32_t CBufferHeap::GetTotalSize()
{
    CScopedLock guard(&m_lock);
    return m_algorithm.GetTotalSize();
}

uint32_t CBufferHeap::GetUsedSize()
{
    CScopedLock guard(&m_lock);
    return m_algorithm.GetUsedSize();
}

uint32_t CBufferHeap::GetFreeSize()
{
    CScopedLock guard(&m_lock);
    return m_algorithm.GetFreeSize();
}

uint32_t CBufferHeap::GetLargestFree()
{
    CScopedLock guard(&m_lock);
    return m_algorithm.GetLargestFree();
}
