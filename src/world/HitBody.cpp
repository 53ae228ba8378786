/*
 * Turns a wanted foot position into the one a body can take, using capsules registered in a
 * collision world. Update chooses the path from the owner's status flags: a flat-ground path
 * without collision tests, MoveRacer in g_hitWorld, or MoveCharacter in g_mapHitWorld.
 * MoveCharacter applies gravity, then the push of other bodies, then the push of the map, and last
 * runs a small state machine that brings a pushed body back to where it stood. Init must come
 * first, as it sets the radius that separates foot and capsule centre and registers the capsules.
 * CObjectHitBody is a simpler body that takes only vertical push from the map.
 */
#include "world/HitBody.h"

#include "world/CollisionServices.h"
#include "resource/HitMath.h"
#include "world/HitShape.h"
#include "world/HitWorld.h"

namespace {

constexpr int32_t kMapPartGroupBit = 0x40;
constexpr float kFixedFrame = 1.0f / 30.0f;

// Both masks need the bit. SetCollisionDisabled(true) zeroes enableMask, so this fails and the
// moves that ask it stop.
bool CollidesWithMap(const CHitCapsule* capsule)
{
    return capsule != nullptr && ((capsule->enableMask & capsule->collideMask) & kMapPartGroupBit) != 0;
}

bool ProbeFlagSet()
{
    ICollisionCharacters* characters = GetCollisionCharacters();
    return characters != nullptr && characters->IsProbeFlagSet();
}

Vector4 Up(float height) { return HitVec(0.0f, height, 0.0f); }

// A result with its push cleared but its owners and surfaces kept.
void ClearPush(CHitResult* result) { result->SetPush(HitVec(0, 0, 0), HitVec(0, 1, 0)); }

}  // namespace

CHitBody::CHitBody(int32_t ownerId, IHitBodyOwner* bodyOwner, bool is3D, bool hasSecondary) : owner(bodyOwner)
{
    auto make = [is3D]() -> CHitCapsule* {
        if (is3D)
            return NewHitShape<CHitCapsule>();
        return NewHitShape<CHitCapsule2D>();
    };
    primary = make();
    if (primary != nullptr)
        primary->ownerId = ownerId;
    if (hasSecondary)
        secondary = make();
}

CHitBody::~CHitBody()
{
    // The shapes leave the world before they are released, so it keeps no pointer to a freed
    // shape. g_hitWorld only ever gets the primary capsule from Init.
    if (g_mapHitWorld != nullptr) {
        g_mapHitWorld->Remove(primary);
        g_mapHitWorld->Remove(secondary);
    } else if (g_hitWorld != nullptr) {
        g_hitWorld->Remove(primary);
    }
    ReleaseHitShape(primary);
    ReleaseHitShape(secondary);
}

uint16_t CHitBody::StatusFlags() const { return owner != nullptr ? owner->GetStatusFlags() : 0; }

bool CHitBody::IsSpecial() const { return (StatusFlags() & kStatusSpecialMask) != 0; }

// The first rule that applies decides: special members of a remote party have no gravity, a body
// without an owner has it, then a holder state of 0 or more (0 is off), then the script player's
// own setting. The default is on.
bool CHitBody::IsGravityOn() const
{
    if ((StatusFlags() & kStatusRemoteParty) != 0 && IsSpecial())
        return false;
    if (owner == nullptr)
        return true;
    int32_t holder = owner->GetGravityHolderState();
    if (holder >= 0)
        return holder != 0;
    if (owner->HasActionScriptPlayer())
        return owner->IsGravityEnabled();
    return true;
}

int32_t CHitBody::ActionId() const
{
    return owner != nullptr && owner->HasActionScriptPlayer() ? owner->GetCurrentActionId() : 0;
}

// Needs a primary capsule. MoveCharacter makes sure of it through CollidesWithMap before it or its
// helpers call this.
Vector4 CHitBody::Centre() const { return primary->pointA; }

