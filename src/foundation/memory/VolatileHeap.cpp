/*
 * Gives a heap a block of the volatile memory only while that memory is held: Suspend drops the
 * block and its range, and Resume carves and registers a new one of the size Create noted.
 */
#include "foundation/memory/VolatileHeap.h"

#include "foundation/memory/VolatileMemLock.h"

bool CVolatileHeap::Create(uint32_t size, uint32_t alignment)
{
    m_criticalSection.Create(kDefaultCriticalSectionName);
    m_requestedSize = size;
    m_requestedAlignment = alignment;
    Resume();
    return true;
}

void CVolatileHeap::Suspend()
{
    m_algorithm.Clear();
    m_block = nullptr;
    GetHeapRegistry().RemoveHeap(this);
}

void CVolatileHeap::Resume()
{
    CScopedLock guard(m_lock);
    if (IsVolatileMemoryHeld() && m_block == nullptr) {
        void* block = GetVolatileMemoryLock().Carve(m_requestedSize);
        if (block == nullptr)
            return;
        // A block the registry cannot find could not be given back: keep none.
        if (!GetHeapRegistry().AddRange(this, block, m_requestedSize))
            return;
        m_block = block;
    }
    // Without a block this leaves the allocator empty; with one already held it starts over and
    // forgets its allocations.
    m_algorithm.Init(m_block, m_block != nullptr ? m_requestedSize : 0, m_requestedAlignment);
}
