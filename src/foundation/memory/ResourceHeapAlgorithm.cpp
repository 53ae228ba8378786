/*
 * Splits and merges the blocks of one region by rewriting the links in their headers. Front
 * requests walk the free list upwards, back requests downwards, and both take the first block that
 * fits. LinkAfter cuts a block in two, MarkUsed takes the chosen part out of the free count, and
 * Free joins a block with free neighbours. The free list stays in address order, and m_head's next
 * link is kRefNone whenever there is no region.
 */
#include "foundation/memory/ResourceHeapAlgorithm.h"

#include "foundation/memory/MemoryPoison.h"

namespace {

bool IsPowerOfTwo(uint32_t value) { return (value & (value - 1)) == 0; }

// 20 gives 32, and 0 gives 1. The second bound stops at 0x80000000, since one more shift would
// give 0 and the loop would never end.
uint32_t NextPowerOfTwo(uint32_t value)
{
    uint32_t result = 1;
    while (result < value && result < 0x80000000u)
        result <<= 1;
    return result;
}

}  // namespace

uint8_t* CResourceHeapAlgorithm::Address(uint32_t ref) const { return m_regionStart + (ref - kRefBias); }

uint32_t CResourceHeapAlgorithm::RefOf(const uint8_t* address) const
{
    return static_cast<uint32_t>(address - m_regionStart) + kRefBias;
}

uint32_t CResourceHeapAlgorithm::Get(uint32_t ref, Link link) const
{
    if (ref == kRefHead)
        return m_head[link];
    if (ref == kRefFreeList)
        return m_freeList[link];
    return LoadWord(Address(ref) + 4 * link);
}

void CResourceHeapAlgorithm::Set(uint32_t ref, Link link, uint32_t value)
{
    if (ref == kRefHead)
        m_head[link] = value;
    else if (ref == kRefFreeList)
        m_freeList[link] = value;
    else
        StoreWord(Address(ref) + 4 * link, value);
}

uint32_t CResourceHeapAlgorithm::SizeOf(uint32_t ref) const { return Get(ref, kNext) - ref; }

bool CResourceHeapAlgorithm::IsFree(uint32_t ref) const { return Get(ref, kFreePrev) != kRefNone; }

bool CResourceHeapAlgorithm::Init(void* base, uint32_t size, uint32_t alignment)
{
    uint32_t align = NextPowerOfTwo(alignment);
    if (align < 16)
        align = 16;
    // Clear needs the old region's start and refs to unpoison it, so it runs before they are
    // overwritten.
    Clear();
    m_alignment = align;
    m_regionStart = static_cast<uint8_t*>(base);
    m_regionEnd = m_regionStart + size;
    if (base == nullptr)
        return false;
    uintptr_t start = reinterpret_cast<uintptr_t>(base);
    uint32_t lead = static_cast<uint32_t>((align - (start & (align - 1))) & (align - 1));
    if (size <= lead) {
        Clear();
        return false;
    }
    uint32_t rest = size - lead;
    uint32_t usable = rest & ~(align - 1);
    // The end sentinel needs 16 bytes above the last block. A base at 0x1008 with size 200 and
    // alignment 16 gives lead 8, rest 192 and usable 192; nothing is left over, so one unit is
    // given up and usable becomes 176. One unit is enough because align is at least 16.
    if (rest - usable < kEndSentinelSize)
        usable = usable >= align ? usable - align : 0;
    if (usable < align) {
        Clear();
        return false;
    }
    uint32_t first = lead + kRefBias;
    m_end = first + usable;
    PoisonMemory(m_regionStart + lead, usable + kEndSentinelSize);
    m_head[kNext] = first;
    m_head[kFreePrev] = kRefNone;
    Set(first, kPrev, kRefHead);
    Set(first, kNext, m_end);
    Set(first, kFreePrev, kRefFreeList);
    Set(first, kFreeNext, kRefFreeList);
    Set(m_end, kPrev, first);
    Set(m_end, kNext, kRefNone);
    Set(m_end, kFreePrev, kRefNone);
    Set(m_end, kFreeNext, kRefNone);
    m_freeList[kFreePrev] = first;
    m_freeList[kFreeNext] = first;
    m_largestCache = first;
    m_freeBytes = usable;
    return true;
}

