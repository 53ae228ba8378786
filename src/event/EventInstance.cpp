/*
 * Drives one event through created, waiting, running and done. The runner calls the static Enter
 * and Step, which forward to the virtual handlers; an update handler returns the next state's id,
 * or -1 to stay. Created tests the first step and picks waiting or running, and running then works
 * through the steps until the index reaches the record's count. Set, record and player are
 * borrowed pointers that Detach can clear, so the handlers look up the current step afresh.
 */
#include "event/EventInstance.h"

#include "event/EventFile.h"
#include "event/EventPlayer.h"
#include "event/EventRegistry.h"
#include "event/EventSet.h"

CEventInstance::CEventInstance(CEventPlayer* player, CEventSet* set, const EvdEventRecord* record, int32_t group)
    : m_set(set), m_record(record), m_group(group), m_runner(this, 4), m_flags(m_flagBytes, sizeof(m_flagBytes)),
      m_variables(m_variableWords, 8), m_player(player)
{
    static constexpr bool kPassThrough[4] = {false, false, true, false};
    for (int32_t id = kCreated; id <= kDone; ++id) {
        CStateMachine::State* state = m_runner.AddState(id, kPassThrough[id]);
        state->enter = &CEventInstance::Enter;
        state->update = &CEventInstance::Step;
    }
    // Virtual calls from here reach this class's own handlers; an executor
    // is built empty and restarted through its own table.
    m_runner.SwitchTo(kCreated);
}

void CEventInstance::Enter(void* owner, int32_t id)
{
    // owner is the this pointer the constructor gave the runner, already a CEventInstance*, so the
    // cast back from void* is exact for executors too.
    CEventInstance& self = *static_cast<CEventInstance*>(owner);
    switch (id) {
    case kCreated:
        self.CreatedEnter();
        break;
    case kWaiting:
        self.WaitingEnter();
        break;
    case kRunning:
        self.RunningEnter();
        break;
    case kDone:
        self.DoneEnter();
        break;
    default:
        break;
    }
}

int32_t CEventInstance::Step(void* owner, int32_t id, float dt)
{
    CEventInstance& self = *static_cast<CEventInstance*>(owner);
    switch (id) {
    case kCreated:
        return self.CreatedUpdate();
    case kWaiting:
        return self.WaitingUpdate();
    case kRunning:
        return self.RunningUpdate(dt);
    case kDone:
        return self.DoneUpdate();
    default:
        return -1;
    }
}

void CEventInstance::Update(float dt)
{
    if (m_untriggered != 0 && m_forced == 0)
        return;
    m_runner.Update(dt);
}

int32_t CEventInstance::GetNumber() const { return m_record != nullptr ? m_record->Number() : -1; }

int32_t CEventInstance::GetEventId() const
{
    if (m_record == nullptr)
        return -1;
    // Group 12 with number 34 gives 1200034. The unsigned arithmetic keeps a large group from
    // overflowing a signed int.
    return static_cast<int32_t>(uint32_t(m_record->Number()) + uint32_t(m_group) * 100000u);
}

void CEventInstance::SetTrigger(int32_t kind, int32_t source, int32_t value)
{
    if (m_runner.GetCurrent() == nullptr)
        return;
    m_untriggered = 0;
    // While the event runs, the trigger that started it stays readable: a new one only clears the
    // mark and is not queued.
    if (IsRunning())
        return;
    m_triggerKind = kind;
    m_triggerSource = source;
    m_triggerValue = value;
    // Kind 0 with source -1 is the empty trigger that DoneEnter stores; it must not queue a
    // finished event for another update.
    if ((kind != 0 || source != -1) && m_player != nullptr)
        m_player->PushTriggered(this);
}

void CEventInstance::GetTrigger(int32_t* kind, int32_t* source) const
{
    if (kind != nullptr && source != nullptr) {
        *kind = m_triggerKind;
        *source = m_triggerSource;
    }
}

void CEventInstance::SetOrigin(int32_t kind, int32_t source, int32_t value)
{
    m_originKind = kind;
    m_originSource = source;
    m_originValue = value;
}

void CEventInstance::GetOrigin(int32_t* kind, int32_t* source) const
{
    if (kind != nullptr && source != nullptr) {
        *kind = m_originKind;
        *source = m_originSource;
    }
}

void CEventInstance::SetForced(uint8_t value)
{
    if (m_runner.GetCurrent() == nullptr || m_runner.GetCurrentId() == kWaiting)
        return;
    m_forced = value;
}

void CEventInstance::CopyFrom(const CEventInstance& source)
{
    m_set = source.m_set;
    m_record = source.m_record;
    m_group = source.m_group;
    // An executor enters created straight after this copy, which resets the step index, elapsed
    // time and untriggered mark; run count, trigger and origin carry over.
    m_stepIndex = source.m_stepIndex;
    m_triggerSource = source.m_triggerSource;
    m_triggerKind = source.m_triggerKind;
    m_triggerValue = source.m_triggerValue;
    m_originSource = source.m_originSource;
    m_originKind = source.m_originKind;
    m_originValue = source.m_originValue;
    m_forced = source.m_forced;
    m_firstRun = source.m_firstRun;
    m_runCount = source.m_runCount;
    m_elapsed = source.m_elapsed;
    m_player = source.m_player;
    m_untriggered = source.m_untriggered;
    // With the source's handle kept, RunSubEvent would refuse a sub-event started by the copy for
    // as long as the source's own one runs.
    m_lastExecutor = -1;
}

