/*
 * Gives talk code its view of the field and carries out its requests on characters, cameras,
 * village events and pad input. Characters are named by id, slot index or handle, and each call
 * looks them up again, so no actor pointer is kept between calls. Describe copies a character's
 * state into a plain view, which the character queries share. When a manager, actor or player is
 * absent, queries give a fixed fallback answer and commands do nothing or return false.
 */
#include "app/GameTalkWorld.h"

#include "foundation/util/PadFocus.h"

#include "ai/AiManager.h"
#include "chr/actor/ActionScriptPlayer.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/items/ItemObjectManager.h"
#include "chr/parts/CharacterLink.h"
#include "resource/CharacterRow.h"
#include "graphics/MathTypes.h"
#include "screens/front/BalloonWindow.h"
#include "sound/SePlayer.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "event/EventInstance.h"
#include "event/EventPlayer.h"
#include "gamedata/cats/CatRoster.h"
#include "menu/CultureShockQueue.h"
#include "multiplayer/NetHandle.h"
#include "world/CameraManager.h"
#include "world/GameCamera.h"
#include "world/MapObject.h"
#include "world/ObjectManager.h"
#include "world/SceneHolder.h"

#include <cmath>

namespace {

// The in-talk bit of a character's status flags.
constexpr uint16_t kStatusInTalk = 0x4000;
constexpr uint32_t kEventList = 0;
// The action number of a carried character's state.
constexpr int32_t kCarriedActionNumber = 24;
// Character kind 3: the cats the village picks for its special roles.
constexpr uint8_t kSpecialCatKind = 3;

// Fills a local view and copies it out only at the end, so a false return leaves the caller's view
// untouched. A null actor is accepted, which lets callers pass a lookup's result straight in.
bool Describe(CActor* actor, CFieldCharacterView* out)
{
    CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
    CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr;
    if (status == nullptr)
        return false;
    CFieldCharacterView view;
    view.id = status->characterId;
    for (int32_t i = 0; i < 3; ++i)
        view.position[i] = status->position[i];
    view.heading = status->rotation[1];
    view.radius = status->interactionRadius;
    view.statusFlags = status->flags;
    view.actionState = ref->GetActionState();
    view.kind = status->row.IsValid() ? status->row.U8(0) : -1;
    view.active = ref->IsActive();
    view.held = ref->IsHeld();
    view.carried = ref->IsCarried();
    view.handle = ref->GetHandle();
    const CActionScriptPlayer* player =
        ref->GetComponents() != nullptr ? ref->GetComponents()->GetActionScriptPlayer() : nullptr;
    // A character without a script player counts as free to turn; with one, only the state named
    // as carried blocks it. This is a looser test than IsFreeToTurn, which also looks at action
    // states and pending turns.
    view.freeToTurn = player == nullptr || player->GetCurrentState() != player->GetTable().GetNamedState(kNamedCarried);
    // The id becomes an unsigned row number, so a negative one must not get this far; such a
    // character keeps the view's default lift and carry permissions.
    if (view.id >= 0) {
        const CCharacterRow row(static_cast<uint32_t>(view.id));
        view.liftAllowed = row.IsValid() && row.GetLiftAllowed() != 0;
        view.carryAllowed = row.IsValid() && row.GetCarryAllowed() != 0;
    }
    // Only the two remote player kinds hold a net handle. Every other character, and a remote one
    // whose handle no longer resolves, gets network index -1.
    const CNetHandle* link = nullptr;
    if (const auto* village = dynamic_cast<const CRemoteVillagePlayerStatus*>(status))
        link = &village->netObject;
    else if (const auto* quest = dynamic_cast<const CRemoteQuestPlayerStatus*>(status))
        link = &quest->netObject;
    const CNetObject* object = link != nullptr ? NetResolveHandle(*link) : nullptr;
    view.networkIndex = object != nullptr ? object->playerIndex : -1;
    const CCatRoster* roster = CurrentCatRoster();
    view.hasCatRecord = roster != nullptr && roster->FindByIdConst(view.id) != nullptr;
    *out = view;
    return true;
}

// Goes from id to handle to actor. The handle is tested while still signed, because a negative
// "not found" would turn into a large unsigned handle in the cast.
CActor* FindActor(int32_t id)
{
    CCharacterManager* manager = CCharacterManager::Get();
    if (manager == nullptr || id < 0)
        return nullptr;
    const int32_t handle = manager->FindHandleByCharacterId(id);
    return handle >= 0 ? manager->Resolve(static_cast<EntityHandle>(handle)) : nullptr;
}

CActorRef* FindRef(int32_t id)
{
    CActor* actor = FindActor(id);
    return actor != nullptr ? actor->GetRef() : nullptr;
}

// The local player is found by the manager's own handle, not by a character id, and the result is
// null while no such actor resolves.
CActorRef* LocalPlayerRef()
{
    CCharacterManager* manager = CCharacterManager::Get();
    CActor* actor = manager != nullptr ? manager->Resolve(manager->GetLocalPlayerHandle()) : nullptr;
    return actor != nullptr ? actor->GetRef() : nullptr;
}

constexpr float kEyeHeight = 0.8f;
// HasLineOfSight and IsSpaceFreeAhead share the sight group and mask, so a change to them alters
// both tests.
constexpr int32_t kSightGroup = 0, kSightMask = 1127, kSpaceGroup = 1, kSpaceMask = 5122;
constexpr int32_t kRefusalSound = 7, kRefusalVolume = 127;

}  // namespace

