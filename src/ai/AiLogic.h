#pragma once

#include "ai/AiList.h"

#include <cstdint>

class CActor;
class CAiLogicBinder;
class CAiLogicContext;
class CAiMailbox;
class CStmDataResource;

// What the logic knows of its surroundings: the driven character and,
// refreshed at the start of each runner update, the nearest character of the
// other side and the nearest usable collection spots, found over the quest
// field's candidate cache. Distances compare stage x only.
class CAiPerception
{
public:
    static constexpr int32_t kFoundCount = 5;

    virtual ~CAiPerception() = default;
    // Stores the context, then SetSelf; answers the self character.
    virtual CActor* Attach(CAiLogicContext* context, int32_t handle);
    // -1 without a self character; 9999 without the opposing target.
    virtual float GetTargetDistance() const;
    // -1 without a self character.
    virtual float GetSelfX() const;
    // False for a kind without a position.
    virtual bool GetTargetPosition(int32_t kind, float out[3]) const;
    virtual CActor* SetSelf(int32_t handle);
    CActor* GetSelfCharacter() const { return m_self; }

    // Called at the start of each runner update.
    void Refresh();
    // -1 for none.
    int32_t GetTargetHandle(int32_t kind) const;
    bool HasTarget(int32_t kind) const;

    float GetOffset(int32_t index) const { return m_offsets[index & 1]; }
    void SetOffset(int32_t index, float value) { m_offsets[index & 1] = value; }
    void SetFound(int32_t index, bool found)
    {
        if (index >= 0 && index < kFoundCount)
            m_found[index] = found ? 1 : 0;
    }
    bool WasFound(int32_t index) const { return index >= 0 && index < kFoundCount && m_found[index] != 0; }
    CAiLogicContext* GetContext() const { return m_context; }
    int32_t GetHandle() const { return m_handle; }

private:
    int32_t OrderTarget(int32_t suggestion) const;
    void FindOpposing(float selfX, uint16_t selfFlags);
    void FindSpots(float selfX, uint16_t selfFlags);

    int32_t m_handle = 0;
    CActor* m_self = nullptr;
    int32_t m_opposing = -1;
    int32_t m_spot = -1;
    int32_t m_spotGroup1 = -1;
    int32_t m_spotGroup2 = -1;
    uint8_t m_found[kFoundCount] = {};
    float m_offsets[2] = {0.0f, 0.0f};
    CAiLogicContext* m_context = nullptr;
};

// A logic program in use: its data and logic index.
struct CAiProgramRef
{
    CStmDataResource* program = nullptr;
    int32_t logicIndex = -1;
};

// A saved call of the logic: its flag, program, state and variables.
struct CAiCallFrame
{
    static constexpr int32_t kVariableCapacity = 30;
    struct Variable
    {
        int32_t key = 0;
        int32_t type = 0;  // 0 integer, 1 float
        union
        {
            int32_t i;
            float f;
        } value{};
    };

    int32_t flag = -1;
    int32_t logicIndex = -1;
    int32_t stateNumber = -1;
    Variable variables[kVariableCapacity];
    int32_t variableCount = 0;
    Variable* cacheEntry = nullptr;
    int32_t cacheKey = -1;
};

// A command record of a logic program: the program it lies in bounds every
// read of its argument block.
struct CAiLogicRecord
{
    const CStmDataResource* program = nullptr;
    const uint8_t* record = nullptr;
};

using AiActionHandler = void (*)(int32_t* actionCode, const CAiLogicRecord& action, CAiPerception* perception,
                                 CAiLogicContext* context);
using AiConditionHandler = bool (*)(const CAiLogicRecord& condition, CAiPerception* perception,
                                    CAiLogicContext* context);
using AiActionLookup = AiActionHandler (*)(int32_t id);
using AiConditionLookup = AiConditionHandler (*)(int32_t id);

// Test seam: the command sets' lookups; null restores the built-in sets.
void SetAiCommandLookups(AiActionLookup actions, AiConditionLookup conditions);

// Walks an agent's logic program: transitions, interrupt states, actions,
// switches, calls and returns.
class CAiLogicRunner
{
public:
    static constexpr uint32_t kCallDepth = 4;
    static constexpr uint32_t kInterruptCapacity = 8;
    static constexpr int32_t kGotoDone = 100;
    static constexpr int32_t kGotoMissing = -100;

