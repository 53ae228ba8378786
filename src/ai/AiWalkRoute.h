#pragma once

#include "ai/AiList.h"
#include "graphics/MathTypes.h"

#include <cstdint>

class CAiActorBrain;

// One point of a walk route.
struct CAiRoutePoint
{
    static constexpr int32_t kKindMove = 0;
    static constexpr int32_t kStateNew = 0;
    static constexpr int32_t kStateUnderWay = 10;
    static constexpr int32_t kStateReached = 100;
    static constexpr int32_t kStateGivenUp = -1;

    int32_t kind = kKindMove;
    int32_t state = kStateNew;
    float time = 0.0f;
    int32_t pointId = 0;
};

// Gets a character from where it stands to one map place, route node by
// route node over the map's route graph.
class CAiPathFollower
{
public:
    static constexpr int32_t kStatusOnTheWay = 10;
    static constexpr int32_t kStatusInGoalNode = 20;
    static constexpr int32_t kStatusArrived = 100;
    static constexpr int32_t kStatusNoWay = -90020;

    void SetOwner(CAiActorBrain* owner) { m_owner = owner; }
    int32_t Start();
    void Update();
    int32_t GetStatus() const { return m_status; }
    bool IsActive() const { return m_active != 0; }
    // The next node's centre, or the place itself in the goal node.
    bool GetSteerTarget(Vector4* out) const;
    // Drives one route point: 10 under way, 100 reached, -1 given up.
    int32_t StepPoint(CAiRoutePoint& point, float dt);

private:
    int32_t m_currentNode = 0;
    int32_t m_goalNode = -1;
    int32_t m_goalPlace = -1;
    int32_t m_status = -1;
    CAiActorBrain* m_owner = nullptr;
    uint8_t m_active = 0;
};

// The ordered points a village character walks, and the one being walked.
class CAiWalkRoute
{
public:
    static constexpr uint32_t kCapacity = 32;
    static constexpr int32_t kRowPointCount = 20;
    using List = CAiPooledList<CAiRoutePoint, kCapacity>;

    CAiWalkRoute() { m_current = m_points.End(); }

    void SetOwner(CAiActorBrain* owner) { m_owner = owner; }
    // Appends the points of a walk-route row (there and back in mode 1).
    // False for an id of 0 or less, an id without a row, no owner or a row
    // without points; the has-route flag is left alone then.
    bool SetRoute(int32_t routeId);
    // The same from a row already at hand.
    bool SetRouteFromRow(const uint8_t* row, uint32_t size);
    // Dropped when all 32 nodes are in use: a longer route is cut short.
    void AppendPoint(const CAiRoutePoint& point) { m_points.PushBack(point); }
    void Rewind();
    void Update(float dt);
    bool IsAtEnd() const { return m_current == m_points.End(); }
    const List& GetPoints() const { return m_points; }
    const CAiRoutePoint* GetCurrent() const { return IsAtEnd() ? nullptr : &m_current->value; }

    uint8_t loop = 0;
    uint8_t hasRoute = 0;

private:
    List m_points;
    List::Node* m_current;
    CAiActorBrain* m_owner = nullptr;
};
