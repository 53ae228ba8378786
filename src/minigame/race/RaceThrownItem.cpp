/*
 * Moves one race item along the course and settles which pig gets it. Init takes the spawn request
 * and starts the effect, Update flies the item and offers its shape to the hit world, and touches
 * come back through CanHit and ApplyHit to AcceptsHit and OnHit. Without a session, or on the
 * owner's console, OnHit gives the item at once; elsewhere it sends a request and leaves the item
 * in place. A successful pickup ends in Deactivate, which also stops the effect. The effect has to
 * follow the shape, so positions change through MoveTo.
 */
#include "minigame/race/RaceThrownItem.h"

#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/RacerResource.h"
#include "chr/manager/CharacterManager.h"
#include "minigame/race/RaceItemManager.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"
#include "sfx/SfxManager.h"
#include "world/HitWorld.h"

#include <cmath>

namespace {

constexpr uint32_t kCharacterHandleKind = 2;

CActor* FindCharacter(int32_t handle)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    return manager != nullptr ? manager->Resolve(EntityHandle(handle)) : nullptr;
}

// Riders give null here: an item is taken by the pig, and GiveTo passes the kind on to its rider.
CRacerResource* PlayerRacerOf(CActor* actor)
{
    CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
    CRacerResource* racer = ref != nullptr ? GetRacerResource(ref->GetStatus()) : nullptr;
    return racer != nullptr && racer->HasFlags(kStatusPig) ? racer : nullptr;
}

Matrix44 At(const Vector4& position)
{
    Matrix44 m;
    m(3, 0) = position.x;
    m(3, 1) = position.y;
    m(3, 2) = position.z;
    return m;
}

}  // namespace

CThrownRaceItem::CThrownRaceItem() { m_shape.group = 9; }

CThrownRaceItem::~CThrownRaceItem() { StopEffect(); }

int32_t CThrownRaceItem::EffectIdOf(int32_t kind)
{
    switch (kind) {
    case 5:
        return 7290;
    case 6:
        return 7310;
    case 7:
        return 7020;
    case 8:
        return 7400;
    case 15:
        return 7000;
    case 16:
        return 7010;
    case 17:
        return 7030;
    case 18:
        return 7410;
    case 19:
        return 7420;
    default:
        return 0;
    }
}

// Leaves m_visible alone, so a new item flies but is not tested for touches until SetVisible turns
// it on.
int32_t CThrownRaceItem::Init(const RaceItemSpawn& request)
{
    m_active = 1;
    m_kind = request.kind;
    m_mode = request.mode;
    m_start = request.start;
    m_target = request.target;
    m_owner = request.owner;
    m_serial = request.serial;
    if (m_mode == 1) {
        m_flight = kFlying;
        m_direction = {m_target.x - m_start.x, m_target.y - m_start.y, m_target.z - m_start.z, 0};
        const float squared =
            m_direction.x * m_direction.x + m_direction.y * m_direction.y + m_direction.z * m_direction.z;
        // Under 0.3 units (0.09 squared) there is no flight, which also keeps the division below
        // from a zero length.
        if (squared < kLandedSquared) {
            m_flight = kLanded;
        } else {
            // From (0, 0, 0) to (3, 0, 4) the length is 5 and the direction (0.6, 0, 0.8), so an
            // update moves 0.15 in x and 0.2 in z.
            const float length = std::sqrt(squared);
            m_direction = {m_direction.x / length, m_direction.y / length, m_direction.z / length, 0};
        }
    }
    const Vector4 at{m_start.x, m_radius, m_start.z, 1.0f};
    m_shape.SetSegment(at, at, 0, m_radius);
    m_shape.group = kShapeType;
    m_shape.collideMask = kAcceptedTypes;
    if (CSfxManager* sfx = GetSfxManager())
        m_effect = sfx->SpawnAtMatrixFlagged(EffectIdOf(m_kind), At(at));
    return 1;
}

void CThrownRaceItem::MoveTo(const Vector4& position)
{
    m_shape.SetStart(position);
    m_shape.SetEnd(position);
    m_shape.SetMoved(true);
    CSfxManager* sfx = GetSfxManager();
    if (sfx == nullptr || m_effect == kSfxHandleEmpty)
        return;
    CSfxHandle handle(kSfxHandleEmpty, nullptr);
    sfx->BindHandle(&handle, m_effect);
    if (handle.Lock()) {
        handle.SetPosition(position.x, position.y, position.z);
        handle.Unlock();
    }
}

