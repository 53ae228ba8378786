/*
 * Checks how CMsbRouteMap presents the points and routes of an attached CMsbMap as nodes and
 * links. One test feeds the sample village through it into the global route graph and asks for
 * next hops; the other uses a small source whose routes partly lead nowhere. The map has to be
 * attached before the adapter is queried, and the graph needs its ids enabled before Rebuild.
 */
#include "world/MsbRouteMap.h"

#include "msb/MsbWriter.h"
#include "world/MsbMap.h"
#include "world/WorldTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class MsbRouteMapTest : public WorldTest
{
protected:
    // A failed assertion leaves only this helper, not the test that called it.
    void Attach(const std::string& source)
    {
        std::string error;
        ASSERT_TRUE(msbtool::WriteFromText(source, &m_image, &error)) << error;
        ASSERT_TRUE(m_map.Attach(m_image.data(), static_cast<uint32_t>(m_image.size())));
    }

    std::vector<uint8_t> m_image;
    CMsbMap m_map;
};

TEST_F(MsbRouteMapTest, TheVillageRoutesLeadThroughTheSquare)
{
    std::string error;
    ASSERT_TRUE(
        msbtool::WriteFromFile(LUMITARA_TEST_DATA_DIR "/../data/disc/MapStudio/m0100.msb.txt", &m_image, &error))
        << error;
    ASSERT_TRUE(m_map.Attach(m_image.data(), static_cast<uint32_t>(m_image.size())));
    m_map.SetLayerFilters(0, -1);
    CMsbRouteMap routes(&m_map);
    ASSERT_EQ(routes.GetRouteNodeCount(), 6);
    RouteNodeInfo node;
    ASSERT_TRUE(routes.GetRouteNode(1, &node));
    EXPECT_TRUE(node.hasId);
    // Node index and id differ: index 1 has id 2. EnableId takes ids, while the hops below are
    // indices.
    EXPECT_EQ(node.id, 2);
    EXPECT_EQ(node.radius, 1.5f);
    EXPECT_EQ(node.position.x, 8.0f);

    CreateRouteGraph();
    ASSERT_NE(g_routeGraph, nullptr);
    g_routeGraph->SetMap(&routes);
    for (int32_t id = 1; id <= 4; ++id)
        g_routeGraph->EnableId(id);
    ASSERT_TRUE(g_routeGraph->Rebuild());
    // west (2) to the well (3): by the square (0), then east (1).
    EXPECT_EQ(g_routeGraph->GetNextHop(2, 3), 0);
    EXPECT_EQ(g_routeGraph->GetNextHop(0, 3), 1);
    EXPECT_EQ(g_routeGraph->GetNextHop(1, 3), 3);
    EXPECT_EQ(g_routeGraph->FindNearestNodeToPlace(1), 3);
    Vector4 place;
    ASSERT_TRUE(g_routeGraph->GetPlacePosition(1, &place));
    EXPECT_EQ(place.z, -8.0f);
    // The graph is global and was given the local `routes`, so it is destroyed before that goes
    // out of scope.
    DestroyRouteGraph();
}

TEST_F(MsbRouteMapTest, RoutesToPointsThatAreNoNodesAreLeftOut)
{
    Attach("section POINT_PARAM_ST\n"
           "point a type=7 shape=1 pos=0,0,0 shapedata=1 data=s32:1\n"
           "point b type=7 shape=1 pos=4,0,0 shapedata=1\n"
           "point spawn type=2 pos=9,0,9 data=s32:0\n"
           "section ROUTE_PARAM_ST\n"
           "route ab from=a to=b\n"
           "route a_spawn from=a to=spawn\n"
           "route missing from=a to=#40\n");
    CMsbRouteMap routes(&m_map);
    // The count includes routes that cannot be used; they fail one by one in GetRouteEnds, so
    // indices stay those of the map.
    ASSERT_EQ(routes.GetRouteCount(), 3);
    int32_t a = -1, b = -1;
    ASSERT_TRUE(routes.GetRouteEnds(0, &a, &b));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    // `spawn` exists but has type 2 and is no node; #40 does not exist at all; index 3 is past the
    // last route.
    EXPECT_FALSE(routes.GetRouteEnds(1, &a, &b));
    EXPECT_FALSE(routes.GetRouteEnds(2, &a, &b));
    EXPECT_FALSE(routes.GetRouteEnds(3, &a, &b));
    RouteNodeInfo node;
    ASSERT_TRUE(routes.GetRouteNode(1, &node));
    // Missing data costs `b` its id, not its place as a node.
    EXPECT_FALSE(node.hasId);  // no type data
    EXPECT_FALSE(routes.GetRouteNode(2, &node));
    Vector4 place;
    EXPECT_FALSE(routes.GetPlacePosition(1, &place));
    // A null map is allowed and reads as empty.
    CMsbRouteMap none(nullptr);
    EXPECT_EQ(none.GetRouteNodeCount(), 0);
    EXPECT_EQ(none.GetRouteCount(), 0);
}

}  // namespace
