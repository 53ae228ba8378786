/*
 * Hands the race's received messages to the item manager, the race progress or the event object
 * here, and sends the host's quits and the racer hits. RaceReceivePlayerMessage picks the receiver
 * by type and answers false when that receiver does not exist. A shot is copied into a ring of
 * four and becomes a bullet in the next Update, while a hit or a host's quit takes effect on
 * arrival. Shots are aimed with the rotation of the shooter's held character and placed with
 * values from g_raceProgress.
 */
#include "minigame/race/RaceNetEvents.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/combat/BulletManager.h"
#include "chr/kinds/RacerResource.h"
#include "chr/manager/CharacterManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/util/LittleEndian.h"
#include "graphics/MathConstants.h"
#include "minigame/race/RaceProgress.h"
#include "minigame/race/RaceItemManager.h"
#include "multiplayer/NetMessageChannel.h"

#include <cmath>
#include <cstring>

CRaceNetEvents* g_raceNetEvents = nullptr;

namespace {

constexpr int32_t kMsgShot = 6, kMsgHostQuitRace = 13, kMsgHostQuitBeforeRace = 14, kMsgRacerHit = 15;

bool IsKnockMotion(int32_t motion) { return motion == 4300 || motion == 4310 || motion == 4350 || motion == 4360; }

}  // namespace

float RaceShotMessage::GetTurn() const
{
    const uint32_t bits = LoadLe32(bytes);
    float turn;
    std::memcpy(&turn, &bits, sizeof turn);
    return turn;
}

int32_t RaceShotMessage::GetDummyId() const { return int32_t(LoadLe32(bytes + 4)); }

int32_t RaceShotMessage::GetBulletId() const { return int32_t(LoadLe32(bytes + 8)); }

// Turn, dummy id and bullet id fill bytes 0 to 11, the parameter byte 12, and 14 and 15 stay 0.
// Byte 13 packs two player numbers of two bits each: target 2 and shooter 1 give 2 | 4 = 6, from
// which 6 & 3 reads 2 and 6 >> 2 reads 1. Numbers above 3 lose their upper bits.
RaceShotMessage RaceShotMessage::Make(float turn, int32_t dummyId, int32_t bulletId, uint8_t parameter, int32_t target,
                                      int32_t shooter)
{
    RaceShotMessage shot;
    uint32_t bits;
    std::memcpy(&bits, &turn, sizeof bits);
    StoreLe32(shot.bytes, bits);
    StoreLe32(shot.bytes + 4, uint32_t(dummyId));
    StoreLe32(shot.bytes + 8, uint32_t(bulletId));
    shot.bytes[12] = parameter;
    shot.bytes[13] = uint8_t((target & 3) | (shooter & 3) << 2);
    return shot;
}

bool CreateRaceNetEvents()
{
    if (g_raceNetEvents == nullptr)
        g_raceNetEvents = NewInHeap<CRaceNetEvents>(kHeapGameResource);
    return g_raceNetEvents != nullptr;
}

void DestroyRaceNetEvents()
{
    DeleteInHeap(g_raceNetEvents);
    g_raceNetEvents = nullptr;
}

void CRaceNetEvents::Reset() { m_head = m_tail = m_count = 0; }

bool CRaceNetEvents::OnShot(const uint8_t* data, uint32_t size)
{
    if (data == nullptr || size < RaceShotMessage::kSize)
        return false;
    // A full ring still answers true: the message was valid and is taken, only its shot is lost.
    // The count is what tells full from empty, as head equals tail in both.
    if (m_count >= kQueueSize)
        return true;
    std::memcpy(m_shots[m_tail].bytes, data, RaceShotMessage::kSize);
    m_tail = (m_tail + 1) % kQueueSize;
    ++m_count;
    return true;
}

void CRaceNetEvents::Update(float)
{
    while (m_count != 0) {
        const RaceShotMessage shot = m_shots[m_head];
        m_head = (m_head + 1) % kQueueSize;
        --m_count;
        Fire(shot);
    }
}

void CRaceNetEvents::Fire(const RaceShotMessage& shot)
{
    CCharacterManager* characters = CCharacterManager::Get();
    CActor* shooter = characters != nullptr ? characters->GetPlayerByNumber(shot.GetShooter()) : nullptr;
    CActorRef* mount =
        shooter != nullptr && shooter->GetRef() != nullptr ? shooter->GetRef()->GetHeldItemCharacter() : nullptr;
    const CCharacterStatus* status = mount != nullptr ? mount->GetStatus() : nullptr;
    // The bullet belongs to the character the shooter holds, not to the shooter; without that
    // character and its status the shot is dropped. Past this check the character manager is known
    // to exist, so the lookups below do not test it again.
    if (status == nullptr)
        return;
    Matrix44 base;
    // A negative id asks for no node. A failed lookup puts base back to its default, so nothing
    // half-written reaches the position.
    if (shot.GetDummyId() >= 0 && !mount->GetNodeMatrix(shot.GetDummyId(), &base))
        base = Matrix44{};
    Matrix44 matrix = RotationZXY(status->rotation[0], status->rotation[1], status->rotation[2]);
    Vector4 at;
    // The homing bullet ignores the node: it starts at the fixed height over the target, moved
    // along x by the lead, and is dropped when the target has no status.
    if (shot.GetBulletId() == kHomingBullet) {
        CActor* target = characters->GetPlayerByNumber(shot.GetTarget());
        const CCharacterStatus* aim =
            target != nullptr && target->GetRef() != nullptr ? target->GetRef()->GetStatus() : nullptr;
        if (aim == nullptr)
            return;
        const float lead = g_raceProgress != nullptr ? g_raceProgress->GetShotLead() : 0.0f;
        at = Vector4{aim->position[0] + lead, kHomingHeight, aim->position[2], 1.0f};
    } else {
        CActor* target = characters->GetPlayerByNumber(shot.GetTarget());
        const bool targetMounted =
            target != nullptr && target->GetRef() != nullptr && target->GetRef()->GetHeldItemCharacter() != nullptr;
        // The turn applies only to a shot at another player who also has a held character; a shot
        // whose target is the shooter keeps the mount's own rotation.
        if (shot.GetShooter() != shot.GetTarget() && targetMounted)
            matrix = Multiply(matrix, RotationY(shot.GetTurn()));
        const Vector4 offset = g_raceProgress != nullptr ? g_raceProgress->GetShotOffset() : Vector4{};
        at = Vector4{base.m[12] + offset.x, base.m[13] + offset.y, base.m[14] + offset.z, 1.0f};
    }
    matrix.m[12] = at.x;
    matrix.m[13] = at.y;
    matrix.m[14] = at.z;
    matrix.m[15] = 1.0f;
    FireBullet(GetBulletManager(), shot.GetBulletId(), 0, matrix, int32_t(mount->GetHandle()),
               int8_t(shot.GetBulletParameter()));
}

