/*
 * Answers the route graph's queries by reading the map anew on each call and keeps no copies, so
 * changed layer filters show at once. Without a map, counts are 0 and lookups return false.
 */
#include "world/MsbRouteMap.h"

#include "world/MsbMap.h"

int32_t CMsbRouteMap::GetRouteNodeCount() const { return m_map != nullptr ? m_map->GetPointCount(kNodePointType) : 0; }

bool CMsbRouteMap::GetRouteNode(int32_t node, RouteNodeInfo* out) const
{
    const MsbPointEntry point = m_map != nullptr ? m_map->GetPointOfType(kNodePointType, node) : MsbPointEntry{};
    if (!point)
        return false;
    // A point without type data still counts as a node. Its id is then a filler 0, and hasId tells
    // that apart from a real id of 0.
    out->hasId = point.GetTypeData() != nullptr;
    out->id = out->hasId ? point.GetId() : 0;
    out->radius = point.GetShapeValue(0);
    out->position = MsbGetPointPosition(point);
    return true;
}

int32_t CMsbRouteMap::GetRouteCount() const
{
    return m_map != nullptr ? m_map->GetSectionEntryCount(kMsbSectionRoute) : 0;
}

bool CMsbRouteMap::GetRouteEnds(int32_t route, int32_t* a, int32_t* b) const
{
    const MsbRouteEntry entry = m_map != nullptr ? m_map->GetRoute(route) : MsbRouteEntry{};
    if (!entry)
        return false;
    const MsbPointEntry first = m_map->GetPoint(entry.GetFirstPointIndex());
    const MsbPointEntry second = m_map->GetPoint(entry.GetSecondPointIndex());
    // Both ends must be nodes: a route to a point of another type would
    // otherwise join whichever node shares its type index.
    if (!first || !second || first.GetType() != kNodePointType || second.GetType() != kNodePointType)
        return false;
    *a = first.GetIndex();
    *b = second.GetIndex();
    // Looks both up again by type index, so true means GetRouteNode accepts them too. The outputs
    // are already written even when this returns false.
    return m_map->GetPointOfType(kNodePointType, *a) && m_map->GetPointOfType(kNodePointType, *b);
}

bool CMsbRouteMap::GetPlacePosition(int32_t placeId, Vector4* out) const
{
    const MsbPartEntry place = m_map != nullptr ? m_map->FindType6PartById(placeId) : MsbPartEntry{};
    if (!place)
        return false;
    *out = place.GetPosition();
    return true;
}
