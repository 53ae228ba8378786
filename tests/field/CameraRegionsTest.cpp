#include "field/CameraRegions.h"

#include "msb/MsbWriter.h"
#include "world/CameraManager.h"
#include "world/CameraTestSupport.h"
#include "world/MapCamera.h"
#include "world/MsbMap.h"

#include <string>
#include <vector>

namespace {

// Two regions of key 9: the first rides paths 0 and 1 with a blend of 0.75
// and aims at its target; the second rides path 1 alone with the other aim.
// A third region of key 4 holds too few bytes to be a camera region.
const char* const kRegions = R"(
section MODEL_PARAM_ST
model m type=0
section POINT_PARAM_ST
point near type=0 shape=1 pos=0,0,0 shapedata=2 data=s16:0,s16:1,f32:0.75,f32:0.5,f32:0.25,f32:0.125,s32:0,s32:9
point far type=0 shape=1 pos=10,0,0 shapedata=2 data=s16:1,s16:-1,f32:2,f32:0,f32:0,f32:0,s32:1,s32:9
point short type=0 shape=1 pos=20,0,0 shapedata=2 data=s16:1,s16:0,f32:2
)";

class CameraRegionsTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        Add(0, CameraPath(30, {0, 0, 0}, {30, 0, 0}, {0, 5, 10}, {30, 5, 10}));
        Add(1, CameraPath(30, {0, 0, 20}, {30, 0, 20}, {0, 5, 30}, {30, 5, 30}));
        std::string error;
        ASSERT_TRUE(msbtool::WriteFromText(kRegions, &m_image, &error)) << error;
        ASSERT_TRUE(m_map.Attach(m_image.data(), uint32_t(m_image.size())));
        CreateCameraManager();
        m_camera = g_cameraManager->CreateMapCamera(m_set.get(), -1, -1, 6000);
        ASSERT_NE(m_camera, nullptr);
        ASSERT_NE(CreateCameraRegions(&m_map), nullptr);
    }
    void TearDown() override
    {
        DestroyCameraRegions();
        DestroyCameraManager();
        CameraTest::TearDown();
    }

    std::vector<uint8_t> m_image;
    CMsbMap m_map;
    CMapCamera* m_camera = nullptr;
};

TEST_F(CameraRegionsTest, ARegionAppliesEveryFrameUntilAnEventMarksItEntered)
{
    EXPECT_EQ(g_cameraRegions->GetCount(), 3);
    g_cameraRegions->Update({0, 0, 0, 1});
    EXPECT_EQ(m_camera->GetMotionId(0), 0);
    EXPECT_EQ(m_camera->GetMotionId(1), 1);
    EXPECT_EQ(m_camera->easeDuration, 0.75f);
    EXPECT_EQ(m_camera->lookHeight, 0.5f);
    EXPECT_EQ(m_camera->followScaleXZ, 0.25f);
    EXPECT_EQ(m_camera->followScaleY, 0.125f);
    EXPECT_TRUE(m_camera->aimAtTarget);
    // Standing on, the region is applied again.
    m_camera->lookHeight = 3.0f;
    g_cameraRegions->Update({0.5f, 0, 0, 1});
    EXPECT_EQ(m_camera->lookHeight, 0.5f);
    // Marked, it stands aside while the player stays.
    g_cameraRegions->SetEntered(9, 1);
    EXPECT_EQ(g_cameraRegions->GetEntered(0), 1);
    EXPECT_EQ(g_cameraRegions->GetEntered(1), 0);
    m_camera->lookHeight = 3.0f;
    g_cameraRegions->Update({0, 0, 0, 1});
    EXPECT_EQ(m_camera->lookHeight, 3.0f);
    // The second region of the key still applies with its own aim.
    g_cameraRegions->Update({10, 0, 0, 1});
    EXPECT_EQ(m_camera->GetMotionId(0), 1);
    EXPECT_EQ(m_camera->GetMotionId(1), -1);
    EXPECT_FALSE(m_camera->aimAtTarget);
}

TEST_F(CameraRegionsTest, PlayingByKeyTakesTheFirstRegionWithoutItsBlend)
{
    g_cameraRegions->SetEntered(9, 1);
    g_cameraRegions->PlayByKey(9);
    EXPECT_EQ(m_camera->GetMotionId(0), 0);
    EXPECT_EQ(m_camera->easeDuration, 0.0f);
    EXPECT_EQ(m_camera->lookHeight, 0.5f);
}

TEST_F(CameraRegionsTest, OutsideEveryRegionOrInAShortOneNothingChanges)
{
    for (const Vector4& at : {Vector4{5, 0, 0, 1}, Vector4{20, 0, 0, 1}}) {
        g_cameraRegions->Update(at);
        EXPECT_EQ(m_camera->GetMotionId(0), -1);
        EXPECT_EQ(m_camera->easeDuration, 1.0f);
    }
    g_cameraRegions->PlayByKey(4);
    EXPECT_EQ(m_camera->GetMotionId(0), -1);
    // Without camera regions a map sets up an empty list.
    CCameraRegions none;
    none.Setup(nullptr);
    EXPECT_EQ(none.GetCount(), 0);
    none.Update({0, 0, 0, 1});
    none.SetEntered(9, 1);
}

}  // namespace
