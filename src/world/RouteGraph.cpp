/*
 * Finds ways between the route nodes of a map by a table that holds, for each pair of nodes, the
 * first hop from one toward the other. Rebuild fills the table from the map's routes, using only
 * nodes whose id is enabled; the queries then follow it hop by hop. Ids therefore have to be
 * enabled before SetMap or Rebuild for their routes to count, while the nearest-node searches test
 * the ids at each call. NextNodeToward joins the two: it finds the nearest node, walks the table
 * to the target and picks the node to head for.
 */
#include "world/RouteGraph.h"

#include "foundation/memory/HeapAlloc.h"
#include "resource/HitMath.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

CRouteGraph* g_routeGraph = nullptr;

void CreateRouteGraph()
{
    if (g_routeGraph == nullptr)
        g_routeGraph = NewInHeap<CRouteGraph>(kHeapGameResource);
}

void DestroyRouteGraph()
{
    DeleteInHeap(g_routeGraph);
    g_routeGraph = nullptr;
}

// The table holds one byte per pair, so memset can write the no-route mark into every entry.
CRouteGraph::CRouteGraph() { std::memset(m_next, kNoRoute, sizeof m_next); }

void CRouteGraph::SetMap(const IRouteMap* map)
{
    if (map == nullptr || map->GetRouteCount() <= 0)
        return;
    m_map = map;
    Rebuild();
    m_built = 0;
    m_enabled = 1;
}

void CRouteGraph::Reset()
{
    // The map and the enabled ids are kept; only the table and the flags are cleared.
    m_enabled = 0;
    m_built = 0;
    std::memset(m_next, kNoRoute, sizeof m_next);
}

void CRouteGraph::EnableId(int32_t id)
{
    // Keeps each id in the list once. The hop table does not change until the next Rebuild.
    if (!IsIdEnabled(id))
        m_enabledIds.PushBack(id);
}

int32_t CRouteGraph::UsableNodeCount() const
{
    // Bounds the map's count to the table's size, so indices below it always fit.
    return m_nodeCount < 0 ? 0 : (m_nodeCount > kMaxNodes ? kMaxNodes : m_nodeCount);
}

bool CRouteGraph::Rebuild()
{
    if (m_map == nullptr)
        return false;
    m_nodeCount = m_map->GetRouteNodeCount();
    // Cleared before anything can fail: if the allocation below finds no room, every next hop
    // answers -1 instead of following an old map.
    std::memset(m_next, kNoRoute, sizeof m_next);
    if (m_nodeCount > kMaxNodes)
        std::fprintf(stderr, "route graph: %d route nodes, only the first %d are used\n", m_nodeCount, kMaxNodes);
    const int32_t count = UsableNodeCount();
    // One block of count × count costs; unconnected pairs are infinitely far.
    float* dist = nullptr;
    if (count > 0) {
        dist = static_cast<float*>(
            AllocFromHeap(sizeof(float) * static_cast<size_t>(count) * static_cast<size_t>(count), kHeapGameResource));
        if (dist == nullptr) {
            std::fprintf(stderr, "route graph: no room for the distance rows\n");
            return false;
        }
        for (int32_t i = 0; i < count * count; ++i)
            dist[i] = std::numeric_limits<float>::infinity();
    }
    auto at = [dist, count](int32_t row, int32_t col) -> float& { return dist[row * count + col]; };

    for (int32_t r = 0; r < m_map->GetRouteCount(); ++r) {
        int32_t a, b;
        // Routes that touch a node past the limit are dropped whole, and so are those with a
        // disabled end just below.
        if (!m_map->GetRouteEnds(r, &a, &b) || a < 0 || b < 0 || a >= count || b >= count)
            continue;
        RouteNodeInfo na, nb;
        if (!GetEnabledNode(a, &na) || !GetEnabledNode(b, &nb))
            continue;
        // Routes run both ways, and between direct neighbours the first hop is the other end.
        m_next[a][b] = static_cast<uint8_t>(b);
        m_next[b][a] = static_cast<uint8_t>(a);
        // The cost is the squared length, so many short legs beat one long leg: a direct leg of 10
        // costs 100, while two legs of 6 cost 72 and win.
        float cost = HitLengthSq(HitSub(na.position, nb.position));
        at(a, b) = cost;
        at(b, a) = cost;
    }

    // Floyd-Warshall: i is the node passed through, j the start and k the end. The loop over i has
    // to stay outermost, since each pass builds on the best costs through the earlier nodes.
    for (int32_t i = 0; i < count; ++i)
        for (int32_t j = 0; j < count; ++j) {
            if (j == i || std::isinf(at(j, i)))
                continue;
            for (int32_t k = 0; k < count; ++k) {
                if (k == i || k == j || std::isinf(at(i, k)))
                    continue;
                float x = at(j, i) + at(i, k);
                // A tie keeps the way found first.
                if (!(at(j, k) <= x)) {
                    at(j, k) = x;
                    // Going to k by way of i begins like going to i. With routes 0-1 and 1-2, the
                    // entry from 0 to 2 becomes the entry from 0 to 1, which is 1.
                    m_next[j][k] = m_next[j][i];
                }
            }
        }
    FreeToOwnerHeap(dist);
    m_built = 1;
    return true;
}

