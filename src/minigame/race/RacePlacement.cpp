// Placement of the racers at each set, their ranks and points at the goal,
// the session's finishing messages and the standings over all sets.

#include "foundation/util/PadFocus.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "minigame/race/RacerKinds.h"
#include "chr/kinds/RacerResource.h"
#include "chr/manager/CharacterManager.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/items/ItemStorage.h"
#include "minigame/RaceItemEvents.h"
#include "minigame/race/RaceAiBrain.h"
#include "minigame/race/RaceProgress.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetMessageChannel.h"
#include "multiplayer/NetSession.h"
#include "resource/ParamRowHelpers.h"
#include "sound/SePlayer.h"
#include "world/MsbMap.h"

#include <cmath>

namespace {

constexpr int32_t kCommonKey = 57;
constexpr int32_t kCourseKey = 59;
constexpr int32_t kPointCourseMarker = 10;
constexpr uint8_t kMarkerStart = 4, kMarkerGoal = 5;
constexpr uint32_t kLaneSpacingOffset = 20, kLaneOffsetXOffset = 24;
// A quarter turn about the vertical axis. With it PlaceRacers' matrix takes the local z axis to
// +x, the direction in which the goal test counts.
constexpr float kHeading = 1.5707964f;
constexpr int32_t kOwnMarkerEffect = 7790;
constexpr int32_t kFinishSound = 725;
constexpr int32_t kMsgFinishClaim = 11, kMsgFinishRank = 12, kMsgRacerEffects = 16;
constexpr int32_t kChallengeResultWord = 894;

int32_t LaneMarkerEffect(int32_t player)
{
    switch (player) {
    case 1:
        return 7450;
    case 2:
        return 7490;
    case 3:
        return 7470;
    default:
        return 7430;
    }
}

CCharacterStatus* StatusOf(CActor* actor)
{
    CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
    return ref != nullptr ? ref->GetStatus() : nullptr;
}

void WriteChallengeResult(int32_t value)
{
    if (CVillageData* village = GameDataVillage())
        if (int32_t* word = village->GetProgress().GetFlags().ValueAt(kChallengeResultWord))
            *word = value;
}

// Kinds 5, 9 and 10 are left out: ComputeStandings looks for those as the rival.
bool IsCompanionKind(int32_t kind) { return (kind >= 1 && kind <= 4) || (kind >= 6 && kind <= 8); }

}  // namespace

void CRaceProgress::BindRacer(int32_t playerNumber, const RaceRacerSlot& slot)
{
    if (playerNumber >= 0 && playerNumber < kRacerCount)
        m_racers[playerNumber] = slot;
}

// Builds a fresh slot per player number and stores it whole, so a player who has gone leaves an
// empty slot and not old pointers. With no character manager the earlier bindings stay.
void CRaceProgress::BindRacersFromCharacters()
{
    CCharacterManager* characters = CCharacterManager::Get();
    if (characters == nullptr)
        return;
    for (int32_t n = 0; n < kRacerCount; ++n) {
        RaceRacerSlot slot;
        slot.actor = characters->GetPlayerByNumber(n);
        slot.racer = GetRacerResource(StatusOf(slot.actor));
        CActorRef* rider = slot.actor != nullptr && slot.actor->GetRef() != nullptr
                               ? slot.actor->GetRef()->GetHeldItemCharacter()
                               : nullptr;
        // The held character is known only by its reference, so its actor is found by comparing
        // references over the slots; riderActor stays null when none matches.
        for (uint32_t i = 0; rider != nullptr && i < characters->GetSlotCount(); ++i)
            if (CActor* actor = characters->GetSlot(i); actor != nullptr && actor->GetRef() == rider)
                slot.riderActor = actor;
        slot.rider = rider != nullptr ? GetRacerResource(rider->GetStatus()) : nullptr;
        // A computer racer's brain learns its player number once.
        if (auto* computer = dynamic_cast<CRaceAiRacer*>(slot.actor))
            if (computer->GetBrain() != nullptr && computer->GetBrain()->GetPlayerNumber() != n)
                computer->SetupAi(n);
        m_racers[n] = slot;
    }
}

