/*
 * Plays a swaying camera motion chosen by parameter rows and checks its fade, its distance weight
 * and the offset it gives the active camera. The fixture builds a motion set, a two-row table and
 * a registered camera, then binds a ramble camera to the set. Tests start it with Play or Hold,
 * advance it with Update and read state, weight and offsets. The parameter and camera managers are
 * global, so SetUp creates them before use and TearDown removes them in reverse.
 */
#include "world/RambleCamera.h"

#include <gtest/gtest.h>

#include "foundation/memory/HeapAlloc.h"
#include "graphics/MotionController.h"
#include "param/ParamWriter.h"
#include "resource/ParamManager.h"
#include "world/CameraManager.h"
#include "world/CameraTestSupport.h"

namespace {

// One update is 0.1 s, so row 1's 0.5 s fade-in takes five updates and its 0.25 s fade-out is
// covered by three.
constexpr float kStep = 0.1f;

class RambleCameraTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // A sway: the camera node drifts up by 1 over 30 frames.
        Add(0, CameraPath(30, {0, 0, -5}, {0, 0, -5}, {0, 0, 0}, {0, 1, 0}));
        ASSERT_TRUE(CParamManager::Create());
        CParamWriter rows;
        // Row 1: fade in 0.5 s, out 0.25 s, weight 1, no distance fade.
        rows.AddRow(1, CParamRowBuilder(28).S32(0, 0).F32(4, 0.5f).F32(8, 0.25f).F32(12, 1).Bytes());
        // Row 2: at once, faded by distance between 2 and 10, with direction.
        rows.AddRow(2, CParamRowBuilder(28).F32(12, 1).F32(16, 10).F32(20, 2).U8(24, 1).U8(25, 1).Bytes());
        // Held by the fixture so that the bytes given to AttachTable last until the parameter
        // manager is destroyed in TearDown.
        m_table = rows.Build();
        ASSERT_TRUE(GetParamManager()->AttachTable(GetHeap(kHeapGameResource), kRambleCameraParamTable, m_table.data(),
                                                   static_cast<uint32_t>(m_table.size())));
        CreateCameraManager();
        m_active = NewInHeap<CGameCamera>(kHeapGameResource);
        ASSERT_TRUE(g_cameraManager->RegisterCamera(m_active));
        m_ramble.Bind(m_set.get());
    }
    void TearDown() override
    {
        m_ramble.Release();
        DestroyCameraManager();
        CParamManager::Destroy();
        CameraTest::TearDown();
    }

    std::vector<uint8_t> m_table;
    CGameCamera* m_active = nullptr;
    CRambleCamera m_ramble;
};

TEST_F(RambleCameraTest, DistanceFadeBetweenNearAndFar)
{
    ASSERT_EQ(m_ramble.Play(2, false), 1);
    m_ramble.Update(kStep);  // fade-in of 0: full at once
    EXPECT_EQ(m_ramble.GetState(), CRambleCamera::kFull);
    struct Case
    {
        float x;
        float weight;
    };
    // The weight falls linearly from 1 at distance 2 to 0 at distance 10. At x = 6 that is (10 -
    // 6) / (10 - 2) = 0.5, and -6 gives the same because distance has no sign. Nearer than 2 it
    // stays 1, beyond 10 it stays 0. No Update runs between the cases, so GetWeight uses the
    // camera's current eye.
    for (const Case& c : {Case{6, 0.5f}, Case{-6, 0.5f}, Case{1.9f, 1}, Case{10.5f, 0}, Case{40, 0}}) {
        m_active->eye.x = c.x;
        EXPECT_FLOAT_EQ(m_ramble.GetWeight(), c.weight) << c.x;
    }
    // With the anchor moved to 6 the eye at x = 6 is inside the near distance, so the position
    // that gave 0.5 above now gives 1.
    m_ramble.SetAnchor(6);
    m_active->eye.x = 6;
    EXPECT_FLOAT_EQ(m_ramble.GetWeight(), 1.0f);
}

