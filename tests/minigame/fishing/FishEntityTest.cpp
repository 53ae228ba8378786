/*
 * Takes a single fish, owned by the test and not by its school, through spawning, growing in and
 * changing behaviour. Spawn comes first, and when it fails the fish is left without behaviours. A
 * request is recorded at once, but the mode changes in a later Update, so a test can look at or
 * cancel the request in between.
 */
#include "minigame/fishing/FishEntity.h"

#include "FishingTestFixture.h"
#include "minigame/fishing/Fish.h"
#include "minigame/fishing/FishMath.h"

#include <memory>

namespace {

constexpr float kDt = 1.0f / 30.0f;

class FishEntityTest : public FishingTestFixture
{
protected:
    void SetUp() override
    {
        FishingTestFixture::SetUp();
        BootWith({FishKind{}});
        m_owned = std::make_unique<CFishEntity>(&m_school, 0);
    }

    CFishEntity& Spawned(uint8_t appear)
    {
        EXPECT_TRUE(m_owned->Spawn(MsbPartEntry{}, fishmath::Point(1.0f, 0.0f, 0.0f), appear, 0.0f));
        return *m_owned;
    }

    void TearDown() override
    {
        // The fish is destroyed while everything the base fixture set up still exists.
        m_owned.reset();
        FishingTestFixture::TearDown();
    }

    // Declared before the fish, which is given its address, so that it is destroyed after it.
    CFishSchool m_school{0, {0.0f, 0.0f, 0.0f, 1.0f}, 3.0f};
    std::unique_ptr<CFishEntity> m_owned;
};

TEST_F(FishEntityTest, ANewFishStaysHiddenThenGrowsInOverNinetyFrames)
{
    CFishEntity& fish = Spawned(0);
    for (int32_t i = 0; i < 150; ++i)
        fish.Update(kDt);
    EXPECT_EQ(fish.GetWanderer()->GetScale(), 0.0f);
    fish.Update(kDt);
    EXPECT_EQ(fish.GetAppear(), 151);
    // Update 151 is the first of ninety growing steps, hence 1 / 90. Update 240 is the last and
    // gives 90 / 90 = 1.
    EXPECT_FLOAT_EQ(fish.GetWanderer()->GetScale(), 1.0f / 90.0f);
    for (int32_t i = 151; i < 240; ++i)
        fish.Update(kDt);
    EXPECT_FLOAT_EQ(fish.GetWanderer()->GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(fish.GetBaitFish()->GetScale(), 1.0f);
}

TEST_F(FishEntityTest, ALookWaitsForTheWanderersIdlePhase)
{
    CFishEntity& fish = Spawned(CFishEntity::kAppearAtOnce);
    fish.RequestLook(fishmath::Point(0.0f, 0.0f, 0.0f));
    int32_t frames = 0;
    while (fish.GetMode() == CFishEntity::kModeWander && frames < 1000) {
        // Read before the update, because the update may itself change the phase.
        const bool idle = fish.GetWanderer()->GetPhase() == 0;
        fish.Update(kDt);
        ++frames;
        // The switch happens in the first update that finds the swim over.
        EXPECT_EQ(fish.GetMode() == CFishEntity::kModeLook, idle);
    }
    // More than one frame shows that the fish was still swimming when the look was requested.
    EXPECT_GT(frames, 1);
    EXPECT_EQ(fish.GetBaitFish()->GetMode(), CFish::kModeLook);
}

TEST_F(FishEntityTest, CancelBeforeTheSwitchOnlyDropsTheRequest)
{
    CFishEntity& fish = Spawned(CFishEntity::kAppearAtOnce);
    fish.Update(kDt);
    const float progress = fish.GetWanderer()->GetProgress();
    fish.RequestApproach(fishmath::Point(0.0f, 0.0f, 0.0f));
    fish.Cancel();
    EXPECT_EQ(fish.GetRequestedMode(), CFishEntity::kModeWander);
    // An exact match shows that the current swim was neither restarted nor moved on by the request
    // and its cancel.
    EXPECT_EQ(fish.GetWanderer()->GetProgress(), progress);
}

TEST_F(FishEntityTest, AHiddenFishChosenForTheBaitStartsGrowingAtOnce)
{
    CFishEntity& fish = Spawned(0);
    fish.RequestApproach(fishmath::Point(0.0f, 0.0f, 0.0f));
    // A fish spawned with 0 would otherwise sit through 150 updates at scale 0.
    EXPECT_EQ(fish.GetAppear(), CFishEntity::kAppearHidden);
}

TEST_F(FishEntityTest, WithoutItsObjectAFishHasNoBehaviours)
{
    m_objects.refuseNullParts = true;
    EXPECT_FALSE(m_owned->Spawn(MsbPartEntry{}, fishmath::Point(0.0f, 0.0f, 0.0f), 0, 0.0f));
    EXPECT_FALSE(m_owned->HasBehaviours());
    // Updating a fish without behaviours has to be harmless.
    m_owned->Update(kDt);
}

}  // namespace
