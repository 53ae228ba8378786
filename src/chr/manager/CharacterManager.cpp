/*
 * Keeps a scene's characters in a handle table, with two lists of plain pointers beside it that
 * split them into party and others. Create makes the single manager and ties its table to the
 * handle resolvers; Spawn then stores the map and mode and passes control to that mode's hook or
 * built-in spawner. Each frame Update picks a routine by the stored mode, and the area routine
 * sorts characters by camera distance before it runs them. Removal takes a character out of the
 * table and the lists as well as deleting it, because the list pointers would otherwise dangle.
 */
#include "chr/manager/CharacterManager.h"

#include "ai/AiManager.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/kinds/RacerResource.h"
#include "chr/CharacterFieldServices.h"
#include "resource/CharacterRow.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "multiplayer/NetSession.h"
#include "world/CameraManager.h"
#include "world/GameCamera.h"

namespace {

CCharacterManager* s_manager = nullptr;
// Indexed by ESceneMode, 0 to 2. The table is static and not part of the manager, so a hook can be
// set before Create and stays in force after Destroy.
CCharacterManager::ModeSpawn s_modeSpawns[3] = {};

// Null when the actor, its ref or its status is missing, so the searches below can pass an empty
// slot straight in.
const CCharacterStatus* StatusOf(const CActor* actor)
{
    const CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
    return ref != nullptr ? ref->GetStatus() : nullptr;
}

bool HasFlag(const CActor* actor, uint16_t flag)
{
    const CCharacterStatus* status = StatusOf(actor);
    return status != nullptr && status->HasFlags(flag);
}

// The agent's key is the character's handle, so this has to run while the actor still exists.
// Without an AI manager there is nothing to do.
void RemoveAgentOf(const CActor* actor)
{
    if (CAiManager* ai = CAiManager::Get())
        ai->RemoveAgent(ai->FindAgentByKey(int32_t(actor->GetHandle())));
}

// A character's place for the handle resolvers: the centre of its first
// sensor sphere (its hit body's primary point without sensors), else its
// status record's position.
void CharacterPosition(const CHandleItem* item, float* out)
{
    const CActorRef* ref = static_cast<const CActor*>(item)->GetRef();
    // A character without a ref is reported at the origin, since no later step writes over these
    // zeros.
    Vector4 centre{0.0f, 0.0f, 0.0f, 1.0f};
    if (ref != nullptr && !ref->GetSensorCentre(&centre) && ref->GetStatus() != nullptr)
        centre =
            Vector4{ref->GetStatus()->position[0], ref->GetStatus()->position[1], ref->GetStatus()->position[2], 1.0f};
    out[0] = centre.x;
    out[1] = centre.y;
    out[2] = centre.z;
}

}  // namespace

void CCharacterManager::SetModeSpawn(uint8_t mode, ModeSpawn spawn)
{
    if (mode < 3)
        s_modeSpawns[mode] = spawn;
}

// Null means either that no hook is set or that the mode is 3 or above.
CCharacterManager::ModeSpawn CCharacterManager::GetModeSpawn(uint8_t mode)
{
    return mode < 3 ? s_modeSpawns[mode] : nullptr;
}

// A second call keeps the existing manager. If the allocation fails, the three access installers
// are called with false, so they never offer characters that have no manager behind them.
void CCharacterManager::Create()
{
    if (s_manager == nullptr)
        s_manager = NewInHeap<CCharacterManager>(GetHeap(kHeapGameResource));
    if (s_manager != nullptr)
        RegisterHandleOwner(kHandleKindCharacter, &s_manager->m_handles, CharacterPosition);
    InstallAiCharacterAccess(s_manager != nullptr);
    InstallQuestGaugeCharacterAccess(s_manager != nullptr);
    InstallCombatCharacterAccess(s_manager != nullptr);
}

void CCharacterManager::Destroy()
{
    // The resolvers hold a pointer to the table inside the manager, so the table is unregistered
    // before the manager is deleted.
    if (s_manager != nullptr)
        UnregisterHandleOwner(kHandleKindCharacter);
    DeleteInHeap(s_manager);
    s_manager = nullptr;
    InstallAiCharacterAccess(false);
    InstallQuestGaugeCharacterAccess(false);
    InstallCombatCharacterAccess(false);
}

CCharacterManager* CCharacterManager::Get() { return s_manager; }

CCharacterManager::~CCharacterManager()
{
    UnregisterArrangeKinds();
    DestroyAll();
}

