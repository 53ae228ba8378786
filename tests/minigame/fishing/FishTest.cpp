/*
 * Steps one CFishEntity at 30 updates a second and checks the state numbers its bait fish passes
 * through. Send boots the data, spawns the fish and makes the request, so it has to come before
 * RunUntil, which updates that fish and logs the state after each update. FramesIn then counts
 * over this log, and the tests compare states, end points and refusals with the timings given in
 * the FishKind.
 */
#include "minigame/fishing/Fish.h"

#include "FishingTestFixture.h"
#include "minigame/fishing/FishMath.h"

#include <vector>

namespace {

constexpr float kDt = 1.0f / 30.0f;

// A fish of the given kind spawned beside the bait and sent to it; each
// frame's bait state is kept.
class FishTest : public FishingTestFixture
{
protected:
    CFish& Send(FishKind kind, bool look = false)
    {
        BootWith({kind});
        m_fish = std::make_unique<CFishEntity>(&m_school, 0);
        EXPECT_TRUE(m_fish->Spawn(MsbPartEntry{}, fishmath::Point(2.0f, 0.0f, 0.0f), CFishEntity::kAppearAtOnce, 0.0f));
        if (look)
            m_fish->RequestLook(kBait);
        else
            m_fish->RequestApproach(kBait);
        return *m_fish->GetBaitFish();
    }

    // Updates until the bait fish reaches state (true) or the limit.
    bool RunUntil(int32_t state, int32_t limit = 30000)
    {
        for (int32_t frame = 0; frame < limit; ++frame) {
            m_fish->Update(kDt);
            m_states.push_back(m_fish->GetBaitFish()->GetState());
            // A match while the entity wanders does not count, so a fish that has gone back to
            // wandering can run to the limit and give false. Tests that accept this ending check
            // GetMode() themselves.
            if (m_states.back() == state && m_fish->GetMode() != CFishEntity::kModeWander)
                return true;
        }
        return false;
    }

    // Counts over the whole log since Send; updates a test makes directly on m_fish are not in it.
    int32_t FramesIn(int32_t state) const
    {
        int32_t n = 0;
        for (const int32_t s : m_states)
            n += s == state ? 1 : 0;
        return n;
    }

    const Vector4 kBait = fishmath::Point(0.0f, 0.0f, 0.0f);
    void TearDown() override
    {
        // The entity goes first, while the fake fish objects that the base TearDown takes away are
        // still set.
        m_fish.reset();
        FishingTestFixture::TearDown();
    }

    CFishSchool m_school{0, {0.0f, 0.0f, 0.0f, 1.0f}, 3.0f};
    std::unique_ptr<CFishEntity> m_fish;
    std::vector<int32_t> m_states;
};

TEST_F(FishTest, ABiteChanceOfZeroStillBitesAtTheThirdDecision)
{
    CFish& fish = Send({.times = 0.1f, .bite = 0, .hold = 0, .approach = 0.2f});
    ASSERT_TRUE(RunUntil(CFish::kStateHooked));
    EXPECT_EQ(fish.GetRefusals(), 2);
    EXPECT_EQ(FramesIn(6), 2);  // each refusal waits one frame with hold 0
}

TEST_F(FishTest, WithHoldZeroTheFishLetsGoOneFrameAfterBiting)
{
    CFish& fish = Send({.times = 0.1f, .bite = 100, .hold = 0, .approach = 0.2f});
    ASSERT_TRUE(RunUntil(CFish::kStateHooked));
    m_fish->Update(kDt);
    EXPECT_EQ(fish.GetState(), 8);
    ASSERT_TRUE(RunUntil(CFish::kApproachDone) || m_fish->GetMode() == CFishEntity::kModeWander);
}

TEST_F(FishTest, AnApproachTimeOfZeroGoesForTheBaitAfterTheFirstWaypoint)
{
    CFish& fish = Send({.times = 0.1f, .approach = 0.0f});
    ASSERT_TRUE(RunUntil(1));
    const Vector4 waypoint = fish.GetEndPoint();
    int32_t frames = 0;
    // Counts the updates spent in state 1. At the cap of 3000 the loop ends with the state still
    // 1, and the check for state 2 fails.
    while (fish.GetState() == 1 && frames++ < 3000) {
        // No second waypoint while circling.
        EXPECT_EQ(fish.GetEndPoint().x, waypoint.x);
        EXPECT_EQ(fish.GetEndPoint().z, waypoint.z);
        m_fish->Update(kDt);
    }
    EXPECT_GT(frames, 1);
    ASSERT_EQ(fish.GetState(), 2);
    EXPECT_NEAR(fishmath::Length(fishmath::Sub(fish.GetEndPoint(), kBait)), 0.1f, 1e-4f);
}

TEST_F(FishTest, ALookTurnsForTheBaitMidSwimAndEndsWithoutBiting)
{
    CFish& fish = Send({.times = 0.1f, .approach = 0.0f}, true);
    ASSERT_TRUE(RunUntil(12));
    EXPECT_EQ(FramesIn(11), 1);
    ASSERT_TRUE(RunUntil(CFish::kLookDone, 3000) || m_fish->GetMode() == CFishEntity::kModeWander);
    // The approach tests meet states 1, 2, 6 and 8; a look may pass through none of 1 to 9.
    for (const int32_t state : m_states)
        EXPECT_TRUE(state == 0 || state >= 10) << state;
    EXPECT_EQ(fish.GetRefusals(), 0);
}

}  // namespace
