#include "field/FieldSpots.h"

#include "app/flow/SceneRequests.h"
#include "field/TalkWorld.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "msb/MsbWriter.h"
#include "village/FacilityStates.h"
#include "world/MsbFacing.h"
#include "world/MsbMap.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kCircle = 0x10;
constexpr uint32_t kSquare = 0x80;
constexpr float kPi = 3.1415927f;

// The cast placement (a type-1 point holding a cast id) over the exit to map
// 301 at the origin; counter 2 (type 15, a box facing +z, must face; open
// from facility level 3) at z 10.
const char* const kRegions = R"(
section MODEL_PARAM_ST
model m type=0
section POINT_PARAM_ST
point cast type=1 shape=1 pos=0,0,0 shapedata=8 data=s32:0
point exit type=1 shape=1 pos=0,0,0 shapedata=1 data=s32:301,s32:301001,s32:-1,s32:4
point counter type=15 shape=4 pos=0,0,10 rot=0,180,0 shapedata=4,2 data=u8:2,u8:1,u8:0,u8:0
)";

struct CounterCall
{
    int32_t counter = -1;
    float position[3] = {};
};
CounterCall g_call;

class FieldSpotsTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        std::string farm = "size 96\n";
        for (int32_t type = 0; type < 10; ++type)
            farm += "row " + std::to_string(type) + "\nu8 0 1 2 3 4 5 6 6\nu8 40 1\ns16 16 -1 -1 -1 -1\n";
        CParamWriter writer;
        std::string error;
        ASSERT_TRUE(BuildParamFromSource(farm, "farm", &writer, &error)) << error;
        m_params.Attach(66, writer);
        Boot();
        ASSERT_NE(CreateFacilityStates(), nullptr);
        ASSERT_TRUE(msbtool::WriteFromText(kRegions, &m_image, &error)) << error;
        ASSERT_TRUE(m_map.Attach(m_image.data(), uint32_t(m_image.size())));
        g_sceneRequests.Reset();
        g_call = {};
        SetCounterActivityHook([](int32_t counter, const float position[3], const float*) {
            g_call.counter = counter;
            std::copy(position, position + 3, g_call.position);
        });
    }

    void TearDown() override
    {
        SetCounterActivityHook(nullptr);
        g_sceneRequests.Reset();
        DestroyFacilityStates();
        VillageTestFixture::TearDown();
    }

    static CFieldCharacterView At(float x, float z, float heading)
    {
        CFieldCharacterView player;
        player.position[0] = x;
        player.position[2] = z;
        player.heading = heading;
        return player;
    }

    CFacilityKind& Bait() { return *Village().GetFacility(4); }

    std::vector<uint8_t> m_image;
    CMsbMap m_map;
};

TEST_F(FieldSpotsTest, AnExitTakesThePlayerToItsMapWhileACastPlacementIsPassedOver)
{
    EXPECT_EQ(TryExit(&m_map, At(0.5f, 0.0f, 0.0f), 0), -1);
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, SceneRequests::kNone);
    EXPECT_EQ(TryExit(&m_map, At(0.5f, 0.0f, 0.0f), kCircle), 301);
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, 301);
    EXPECT_EQ(g_sceneRequests.entryPoint, 301001);
    // Inside the cast placement alone nothing is an exit.
    g_sceneRequests.Reset();
    EXPECT_EQ(TryExit(&m_map, At(5.0f, 0.0f, 0.0f), kCircle), -1);
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, SceneRequests::kNone);
}

TEST_F(FieldSpotsTest, ACounterFacedWithBaitStartsItsActivityAndMarksTheFacilityUsed)
{
    // Counter 2 opens at facility level 3.
    Bait().SetLevel(3);
    Bait().CommitLevel();
    Bait().SetLooseUnits(3);
    // Facing away from the counter's heading the must-face flag refuses it.
    EXPECT_FALSE(TrySpots(&m_map, At(0.0f, 10.0f, kPi), kSquare));
    EXPECT_EQ(g_call.counter, -1);
    EXPECT_TRUE(TrySpots(&m_map, At(0.0f, 10.0f, 0.0f), kSquare));
    EXPECT_EQ(g_call.counter, 2);
    EXPECT_EQ(g_call.position[2], 10.0f);
    EXPECT_TRUE(Bait().IsUsed());
    EXPECT_EQ(Bait().GetTotalUnits(), 3);
}

TEST_F(FieldSpotsTest, ACounterWithoutBaitOrBelowItsLevelStartsNothing)
{
    struct Case
    {
        int32_t level;
        int32_t units;
        bool answered;  // the square is taken (the no-bait talk)
    };
    for (const Case c : {Case{3, 0, true}, Case{2, 3, false}}) {
        Bait().SetLevel(c.level);
        Bait().CommitLevel();
        Bait().SetLooseUnits(c.units);
        g_call = {};
        EXPECT_EQ(TrySpots(&m_map, At(0.0f, 10.0f, 0.0f), kSquare), c.answered) << c.level;
        EXPECT_EQ(g_call.counter, -1);
        EXPECT_FALSE(Bait().IsUsed());
    }
}

TEST(MsbFacingTest, ABoxIsFacedAlongItsHeadingACircleTowardItsCentre)
{
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(msbtool::WriteFromText(R"(
section POINT_PARAM_ST
point box type=15 shape=4 pos=0,0,0 rot=0,180,0 shapedata=2,2
point circle type=15 shape=1 pos=0,0,5 shapedata=2
point sphere type=15 shape=2 pos=0,0,0 shapedata=2
)",
                                       &image, &error))
        << error;
    CMsbMap map;
    ASSERT_TRUE(map.Attach(image.data(), uint32_t(image.size())));
    const MsbPointEntry box = map.GetPointOfType(15, 0);
    const MsbPointEntry circle = map.GetPointOfType(15, 1);
    const MsbPointEntry sphere = map.GetPointOfType(15, 2);
    const Vector4 origin{0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_TRUE(MsbFacesRegion(box, origin, 0.3f, 0));
    EXPECT_FALSE(MsbFacesRegion(box, origin, kPi, 0));
    EXPECT_TRUE(MsbFacesRegion(circle, origin, 0.0f, 0));
    EXPECT_FALSE(MsbFacesRegion(circle, origin, kPi, 0));
    EXPECT_TRUE(MsbFacesRegion(circle, origin, kPi, 1));
    EXPECT_FALSE(MsbFacesRegion(sphere, origin, 0.0f, 0));
}

}  // namespace