// The handle is read from the actor and taken out of the table before the actor is deleted. The
// lists are cleared last, because by then their pointers lead to deleted characters.
void CCharacterManager::DestroyAll()
{
    for (uint32_t i = 0; i < m_handles.GetCount(); ++i)
        if (CActor* actor = GetSlot(i)) {
            m_handles.RemoveByHandle(actor->GetHandle());
            DeleteInHeap(actor);
        }
    m_party.Clear();
    m_others.Clear();
}

// Null for an index past the table or a slot that resolves to no character. Loops over the table
// therefore test each result instead of expecting the slots to be packed.
CActor* CCharacterManager::GetSlot(uint32_t index) const
{
    return index < m_handles.GetCount() ? m_handles.LookupAs<CActor>(m_handles.GetSlotHandle(index)) : nullptr;
}

void CCharacterManager::Spawn(const CMsbMap* area, int32_t areaId, uint8_t mode, int32_t entryKey, int32_t startPlaceId)
{
    if (area == nullptr)
        return;
    m_area = area;
    m_areaId = areaId;
    m_mode = mode;
    // Any mode other than the quest field and the race spawns as an area, which also keeps the
    // index inside the three hooks. Mode 7, for example, uses hook 0, while m_mode stays 7 and
    // Update falls through to AreaUpdate.
    const uint8_t spawnMode =
        mode == kSceneModeQuestField || mode == kSceneModePigRace ? mode : uint8_t(kSceneModeArea);
    // A hook replaces the built-in spawner completely; with one set for the quest field, the
    // multiplayer choice below is not made.
    if (s_modeSpawns[spawnMode] != nullptr)
        s_modeSpawns[spawnMode](*this, entryKey, startPlaceId);
    else if (spawnMode == kSceneModeArea)
        SpawnArea(entryKey, startPlaceId);
    else if (spawnMode == kSceneModeQuestField && IsMultiplayerActive())
        SpawnMultiplayerQuestField(entryKey, startPlaceId);
    else if (spawnMode == kSceneModeQuestField)
        SpawnQuestField(entryKey, startPlaceId);
    if (mode != kSceneModeQuestField)
        SpawnEffectPass();
}

bool CCharacterManager::PrepareSpawn(uint32_t capacity, CHeap* heap)
{
    // A second spawn would otherwise drop the first one's characters with
    // the old table.
    DestroyAll();
    // The old handle named a character that has just been destroyed. The spawner has to set the
    // new player's handle after this call, or it is lost here.
    m_localPlayerHandle = kNoHandle;
    return m_handles.Create(capacity, heap, kHandleKindCharacter);
}

// The flag is read once, here, so the status must be filled in before the call; an actor without a
// status lands among the others. A character that finds its list full still has its handle, so the
// passes over the table go on updating and drawing it.
EntityHandle CCharacterManager::AddCharacter(CActor* actor)
{
    const EntityHandle handle = m_handles.Add(actor);
    if (handle == kNoHandle)
        return handle;
    if (HasFlag(actor, kStatusFriendly))
        m_party.PushBack(actor);
    else
        m_others.PushBack(actor);
    return handle;
}

namespace {

constexpr int32_t kPartnerFollowerKind = 2;
// Where the row is read for the partner's character id. A negative id there counts as no partner,
// because HasSpawnMark turns it down.
constexpr uint32_t kRowPartner = 160;

// A roster cat with something to say carries the spawn effect: its talk
// mark.
bool HasSpawnMark(const CCatRoster* roster, int32_t id)
{
    const CCatRecord* cat = roster != nullptr && id >= 0 ? roster->FindByIdConst(id) : nullptr;
    return cat != nullptr && cat->GetTalkMark();
}

}  // namespace

void CCharacterManager::SpawnEffectPass()
{
    m_spawnEffectPasses = 0;
    const CCatRoster* roster = CurrentCatRoster();
    for (uint32_t i = 0; i < m_party.Count(); ++i) {
        CActorRef* ref = m_party[i]->GetRef();
        const CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr;
        // Counted before the status test, so the total is the number of party members visited and
        // not the number of effects played.
        ++m_spawnEffectPasses;
        if (status == nullptr)
            continue;
        const int32_t id = status->characterId;
        if (HasSpawnMark(roster, id))
            ref->PlaySpawnEffect();
        // A cat that follows a partner shows its partner's mark too.
        const CCharacterRow row = id >= 0 ? CCharacterRow(uint32_t(id)) : CCharacterRow();
        if (row.IsValid() && CCatRecord::EffectiveKind(row) == kPartnerFollowerKind &&
            HasSpawnMark(roster, row.GetRow().S32(kRowPartner)))
            ref->PlaySpawnEffect();
    }
}

