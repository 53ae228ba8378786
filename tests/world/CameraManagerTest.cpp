/*
 * Exercises how cameras are registered, stacked, blended, removed and deleted, and how a target
 * handle reaches the stage's camera control. Activating a camera pushes it on a stack whose top is
 * the graphics system's current camera, and a change of top either blends or cuts. An activation
 * that fails leaves no current camera. Removing a camera takes it out of the registry and the
 * stack at once, while its deletion waits for FlushDeletedCameras.
 */
#include "world/CameraManager.h"

#include <gtest/gtest.h>

#include "foundation/memory/HeapAlloc.h"
#include "graphics/GraphicsSystem.h"
#include "world/CameraTestSupport.h"
#include "world/FocusCamera.h"
#include "world/MotionCamera.h"
#include "world/RambleCamera.h"
#include "world/Stage.h"
#include "world/StageCast.h"

namespace {

class CameraManagerTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        CreateCameraManager();
        // A fatal check, since Manager() dereferences this pointer in the tests.
        ASSERT_NE(g_cameraManager, nullptr);
    }
    void TearDown() override
    {
        DestroyCameraManager();
        // The graphics system must not keep a pointer to a camera once the manager that held it
        // has been destroyed.
        EXPECT_EQ(g_graphicsSystem.GetCurrentCamera(), nullptr);
        CameraTest::TearDown();
    }

    CCameraManager& Manager() { return *g_cameraManager; }

    // A plain kind-0 camera, registered.
    CGameCamera* Plain()
    {
        // A successful registration hands the camera to the manager, which deletes it later. A
        // refused camera stays with the caller, as with the ninth one further down.
        CGameCamera* camera = NewInHeap<CGameCamera>(kHeapGameResource);
        EXPECT_TRUE(Manager().RegisterCamera(camera));
        return camera;
    }
};

TEST_F(CameraManagerTest, TheFirstCameraRegisteredBecomesActiveAndCurrent)
{
    EXPECT_EQ(Manager().GetActiveCamera(), nullptr);
    CGameCamera* first = Plain();
    CGameCamera* second = Plain();
    EXPECT_EQ(Manager().GetActiveCamera(), first);
    EXPECT_EQ(g_graphicsSystem.GetCurrentCamera(), first);
    // Registering the second camera did not push it: the stack holds just the first until
    // ActivateCamera is called.
    EXPECT_EQ(Manager().GetStackCount(), 1);
    EXPECT_TRUE(Manager().HasCameraOfKind(kCameraKindGame));
    EXPECT_EQ(Manager().ActivateCamera(second), second);
    EXPECT_EQ(Manager().GetBlendSource(), first);
    // The blend time is the time left, so right after the switch it stands at the full 0.6
    // seconds.
    EXPECT_FLOAT_EQ(Manager().GetBlendTime(), 0.6f);
}

TEST_F(CameraManagerTest, PopWithOneCameraLeavesItActive)
{
    CGameCamera* only = Plain();
    // PopCamera returns the camera that is active afterwards. The last entry is not taken off, so
    // this is the same camera and no blend starts.
    EXPECT_EQ(Manager().PopCamera(), only);
    EXPECT_EQ(Manager().GetActiveCamera(), only);
    EXPECT_EQ(Manager().GetBlendSource(), nullptr);
    EXPECT_EQ(Manager().GetStackCount(), 1);
}

TEST_F(CameraManagerTest, ActivatingTheKindOnTopPushesNothingButALowerOneIsPushedAgain)
{
    CGameCamera* plain = Plain();
    CGameCamera* focus = Manager().CreateFocusCamera(1, 100);
    ASSERT_NE(focus, nullptr);
    // A second focus camera is refused while one exists.
    EXPECT_EQ(Manager().CreateFocusCamera(1, 100), nullptr);
    EXPECT_EQ(Manager().ActivateCameraKind(kCameraKindGame), plain);
    EXPECT_EQ(Manager().GetStackCount(), 1);
    Manager().ActivateCamera(focus);
    EXPECT_EQ(Manager().ActivateCameraKind(kCameraKindGame), plain);
    // The stack is now plain, focus, plain. Asking for a kind that lies lower down adds a new
    // entry and does not unwind to the old one.
    EXPECT_EQ(Manager().GetStackCount(), 3);
    // No talk camera was created, so the request fails and also clears the current camera, though
    // the stack still has entries.
    EXPECT_EQ(Manager().ActivateCameraKind(kCameraKindTalk), nullptr);
    EXPECT_EQ(g_graphicsSystem.GetCurrentCamera(), nullptr);
}