bool CRouteGraph::GetNode(int32_t node, RouteNodeInfo* out) const
{
    if (m_map == nullptr || node < 0 || node >= kMaxNodes || node >= m_map->GetRouteNodeCount())
        return false;
    return m_map->GetRouteNode(node, out);
}

bool CRouteGraph::GetEnabledNode(int32_t node, RouteNodeInfo* out) const
{
    return GetNode(node, out) && out->hasId && IsIdEnabled(out->id);
}

// Reads the map without a null test, so each caller checks it first. On equal distances the lower
// node index wins, and a position exactly on a node's radius counts as outside.
int32_t CRouteGraph::FindNearest(const Vector4& position, bool withinRadius) const
{
    int32_t best = -1;
    float bestDistance = 0.0f;
    int32_t count = m_map->GetRouteNodeCount();
    for (int32_t n = 0; n < count && n < kMaxNodes; ++n) {
        RouteNodeInfo node;
        if (!GetEnabledNode(n, &node))
            continue;
        float distance = HitLength(HitSub(position, node.position));
        if (withinRadius && !(distance < node.radius))
            continue;
        if (best < 0 || distance < bestDistance) {
            best = n;
            bestDistance = distance;
        }
    }
    return best;
}

int32_t CRouteGraph::FindNearestNodeInRadius(const Vector4& position) const
{
    if (m_map == nullptr || m_enabled == 0)
        return -1;
    return FindNearest(position, true);
}

int32_t CRouteGraph::FindNearestNode(const Vector4& position) const
{
    if (m_map == nullptr || m_enabled == 0)
        return -1;
    return FindNearest(position, false);
}

int32_t CRouteGraph::FindNearestNodeToPlace(int32_t placeId) const
{
    Vector4 place;
    if (m_map == nullptr || !m_map->GetPlacePosition(placeId, &place))
        return -1;
    return FindNearest(place, true);
}

int32_t CRouteGraph::GetNextHop(int32_t from, int32_t to) const
{
    if (m_enabled == 0 || from < 0 || from >= kMaxNodes || to < 0 || to >= kMaxNodes)
        return -1;
    uint8_t next = m_next[from][to];
    return next == kNoRoute ? -1 : next;
}

bool CRouteGraph::GetNextHopPosition(int32_t from, int32_t to, Vector4* out) const
{
    RouteNodeInfo node;
    // A missing hop arrives as -1, which GetNode rejects, so it needs no test of its own.
    if (!GetEnabledNode(GetNextHop(from, to), &node))
        return false;
    *out = node.position;
    return true;
}

bool CRouteGraph::GetNodePosition(int32_t node, Vector4* out) const
{
    RouteNodeInfo info;
    if (!GetEnabledNode(node, &info))
        return false;
    *out = info.position;
    return true;
}

