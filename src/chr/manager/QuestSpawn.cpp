// The quest field: the party at its arrangement points, the enemies of the
// current stretch at theirs, and the move from one stretch to the next.

#include "ai/AiCommandManager.h"
#include "ai/AiManager.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterKinds.h"
#include "chr/kinds/CharacterSpawnParams.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "chr/manager/MapPlacement.h"
#include "chr/manager/SceneCharacterFiles.h"
#include "foundation/memory/HeapManager.h"
#include "gamedata/GameData.h"
#include "gamedata/records/PartyRecord.h"
#include "gamedata/records/SessionBlock.h"
#include "gamedata/records/SessionSlotTable.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetEventSync.h"
#include "multiplayer/NetSession.h"
#include "resource/BuiltInParamTables.h"
#include "resource/CharacterRow.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelBinder.h"
#include "resource/ChrModelManager.h"
#include "resource/JobRow.h"
#include "resource/ParamManager.h"
#include "village/rules/SharedRules.h"
#include "world/CameraManager.h"
#include "world/GameCameraControl.h"
#include "world/HitBody.h"
#include "world/MsbMap.h"
#include "world/QuestFieldCamera.h"
#include "world/Stage.h"

#include <cstdio>

// An arrangement row, the fields read here.
struct CArrangeRow
{
    // 1 places a party member and 2 an enemy; rows of another kind are skipped by the loops here.
    int32_t kind = 0;
    float height = 0.0f;
    // Matched by FindPointPart against the first type data word of the map's type 9 parts.
    int32_t pointId = 0;
    // Its meaning depends on kind: a party slot for a party row, an enemy table id for an enemy
    // row.
    int32_t value = 0;
    bool restricted = false;
    // The start state and the two delayed fields reach enemies made by the host; copies on other
    // machines are created without them.
    int32_t startState = 0;
    int32_t delayedMode = 0;
    float delayedTime = 0.0f;
};

