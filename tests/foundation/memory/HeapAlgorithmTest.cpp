/*
 * Runs the block allocators directly over local byte arrays and checks where blocks land, how free
 * and used sizes add up and when neighbours merge. Each block starts with a magic word and is
 * reported with a signed size, positive while free and negative while used; sizes include the
 * header. The plain allocator is tested with exact numbers, then a variant that releases freed
 * blocks two ticks later and one that places payloads on multiples of a unit. A random run drives
 * all three and checks the whole chain of blocks after each step.
 */
#include "foundation/memory/HeapAlgorithm.h"
#include "foundation/memory/MemoryPoison.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

uint32_t Offset(const void* base, const void* p)
{
    return static_cast<uint32_t>(static_cast<const uint8_t*>(p) - static_cast<const uint8_t*>(base));
}

// One block as ForEachBlock reports it. The offset is that of the header, so a block at offset 240
// with a 16-byte header has its payload at 256.
struct BlockView
{
    uint32_t offset;
    int32_t size;
    uint32_t magic;
};

std::vector<BlockView> Blocks(const CHeapAlgorithm& algorithm, const void* base)
{
    std::vector<BlockView> blocks;
    algorithm.ForEachBlock([&](const uint8_t* block, int32_t size) {
        blocks.push_back({Offset(base, block), size, LoadWord(block)});
    });
    return blocks;
}

// Headers are poisoned in the check build: read them as the allocator does.
uint32_t WordAt(const uint8_t* p) { return LoadWord(p); }

// The 1000 bytes are no multiple of 16, so Init uses 62 units, 992 bytes. The array is aligned to
// 256 so that the offsets of aligned payloads can be worked out by hand.
class HeapAlgorithmTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_heap.Init(m_region, 1000, 16)); }
    void TearDown() override { m_heap.Clear(); }

    alignas(256) uint8_t m_region[1024] = {};
    CHeapAlgorithm m_heap;
};

TEST_F(HeapAlgorithmTest, InitWritesOneFreeBlockOverTheUsableSize)
{
    EXPECT_EQ(m_heap.GetTotalSize(), 992u);
    EXPECT_EQ(m_heap.GetFreeSize(), 992u);
    EXPECT_EQ(m_heap.GetLargestFree(), 992u);
    EXPECT_EQ(WordAt(m_region), CHeapAlgorithm::kMagic);
    EXPECT_EQ(WordAt(m_region), uint32_t('M') | uint32_t('B') << 8 | uint32_t('L') << 16 | uint32_t('K') << 24);
}

TEST_F(HeapAlgorithmTest, AllocOfZeroTakesOneUnitOfPayload)
{
    void* block = m_heap.Alloc(0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Offset(m_region, block), 16u);
    // 16 bytes of header plus one unit of 16.
    EXPECT_EQ(m_heap.GetUsedSize(), 32u);
}

// One request and what it leaves. A size of 960 needs 976 with its header; the rest of 16 could
// hold nothing but a header, so the block takes all 992. A size of 944 needs 960, and the rest of
// 32 becomes a second, free block.
struct SplitCase
{
    uint32_t size;
    uint32_t expectedUsed;
    size_t expectedBlocks;
};

class HeapAlgorithmSplitTest : public HeapAlgorithmTest, public ::testing::WithParamInterface<SplitCase>
{};

// 992 usable bytes: a rest of exactly one header is taken with the block, a
// rest of a header plus one unit is split off.
TEST_P(HeapAlgorithmSplitTest, RestAboveOneHeaderIsSplitOff)
{
    ASSERT_NE(m_heap.Alloc(GetParam().size), nullptr);
    EXPECT_EQ(m_heap.GetUsedSize(), GetParam().expectedUsed);
    EXPECT_EQ(Blocks(m_heap, m_region).size(), GetParam().expectedBlocks);
}

INSTANTIATE_TEST_SUITE_P(Rests, HeapAlgorithmSplitTest,
                         ::testing::Values(SplitCase{976, 992, 1}, SplitCase{960, 992, 1}, SplitCase{944, 960, 2}));

TEST_F(HeapAlgorithmTest, RequestLargerThanRegionFails)
{
    // 977 rounds up to 992 and makes 1008 with the header, more than the region has.
    EXPECT_EQ(m_heap.Alloc(977), nullptr);
    // Adding the 16-byte header wraps this size to 0 in 32 bits, so an unchecked sum would look
    // like a request that fits.
    EXPECT_EQ(m_heap.Alloc(0xFFFFFFF0u), nullptr);
    EXPECT_EQ(m_heap.GetUsedSize(), 0u);
}

