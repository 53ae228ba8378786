#include "ai/AiBrain.h"

#include "ai/AiCharacters.h"
#include "ai/AiLogic.h"
#include "ai/AiMailbox.h"
#include "ai/AiManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"

namespace {

constexpr int32_t kGaugeLogic = 3;

// The manager's binder of one kind; none without a manager.
CAiLogicBinder* BinderOf(bool companion)
{
    CAiManager* manager = CAiManager::Get();
    if (manager == nullptr)
        return nullptr;
    return companion ? &manager->GetCompanionBinder() : &manager->GetEnemyBinder();
}

}  // namespace

CAiBrain::~CAiBrain() { CAiBrain::Release(); }

void CAiBrain::SetCharacter(CActor* character)
{
    if (character == nullptr)
        return;
    m_character = character;
    IAiCharacters* characters = GetAiCharacters();
    m_key = characters != nullptr ? characters->GetHandle(character) : -1;
}

void CAiBrain::Attach(CActor* character, CAiMailbox* mailbox)
{
    if (character == nullptr)
        return;
    SetCharacter(character);
    CreateParts();
    if (m_context == nullptr)
        return;
    m_context->SetHandle(m_key);
    BindParts();
    if (m_perception != nullptr)
        m_perception->Attach(m_context, m_key);
    m_context->SetMailbox(mailbox);
    m_mailbox = mailbox;
    float position[3] = {0.0f, 0.0f, 0.0f};
    if (IAiCharacters* characters = GetAiCharacters())
        characters->GetPosition(character, position);
    m_context->SetStartX(position[0]);
}

void CAiBrain::Release()
{
    if (m_runner != nullptr)
        m_runner->Release();
    DeleteInHeap(m_runner);
    DeleteInHeap(m_perception);
    DeleteInHeap(m_context);
    m_runner = nullptr;
    m_perception = nullptr;
    m_context = nullptr;
}

void CAiBrain::Update(float dt)
{
    if (m_runner != nullptr) {
        m_runner->Update(dt);
        m_output = m_runner->GetActionCode();
    }
    IAiCharacters* characters = GetAiCharacters();
    if (m_character != nullptr && characters != nullptr) {
        if (characters->HasKindData(m_character))
            characters->SetActionCode(m_character, m_output);
        if (m_context != nullptr)
            m_context->SetGaugeValue(characters->GetGaugeValue(m_character, kGaugeLogic));
    }
    if (m_mailbox != nullptr)
        m_mailbox->Clear();
}

int32_t CAiBrain::SwitchProgram(int32_t logicIndex)
{
    if (m_runner == nullptr)
        return 0;
    m_runner->SwitchProgram(logicIndex);
    return m_runner->ResetToFirstState();
}

void CAiBrain::CreateBaseParts(CAiLogicBinder* binder, CAiLogicContext* context)
{
    m_runner = NewInHeap<CAiLogicRunner>(kHeapGameResource);
    m_perception = NewInHeap<CAiPerception>(kHeapGameResource);
    m_context = context;
    if (m_runner == nullptr || m_perception == nullptr || m_context == nullptr) {
        Release();
        return;
    }
    m_runner->Bind(m_perception, m_context, binder, GetVariant());
}

int32_t CAiSimpleBrain::GotoProgram(int32_t logicIndex)
{
    if (m_runner == nullptr)
        return 0;
    const int32_t result = m_runner->GotoProgram(logicIndex, 0);
    m_runner->ClearCallStack();
    return result;
}

void CAiSimpleBrain::CreateParts() { CreateBaseParts(BinderOf(false), NewInHeap<CAiLogicContext>(kHeapGameResource)); }

int32_t CAiLogicBrain::GotoProgram(int32_t logicIndex)
{
    if (m_runner == nullptr)
        return 0;
    const int32_t result = m_runner->GotoProgram(logicIndex, 0);
    m_runner->ClearCallStack();
    return result;
}

void CAiLogicBrain::CreateParts() { CreateBaseParts(BinderOf(true), NewInHeap<CAiLogicContext>(kHeapGameResource)); }
