/*
 * Exercises a pool of equal blocks laid over storage that the test owns, by comparing the
 * addresses handed out. Fresh blocks come in rising address order, freed ones come back last in
 * first out, and nullptr reports a pool with nothing to give.
 */
#include "foundation/memory/BlockPool.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(BlockPool, CountsWholeBlocksAndRunsOut)
{
    alignas(8) uint8_t storage[100];
    CBlockPool pool;
    ASSERT_TRUE(pool.Init(storage, 100, 32));
    // 100 / 32 gives 3 whole blocks; the last 4 bytes belong to no block.
    EXPECT_EQ(pool.GetBlockCount(), 3u);
    EXPECT_EQ(pool.Alloc(), storage);
    EXPECT_EQ(pool.Alloc(), storage + 32);
    EXPECT_EQ(pool.Alloc(), storage + 64);
    EXPECT_EQ(pool.Alloc(), nullptr);
    EXPECT_EQ(pool.GetUsedCount(), 3u);
}

TEST(BlockPool, FreedBlocksComeBackLastInFirstOut)
{
    alignas(8) uint8_t storage[48];
    CBlockPool pool;
    ASSERT_TRUE(pool.Init(storage, sizeof(storage), 16));
    void* a = pool.Alloc();
    void* b = pool.Alloc();
    void* c = pool.Alloc();
    ASSERT_NE(c, nullptr);
    pool.Free(b);
    pool.Free(a);
    EXPECT_EQ(pool.GetUsedCount(), 1u);
    EXPECT_EQ(pool.Alloc(), a);
    EXPECT_EQ(pool.Alloc(), b);
    EXPECT_EQ(pool.Alloc(), nullptr);
}

TEST(BlockPool, FourByteBlocksHoldTheirLinks)
{
    alignas(4) uint8_t storage[16];
    CBlockPool pool;
    ASSERT_TRUE(pool.Init(storage, sizeof(storage), 4));
    void* blocks[4];
    for (void*& block : blocks) {
        block = pool.Alloc();
        ASSERT_NE(block, nullptr);
        // A free block keeps its link in its own bytes. Once handed out, those bytes are the
        // owner's, so overwriting them must not disturb later calls.
        std::memset(block, 0xEE, 4);  // the owner uses all four bytes
    }
    EXPECT_EQ(pool.Alloc(), nullptr);
    for (void* block : blocks) {
        pool.Free(block);
    }
    for (int i = 3; i >= 0; --i) {
        EXPECT_EQ(pool.Alloc(), blocks[i]);
    }
}

TEST(BlockPool, OneBlockOfStorage)
{
    alignas(8) uint8_t storage[12];
    CBlockPool pool;
    ASSERT_TRUE(pool.Init(storage, 12, 12));
    EXPECT_EQ(pool.Alloc(), storage);
    EXPECT_EQ(pool.Alloc(), nullptr);
}

TEST(BlockPool, InitRefusesAndKeepsItsState)
{
    alignas(8) uint8_t storage[64];
    CBlockPool pool;
    EXPECT_EQ(pool.Alloc(), nullptr);  // constructed: no storage
    ASSERT_TRUE(pool.Init(storage, 64, 16));
    void* first = pool.Alloc();
    // The refusals are for a block size of 3, storage too small for one block, and no storage. The
    // next Alloc still continues right after the first block.
    EXPECT_FALSE(pool.Init(storage, 64, 3));
    EXPECT_FALSE(pool.Init(storage, 15, 16));
    EXPECT_FALSE(pool.Init(nullptr, 64, 16));
    EXPECT_EQ(pool.GetBlockSize(), 16u);
    EXPECT_EQ(pool.GetUsedCount(), 1u);
    EXPECT_EQ(pool.Alloc(), static_cast<uint8_t*>(first) + 16);
}

TEST(BlockPool, FreeNullChangesNothingAndResetFreesAll)
{
    alignas(8) uint8_t storage[64];
    CBlockPool pool;
    ASSERT_TRUE(pool.Init(storage, 64, 16));
    pool.Alloc();
    pool.Alloc();
    pool.Free(nullptr);
    EXPECT_EQ(pool.GetUsedCount(), 2u);
    pool.Reset();
    EXPECT_EQ(pool.GetUsedCount(), 0u);
    EXPECT_EQ(pool.Alloc(), storage);
    pool.Detach();
    EXPECT_EQ(pool.GetStorage(), nullptr);
    // Detach drops the storage pointer but keeps the block count of 64 / 16 = 4, so the count does
    // not tell whether storage is attached.
    EXPECT_EQ(pool.GetBlockCount(), 4u);
}

}  // namespace
