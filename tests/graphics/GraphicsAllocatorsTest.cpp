/*
 * Checks how allocation classes are routed to installed callbacks. Fake allocators return one of
 * two static blocks and count their releases, so a returned address shows which callback served a
 * class. The callbacks are global state, which is why the fixture zeroes the counters before a
 * test and passes nulls afterwards to bring back the defaults.
 */
#include "graphics/GraphicsAllocators.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

alignas(16) uint8_t s_blockA[64];
alignas(16) uint8_t s_blockB[64];
int s_releasedA = 0;
int s_releasedB = 0;

void* AllocA(size_t) { return s_blockA; }
void* AllocB(size_t) { return s_blockB; }
void ReleaseA(void*) { ++s_releasedA; }
void ReleaseB(void*) { ++s_releasedB; }

class GraphicsAllocatorsTest : public ::testing::Test
{
protected:
    void SetUp() override { s_releasedA = s_releasedB = 0; }
    void TearDown() override { SetGraphicsAllocators(nullptr, nullptr); }
};

TEST_F(GraphicsAllocatorsTest, ThePairServesBothClassesAndClassOneCanDiffer)
{
    SetGraphicsAllocators(AllocA, ReleaseA);
    EXPECT_EQ(GraphicsAllocate(0, 16), s_blockA);
    EXPECT_EQ(GraphicsAllocate(1, 16), s_blockA);

    SetGraphicsAllocator1(AllocB, ReleaseB);
    EXPECT_EQ(GraphicsAllocate(0, 16), s_blockA);
    EXPECT_EQ(GraphicsAllocate(1, 16), s_blockB);
    GraphicsRelease(0, s_blockA);
    GraphicsRelease(1, s_blockB);
    // A null block must not reach the callback: ReleaseB has already counted s_blockB, and the
    // count is still expected to be 1 below.
    GraphicsRelease(1, nullptr);
    EXPECT_EQ(s_releasedA, 1);
    EXPECT_EQ(s_releasedB, 1);
}

TEST_F(GraphicsAllocatorsTest, NullRestoresTheDefaultsAndUnknownClassesGetNothing)
{
    SetGraphicsAllocators(AllocA, ReleaseA);
    SetGraphicsAllocators(nullptr, nullptr);
    void* block = GraphicsAllocate(0, 32);
    ASSERT_NE(block, nullptr);
    EXPECT_NE(block, s_blockA);
    GraphicsRelease(0, block);
    EXPECT_EQ(s_releasedA, 0);
    // The engine cannot read the C library's memory: no image data before the heaps.
    EXPECT_EQ(GraphicsAllocate(1, 32), nullptr);
    EXPECT_EQ(GraphicsAllocate(2, 16), nullptr);
    EXPECT_EQ(GraphicsAllocate(3, 16), nullptr);
    EXPECT_EQ(GraphicsAllocate(-1, 16), nullptr);
}

}  // namespace
