/*
 * Walks a character along a list of map points. CAiWalkRoute keeps the current point and hands it
 * to its owner's follower, whose StepPoint starts the way there and translates the follower's
 * status into the point's state; a point reached or given up moves the route on to the next.
 * StepPoint does not advance the follower itself, so the status changes only when
 * CAiPathFollower::Update is run as well.
 */
#include "ai/AiWalkRoute.h"

#include "ai/AiActorBrain.h"
#include "ai/AiCharacters.h"
#include "foundation/util/LittleEndian.h"
#include "resource/ParamManager.h"
#include "world/RouteGraph.h"

namespace {

constexpr int32_t kWalkRouteTable = 54;
constexpr uint32_t kRowModeOffset = 0;
constexpr uint32_t kRowPointsOffset = 16;
constexpr int16_t kModeThereAndBack = 1;

bool CharacterPosition(const CAiActorBrain* owner, Vector4* out)
{
    CActor* character = owner != nullptr ? owner->GetCharacter() : nullptr;
    float p[3];
    if (character == nullptr || !GetAiCharacters()->GetPosition(character, p))
        return false;
    *out = Vector4{p[0], p[1], p[2], 1.0f};
    return true;
}

}  // namespace

int32_t CAiPathFollower::Start()
{
    if (g_routeGraph == nullptr) {
        m_status = kStatusNoWay;
        return m_status;
    }
    // Without a goal place the goal node set earlier is kept.
    if (m_goalPlace >= 0)
        m_goalNode = g_routeGraph->FindNearestNodeToPlace(m_goalPlace);
    if (m_goalNode < 0) {
        m_status = kStatusNoWay;
        return m_status;
    }
    Vector4 position;
    if (!CharacterPosition(m_owner, &position))
        return kStatusNoWay;
    m_currentNode = g_routeGraph->NextNodeToward(m_goalNode, position);
    // Standing in the goal node already needs no hop, so the graph is not asked for one. Otherwise
    // a missing next hop means that the goal cannot be reached from here.
    if (m_currentNode == m_goalNode)
        m_status = kStatusInGoalNode;
    else
        m_status = g_routeGraph->GetNextHop(m_currentNode, m_goalNode) >= 0 ? kStatusOnTheWay : kStatusNoWay;
    return m_status;
}

void CAiPathFollower::Update()
{
    Vector4 position;
    if (g_routeGraph == nullptr || m_goalNode == -1 || !CharacterPosition(m_owner, &position))
        return;
    // Decided anew at each call, so a character pushed away from the place falls back from 100 to
    // 20. With no goal place, being in the goal node is enough. The node is no longer looked up
    // from here on, so m_currentNode stays until the next Start.
    if (m_currentNode == m_goalNode) {
        m_status =
            m_goalPlace < 0 || g_routeGraph->IsNearPlace(m_goalPlace, position) ? kStatusArrived : kStatusInGoalNode;
        return;
    }
    // Between nodes the lookup finds none and the last node is kept, so steering goes on. Entering
    // the goal node still gives 10 in this call; the next one makes it 20 or 100.
    const int32_t node = g_routeGraph->FindNearestNodeInRadius(position);
    if (node >= 0 && node != m_currentNode) {
        m_currentNode = node;
        m_status = kStatusOnTheWay;
    }
}

bool CAiPathFollower::GetSteerTarget(Vector4* out) const
{
    if (g_routeGraph == nullptr || m_goalNode < 0)
        return false;
    if (m_currentNode == m_goalNode)
        return g_routeGraph->GetPlacePosition(m_goalPlace, out);
    return g_routeGraph->GetNextHopPosition(m_currentNode, m_goalNode, out);
}

int32_t CAiPathFollower::StepPoint(CAiRoutePoint& point, float)
{
    if (point.state == CAiRoutePoint::kStateNew) {
        m_goalPlace = point.pointId;
        m_active = 1;
        // Of the values Start returns, only kStatusNoWay lies below -1.
        if (Start() < -1) {
            point.state = CAiRoutePoint::kStateGivenUp;
            return CAiRoutePoint::kStateGivenUp;
        }
        point.state = CAiRoutePoint::kStateUnderWay;
    }
    // Status 10 and 20 both become under way, 100 becomes reached and a negative one given up.
    // Start returns 20 at best, so a point is not reached in the same step that starts it.
    if (m_status < 0) {
        point.state = CAiRoutePoint::kStateGivenUp;
    } else if (m_status > 99) {
        point.state = CAiRoutePoint::kStateReached;
    } else {
        point.state = CAiRoutePoint::kStateUnderWay;
    }
    return point.state;
}

bool CAiWalkRoute::SetRoute(int32_t routeId)
{
    if (routeId <= 0 || m_owner == nullptr || GetParamManager() == nullptr)
        return false;
    const CParamRowView row = GetParamManager()->GetRowView(kWalkRouteTable, static_cast<uint32_t>(routeId));
    if (!row.IsValid())
        return false;
    return SetRouteFromRow(row.data, row.size);
}

// Points already in the list are kept and set back to new, and the row's points go in behind them.
// m_current is not moved, so a route standing at its end needs a Rewind before it is walked.
bool CAiWalkRoute::SetRouteFromRow(const uint8_t* row, uint32_t size)
{
    const CParamRowView view{row, size};
    for (List::Node* node = m_points.First(); node != m_points.End(); node = node->next) {
        node->value.state = CAiRoutePoint::kStateNew;
        node->value.time = 0.0f;
    }
    int32_t ids[kRowPointCount];
    int32_t count = 0;
    while (count < kRowPointCount) {
        const int32_t id = view.Read<int32_t>(kRowPointsOffset + 4u * static_cast<uint32_t>(count), -1);
        if (id < 0)
            break;
        ids[count++] = id;
    }
    CAiRoutePoint point;
    for (int32_t i = 0; i < count; ++i) {
        point.pointId = ids[i];
        AppendPoint(point);
    }
    if (view.S16(kRowModeOffset) == kModeThereAndBack) {
        // Starts one before the last so that the turning point is not doubled: 5, 6, 7 becomes 5,
        // 6, 7, 6, 5. A full row of 20 would need 39 nodes, so on an empty list the last 7 points
        // of the way back are lost.
        for (int32_t i = count - 2; i >= 0; --i) {
            point.pointId = ids[i];
            AppendPoint(point);
        }
    }
    hasRoute = count > 0 ? 1 : 0;
    return count > 0;
}

void CAiWalkRoute::Rewind()
{
    m_current = m_points.First();
    for (List::Node* node = m_points.First(); node != m_points.End(); node = node->next) {
        node->value.state = CAiRoutePoint::kStateNew;
        node->value.time = 0.0f;
    }
}

void CAiWalkRoute::Update(float dt)
{
    if (IsAtEnd() || g_routeGraph == nullptr || !g_routeGraph->IsBuilt())
        return;
    CAiRoutePoint& point = m_current->value;
    // A point of another kind, or a route without an owner, keeps this result and is passed over
    // after one update.
    int32_t result = CAiRoutePoint::kStateGivenUp;
    if (point.kind == CAiRoutePoint::kKindMove && m_owner != nullptr)
        result = m_owner->GetFollower().StepPoint(point, dt);
    point.time += dt;
    if (result < 0 || result > 99) {
        if (!IsAtEnd())
            m_current = m_current->next;
        // Rewind also sets the states back to new, without which StepPoint would not call Start
        // for the points again.
        if (loop != 0 && IsAtEnd())
            Rewind();
    }
}
