/*
 * Moves character and object bodies over a sample ground mesh and checks where they come to rest.
 * Each frame a test passes the foot position and gravity to the body, which resolves them against
 * the map world and writes the new position back; the test feeds that into the next frame. The
 * fake character supplies the status that decides whether a body is updated at all. Other shapes
 * are added to the same world as moving obstacles. The map world is global and is created and
 * destroyed around each test.
 */
#include "world/HitBody.h"

#include "world/CollisionServices.h"
#include "resource/HitMath.h"
#include "world/HitShape.h"
#include "world/HitWorld.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A character as the body reads it.
class FakeCharacter final : public IHitBodyOwner
{
public:
    Vector4 GetStatusPosition() const override { return position; }
    uint16_t GetStatusFlags() const override { return flags; }
    int32_t GetHoldableState() const override { return holdable; }
    int32_t GetCarriedState() const override { return -1; }
    bool IsLinkActive() const override { return false; }
    bool HasActionScriptPlayer() const override { return true; }
    int32_t GetCurrentActionId() const override { return actionId; }
    bool IsGravityEnabled() const override { return true; }
    int32_t GetGravityHolderState() const override { return -1; }
    void* OnHitBodyAttach(bool attach) override
    {
        // Counts attaches less detaches, so 1 means attached and not yet detached.
        attachCalls += attach ? 1 : -1;
        return nullptr;
    }

    Vector4 position{0, 0, 0, 1};
    uint16_t flags = 0;
    int32_t holdable = -1;
    int32_t actionId = 0;
    int attachCalls = 0;
};

constexpr float kDt = 1.0f / 30.0f;
const Vector4 kGravity{0, -9.8f, 0, 1};
// Bit n admits group n: 0x1463 has bit 6 for the ground added in SetUp and bit 1 for the group
// most bodies here use.
constexpr int32_t kBodyMask = 0x1463;

class HitBodyTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        CMapHitWorld::Create();
        ASSERT_NE(g_mapHitWorld, nullptr);
        m_ground = Place(hmdtool::MakeSampleGround());
        // The world is given the address of m_ground, so the shape is a member and the world is
        // destroyed before it. Statics are added before Build.
        ASSERT_TRUE(g_mapHitWorld->AddStatic(&m_ground, 6, 0x1407, 0x1000002));
        ASSERT_TRUE(g_mapHitWorld->Build(8, 8));
    }

    void TearDown() override
    {
        CMapHitWorld::Destroy();
        WorldTest::TearDown();
    }

    CHitModelShape m_ground;
};

TEST_F(HitBodyTest, StandingStillIsNotUpdatedButAWarpIsOnce)
{
    FakeCharacter character;
    CHitBody body(0x2000001, &character, true, false);
    body.Init(P(5, 0, 5), 1, kBodyMask, 1, kBodyMask, 0.5f);
    Vector4 resolved = P(-1, -1, -1);
    // An idle character is skipped, and the output keeps its old value, here -1; callers must not
    // read it after false.
    EXPECT_FALSE(body.Update(P(5, 0, 5), kGravity, &resolved, kDt));
    EXPECT_EQ(resolved.x, -1.0f);
    // SetPosition forces one update even though the character is idle. The call after that is
    // skipped again.
    body.SetPosition(P(6, 0, 5));
    EXPECT_TRUE(body.Update(P(6, 0, 5), kGravity, &resolved, kDt));
    EXPECT_FALSE(body.Update(resolved, kGravity, &resolved, kDt));
}

TEST_F(HitBodyTest, WithoutTheMapWorldNothingMoves)
{
    FakeCharacter character;
    character.actionId = 1;
    CHitBody body(0x2000001, &character, true, false);
    body.Init(P(5, 0, 5), 1, kBodyMask, 1, kBodyMask, 0.5f);
    // TearDown destroys the world a second time, and the body outlives it here, so both have to
    // cope with there being none.
    CMapHitWorld::Destroy();
    Vector4 resolved;
    EXPECT_FALSE(body.MoveCharacter(P(6, 0, 5), kGravity, &resolved, kDt));
    EXPECT_FALSE(body.MoveRacer(P(6, 0, 5), kGravity, &resolved, kDt));
}

TEST_F(HitBodyTest, AFallLandsAndRests)
{
    FakeCharacter character;
    character.holdable = 3;  // released: always updated, gravity on
    CHitBody body(0x2000001, &character, true, false);
    body.Init(P(5, 10, 5), 1, kBodyMask, 1, kBodyMask, 0.5f);
    Vector4 foot = P(5, 10, 5);
    // 120 frames are 4 seconds. A free fall of 10 takes about 1.43 seconds, or 43 frames, which
    // leaves the rest to settle.
    for (int frame = 0; frame < 120; ++frame)
        ASSERT_TRUE(body.Update(foot, kGravity, &foot, kDt));
    EXPECT_TRUE(body.IsResting());
    EXPECT_NEAR(foot.y, 0.0f, 0.01f);
    EXPECT_NEAR(foot.x, 5.0f, 1e-4f);
}

