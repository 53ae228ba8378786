/*
 * Exercises two collision worlds from filing to query. In the map world, shapes go into static or
 * dynamic lists and Build makes the quadtrees; from then on adding, relocating and removing keep
 * the lists, the nodes and their HasShapes flags in step, and TestShape and TestDynamic find
 * nothing before that Build. The quest tests use CHitWorld, which they query without a Build step,
 * with stub handlers for areas and characters. Tests without a fixture check the touch and
 * distance functions alone.
 */
#include "world/HitWorld.h"

#include "world/CollisionServices.h"
#include "resource/HitMath.h"
#include "world/HitShape.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Depth of the node that lists the shape (0 the root), -1 when none does.
int32_t DepthOf(const CHitQuadNode* node, const CHitShape* shape, int32_t depth = 0)
{
    if (node == nullptr)
        return -1;
    for (uint32_t i = 0; i < node->GetShapeCount(); ++i)
        if (node->GetShape(i) == shape)
            return depth;
    for (int32_t c = 0; c < 4; ++c) {
        int32_t found = DepthOf(node->GetChild(c), shape, depth + 1);
        if (found >= 0)
            return found;
    }
    return -1;
}

bool AnyHasShapes(const CHitQuadNode* node)
{
    if (node == nullptr)
        return false;
    if (node->HasShapes())
        return true;
    for (int32_t c = 0; c < 4; ++c)
        if (AnyHasShapes(node->GetChild(c)))
            return true;
    return false;
}

class HitWorldTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        CMapHitWorld::Create();
        ASSERT_NE(g_mapHitWorld, nullptr);
        // Two corner posts make the trees' bounds -101 .. 101.
        m_posts[0].SetSphere(P(-100, 0, -100), 0, 1.0f);
        m_posts[1].SetSphere(P(100, 0, 100), 0, 1.0f);
        for (CHitCapsule& post : m_posts)
            ASSERT_TRUE(g_mapHitWorld->AddStatic(&post, 6, 0x1407, -1));
    }

    void TearDown() override
    {
        CMapHitWorld::Destroy();
        CHitWorld::Destroy();
        WorldTest::TearDown();
    }

    // The world keeps shapes by address, so the posts are members and not locals of SetUp.
    CHitCapsule m_posts[2];
};

TEST_F(HitWorldTest, SmallShapesDescendEvenAcrossTheMiddle)
{
    CHitCapsule across;
    across.SetSphere(P(0, 0, 0.5f), 0, 1.0f);
    CHitCapsule corner;
    corner.SetSphere(P(-90, 0, -90), 0, 1.0f);
    ASSERT_TRUE(g_mapHitWorld->AddStatic(&across, 6, 0x1407, -1));
    ASSERT_TRUE(g_mapHitWorld->AddStatic(&corner, 6, 0x1407, -1));
    ASSERT_TRUE(g_mapHitWorld->Build(8, 8));
    // Eight cells a side take three halvings, so the deepest level is 3. Cells are 202 / 8 = 25.25
    // wide, and a sphere 2 across gets down there even when it lies over the middle line.
    EXPECT_EQ(DepthOf(g_mapHitWorld->GetStaticTree(), &across), 3);
    EXPECT_EQ(DepthOf(g_mapHitWorld->GetStaticTree(), &corner), 3);
    CHitCapsule wide;
    wide.SetSphere(P(0, 0, 0), 0, 30.0f);
    ASSERT_TRUE(g_mapHitWorld->AddStatic(&wide, 6, 0x1407, -1));
    // Added after Build, the shape is filed at once; at 60 across it lies over the middle and
    // stays in the root.
    EXPECT_EQ(DepthOf(g_mapHitWorld->GetStaticTree(), &wide), 0);
}

TEST_F(HitWorldTest, AShapeOutsideTheRootIsFiledThereAndFound)
{
    ASSERT_TRUE(g_mapHitWorld->Build(8, 8));
    CHitCapsule outside;
    outside.SetSphere(P(130, 0, 0), 0, 20.0f);
    outside.ownerId = 0x1000002;
    ASSERT_TRUE(g_mapHitWorld->AddStatic(&outside, 6, 0x1407, 0x1000002));
    // The sphere covers x 110..150 while the root ends at 101, so the root's own list takes it.
    EXPECT_EQ(DepthOf(g_mapHitWorld->GetStaticTree(), &outside), 0);
    CHitCapsule mover;
    mover.SetSphere(P(110.5f, 0, 0), 0, 1.0f);
    mover.group = 1;
    CHitResult result;
    // The mover is outside the root's box too, so the query must reach the root's list regardless
    // of that box. The centres are 19.5 apart against radii of 21 in sum, which gives a push along
    // -x.
    EXPECT_TRUE(g_mapHitWorld->TestShape(&mover, &result));
    EXPECT_LT(result.push.x, 0.0f);
    EXPECT_EQ(result.ids[0], 0x1000002);
}

