/*
 * Moves a hit shape through a race and answers what it touches, either as a strike that follows
 * its owner or as a trap tied to a map object. Start sets the kind and owner; Update then places
 * the shape, runs the contact test and advances the trap. AcceptsContact filters shapes, and
 * ApplyHit counts a touch and passes it to OnContact, which lets only pigs through. A trap goes
 * from start to armed, triggered by a touch, striking, and back to armed.
 */
#include "chr/parts/RaceHitObject.h"

#include "app/handle/HandleTable.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/manager/CharacterManager.h"
#include "world/HitWorld.h"
#include "world/MapObject.h"
#include "world/ObjectManager.h"

#include <cmath>

namespace {

constexpr uint32_t kCharacterHandleKind = 2;

CActor* FindActor(int32_t handle)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    return manager != nullptr ? manager->Resolve(EntityHandle(handle)) : nullptr;
}

CMapObject* FindObject(int32_t id) { return g_objectManager != nullptr ? g_objectManager->FindById(id) : nullptr; }

}  // namespace

CRaceHitObject::CRaceHitObject()
{
    m_shape.group = 9;
    m_shape.enableMask = -1;
    m_shape.collideMask = -1;
}

CRaceHitObject::~CRaceHitObject() { m_contacts = 0; }

bool CRaceHitObject::Start(int32_t owner, int32_t kind, const Vector4& position)
{
    // Refused before anything is written, so a running object keeps its owner and kind.
    if (kind == kNone)
        return false;
    m_radius = kRadius;
    if (kind == kTrap)
        m_trapState = kTrapStart;
    // Both ends are the same point, so the segment has no length until MoveTo sweeps it.
    m_shape.SetSegment(position, position, 0, kRadius);
    m_shape.group = kShapeClass;
    m_shape.collideMask = kShapeMask;
    m_shape.ownerId = owner;
    m_owner = owner;
    m_kind = kind;
    m_active = 1;
    return true;
}

void CRaceHitObject::MoveTo(const Vector4& position)
{
    m_shape.Sweep(Vector4{position.x, position.y + m_heightOffset, position.z, 1.0f});
}

bool CRaceHitObject::AcceptsContact(const CHitShape* shape) const
{
    if (m_kind == kNone || shape == nullptr || shape->ownerId == m_owner)
        return false;
    // The top byte of an owner id is its handle kind: 0x02000005 >> 24 gives 2, a character. Map
    // objects and other owners are turned away.
    return HitGroupsCollide(m_shape, *shape) && (uint32_t(shape->ownerId) >> 24) == kCharacterHandleKind;
}

void CRaceHitObject::Update(float dt)
{
    if (m_active == 0)
        return;
    if (m_kind == kRacerStrike) {
        m_hitEnabled = 1;
        if (const CActor* owner = FindActor(m_owner)) {
            if (const CCharacterStatus* status = owner->GetRef()->GetStatus())
                MoveTo(Vector4{status->position[0], status->position[1], status->position[2], 1.0f});
        }
    }
    // This frame's touches: the racers' bodies of the race's world.
    m_contacts = 0;
    // ApplyHit only adds to the contact count, so it has to be cleared before this test. The trap
    // step follows the test and sees a trigger from the same frame.
    if (m_hitEnabled != 0 && g_hitWorld != nullptr)
        g_hitWorld->TestAreaRace(&m_shape, this);
    if (m_kind == kTrap)
        UpdateTrap(dt);
}

bool CRaceHitObject::PlayTrapMotion(int32_t motion)
{
    CMapObject* object = FindObject(m_owner);
    if (object == nullptr)
        return false;
    object->PlayMotion(motion, false);
    return true;
}

bool CRaceHitObject::HasTrapObjects() const { return g_objectManager != nullptr; }

bool CRaceHitObject::HasTrapObject() const { return FindObject(m_owner) != nullptr; }

// A missing object counts as finished, so a striking trap can still return to armed. The triggered
// state therefore asks HasTrapObject first, or it would strike without an object.
bool CRaceHitObject::IsTrapMotionFinished() const
{
    const CMapObject* object = FindObject(m_owner);
    return object == nullptr || object->IsMotionFinished();
}