    CAiLogicRunner() = default;
    CAiLogicRunner(const CAiLogicRunner&) = delete;
    CAiLogicRunner& operator=(const CAiLogicRunner&) = delete;
    virtual ~CAiLogicRunner() = default;
    // 1 when an action's conditions passed in this update, else 0.
    virtual int32_t Update(float dt);

    // Also draws the perception's offsets: 0.8 +- 0.5 and 0 +- 1.
    void Bind(CAiPerception* perception, CAiLogicContext* context, CAiLogicBinder* binder, int32_t variant);
    void Release() {}

    // Nothing for the current index; a missing index keeps the old program.
    void SwitchProgram(int32_t logicIndex);
    // 1 when the program has a first state, else 0 (nothing changes).
    int32_t ResetToFirstState();
    // out 100 and true, or -100 and false (nothing changes) for a missing index.
    bool GotoProgram(int32_t logicIndex, int32_t state, int32_t* out);
    int32_t GotoProgram(int32_t logicIndex, int32_t state)
    {
        int32_t out = 0;
        return GotoProgram(logicIndex, state, &out) ? 1 : 0;
    }
    // Refused right after a return, before any transition.
    bool CallProgram(int32_t logicIndex, int32_t state, int32_t* out);
    // False with no saved call.
    bool ReturnFromProgram(int32_t* out);
    void ClearCallStack();
    void EnterState();

    int32_t GetActionCode() const { return m_actionCode; }
    const CAiProgramRef& GetProgram() const { return m_current; }
    int32_t GetStateNumber() const { return m_stateNumber; }
    int32_t GetVariant() const { return m_variant; }
    CAiPerception* GetPerception() const { return m_perception; }
    CAiLogicContext* GetContext() const { return m_context; }
    bool IsInterruptible() const { return m_interruptible != 0; }
    void SetInterruptible(bool on) { m_interruptible = on ? 1 : 0; }
    uint32_t GetInterruptCount() const { return m_interruptCount; }
    uint32_t GetCallDepth() const { return m_callCount; }
    bool WasProgramSwitched() const { return m_programSwitched != 0; }
    bool IsFlagA() const { return m_flagA != 0; }
    int32_t GetLogicIndex() const { return m_current.logicIndex; }

private:
    struct Interrupt
    {
        int32_t logicIndex = -1;
        int32_t stateNumber = -1;
    };

    bool TestConditions(const CStmDataResource* program, const uint8_t* record, uint32_t countAt,
                        uint32_t tableAt) const;
    bool RunActions(const CStmDataResource* program, int32_t state);
    void TakeTransition(const uint8_t* transition);

    CAiPerception* m_perception = nullptr;
    CAiLogicContext* m_context = nullptr;
    CAiProgramRef m_current;
    CAiProgramRef m_interrupt;
    CAiLogicBinder* m_binder = nullptr;
    int32_t m_actionCode = 0;
    int32_t m_stateNumber = -1;
    CAiCallFrame m_callStack[kCallDepth];
    uint32_t m_callCount = 0;
    int32_t m_stackDepthMark = -1;
    int32_t m_variant = -1;
    uint8_t m_flagA = 1;
    uint8_t m_interruptible = 1;
    uint8_t m_programSwitched = 0;
    Interrupt m_interrupts[kInterruptCapacity];
    uint32_t m_interruptCount = 0;
};

// Counts an item of the party stock (the weights of ChooseByStock); none
// installed counts 0.
using AiStockCounter = int32_t (*)(int32_t itemId);
void SetAiStockCounter(AiStockCounter counter);
AiStockCounter GetAiStockCounter();

// An agent's working state as its logic sees it.
class CAiLogicContext
{
public:
    static constexpr int32_t kTimerCount = 5;

    virtual ~CAiLogicContext() = default;
    // The character of the handle; null when stale or without characters.
    virtual CActor* GetCharacter() const;
    void SetHandle(int32_t handle) { m_handle = handle; }
    float GetStartX() const { return m_startX; }

    int32_t GetHandle() const { return m_handle; }
    void SetStartX(float x) { m_startX = x; }

    // False for an absent key or one of the other type.
    bool GetInt(int32_t key, int32_t* out);
    bool GetFloat(int32_t key, float* out);
    // Keys beyond the 30th are dropped without notice; always true.
    bool SetInt(int32_t key, int32_t value);
    bool SetFloat(int32_t key, float value);
    const CAiCallFrame::Variable* FindVariable(int32_t key);
    void ClearVariables();

