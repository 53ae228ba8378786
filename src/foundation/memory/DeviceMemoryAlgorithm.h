#pragma once

#include "foundation/memory/BlockPool.h"

#include <cstdint>

// Allocator of a region the processor keeps no bookkeeping in (the free part
// of video memory): one 16-byte node per block in an external node array,
// handed out by a block pool. Blocks are multiples of the unit, first fit from
// the lowest address; the nodes list the region in address order without gaps.
// Takes no lock: the owning heap does.
class CDeviceMemoryAlgorithm
{
public:
    // One block: its offset from the region base, size (positive used,
    // negative free) and links (node references: 0 none, 1 the head sentinel,
    // else node index + 2).
    struct Node
    {
        uint32_t offset;
        int32_t size;
        uint32_t prev;
        uint32_t next;
    };
    static_assert(sizeof(Node) == 16);

    CDeviceMemoryAlgorithm() = default;
    CDeviceMemoryAlgorithm(const CDeviceMemoryAlgorithm&) = delete;
    CDeviceMemoryAlgorithm& operator=(const CDeviceMemoryAlgorithm&) = delete;
    virtual ~CDeviceMemoryAlgorithm();

    // Takes nodeCount nodes of 16 bytes at nodes (zeroed here) and one free
    // block over the region. False when nodes is null or nodeCount is 0.
    // A unit of 0 counts as 1.
    bool Init(void* nodes, uint8_t* base, uint32_t size, uint32_t unit, uint32_t nodeCount);
    // Forgets the node storage and the base; unit, size and used stay.
    virtual void Clear();
    virtual bool Shutdown();
    // 0 for size 0, when nothing fits, or when a split needs a node and none
    // is left (nothing changes then).
    virtual uint8_t* Alloc(uint32_t size);
    // The alignment is ignored: blocks are multiples of the unit.
    virtual uint8_t* AllocAligned(uint32_t size, uint32_t alignment);
    // Ignores 0, an address no node starts at, and a free block.
    virtual void Free(const void* address);
    virtual uint32_t GetTotalSize() const { return m_size; }
    virtual uint32_t GetUsedSize() const { return m_used; }
    virtual uint32_t GetFreeSize() const { return m_size - m_used; }
    virtual uint32_t GetLargestFree() const;
    uint8_t* GetBase() const { return m_base; }

    // Nodes in the list (used and free).
    uint32_t GetNodeCount() const;

private:
    static constexpr uint32_t kRefNone = 0;
    static constexpr uint32_t kRefHead = 1;

    Node& At(uint32_t ref);
    const Node& At(uint32_t ref) const;
    uint32_t TakeNode();
    void GiveNode(uint32_t ref);
    void Unlink(uint32_t ref);

    uint8_t* m_base = nullptr;
    uint32_t m_unit = 1;
    uint32_t m_size = 0;
    uint32_t m_used = 0;
    Node m_head = {};
    CBlockPool m_pool;
    Node* m_nodes = nullptr;
};