bool CGameTalkWorld::IsHandleFree(uint32_t handle) const
{
    return IsHandleTargetFree(int32_t(handle), int32_t(HandleKind(handle)));
}

// Both ends are raised by the same 0.8, so a player at height 2.0 and a target at 3.0 are swept
// from 2.8 to 3.8 and not along the ground. Without a local player nothing is in sight.
bool CGameTalkWorld::HasLineOfSight(const float to[3]) const
{
    const CActorRef* player = LocalPlayerRef();
    const CCharacterStatus* status = player != nullptr ? player->GetStatus() : nullptr;
    if (status == nullptr)
        return false;
    const Vector4 from{status->position[0], status->position[1] + kEyeHeight, status->position[2], 1.0f};
    const Vector4 at{to[0], to[1] + kEyeHeight, to[2], 1.0f};
    return !MapSweepHits(from, at, 0.3f, kSightGroup, kSightMask, false);
}

// Takes the raw target point, without the eye-height raise of HasLineOfSight; the player's actor
// does the whole test.
bool CGameTalkWorld::CanPlayerReach(const float to[3]) const
{
    const CActorRef* player = LocalPlayerRef();
    return player != nullptr && player->CanSeeForPickUp(Vector4{to[0], to[1], to[2], 1.0f});
}

bool CGameTalkWorld::IsSpaceFreeAhead() const
{
    const CActorRef* player = LocalPlayerRef();
    const CCharacterStatus* status = player != nullptr ? player->GetStatus() : nullptr;
    if (status == nullptr)
        return false;
    // The point 0.8 in front (the character faces +z at heading 0), raised
    // by 0.8.
    const float s = std::sin(status->rotation[1]), c = std::cos(status->rotation[1]);
    // With a heading of a quarter turn the sine is 1 and the cosine 0, so a player at (10, 0, 5)
    // gets a start of (10, 0.8, 5) and an end of (10.8, 0.8, 5).
    const Vector4 from{status->position[0], status->position[1] + kEyeHeight, status->position[2], 1.0f};
    const Vector4 ahead{status->position[0] + 0.8f * s, status->position[1] + kEyeHeight,
                        status->position[2] + 0.8f * c, 1.0f};
    // Both sweeps have to miss: the first uses the sight group, the second a group and mask of its
    // own. The second is skipped when the first already hits.
    return !MapSweepHits(from, ahead, 0.5f, kSightGroup, kSightMask, false) &&
           !MapSweepHits(from, ahead, 0.5f, kSpaceGroup, kSpaceMask, true);
}

bool CGameTalkWorld::CanSetDownHere() const
{
    const CActorRef* player = LocalPlayerRef();
    return player != nullptr && player->CanPutDownAhead();
}

// This counts slots, so GetObject can still return false for an index below it; a loop should go
// on to the next index then.
uint32_t CGameTalkWorld::GetObjectCount() const
{
    return g_objectManager != nullptr ? uint32_t(g_objectManager->GetSlotCount()) : 0;
}

bool CGameTalkWorld::GetObject(uint32_t index, CFieldObjectView* out) const
{
    const CMapObject* object = g_objectManager != nullptr ? g_objectManager->GetAt(int32_t(index)) : nullptr;
    const float* position = object != nullptr ? object->GetPosition() : nullptr;
    // Checked before the first write, so a failed call leaves the view as it was. One test covers
    // a missing manager, an empty slot and an object without a position.
    if (position == nullptr)
        return false;
    out->handle = object->GetHandle();
    for (int i = 0; i < 3; ++i)
        out->position[i] = position[i];
    out->flags = object->GetFlags();
    out->hasModel = object->GetModel() != nullptr;
    return true;
}

