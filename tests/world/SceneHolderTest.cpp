#include "world/SceneHolder.h"

#include "GameHeapFixture.h"
#include "app/flow/SceneRequests.h"

#include <gtest/gtest.h>

namespace {

class SceneHolderTest : public GameHeapFixture
{
protected:
    void SetUp() override
    {
        GameHeapFixture::SetUp();
        g_sceneRequests = SceneRequests{};
        ASSERT_TRUE(CreateSceneHolder());
        holder = GetSceneHolder();
    }

    void TearDown() override
    {
        DestroySceneHolder();
        EXPECT_TRUE(HeapIsBack());
        GameHeapFixture::TearDown();
    }

    CSceneHolder* holder = nullptr;
};

TEST_F(SceneHolderTest, LivesBetweenCreateAndDestroyAndStartsCleared)
{
    EXPECT_TRUE(CreateSceneHolder());
    EXPECT_EQ(GetSceneHolder(), holder);
    EXPECT_EQ(holder->GetNextScene(), -1);
    EXPECT_FLOAT_EQ(holder->GetPending().endFadeSeconds, 0.5f);
    EXPECT_EQ(holder->GetFollowingMovie(), -1);
    EXPECT_EQ(holder->GetParam(0), -1);
    EXPECT_EQ(holder->GetObjectParam(7), -1);
    DestroySceneHolder();
    EXPECT_EQ(GetSceneHolder(), nullptr);
    DestroySceneHolder();
}

TEST_F(SceneHolderTest, ParametersOutsideTheirRangeAreIgnored)
{
    holder->SetParam(31, 5);
    holder->SetParam(32, 6);
    holder->SetParam(-1, 7);
    holder->SetObjectParam(7, 8);
    holder->SetObjectParam(8, 9);
    EXPECT_EQ(holder->GetParam(31), 5);
    EXPECT_EQ(holder->GetParam(32), -1);
    EXPECT_EQ(holder->GetParam(-1), -1);
    EXPECT_EQ(holder->GetObjectParam(7), 8);
    EXPECT_EQ(holder->GetObjectParam(8), -1);
}

TEST_F(SceneHolderTest, APendingSceneWaitsUntilScenesAreAllowed)
{
    holder->RequestScene(40, 1, 2, 0.25f, 2.0f);
    holder->SetParam(0, 2130);
    holder->Update(1.0f / 30);
    EXPECT_EQ(holder->GetNextScene(), 40);
    EXPECT_EQ(holder->GetPlayedCount(), 0u);

    holder->SetStartFlags(1);
    EXPECT_EQ(holder->GetMapAreaFlag(), 1);
    holder->Update(1.0f / 30);
    EXPECT_EQ(holder->GetPlayedCount(), 1u);
    EXPECT_EQ(holder->GetLastPlayedScene(), 40);
    // A start takes the request but leaves the end fade; the end clears the
    // parameters.
    EXPECT_EQ(holder->GetNextScene(), -1);
    EXPECT_EQ(holder->GetPending().startCut, -1);
    EXPECT_EQ(holder->GetPending().point, -1);
    EXPECT_FLOAT_EQ(holder->GetPending().endFadeSeconds, 2.0f);
    EXPECT_EQ(holder->GetParam(0), -1);
    EXPECT_FALSE(holder->IsBusy());
    EXPECT_EQ(g_sceneRequests.movieRequest, -1);
}

TEST_F(SceneHolderTest, AFollowingMovieBecomesTheMovieRequestWhenTheSceneEnds)
{
    holder->SetStartFlags(1);
    holder->SetFollowingMovie(3);
    holder->Update(1.0f / 30);
    EXPECT_EQ(g_sceneRequests.movieRequest, -1);  // no scene, no end
    holder->RequestScene(41, 0.5f);
    holder->Update(1.0f / 30);
    EXPECT_EQ(g_sceneRequests.movieRequest, 3);
    EXPECT_EQ(holder->GetFollowingMovie(), -1);
}

}  // namespace