void CHitBody::Init(const Vector4& foot, int32_t group, int32_t collideMask, int32_t group2, int32_t collideMask2,
                    float bodyRadius)
{
    if (primary == nullptr)
        return;
    radius = bodyRadius;
    // The centre lies one radius above the foot: foot y 0 with radius 0.5 gives 0.5.
    Vector4 centre = HitAdd(foot, Up(radius));
    primary->SetSegment(centre, centre, 0, radius);
    if (secondary != nullptr) {
        secondary->SetSegment(centre, centre, 0, radius);
        // With a secondary capsule, Attach, Detach and SetThrown return without doing anything.
        attachLocked = 1;
    }
    attached = 0;
    returnState = 0;
    // Holds the foot here and the centre after later writes. The return logic reads only x and z,
    // which are the same for both.
    position = HitVec(foot.x, foot.y, foot.z);
    returnTimer = returnTime = 0.0f;
    if (g_mapHitWorld != nullptr) {
        g_mapHitWorld->AddDynamic(primary, group, collideMask);
        if (secondary != nullptr)
            g_mapHitWorld->AddDynamic(secondary, group2, collideMask2);
    } else if (g_hitWorld != nullptr) {
        g_hitWorld->Add(primary, group, collideMask);
    }
}

// When MoveCharacter or MoveRacer returns false, *resolved has not been written, so the caller
// must keep its own position.
bool CHitBody::Update(const Vector4& wanted, const Vector4& gravity, Vector4* resolved, float dt)
{
    if (primary == nullptr)
        return false;
    if ((StatusFlags() & kStatusRosterCat) != 0) {
        float y = wanted.y;
        if (IsGravityOn()) {
            // Speed changes first and the new speed moves the body: from rest, gravity -10, scale
            // 1 and dt 0.1 give speed -1 and a drop of 0.1. The floor on this path is y = 0.
            verticalSpeed += gravity.y * dt * gravityScale;
            y += verticalSpeed * dt;
        } else {
            verticalSpeed = 0.0f;
        }
        if (y < 0.0f) {
            y = 0.0f;
            verticalSpeed = 0.0f;
        }
        *resolved = HitVec(wanted.x, y, wanted.z);
        primary->Sweep(HitAdd(*resolved, Up(radius)));
        // Reports whether the sweep left the two ends apart, that is, whether the centre moved.
        return primary->pointA.x != primary->pointB.x || primary->pointA.y != primary->pointB.y ||
               primary->pointA.z != primary->pointB.z;
    }
    if (IsSpecial())
        return MoveRacer(wanted, gravity, resolved, dt);
    return MoveCharacter(wanted, gravity, resolved, dt);
}

