#pragma once

#include "chr/action/StateTableView.h"

#include <cstdint>

// The generic machine over an action file: the current state, a requested
// state, time in state, the first passing transition, and a change counter.
// It knows nothing of characters; a subclass tests conditions and enters,
// updates and leaves states through the hooks.
class CStateTableRunner
{
public:
    // A hook that asks for a re-run on every pass (a pass-through state with
    // no passing transition) is cut after this many passes in one Update.
    static constexpr int32_t kMaxPassesPerUpdate = 16;

    CStateTableRunner() = default;
    virtual ~CStateTableRunner() { m_table = CStateTableView(); }
    CStateTableRunner(const CStateTableRunner&) = delete;
    CStateTableRunner& operator=(const CStateTableRunner&) = delete;

    // Nothing without an image; else no current or requested state, time 0,
    // the table attached.
    virtual void Start(const CStateTableView& table);
    // No current or requested state, time 0, the table detached.
    virtual void Reset();
    // Time, a request or the first passing transition, leave, enter, update;
    // again while the update hook answers true (at most kMaxPassesPerUpdate
    // passes).
    virtual void Update(float dt);

    // Requests are taken at the next Update; a later one replaces an earlier.
    void SetRequestedState(int32_t index) { m_requestedState = index; }
    int32_t GetRequestedState() const { return m_requestedState; }
    int32_t GetCurrentState() const { return m_currentState; }
    float GetTimeInState() const { return m_timeInState; }
    uint8_t GetChangeCounter() const { return m_changeCounter; }
    uint8_t GetEnteredBy() const { return m_enteredBy; }
    void SetTransitionsEnabled(bool on) { m_transitionsEnabled = on ? 1 : 0; }
    bool AreTransitionsEnabled() const { return m_transitionsEnabled != 0; }
    const CStateTableView& GetTable() const { return m_table; }
    // False when no state record is current.
    bool GetCurrentRecord(CStateRecordRef* out) const;
    // The passes the last Update ran (1 when no hook asked for a re-run).
    int32_t GetLastPassCount() const { return m_lastPassCount; }

    // The first transition of the current state whose conditions all pass;
    // -1 when none.
    int32_t FindTransition();

protected:
    virtual bool TestCondition(const CStateConditionRef& condition, float timeInState) = 0;
    virtual uint8_t ConditionValue(const CStateConditionRef& condition) = 0;
    virtual void OnEnterState(const CStateRecordRef&) {}
    virtual bool OnUpdateState(const CStateRecordRef&, float) { return false; }
    virtual void OnLeaveState(const CStateRecordRef&) {}

    // The view follows the current index; unchanged when it names no record.
    void RefreshCurrentRecord();
    void Attach(const CStateTableView& table) { m_table = table; }
    void SetCurrentState(int32_t index) { m_currentState = index; }
    void SetTimeInState(float seconds) { m_timeInState = seconds; }

private:
    // One pass; true when the update hook asks for another.
    bool RunPass(float dt);

    int32_t m_currentState = -1;
    int32_t m_requestedState = -1;
    float m_timeInState = 0.0f;
    CStateTableView m_table;
    CStateRecordRef m_currentRecord;
    uint8_t m_changeCounter = 0;
    uint8_t m_enteredBy = 0;
    uint8_t m_transitionsEnabled = 1;
    uint8_t m_transitionValue = 0;
    int32_t m_lastPassCount = 0;
};
