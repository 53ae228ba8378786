#pragma once

#include "ai/AiMailbox.h"

#include <cstdint>

// The quest field's inbox of AI messages meant for the AI as a whole (the
// quest gauge's level changes, ended cues). The AI manager makes it when
// quest mode begins and empties it in every update; until the companions'
// commands read it, its messages have no effect.
class CAiMessageBoard
{
public:
    static constexpr uint32_t kInboxCapacity = 64;

    // On the game-resource heap; an existing board is kept. False without
    // room.
    static bool Create();
    static void Destroy();
    // Null outside quest fields.
    static CAiMessageBoard* Get();

    // A copy goes into the inbox; false (dropped) when it is full.
    bool Post(const CAiMessage& message) { return m_inbox.Post(message); }
    void Update(float dt);
    uint32_t GetInboxCount() const { return m_inbox.GetCount(); }
    const CAiMailbox& GetInbox() const { return m_inbox; }

private:
    CAiMailbox m_inbox;
};
