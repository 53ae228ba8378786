/*
 * Checks the race's course frame in two ways: as a bare object fed with numbers, and as the global
 * that the race scene makes, sets up and ends through installed hooks. Setup falls back to a start
 * line at x 5 and a goal at x 100 when it gets no map or a map without marker points, and several
 * tests build on those two numbers. The scene test wraps the create hook to tell the making of the
 * frame from its setup, and clears the hooks at its end.
 */
#include "minigame/race/RaceCourseFrame.h"

#include "foundation/memory/HeapAlloc.h"
#include "fs/FileManager.h"
#include "fs/IoDevice.h"
#include "minigame/race/PigRaceScene.h"
#include "minigame/race/RaceCourseHooks.h"
#include "minigame/race/RacerHooks.h"
#include "msb/MsbWriter.h"
#include "resource/ResourceTestSupport.h"
#include "world/MsbMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(RaceCourseFrameTest, TheWindowSpansThePlayersOrStaysWide)
{
    const struct
    {
        // With players from 10 to 12 the window is 14 wide about their midpoint 11, so 4 to 18; 5
        // to 5 gives -2 to 12 the same way. From 0 to 30 it reaches 7 beyond each end instead.
        bool any;
        float minimum, maximum, low, high;
    } cases[] = {{true, 10, 12, 4, 18}, {true, 0, 30, -7, 37}, {false, 0, 0, -256, 256}, {true, 5, 5, -2, 12}};
    CRaceCourseFrame frame;
    for (const auto& c : cases) {
        frame.SetWindow(c.any, c.minimum, c.maximum);
        EXPECT_FLOAT_EQ(frame.windowMinX, c.low) << c.minimum << ".." << c.maximum;
        EXPECT_FLOAT_EQ(frame.windowMaxX, c.high) << c.minimum << ".." << c.maximum;
    }
    // The last case left the window at -2 to 12, and its upper edge counts as inside.
    EXPECT_TRUE(frame.IsInsideWindow({12, 0, 0, 1}));
    EXPECT_FALSE(frame.IsInsideWindow({12.5f, 0, 0, 1}));
}

TEST(RaceCourseFrameTest, TheFocusWaitsForTheStartLineAndStopsAtTheGoal)
{
    CRaceCourseFrame frame;
    frame.Setup(nullptr);
    EXPECT_EQ(frame.phase, CRaceCourseFrame::kPhaseWaiting);
    frame.Follow(4.0f, true);
    // Standing on the start line at 5 does not begin the follow; x has to pass it, as 6 does
    // below.
    frame.Follow(5.0f, true);
    EXPECT_EQ(frame.phase, CRaceCourseFrame::kPhaseWaiting);
    EXPECT_FLOAT_EQ(frame.focus.x, 5.0f);
    frame.Follow(6.0f, false);
    EXPECT_EQ(frame.phase, CRaceCourseFrame::kPhaseFollowing);
    EXPECT_FLOAT_EQ(frame.focus.x, 6.0f);
    // While following, a false second argument leaves the focus where it is, so the jump to 50 is
    // ignored.
    frame.Follow(50.0f, false);
    EXPECT_FLOAT_EQ(frame.focus.x, 6.0f);
    frame.Follow(101.0f, true);
    EXPECT_EQ(frame.phase, CRaceCourseFrame::kPhaseDone);
    frame.Follow(150.0f, true);
    // The focus keeps the x that crossed the goal, 101, not the line's own 100, and later calls no
    // longer move it.
    EXPECT_FLOAT_EQ(frame.focus.x, 101.0f);
    // Restart needs no new Setup: the start line is kept and the lead point sits 0.075 ahead of
    // it.
    frame.Restart();
    EXPECT_EQ(frame.phase, CRaceCourseFrame::kPhaseWaiting);
    EXPECT_FLOAT_EQ(frame.focus.x, 5.0f);
    EXPECT_FLOAT_EQ(frame.focusLeadX, 5.075f);
}

TEST(RaceCourseFrameTest, ClampLateralPullsIntoTheBand)
{
    CRaceCourseFrame frame;
    Vector4 out;
    // The margin of 0.5 leaves z a band from -2.5 to 2.5. The result names the side that was cut,
    // or is 0 when z was already inside.
    EXPECT_EQ(frame.ClampLateral(&out, {1, 0, 3.0f, 1}, 0.5f), CRaceCourseFrame::kLateralAbove);
    EXPECT_FLOAT_EQ(out.z, 2.5f);
    EXPECT_EQ(frame.ClampLateral(&out, {1, 0, -1.0f, 1}, 0.5f), 0);
    EXPECT_FLOAT_EQ(out.z, -1.0f);
    EXPECT_EQ(frame.ClampLateral(&out, {1, 0, -9.0f, 1}, 0.5f), CRaceCourseFrame::kLateralBelow);
    EXPECT_FLOAT_EQ(out.z, -2.5f);
    EXPECT_FLOAT_EQ(out.x, 1.0f);
}

