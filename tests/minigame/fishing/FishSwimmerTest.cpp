/*
 * Tests the swimmer that carries a fish along a curve and the wanderer that picks the next target.
 * The order of calls matters: Start, then SetCurve, then SetDashProfile, which works from the
 * length of the current curve, and only then the updates. Phases run 1, 2, 3, 0 and round again, 3
 * being the braking. Swimming moves the fish's own matrix, so a test that compares runs puts it
 * back first.
 */
#include "minigame/fishing/FishSwimmer.h"

#include "FishingTestFixture.h"
#include "minigame/fishing/FishMath.h"

#include <cmath>

namespace {

using namespace fishmath;

constexpr float kDt = 1.0f / 30.0f;

class FishSwimmerTest : public FishingTestFixture
{
protected:
    // Has to run before anything else in a test, because m_fish is null until then. The fish
    // starts at the origin with heading 0, which points along +z.
    void Make(FishKind kind = {})
    {
        BootWith({kind});
        m_fish = std::make_unique<CFishEntity>(&m_school, 0);
        m_fish->SetMatrix(HeadingMatrix(0.0f, 1.0f, Point(0.0f, 0.0f, 0.0f)));
    }

    // Frames until the swimmer first brakes (phase 3), up to limit.
    int32_t FramesToBrake(const Vector4& target, const Vector4& arrival, int32_t limit)
    {
        // Both runs start from the same pose, so their frame counts can be compared.
        m_fish->SetMatrix(HeadingMatrix(0.0f, 1.0f, Point(0.0f, 0.0f, 0.0f)));
        CFishSwimmer swimmer(m_fish.get(), 30, 10.0f);
        swimmer.Start();
        swimmer.SetCurve(target, arrival);
        for (int32_t frame = 1; frame <= limit; ++frame) {
            swimmer.Update(kDt);
            if (swimmer.GetPhase() == 3)
                return frame;
        }
        // One more than the limit means that the swimmer never braked, and still compares as later
        // than any real frame.
        return limit + 1;
    }

    void TearDown() override
    {
        m_fish.reset();
        FishingTestFixture::TearDown();
    }

    CFishSchool m_school{0, {0.0f, 0.0f, 0.0f, 1.0f}, 3.0f};
    std::unique_ptr<CFishEntity> m_fish;
};

TEST_F(FishSwimmerTest, WithZeroTimesEveryPhaseLastsOneFrame)
{
    Make({.times = 0.0f});
    CFishSwimmer swimmer(m_fish.get(), 30, 10.0f);
    swimmer.Start();
    ASSERT_EQ(swimmer.GetPhase(), 1);
    // Five updates cover a whole round and show that phase 0 leads back to 1.
    for (const int32_t phase : {2, 3, 0, 1, 2}) {
        swimmer.Update(kDt);
        EXPECT_EQ(swimmer.GetPhase(), phase);
    }
}

TEST_F(FishSwimmerTest, ATargetBehindBendsTheCurveAndBrakesEarly)
{
    // Long phases: a straight swim keeps speeding up for a second and a half.
    Make({.times = 1.5f, .rate = 2.0f});
    // The fish faces +z, so a target at z -2 lies behind it and one at z 6 straight ahead.
    const int32_t behind = FramesToBrake(Point(1.0f, 0.0f, -2.0f), Point(0.0f, 0.0f, -1.0f), 200);
    const int32_t ahead = FramesToBrake(Point(0.0f, 0.0f, 6.0f), Point(0.0f, 0.0f, 1.0f), 200);
    // Sixty frames are two seconds, which separates the two runs.
    EXPECT_LT(behind, 60);
    EXPECT_GT(ahead, 60);
}

TEST_F(FishSwimmerTest, TheDashRunsOutAndBackOverTheCurrentCurve)
{
    Make();
    CFishSwimmer swimmer(m_fish.get(), 30, 10.0f);
    swimmer.Start();
    const Vector4 start = Position(m_fish->GetMatrix());
    const float length = swimmer.SetCurve(Point(0.0f, 0.0f, 1.0f), Point(0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(swimmer.SetDashProfile(1.5f), length);
    // Speeding up and braking for 0.75 seconds each covers a * 0.75 * 0.75 in all. Setting that
    // equal to the length gives a = length / 0.5625, or 1.7778 * length.
    EXPECT_NEAR(swimmer.GetAcceleration(), 1.7778f * length, 1e-3f);
    EXPECT_FLOAT_EQ(swimmer.GetDeceleration(), swimmer.GetAcceleration());
    EXPECT_FLOAT_EQ(swimmer.GetAccelerationTime(), 0.75f);
    EXPECT_FLOAT_EQ(swimmer.GetDecelerationTime(), 0.75f);
    swimmer.EnterPhase(1);
    // The dash ends where it began, so the final position alone would also fit a fish that stood
    // still. Passing the halfway mark shows that it progressed on the way.
    bool passedHalf = false;
    for (int32_t frame = 0; frame < 300 && swimmer.GetProgress() < 1.0f; ++frame) {
        swimmer.Update(kDt);
        passedHalf = passedHalf || swimmer.GetProgress() > 0.5f;
    }
    ASSERT_EQ(swimmer.GetProgress(), 1.0f);
    EXPECT_TRUE(passedHalf);
    // The drift sways the pose by at most 0.05.
    const Vector4 end = Position(m_fish->GetMatrix());
    // The tolerance is the sway of 0.05 with a little room for rounding.
    EXPECT_NEAR(end.x, start.x, 0.06f);
    EXPECT_NEAR(end.z, start.z, 0.06f);
}

TEST_F(FishSwimmerTest, AWandererNearTheCentreTurnsByATenthOfItsRange)
{
    Make({.turn = 30.0f});
    CFishWanderer wanderer(m_fish.get(), 30, 10.0f);
    for (int32_t i = 0; i < 50; ++i) {
        // Put back in every round so that each target is chosen from the same point, 0.5 from the
        // centre of a circle of radius 3.
        m_fish->SetMatrix(HeadingMatrix(0.0f, 1.0f, Point(0.5f, 0.0f, 0.0f)));
        wanderer.ChooseTarget(Point(0.0f, 0.0f, 0.0f), 3.0f);
        const Vector4 step = Sub(wanderer.GetEndPoint(), Point(0.5f, 0.0f, 0.0f));
        const float turn = std::atan2(step.x, step.z) / kDegToRad;
        // A tenth of the 30 degree range is 3. The angle is taken as x against z because heading 0
        // points along +z.
        EXPECT_LE(std::fabs(turn), 3.0f + 1e-3f);
        // The step may have any length from 0.25 to 1, so bounds are checked over fifty rounds and
        // not one value.
        EXPECT_GE(Length(step), 0.25f);
        EXPECT_LE(Length(step), 1.0f + 1e-5f);
    }
}

}  // namespace