namespace {

constexpr int32_t kPartTypeEnemy = 2;
constexpr int32_t kPartTypePartyStart = 4;
constexpr int32_t kPartTypePoint = 9;
constexpr int32_t kFloorCodeEventType = 6;
constexpr int32_t kEnemyTable = 3;
// A quarter turn in radians, given to each party member moved into a new section.
constexpr float kFacingIn = 1.5707964f;
constexpr float kTrackLead = 2.0f;
constexpr uint8_t kSectionByteHost = 30;
constexpr uint8_t kSectionByteGuest = 5;

// Arrangement rows.
constexpr int32_t kKindParty = 1;
constexpr int32_t kKindEnemy = 2;
// Byte offsets into a row. The widths are in ArrangeRowAt: the height takes two bytes at 2, the
// point id four bytes at 4.
constexpr uint32_t kRowKind = 1;
constexpr uint32_t kRowHeight = 2;
constexpr uint32_t kRowPoint = 4;
constexpr uint32_t kRowValue = 8;
constexpr uint32_t kRowRestricted = 12;
constexpr uint32_t kRowStartState = 13;
constexpr uint32_t kRowDelayedMode = 14;
constexpr uint32_t kRowDelayedTime = 16;

// EnemyParam.param.
constexpr uint32_t kEnemyModel = 0;
constexpr uint32_t kEnemyLogic = 4;
constexpr uint32_t kEnemyAction = 76;
constexpr uint32_t kEnemySecondModel = 130;

// Character.param and JobParam.param.
constexpr uint32_t kCharacterModel = 4;
constexpr uint32_t kCharacterAnimationSet = 44;
constexpr uint32_t kCharacterWholeBody = 46;
constexpr uint32_t kJobAction = 4;

// Zero without a param manager, which callers treat like an empty table: their loops do nothing,
// or they fall back to the map's own parts.
int32_t ArrangeRowCount()
{
    const CParamManager* params = GetParamManager();
    return params != nullptr ? params->GetRowCount(CStage::kArrangementTable) : 0;
}

// A missing row comes back with its default fields. Its kind of 0 matches neither party nor enemy,
// so callers skip it without a separate check.
CArrangeRow ArrangeRowAt(int32_t index)
{
    const CParamManager* params = GetParamManager();
    const CParamRowView view =
        params != nullptr ? params->GetRowViewByIndex(CStage::kArrangementTable, index) : CParamRowView{};
    CArrangeRow row;
    if (!view)
        return row;
    row.kind = view.U8(kRowKind);
    // Stored in hundredths: 250 in the table becomes 2.5.
    row.height = float(view.U16(kRowHeight)) * 0.01f;
    row.pointId = view.S32(kRowPoint);
    row.value = view.S32(kRowValue);
    row.restricted = view.U8(kRowRestricted) != 0;
    row.startState = view.U8(kRowStartState);
    // Read as a signed byte, unlike the start state before it, so a stored 0xFF arrives as -1 and
    // not 255.
    row.delayedMode = view.S8(kRowDelayedMode);
    row.delayedTime = view.F32(kRowDelayedTime);
    return row;
}

CParamRowView EnemyRow(int32_t id)
{
    CParamManager* params = GetParamManager();
    // The id is tested before the cast, because a negative one would turn into a very large
    // unsigned key.
    return params != nullptr && id >= 0 ? params->GetRowView(kEnemyTable, uint32_t(id)) : CParamRowView{};
}

const PartyEntry* PartyEntryOf(int32_t slot)
{
    CGameData* game = GetGameData();
    return game != nullptr ? game->GetPartyRecord().GetStock().PartyEntryAt(slot) : nullptr;
}

// The member slot whose cat party slot j is; null without a table.
const int32_t* SessionEntryOf(int32_t slot)
{
    const CGameData* game = GetGameData();
    CSessionBlock* block = game != nullptr ? game->GetSessionBlock() : nullptr;
    CSessionSlotTable* table = block != nullptr ? block->GetSlotTable() : nullptr;
    return table != nullptr ? table->EntryAt(slot) : nullptr;
}

// Without multiplayer, or as the member of slot 0 (or without a member).
bool IsHostMachine()
{
    if (!IsMultiplayerActive())
        return true;
    const CNetMember* self = NetGetSelfMember();
    return self == nullptr || self->slot == 0;
}

struct CName
{
    char text[16];
};

// 12 becomes c0012. Four digits are a minimum width, not a limit, and 16 bytes hold the text of
// any 32-bit number.
CName NumberedName(int32_t number)
{
    CName name{};
    std::snprintf(name.text, sizeof name.text, "c%04d", number);
    return name;
}

// Null when the actor, its ref or its status is missing and also when the status is of another
// type, so one test at the caller covers every case.
template <typename Status>
Status* StatusAs(CActor* actor)
{
    CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
    return dynamic_cast<Status*>(ref != nullptr ? ref->GetStatus() : nullptr);
}

}  // namespace

// Walks the type 9 parts in map order and returns the first match, or an empty view. Passing low
// requires passing high too, since high is read whenever low is set. The range includes both ends:
// with limits 10 and 20 a point at x = 20 matches, while one at 20.5 is passed over and the search
// goes on.
MsbPartEntry CCharacterManager::FindPointPart(int32_t pointId, const float* low, const float* high) const
{
    const CMsbMap* map = m_area;
    const int32_t count = map != nullptr ? map->GetPartCount(kPartTypePoint) : 0;
    for (int32_t i = 0; i < count; ++i) {
        const MsbPartEntry part = map->GetPartOfType(kPartTypePoint, i);
        // The size test must come before the word is compared, so that a part with short type data
        // is skipped and not matched by accident.
        if (!part || part.GetTypeDataBytes() < 4 || part.GetTypeDataS32(0) != pointId)
            continue;
        const float x = part.GetPosition().x;
        if (low != nullptr && (x < *low || x > *high))
            continue;
        return part;
    }
    return MsbPartEntry{};
}