bool CRaceProgress::ReadCoursePoints(const CMsbMap* map)
{
    // No map is not a failure: the lines and lanes keep their earlier values.
    if (map == nullptr)
        return true;
    const CParamRowView common = LookUpParamRow(kCommonKey, 0);
    const float b = common.F32(kLaneSpacingOffset);
    const float d = common.F32(kLaneOffsetXOffset);
    for (int32_t i = 0; i < map->GetPointCount(kPointCourseMarker); ++i) {
        const MsbPointEntry point = map->GetPointOfType(kPointCourseMarker, i);
        const uint8_t* data = point ? point.GetTypeData() : nullptr;
        if (data == nullptr || point.GetTypeDataBytes() < 1)
            continue;
        const Vector4 at = point.GetPosition();
        if (data[0] == kMarkerStart) {
            m_startLine = Vector4{at.x, 0.0f, at.z, 0.0f};
            // The four lanes lie evenly on both sides of the marker's z. With b = 2 the offsets
            // are 3, 1, -1 and -3 for players 0 to 3; d moves all of them along x alike.
            for (int32_t j = 0; j < kRacerCount; ++j)
                m_laneStarts[j] = Vector4{at.x + d, 0.0f, at.z + 1.5f * b - float(j) * b, 0.0f};
        } else if (data[0] == kMarkerGoal) {
            m_goalLine = Vector4{at.x, 0.0f, at.z, 0.0f};
        }
    }
    return true;
}

// Puts the bound racers on their lanes and readies them for a set. The order matters: the race
// state is reset before the food is applied, so the reset cannot wipe what the food set, and
// showing the racers at the end also brings back those CheckGoalLine hid.
bool CRaceProgress::PlaceRacers(bool firstSet)
{
    for (int32_t n = 0; n < kRacerCount; ++n) {
        RaceRacerSlot& slot = m_racers[n];
        if (slot.racer == nullptr)
            continue;
        slot.racer->rotation[1] = kHeading;
        const Vector4& lane = m_laneStarts[n];
        if (slot.actor != nullptr && slot.actor->GetRef() != nullptr) {
            const float c = std::cos(kHeading), s = std::sin(kHeading);
            Matrix44 matrix;
            matrix.m[0] = c;
            matrix.m[2] = -s;
            matrix.m[8] = s;
            matrix.m[10] = c;
            matrix.m[12] = lane.x;
            matrix.m[13] = lane.y;
            matrix.m[14] = lane.z;
            slot.actor->GetRef()->SetPositionAndHeading(matrix);
        }
        slot.racer->position[0] = lane.x;
        slot.racer->position[1] = lane.y;
        slot.racer->position[2] = lane.z;
    }
    for (RaceRacerSlot& slot : m_racers) {
        for (CRacerResource* racer : {slot.racer, slot.rider})
            if (racer != nullptr)
                racer->ResetRaceState();
        // The index comes from the slot's address, which works because the loop takes m_racers by
        // reference; a copied slot would give a meaningless number.
        m_setPoints[&slot - m_racers] = 0;
    }
    // Set points start at 0 in each set, but totals only in the first, as the standings add up
    // over the sets.
    if (firstSet)
        for (int16_t& total : m_totalPoints)
            total = 0;
    ApplyFood(firstSet);
    ApplyFoodToOthers();
    for (RaceRacerSlot& slot : m_racers)
        for (CActor* actor : {slot.actor, slot.riderActor}) {
            if (actor != nullptr && actor->GetRef() != nullptr)
                actor->GetRef()->SetRequestedState(0);
            if (auto* racer = dynamic_cast<CRacer*>(actor))
                racer->ResetSendCounter();
        }
    ShowRacers(true, -1);
    return true;
}

