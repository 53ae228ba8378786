/*
 * Keeps the party's recent sightings and acts on the messages posted for the AI. Update first ages
 * the events and drops the expired ones, then adds what the target scanner newly sighted, then
 * walks the inbox and empties it. Post only stores a message, so its effect on the command queue
 * and the commander waits for the next Update.
 */
#include "ai/AiMessageBoard.h"

#include "ai/AiCharacters.h"
#include "ai/AiCommandManager.h"
#include "ai/AiCommandQueue.h"
#include "ai/AiTargetScanner.h"
#include "foundation/memory/HeapAlloc.h"

namespace {

constexpr int32_t kNearbyEventCommand = 6;
constexpr int32_t kMessageGaugeLevel = 2;
constexpr int32_t kMessageNearbyEvent = 6;

CAiMessageBoard* s_board = nullptr;

}  // namespace

bool CAiMessageBoard::Create()
{
    if (s_board == nullptr)
        s_board = NewInHeap<CAiMessageBoard>(kHeapGameResource);
    return s_board != nullptr;
}

void CAiMessageBoard::Destroy()
{
    DeleteInHeap(s_board);
    s_board = nullptr;
}

CAiMessageBoard* CAiMessageBoard::Get() { return s_board; }

void CAiMessageBoard::AddEvent(const Event& event)
{
    // A failed push means the pool is full: the last node, the oldest event, is erased to free a
    // slot and the push is repeated. The emptiness test keeps Erase from being handed the end
    // node.
    if (!m_events.PushFront(event) && !m_events.IsEmpty()) {
        m_events.Erase(m_events.Last());
        m_events.PushFront(event);
    }
}

bool CAiMessageBoard::Post(const CAiMessage& message)
{
    if (message.kind != kMessageGaugeLevel && message.kind != kMessageNearbyEvent)
        return false;
    return m_inbox.PushFront(message);
}

void CAiMessageBoard::Update(float dt)
{
    for (EventNode* node = m_events.First(); node != m_events.End();) {
        node->value.age += dt;
        // Erase returns the following node, so the loop never reads the link of a removed one.
        // With dt 0.5 an event reaches 1.5 on its third pass and goes.
        node = node->value.age >= kEventLifetime ? m_events.Erase(node) : node->next;
    }
    if (const CAiTargetScanner* scanner = CAiTargetScanner::Get()) {
        if (scanner->IsNewlySighted(0))
            AddEvent(Event{0.0f, 0, 0});
        if (scanner->IsNewlySighted(1) && scanner->GetOpponentCount() == 0)
            AddEvent(Event{0.0f, 1, 0});
    }
    IAiCharacters* characters = GetAiCharacters();
    for (const Inbox::Node* node = m_inbox.First(); node != m_inbox.End(); node = node->next) {
        const CAiMessage& message = node->value;
        // Only a nearby event whose source still resolves and is in view raises a command; kind 2
        // merely waits here until the clear.
        if (message.kind != kMessageNearbyEvent || characters == nullptr ||
            characters->Resolve(message.source) == nullptr || !IsTargetInView0(message.source))
            continue;
        if (CAiCommandQueue* queue = CAiCommandQueue::Get())
            queue->Push(kNearbyEventCommand);
        if (CAiCommandManager* commander = CAiCommandManager::Get())
            commander->SetEventPoint(message.position, message.argC);
    }
    m_inbox.Clear();
}