bool CResourceHeapAlgorithm::Clear()
{
    if (m_head[kNext] != kRefNone)
        UnpoisonMemory(Address(m_head[kNext]), m_end - m_head[kNext] + kEndSentinelSize);
    m_head[kNext] = kRefNone;
    // The free list and end sentinel would name a region that is gone.
    m_freeList[kFreePrev] = kRefFreeList;
    m_freeList[kFreeNext] = kRefFreeList;
    m_end = 0;
    m_regionStart = nullptr;
    m_regionEnd = nullptr;
    m_largestCache = 0;
    m_freeBytes = 0;
    return true;
}

uint32_t CResourceHeapAlgorithm::GetTotalSize() const
{
    if (m_head[kNext] == kRefNone)
        return 0;
    return m_end - m_head[kNext];
}

uint32_t CResourceHeapAlgorithm::GetFreeBlockCount() const
{
    uint32_t count = 0;
    if (m_head[kNext] == kRefNone)
        return 0;
    for (uint32_t ref = m_freeList[kFreeNext]; ref != kRefFreeList; ref = Get(ref, kFreeNext))
        ++count;
    return count;
}

uint32_t CResourceHeapAlgorithm::GetLargestFree()
{
    if (m_head[kNext] == kRefNone)
        return 0;
    if (m_largestCache != kRefNone)
        return SizeOf(m_largestCache) - m_alignment;
    uint32_t best = kRefNone;
    uint32_t bestCapacity = 0;
    for (uint32_t ref = m_freeList[kFreeNext]; ref != kRefFreeList; ref = Get(ref, kFreeNext)) {
        uint32_t capacity = SizeOf(ref) - m_alignment;
        if (capacity > bestCapacity) {
            best = ref;
            bestCapacity = capacity;
        }
    }
    m_largestCache = best;
    return bestCapacity;
}

// A block's size is the distance to its next link, so this shortens block to end at newBlock,
// which gets the rest. newBlock must lie between block and its old next.
void CResourceHeapAlgorithm::LinkAfter(uint32_t block, uint32_t newBlock)
{
    uint32_t next = Get(block, kNext);
    Set(newBlock, kPrev, block);
    Set(newBlock, kNext, next);
    Set(next, kPrev, newBlock);
    Set(block, kNext, newBlock);
}

// Keeps address order only if neighbour is the nearest free block below block. The list sentinel
// as neighbour puts block first.
void CResourceHeapAlgorithm::InsertFreeAfter(uint32_t neighbour, uint32_t block)
{
    uint32_t after = Get(neighbour, kFreeNext);
    Set(block, kFreePrev, neighbour);
    Set(block, kFreeNext, after);
    Set(after, kFreePrev, block);
    Set(neighbour, kFreeNext, block);
}

void CResourceHeapAlgorithm::UnlinkFree(uint32_t block)
{
    uint32_t before = Get(block, kFreePrev);
    uint32_t after = Get(block, kFreeNext);
    Set(before, kFreeNext, after);
    Set(after, kFreePrev, before);
}

// Comes last in an allocation: the block must already be cut to its final size, so that only its
// own bytes leave m_freeBytes. Just the requested size is unpoisoned; a 20-byte request with 32
// bytes of payload keeps its last 12 poisoned.
void* CResourceHeapAlgorithm::MarkUsed(uint32_t block, uint32_t size)
{
    Set(block, kFreePrev, kRefNone);
    Set(block, kFreeNext, kRefNone);
    m_freeBytes -= SizeOf(block);
    m_largestCache = kRefNone;
    uint8_t* payload = Address(block) + m_alignment;
    UnpoisonMemory(payload, size);
    return payload;
}

