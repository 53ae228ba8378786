#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

class CActorComponents;
class CActorRef;
class CCharacterLoaderBase;
class CKindDataHolder;
struct CPeerHoldGroup;

// What lets a character pick another character up and carry it (slot 15),
// the twin of the held-item part over action numbers 14 to 16: a take
// (transfer 1, the target grabbed), a grab (an item object carries the
// target on the carrier), a release (transfer 2, the target put back) and a
// finished release (the target released). A network copy's link replays the
// carry of the player it stands for; the local player's link reports it.
class CCharacterLink
{
public:
    CCharacterLink(uint32_t owner, CActorComponents* components, CCharacterLoaderBase* loader, CKindDataHolder* holder)
        : m_owner(int32_t(owner)), m_components(components), m_loader(loader), m_holder(holder)
    {
    }
    CCharacterLink(const CCharacterLink&) = delete;
    CCharacterLink& operator=(const CCharacterLink&) = delete;
    virtual ~CCharacterLink() = default;

    // Carries nothing, the carrier stands (action number 0-2), the target is
    // a character handle free for the item objects, and idle or gone.
    bool CanTake(int32_t handle) const;
    bool PickUp(int32_t handle);
    void Take(int32_t handle);
    void Grab();
    bool Release();
    void BeginRelease();
    void Drop(bool keepReleased);
    void FinishRelease();
    void DetachItemObject();
    // The target's status position; false (zero vector) without a live
    // character target.
    bool GetTargetPosition(Vector4* out) const;
    bool IsCarrying() const;
    bool IsTaking() const;
    bool IsReleasing() const;
    // Nothing of the map between 0.8 above the carrier and 0.8 above the
    // position.
    bool CanSeeTarget(const Vector4& position) const;
    // While carrying: nothing of the map in the way of a point 1.2 ahead and
    // no body within the space up to 1.0 ahead.
    bool CanPutDownAhead() const;
    void PreUpdate(float dt);
    void Update(float dt);

    void SetNetworkMode(int16_t mode) { m_networkMode = mode; }
    int16_t GetNetworkMode() const { return m_networkMode; }
    int32_t GetItemObject() const { return m_itemObject; }
    int32_t GetTarget() const { return int32_t(m_target); }
    uint8_t GetTransferState() const { return m_transferState; }

private:
    CActorRef* TargetCharacter() const;
    int32_t ActionNumber() const;
    CPeerHoldGroup* RemoteRecord() const;
    void FinishRemoteCarry();
    void SendTargetMessage(uint8_t kind) const;

    int32_t m_itemObject = -1;
    uint32_t m_target = 0xFFFFFFFFu;
    uint8_t m_transferState = 0;
    int16_t m_networkMode = 0;
    int32_t m_owner;
    CActorComponents* m_components;
    CCharacterLoaderBase* m_loader;
    CKindDataHolder* m_holder;
    int32_t m_lastSentState = -1;
};

// A swept sphere of the map-area collision world from one point to another:
// against the map's shapes, or (bodies) against the dynamic shapes. False
// without the world.
bool MapSweepHits(const Vector4& from, const Vector4& to, float radius, int32_t group, int32_t mask, bool bodies);
