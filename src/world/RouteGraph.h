#pragma once

#include "foundation/memory/FixedVector.h"
#include "graphics/MathTypes.h"

#include <cstdint>

// One route node as the map holds it: a point of type 7.
struct RouteNodeInfo
{
    bool hasId = false;  // a node without type data has no id
    int32_t id = 0;
    float radius = 0;  // 0 without shape data
    Vector4 position{0, 0, 0, 1};
};

// The map as the route graph reads it: its route nodes numbered by their
// index among the points of type 7, its routes by the node numbers of their
// ends, and its places (parts of type 6) by id. The map reader implements it.
class IRouteMap
{
public:
    virtual int32_t GetRouteNodeCount() const = 0;
    // False for a missing node.
    virtual bool GetRouteNode(int32_t node, RouteNodeInfo* out) const = 0;
    virtual int32_t GetRouteCount() const = 0;
    // The node numbers of a route's two ends; false when a piece is missing.
    virtual bool GetRouteEnds(int32_t route, int32_t* a, int32_t* b) const = 0;
    virtual bool GetPlacePosition(int32_t placeId, Vector4* out) const = 0;

protected:
    ~IRouteMap() = default;
};

// The next-hop table of a map's route nodes: all-pairs shortest paths (edge
// costs are squared lengths) over the nodes whose ids are enabled.
class CRouteGraph
{
public:
    static constexpr int32_t kMaxNodes = 128;
    static constexpr uint8_t kNoRoute = 255;
    static constexpr uint32_t kMaxEnabledIds = 64;

    CRouteGraph();

    // Takes the map when it has routes: rebuilds, then enabled and unbuilt.
    void SetMap(const IRouteMap* map);
    void Reset();
    // False without a map or when the distance rows cannot be had (the table
    // then answers no route). Nodes past 127 and routes whose ends are no
    // nodes are left out.
    bool Rebuild();
    bool IsBuilt() const { return m_built != 0; }
    bool IsEnabled() const { return m_enabled != 0; }
    void ClearEnabledIds() { m_enabledIds.Clear(); }
    void EnableId(int32_t id);

    int32_t FindNearestNodeInRadius(const Vector4& position) const;
    int32_t FindNearestNode(const Vector4& position) const;
    int32_t FindNearestNodeToPlace(int32_t placeId) const;
    int32_t GetNextHop(int32_t from, int32_t to) const;
    bool GetNextHopPosition(int32_t from, int32_t to, Vector4* out) const;
    bool GetNodePosition(int32_t node, Vector4* out) const;
    bool GetNode(int32_t node, RouteNodeInfo* out) const;
    int32_t NextNodeToward(int32_t target, const Vector4& position) const;
    bool IsNearPlace(int32_t placeId, const Vector4& position) const;
    bool GetPlacePosition(int32_t placeId, Vector4* out) const;
    int32_t GetNodeCount() const { return m_nodeCount; }

private:
    bool IsIdEnabled(int32_t id) const { return m_enabledIds.IndexOf(id) >= 0; }
    // The node when it exists and its id is enabled.
    bool GetEnabledNode(int32_t node, RouteNodeInfo* out) const;
    int32_t FindNearest(const Vector4& position, bool withinRadius) const;
    int32_t WalkPath(int32_t start, int32_t target, const Vector4& position) const;
    int32_t UsableNodeCount() const;

    uint8_t m_next[kMaxNodes][kMaxNodes];
    int32_t m_nodeCount = -1;
    const IRouteMap* m_map = nullptr;
    uint8_t m_enabled = 0;
    uint8_t m_built = 0;
    CInlineFixedVector<int32_t, kMaxEnabledIds> m_enabledIds;
};

void CreateRouteGraph();
void DestroyRouteGraph();
extern CRouteGraph* g_routeGraph;

// The point of the segment a .. b closest to p, and its parameter in 0 .. 1.
void ClosestPointOnSegment(Vector4* point, float* t, const Vector4& p, const Vector4& a, const Vector4& b);
// Squared distance of p from the segment a .. b.
float PointSegmentDistanceSq(const Vector4& a, const Vector4& b, const Vector4& p);