// Collects file numbers from the arrangement rows, or from the whole party when there are no rows,
// and hands them to LoadCollectedFiles. In the second case enemies are known by map part names
// instead of numbers, so their binders are acquired directly. The result speaks for the collected
// numbers alone, not for those binders.
bool CCharacterManager::PreloadQuestFiles(CSceneFileBatch& batch) const
{
    CCharacterFileIds ids;
    const auto collectParty = [&ids](int32_t slot) {
        const PartyEntry* entry = PartyEntryOf(slot);
        if (entry == nullptr || entry->catId < 0)
            return;
        const CCharacterRow row(uint32_t(entry->catId));
        if (!row.IsValid())
            return;
        const int32_t model = ResolvePlayerCharacterId(row.GetRow().S16(kCharacterModel));
        AppendUnique(ids.models, model);
        const int32_t animation = ResolvePlayerCharacterId(row.GetRow().S16(kCharacterAnimationSet));
        // A set of 0 or less means that the cat uses the set with its model's number: model 12
        // with set 0 asks for animation set 12.
        AppendUnique(ids.animationSets, animation <= 0 ? model : animation);
        // No sign check is needed here, because LoadCollectedFiles acquires nothing for numbers
        // below 0.
        AppendUnique(ids.models, row.GetRow().S16(kCharacterWholeBody));
        if (const CJobRow job(uint32_t(entry->workplace)); job.IsValid())
            AppendUnique(ids.actions, job.GetRow().S16(kJobAction));
    };
    const int32_t rows = ArrangeRowCount();
    if (rows > 0) {
        for (int32_t i = 0; i < rows; ++i) {
            const CArrangeRow row = ArrangeRowAt(i);
            if (row.kind == kKindParty) {
                // Only the low 16 bits of the value count, taken as signed: 65535 is read as slot
                // -1.
                collectParty(int16_t(row.value));
            } else if (row.kind == kKindEnemy) {
                const CParamRowView enemy = EnemyRow(row.value);
                if (!enemy)
                    continue;
                AppendUnique(ids.models, enemy.S16(kEnemyModel));
                // The second model is optional, with a negative number for none. It adds no
                // animation set of its own.
                if (const int32_t second = enemy.S16(kEnemySecondModel); second >= 0)
                    AppendUnique(ids.models, second);
                AppendUnique(ids.animationSets, enemy.S16(kEnemyModel));
                if (const int32_t action = enemy.S32(kEnemyAction); action >= 0)
                    AppendUnique(ids.actions, action);
            }
        }
    } else {
        const CMsbMap* map = m_area;
        const int32_t count = map != nullptr ? map->GetPartCount(kPartTypeEnemy) : 0;
        for (int32_t i = 0; i < count; ++i) {
            const char* name = PartModelName(*map, map->GetPartOfType(kPartTypeEnemy, i));
            if (name == nullptr)
                continue;
            // One past the batch's room is given back at once.
            if (CChrModelBinder* model = AcquireModelBinderForPart(name); model != nullptr)
                if (!batch.modelBinders.PushBack(model))
                    g_chrModelManager->Release(model);
            // A binder that came back proves its manager exists, since the acquire functions
            // return null without one. That is why Release is called with no further check.
            if (CChrAnimBinder* anim = AcquireAnimBinderForPart(name); anim != nullptr)
                if (!batch.animBinders.PushBack(anim))
                    g_chrAnimBinderManager->Release(anim);
        }
        // With no rows to name the party slots, every slot is tried; empty ones add nothing.
        for (int32_t slot = 0; slot < int32_t(kPartyCapacity); ++slot)
            collectParty(slot);
    }
    return LoadCollectedFiles(batch, ids);
}

// Pins the files of the arranged enemies and records that in a flag for UnregisterArrangeKinds.
// The arrangement table, the enemy table and the map must stay the same until then, because
// unpinning walks the rows again instead of remembering what was pinned.
void CCharacterManager::RegisterArrangeKinds()
{
    const int32_t rows = ArrangeRowCount();
    if (rows <= 0)
        return;
    PinArrangeKinds(true);
    m_arrangeKindsRegistered = 1;
}

