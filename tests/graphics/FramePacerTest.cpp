/*
 * Checks how the frame pacer stretches each frame to a whole number of vertical blanks, and how it
 * falls back to timing by the clock after a late frame. Time is virtual: Frame advances it by the
 * pretended work and the pacer's wait advances it further, so the results do not depend on the
 * machine's speed.
 */
#include "graphics/FramePacer.h"
#include "platform/display/Display.h"
#include "platform/kernel/Clock.h"

#include <gtest/gtest.h>

namespace {

class FramePacerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::UseVirtualClock(1000000);
        plat::DisplayReset();
        plat::DisplaySetHeadless(true);
        m_pacer.SetInterval(1);
    }
    void TearDown() override { plat::UseRealClock(); }

    // One frame of work, then the pacer's wait.
    void Frame(uint32_t workMicros)
    {
        plat::AdvanceVirtualClock(workMicros);
        m_pacer.Wait();
    }

    CFramePacer m_pacer;
};

TEST_F(FramePacerTest, OnTimeFramesLastTwoVerticalBlanks)
{
    // Brings the pacer onto a vertical blank, so that the count below starts from a settled frame.
    Frame(5000);
    uint32_t start = plat::DisplayGetVcount();
    for (int i = 0; i < 5; ++i)
        Frame(5000);
    // Five frames of two blanks each, although the work takes only 5000 µs.
    EXPECT_EQ(plat::DisplayGetVcount() - start, 10u);
    EXPECT_FALSE(m_pacer.IsTimed());
}

TEST_F(FramePacerTest, LateFrameSwitchesToTimedModeUntilElevenOnTimeFrames)
{
    Frame(5000);
    uint64_t before = plat::GetSystemTimeWide();
    Frame(50000);  // three vertical blanks of work: late
    EXPECT_TRUE(m_pacer.IsTimed());
    // A late frame shows at once: no wait beyond the 1 µs yield.
    EXPECT_LE(plat::GetSystemTimeWide() - before, 50000u + 2);
    for (int i = 0; i < 10; ++i) {
        Frame(5000);
        EXPECT_TRUE(m_pacer.IsTimed()) << i;
        EXPECT_EQ(m_pacer.GetOnTimeCount(), i + 1);
    }
    // Ten on-time frames were not enough; this eleventh one ends timed mode.
    uint64_t t0 = plat::GetSystemTimeWide();
    Frame(5000);
    EXPECT_FALSE(m_pacer.IsTimed());
    // Timed frames last the period: 580 horizontal counts, 1/30 s.
    EXPECT_NEAR(double(plat::GetSystemTimeWide() - t0), 1e6 / 30, 200);
}

TEST_F(FramePacerTest, LateAgainInTimedModeRestartsTheCount)
{
    Frame(5000);
    Frame(50000);
    Frame(5000);
    Frame(5000);
    EXPECT_EQ(m_pacer.GetOnTimeCount(), 2);
    // 40000 µs is more than the 33333 µs of two blanks, so the count falls from 2 to 0.
    Frame(40000);
    EXPECT_TRUE(m_pacer.IsTimed());
    EXPECT_EQ(m_pacer.GetOnTimeCount(), 0);
}

TEST_F(FramePacerTest, LoadingIntervalIsOneVerticalBlank)
{
    m_pacer.SetInterval(0);
    // One blank is 290 horizontal counts, so interval 0 gives 290 and interval 1 gives 2 × 290 =
    // 580.
    EXPECT_EQ(m_pacer.GetPeriod(), 290);
    EXPECT_EQ(m_pacer.GetTarget(), int32_t(plat::DisplayGetVcount()) + 1);
    Frame(1000);
    uint32_t start = plat::DisplayGetVcount();
    for (int i = 0; i < 4; ++i)
        Frame(1000);
    EXPECT_EQ(plat::DisplayGetVcount() - start, 4u);
    m_pacer.SetInterval(1);
    EXPECT_EQ(m_pacer.GetPeriod(), 580);
    EXPECT_EQ(m_pacer.GetTarget(), int32_t(plat::DisplayGetVcount()) + 2);
}

TEST_F(FramePacerTest, VerticalBlankWaitAdvancesTheVirtualClockToTheBlank)
{
    uint32_t v = plat::DisplayGetVcount();
    plat::DisplayWaitVblankStart();
    EXPECT_EQ(plat::DisplayGetVcount(), v + 1);
    // Exactly 290 counts for each blank passed: the wait stops at the blank's start, not somewhere
    // after it.
    EXPECT_EQ(plat::DisplayGetAccumulatedHcount(), (v + 1) * 290);
}

}  // namespace
