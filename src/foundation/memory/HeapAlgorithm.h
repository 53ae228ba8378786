#pragma once

#include <cstdint>

// Block allocator over one contiguous region with in-band headers tagged
// "MBLK". Every block, free or used, is in one circular list in address order;
// searches start at the rover (next fit). The header's links are 32-bit
// offsets from the first block, so a header is 16 bytes on any host:
//   magic "MBLK", size (positive free, negative used, header included),
//   previous block offset, next block offset.
// The header is H bytes long: 16 for alignments up to 16, else the alignment.
// A header absorbed by a merge is overwritten with 0xDEADBEAF. Takes no lock:
// the owning heap does. Never allocates memory of its own.
class CHeapAlgorithm
{
public:
    static constexpr uint32_t kMagic = 0x4B4C424D;  // "MBLK" in memory order
    static constexpr uint32_t kDeadMagic = 0xDEADBEAF;

    CHeapAlgorithm() = default;
    CHeapAlgorithm(const CHeapAlgorithm&) = delete;
    CHeapAlgorithm& operator=(const CHeapAlgorithm&) = delete;
    virtual ~CHeapAlgorithm();

    // Takes the region and writes one free block over its usable part. The
    // alignment is raised to a power of two and to at least 16 (an aligned
    // allocation may leave a leading fragment that must hold a header). Base
    // null, or a region too small for one header, leaves the allocator empty.
    virtual bool Init(void* base, uint32_t size, uint32_t alignment);
    // Forgets the region (its contents are not touched).
    virtual bool Clear();
    // Null when there is no region or no block fits.
    virtual void* Alloc(uint32_t size);
    // Payload aligned to max(next power of two of alignment, own alignment).
    virtual void* AllocAligned(uint32_t size, uint32_t alignment);
    // Ignores null, a pointer outside the region or without the tag, and a
    // block that is already free.
    virtual void Free(void* payload);
    // Discards every block.
    virtual void Reset();
    virtual uint32_t GetTotalSize() const { return m_size; }
    virtual uint32_t GetUsedSize() const { return static_cast<uint32_t>(m_used); }
    virtual uint32_t GetFreeSize() const { return m_size - static_cast<uint32_t>(m_used); }
    // Largest free block, header included; 0 when none.
    virtual uint32_t GetLargestFree() const;
    void* GetBase() const { return m_base; }
    virtual void Dump() {}

    uint32_t GetAlignment() const { return m_alignment; }
    uint32_t GetHeaderSize() const { return m_headerSize; }

    // Calls visit(block header, signed size) for every block in address order
    // from the first block (for tests and diagnostics).
    template <typename F>
    void ForEachBlock(F&& visit) const
    {
        if (m_first == nullptr)
            return;
        uint8_t* block = m_first;
        do {
            visit(block, SizeOf(block));
            block = NextOf(block);
        } while (block != m_first);
    }

protected:
    static constexpr uint32_t kMagicOffset = 0;
    static constexpr uint32_t kSizeOffset = 4;
    static constexpr uint32_t kPrevOffset = 8;
    static constexpr uint32_t kNextOffset = 12;

    int32_t SizeOf(const uint8_t* block) const;
    void SetSize(uint8_t* block, int32_t size);
    uint32_t MagicOf(const uint8_t* block) const;
    uint8_t* PrevOf(const uint8_t* block) const;
    uint8_t* NextOf(const uint8_t* block) const;
    void SetPrev(uint8_t* block, const uint8_t* prev);
    void SetNext(uint8_t* block, const uint8_t* next);
    // Writes a free header at block linked between prev and next.
    void WriteFreeBlock(uint8_t* block, int32_t size, uint8_t* prev, uint8_t* next);
    // Block header of payload when it could be one of this region's, else null.
    uint8_t* HeaderOfPayload(void* payload) const;
    // Takes need bytes of the free block (splitting when the rest exceeds the
    // header) and returns its payload; size is the caller's request.
    void* TakeBlock(uint8_t* block, uint32_t need, uint32_t size);
    // Need for a request: header plus payload rounded up to the alignment;
    // 0 when it does not fit in 32 bits.
    uint32_t NeedFor(uint32_t size) const;
    void* AllocAlignedTo(uint32_t size, uint32_t granule);
    // The base behaviour of Free.
    void FreeBlock(void* payload);
    virtual void OnBlockTaken(uint8_t* /*block*/) {}

    uint8_t* m_base = nullptr;
    uint32_t m_size = 0;
    int32_t m_used = 0;
    uint8_t* m_first = nullptr;
    uint8_t* m_rover = nullptr;
    uint32_t m_alignment = 0;
    uint32_t m_headerSize = 16;
    uint32_t m_regionSize = 0;  // as given to Init, for Reset
};

// The deferred-release variant: alignment at least 32, and a fifth header
// word, the release countdown (header bytes 16 to 19). Free only marks a used
// block with a countdown of 2; TickDeferredFrees counts marked blocks down and
// frees them at zero, so a block is released at the second tick after Free.
// In the check build a marked block's payload is poisoned at once.
class CHeapAlgorithmAligned32 : public CHeapAlgorithm
{
public:
    bool Init(void* base, uint32_t size, uint32_t alignment) override;
    void Free(void* payload) override;
    // Walks every block once from the first block.
    void TickDeferredFrees();
    // Countdown of the block holding payload (-1 when it is not one).
    int32_t GetCountdown(void* payload) const;

private:
    static constexpr uint32_t kCountdownOffset = 16;
    void OnBlockTaken(uint8_t* block) override;
};

// The unit (texture) variant: every block is aligned to a multiple of the
// unit. Alloc(size) = AllocAligned(size, unit); AllocAligned(size, a) aligns
// to unit * (a / unit), or to the unit when that is 0.
class CUnitHeapAlgorithm : public CHeapAlgorithm
{
public:
    // A unit of 0 counts as 1.
    explicit CUnitHeapAlgorithm(uint32_t unit) : m_unit(unit == 0 ? 1 : unit) {}
    void* Alloc(uint32_t size) override;
    void* AllocAligned(uint32_t size, uint32_t alignment) override;
    uint32_t GetUnit() const { return m_unit; }

private:
    uint32_t m_unit;
};