// Decides in two steps whether a character is updated at all; without a status it never is. The
// first step refuses inactive characters unless a delayed spawn is pending, they are the local
// player or a network copy, or the frame is forced. The second lets through those shown, disabled,
// local, forced or with stamina below 1, and any others only while they are linking or being
// carried. An inactive, hidden network copy with stamina 30 thus passes the first step but needs a
// link or carry state for the second.
bool CCharacterManager::PassesGate(const CActor* actor) const
{
    const CActorRef* ref = actor->GetRef();
    const CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr;
    if (status == nullptr)
        return false;
    const bool force = m_forceUpdateThisFrame != 0;
    if (!ref->IsActive() && !ref->IsDelayedSpawnPending() &&
        !status->HasAnyFlag(kStatusLocalPlayer | kStatusNetworkCopy) && !force)
        return false;
    if (status->HasAnyFlag(kStatusShown | kStatusLocalPlayer | kStatusDisabled) || force || status->stamina < 1)
        return true;
    return ref->IsLinkTaking() || ref->IsLinkReleasing() || ref->IsCarriedGrabbed() || ref->IsCarriedSettling();
}

void CCharacterManager::DistancePass()
{
    const CGameCamera* camera = g_cameraManager != nullptr ? g_cameraManager->GetActiveCamera() : nullptr;
    const bool force = m_forceUpdateThisFrame != 0;
    for (uint32_t i = 0; camera != nullptr && i < m_handles.GetCount(); ++i) {
        CActor* actor = GetSlot(i);
        CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
        CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr;
        if (status == nullptr)
            continue;
        // Reset before the tests below, so a character that is held or exempt from them keeps
        // class 0 and no far flag from an earlier frame.
        status->updateClass = 0;
        status->farFlag = 0;
        const float dx = status->position[0] - camera->eye.x;
        const float dy = status->position[1] - camera->eye.y;
        const float dz = status->position[2] - camera->eye.z;
        const float d2 = dx * dx + dy * dy + dz * dz;
        const bool held = ref->IsHoldableRequested() || ref->IsHeld() || ref->IsCarriedGrabbed() || ref->IsCarried();
        // Held and carried characters get no fade request either, however close the camera is.
        if (held)
            continue;
        // Compares squared distances, which saves the square root: the limits 8, 15 and 20 become
        // 64, 225 and 400. At 10 units (100) a character gets class 1; at 16 (256) class 1 and the
        // far flag; at 25 (625) class 3 and the far flag.
        if (!status->HasAnyFlag(kStatusLocalPlayer | kStatusNetworkCopy | kStatusBusyA | kStatusBusyB) && !force) {
            if (d2 > kNoUpdateDistance * kNoUpdateDistance)
                status->updateClass = 3;
            else if (d2 > kHalfRateDistance * kHalfRateDistance)
                status->updateClass = 1;
            if (d2 > kFarDistance * kFarDistance)
                status->farFlag = 1;
        }
        // A character the camera comes close to fades out (measured at the
        // top of its model), and back in once the camera is clear of it.
        Vector4 top;
        if (status->HasFlags(kStatusDrawn) && !force && ref->GetNodePosition(kFadeNode, &top)) {
            const float tx = top.x - camera->eye.x;
            const float ty = top.y - camera->eye.y;
            const float tz = top.z - camera->eye.z;
            const float t2 = tx * tx + ty * ty + tz * tz;
            // The gap between the two limits keeps a character at the edge from flickering. Below
            // 1.2 units the first argument is true, from 1.8 on the second; at 1.5 (2.25, between
            // 1.44 and 3.24) both are false.
            ref->SetFadeRequest(t2 < kFadeNearDistance * kFadeNearDistance, t2 >= kFadeFarDistance * kFadeFarDistance);
        }
    }
    // Runs from 0 to 254 and starts again at 0; 255 is never reached.
    m_frameCounter = uint8_t(m_frameCounter >= 254 ? 0 : m_frameCounter + 1);
}

