#pragma once

#include "ai/AiList.h"
#include "ai/AiMailbox.h"

#include <cstdint>

// The quest field's two short queues for the party as a whole: sighting
// events (kind 0 an opponent came into view, kind 1 a spot while no opponent
// is in view; 1.5 s each unless the commander takes them first), newest
// first, and the inbox of AI messages field items post for the AI rather
// than for one agent, which lives until the next update.
class CAiMessageBoard
{
public:
    static constexpr uint32_t kCapacity = 64;
    static constexpr uint32_t kInboxCapacity = kCapacity;
    using Inbox = CAiPooledList<CAiMessage, kInboxCapacity>;
    static constexpr float kEventLifetime = 1.5f;

    struct Event
    {
        float age = 0.0f;
        int32_t kind = 0;
        int32_t extra = 0;
    };
    using EventList = CAiPooledList<Event, kCapacity>;
    using EventNode = EventList::Node;

    // On the game-resource heap; an existing board is kept. False without
    // room.
    static bool Create();
    static void Destroy();
    // Null outside quest fields.
    static CAiMessageBoard* Get();

    void ClearEvents() { m_events.Clear(); }
    void Update(float dt);
    // At the front; a full list drops its oldest first.
    void AddEvent(const Event& event);
    EventNode* GetFirstEvent() { return m_events.First(); }
    EventNode* GetEventEnd() { return m_events.End(); }
    // The event after the removed one.
    EventNode* RemoveEvent(EventNode* position) { return m_events.Erase(position); }
    uint32_t GetEventCount() const { return m_events.GetCount(); }
    void Shutdown() {}

    // Kinds 2 and 6 go in at the front; others, and any while the inbox is
    // full, are dropped (false).
    bool Post(const CAiMessage& message);
    uint32_t GetInboxCount() const { return m_inbox.GetCount(); }
    const Inbox& GetInbox() const { return m_inbox; }

private:
    EventList m_events;
    Inbox m_inbox;
};
