/*
 * Tests the pool that hands out three sets of map sound points by handle, and what a set does with
 * a map. Acquire gives a handle, Get turns it into a set until it is released, and Build starts
 * the map's sounds and effects at their points. Releasing the set, clearing the pool or building
 * again stops what was started. The second fixture adds an effect manager and a voice table, so
 * that these starts and stops can be counted.
 */
#include "world/MapSoundPoints.h"

#include "GameHeapFixture.h"
#include "msb/MsbWriter.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxPlayer.h"
#include "sfx/SfxTestEffects.h"
#include "sound/SePlayer.h"
#include "world/MsbMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

    // The heap is compared only after the pool is destroyed and before the base fixture removes
    // the heaps, so anything the pool failed to give back shows up here.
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
        // The top byte of each handle is 11, whichever set it refers to.
        EXPECT_EQ(handle >> 24, 11);
        EXPECT_NE(pool->Get(handle), nullptr);
    }
    EXPECT_NE(pool->Get(handles[0]), pool->Get(handles[1]));
    EXPECT_EQ(pool->Acquire(), -1);
    EXPECT_EQ(pool->GetFreeCount(), 0u);
}

// A handle names one acquisition, not a set. The released set goes behind the two still free, so
// the third Acquire returns it, under a new handle that keeps the old one stale.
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

// Clear empties the free list instead of refilling it, so nothing can be acquired until Init runs
// again. One of the sets was built with a null map, which Clear has to cope with as well.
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

// A map's ambience over a live effect manager holding effect 1 and a clean
// voice table.
class MapSoundBuildTest : public MapSoundPointsTest
{
protected:
    void SetUp() override
    {
        MapSoundPointsTest::SetUp();
        ASSERT_TRUE(CreateSfxManager());
        AddLastingEffect(GetSfxManager()->GetBinder(), 1);
        ResetSeVoices();
        handle = pool->Acquire();
        set = pool->Get(handle);
    }

    // The pool is cleared first because its sets stop their effects through the effect manager,
    // which must still exist then. The base fixture clears it once more, on a pool that is already
    // empty.
    void TearDown() override
    {
        pool->Clear();
        ResetSeVoices();
        DestroySfxManager();
        MapSoundPointsTest::TearDown();
    }

    // Puts the given events in front of one point, well, at (4, 0, -3). Being the only point, it
    // has index 0, the number events use to refer to it.
    void Load(const std::string& events)
    {
        std::string error;
        ASSERT_TRUE(msbtool::WriteFromText("section EVENT_PARAM_ST\n" + events +
                                               "section POINT_PARAM_ST\n"
                                               "point well type=2 pos=4,0,-3 data=s32:0\n",
                                           &m_image, &error))
            << error;
        ASSERT_TRUE(m_map.Attach(m_image.data(), uint32_t(m_image.size())));
    }

    bool EffectAlive(SfxHandle effect) const { return GetSfxManager()->GetPlayer(0)->IsAlive(effect); }

    int32_t handle = -1;
    CMapSoundPoints* set = nullptr;
    std::vector<uint8_t> m_image;
    CMsbMap m_map;
};

// A fog event is of type 2, and only types 4 and 5 are collected, so both lists stay empty and
// nothing starts.
TEST_F(MapSoundBuildTest, AMapWithoutAmbienceBuildsTwoEmptyLists)
{
    Load("event fog type=2 data=s32:1\n");
    set->Build(&m_map);
    EXPECT_EQ(set->GetSoundCount(), 0);
    EXPECT_EQ(set->GetEffectCount(), 0);
    EXPECT_EQ(GetPlayingSeCount(), 0);
    EXPECT_EQ(GetSfxManager()->GetPlayer(0)->GetLiveCount(), 0);
}

// Each sound event plays its looping sound at its point with its range and
// each effect event its effect there; an event without a point is listed and
// starts nothing; a second build stops
// the first round before starting again, and releasing the set stops all.
TEST_F(MapSoundBuildTest, EventsPlayAtTheirPointsUntilTheSetIsCleared)
{
    // A sound event holds point, sound id and range: 0, 300, 12 plays sound 300 at the well with
    // range 12. An effect event holds point and effect id. Point -1 means that the event has no
    // place.
    Load("event well_sound type=4 data=s32:0,s32:300,f32:12\n"
         "event nowhere type=4 data=s32:-1,s32:301,f32:5\n"
         "event well_glow type=5 data=s32:0,s32:1\n");
    set->Build(&m_map);
    ASSERT_EQ(set->GetSoundCount(), 2);
    ASSERT_EQ(set->GetEffectCount(), 1);
    const int32_t voice = set->GetSound(0)->voice;
    EXPECT_EQ(GetPlayingSeId(voice), 300);
    Vector4 where;
    float range = 0;
    ASSERT_TRUE(GetPlayingSePlace(voice, &where, &range));
    EXPECT_FLOAT_EQ(where.x, 4.0f);
    EXPECT_FLOAT_EQ(where.z, -3.0f);
    EXPECT_FLOAT_EQ(where.w, 1.0f);
    EXPECT_FLOAT_EQ(range, 12.0f);
    // Listed, and holding no voice: clearing it stops nobody's sound.
    EXPECT_NE(set->GetSound(1)->data, nullptr);
    EXPECT_EQ(set->GetSound(1)->voice, CMapSoundPoints::kNoVoice);
    EXPECT_EQ(GetPlayingSeCount(), 1);
    const SfxHandle effect = set->GetEffect(0)->effect;
    EXPECT_TRUE(EffectAlive(effect));
    // The list holds two sounds, so index 2 is past its end and gives null.
    EXPECT_EQ(set->GetSound(2), nullptr);

    // The old voice stops within Build, but the old effect is only asked to stop and needs a step
    // of the effect manager. After that step the one live effect is the new one.
    set->Build(&m_map);
    EXPECT_FALSE(IsSePlaying(voice));
    EXPECT_EQ(GetPlayingSeCount(), 1);
    GetSfxManager()->Update(1.0f / 30);
    EXPECT_FALSE(EffectAlive(effect));
    EXPECT_EQ(GetSfxManager()->GetPlayer(0)->GetLiveCount(), 1);

    // The effect manager ends a stopped effect within two of its steps.
    EXPECT_TRUE(pool->Release(handle));
    GetSfxManager()->Update(1.0f / 30);
    GetSfxManager()->Update(1.0f / 30);
    EXPECT_EQ(GetPlayingSeCount(), 0);
    EXPECT_EQ(GetSfxManager()->GetPlayer(0)->GetLiveCount(), 0);
}

}  // namespace