    float GetTimer(int32_t index) const { return m_timers[index]; }
    void ResetTimer(int32_t index) { m_timers[index] = 0.0f; }
    bool IsTimerActive(int32_t index) const { return m_timerActive[index] != 0; }
    void StartTimer(int32_t index) { m_timerActive[index] = 1; }
    void StopTimer(int32_t index) { m_timerActive[index] = 0; }
    void AdvanceTimer(int32_t index, float dt)
    {
        if (m_timerActive[index] != 0)
            m_timers[index] += dt;
    }

    // The held value while it is fresh and within [min, max]; else a new
    // draw, then held.
    float GetHeldRandom(float min, float max);
    void InvalidateHeldRandom() { m_heldStale = 1; }

    // a, b or c weighted by the stock of items 4802, 4801 and 4800; -1 with
    // none in stock. Cached until ResetChoice.
    int32_t ChooseByStock(int32_t a, int32_t b, int32_t c);
    void ResetChoice() { m_choice = -1; }

    CAiMailbox* GetMailbox() const { return m_mailbox; }
    void SetMailbox(CAiMailbox* mailbox) { m_mailbox = mailbox; }
    int32_t GetBrainValue() const { return m_brainValue; }
    void SetBrainValue(int32_t value) { m_brainValue = value; }
    CAiLogicRunner* GetRunner() const { return m_runner; }
    void SetRunner(CAiLogicRunner* runner) { m_runner = runner; }
    float GetGaugeValue() const { return m_gaugeValue; }
    void SetGaugeValue(float value) { m_gaugeValue = value; }

    float GetRandomPercent() const { return m_randomPercent; }
    float GetTimeInState() const { return m_timeInState; }
    int32_t GetFrameFlag() const { return m_frame.flag; }
    int32_t GetReturnValue() const { return m_returnValue; }
    void SetReturnValue(int32_t value) { m_returnValue = value; }
    int32_t GetStatusSnapshot() const { return m_statusSnapshot; }
    bool IsOrderAccepted() const { return m_orderAccepted != 0; }
    void SetOrderAccepted(bool on) { m_orderAccepted = on ? 1 : 0; }
    // The order's two suggestion parameters the companion targets by; -1
    // none.
    int32_t GetOrderParamA() const { return m_orderParamA; }
    int32_t GetOrderParamB() const { return m_orderParamB; }
    void SetOrderParams(int32_t a, int32_t b)
    {
        m_orderParamA = a;
        m_orderParamB = b;
    }
    void ClearTransitionFlag() { m_transitionFlag = 0; }
    bool WasSeparated() const { return m_wasSeparated != 0; }
    void SetWasSeparated(bool on) { m_wasSeparated = on ? 1 : 0; }
    bool IsForcedByStatus() const { return m_forcedByStatus != 0; }
    void SetForcedByStatus(bool on) { m_forcedByStatus = on ? 1 : 0; }
    bool IsSeparated() const { return m_separated != 0; }
    void SetSeparated(bool on) { m_separated = on ? 1 : 0; }

private:
    friend class CAiLogicRunner;

    CAiCallFrame::Variable* Lookup(int32_t key, bool useCache);
    bool Set(int32_t key, int32_t type, int32_t bits);

    int32_t m_handle = -1;
    float m_randomPercent = 0.0f;
    float m_timeInState = 0.0f;
    float m_startX = 0.0f;
    uint8_t m_transitionFlag = 0;
    uint8_t m_chainFlag = 0;
    CAiCallFrame m_frame;
    CAiLogicRunner* m_runner = nullptr;
    int32_t m_returnValue = -1;
    uint8_t m_orderAccepted = 0;
    CAiMailbox* m_mailbox = nullptr;
    int32_t m_orderParamA = -1;
    int32_t m_orderParamB = -1;
    int32_t m_statusSnapshot = 0;
    float m_heldValue = 0.0f;
    int32_t m_heldStale = 1;
    int32_t m_brainValue = 0;
    float m_timers[kTimerCount] = {};
    uint8_t m_timerActive[kTimerCount] = {};
    int32_t m_choice = -1;
    float m_gaugeValue = 0.0f;
    uint8_t m_separated = 0;
    uint8_t m_wasSeparated = 0;
    uint8_t m_forcedByStatus = 0;
};
