/*
 * Runs a character's logic program, a state machine read from binary records. Each Update
 * refreshes the perception, advances the timers and follows the transitions whose conditions hold;
 * then it runs the interrupt states and, if none of them acted, the current state. Goto, call and
 * return all change program through SwitchProgram, whose flag tells a running Update that its
 * interrupt list was replaced. The context carries what handlers share: the variables of the
 * current call frame, the timers, and the random value and choice held for one stay in a state.
 */
#include "ai/AiLogic.h"

#include "ai/AiCharacters.h"
#include "ai/AiLogicBinder.h"
#include "ai/AiLogicCommands.h"
#include "ai/AiRandom.h"
#include "resource/KeyedDataResource.h"

#include "foundation/util/LittleEndian.h"

#include <bit>

namespace {

AiStockCounter s_stockCounter = nullptr;

}  // namespace

void SetAiStockCounter(AiStockCounter counter) { s_stockCounter = counter; }

AiStockCounter GetAiStockCounter() { return s_stockCounter; }

void CAiLogicRunner::Bind(CAiPerception* perception, CAiLogicContext* context, CAiLogicBinder* binder, int32_t variant)
{
    m_perception = perception;
    m_context = context;
    m_binder = binder;
    if (context != nullptr)
        context->SetRunner(this);
    m_stackDepthMark = static_cast<int32_t>(m_callCount);
    m_variant = variant;
    if (perception != nullptr) {
        perception->SetOffset(0, 0.8f + AiRandomRange(-0.5f, 0.5f));
        perception->SetOffset(1, 0.0f + AiRandomRange(-1.0f, 1.0f));
    }
}

namespace {

AiActionLookup s_actionLookup = AiCommandHandlerA;
AiConditionLookup s_conditionLookup = AiCommandHandlerB;

// The word at byte at of the block the record's field names; 0 when the
// block or the word lies outside the program.
int32_t OptionWord(const CStmDataResource* program, const uint8_t* record, uint32_t field, uint32_t at)
{
    const uint8_t* block = program->Resolve(record, field);
    if (block == nullptr)
        return 0;
    const uint64_t offset = static_cast<uint64_t>(block - program->GetData());
    // The sum is made in 64 bits, so it cannot wrap. In a program of 100 bytes with the block at
    // 90, the word at 4 ends at 98 and is read, while the word at 12 would end at 106 and gives 0.
    if (offset + at + 4 > program->GetSize())
        return 0;
    return static_cast<int32_t>(LoadLe32(block + at));
}

// Copies a frame without its lookup cache, which points into its own
// variables.
void CopyFrame(CAiCallFrame* to, const CAiCallFrame& from)
{
    to->flag = from.flag;
    to->logicIndex = from.logicIndex;
    to->stateNumber = from.stateNumber;
    to->variableCount = from.variableCount;
    // Only the slots in use are copied. Older values beyond variableCount stay in the target, but
    // Lookup never reads that far.
    for (int32_t i = 0; i < from.variableCount && i < CAiCallFrame::kVariableCapacity; ++i)
        to->variables[i] = from.variables[i];
    to->cacheEntry = nullptr;
    to->cacheKey = -1;
}

}  // namespace

void SetAiCommandLookups(AiActionLookup actions, AiConditionLookup conditions)
{
    // Null brings back the built-in lookup, so neither pointer is ever null when the runner calls
    // it.
    s_actionLookup = actions != nullptr ? actions : AiCommandHandlerA;
    s_conditionLookup = conditions != nullptr ? conditions : AiCommandHandlerB;
}

// All conditions must hold, and testing stops at the first that fails. No conditions count as
// true, but an unreadable table or an unknown condition id counts as false. The two offsets say
// where the record keeps its count and table: 6 and 16 for actions, 2 and 8 for transitions.
bool CAiLogicRunner::TestConditions(const CStmDataResource* program, const uint8_t* record, uint32_t countAt,
                                    uint32_t tableAt) const
{
    const uint32_t count = record[countAt];
    if (count == 0)
        return true;
    const uint8_t* table = program->Resolve(record, tableAt);
    if (table == nullptr)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* condition = table + i * CStmDataResource::kCRecordSize;
        const int32_t id = static_cast<int32_t>(LoadLe32(condition));
        AiConditionHandler handler = s_conditionLookup(id);
        // A block shorter than the command reads makes it false unread.
        if (handler == nullptr || !AiHasArguments({program, condition}, AiConditionLayout(id)) ||
            !handler({program, condition}, m_perception, m_context))
            return false;
    }
    return true;
}

