// The factories: every character of a scene is made here, so that one is
// either complete and registered or absent.

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterKinds.h"
#include "chr/kinds/CharacterSpawnParams.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterEventServices.h"
#include "chr/manager/CharacterManager.h"
#include "chr/manager/MapPlacement.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "gamedata/GameData.h"
#include "gamedata/records/PartyRecord.h"
#include "resource/BuiltInParamTables.h"
#include "resource/CharacterRow.h"
#include "multiplayer/AdhocRequests.h"
#include "resource/ParamManager.h"
#include "save/PlayerProfile.h"
#include "village/rules/SharedRules.h"
#include "world/MsbMap.h"

#include <cstdio>

namespace {

constexpr int32_t kEnemyTable = 3;
constexpr int32_t kPartTypeMapCharacter = 2;
constexpr int32_t kPartTypePlayerStart = 4;

// Holds the characters by value, so a name built inside a call expression lives until that call
// has returned.
struct CModelName
{
    char text[32];
};

// Pads to four digits: 45 gives "c0045". A longer number is not cut, so 12345 gives "c12345", and
// the buffer has room for any int32_t.
CModelName NumberedName(int32_t number)
{
    CModelName name{};
    std::snprintf(name.text, sizeof name.text, "c%04d", number);
    return name;
}

// A missing parameter manager and a negative id both give an empty view, which callers test with
// !row before they read the model number.
CParamRowView EnemyRow(int32_t id)
{
    CParamManager* params = GetParamManager();
    return params != nullptr && id >= 0 ? params->GetRowView(kEnemyTable, uint32_t(id)) : CParamRowView{};
}

}  // namespace

// Takes ownership of the actor. On failure it is deleted here and null comes back, so callers must
// go on with the returned pointer only. The caller also has to put a finished actor into the party
// or the other list; this method does not.
CActor* CCharacterManager::RegisterAndCreate(CActor* actor, const char* name, const CCharacterSpawnParams& params)
{
    // Catches a failed allocation in Make, which passes its result on untested.
    if (actor == nullptr)
        return nullptr;
    // The table is sized for the scene; a full one would leave a character
    // without a handle in a list, so it is refused like a failed creation.
    if (m_handles.Add(actor) == kNoHandle) {
        DeleteInHeap(actor);
        return nullptr;
    }
    // The actor already has its handle while Create runs. On failure the handle is removed before
    // the deletion, so the table never keeps a pointer to a deleted actor.
    if (!actor->Create(name, GetHeap(kHeapGameResource), params)) {
        m_handles.Remove(actor);
        DeleteInHeap(actor);
        return nullptr;
    }
    return actor;
}

template <typename Kind>
CActor* CCharacterManager::Make(const char* name, const CCharacterSpawnParams& params)
{
    return RegisterAndCreate(NewInHeap<Kind>(GetHeap(kHeapGameResource)), name, params);
}

// Reads the status flags, so it may run only after Create has succeeded. An actor without a
// reference or a status goes to the other list.
void CCharacterManager::AddByPartyFlag(CActor* actor)
{
    const CActorRef* ref = actor->GetRef();
    const CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr;
    if (status != nullptr && status->HasFlags(kStatusFriendly))
        m_party.PushBack(actor);
    else
        m_others.PushBack(actor);
}

// The peer's characterId stays 0; what tells one peer from another is the member and the row id
// from that member's profile. If no profile is found, the row id stays 0 as well and the peer is
// still made.
CActor* CCharacterManager::CreatePeerPlayer(int32_t nameNumber, const CCharacterPlacement* part, const CMsbMap* map,
                                            int32_t emotionId, const CNetMember* member)
{
    if (part == nullptr || map == nullptr)
        return nullptr;
    CCharacterSpawnParams params;
    params.characterId = 0;
    params.rowId = 0;
    const CGameData* game = GetGameData();
    if (game != nullptr && member != nullptr) {
        const int32_t index = game->FindSessionMember(member->slot);
        if (const CPlayerProfile* profile = index >= 0 ? game->GetPlayerAt(uint32_t(index)) : nullptr)
            params.rowId = profile->GetCharacterRowId();
    }
    params.placePart = part;
    params.emotionId = emotionId;
    params.member = member;
    CActor* actor = Make<CRemoteVillagePlayer>(NumberedName(nameNumber).text, params);
    if (actor != nullptr)
        AddByPartyFlag(actor);
    return actor;
}

CActor* CCharacterManager::CreateResident(int32_t modelNumber, const CCharacterPlacement* part, const CMsbMap* map,
                                          int32_t characterId, int32_t emotionId)
{
    if (part == nullptr || map == nullptr)
        return nullptr;
    CCharacterSpawnParams params;
    // Both ids are narrowed to 16 bits, so a characterId has to lie between -32768 and 32767 to
    // arrive unchanged.
    params.characterId = params.rowId = int16_t(characterId);
    params.placePart = part;
    params.emotionId = emotionId;
    CActor* actor = Make<CVillager>(NumberedName(modelNumber).text, params);
    if (actor != nullptr)
        AddByPartyFlag(actor);
    return actor;
}

