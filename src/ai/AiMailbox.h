#pragma once

#include "ai/AiList.h"

#include <cstdint>

// A message to one agent: sixteen 32-bit words, copied whole. Word 1 is the
// source handle, word 3 the kind, words 4-6 a position.
struct CAiMessage
{
    static constexpr int32_t kWordCount = 16;
    uint32_t words[kWordCount] = {};
};
static_assert(sizeof(CAiMessage) == 64);

// The messages an agent received since its brain's last update, oldest
// first. Holds 64; further messages are dropped until the brain empties it.
class CAiMailbox
{
public:
    static constexpr uint32_t kCapacity = 64;
    using List = CAiPooledList<CAiMessage, kCapacity>;

    // False (dropped) when the mailbox is full.
    bool Post(const CAiMessage& message) { return m_messages.PushBack(message); }
    void Clear() { m_messages.Clear(); }
    uint32_t GetCount() const { return m_messages.GetCount(); }
    const List& GetMessages() const { return m_messages; }

private:
    List m_messages;
};