void CEventInstance::Detach()
{
    // Without set and record GetCurrentStep returns null, so the created, waiting and running
    // updates stay put and run no action.
    m_set = nullptr;
    m_record = nullptr;
    m_player = nullptr;
}

const EvdStepRecord* CEventInstance::GetCurrentStep() const
{
    if (m_set == nullptr || m_record == nullptr || m_stepIndex < 0)
        return nullptr;
    return m_set->GetStep(m_record, uint32_t(m_stepIndex));
}

bool CEventInstance::HasConditionRegistry() const
{
    return m_player != nullptr && m_player->GetConditionRegistry() != nullptr;
}

void CEventInstance::RunStartHooks()
{
    if (GetCurrentStep() != nullptr && HasConditionRegistry())
        RunConditionStartHooks(m_player->GetConditionRegistry(), this);
}

// Uses m_player unchecked: callers test HasConditionRegistry first.
bool CEventInstance::Evaluate() { return EvaluateEventCondition(m_player->GetConditionRegistry(), this); }

void CEventInstance::CreatedEnter()
{
    m_stepIndex = 0;
    m_flags.ClearAll();
    m_variables.ClearAll();
    m_untriggered = 0;
    SetForced(0);
    m_elapsed = 0.0f;
    RunStartHooks();
}

int32_t CEventInstance::CreatedUpdate()
{
    const EvdStepRecord* step = GetCurrentStep();
    if (step == nullptr)
        return -1;
    if (!step->Waits() || step->Mode() == kEvdStepSkip)
        return kRunning;
    if (!HasConditionRegistry())
        return -1;
    // Only the first step uses the waiting state. A later step that waits stays in running, where
    // RunningUpdate tests it again on each update.
    return Evaluate() ? kRunning : kWaiting;
}

void CEventInstance::WaitingEnter() { RunStartHooks(); }

int32_t CEventInstance::WaitingUpdate()
{
    if (GetCurrentStep() == nullptr || !HasConditionRegistry())
        return -1;
    return Evaluate() ? kRunning : -1;
}

void CEventInstance::RunningEnter()
{
    // The hooks for step 0 already ran on entering created, and once more if the event went
    // through waiting, so they are not repeated here.
    if (m_stepIndex == 0) {
        m_firstRun = 1;
        return;
    }
    RunStartHooks();
}

int32_t CEventInstance::RunningUpdate(float dt)
{
    m_elapsed += dt;
    const EvdStepRecord* step = GetCurrentStep();
    if (step == nullptr || !HasConditionRegistry())
        return -1;
    bool advance;
    if (step->Mode() == kEvdStepSkip) {
        advance = true;
    } else if (Evaluate()) {
        if (step->Mode() == kEvdStepRun && m_player->GetActionRegistry() != nullptr)
            DispatchEventAction(m_player->GetActionRegistry(), this);
        advance = true;
    } else {
        // The conditions failed: a step that waits holds the event here, one that does not is
        // passed over without its action.
        advance = !step->Waits();
    }
    // Counts a run once, on the first update of step 0, even when that step then holds.
    if (m_firstRun != 0) {
        ++m_runCount;
        m_firstRun = 0;
    }
    // The action may have destroyed the record's set (its player drops the
    // instances then): stop here.
    if (!advance || m_record == nullptr)
        return -1;
    // With three steps the index goes 0, 1, 2 and then 3, which is no longer below the count and
    // leads to done.
    ++m_stepIndex;
    return uint32_t(m_stepIndex) < m_record->StepCount() ? kRunning : kDone;
}

void CEventInstance::DoneEnter() { SetTrigger(0, -1, -1); }

// A forced event starts over from created, whose entry clears the forced mark, so one SetForced
// gives one restart.
int32_t CEventInstance::DoneUpdate() { return m_forced != 0 ? kCreated : -1; }

int32_t GetInstanceEventId(const CEventInstance* instance) { return instance != nullptr ? instance->GetEventId() : -1; }

int32_t GetTriggerEventGroup(const CEventInstance* instance)
{
    if (instance == nullptr || instance->GetTriggerKind() != 1 || instance->GetTriggerSource() < 0)
        return -1;
    // Undoes GetEventId: 1200034 gives group 12 here and number 34 in GetTriggerEventNumber.
    return instance->GetTriggerSource() / 100000;
}

int32_t GetTriggerEventNumber(const CEventInstance* instance)
{
    if (instance == nullptr || instance->GetTriggerKind() != 1 || instance->GetTriggerSource() < 0)
        return -1;
    return instance->GetTriggerSource() % 100000;
}

int32_t MakeCharacterKey(int32_t a, int32_t b)
{
    if (a < 0 || b < 0)
        return -1;
    // 12 and 345 give 120345, which GetTriggerCharacterHigh and GetTriggerCharacterLow split
    // again; that works only while b stays below 10000.
    return static_cast<int32_t>(uint32_t(b) + uint32_t(a) * 10000u);
}

namespace {

bool HasCharacterTrigger(const CEventInstance* instance)
{
    const int32_t kind = instance->GetTriggerKind();
    return (kind == 3 || kind == 4) && instance->GetTriggerSource() >= 0;
}

}  // namespace

int32_t GetTriggerCharacterHigh(const CEventInstance* instance)
{
    if (instance == nullptr)
        return 0;
    // 0 means no instance, -1 an instance without a character trigger.
    return HasCharacterTrigger(instance) ? instance->GetTriggerSource() / 10000 : -1;
}

int32_t GetTriggerCharacterLow(const CEventInstance* instance)
{
    if (instance == nullptr)
        return 0;
    return HasCharacterTrigger(instance) ? instance->GetTriggerSource() % 10000 : -1;
}
