#pragma once

#include "event/EventBanks.h"
#include "event/StateMachine.h"

#include <cstdint>

class CEventPlayer;
class CEventSet;
struct EvdEventRecord;
struct EvdStepRecord;

// The run-time state of one event: its runner (created, waiting, running,
// done), its trigger (what started it) and origin (what started the chain),
// its own 8 flags and 8 variables, and the untriggered mark through which
// trigger tests put it to sleep until something triggers or forces it.
class CEventInstance
{
public:
    enum RunnerState : int32_t { kCreated = 0, kWaiting = 1, kRunning = 2, kDone = 3 };
    static constexpr uint32_t kParameterCount = 10;

    CEventInstance(CEventPlayer* player, CEventSet* set, const EvdEventRecord* record, int32_t group);
    virtual ~CEventInstance() = default;
    CEventInstance(const CEventInstance&) = delete;
    CEventInstance& operator=(const CEventInstance&) = delete;

    // Nothing while the untriggered mark is set and the event is not forced.
    void Update(float dt);

    int32_t GetNumber() const;
    // group * 100000 + number; -1 without record.
    int32_t GetEventId() const;
    bool IsRunning() const { return m_runner.GetCurrentId() == kRunning; }
    bool IsDone() const { return m_runner.GetCurrentId() == kDone; }
    int32_t GetRunnerState() const { return m_runner.GetCurrentId(); }

    // Clears the untriggered mark; unless running, stores the trigger and,
    // for a real trigger, queues the event on its player's trigger ring.
    void SetTrigger(int32_t kind, int32_t source, int32_t value);
    void GetTrigger(int32_t* kind, int32_t* source) const;
    int32_t GetTriggerKind() const { return m_triggerKind; }
    int32_t GetTriggerSource() const { return m_triggerSource; }
    int32_t GetTriggerValue() const { return m_triggerValue; }
    bool HasTrigger() const { return m_triggerKind != 0 || m_triggerSource != -1; }
    void SetOrigin(int32_t kind, int32_t source, int32_t value);
    void GetOrigin(int32_t* kind, int32_t* source) const;
    int32_t GetOriginKind() const { return m_originKind; }
    int32_t GetOriginSource() const { return m_originSource; }
    int32_t GetOriginValue() const { return m_originValue; }
    // Ignored while waiting.
    void SetForced(uint8_t value);
    bool IsForced() const { return m_forced != 0; }
    void SetUntriggered() { m_untriggered = 1; }
    bool IsUntriggered() const { return m_untriggered != 0; }

    // Parameter n (0..9) of the sub-event parameter block; null without one
    // or past its end.
    int32_t* GetVariable(uint32_t n) const { return n < m_parameterCount ? &m_parameters[n] : nullptr; }

    // Copies what an executor takes over from its source (not the runner,
    // banks or parameters); the last-executor handle becomes -1.
    void CopyFrom(const CEventInstance& source);

    CEventPlayer* GetPlayer() const { return m_player; }
    CEventSet* GetSet() const { return m_set; }
    const EvdEventRecord* GetRecord() const { return m_record; }
    int32_t GetGroup() const { return m_group; }
    int32_t GetStepIndex() const { return m_stepIndex; }
    int32_t GetRunCount() const { return m_runCount; }
    float GetElapsed() const { return m_elapsed; }
    const EvdStepRecord* GetCurrentStep() const;
    const CEventFlagBank& GetFlags() const { return m_flags; }
    const CEventVariableBank& GetVariables() const { return m_variables; }
    int32_t GetLastExecutor() const { return m_lastExecutor; }
    void SetLastExecutor(int32_t handle) { m_lastExecutor = handle; }
    // Forgets set, record and player (its set is going away).
    void Detach();

protected:
    void SetParameters(int32_t* words, uint32_t count)
    {
        m_parameters = words;
        m_parameterCount = words != nullptr ? count : 0;
    }
    // Leaves the current state and enters created (an executor's start).
    void RestartRunner() { m_runner.SwitchTo(kCreated); }

    virtual void CreatedEnter();
    virtual int32_t CreatedUpdate();
    virtual void WaitingEnter();
    virtual int32_t WaitingUpdate();
    virtual void RunningEnter();
    virtual int32_t RunningUpdate(float dt);
    virtual void DoneEnter();
    virtual int32_t DoneUpdate();

private:
    static void Enter(void* owner, int32_t id);
    static int32_t Step(void* owner, int32_t id, float dt);
    bool HasConditionRegistry() const;
    void RunStartHooks();
    bool Evaluate();

    CEventSet* m_set;
    const EvdEventRecord* m_record;
    int32_t m_group;
    int32_t m_stepIndex = 0;
    int32_t m_triggerSource = -1;
    int32_t m_triggerKind = 0;
    int32_t m_triggerValue = -1;
    int32_t m_originSource = -1;
    int32_t m_originKind = 0;
    int32_t m_originValue = -1;
    uint8_t m_forced = 0;
    uint8_t m_firstRun = 0;
    uint8_t m_untriggered = 0;
    int32_t m_runCount = 0;
    float m_elapsed = 0.0f;
    CStateMachine m_runner;
    uint8_t m_flagBytes[1] = {};
    int32_t m_variableWords[8] = {};
    CEventFlagBank m_flags;
    CEventVariableBank m_variables;
    int32_t* m_parameters = nullptr;
    uint32_t m_parameterCount = 0;
    CEventPlayer* m_player;
    int32_t m_lastExecutor = -1;
};

// Whether handles, triggers and sources split (shared by commands and tests).
int32_t GetInstanceEventId(const CEventInstance* instance);
int32_t GetTriggerEventGroup(const CEventInstance* instance);
int32_t GetTriggerEventNumber(const CEventInstance* instance);
int32_t MakeCharacterKey(int32_t a, int32_t b);
int32_t GetTriggerCharacterHigh(const CEventInstance* instance);
int32_t GetTriggerCharacterLow(const CEventInstance* instance);