TEST_F(HitBodyTest, APushedBodyDriftsBackToItsAnchor)
{
    FakeCharacter character;
    CHitBody body(0x2000001, &character, true, false);
    body.Init(P(5, 0, 5), 1, kBodyMask, 1, kBodyMask, 0.5f);
    body.Attach();
    EXPECT_EQ(character.attachCalls, 1);
    EXPECT_EQ(body.returnState, 1);
    CHitCapsule pusher;
    // Two radii of 0.5 at a distance of 0.6 overlap by 0.4. The loop moves the pusher along with
    // the foot, so the push goes on each frame.
    pusher.SetSphere(P(5.6f, 0.5f, 5), 0, 0.5f);
    ASSERT_TRUE(g_mapHitWorld->AddDynamic(&pusher, 1, kBodyMask));
    Vector4 foot = P(5, 0, 5);
    for (int frame = 0; frame < 6; ++frame) {
        ASSERT_TRUE(body.Update(foot, kGravity, &foot, kDt));
        pusher.SetSphere(P(foot.x + 0.6f, 0.5f, 5), 0, 0.5f);
    }
    EXPECT_LT(foot.x, 4.9f);
    // The pusher has to go before the return is measured, or it would still block the way back. It
    // is also a local, which the world must not keep.
    ASSERT_TRUE(g_mapHitWorld->Remove(&pusher));

    // Negative means no return seen yet; the first frame in state 3 sets it from the distance
    // still to go.
    float expected = -1.0f;
    int returning = 0;
    for (int frame = 0; frame < 120; ++frame) {
        ASSERT_TRUE(body.Update(foot, kGravity, &foot, kDt));
        if (body.returnState == 3 && expected < 0.0f) {
            float away = std::hypot(body.position.x - foot.x, body.position.z - foot.z);
            expected = away / CHitBody::kReturnSpeed;
            EXPECT_NEAR(body.returnTime, expected, 1e-4f);
        }
        if (body.returnState == 3)
            ++returning;
    }
    ASSERT_GT(expected, 0.0f);
    EXPECT_LE(body.returnTime, CHitBody::kMaxReturnTime);
    // The frames spent in state 3 have to match distance over speed to within two frames, about
    // 0.067 seconds.
    EXPECT_NEAR(returning * kDt, expected, 2 * kDt);
    EXPECT_NEAR(foot.x, 5.0f, 0.01f);
    EXPECT_NEAR(foot.z, 5.0f, 0.01f);
}

TEST_F(HitBodyTest, ARosterCatNeverSinksBelowZero)
{
    FakeCharacter character;
    character.flags = kStatusRosterCat;
    CHitBody body(0x2000001, &character, true, false);
    body.Init(P(0, 0.5f, 0), 1, kBodyMask, 1, kBodyMask, 0.5f);
    Vector4 foot = P(0, 0.5f, 0);
    for (int frame = 0; frame < 60; ++frame) {
        // The result is not checked, because a body at rest may be skipped; foot then keeps its
        // last value.
        body.Update(foot, kGravity, &foot, kDt);
        ASSERT_GE(foot.y, 0.0f);
    }
    // Exactly 0, not merely near it.
    EXPECT_EQ(foot.y, 0.0f);
    EXPECT_TRUE(body.IsResting());
}

TEST_F(HitBodyTest, TheSecondaryCapsulePushesAtHalfStrength)
{
    FakeCharacter character;
    // A character with action 0 that has not moved would be skipped, so a running action keeps
    // this one updated.
    character.actionId = 1;
    CHitBody body(0x2000001, &character, true, true);
    // The primary meets only the map; the secondary only group 2.
    body.Init(P(5, 0, 5), 1, 0x40, 3, 1 << 2, 1.0f);
    CHitCapsule other;
    other.SetSphere(P(6.5f, 1, 5), 0, 1.0f);
    ASSERT_TRUE(g_mapHitWorld->AddDynamic(&other, 2, -1));
    Vector4 foot;
    ASSERT_TRUE(body.Update(P(5, 0, 5), kGravity, &foot, kDt));
    // The spheres overlap by 1 + 1 - 1.5 = 0.5, and half of that is 0.25. The primary has to
    // follow the same shift, or the two capsules would drift apart.
    EXPECT_NEAR(foot.x, 5.0f - 0.25f, 1e-4f);
    EXPECT_NEAR(body.GetSecondary()->pointA.x, body.GetPrimary()->pointA.x, 1e-6f);
}

TEST_F(HitBodyTest, TouchedIdTakesBodiesBeforeTheMap)
{
    FakeCharacter character;
    character.actionId = 1;
    CHitBody body(0x2000001, &character, true, false);
    // The foot starts 0.1 below the ground and the crate overlaps the body by 0.2, so one update
    // meets both.
    body.Init(P(5, -0.1f, 5), 1, kBodyMask, 1, kBodyMask, 0.5f);
    CHitCapsule crate;
    crate.SetSphere(P(5.8f, 0.4f, 5), 0, 0.5f);
    crate.ownerId = 0x3000009;
    ASSERT_TRUE(g_mapHitWorld->AddDynamic(&crate, 1, kBodyMask));
    Vector4 foot;
    ASSERT_TRUE(body.Update(P(5, -0.1f, 5), kGravity, &foot, kDt));
    // The crate's id wins over the ground's 0x1000002, while the ground attribute still comes from
    // the map.
    EXPECT_EQ(body.touchedId, 0x3000009);
    EXPECT_EQ(body.groundAttribute, 12);
    EXPECT_NEAR(foot.y, 0.0f, 1e-4f);
}

TEST_F(HitBodyTest, AnObjectBodyFallsAndRests)
{
    CObjectHitBody body;
    EXPECT_EQ(body.Init(P(5, 3, 5), 1, kBodyMask, 0.5f, 0.5f), 1);
    Vector4 at = P(5, 3, 5);
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_TRUE(body.Move(at, kGravity, &at, kDt));
        // The test stores the result of Move in the body itself before the next step.
        body.SetPosition(at);
    }
    EXPECT_NEAR(at.y, 0.0f, 0.01f);
    EXPECT_EQ(body.verticalSpeed, 0.0f);
    EXPECT_EQ(body.Remove(), 1);
    // The ground is static and not in this list, so the object was its only entry.
    EXPECT_EQ(g_mapHitWorld->GetDynamicShapes().Count(), 0u);
}

}  // namespace
