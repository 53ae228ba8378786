/*
 * Checks that the goal banner clears its done value when it starts, sets it to 1 once its
 * animation and a hold of two seconds are over, and closes when its flag drops. Start raises the
 * flag and adds the banner, and FramesUntilDone then steps frames until the 1 appears. The layout
 * set is loaded by the tests that need it, as one runs without it.
 */
#include "minigame/race/screens/RaceGoalBanner.h"

#include "layout/LayoutDialog.h"
#include "menu/MenuTestSupport.h"

#include <string>

namespace {

class RaceGoalBannerTest : public menutest::MenuTest
{
protected:
    void TearDown() override
    {
        if (m_banner != nullptr) {
            g_overlayManager->RemoveNow(m_banner);
            DeleteInHeap(m_banner);
        }
        MenuTest::TearDown();
    }
    void LoadRaceSet() { RegisterDiscLayout("Race", "Race.drb", 7); }
    void Start()
    {
        UiFlagSet(CRaceGoalBanner::kFlag, 1);
        // 5 is neither 0 nor 1, so a 0 read later was written by the banner itself.
        UiValueSet(CRaceGoalBanner::kDoneValue, 5);
        m_banner = NewInHeap<CRaceGoalBanner>(kHeapGameResource);
        ASSERT_TRUE(g_overlayManager->Add(m_banner));
    }
    // Frames until value 26 is 1 (-1 past the limit).
    static int32_t FramesUntilDone(int32_t limit = 300)
    {
        for (int32_t i = 1; i <= limit; ++i) {
            Frame();
            if (UiValueGet(CRaceGoalBanner::kDoneValue) == 1)
                return i;
        }
        return -1;
    }

    CRaceGoalBanner* m_banner = nullptr;
};

TEST_F(RaceGoalBannerTest, AnswersTwoSecondsAfterItsAnimationStoppedAndHides)
{
    LoadRaceSet();
    Start();
    Frame();
    EXPECT_EQ(UiValueGet(CRaceGoalBanner::kDoneValue), 0);
    const int32_t frames = FramesUntilDone();
    // 24 frames of animation, then 2.0 s summed at 1/30 (60 or 61 steps).
    EXPECT_GE(frames, 24 + 60);
    EXPECT_LE(frames, 24 + 64);
    // Hidden, but still open: the layout is closed only after the flag has dropped.
    EXPECT_FALSE(g_menuManager->FindLayout(CRaceGoalBanner::kLayoutName)->IsVisible());
    UiFlagSet(CRaceGoalBanner::kFlag, 0);
    Frames(2);
    EXPECT_TRUE(m_banner->IsDone());
    EXPECT_EQ(g_menuManager->FindLayout(CRaceGoalBanner::kLayoutName), nullptr);
}

TEST_F(RaceGoalBannerTest, ClearingTheFlagEarlyEndsItWithoutAnAnswer)
{
    LoadRaceSet();
    Start();
    // Ten frames end well inside the 24 of the animation, so the hold has not begun.
    Frames(10);
    UiFlagSet(CRaceGoalBanner::kFlag, 0);
    Frames(2);
    EXPECT_TRUE(m_banner->IsDone());
    EXPECT_EQ(UiValueGet(CRaceGoalBanner::kDoneValue), 0);
    EXPECT_EQ(g_menuManager->FindLayout(CRaceGoalBanner::kLayoutName), nullptr);
}

TEST_F(RaceGoalBannerTest, WithoutItsLayoutItStillAnswersAfterTheHold)
{
    // No "Race" set: no animation ever plays; the race must not stop here.
    Start();
    const int32_t frames = FramesUntilDone();
    // Only the hold is left, 2.0 s at 30 frames a second, without the 24 animation frames.
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 64);
}

}  // namespace
