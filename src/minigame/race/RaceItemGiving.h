#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CMsbMap;
class CRaceItemManager;

// A place on the course that throws each racer an item once a set.
struct RaceGivePoint
{
    Vector4 position;
    int32_t index = 0;
    float timer = 0.0f;  // since the last throw
    float interval = 0.5f;
    uint8_t given[4] = {};
    uint8_t passed[4] = {};
    uint8_t throws = 0;
    uint8_t slots = 0;
    uint8_t kindByte = 0;  // 99: drawn from the PigRaceGiveItem row
    int16_t rowId = 0;
};

// The received throw of the deciding console, replayed by a guest.
struct RaceGiveMessage
{
    static constexpr uint32_t kSize = 12;
    uint8_t bytes[kSize] = {};
};

// The give points of a race set and the throws received from the host.
class CRaceItemGiving
{
public:
    static constexpr int32_t kMaxPoints = 16;
    static constexpr int32_t kQueue = 16;
    static constexpr int32_t kGivePointType = 10;
    static constexpr uint8_t kGivePointMarker = 8;
    static constexpr int32_t kGiveItemKey = 60;
    static constexpr uint8_t kGiveMessage = 2;
    static constexpr int32_t kThrowSound = 719;

    // Empties the points and the queue.
    void Clear();
    // The map's type-10 points marked 8, the first 16.
    void RegisterGivePoints(const CMsbMap* map);
    // Throws (deciding console), replays (guests) and passes (all).
    void UpdateGiving(CRaceItemManager& manager, float dt);
    // A full queue drops the message.
    bool PushGiveMessage(const uint8_t* data);

    // The kind a PigRaceGiveItem row gives for a luck value: the first band
    // whose threshold it exceeds, 0 for none.
    static int32_t DrawKind(const uint8_t* row, uint32_t size, uint32_t luck);
    // Race effects 1, 4, 6, 7 and 8 are not served.
    static bool IsServedEffect(int32_t effect);

    int32_t GetPointCount() const { return m_count; }
    RaceGivePoint& GetPoint(int32_t i) { return m_points[i]; }
    int32_t GetQueuedMessages() const { return m_queued; }

private:
    void Throw(CRaceItemManager& manager, float dt);
    void Replay(CRaceItemManager& manager);
    void Pass();

    RaceGivePoint m_points[kMaxPoints];
    int32_t m_count = 0;
    RaceGiveMessage m_queue[kQueue];
    int32_t m_head = 0, m_queued = 0;
};
