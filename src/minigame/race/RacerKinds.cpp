/*
 * Runs three sorts of racer that differ in where their input comes from: the pad, a brain or the
 * network. A local racer's controller turns the pad into command bits, a computer pig copies its
 * brain's word to itself and its rider, and a remote pig takes its place, stat and action state
 * from the sync record of its player number. Pigs speak for their riders, so riders neither send
 * nor apply messages. In multiplayer, local and computer pigs end an update by sending their
 * state, while a remote pig applies points there and then consumes its record.
 */
#include "minigame/race/RacerKinds.h"

#include "chr/actor/ActionScriptPlayer.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/actor/KindDataHolder.h"
#include "chr/kinds/CharacterSpawnParams.h"
#include "chr/kinds/RacerResource.h"
#include "foundation/memory/HeapAlloc.h"
#include "minigame/race/RaceAiBrain.h"
#include "minigame/race/RaceProgress.h"
#include "multiplayer/NetSession.h"
#include "multiplayer/RacerSync.h"
#include "world/HitBody.h"

#include <cmath>
#include <cstring>

namespace {

// The bump code of the racer state message.
uint8_t BumpCode(int32_t motion) { return motion == 4561 ? 1 : motion == 4562 ? 2 : 0; }

// Reverses BumpCode for the two coded motions. Code 0 and unknown codes give 4560, so any other
// motion on the sending side arrives as 4560.
int16_t BumpMotion(uint8_t code) { return code == 1 ? 4561 : code == 2 ? 4562 : 4560; }

CRacerResource* RacerOf(const CActorRef* ref) { return ref != nullptr ? GetRacerResource(ref->GetStatus()) : nullptr; }

}  // namespace

// --- controllers ---

uint32_t CRacerController::StepTap(bool held, float dt, int16_t* state, float* timer, uint32_t heldBit,
                                   uint32_t twiceBit)
{
    // State 0 is idle, 1 the first press, 2 released inside the window and 3 the second press. For
    // example, a press sets state 1 and a 0.25 s timer, a release at 0.1 s moves to 2, and a press
    // at 0.2 s returns twiceBit and moves to 3. From there holding returns heldBit, and letting go
    // returns to 0, so a third press starts a new pair.
    uint32_t bits = 0;
    if (held && *state == 0) {
        *state = 1;
        *timer = kTapWindow;
        bits |= heldBit;
    }
    auto releaseOrHold = [&] {
        if (held) {
            bits |= heldBit;
        } else {
            *state = 0;
            *timer = 0.0f;
        }
    };
    // Once the window has run out, a direction still held keeps giving heldBit without changing
    // state, and a release resets to 0. A second press that comes too late therefore counts as a
    // plain hold.
    if (*timer > 0.0f) {
        *timer -= dt;
        switch (*state) {
        case 1:
            if (held)
                bits |= heldBit;
            else
                *state = 2;
            break;
        case 2:
            if (held) {
                // This step returns twiceBit alone; heldBit follows from the next step if the
                // direction stays held.
                bits |= twiceBit;
                *state = 3;
            }
            break;
        default:
            releaseOrHold();
            break;
        }
    } else {
        releaseOrHold();
    }
    return bits;
}

void CRacerController::Update(CActorRef& ref, float dt)
{
    // Clearing comes before the early returns, so a finished racer, or one past the goal line, is
    // left with an empty word instead of repeating its last one.
    ResetCommands();
    const CRacerResource* racer = RacerOf(&ref);
    if (racer != nullptr && racer->finishRank >= 0)
        return;
    if (racer != nullptr && g_raceProgress != nullptr && racer->position[0] > g_raceProgress->GetGoalX())
        return;
    const CFieldPadState pad = ReadFieldPadState();
    const float sx = float(pad.analogX) / 127.0f;
    // The negative divisor flips the axis so that up is positive: a raw -127 becomes 1.0. With the
    // 0.9 threshold a raw deflection of 115 counts (0.906) and 114 does not (0.898).
    const float sy = float(pad.analogY) / -127.0f;
    const bool stickY = std::fabs(sy) >= kStickThreshold, stickX = std::fabs(sx) >= kStickThreshold;
    const bool stickUp = stickY && sy > 0.0f, stickDown = stickY && sy <= 0.0f;
    const bool stickRight = stickX && sx > 0.0f, stickLeft = stickX && sx <= 0.0f;
    const bool padUp = (pad.held & 0x1) != 0, padDown = (pad.held & 0x2) != 0;
    const bool padLeft = (pad.held & 0x4) != 0, padRight = (pad.held & 0x8) != 0;
    // Opposite directions cancel even across devices: pad up with stick down gives neither.
    const bool up = (padUp || stickUp) && !padDown && !stickDown;
    const bool down = (padDown || stickDown) && !padUp && !stickUp;
    // Both tap machines step even when nothing is held, because releases and the running window
    // are noticed only inside StepTap.
    command |= StepTap(up, dt, &upState, &upTimer, kRaceCommandUp, kRaceCommandUpTwice);
    command |= StepTap(down, dt, &downState, &downTimer, kRaceCommandDown, kRaceCommandDownTwice);
    if ((padRight || stickRight) && !padLeft && !stickLeft)
        command |= kRaceCommandRight;
    if ((padLeft || stickLeft) && !padRight && !stickRight)
        command |= kRaceCommandLeft;
    if (pad.pressed & 0x10)
        command |= kRaceCommandButton10;
    if (pad.pressed & 0x40)
        command |= kRaceCommandButton40;
    if (pad.pressed & 0x20)
        command |= kRaceCommandButton20;
}

