/*
 * Builds a route graph over a small fake map and checks which node to walk to next. The fake map
 * answers by node index, while nodes are enabled by id. A test sets the map, enables ids, calls
 * Rebuild and then queries hops, nearest nodes or the next node along a route. Hop queries give -1
 * where no route exists. The last test covers the segment geometry on its own, without a graph.
 */
#include "world/RouteGraph.h"

#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A map of route nodes and routes as the map reader will answer them.
class FakeRouteMap final : public IRouteMap
{
public:
    int32_t GetRouteNodeCount() const override { return static_cast<int32_t>(nodes.size()); }
    bool GetRouteNode(int32_t node, RouteNodeInfo* out) const override
    {
        // Refusing a bad index lets a route that names a missing node, such as 7 or -1, be
        // detected instead of read out of bounds.
        if (node < 0 || node >= GetRouteNodeCount())
            return false;
        *out = nodes[static_cast<size_t>(node)];
        return true;
    }
    int32_t GetRouteCount() const override { return static_cast<int32_t>(routes.size()); }
    // The index is not checked, so the caller must keep it within 0 to GetRouteCount() - 1.
    bool GetRouteEnds(int32_t route, int32_t* a, int32_t* b) const override
    {
        *a = routes[static_cast<size_t>(route)].first;
        *b = routes[static_cast<size_t>(route)].second;
        return true;
    }
    bool GetPlacePosition(int32_t placeId, Vector4* out) const override
    {
        if (placeId != 600)
            return false;
        *out = P(0, 0, 0.5f);
        return true;
    }

    // Returns the node's index, which is not its id: the third node has index 2 and id 102. Hop
    // queries take the index, EnableId takes the id.
    int32_t AddNode(float x, float z, float radius = 1.0f)
    {
        RouteNodeInfo node;
        node.hasId = true;
        node.id = 100 + static_cast<int32_t>(nodes.size());
        node.radius = radius;
        node.position = P(x, 0, z);
        nodes.push_back(node);
        return static_cast<int32_t>(nodes.size()) - 1;
    }

    std::vector<RouteNodeInfo> nodes;
    std::vector<std::pair<int32_t, int32_t>> routes;
};

class RouteGraphTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        CreateRouteGraph();
        ASSERT_NE(g_routeGraph, nullptr);
        a = map.AddNode(0, 0);
        b = map.AddNode(10, 0, 2.0f);
        c = map.AddNode(20, 0);
        map.routes = {{a, b}, {b, c}};
    }
    void TearDown() override
    {
        DestroyRouteGraph();
        WorldTest::TearDown();
    }
    void EnableAll()
    {
        // Covers the nodes present at the time of the call, so a test adds its extra nodes first.
        for (const RouteNodeInfo& node : map.nodes)
            g_routeGraph->EnableId(node.id);
    }

    FakeRouteMap map;
    int32_t a = 0, b = 0, c = 0;
};

TEST_F(RouteGraphTest, NoEnabledIdsMeansNoRoutes)
{
    g_routeGraph->SetMap(&map);
    EXPECT_TRUE(g_routeGraph->IsEnabled());
    EXPECT_FALSE(g_routeGraph->IsBuilt());
    // Rebuild succeeds with nothing enabled; the result is a graph in which no pair has a hop.
    ASSERT_TRUE(g_routeGraph->Rebuild());
    for (int32_t from = 0; from < 3; ++from)
        for (int32_t to = 0; to < 3; ++to)
            EXPECT_EQ(g_routeGraph->GetNextHop(from, to), -1);
}

TEST_F(RouteGraphTest, HopsFollowTheChain)
{
    g_routeGraph->SetMap(&map);
    EnableAll();
    ASSERT_TRUE(g_routeGraph->Rebuild());
    EXPECT_TRUE(g_routeGraph->IsBuilt());
    EXPECT_EQ(g_routeGraph->GetNextHop(a, c), b);
    EXPECT_EQ(g_routeGraph->GetNextHop(c, a), b);
    EXPECT_EQ(g_routeGraph->GetNextHop(a, b), b);
    // A node has no hop to itself unless the map holds a route from it to itself. Indices outside
    // the graph, such as 128 or -1, also give -1.
    EXPECT_EQ(g_routeGraph->GetNextHop(a, a), -1);
    EXPECT_EQ(g_routeGraph->GetNextHop(0, 128), -1);
    EXPECT_EQ(g_routeGraph->GetNextHop(-1, 0), -1);
    Vector4 at;
    ASSERT_TRUE(g_routeGraph->GetNextHopPosition(a, c, &at));
    // This is the position of the next hop b at x = 10, not of the target c at x = 20.
    EXPECT_EQ(at.x, 10.0f);
    g_routeGraph->Reset();
    EXPECT_EQ(g_routeGraph->GetNextHop(a, c), -1);
}

TEST_F(RouteGraphTest, ASelfRouteAndFarEdgesKeepTheirHops)
{
    int32_t far = map.AddNode(2000, 0);
    map.routes.push_back({c, far});
    map.routes.push_back({a, a});
    g_routeGraph->SetMap(&map);
    EnableAll();
    ASSERT_TRUE(g_routeGraph->Rebuild());
    // The explicit a to a route makes a its own next hop, where the plain chain gives -1.
    EXPECT_EQ(g_routeGraph->GetNextHop(a, a), a);
    // An edge of about 2,000 units (cost 4e6) still gives a real route.
    EXPECT_EQ(g_routeGraph->GetNextHop(a, far), b);
    EXPECT_EQ(g_routeGraph->GetNextHop(far, a), c);
}