TEST_F(HitWorldTest, QueriesBeforeBuildLeaveTheResultAlone)
{
    CHitCapsule mover;
    mover.SetSphere(P(-100, 0, -100), 0, 1.0f);
    CHitResult result;
    result.lastAttribute = 5;
    // Without the trees both calls return before writing to the result, so the caller's earlier
    // values survive.
    EXPECT_FALSE(g_mapHitWorld->TestShape(&mover, &result));
    EXPECT_FALSE(g_mapHitWorld->TestDynamic(&mover, &result));
    EXPECT_EQ(result.lastAttribute, 5);
}

TEST_F(HitWorldTest, RelocateRefilesMovedShapesOnce)
{
    ASSERT_TRUE(g_mapHitWorld->Build(8, 8));
    CHitCapsule body;
    body.SetSphere(P(-50, 0, -50), 0, 1.0f);
    ASSERT_TRUE(g_mapHitWorld->AddDynamic(&body, 1, -1));
    CHitQuadNode* tree = g_mapHitWorld->GetDynamicTree();
    ASSERT_EQ(DepthOf(tree, &body), 3);
    // Counted from child 0 instead of the root, so depth 3 reads as 2. Child 0 holds the low x and
    // z quarter, child 3 the high one.
    EXPECT_EQ(DepthOf(tree->GetChild(0), &body), 2);
    // SetStart leaves a moved mark; Relocate refiles the shape by its new place and then clears
    // the mark.
    body.SetStart(P(50, 0, 50));
    EXPECT_TRUE(body.IsMoved());
    g_mapHitWorld->Relocate(&body);
    EXPECT_FALSE(body.IsMoved());
    EXPECT_EQ(DepthOf(tree->GetChild(0), &body), -1);
    EXPECT_EQ(DepthOf(tree->GetChild(3), &body), 2);
    EXPECT_FALSE(tree->GetChild(0)->HasShapes());
    g_mapHitWorld->Relocate(&body);
    EXPECT_EQ(DepthOf(tree->GetChild(3), &body), 2);
}

TEST_F(HitWorldTest, RemovingTheLastShapeClearsTheFlagsUpward)
{
    ASSERT_TRUE(g_mapHitWorld->Build(8, 8));
    CHitCapsule body;
    body.SetSphere(P(-50, 0, -50), 0, 1.0f);
    ASSERT_TRUE(g_mapHitWorld->AddDynamic(&body, 1, -1));
    // The body is listed three levels down, so a node's flag stands for its whole subtree.
    EXPECT_TRUE(g_mapHitWorld->GetDynamicTree()->HasShapes());
    EXPECT_TRUE(g_mapHitWorld->Remove(&body));
    EXPECT_FALSE(AnyHasShapes(g_mapHitWorld->GetDynamicTree()));
    EXPECT_EQ(g_mapHitWorld->GetDynamicShapes().Count(), 0u);
    EXPECT_FALSE(g_mapHitWorld->Remove(&body));
}

TEST_F(HitWorldTest, PairTestRefusesSelfAndExcludedGroups)
{
    CHitCapsule a, b;
    a.SetSphere(P(0, 0, 0), 0, 1.0f);
    b.SetSphere(P(0.5f, 0, 0), 0, 1.0f);
    CHitResult result;
    EXPECT_FALSE(CMapHitWorld::PairTest(&a, &a, &result));
    a.group = 3;
    b.collideMask = ~(1 << 3);
    EXPECT_FALSE(CMapHitWorld::PairTest(&a, &b, &result));
    // A pair refused by its groups leaves no id behind, although the spheres overlap.
    EXPECT_EQ(result.idCount, 0);
    b.collideMask = -1;
    EXPECT_TRUE(CMapHitWorld::PairTest(&a, &b, &result));
}

