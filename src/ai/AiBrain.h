#pragma once

#include "ai/AiEmoteRequest.h"
#include "ai/AiMemberSuggestions.h"

#include <cstdint>

class CActor;
class CAiLogicContext;
class CAiLogicRunner;
class CAiMailbox;
class CAiPerception;

// What makes one agent's character act; the manager drives every kind
// through this.
class CAiBrainInterface
{
public:
    virtual ~CAiBrainInterface() = default;
    virtual void Attach(CActor* character, CAiMailbox* mailbox) = 0;
    virtual void Release() = 0;
    virtual void Update(float dt) = 0;
    virtual int32_t SwitchProgram(int32_t logicIndex) = 0;
    virtual void SetCharacter(CActor* character) = 0;
    virtual CActor* GetCharacter() const = 0;
    // The handle of the character driven; -1 when none.
    virtual int32_t GetKey() const = 0;
    // 0 actor brain, 1 logic-program brains.
    virtual int32_t GetFamily() const = 0;
    // 0 actor and logic brain, 1 simple brain.
    virtual int32_t GetVariant() const = 0;
};

// The base of the brains that run a logic program: runner, perception and
// context made by the kind, the character and the agent's mailbox.
class CAiBrain : public CAiBrainInterface
{
public:
    ~CAiBrain() override;
    // Nothing for a null character: the brain stays unbound and must not be
    // updated.
    void Attach(CActor* character, CAiMailbox* mailbox) override;
    void Release() override;
    void Update(float dt) override;
    int32_t SwitchProgram(int32_t logicIndex) override;
    void SetCharacter(CActor* character) override;
    CActor* GetCharacter() const override { return m_character; }
    int32_t GetKey() const override { return m_key; }
    int32_t GetFamily() const override { return 1; }

    virtual int32_t GotoProgram(int32_t logicIndex) = 0;

    CAiLogicRunner* GetRunner() const { return m_runner; }
    CAiPerception* GetPerception() const { return m_perception; }
    CAiLogicContext* GetContext() const { return m_context; }
    int32_t GetOutput() const { return m_output; }

protected:
    virtual void CreateParts() = 0;
    virtual void BindParts() = 0;
    // Makes the runner, a base perception and context (unless the kind made
    // the context) and binds them to binder.
    void CreateBaseParts(class CAiLogicBinder* binder, CAiLogicContext* context);

    CAiLogicRunner* m_runner = nullptr;
    CAiPerception* m_perception = nullptr;
    CAiLogicContext* m_context = nullptr;
    int32_t m_key = -1;
    CActor* m_character = nullptr;
    int32_t m_output = 0;
    CAiMailbox* m_mailbox = nullptr;
};

// Runs programs of the enemy binder.
class CAiSimpleBrain final : public CAiBrain
{
public:
    int32_t GetVariant() const override { return 1; }
    int32_t GotoProgram(int32_t logicIndex) override;

protected:
    void CreateParts() override;
    void BindParts() override {}
};

// A companion: runs programs of the companion binder and chooses which one
// runs (the party's order, idle, catching up, a disabling status, the stage
// end), offers its suggestion, reacts to orders and answers calls.
class CAiLogicBrain final : public CAiBrain
{
public:
    // Origins of the current order.
    static constexpr int32_t kOriginNormal = 0;
    static constexpr int32_t kOriginSpecial1 = 1;
    static constexpr int32_t kOriginSpecial2 = 2;
    static constexpr int32_t kOriginJoined9961 = 3;
    static constexpr int32_t kOriginJoinedUrgent = 4;
    static constexpr int32_t kOriginForced = 5;
    static constexpr uint32_t kDisablingStatuses = 0x41fbe;

    ~CAiLogicBrain() override;
    void Release() override;
    void Update(float dt) override;
    int32_t GetVariant() const override { return 0; }
    int32_t GotoProgram(int32_t logicIndex) override { return StartProgram(logicIndex); }

    // The suggestion shown, -1 when no balloon opened.
    int32_t OfferSuggestion(int32_t place, int32_t group, int32_t cycleKind);
    void ReceiveOrder(int32_t order, int32_t cycleKind);
    void CancelOrder();
    // 0 the player called, 1 and 2 the call's kinds, 3 an event nearby.
    void ReceiveCall(int32_t kind);
    void OnStageEnd(bool lost);
    bool IsOnOrderProgram() const;
    bool IsAvailable() const;
    bool IsAvailableSpecial() const;
    float GetSideOffset() const;
    int32_t StartProgram(int32_t logicIndex);
    bool StartOrderProgram(int32_t order);

    CAiMemberSuggestions& GetSuggestions() { return m_suggestions; }
    CAiEmoteRequest& GetEmote() { return m_emote; }
    int32_t followFlag = 1;
    int32_t currentOrder = -1;
    int32_t orderOrigin = 0;

protected:
    void CreateParts() override;
    void BindParts() override;

private:
    bool HasDisablingStatus() const;
    bool IsBusy() const;
    bool TestAvailability() const;
    void ClearOrder();
    void ForceStatusProgram();
    void CatchUp();
    void SelectIdleProgram();
    void SetOrder(int32_t order, int32_t origin);
    void React(int32_t value);
    void UpdateSeparation();

    CAiMemberSuggestions m_suggestions;
    CAiEmoteRequest m_emote;
};
