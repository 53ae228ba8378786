#include "world/MapSoundPoints.h"

#include "GameHeapFixture.h"

#include <gtest/gtest.h>

namespace {

class MapSoundPointsTest : public GameHeapFixture
{
protected:
    void SetUp() override
    {
        GameHeapFixture::SetUp();
        ASSERT_TRUE(CreateMapSoundPointPool());
        pool = GetMapSoundPointPool();
        ASSERT_TRUE(pool->Init());
    }

    void TearDown() override
    {
        pool->Clear();
        DestroyMapSoundPointPool();
        EXPECT_EQ(GetMapSoundPointPool(), nullptr);
        EXPECT_TRUE(HeapIsBack());
        GameHeapFixture::TearDown();
    }

    CMapSoundPointPool* pool = nullptr;
};

TEST_F(MapSoundPointsTest, ThreeSetsAreHandedOutThenNone)
{
    int32_t handles[3];
    for (int32_t& handle : handles) {
        handle = pool->Acquire();
        ASSERT_NE(handle, -1);
        EXPECT_EQ(handle >> 24, 11);
        EXPECT_NE(pool->Get(handle), nullptr);
    }
    EXPECT_NE(pool->Get(handles[0]), pool->Get(handles[1]));
    EXPECT_EQ(pool->Acquire(), -1);
    EXPECT_EQ(pool->GetFreeCount(), 0u);
}

TEST_F(MapSoundPointsTest, AReleasedHandleGoesStaleAndItsSetComesBack)
{
    const int32_t handle = pool->Acquire();
    CMapSoundPoints* set = pool->Get(handle);
    EXPECT_TRUE(pool->Release(handle));
    EXPECT_EQ(pool->Get(handle), nullptr);
    // Released twice: nothing changes, still true.
    EXPECT_TRUE(pool->Release(handle));
    EXPECT_EQ(pool->GetFreeCount(), 3u);
    pool->Acquire();
    pool->Acquire();
    const int32_t again = pool->Acquire();
    EXPECT_NE(again, handle);
    EXPECT_EQ(pool->Get(again), set);
}

TEST_F(MapSoundPointsTest, ClearReleasesEverySetAndEmptiesTheFreeList)
{
    pool->Acquire();
    const int32_t handle = pool->Acquire();
    pool->Get(handle)->Build(nullptr);
    pool->Clear();
    EXPECT_EQ(pool->Get(handle), nullptr);
    EXPECT_EQ(pool->GetFreeCount(), 0u);
    EXPECT_EQ(pool->Acquire(), -1);
    // Init hands the three out again.
    EXPECT_TRUE(pool->Init());
    EXPECT_NE(pool->Acquire(), -1);
}

}  // namespace