TEST_F(RouteGraphTest, DisabledIdsAndMissingEndsAreLeftOut)
{
    // Neither node 7 nor node -1 exists in this three-node map. Both routes are dropped without
    // failing Rebuild. Node c exists but is not enabled, so it loses its hop and its position too.
    map.routes.push_back({a, 7});
    map.routes.push_back({-1, b});
    g_routeGraph->SetMap(&map);
    g_routeGraph->EnableId(map.nodes[a].id);
    g_routeGraph->EnableId(map.nodes[b].id);
    ASSERT_TRUE(g_routeGraph->Rebuild());
    EXPECT_EQ(g_routeGraph->GetNextHop(a, b), b);
    EXPECT_EQ(g_routeGraph->GetNextHop(a, c), -1);
    Vector4 at;
    EXPECT_FALSE(g_routeGraph->GetNodePosition(c, &at));
}

TEST_F(RouteGraphTest, NodesPast127AreLeftOut)
{
    FakeRouteMap big;
    for (int32_t i = 0; i < 130; ++i)
        big.AddNode(static_cast<float>(i), 0);
    for (int32_t i = 0; i + 1 < 130; ++i)
        big.routes.push_back({i, i + 1});
    g_routeGraph->SetMap(&big);
    for (const RouteNodeInfo& node : big.nodes)
        g_routeGraph->EnableId(node.id);
    ::testing::internal::CaptureStderr();
    // Too many nodes are reported on stderr, yet Rebuild still returns true and the part that fits
    // stays usable.
    ASSERT_TRUE(g_routeGraph->Rebuild());
    EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
    // Only 64 ids fit the list: the nodes past 63 are not enabled.
    EXPECT_EQ(g_routeGraph->GetNextHop(0, 63), 1);
    EXPECT_EQ(g_routeGraph->GetNextHop(0, 64), -1);
    EXPECT_EQ(g_routeGraph->GetNextHop(0, 129), -1);
}

TEST_F(RouteGraphTest, NearestNodesAndTheRadiusTest)
{
    g_routeGraph->SetMap(&map);
    EnableAll();
    ASSERT_TRUE(g_routeGraph->Rebuild());
    // Squared distances decide it: 16 + 9 = 25 to b, 36 + 9 = 45 to c and 196 + 9 = 205 to a.
    EXPECT_EQ(g_routeGraph->FindNearestNode(P(14, 0, 3)), b);
    EXPECT_EQ(g_routeGraph->FindNearestNodeInRadius(P(1, 0, 0)), -1);
    // The radius limit is strict. Node a has radius 1, so a point exactly 1 away misses and one at
    // 0.99 hits.
    EXPECT_EQ(g_routeGraph->FindNearestNodeInRadius(P(0.99f, 0, 0)), a);
    EXPECT_EQ(g_routeGraph->FindNearestNodeToPlace(600), a);
    EXPECT_EQ(g_routeGraph->FindNearestNodeToPlace(601), -1);
    // Measured from the place at z = 0.5: 1.4 is 0.9 away and passes, 1.5 is exactly 1 away and
    // fails.
    EXPECT_TRUE(g_routeGraph->IsNearPlace(600, P(0, 0, 1.4f)));
    EXPECT_FALSE(g_routeGraph->IsNearPlace(600, P(0, 0, 1.5f)));
}

TEST_F(RouteGraphTest, NextNodeTowardWalksAlongTheRoute)
{
    // The wide radii make the corridor reach back towards a. A point at x = 4.5 is nearest to a
    // (4.5 against 5.5) but lies within 6 of b, so the walk may skip ahead. At x = 1 the distance
    // to b is 9, so it may not.
    map.nodes[b].radius = 6.0f;
    map.nodes[c].radius = 6.0f;
    g_routeGraph->SetMap(&map);
    EnableAll();
    ASSERT_TRUE(g_routeGraph->Rebuild());
    // At the target's own nearest node: that node.
    EXPECT_EQ(g_routeGraph->NextNodeToward(a, P(0.2f, 0, 0)), a);
    // Near a but already inside the b..c corridor: skip ahead to c.
    EXPECT_EQ(g_routeGraph->NextNodeToward(c, P(4.5f, 0, 0)), c);
    // Outside it: the nearest node.
    EXPECT_EQ(g_routeGraph->NextNodeToward(c, P(1, 0, 0)), a);
    // One hop left: the walk has no pair to test.
    EXPECT_EQ(g_routeGraph->NextNodeToward(c, P(12, 0, 0.5f)), b);
}

TEST(RouteGeometryTest, SegmentProjections)
{
    Vector4 point;
    float t;
    // The result t is the fraction along the segment, here 5 / 10. This function takes the point
    // before the segment ends, PointSegmentDistanceSq takes it after them.
    ClosestPointOnSegment(&point, &t, P(5, 3, 0), P(0, 0, 0), P(10, 0, 0));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_FLOAT_EQ(point.x, 5.0f);
    ClosestPointOnSegment(&point, &t, P(-5, 3, 0), P(0, 0, 0), P(10, 0, 0));
    // The raw projection would be -0.5; it is clamped to the start of the segment.
    EXPECT_EQ(t, 0.0f);
    EXPECT_FLOAT_EQ(PointSegmentDistanceSq(P(0, 0, 0), P(10, 0, 0), P(5, 3, 0)), 9.0f);
    // The point lies 2 past the end, so the distance is taken to the end point: 2 squared is 4.
    EXPECT_FLOAT_EQ(PointSegmentDistanceSq(P(0, 0, 0), P(10, 0, 0), P(12, 0, 0)), 4.0f);
}

}  // namespace
