#pragma once

#include <cstdint>

class CActionScriptPlayer;
class CActorComponents;
class CActorRef;
class CCharacterLoaderBase;
class CKindDataHolder;
struct AttachmentEntry;
struct CPeerCharacterRecord;
struct CPeerHoldGroup;
class CPlayerSync;

// Network modes of the held-item and link parts.
enum ENetHoldMode : int16_t { kHoldLocal = 0, kHoldReporting = 1, kHoldReplaying = 2 };

// What lets a character lift a map object or another character over its
// head (slot 9). A lift is taken (transfer 1, the target requested), grabbed
// at the begin of action kind 11 (an item object binds the target to the
// node the attach entry names), released (transfer 2) and finished at the
// end of the put-down (action number 13, animation event 32). A network
// copy's part replays the lift of the player it stands for; the local
// player's part reports each step in a session.
class CHeldItemPart
{
public:
    static constexpr int32_t kHoldNode = 27;

    CHeldItemPart(CActorComponents* components, CCharacterLoaderBase* loader, CKindDataHolder* holder)
        : m_components(components), m_loader(loader), m_holder(holder)
    {
    }
    CHeldItemPart(const CHeldItemPart&) = delete;
    CHeldItemPart& operator=(const CHeldItemPart&) = delete;
    virtual ~CHeldItemPart() = default;
    // {node key, kind 2, item object}: node 27 here.
    virtual void MakeAttachEntry(AttachmentEntry* out) const;

    // Holds nothing, the holder stands (action number 0-2), the target is
    // free for the item objects, and a character or map object target is
    // idle or gone.
    bool CanLift(int32_t handle) const;
    // The checked lift: nothing when refused.
    bool Lift(int32_t handle);
    // The unchecked take.
    void Take(int32_t handle);
    void Grab();
    // False without an item object.
    bool Release();
    void BeginRelease();
    void Drop(bool thrown);
    void FinishRelease();
    void DetachItemObject();
    bool IsLifting() const;
    void PreUpdate(float dt);
    void Update(float dt);

    void SetNetworkMode(int16_t mode) { m_networkMode = mode; }
    int16_t GetNetworkMode() const { return m_networkMode; }
    int32_t GetItemObject() const { return m_itemObject; }
    int32_t GetTarget() const { return int32_t(m_target); }
    int16_t GetTransferState() const { return m_transferState; }

private:
    CActorRef* TargetCharacter() const;
    int32_t ActionNumber() const;
    CPeerHoldGroup* RemoteRecord() const;
    void FinishRemoteLift();
    void SendTargetMessage(uint8_t kind) const;

    int32_t m_itemObject = -1;
    uint32_t m_target = 0xFFFFFFFFu;
    int16_t m_transferState = 0;
    int16_t m_networkMode = kHoldLocal;
    CActorComponents* m_components;
    CCharacterLoaderBase* m_loader;
    CKindDataHolder* m_holder;
    // The held character's state as last reported (-1 none yet).
    int32_t m_lastSentState = -1;
};

// A racer holds what it lifts at node key 0.
class CRacerHeldItemPart final : public CHeldItemPart
{
public:
    using CHeldItemPart::CHeldItemPart;
    void MakeAttachEntry(AttachmentEntry* out) const override;
};

// Resolves a character handle through the character manager; null when it
// names none (or there is no manager).
CActorRef* FindCharacterRef(uint32_t handle);

// What the held-item part and the character link share.
// The character's action script player; null without the character, its
// parts or the player.
CActionScriptPlayer* ActionPlayerOf(const CActorRef* ref);
// The action number of the parts' script player; 0 without one.
int32_t ActionNumberOf(const CActorComponents* components);
// Leaves the held or carried state: transitions run again from state 0.
void LeaveHeldState(CActorRef& ref);
// The sync record of the player a network copy stands for; null when the
// loader's status is not a remote player's.
CPeerCharacterRecord* RemoteSyncRecord(const CCharacterLoaderBase* loader);
// Sends a message of the kind with the area, the target's position and its
// heading; nothing without a session or the target's status.
void SendTargetPlace(uint8_t kind, const CActorRef* target);
// Sends the target's requested (else current) state as a message of the
// kind when it differs from the last one sent.
void ReportTargetState(CPlayerSync& sync, uint8_t kind, const CActorRef* target, int32_t* lastSent);
// Puts the target where the peer's record says, its motion stopped.
void PlaceAtRecord(CActorRef& target, const CPeerHoldGroup& record);
// A network copy's target plays the state the peer's record reports while
// its progress and request are past `none`.
void ReplayTargetState(const CActorRef* target, const CPeerHoldGroup& record, uint8_t none);