bool CHitBody::MoveCharacter(Vector4 wanted, const Vector4& gravity, Vector4* resolved, float dt)
{
    if (g_mapHitWorld == nullptr || !CollidesWithMap(primary))
        return false;
    const uint16_t status = StatusFlags();
    const bool local = (status & kStatusLocal) != 0;
    const Vector4 cur = Centre();
    bool forced = false;
    // A body that is not local is moved only for a reason: a pending SetPosition, a remote party
    // member, certain holdable or carried states, a link, an action or a tracked move. Without one
    // it stays where it is.
    if (!local) {
        bool update = pending != 0;
        if ((status & kStatusRemoteParty) != 0 && (status & kStatusRosterCat) == 0 && !IsSpecial())
            update = true;
        int32_t holdable = owner != nullptr ? owner->GetHoldableState() : -1;
        int32_t carried = owner != nullptr ? owner->GetCarriedState() : -1;
        // These states also set forced, so gravity acts even if the wanted position equals the
        // current one.
        if (holdable == 3 || holdable == 4 || carried == 4 || carried == 5) {
            forced = update = true;
        } else {
            int32_t action = ActionId();
            if ((owner != nullptr && owner->IsLinkActive()) || action == 1 || (action == 0 && attached != 0) ||
                (trackMoves != 0 && (wanted.x != cur.x || wanted.z != cur.z)))
                update = true;
        }
        if (!update) {
            if (ProbeFlagSet())
                ProbeGroundAttribute();
            return false;
        }
    }

    // wanted is a foot position, so the centre is brought down to the foot before the two are
    // compared.
    const Vector4 curFoot = HitSub(cur, Up(radius));
    bool moved = pending != 0;
    pending = 0;
    const bool hMoved = wanted.x != curFoot.x || wanted.z != curFoot.z;
    if (hMoved || wanted.y != curFoot.y)
        moved = true;
    if (hMoved && ActionId() == 1 && attached == 0)
        Attach();

    const bool gravityOn = IsGravityOn();
    // A body at rest gets no gravity, and any downward speed left over is dropped. An upward speed
    // is kept.
    if ((moved || forced) && gravityOn) {
        verticalSpeed += gravity.y * dt;
        wanted.y += verticalSpeed * dt;
    } else if (verticalSpeed < 0.0f) {
        verticalSpeed = 0.0f;
    }
    if (ProbeFlagSet()) {
        ProbeGroundAttribute();
        if (local && (!(moved || forced) || !gravityOn)) {
            // The speed is set, not added, so this small pull can't build up over frames. Gravity
            // -9 gives speed -0.3 and a drop of 0.01 each time.
            verticalSpeed = gravity.y * kFixedFrame;
            wanted.y += verticalSpeed * kFixedFrame;
        }
    }

    // r is the foot and c the centre. Each horizontal push is added to both to keep them one
    // radius apart.
    Vector4 r = HitVec(wanted.x, wanted.y, wanted.z);
    Vector4 c = HitAdd(r, Up(radius));
    CHitResult total;
    ReturnOffset back;
    if (secondary != nullptr) {
        if (!local || moved) {
            secondary->Sweep(c);
            CHitResult bodies;
            g_mapHitWorld->TestDynamic(secondary, &bodies);
            // The secondary capsule moves the character at half strength.
            Vector4 half = HitVec(bodies.push.x * 0.5f, 0.0f, bodies.push.z * 0.5f);
            c = HitAdd(c, half);
            r = HitAdd(r, half);
        }
    } else {
        // May change returnState, so it has to run before the state is tested below.
        back = ComputeReturnOffset(dt);
        if (back.hasOffset) {
            c = HitAdd(c, back.offset);
            r = HitAdd(r, back.offset);
        }
    }

    primary->Sweep(c);
    CHitResult bodies;
    g_mapHitWorld->TestDynamic(primary, &bodies);
    bool blocked = false;
    // A local body that did not move is not shoved by others.
    if (!local || moved) {
        Vector4 h = HitVec(bodies.push.x, 0.0f, bodies.push.z);
        if (returnState != 0) {
            // Taken before the cancelling below, so a push against the way home still counts as
            // blocking.
            blocked = !HitIsZero(h);
            float along = HitDot(back.dir, h);
            // A push against the way home is cancelled.
            if (back.hasDir && along < 0.0f)
                h = HitSub(h, HitScale(back.dir, along));
        }
        primary->SetStart(HitAdd(c, h));
        r = HitAdd(r, h);
    }
    // The body push is already in r; leaving it in the result would add it a second time through
    // total.push.
    ClearPush(&bodies);
    total.Merge(bodies);

    CHitResult map;
    // The map is tested after the body push, so it can correct a body that others have pushed into
    // it.
    g_mapHitWorld->TestShape(primary, &map);
    // An upward push means there is ground below, so the fall ends.
    if (map.push.y > 0.0f)
        verticalSpeed = 0.0f;
    total.Merge(map);
    r = HitAdd(r, total.push);
    primary->SetStart(HitAdd(r, Up(radius)));
    *resolved = r;
    TakeTouched(total, true);

    g_mapHitWorld->Relocate(primary);
    if (secondary != nullptr) {
        secondary->SetStart(primary->pointA);
        g_mapHitWorld->Relocate(secondary);
    }
    // Comes last because it stores Centre() as the place to return to, which must be the resolved
    // one.
    UpdateReturnState(hMoved, blocked, dt);
    return true;
}