void CRaceHitObject::UpdateTrap(float dt)
{
    if (!HasTrapObjects())
        return;
    switch (m_trapState) {
    // Stays in this state and tries again each Update until the map object can be found.
    case kTrapStart:
        if (PlayTrapMotion(kStartMotion))
            m_trapState = kTrapArmed;
        break;
    case kTrapTriggered:
        if (HasTrapObject() && IsTrapMotionFinished()) {
            PlayTrapMotion(kStartMotion);
            m_trapTimer = 0.0f;
            m_trapState = kTrapStriking;
        }
        break;
    case kTrapStriking:
        // Both conditions must hold: the time has run out and the motion has ended. The frame that
        // reaches kStrikeTime only adds its dt, so the trap is armed again on a later Update at
        // the earliest.
        if (m_trapTimer < kStrikeTime) {
            m_trapTimer += dt;
        } else if (IsTrapMotionFinished()) {
            m_trapState = kTrapArmed;
            m_trapTimer = 0.0f;
        }
        break;
    default:
        break;
    }
}

void CRaceHitObject::ApplyHit(CHitShape& shape)
{
    // The direction from this object to the touched shape, flat.
    RaceContact contact;
    if (shape.GetKind() == kHitKindCapsule) {
        const CHitCapsule& other = static_cast<const CHitCapsule&>(shape);
        // Points away from this object and is not normalized: x 5 touched from x 2 gives 3.
        contact.direction[0] = other.pointA.x - m_shape.pointA.x;
        contact.direction[2] = other.pointA.z - m_shape.pointA.z;
    }
    ++m_contacts;
    OnContact(shape, contact);
}

void CRaceHitObject::OnContact(const CHitShape& shape, const RaceContact& value)
{
    CActor* touched = FindActor(shape.ownerId);
    CActorRef* ref = touched != nullptr ? touched->GetRef() : nullptr;
    const CRacerResource* pig = ref != nullptr ? GetRacerResource(ref->GetStatus()) : nullptr;
    if (pig == nullptr || !pig->HasFlags(kStatusPig))
        return;
    if (m_kind == kRacerStrike) {
        ref->RaceHandleTouch(FindActor(m_owner), value);
        if (CActor* owner = FindActor(m_owner))
            owner->GetRef()->NotifyRaceObjectOwner(this);
        return;
    }
    if (m_kind == kTrap)
        TouchTrap(*pig, *ref);
}

// What a touch does depends on the trap's state: while striking it marks the player and flags the
// pig and its rider, while armed it sets the trap off, and otherwise it does nothing.
void CRaceHitObject::TouchTrap(const CRacerResource& pig, CActorRef& ref)
{
    // Player numbers outside 0-3 (a racer not yet set up) mark nothing.
    const int32_t player = pig.GetPlayerNumber();
    const bool numbered = player >= 0 && player < 4;
    if (m_trapState == kTrapStriking) {
        if (numbered)
            m_struck[player] = player;
        // A remote racer's mark is kept, but its flags are not set here.
        if (pig.IsRemote())
            return;
        GetRacerResource(ref.GetStatus())->SetFlag400(true);
        CActorRef* rider = ref.GetHeldItemCharacter();
        CRacerResource* riderRecord = rider != nullptr ? GetRacerResource(rider->GetStatus()) : nullptr;
        if (riderRecord != nullptr && riderRecord->HasFlags(kStatusRider))
            riderRecord->SetFlag400(true);
        return;
    }
    if (m_trapState != kTrapArmed)
        return;
    const int32_t kind = ref.GetActionStateId();
    if (kind == 212 || kind == 218 || kind == 219)
        return;
    // A player the trap has already struck does not set it off again. A racer without a valid
    // number has no mark to look up and can.
    if (numbered && m_struck[player] != -1)
        return;
    // The state changes with the first touch, so a second pig in the same test does not restart
    // the motion.
    PlayTrapMotion(kTriggerMotion);
    m_trapState = kTrapTriggered;
}