// Without a row for enemyRowId there is no model number, so nothing is made. The enemy goes
// straight to the other list, without the flag test that residents and peers go through.
CActor* CCharacterManager::CreateEnemy(int32_t pointId, int32_t enemyRowId, const CCharacterPlacement* part,
                                       int32_t startStateIndex, int32_t delayedSpawnMode, float heightOffset,
                                       float delayedSpawnTime)
{
    const CParamRowView row = EnemyRow(enemyRowId);
    if (part == nullptr || !row)
        return nullptr;
    CCharacterSpawnParams params;
    params.characterId = params.rowId = enemyRowId;
    params.placePart = part;
    params.emotionId = -1;
    params.heightOffset = heightOffset;
    params.startStateIndex = startStateIndex;
    params.delayedSpawnMode = delayedSpawnMode;
    params.delayedSpawnTime = delayedSpawnTime;
    CActor* actor = Make<CEnemy>(NumberedName(row.S16(0)).text, params);
    if (actor == nullptr)
        return nullptr;
    m_others.PushBack(actor);
    // The status can be filled in only now that creation is complete. A dynamic_cast of null
    // yields null, so a missing reference or status just leaves the key unset.
    if (auto* status = dynamic_cast<CEnemyStatus*>(actor->GetRef() != nullptr ? actor->GetRef()->GetStatus() : nullptr))
        status->key = pointId;
    return actor;
}

// Takes the same path as CreateEnemy with the remote kind. There are no start state or delayed
// spawn arguments, so those parameters keep their defaults.
CActor* CCharacterManager::CreateEnemyCopy(int32_t pointId, int32_t enemyRowId, const CCharacterPlacement* part,
                                           float heightOffset)
{
    const CParamRowView row = EnemyRow(enemyRowId);
    if (part == nullptr || !row)
        return nullptr;
    CCharacterSpawnParams params;
    params.characterId = params.rowId = enemyRowId;
    params.placePart = part;
    params.emotionId = -1;
    params.heightOffset = heightOffset;
    CActor* actor = Make<CRemoteEnemy>(NumberedName(row.S16(0)).text, params);
    if (actor == nullptr)
        return nullptr;
    m_others.PushBack(actor);
    if (auto* status = dynamic_cast<CEnemyStatus*>(actor->GetRef() != nullptr ? actor->GetRef()->GetStatus() : nullptr))
        status->key = pointId;
    return actor;
}

// Part type and scene mode together choose the kind. False means that nothing was made: an empty
// part, no map, no model name, a type other than the two handled, or a failed creation.
bool CCharacterManager::CreateFromMapPart(const MsbPartEntry& part, const CMsbMap* map, bool useEntryPoint,
                                          int32_t entryKey, int32_t startPlaceId, int32_t emotionId)
{
    if (!part || map == nullptr)
        return false;
    const char* rawName = PartModelName(*map, part);
    if (rawName == nullptr)
        return false;
    const int32_t type = part.GetType();
    if (type != kPartTypeMapCharacter && type != kPartTypePlayerStart)
        return false;
    const bool field = IsFieldMode();

    // params stores only the addresses of place and entry, so both must stay alive until Make has
    // returned; neither may move into a narrower block.
    const CCharacterPlacement place = PlacementFromPart(part);
    CCharacterPlacement entry;
    CCharacterSpawnParams params;
    params.placePart = &place;
    if (useEntryPoint)
        if (const MsbPointEntry point = FindEntryPoint(*map, entryKey)) {
            entry = PlacementFromPoint(point);
            params.entryPoint = &entry;
        }
    params.emotionId = emotionId;
    if (field) {
        // In the field the part itself names the character: its first data value is both character
        // and row id. The other two values are passed on for map characters only.
        params.characterId = params.rowId = place.typeData[0];
        if (type == kPartTypeMapCharacter) {
            params.typeData1 = place.typeData[1];
            params.typeData2 = place.typeData[2];
        }
    } else if (type == kPartTypePlayerStart) {
        // In the village the row comes from the saved profile instead of the part. Without a
        // profile both ids keep the defaults of the spawn parameters.
        if (const CPlayerProfile* profile = GameDataPlayer()) {
            params.characterId = 0;
            params.rowId = profile->GetCharacterRowId();
        }
    }

    const char* name = MapPlayerModelName(rawName);
    CActor* actor = nullptr;
    if (type == kPartTypeMapCharacter)
        actor = field ? Make<CEnemy>(name, params) : Make<CVillager>(name, params);
    else
        actor = field ? Make<CQuestPlayer>(name, params) : Make<CVillagePlayer>(name, params);
    if (actor == nullptr)
        return false;
    AddByPartyFlag(actor);
    // What follows, the local player's handle and the start place, applies to village scenes only.
    if (field)
        return true;

    CActorRef* ref = actor->GetRef();
    const CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr;
    // The status flag decides who the local player is, not the part type, so the handle is
    // recorded only once the status exists.
    if (status != nullptr && status->HasFlags(kStatusLocalPlayer))
        m_localPlayerHandle = actor->GetHandle();
    // Runs after creation and so overrides the entry point. A negative id, or one this map has no
    // post for, leaves the character where it was created.
    if (startPlaceId >= 0 && ref != nullptr)
        if (const MsbPartEntry start = map->FindType6PartById(startPlaceId)) {
            ref->SetPosition(start.GetPosition(), start.GetRotation().y);
            ref->UpdateModelMatrix();
        }
    return true;
}