TEST_F(RambleCameraTest, FadesInOverItsTimeAndOutAfterStop)
{
    ASSERT_EQ(m_ramble.Play(1, false), 1);
    EXPECT_TRUE(m_ramble.IsPlaying());
    // Five steps of 0.1 reach the 0.5 s fade-in, but the float sum may land just beside 1, hence
    // the tolerance. The state is read after a sixth step, which is sure to be past the end.
    for (int i = 0; i < 5; ++i)
        m_ramble.Update(kStep);
    EXPECT_NEAR(m_ramble.GetFade(), 1.0f, 1e-5f);
    m_ramble.Update(kStep);
    EXPECT_EQ(m_ramble.GetState(), CRambleCamera::kFull);
    EXPECT_FLOAT_EQ(m_ramble.GetWeight(), 1.0f);
    EXPECT_GT(m_ramble.GetEyeOffset().y, 0.0f);
    // No direction byte: no direction offset.
    EXPECT_EQ(m_ramble.GetDirectionOffset().z, 0.0f);
    EXPECT_EQ(m_ramble.Stop(), 1);
    // The fade-out is over by the third step (0.3 s). The later steps leave room for the change to
    // idle and, one update after that, for IsPlaying to turn false and the offset to return to
    // zero.
    for (int i = 0; i < 4; ++i)
        m_ramble.Update(kStep);
    m_ramble.Update(kStep);
    EXPECT_EQ(m_ramble.GetState(), CRambleCamera::kIdle);
    m_ramble.Update(kStep);
    EXPECT_FALSE(m_ramble.IsPlaying());
    EXPECT_EQ(m_ramble.GetEyeOffset().y, 0.0f);
}

TEST_F(RambleCameraTest, StopWhenIdleAndAbsentRows)
{
    EXPECT_EQ(m_ramble.Stop(), 0);
    EXPECT_EQ(m_ramble.GetState(), CRambleCamera::kIdle);
    // An absent row is refused with 0 and leaves the row id at -1, so a failed Play does not leave
    // the camera half started.
    EXPECT_EQ(m_ramble.Play(99, false), 0);
    EXPECT_EQ(m_ramble.GetRowId(), -1);
    EXPECT_EQ(m_ramble.GetState(), CRambleCamera::kIdle);
    EXPECT_EQ(m_ramble.Hold(99), 0);
    m_ramble.Update(kStep);
    EXPECT_EQ(m_ramble.GetEyeOffset().y, 0.0f);
}

TEST_F(RambleCameraTest, PlayingTheHeldRowAgainRestartsItsMotion)
{
    ASSERT_EQ(m_ramble.Play(1, false), 1);
    for (int i = 0; i < 3; ++i)
        m_ramble.Update(kStep);
    // After three steps the fade is about 0.3 / 0.5 = 0.6. Playing the same row again rewinds the
    // motion to frame 0 but must not touch the fade, or the view would jump; hence the exact
    // comparison.
    const float fade = m_ramble.GetFade();
    EXPECT_GT(m_ramble.GetController()->GetFrame(), 5.0f);
    ASSERT_EQ(m_ramble.Play(1, false), 1);
    EXPECT_EQ(m_ramble.GetController()->GetFrame(), 0.0f);
    EXPECT_EQ(m_ramble.GetFade(), fade);
}

TEST_F(RambleCameraTest, AMissedHoldFadesOut)
{
    // Hold has to be repeated before each Update to keep the row alive. Eight held steps (0.8 s)
    // pass the 0.5 s fade-in, and the first Update without a Hold starts the fade-out.
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(m_ramble.Hold(1), 1);
        m_ramble.Update(kStep);
    }
    EXPECT_EQ(m_ramble.GetState(), CRambleCamera::kFull);
    m_ramble.Update(kStep);
    EXPECT_EQ(m_ramble.GetState(), CRambleCamera::kFadingOut);
}