TEST_F(HeapAlgorithmTest, FreeingThreeBlocksInAnyOrderMergesIntoOne)
{
    // With headers the blocks take 320, 320 and 352 bytes, exactly 992 together, so there is no
    // free rest behind c.
    uint8_t* a = static_cast<uint8_t*>(m_heap.Alloc(304));
    uint8_t* b = static_cast<uint8_t*>(m_heap.Alloc(304));
    uint8_t* c = static_cast<uint8_t*>(m_heap.Alloc(336));
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(m_heap.GetFreeSize(), 0u);
    // b goes free between two used blocks, a then joins the free block behind it, and c the one
    // before it, so merging is tried in both directions.
    m_heap.Free(b);
    m_heap.Free(a);
    m_heap.Free(c);
    auto blocks = Blocks(m_heap, m_region);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].size, 992);
    // A merge overwrites the magic of the header it absorbs, so a stale pointer to b or c no
    // longer leads to a live header.
    EXPECT_EQ(WordAt(b - 16), CHeapAlgorithm::kDeadMagic);
    EXPECT_EQ(WordAt(c - 16), CHeapAlgorithm::kDeadMagic);
    EXPECT_EQ(m_heap.GetUsedSize(), 0u);
}

// a starts the region and c ends it, with b still in use between them. The two free blocks do not
// touch, so three blocks must remain.
TEST_F(HeapAlgorithmTest, LastAndFirstBlockNeverMerge)
{
    void* a = m_heap.Alloc(304);
    void* b = m_heap.Alloc(304);
    void* c = m_heap.Alloc(336);
    ASSERT_TRUE(a && b && c);
    m_heap.Free(a);
    m_heap.Free(c);
    auto blocks = Blocks(m_heap, m_region);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_GT(blocks[0].size, 0);
    EXPECT_LT(blocks[1].size, 0);
    EXPECT_GT(blocks[2].size, 0);
}

TEST_F(HeapAlgorithmTest, SecondFreeAndForeignPointersAreIgnored)
{
    void* a = m_heap.Alloc(100);
    void* b = m_heap.Alloc(100);
    m_heap.Free(a);
    uint32_t used = m_heap.GetUsedSize();
    m_heap.Free(a);
    EXPECT_EQ(m_heap.GetUsedSize(), used);
    int outside = 0;
    m_heap.Free(&outside);
    m_heap.Free(static_cast<uint8_t*>(b) + 16);  // no header there
    m_heap.Free(nullptr);
    EXPECT_EQ(m_heap.GetUsedSize(), used);
}

TEST_F(HeapAlgorithmTest, SearchResumesAtTheRover)
{
    // a and b take 80 bytes each. The hole left by a could hold small, which needs 48, but big
    // needs 224 and goes to offset 160, taking the search position with it.
    void* a = m_heap.Alloc(64);
    void* b = m_heap.Alloc(64);
    ASSERT_TRUE(a && b);
    m_heap.Free(a);                  // rover = a
    void* big = m_heap.Alloc(200);   // does not fit in a: taken after b
    void* small = m_heap.Alloc(32);  // fits in a, but the search starts behind big
    EXPECT_GT(big, b);
    EXPECT_GT(small, big);
}

TEST_F(HeapAlgorithmTest, AlignedAllocationLeavesAFreeLeadingFragment)
{
    ASSERT_NE(m_heap.Alloc(8), nullptr);
    // The first block ends at offset 32. The next payload address on a multiple of 256 is offset
    // 256, with its header at 240, so bytes 32 to 239 stay in the chain as a free block of 208.
    void* aligned = m_heap.AllocAligned(40, 256);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 256, 0u);
    auto blocks = Blocks(m_heap, m_region);
    ASSERT_GE(blocks.size(), 3u);
    EXPECT_GT(blocks[1].size, 0);  // the fragment before the aligned block
    EXPECT_EQ(blocks[2].offset + 16, Offset(m_region, aligned));
}

TEST(HeapAlgorithmAlignedTest, AlignmentNotAboveOwnBehavesLikeAlloc)
{
    alignas(64) static uint8_t regionA[512];
    alignas(64) static uint8_t regionB[512];
    CHeapAlgorithm a;
    CHeapAlgorithm b;
    a.Init(regionA, 512, 16);
    b.Init(regionB, 512, 16);
    for (uint32_t size : {1u, 17u, 40u, 3u})
        EXPECT_EQ(Offset(regionA, a.Alloc(size)), Offset(regionB, b.AllocAligned(size, 8)));
}

