/*
 * Checks a first-fit allocator that keeps its records in a separate node array and hands out
 * addresses in a region. A node stands for one block, used or free: cutting a block takes another
 * node, and merging gives nodes back. The tests allocate and free in chosen orders and follow the
 * used size, the largest free block and the node count.
 */
#include "foundation/memory/DeviceMemoryAlgorithm.h"

#include <gtest/gtest.h>

namespace {

class DeviceMemoryAlgorithmTest : public ::testing::Test
{
protected:
    void Init(uint32_t nodeCount) { ASSERT_TRUE(m_memory.Init(m_nodes, m_region, 4096, 16, nodeCount)); }

    // The allocator never touches this memory; it only hands out addresses.
    alignas(64) uint8_t m_region[4096] = {};
    CDeviceMemoryAlgorithm::Node m_nodes[64] = {};
    CDeviceMemoryAlgorithm m_memory;
};

TEST_F(DeviceMemoryAlgorithmTest, SizesAreRoundedToTheUnit)
{
    Init(64);
    uint8_t* a = m_memory.Alloc(1);
    EXPECT_EQ(a, m_region);
    EXPECT_EQ(m_memory.GetUsedSize(), 16u);
    uint8_t* b = m_memory.Alloc(17);
    EXPECT_EQ(b, m_region + 16);
    // 17 bytes round up to two units of 16, so the total is 16 + 32 = 48.
    EXPECT_EQ(m_memory.GetUsedSize(), 48u);
    EXPECT_EQ(m_memory.GetFreeSize(), 4096u - 48u);
    EXPECT_EQ(m_memory.GetLargestFree(), 4096u - 48u);
    EXPECT_EQ(m_memory.Alloc(0), nullptr);
    EXPECT_EQ(m_memory.Alloc(4097), nullptr);
}

TEST_F(DeviceMemoryAlgorithmTest, FreeingBothBlocksLeavesOneNode)
{
    Init(64);
    uint8_t* a = m_memory.Alloc(100);
    uint8_t* b = m_memory.Alloc(200);
    EXPECT_EQ(m_memory.GetNodeCount(), 3u);
    m_memory.Free(a);
    // Block b is still in use and separates a from the free rest, so nothing merges yet. Freeing b
    // then joins all three into one node.
    EXPECT_EQ(m_memory.GetNodeCount(), 3u);
    m_memory.Free(b);
    EXPECT_EQ(m_memory.GetNodeCount(), 1u);
    EXPECT_EQ(m_memory.GetUsedSize(), 0u);
    EXPECT_EQ(m_memory.GetLargestFree(), 4096u);
    // The region is whole again: first fit starts at the base.
    EXPECT_EQ(m_memory.Alloc(4096), m_region);
}

TEST_F(DeviceMemoryAlgorithmTest, FreeMergesWithBothNeighbours)
{
    Init(64);
    uint8_t* a = m_memory.Alloc(16);
    uint8_t* b = m_memory.Alloc(16);
    uint8_t* c = m_memory.Alloc(16);
    // This fourth block keeps c away from the free rest. Without it, freeing c would merge at once
    // and the count below would be 4 instead of 5.
    ASSERT_NE(m_memory.Alloc(16), nullptr);
    m_memory.Free(a);
    m_memory.Free(c);
    EXPECT_EQ(m_memory.GetNodeCount(), 5u);
    m_memory.Free(b);
    // Freeing b joins a, b and c and gives two nodes back, 5 - 2 = 3. The joined 48 bytes start at
    // a.
    EXPECT_EQ(m_memory.GetNodeCount(), 3u);
    EXPECT_EQ(m_memory.Alloc(48), a);
}

TEST_F(DeviceMemoryAlgorithmTest, SplitsStopWhenTheNodesRunOut)
{
    const uint32_t nodeCount = 8;
    Init(nodeCount);
    // The free block holds one node; each split takes another.
    for (uint32_t i = 0; i + 1 < nodeCount; ++i)
        ASSERT_NE(m_memory.Alloc(16), nullptr) << i;
    uint32_t used = m_memory.GetUsedSize();
    // Seven blocks and the free rest hold all 8 nodes. 4096 - 112 = 3984 bytes are still free, but
    // cutting 16 from them would need a ninth node.
    EXPECT_EQ(m_memory.Alloc(16), nullptr);
    EXPECT_EQ(m_memory.GetUsedSize(), used);
    // An exact fit needs no node.
    EXPECT_EQ(m_memory.Alloc(4096 - used), m_region + used);
    EXPECT_EQ(m_memory.GetFreeSize(), 0u);
}

TEST_F(DeviceMemoryAlgorithmTest, UnknownAndRepeatedFreesAreIgnored)
{
    Init(64);
    uint8_t* a = m_memory.Alloc(64);
    m_memory.Alloc(64);
    // An address inside a block, the end of the region and null match no block start, so both
    // 64-byte blocks stay in use.
    m_memory.Free(a + 16);
    m_memory.Free(m_region + 4096);
    m_memory.Free(nullptr);
    EXPECT_EQ(m_memory.GetUsedSize(), 128u);
    m_memory.Free(a);
    m_memory.Free(a);
    // The second Free of a finds it already free and must not lower the used size again, so the
    // other block's 64 bytes remain.
    EXPECT_EQ(m_memory.GetUsedSize(), 64u);
}

TEST(DeviceMemoryAlignmentTest, AlignmentIsIgnored)
{
    alignas(64) static uint8_t region[8192];
    static CDeviceMemoryAlgorithm::Node nodesA[16];
    static CDeviceMemoryAlgorithm::Node nodesB[16];
    CDeviceMemoryAlgorithm a;
    CDeviceMemoryAlgorithm b;
    // Both allocators cover the same region, so their addresses compare directly. The sizes round
    // up to 32, 112 and 16, which puts the blocks at offsets 0, 32 and 144 in both, although 4096
    // was asked for.
    a.Init(nodesA, region, 8192, 16, 16);
    b.Init(nodesB, region, 8192, 16, 16);
    for (uint32_t size : {24u, 100u, 7u})
        EXPECT_EQ(a.Alloc(size), b.AllocAligned(size, 4096));
}

TEST(DeviceMemoryInitTest, NoNodesNoMemory)
{
    alignas(64) static uint8_t region[256];
    CDeviceMemoryAlgorithm memory;
    EXPECT_FALSE(memory.Init(nullptr, region, 256, 16, 8));
    // After the refused Init the allocator acts as one without memory: it returns null and reports
    // no free block.
    EXPECT_EQ(memory.Alloc(16), nullptr);
    EXPECT_EQ(memory.GetLargestFree(), 0u);
}

}  // namespace
