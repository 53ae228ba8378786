/*
 * Carries another character through a fixed order of steps: PickUp checks and calls Take, Grab
 * binds an item object to the target, Release starts the put-down and FinishRelease ends it, while
 * Drop cuts the carry short from wherever it stands. The steps share the target handle, the item
 * object handle and a transfer state that Update clears. In reporting mode the steps also send
 * messages to the peers. In replaying mode Update compares the peer record's request with its
 * progress and runs the same steps to catch up. The two Can... tests sweep the map around the
 * carrier.
 */
#include "chr/parts/CharacterLink.h"

#include "chr/actor/ActionScriptPlayer.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/actor/KindDataHolder.h"
#include "chr/items/ItemObjectManager.h"
#include "chr/kinds/CharacterController.h"
#include "chr/kinds/CharacterLoader.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "chr/parts/CarriedPart.h"
#include "chr/parts/EffectAttachmentList.h"
#include "chr/parts/HeldItemPart.h"
#include "graphics/GameModel.h"
#include "multiplayer/PlayerSync.h"
#include "world/HitBody.h"
#include "world/HitShape.h"
#include "world/HitWorld.h"

#include <cmath>
#include <cstring>

namespace {

// Steps of a replayed carry. The peer record's request says which step the remote player has
// reached, and its progress how far this copy has followed. Update also accepts a bare request of
// 1 as the start of a take.
constexpr uint8_t kCarryNone = 0;
constexpr uint8_t kCarryTaken = 2;
constexpr uint8_t kCarryGrabbed = 3;
constexpr uint8_t kCarryReleaseRequest = 4;
constexpr uint8_t kCarryReleased = 5;
constexpr uint8_t kCarryDrop = 6;

constexpr float kEyeHeight = 0.8f;
// The sight pair goes with tests against the map's static shapes, the space pair with the test
// against dynamic shapes.
constexpr int32_t kSightGroup = 0;
constexpr int32_t kSightMask = 1127;
constexpr int32_t kSpaceGroup = 1;
constexpr int32_t kSpaceMask = 5122;

// Callers pass 0 for a character without an action player, so such a character counts as standing.
bool IsStanding(int32_t n) { return n >= 0 && n <= 2; }

// Yields 0 without a manager, so a record whose areaId is 0 then counts as being in the local
// area.
int32_t LocalAreaId()
{
    const CCharacterManager* manager = CCharacterManager::Get();
    return manager != nullptr ? manager->GetAreaId() : 0;
}

// dx and dz shift the point horizontally, which lets one helper build both the start and the far
// end of a sweep.
Vector4 Raised(const float position[3], float dx, float dz)
{
    return Vector4{position[0] + dx, position[1] + kEyeHeight, position[2] + dz, 1.0f};
}

}  // namespace

bool MapSweepHits(const Vector4& from, const Vector4& to, float radius, int32_t group, int32_t mask, bool bodies)
{
    if (g_mapHitWorld == nullptr)
        return false;
    // One shape serves every test; it is rewritten each time.
    static CHitCapsule s_shape;
    // The static shape keeps the values of the previous call, so group, mask and segment must all
    // be set again before the test. A field left out would carry over from an unrelated query.
    s_shape.group = group;
    s_shape.enableMask = -1;
    s_shape.collideMask = mask;
    s_shape.ownerId = -1;
    s_shape.SetSegment(to, from, 0, radius);
    CHitResult result;
    return bodies ? g_mapHitWorld->TestDynamic(&s_shape, &result) : g_mapHitWorld->TestShape(&s_shape, &result);
}

CActorRef* CCharacterLink::TargetCharacter() const { return FindCharacterRef(m_target); }

int32_t CCharacterLink::ActionNumber() const { return ActionNumberOf(m_components); }

CPeerHoldGroup* CCharacterLink::RemoteRecord() const
{
    CPeerCharacterRecord* record = RemoteSyncRecord(m_loader);
    return record != nullptr ? &record->carry : nullptr;
}

void CCharacterLink::SendTargetMessage(uint8_t kind) const { SendTargetPlace(kind, TargetCharacter()); }

// Changes nothing, so it can be asked ahead of PickUp, which repeats the test itself.
bool CCharacterLink::CanTake(int32_t handle) const
{
    if (m_itemObject != -1 || !IsStanding(ActionNumber()) || !IsHandleTargetFree(handle, int32_t(HandleKind(handle))) ||
        HandleKind(uint32_t(handle)) != kHandleKindCharacter)
        return false;
    CActorRef* ref = FindCharacterRef(uint32_t(handle));
    const CActionScriptPlayer* player = ActionPlayerOf(ref);
    // A target that no longer resolves passes. Take then has nobody to notify, and Grab finds no
    // live target and drops the carry.
    return ref == nullptr || IsStanding(player != nullptr ? player->GetActionNumber() : 0);
}

