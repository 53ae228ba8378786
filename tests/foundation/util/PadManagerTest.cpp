/*
 * Checks that CPadManager puts the platform pad into analog mode and passes each sample on to its
 * states, apart from one that stays empty. Tests inject input into the platform pad and then call
 * Update once per frame.
 */
#include "foundation/util/PadManager.h"

#include <gtest/gtest.h>

namespace {

class PadManagerTest : public ::testing::Test
{
protected:
    // Runs before the test body builds its manager, so the sampling mode seen afterwards comes
    // from that constructor.
    void SetUp() override { plat::PadReset(); }
    void TearDown() override { plat::PadReset(); }
};

TEST_F(PadManagerTest, ConstructionSetsAnalogModeAndDefaults)
{
    CPadManager pads;
    EXPECT_EQ(plat::PadGetSamplingMode(), plat::PadSamplingMode::Analog);
    EXPECT_EQ(pads.GetParameters().repeatDelay, 15u);
    EXPECT_EQ(pads.GetParameters().repeatInterval, 10u);
    EXPECT_EQ(pads.GetParameters().directionThreshold, 100);
    EXPECT_EQ(pads.GetParameters().deadZoneRadius, 30);
}

TEST_F(PadManagerTest, StatesZeroToFourSeeEverySampleAndStateFiveNone)
{
    CPadManager pads;
    plat::PadInjectPress(plat::kPadButtonStart);
    plat::PadInjectStick(0, 128);
    for (int frame = 0; frame < 3; ++frame) {
        pads.Update();
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(pads.GetState(i).held, kPadStart | kPadStickLeft);
            EXPECT_EQ(pads.GetState(i).analogX, -128);
        }
        const PadButtonState& empty = pads.GetState(CPadManager::kEmptyState);
        EXPECT_EQ(empty.held | empty.pressed | empty.released | empty.repeat, 0u);
        EXPECT_EQ(empty.analogX, 0);
    }
}

TEST_F(PadManagerTest, MissingSampleKeepsThePress)
{
    CPadManager pads;
    plat::PadInjectPress(plat::kPadButtonCircle);
    pads.Update();
    plat::PadInjectRelease(plat::kPadButtonCircle);
    // The release is hidden for one Update, which repeats the old frame with its press; the second
    // Update sees the release.
    plat::PadInjectNoSample(1);
    pads.Update();
    EXPECT_EQ(pads.GetState(0).pressed, kPadCircle);
    pads.Update();
    EXPECT_EQ(pads.GetState(0).released, kPadCircle);
    EXPECT_EQ(pads.GetState(0).held, 0u);
}

}  // namespace