// False means either that there is no local player or that the actor refused; the caller can't
// tell which. The same holds for the three methods that follow.
bool CGameTalkWorld::LiftCharacter(uint32_t handle)
{
    CActorRef* player = LocalPlayerRef();
    return player != nullptr && player->LiftTarget(int32_t(handle));
}

bool CGameTalkWorld::ReleaseHeld()
{
    CActorRef* player = LocalPlayerRef();
    return player != nullptr && player->ReleaseLiftTarget();
}

bool CGameTalkWorld::PickUpCharacter(uint32_t handle)
{
    CActorRef* player = LocalPlayerRef();
    return player != nullptr && player->PickUpCharacter(int32_t(handle));
}

bool CGameTalkWorld::PutDownCharacter()
{
    CActorRef* player = LocalPlayerRef();
    return player != nullptr && player->PutDownCharacter();
}

int32_t CGameTalkWorld::GetHeldItemHandle() const
{
    const CActorRef* player = LocalPlayerRef();
    return player != nullptr ? player->GetHeldItemHandle() : -1;
}

int32_t CGameTalkWorld::GetCarryItemHandle() const
{
    // The carry item is the player's link handle, which is separate from the held item above; both
    // read -1 without a local player.
    const CActorRef* player = LocalPlayerRef();
    return player != nullptr ? player->GetLinkHandle() : -1;
}

// Follows the item to the character it holds: item handle, item object, held handle, actor. The
// held kind must be checked first, since the held handle is only looked up as a character's when
// the kind says so.
bool CGameTalkWorld::GetItemCharacter(int32_t itemHandle, CFieldCharacterView* out) const
{
    const CItemObjectManager* items = GetItemObjectManager();
    const CItemObject* object = items != nullptr ? items->Find(itemHandle) : nullptr;
    const CCharacterManager* manager = CCharacterManager::Get();
    if (object == nullptr || manager == nullptr || object->GetHeldKind() != kHeldKindCharacter)
        return false;
    return Describe(manager->Resolve(uint32_t(object->GetHeldHandle())), out);
}

void CGameTalkWorld::PlayRefusal() { PlaySe(kRefusalSound, kRefusalVolume); }

uint32_t CGameTalkWorld::GetCharacterCount() const
{
    const CCharacterManager* manager = CCharacterManager::Get();
    return manager != nullptr ? manager->GetSlotCount() : 0;
}

// The index is a slot, not a character id. An empty slot gives a null actor, which Describe turns
// into false.
bool CGameTalkWorld::GetCharacter(uint32_t index, CFieldCharacterView* out) const
{
    const CCharacterManager* manager = CCharacterManager::Get();
    return manager != nullptr && Describe(manager->GetSlot(index), out);
}

bool CGameTalkWorld::FindCharacter(int32_t id, CFieldCharacterView* out) const { return Describe(FindActor(id), out); }

bool CGameTalkWorld::GetLocalPlayer(CFieldCharacterView* out) const
{
    // The village has no race slots: its player is the local player's handle.
    const CCharacterManager* manager = CCharacterManager::Get();
    return manager != nullptr && Describe(manager->Resolve(manager->GetLocalPlayerHandle()), out);
}

uint32_t CGameTalkWorld::GetRawPadPressed() const { return GetPadFocus().GetSampledPressed(); }

void CGameTalkWorld::SetPlayerHeld(bool on)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    const CActor* player = manager != nullptr ? manager->Resolve(manager->GetLocalPlayerHandle()) : nullptr;
    CCharacterStatus* status =
        player != nullptr && player->GetRef() != nullptr ? player->GetRef()->GetStatus() : nullptr;
    // The hold is one bit and not a count: after two calls with true, a single false releases the
    // player. The cast is needed because the bit operations widen the 16-bit flags to int.
    if (status != nullptr)
        status->flags =
            static_cast<uint16_t>(on ? (status->flags | kStatusHeldByScript) : (status->flags & ~kStatusHeldByScript));
}

void CGameTalkWorld::SetInTalk(int32_t id, bool on)
{
    CActorRef* ref = FindRef(id);
    CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr;
    if (status == nullptr)
        return;
    // Only the in-talk bit changes: flags of 0x0003 become 0x4003 when it is set and 0x0003 again
    // when it is cleared.
    status->flags = static_cast<uint16_t>(on ? status->flags | kStatusInTalk : status->flags & ~kStatusInTalk);
}

