#pragma once

#include "chr/actor/SmallActionParts.h"
#include "world/CollisionServices.h"

#include <cstdint>

class CActionScriptPlayer;
class CCountdownPart;
class CCuePart;
class CDelayedSpawnPart;
class CGaugeCharacter;
class CHitCounters;
class CReactionController;
class CRemoteMotionSmoother;
class CStatusGaugeSet;
class CActionWindowPart;
class CCollectSignalPart;
class CDropItemSource;
class CActor;
class CCarriedPart;
class CCharacterEventListener;
class CCharacterLink;
class CEffectAttachmentList;
class CEmotionPart;
class CEventSlotsPart;
class CHeldItemPart;
class CHoldablePart;
class CFadePart;
class CLevelCounterPart;
class CMarkerEffectPart;
class CMoodCyclePart;
class CReactionMeterPart;
class CSensorPart;
class CValuePart;
class CCatRecord;
struct CFrameEventBitsPart;
struct CGravityGatePart;
struct CHitSuspendPart;
class CGameModel;
class CCharacterLoaderBase;
class CCharacterStatus;
class CHeap;
class CHitBody;
class CKindDataHolder;
class CMotionController;
class CGroundModel;
struct CCharacterPlacement;

// Part slots by number.
enum EComponentSlot : int32_t {
    kSlotBodyModel = 0,
    kSlotShadow = 1,
    kSlotMotion = 2,
    kSlotActionScript = 3,
    kSlotHitBody = 4,
    kSlotEventListener = 5,
    kSlotAttachmentList = 6,
    kSlotEventSlots = 7,
    kSlotReactionMeter = 8,
    kSlotHeldItem = 9,
    kSlotHoldable = 10,
    kSlotEmotion = 11,
    kSlotMoodCycle = 12,
    kSlotMarkerEffect = 13,
    kSlotCountdown = 14,
    kSlotLink = 15,
    kSlotCarried = 16,
    kSlotLevelCounter = 17,
    kSlotDropSource = 18,
    kSlotFrameEventValueB = 19,
    kSlotValue = 20,
    kSlotReactions = 21,
    kSlotGaugeSet = 22,
    kSlotFrameEventValueA = 23,
    kSlotHitCounters = 24,
    kSlotActionWindow = 26,
    kSlotCue = 27,
    kSlotCollectSignal = 28,
    kSlotFrameEventBits = 29,
    kSlotSensor = 30,
    kSlotDelayedSpawn = 31,
    kSlotOwner = 32,
    kSlotGravityGate = 33,
    kSlotHitSuspend = 34,
    kSlotFade = 35,
    kSlotCount = 36,
};

// The model of every character's shadow, found in the object-model cache
// (the scene that makes characters keeps it loaded).
inline constexpr const char* kShadowModelName = "m2000";

// What the kinds hand to Setup.
struct CActorSetupRecord
{
    CActor* owner = nullptr;
    CGameModel* bodyModel = nullptr;
    int32_t initialMood = 0;
    float heightOffset = 0.0f;
    int32_t startStateIndex = 0;
};

// The hit shape a character's status gives it.
struct CHitShapeChoice
{
    bool hasShape = false;
    int32_t kind = 0;
    int32_t mask = 0;
    int32_t kind2 = 0;
    int32_t mask2 = 0;
    float radius = 0.0f;
    bool remote = false;
    bool secondShape = false;
};
CHitShapeChoice SelectHitShape(const CCharacterStatus& status);

// A character's parts in their fixed slots. The slots whose parts exist so
// far are typed fields (the two per-frame words of slots 19 and 23 are
// int32 fields, not pointers); HasPart answers for every slot.
class CActorComponents : public IHitBodyOwner
{
public:
    CActorComponents() = default;
    CActorComponents(const CActorComponents&) = delete;
    CActorComponents& operator=(const CActorComponents&) = delete;
    virtual ~CActorComponents() { DestroyParts(); }

    // 1 on success; 0 without loader, placement, model resource or body
    // model (nothing is made then). override: a point that places the
    // character instead of the placement.
    virtual int32_t Setup(const char* name, const CCharacterPlacement* placement, CHeap* heap,
                          const CCharacterPlacement* override, CCharacterLoaderBase* loader, CKindDataHolder* holder,
                          const CActorSetupRecord& setup);
    virtual void PreUpdate(CCharacterLoaderBase* loader, CKindDataHolder* holder, float dt);
    virtual void Update(CCharacterLoaderBase* loader, CKindDataHolder* holder, float dt);
    virtual bool IsBusy() const;
    virtual void DestroyParts();

