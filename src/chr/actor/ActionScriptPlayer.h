#pragma once

#include "chr/action/StateTableRunner.h"

#include <cstdint>

class CActorComponents;
class CCharacterLoaderBase;
class CCharacterStatus;
class CKindDataHolder;

// Named states: entries of the action file's named-state list.
enum ENamedState : int32_t {
    kNamedStart = 0,
    kNamedRecovery = 1,
    kNamedStartVariant1 = 2,
    kNamedEmotion = 6,
    kNamedHit1 = 7,
    kNamedHit2 = 8,
    kNamedHit3 = 9,
    kNamedHit4 = 10,
    kNamedAilment = 11,
    kNamedKnockout = 12,
    kNamedGaugeSwitch = 14,
    kNamedFall = 15,
    kNamedFallB = 16,
    kNamedCommandA = 17,
    kNamedCommandB = 18,
    kNamedCommandC = 19,
    kNamedCommandD = 20,
    kNamedHold = 21,
    kNamedHeld = 22,
    kNamedCarry = 23,
    kNamedCarried = 24,
};

// A character's action script: the state table run for one character. It
// tests the condition kinds, runs the action kinds, starts the state motions
// and answers action kind, number, lock and gravity.
class CActionScriptPlayer final : public CStateTableRunner
{
public:
    static constexpr int16_t kPassThroughKind = 112;

    CActionScriptPlayer() = default;
    ~CActionScriptPlayer() override { Reset(); }

    // The player starts through Init only.
    void Start(const CStateTableView&) override {}
    // Nothing unless table, components and loader are all given. State 0 is
    // made current without being entered; the start state (named state 0,
    // or 2 to 5 for variants 1 to 4) is requested.
    void Init(const CStateTableView& table, CActorComponents* components, CCharacterLoaderBase* loader,
              CKindDataHolder* holder, int32_t startVariant);

    int32_t GetCurrentActionId() const;
    int32_t GetActionNumber() const;
    bool IsActionLocked() const;
    bool IsGravityEnabled() const;
    bool IsFallSuppressed() const;
    bool AllowsHitReaction() const;

    bool RestartState();
    bool RequestRecoveryState() { return RequestNamed(kNamedRecovery); }
    bool RequestEmotionState();
    bool RequestHitState(int32_t n);  // 1 to 4: named states 7 to 10
    bool RequestKnockoutState() { return RequestNamed(kNamedKnockout); }
    bool RequestGaugeSwitchState() { return RequestNamed(kNamedGaugeSwitch); }
    bool RequestFallState() { return RequestNamed(kNamedFall); }
    bool RequestFallStateB() { return RequestNamed(kNamedFallB); }
    bool RequestHoldState() { return RequestNamed(kNamedHold); }
    bool RequestHeldState() { return RequestNamed(kNamedHeld); }
    bool RequestCarryState() { return RequestNamed(kNamedCarry); }
    bool RequestCarriedState() { return RequestNamed(kNamedCarried); }

    // False for the stored mode; else stores it and answers false outside a
    // session (none runs on this host).
    bool SetActionMode(uint8_t mode);
    uint8_t GetActionMode() const { return m_actionMode; }
    // The command reactions of the current state, once a frame before the
    // update.
    void CheckCommandReactions();
    void SetFirstEntry() { m_firstEntry = 1; }
    bool IsFirstEntry() const { return m_firstEntry != 0; }
    uint8_t GetEmotionLock() const { return m_emotionLock; }

    bool IsStateMotionLooped(const CStateRecordRef& state) const;
    float StateSpeedFactor(const CStateRecordRef& state) const;
    // The motion a racer's record gives the action kind (205, 206, 209, 212,
    // 215, 221, 222) in place of the state's; -1 for other kinds and for
    // characters that are not racers.
    int32_t RacerMotionId(int32_t kind) const;

protected:
    bool TestCondition(const CStateConditionRef& condition, float timeInState) override;
    uint8_t ConditionValue(const CStateConditionRef& condition) override;
    void OnEnterState(const CStateRecordRef& state) override;
    bool OnUpdateState(const CStateRecordRef& state, float dt) override;
    void OnLeaveState(const CStateRecordRef& state) override;

private:
    void StartStateMotion(const CStateRecordRef& state);
    // The transient emotion's motion (kind 2) or the mood's (kinds 0 and 2);
    // true when one of them decided the motion.
    bool StartEmotionMotion(const CStateRecordRef& state);
    // Requests named state n when it is 0 or more and (unless always) not
    // the current state.
    bool RequestNamed(int32_t n, bool evenWhenCurrent = false);
    CCharacterStatus* Status() const;
    uint32_t CommandWord() const;

    CActorComponents* m_components = nullptr;
    CCharacterLoaderBase* m_loader = nullptr;
    CKindDataHolder* m_holder = nullptr;
    uint8_t m_emotionLock = 0;
    uint8_t m_actionMode = 255;
    uint8_t m_firstEntry = 1;
};