TEST_F(HitWorldTest, FullListsRefuse)
{
    CHitCapsule shapes[kHitWorldListSize];
    for (uint32_t i = 0; i < kHitWorldListSize - 2; ++i)
        EXPECT_TRUE(g_mapHitWorld->AddStatic(&shapes[i], 6, 0x1407, -1));
    EXPECT_FALSE(g_mapHitWorld->AddStatic(&shapes[kHitWorldListSize - 2], 6, 0x1407, -1));
}

TEST_F(HitWorldTest, NodeListsGrowPastTheirFirstRoom)
{
    ASSERT_TRUE(g_mapHitWorld->Build(8, 8));
    CHitCapsule bodies[20];
    for (CHitCapsule& body : bodies) {
        // One spot for 20 bodies puts them in the same leaf, whose list must grow without losing
        // earlier entries.
        body.SetSphere(P(-50, 0, -50), 0, 1.0f);
        ASSERT_TRUE(g_mapHitWorld->AddDynamic(&body, 1, -1));
    }
    for (CHitCapsule& body : bodies)
        EXPECT_EQ(DepthOf(g_mapHitWorld->GetDynamicTree(), &body), 3);
}

TEST_F(HitWorldTest, AMoverAcrossANodeOnBothSidesDoesNotEnterIt)
{
    ASSERT_TRUE(g_mapHitWorld->Build(8, 8));
    CHitQuadNode* node = g_mapHitWorld->GetStaticTree()->GetChild(0);
    CHitCapsule wide;
    wide.SetSphere(P(-50, 0, -50), 0, 100.0f);
    // The box runs from -150 to 50, past both sides of child 0, which spans about -101 to 0.
    // Overlaps answers false then, so false does not mean that the two are apart.
    EXPECT_FALSE(node->Overlaps(wide));
    CHitCapsule edge;
    edge.SetSphere(P(node->GetBoxMax().x, 0, -50), 0, 1.0f);
    EXPECT_TRUE(node->Overlaps(edge));
}

TEST(HitShapesTouchTest, ExactlyAtBothRadiiIsNoContact)
{
    CHitCapsule a, b;
    a.SetSphere(P(0, 0, 0), 0, 1.0f);
    b.SetSphere(P(3, 0, 0), 0, 2.0f);
    EXPECT_FALSE(ShapesTouch(a, b));
    b.SetSphere(P(2.99f, 0, 0), 0, 2.0f);
    EXPECT_TRUE(ShapesTouch(a, b));
    // A sweep passing by: the segment runs from A along A - B.
    CHitCapsule swept;
    swept.SetSegment(P(-10, 0, 5), P(-20, 0, 5), 0, 1.0f);
    CHitCapsule still;
    still.SetSphere(P(0, 0, 5.5f), 0, 1.0f);
    EXPECT_TRUE(ShapesTouch(swept, still));
    EXPECT_TRUE(ShapesTouch(still, swept));
    CHitCapsule other;
    other.SetSegment(P(0, 0, 10), P(0, 0, 0), 0, 1.0f);
    // swept covers x -10 to 0 at z 5, and other runs on from z 10 to 20, so they stay 5 apart
    // against radii of 2 in sum. Reading other from B to A instead would cross z 5 and report a
    // contact.
    EXPECT_FALSE(ShapesTouch(swept, other));
}

TEST(HitSegmentDistanceTest, ClosedFormMatchesTheObviousCases)
{
    EXPECT_FLOAT_EQ(SegmentSegmentDistanceSq(P(0, 0, 0), P(1, 0, 0), P(0, 1, 0), P(1, 0, 0)), 1.0f);
    EXPECT_FLOAT_EQ(SegmentSegmentDistanceSq(P(0, 0, 0), P(2, 0, 0), P(1, -1, 1), P(0, 2, 0)), 1.0f);
    // The arguments are start and displacement, not two end points: this case spans x 0..1 and
    // 3..4, a gap of 2, squared 4.
    EXPECT_FLOAT_EQ(SegmentSegmentDistanceSq(P(0, 0, 0), P(1, 0, 0), P(3, 0, 0), P(1, 0, 0)), 4.0f);
    // The nearest point is clamped to the end of the sweep at x 2: 3 * 3 + 1 * 1 = 10.
    EXPECT_FLOAT_EQ(SweptPointDistanceSq(P(5, 1, 0), P(0, 0, 0), P(2, 0, 0)), 10.0f);
    EXPECT_FLOAT_EQ(SweptPointDistanceSq(P(1, 1, 0), P(0, 0, 0), P(2, 0, 0)), 1.0f);
}

