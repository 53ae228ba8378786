/*
 * Checks that the scene finishes in its first update and leaves a request for the next map behind.
 */
#include "minigame/PigRaceScene.h"

#include "app/flow/SceneRequests.h"

#include <gtest/gtest.h>

namespace {

TEST(PigRaceSceneTest, EndsAtOnceAskingForMapFiveHundred)
{
    g_sceneRequests = SceneRequests{};
    // Starts non-zero so that the 0 below proves a write.
    g_sceneRequests.entryPoint = 7;
    CPigRaceScene race;
    race.m_map = 100;
    EXPECT_EQ(race.Priority(), 127);
    EXPECT_FALSE(race.IsFinished());
    race.Update(1.0f / 30);
    EXPECT_TRUE(race.IsFinished());
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, 500);
    EXPECT_EQ(g_sceneRequests.entryPoint, 0);
}

}  // namespace