// Busy needs all four parts at once: occupied, not dormant, not a special cat, and engaged. An
// active cat of kind 1 with a turn pending is busy at stamina 0, but at stamina 50 with no other
// engaged condition it is not. An unknown id is never busy.
bool CGameTalkWorld::IsPartnerBusy(int32_t id) const
{
    CActorRef* ref = FindRef(id);
    const CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr;
    if (status == nullptr)
        return false;
    const bool occupied = ref->IsActionNumber(kCarriedActionNumber) || ref->IsKindFlagA() || ref->IsKindFlagB();
    // An inactive character is still not dormant while its delayed spawn is pending, or when it is
    // the local player or a network copy.
    const bool dormant = !ref->IsActive() && !ref->IsDelayedSpawnPending() &&
                         !status->HasAnyFlag(kStatusLocalPlayer | kStatusNetworkCopy);
    const bool special = status->row.IsValid() && status->row.U8(0) == kSpecialCatKind;
    // One of these conditions is enough, whereas the row's kind above rules a special cat out
    // whatever they say.
    const bool engaged = status->HasAnyFlag(kStatusShown | kStatusDisabled) || status->stamina <= 0 ||
                         ref->IsLinkTaking() || ref->IsCarriedGrabbed() || ref->IsLinkReleasing() ||
                         ref->IsCarriedSettling();
    return occupied && !dormant && !special && engaged;
}

bool CGameTalkWorld::IsMotionFinished(int32_t id) const
{
    CActorRef* ref = FindRef(id);
    // A character that isn't there counts as finished, so that waiting on its motion can end.
    return ref == nullptr || ref->IsMotionFinished();
}

void CGameTalkWorld::SetEmotion(int32_t id, int32_t emotion)
{
    if (CActorRef* ref = FindRef(id))
        ref->SetEmotion(emotion);
}

void CGameTalkWorld::ResetEmotion(int32_t id)
{
    if (CActorRef* ref = FindRef(id))
        ref->ResetEmotion();
}

void CGameTalkWorld::PlayVoice(int32_t id, int32_t kind)
{
    if (CActorRef* ref = FindRef(id))
        ref->PlayVoice(kind);
}

// Unlike IsMotionFinished, a missing character gives false here. Kind flags A and B are the ones
// RequestFacePlayer and RequestTurnBack set, so a character with either turn pending is not free
// for another.
bool CGameTalkWorld::IsFreeToTurn(int32_t id) const
{
    CActorRef* ref = FindRef(id);
    return ref != nullptr && !ref->IsActionState11To13() && !ref->IsHeld() && !ref->IsActionState14To16() &&
           !ref->IsCarried() && !ref->IsActionNumber(kCarriedActionNumber) && !ref->IsKindFlagA() &&
           !ref->IsKindFlagB();
}

void CGameTalkWorld::RequestFacePlayer(int32_t id)
{
    if (CActorRef* ref = FindRef(id))
        ref->SetKindFlagA();
}

void CGameTalkWorld::RequestTurnBack(int32_t id)
{
    if (CActorRef* ref = FindRef(id))
        ref->SetKindFlagB();
}

void CGameTalkWorld::ShowMark(int32_t id, int32_t kind)
{
    if (CActorRef* ref = FindRef(id))
        ref->StartMarkerEffect(kind);
}

void CGameTalkWorld::HideMark(int32_t id, int32_t kind)
{
    if (CActorRef* ref = FindRef(id))
        ref->StopMarkerEffect(kind);
}

// The time step is ignored; each call just refreshes the marker effects that ShowMark and HideMark
// start and stop.
void CGameTalkWorld::TickMarks(int32_t id, float)
{
    if (CActorRef* ref = FindRef(id))
        ref->RefreshMarkerEffects();
}

void CGameTalkWorld::SetCharacterActive(int32_t id, bool on)
{
    CActor* actor = FindActor(id);
    if (actor != nullptr && actor->GetRef() != nullptr)
        actor->GetRef()->SetActive(on);
}

// The AI manager takes the id directly, so no actor is looked up; ResumeAi is the counterpart with
// the same id.
void CGameTalkWorld::SuspendAi(int32_t id)
{
    if (CAiManager* ai = CAiManager::Get())
        ai->SuspendCharacterAi(id);
}

