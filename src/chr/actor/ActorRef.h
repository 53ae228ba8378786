#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CActionScriptPlayer;
class CActorComponents;
class CCarriedPart;
class CCharacterLink;
class CChrModelBinder;
class CModelResource;
class CEmotionPart;
class CEventSlotsPart;
class CHeldItemPart;
class CHoldablePart;
class CHitArea;
class CActor;
struct RaceContact;
class CActorExtraPart;
class CCharacterController;
class CCharacterLoaderBase;
class CCharacterStatus;
class CKindDataHolder;
struct AttackRequest;

// The one way other code looks at or commands a character. Stateless: each
// operation reads or changes one field of the status record or loader, or
// forwards to one part. An operation whose part the character lacks answers
// its default (false, 0, -1 or no effect), also those the part's own rules
// say require it: not every kind has every part, and a missing part must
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
    // A knocked-out enemy back on its feet: gauges reset, drops refilled,
    // hit points full, switched on, recovery requested, its collection
    // signal hidden. False for flag 4 or without the gauge set or the drop
    // item source.
    bool Revive();
    bool IsDelayedSpawnPending() const;
    void StartDelayedSpawn(int32_t count, float seconds);
    void StopDelayedSpawn();

    // Status gauges (slot 22); the defaults without the set.
    bool TestStatusBit(int32_t n) const;
    bool StartGaugeSix();
    float GetGaugeSpeedFactor() const;
    float GetGaugeValue(int32_t n) const;
    float GetGaugeRatio(int32_t n) const;

    // Action-script state.
    int32_t GetActionState() const;
    int32_t GetActionStateId() const;
    bool IsActionNumber(int32_t n) const;
    // Lifting and carrying by the held-item part and the link; false
    // without them.
    bool IsActionState11To13() const;
    bool IsActionState14To16() const;
    bool SetActionMode(uint8_t mode);
    // A value of 0 or more replaces the selector the choice part chooses
    // with, -1 removes it; -1 is the answer without components.
    void SetChoiceOverride(int16_t value);
    int16_t GetChoiceOverride() const;
    int32_t GetActionMode() const;
    void SetRequestedState(int32_t id);
    bool RequestFaintState();
    bool RequestHoldState();
    bool RequestHeldState();
    bool RequestCarryState();
    bool RequestCarriedState();

    // Motion.
    bool IsMotionFinished() const;
    // The motion has ended and the action script has taken every request
    // and holds no lock: what the character was asked to do is over. False
    // without the action script.
    bool IsActionFinished() const;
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
    // The character's box in the world (CActorComponents::GetBounds): the
    // corners given stand in when the body model has no bounds; nothing
    // without a status record.
    void GetWorldBounds(Vector4* a, Vector4* b) const;
    // The body model's alternative sub-model 0 or 1; false when the model
    // refuses an absent or current one, or without a model.
    bool SelectModelVariant(int32_t index);
    // One colour word handed to the body model, its parts and attachments:
    // A the diffuse, B the ambient colour. Nothing without a model.
    void ModelBroadcastA(uint32_t colour);
    void ModelBroadcastB(uint32_t colour);
    // The files the character shows: the loader's model binder, then the
    // body model's head, body, own model and first attachment. Each out may
    // be null; what is missing reads null.
    void GetModelPartIds(CChrModelBinder** binder, CModelResource** head, CModelResource** body, CModelResource** model,
                         CModelResource** attachment) const;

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
    // Bits of the collision mask of the hit body's primary shape; nothing
    // without the body or its shape.
    void ClearHitBodyMask(uint32_t bits);
    void SetHitBodyMask(uint32_t bits);
    // Puts the coat of the character's Character.param row (an imported
    // cat's for a linked row) on its body model again; nothing without the
    // model or the row.
    void RefreshModelVariant();
    int32_t GetGroundAttribute() const;
    int32_t GetGroundKind() const;
    // The hit body's thrown mark (the body calls the container back).
    void SetThrownMark(bool on);
    bool IsOnGroundKind11() const { return GetGroundKind() == 11; }
    void SetInteractionMark(uint8_t v);
    uint8_t GetInteractionMark() const;
    void SetFadeRequest(bool fadeOut, bool settled);
    void SetFadeHold(bool hold);
    void SetActionWindowRestricted(bool on);
    void SetActionWindowForcedId(int16_t id);

    // Emotions, effects, sounds (emotion part, effect attachment list, event
    // slots).
    bool SetEmotion(int32_t id);
    bool SetMood(int32_t id);
    void ResetEmotion();
    bool PlayVoice(int32_t kind);
    int32_t GetEmotionId() const;
    int32_t GetMoodId() const;
    void PlaySpawnEffect();
    // A combatant's sign of a raised quest gauge: the gain effect while it
    // is on stage, then the gain sound at its place. False for others.
    bool PlayGainFeedback();
    void StopLoopingSounds();
    // An effect at a node (the model's matrix for a negative node) that
    // follows it; the empty handle when the node or the effect is missing.
    uint32_t SpawnEffect(int32_t effectId, int32_t node);
    // The extra attack slot's hit area from damage table 8 or 9; false
    // without the event slots.
    bool StartAttackArea(int32_t table, const AttackRequest& request);
    bool DetachEffect(uint32_t handle, int32_t node);

    // Reactions, hit points and drops.
    // A forwarded hit without a shape; false for flag 4 or without the
    // reaction controller.
    bool React(const struct CDamageRowRef* ref, int32_t attacker, bool direct);
    // A hit area touched the character: its reaction controller takes it
    // (not for racers).
    void ReactToHit(const CHitArea& area);
    // An attack area of this character landed: its attack slot marks the
    // hit (not for racers or the player side's network copies).
    void RecordHitKey(int32_t areaHandle);
    void IncrementCompanionCounter(int32_t index);
    void ClearCompanionCounter(int32_t index);
    // Hit points the driving machine reports. The knock-out drops stop at
    // the drop source's count; an unlimited (negative) count gives none.
    bool ApplyRemoteStamina(int32_t value);
    // A standing combatant whose drop source has drops left.
    bool CanUseCounterAction() const;
    // A drop at a hit by the giver: the combat row's entry of the trigger id
    // (or the open action window's forced id) drops at the character. The
    // drop's result; 0 when it may not.
    int32_t UseCounterAction(int32_t giver, int32_t id);
    int32_t FindDropTriggerSlot(int32_t id) const;
    int32_t GetCompanionCounter(int32_t index) const;

    // Lifting (held-item part on the lifter, holdable part on what is
    // lifted). Each answers its default without the part.
    bool LiftTarget(int32_t handle);
    void TakeLiftTarget(int32_t handle);
    void GrabLiftTarget();
    bool ReleaseLiftTarget();
    int32_t GetLiftState() const;
    int32_t GetLiftTarget() const;
    void HoldableRequest();
    void HoldableNotifyRelease();
    void HoldableLift();
    void HoldableDrop();
    bool IsHoldableRequested() const;
    bool IsHeld() const;
    int32_t GetHoldableState() const;
    int32_t GetHoldableEvent() const;
    int32_t GetHeldItemHandle() const;
    // The character the held item object keeps; null when either lookup fails.
    CActorRef* GetHeldItemCharacter() const;
    // Outside a session: a set-down holdable or carried part is free now.
    void ReleaseHoldAndCarry();

    // Carrying (link on the carrier, carried part on the carried).
    bool PickUpCharacter(int32_t handle);
    void TakeCharacter(int32_t handle);
    void GrabCharacter();
    bool PutDownCharacter();
    int32_t GetLinkState() const;
    int32_t GetLinkTarget() const;
    int32_t GetLinkHandle() const;
    bool IsLinkTaking() const;
    bool IsLinkReleasing() const;
    bool CanSeeForPickUp(const Vector4& position) const;
    bool CanPutDownAhead() const;
    void BeginCarriedBy(int32_t carrier);
    void ResetCarried();
    void BeginCarried();
    void EndCarried();
    bool IsCarried() const;
    bool IsCarriedGrabbed() const;
    bool IsCarriedSettling() const;
    int32_t GetCarriedState() const;
    int32_t GetCarriedEvent() const;

    // Racers (status flags 0x200, 0x400, 0x800 and their racer record):
    // false for every other character. The action kind is the player's
    // current action kind.
    bool IsRacerWithItemFiveState() const;
    bool IsRacerFinishState() const;
    bool IsRacerDashing() const;
    bool IsRacerDashMotion() const;
    bool GetRacerWordBit0() const;
    bool IsRacerWithAnyItemRunState() const;
    bool IsRacerAbleToAct() const;
    bool IsRacerBumpable() const;
    bool IsRacerHittable() const;
    bool IsRacerStateSetA() const;
    bool IsRacerStateSetB() const;
    bool IsRacerFreeRunning() const;
    void NotifyRaceObjectOwner(const void*) {}
    // A bullet's hit area struck this racer: race flag 0x10 on a bumpable
    // local pig and its rider.
    void RaceMarkBump(const CHitArea& area);
    // The race hit object of another pig (its owner) touched this one.
    void RaceHandleTouch(CActor* owner, const RaceContact& contact);

    // The controller.
    CCharacterController* GetKindData() const;
    void SetKindFlagA();
    bool IsKindFlagA() const;
    void SetKindFlagB();
    bool IsKindFlagB() const;
    void SetKindValue(int32_t v);
    bool HasKindValue() const;

    // Further queries.
    // The main part, the body model (slot 0), is there: the character can
    // be shown and asked for its nodes.
    bool QueryMainPart() const;
    int32_t GetFrameEventValueA() const;
    int32_t GetFrameEventValueB() const;
    // Slot 29's bits of this frame's animation events; 0 without it.
    int32_t GetFrameEventBits() const;
    // The first sensor sphere's centre (slot 30), else the hit body's
    // position; false when the character has neither.
    bool GetSensorCentre(Vector4* out) const;
    bool HasFeatureBit2() const { return (ViewFlags() & 2) != 0; }
    bool HasFeatureBit8() const { return (ViewFlags() & 8) != 0; }
    bool IsInAlternateForm() const;
    // The cue part (slot 27, enemies).
    bool IsCueActive() const;
    bool IsCueMuted() const;
    bool IsCueEffectStarted() const;
    void SetCueMuted(bool on);
    void SetCueSilenced(bool on);
    void StartCueEffect();

private:
    CActionScriptPlayer* Player() const;
    CHeldItemPart* Held() const;
    CHoldablePart* Holdable() const;
    CCharacterLink* Link() const;
    CCarriedPart* Carried() const;
    CEmotionPart* Emotion() const;
    CEventSlotsPart* Slots() const;
    int32_t ViewFlags() const;

    CActorComponents* m_components;
    CCharacterLoaderBase* m_loader;
    CKindDataHolder* m_holder;
    CActorExtraPart* m_extra;
    uint32_t m_handle;
};