void CHitBody::TakeTouched(const CHitResult& total, bool withGround)
{
    touchedId = -1;
    // The first id of kind 3 or 1 wins, the kind being the top byte: 0x03000005 has kind 3. With
    // none, touchedId stays -1.
    for (int32_t i = 0; i < total.idCount; ++i) {
        uint32_t kind = static_cast<uint32_t>(total.ids[i]) >> 24;
        if (kind == 3 || kind == 1) {
            touchedId = total.ids[i];
            break;
        }
    }
    if (!withGround)
        return;
    // The last attribute below 50 wins. Without one, the previous ground attribute is kept.
    for (int32_t i = 0; i < total.pairCount; ++i)
        if (total.pairs[i].attribute < 50)
            groundAttribute = total.pairs[i].attribute;
}

bool CHitBody::MoveRacer(Vector4 wanted, const Vector4& gravity, Vector4* resolved, float dt)
{
    if (g_hitWorld == nullptr || primary == nullptr)
        return false;
    if ((owner != nullptr && owner->GetHoldableState() == 2) || (StatusFlags() & kStatusNoRace) != 0 ||
        (primary->enableMask & kMapPartGroupBit) == 0 || (primary->collideMask & kMapPartGroupBit) == 0)
        return false;
    if (IsGravityOn()) {
        verticalSpeed += gravity.y * dt;
        wanted.y += verticalSpeed * dt;
    } else if (verticalSpeed < 0.0f) {
        verticalSpeed = 0.0f;
    }
    Vector4 r = HitVec(wanted.x, wanted.y, wanted.z);
    Vector4 c = HitAdd(r, Up(radius));
    primary->Sweep(c);
    CHitResult bodies;
    // Only bodies are tested here and only their horizontal push is used, so the height comes from
    // wanted and gravity alone.
    g_hitWorld->TestBodies(primary, &bodies);
    Vector4 h = HitVec(bodies.push.x, 0.0f, bodies.push.z);
    primary->SetStart(HitAdd(c, h));
    r = HitAdd(r, h);
    ClearPush(&bodies);
    CHitResult total;
    total.Merge(bodies);
    primary->SetStart(HitAdd(r, Up(radius)));
    *resolved = r;
    // No map test has run, so the ground attribute is left as it was.
    TakeTouched(total, false);
    return true;
}

void CHitBody::ResetMotion()
{
    // State 0 is not final for an attached body: the next ComputeReturnOffset moves it to state 1.
    verticalSpeed = 0.0f;
    returnState = 0;
    returnTimer = 0.0f;
    returnTime = 0.0f;
}

void CHitBody::SetThrown(bool on)
{
    if ((thrown != 0) == on || attachLocked != 0)
        return;
    thrown = on ? 1 : 0;
    if (owner != nullptr)
        owner->OnThrownMarkChanged(on);
    ResetMotion();
}

void CHitBody::SetPosition(const Vector4& foot)
{
    Vector4 centre = HitAdd(foot, Up(radius));
    // Both ends go to the new centre, so the jump is not swept across the space between. The
    // pending mark then makes the next MoveCharacter run and count as moved.
    for (CHitCapsule* capsule : {primary, secondary}) {
        if (capsule == nullptr)
            continue;
        capsule->SetStart(centre);
        capsule->SetEnd(centre);
        capsule->SetMoved(true);
        if (g_mapHitWorld != nullptr)
            g_mapHitWorld->Relocate(capsule);
    }
    pending = 1;
}

int32_t CHitBody::SetCollisionDisabled(bool disable)
{
    for (CHitCapsule* capsule : {primary, secondary})
        if (capsule != nullptr)
            capsule->enableMask = disable ? 0 : -1;
    // MoveCharacter and MoveRacer do nothing while collision is disabled, so the capsules are
    // first put back at the owner's position.
    if (!disable && owner != nullptr)
        SetPosition(owner->GetStatusPosition());
    return 0;
}

void CHitBody::SetGroup(int32_t group, int32_t collideMask)
{
    if (primary == nullptr)
        return;
    // enableMask is left alone, so a disabled body stays disabled.
    primary->group = group;
    primary->collideMask = collideMask;
}