    bool HasPart(int32_t slot) const;
    CGameModel* GetBodyModel() const { return m_bodyModel; }
    CGroundModel* GetShadow() const { return m_shadow; }
    CMotionController* GetMotionController() const { return m_motion; }
    CActionScriptPlayer* GetActionScriptPlayer() const { return m_player; }
    CHitBody* GetHitBody() const { return m_hitBody; }
    CLevelCounterPart* GetLevelCounter() const { return m_levelCounter; }
    CMarkerEffectPart* GetMarkerEffects() const { return m_markerEffects; }
    CActionWindowPart* GetActionWindow() const { return m_actionWindow; }
    CDropItemSource* GetDropSource() const { return m_dropSource; }
    CCollectSignalPart* GetCollectSignal() const { return m_collectSignal; }
    CFadePart* GetFadePart() const { return m_fade; }
    CCharacterEventListener* GetEventListener() const { return m_listener; }
    CEffectAttachmentList* GetAttachmentList() const { return m_attachments; }
    CEventSlotsPart* GetEventSlots() const { return m_eventSlots; }
    CHeldItemPart* GetHeldItem() const { return m_heldItem; }
    CHoldablePart* GetHoldable() const { return m_holdable; }
    CEmotionPart* GetEmotion() const { return m_emotion; }
    CCharacterLink* GetLink() const { return m_link; }
    CCarriedPart* GetCarried() const { return m_carried; }
    CReactionMeterPart* GetReactionMeter() const { return m_reactionMeter; }
    CMoodCyclePart* GetMoodCycle() const { return m_moodCycle; }
    CValuePart* GetValuePart() const { return m_value; }
    CFrameEventBitsPart* GetFrameEventBits() const { return m_frameEventBits; }
    CSensorPart* GetSensor() const { return m_sensor; }
    CGravityGatePart* GetGravityGate() const { return m_gravityGate; }
    CHitSuspendPart* GetHitSuspend() const { return m_hitSuspend; }
    CCountdownPart* GetCountdown() const { return m_countdown; }
    CReactionController* GetReactions() const { return m_reactions; }
    CStatusGaugeSet* GetGaugeSet() const { return m_gaugeSet; }
    CHitCounters* GetHitCounters() const { return m_hitCounters; }
    CRemoteMotionSmoother* GetSmoother() const { return m_smoother; }
    CCuePart* GetCue() const { return m_cue; }
    CDelayedSpawnPart* GetDelayedSpawn() const { return m_delayedSpawn; }
    // Every actor carries its choice part; it holds no resources.
    CActorChoicePart& GetChoice() { return m_choice; }
    const CActorChoicePart& GetChoice() const { return m_choice; }
    CActor* GetOwner() const { return m_owner; }
    CCharacterLoaderBase* GetLoader() const { return m_loader; }
    CCharacterStatus* GetStatus() const;
    int32_t frameEventValueB = -1;  // slot 19
    int32_t frameEventValueA = 0;   // slot 23

    // Motions of the motion controller; false without one or when nothing
    // started.
    virtual bool PlayMotion(int32_t id, bool loop, float blendFrames, float startFrame, float speed);
    // Whether the controller plays id with that loop flag and speed, not
    // finished.
    virtual bool IsPlayingMotion(int32_t id, bool loop, float speed) const;
    // The motion whose animation events go to the event listener.
    void BindMotionEvents(int32_t id);
    void UnbindMotionEvents() { BindMotionEvents(-1); }
    int32_t GetBoundEventMotion() const { return m_boundEventMotion; }
    void SetHitBodyHoldFlag(int32_t on) { m_hitBodyHold = uint8_t(on); }
    int32_t GetHitBodyHoldFlag() const { return m_hitBodyHold; }
    // A motion controller exists and its motion loops or has not finished.
    bool IsMotionPlaying() const;
    // The corners of the character's box in the world: the body model's
    // bounds (or the caller's corners) made a cube by the uniform scale,
    // turned for a heading of 0 or less, moved to the position.
    void GetBounds(Vector4* a, Vector4* b, const CCharacterStatus* status) const;

    // Switches the character in or out of the world: collisions, and the
    // action script's first entry. Nothing when the active bit already has
    // the value. Answers 1 when it changed anything.
    int32_t SetActive(bool active, CCharacterLoaderBase* loader);
    int32_t Deactivate(CCharacterLoaderBase* loader) { return SetActive(false, loader); }
    // Quest field: out of the world with no stamina / back in at the stage
    // edge x (plus the status's offset), facing the way in.
    void LeaveStage(CCharacterLoaderBase* loader);
    void EnterFromStageEdge(CCharacterLoaderBase* loader, float stageEdgeX);
    // The draw of one frame by the character's kind (generic, quest field,
    // racer); nothing without a status record.
    void Draw(CCharacterLoaderBase* loader);
    // The root movement of the motion controller's last update (each output
    // may be null), the translation times the status record's uniform
    // scale. False without a controller or while the root stays in the pose.
    bool GetRootMotion(Vector4* translation, Vector4* rotation, Vector4* scale) const;
    // The body model's world matrix from the status record (T · Ry · Rz · Rx
    // · S) when status flag 1 is set.
    void ComposeWorldMatrix();

