/*
 * Exercises the two-ended allocator on small regions whose offsets can be worked out by hand, then
 * on a larger one with random requests. A block has a 16-byte header in front of its payload. Free
 * and used sizes count headers, while the largest free figure is payload alone, which is why an
 * empty heap of 976 bytes reports 960. Check is called after the structure has changed, to catch
 * damage that the sizes alone would not show.
 */
#include "foundation/memory/ResourceHeapAlgorithm.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

uint32_t Offset(const void* base, const void* p)
{
    return static_cast<uint32_t>(static_cast<const uint8_t*>(p) - static_cast<const uint8_t*>(base));
}

class ResourceHeapAlgorithmTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_heap.Init(m_region, 1000, 16)); }
    void TearDown() override { m_heap.Clear(); }

    // Aligned to 128, so an offset in the region is a multiple of 16, 32, 64 or 128 exactly when
    // the address is; the expected offsets rely on this.
    alignas(128) uint8_t m_region[1024] = {};
    CResourceHeapAlgorithm m_heap;
};

// A rest of 8 bytes after rounding is too small for the end sentinel, so one
// more unit is given up.
TEST_F(ResourceHeapAlgorithmTest, FreshRegionOfAThousandBytes)
{
    EXPECT_EQ(m_heap.GetTotalSize(), 976u);
    EXPECT_EQ(m_heap.GetFreeSize(), 976u);
    EXPECT_EQ(m_heap.GetLargestFree(), 960u);
    EXPECT_EQ(m_heap.GetUsedSize(), 0u);
    EXPECT_EQ(m_heap.GetBase(), m_region);
    EXPECT_TRUE(m_heap.Check());
}

TEST_F(ResourceHeapAlgorithmTest, FrontTakesTheLowestAndBackTheHighestBytes)
{
    void* front = m_heap.Alloc(1);
    void* back = m_heap.AllocBack(1);
    ASSERT_TRUE(front && back);
    // Each 1-byte request costs 32 bytes, a header and a 16-byte payload. The front payload starts
    // behind its header at 16, the back one at 960, in the last 16 bytes before the end.
    EXPECT_EQ(Offset(m_region, front), 16u);
    EXPECT_EQ(Offset(m_region, back), 976u - 16u);
    EXPECT_EQ(m_heap.GetUsedSize(), 64u);
    EXPECT_TRUE(m_heap.Check());
    m_heap.Free(front);
    m_heap.Free(back);
    EXPECT_EQ(m_heap.GetFreeBlockCount(), 1u);
    EXPECT_EQ(m_heap.GetLargestFree(), 960u);
    EXPECT_TRUE(m_heap.Check());
}

TEST_F(ResourceHeapAlgorithmTest, FreeingBetweenTwoFreeBlocksJoinsThem)
{
    void* blocks[5];
    for (void*& block : blocks)
        block = m_heap.Alloc(64);
    m_heap.Free(blocks[0]);
    m_heap.Free(blocks[2]);
    EXPECT_EQ(m_heap.GetFreeBlockCount(), 3u);  // 0, 2 and the rest
    m_heap.Free(blocks[1]);
    EXPECT_EQ(m_heap.GetFreeBlockCount(), 2u);
    // The five blocks take 80 bytes each, so 576 of the 976 lie behind them. That rest less one
    // header, 560, is larger than the joined block of 240.
    EXPECT_EQ(m_heap.GetLargestFree(), 976u - 3 * 80 - 2 * 80 - 16);
    EXPECT_TRUE(m_heap.Check());
    // The joined block is first in the free list: a front allocation of its
    // capacity lands at the start.
    EXPECT_EQ(Offset(m_region, m_heap.Alloc(3 * 80 - 16)), 16u);
    EXPECT_TRUE(m_heap.Check());
}

TEST_F(ResourceHeapAlgorithmTest, AlignmentMustBeAPowerOfTwo)
{
    EXPECT_EQ(m_heap.AllocAligned(32, 24), nullptr);
    EXPECT_EQ(m_heap.AllocBackAligned(32, 24), nullptr);
    // An alignment of 0 is accepted, although it is no power of two.
    EXPECT_NE(m_heap.AllocAligned(32, 0), nullptr);
    void* aligned = m_heap.AllocAligned(32, 128);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 128, 0u);
    EXPECT_TRUE(m_heap.Check());
}

struct BackSlackCase
{
    uint32_t alignment;
    uint32_t expectedPayload;
    uint32_t expectedFreeBlocks;
};

class ResourceHeapBackSlackTest : public ResourceHeapAlgorithmTest, public ::testing::WithParamInterface<BackSlackCase>
{};

