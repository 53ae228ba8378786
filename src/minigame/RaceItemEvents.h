#pragma once

#include "foundation/memory/BlockPool.h"

#include <cstdint>

// One gain pop-up over a racer, in 480 × 272 screen pixels.
struct RaceItemEvent
{
    float screenX = 0;  // left edge
    float screenY = 0;  // already lifted by the rise
    float rise = 0;     // pixels risen so far
    int32_t player = 0;
    int16_t amount = 0;  // always positive
    uint8_t positive = 0;
};

// A player's pending pop-ups, oldest first: a list between a head and a tail
// sentinel over a block pool. Destroying it frees every node still linked.
class CRaceItemEventQueueBase
{
public:
    struct Node
    {
        RaceItemEvent event;
        Node* prev = nullptr;
        Node* next = nullptr;
    };

    CRaceItemEventQueueBase(const CRaceItemEventQueueBase&) = delete;
    CRaceItemEventQueueBase& operator=(const CRaceItemEventQueueBase&) = delete;
    virtual ~CRaceItemEventQueueBase();

    bool IsEmpty() const { return m_head.next == &m_tail; }
    uint32_t GetCount() const { return m_pool.GetUsedCount(); }
    // Null when empty.
    RaceItemEvent* Oldest() { return IsEmpty() ? nullptr : &m_head.next->event; }
    const RaceItemEvent* Oldest() const { return IsEmpty() ? nullptr : &m_head.next->event; }
    // False (nothing queued) when the pool is used up.
    bool Append(const RaceItemEvent& event);
    void DropOldest();
    void Clear();

protected:
    CRaceItemEventQueueBase(void* storage, uint32_t bytes);

private:
    CBlockPool m_pool;
    Node m_head;
    Node m_tail;
};

// The queue with its room for 16 nodes inside it: no allocation after
// construction.
class CRaceItemEventQueue : public CRaceItemEventQueueBase
{
public:
    static constexpr uint32_t kCapacity = 16;

    CRaceItemEventQueue() : CRaceItemEventQueueBase(m_storage, sizeof m_storage) {}
    ~CRaceItemEventQueue() override = default;

private:
    alignas(Node) uint8_t m_storage[kCapacity * sizeof(Node)];
};

// What the race HUD shows of each player's racer besides its place: the
// counter, the held item with its uses, and the gain pop-ups rising over it.
// The racers' status code writes it, the race progress resets it at every
// set, the race scene updates it once a frame, the HUD reads it. A player
// number of 4 or more changes nothing and answers false or 0.
class CRaceItemEvents
{
public:
    static constexpr int32_t kPlayers = 4;
    static constexpr float kRiseSpeed = 96.0f;  // pixels a second
    static constexpr float kRiseEnd = 48.0f;

    CRaceItemEvents() = default;
    CRaceItemEvents(const CRaceItemEvents&) = delete;
    CRaceItemEvents& operator=(const CRaceItemEvents&) = delete;

    // Empties the queues and copies each player's counter and held item from
    // its racer (0 for a player without one); the panels are shown.
    void Reset();
    // Lifts the oldest pop-up of each player and follows its racer; drops it
    // once it has risen 48 pixels or its racer or the camera is gone. Without
    // a camera manager nothing moves nor drops.
    void Update(float dt);
    // Queues a pop-up of |change| over the player's racer. False for change
    // 0, a full queue, or no racer, character manager or active camera.
    bool PushGain(uint16_t player, int16_t change);
    // The oldest pop-up, left queued; false (out untouched) when none.
    bool Peek(uint16_t player, RaceItemEvent* out) const;

    bool SetCounter(uint16_t player, int16_t value);
    uint16_t GetCounter(uint16_t player) const;
    bool SetItem(uint16_t player, int8_t type, int8_t uses);
    int8_t GetItemType(uint16_t player) const;
    int8_t GetItemUses(uint16_t player) const;

    uint32_t GetQueuedCount(uint16_t player) const;

    // 1 while the HUD shows the four player panels; written directly by the
    // race progress.
    uint8_t panelsShown = 0;

private:
    CRaceItemEventQueue m_queues[kPlayers];
    int16_t m_counter[kPlayers] = {};
    int8_t m_itemType[kPlayers] = {};
    int8_t m_itemUses[kPlayers] = {};
};

// Null outside a race.
extern CRaceItemEvents* g_raceItemEvents;

// Made in the game-resource heap (the global stays null when it has no
// room); an existing one is kept.
void CreateRaceItemEvents();
void DestroyRaceItemEvents();

// The pop-up's place over a racer at a world point: its projected point
// moved 24 pixels left. False when there is no active camera or the point
// is at or behind the eye.
bool RaceItemEventScreenPosition(const float (&world)[3], float* x, float* y);

// The race's touch message, recorded until the race's network side is
// built (nothing leaves the machine).
struct RaceNetEventLog
{
    int32_t touches = 0;
    int32_t lastTouch = -1;
};
void RaceSendTouch(int32_t player);
RaceNetEventLog& GetRaceNetEventLog();