// The flag is cleared after unpinning, so a second call does nothing and cannot drop a pin twice.
void CCharacterManager::UnregisterArrangeKinds()
{
    if (m_arrangeKindsRegistered == 0)
        return;
    PinArrangeKinds(false);
    m_arrangeKindsRegistered = 0;
}

// Pinning and unpinning share this walk so that both pick the same rows and build the same names.
// A row counts when it is an enemy row, its enemy exists in the table and its point exists in the
// map, whatever stretch that point lies in.
void CCharacterManager::PinArrangeKinds(bool pin)
{
    const int32_t rows = ArrangeRowCount();
    for (int32_t i = 0; i < rows; ++i) {
        const CArrangeRow row = ArrangeRowAt(i);
        const CParamRowView enemy = row.kind == kKindEnemy ? EnemyRow(row.value) : CParamRowView{};
        if (!enemy || !FindPointPart(row.pointId))
            continue;
        // One row can pin two files; a negative number stands for no model.
        for (const int32_t number : {int32_t(enemy.S16(kEnemyModel)), int32_t(enemy.S16(kEnemySecondModel))}) {
            if (number < 0)
                continue;
            const CName name = NumberedName(number);
            if (pin)
                CEnemy::PinFiles(m_arrangePins, name.text, row.value);
            else
                CEnemy::UnpinFiles(m_arrangePins, name.text, row.value);
        }
    }
}

// Copies the number in the map's first type 6 event to the hit body of every actor present. It
// reaches just the slots filled at that moment, so both spawn paths call it after making their
// characters.
void CCharacterManager::ApplyMapFloorCode()
{
    const CMsbMap* map = m_area;
    if (map == nullptr || map->GetEventCount(kFloorCodeEventType) <= 0)
        return;
    const MsbEventEntry event = map->GetEvent(kFloorCodeEventType, 0);
    const uint8_t* data = event ? event.GetTypeData() : nullptr;
    if (data == nullptr || event.GetTypeDataBytes() < 4)
        return;
    // Built byte by byte with the lowest first, so neither alignment nor the machine's byte order
    // matters. Bytes 5, 1, 0, 0 give 5 + 256 = 261.
    const int32_t code =
        int32_t(uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 | uint32_t(data[3]) << 24);
    // Zero and negative codes leave the ground attributes as they are.
    if (code < 1)
        return;
    for (uint32_t i = 0; i < GetSlotCount(); ++i) {
        const CActor* actor = GetSlot(i);
        const CActorComponents* parts = actor != nullptr ? actor->GetComponents() : nullptr;
        if (CHitBody* body = parts != nullptr ? parts->GetHitBody() : nullptr)
            body->groundAttribute = code;
    }
}

// Makes the enemy of one row: the full one on the host, elsewhere a copy whose status is tied to
// the host's member. Null when creation fails. The action window restriction is set on both kinds,
// so it holds on each machine.
CActor* CCharacterManager::SpawnArrangedEnemy(const CArrangeRow& row, const MsbPartEntry& part, bool host)
{
    const CCharacterPlacement place = PlacementFromPart(part);
    CActor* actor =
        host ? CreateEnemy(row.pointId, row.value, &place, row.startState, row.delayedMode, row.height, row.delayedTime)
             : CreateEnemyCopy(row.pointId, row.value, &place, row.height);
    if (actor == nullptr)
        return nullptr;
    actor->GetRef()->SetActionWindowRestricted(row.restricted);
    if (!host)
        if (auto* status = StatusAs<CRemoteEnemyStatus>(actor))
            status->netObject.Set(NetGetHostMember());
    return actor;
}

// Both numbers are ignored; the field is built from the current map and the arrangement table.
void CCharacterManager::SpawnQuestField(int32_t, int32_t) { SpawnQuestFieldAs(false); }

void CCharacterManager::SpawnMultiplayerQuestField(int32_t, int32_t) { SpawnQuestFieldAs(true); }

