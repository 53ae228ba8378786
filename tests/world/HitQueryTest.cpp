/*
 * Runs the narrow hit queries on hand-placed geometry and compares push, ids and pairs with depths
 * worked out by hand. The mesh tests build a small model, place it as a CHitModelShape and run a
 * CHitMeshQuery into a fresh CHitResult; the sphere tests pair two capsules in a CHitSphereQuery.
 * A capsule's point A is where the mover is now and point B where it came from. A push is the
 * offset to add to A, except under kHitStopAtFirstContact, where it is measured from B.
 */
#include "world/HitQuery.h"

#include "resource/HitMath.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(HitSubStepTest, HalfRadiusStepsCappedAt200)
{
    // Steps are half a radius long and rounded up, with at least one: 10.1 / 0.5 = 20.2 gives 21.
    // A length of 1000 would need 2000 and is held at 200, while a zero radius gives no steps.
    EXPECT_EQ(HitSubStepCount(0.0f, 1.0f, 200), 1);
    EXPECT_EQ(HitSubStepCount(10.0f, 1.0f, 200), 20);
    EXPECT_EQ(HitSubStepCount(10.1f, 1.0f, 200), 21);
    EXPECT_EQ(HitSubStepCount(1000.0f, 1.0f, 200), 200);
    EXPECT_EQ(HitSubStepCount(5.0f, 0.0f, 200), 0);
}

class HitMeshQueryTest : public WorldTest
{
protected:
    // A ground of one material at y = 0 and a wall at x = 0 facing +x.
    static hmdtool::Model Room(const char* groundMaterial)
    {
        hmdtool::Model model;
        // The attribute a query reports and judges by is the number leading the material name, so
        // "12_rock" yields 12.
        model.materials = {{groundMaterial, 0}, {"60_wall", 0}};
        model.parts.push_back(hmdtool::MakeGroundPart(1, 5, 0, 5, 0, 0));
        model.parts.push_back(hmdtool::MakeQuadPart(2, {0, 0, -5}, {0, 4, -5}, {0, 4, 5}, {0, 0, 5}, 1));
        return model;
    }

    CHitResult Query(CHitModelShape& shape, const CHitCapsule& mover)
    {
        CHitResult result;
        CHitMeshQuery(mover, &result, &shape).Run();
        return result;
    }

    static CHitCapsule Sphere(float x, float y, float z, uint32_t flags = 0, float radius = 1.0f)
    {
        CHitCapsule capsule;
        capsule.SetSphere(P(x, y, z), flags, radius);
        return capsule;
    }
};

TEST_F(HitMeshQueryTest, ASphereSunkInTheGroundIsPushedUp)
{
    CHitModelShape shape = Place(Room("12_rock"));
    shape.ownerId = 0x3000005;
    CHitResult result = Query(shape, Sphere(5, 0.5f, 0));
    EXPECT_EQ(result.hit, 1);
    EXPECT_NEAR(result.push.y, 0.5f, 1e-5f);
    EXPECT_NEAR(result.push.x, 0.0f, 1e-5f);
    EXPECT_NEAR(result.normal.y, 1.0f, 1e-5f);
    EXPECT_EQ(result.idCount, 1);
    EXPECT_EQ(result.ids[0], 0x3000005);
    ASSERT_GE(result.pairCount, 1);
    EXPECT_EQ(result.pairs[0].partId, 1);
    EXPECT_EQ(result.pairs[0].attribute, 12);
    EXPECT_EQ(result.lastAttribute, 12);
}

TEST_F(HitMeshQueryTest, TouchingAFaceAddsNoPushAndItsBackNothing)
{
    CHitModelShape shape = Place(Room("12_rock"));
    CHitResult touching = Query(shape, Sphere(5, 1.0f, 0));
    // At a distance of exactly the radius the pair is still recorded, but the push is zero, and a
    // zero push is no hit.
    EXPECT_EQ(touching.hit, 0);
    EXPECT_EQ(touching.pairCount, 1);
    // The centre is now below the one-sided ground, so the face leaves neither a pair nor an id.
    CHitResult behind = Query(shape, Sphere(5, -0.5f, 0));
    EXPECT_EQ(behind.hit, 0);
    EXPECT_EQ(behind.pairCount, 0);
    EXPECT_EQ(behind.idCount, 0);
}

