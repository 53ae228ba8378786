// The pig race's characters: four pigs and their riders, and the standings
// the race asks of them.

#include "minigame/race/RaceSpawn.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterSpawnParams.h"
#include "chr/kinds/RacerResource.h"
#include "chr/manager/CharacterManager.h"
#include "chr/manager/MapPlacement.h"
#include "chr/manager/SceneCharacterFiles.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "gamedata/GameData.h"
#include "graphics/MathTypes.h"
#include "minigame/race/RaceProgress.h"
#include "minigame/race/RacerKinds.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"
#include "save/PlayerProfile.h"
#include "world/MsbMap.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Room for four pigs and four riders.
constexpr uint32_t kRaceCapacity = 8;
constexpr int32_t kPartTypeRacerStart = 4;
constexpr int32_t kRacerEmotion = 200;
constexpr float kNoGoalX = 256.0f;
constexpr uint16_t kStatusSubstitute = 0x1000;
constexpr const char* kRiderModel = "c0000";

float GoalX() { return g_raceProgress != nullptr ? g_raceProgress->GetGoalX() : kNoGoalX; }

RaceEntry EntryOf(int32_t index)
{
    const RaceEntry* entry = g_raceProgress != nullptr ? g_raceProgress->GetEntry(index) : nullptr;
    return entry != nullptr ? *entry : RaceEntry{};
}

// The profile character row of a session slot's player; -1 without one.
int32_t ProfileRowOfSlot(int32_t slot)
{
    CGameData* game = GetGameData();
    const CPlayerProfile* profile = game != nullptr && slot >= 0 ? game->GetPlayerAt(uint32_t(slot)) : nullptr;
    return profile != nullptr ? profile->GetCharacterRowId() : -1;
}

// The part's model name when it may take a racer of the pass.
const char* RacerPartName(const CMsbMap* map, const MsbPartEntry& part, int32_t pass)
{
    const char* name = map != nullptr && part ? PartModelName(*map, part) : nullptr;
    if (name == nullptr || name[0] == 0)
        return nullptr;
    // Parts named after the rider model are rider-only places (compared over
    // the part's own name, as the five-character names are).
    if (pass == 0 && std::strncmp(name, kRiderModel, std::strlen(name)) == 0)
        return nullptr;
    // Callers only test this for null. What is created at the part comes from the race entry, not
    // from the part's model name.
    return name;
}

struct RacerName
{
    char text[16];
};

// The record of a racer at a part; riderRow is the rider's look.
RacerName FillRacerParams(CCharacterSpawnParams& params, const CCharacterPlacement& place, int32_t index, int32_t pass,
                          int32_t riderRow)
{
    const RaceEntry entry = EntryOf(index);
    // The record keeps a pointer to the caller's placement, which therefore has to live until the
    // actor has been created.
    params.placePart = &place;
    params.emotionId = kRacerEmotion;
    params.racerIndex = index;
    RacerName name{};
    if (pass == 0) {
        // A pig goes by one id throughout: an entry with catId 123 gives character 123, row 123
        // and the name "c0123".
        params.characterId = params.rowId = uint16_t(entry.catId);
        std::snprintf(name.text, sizeof name.text, "c%04d", params.characterId);
    } else {
        params.characterId = uint16_t(entry.riderId);
        // A rider's character id stays that of the race entry, but a profile row of 0 or above
        // replaces the row, so a player's rider has the player's look. The name is "c0000" for
        // every rider.
        params.rowId = riderRow >= 0 ? riderRow : params.characterId;
        std::snprintf(name.text, sizeof name.text, "c%04d", 0);
    }
    return name;
}

// The racer of a slot (a pig); null otherwise.
const CCharacterStatus* RacerInSlot(const CCharacterManager& manager, uint32_t slot)
{
    // Riders and empty slots give null here, so the standings built on this count pigs alone.
    const CActor* actor = manager.GetSlot(slot);
    const CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
    const CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr;
    return status != nullptr && status->HasFlags(kStatusPig) ? status : nullptr;
}

