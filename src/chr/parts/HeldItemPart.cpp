/*
 * Carries one lift from pick-up to put-down: Take stores the target handle, Grab binds an item
 * object to it, BeginRelease announces the end, and FinishRelease or Drop clears both handles. In
 * reporting mode the main steps and the target's state go out through the player sync. In
 * replaying mode Update compares the peer record's request with its progress and runs the same
 * steps to catch up. The target is kept as a handle and resolved again at each use, so it may
 * vanish between steps.
 */
#include "chr/parts/HeldItemPart.h"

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
#include "chr/parts/EffectAttachmentList.h"
#include "chr/parts/HoldablePart.h"
#include "chr/CharacterFieldServices.h"
#include "graphics/GameModel.h"
#include "multiplayer/PlayerSync.h"
#include "world/HitBody.h"
#include "world/MapObject.h"
#include "world/MapObjectAction.h"
#include "world/ObjectManager.h"

#include <cstring>

namespace {

// Both progress and request in the peer's lift record use these values: request names the step to
// reach, progress the step this copy has replayed. A whole lift moves progress through 7, 9, 10,
// 12, 11 and back to 7, so the numbers do not simply rise.
constexpr uint8_t kLiftNone = 7;
constexpr uint8_t kLiftTaken = 9;
constexpr uint8_t kLiftGrabbed = 10;
constexpr uint8_t kLiftReleaseRequest = 11;
constexpr uint8_t kLiftReleasePending = 12;
constexpr uint8_t kLiftDrop = 13;

bool IsStanding(int32_t actionNumber) { return actionNumber >= 0 && actionNumber <= 2; }

int32_t LocalAreaId()
{
    const CCharacterManager* manager = CCharacterManager::Get();
    return manager != nullptr ? manager->GetAreaId() : 0;
}

}  // namespace

CActorRef* FindCharacterRef(uint32_t handle)
{
    if (HandleKind(handle) != kHandleKindCharacter)
        return nullptr;
    const CCharacterManager* manager = CCharacterManager::Get();
    CActor* actor = manager != nullptr ? manager->Resolve(handle) : nullptr;
    return actor != nullptr ? actor->GetRef() : nullptr;
}

CActionScriptPlayer* ActionPlayerOf(const CActorRef* ref)
{
    return ref != nullptr && ref->GetComponents() != nullptr ? ref->GetComponents()->GetActionScriptPlayer() : nullptr;
}

// The 0 given without a script player counts as standing in IsStanding, so CanLift does not refuse
// a holder or target for lacking one.
int32_t ActionNumberOf(const CActorComponents* components)
{
    const CActionScriptPlayer* player = components != nullptr ? components->GetActionScriptPlayer() : nullptr;
    return player != nullptr ? player->GetActionNumber() : 0;
}

void LeaveHeldState(CActorRef& ref)
{
    CActionScriptPlayer* player = ActionPlayerOf(&ref);
    if (player == nullptr)
        return;
    player->SetTransitionsEnabled(true);
    player->SetRequestedState(0);
}

CPeerCharacterRecord* RemoteSyncRecord(const CCharacterLoaderBase* loader)
{
    auto* status = loader != nullptr ? dynamic_cast<CRemoteVillagePlayerStatus*>(loader->GetStatus()) : nullptr;
    return status != nullptr ? status->GetSyncRecord() : nullptr;
}

void SendTargetPlace(uint8_t kind, const CActorRef* target)
{
    CPlayerSync* sync = NetGetPlayerSync();
    const CCharacterStatus* status = target != nullptr ? target->GetStatus() : nullptr;
    if (sync == nullptr || status == nullptr)
        return;
    // Twenty bytes in a fixed order: area at 0, position at 4, heading at 16. A change here
    // changes the message for the receiving side too.
    uint8_t data[20];
    const int32_t area = LocalAreaId();
    std::memcpy(data, &area, 4);
    std::memcpy(data + 4, status->position, 12);
    std::memcpy(data + 16, &status->rotation[1], 4);
    sync->Send(kind, data, sizeof data);
}

