/*
 * Checks the view cone, facing, shape selection and unit distance rules against small hand-placed
 * poses. The fixture sets up the heaps and then an empty parameter store, and a test attaches its
 * own table, so the answers without a table or without the cone's row can be tested too. Yaws are
 * in radians while the table holds degrees, and the angles are taken in the ground plane from +z.
 */
#include "village/rules/ViewCone.h"

#include "gamedata/GameDataTestHeaps.h"
#include "gamedata/GameDataTestParams.h"

namespace {

Vector4 Point(float x, float y, float z) { return {x, y, z, 1.0f}; }

class ViewConeTest : public GameDataTestHeaps
{
protected:
    void SetUp() override
    {
        // The heaps come up before the parameter store and go down after it, so the two steps in
        // TearDown run in reverse.
        GameDataTestHeaps::SetUp();
        m_params.Create();
    }

    void TearDown() override
    {
        m_params.Destroy();
        GameDataTestHeaps::TearDown();
    }

    // A cone opening 90 degrees (45 to either side).
    void AttachCone()
    {
        CParamWriter areas;
        // Row 0 is a decoy of 10 degrees. If the code read it instead of the cone's row, the
        // target 27 degrees to the side would fall outside.
        areas.AddRow(0, CParamRowBuilder(8).F32(4, 10.0f).Bytes());
        areas.AddRow(kViewConeRow, CParamRowBuilder(8).F32(4, 90.0f).Bytes());
        m_params.Attach(kCheckAreaParamKey, areas);
    }

    GameDataTestParams m_params;
};

TEST_F(ViewConeTest, ConeAroundTheFacing)
{
    AttachCone();
    struct Case
    {
        float yaw;
        Vector4 target;
        bool inside;
    };
    const float quarter = 1.5707964f;
    const Case cases[] = {
        {0.0f, Point(0, 0, 5), true},     // straight ahead
        {0.0f, Point(1, 7, 2), true},     // height does not count
        {0.0f, Point(-1, 0, 2), true},    // 27 degrees to the side
        {0.0f, Point(2, 0, 1), false},    // 63 degrees
        {0.0f, Point(0, 0, -1), false},   // behind
        {0.0f, Point(0, 3, 0), false},    // straight above: no direction
        {quarter, Point(5, 0, 1), true},  // yaw 90 degrees faces +x
        {quarter, Point(0, 0, 5), false}, {-quarter, Point(-5, 0, -1), true},
    };
    for (const Case& c : cases) {
        const ViewPose viewer{Point(0, 0, 0), c.yaw};
        EXPECT_EQ(IsInViewCone(viewer, c.target, false), c.inside) << c.yaw << " " << c.target.x << " " << c.target.z;
        EXPECT_EQ(IsInViewCone(viewer, c.target, true), c.inside);  // the near radius is 0
    }
    // The viewer's own position moves the cone.
    EXPECT_TRUE(IsInViewCone({Point(10, 0, 10), 0.0f}, Point(10, 0, 12), false));
    // Seen from (10, 10) this target is 10 to the left and 2 ahead, about 79 degrees. Seen from
    // the origin it would be straight ahead, so a check that ignored the viewer's position would
    // fail here.
    EXPECT_FALSE(IsInViewCone({Point(10, 0, 10), 0.0f}, Point(0, 0, 12), false));
}

TEST_F(ViewConeTest, FacingAndShapes)
{
    AttachCone();
    const ViewPose viewer{Point(0, 0, 0), 0.0f};
    // Half of 90 degrees is about 0.785 radians, so a yaw difference of 0.7 passes and 0.8 does
    // not. The target's position is the same in all three lines and has no part in the result.
    EXPECT_TRUE(IsFacingWithin(viewer, {Point(9, 0, 9), 0.7f}));
    EXPECT_TRUE(IsFacingWithin(viewer, {Point(9, 0, 9), -0.7f}));
    EXPECT_FALSE(IsFacingWithin(viewer, {Point(9, 0, 9), 0.8f}));
    // Yaws are compared as they stand: 3.1 and -3.1 lie 6.2 apart.
    EXPECT_FALSE(IsFacingWithin({Point(0, 0, 0), 3.1f}, {Point(0, 0, 0), -3.1f}));

    // The first pose stands in the cone but is turned 2.0 away; the second stands 90 degrees to
    // the side but is turned by just 0.1. Each therefore passes exactly one of the two shapes,
    // which shows which rule ran.
    const ViewPose ahead{Point(0, 0, 4), 2.0f};
    const ViewPose aside{Point(4, 0, 0), 0.1f};
    EXPECT_TRUE(CheckAreaByShape(kShapeViewCone, viewer, ahead, false));
    EXPECT_FALSE(CheckAreaByShape(kShapeViewCone, viewer, aside, false));
    EXPECT_FALSE(CheckAreaByShape(kShapeFacing, viewer, ahead, false));
    EXPECT_TRUE(CheckAreaByShape(kShapeFacing, viewer, aside, false));
    // A kind that is neither shape is refused, even for the pose that the view cone accepts.
    for (const int32_t kind : {0, 2, 3, 5, -1})
        EXPECT_FALSE(CheckAreaByShape(kind, viewer, ahead, false)) << kind;
}

TEST_F(ViewConeTest, NoConeWithoutItsRow)
{
    const ViewPose viewer{Point(0, 0, 0), 0.0f};
    EXPECT_FALSE(IsInViewCone(viewer, Point(0, 0, 5), false));
    // The two yaws are equal, so a cone of zero width could still accept this. The refusal comes
    // from having no row at all.
    EXPECT_FALSE(IsFacingWithin(viewer, viewer));
    CParamWriter other;
    // Now a table is attached, and its row 0 is wide enough to accept the target, but there is no
    // falling back to it.
    other.AddRow(0, CParamRowBuilder(8).F32(4, 90.0f).Bytes());
    m_params.Attach(kCheckAreaParamKey, other);
    EXPECT_FALSE(IsInViewCone(viewer, Point(0, 0, 5), false));
}

TEST(UnitDistanceTest, Table)
{
    EXPECT_TRUE(IsWithinUnitDistance(Point(0, 0, 0), Point(0, 0, 0)));
    // Half a unit on three axes gives a distance of about 0.87.
    EXPECT_TRUE(IsWithinUnitDistance(Point(1, 2, 3), Point(1.5f, 2.5f, 3.5f)));
    EXPECT_FALSE(IsWithinUnitDistance(Point(0, 0, 0), Point(0, 1, 0)));  // exactly 1
    // Each axis differs by less than 1 but the distance is about 1.04, so a comparison axis by
    // axis would be wrong.
    EXPECT_FALSE(IsWithinUnitDistance(Point(0, 0, 0), Point(0.6f, 0.6f, 0.6f)));
}

}  // namespace