// Answers whether the conditions of some action held, even if that action has no handler or too
// few arguments. Conditions are tested just before each action, so an earlier handler can
// influence a later one. The loop stays with the program it was given, even if a handler switches
// the runner to another.
bool CAiLogicRunner::RunActions(const CStmDataResource* program, int32_t state)
{
    bool any = false;
    const int32_t count = program->GetACount(state);
    for (int32_t a = 0; a < count; ++a) {
        const uint8_t* action = program->GetA(state, a);
        if (action == nullptr || !TestConditions(program, action, 6, 16))
            continue;
        any = true;
        const int32_t id = static_cast<int32_t>(LoadLe32(action));
        AiActionHandler handler = s_actionLookup(id);
        if (handler != nullptr && AiHasArguments({program, action}, AiActionLayout(id)))
            handler(&m_actionCode, {program, action}, m_perception, m_context);
    }
    return any;
}

void CAiLogicRunner::TakeTransition(const uint8_t* transition)
{
    // A target past the table names no state: the current one stays.
    const int32_t target = LoadLe16(transition);
    if (target >= m_current.program->GetStateCount())
        return;
    m_stateNumber = target;
    if (m_context != nullptr) {
        // ReturnFromProgram leaves this flag at 1, which makes CallProgram refuse; moving to
        // another state lifts that.
        m_context->m_frame.flag = -1;
        if (OptionWord(m_current.program, transition, 4, 12) != 0)
            m_context->m_chainFlag = 1;
    }
}

int32_t CAiLogicRunner::Update(float dt)
{
    if (m_context == nullptr)
        return 0;
    CAiLogicContext& context = *m_context;
    context.m_transitionFlag = 0;
    m_programSwitched = 0;
    m_actionCode = 0;
    if (m_perception != nullptr)
        m_perception->Refresh();
    // Drawn once per update and before the transitions, so the conditions tested in one update
    // share the same percentage.
    context.m_randomPercent = AiRandomRange(0.0f, 100.0f);
    for (int32_t i = 0; i < CAiLogicContext::kTimerCount; ++i)
        context.AdvanceTimer(i, dt);
    if (m_current.program == nullptr)
        return 0;

    // Chained transitions could cycle for ever: a pass per state at most.
    const int32_t passCap = m_current.program->GetStateCount() > 0 ? m_current.program->GetStateCount() : 1;
    // Set so that the first pass runs. Each pass clears it, and only a transition whose option
    // word is not 0 sets it again for another pass.
    context.m_chainFlag = 1;
    for (int32_t pass = 0; context.m_chainFlag != 0 && pass < passCap; ++pass) {
        context.m_chainFlag = 0;
        const CStmDataResource* program = m_current.program;
        const int32_t count = program->GetBCount(m_stateNumber);
        for (int32_t b = 0; b < count; ++b) {
            const uint8_t* transition = program->GetB(m_stateNumber, b);
            if (transition != nullptr && TestConditions(program, transition, 2, 8)) {
                context.m_transitionFlag = 1;
                TakeTransition(transition);
                // The first transition that passes wins, so their order in the program is their
                // priority.
                break;
            }
        }
    }
    context.m_chainFlag = 0;
    // Entry work is done once, after the whole chain: states merely passed through are not
    // entered, and the time in state restarts only for the last one.
    if (context.m_transitionFlag == 0)
        context.m_timeInState += dt;
    else
        EnterState();

    bool interruptRan = false;
    for (uint32_t i = 0; i < m_interruptCount; ++i) {
        // Copied because an action may switch programs, which rewrites m_interrupts during this
        // loop.
        const Interrupt entry = m_interrupts[i];
        CStmDataResource* program = m_binder != nullptr ? m_binder->Find(entry.logicIndex) : nullptr;
        if (program == nullptr)
            continue;
        m_interrupt.program = program;
        m_interrupt.logicIndex = entry.logicIndex;
        // RunActions stands before the or, so every interrupt state runs even after an earlier one
        // has acted.
        interruptRan = RunActions(program, entry.stateNumber) || interruptRan;
        // The list now belongs to the new program, so going on with the old index would run its
        // entries halfway through.
        if (m_programSwitched != 0)
            break;
    }
    if (interruptRan)
        return 1;
    if (m_programSwitched != 0)
        return 0;
    // The state the walk began with, whatever its actions switch to.
    return RunActions(m_current.program, m_stateNumber) ? 1 : 0;
}

