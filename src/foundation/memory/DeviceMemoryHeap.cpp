/*
 * Serves blocks of video memory by passing each request, under the heap's lock, to an allocator
 * whose nodes live in memory borrowed from a second heap. Create makes the lock, asks the query
 * for the region, takes the nodes and registers the range, so it must come before any allocation.
 * Destroy undoes this and deletes the lock.
 */
#include "foundation/memory/DeviceMemoryHeap.h"

#include "foundation/memory/HeapRegistry.h"

namespace {

VideoMemoryQuery g_videoMemoryQuery = nullptr;

}  // namespace

void CDeviceMemoryHeap::SetVideoMemoryQuery(VideoMemoryQuery query) { g_videoMemoryQuery = query; }

// Runs with the lock held. The allocator shuts down before the array its nodes sit in is freed.
void CDeviceMemoryHeap::GiveNodesBack()
{
    m_algorithm.Shutdown();
    if (m_nodes != nullptr && m_bookkeeping != nullptr)
        m_bookkeeping->Free(m_nodes);
    m_nodes = nullptr;
    m_base = nullptr;
    m_bookkeeping = nullptr;
}

bool CDeviceMemoryHeap::Create(uint32_t nodeCount, CHeap* bookkeeping)
{
    m_lock.Create(kDefaultCriticalSectionName);
    CScopedLock guard(m_lock);
    if (m_nodes != nullptr) {
        GetHeapRegistry().RemoveHeap(this);
        GiveNodesBack();
    }
    uint32_t size = 0;
    uint8_t* base = g_videoMemoryQuery != nullptr ? g_videoMemoryQuery(&size) : nullptr;
    m_bookkeeping = bookkeeping;
    m_nodeCount = nodeCount;
    if (base == nullptr || size == 0 || bookkeeping == nullptr)
        return true;
    void* nodes = bookkeeping->AllocAligned(nodeCount * static_cast<uint32_t>(sizeof(CDeviceMemoryAlgorithm::Node)), 4);
    if (nodes == nullptr)
        return false;
    // Stored before Init so that GiveNodesBack can free the array if a later step fails.
    m_nodes = nodes;
    m_base = base;
    if (!m_algorithm.Init(nodes, base, size, kUnit, nodeCount) || !GetHeapRegistry().AddRange(this, base, size)) {
        GiveNodesBack();
        return false;
    }
    return true;
}

void* CDeviceMemoryHeap::Alloc(uint32_t size)
{
    CScopedLock guard(m_lock);
    return m_algorithm.Alloc(size);
}

void* CDeviceMemoryHeap::AllocAligned(uint32_t size, uint32_t /*alignment*/)
{
    CScopedLock guard(m_lock);
    return m_algorithm.Alloc(size);
}

void CDeviceMemoryHeap::Free(void* block)
{
    if (block == nullptr)
        return;
    CScopedLock guard(m_lock);
    m_algorithm.Free(block);
}

bool CDeviceMemoryHeap::Destroy()
{
    // Locked by hand: a scoped guard would release the lock only at the end of the function, after
    // Delete.
    m_lock.Lock();
    GiveNodesBack();
    GetHeapRegistry().RemoveHeap(this);
    m_lock.Unlock();
    m_lock.Delete();
    return true;
}

uint32_t CDeviceMemoryHeap::GetTotalSize()
{
    CScopedLock guard(m_lock);
    return m_algorithm.GetTotalSize();
}

uint32_t CDeviceMemoryHeap::GetUsedSize()
{
    CScopedLock guard(m_lock);
    return m_algorithm.GetUsedSize();
}

uint32_t CDeviceMemoryHeap::GetFreeSize()
{
    CScopedLock guard(m_lock);
    return m_algorithm.GetFreeSize();
}

uint32_t CDeviceMemoryHeap::GetLargestFree()
{
    CScopedLock guard(m_lock);
    return m_algorithm.GetLargestFree();
}