void CCharacterManager::AreaUpdate(float dt)
{
    DistancePass();
    // Each pass covers the whole table before the next begins, so every behaviour step of the
    // frame is done before the first PreUpdate. The gate is asked again in each pass, so a state
    // changed in one pass can let a character into the next or keep it out.
    for (int pass = 0; pass < 3; ++pass) {
        for (uint32_t i = 0; i < m_handles.GetCount(); ++i) {
            CActor* actor = GetSlot(i);
            if (actor == nullptr || actor->GetRef() == nullptr || !PassesGate(actor) ||
                !actor->GetRef()->ShouldUpdateThisFrame(m_frameCounter, i))
                continue;
            const float step = actor->GetRef()->ScaleUpdateStep(dt);
            if (pass == 0)
                actor->UpdateBehaviour(step);
            else if (pass == 1)
                actor->PreUpdate(step);
            else
                actor->Update(step);
        }
        // Between passes A and B the peers' one-frame records are cleared;
        // no session runs on this host, so there are none.
    }
    // Comes after the passes so that the camera regions get the position the player reached this
    // frame.
    FollowLocalPlayer();
}

void CCharacterManager::QuestFieldUpdate(float dt)
{
    // The gate is asked once and the same characters go through all three steps, each with the
    // full dt. The capacity of 88 is the party's 24 plus the others' 64. These are plain pointers,
    // so no character may be deleted before the last loop ends.
    CInlineFixedVector<CActor*, kQuestUpdateCapacity> updated;
    for (uint32_t i = 0; i < m_handles.GetCount(); ++i) {
        CActor* actor = GetSlot(i);
        if (actor == nullptr || actor->GetRef() == nullptr || !PassesGate(actor))
            continue;
        actor->UpdateBehaviour(dt);
        updated.PushBack(actor);
    }
    for (uint32_t i = 0; i < updated.Count(); ++i)
        updated[i]->PreUpdate(dt);
    for (uint32_t i = 0; i < updated.Count(); ++i)
        updated[i]->Update(dt);
}

void CCharacterManager::RaceUpdate(float dt)
{
    for (int pass = 0; pass < 3; ++pass)
        for (uint32_t i = 0; i < m_handles.GetCount(); ++i) {
            CActor* actor = GetSlot(i);
            CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
            // Stricter than PassesGate: a racer must be both active and shown, and being the local
            // player or forcing the frame does not get round that.
            if (ref == nullptr || !ref->IsActive() || !HasFlag(actor, kStatusShown) ||
                !ref->ShouldUpdateThisFrame(m_frameCounter, i))
                continue;
            const float step = ref->ScaleUpdateStep(dt);
            if (pass == 0)
                actor->UpdateBehaviour(step);
            else if (pass == 1)
                actor->PreUpdate(step);
            else
                actor->Update(step);
        }
}

void CCharacterManager::Update(float dt)
{
    if (m_mode == kSceneModeQuestField)
        QuestFieldUpdate(dt);
    else if (m_mode == kSceneModePigRace)
        RaceUpdate(dt);
    else
        AreaUpdate(dt);
    // Cleared after the mode's routine has run, so flags set before an Update hold for exactly
    // that one.
    m_snapThisFrame = 0;
    m_forceUpdateThisFrame = 0;
}

void CCharacterManager::FollowLocalPlayer()
{
    const CActor* player = Resolve(m_localPlayerHandle);
    const CCharacterStatus* status = StatusOf(player);
    // Nothing to follow before a map is spawned, or when the stored handle no longer leads to a
    // character.
    if (status == nullptr || m_area == nullptr)
        return;
    // The map area scene gives the map camera its follow target; the camera
    // regions follow the player from here.
    GetCharacterFieldServices().FollowCameraRegions(
        Vector4{status->position[0], status->position[1], status->position[2], 1.0f});
}

void CCharacterManager::Draw()
{
    for (uint32_t i = 0; i < m_handles.GetCount(); ++i) {
        CActor* actor = GetSlot(i);
        // The frame argument is a constant 0, so the drawing choice does not vary with
        // m_frameCounter.
        if (actor != nullptr && actor->GetRef() != nullptr && actor->GetRef()->IsActive() &&
            actor->GetRef()->ShouldDrawThisFrame(0, i))
            actor->Draw();
    }
}

void CCharacterManager::StopCharacterSounds()
{
    for (uint32_t i = 0; i < m_handles.GetCount(); ++i)
        if (CActor* actor = GetSlot(i); actor != nullptr && actor->GetRef() != nullptr)
            actor->GetRef()->StopLoopingSounds();
}

void CCharacterManager::StopOtherCharacterSounds()
{
    for (uint32_t i = 0; i < m_others.Count(); ++i)
        if (m_others[i]->GetRef() != nullptr)
            m_others[i]->GetRef()->StopLoopingSounds();
}

