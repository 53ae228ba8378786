/*
 * Feeds hand-made pad samples to PadButtonState::Update one frame at a time and checks the edges,
 * repeats, stick bits and counters it derives. Since pressed and released come from comparing a
 * frame with the one before, the order of the Update calls within a test matters. Stick directions
 * appear as extra bits in the same mask as the buttons, so they press, repeat and release alike.
 */
#include "foundation/util/PadButtonState.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// The values the game runs with.
constexpr PadParameters kRunning{8, 4, 80, 80};

// 128 is the stick's centre. The coordinates are narrowed to 8 bits, so callers must stay within 0
// to 255; 256 would turn into 0.
plat::PadSample Sample(uint32_t buttons, int stickX = 128, int stickY = 128)
{
    plat::PadSample sample;
    sample.buttons = buttons;
    sample.stickX = static_cast<uint8_t>(stickX);
    sample.stickY = static_cast<uint8_t>(stickY);
    return sample;
}

TEST(PadButtonStateTest, HeldButtonRepeatsAfterDelayThenEveryInterval)
{
    PadButtonState state;
    plat::PadSample circle = Sample(plat::kPadButtonCircle);
    std::vector<int> repeatFrames;
    std::vector<int> pressFrames;
    for (int frame = 1; frame <= 20; ++frame) {
        state.Update(&circle, kRunning);
        EXPECT_EQ(state.held, kPadCircle);
        if (state.repeat & kPadCircle)
            repeatFrames.push_back(frame);
        if (state.pressed & kPadCircle)
            pressFrames.push_back(frame);
    }
    // The press itself counts as a repeat on frame 1. The next comes when the hold counter reaches
    // the delay of 8, then one every 4 frames: 12, 16, 20.
    EXPECT_EQ(repeatFrames, (std::vector<int>{1, 8, 12, 16, 20}));
    EXPECT_EQ(pressFrames, (std::vector<int>{1}));
    // Index 4 is circle's counter. It grows by one for each frame the button is down, and the
    // release below sets it back to 0.
    EXPECT_EQ(state.holdCounters[4], 20u);

    plat::PadSample none = Sample(0);
    state.Update(&none, kRunning);
    EXPECT_EQ(state.released, kPadCircle);
    EXPECT_EQ(state.repeat, 0u);
    EXPECT_EQ(state.holdCounters[4], 0u);
}

TEST(PadButtonStateTest, ButtonsMapToTheGameMask)
{
    EXPECT_EQ(MapPadButtons(plat::kPadButtonUp | plat::kPadButtonDown | plat::kPadButtonLeft | plat::kPadButtonRight),
              kPadUp | kPadDown | kPadLeft | kPadRight);
    EXPECT_EQ(MapPadButtons(plat::kPadButtonTriangle | plat::kPadButtonSquare | plat::kPadButtonCross),
              kPadTriangle | kPadSquare | kPadCross);
    EXPECT_EQ(MapPadButtons(plat::kPadButtonL | plat::kPadButtonR | plat::kPadButtonSelect | plat::kPadButtonStart),
              kPadL | kPadR | kPadSelect | kPadStart);
    // Home and hold have no bit in the game mask; Update reports them through its home and
    // holdSwitch fields. The high bits are dropped as well.
    EXPECT_EQ(MapPadButtons(plat::kPadButtonHome | plat::kPadButtonHold | 0xFFF00000u), 0u);
}

TEST(PadButtonStateTest, HomeClearsEverythingWithoutARelease)
{
    PadButtonState state;
    plat::PadSample circle = Sample(plat::kPadButtonCircle, 250, 128);
    state.Update(&circle, kRunning);
    // A second frame makes the press an old one, so that the new press expected after home can
    // only come from the clearing.
    state.Update(&circle, kRunning);

    plat::PadSample withHome = Sample(plat::kPadButtonCircle | plat::kPadButtonHome, 250, 128);
    state.Update(&withHome, kRunning);
    EXPECT_EQ(state.home, 1);
    EXPECT_EQ(state.holdSwitch, 0);
    EXPECT_EQ(state.held, 0u);
    // Circle went from held to not held, yet no release is reported: code waiting for a release
    // does not see one when home interrupts.
    EXPECT_EQ(state.released, 0u);
    EXPECT_EQ(state.repeat, 0u);
    EXPECT_EQ(state.analogX, 0);
    EXPECT_EQ(state.holdCounters[4], 0u);
    // The previous frame is still kept, which shows that the empty released mask is not due to a
    // lost history.
    EXPECT_EQ(state.previous.held, kPadCircle | kPadStickRight);

    state.Update(&circle, kRunning);
    EXPECT_EQ(state.home, 0);
    // The home frame left held at 0, so buttons that were down all along count as freshly pressed
    // and their repeat starts over.
    EXPECT_EQ(state.pressed, kPadCircle | kPadStickRight);
    EXPECT_EQ(state.repeat, kPadCircle | kPadStickRight);
}