void CThrownRaceItem::Update(float)
{
    if (m_active == 0)
        return;
    if (m_flight == kFlying) {
        const Vector4& at = GetPosition();
        const float dx = m_target.x - at.x, dz = m_target.z - at.z;
        // The 0.25 step is shorter than the 0.3 landing radius, so the item can't skip over its
        // target; once inside, it snaps onto it.
        if (dx * dx + dz * dz < kLandedSquared) {
            m_flight = kLanded;
            MoveTo(Vector4{m_target.x, m_radius, m_target.z, 1.0f});
        } else {
            MoveTo(Vector4{at.x + m_direction.x * kStep, at.y, at.z + m_direction.z * kStep, 1.0f});
        }
    }
    if (m_visible != 0 && g_hitWorld != nullptr)
        g_hitWorld->TestAreaRace(&m_shape, this);
}

bool CThrownRaceItem::AcceptsHit(const CHitShape& other) const
{
    // The range test comes first since a shift by a count outside 0 to 31 is undefined. Mask
    // 0x101b lets through groups 0, 1, 3, 4 and 12.
    if (other.group < 0 || other.group > 31 || ((kAcceptedTypes >> other.group) & 1) == 0 ||
        !HitGroupsCollide(m_shape, other))
        return false;
    if ((uint32_t(other.ownerId) >> 24) != kCharacterHandleKind)
        return false;
    return PlayerRacerOf(FindCharacter(other.ownerId)) != nullptr;
}

bool CThrownRaceItem::GiveTo(CRacerResource* racer, CActorRef* ref, int32_t kind)
{
    // A racer holding an item takes no other.
    if (racer == nullptr || racer->itemType != 0 || !racer->SetItem(kind, true))
        return false;
    CActorRef* mount = ref != nullptr ? ref->GetHeldItemCharacter() : nullptr;
    CRacerResource* mounted = mount != nullptr ? GetRacerResource(mount->GetStatus()) : nullptr;
    if (mounted != nullptr && mounted->HasFlags(kStatusRider) && mounted->itemType == 0)
        mounted->SetItem(kind, false);
    return true;
}

void CThrownRaceItem::StopEffect()
{
    if (m_effect != kSfxHandleEmpty) {
        if (CSfxManager* sfx = GetSfxManager())
            sfx->Stop(m_effect);
    }
    // Cleared even without a manager, so a second call, as from the destructor after Deactivate,
    // does nothing.
    m_effect = kSfxHandleEmpty;
}

void CThrownRaceItem::Deactivate()
{
    m_active = 0;
    m_visible = 0;
    StopEffect();
}

void CThrownRaceItem::OnHit(const CHitShape& other)
{
    if (m_active == 0)
        return;
    CActor* actor = FindCharacter(other.ownerId);
    CRacerResource* racer = PlayerRacerOf(actor);
    if (racer == nullptr || !actor->GetRef()->IsActive())
        return;
    const bool session = IsMultiplayerActive();
    const uint8_t message[2] = {m_serial, uint8_t(racer->GetPlayerNumber())};
    // In a session the owner's console decides at once for its non-remote racers alone; a remote
    // racer's touch is left to that racer's console, which sends a request.
    if (!session || (RaceLocalMemberNumber() == m_owner && !racer->IsRemote())) {
        if (!GiveTo(racer, actor->GetRef(), m_kind))
            return;
        Deactivate();
        if (session)
            RacePlayerSend(-1, kPickupDone, message, sizeof(message));
        return;
    }
    if (racer->IsRemote() || m_requested != 0)
        return;
    if (NetGetMemberBySlot(m_owner) != nullptr)
        RacePlayerSend(m_owner, kPickupRequest, message, sizeof(message));
    // One request per item: further touches stop at the test above while the owner decides.
    m_requested = 1;
}

// Checks neither owner nor session and sends nothing, so the caller must have settled who gets the
// item before calling.
bool CThrownRaceItem::PickUp(int32_t playerNumber)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    CActor* actor = manager != nullptr ? manager->GetPlayerByNumber(playerNumber) : nullptr;
    CRacerResource* racer = PlayerRacerOf(actor);
    if (racer == nullptr || !GiveTo(racer, actor->GetRef(), m_kind))
        return false;
    Deactivate();
    return true;
}
