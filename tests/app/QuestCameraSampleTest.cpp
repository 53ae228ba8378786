/*
 * Checks the stage's camera with the sample quest running, so that characters, spots and camera
 * are the ones the game itself sets up. One test follows a target handle into the camera's queue
 * and out again as frames pass, the other reads the screen extent the camera wrote into a spot.
 */
#include "SampleQuestTest.h"
#include "chr/actor/Actor.h"
#include "chr/manager/CharacterManager.h"
#include "world/CollectSpotManager.h"
#include "world/CameraManager.h"
#include "world/GameCameraControl.h"
#include "world/Stage.h"

#include <gtest/gtest.h>

namespace {

// The stage's camera of the sample quest over what the game installs.
class QuestCameraSampleTest : public SampleQuestTest
{};

TEST_F(QuestCameraSampleTest, ACharacterNamedAsTheCameraTargetReachesTheStagesTargetQueueForASecond)
{
    CStage* stage = CStage::Get();
    ASSERT_NE(stage, nullptr);
    const CGameCameraControl& control = stage->GetCameraControl();
    const CCharacterManager* characters = CCharacterManager::Get();
    ASSERT_NE(characters, nullptr);
    ASSERT_GT(characters->GetParty().Count(), 0u);
    const uint32_t player = characters->GetParty()[0]->GetHandle();
    ASSERT_EQ(control.GetTargetCount(), 0);
    EXPECT_EQ(SetGameCameraTargetObject(static_cast<int32_t>(player)), 0);
    ASSERT_EQ(control.GetTargetCount(), 1);
    EXPECT_EQ(control.GetTargetAt(0), player);
    // A handle that names no character is not kept.
    EXPECT_EQ(SetGameCameraTargetObject(0x7F00FFFF), 0);
    EXPECT_EQ(control.GetTargetCount(), 1);
    // At 30 frames a second this is a little over one second, after which the target must have
    // left the queue.
    for (int32_t frame = 0; frame < 35; ++frame)
        GameAppUpdate(g_gameApp);
    EXPECT_EQ(control.GetTargetCount(), 0);
}

TEST_F(QuestCameraSampleTest, TheActiveSpotIsSeenWithTheExtentOfItsObject)
{
    ASSERT_NE(g_collectSpotManager, nullptr);
    const CCollectSpot* active = nullptr;
    // The loop does not stop at the first match, so the last gatherable spot is the one tested.
    for (int32_t h = 0; h < g_collectSpotManager->GetCount(); ++h)
        if (g_collectSpotManager->GetSpotAt(h)->IsGatherable())
            active = g_collectSpotManager->GetSpotAt(h);
    ASSERT_NE(active, nullptr);
    Vector4 first, second;
    active->GetBounds(&first, &second);
    // The strict comparisons below need a box with some width in x.
    ASSERT_NE(first.x, second.x);
    EXPECT_LT(active->projLeft, active->projCenter);
    EXPECT_GT(active->projRight, active->projCenter);
}

}  // namespace
