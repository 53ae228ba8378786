/*
 * Drives a map camera along prepared paths and compares eye and direction with values worked out
 * from those paths. SetUp fills a path set, PlayMotion puts a path on one of two channels, and
 * Update or SnapUpdate finds the path time nearest referencePoint and places the eye from it.
 * Update smooths that time and eases in from the old view, while SnapUpdate jumps straight to the
 * result. World x and z are the path's values negated.
 */
#include "world/MapCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "world/CameraManager.h"
#include "world/CameraTestSupport.h"

namespace {

class MapCameraTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // Target along x over 30 frames (world x runs the other way), the
        // camera 5 up and 10 behind it.
        Add(0, CameraPath(30, {0, 0, 0}, {30, 0, 0}, {0, 5, 10}, {30, 5, 10}));
        Add(1, CameraPath(30, {0, 0, 20}, {30, 0, 20}, {0, 5, 30}, {30, 5, 30}));
        ani::Motion noCamera = CameraPath(30, {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0});
        // Without a field of view on this node the motion cannot serve as a camera path, so
        // PlayMotion must refuse id 2.
        noCamera.nodes[1].hasFov = false;
        Add(2, noCamera);
    }
};

TEST(MapCameraEase, CurvesRunFromTheStartToThePath)
{
    // The second argument is the ease still left, so 1 gives the start full weight and 0 gives it
    // none. A curve number such as 7 falls back to linear.
    EXPECT_EQ(MapCameraEase(3, 1.0f), 1.0f);
    EXPECT_EQ(MapCameraEase(3, 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(MapCameraEase(3, 0.5f), 0.4375f);
    EXPECT_FLOAT_EQ(MapCameraEase(1, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(MapCameraEase(2, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(MapCameraEase(7, 0.5f), 0.5f);
    EXPECT_EQ(g_mapCameraEaseCurve, 3);
}

TEST_F(MapCameraTest, ASnapStandsWhereThePathIsNearestTheReferencePoint)
{
    CMapCamera camera;
    camera.SetPathSet(m_set.get());
    ASSERT_EQ(camera.PlayMotion(0, 0), 1);
    camera.referencePoint = {-12, 0, 0, 1};
    camera.SnapUpdate(true, 0);
    // The target moves one unit a frame, so world x -12 is nearest at frame 12.
    EXPECT_NEAR(camera.GetFoundTime(0), 12.0f, 0.05f);
    EXPECT_EQ(camera.GetSmoothedTime(0), camera.GetFoundTime(0));
    EXPECT_NEAR(camera.eye.x, -12.0f, 0.05f);
    EXPECT_NEAR(camera.eye.y, 5.0f, 1e-4f);
    EXPECT_NEAR(camera.eye.z, -10.0f, 1e-4f);
    EXPECT_NEAR(camera.direction.y, -5.0f / std::sqrt(125.0f), 1e-3f);
    EXPECT_EQ(camera.GetEaseLeft(), 0.0f);
}

TEST_F(MapCameraTest, AimedAtTheReferencePointTheEyeFollowsItsOffsetFromThePathsTarget)
{
    CMapCamera camera;
    camera.SetPathSet(m_set.get());
    camera.PlayMotion(0, 0);
    camera.aimAtTarget = false;
    camera.followScaleXZ = 1.0f;
    camera.followScaleY = 0.5f;
    camera.lookHeight = 1.0f;
    // Nearest the path at x -12; the reference stands 6 off it in z and 2 up.
    camera.referencePoint = {-12, 2, 6, 1};
    camera.SnapUpdate(true, 0);
    // The reference is (0, 2, 6) off the path's target. Scaled by 0.5 in y and 1 in x and z, that
    // moves the eye from (-12, 5, -10) to (-12, 6, -4).
    EXPECT_NEAR(camera.eye.x, -12.0f, 0.05f);
    EXPECT_NEAR(camera.eye.y, 5.0f + 2.0f * 0.5f, 1e-3f);
    EXPECT_NEAR(camera.eye.z, -10.0f + 6.0f, 1e-3f);
    // It looks at the reference point raised by the look height.
    EXPECT_NEAR(camera.direction.x, 0.0f, 1e-3f);
    const float dy = 3.0f - 6.0f;
    const float dz = 6.0f - (-4.0f);
    EXPECT_NEAR(camera.direction.y, dy / std::sqrt(dy * dy + dz * dz), 1e-3f);
}

TEST_F(MapCameraTest, ANewPathEasesAndTheSameIdKeepsTheEase)
{
    CMapCamera camera;
    camera.SetPathSet(m_set.get());
    camera.PlayMotion(0, 0);
    camera.referencePoint = {-12, 0, 0, 1};
    camera.SnapUpdate(true, 0);
    const float startX = camera.eye.x;
    // Moving the reference: without snapping the time is smoothed toward it.
    camera.referencePoint = {-20, 0, 0, 1};
    camera.Update(1.0f / 30);
    EXPECT_GT(camera.GetSmoothedTime(0), 12.0f);
    EXPECT_LT(camera.GetSmoothedTime(0), camera.GetFoundTime(0));

    ASSERT_EQ(camera.PlayMotion(0, 1), 1);
    EXPECT_EQ(camera.GetEaseLeft(), 1.0f);
    camera.Update(0.5f);
    EXPECT_FLOAT_EQ(camera.GetEaseLeft(), 0.5f);
    // Asking for the path already playing succeeds without restarting the ease, so repeated
    // requests do not hold the view at its start.
    EXPECT_EQ(camera.PlayMotion(0, 1), 1);
    EXPECT_FLOAT_EQ(camera.GetEaseLeft(), 0.5f);
    // Half-way through curve 3 the start weighs 0.4375.
    const float pathZ = -30.0f;
    // Worked out, this is -30 + 20 * 0.4375 = -21.25.
    EXPECT_NEAR(camera.eye.z, pathZ + (-10.0f - pathZ) * 0.4375f, 0.05f);
    (void)startX;
    camera.SnapUpdate(true, 0);
    EXPECT_EQ(camera.GetEaseLeft(), 0.0f);
    EXPECT_NEAR(camera.eye.z, pathZ, 1e-3f);
}

TEST_F(MapCameraTest, TwoChannelsMixByDistanceAndEqualDistancesAverage)
{
    CMapCamera camera;
    camera.SetPathSet(m_set.get());
    camera.PlayMotion(0, 0);
    camera.PlayMotion(1, 1);
    camera.referencePoint = {-10, 0, -10, 1};  // 10 from both target paths
    camera.SnapUpdate(true, 0);
    // Equal distances weigh both eyes alike: (-10 + -30) / 2 = -20.
    EXPECT_NEAR(camera.eye.z, -20.0f, 1e-3f);
    EXPECT_NEAR(camera.eye.x, -10.0f, 0.05f);
}

TEST_F(MapCameraTest, BothLooksOnTheReferencePointAverageToo)
{
    // Channel 1 plays the same path: both looks sit on the reference point.
    Add(3, CameraPath(30, {0, 0, 0}, {30, 0, 0}, {0, 5, 30}, {30, 5, 30}));
    CMapCamera camera;
    camera.SetPathSet(m_set.get());
    camera.PlayMotion(0, 0);
    camera.PlayMotion(1, 3);
    camera.referencePoint = {-15, 0, 0, 1};
    camera.SnapUpdate(true, 0);
    // Both distances are 0 here, and weights taken as shares of their sum would be 0 / 0; the
    // finite check would catch that.
    EXPECT_TRUE(std::isfinite(camera.eye.x));
    EXPECT_NEAR(camera.eye.z, -20.0f, 1e-3f);
}

TEST_F(MapCameraTest, ChannelsAndIdsThatCannotPlay)
{
    CMapCamera camera;
    camera.SetPathSet(m_set.get());
    EXPECT_EQ(camera.PlayMotion(2, 0), 0);
    EXPECT_EQ(camera.PlayMotion(-1, 0), 0);
    EXPECT_EQ(camera.PlayMotion(0, 2), 0);
    // A refused id is not stored, so the channel still reads as empty.
    EXPECT_EQ(camera.GetMotionId(0), -1);
    EXPECT_EQ(camera.PlayMotion(0, 0), 1);
    // An id of -1 stops the channel, and the return value is 0 just as for a refusal.
    EXPECT_EQ(camera.PlayMotion(0, -1), 0);
    EXPECT_EQ(camera.GetMotionId(0), -1);
    // A stopped channel 0 freezes the camera.
    camera.eye = {1, 2, 3, 0};
    camera.Update(1.0f);
    EXPECT_EQ(camera.eye.x, 1.0f);
}

TEST_F(MapCameraTest, TheManagerSnapsANewMapCameraAndEnableOnceSnapsOnce)
{
    CreateCameraManager();
    CMapCamera* camera = g_cameraManager->CreateMapCamera(m_set.get(), 0, 1, 6000);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(g_cameraManager->GetActiveCamera(), camera);
    EXPECT_EQ(camera->nearZ, 1.0f);
    EXPECT_EQ(camera->GetEaseLeft(), 0.0f);
    EXPECT_EQ(g_cameraManager->PlayMapCameraMotion(0, 1), camera);
    EXPECT_EQ(camera->GetMotionId(0), 1);
    camera->EnableOnce();
    // Playing the new path started an ease, which the first EnableOnce snaps away. The second call
    // does not snap, so the ease begun by the next PlayMotion stays at 1.
    EXPECT_EQ(camera->GetEaseLeft(), 0.0f);
    camera->PlayMotion(0, 0);
    camera->EnableOnce();
    EXPECT_EQ(camera->GetEaseLeft(), 1.0f);
    DestroyCameraManager();
}

}  // namespace
