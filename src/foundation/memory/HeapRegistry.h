#pragma once

#include "foundation/thread/CriticalSection.h"

#include <cstdint>

class CHeap;

// The address range of one heap's block.
struct HeapRange
{
    CHeap* heap;
    uintptr_t start;
    uintptr_t end;  // exclusive
};

// Maps addresses to the heap that owns them. Ranges are kept sorted by start;
// a child heap's block lies inside its parent's and starts above it, so the
// last range holding an address is the innermost heap. The range array lives
// in the allocator heap (the root) and is the one structure that grows: from
// 64 entries by a third each time it is full.
class CHeapRegistry
{
public:
    static constexpr int32_t kInitialCapacity = 64;

    CHeapRegistry() = default;
    CHeapRegistry(const CHeapRegistry&) = delete;
    CHeapRegistry& operator=(const CHeapRegistry&) = delete;

    // Takes allocator as the heap of the range array and creates the lock.
    // Null does nothing. When the array cannot be allocated the registry stays
    // empty and refuses every range.
    void Init(CHeap* allocator);
    // Deletes the lock (the root heap's last act). The array's storage is
    // gone with the root heap's memory; the registry forgets it.
    void DeleteLock();

    // False when the registry has no array, the array cannot grow, or the
    // range just below belongs to the same heap (a repeated registration).
    bool AddRange(CHeap* heap, const void* start, uint32_t size);
    // Removes the first range of heap; nothing when there is none.
    void RemoveHeap(CHeap* heap);
    // The innermost heap whose range holds address, or null.
    CHeap* FindOwnerHeap(const void* address);

    int32_t GetRangeCount();
    int32_t GetCapacity();
    // Copy of the range at index (in start order); false outside the array.
    bool GetRange(int32_t index, HeapRange* out);

private:
    CCriticalSection m_lock;
    CHeap* m_allocator = nullptr;
    HeapRange* m_entries = nullptr;
    int32_t m_count = 0;
    int32_t m_capacity = 0;
};

CHeapRegistry& GetHeapRegistry();

// GetHeapRegistry().FindOwnerHeap(address).
CHeap* FindOwnerHeap(const void* address);