void ReportTargetState(CPlayerSync& sync, uint8_t kind, const CActorRef* target, int32_t* lastSent)
{
    const CActionScriptPlayer* player = ActionPlayerOf(target);
    if (player == nullptr)
        return;
    // A pending request wins over the current state, so a change is reported as soon as it is
    // asked for. With request 5 and current state 2, 5 is sent; with request -1, 2 is.
    const int32_t state = player->GetRequestedState() >= 0 ? player->GetRequestedState() : player->GetCurrentState();
    if (state != *lastSent) {
        *lastSent = state;
        // Only the low byte travels, so a state has to stay below 255 to arrive whole; 255 is what
        // ReplayTargetState takes as no state.
        const uint8_t byte = uint8_t(state);
        sync.Send(kind, &byte, 1);
    }
}

void PlaceAtRecord(CActorRef& target, const CPeerHoldGroup& record)
{
    target.SetPosition(Vector4{record.position[0], record.position[1], record.position[2], 1.0f}, record.heading);
    if (CHitBody* body = target.GetComponents() != nullptr ? target.GetComponents()->GetHitBody() : nullptr)
        body->ResetMotion();
}

// Setting progress to `none` stops the replay. FinishRemoteLift relies on this: otherwise the next
// call could put the target back into the held state it has just left. Transitions stay off until
// LeaveHeldState turns them on again.
void ReplayTargetState(const CActorRef* target, const CPeerHoldGroup& record, uint8_t none)
{
    CActionScriptPlayer* player = ActionPlayerOf(target);
    if (player != nullptr && record.state != 255 && record.progress != none && record.request != none &&
        int32_t(record.state) != player->GetCurrentState()) {
        player->SetRequestedState(record.state);
        player->SetTransitionsEnabled(false);
    }
}

void CHeldItemPart::MakeAttachEntry(AttachmentEntry* out) const
{
    *out = AttachmentEntry{kHoldNode, kAttachedItemObject, m_itemObject};
}

void CRacerHeldItemPart::MakeAttachEntry(AttachmentEntry* out) const
{
    CHeldItemPart::MakeAttachEntry(out);
    out->node = 0;
}

CActorRef* CHeldItemPart::TargetCharacter() const { return FindCharacterRef(m_target); }

int32_t CHeldItemPart::ActionNumber() const { return ActionNumberOf(m_components); }

CPeerHoldGroup* CHeldItemPart::RemoteRecord() const
{
    CPeerCharacterRecord* record = RemoteSyncRecord(m_loader);
    return record != nullptr ? &record->lift : nullptr;
}

void CHeldItemPart::SendTargetMessage(uint8_t kind) const { SendTargetPlace(kind, TargetCharacter()); }

bool CHeldItemPart::CanLift(int32_t handle) const
{
    if (m_itemObject != -1 || !IsStanding(ActionNumber()))
        return false;
    const int32_t kind = int32_t(HandleKind(uint32_t(handle)));
    if (!IsHandleTargetFree(handle, kind))
        return false;
    if (kind == kHeldKindCharacter) {
        const CActorRef* ref = FindCharacterRef(uint32_t(handle));
        // A handle that no longer resolves is not refused here; Grab looks again and lets go at
        // once when the target is gone.
        return ref == nullptr || IsStanding(ActionNumberOf(ref->GetComponents()));
    }
    if (kind == kHeldKindMapObject) {
        const CMapObject* object = g_objectManager != nullptr ? g_objectManager->Find(uint32_t(handle)) : nullptr;
        return object == nullptr || !object->IsActionActive();
    }
    return false;
}

