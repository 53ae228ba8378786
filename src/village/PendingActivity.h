#pragma once

#include <cstdint>

// The activity the village progress offers the player to start and stop
// in the field (state 1 while it is on offer). No village rule puts one on
// offer, so the field's start and stop prompts stay off unless a caller sets
// the state. Not saved.
class CPendingActivity
{
public:
    static constexpr int32_t kOffered = 1;

    int32_t GetState() const { return m_state; }
    void SetState(int32_t state) { m_state = state; }
    bool IsStarted() const { return m_started != 0; }
    void Start() { m_started = 1; }
    // A stopped activity is no longer on offer.
    void Stop()
    {
        m_started = 0;
        m_state = 0;
    }

private:
    int32_t m_state = 0;
    uint8_t m_started = 0;
};

// The current village's pending activity; one for the whole game.
CPendingActivity& GetPendingActivity();
