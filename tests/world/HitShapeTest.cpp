/*
 * Pins down the value rules of capsules and results before any query is involved: how SetSphere
 * and Sweep derive direction, length and boxes, how the groups of two shapes admit each other, and
 * how CHitResult stores, limits and merges contacts. Sweep carries the old point A into point B,
 * so a call builds on the state left by the one before.
 */
#include "world/HitShape.h"

#include "resource/HitMath.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

namespace {

void ExpectVec(const Vector4& v, float x, float y, float z, float w = 1.0f)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
    EXPECT_FLOAT_EQ(v.w, w);
}

TEST(HitCapsuleTest, ASphereHasNoSweepAndOneBox)
{
    CHitCapsule capsule;
    EXPECT_EQ(capsule.group, 9);
    EXPECT_EQ(capsule.ownerId, -1);
    // Until the capsule is set, w is 0 here; SetSphere leaves it at 1, the default that ExpectVec
    // compares with.
    ExpectVec(capsule.direction, 0, 0, 0, 0);
    capsule.SetSphere(P(1, 2, 3), 0x40000, 0.5f);
    EXPECT_EQ(capsule.length, 0.0f);
    ExpectVec(capsule.direction, 0, 0, 0);
    EXPECT_EQ(capsule.moved, 0);
    ExpectVec(capsule.sphereMin, 0.5f, 1.5f, 2.5f);
    ExpectVec(capsule.sphereMax, 1.5f, 2.5f, 3.5f);
    ExpectVec(capsule.sweptMin, 0.5f, 1.5f, 2.5f);
    ExpectVec(capsule.sweptMax, 1.5f, 2.5f, 3.5f);
    EXPECT_FLOAT_EQ(capsule.radiusSq, 0.25f);
    EXPECT_EQ(capsule.flags, 0x40000u);
}

TEST(HitCapsuleTest, SweepingTwiceToOnePointComesToRest)
{
    CHitCapsule capsule;
    capsule.SetSphere(P(0, 0, 0), 0, 1.0f);
    capsule.Sweep(P(3, 0, 4));
    EXPECT_EQ(capsule.moved, 1);
    EXPECT_FLOAT_EQ(capsule.length, 5.0f);
    // The direction points from B to A: (3, 0, 4) / 5 = (0.6, 0, 0.8).
    ExpectVec(capsule.direction, 0.6f, 0, 0.8f);
    ExpectVec(capsule.sweptMin, -1, -1, -1);
    ExpectVec(capsule.sweptMax, 4, 1, 5);
    // The second call moves the old A into B, so both ends coincide and the capsule counts as
    // resting.
    capsule.Sweep(P(3, 0, 4));
    ExpectVec(capsule.pointB, 3, 0, 4);
    EXPECT_EQ(capsule.moved, 0);
    EXPECT_EQ(capsule.length, 0.0f);
}

TEST(HitCapsuleTest, A2DCapsuleDropsZ)
{
    CHitCapsule2D capsule;
    // Going through the base reference checks that z is still dropped when the caller knows the
    // object as a CHitCapsule.
    CHitCapsule& asCapsule = capsule;
    asCapsule.SetSphere(P(3, 4, 5), 0, 1.0f);
    ExpectVec(capsule.pointA, 3, 4, 0);
    asCapsule.Sweep(P(6, 8, 9));
    ExpectVec(capsule.pointA, 6, 8, 0);
    ExpectVec(capsule.pointB, 3, 4, 0);
}

TEST(HitCapsuleTest, AltRadiusSwapsAndReturns)
{
    CHitCapsule capsule;
    capsule.SetSphere(P(0, 0, 0), 0, 1.0f);
    capsule.altRadius = 2.0f;
    capsule.UseAltRadius();
    EXPECT_FLOAT_EQ(capsule.sphereMax.x, 2.0f);
    capsule.UseBaseRadius();
    EXPECT_FLOAT_EQ(capsule.sphereMax.x, 1.0f);
}

TEST(HitShapeTest, GroupsMustTakeEachOther)
{
    CHitCapsule a, b;
    a.group = 5;
    b.group = 6;
    EXPECT_TRUE(HitGroupsCollide(a, b));
    // One side's refusal is enough: a clears the bit of b's group 6, though b still takes a.
    a.collideMask = ~(1 << 6);
    EXPECT_FALSE(HitGroupsCollide(a, b));
    a.collideMask = -1;
    b.enableMask = 0;
    EXPECT_FALSE(HitGroupsCollide(a, b));
}

TEST(HitResultTest, AZeroPushIsNoHitWhateverTheNormal)
{
    CHitResult result;
    result.SetPush(P(0, 0, 0), P(0, 1, 0));
    EXPECT_EQ(result.hit, 0);
    ExpectVec(result.pushDir, 0, 0, 0);
    ExpectVec(result.normal, 0, 0, 0);
    // The push is normalised into pushDir, while the given normal is kept as it is, even when the
    // two differ.
    result.SetPush(P(0, 0, 2), P(1, 0, 0));
    EXPECT_EQ(result.hit, 1);
    ExpectVec(result.pushDir, 0, 0, 1);
    ExpectVec(result.normal, 1, 0, 0);
}

TEST(HitResultTest, PairsAndIdsAreDistinctAndBounded)
{
    CHitResult result;
    for (int32_t i = 0; i < 16; ++i)
        EXPECT_TRUE(result.AddPair(0, i, 12));
    EXPECT_FALSE(result.AddPair(0, 16, 12));
    EXPECT_EQ(result.pairCount, 16);
    CHitResult again;
    EXPECT_TRUE(again.AddPair(1, 2, 3));
    EXPECT_FALSE(again.AddPair(1, 2, 3));
    // A pair is a duplicate only when all three values match, so a new attribute makes a new
    // entry.
    EXPECT_TRUE(again.AddPair(1, 2, 4));
    EXPECT_EQ(again.pairCount, 2);
    EXPECT_EQ(again.GetPair(2), nullptr);
    EXPECT_EQ(again.GetPair(-1), nullptr);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_TRUE(result.AddId(100 + i));
    EXPECT_FALSE(result.AddId(200));
    EXPECT_FALSE(result.AddId(100));
    EXPECT_EQ(result.idCount, 8);
}

TEST(HitResultTest, MergeTakesTheLargestEachWayPerAxis)
{
    CHitResult result;
    result.SetPush(P(1, 0, -2), P(0, 1, 0));
    result.AddId(7);
    CHitResult other;
    other.SetPush(P(3, 0, 1), P(0, 1, 0));
    other.AddId(7);
    other.AddId(9);
    other.AddPair(0, 1, 5);
    result.Merge(other);
    // Per axis the largest positive and the largest negative push are added: x takes max(1, 3) =
    // 3, z takes 1 + -2 = -1.
    ExpectVec(result.push, 3, 0, -1);
    EXPECT_EQ(result.hit, 1);
    // The merged normal is the push direction.
    ExpectVec(result.normal, result.pushDir.x, 0, result.pushDir.z);
    EXPECT_FLOAT_EQ(HitLength(result.pushDir), 1.0f);
    EXPECT_EQ(result.idCount, 2);
    EXPECT_EQ(result.pairCount, 1);
}

}  // namespace