bool CCharacterLink::PickUp(int32_t handle)
{
    if (!CanTake(handle))
        return false;
    // The message names the target by character id and area instead of by handle, because the
    // replaying side looks up its own handle from the record's targetId. The id is -1 if the
    // target has no status.
    if (m_networkMode == kHoldReporting) {
        if (CPlayerSync* sync = NetGetPlayerSync()) {
            const CActorRef* ref = FindCharacterRef(uint32_t(handle));
            const int32_t id = ref != nullptr && ref->GetStatus() != nullptr ? ref->GetStatus()->characterId : -1;
            const int32_t data[2] = {id, LocalAreaId()};
            sync->Send(kSyncCarryPickUp, data, sizeof data);
        }
    }
    Take(handle);
    return true;
}

// Makes no checks of its own: PickUp has done them, and a replayed take must follow the remote
// player regardless. A handle of -1 leaves the link without a target, though the transfer state
// still becomes 1.
void CCharacterLink::Take(int32_t handle)
{
    m_target = uint32_t(handle);
    m_transferState = 1;
    if (CActorRef* ref = TargetCharacter())
        ref->BeginCarriedBy(m_owner);
}

// Ends in one of two states: the item object is bound and listed, or everything is undone through
// Drop.
void CCharacterLink::Grab()
{
    if (m_networkMode == kHoldReplaying) {
        CPeerHoldGroup* record = RemoteRecord();
        if (NetGetPlayerSync() == nullptr || record == nullptr || record->progress == kCarryGrabbed)
            return;
        // The carrier's motion can reach the grab before Update has replayed the take. With
        // request 1 and progress 0, the take is made up here first, so that m_target is set when
        // the item object is attached.
        if (record->progress != kCarryTaken && record->request != kCarryNone) {
            const CCharacterManager* manager = CCharacterManager::Get();
            record->progress = kCarryTaken;
            Take(manager != nullptr ? manager->FindHandleByCharacterId(record->targetId) : -1);
        }
    }
    CItemObjectManager* items = GetItemObjectManager();
    // The target is tested before Acquire, so no item object is taken from the manager for a
    // character that is gone.
    const bool live = TargetCharacter() != nullptr;
    const int32_t handle = live && items != nullptr ? items->Acquire() : -1;
    CItemObject* object = handle != -1 ? items->Find(handle) : nullptr;
    if (object == nullptr || object->AttachCarried(int32_t(m_target), kHeldKindCharacter) == 0) {
        if (object != nullptr)
            items->Release(handle);
        // A grabbed target whose carry cannot be made would keep its body
        // out of the world for ever: it is set down at once instead.
        Drop(false);
        return;
    }
    // Stored only once the attach has succeeded. From here on a value other than -1 means that
    // this link owns an acquired object, which DetachItemObject must give back.
    m_itemObject = handle;
    const CGameModel* model = m_components != nullptr ? m_components->GetBodyModel() : nullptr;
    object->SetTransform(model != nullptr ? model->GetWorldMatrix() : Matrix44{});
    // Node -1 makes the attachment list move the object with the model's own world matrix on its
    // updates. The SetTransform above covers the time until the first of them.
    if (CEffectAttachmentList* list = m_components != nullptr ? m_components->GetAttachmentList() : nullptr)
        list->Add(AttachmentEntry{-1, kAttachedItemObject, handle});
    m_transferState = 0;
    if (m_networkMode == kHoldReporting) {
        if (CPlayerSync* sync = NetGetPlayerSync())
            sync->Send(kSyncCarryGrab, nullptr, 0);
    } else if (m_networkMode == kHoldReplaying) {
        if (CPeerHoldGroup* record = RemoteRecord())
            record->progress = kCarryGrabbed;
    }
}

// Returns false when no item object is held, so a take that has not reached Grab cannot be
// released this way.
bool CCharacterLink::Release()
{
    if (m_itemObject == -1)
        return false;
    if (m_networkMode == kHoldReporting)
        SendTargetMessage(kSyncCarryPutDown);
    BeginRelease();
    return true;
}

// The target handle stays set, because FinishRelease still needs it. A replaying link lets go of
// the item object now, since the target is then placed from the peer record; in the other modes
// the object keeps carrying it until the release is finished.
void CCharacterLink::BeginRelease()
{
    m_transferState = 2;
    if (CActorRef* ref = TargetCharacter())
        ref->ResetCarried();
    if (m_networkMode == kHoldReplaying)
        DetachItemObject();
}

