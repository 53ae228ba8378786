/*
 * Carves one region into blocks that lie end to end, each led by its own header, and merges free
 * neighbours as soon as a block is released. Both searches start at the rover and end in
 * TakeBlock, which splits the block found and moves the rover on. Every release ends in FreeBlock.
 * Because of the merging, two free blocks never lie side by side, and the deferred walk relies on
 * that.
 */
#include "foundation/memory/HeapAlgorithm.h"

#include "foundation/memory/MemoryPoison.h"

namespace {

// Stops at 0x80000000, since one more shift would give 0 and the loop would never end. 0 gives 1,
// and 24 gives 32.
uint32_t NextPowerOfTwo(uint32_t value)
{
    uint32_t result = 1;
    while (result < value && result < 0x80000000u)
        result <<= 1;
    return result;
}

uintptr_t RoundUp(uintptr_t value, uintptr_t alignment) { return (value + alignment - 1) & ~(alignment - 1); }

}  // namespace

CHeapAlgorithm::~CHeapAlgorithm() { Clear(); }

int32_t CHeapAlgorithm::SizeOf(const uint8_t* block) const
{
    return static_cast<int32_t>(LoadWord(block + kSizeOffset));
}

void CHeapAlgorithm::SetSize(uint8_t* block, int32_t size)
{
    StoreWord(block + kSizeOffset, static_cast<uint32_t>(size));
}

uint32_t CHeapAlgorithm::MagicOf(const uint8_t* block) const { return LoadWord(block + kMagicOffset); }

uint8_t* CHeapAlgorithm::PrevOf(const uint8_t* block) const { return m_first + LoadWord(block + kPrevOffset); }

uint8_t* CHeapAlgorithm::NextOf(const uint8_t* block) const { return m_first + LoadWord(block + kNextOffset); }

void CHeapAlgorithm::SetPrev(uint8_t* block, const uint8_t* prev)
{
    StoreWord(block + kPrevOffset, static_cast<uint32_t>(prev - m_first));
}

void CHeapAlgorithm::SetNext(uint8_t* block, const uint8_t* next)
{
    StoreWord(block + kNextOffset, static_cast<uint32_t>(next - m_first));
}

void CHeapAlgorithm::WriteFreeBlock(uint8_t* block, int32_t size, uint8_t* prev, uint8_t* next)
{
    StoreWord(block + kMagicOffset, kMagic);
    SetSize(block, size);
    SetPrev(block, prev);
    SetNext(block, next);
}

bool CHeapAlgorithm::Init(void* base, uint32_t size, uint32_t alignment)
{
    uint32_t align = NextPowerOfTwo(alignment);
    if (align < 16)
        align = 16;
    m_alignment = align;
    // The header is as long as the alignment, so a payload is aligned whenever its header is.
    m_headerSize = align;
    m_base = static_cast<uint8_t*>(base);
    m_regionSize = size;
    m_used = 0;
    if (m_base == nullptr) {
        m_size = 0;
        m_first = nullptr;
        m_rover = nullptr;
        return true;
    }
    uintptr_t first = RoundUp(reinterpret_cast<uintptr_t>(m_base), align);
    uintptr_t lead = first - reinterpret_cast<uintptr_t>(m_base);
    // With base 0x1008, size 100 and alignment 16, the first block starts at 0x1010, lead is 8,
    // and 92 rounds down to 80 usable bytes.
    uint32_t usable = size > lead ? static_cast<uint32_t>((size - lead) & ~uintptr_t(align - 1)) : 0;
    if (usable < m_headerSize) {
        // Not even one header fits: an allocator that refuses everything.
        m_size = 0;
        m_first = nullptr;
        m_rover = nullptr;
        return true;
    }
    m_first = reinterpret_cast<uint8_t*>(first);
    m_size = usable;
    m_rover = m_first;
    PoisonMemory(m_first, usable);
    WriteFreeBlock(m_first, static_cast<int32_t>(usable), m_first, m_first);
    return true;
}

bool CHeapAlgorithm::Clear()
{
    // The memory goes back to its owner as ordinary bytes.
    if (m_first != nullptr)
        UnpoisonMemory(m_first, m_size);
    m_base = nullptr;
    m_size = 0;
    m_used = 0;
    m_first = nullptr;
    m_rover = nullptr;
    m_alignment = 1;
    m_regionSize = 0;
    return true;
}

void CHeapAlgorithm::Reset() { Init(m_base, m_regionSize, m_alignment); }

