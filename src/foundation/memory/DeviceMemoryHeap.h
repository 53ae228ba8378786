#pragma once

#include "foundation/memory/DeviceMemoryAlgorithm.h"
#include "foundation/memory/Heap.h"
#include "foundation/thread/CriticalSection.h"

#include <cstdint>

// Where the free part of video memory lies: its first byte (null when there
// is none) and the number of free bytes after it in *size.
using VideoMemoryQuery = uint8_t* (*)(uint32_t* size);

// The device-memory heap ("VRAM"): a locked heap over the free part of video
// memory, its bookkeeping in a node array taken from another heap. The
// graphics side tells it where that memory is through SetVideoMemoryQuery
// (the memory foundation cannot call up into graphics).
class CDeviceMemoryHeap : public CHeap
{
public:
    static constexpr uint32_t kUnit = 16;

    CDeviceMemoryHeap() = default;

    // Takes nodeCount nodes from bookkeeping and the free video memory.
    // Without a query, or with no free video memory, the heap stays empty
    // (true). False when the node array cannot be had or the range is
    // refused (nothing is kept then).
    bool Create(uint32_t nodeCount, CHeap* bookkeeping);

    void* Alloc(uint32_t size) override;
    // The alignment is ignored: every block is a multiple of 16 bytes from an
    // aligned base.
    void* AllocAligned(uint32_t size, uint32_t alignment) override;
    // Ignores an address it does not know.
    void Free(void* block) override;
    bool Destroy() override;
    uint32_t GetTotalSize() override;
    uint32_t GetUsedSize() override;
    uint32_t GetFreeSize() override;
    uint32_t GetLargestFree() override;

    uint8_t* GetRegionBase() const { return m_base; }
    uint32_t GetNodeCount() const { return m_nodeCount; }

    // Installed once by the graphics side before the heaps are built.
    static void SetVideoMemoryQuery(VideoMemoryQuery query);

private:
    void GiveNodesBack();

    CHeap* m_bookkeeping = nullptr;
    CCriticalSection m_lock;
    CDeviceMemoryAlgorithm m_algorithm;
    void* m_nodes = nullptr;
    uint8_t* m_base = nullptr;
    uint32_t m_nodeCount = 0;
};
