#pragma once

#include <cstdint>

// A small state machine over one owner: states by id, each with an enter,
// an update and a leave handler (any may be empty) and a pass-through byte
// (after entering such a state the machine updates again at once with dt 0).
// Update returns the next state's id or a negative value to stay; an id that
// names no state halts the machine. States live inline (at most kMaxStates).
class CStateMachine
{
public:
    static constexpr int32_t kMaxStates = 4;
    using EnterLeave = void (*)(void* owner, int32_t id);
    using UpdateFn = int32_t (*)(void* owner, int32_t id, float dt);

    struct State
    {
        int32_t id = -1;
        float time = 0.0f;
        EnterLeave enter = nullptr;
        UpdateFn update = nullptr;
        EnterLeave leave = nullptr;
        uint8_t passThrough = 0;
    };

    // capacity is clamped to kMaxStates.
    CStateMachine(void* owner, int32_t capacity);
    CStateMachine(const CStateMachine&) = delete;
    CStateMachine& operator=(const CStateMachine&) = delete;

    // Null when the machine is full.
    State* AddState(int32_t id, bool passThrough);
    State* FindState(int32_t id);
    State* GetCurrent() const { return m_current; }
    int32_t GetCurrentId() const { return m_current != nullptr ? m_current->id : -1; }
    // Leaves the current state (when there is one) and enters id with time 0;
    // no pass-through update follows. An id that names no state halts it.
    void SwitchTo(int32_t id);
    // One step and, through pass-through states, the steps that follow it in
    // the same call (a loop, so long chains cost no stack).
    void Update(float dt);

private:
    void* m_owner;
    int32_t m_capacity;
    int32_t m_count = 0;
    State* m_current = nullptr;
    State m_states[kMaxStates];
};