void* CResourceHeapAlgorithm::FrontAlloc(uint32_t size, uint32_t granule)
{
    if (m_head[kNext] == kRefNone)
        return nullptr;
    const uint32_t header = m_alignment;
    // The 64-bit sum keeps huge sizes from wrapping: 0xFFFFFFF8 with alignment 16 rounds to
    // 0x100000000, which no block can hold, instead of 0.
    uint64_t need = (uint64_t(size) + m_alignment - 1) & ~uint64_t(m_alignment - 1);
    for (uint32_t p = m_freeList[kFreeNext]; p != kRefFreeList; p = Get(p, kFreeNext)) {
        uint64_t capacity = SizeOf(p) - header;
        if (capacity < need)
            continue;
        uintptr_t payload = reinterpret_cast<uintptr_t>(Address(p)) + header;
        // Bytes to skip so that the payload, not the header, lands on the granule: a payload at
        // 0x1010 with granule 64 gives 48 and moves to 0x1040. The pad is a multiple of
        // m_alignment, so the free part left in front can hold its header.
        uint32_t pad = static_cast<uint32_t>((granule - (payload & (granule - 1))) & (granule - 1));
        if (capacity < need + pad)
            continue;
        uint32_t q = p;
        uint32_t neighbour;
        if (pad > 0) {
            q = p + pad;
            LinkAfter(p, q);
            neighbour = p;
            capacity -= pad;
        } else {
            neighbour = Get(p, kFreePrev);
            UnlinkFree(p);
        }
        // Both values are multiples of m_alignment, so any difference leaves room for a header. A
        // 176-byte block with a 16-byte header has capacity 160; a 20-byte request needs 32, and
        // rest starts 48 bytes above q with 128 bytes.
        if (need < capacity) {
            uint32_t rest = q + header + static_cast<uint32_t>(need);
            LinkAfter(q, rest);
            InsertFreeAfter(neighbour, rest);
        }
        return MarkUsed(q, size);
    }
    return nullptr;
}

void* CResourceHeapAlgorithm::BackAlloc(uint32_t size, uint32_t granule)
{
    if (m_head[kNext] == kRefNone)
        return nullptr;
    const uint32_t header = m_alignment;
    uint64_t need64 = (uint64_t(size) + m_alignment - 1) & ~uint64_t(m_alignment - 1);
    for (uint32_t p = m_freeList[kFreePrev]; p != kRefFreeList; p = Get(p, kFreePrev)) {
        uint32_t capacity = SizeOf(p) - header;
        if (capacity < need64)
            continue;
        uint32_t need = static_cast<uint32_t>(need64);
        uintptr_t top = reinterpret_cast<uintptr_t>(Address(Get(p, kNext))) - need;
        // The payload goes as high as it fits, then down to the granule. With the next block at
        // 0x2000 and need 48, top is 0x1FD0; granule 64 gives slack 16 and payload 0x1FC0, granule
        // 128 gives slack 80 and payload 0x1F80.
        uint32_t slack = static_cast<uint32_t>(top & (granule - 1));
        if (uint64_t(need) + slack > capacity)
            continue;
        uint32_t lead = capacity - need - slack;
        uint32_t q = p;
        uint32_t neighbour;
        if (lead > 0) {
            q = p + lead;
            LinkAfter(p, q);
            neighbour = p;
        } else {
            neighbour = Get(p, kFreePrev);
            UnlinkFree(p);
        }
        // Slack of exactly one header could hold no payload, so it stays inside q; more than that
        // becomes a free block above it.
        if (slack > header) {
            uint32_t rest = q + header + need;
            LinkAfter(q, rest);
            InsertFreeAfter(neighbour, rest);
        }
        return MarkUsed(q, size);
    }
    return nullptr;
}

void* CResourceHeapAlgorithm::Alloc(uint32_t size) { return FrontAlloc(size, m_alignment); }

void* CResourceHeapAlgorithm::AllocAligned(uint32_t size, uint32_t alignment)
{
    if (!IsPowerOfTwo(alignment))
        return nullptr;
    return FrontAlloc(size, alignment > m_alignment ? alignment : m_alignment);
}

void* CResourceHeapAlgorithm::AllocBack(uint32_t size) { return BackAlloc(size, m_alignment); }

void* CResourceHeapAlgorithm::AllocBackAligned(uint32_t size, uint32_t alignment)
{
    if (!IsPowerOfTwo(alignment))
        return nullptr;
    return BackAlloc(size, alignment > m_alignment ? alignment : m_alignment);
}