uint32_t CHeapAlgorithm::NeedFor(uint32_t size) const
{
    // Worked in 64 bits so that a size near 4 GiB cannot wrap to a small need. With header and
    // alignment 16, a request of 20 needs 48 bytes and a request of 0 needs 32.
    uint64_t payload = size == 0 ? 1 : size;
    uint64_t need = (m_headerSize + payload + m_alignment - 1) & ~uint64_t(m_alignment - 1);
    // The sign of a stored size tells used from free, so a block must fit in 31 bits.
    return need > 0x7FFFFFFFu ? 0 : static_cast<uint32_t>(need);
}

void* CHeapAlgorithm::TakeBlock(uint8_t* block, uint32_t need, uint32_t size)
{
    int32_t blockSize = SizeOf(block);
    // With a header of 16 and a need of 48, a block of 80 splits and leaves 32 free, while a block
    // of 64 is handed out whole, because the remaining 16 would be a header without payload.
    if (static_cast<uint32_t>(blockSize) - need > m_headerSize) {
        uint8_t* rest = block + need;
        uint8_t* next = NextOf(block);
        WriteFreeBlock(rest, blockSize - static_cast<int32_t>(need), block, next);
        SetPrev(next, rest);
        SetNext(block, rest);
        SetSize(block, -static_cast<int32_t>(need));
        m_used += static_cast<int32_t>(need);
        m_rover = rest;
    } else {
        SetSize(block, -blockSize);
        m_used += blockSize;
        m_rover = NextOf(block);
    }
    OnBlockTaken(block);
    uint8_t* payload = block + m_headerSize;
    UnpoisonMemory(payload, size);
    return payload;
}

void* CHeapAlgorithm::Alloc(uint32_t size)
{
    if (m_first == nullptr)
        return nullptr;
    uint32_t need = NeedFor(size);
    if (need == 0 || need > m_size)
        return nullptr;
    uint8_t* block = m_rover;
    do {
        if (SizeOf(block) >= static_cast<int32_t>(need))
            return TakeBlock(block, need, size);
        block = NextOf(block);
    } while (block != m_rover);
    return nullptr;
}

void* CHeapAlgorithm::AllocAligned(uint32_t size, uint32_t alignment) { return AllocAlignedTo(size, alignment); }

void* CHeapAlgorithm::AllocAlignedTo(uint32_t size, uint32_t alignment)
{
    if (m_first == nullptr)
        return nullptr;
    uint32_t need = NeedFor(size);
    if (need == 0 || need > m_size)
        return nullptr;
    uint32_t granule = NextPowerOfTwo(alignment);
    if (granule < m_alignment)
        granule = m_alignment;
    uint8_t* block = m_rover;
    do {
        int32_t blockSize = SizeOf(block);
        if (blockSize >= static_cast<int32_t>(need)) {
            uintptr_t payload = reinterpret_cast<uintptr_t>(block) + m_headerSize;
            // Padding that moves the payload up to a multiple of granule. With a header of 16 and
            // a granule of 64, a block at 0x1000 has its payload at 0x1010; pad is 48, so the
            // header moves to 0x1030 and the payload to 0x1040. Payload and granule are multiples
            // of the alignment, so a nonzero pad always has room for a header.
            uint32_t pad = static_cast<uint32_t>((granule - (payload & (granule - 1))) & (granule - 1));
            if (static_cast<uint64_t>(blockSize) >= uint64_t(need) + pad) {
                uint8_t* candidate = block;
                if (pad > 0) {
                    // The leading fragment keeps its header and stays free.
                    candidate = block + pad;
                    uint8_t* next = NextOf(block);
                    WriteFreeBlock(candidate, blockSize - static_cast<int32_t>(pad), block, next);
                    SetPrev(next, candidate);
                    SetNext(block, candidate);
                    SetSize(block, static_cast<int32_t>(pad));
                }
                return TakeBlock(candidate, need, size);
            }
        }
        block = NextOf(block);
    } while (block != m_rover);
    return nullptr;
}

uint8_t* CHeapAlgorithm::HeaderOfPayload(void* payload) const
{
    if (payload == nullptr || m_first == nullptr)
        return nullptr;
    uintptr_t address = reinterpret_cast<uintptr_t>(payload);
    uintptr_t first = reinterpret_cast<uintptr_t>(m_first);
    // The range is checked before the tag is read, so a pointer outside the region is never read
    // through.
    if (address < first + m_headerSize || address >= first + m_size)
        return nullptr;
    if (((address - m_headerSize - first) & (m_alignment - 1)) != 0)
        return nullptr;
    uint8_t* block = static_cast<uint8_t*>(payload) - m_headerSize;
    if (MagicOf(block) != kMagic)
        return nullptr;
    return block;
}

void CHeapAlgorithm::Free(void* payload) { FreeBlock(payload); }