// Serves the local player. The item leaves the box once, in the first set, while its effect is
// applied again in each set after the reset; the rider shares it only when the racer's own
// ApplyFood succeeded.
void CRaceProgress::ApplyFood(bool firstSet)
{
    CRacerResource* local = GetLocalRacer();
    const int32_t n = PlayerNumberOf(local);
    if (n < 0 || m_entries[n].food == 0)
        return;
    if (firstSet)
        if (CGameData* game = GetGameData())
            ItemStorageRemove(game->GetItemStorage(), CItemId(int32_t(m_entries[n].food)), 1, kItemPoolBox);
    if (local->ApplyFood(m_entries[n].food, m_entries[n].variant) && m_racers[n].rider != nullptr)
        m_racers[n].rider->ApplyFood(m_entries[n].food, m_entries[n].variant);
}

// Takes nothing from this player's item box. The local racer is skipped because ApplyFood has
// served it already.
void CRaceProgress::ApplyFoodToOthers()
{
    const CRacerResource* local = GetLocalRacer();
    for (int32_t n = 0; n < kRacerCount; ++n) {
        CRacerResource* racer = m_racers[n].racer;
        if (racer == nullptr || racer == local || m_entries[n].food == 0)
            continue;
        if (racer->ApplyFood(m_entries[n].food, m_entries[n].variant) && m_racers[n].rider != nullptr)
            m_racers[n].rider->ApplyFood(m_entries[n].food, m_entries[n].variant);
    }
}

// Effect slot 0 holds the lane marker and slot 1 the local player's own marker. Each is spawned
// only into an empty slot, so showing a visible racer again adds no second marker, and hiding
// empties the slot so that the next show spawns anew. A key of -1 means all players.
void CRaceProgress::ShowRacers(bool on, int32_t key)
{
    for (int32_t n = 0; n < kRacerCount; ++n) {
        if (key != -1 && key != n)
            continue;
        RaceRacerSlot& slot = m_racers[n];
        if (slot.riderActor != nullptr && slot.riderActor->GetRef() != nullptr)
            slot.riderActor->GetRef()->SetActive(on);
        CActorRef* ref = slot.actor != nullptr ? slot.actor->GetRef() : nullptr;
        if (ref == nullptr)
            continue;
        ref->SetActive(on);
        auto* racer = dynamic_cast<CRacer*>(slot.actor);
        if (racer == nullptr)
            continue;
        if (on) {
            if (racer->GetEffect(0) == kSfxHandleEmpty)
                racer->SetEffect(0, SfxHandle(ref->SpawnEffect(LaneMarkerEffect(n), -1)));
            if (slot.racer != nullptr && slot.racer->HasFlags(kStatusLocalPlayer) &&
                racer->GetEffect(1) == kSfxHandleEmpty)
                racer->SetEffect(1, SfxHandle(ref->SpawnEffect(kOwnMarkerEffect, -1)));
        } else {
            for (int32_t e = 0; e < 2; ++e)
                if (racer->GetEffect(e) != kSfxHandleEmpty) {
                    ref->DetachEffect(racer->GetEffect(e), -1);
                    racer->SetEffect(e, kSfxHandleEmpty);
                }
        }
    }
}

// Finds the lowest rank nobody holds: with 0 and 3 taken the answer is 1. AssignRank asks only for
// a bound racer without a rank, so at most three of the four are taken and the final 0 is not
// reached from there.
int32_t CRaceProgress::NextFreeRank() const
{
    for (int32_t rank = 0; rank < kRacerCount; ++rank) {
        bool held = false;
        for (const RaceRacerSlot& slot : m_racers)
            held = held || (slot.racer != nullptr && slot.racer->finishRank == rank);
        if (!held)
            return rank;
    }
    return 0;
}

// Gives a rank and its points once. A negative rank asks for the next free one; a racer that
// already has a rank is refused with -1, which lets CheckFinishers call this in each update
// without counting points twice. A racer waiting with -2 still counts as unranked.
int32_t CRaceProgress::AssignRank(CRacerResource* racer, int32_t rank)
{
    const int32_t n = PlayerNumberOf(racer);
    if (racer == nullptr || n < 0 || !racer->HasFlags(kStatusPig) || rank >= kRacerCount || racer->finishRank >= 0)
        return -1;
    racer->finishRank = int8_t(rank < 0 ? NextFreeRank() : rank);
    m_setPoints[n] = int16_t(PointsForRank(racer->finishRank));
    m_totalPoints[n] = int16_t(m_totalPoints[n] + m_setPoints[n]);
    return racer->finishRank;
}

