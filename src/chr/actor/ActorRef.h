#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CActionScriptPlayer;
class CActorComponents;
class CActorExtraPart;
class CCharacterController;
class CCharacterLoaderBase;
class CCharacterStatus;
class CKindDataHolder;

// The one way other code looks at or commands a character. Stateless: each
// operation reads or changes one field of the status record or loader, or
// forwards to one part. An operation whose part the character lacks answers
// its default (false, 0, -1 or no effect), also those the part's own rules
// say require it: most parts are not built yet, and a missing part must
// never be reached through.
class CActorRef
{
public:
    CActorRef(uint32_t handle, CActorComponents* components, CCharacterLoaderBase* loader, CKindDataHolder* holder,
              CActorExtraPart* extra)
        : m_components(components), m_loader(loader), m_holder(holder), m_extra(extra), m_handle(handle)
    {
    }
    virtual ~CActorRef() = default;

    uint32_t GetHandle() const { return m_handle; }
    CCharacterStatus* GetStatus() const;
    CActorComponents* GetComponents() const { return m_components; }
    CActorExtraPart* GetExtraPart() const { return m_extra; }

    // Activity, flags and throttling.
    void SetActive(bool on);
    bool IsActive() const;
    bool TestLoaderFlag4() const;
    bool IsCombatantBelowGround() const;
    bool ShouldUpdateThisFrame(uint32_t frame, uint32_t index) const;
    float ScaleUpdateStep(float dt) const;
    bool ShouldDrawThisFrame(uint32_t, uint32_t) const { return true; }
    bool Revive();
    bool IsDelayedSpawnPending() const { return false; }

    // Status gauges (none yet).
    bool TestStatusBit(int32_t) const { return false; }
    bool StartGaugeSix() { return false; }
    float GetGaugeSpeedFactor() const { return 1.0f; }
    float GetGaugeValue(int32_t) const { return 0.0f; }
    float GetGaugeRatio(int32_t) const { return 0.0f; }

    // Action-script state.
    int32_t GetActionState() const;
    int32_t GetActionStateId() const;
    bool IsActionNumber(int32_t n) const;
    bool IsActionState11To13() const { return false; }
    bool IsActionState14To16() const { return false; }
    bool SetActionMode(uint8_t mode);
    int32_t GetActionMode() const;
    void SetRequestedState(int32_t id);
    bool RequestFaintState();
    bool RequestHoldState();
    bool RequestHeldState();
    bool RequestCarryState();
    bool RequestCarriedState();

    // Motion.
    bool IsMotionFinished() const;
    bool IsMotionAndEmotionDone() const;
    void StopMotionLoop();
    int32_t GetMotionId() const;
    float GetMotionFrame() const;
    // 0 without the level counter.
    int32_t GetLevelCounterLevel() const;

    // Model, position and collision body.
    bool GetNodeMatrix(int32_t node, Matrix44* out) const;
    bool GetNodePosition(int32_t node, Vector4* out) const;
    bool GetHeadPosition(Vector4* out) const;

    // The marks over the character (markers 0-4); nothing for characters
    // without the marker part (the local player).
    void StartMarkerEffect(int32_t marker);
    void StopMarkerEffect(int32_t marker);
    void RefreshMarkerEffects();
    void SetPositionAndHeading(const Matrix44& matrix);
    void SetPosition(const Vector4& position, float heading);
    void UpdateModelMatrix();
    void FaceAreaHeading();
    float GetBodyHeight() const;
    int32_t GetGroundAttribute() const;
    int32_t GetGroundKind() const { return -1; }
    bool IsOnGroundKind11() const { return GetGroundKind() == 11; }
    void SetInteractionMark(uint8_t v);
    uint8_t GetInteractionMark() const;
    void SetFadeRequest(bool fadeOut, bool settled);
    void SetFadeHold(bool hold);
    void SetActionWindowRestricted(bool on);
    void SetActionWindowForcedId(int16_t id);

    // Emotions, effects, sounds (their parts are not built yet).
    bool SetEmotion(int32_t) { return false; }
    bool SetMood(int32_t) { return false; }
    void ResetEmotion() {}
    bool PlayVoice(int32_t) { return false; }
    int32_t GetEmotionId() const { return -1; }
    int32_t GetMoodId() const { return -1; }
    void PlaySpawnEffect() {}
    void StopLoopingSounds() {}

    // Reactions, hit points and drops.
    bool React() { return false; }
    // Hit points the driving machine reports. The knock-out drops stop at
    // the drop source's count; an unlimited (negative) count gives none.
    bool ApplyRemoteStamina(int32_t value);
    bool CanUseCounterAction() const { return false; }
    int32_t FindDropTriggerSlot(int32_t id) const;
    int32_t GetCompanionCounter(int32_t) const { return 0; }

    // Lifting and carrying (parts not built yet).
    int32_t GetLiftState() const { return 0; }
    bool IsHoldableRequested() const { return false; }
    bool IsHeld() const { return false; }
    int32_t GetHoldableEvent() const { return 0; }
    int32_t GetHeldItemHandle() const { return -1; }
    int32_t GetLinkState() const { return 0; }
    int32_t GetLinkTarget() const { return -1; }
    int32_t GetLinkHandle() const { return -1; }
    bool IsLinkTaking() const;
    bool IsLinkReleasing() const;
    bool IsCarried() const { return false; }
    bool IsCarriedGrabbed() const { return false; }
    bool IsCarriedSettling() const { return false; }
    int32_t GetCarriedEvent() const { return 0; }

    // Racers (their records come with the race): false for every character.
    bool IsRacerFinishState() const { return false; }
    bool IsRacerDashing() const;

    // The controller.
    CCharacterController* GetKindData() const;
    void SetKindFlagA();
    bool IsKindFlagA() const;
    void SetKindFlagB();
    bool IsKindFlagB() const;
    void SetKindValue(int32_t v);
    bool HasKindValue() const;

    // Further queries.
    int32_t GetFrameEventValueA() const;
    int32_t GetFrameEventValueB() const;
    int32_t GetFrameEventBits() const { return 0; }
    bool HasFeatureBit2() const { return (ViewFlags() & 2) != 0; }
    bool HasFeatureBit8() const { return (ViewFlags() & 8) != 0; }
    bool IsInAlternateForm() const;
    bool IsCueActive() const { return false; }

private:
    CActionScriptPlayer* Player() const;
    int32_t ViewFlags() const;

    CActorComponents* m_components;
    CCharacterLoaderBase* m_loader;
    CKindDataHolder* m_holder;
    CActorExtraPart* m_extra;
    uint32_t m_handle;
};