// Builds the quest's first stretch. It reserves slots, loads the files, creates the party and
// enemies, then equips them and finds the local player. Later stretches go through
// SpawnSectionEnemies and keep the party made here.
void CCharacterManager::SpawnQuestFieldAs(bool multiplayer)
{
    const CMsbMap* map = m_area;
    if (map == nullptr)
        return;
    const int32_t rows = ArrangeRowCount();
    // Counts the party and enemy rows of the whole quest, not just of the first stretch, so it is
    // an upper bound: 3 party rows and 20 enemy rows reserve 23.
    uint32_t capacity = 0;
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t kind = ArrangeRowAt(i).kind;
        capacity += kind == kKindParty || kind == kKindEnemy ? 1 : 0;
    }
    if (rows <= 0)
        capacity = uint32_t(map->GetPartCount(kPartTypeEnemy) + map->GetPartCount(kPartTypePartyStart));
    if (!PrepareSpawn(capacity, GetHeap(kHeapGameResource)))
        return;
    // Holds the files while the characters are created; its references are given back after the
    // last one is made.
    CSceneFileBatch batch;
    PreloadPlayerFiles(batch);
    PreloadQuestFiles(batch);

    if (rows > 0) {
        RegisterArrangeKinds();
        // The stretch is measured from the first party row whose point exists in the map; the
        // origin serves when there is none.
        Vector4 start{0.0f, 0.0f, 0.0f, 1.0f};
        for (int32_t i = 0; i < rows; ++i) {
            const CArrangeRow row = ArrangeRowAt(i);
            if (row.kind != kKindParty)
                continue;
            if (const MsbPartEntry part = FindPointPart(row.pointId)) {
                start = part.GetPosition();
                break;
            }
        }
        const CStage* stage = CStage::Get();
        // Without a stage both limits equal the start, so just the enemies standing at exactly
        // that x are made.
        const float low = stage != nullptr ? stage->GetLeftLimit(start) : start.x;
        const float high = stage != nullptr ? stage->GetRightLimit(start) : start.x;
        const CNetMember* self = NetGetSelfMember();
        // A single-player field counts as hosted, so its enemies are the full ones.
        const bool host = !multiplayer || IsHostMachine();
        for (int32_t i = 0; i < rows; ++i) {
            const CArrangeRow row = ArrangeRowAt(i);
            if (row.kind == kKindParty) {
                const int32_t slot = int16_t(row.value);
                const MsbPartEntry part = FindPointPart(row.pointId);
                if (!part)
                    continue;
                if (!multiplayer) {
                    CreatePartyMember(slot, part, row.height);
                    continue;
                }
                const int32_t* entry = SessionEntryOf(slot);
                if (entry == nullptr)
                    continue;
                // The table entry is the member slot that owns this cat. For a machine in slot 1,
                // entries 0, 1 and -1 give a remote copy, a local member and no character.
                if (self != nullptr && *entry == self->slot) {
                    CreatePartyMember(slot, part, row.height);
                } else if (*entry >= 0) {
                    CActor* actor = CreateRemotePartyMember(slot, part, row.height);
                    // The cast also yields null when no actor was made, so creation needs no check
                    // of its own.
                    if (auto* status = StatusAs<CRemoteQuestPlayerStatus>(actor))
                        status->netObject.Set(NetGetMemberBySlot(*entry));
                }
            } else if (row.kind == kKindEnemy) {
                // Enemies beyond the limits are left out now; SpawnSectionEnemies makes them when
                // their stretch is entered.
                if (const MsbPartEntry part = FindPointPart(row.pointId, &low, &high))
                    SpawnArrangedEnemy(row, part, host);
            }
        }
    } else {
        // Without rows there are no stretches: every enemy part is created at once, and the n-th
        // party start part belongs to party slot n.
        for (int32_t i = 0; i < map->GetPartCount(kPartTypeEnemy); ++i)
            CreateFromMapPart(map->GetPartOfType(kPartTypeEnemy, i), map, false, -1, -1, -1);
        for (int32_t slot = 0; slot < int32_t(kPartyCapacity); ++slot)
            if (const MsbPartEntry part = map->GetPartOfType(kPartTypePartyStart, slot))
                CreatePartyMember(slot, part, 0.0f);
    }

    ReleaseSceneFiles(batch);
    // Equipping walks the filled slots, so it has to wait until every character exists.
    EquipCharacters(GetHeap(kHeapGameResource));
    ApplyMapFloorCode();
    for (uint32_t i = 0; i < m_party.Count(); ++i) {
        const CActorRef* ref = m_party[i]->GetRef();
        const CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr;
        // The handle is taken only while none is set, so the first local player in party order
        // keeps it.
        if (status != nullptr && status->HasFlags(kStatusLocalPlayer) && m_localPlayerHandle == kNoHandle)
            m_localPlayerHandle = m_party[i]->GetHandle();
    }
}