void CResourceHeapAlgorithm::Free(void* payload)
{
    if (payload == nullptr || m_head[kNext] == kRefNone)
        return;
    uint8_t* address = static_cast<uint8_t*>(payload);
    uint8_t* first = Address(m_head[kNext]);
    uint8_t* end = Address(m_end);
    // A zero-byte block at the top has its payload exactly at the end sentinel, so end itself is
    // accepted.
    if (address < first + m_alignment || address > end || ((address - m_alignment - first) & (m_alignment - 1)) != 0)
        return;
    uint32_t q = RefOf(address - m_alignment);
    if (IsFree(q))
        return;
    uint32_t size = SizeOf(q);
    m_freeBytes += size;
    m_largestCache = kRefNone;
    PoisonMemory(address, size - m_alignment);

    uint32_t lower = Get(q, kPrev);
    uint32_t upper = Get(q, kNext);
    bool lowerFree = lower != kRefHead && IsFree(lower);
    bool upperFree = upper != m_end && IsFree(upper);
    // lower already has the right place in the free list, so it just grows over q; a free upper
    // must leave the list because lower absorbs it too. With lower at 16, q at 64, upper at 112
    // and the block after it at 208, lower ends up 192 bytes long.
    if (lowerFree) {
        uint32_t top = upperFree ? Get(upper, kNext) : upper;
        if (upperFree)
            UnlinkFree(upper);
        Set(lower, kNext, top);
        Set(top, kPrev, lower);
    } else if (upperFree) {
        // q absorbs upper and takes over its free-list place; no block lies between them, so the
        // address order holds.
        uint32_t top = Get(upper, kNext);
        Set(q, kNext, top);
        Set(top, kPrev, q);
        uint32_t before = Get(upper, kFreePrev);
        uint32_t after = Get(upper, kFreeNext);
        Set(q, kFreePrev, before);
        Set(q, kFreeNext, after);
        Set(before, kFreeNext, q);
        Set(after, kFreePrev, q);
    } else {
        // With no free neighbour, the block chain is walked up to the next free block and q goes
        // in just before it. If there is none, q is the highest free block and becomes the last in
        // the list.
        uint32_t walk = upper;
        while (walk != m_end && !IsFree(walk))
            walk = Get(walk, kNext);
        if (walk != m_end) {
            uint32_t before = Get(walk, kFreePrev);
            Set(q, kFreePrev, before);
            Set(q, kFreeNext, walk);
            Set(before, kFreeNext, q);
            Set(walk, kFreePrev, q);
        } else {
            InsertFreeAfter(m_freeList[kFreePrev], q);
        }
    }
}

// Walks the block chain once and follows the free list alongside it: each free block met must be
// the one the list names next. Links must climb strictly and stay within m_end, so the walk ends
// even on damaged links.
bool CResourceHeapAlgorithm::Check() const
{
    uint32_t first = m_head[kNext];
    if (first == kRefNone)
        return true;
    if (m_alignment < 16 || !IsPowerOfTwo(m_alignment))
        return false;
    auto aligned = [&](uint32_t ref) { return (reinterpret_cast<uintptr_t>(Address(ref)) & (m_alignment - 1)) == 0; };
    if (first >= m_end || !aligned(m_end))
        return false;
    uint32_t expectedFree = m_freeList[kFreeNext];
    uint32_t previousFree = kRefFreeList;
    uint32_t previous = kRefHead;
    uint32_t freeBytes = 0;
    for (uint32_t block = first; block != m_end;) {
        if (!aligned(block) || block <= previous || block > m_end || Get(block, kPrev) != previous)
            return false;
        uint32_t next = Get(block, kNext);
        if (next <= block || next > m_end)
            return false;
        if (IsFree(block)) {
            if (block != expectedFree || Get(block, kFreePrev) != previousFree)
                return false;
            uint32_t freeNext = Get(block, kFreeNext);
            if (freeNext == next)
                return false;  // two adjacent free blocks: a missed merge
            previousFree = block;
            expectedFree = freeNext;
            freeBytes += next - block;
        }
        previous = block;
        block = next;
    }
    if (Get(m_end, kPrev) != previous || Get(m_end, kFreePrev) != kRefNone)
        return false;
    if (expectedFree != kRefFreeList || m_freeList[kFreePrev] != previousFree)
        return false;
    return freeBytes == m_freeBytes;
}