TEST_F(CameraManagerTest, RemovingACameraStackedTwiceKeepsTheOthersInOrder)
{
    CGameCamera* a = Plain();
    CGameCamera* b = Manager().CreateTalkCamera(1, 100);
    CGameCamera* c = Manager().CreateSceneCamera(1, 100);
    Manager().ActivateCamera(b);
    Manager().ActivateCamera(c);
    Manager().ActivateCamera(b);
    Manager().ActivateCamera(a);
    // Stack a b c b a: removing b leaves a c a.
    EXPECT_EQ(Manager().RemoveCamera(b), nullptr);
    EXPECT_EQ(Manager().GetStackCount(), 3);
    EXPECT_FALSE(Manager().HasCameraOfKind(kCameraKindTalk));
    // The pops walk the remaining a c a from the top: first c comes up, then the a at the bottom.
    EXPECT_EQ(Manager().PopCamera(), c);
    EXPECT_EQ(Manager().PopCamera(), a);
    // The flush deletes b for good, after which another talk camera can be created.
    Manager().FlushDeletedCameras();
    EXPECT_EQ(Manager().CreateTalkCamera(1, 100) != nullptr, true);
}

TEST_F(CameraManagerTest, CutsToAndFromCamerasThatRunTheirOwnTransition)
{
    CGameCamera* plain = Plain();
    CGameCamera* scene = Manager().CreateSceneCamera(1, 100);
    CGameCamera* talk = Manager().CreateTalkCamera(1, 100);
    CGameCamera* focus = Manager().CreateFocusCamera(1, 100);
    for (CGameCamera* cut : {scene, talk, focus}) {
        // Switching to any of these three cuts, whatever was active before.
        Manager().ActivateCamera(cut);
        EXPECT_EQ(Manager().GetBlendTime(), 0.0f) << cut->GetKind();
    }
    // The scene camera also cuts on the way out, while leaving the talk camera for a plain one
    // starts the usual 0.6 second blend.
    Manager().ActivateCamera(scene);
    Manager().ActivateCamera(plain);
    EXPECT_EQ(Manager().GetBlendTime(), 0.0f);
    Manager().ActivateCamera(talk);
    Manager().ActivateCamera(plain);
    EXPECT_FLOAT_EQ(Manager().GetBlendTime(), 0.6f);
}

TEST_F(CameraManagerTest, BlendWeightEasesOut)
{
    // The argument is the time left, and the values fit 1 - (t / 0.6)^2: at 0.3 the ratio is 0.5
    // and the weight 1 - 0.25 = 0.75.
    EXPECT_NEAR(CCameraManager::BlendWeight(0.6f), 0.0f, 1e-6f);
    EXPECT_NEAR(CCameraManager::BlendWeight(0.3f), 0.75f, 1e-6f);
    EXPECT_EQ(CCameraManager::BlendWeight(0.0f), 1.0f);

    CGameCamera* from = Plain();
    CGameCamera* to = Plain();
    from->eye = {0, 0, 0, 0};
    to->eye = {10, 0, 0, 0};
    Manager().ActivateCamera(to);
    // The weight is taken before the time is counted down, so the first update still shows the
    // source camera's eye.
    Manager().Update(0.3f);  // weight 0 this frame
    EXPECT_NEAR(to->eye.x, 0.0f, 1e-5f);
    // The blend writes its result into the active camera's own eye. Without setting it back, the
    // next step would blend from 0 to 0.
    to->eye = {10, 0, 0, 0};
    Manager().Update(0.3f);  // weight 0.75
    EXPECT_NEAR(to->eye.x, 7.5f, 1e-4f);
}

TEST_F(CameraManagerTest, TheHoldMaskFreezesCamerasBlendAndRamble)
{
    Plain();
    auto* focus = static_cast<CFocusCamera*>(Manager().CreateFocusCamera(1, 100));
    Plain()->eye = {4, 0, 0, 0};
    ASSERT_TRUE(Manager().CreateRambleCamera());
    Manager().ActivateFocusCamera({0, 0, 10, 0});
    ASSERT_TRUE(focus->IsInTransition());
    const Vector4 eye = focus->eye;
    // The first service supplies the hold mask. With it returning 1, the three seconds of updates
    // below must not advance the transition or move the eye.
    SetWorldServices({[] { return 1u; }, nullptr, nullptr, nullptr});
    for (int i = 0; i < 30; ++i)
        Manager().Update(0.1f);
    EXPECT_TRUE(focus->IsInTransition());
    EXPECT_EQ(focus->eye.z, eye.z);
    SetWorldServices({});
    // With the mask gone, one second is enough for the transition to end.
    for (int i = 0; i < 10; ++i)
        Manager().Update(0.1f);
    EXPECT_FALSE(focus->IsInTransition());
    Manager().DestroyRambleCamera();
}

