/*
 * Runs a state machine over a table of state records. Update repeats RunPass, which adds the frame
 * time, takes a target from a pending request or else from FindTransition, changes state through
 * the leave and enter hooks, then calls the update hook, whose answer decides on another pass.
 * Start and Reset clear index, request and time together. Without an attached table Update runs no
 * pass.
 */
#include "chr/action/StateTableRunner.h"

void CStateTableRunner::Start(const CStateTableView& table)
{
    if (!table.IsPresent())
        return;
    m_currentState = -1;
    m_requestedState = -1;
    m_timeInState = 0.0f;
    m_table = table;
    RefreshCurrentRecord();
}

void CStateTableRunner::Reset()
{
    m_currentState = -1;
    m_requestedState = -1;
    m_timeInState = 0.0f;
    m_table = CStateTableView();
}

void CStateTableRunner::RefreshCurrentRecord()
{
    CStateRecordRef record;
    if (m_table.GetState(m_currentState, &record))
        m_currentRecord = record;
}

bool CStateTableRunner::GetCurrentRecord(CStateRecordRef* out) const
{
    if (!m_currentRecord.IsPresent())
        return false;
    *out = m_currentRecord;
    return true;
}

// Tries the transitions in stored order. One without conditions passes at once, and a condition
// that cannot be read is stepped over. The value is kept for a transition with exactly one
// condition; with several it stays 0.
int32_t CStateTableRunner::FindTransition()
{
    const int32_t count = m_currentRecord.GetTransitionCount();
    for (int32_t t = 0; t < count; ++t) {
        CStateTransitionRef transition;
        if (!m_currentRecord.GetTransition(t, &transition))
            continue;
        const int16_t n = transition.GetConditionCount();
        m_transitionValue = 0;
        bool passed = true;
        for (int32_t i = 0; i < n && passed; ++i) {
            CStateConditionRef condition;
            if (!transition.GetCondition(i, &condition))
                continue;
            if (!TestCondition(condition, m_timeInState))
                passed = false;
            else if (n == 1)
                m_transitionValue = ConditionValue(condition);
        }
        if (passed)
            return t;
    }
    return -1;
}

bool CStateTableRunner::RunPass(float dt)
{
    m_timeInState += dt;
    int32_t target = -1;
    if (m_requestedState >= 0) {
        target = m_requestedState;
        m_transitionValue = 0;
    } else if (m_transitionsEnabled != 0 && m_currentRecord.IsPresent()) {
        const int32_t t = FindTransition();
        CStateTransitionRef transition;
        if (t >= 0 && m_currentRecord.GetTransition(t, &transition))
            target = transition.GetTargetState();
    }
    if (target >= 0) {
        CStateRecordRef next;
        if (m_table.GetState(target, &next) && next.GetActionKind() != CStateRecordRef::kDisabledKind) {
            m_enteredBy = m_transitionValue;
            OnLeaveState(m_currentRecord);
            m_currentState = target;
            m_timeInState = 0.0f;
            m_currentRecord = next;
            // Runs from 0 to 254 and wraps there, so 255 is not produced.
            m_changeCounter = uint8_t(m_changeCounter >= 254 ? 0 : m_changeCounter + 1);
            OnEnterState(m_currentRecord);
        }
        // Cleared after the hooks and even when the target was refused: a request made inside the
        // leave or enter hook is dropped, while one made in the update hook below survives.
        m_requestedState = -1;
    }
    return OnUpdateState(m_currentRecord, dt);
}

void CStateTableRunner::Update(float dt)
{
    m_lastPassCount = 0;
    if (!m_table.IsPresent())
        return;
    // The re-run is a loop, not a recursion, and bounded: a state that asks
    // again and again without ever changing would otherwise never return.
    while (m_lastPassCount < kMaxPassesPerUpdate) {
        ++m_lastPassCount;
        if (!RunPass(dt))
            break;
    }
}