class CountingArea final : public IHitAreaHandler
{
public:
    bool CanHit(const CHitShape& shape) override { return shape.ownerId != 99; }
    void ApplyHit(CHitShape&) override { ++hits; }
    int hits = 0;
};

class KindFlags final : public ICollisionCharacters
{
public:
    bool IsProbeFlagSet() const override { return false; }
    bool FindCharacterKindFlags(int32_t handle, uint32_t* flags) const override
    {
        if (handle != 0x2000007)
            return false;
        *flags = 0x800;
        return true;
    }
};

class QuestWorldTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        CHitWorld::Create();
        ASSERT_NE(g_hitWorld, nullptr);
    }
    void TearDown() override
    {
        // Drops the pointer to the stub that a test body owns, so later tests do not reach it.
        SetCollisionCharacters(nullptr);
        CHitWorld::Destroy();
        WorldTest::TearDown();
    }
};

TEST_F(QuestWorldTest, PlayersAreDynamicAndEveryoneElseStatic)
{
    CHitCapsule player, other;
    // The second argument is the group: 0 goes to the dynamic list, while 1 below goes to the
    // static one.
    ASSERT_TRUE(g_hitWorld->Add(&player, 0, -1));
    ASSERT_TRUE(g_hitWorld->Add(&other, 1, -1));
    EXPECT_EQ(g_hitWorld->GetDynamicShapes().Count(), 1u);
    EXPECT_EQ(g_hitWorld->GetDynamicShapes()[0], &player);
    EXPECT_EQ(g_hitWorld->GetStaticShapes()[0], &other);
    EXPECT_TRUE(g_hitWorld->Remove(&other));
    EXPECT_FALSE(g_hitWorld->Remove(&other));
}

TEST_F(QuestWorldTest, BodiesPushEachOther)
{
    CHitCapsule a, b;
    a.SetSphere(P(0, 0, 0), 0, 1.0f);
    b.SetSphere(P(1.5f, 0, 0), 0, 1.0f);
    b.ownerId = 0x2000003;
    ASSERT_TRUE(g_hitWorld->Add(&a, 0, -1));
    ASSERT_TRUE(g_hitWorld->Add(&b, 0, -1));
    CHitResult result;
    EXPECT_TRUE(g_hitWorld->TestBodies(&a, &result));
    EXPECT_NEAR(result.push.x, -0.5f, 1e-5f);
    // The -1 passed to Add leaves the owner id that was set on the shape beforehand in place.
    EXPECT_EQ(result.ids[0], 0x2000003);
}

TEST_F(QuestWorldTest, AreasMeetWhatTheirFilterTakes)
{
    CHitCapsule area, near, refused, far;
    area.SetSphere(P(0, 0, 0), 0, 1.0f);
    near.SetSphere(P(1, 0, 0), 0, 1.0f);
    refused.SetSphere(P(1, 0, 0), 0, 1.0f);
    refused.ownerId = 99;
    far.SetSphere(P(5, 0, 0), 0, 1.0f);
    for (CHitCapsule* shape : {&near, &refused, &far})
        ASSERT_TRUE(g_hitWorld->Add(shape, 0, -1));
    CountingArea counter;
    g_hitWorld->TestAreaDynamic(&area, &counter);
    // near overlaps the area, refused overlaps it too but is turned down by CanHit, and far is 5
    // away against radii of 2 in sum.
    EXPECT_EQ(counter.hits, 1);

    CHitCapsule statue;
    statue.SetSphere(P(0.5f, 0, 0), 0, 1.0f);
    ASSERT_TRUE(g_hitWorld->Add(&statue, 2, -1));
    statue.ownerId = 0x2000007;
    CountingArea statics;
    // Without the character services no owner is found.
    g_hitWorld->TestAreaStatic(&area, &statics);
    EXPECT_EQ(statics.hits, 0);
    KindFlags characters;
    SetCollisionCharacters(&characters);
    g_hitWorld->TestAreaStatic(&area, &statics);
    // The counter is still the one from the call above, so this hit comes wholly from the second
    // call. The owner id must resolve to kind flags before this static shape is met.
    EXPECT_EQ(statics.hits, 1);
}

}  // namespace