bool CHeldItemPart::Lift(int32_t handle)
{
    if (!CanLift(handle))
        return false;
    if (m_networkMode == kHoldReporting) {
        if (CPlayerSync* sync = NetGetPlayerSync()) {
            const CActorRef* ref = FindCharacterRef(uint32_t(handle));
            // A map object has no character id, so its pick-up goes out with id -1.
            const int32_t id = ref != nullptr && ref->GetStatus() != nullptr ? ref->GetStatus()->characterId : -1;
            const int32_t data[2] = {id, LocalAreaId()};
            sync->Send(kSyncLiftPickUp, data, sizeof data);
        }
    }
    Take(handle);
    return true;
}

void CHeldItemPart::Take(int32_t handle)
{
    // Stored first, since TargetCharacter resolves m_target. Nothing is checked here: Lift asks
    // CanLift before, the replay does not.
    m_target = uint32_t(handle);
    m_transferState = 1;
    if (CActorRef* ref = TargetCharacter())
        ref->HoldableRequest();
    else if (CMapObjectDoor* pickup = FindObjectPickup(handle))
        pickup->Open();
}

// Binds the target taken before to a new item object, or lets it go when that fails. A network
// copy may get here before its Update has acted on the request; it then takes the target first.
// Once progress is 10, a further call does nothing.
void CHeldItemPart::Grab()
{
    if (m_networkMode == kHoldReplaying) {
        CPeerHoldGroup* record = RemoteRecord();
        if (NetGetPlayerSync() == nullptr || record == nullptr || record->progress == kLiftGrabbed)
            return;
        if (record->progress != kLiftTaken && record->request != kLiftNone) {
            const CCharacterManager* manager = CCharacterManager::Get();
            record->progress = kLiftTaken;
            Take(manager != nullptr ? manager->FindHandleByCharacterId(record->targetId) : -1);
        }
    }
    const uint32_t kind = HandleKind(m_target);
    // The target can vanish between Take and Grab; a dead handle then skips Acquire and ends in
    // Drop(false).
    const bool live = kind == kHandleKindCharacter
                          ? TargetCharacter() != nullptr
                          : kind == kHeldKindMapObject && g_objectManager != nullptr && g_objectManager->Find(m_target);
    CItemObjectManager* items = GetItemObjectManager();
    const int32_t handle = live && items != nullptr ? items->Acquire() : -1;
    CItemObject* object = handle != -1 ? items->Find(handle) : nullptr;
    if (object == nullptr || object->AttachHeld(int32_t(m_target), int32_t(kind)) == 0) {
        // m_itemObject does not name this handle yet, so Drop would not give it back; it has to be
        // released here.
        if (object != nullptr)
            items->Release(handle);
        // Without an item object the target would stay requested, or out of
        // the world, for ever: it is set down at once instead.
        Drop(false);
        return;
    }
    m_itemObject = handle;
    const CGameModel* model = m_components != nullptr ? m_components->GetBodyModel() : nullptr;
    Matrix44 at;
    // Without a matrix for the node the object starts at the model's own matrix. Node 27 is asked
    // for even for a racer, whose attach entry names node 0.
    if (model != nullptr && model->GetDummyWorldMatrix(kHoldNode, &at) == 0)
        at = model->GetWorldMatrix();
    object->SetTransform(at);
    AttachmentEntry entry;
    MakeAttachEntry(&entry);
    if (CEffectAttachmentList* list = m_components != nullptr ? m_components->GetAttachmentList() : nullptr)
        list->Add(entry);
    m_transferState = 0;
    if (m_networkMode == kHoldReporting) {
        if (CPlayerSync* sync = NetGetPlayerSync())
            sync->Send(kSyncLiftGrab, nullptr, 0);
    } else if (m_networkMode == kHoldReplaying) {
        if (CPeerHoldGroup* record = RemoteRecord())
            record->progress = kLiftGrabbed;
    }
}