// Changes the program and its interrupt list but not the state number, so the caller must then
// choose a state that exists in the new program, as GotoProgram does. Asking for the running
// program changes nothing and does not raise the switched flag.
void CAiLogicRunner::SwitchProgram(int32_t logicIndex)
{
    if (m_current.program != nullptr && logicIndex == m_current.logicIndex)
        return;
    if (CStmDataResource* program = m_binder != nullptr ? m_binder->Find(logicIndex) : nullptr) {
        m_current.program = program;
        m_current.logicIndex = logicIndex;
    }
    m_programSwitched = 1;
    m_interruptCount = 0;
    if (m_current.program == nullptr)
        return;
    const int32_t states = m_current.program->GetStateCount();
    // Interrupt states are gathered in state order, which is also the order they run in; those
    // beyond kInterruptCapacity are left out.
    for (int32_t s = 0; s < states && m_interruptCount < kInterruptCapacity; ++s) {
        if (OptionWord(m_current.program, m_current.program->GetState(s), 4, 4) != 0)
            m_interrupts[m_interruptCount++] = {m_current.logicIndex, s};
    }
}

int32_t CAiLogicRunner::ResetToFirstState()
{
    if (m_current.program == nullptr || m_current.program->GetStateCount() <= 0)
        return 0;
    m_stateNumber = 0;
    EnterState();
    return 1;
}

void CAiLogicRunner::EnterState()
{
    if (m_context == nullptr)
        return;
    m_context->m_timeInState = 0.0f;
    IAiCharacters* characters = GetAiCharacters();
    CActor* character = m_context->GetCharacter();
    if (characters != nullptr && character != nullptr) {
        characters->SetAiTarget(character, -1);
        // Despite its name the snapshot holds the hit points at the moment of entry.
        m_context->m_statusSnapshot = characters->GetHitPoints(character);
        characters->SetAiCounter(character, 0);
    }
    // The held random value and the stock choice last for one stay in a state, so both are drawn
    // anew after this.
    m_context->InvalidateHeldRandom();
    m_context->ResetChoice();
}

bool CAiLogicRunner::GotoProgram(int32_t logicIndex, int32_t state, int32_t* out)
{
    int32_t ignored = 0;
    int32_t& code = out != nullptr ? *out : ignored;
    // Checked before anything changes, so a missing program leaves the current program and state
    // as they were.
    if (m_binder == nullptr || m_binder->Find(logicIndex) == nullptr) {
        code = kGotoMissing;
        return false;
    }
    SwitchProgram(logicIndex);
    // A state outside the program, such as -1, means the first state. That path leaves the timers
    // and perception offsets alone, while a valid state stops the timers and draws new offsets.
    if (state >= 0 && state < m_current.program->GetStateCount()) {
        m_stateNumber = state;
        EnterState();
        if (m_perception != nullptr) {
            m_perception->SetOffset(0, 0.8f + AiRandomRange(-0.5f, 0.5f));
            m_perception->SetOffset(1, 0.0f + AiRandomRange(-1.0f, 1.0f));
        }
        if (m_context != nullptr) {
            for (int32_t i = 0; i < CAiLogicContext::kTimerCount; ++i) {
                m_context->ResetTimer(i);
                m_context->StopTimer(i);
            }
        }
    } else {
        ResetToFirstState();
    }
    code = kGotoDone;
    return true;
}

bool CAiLogicRunner::CallProgram(int32_t logicIndex, int32_t state, int32_t* out)
{
    // After a return the calling state runs again with flag 1. Without this refusal its call
    // action would start the same program over and over.
    if (m_context == nullptr || m_context->m_frame.flag == 1)
        return false;
    // The way back is recorded before GotoProgram overwrites program and state, and goes on the
    // stack only once that has succeeded. The context's variables are not cleared, so the called
    // program starts with the caller's values.
    CAiCallFrame frame;
    CopyFrame(&frame, m_context->m_frame);
    frame.flag = 0;
    frame.logicIndex = m_current.logicIndex;
    frame.stateNumber = m_stateNumber;
    if (!GotoProgram(logicIndex, state, out))
        return false;
    // A fifth nested call runs without saving its way back.
    if (m_callCount < kCallDepth)
        CopyFrame(&m_callStack[m_callCount++], frame);
    m_stackDepthMark = static_cast<int32_t>(m_callCount);
    EnterState();
    if (out != nullptr)
        *out = kGotoDone;
    return true;
}

bool CAiLogicRunner::ReturnFromProgram(int32_t* out)
{
    if (m_context == nullptr || m_callCount == 0) {
        if (out != nullptr)
            *out = kGotoMissing;
        return false;
    }
    CAiCallFrame& frame = m_callStack[m_callCount - 1];
    // The frame is removed only after the jump has succeeded, so a failed return keeps it on the
    // stack.
    if (!GotoProgram(frame.logicIndex, frame.stateNumber, out))
        return false;
    frame.flag = 1;
    // Puts back the variables as they were at the call; whatever the called program set is lost.
    CopyFrame(&m_context->m_frame, frame);
    --m_callCount;
    m_stackDepthMark = static_cast<int32_t>(m_callCount);
    EnterState();
    if (out != nullptr)
        *out = kGotoDone;
    return true;
}