// Lists the hops from start to target, then looks for the leg nearest the target whose corridor
// holds the position, and answers that leg's far end. With hops 5, 7, 9 it tests leg 7-9 first
// (answer 9), then 5-7 (answer 7). The leg from start to the first hop is not tested, and -1 means
// no leg matched or no way exists.
int32_t CRouteGraph::WalkPath(int32_t start, int32_t target, const Vector4& position) const
{
    int32_t hops[kMaxNodes];
    int32_t count = 0;
    int32_t current = start;
    // A table made from shortest paths never loops; the bound keeps a walk
    // finite whatever the table holds.
    for (int32_t steps = 0; current != target; ++steps) {
        if (steps >= kMaxNodes)
            return -1;
        current = GetNextHop(current, target);
        if (current < 0)
            return -1;
        if (count < kMaxNodes)
            hops[count++] = current;
    }
    for (int32_t i = count - 1; i >= 1; --i) {
        RouteNodeInfo r, s;
        if (!GetEnabledNode(hops[i], &r) || !GetEnabledNode(hops[i - 1], &s))
            continue;
        Vector4 closest;
        float t;
        ClosestPointOnSegment(&closest, &t, position, s.position, r.position);
        // The corridor's half-width blends the two node radii. Here t runs from 0 at s to 1 at r,
        // so radii 1 and 3 give 2 at the middle.
        if (HitLength(HitSub(position, closest)) < t * r.radius + (1.0f - t) * s.radius)
            return hops[i];
    }
    return -1;
}

int32_t CRouteGraph::NextNodeToward(int32_t target, const Vector4& position) const
{
    int32_t start = FindNearestNode(position);
    if (start < 0)
        return start;
    int32_t walked = WalkPath(start, target, position);
    // Off every tested leg, or with no way to the target, the nearest node itself is the one to
    // head for.
    return walked >= 0 ? walked : start;
}

bool CRouteGraph::IsNearPlace(int32_t placeId, const Vector4& position) const
{
    Vector4 place;
    return GetPlacePosition(placeId, &place) && HitLength(HitSub(position, place)) < 1.0f;
}

bool CRouteGraph::GetPlacePosition(int32_t placeId, Vector4* out) const
{
    return m_map != nullptr && m_map->GetPlacePosition(placeId, out);
}

void ClosestPointOnSegment(Vector4* point, float* t, const Vector4& p, const Vector4& a, const Vector4& b)
{
    Vector4 ab = HitSub(b, a);
    float m = HitDot(HitSub(p, a), ab);
    // Covers points before a and also a segment of no length, where m is 0, so the division below
    // never has a zero divisor.
    if (m <= 0.0f) {
        *t = 0.0f;
        *point = HitVec(a.x, a.y, a.z);
        return;
    }
    float e = HitDot(ab, ab);
    // Inside the segment t is the share of its length: a at 0, b at 10 and p at 4 along it give m
    // = 40, e = 100 and t = 0.4.
    if (m < e) {
        *t = m / e;
        *point = HitAdd(a, HitScale(ab, *t));
    } else {
        *t = 1.0f;
        *point = HitVec(b.x, b.y, b.z);
    }
}

float PointSegmentDistanceSq(const Vector4& a, const Vector4& b, const Vector4& p)
{
    Vector4 ab = HitSub(b, a);
    Vector4 ap = HitSub(p, a);
    float m = HitDot(ap, ab);
    if (m <= 0.0f || std::fabs(m) <= 1.1920929e-7f)
        return HitDot(ap, ap);
    float e = HitDot(ab, ab);
    // Pythagoras without a square root: the squared distance to a less the squared part along the
    // segment. For a (0,0,0), b (10,0,0) and p (4,3,0) that is 25 - 1600 / 100 = 9.
    if (m < e)
        return HitDot(ap, ap) - m * m / e;
    Vector4 bp = HitSub(p, b);
    return HitDot(bp, bp);
}
