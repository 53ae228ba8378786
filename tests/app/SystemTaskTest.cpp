/*
 * Checks what one CSystemTask update does: it places the sound listener by the race, by the
 * current camera or as the identity, and updates the scene holder while there is one. All of these
 * are globals, so each test sets them up before calling Update.
 */
#include "app/SystemTask.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSystem.h"
#include "minigame/race/RaceProgress.h"
#include "sound/SePlayer.h"
#include "world/GameHeapFixture.h"
#include "world/SceneHolder.h"
#include "world/SceneServices.h"
#include "app/task/TaskList.h"
#include "platform/kernel/Power.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

// Exact comparison without a tolerance; the values set here are small whole numbers that a float
// holds exactly.
bool SameMatrix(const Matrix44& a, const Matrix44& b)
{
    return std::equal(std::begin(a.m), std::end(a.m), std::begin(b.m));
}

TEST(SystemTaskTest, ListenerFollowsTheCurrentCameraOrIsTheIdentity)
{
    CSystemTask task;
    EXPECT_EQ(task.Priority(), 128);

    CCamera camera;
    camera.view(3, 0) = 12.0f;
    g_graphicsSystem.SetCurrentCamera(&camera);
    task.Update(1.0f / 30);
    EXPECT_TRUE(SameMatrix(GetSePlayerListener(), camera.view));

    g_graphicsSystem.SetCurrentCamera(nullptr);
    task.Update(1.0f / 30);
    EXPECT_TRUE(SameMatrix(GetSePlayerListener(), Matrix44{}));

    // Its one step never advances: the task never finishes.
    for (int i = 0; i < 3; ++i)
        task.Update(1.0f / 30);
    EXPECT_EQ(task.Step(), 0);
    EXPECT_FALSE(task.IsFinished());
}

class SystemTaskSceneTest : public GameHeapFixture
{
protected:
    // Runs after a failed assertion too. The Destroy calls must accept that nothing exists, since
    // some tests create no race or have already destroyed it.
    void TearDown() override
    {
        CRaceProgress::Destroy();
        DestroySceneHolder();
        g_graphicsSystem.SetCurrentCamera(nullptr);
        GameHeapFixture::TearDown();
    }

    CSystemTask task;
};

TEST_F(SystemTaskSceneTest, UpdatesTheSceneHolderOnlyWhileItExists)
{
    task.Update(1.0f / 30);  // no holder yet: nothing to update

    ASSERT_TRUE(CreateSceneHolder());
    // Static so that the lambda below can name it without a capture.
    static CTaskList s_tasks;
    SetSceneServices({[] { return &s_tasks; }});
    CSceneHolder* holder = GetSceneHolder();
    holder->SetStartFlags(1);
    holder->RequestScene(40, 0.5f);
    const uint64_t ticks = plat::GetPowerTickCount();
    task.Update(1.0f / 30);
    EXPECT_TRUE(holder->IsBusy());
    // The update consumed the request, so no next scene is waiting.
    EXPECT_EQ(holder->GetNextScene(), -1);
    EXPECT_EQ(plat::GetPowerTickCount(), ticks + 1);
    DestroySceneHolder();
    EXPECT_EQ(s_tasks.PendingAdditions(), 0u);
    SetSceneServices({});
}

TEST_F(SystemTaskSceneTest, WhileARaceRunsItsCameraPlacesTheListener)
{
    CCamera camera;
    camera.view(3, 0) = 12.0f;
    // The view and world matrices differ, so the result shows which one was used. On the track x =
    // 5 comes from cameraToWorld and appears negated as -5; the camera's height of 9 is ignored.
    camera.cameraToWorld(3, 0) = 5.0f;
    camera.cameraToWorld(3, 1) = 9.0f;
    g_graphicsSystem.SetCurrentCamera(&camera);
    ASSERT_TRUE(CRaceProgress::Create());
    // On the track the listener stands at the camera's x, 2 up and 3 behind
    // the start line.
    Matrix44 track;
    track(3, 0) = -5.0f;
    track(3, 1) = -2.0f;
    track(3, 2) = -3.0f;
    task.Update(1.0f / 30);
    EXPECT_TRUE(SameMatrix(GetSePlayerListener(), track));
    // From the award scene on it hears through the camera.
    g_raceProgress->SetPhase(22);
    task.Update(1.0f / 30);
    EXPECT_TRUE(SameMatrix(GetSePlayerListener(), camera.view));

    CRaceProgress::Destroy();
    task.Update(1.0f / 30);
    EXPECT_TRUE(SameMatrix(GetSePlayerListener(), camera.view));
}

}  // namespace