void CGameTalkWorld::ResumeAi(int32_t id)
{
    if (CAiManager* ai = CAiManager::Get())
        ai->ResumeCharacterAi(id);
}

bool CGameTalkWorld::StartTalkCamera(int32_t mode, int32_t partner, bool close)
{
    CFieldCharacterView cat;
    CFieldCharacterView player;
    // The camera is only touched once both views are filled, so a missing partner or player leaves
    // the current one in place.
    if (g_cameraManager == nullptr || !FindCharacter(partner, &cat) || !GetLocalPlayer(&player))
        return false;
    const Vector4 speaker{cat.position[0], cat.position[1], cat.position[2], 1.0f};
    const Vector4 listener{player.position[0], player.position[1], player.position[2], 1.0f};
    // The partner's position is passed twice, as the first point and again after the player's.
    // Both are copies taken now, not links to the actors.
    return g_cameraManager->ActivateTalkCamera(speaker, mode, listener, speaker, close) != nullptr;
}

int32_t CGameTalkWorld::GetAreaId() const
{
    const CCharacterManager* characters = CCharacterManager::Get();
    // The area reads as 0 while there is no character manager.
    return characters != nullptr ? characters->GetAreaId() : 0;
}

void CGameTalkWorld::PlayMapCameraTalkMotion()
{
    if (g_cameraManager != nullptr)
        g_cameraManager->PlayMapCameraMotion(0, 2);
}

void CGameTalkWorld::PopCamera()
{
    if (g_cameraManager != nullptr)
        g_cameraManager->PopCamera();
}

bool CGameTalkWorld::GetCameraPosition(float out[3]) const
{
    const CGameCamera* camera = g_cameraManager != nullptr ? g_cameraManager->GetActiveCamera() : nullptr;
    // On failure the output array keeps its old contents, so the caller must test the result
    // before using it.
    if (camera == nullptr)
        return false;
    out[0] = camera->eye.x;
    out[1] = camera->eye.y;
    out[2] = camera->eye.z;
    return true;
}

// Projects the eight corners of the character's world box and lets ProjectBalloonCorners make the
// rectangle from them. The index is a slot as in GetCharacter, not a character id.
bool CGameTalkWorld::GetScreenRect(uint32_t index, int32_t (&rect)[4]) const
{
    const CCharacterManager* manager = CCharacterManager::Get();
    const CGameCamera* camera = g_cameraManager != nullptr ? g_cameraManager->GetActiveCamera() : nullptr;
    const CActor* actor = manager != nullptr ? manager->GetSlot(index) : nullptr;
    const CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
    if (camera == nullptr || ref == nullptr)
        return false;
    // Given an inverted box, one left as it is means the model has no bounds.
    Vector4 low{1.0f, 1.0f, 1.0f, 1.0f}, high{-1.0f, -1.0f, -1.0f, 1.0f};
    ref->GetWorldBounds(&low, &high);
    // One inverted axis is enough to reject the box, while a flat one with equal low and high
    // values passes.
    if (low.x > high.x || low.y > high.y || low.z > high.z)
        return false;
    const Matrix44 viewProjection = Multiply(camera->view, camera->projection);
    float corners[8][4];
    for (int32_t i = 0; i < 8; ++i) {
        // The low three bits of i choose the high or low side for x, y and z: i = 5 (binary 101)
        // takes high x, low y and high z.
        const Vector4 corner{(i & 1) != 0 ? high.x : low.x, (i & 2) != 0 ? high.y : low.y,
                             (i & 4) != 0 ? high.z : low.z, 1.0f};
        const Vector4 p = TransformPoint(viewProjection, corner);
        corners[i][0] = p.x;
        corners[i][1] = p.y;
        corners[i][2] = p.z;
        // The w value is kept and no division is done here, so the corners reach
        // ProjectBalloonCorners as undivided clip coordinates.
        corners[i][3] = p.w;
    }
    return ProjectBalloonCorners(corners, rect);
}

bool CGameTalkWorld::StartTalkAction(int32_t actionId, int32_t partner)
{
    if (g_villageEventPlayer == nullptr)
        return false;
    // The action id packs the event's group and number: 1200345 gives group 12 and number 345.
    CEventInstance* event = g_villageEventPlayer->FindEvent(kEventList, actionId / 100000, actionId % 100000);
    if (event == nullptr || event->IsDone())
        return false;
    // This only sets the trigger and origin, with the partner as their value; true means the event
    // is armed, not that it has started. StartVillageEvent also tries it at once.
    event->SetTrigger(1, -1, partner);
    event->SetOrigin(1, -1, partner);
    return true;
}