void CHitBody::Attach()
{
    if (attached != 0 || attachLocked != 0)
        return;
    // Set before the owner is told, so an Attach call made from that callback returns at once.
    attached = 1;
    if (owner != nullptr)
        owner->OnHitBodyAttach(true);
    SyncPosition();
}

// Hands back what the owner returns. Null means there was nothing to detach, no owner, or no
// record.
void* CHitBody::Detach()
{
    if (attached == 0 || attachLocked != 0)
        return nullptr;
    attached = 0;
    void* record = owner != nullptr ? owner->OnHitBodyAttach(false) : nullptr;
    SyncPosition();
    return record;
}

void CHitBody::SyncPosition()
{
    // State 1 makes the current centre the place to return to; state 0 turns the return logic off.
    returnState = attached != 0 ? 1 : 0;
    if (primary != nullptr)
        position = primary->pointA;
}

void CHitBody::ProbeGroundAttribute()
{
    if (owner == nullptr || g_mapHitWorld == nullptr)
        return;
    uint16_t status = StatusFlags();
    if ((status & kStatusRosterCat) != 0 || IsSpecial())
        return;
    Vector4 at = owner->GetStatusPosition();
    // A temporary capsule from one radius below the status position to one above it. It is never
    // added to the world, and its push is ignored: only the surface attributes are read.
    CHitCapsule probe;
    probe.SetSegment(HitSub(at, Up(radius)), HitAdd(at, Up(radius)), 0, radius);
    probe.group = 0;
    probe.collideMask = 0x467;
    CHitResult result;
    g_mapHitWorld->TestShape(&probe, &result);
    for (int32_t i = 0; i < result.pairCount; ++i)
        if (result.pairs[i].attribute < 50)
            groundAttribute = result.pairs[i].attribute;
}

// Gives the horizontal step towards the stored position for this frame. State 2 nudges a pushed
// body, state 3 carries it home over a set time, and state 0 starts following once the body is
// attached.
CHitBody::ReturnOffset CHitBody::ComputeReturnOffset(float dt)
{
    ReturnOffset out;
    Vector4 centre = Centre();
    Vector4 v = HitVec(position.x - centre.x, 0.0f, position.z - centre.z);
    float l = HitLength(v);
    float step = kPushBackSpeed * dt;
    switch (returnState) {
    case 2:
        // Both branches give an offset of length step * step, so a step of 0.1 moves 0.01. Very
        // close to home no direction is given, so MoveCharacter cancels no push.
        if (l > kMinReturnDirDistance) {
            out.dir = HitScale(v, 1.0f / l);
            out.offset = HitScale(out.dir, step * step);
            out.hasDir = out.hasOffset = true;
        } else if (l > 0.0f) {
            out.offset = HitScale(v, step * step / l);
            out.hasOffset = true;
        }
        break;
    case 3:
        // Past this test returnTimer is below returnTime, so the divisions below never meet a zero
        // time and 1 - f stays above 0.
        if (l < 0.001f || returnTime - returnTimer <= 0.0f) {
            returnState = 1;
            position = centre;
        } else {
            out.hasOffset = true;
            float f = (returnTimer / returnTime) * (returnTimer / returnTime);
            returnTimer += dt;
            float g = (returnTimer / returnTime) * (returnTimer / returnTime);
            // Progress is the square of the elapsed share, and v is only the distance still left.
            // With returnTime 1, timer 0.5 and dt 0.1, f is 0.25 and g is 0.36, so the step is
            // 0.11 / 0.75, about 15% of v. At the end all of v is taken.
            out.offset = g < 1.0f ? HitScale(v, (g - f) / (1.0f - f)) : v;
        }
        break;
    case 0:
        if (attached != 0) {
            returnState = 1;
            position = centre;
            returnTimer = 0.0f;
        }
        break;
    default:
        break;
    }
    return out;
}

