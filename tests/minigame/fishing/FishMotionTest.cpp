/*
 * Tests the small motions laid over a fish: the fading flutter, the hover and the drift. The
 * fish's matrix links them, since the hover takes its heading from it at Start and the drift turns
 * it in every update, so those tests set it first.
 */
#include "minigame/fishing/FishMotion.h"

#include "FishingTestFixture.h"
#include "minigame/fishing/FishMath.h"

#include <cmath>

namespace {

class FishMotionTest : public FishingTestFixture
{
protected:
    void SetUp() override
    {
        FishingTestFixture::SetUp();
        BootWith({FishKind{}});
    }

    CFishSchool m_school{0, {0.0f, 0.0f, 0.0f, 1.0f}, 3.0f};
    CFishEntity m_fish{&m_school, 0};
};

TEST_F(FishMotionTest, AFlutterOfDecayZeroFadesAsDecayOneInTwoFrames)
{
    CFishFlutter flutter(&m_fish, 0, 10.0f);
    EXPECT_EQ(flutter.GetDecay(), 1);
    flutter.Start();
    // From 10 the amplitude loses half of its starting value each frame: 5, then 0, and it stays
    // at 0 instead of going negative.
    const float expected[] = {5.0f, 0.0f, 0.0f};
    for (const float amplitude : expected) {
        flutter.Update(1.0f / 30.0f);
        EXPECT_FLOAT_EQ(flutter.GetFlutterAmplitude(), amplitude);
    }
}

TEST_F(FishMotionTest, TheHoverTakesItsHeadingFromTheFishFacing)
{
    struct Case
    {
        float facing;
        float heading;
    };
    for (const Case c :
         {Case{0.0f, 0.0f}, Case{fishmath::kPi, fishmath::kPi}, Case{fishmath::kPi / 2, fishmath::kPi / 2}}) {
        m_fish.SetMatrix(fishmath::HeadingMatrix(c.facing, 1.0f, {1.0f, 0.0f, 2.0f, 1.0f}));
        CFishHover hover(&m_fish);
        hover.Start();
        // Headings of pi and -pi are the same direction, so the sign is dropped before comparing.
        EXPECT_NEAR(std::fabs(hover.GetHeading()), c.heading, 1e-5f) << c.facing;
        EXPECT_FALSE(hover.IsDriftActive());
    }
}

TEST_F(FishMotionTest, AnInactiveDriftKeepsTurningByItsLastStep)
{
    m_fish.SetMatrix(fishmath::HeadingMatrix(0.0f, 1.0f, {0.0f, 0.0f, 0.0f, 1.0f}));
    CFishDrift drift(&m_fish, 0.05f, 3.0f);
    drift.Start();
    for (int32_t i = 0; i < 10; ++i)
        drift.Update(1.0f / 30.0f);
    // The updates before this give the drift a last step to go on with.
    drift.SetDriftActive(false);
    float headings[3];
    for (float& heading : headings) {
        drift.Update(1.0f / 30.0f);
        heading = fishmath::HeadingOf(fishmath::Forward(m_fish.GetMatrix()));
    }
    // Rules out a step of zero, which would also pass the check for equal steps below.
    EXPECT_NE(headings[0], headings[1]);
    EXPECT_NEAR(headings[1] - headings[0], headings[2] - headings[1], 1e-5f);
}

}  // namespace