TEST_F(HitMeshQueryTest, AttributesFrom50PushNeverAlongY)
{
    CHitModelShape wall = Place(Room("60_slope"));
    // The ground's push is purely along y; dropping that for attribute 60 leaves nothing, so there
    // is no hit.
    EXPECT_EQ(Query(wall, Sphere(5, 0.5f, 0)).hit, 0);
    CHitModelShape floor = Place(Room("49_floor"));
    EXPECT_NEAR(Query(floor, Sphere(5, 0.5f, 0)).push.y, 0.5f, 1e-5f);
    // The wall (60) still pushes sideways.
    // (A part flat in x adds nothing to the model box, so the sphere stays
    // low enough to meet the ground's box.)
    CHitResult side = Query(floor, Sphere(0.5f, 0.9f, 0));
    EXPECT_NEAR(side.push.x, 0.5f, 1e-5f);
}

TEST_F(HitMeshQueryTest, PushRulesPickAxes)
{
    CHitModelShape shape = Place(Room("12_rock"));
    // In the corner: the ground pushes up, the wall along +x.
    CHitResult all = Query(shape, Sphere(0.5f, 0.5f, 0));
    EXPECT_NEAR(all.push.x, 0.5f, 1e-5f);
    EXPECT_NEAR(all.push.y, 0.5f, 1e-5f);
    CHitResult up = Query(shape, Sphere(0.5f, 0.5f, 0, kHitPushUp));
    EXPECT_EQ(up.push.x, 0.0f);
    EXPECT_NEAR(up.push.y, 0.5f, 1e-5f);
    CHitResult flat = Query(shape, Sphere(0.5f, 0.5f, 0, kHitPushXZ));
    EXPECT_NEAR(flat.push.x, 0.5f, 1e-5f);
    EXPECT_EQ(flat.push.y, 0.0f);
}

TEST_F(HitMeshQueryTest, UpOnlyNeverPushesDown)
{
    hmdtool::Model ceiling;
    // Faces down at y = 2.
    ceiling.parts.push_back(hmdtool::MakeQuadPart(0, {0, 2, 0}, {4, 2, 0}, {4, 2, 4}, {0, 2, 4}, -1));
    CHitModelShape shape = Place(ceiling);
    EXPECT_NEAR(Query(shape, Sphere(2, 1.5f, 2)).push.y, -0.5f, 1e-5f);
    // The sphere overlaps the ceiling by 0.5 and its way out is down, which kHitPushUp refuses.
    EXPECT_EQ(Query(shape, Sphere(2, 1.5f, 2, kHitPushUp)).hit, 0);
}

TEST_F(HitMeshQueryTest, AFallingSphereIsStoppedOnTheGround)
{
    CHitModelShape shape = Place(Room("12_rock"));
    CHitCapsule falling;
    // The sphere falls from y 6 to 0.2. It rests at a height of its radius, so the push from A is
    // 1 - 0.2 = 0.8.
    falling.SetSegment(P(5, 0.2f, 0), P(5, 6, 0), 0, 1.0f);
    CHitResult result = Query(shape, falling);
    EXPECT_NEAR(result.push.y, 0.8f, 1e-4f);
}

TEST_F(HitMeshQueryTest, StopAtFirstContactReportsTheWayFromB)
{
    CHitModelShape shape = Place(Room("12_rock"));
    CHitCapsule falling;
    falling.SetSegment(P(5, 0, 0), P(5, 5, 0), kHitStopAtFirstContact, 1.0f);
    CHitResult result = Query(shape, falling);
    EXPECT_EQ(result.hit, 1);
    // Contact comes at centre height 1, and the push runs from B at 5: 1 - 5 = -4.
    EXPECT_NEAR(result.push.y, -4.0f, 1e-5f);
    // At rest it only reports a touch.
    CHitResult still = Query(shape, Sphere(5, 0.5f, 0, kHitStopAtFirstContact));
    // The value is 1 and not the overlap of 0.5, so under this flag a resting mover's push must
    // not be read as a depth.
    EXPECT_EQ(still.push.y, 1.0f);
}

TEST_F(HitMeshQueryTest, FilteredFacesAreSkipped)
{
    hmdtool::Model model = Room("12_rock");
    model.materials[0].flags = 0x8;
    CHitModelShape shape = Place(model);
    EXPECT_EQ(Query(shape, Sphere(5, 0.5f, 0)).hit, 0);
    EXPECT_EQ(Query(shape, Sphere(5, 0.5f, 0, kHitAllowFlag8Faces)).hit, 1);
    model.materials[0].flags = 0x4;
    CHitModelShape shared = Place(model);
    // With the skip flag set, the mover's other bits are matched against the material's: 0x4 is on
    // both sides here, so the face is ignored.
    EXPECT_EQ(Query(shared, Sphere(5, 0.5f, 0, kHitSkipSharedMaterialFlags | 0x4)).hit, 0);
    EXPECT_EQ(Query(shared, Sphere(5, 0.5f, 0)).hit, 1);
}