void CHitBody::UpdateReturnState(bool hMoved, bool blocked, float dt)
{
    switch (returnState) {
    case 1:
        // While the body is free, position follows it. The first push stops that, so position
        // keeps the last undisturbed centre as home.
        if (blocked) {
            returnState = 2;
            returnTimer = 0.0f;
        } else {
            position = Centre();
        }
        break;
    case 2:
        // Moving by its own will gives up the old home and starts following again.
        if (hMoved) {
            returnState = 1;
            position = Centre();
        } else if (blocked) {
            // Every push restarts the wait, so the return starts only after kSettleTime without
            // one.
            returnTimer = 0.0f;
        } else {
            returnTimer += dt;
            if (returnTimer >= kSettleTime) {
                returnState = 3;
                returnTimer = 0.0f;
                Vector4 centre = Centre();
                float distance = HitLength(HitVec(position.x - centre.x, 0.0f, position.z - centre.z));
                // Time for the distance at kReturnSpeed, capped at kMaxReturnTime. A distance of
                // zero gets kMinReturnTime.
                returnTime = distance / kReturnSpeed;
                if (returnTime >= kMaxReturnTime)
                    returnTime = kMaxReturnTime;
                else if (returnTime <= 0.0f)
                    returnTime = kMinReturnTime;
            }
        }
        break;
    case 3:
        if (hMoved) {
            returnState = 1;
            position = Centre();
        } else if (blocked) {
            // A push on the way back returns to waiting and keeps the same home.
            returnState = 2;
            returnTimer = 0.0f;
        }
        break;
    default:
        break;
    }
}

CObjectHitBody::~CObjectHitBody() { ReleaseHitShape(shape); }

int32_t CObjectHitBody::Init(const Vector4& position, int32_t group, int32_t collideMask, float bodyHeight,
                             float bodyRadius)
{
    // Drops an earlier shape first, so Init can be called again on the same object.
    Remove();
    verticalSpeed = 0.0f;
    height = bodyHeight;
    shape = NewHitShape<CHitCapsule>();
    if (shape == nullptr)
        return 1;
    // The centre is raised by height here, not by the radius as in CHitBody.
    Vector4 c = HitAdd(position, Up(height));
    shape->SetSegment(c, c, 0, bodyRadius);
    if (g_mapHitWorld != nullptr)
        g_mapHitWorld->AddDynamic(shape, group, collideMask);
    return 1;
}

int32_t CObjectHitBody::Remove()
{
    if (shape != nullptr && g_mapHitWorld != nullptr)
        g_mapHitWorld->Remove(shape);
    ReleaseHitShape(shape);
    // Cleared so that a later Remove or the destructor doesn't release the same shape twice.
    shape = nullptr;
    return 1;
}

void CObjectHitBody::SetPosition(const Vector4& position)
{
    if (shape == nullptr)
        return;
    Vector4 c = HitAdd(position, Up(height));
    shape->SetStart(c);
    shape->SetEnd(c);
    shape->SetMoved(true);
    if (g_mapHitWorld != nullptr)
        g_mapHitWorld->Relocate(shape);
}

void CObjectHitBody::SetCollisionDisabled(bool disable)
{
    // A zero mask makes Move return false and leave *resolved unwritten.
    if (shape != nullptr)
        shape->enableMask = disable ? 0 : -1;
}

bool CObjectHitBody::Move(Vector4 position, const Vector4& gravity, Vector4* resolved, float dt)
{
    if (g_mapHitWorld == nullptr || !CollidesWithMap(shape))
        return false;
    verticalSpeed += gravity.y * dt;
    position.y += verticalSpeed;
    shape->Sweep(HitAdd(position, Up(height)));
    CHitResult map;
    g_mapHitWorld->TestShape(shape, &map);
    if (map.push.y > 0.0f)
        verticalSpeed = 0.0f;
    // Only the vertical part is kept, so walls don't shift the object sideways: a push of (0.2,
    // 0.05, 0) becomes (0, 0.05, 0).
    map.SetPush(HitVec(0.0f, map.push.y, 0.0f), HitVec(0, -1, 0));
    CHitResult total;
    total.Merge(map);
    *resolved = HitAdd(position, total.push);
    return true;
}
