#pragma once

#include "world/RouteGraph.h"

class CMsbMap;

// The route graph's view of a loaded map: its route nodes are the points of
// type 7 (layer-filtered), numbered by their index among them; a route's ends
// are the type indices (point field at 8) of the two nodes it names (routes
// to points of other types are passed over); places
// are the parts of type 6 found by id. The map must outlive the view.
class CMsbRouteMap final : public IRouteMap
{
public:
    static constexpr int32_t kNodePointType = 7;

    explicit CMsbRouteMap(const CMsbMap* map) : m_map(map) {}

    int32_t GetRouteNodeCount() const override;
    bool GetRouteNode(int32_t node, RouteNodeInfo* out) const override;
    int32_t GetRouteCount() const override;
    bool GetRouteEnds(int32_t route, int32_t* a, int32_t* b) const override;
    bool GetPlacePosition(int32_t placeId, Vector4* out) const override;

private:
    const CMsbMap* m_map;
};
