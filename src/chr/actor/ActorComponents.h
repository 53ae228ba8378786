#pragma once

#include "world/CollisionServices.h"

#include <cstdint>

class CActionScriptPlayer;
class CActionWindowPart;
class CActor;
class CFadePart;
class CLevelCounterPart;
class CGameModel;
class CCharacterLoaderBase;
class CCharacterStatus;
class CHeap;
class CHitBody;
class CKindDataHolder;
class CMotionController;
struct CCharacterPlacement;

// Part slots by number.
enum EComponentSlot : int32_t {
    kSlotBodyModel = 0,
    kSlotShadow = 1,
    kSlotMotion = 2,
    kSlotActionScript = 3,
    kSlotHitBody = 4,
    kSlotLevelCounter = 17,
    kSlotFrameEventValueB = 19,
    kSlotFrameEventValueA = 23,
    kSlotActionWindow = 26,
    kSlotOwner = 32,
    kSlotFade = 35,
    kSlotCount = 36,
};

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
    CMotionController* GetMotionController() const { return m_motion; }
    CActionScriptPlayer* GetActionScriptPlayer() const { return m_player; }
    CHitBody* GetHitBody() const { return m_hitBody; }
    CLevelCounterPart* GetLevelCounter() const { return m_levelCounter; }
    CActionWindowPart* GetActionWindow() const { return m_actionWindow; }
    CFadePart* GetFadePart() const { return m_fade; }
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
    void BindMotionEvents(int32_t id) { m_boundEventMotion = id; }
    void UnbindMotionEvents() { m_boundEventMotion = -1; }
    int32_t GetBoundEventMotion() const { return m_boundEventMotion; }
    void SetHitBodyHoldFlag(int32_t on) { m_hitBodyHold = uint8_t(on); }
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
    int32_t GetHoldableState() const override { return -1; }
    int32_t GetCarriedState() const override { return -1; }
    bool IsLinkActive() const override { return false; }
    bool HasActionScriptPlayer() const override { return m_player != nullptr; }
    int32_t GetCurrentActionId() const override;
    bool IsGravityEnabled() const override;
    int32_t GetGravityHolderState() const override { return -1; }
    void* OnHitBodyAttach(bool) override { return nullptr; }

private:
    CGameModel* m_bodyModel = nullptr;            // slot 0, the actor's
    CMotionController* m_motion = nullptr;        // slot 2
    CActionScriptPlayer* m_player = nullptr;      // slot 3
    CHitBody* m_hitBody = nullptr;                // slot 4
    CLevelCounterPart* m_levelCounter = nullptr;  // slot 17
    CActionWindowPart* m_actionWindow = nullptr;  // slot 26
    CFadePart* m_fade = nullptr;                  // slot 35
    CActor* m_owner = nullptr;                    // slot 32, not owned
    CCharacterLoaderBase* m_loader = nullptr;
    int32_t m_boundEventMotion = -1;
    uint8_t m_hitBodyHold = 0;
};
