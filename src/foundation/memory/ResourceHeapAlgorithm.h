#pragma once

#include <cstdint>

// Two-ended block allocator: blocks from the low end (front) or the high end
// (back) of one region. All blocks are chained by address through their
// headers; free blocks are also in a doubly linked free list in address
// order. Header (H bytes, H = the alignment, at least 16), four 32-bit links:
//   previous block, next block (the block's size is next - this),
//   free-list previous (0 = used), free-list next.
// Links are references, not pointers, so the header is 16 bytes on any host:
// 0 none, 1 the head sentinel, 2 the free-list sentinel (both inside this
// object), otherwise an offset from the region start plus kRefBias. Above the
// last block lies a 16-byte end sentinel, marked used. Takes no lock.
class CResourceHeapAlgorithm
{
public:
    CResourceHeapAlgorithm() = default;
    CResourceHeapAlgorithm(const CResourceHeapAlgorithm&) = delete;
    CResourceHeapAlgorithm& operator=(const CResourceHeapAlgorithm&) = delete;
    virtual ~CResourceHeapAlgorithm() = default;

    // Takes the region. The alignment is raised to a power of two and to at
    // least 16. False (and no region) when no block fits: the region must be
    // longer than lead-in + alignment + 16 bytes.
    bool Init(void* base, uint32_t size, uint32_t alignment);

    // Forgets the region; Init must follow before further use (every
    // allocation fails until then).
    virtual bool Clear();
    // End sentinel - first block.
    virtual uint32_t GetTotalSize() const;
    // Sum of the free blocks' sizes, headers included.
    virtual uint32_t GetFreeSize() const { return m_freeBytes; }
    // Largest capacity (size - H) of a free block; 0 when none. Cached until
    // the next change.
    virtual uint32_t GetLargestFree();
    void* GetBase() const { return m_regionStart; }
    virtual void* Alloc(uint32_t size);
    // Null when alignment is not a power of two (0 counts as one).
    virtual void* AllocAligned(uint32_t size, uint32_t alignment);
    virtual void* AllocBack(uint32_t size);
    virtual void* AllocBackAligned(uint32_t size, uint32_t alignment);
    // Either end. Null, a pointer outside the region and a block already
    // free are ignored.
    virtual void Free(void* payload);
    virtual uint32_t GetUsedSize() const { return GetTotalSize() - m_freeBytes; }
    // True when the structure is consistent (always when there is no region).
    virtual bool Check() const;

    uint32_t GetAlignment() const { return m_alignment; }
    // Number of blocks in the free list.
    uint32_t GetFreeBlockCount() const;

private:
    static constexpr uint32_t kRefNone = 0;
    static constexpr uint32_t kRefHead = 1;
    static constexpr uint32_t kRefFreeList = 2;
    static constexpr uint32_t kRefBias = 16;
    static constexpr uint32_t kEndSentinelSize = 16;

    enum Link : uint32_t {
        kPrev = 0,
        kNext = 1,
        kFreePrev = 2,
        kFreeNext = 3,
    };

    uint32_t Get(uint32_t ref, Link link) const;
    void Set(uint32_t ref, Link link, uint32_t value);
    uint8_t* Address(uint32_t ref) const;
    uint32_t RefOf(const uint8_t* address) const;
    uint32_t SizeOf(uint32_t ref) const;
    bool IsFree(uint32_t ref) const;
    void LinkAfter(uint32_t block, uint32_t newBlock);
    void InsertFreeAfter(uint32_t neighbour, uint32_t block);
    void UnlinkFree(uint32_t block);
    void* FrontAlloc(uint32_t size, uint32_t granule);
    void* BackAlloc(uint32_t size, uint32_t granule);
    void* MarkUsed(uint32_t block, uint32_t size);

    uint32_t m_head[4] = {};      // next = first block
    uint32_t m_freeList[4] = {};  // free-list previous = last free, next = first free
    uint32_t m_end = 0;
    uint32_t m_alignment = 1;
    uint8_t* m_regionStart = nullptr;
    uint8_t* m_regionEnd = nullptr;
    uint32_t m_largestCache = 0;  // block ref or 0
    uint32_t m_freeBytes = 0;
};