// Makes the enemies whose points lie between low and high, ends included. Unlike the first spawn,
// it also registers their AI agents itself.
void CCharacterManager::SpawnSectionEnemies(float low, float high)
{
    const bool host = IsHostMachine();
    const int32_t rows = ArrangeRowCount();
    for (int32_t i = 0; i < rows; ++i) {
        const CArrangeRow row = ArrangeRowAt(i);
        if (row.kind != kKindEnemy)
            continue;
        const MsbPartEntry part = FindPointPart(row.pointId, &low, &high);
        if (!part)
            continue;
        CActor* actor = SpawnArrangedEnemy(row, part, host);
        // Only the host's enemies get an agent; a copy on another machine is left without one
        // here.
        if (actor == nullptr || !host)
            continue;
        const CCharacterStatus* status = actor->GetRef()->GetStatus();
        const auto* enemy = dynamic_cast<const CCharacterStatusCommon*>(status);
        const CParamRowView combat = enemy != nullptr ? enemy->GetCombatRow() : CParamRowView{};
        // -1 stands for a missing combat row, and the agent is still registered with it.
        const int32_t logic = combat ? combat.S16(kEnemyLogic) : -1;
        AiRegisterAgent(CAiManager::Get(), logic, actor, status != nullptr ? status->characterId : -1,
                        CAiManager::kAgentKindLogic);
    }
    ApplyMapFloorCode();
}

namespace {

// Set for the whole of a section change: the camera step inside it runs the
// section flow, which must not start a second change.
bool s_changingSection = false;

struct CSectionChangeGuard
{
    // Set and cleared by scope, so an early return from a section change cannot leave the flag on.
    CSectionChangeGuard() { s_changingSection = true; }
    ~CSectionChangeGuard() { s_changingSection = false; }
    CSectionChangeGuard(const CSectionChangeGuard&) = delete;
    CSectionChangeGuard& operator=(const CSectionChangeGuard&) = delete;
};

// The party stands somewhere else: no balloon is left open and every
// companion follows again.
void ResetCompanionCommands()
{
    if (CAiCommandManager* commands = CAiCommandManager::Get()) {
        commands->ResetCycle();
        commands->CallAll();
    }
}

}  // namespace