TEST(RaceCourseFrameTest, MarkersComeFromTypeTenPointsAndDefaultWithoutThem)
{
    const struct
    {
        // The data byte of a type 10 point picks its role: 4 is the start and 5 the goal, while 6
        // moves neither line. Of the goals at 80 and 90, the one at 90 counts.
        const char* points;
        float start, goal;
    } cases[] = {
        {"point other type=2 pos=1,0,0 data=s32:0\n", 5.0f, 100.0f},
        {"point s type=10 pos=12,0,3 data=u8:4\npoint g type=10 pos=80,0,0 data=u8:5\n"
         "point g2 type=10 pos=90,0,0 data=u8:5\npoint n type=10 pos=40,0,0 data=u8:6\n",
         12.0f, 90.0f},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(msbtool::WriteFromText(std::string("section POINT_PARAM_ST\n") + c.points, &image, &error))
            << error;
        CMsbMap map;
        ASSERT_TRUE(map.Attach(image.data(), uint32_t(image.size())));
        CRaceCourseFrame frame;
        frame.Setup(&map);
        EXPECT_FLOAT_EQ(frame.startLine.x, c.start);
        EXPECT_FLOAT_EQ(frame.goalLine.x, c.goal);
        EXPECT_EQ(frame.active, 1);
    }
}

// The race scene keeps the frame through the installed operations: made
// with the course's managers, set up from the course map and updated in its
// step, ended with it (even when it is left mid-race).
class RaceSceneFrameTest : public restest::ResourceTest
{
protected:
    void SetUp() override
    {
        restest::ResourceTest::SetUp();
        InstallRacers(true);
        ASSERT_TRUE(GetFileManager().AddDevice(NewInHeap<CIoDevice>(kHeapSystem, "game:", "host0:"), 0));
    }
    void TearDown() override
    {
        // Reverse of SetUp: the racers are uninstalled while the base fixture is still up.
        InstallRacers(false);
        restest::ResourceTest::TearDown();
    }
};

// The frame's active value right after the create hook ran; -1 means that the hook never ran or
// left no frame.
int32_t s_activeWhenMade = -1;
// The create hook that the wrapper calls. The wrapper captures nothing, so it finds this pointer
// at namespace scope.
void (*s_makeFrame)() = nullptr;

TEST_F(RaceSceneFrameTest, TheRaceSceneMakesSetsUpAndEndsTheFrame)
{
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(
        msbtool::WriteFromText("section POINT_PARAM_ST\npoint other type=2 pos=1,0,0 data=s32:0\n", &image, &error))
        << error;
    // Without a course table the race runs on map 0.
    WriteHostFile("MapStudio/m0000.msb", image);
    InstallRaceCourseFrame();
    RaceCourseFrameHooks hooks = GetRaceCourseFrameHooks();
    s_makeFrame = hooks.create;
    hooks.create = [] {
        s_makeFrame();
        s_activeWhenMade = g_raceCourseFrame != nullptr ? g_raceCourseFrame->active : -1;
    };
    SetRaceCourseFrameHooks(hooks);
    {
        CPigRaceScene race;
        EXPECT_EQ(g_raceCourseFrame, nullptr);
        // The loop stops on the update that makes the frame, so the single update after it has to
        // be enough for the setup. The bound of 20 ends the wait if no frame appears.
        for (int32_t i = 0; i < 20 && g_raceCourseFrame == nullptr; ++i)
            race.Update(1.0f / 30);
        ASSERT_NE(g_raceCourseFrame, nullptr);
        EXPECT_EQ(s_activeWhenMade, 0);
        // The race's start sets it up on the course map.
        race.Update(1.0f / 30);
        ASSERT_NE(g_raceCourseFrame, nullptr);
        EXPECT_EQ(g_raceCourseFrame->active, 1);
        EXPECT_EQ(g_raceCourseFrame->phase, CRaceCourseFrame::kPhaseWaiting);
        EXPECT_FLOAT_EQ(g_raceCourseFrame->goalLine.x, 100.0f);
        // Left mid-race: the frame still ends with the scene.
    }
    EXPECT_EQ(g_raceCourseFrame, nullptr);
    // The hooks outlive the scene, so they are cleared to keep the wrapper out of later tests.
    SetRaceCourseFrameHooks({});
}

}  // namespace
