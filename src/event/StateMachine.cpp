/*
 * Runs the states held in a fixed array, handing the owner to their handlers and switching
 * whenever an update handler returns the id of the next state.
 */
#include "event/StateMachine.h"

CStateMachine::CStateMachine(void* owner, int32_t capacity)
    : m_owner(owner), m_capacity(capacity < 0            ? 0
                                 : capacity > kMaxStates ? kMaxStates
                                                         : capacity)
{
}

CStateMachine::State* CStateMachine::AddState(int32_t id, bool passThrough)
{
    if (m_count >= m_capacity)
        return nullptr;
    // The slot lies in the machine's own array, so the returned pointer stays valid as more states
    // are added.
    State& state = m_states[m_count++];
    state = State{};
    state.id = id;
    state.passThrough = passThrough ? 1 : 0;
    return &state;
}

CStateMachine::State* CStateMachine::FindState(int32_t id)
{
    for (int32_t i = 0; i < m_count; ++i) {
        if (m_states[i].id == id)
            return &m_states[i];
    }
    return nullptr;
}

void CStateMachine::SwitchTo(int32_t id)
{
    State* next = FindState(id);
    if (m_current != nullptr && m_current->leave != nullptr)
        m_current->leave(m_owner, m_current->id);
    // Set after the old state's leave and before the new state's enter, so each handler finds its
    // own state as the current one.
    m_current = next;
    if (next == nullptr)
        return;
    next->time = 0.0f;
    if (next->enter != nullptr)
        next->enter(m_owner, next->id);
}

void CStateMachine::Update(float dt)
{
    while (m_current != nullptr) {
        State* state = m_current;
        state->time += dt;
        const int32_t result = state->update != nullptr ? state->update(m_owner, state->id, dt) : -1;
        if (result < 0)
            return;
        SwitchTo(result);
        if (m_current == nullptr || m_current->passThrough == 0)
            return;
        // The frame's time was already spent on the state just left.
        dt = 0.0f;
    }
}