// Usable at any step: without a target or a carried part the put-down is skipped, and the link's
// handles are still cleared.
void CCharacterLink::Drop(bool keepReleased)
{
    CActorRef* ref = TargetCharacter();
    CCarriedPart* carried =
        ref != nullptr && ref->GetComponents() != nullptr ? ref->GetComponents()->GetCarried() : nullptr;
    if (carried != nullptr) {
        carried->PlaceDown(keepReleased);
        LeaveHeldState(*ref);
    }
    DetachItemObject();
    m_target = 0xFFFFFFFFu;
    m_itemObject = -1;
}

// Replaying, this call mostly steps the record. With progress 5 it sets 4 and returns; that equals
// a pending request of 4, so Update rests until the request changes. When the request becomes 6,
// Update itself ends the carry. The part below runs for a replaying link only at progress 6.
void CCharacterLink::FinishRelease()
{
    if (m_networkMode == kHoldReplaying) {
        CPeerHoldGroup* record = RemoteRecord();
        if (record != nullptr && record->progress == kCarryReleased) {
            record->progress = kCarryReleaseRequest;
            return;
        }
        if (record == nullptr || record->progress != kCarryDrop)
            return;
    }
    // The target must be ended and reported before m_target is cleared below, because
    // SendTargetMessage looks it up through that handle.
    if (CActorRef* ref = TargetCharacter()) {
        ref->EndCarried();
        if (m_networkMode == kHoldReporting)
            SendTargetMessage(kSyncCarryReleased);
    }
    if (m_networkMode == kHoldReplaying)
        FinishRemoteCarry();
    // An item object still bound would keep moving the released target.
    if (m_itemObject != -1)
        DetachItemObject();
    m_target = 0xFFFFFFFFu;
    m_itemObject = -1;
}

// Unbinds the target, removes the list entry and then releases the object, all while the handle is
// still known. An entry left behind would be moved by the attachment list for as long as its
// handle finds an object. If the object is already gone, only the handle is forgotten.
void CCharacterLink::DetachItemObject()
{
    CItemObjectManager* items = GetItemObjectManager();
    CItemObject* object = items != nullptr && m_itemObject != -1 ? items->Find(m_itemObject) : nullptr;
    if (object != nullptr) {
        object->DetachCarried();
        if (CEffectAttachmentList* list = m_components != nullptr ? m_components->GetAttachmentList() : nullptr)
            list->RemoveByHandle(m_itemObject, kAttachedItemObject);
        items->Release(m_itemObject);
    }
    m_itemObject = -1;
}

bool CCharacterLink::GetTargetPosition(Vector4* out) const
{
    *out = Vector4{};
    const CActorRef* ref = TargetCharacter();
    const CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr;
    if (status == nullptr)
        return false;
    *out = Vector4{status->position[0], status->position[1], status->position[2], 1.0f};
    return true;
}

// 14 is the take and 16 the release, so both transitions count as carrying.
bool CCharacterLink::IsCarrying() const
{
    const int32_t n = ActionNumber();
    return n >= 14 && n <= 16;
}

// The transfer state covers the time between the request and the next Update, when the action
// number may not have changed yet. IsReleasing pairs its two tests for the same reason.
bool CCharacterLink::IsTaking() const { return m_transferState == 1 || ActionNumber() == 14; }

bool CCharacterLink::IsReleasing() const { return m_transferState == 2 || ActionNumber() == 16; }

// A missing carrier status means not visible, but a missing collision world means visible, because
// MapSweepHits then reports no hit.
bool CCharacterLink::CanSeeTarget(const Vector4& position) const
{
    const CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr;
    if (status == nullptr)
        return false;
    const float to[3] = {position.x, position.y, position.z};
    return !MapSweepHits(Raised(status->position, 0, 0), Raised(to, 0, 0), 0.3f, kSightGroup, kSightMask, false);
}

bool CCharacterLink::CanPutDownAhead() const
{
    const CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr;
    if (!IsCarrying() || status == nullptr)
        return false;
    // Ahead is where the character faces (+z at heading 0).
    const float s = std::sin(status->rotation[1]);
    const float c = std::cos(status->rotation[1]);
    // At heading 0, s is 0 and c is 1, so the sweep runs from z to z + 1.2 at eye height; at a
    // quarter turn it runs along +x instead.
    if (MapSweepHits(Raised(status->position, 0, 0), Raised(status->position, 1.2f * s, 1.2f * c), 0.3f, kSightGroup,
                     kSightMask, false))
        return false;
    // The second sweep runs at the height of the status position, not at eye height. Its radius of
    // 0.6 around a path of 1.0 makes it reach 1.6 in front of the carrier.
    const Vector4 from{status->position[0], status->position[1], status->position[2], 1.0f};
    const Vector4 to{status->position[0] + s, status->position[1], status->position[2] + c, 1.0f};
    return !MapSweepHits(from, to, 0.6f, kSpaceGroup, kSpaceMask, true);
}

