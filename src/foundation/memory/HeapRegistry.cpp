/*
 * Keeps a sorted array of address ranges under a lock and answers which heap owns an address. Init
 * must run first, as it supplies the array, its allocator and the lock; until then additions are
 * refused and lookups give null. AddRange keeps the order that FindOwnerHeap relies on to meet
 * inner heaps before outer ones. The array comes from one of the heaps being tracked, so
 * DeleteLock only forgets it.
 */
#include "foundation/memory/HeapRegistry.h"

#include "foundation/memory/Heap.h"

#include <cstring>

namespace {

CHeapRegistry g_heapRegistry;

// The storage block of the range array: a small header (the block's own
// address and the element count), then the entries.
struct RangeStorageHeader
{
    void* self;
    uint64_t count;
};

HeapRange* AllocRangeStorage(CHeap* allocator, int32_t capacity)
{
    // With 64-bit pointers the header takes 16 bytes and a range 24, so 64 entries need 16 + 64 *
    // 24 = 1552 bytes.
    size_t bytes = sizeof(RangeStorageHeader) + sizeof(HeapRange) * static_cast<size_t>(capacity);
    void* block = allocator->AllocAligned(static_cast<uint32_t>(bytes), 8);
    if (block == nullptr)
        return nullptr;
    std::memset(block, 0, bytes);
    auto* header = static_cast<RangeStorageHeader*>(block);
    header->self = block;
    header->count = static_cast<uint64_t>(capacity);
    return reinterpret_cast<HeapRange*>(header + 1);
}

void FreeRangeStorage(CHeap* allocator, HeapRange* entries)
{
    if (entries == nullptr)
        return;
    // The entries start right after the header, so one header back is the start of the block.
    auto* header = reinterpret_cast<RangeStorageHeader*>(entries) - 1;
    allocator->Free(header->self);
}

}  // namespace

CHeapRegistry& GetHeapRegistry() { return g_heapRegistry; }

CHeap* FindOwnerHeap(const void* address) { return g_heapRegistry.FindOwnerHeap(address); }

void CHeapRegistry::Init(CHeap* allocator)
{
    if (allocator == nullptr)
        return;
    m_allocator = allocator;
    m_entries = AllocRangeStorage(allocator, kInitialCapacity);
    m_count = 0;
    // Capacity follows the allocation, so a failed one leaves 0 and a null array, which AddRange
    // refuses.
    m_capacity = m_entries != nullptr ? kInitialCapacity : 0;
    m_lock.Create(kDefaultCriticalSectionName);
}

void CHeapRegistry::DeleteLock()
{
    m_lock.Delete();
    // The array lived in the root heap's memory, which is gone with it.
    m_entries = nullptr;
    m_count = 0;
    m_capacity = 0;
    m_allocator = nullptr;
}

bool CHeapRegistry::AddRange(CHeap* heap, const void* start, uint32_t size)
{
    if (m_entries == nullptr)
        return false;
    CScopedLock guard(m_lock);
    // The division rounds up, so a full array of 64 grows by 66 / 3 = 22 to 86. The old array is
    // freed only after its entries are copied.
    if (m_count >= m_capacity) {
        // Grow by a third; when the new array cannot be had the old one stays.
        int32_t capacity = m_count + (m_count + 2) / 3;
        HeapRange* entries = AllocRangeStorage(m_allocator, capacity);
        if (entries == nullptr)
            return false;
        std::memcpy(entries, m_entries, sizeof(HeapRange) * static_cast<size_t>(m_count));
        FreeRangeStorage(m_allocator, m_entries);
        m_entries = entries;
        m_capacity = capacity;
    }
    uintptr_t begin = reinterpret_cast<uintptr_t>(start);
    uintptr_t end = begin + size;
    int32_t below = m_count - 1;
    // Walks down past the ranges that start above begin. With starts 100, 200 and 300, a new range
    // at 200 stops at index 1 and goes in at index 2, after the one with the equal start, so
    // lookups try the newer range first.
    while (below >= 0 && m_entries[below].start > begin && m_entries[below].end > begin)
        --below;
    if (below >= 0 && m_entries[below].heap == heap)
        return false;
    int32_t at = below + 1;
    // The regions overlap, hence memmove; the growth step above guarantees the spare slot. An
    // insertion at the end moves zero bytes.
    std::memmove(&m_entries[at + 1], &m_entries[at], sizeof(HeapRange) * static_cast<size_t>(m_count - at));
    m_entries[at] = HeapRange{heap, begin, end};
    ++m_count;
    return true;
}

void CHeapRegistry::RemoveHeap(CHeap* heap)
{
    if (m_entries == nullptr || heap == nullptr)
        return;
    CScopedLock guard(m_lock);
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_entries[i].heap == heap) {
            std::memmove(&m_entries[i], &m_entries[i + 1], sizeof(HeapRange) * static_cast<size_t>(m_count - i - 1));
            --m_count;
            // Clears the slot left over at the end after the shift, so no stale heap pointer
            // remains there.
            m_entries[m_count] = HeapRange{};
            return;
        }
    }
}

CHeap* CHeapRegistry::FindOwnerHeap(const void* address)
{
    if (m_entries == nullptr)
        return nullptr;
    CScopedLock guard(m_lock);
    uintptr_t at = reinterpret_cast<uintptr_t>(address);
    // Searching from the highest start finds the innermost heap first. With a parent at 1000 to
    // 9000 and a child at 2000 to 3000, address 2500 gives the child, while 3000 gives the parent
    // because the end is exclusive.
    for (int32_t i = m_count - 1; i >= 0; --i)
        if (m_entries[i].start <= at && at < m_entries[i].end)
            return m_entries[i].heap;
    return nullptr;
}

int32_t CHeapRegistry::GetRangeCount()
{
    CScopedLock guard(m_lock);
    return m_count;
}

int32_t CHeapRegistry::GetCapacity()
{
    CScopedLock guard(m_lock);
    return m_capacity;
}

bool CHeapRegistry::GetRange(int32_t index, HeapRange* out)
{
    // The bounds check and the copy share one lock. The count may still change after GetRangeCount
    // returns, so a caller looping over the ranges must heed a false result.
    CScopedLock guard(m_lock);
    if (m_entries == nullptr || index < 0 || index >= m_count)
        return false;
    *out = m_entries[index];
    return true;
}
