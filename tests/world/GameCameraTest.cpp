/*
 * Drives the world cameras by hand and checks the eye, basis, field of view and matrices after a
 * few calls. A camera that takes over gets the previous one in Setup and either blends from its
 * placement or cuts, so those tests build a plain camera first. Update is called with chosen
 * times, which makes the blend weight at each check predictable. Tests that read a matrix call
 * UpdateProjection first, since that is where changed fields reach it. Services set for a test are
 * global and have to be put back.
 */
#include "world/GameCamera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/memory/HeapAlloc.h"
#include "world/CameraMath.h"
#include "world/CameraTestSupport.h"
#include "world/FocusCamera.h"
#include "world/MotionCamera.h"
#include "world/OrbitCamera.h"
#include "world/QuestFieldCamera.h"
#include "world/TalkCamera.h"

namespace {

// Compares x, y and z but not w, so points and directions can share it. A failure is reported at a
// line in here, not at the caller's.
void ExpectVector(const Vector4& v, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

TEST(GameCamera, ResetGivesTheDefaultBasisAndKeepsTheOverride)
{
    CGameCamera camera;
    camera.eye = {1, 2, 3, 0};
    camera.SetDirection(1, 0, 0);
    camera.overrideActive = true;
    camera.Reset();
    ExpectVector(camera.eye, 0, 0, 0);
    ExpectVector(camera.direction, 0, 0, -1);
    ExpectVector(camera.side, 1, 0, 0);
    ExpectVector(camera.up, 0, 1, 0);
    EXPECT_EQ(camera.fieldOfView, 45.0f);
    EXPECT_TRUE(camera.overrideActive);
}

// A zero vector has no direction and NAN cannot be normalised, so both leave the last valid basis
// in place. Straight down is valid, but there the usual up vector is parallel to the view.
TEST(GameCamera, SetDirectionKeepsAnOrthonormalBasisAlsoLookingStraightDown)
{
    CGameCamera camera;
    camera.SetDirection(0, 0, 0);
    ExpectVector(camera.direction, 0, 0, -1);
    camera.SetDirection(0, -5, 0);
    ExpectVector(camera.direction, 0, -1, 0);
    // Many up vectors fit a view straight down, so length and right angles are checked rather than
    // one exact value.
    EXPECT_NEAR(cam::Length(camera.up), 1.0f, 1e-5f);
    EXPECT_NEAR(cam::Dot(camera.up, camera.direction), 0.0f, 1e-5f);
    EXPECT_NEAR(cam::Dot(camera.side, camera.direction), 0.0f, 1e-5f);
    camera.SetDirection(NAN, 0, 1);
    ExpectVector(camera.direction, 0, -1, 0);
}

TEST(GameCamera, SetPitchTiltsDownAndWrapsWholeTurns)
{
    CQuestFieldCamera camera;
    camera.SetPitch(0);
    ExpectVector(camera.direction, 0, 0, -1);
    // 370 less one whole turn is 10, so this has to match the camera pitched by 10 degrees.
    camera.SetPitch(370);
    CQuestFieldCamera ten;
    ten.SetPitch(10);
    ExpectVector(camera.direction, ten.direction.x, ten.direction.y, ten.direction.z);
    const float a = 10.0f * cam::kPi / 180.0f;
    // For 10 degrees this is about (0, -0.174, -0.985): a positive pitch lowers the view.
    ExpectVector(ten.direction, 0, -std::sin(a), -std::cos(a));
    float angles[3];
    ten.GetAngles(angles);
    // Looking along -z is a heading of pi, not 0, in these angles.
    EXPECT_NEAR(angles[1], cam::kPi, 1e-5f);
}

TEST(GameCamera, TheOverrideMovesOnlyTheMatrices)
{
    CGameCamera camera;
    camera.overrideEyeOffset = {0, 1, 0, 0};
    camera.overrideActive = true;
    camera.UpdateProjection();
    // Row 3 holds the translation, so (3, 1) is the camera's world y: eye 0 plus offset 1.
    EXPECT_NEAR(camera.cameraToWorld(3, 1), 1.0f, 1e-5f);
    ExpectVector(camera.eye, 0, 0, 0);
    camera.overrideActive = false;
    camera.UpdateProjection();
    EXPECT_NEAR(camera.cameraToWorld(3, 1), 0.0f, 1e-5f);
    // The view takes the eye to the origin and looks down -z.
    const Vector4 ahead = TransformPoint(camera.view, {0, 0, -5, 1});
    ExpectVector(ahead, 0, 0, -5);
}

TEST(FocusCamera, MovesLinearlyAndEndsAtItsPlacement)
{
    CGameCamera previous;
    previous.eye = {0, 0.8f, 10, 0};
    previous.fieldOfView = 50;
    CFocusCamera focus;
    focus.Setup(&previous, {0, 0, 0, 0});
    EXPECT_TRUE(focus.IsInTransition());
    // The weight is taken before the step's time is counted: this call still draws the start, and
    // the zero step after it shows the 0.2 spent here. Half way after 0.2 means the whole move
    // takes 0.4.
    focus.Update(0.2f);  // w 0
    focus.Update(0.0f);  // w 0.5
    // Half way between z 10 and 3.2 is 6.6, and between 50 and 32 degrees is 41. The height is 0.8
    // at both ends, so it stays.
    ExpectVector(focus.eye, 0, 0.8f, 0.5f * (10 + 3.2f));
    EXPECT_NEAR(focus.fieldOfView, 41.0f, 1e-4f);
    focus.Update(0.2f);
    // The step before used up the time but still drew the old weight; this one puts the camera
    // exactly at its end.
    focus.Update(0.1f);
    EXPECT_FALSE(focus.IsInTransition());
    ExpectVector(focus.eye, 0, 0.8f, 3.2f);
    EXPECT_EQ(focus.fieldOfView, 32.0f);
}

TEST(TalkCamera, ModesSetDistanceAndCuts)
{
    CGameCamera previous;
    previous.eye = {0, 0.8f, 20, 0};
    const Vector4 talk{0, 0, 0, 0};
    struct Case
    {
        int32_t mode;
        float distance;
        bool cuts;
    };
    for (const Case& c : {Case{0, 3.2f, false}, Case{1, 8.0f, false}, Case{2, 3.2f, true}, Case{4, 3.2f, true}}) {
        CTalkCamera camera;
        // Talkers across the view: no side offset.
        camera.Setup(&previous, talk, c.mode, {-1, 0, 0, 0}, {1, 0, 0, 0}, false);
        // The distance is measured from a point 0.8 above the talk position, not from the position
        // itself.
        EXPECT_NEAR(cam::Length(cam::Sub(camera.GetEndEye(), {0, 0.8f, 0, 0})), c.distance, 1e-4f) << c.mode;
        // One frame tells the modes apart: after a cut the eye is already at its end, otherwise
        // the blend is still running.
        camera.Update(1.0f / 30);
        if (c.cuts)
            ExpectVector(camera.eye, camera.GetEndEye().x, camera.GetEndEye().y, camera.GetEndEye().z);
        else
            EXPECT_TRUE(camera.IsInTransition()) << c.mode;
    }
}

TEST(TalkCamera, SideOffsetFromTheTalkersLineButNotFromAnotherTalkCamera)
{
    CGameCamera previous;
    previous.eye = {0, 0.8f, 20, 0};
    // Talkers along the view (dot 1): an offset of 3 to one side.
    CTalkCamera talk;
    talk.Setup(&previous, {0, 0, 0, 0}, 0, {0, 0, 10, 0}, {0, 0, 0, 0}, false);
    // The sign depends on the side chosen, so only the size is checked.
    EXPECT_EQ(std::fabs(talk.GetSideOffset()), 3.0f);
    EXPECT_GT(std::fabs(talk.GetEndEye().x), 0.1f);

    CTalkCamera second;
    // The previous camera is itself a talk camera here, so the same talkers give no offset.
    second.Setup(&talk, {0, 0, 0, 0}, 0, {0, 0, 10, 0}, {0, 0, 0, 0}, false);
    EXPECT_EQ(second.GetSideOffset(), 0.0f);
    // Phase 1: closer, slower, no offset.
    SetWorldServices({nullptr, [] { return true; }, nullptr, nullptr});
    CTalkCamera phase1;
    phase1.Setup(&previous, {0, 0, 0, 0}, 0, {0, 0, 10, 0}, {0, 0, 0, 0}, false);
    EXPECT_EQ(phase1.GetSideOffset(), 0.0f);
    // The eye ends at 2.8 instead of the 3.2 of mode 0 above.
    EXPECT_NEAR(phase1.GetEndEye().z, 2.8f, 1e-4f);
    EXPECT_EQ(phase1.GetTimeLeft(), 0.8f);
    // The services outlive the test, so they are cleared or later talk cameras would still see
    // phase 1.
    SetWorldServices({});
}

TEST(QuestFieldCamera, FollowStepGrowsWithDistance)
{
    CQuestFieldCamera camera;
    camera.SetPosition({0, 0, 0, 0});
    Vector4 point{4, 0, 0, 0};
    // At distance 4 the step is 0.3. Follow returns the step and writes the new eye back into the
    // point, so the caller's target is overwritten.
    EXPECT_NEAR(camera.Follow(&point), 0.3f, 1e-5f);
    ExpectVector(camera.eye, 0.3f, 0, 0);
    ExpectVector(point, 0.3f, 0, 0);
    // A copy, as Follow writes through its pointer. With no distance left there is no direction to
    // step along, and the eye has to stay put.
    Vector4 here = camera.eye;
    camera.Follow(&here);
    ExpectVector(camera.eye, 0.3f, 0, 0);
}

TEST(OrbitCamera, ClampsAndTurnsAboutItsFocus)
{
    COrbitCamera orbit;
    // Both values lie beyond their limits: 500 comes back as 100, and a pitch of 3 as pi / 2,
    // about 1.571.
    orbit.distance = 500;
    orbit.pitch = 3;
    orbit.Update(0);
    EXPECT_EQ(orbit.distance, 100.0f);
    EXPECT_NEAR(orbit.pitch, cam::kPi / 2, 1e-6f);
    orbit.pitch = 0;
    orbit.distance = 5;
    orbit.focus = {1, 2, 3, 0};
    orbit.UpdateProjection();
    // With pitch 0 the eye sits 5 behind the focus on z: 3 + 5 = 8. In view space the focus is
    // then 5 straight ahead.
    EXPECT_NEAR(orbit.cameraToWorld(3, 2), 8.0f, 1e-5f);
    const Vector4 focus = TransformPoint(orbit.view, {1, 2, 3, 1});
    ExpectVector(focus, 0, 0, -5);
}

class MotionCameraTest : public CameraTest
{};

TEST_F(MotionCameraTest, MotionDataIsMirroredInXAndZ)
{
    Add(0, CameraPath(30, {0, 0, 0}, {0, 0, 0}, {1, 2, 3}, {1, 2, 3}, 0.5f));
    CMotionCamera camera;
    // The fixture's smart pointer keeps the set; the camera only gets a plain pointer and is gone
    // before the fixture is.
    camera.BindMotionSet(m_set.get());
    ASSERT_TRUE(camera.PlayCameraMotion(0, false));
    EXPECT_FALSE(camera.IsMotionFinished());
    camera.Update(1.0f / 30);
    ExpectVector(camera.eye, -1, 2, -3);
    // The path gives the angle in radians: 0.5 is about 28.65 degrees, which is then divided by
    // the aspect ratio.
    EXPECT_NEAR(camera.fieldOfView, 0.5f * 180.0f / cam::kPi / camera.aspect, 1e-4f);
    // Looking at the target at the origin.
    const Vector4 expected = cam::Normalise({1, -2, 3, 0});
    // Target minus mirrored eye: (0, 0, 0) - (-1, 2, -3) = (1, -2, 3).
    ExpectVector(camera.direction, expected.x, expected.y, expected.z);
}

// Playing without a set fails and counts as finished, so code waiting for the end does not hang,
// and Update leaves the eye alone.
TEST_F(MotionCameraTest, WithoutASetItKeepsItsPlacement)
{
    CMotionCamera camera;
    camera.BindMotionSet(nullptr);
    camera.eye = {5, 5, 5, 0};
    EXPECT_FALSE(camera.PlayCameraMotion(0, false));
    EXPECT_TRUE(camera.IsMotionFinished());
    camera.Update(1.0f);
    ExpectVector(camera.eye, 5, 5, 5);
}

}  // namespace