    // IHitBodyOwner.
    Vector4 GetStatusPosition() const override;
    uint16_t GetStatusFlags() const override;
    int32_t GetHoldableState() const override;
    int32_t GetCarriedState() const override;
    bool IsLinkActive() const override;
    bool HasActionScriptPlayer() const override { return m_player != nullptr; }
    int32_t GetCurrentActionId() const override;
    bool IsGravityEnabled() const override;
    int32_t GetGravityHolderState() const override { return -1; }
    void* OnHitBodyAttach(bool) override { return nullptr; }
    void OnThrownMarkChanged(bool thrown) override { SetLiftedHitShape(thrown); }
    // The hit body's thrown mark set or cleared: an ordinary villager (no
    // combatant, player, network or racer flag) switches its hit shape and
    // its cat record keeps the mark in its thrown byte. The record, or null
    // for other characters and cats without one.
    CCatRecord* SetLiftedHitShape(bool thrown);

private:
    // Slots 14, 21, 22, 24, 27 and 31 of a combatant.
    void SetupCombatParts(CHeap* heap, const CCharacterStatus& status);
    void FollowHitBody(float dt);
    // A set-down holdable or carried part is free once its body stands.
    void Land();
    // The face the events, the transient emotion or the mood ask for.
    void SyncExpression(CCharacterLoaderBase* loader);
    void FollowGroundLayer();
    void FollowShadow();
    // Draws the body model and, when asked and allowed, the shadow; whether
    // the body was drawn.
    bool DrawBody(bool viewTest);
    void DrawShadowIf(bool allowed);
    void DrawGeneric(CCharacterStatus& status, CCharacterLoaderBase* loader);
    // wasShown: flag 0x20 as the last draw left it.
    void DrawQuestField(CCharacterStatus& status, CCharacterLoaderBase* loader, bool wasShown);
    void DrawRacer(CCharacterStatus& status, CCharacterLoaderBase* loader);

    CActorChoicePart m_choice;
    CGameModel* m_bodyModel = nullptr;                // slot 0, the actor's
    CGroundModel* m_shadow = nullptr;                 // slot 1
    CMotionController* m_motion = nullptr;            // slot 2
    CActionScriptPlayer* m_player = nullptr;          // slot 3
    CHitBody* m_hitBody = nullptr;                    // slot 4
    CMarkerEffectPart* m_markerEffects = nullptr;     // slot 13
    CLevelCounterPart* m_levelCounter = nullptr;      // slot 17
    CActionWindowPart* m_actionWindow = nullptr;      // slot 26
    CFadePart* m_fade = nullptr;                      // slot 35
    CCharacterEventListener* m_listener = nullptr;    // slot 5
    CEffectAttachmentList* m_attachments = nullptr;   // slot 6
    CEventSlotsPart* m_eventSlots = nullptr;          // slot 7
    CHeldItemPart* m_heldItem = nullptr;              // slot 9
    CHoldablePart* m_holdable = nullptr;              // slot 10
    CEmotionPart* m_emotion = nullptr;                // slot 11
    CCharacterLink* m_link = nullptr;                 // slot 15
    CCarriedPart* m_carried = nullptr;                // slot 16
    CReactionMeterPart* m_reactionMeter = nullptr;    // slot 8
    CMoodCyclePart* m_moodCycle = nullptr;            // slot 12
    CValuePart* m_value = nullptr;                    // slot 20
    CDropItemSource* m_dropSource = nullptr;          // slot 18
    CCollectSignalPart* m_collectSignal = nullptr;    // slot 28
    CFrameEventBitsPart* m_frameEventBits = nullptr;  // slot 29
    CSensorPart* m_sensor = nullptr;                  // slot 30
    CGravityGatePart* m_gravityGate = nullptr;        // slot 33
    CHitSuspendPart* m_hitSuspend = nullptr;          // slot 34
    CCountdownPart* m_countdown = nullptr;            // slot 14
    CReactionController* m_reactions = nullptr;       // slot 21
    CStatusGaugeSet* m_gaugeSet = nullptr;            // slot 22
    CHitCounters* m_hitCounters = nullptr;            // slot 24
    CRemoteMotionSmoother* m_smoother = nullptr;      // slot 25
    CCuePart* m_cue = nullptr;                        // slot 27
    CDelayedSpawnPart* m_delayedSpawn = nullptr;      // slot 31
    // What the gauge set acts on (the character through this container).
    CGaugeCharacter* m_gaugeCharacter = nullptr;
    CActor* m_owner = nullptr;  // slot 32, not owned
    CCharacterLoaderBase* m_loader = nullptr;
    int32_t m_boundEventMotion = -1;
    uint8_t m_hitBodyHold = 0;
};