template <typename Kind>
CActor* Make(CCharacterManager& manager, const char* name, const CCharacterSpawnParams& params)
{
    return manager.RegisterAndCreate(NewInHeap<Kind>(GetHeap(kHeapGameResource)), name, params);
}

CActor* FinishRacer(CCharacterManager& manager, CActor* actor, int32_t index, int32_t pass, bool local, bool computer)
{
    if (actor == nullptr)
        return nullptr;
    if (pass == 1)
        manager.AddToParty(actor);
    if (CRacerResource* racer = GetRacerResource(actor->GetRef()->GetStatus()))
        racer->SetupRace(index);
    // Only the pig becomes the local player, never its rider; LocalRacerPosition relies on this,
    // as it accepts nothing but a pig.
    if (local && pass == 0)
        manager.SetLocalPlayerHandle(actor->GetHandle());
    // The cast holds only because callers set computer exactly when they made a CRaceAiRacer; a
    // new kind of racer must keep that pairing.
    if (computer)
        static_cast<CRaceAiRacer*>(actor)->SetupAi(index);
    return actor;
}

// Racer index's pig or rider at a part; null when nothing was made (a part
// without model name, a rider-only "c0000" part in the pig pass, a failed
// creation).
CActor* CreateRacer(CCharacterManager& manager, int32_t index, const MsbPartEntry& part, int32_t pass)
{
    if (RacerPartName(manager.GetMap(), part, pass) == nullptr)
        return nullptr;
    const CCharacterPlacement place = PlacementFromPart(part);
    CCharacterSpawnParams params;
    const CPlayerProfile* profile = GameDataPlayer();
    const int32_t riderRow = index == 0 && profile != nullptr ? profile->GetCharacterRowId() : -1;
    const RacerName name = FillRacerParams(params, place, index, pass, riderRow);
    if (index == 0)
        return FinishRacer(manager, Make<CRacer>(manager, name.text, params), index, pass, true, false);
    return FinishRacer(manager, Make<CRaceAiRacer>(manager, name.text, params), index, pass, false, true);
}

// The same in shared play (null outside it).
CActor* CreateMultiplayerRacer(CCharacterManager& manager, int32_t index, const MsbPartEntry& part, int32_t pass)
{
    CGameData* game = GetGameData();
    const CNetMember* self = NetGetSelfMember();
    if (!IsMultiplayerActive() || game == nullptr || self == nullptr ||
        RacerPartName(manager.GetMap(), part, pass) == nullptr)
        return nullptr;
    const int32_t localIndex = game->FindSessionMember(self->slot);
    const int32_t memberSlot = game->GetSessionMemberId(index);
    const CNetMember* member = NetGetMemberBySlot(memberSlot);
    // Each racer falls into one of four cases. Say slots 0 and 1 are connected as members 0 and 1,
    // and nobody else is: on slot 0, index 0 is local, 1 remote, 2 and 3 computer; on slot 1,
    // index 0 is remote, 1 local, 2 and 3 substitutes.
    const bool local = index == localIndex;
    const bool remote = !local && member != nullptr && member->connected;
    // A guest never drives a computer racer: it shows the absent player's
    // racer as a copy that substitutes for it.
    const bool substitute = !local && !remote && self->slot != 0;
    const bool computer = !local && !remote && !substitute;
    const CCharacterPlacement place = PlacementFromPart(part);
    CCharacterSpawnParams params;
    // Real players bring the rider row of their profile; a computer or substitute racer passes -1
    // and keeps the entry's own rider.
    const RacerName name =
        FillRacerParams(params, place, index, pass, local || remote ? ProfileRowOfSlot(memberSlot) : -1);
    CActor* actor = nullptr;
    if (local)
        actor = Make<CRacer>(manager, name.text, params);
    else if (computer)
        actor = Make<CRaceAiRacer>(manager, name.text, params);
    else
        actor = Make<CRaceRemoteRacer>(manager, name.text, params);
    if (FinishRacer(manager, actor, index, pass, local, computer) == nullptr)
        return nullptr;
    CCharacterStatus* status = actor->GetRef()->GetStatus();
    if (substitute)
        status->flags |= kStatusSubstitute;
    if (remote && pass == 0)
        if (auto* copy = dynamic_cast<CRaceRemoteRacerResource*>(status)) {
            CNetHandle handle;
            handle.Set(member);
            copy->SetNetObject(handle);
        }
    return actor;
}

}  // namespace