TEST(HeapAlgorithmInitTest, NullBaseLeavesTheAllocatorEmpty)
{
    CHeapAlgorithm heap;
    heap.Init(nullptr, 4096, 16);
    EXPECT_EQ(heap.Alloc(16), nullptr);
    EXPECT_EQ(heap.AllocAligned(16, 64), nullptr);
    EXPECT_EQ(heap.GetTotalSize(), 0u);
    EXPECT_EQ(heap.GetLargestFree(), 0u);
}

TEST(HeapAlgorithmInitTest, UnalignedBaseLosesItsLeadIn)
{
    alignas(64) static uint8_t region[1100];
    CHeapAlgorithm heap;
    heap.Init(region + 4, 1000, 16);
    EXPECT_EQ(heap.GetTotalSize(), 976u);  // 1000 - 12, rounded down to 16
    void* block = heap.Alloc(1);
    // The first multiple of 16 from region + 4 on is offset 16; the header goes there and the
    // payload follows it.
    EXPECT_EQ(Offset(region, block), 32u);
}

TEST(HeapAlgorithmInitTest, ResetDiscardsEveryBlock)
{
    alignas(64) static uint8_t region[1000];
    CHeapAlgorithm heap;
    heap.Init(region, 1000, 16);
    heap.Alloc(100);
    heap.Alloc(200);
    heap.Reset();
    EXPECT_EQ(heap.GetUsedSize(), 0u);
    EXPECT_EQ(heap.GetLargestFree(), 992u);
}

// Free only marks the block with a countdown of 2, and the second tick gives the memory back.
// Until then the block still counts as used.
TEST(DeferredReleaseAlgorithmTest, FreedBlockIsReleasedAtTheSecondTick)
{
    alignas(64) static uint8_t region[2048];
    CHeapAlgorithmAligned32 heap;
    heap.Init(region, 2048, 16);
    // Init asks for 16, but this variant keeps to its own 32 for both the alignment and the
    // header.
    EXPECT_EQ(heap.GetAlignment(), 32u);
    EXPECT_EQ(heap.GetHeaderSize(), 32u);
    void* a = heap.Alloc(100);
    void* b = heap.Alloc(100);
    void* c = heap.Alloc(100);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(heap.GetCountdown(b), 0);
    uint32_t used = heap.GetUsedSize();
    heap.Free(b);
    EXPECT_EQ(heap.GetCountdown(b), 2);
    EXPECT_EQ(heap.GetUsedSize(), used);
    heap.TickDeferredFrees();
    EXPECT_EQ(heap.GetUsedSize(), used);
    heap.TickDeferredFrees();
    EXPECT_LT(heap.GetUsedSize(), used);
    uint32_t afterRelease = heap.GetUsedSize();
    for (int i = 0; i < 4; ++i)
        heap.TickDeferredFrees();  // unmarked blocks are never freed
    EXPECT_EQ(heap.GetUsedSize(), afterRelease);
}

// The six blocks are neighbours and come due in the same tick, so blocks merge while the tick is
// still passing over the chain. A single marked block skipped on the way would leave used bytes
// behind.
TEST(DeferredReleaseAlgorithmTest, TicksSurviveMergesOfNeighbours)
{
    alignas(64) static uint8_t region[4096];
    CHeapAlgorithmAligned32 heap;
    heap.Init(region, 4096, 32);
    void* blocks[6];
    for (void*& block : blocks)
        block = heap.Alloc(200);
    for (void* block : blocks)
        heap.Free(block);
    heap.TickDeferredFrees();
    heap.TickDeferredFrees();
    EXPECT_EQ(heap.GetUsedSize(), 0u);
    EXPECT_EQ(heap.GetLargestFree(), heap.GetTotalSize());
}

// A requested alignment and the one the address is held to. For 0 and 100 that is just the unit of
// 64, while 128 and 256 are multiples of the unit and must be met in full.
struct UnitCase
{
    uint32_t alignment;
    uint32_t expected;
};

class UnitAlgorithmTest : public ::testing::TestWithParam<UnitCase>
{};

TEST_P(UnitAlgorithmTest, AlignsToMultiplesOfTheUnit)
{
    alignas(512) static uint8_t region[8192];
    CUnitHeapAlgorithm heap(64);
    heap.Init(region, sizeof(region), 16);
    for (int i = 0; i < 5; ++i) {
        void* plain = heap.Alloc(10 + i);
        void* aligned = heap.AllocAligned(30, GetParam().alignment);
        ASSERT_TRUE(plain && aligned);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(plain) % 64, 0u);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % GetParam().expected, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Alignments, UnitAlgorithmTest,
                         ::testing::Values(UnitCase{0, 64}, UnitCase{100, 64}, UnitCase{128, 128}, UnitCase{256, 256}));