TEST_F(CameraManagerTest, ActivateMotionCameraIgnoresItsIndex)
{
    // Both ends of each path are equal, so the camera stands still and its eye can be compared
    // with one fixed value.
    Add(0, CameraPath(30, {0, 0, 0}, {0, 0, 0}, {1, 2, 3}, {1, 2, 3}));
    Plain();
    CMotionCamera* motion = Manager().CreateMotionCamera(3, m_set.get(), 0, 1, 100);
    ASSERT_NE(motion, nullptr);
    EXPECT_EQ(Manager().GetMotionSlot(3), motion);
    // Slot 3 is taken, and in the next line index 8 is out of range; both give null.
    EXPECT_EQ(Manager().CreateMotionCamera(3, m_set.get(), 0, 1, 100), nullptr);
    EXPECT_EQ(Manager().CreateMotionCamera(8, m_set.get(), 0, 1, 100), nullptr);
    // Slot 7 was not filled, yet the camera made in slot 3 is the one activated.
    EXPECT_EQ(Manager().ActivateMotionCamera(7, 0, false), motion);
    // The motion has its eye at x = 1 and the camera reports -1: x is mirrored on the way into the
    // world.
    EXPECT_NEAR(motion->eye.x, -1.0f, 1e-5f);
    EXPECT_TRUE(Manager().IsMotionCameraPlaying());
    Manager().RemoveCamera(motion);
    EXPECT_EQ(Manager().GetMotionSlot(3), nullptr);
}

TEST_F(CameraManagerTest, AnActivationThatCannotBePushedFails)
{
    CGameCamera* a = Plain();
    CGameCamera* b = Plain();
    // Registering a already put one entry on the stack, so the loop starts at 1. It alternates the
    // cameras because activating the one on top would push nothing. The last one pushed is b, so
    // activating a below needs a real push.
    for (int i = 1; i < CCameraManager::kCapacity; ++i)
        Manager().ActivateCamera(i % 2 == 0 ? a : b);
    ASSERT_EQ(Manager().GetStackCount(), CCameraManager::kCapacity);
    EXPECT_EQ(Manager().ActivateCamera(a), nullptr);
    EXPECT_EQ(g_graphicsSystem.GetCurrentCamera(), nullptr);
    // This camera was not registered and lives on the test's stack, so the manager must neither
    // activate it nor take it over.
    CGameCamera stray;
    EXPECT_EQ(Manager().ActivateCamera(&stray), nullptr);
}

TEST_F(CameraManagerTest, EveryRemovedCameraIsDeletedEvenPastEightBetweenFlushes)
{
    // Twelve cameras pass through a registry of eight without a flush, so a slot must be given
    // back at removal and not at deletion.
    for (int i = 0; i < 12; ++i) {
        CGameCamera* camera = Plain();
        Manager().RemoveCamera(camera);
    }
    EXPECT_EQ(Manager().GetActiveCamera(), nullptr);
    Manager().FlushDeletedCameras();
    // Eight slots are free again; a leak would show under the sanitizer.
    for (int i = 0; i < CCameraManager::kCapacity; ++i)
        Plain();
    // With all slots taken the registration fails, and the test has to delete the camera itself.
    CGameCamera* ninth = NewInHeap<CGameCamera>(kHeapGameResource);
    EXPECT_FALSE(Manager().RegisterCamera(ninth));
    DeleteInHeap(ninth);
}

// Handles 1..3 resolve to characters with status flags 0, 4 and 4 | 8.
bool FindCharacter(uint32_t handle, StageCharacter* out)
{
    static constexpr uint16_t kFlags[] = {0, 0x4, 0x4 | 0x8};
    if (handle < 1 || handle > 3)
        return false;
    *out = StageCharacter{};
    out->handle = handle;
    out->flags = kFlags[handle - 1];
    return true;
}

TEST_F(CameraManagerTest, ACameraTargetReachesTheStagesControlUnlessItIsAFlaggedCopy)
{
    StageCastServices cast;
    cast.find = FindCharacter;
    SetStageCastServices(cast);
    // Without a stage nothing is kept.
    EXPECT_EQ(SetGameCameraTargetObject(1), 0);
    // The handle passed before this point must not turn up later; the count of 2 below covers that
    // as well.
    CStage::Create();
    ASSERT_NE(CStage::Get(), nullptr);
    const CGameCameraControl& control = CStage::Get()->GetCameraControl();
    // Each call returns 0 whether or not the target is kept, so the queue has to be read. Handle 3
    // is refused for having both flags, handle 9 because it is not found; handle 2 with 0x4 alone
    // is kept.
    for (const int32_t handle : {1, 2, 3, 9})
        EXPECT_EQ(SetGameCameraTargetObject(handle), 0);
    ASSERT_EQ(control.GetTargetCount(), 2);
    EXPECT_EQ(control.GetTargetAt(0), 1u);
    EXPECT_EQ(control.GetTargetAt(1), 2u);
    CStage::Destroy();
    SetStageCastServices({});
}

}  // namespace
