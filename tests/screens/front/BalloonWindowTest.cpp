#include "screens/front/BalloonWindow.h"

#include <gtest/gtest.h>

namespace {

TEST(BalloonWindow, EdgeRowsAndNamePlatesFollowTheText)
{
    EXPECT_EQ(BalloonEdgeRows(1), 0);
    EXPECT_EQ(BalloonEdgeRows(2), 1);
    EXPECT_EQ(BalloonEdgeRows(8), 4);
    EXPECT_EQ(BalloonEdgeRows(9), 4);
    EXPECT_EQ(BalloonNamePlateSize(48.0f), 0);
    EXPECT_EQ(BalloonNamePlateSize(49.0f), 1);
    EXPECT_EQ(BalloonNamePlateSize(96.0f), 1);
    EXPECT_EQ(BalloonNamePlateSize(97.0f), 2);
}

TEST(BalloonPlacementGrid, TakesTheLightestTopCellAndKeepsTheLowestColumnOnTies)
{
    CBalloonPlacementGrid grid;
    grid.Clear();
    grid.Choose();
    EXPECT_EQ(grid.GetColumn(), 0);  // all equal: the lowest column
    // A character over columns 0-2 of the top rows pushes the balloon right.
    grid.Clear();
    grid.AddWeight({0, 0, 144, 90}, 140);
    grid.Choose();
    EXPECT_EQ(grid.GetColumn(), 3);
    EXPECT_EQ(grid.GetScreenX(), 144);
    EXPECT_EQ(grid.GetScreenY(), 0);
    // Half-open: a rectangle ending on a cell edge does not touch the next cell.
    EXPECT_EQ(grid.GetWeight(3, 0), 0);
    EXPECT_EQ(grid.GetWeight(2, 1), 140);
}

TEST(BalloonWindow, AChoiceBalloonOverTheTalkBalloonMovesIt)
{
    CBalloonWindow talk(9, 10, "Talk01");
    CBalloonWindow choice(11, 12, "Talk_Select");
    talk.SetPartner(&choice);
    choice.SetPartner(&talk);
    talk.Place(false, nullptr);
    EXPECT_EQ(talk.GetGrid().GetColumn(), 0);
    // Avoiding columns 0-4 leaves column 5 for the choices; the talk balloon
    // is not covered, so it stays.
    choice.Place(true, &talk.GetGrid());
    EXPECT_EQ(choice.GetGrid().GetColumn(), 5);
    EXPECT_EQ(talk.GetGrid().GetColumn(), 0);

    // With the talk balloon in column 3 every choice window covers part of
    // it: the choices take the least covered place and the talk balloon
    // moves away from them.
    talk.GetGrid().Clear();
    talk.GetGrid().AddWeight({0, 0, 144, 272}, 500);
    talk.GetGrid().Choose();
    ASSERT_EQ(talk.GetGrid().GetColumn(), 3);
    choice.Place(true, &talk.GetGrid());
    EXPECT_EQ(choice.GetGrid().GetColumn(), 0);
    EXPECT_EQ(talk.GetGrid().GetColumn(), 5);
}

TEST(BalloonWindow, CornersBehindTheEyeAreSkippedAndFarOnesClamped)
{
    const float corners[8][4] = {{0, 0, 0, 1},    {1, 1, 0, 1}, {0, 0, 0, 0}, {5, 5, 0, -1},
                                 {1e9f, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}, {0, 0, 0, 1}};
    int32_t rect[4];
    ASSERT_TRUE(ProjectBalloonCorners(corners, rect));
    EXPECT_EQ(rect[0], 240);
    EXPECT_EQ(rect[2], 32767);
    EXPECT_EQ(rect[1], 0);
    EXPECT_EQ(rect[3], 136);
    const float behind[8][4] = {};
    EXPECT_FALSE(ProjectBalloonCorners(behind, rect));
}

}  // namespace