// --- loaders ---

bool CRacerLoader::CreateStatus(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    return SetStatus(NewInHeap<CRacerResource>(heap), name, heap, params);
}

bool CRaceAiRacerLoader::CreateStatus(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    return SetStatus(NewInHeap<CRaceAiRacerResource>(heap), name, heap, params);
}

bool CRaceRemoteRacerLoader::CreateStatus(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    return SetStatus(NewInHeap<CRaceRemoteRacerResource>(heap), name, heap, params);
}

// --- racers ---

CRacerResource* CRacer::GetRacer() const
{
    return m_loader != nullptr ? GetRacerResource(m_loader->GetStatus()) : nullptr;
}

CActorRef* CRacer::HeldRider() const
{
    CActorRef* held = m_ref != nullptr ? m_ref->GetHeldItemCharacter() : nullptr;
    const CCharacterStatus* status = held != nullptr ? held->GetStatus() : nullptr;
    // The flag test keeps any other held character from being taken for a rider.
    return status != nullptr && status->HasFlags(kStatusRider) ? held : nullptr;
}

bool CRacer::Create(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    if (!CreateAs<CRacerLoader>(name, heap, params, kKindRacer))
        return false;
    // With -1 stored, the first real action state counts as a change and is sent.
    m_lastSentState = -1;
    m_sendCounter = 0;
    return true;
}

void CRacer::FinishUpdate(float dt)
{
    // Cleared after the actor's own update, so the flag does not carry over into the next one.
    if (CRacerResource* racer = GetRacer())
        racer->SetFlag400(false);
    NetworkStep(dt);
}

void CRacer::Update(float dt)
{
    CActor::Update(dt);
    FinishUpdate(dt);
}

void CRacer::SendState(float)
{
    const CRacerResource* racer = GetRacer();
    if (!IsMultiplayerActive() || racer == nullptr || !racer->HasFlags(kStatusPig) || racer->IsRemote())
        return;
    // Counts up to 30001 and then restarts at 0, which fits the two bytes it is sent in, low byte
    // first.
    m_sendCounter = m_sendCounter < kSendCounterWrap ? uint16_t(m_sendCounter + 1) : 0;
    uint8_t state[12];
    std::memcpy(state, &racer->position[0], 4);
    std::memcpy(state + 4, &racer->position[2], 4);
    state[8] = uint8_t(m_sendCounter);
    state[9] = uint8_t(m_sendCounter >> 8);
    state[10] = uint8_t(racer->stats[2]);
    // The bump code fills the low four bits and the player number the high four: motion 4562 for
    // player 3 gives 2 | 0x30 = 0x32.
    state[11] = uint8_t(BumpCode(racer->bumpMotionId) | (racer->playerNumber & 0xF) << 4);
    NetSendOnChannel(kChannelCharacterState, 0, state, sizeof(state));
    const CActionScriptPlayer* player = m_components != nullptr ? m_components->GetActionScriptPlayer() : nullptr;
    const int32_t current = player != nullptr ? player->GetCurrentState() : -1;
    // The action state goes out only when it differs from the last one sent, unlike the position
    // message above, which goes out on each call.
    if (current != m_lastSentState) {
        m_lastSentState = int16_t(current);
        const uint8_t change[2] = {uint8_t(current), uint8_t(racer->playerNumber & 3)};
        NetSendOnChannel(kChannelCharacterEvent, 0, change, sizeof(change));
    }
}

CRaceAiRacer::~CRaceAiRacer()
{
    // The manager must drop the brain before it is deleted, or it would keep a pointer to freed
    // memory.
    if (g_raceAiBrainManager != nullptr && m_brain != nullptr)
        g_raceAiBrainManager->RemoveBrain(m_brain);
    DeleteInHeap(m_brain);
    m_brain = nullptr;
}