// The host's way into the next stretch. It measures the limits around the point, swaps the
// enemies, moves party and camera, and then sends the x to the other machines. Nothing happens
// outside field mode, on a guest, without a stage or while a change is running.
void CCharacterManager::EnterQuestSection(int32_t pointId)
{
    CStage* stage = CStage::Get();
    const bool multiplayer = IsMultiplayerActive();
    if (s_changingSection || !IsFieldMode() || !IsHostMachine() || stage == nullptr)
        return;
    const CSectionChangeGuard guard;
    stage->GetRoute().Advance();
    const MsbPartEntry part = FindPointPart(pointId);
    if (!part)
        return;
    const Vector4 at = part.GetPosition();
    const float low = stage->GetLeftLimit(at);
    const float high = stage->GetRightLimit(at);
    ++m_sectionChanges;
    // Removal comes before spawning, so that it cannot reach the enemies of the new stretch.
    RemoveOtherCharacters();
    SpawnSectionEnemies(low, high);
    // Has to follow the spawn, as the index is meant to cover the new enemies.
    if (multiplayer && g_netEventSync != nullptr)
        g_netEventSync->IndexEnemies();
    MovePartyToSection(at.x);
    WarpCameraToSection(*stage, at.x, false);
    ResetCompanionCommands();
    if (multiplayer && g_netEventSync != nullptr) {
        g_netEventSync->sectionByte = kSectionByteHost;
        // The x goes out after this machine has finished its own spawn and moves.
        g_netEventSync->SendSectionX(at.x);
    }
    if (g_cameraManager != nullptr)
        g_cameraManager->StopRambleCamera();
}

// Enters a stretch from an x alone, with no host test and no point lookup. The steps match
// EnterQuestSection, but nothing is sent, the camera control is asked for the next section and the
// route advances at the end. Returns the answer of StopRambleCamera, or 0 when the change is
// refused or there is no camera manager.
int32_t CCharacterManager::EnterQuestSectionAt(float x)
{
    CStage* stage = CStage::Get();
    if (s_changingSection || stage == nullptr)
        return 0;
    const CSectionChangeGuard guard;
    const Vector4 at{x, 0.0f, 0.0f, 1.0f};
    const float low = stage->GetLeftLimit(at);
    const float high = stage->GetRightLimit(at);
    ++m_sectionChanges;
    RemoveOtherCharacters();
    SpawnSectionEnemies(low, high);
    if (g_netEventSync != nullptr)
        g_netEventSync->IndexEnemies();
    MovePartyToSection(x);
    WarpCameraToSection(*stage, x, true);
    ResetCompanionCommands();
    if (g_netEventSync != nullptr)
        g_netEventSync->sectionByte = kSectionByteGuest;
    stage->GetRoute().Advance();
    return g_cameraManager != nullptr ? g_cameraManager->StopRambleCamera() : 0;
}

// Moves the combatants and leaves other party members where they are. Each keeps its height and
// depth and its own edge offset, so the formation survives: for x = 100 an offset of -1.5 puts a
// member at 98.5.
void CCharacterManager::MovePartyToSection(float x)
{
    for (uint32_t i = 0; i < m_party.Count(); ++i) {
        CActorRef* ref = m_party[i]->GetRef();
        const CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr;
        if (status == nullptr || !status->HasFlags(kStatusCombatant))
            continue;
        ref->SetPosition(Vector4{x + status->stageEdgeOffset, status->position[1], status->position[2], 1.0f},
                         kFacingIn);
    }
}

// Jumps the active camera to x and brings the camera control into line with it. Does nothing
// without a camera.
void CCharacterManager::WarpCameraToSection(CStage& stage, float x, bool sectionReady)
{
    CGameCamera* camera = g_cameraManager != nullptr ? g_cameraManager->GetActiveCamera() : nullptr;
    if (camera == nullptr)
        return;
    const Vector4 eye{x, camera->eye.y, camera->eye.z, 1.0f};
    // A quest field camera is moved through its own setter; any other type has just its eye
    // replaced.
    if (auto* field = dynamic_cast<CQuestFieldCamera*>(camera))
        field->SetPosition(eye);
    else
        camera->eye = eye;
    CGameCameraControl& control = stage.GetCameraControl();
    // The track restarts 2 units before the section: x = 100 resets it to 98.
    control.ResetTrack(x - kTrackLead);
    if (sectionReady)
        control.RequestNextSection();
    // A step of zero time, taken after the reset and the section request so that both count at
    // once. The visible edges handed to the camera below are read after it, or they would still
    // describe the old place.
    control.Update(0.0f);
    if (auto* field = dynamic_cast<CQuestFieldCamera*>(camera))
        field->UpdateViewExtent(control.GetVisibleLeft(), control.GetVisibleRight());
}