// Forgets the ways back and the variables, while the current program and state stay.
void CAiLogicRunner::ClearCallStack()
{
    if (m_context != nullptr)
        m_context->ClearVariables();
    m_callCount = 0;
    m_stackDepthMark = 0;
}

CActor* CAiLogicContext::GetCharacter() const
{
    IAiCharacters* characters = GetAiCharacters();
    return characters != nullptr ? characters->Resolve(m_handle) : nullptr;
}

CAiCallFrame::Variable* CAiLogicContext::Lookup(int32_t key, bool useCache)
{
    // The cached pointer stays good because variables sit in a fixed array and are only appended;
    // ClearVariables and CopyFrame, which replace the contents, reset it.
    if (useCache && m_frame.cacheEntry != nullptr && m_frame.cacheKey == key)
        return m_frame.cacheEntry;
    for (int32_t i = 0; i < m_frame.variableCount; ++i) {
        if (m_frame.variables[i].key == key) {
            if (useCache) {
                m_frame.cacheEntry = &m_frame.variables[i];
                m_frame.cacheKey = key;
            }
            return &m_frame.variables[i];
        }
    }
    return nullptr;
}

bool CAiLogicContext::GetInt(int32_t key, int32_t* out)
{
    const CAiCallFrame::Variable* v = Lookup(key, true);
    // A key stored as a float is not converted: the answer is false and out keeps its value.
    if (v == nullptr || v->type != 0)
        return false;
    *out = v->value.i;
    return true;
}

bool CAiLogicContext::GetFloat(int32_t key, float* out)
{
    const CAiCallFrame::Variable* v = Lookup(key, true);
    if (v == nullptr || v->type != 1)
        return false;
    *out = v->value.f;
    return true;
}

bool CAiLogicContext::Set(int32_t key, int32_t type, int32_t bits)
{
    CAiCallFrame::Variable* v = Lookup(key, false);
    if (v == nullptr) {
        // A full frame keeps no new key, though stored ones can still be rewritten; the answer is
        // true in both cases.
        if (m_frame.variableCount >= CAiCallFrame::kVariableCapacity)
            return true;
        v = &m_frame.variables[m_frame.variableCount++];
        v->key = key;
    }
    // The last write decides the type, so after SetFloat on an integer key GetInt fails.
    v->type = type;
    v->value.i = bits;
    return true;
}

bool CAiLogicContext::SetInt(int32_t key, int32_t value) { return Set(key, 0, value); }

bool CAiLogicContext::SetFloat(int32_t key, float value) { return Set(key, 1, std::bit_cast<int32_t>(value)); }

const CAiCallFrame::Variable* CAiLogicContext::FindVariable(int32_t key) { return Lookup(key, true); }

void CAiLogicContext::ClearVariables()
{
    m_frame.variableCount = 0;
    m_frame.cacheEntry = nullptr;
    m_frame.cacheKey = -1;
}

float CAiLogicContext::GetHeldRandom(float min, float max)
{
    // A held value is reused only if it fits the range asked for: 30 serves 0 to 50, but 40 to 60
    // forces a new draw, which then replaces it.
    if (m_heldStale == 0 && m_heldValue >= min && m_heldValue <= max)
        return m_heldValue;
    m_heldValue = AiRandomRange(min, max);
    m_heldStale = 0;
    return m_heldValue;
}

int32_t CAiLogicContext::ChooseByStock(int32_t a, int32_t b, int32_t c)
{
    // A choice stands until ResetChoice, so stock changes during the state do not alter it.
    if (m_choice >= 0)
        return m_choice;
    const int32_t wa = s_stockCounter != nullptr ? s_stockCounter(4802) : 0;
    const int32_t wb = s_stockCounter != nullptr ? s_stockCounter(4801) : 0;
    const int32_t wc = s_stockCounter != nullptr ? s_stockCounter(4800) : 0;
    // With no stock the result is -1, which the test above does not hold, so the next call counts
    // again.
    if (wa + wb + wc < 1) {
        m_choice = -1;
        return m_choice;
    }
    const int32_t r = AiRandomIntRange(0, wa + wb + wc - 1);
    // Each option is as likely as its share of the stock. With 2, 1 and 3 items r runs from 0 to
    // 5: 0 and 1 give a, 2 gives b, and 3 to 5 give c.
    m_choice = r < wa ? a : (r < wa + wb ? b : c);
    return m_choice;
}