void CRaceNetEvents::OnRacerHit(int32_t playerNumber)
{
    CCharacterManager* characters = CCharacterManager::Get();
    CActor* actor = characters != nullptr && playerNumber >= 0 && playerNumber < 4
                        ? characters->GetPlayerByNumber(playerNumber)
                        : nullptr;
    CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
    CRacerResource* racer = ref != nullptr ? GetRacerResource(ref->GetStatus()) : nullptr;
    // Only the console that runs the racer knocks it; on the others it is remote or a copy and the
    // message does nothing.
    if (racer == nullptr || racer->IsRemote() || racer->HasFlags(kStatusNetworkCopy) ||
        !IsKnockMotion(ref->GetMotionId()))
        return;
    // When the racer refuses the flag its rider is left alone too, so a rider is not knocked here
    // without its racer.
    if (!racer->SetFlag100(true))
        return;
    CActorRef* mount = ref->GetHeldItemCharacter();
    CRacerResource* rider = mount != nullptr ? GetRacerResource(mount->GetStatus()) : nullptr;
    if (rider != nullptr && rider->HasFlags(kStatusRider))
        rider->SetFlag100(true);
}

void SendHostQuitRace()
{
    if (CNetMessageChannel* channel = NetGetPlayerChannel())
        channel->Send(nullptr, kMsgHostQuitRace, 0, nullptr);
}

void SendHostQuitBeforeRace()
{
    if (CNetMessageChannel* channel = NetGetPlayerChannel())
        channel->Send(nullptr, kMsgHostQuitBeforeRace, 0, nullptr);
}

void SendRacerHit(int32_t playerNumber)
{
    const uint8_t payload[4] = {uint8_t(playerNumber), 0, 0, 0};
    if (CNetMessageChannel* channel = NetGetPlayerChannel())
        channel->Send(nullptr, kMsgRacerHit, sizeof payload, payload);
}

bool RaceReceivePlayerMessage(int32_t type, const uint8_t* data, uint32_t size)
{
    CRaceProgress* progress = g_raceProgress;
    CRaceNetEvents* events = g_raceNetEvents;
    const bool two = data != nullptr && size >= 2;
    CRaceItemManager* items = g_raceItemManager;
    switch (type) {
    case 2:
    case 3:
    case 4:
    case 5:
        // The item handlers check the payload size themselves, so these types count as taken once
        // the manager exists.
        if (items == nullptr)
            return false;
        if (type == 2)
            items->OnGiveMessage(data, size);
        else if (type == 3)
            items->OnPickupRequest(data, size);
        else if (type == 4)
            items->OnPickupDone(data, size);
        else
            items->OnItemUsed(data, size);
        return true;
    case kMsgShot:
        return events != nullptr && events->OnShot(data, size);
    case kMsgHostQuitRace:
        if (events != nullptr)
            events->OnHostQuitRace();
        return events != nullptr;
    case kMsgHostQuitBeforeRace:
        if (events != nullptr)
            events->OnHostQuitBeforeRace();
        return events != nullptr;
    case kMsgRacerHit:
        if (events == nullptr || data == nullptr || size < 1)
            return false;
        events->OnRacerHit(data[0]);
        return true;
    case 7:
    case 8:
    case 9:
    case 10:
        if (progress == nullptr)
            return false;
        if (type == 7)
            progress->OnSetReady();
        else if (type == 8)
            progress->OnStartSignal();
        else if (type == 9)
            progress->OnNextSetReady();
        else
            progress->OnNextSetSignal();
        return true;
    case 11:
    case 12:
    case 16:
        if (progress == nullptr || !two)
            return false;
        // The first byte is read as signed only for a rank: 255 becomes -1, which OnFinishRank
        // refuses. For type 16 it is an on or off value, and CheckGoalLine sends 0 after hiding a
        // racer. The second byte is the player number in all three.
        if (type == 11)
            progress->OnFinishClaim(data[1]);
        else if (type == 12)
            progress->OnFinishRank(int8_t(data[0]), data[1]);
        else
            progress->OnRacerEffects(data[0] != 0, data[1]);
        return true;
    default:
        return false;
    }
}

bool RaceReceiveChannel500Message(int32_t type, const uint8_t*, uint32_t)
{
    // Nothing is read from the payload; true only says the type is known and the race events
    // exist.
    return type == 1 && g_raceNetEvents != nullptr;
}