void CRaceProgress::OnLocalRacerFinished()
{
    PlaySe(kFinishSound, 127);
    GetPadFocus().DisableFieldLayer();
    if (g_raceItemEvents != nullptr)
        g_raceItemEvents->panelsShown = 0;
}

void CRaceProgress::CheckFinishers()
{
    if (!IsMultiplayerActive()) {
        for (int32_t n = 0; n < kRacerCount; ++n) {
            CRacerResource* racer = RacerOf(n);
            if (racer == nullptr)
                continue;
            // The tests run left to right, so AssignRank is reached only past the goal. Players
            // are taken in number order: if 1 and 2 cross in the same update, 1 gets the better
            // rank.
            if (racer->finishRank < 0 && GetGoalX() <= racer->position[0] && AssignRank(racer, -1) >= 0 &&
                racer->HasFlags(kStatusLocalPlayer))
                OnLocalRacerFinished();
            // Given rank 3 whether or not it has reached the goal; once it has a rank AssignRank
            // refuses and nothing changes.
            if (IsCompanionKind(racer->costumeKind))
                AssignRank(racer, 3);
        }
        return;
    }
    // In a session a console judges only the racers it runs itself. The host ranks them and tells
    // everyone; another console sends a claim for its local player and waits for the rank message
    // that OnFinishRank takes.
    const bool host = NetIsMultiplayerHost();
    for (int32_t n = 0; n < kRacerCount; ++n) {
        CRacerResource* racer = RacerOf(n);
        if (racer == nullptr || racer->IsRemote() || racer->HasFlags(kStatusNetworkCopy) ||
            GetGoalX() > racer->position[0] || racer->finishRank != -1)
            continue;
        if (host) {
            const int32_t rank = AssignRank(racer, -1);
            if (rank < 0)
                continue;
            if (racer->HasFlags(kStatusLocalPlayer))
                OnLocalRacerFinished();
            const uint8_t message[2] = {uint8_t(rank), uint8_t(n)};
            SendToAll(kMsgFinishRank, message, sizeof message);
        } else if (racer->HasFlags(kStatusLocalPlayer) && NetGetHostMember() != nullptr) {
            // Marks the claim as waiting. The test for -1 above then stops a second claim in the
            // next update, and OnFinishRank still accepts the racer because -2 is below 0.
            racer->finishRank = -2;
            const uint8_t message[2] = {0, uint8_t(n)};
            if (CNetMessageChannel* channel = NetGetPlayerChannel())
                channel->Send(NetGetHostMember(), kMsgFinishClaim, sizeof message, message);
        }
    }
}

void CRaceProgress::OnFinishClaim(int32_t playerNumber)
{
    CRacerResource* racer = playerNumber >= 0 && playerNumber < kRacerCount ? RacerOf(playerNumber) : nullptr;
    const int32_t rank = AssignRank(racer, -1);
    if (rank < 0)
        return;
    const uint8_t message[2] = {uint8_t(rank), uint8_t(playerNumber)};
    SendToAll(kMsgFinishRank, message, sizeof message);
}

void CRaceProgress::OnFinishRank(int32_t rank, int32_t playerNumber)
{
    CRacerResource* racer = playerNumber >= 0 && playerNumber < kRacerCount ? RacerOf(playerNumber) : nullptr;
    // A repeated message must not count the points twice: only a racer
    // without a rank (or with its claim waiting) takes one.
    if (racer == nullptr || racer->finishRank >= 0 || rank < 0 || rank >= kRacerCount)
        return;
    racer->finishRank = int8_t(rank);
    m_setPoints[playerNumber] = int16_t(PointsForRank(rank));
    m_totalPoints[playerNumber] = int16_t(m_totalPoints[playerNumber] + m_setPoints[playerNumber]);
    if (racer->HasFlags(kStatusLocalPlayer))
        OnLocalRacerFinished();
}