bool CGameTalkWorld::StartVillageEvent(int32_t group, int32_t number, int32_t origin)
{
    if (g_villageEventPlayer == nullptr)
        return false;
    CEventInstance* event = g_villageEventPlayer->FindEvent(kEventList, group, number);
    if (event == nullptr || event->IsDone())
        return false;
    // Try the event at once; when it does not start now, nothing of what
    // was set for it stays.
    const bool wasTriggered = event->HasTrigger();
    // The origin and the executor have to be read before the calls below overwrite them, or a
    // failed try could not put them back.
    const int32_t originKind = event->GetOriginKind();
    const int32_t originSource = event->GetOriginSource();
    const int32_t originValue = event->GetOriginValue();
    const int32_t executor = event->GetLastExecutor();
    // An event that was already triggered keeps its own trigger, so only its origin is replaced
    // for the try.
    if (!wasTriggered)
        event->SetTrigger(1, -1, origin);
    event->SetOrigin(1, -1, origin);
    // A negative executor is left alone; any other is set to 0 for the try and restored if it
    // fails.
    if (executor >= 0)
        event->SetLastExecutor(0);
    // The zero time step gives the event its chance to start without advancing its time.
    event->Update(0.0f);
    // Done counts as started too, as an event may run to its end within this one update.
    if (event->IsRunning() || event->IsDone())
        return true;
    // Cleared only if this call set it; an earlier trigger stays, so that event can still start
    // later.
    if (!wasTriggered)
        event->SetTrigger(0, -1, -1);
    event->SetOrigin(originKind, originSource, originValue);
    event->SetLastExecutor(executor);
    return false;
}

bool CGameTalkWorld::StartBreakfastEvent(int32_t group, int32_t number)
{
    if (g_villageEventPlayer == nullptr)
        return false;
    CEventInstance* event = g_villageEventPlayer->FindEvent(kEventList, group, number);
    if (event == nullptr)
        return false;
    // Differs from the starts above in using source 0 with value -1, and in accepting an event
    // that is already done. True means that the event was found and triggered.
    event->SetTrigger(1, 0, -1);
    event->SetOrigin(1, 0, -1);
    return true;
}

bool CGameTalkWorld::IsTalkEnabled() const
{
    // With no event player nothing can turn talking off, so the answer is true; AreMarksOn follows
    // the same rule.
    return g_villageEventPlayer == nullptr || g_villageEventPlayer->IsTalkEnabled();
}

bool CGameTalkWorld::HasVillageEventPlayer() const { return g_villageEventPlayer != nullptr; }

bool CGameTalkWorld::AreMarksOn() const { return g_villageEventPlayer == nullptr || g_villageEventPlayer->IsMarksOn(); }

void CGameTalkWorld::RaiseInputWait(int32_t frames, int32_t limit)
{
    // The limit is compared with the wait already running, not with the frames asked for: at a
    // limit of 5, a wait of 4 lets the request through and a wait of 5 drops it.
    if (GetPadFocus().GetWaitFrames() < limit)
        GetPadFocus().RaiseWaitFrames(frames);
}

CGameTalkWorld& GetGameTalkWorld()
{
    // Built on the first call and shared by every caller until the program ends.
    static CGameTalkWorld world;
    return world;
}

bool CGameTalkWorld::IsSceneHolderFree() const
{
    const CSceneHolder* holder = GetSceneHolder();
    // A scene that is merely queued already makes the holder not free; a negative next scene means
    // none is queued. No holder at all counts as free.
    return holder == nullptr || (!holder->IsBusy() && holder->GetNextScene() < 0);
}

bool CGameTalkWorld::IsFieldBusy() const
{
    const CCultureShockQueue* queue = GetCultureShockQueue();
    // Either cause is enough: a busy culture shock queue, or a scene holder that is running or
    // about to change scenes.
    return (queue != nullptr && queue->IsBusy()) || !IsSceneHolderFree();
}

void CGameTalkWorld::TriggerVillageEvent(int32_t eventId)
{
    if (g_villageEventPlayer != nullptr)
        g_villageEventPlayer->TriggerEvent(eventId);
}

void CGameTalkWorld::SetLocalPlayerHeading(float heading)
{
    if (CActorRef* ref = LocalPlayerRef())
        if (CCharacterStatus* status = ref->GetStatus())
            status->rotation[1] = heading;
}