bool CHeldItemPart::Release()
{
    if (m_itemObject == -1)
        return false;
    if (m_networkMode == kHoldReporting)
        SendTargetMessage(kSyncLiftRelease);
    BeginRelease();
    return true;
}

// The target handle stays set because FinishRelease needs it to drop the target. A network copy
// gives up its item object right away; in the other modes it stays bound for now.
void CHeldItemPart::BeginRelease()
{
    m_transferState = 2;
    if (CActorRef* ref = TargetCharacter())
        ref->HoldableNotifyRelease();
    else if (CMapObjectDoor* pickup = FindObjectPickup(int32_t(m_target)))
        pickup->Close();
    if (m_networkMode == kHoldReplaying)
        DetachItemObject();
}

// Ends the lift at once, without the release steps. With thrown false, as after a failed Grab, a
// character's holdable goes straight to free; with true it becomes released and needs Land to be
// free again.
void CHeldItemPart::Drop(bool thrown)
{
    if (CActorRef* ref = TargetCharacter()) {
        CActorComponents* parts = ref->GetComponents();
        if (CHoldablePart* holdable = parts != nullptr ? parts->GetHoldable() : nullptr) {
            holdable->Drop(thrown);
            LeaveHeldState(*ref);
        }
    } else if (CMapObjectDoor* pickup = FindObjectPickup(int32_t(m_target))) {
        // A map object let go at once is released, solid again, or it would
        // stay held and out of collision for ever.
        pickup->EndPass();
    }
    DetachItemObject();
    m_target = 0xFFFFFFFFu;
    m_itemObject = -1;
}

// A network copy does not finish on its own. At progress 12 it only steps back to 11 and keeps the
// target; progress then equals request 11, so Update waits, and request 13 closes the lift there.
// Past that, only progress 13 goes on to the drop.
void CHeldItemPart::FinishRelease()
{
    if (m_networkMode == kHoldReplaying) {
        CPeerHoldGroup* record = RemoteRecord();
        if (record != nullptr && record->progress == kLiftReleasePending) {
            record->progress = kLiftReleaseRequest;
            return;
        }
        if (record == nullptr || record->progress != kLiftDrop)
            return;
    }
    CActorRef* ref = TargetCharacter();
    if (ref != nullptr) {
        ref->HoldableDrop();
        if (m_networkMode == kHoldReporting)
            SendTargetMessage(kSyncLiftDrop);
    } else if (CMapObjectDoor* pickup = FindObjectPickup(int32_t(m_target))) {
        pickup->EndPass();
    }
    // Has to come before the handles are cleared, since it resolves m_target and detaches through
    // m_itemObject.
    if (m_networkMode == kHoldReplaying)
        FinishRemoteLift();
    // An item object still bound (no put-down state detached it) would keep
    // moving the released target.
    if (m_itemObject != -1)
        DetachItemObject();
    // Read before the clear, for the notice at the end. That notice is for characters only: a map
    // object leaves ref null.
    const bool hadTarget = m_target != 0xFFFFFFFFu;
    m_target = 0xFFFFFFFFu;
    m_itemObject = -1;
    const CCharacterStatus* status = m_loader != nullptr ? m_loader->GetStatus() : nullptr;
    if (hadTarget && ref != nullptr && status != nullptr && status->HasFlags(kStatusLocalPlayer))
        GetCharacterFieldServices().OnHeldReleased();
}

// The list entry is found by handle, so it is removed while m_itemObject still names the object
// and before the manager takes the handle back. A second call finds -1 and changes nothing.
void CHeldItemPart::DetachItemObject()
{
    CItemObjectManager* items = GetItemObjectManager();
    CItemObject* object = items != nullptr && m_itemObject != -1 ? items->Find(m_itemObject) : nullptr;
    if (object != nullptr) {
        object->Detach();
        if (CEffectAttachmentList* list = m_components != nullptr ? m_components->GetAttachmentList() : nullptr)
            list->RemoveByHandle(m_itemObject, kAttachedItemObject);
        items->Release(m_itemObject);
    }
    m_itemObject = -1;
}