// The AI agent and the table entry are both found through the actor's handle, and the lists
// through its address, so the deletion has to come last.
void CCharacterManager::RemoveCharacter(CActor* actor)
{
    if (actor == nullptr)
        return;
    RemoveAgentOf(actor);
    m_others.EraseAt(uint32_t(m_others.IndexOf(actor)));
    // A party character would otherwise stay behind in the party list.
    m_party.EraseAt(uint32_t(m_party.IndexOf(actor)));
    m_handles.RemoveByHandle(actor->GetHandle());
    DeleteInHeap(actor);
}

void CCharacterManager::RemoveAllButLocalPlayer()
{
    // If the stored handle resolves to nothing, player is null and every character is removed.
    const CActor* player = Resolve(m_localPlayerHandle);
    for (uint32_t i = 0; i < m_handles.GetCount(); ++i) {
        CActor* actor = GetSlot(i);
        if (actor == nullptr || actor == player)
            continue;
        RemoveAgentOf(actor);
        m_handles.RemoveByHandle(actor->GetHandle());
        m_party.EraseAt(uint32_t(m_party.IndexOf(actor)));
        m_others.EraseAt(uint32_t(m_others.IndexOf(actor)));
        DeleteInHeap(actor);
    }
}

void CCharacterManager::RemoveOtherCharacters()
{
    for (uint32_t i = 0; i < m_others.Count(); ++i) {
        CActor* actor = m_others[i];
        RemoveAgentOf(actor);
        m_handles.RemoveByHandle(actor->GetHandle());
        DeleteInHeap(actor);
    }
    // Cleared only after the loop, so the indices stay steady while the characters are deleted.
    // Characters that are in neither list are not touched.
    m_others.Clear();
}

// Answers the handle, not the slot index, or -1 when there is none. With several characters of the
// same id, the lowest slot wins.
int32_t CCharacterManager::FindHandleByCharacterId(int32_t id) const
{
    for (uint32_t i = 0; i < m_handles.GetCount(); ++i) {
        const CActor* actor = GetSlot(i);
        const CCharacterStatus* status = StatusOf(actor);
        if (status != nullptr && status->characterId == id)
            return int32_t(actor->GetHandle());
    }
    return -1;
}

CActor* CCharacterManager::FindEnemyByKey(int32_t key) const
{
    for (uint32_t i = 0; i < m_others.Count(); ++i) {
        // The cast gives null for a missing status as well as for one of another kind, so both are
        // passed over.
        const auto* enemy = dynamic_cast<const CEnemyStatus*>(StatusOf(m_others[i]));
        if (enemy != nullptr && enemy->HasFlags(kStatusCombatant) && enemy->key == key)
            return m_others[i];
    }
    return nullptr;
}

CActor* CCharacterManager::FindCompanionBySlot(int32_t slot) const
{
    if (slot < 0 || slot >= int32_t(kPartyCapacity))
        return nullptr;
    // Searches the table and not the party list, so a companion that did not fit into that list is
    // still found.
    for (uint32_t i = 0; i < m_handles.GetCount(); ++i) {
        CActor* actor = GetSlot(i);
        const auto* quest = dynamic_cast<const CQuestPlayerStatus*>(StatusOf(actor));
        if (quest != nullptr && quest->HasFlags(kStatusCombatant | kStatusFriendly) && quest->partySlot == slot)
            return actor;
    }
    return nullptr;
}

CActor* CCharacterManager::GetLocalPlayer() const
{
    // Only the first four slots are searched, so a local player registered in a later slot gives
    // null even though its handle is valid.
    const uint32_t window = m_handles.GetCount() < 4 ? m_handles.GetCount() : 4;
    for (uint32_t i = 0; i < window; ++i) {
        CActor* actor = GetSlot(i);
        if (actor != nullptr && HasFlag(actor, kStatusPig) && actor->GetHandle() == m_localPlayerHandle)
            return actor;
    }
    return nullptr;
}

// Player numbers run from 0 to 3. Characters without a racer resource are passed over, so null can
// also mean that the number is valid but nobody has it.
CActor* CCharacterManager::GetPlayerByNumber(int32_t n) const
{
    if (n < 0 || n >= GetMaxPlayers())
        return nullptr;
    for (uint32_t i = 0; i < m_handles.GetCount(); ++i) {
        CActor* actor = GetSlot(i);
        CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
        const CRacerResource* racer = ref != nullptr ? GetRacerResource(ref->GetStatus()) : nullptr;
        if (racer != nullptr && racer->HasFlags(kStatusPig) && racer->GetPlayerNumber() == n)
            return actor;
    }
    return nullptr;
}