TEST_F(RambleCameraTest, TheManagerLendsTheOffsetToTheActiveCamera)
{
    ASSERT_TRUE(g_cameraManager->CreateRambleCamera());
    // The manager's ramble camera is separate from the fixture's m_ramble and needs its own motion
    // set.
    g_cameraManager->GetRambleCamera()->Bind(m_set.get());
    EXPECT_EQ(g_cameraManager->PlayRambleCameraOnce(1), 1);
    for (int i = 0; i < 8; ++i)
        g_cameraManager->Update(kStep);
    EXPECT_TRUE(m_active->overrideActive);
    // The sway goes into the override fields, while the camera's own eye stays at 0, so nothing
    // has to be undone in it afterwards.
    EXPECT_GT(m_active->overrideEyeOffset.y, 0.0f);
    EXPECT_EQ(m_active->eye.y, 0.0f);
    EXPECT_EQ(g_cameraManager->StopRambleCamera(), 1);
    g_cameraManager->DestroyRambleCamera();
    // The override flag is read after one more manager Update, once the ramble camera is gone.
    g_cameraManager->Update(kStep);
    EXPECT_FALSE(m_active->overrideActive);
}

TEST_F(RambleCameraTest, WithoutMotionsNothingPlays)
{
    CRambleCamera bare;
    bare.Bind(nullptr);
    // Row 1 exists in the table, so the refusal here comes from the missing motion set and not
    // from the row.
    EXPECT_EQ(bare.Play(1, false), 0);
    EXPECT_EQ(bare.Hold(1), 0);
    bare.Update(kStep);
    EXPECT_FALSE(bare.IsPlaying());
    // No file manager, no binder: the bank stays without a set.
    CreateRambleCameraBank();
    ASSERT_NE(GetRambleCameraBank(), nullptr);
    GetRambleCameraBank()->Load();
    EXPECT_EQ(GetRambleCameraBank()->GetMotionSet(), nullptr);
    DestroyRambleCameraBank();
    EXPECT_EQ(GetRambleCameraBank(), nullptr);
}

TEST_F(RambleCameraTest, TheSampleDiscSwayPlaysFromItsRow)
{
    std::vector<uint8_t> sway, table;
    std::string warning, error;
    ASSERT_TRUE(ani::BuildFromSourceFile(LUMITARA_TEST_DATA_DIR "/../data/disc/model/ramble/a0000.ani.txt", false,
                                         &sway, &warning, &error))
        << error;
    ASSERT_TRUE(BuildParamFromFile(LUMITARA_TEST_DATA_DIR "/../data/disc/Param/Resident/RambleCamera.param.txt", &table,
                                   &error))
        << error;
    // SetUp attached its own rows under this key, so they are unloaded before the disc's table
    // takes their place.
    GetParamManager()->UnloadTable(kRambleCameraParamTable);
    ASSERT_TRUE(GetParamManager()->AttachTable(GetHeap(kHeapGameResource), kRambleCameraParamTable, table.data(),
                                               static_cast<uint32_t>(table.size())));
    CMotionSet set(GetHeap(kHeapGameResource));
    ASSERT_TRUE(set.Reserve(1));
    ASSERT_TRUE(set.AddAni(sway.data(), static_cast<int32_t>(sway.size()), "a0000.ani", false));
    CRambleCamera ramble;
    ramble.Bind(&set);
    ASSERT_EQ(ramble.Play(1, false), 1);
    for (int i = 0; i < 12; ++i)
        ramble.Update(kStep);
    EXPECT_EQ(ramble.GetState(), CRambleCamera::kFull);
    EXPECT_NE(ramble.GetEyeOffset().x, 0.0f);
    EXPECT_LT(ramble.GetDirectionOffset().z, 0.0f);
    // The set is local to this test, so the camera lets go of it while it still exists.
    ramble.Release();
}

}  // namespace