TEST_F(HitMeshQueryTest, TurnedAndMovedModelsCollideWhereTheyStand)
{
    hmdtool::Model model;
    model.parts.push_back(hmdtool::MakeGroundPart(0, 0, 0, 2, 0, -1));
    CHitModelShape shape = Place(model, 100, 3, 100);
    EXPECT_NEAR(Query(shape, Sphere(101, 3.5f, 99)).push.y, 0.5f, 1e-5f);
    // This point lies over the ground in model space but far from where the model stands, so a
    // test without the transform would hit.
    EXPECT_EQ(Query(shape, Sphere(1, 0.5f, 0)).hit, 0);
    // A quarter turn about y keeps the ground a ground.
    shape.transform(0, 0) = 0;
    shape.transform(0, 2) = -1;
    shape.transform(2, 0) = 1;
    shape.transform(2, 2) = 0;
    EXPECT_NEAR(Query(shape, Sphere(101, 3.5f, 99)).push.y, 0.5f, 1e-5f);
}

TEST_F(HitMeshQueryTest, ARadiusOfZeroTestsNothing)
{
    CHitModelShape shape = Place(Room("12_rock"));
    CHitResult result;
    // A marker value: finding it again after the run shows that the query did not reset or write
    // this field.
    result.lastAttribute = 77;
    CHitMeshQuery(Sphere(5, 0, 0, 0, 0.0f), &result, &shape).Run();
    EXPECT_EQ(result.pairCount, 0);
    EXPECT_EQ(result.lastAttribute, 77);
}

class HitSphereQueryTest : public WorldTest
{};

TEST_F(HitSphereQueryTest, OverlappingSpheresPushApart)
{
    CHitCapsule target;
    target.SetSphere(P(0, 0, 0), 0, 1.0f);
    target.ownerId = 0x2000001;
    CHitCapsule mover;
    mover.SetSphere(P(1.5f, 0, 0), 0, 1.0f);
    CHitResult result;
    EXPECT_TRUE(CHitSphereQuery(mover, &result, &target).Run());
    EXPECT_NEAR(result.push.x, 0.5f, 1e-5f);
    EXPECT_EQ(result.ids[0], 0x2000001);
}

TEST_F(HitSphereQueryTest, OneCentrePushesBackAlongTheMotion)
{
    CHitCapsule target;
    target.SetSphere(P(0, 0, 0), 0, 1.0f);
    CHitCapsule mover;
    // Both centres coincide and give no direction, so the way back from A to B, along -x, supplies
    // it.
    mover.SetSegment(P(0, 0, 0), P(-0.1f, 0, 0), 0, 1.0f);
    CHitResult result;
    EXPECT_TRUE(CHitSphereQuery(mover, &result, &target).Run());
    EXPECT_LT(result.push.x, 0.0f);
    CHitCapsule still;
    still.SetSphere(P(0, 0, 0), 0, 1.0f);
    CHitResult none;
    EXPECT_FALSE(CHitSphereQuery(still, &none, &target).Run());
}

TEST_F(HitSphereQueryTest, AltRadiusIsUsedOnlyForTheQuery)
{
    CHitCapsule target;
    target.SetSphere(P(0, 0, 0), 0, 0.5f);
    target.altRadius = 2.0f;
    CHitCapsule mover;
    mover.SetSphere(P(2.5f, 0, 0), kHitUseTargetAltRadius, 1.0f);
    CHitResult result;
    EXPECT_TRUE(CHitSphereQuery(mover, &result, &target).Run());
    EXPECT_NEAR(result.push.x, 0.5f, 1e-5f);
    // The query works with radii 1 + 2 = 3 against a distance of 2.5. The target's own radius must
    // be back afterwards, or later queries on the same target would see the larger one.
    EXPECT_FLOAT_EQ(target.GetRadius(), 0.5f);
}

TEST_F(HitSphereQueryTest, StartingInsideAndZeroRadiusAreSafe)
{
    CHitCapsule target;
    target.SetSphere(P(0, 0, 0), 0, 1.0f);
    CHitCapsule inside;
    inside.SetSegment(P(0.5f, 0, 0), P(0.2f, 0, 0), 0, 1.0f);
    CHitResult result;
    EXPECT_TRUE(CHitSphereQuery(inside, &result, &target).Run());
    EXPECT_GT(result.push.x, 0.0f);
    CHitCapsule point;
    // The path from -3 to 0.5 runs into the target, yet a zero radius ends the test with no
    // contact.
    point.SetSegment(P(0.5f, 0, 0), P(-3, 0, 0), 0, 0.0f);
    CHitResult none;
    EXPECT_FALSE(CHitSphereQuery(point, &none, &target).Run());
}

}  // namespace