TEST(PadButtonStateTest, HoldSwitchClearsToo)
{
    PadButtonState state;
    plat::PadSample held = Sample(plat::kPadButtonCross | plat::kPadButtonHold);
    state.Update(&held, kRunning);
    EXPECT_EQ(state.holdSwitch, 1);
    EXPECT_EQ(state.held, 0u);
    EXPECT_EQ(state.pressed, 0u);
}

// Raw stick position and parameters, with the offsets from the centre and the direction bits
// expected from them.
struct StickCase
{
    int x;
    int y;
    PadParameters parameters;
    int analogX;
    int analogY;
    uint32_t bits;
};

// Found by GoogleTest through the argument's namespace; it makes failure messages show the stick
// position.
void PrintTo(const StickCase& c, std::ostream* os) { *os << "stick(" << c.x << "," << c.y << ")"; }

class PadStickTest : public ::testing::TestWithParam<StickCase>
{};

TEST_P(PadStickTest, DeadZoneAndDirectionBits)
{
    const StickCase& c = GetParam();
    PadButtonState state;
    plat::PadSample sample = Sample(0, c.x, c.y);
    state.Update(&sample, c.parameters);
    EXPECT_EQ(state.analogX, c.analogX);
    EXPECT_EQ(state.analogY, c.analogY);
    // The sample has no buttons, so held consists of direction bits alone.
    EXPECT_EQ(state.held, c.bits);
}

constexpr PadParameters kConstruction{};

// The dead zone is a circle: inside it both axes read 0. Outside it each axis is compared with the
// threshold on its own, and must exceed it to set a bit. Offsets run from -128 to 127, and a
// negative y means up. With the default parameters an offset of (20, -20), about 28 from the
// centre, still reads as 0.
INSTANTIATE_TEST_SUITE_P(Cases, PadStickTest,
                         ::testing::Values(StickCase{128 + 50, 128 + 50, kRunning, 0, 0, 0},  // 50²+50² < 80²
                                           StickCase{128 + 90, 128, kRunning, 90, 0, kPadStickRight},
                                           StickCase{128 + 80, 128, kRunning, 80, 0,
                                                     0},  // on the radius: outside, but not above the threshold
                                           StickCase{128 + 100, 128, kConstruction, 100, 0, 0},  // strict comparison
                                           StickCase{128 + 101, 128, kConstruction, 101, 0, kPadStickRight},
                                           StickCase{0, 0, kRunning, -128, -128, kPadStickLeft | kPadStickUp},
                                           StickCase{128, 255, kRunning, 0, 127, kPadStickDown},
                                           StickCase{128 + 20, 128 - 20, kConstruction, 0, 0, 0}));

TEST(PadButtonStateTest, MissingSampleRepeatsTheLastFrame)
{
    PadButtonState state;
    plat::PadSample sample = Sample(plat::kPadButtonSquare, 228, 128);
    state.Update(&sample, kRunning);
    ASSERT_EQ(state.pressed, kPadSquare | kPadStickRight);

    // Without a sample the state stays as it was, edges included, so the same press is seen in two
    // frames running. The stick value 228 - 128 = 100 is kept too.
    state.Update(nullptr, kRunning);
    EXPECT_EQ(state.held, kPadSquare | kPadStickRight);
    EXPECT_EQ(state.pressed, kPadSquare | kPadStickRight);
    EXPECT_EQ(state.analogX, 100);
    EXPECT_EQ(state.home, 0);

    plat::PadSample released = Sample(0);
    state.Update(&released, kRunning);
    // The release is measured against the last real sample, so a missing one does not swallow it.
    EXPECT_EQ(state.released, kPadSquare | kPadStickRight);
    EXPECT_EQ(state.analogX, 0);
}

TEST(PadButtonStateTest, ZeroIntervalRepeatsEveryFrameAfterTheDelay)
{
    PadButtonState state;
    plat::PadSample circle = Sample(plat::kPadButtonCircle);
    const PadParameters parameters{3, 0, 80, 80};
    uint32_t repeats = 0;
    for (int frame = 1; frame <= 5; ++frame) {
        state.Update(&circle, parameters);
        // Each frame is shifted in from the right, so frame 1 ends up as the highest of the five
        // bits. 0b10111 means a repeat on frame 1, none on frame 2, and one on each of frames 3 to
        // 5.
        repeats = repeats << 1 | ((state.repeat & kPadCircle) ? 1 : 0);
    }
    EXPECT_EQ(repeats, 0b10111u);
}

}  // namespace