namespace {

constexpr int32_t kPartyEmotionIndex = 0;
constexpr uint32_t kCharacterModel = 4;

// Only missing game data is caught here; the slot goes to the party record as it is.
const PartyEntry* PartyEntryOf(int32_t slot)
{
    CGameData* game = GetGameData();
    return game != nullptr ? game->GetPartyRecord().GetStock().PartyEntryAt(slot) : nullptr;
}

// The record of party slot's cat and its model name; false without a cat
// or its Character row.
bool FillPartyParams(int32_t slot, CCharacterSpawnParams& params, CModelName& name)
{
    const PartyEntry* entry = PartyEntryOf(slot);
    // An empty slot is marked by a negative cat id, which must be ruled out before the cast to
    // unsigned in the row lookup.
    if (entry == nullptr || entry->catId < 0)
        return false;
    const CCharacterRow row(uint32_t(entry->catId));
    if (!row.IsValid())
        return false;
    std::snprintf(name.text, sizeof name.text, "c%04d", ResolvePlayerCharacterId(row.GetRow().S16(kCharacterModel)));
    params.characterId = params.rowId = entry->catId;
    params.emotionId = BuiltInIdByIndex(kPartyEmotionIndex);
    params.partyEntryByte = int8_t(entry->level);
    params.jobId = entry->workplace;
    // pointBits packs three things: a value in the low 14 bits, a flag in bit 14 and the spawn
    // effect flag in bit 15. For example 0x8005 gives the value 5, a clear flag and a set spawn
    // effect.
    params.partyEntryValue = entry->pointBits & 0x3FFF;
    params.partyEntryFlag = uint8_t((entry->pointBits >> 14) & 1);
    params.spawnEffectFlag = (entry->pointBits >> 15) & 1;
    return true;
}

}  // namespace

// Shared by local and remote party members, which differ only in Kind. The parameters are filled
// before anything is allocated, so a slot without a cat or a valid row costs nothing and returns
// null.
template <typename Kind>
CActor* CCharacterManager::MakePartyMember(int32_t slot, const MsbPartEntry& part, float heightOffset)
{
    if (!part)
        return nullptr;
    CCharacterSpawnParams params;
    CModelName name{};
    if (!FillPartyParams(slot, params, name))
        return nullptr;
    const CCharacterPlacement place = PlacementFromPart(part);
    params.placePart = &place;
    params.heightOffset = heightOffset;
    CActor* actor = Make<Kind>(name.text, params);
    if (actor == nullptr)
        return nullptr;
    // Joins the party list unconditionally; the friendly flag that AddByPartyFlag asks for is not
    // consulted.
    m_party.PushBack(actor);
    // An actor whose status is of another type skips this block but is still returned as a member
    // of the party.
    if (auto* status =
            dynamic_cast<CQuestPlayerStatus*>(actor->GetRef() != nullptr ? actor->GetRef()->GetStatus() : nullptr)) {
        status->partySlot = int16_t(slot);
        // Each member raises the quest gauge's maximum by its own share, so making a member twice
        // would count it twice. With the base services the call does nothing.
        GetCharacterEventServices().AddQuestGaugeMaximum(status->ComputeGaugeShare());
        if (status->spawnEffect != 0)
            actor->GetRef()->PlaySpawnEffect();
        // On stage from the start: the stage's camera marks it each frame
        // from its first update on.
        status->viewFlags |= kViewFlagOnStage;
    }
    return actor;
}

// The member template is defined in this source file, so it is instantiated through these two
// plain methods; callers elsewhere need them rather than the template.
CActor* CCharacterManager::CreatePartyMember(int32_t slot, const MsbPartEntry& part, float heightOffset)
{
    return MakePartyMember<CQuestPlayer>(slot, part, heightOffset);
}

CActor* CCharacterManager::CreateRemotePartyMember(int32_t slot, const MsbPartEntry& part, float heightOffset)
{
    return MakePartyMember<CRemoteQuestPlayer>(slot, part, heightOffset);
}