// These are action numbers of the holder's script, not the kLift values that happen to share 11 to
// 13.
bool CHeldItemPart::IsLifting() const
{
    const int32_t n = ActionNumber();
    return n >= 11 && n <= 13;
}

void CHeldItemPart::PreUpdate(float)
{
    if (m_itemObject == -1)
        return;
    CActorRef* ref = TargetCharacter();
    CCharacterController* target = ref != nullptr ? ref->GetKindData() : nullptr;
    const CCharacterController* own = m_holder != nullptr ? m_holder->Get() : nullptr;
    // The holder steers what it carries, but only the low eight bits pass: command 0x100020
    // arrives as 0x20, without the bits the mood cycle reads. A command the target already has is
    // kept.
    if (target != nullptr && target->command == 0)
        target->command = own != nullptr ? (own->command & 0xFF) : 0;
}

void CHeldItemPart::FinishRemoteLift()
{
    CPeerHoldGroup* record = RemoteRecord();
    if (record == nullptr)
        return;
    CActorRef* ref = TargetCharacter();
    // When m_target no longer resolves, the record's character id may still find the character to
    // set down.
    if (ref == nullptr && record->targetId >= 0) {
        const CCharacterManager* manager = CCharacterManager::Get();
        ref = manager != nullptr ? FindCharacterRef(uint32_t(manager->FindHandleByCharacterId(record->targetId)))
                                 : nullptr;
    }
    if (ref != nullptr) {
        ref->SetActive(record->areaId == LocalAreaId());
        PlaceAtRecord(*ref, *record);
        LeaveHeldState(*ref);
    }
    DetachItemObject();
    record->progress = kLiftNone;
    // Only a drop request is used up. Another one, such as 10 for the next pick-up, stays and can
    // start a new lift on a later Update.
    if (record->request == kLiftDrop) {
        record->request = kLiftNone;
        record->state = 255;
    }
}

// The transfer state is cleared first, so one set by Lift or Release lasts until the next Update,
// and one set by the replay below is still there after this call.
void CHeldItemPart::Update(float)
{
    m_transferState = 0;
    CPlayerSync* sync = NetGetPlayerSync();
    if (m_networkMode == kHoldLocal || sync == nullptr)
        return;
    if (m_networkMode == kHoldReporting) {
        ReportTargetState(*sync, kSyncHeldState, TargetCharacter(), &m_lastSentState);
        return;
    }
    CPeerHoldGroup* record = RemoteRecord();
    if (record == nullptr || record->areaId != LocalAreaId())
        return;
    const CCharacterManager* manager = CCharacterManager::Get();
    const int32_t handle = manager != nullptr ? manager->FindHandleByCharacterId(record->targetId) : -1;
    if (record->request != record->progress) {
        if ((record->request == 8 || record->request == 10) && record->progress == kLiftNone) {
            record->progress = kLiftTaken;
            Take(handle);
        } else if (record->request == kLiftReleaseRequest && record->progress == kLiftGrabbed) {
            record->progress = kLiftReleasePending;
            BeginRelease();
        } else if (record->request == kLiftReleaseRequest && record->progress == kLiftTaken) {
            // The release came before this copy had grabbed. Grab runs first to go through the
            // missed step, then progress is overwritten with 12, just as when the grab was on
            // time.
            Grab();
            record->progress = kLiftReleasePending;
            BeginRelease();
        } else if (record->request == kLiftDrop) {
            // A drop is followed from any earlier progress. FinishRemoteLift sets progress and
            // request to 7, then Drop(true) leaves the character released and clears the handles;
            // with progress 7 the state replay below does nothing.
            m_target = uint32_t(handle);
            FinishRemoteLift();
            Drop(true);
        }
    }
    ReplayTargetState(TargetCharacter(), *record, kLiftNone);
}