// The block ends at 976; 32 bytes below is 944. Rounding down to 32 leaves a
// slack of 16 (kept in the block); to 64, a slack of 48 (a free block).
TEST_P(ResourceHeapBackSlackTest, SlackAboveOneHeaderBecomesAFreeBlock)
{
    void* block = m_heap.AllocBackAligned(32, GetParam().alignment);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Offset(m_region, block), GetParam().expectedPayload);
    EXPECT_EQ(m_heap.GetFreeBlockCount(), GetParam().expectedFreeBlocks);
    EXPECT_TRUE(m_heap.Check());
    // Freeing must recover the slack in both forms: 16 bytes kept in the block return with it, and
    // a 48-byte free block joins its neighbour, so one block of 976 bytes remains.
    m_heap.Free(block);
    EXPECT_EQ(m_heap.GetFreeBlockCount(), 1u);
    EXPECT_EQ(m_heap.GetFreeSize(), 976u);
}

INSTANTIATE_TEST_SUITE_P(Slack, ResourceHeapBackSlackTest,
                         ::testing::Values(BackSlackCase{16, 944, 1}, BackSlackCase{32, 928, 1},
                                           BackSlackCase{64, 896, 2}));

TEST_F(ResourceHeapAlgorithmTest, ExhaustionAndDoubleFree)
{
    void* all = m_heap.Alloc(960);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(m_heap.GetFreeSize(), 0u);
    EXPECT_EQ(m_heap.GetLargestFree(), 0u);
    EXPECT_EQ(m_heap.Alloc(1), nullptr);
    EXPECT_EQ(m_heap.AllocBack(1), nullptr);
    m_heap.Free(all);
    // The second free of the same block must change nothing; counted twice, it would lift the free
    // size above 976.
    m_heap.Free(all);
    EXPECT_EQ(m_heap.GetFreeSize(), 976u);
    EXPECT_TRUE(m_heap.Check());
}

TEST(ResourceHeapAlgorithmInitTest, TooSmallRegionsAndClear)
{
    alignas(64) static uint8_t region[256];
    CResourceHeapAlgorithm heap;
    EXPECT_FALSE(heap.Init(region, 31, 16));
    // After a failed Init, as after Clear, the heap can still be called and simply has nothing to
    // give.
    EXPECT_EQ(heap.Alloc(1), nullptr);
    EXPECT_FALSE(heap.Init(nullptr, 1000, 16));
    ASSERT_TRUE(heap.Init(region, 48, 16));  // one block of 16 + sentinel
    EXPECT_EQ(heap.GetTotalSize(), 32u);
    heap.Clear();
    EXPECT_EQ(heap.Alloc(1), nullptr);
    EXPECT_EQ(heap.GetTotalSize(), 0u);
    EXPECT_TRUE(heap.Check());
}

// Random front and back allocations and frees of mixed sizes and alignments;
// the structure stays consistent and the sizes add up after every step.
TEST(ResourceHeapAlgorithmRandomTest, CheckHoldsAfterEveryStep)
{
    static std::vector<uint8_t> region(1 << 16);
    CResourceHeapAlgorithm heap;
    // Starting 8 bytes into the buffer makes Init find an aligned start by itself.
    ASSERT_TRUE(heap.Init(region.data() + 8, static_cast<uint32_t>(region.size() - 8), 32));
    std::mt19937 random(1234);
    std::vector<std::pair<void*, uint32_t>> live;
    const uint32_t total = heap.GetTotalSize();
    for (int step = 0; step < 4000; ++step) {
        uint32_t op = random() % 10;
        // Draws 0 to 5 allocate, and so does any draw while nothing is live, which keeps the
        // modulo by live.size() below from dividing by zero. For 0 to 5, op % 4 gives 0, 1, 2, 3,
        // 0, 1, so plain requests come twice as often as aligned ones.
        if (op < 6 || live.empty()) {
            uint32_t size = random() % 700;
            uint32_t alignment = 1u << (random() % 9);
            void* block = nullptr;
            switch (op % 4) {
            case 0:
                block = heap.Alloc(size);
                break;
            case 1:
                block = heap.AllocBack(size);
                break;
            case 2:
                block = heap.AllocAligned(size, alignment);
                break;
            default:
                block = heap.AllocBackAligned(size, alignment);
                break;
            }
            // A full heap may refuse a request; null is skipped, and the checks below must hold
            // all the same.
            if (block != nullptr) {
                if (op % 4 >= 2) {
                    ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u);
                }
                live.push_back({block, size});
            }
        } else {
            size_t index = random() % live.size();
            heap.Free(live[index].first);
            live.erase(live.begin() + static_cast<long>(index));
        }
        ASSERT_TRUE(heap.Check()) << "step " << step;
        ASSERT_EQ(heap.GetUsedSize() + heap.GetFreeSize(), total);
    }
    for (auto& [block, size] : live)
        heap.Free(block);
    // Whatever order the blocks were made in, freeing them all must leave a single block, with no
    // bytes lost to slack.
    EXPECT_EQ(heap.GetFreeSize(), total);
    EXPECT_EQ(heap.GetFreeBlockCount(), 1u);
    heap.Clear();
}

}  // namespace