// Blocks cover the region in address order without gaps, the used count is
// the sum of the used blocks, and no two neighbouring blocks are both free.
void ExpectConsistent(const CHeapAlgorithm& heap)
{
    const uint8_t* expected = static_cast<const uint8_t*>(nullptr);
    uint32_t covered = 0;
    uint32_t used = 0;
    bool previousFree = false;
    bool first = true;
    heap.ForEachBlock([&](const uint8_t* block, int32_t size) {
        // The first address is not compared, because Init may have moved the start up to an
        // aligned one.
        if (!first) {
            EXPECT_EQ(block, expected);
        }
        EXPECT_EQ(LoadWord(block), CHeapAlgorithm::kMagic);
        // A block waiting for its deferred release still has a negative size, so it counts as used
        // and is not taken for a missed merge.
        bool isFree = size > 0;
        uint32_t bytes = static_cast<uint32_t>(isFree ? size : -size);
        EXPECT_EQ(bytes % heap.GetAlignment(), 0u);
        if (!first) {
            EXPECT_FALSE(isFree && previousFree) << "missed merge";
        }
        if (!isFree)
            used += bytes;
        covered += bytes;
        expected = block + bytes;
        previousFree = isFree;
        first = false;
    });
    EXPECT_EQ(covered, heap.GetTotalSize());
    EXPECT_EQ(used, heap.GetUsedSize());
}

enum class Variant {
    Plain,
    Deferred,
    Unit,
};

class HeapAlgorithmRandomTest : public ::testing::TestWithParam<Variant>
{};

TEST_P(HeapAlgorithmRandomTest, StaysConsistentUnderMixedUse)
{
    static std::vector<uint8_t> region(1 << 16);
    std::unique_ptr<CHeapAlgorithm> heap;
    switch (GetParam()) {
    case Variant::Plain:
        heap = std::make_unique<CHeapAlgorithm>();
        break;
    case Variant::Deferred:
        heap = std::make_unique<CHeapAlgorithmAligned32>();
        break;
    case Variant::Unit:
        heap = std::make_unique<CUnitHeapAlgorithm>(64);
        break;
    }
    heap->Init(region.data() + 4, static_cast<uint32_t>(region.size() - 4), 16);
    // The fixed seed repeats the same run, so a reported step can be reached again.
    std::mt19937 random(99);
    std::vector<void*> live;
    for (int step = 0; step < 3000; ++step) {
        // About six steps in ten allocate. With nothing live the step has to allocate as well, or
        // the modulo by live.size() below would divide by zero.
        if (random() % 10 < 6 || live.empty()) {
            uint32_t size = random() % 900;
            uint32_t alignment = 1u << (random() % 10);
            void* block = random() % 2 ? heap->Alloc(size) : heap->AllocAligned(size, alignment);
            // A full region is a normal outcome here, so null is left out of the list and is no
            // failure.
            if (block != nullptr)
                live.push_back(block);
        } else {
            size_t index = random() % live.size();
            heap->Free(live[index]);
            live.erase(live.begin() + static_cast<long>(index));
        }
        if (GetParam() == Variant::Deferred && step % 7 == 0)
            static_cast<CHeapAlgorithmAligned32*>(heap.get())->TickDeferredFrees();
        ExpectConsistent(*heap);
        // ExpectConsistent records failures without stopping the test, so the run ends here at the
        // first bad step.
        if (HasFailure())
            FAIL() << "step " << step;
    }
    for (void* block : live)
        heap->Free(block);
    if (GetParam() == Variant::Deferred) {
        // The blocks just freed start with a countdown of 2, so both ticks are needed before the
        // used size can be 0.
        static_cast<CHeapAlgorithmAligned32*>(heap.get())->TickDeferredFrees();
        static_cast<CHeapAlgorithmAligned32*>(heap.get())->TickDeferredFrees();
    }
    EXPECT_EQ(heap->GetUsedSize(), 0u);
    ExpectConsistent(*heap);
    heap->Clear();
}

INSTANTIATE_TEST_SUITE_P(Variants, HeapAlgorithmRandomTest,
                         ::testing::Values(Variant::Plain, Variant::Deferred, Variant::Unit));

}  // namespace