bool CRaceAiRacer::Create(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    if (!CreateAs<CRaceAiRacerLoader>(name, heap, params, kKindRaceAiRacer))
        return false;
    m_lastSentState = -1;
    m_sendCounter = 0;
    const CRacerResource* racer = GetRacer();
    // Computer pigs ask for a brain; without one the racer still runs.
    if (racer != nullptr && racer->HasFlags(kStatusPig) && !racer->HasFlags(kStatusLocalPlayer) &&
        g_raceAiBrainManager != nullptr)
        m_brain = g_raceAiBrainManager->AddBrain(this);
    return true;
}

bool CRaceAiRacer::SetupAi(int32_t racerIndex)
{
    if (m_brain == nullptr)
        return false;
    m_brain->Bind(this, racerIndex);
    return true;
}

void CRaceAiRacer::Update(float dt)
{
    CActor::Update(dt);
    // The brain steps after the actor's update and before the state is sent. Its result is picked
    // up through GetInput in UpdateKindData.
    if (m_brain != nullptr)
        m_brain->Update(dt);
    FinishUpdate(dt);
}

void CRaceAiRacer::UpdateKindData(float dt)
{
    const CRacerResource* racer = GetRacer();
    CCharacterController* controller = m_holder != nullptr ? m_holder->Get() : nullptr;
    if (racer != nullptr && racer->HasFlags(kStatusPig) && !racer->HasFlags(kStatusLocalPlayer) && m_brain != nullptr &&
        controller != nullptr) {
        const bool pastGoal = g_raceProgress != nullptr && racer->position[0] > g_raceProgress->GetGoalX();
        const uint32_t word = pastGoal ? 0 : m_brain->GetInput();
        // Assigned, not merged, so bits from the previous word do not linger. The computer racer's
        // controller has an empty Update and leaves this word alone.
        controller->command = word;
        if (CActorRef* rider = HeldRider()) {
            if (CCharacterController* riding = rider->GetKindData())
                riding->command = word;
        }
    }
    CActor::UpdateKindData(dt);
}

bool CRaceRemoteRacer::Create(const char* name, CHeap* heap, const CCharacterSpawnParams& params)
{
    return CreateAs<CRaceRemoteRacerLoader>(name, heap, params, kKindRaceRemoteRacer);
}

void CRaceRemoteRacer::ApplyNetworkState(float)
{
    CRacerResource* racer = GetRacer();
    if (racer == nullptr || racer->HasFlags(kStatusRider))
        return;
    const CRacerSyncRecord* record = FindRacerSyncRecord(racer->playerNumber);
    if (record == nullptr)
        return;
    CActorRef* rider = HeldRider();
    CRacerResource* riderRecord = RacerOf(rider);
    // Each flag guards its own part of the record, so a part that did not arrive leaves the
    // racer's values as they are. The height is not sent and is set to 0, and the hit body is
    // moved along so that it stays with the record's position.
    if (record->flags & kRacerSyncPosition) {
        racer->position[0] = record->x;
        racer->position[1] = 0.0f;
        racer->position[2] = record->z;
        if (CHitBody* body = m_components != nullptr ? m_components->GetHitBody() : nullptr)
            body->SetPosition(Vector4{record->x, 0.0f, record->z, 1.0f});
    }
    if (record->flags & kRacerSyncStats) {
        racer->stats[2] = int8_t(record->stat2);
        racer->bumpMotionId = BumpMotion(record->bumpCode);
        // The rider returns early from this method, so its pig has to pass the values on.
        if (riderRecord != nullptr) {
            riderRecord->stats[2] = racer->stats[2];
            riderRecord->bumpMotionId = racer->bumpMotionId;
        }
    }
    if (record->flags & kRacerSyncStateChange) {
        CActionScriptPlayer* player = m_components != nullptr ? m_components->GetActionScriptPlayer() : nullptr;
        const int32_t state = record->GetStateIndex();
        // A state that is already current is not requested again. The rider gets the same request,
        // which keeps the pair in step.
        if (player != nullptr && state != player->GetCurrentState()) {
            player->SetRequestedState(state);
            if (rider != nullptr)
                rider->SetRequestedState(state);
        }
    }
}

void CRaceRemoteRacer::ApplyNetworkPoints(float)
{
    CRacerResource* racer = GetRacer();
    if (racer == nullptr || racer->HasFlags(kStatusRider))
        return;
    const CRacerSyncRecord* record = FindRacerSyncRecord(racer->playerNumber);
    if (record == nullptr)
        return;
    // The record holds an unsigned-style amount plus a direction: 30 is passed as 30 for a gain
    // and as -30 for a loss.
    if (record->flags & kRacerSyncPoints) {
        const int32_t amount = record->GetAmount();
        racer->SetPoints(record->GetPoints(), record->IsGain() ? amount : -amount, true);
    }
    // Consumed even when it carried no points, since ApplyNetworkState reads the same record but
    // leaves it in place.
    ConsumeRacerSyncRecord(racer->playerNumber);
}