void CRaceProgress::CheckGoalLine()
{
    const bool session = IsMultiplayerActive();
    for (int32_t n = 0; n < kRacerCount; ++n) {
        CRacerResource* racer = RacerOf(n);
        const CActorRef* ref = m_racers[n].actor != nullptr ? m_racers[n].actor->GetRef() : nullptr;
        if (racer == nullptr)
            continue;
        const bool active = ref == nullptr || ref->IsActive();
        // A ranked racer vanishes 7 past the goal: with the goal at x 100, once its x is above
        // 107. The active test keeps a racer already hidden from being hidden and announced again.
        // In a session the console running the racer does this and tells the others.
        if (racer->finishRank >= 0 && racer->position[0] > GetGoalX() + 7.0f && active) {
            if (!session) {
                ShowRacers(false, n);
            } else if (!racer->IsRemote()) {
                ShowRacers(false, n);
                const uint8_t message[2] = {0, uint8_t(n)};
                SendToAll(kMsgRacerEffects, message, sizeof message);
            }
        }
        if (!session && (racer->costumeKind == 4 || racer->costumeKind == 8) &&
            racer->position[0] < GetStartX() - 7.0f && active)
            ShowRacers(false, n);
    }
}

bool CRaceProgress::AllRacersFinished() const
{
    // An empty slot counts as unfinished, and so does a claim still waiting at -2.
    for (const RaceRacerSlot& slot : m_racers)
        if (slot.racer == nullptr || slot.racer->finishRank < 0)
            return false;
    return true;
}

void CRaceProgress::ComputeStandings()
{
    for (int32_t n = 0; n < kRacerCount; ++n) {
        CRacerResource* racer = RacerOf(n);
        if (racer == nullptr)
            continue;
        int32_t standing = 0;
        for (int32_t k = 0; k < kRacerCount; ++k) {
            const CRacerResource* other = RacerOf(k);
            if (k == n || other == nullptr)
                continue;
            // A standing is the number of racers ahead: more points, or equal points and a better
            // finish in this set. Totals 10, 8, 8, 3 with the two 8s finishing at ranks 2 and 0
            // give standings 0, 2, 1, 3.
            if (m_totalPoints[k] > m_totalPoints[n] ||
                (m_totalPoints[k] == m_totalPoints[n] && other->finishRank < racer->finishRank))
                ++standing;
        }
        racer->secondRank = int8_t(standing);
        if (racer->HasFlags(kStatusLocalPlayer))
            m_localPlace = standing;
    }
    // The card and the challenge result are written only after the last set of a race outside a
    // session.
    if (IsMultiplayerActive() || !IsLastSet())
        return;
    const CParamRowView course = LookUpParamRow(kCourseKey, uint32_t(m_course.courseId));
    if (m_localPlace >= 0)
        if (CGameData* game = GetGameData())
            game->GetVillageCardAlbum().GetOwnCard().AddRaceResult(course.U8(0), course.U8(1),
                                                                   course.IsValid() ? course.U8(2) : 1, m_localPlace);
    if (m_challenge >= 1 && m_challenge <= 4) {
        WriteChallengeResult(2);
    } else if (m_challenge == 5 || m_challenge == 10 || m_challenge == 9) {
        const CRacerResource* rival = nullptr;
        for (int32_t n = 0; n < kRacerCount && rival == nullptr; ++n) {
            const CRacerResource* racer = RacerOf(n);
            const int32_t kind = racer != nullptr ? racer->costumeKind : 0;
            if (m_challenge == 9 ? kind == 9 : (kind == 5 || kind == 10))
                rival = racer;
        }
        // The local player must stand strictly ahead of the rival for a 2: place 1 against 2 gives
        // 2, while an equal place, a worse one or no rival found gives 3. The standings loop has
        // ended, so secondRank is final.
        WriteChallengeResult(rival == nullptr || m_localPlace >= rival->secondRank ? 3 : 2);
    } else if (m_challenge >= 6 && m_challenge <= 8) {
        WriteChallengeResult(2);
    }
}