void CHeapAlgorithm::FreeBlock(void* payload)
{
    uint8_t* block = HeaderOfPayload(payload);
    if (block == nullptr)
        return;
    int32_t size = SizeOf(block);
    if (size >= 0)
        return;
    size = -size;
    SetSize(block, size);
    m_used -= size;
    m_rover = block;
    PoisonMemory(block + m_headerSize, static_cast<size_t>(size) - m_headerSize);

    uint8_t* next = NextOf(block);
    // The address test stops the last block from merging with the first, which follows it in the
    // circle but not in memory.
    if (SizeOf(next) > 0 && next == block + size) {
        StoreWord(next + kMagicOffset, kDeadMagic);
        size += SizeOf(next);
        SetSize(block, size);
        uint8_t* after = NextOf(next);
        SetNext(block, after);
        SetPrev(after, block);
        if (m_rover == next)
            m_rover = block;
    }
    // Done after the forward merge, so size already covers the block behind. Freeing 48 bytes
    // between free blocks of 32 and 64 first gives 112, then 144 under the earlier header.
    uint8_t* prev = PrevOf(block);
    if (prev != block && SizeOf(prev) > 0 && prev + SizeOf(prev) == block) {
        StoreWord(block + kMagicOffset, kDeadMagic);
        SetSize(prev, SizeOf(prev) + size);
        uint8_t* after = NextOf(block);
        SetNext(prev, after);
        SetPrev(after, prev);
        // The rover must not stay on a header that has just been absorbed, because the searches
        // read sizes and links through it.
        if (m_rover == block)
            m_rover = prev;
    }
}

uint32_t CHeapAlgorithm::GetLargestFree() const
{
    uint32_t largest = 0;
    ForEachBlock([&](const uint8_t*, int32_t size) {
        if (size > 0 && static_cast<uint32_t>(size) > largest)
            largest = static_cast<uint32_t>(size);
    });
    return largest;
}

bool CHeapAlgorithmAligned32::Init(void* base, uint32_t size, uint32_t alignment)
{
    // A 32-byte header leaves room for the countdown word, which a 16-byte header would place in
    // the payload.
    return CHeapAlgorithm::Init(base, size, alignment < 32 ? 32 : alignment);
}

// The word may hold old payload bytes when the block is taken; a leftover positive value would
// make the tick release a block still in use.
void CHeapAlgorithmAligned32::OnBlockTaken(uint8_t* block) { StoreWord(block + kCountdownOffset, 0); }

// The block keeps its negative size, so it counts as used and cannot be handed out until the ticks
// run out. A second Free before then sets the count back to 2.
void CHeapAlgorithmAligned32::Free(void* payload)
{
    uint8_t* block = HeaderOfPayload(payload);
    if (block == nullptr || SizeOf(block) >= 0)
        return;
    StoreWord(block + kCountdownOffset, 2);
    PoisonMemory(block + m_headerSize, static_cast<size_t>(-SizeOf(block)) - m_headerSize);
}

int32_t CHeapAlgorithmAligned32::GetCountdown(void* payload) const
{
    uint8_t* block = HeaderOfPayload(payload);
    if (block == nullptr)
        return -1;
    return static_cast<int32_t>(LoadWord(block + kCountdownOffset));
}

void CHeapAlgorithmAligned32::TickDeferredFrees()
{
    if (m_first == nullptr)
        return;
    uint8_t* block = m_first;
    if (SizeOf(block) > 0) {
        block = NextOf(block);
        if (block == m_first)
            return;
    }
    do {
        // Freeing this block may merge its free successor away: step past it.
        uint8_t* visitNext = NextOf(block);
        // One step is enough, since the block after a free one is used or is the first.
        if (SizeOf(visitNext) > 0 && visitNext != m_first)
            visitNext = NextOf(visitNext);
        if (SizeOf(block) < 0) {
            int32_t countdown = static_cast<int32_t>(LoadWord(block + kCountdownOffset));
            if (countdown > 0) {
                --countdown;
                StoreWord(block + kCountdownOffset, static_cast<uint32_t>(countdown));
                // FreeBlock is called directly, because Free would only mark the block again.
                if (countdown == 0)
                    FreeBlock(block + m_headerSize);
            }
        }
        block = visitNext;
    } while (block != m_first);
}

void* CUnitHeapAlgorithm::Alloc(uint32_t size) { return AllocAlignedTo(size, m_unit); }

void* CUnitHeapAlgorithm::AllocAligned(uint32_t size, uint32_t alignment)
{
    // Rounds down to whole units: with a unit of 256, an alignment of 600 gives 512, and 100 gives
    // 0, which falls back to 256.
    uint32_t granule = m_unit * (alignment / m_unit);
    return AllocAlignedTo(size, granule == 0 ? m_unit : granule);
}
