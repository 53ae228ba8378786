#pragma once

#include "ai/AiList.h"

#include <cstddef>
#include <cstdint>

// What game code outside the AI tells it: a fixed 64-byte record copied
// whole into the receiving queue. Senders clear it (ClearAiMessage) and fill
// only their fields; the reserved words stay 0.
struct CAiMessage
{
    int32_t source = 0;  // handle of the character it is about, -1 none
    int32_t target = 0;  // receiving character's handle, -1 every qualifying one
    int32_t kind = 0;    // 0..6
    float position[3] = {};
    int32_t reserved6 = 0;
    float argC = 0.0f;  // kind 6: the cue value, the nearby event's radius
    int32_t reserved8[2] = {};
    int32_t argA = 0;
    int32_t argB = 0;
    int32_t reserved12[4] = {};
};
static_assert(sizeof(CAiMessage) == 64);
static_assert(offsetof(CAiMessage, kind) == 8 && offsetof(CAiMessage, position) == 12);
static_assert(offsetof(CAiMessage, argC) == 28 && offsetof(CAiMessage, argA) == 40 && offsetof(CAiMessage, argB) == 44);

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
