#include "ai/AiLogic.h"

#include "ai/AiCharacters.h"
#include "ai/AiLogicBinder.h"
#include "ai/AiRandom.h"
#include "resource/KeyedDataResource.h"

#include <bit>

namespace {

AiStockCounter s_stockCounter = nullptr;

}  // namespace

void SetAiStockCounter(AiStockCounter counter) { s_stockCounter = counter; }

void CAiLogicRunner::Bind(CAiPerception* perception, CAiLogicContext* context, CAiLogicBinder* binder, int32_t variant)
{
    m_perception = perception;
    m_context = context;
    m_binder = binder;
    if (context != nullptr)
        context->SetRunner(this);
    m_stackDepthMark = static_cast<int32_t>(m_callStack.GetCount());
    m_variant = variant;
    if (perception != nullptr) {
        perception->SetOffset(0, 0.8f + AiRandomRange(-0.5f, 0.5f));
        perception->SetOffset(1, 0.0f + AiRandomRange(-1.0f, 1.0f));
    }
}

void CAiLogicRunner::SwitchProgram(int32_t logicIndex)
{
    CStmDataResource* program = m_binder != nullptr ? m_binder->Find(logicIndex) : nullptr;
    if (program != m_current.program)
        m_programSwitched = 1;
    m_current.program = program;
    m_current.logicIndex = program != nullptr ? logicIndex : -1;
    m_stateNumber = -1;
}

int32_t CAiLogicRunner::ResetToFirstState()
{
    if (m_current.program == nullptr || m_current.program->GetStateCount() <= 0) {
        m_stateNumber = -1;
        return 0;
    }
    m_stateNumber = 0;
    return 1;
}

int32_t CAiLogicRunner::GotoProgram(int32_t logicIndex, int32_t state)
{
    CStmDataResource* program = m_binder != nullptr ? m_binder->Find(logicIndex) : nullptr;
    if (program == nullptr)
        return 0;
    m_programSwitched = program != m_current.program ? 1 : m_programSwitched;
    m_current.program = program;
    m_current.logicIndex = logicIndex;
    m_stateNumber = state < program->GetStateCount() ? state : -1;
    return 1;
}

CActor* CAiLogicContext::GetCharacter() const
{
    IAiCharacters* characters = GetAiCharacters();
    return characters != nullptr ? characters->Resolve(m_handle) : nullptr;
}

CAiCallFrame::Variable* CAiLogicContext::Lookup(int32_t key, bool useCache)
{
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
        if (m_frame.variableCount >= CAiCallFrame::kVariableCapacity)
            return true;
        v = &m_frame.variables[m_frame.variableCount++];
        v->key = key;
    }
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
    if (m_heldStale == 0 && m_heldValue >= min && m_heldValue <= max)
        return m_heldValue;
    m_heldValue = AiRandomRange(min, max);
    m_heldStale = 0;
    return m_heldValue;
}

int32_t CAiLogicContext::ChooseByStock(int32_t a, int32_t b, int32_t c)
{
    if (m_choice >= 0)
        return m_choice;
    const int32_t wa = s_stockCounter != nullptr ? s_stockCounter(4802) : 0;
    const int32_t wb = s_stockCounter != nullptr ? s_stockCounter(4801) : 0;
    const int32_t wc = s_stockCounter != nullptr ? s_stockCounter(4800) : 0;
    if (wa + wb + wc < 1) {
        m_choice = -1;
        return m_choice;
    }
    const int32_t r = AiRandomIntRange(0, wa + wb + wc - 1);
    m_choice = r < wa ? a : (r < wa + wb ? b : c);
    return m_choice;
}
