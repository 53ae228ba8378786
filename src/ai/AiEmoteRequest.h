#pragma once

#include <cstdint>

class CAiLogicContext;

// The short emote a companion plays at the moments of a suggestion cycle:
// a gesture when it offers, a reaction to the order, a response to a call.
// While one is pending or playing the brain's logic waits.
class CAiEmoteRequest
{
public:
    static constexpr int32_t kGesture = 1;
    static constexpr int32_t kReaction = 2;
    static constexpr int32_t kResponse = 3;
    static constexpr int32_t kIdle = -1;
    static constexpr int32_t kPending = 0;
    static constexpr int32_t kPlaying = 1;
    static constexpr int32_t kDone = 2;

    void SetContext(CAiLogicContext* context) { m_context = context; }
    void Reset() {}

    bool StartGesture(int32_t value);
    bool StartReaction(int32_t value);
    bool StartResponse(int32_t value);
    // The emote's code into the first word of the character's kind data.
    void WriteCode();
    void Update(float dt);
    int32_t ActionCode() const;

    int32_t GetMode() const { return m_mode; }
    int32_t GetValue() const { return m_value; }
    int32_t GetState() const { return m_state; }
    bool IsActive() const { return m_state == kPending || m_state == kPlaying; }

private:
    bool Start(int32_t mode, int32_t value);
    bool CanStartGestureOrReaction(int32_t value) const;
    bool CanStartResponse(int32_t value) const;

    int32_t m_mode = -1;
    int32_t m_value = -1;
    CAiLogicContext* m_context = nullptr;
    int32_t m_state = kIdle;
};