// Answers only in field mode and when the local player is a pig. On false xyz is left as it was,
// so the caller has to check the result.
bool LocalRacerPosition(float* xyz)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    const CActor* actor = manager != nullptr && manager->IsFieldMode() ? manager->GetLocalPlayer() : nullptr;
    const CCharacterStatus* status =
        actor != nullptr && actor->GetRef() != nullptr ? actor->GetRef()->GetStatus() : nullptr;
    if (status == nullptr || !status->HasFlags(kStatusPig))
        return false;
    for (int32_t i = 0; i < 3; ++i)
        xyz[i] = status->position[i];
    return true;
}

void SpawnPigRace(CCharacterManager& manager, int32_t, int32_t)
{
    const CMsbMap* map = manager.GetMap();
    if (map == nullptr || !manager.PrepareSpawn(kRaceCapacity, GetHeap(kHeapGameResource)))
        return;
    const int32_t parts = map->GetPartCount(kPartTypeRacerStart);

    // The batch gathers the files that creation needs: they are asked for before the first actor
    // is made and released only after the last.
    CSceneFileBatch batch;
    manager.PreloadPlayerFiles(batch);
    CInlineFixedVector<int32_t, 100> ids;
    if (g_raceProgress != nullptr)
        for (int32_t i = 0; i < CRaceProgress::kRacerCount; ++i) {
            // Narrowed to 16 bits just as FillRacerParams does it, so that what is preloaded
            // matches the id the actor is created with.
            ids.PushBack(uint16_t(EntryOf(i).riderId));
            ids.PushBack(uint16_t(EntryOf(i).catId));
        }
    CGameData* game = GetGameData();
    if (IsMultiplayerActive() && game != nullptr) {
        for (int32_t i = 0; i < game->GetSessionMemberCount(); ++i) {
            const int32_t row = ProfileRowOfSlot(game->GetSessionMemberId(i));
            if (row >= 0)
                ids.PushBack(row);
        }
    } else if (const CPlayerProfile* profile = GameDataPlayer()) {
        if (profile->GetCharacterRowId() >= 0)
            ids.PushBack(profile->GetCharacterRowId());
    }
    manager.PreloadCharacterFiles(batch, ids);

    CInlineFixedVector<CActor*, 4> pigs, riders;
    for (int32_t pass = 0; pass < 2; ++pass) {
        // index counts racers made, not parts tried. If part 0 is a rider-only place, the pig pass
        // skips it and racer 0 starts at part 1. The count starts over for the riders, so the pig
        // and the rider of one racer get the same index.
        int32_t index = 0;
        for (int32_t p = 0; p < parts && index <= 3; ++p) {
            const MsbPartEntry part = map->GetPartOfType(kPartTypeRacerStart, p);
            CActor* actor = IsMultiplayerActive() ? CreateMultiplayerRacer(manager, index, part, pass)
                                                  : CreateRacer(manager, index, part, pass);
            if (actor == nullptr)
                continue;
            ++index;
            // An actor without the flag of its pass has used up an index but joins no list, and so
            // takes no part in the pairing below.
            const CCharacterStatus* status = actor->GetRef() != nullptr ? actor->GetRef()->GetStatus() : nullptr;
            if (status != nullptr && status->HasFlags(pass == 0 ? kStatusPig : kStatusRider))
                (pass == 0 ? pigs : riders).PushBack(actor);
        }
    }
    // Pairs go by order of creation, first pig with first rider and so on, up to the end of the
    // shorter list. This waits until both passes are over, because a rider has no handle to lift
    // before it is made.
    for (uint32_t k = 0; k < pigs.Count() && k < riders.Count(); ++k) {
        CActorRef* pig = pigs[k]->GetRef();
        if (pig != nullptr && pig->LiftTarget(int32_t(riders[k]->GetHandle())))
            pig->GrabLiftTarget();
    }
    ReleaseSceneFiles(batch);
    manager.ApplyMapFloorCode();
}