// Hands the low byte of the carrier's command to the carried character, so 0x1203 arrives as 0x03.
// A command the target already has is kept.
void CCharacterLink::PreUpdate(float)
{
    if (m_itemObject == -1)
        return;
    CActorRef* ref = TargetCharacter();
    CCharacterController* target = ref != nullptr ? ref->GetKindData() : nullptr;
    const CCharacterController* own = m_holder != nullptr ? m_holder->Get() : nullptr;
    if (target != nullptr && target->command == 0)
        target->command = own != nullptr ? (own->command & 0xFF) : 0;
}

void CCharacterLink::FinishRemoteCarry()
{
    CPeerHoldGroup* record = RemoteRecord();
    if (record == nullptr)
        return;
    CActorRef* ref = TargetCharacter();
    // The link may never have taken the target, for example when the drop is the first request
    // seen, so the record's character id is tried as well.
    if (ref == nullptr && record->targetId >= 0 && NetGetPlayerSync() != nullptr) {
        const CCharacterManager* manager = CCharacterManager::Get();
        ref = manager != nullptr ? FindCharacterRef(uint32_t(manager->FindHandleByCharacterId(record->targetId)))
                                 : nullptr;
    }
    if (ref != nullptr) {
        // A target set down in another area is switched off here, as it does not belong to the
        // local scene.
        ref->SetActive(record->areaId == LocalAreaId());
        PlaceAtRecord(*ref, *record);
        LeaveHeldState(*ref);
    }
    DetachItemObject();
    record->progress = kCarryNone;
    // A drop request is used up, which leaves request and progress both 0 and Update with nothing
    // to do. Another request stays: a 1 or 3 starts a new take at the next Update.
    if (record->request == kCarryDrop) {
        record->request = kCarryNone;
        record->state = 255;
    }
}

void CCharacterLink::Update(float)
{
    // Cleared before the replay below, so a 1 or 2 set there lasts until the following Update.
    m_transferState = 0;
    CPlayerSync* sync = NetGetPlayerSync();
    if (m_networkMode == kHoldLocal || sync == nullptr)
        return;
    if (m_networkMode == kHoldReporting) {
        ReportTargetState(*sync, kSyncCarriedState, TargetCharacter(), &m_lastSentState);
        return;
    }
    CPeerHoldGroup* record = RemoteRecord();
    if (record == nullptr || record->areaId != LocalAreaId())
        return;
    const CCharacterManager* manager = CCharacterManager::Get();
    const int32_t handle = manager != nullptr ? manager->FindHandleByCharacterId(record->targetId) : -1;
    // A normal replay runs: request 1 at progress 0 takes the target and sets 2, Grab sets 3 when
    // the carrier's motion gets there, and request 4 then sets 5 and begins the release.
    if (record->request != record->progress) {
        if ((record->request == 1 || record->request == kCarryGrabbed) && record->progress == kCarryNone) {
            record->progress = kCarryTaken;
            Take(handle);
        } else if (record->request == kCarryReleaseRequest && record->progress == kCarryGrabbed) {
            record->progress = kCarryReleased;
            BeginRelease();
        } else if (record->request == kCarryReleaseRequest && record->progress == kCarryTaken) {
            // The release arrived before the local motion reached its grab. The grab is made up
            // first, so that BeginRelease finds a carry to end.
            Grab();
            record->progress = kCarryReleased;
            BeginRelease();
        }
        // Repeated on each Update until FinishRelease brings progress to 4, which holds the target
        // at the recorded place during the put-down.
        if (record->request == kCarryReleaseRequest) {
            if (CActorRef* ref = TargetCharacter())
                PlaceAtRecord(*ref, *record);
        } else if (record->request == kCarryDrop) {
            // The target is set from the record first, since both calls below find it through
            // m_target. FinishRemoteCarry places it and frees the item object, so Drop has only
            // the carried part left to end.
            m_target = uint32_t(handle);
            FinishRemoteCarry();
            Drop(true);
        }
    }
    ReplayTargetState(TargetCharacter(), *record, kCarryNone);
}
