/*
 * Drives the simulated pad through script events, each a verb with text arguments, and checks what
 * the next sample reports. Pad state is global to the process, so the fixture resets it before and
 * after each test and picks analog sampling, without which the stick would read as centred. An
 * event's return value tells whether the verb was known, not whether its arguments were good, so
 * bad arguments are judged by the unchanged sample.
 */
#include "platform/pad/Pad.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

namespace {

class PadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::PadReset();
        plat::PadSetSamplingMode(plat::PadSamplingMode::Analog);
    }
    void TearDown() override { plat::PadReset(); }

    static bool Event(std::string_view verb, std::vector<std::string_view> args)
    {
        return plat::PadHandleScriptEvent(verb, args);
    }

    static plat::PadSample Read()
    {
        plat::PadSample sample;
        EXPECT_TRUE(plat::PadPeekLatest(&sample));
        return sample;
    }
};

TEST_F(PadTest, RestingPadIsCentredWithNothingDown)
{
    plat::PadSample sample = Read();
    EXPECT_EQ(sample.buttons, 0u);
    EXPECT_EQ(sample.stickX, 128);
    EXPECT_EQ(sample.stickY, 128);
}

TEST_F(PadTest, PressAndReleaseByNameAndMask)
{
    // Names and numeric masks mix in one event. 0x30000 sets bits 16 and 17, which are Home and
    // Hold together, so releasing "hold" by name afterwards takes just one of the two away.
    EXPECT_TRUE(Event("press", {"circle", "l", "0x30000"}));
    EXPECT_EQ(Read().buttons, plat::kPadButtonCircle | plat::kPadButtonL | plat::kPadButtonHome | plat::kPadButtonHold);
    EXPECT_TRUE(Event("release", {"hold", "circle"}));
    EXPECT_EQ(Read().buttons, plat::kPadButtonL | plat::kPadButtonHome);
}

TEST_F(PadTest, BadArgumentsChangeNothing)
{
    // Cross is held first so that a rejected event which cleared or replaced the buttons would
    // show. In {"circle", "jump"} the good name comes before the bad one, so the arguments must be
    // checked as a whole before the first takes effect.
    Event("press", {"cross"});
    EXPECT_TRUE(Event("press", {"circle", "jump"}));
    EXPECT_TRUE(Event("press", {}));
    EXPECT_TRUE(Event("press", {"0x"}));
    // 33 bits, one more than a button mask can hold.
    EXPECT_TRUE(Event("press", {"0x1FFFFFFFF"}));
    EXPECT_TRUE(Event("stick", {"256", "0"}));
    EXPECT_TRUE(Event("stick", {"10"}));
    EXPECT_TRUE(Event("stick", {"-1", "5"}));
    EXPECT_TRUE(Event("nosample", {"0"}));
    EXPECT_TRUE(Event("nosample", {"1", "2"}));
    plat::PadSample sample = Read();
    EXPECT_EQ(sample.buttons, plat::kPadButtonCross);
    EXPECT_EQ(sample.stickX, 128);
    EXPECT_EQ(sample.stickY, 128);
}

TEST_F(PadTest, UnknownVerbIsNotTheirs)
{
    EXPECT_FALSE(Event("suspend", {}));
    EXPECT_FALSE(Event("Press", {"circle"}));
}

TEST_F(PadTest, StickStaysUntilMoved)
{
    EXPECT_TRUE(Event("stick", {"255", "0"}));
    Event("press", {"up"});
    plat::PadSample sample = Read();
    EXPECT_EQ(sample.stickX, 255);
    EXPECT_EQ(sample.stickY, 0);
    sample = Read();
    EXPECT_EQ(sample.stickX, 255);
}

TEST_F(PadTest, DigitalModeReadsTheStickAsCentred)
{
    Event("stick", {"0", "200"});
    plat::PadSetSamplingMode(plat::PadSamplingMode::Digital);
    EXPECT_EQ(plat::PadGetSamplingMode(), plat::PadSamplingMode::Digital);
    plat::PadSample sample = Read();
    EXPECT_EQ(sample.stickX, 128);
    EXPECT_EQ(sample.stickY, 128);
    plat::PadSetSamplingMode(plat::PadSamplingMode::Analog);
    EXPECT_EQ(Read().stickY, 200);
}

TEST_F(PadTest, NoSampleSkipsTheNextReadsAndLeavesTheRecord)
{
    Event("press", {"square"});
    EXPECT_TRUE(Event("nosample", {"2"}));
    plat::PadSample sample;
    // A marker value: a skipped read must leave it as it is.
    sample.buttons = 0xDEAD;
    EXPECT_FALSE(plat::PadPeekLatest(&sample));
    EXPECT_FALSE(plat::PadPeekLatest(&sample));
    EXPECT_EQ(sample.buttons, 0xDEADu);
    EXPECT_EQ(Read().buttons, plat::kPadButtonSquare);

    // Without an argument, one read is skipped.
    EXPECT_TRUE(Event("nosample", {}));
    EXPECT_FALSE(plat::PadPeekLatest(&sample));
    EXPECT_TRUE(plat::PadPeekLatest(&sample));
}

TEST_F(PadTest, IdleThresholdsAreRecorded)
{
    int32_t reset = 0;
    int32_t back = 0;
    plat::PadGetIdleCancelThreshold(&reset, &back);
    EXPECT_EQ(reset, -1);
    EXPECT_EQ(back, -1);
    plat::PadSetIdleCancelThreshold(80, -1);
    plat::PadGetIdleCancelThreshold(&reset, &back);
    EXPECT_EQ(reset, 80);
    EXPECT_EQ(back, -1);
}

}  // namespace