// The race runs towards larger x. Racers at or past the goal are left out, so this is the leader
// among those still running; null when all have finished or there are none.
CActor* FindLeadingRacer(const CCharacterManager& manager)
{
    const float goal = GoalX();
    CActor* best = nullptr;
    float bestGap = 0.0f;
    for (uint32_t i = 0; i < manager.GetSlotCount(); ++i) {
        const CCharacterStatus* racer = RacerInSlot(manager, i);
        if (racer == nullptr || racer->position[0] >= goal)
            continue;
        // The gap is taken to 256, not to the goal. Racers at x 120 and 150 have gaps of 136 and
        // 106, so the second leads; on a tie the lower slot stays.
        const float gap = std::fabs(kNoGoalX - racer->position[0]);
        if (best == nullptr || gap < bestGap) {
            best = manager.GetSlot(i);
            bestGap = gap;
        }
    }
    return best;
}

// limit is a squared distance over x and z, with height ignored: to search within 5 units pass 25.
// A racer 3 off in x and 4 off in z gives 9 + 16 = 25 and still counts.
CActor* FindNearestRacer(const CCharacterManager& manager, int32_t playerNumber, bool aheadOnly, float limit)
{
    const CActor* me = manager.GetPlayerByNumber(playerNumber);
    if (me == nullptr)
        return nullptr;
    const CCharacterStatus* mine = me->GetRef()->GetStatus();
    CActor* best = nullptr;
    float bestDistance = 0.0f;
    for (uint32_t i = 0; i < manager.GetSlotCount(); ++i) {
        const CCharacterStatus* racer = RacerInSlot(manager, i);
        if (racer == nullptr || manager.GetSlot(i) == me || (aheadOnly && racer->position[0] < mine->position[0]))
            continue;
        const float dx = racer->position[0] - mine->position[0];
        const float dz = racer->position[2] - mine->position[2];
        const float distance = dx * dx + dz * dz;
        if (distance <= limit && (best == nullptr || distance < bestDistance)) {
            best = manager.GetSlot(i);
            bestDistance = distance;
        }
    }
    return best;
}

// The racer's place is this count plus one. Only a larger x counts, so level racers share a place:
// for x 50 against 50, 70 and 30 the result is 1. Finished racers are counted, unlike in
// FindLeadingRacer.
int32_t CountRacersAhead(const CCharacterManager& manager, uint32_t slot)
{
    const CCharacterStatus* self = RacerInSlot(manager, slot);
    const float x = self != nullptr ? self->position[0] : 0.0f;
    int32_t ahead = 0;
    for (uint32_t i = 0; i < manager.GetSlotCount(); ++i) {
        const CCharacterStatus* racer = i != slot ? RacerInSlot(manager, i) : nullptr;
        if (racer != nullptr && racer->position[0] > x)
            ++ahead;
    }
    return ahead;
}

// Uses the same limit as FindLeadingRacer, so a racer is either still in the search for the leader
// or finished, never both. With no pig in the slot the answer is false.
bool HasRacerFinished(const CCharacterManager& manager, uint32_t slot)
{
    const CCharacterStatus* racer = RacerInSlot(manager, slot);
    return racer != nullptr && racer->position[0] >= GoalX();
}

void GetRacerPosition(const CCharacterManager& manager, uint32_t slot, Vector4* out)
{
    // The fourth component tells the caller whether the slot held a pig: 1 with a position, 0 with
    // the zero vector.
    const CCharacterStatus* racer = RacerInSlot(manager, slot);
    *out = racer != nullptr ? Vector4{racer->position[0], racer->position[1], racer->position[2], 1.0f}
                            : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
}
