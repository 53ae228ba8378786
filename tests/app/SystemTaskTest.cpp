#include "app/SystemTask.h"
#include "graphics/Camera.h"
#include "graphics/GraphicsSystem.h"
#include "sound/SePlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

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

}  // namespace
