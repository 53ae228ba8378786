/*
 * Times the emissions of child elements and places each child made. Update and UpdatePreroll lead
 * through Step, which runs the countdown and the view gate, to Fire, which calls the kind's Emit
 * and applies the limit. Emit builds the children, asks Place for a position, rotation and
 * direction for each, and sets the next countdown. BuildChildren calls Fire directly, so the start
 * emission waits for neither countdown nor view.
 */
#include "sfx/elements/SfxEmitter.h"

#include "foundation/util/RandomGenerator.h"

#include <cmath>

namespace {

enum : uint32_t {
    kAttach = 20,
    kEndWithParent = 21,
    kLimit = 22,
    kOffset = 24,
    kOffsetSpans = 36,
    kAngles = 48,
    kAngleSpans = 60,
    kVisibility = 72,
    kAgeLoop = 73,
    kStayAlive = 76,
    kDirectionMode = 77,
    kRotationMode = 78,
    kPositionMode = 79,
    kCountTrack = 80,
    kIntervalTrack = 96,
    kShapeTrack = 112,
    kFactorTrack = 128,
};

constexpr float kTwoPi = 6.2831853f;
constexpr float kHalfRadiansPerDegree = 0.017453292f * 0.5f;
const Vector4 kForward{0, 0, 1, 0};

float RandomIn(float lo, float hi) { return GetRandomGenerator(kRandomEffects).NextFloatInRange(lo, hi); }

}  // namespace

bool CSfxEmitter::Init(const SfxSpawnContext& context)
{
    const SfxRecord& r = GetRecord();
    ApplyLifeAndDelay();
    m_emissions = 0;
    m_countdown = 0;
    // The age loop is switched on here; CSfxChildEmitter::Init later replaces the period but keeps
    // this choice.
    if (r.U8(kAgeLoop) != 0)
        SetLoop(GetLoopPeriod(), true);
    float o[3];
    for (uint32_t axis = 0; axis < 3; ++axis) {
        const float span = r.F32(kOffsetSpans + 4 * axis);
        // The span is centred on the base: base 5 with span 2 draws from 4 to 6. The effect's
        // scale is applied afterwards, to the offset but not to the spawn position.
        o[axis] = r.F32(kOffset + 4 * axis) + RandomIn(-span * 0.5f, span * 0.5f);
    }
    const float scale = GetContext()->scale;
    const Vector4& p = context.position;
    const Vector4 q = DrawAngles(kAngles, kAngleSpans);
    PlaceFromContext(Vector4{p.x + o[0] * scale, p.y + o[1] * scale, p.z + o[2] * scale, 1.0f}, q, r.U8(kAttach) == 1,
                     r.U8(kEndWithParent) == 1);
    m_finished = 0;
    // An emitter that needs the view starts with the gate set. The start emission does not clear
    // it, so the countdown then stands still until the element is first in view.
    m_waitGate = r.U8(kVisibility) != 0 ? 1 : 0;
    return true;
}

void CSfxEmitter::Update(float step)
{
    if (GetRecord().GetFirstChild() == -1) {
        End(kEndExpired);
        return;
    }
    // Returning before Step freezes the countdown. Once an emission has cleared the gate, the
    // countdown also runs out of view, and Step checks the view when it ends.
    if (m_waitGate != 0 && IsOutOfView())
        return;
    Step(false, step);
}

void CSfxEmitter::UpdatePreroll(float step)
{
    if (GetRecord().GetFirstChild() == -1) {
        End(kEndExpired);
        return;
    }
    Step(true, step);
}

void CSfxEmitter::Step(bool forced, float step)
{
    if ((GetContext()->flags & kSfxFlagSoftStop) != 0 || m_finished != 0)
        return;
    m_countdown -= step;
    if (m_countdown > 0.0f)
        return;
    // A set gate needs no second view test: Update gets here with it set just when the element is
    // in view, and the preroll is forced.
    if (forced || GetRecord().U8(kVisibility) == 0 || m_waitGate != 0 || !IsOutOfView()) {
        Fire();
        m_waitGate = 0;
    } else {
        // The countdown stays run out: the emission comes on the first frame
        // in view.
        m_waitGate = 1;
    }
}

void CSfxEmitter::BuildChildren() { Fire(); }

void CSfxEmitter::Fire()
{
    // Emit is skipped, so no new countdown is set. It stays run out, and after enabling, the next
    // step that passes the gate fires once, without making up for missed emissions.
    if (m_enabled == 0)
        return;
    Emit();
    ++m_emissions;
    const int16_t limit = GetRecord().S16(kLimit);
    // Tested after the emission, so limit 3 stops at the third and limit 0 still lets one through.
    // With the stay-alive byte set, m_finished blocks Step while the element itself lives on.
    if (limit >= 0 && m_emissions >= limit) {
        if (GetRecord().U8(kStayAlive) != 0)
            m_finished = 1;
        else
            End(kEndExpired);
    }
}

bool CSfxEmitter::HandleMessage(int32_t message)
{
    if (message == kMessageEnable) {
        m_enabled = 1;
        return true;
    }
    if (message == kMessageDisable) {
        m_enabled = 0;
        return true;
    }
    return false;
}

bool CSfxChildEmitter::Init(const SfxSpawnContext& context)
{
    const bool placed = CSfxEmitter::Init(context);
    SetLoop(GetRecord().Track(kCountTrack).GetLastTime(), IsLoopEnabled());
    return placed;
}

void CSfxChildEmitter::Emit()
{
    const float age = GetAge();
    if (age < 0.0f)
        return;
    const SfxRecord& r = GetRecord();
    // The tracks are read once per emission, so its children share one count, shape and factor and
    // differ by what Place draws.
    const float count = r.Track(kCountTrack).Evaluate(age);
    const float interval = r.Track(kIntervalTrack).Evaluate(age);
    const float shape = r.Track(kShapeTrack).Evaluate(age) * (ScalesShape() ? GetContext()->scale : 1.0f);
    const float factor = r.Track(kFactorTrack).Evaluate(age);
    for (SfxRecord child = RecordAt(r.GetFirstChild()); child.IsValid(); child = RecordAt(child.GetNextSibling())) {
        const int32_t own = child.GetOwnIndex();
        for (int32_t i = 0; static_cast<float>(i) < count && i < kMaxPerRecord; ++i) {
            // A kind the factory does not make, or an effect that holds no
            // more: the next record.
            CSfxElement* element = MakeElement(own);
            if (element == nullptr)
                break;
            // The child is linked at the front of the list before it is attached and started.
            element->SetNextSibling(GetFirstChild());
            SetFirstChild(element);
            const Placement place = Place(shape);
            SfxSpawnContext context;
            context.rotation = place.rotation;
            context.position = place.position;
            context.inheritedFactor = factor;
            context.effectId = GetContext()->effectId;
            context.recordIndex = own;
            context.direction = place.direction;
            Attach(element, context, GetContext(), this);
        }
    }
    // The countdown is set, not added to, so any overshoot is dropped. With steps of 1, interval 0
    // emits on each update and interval 4 on every fifth.
    SetCountdown(interval + 1.0f);
}

CSfxChildEmitter::Placement CSfxCircleEmitter::Place(float radius) const
{
    const SfxRecord& r = GetRecord();
    Placement out;
    const uint8_t positionMode = r.U8(kPositionMode);
    if (positionMode <= 1) {
        // The distance, not the area, is drawn evenly, so children crowd the centre: half of them
        // fall within half the radius, a quarter of the disc.
        const float rho = RandomIn(0.0f, radius), theta = RandomIn(0.0f, kTwoPi);
        out.position = Vector4{std::cos(theta) * rho, 0, std::sin(theta) * rho, 1};
    } else if (positionMode == 2) {
        const float theta = RandomIn(0.0f, kTwoPi);
        out.position = Vector4{std::cos(theta) * radius, 0, std::sin(theta) * radius, 1};
    }
    // One yaw serves both rotation and direction, so a child using both faces the way it is sent.
    // It is independent of the position angle, so the direction need not point outward.
    const float yaw = RandomIn(0.0f, kTwoPi);
    const Vector4 turn = SfxQuatFromAngles(0.0f, yaw, 0.0f);
    if (r.U8(kRotationMode) == 1)
        out.rotation = turn;
    if (r.U8(kDirectionMode) == 1)
        out.direction = SfxRotate(turn, kForward);
    return out;
}

CSfxChildEmitter::Placement CSfxConeEmitter::Place(float angle) const
{
    // The track holds the full angle, so 90 degrees gives h of about 0.785 radians, 45 degrees to
    // each side. Yaw and pitch are drawn separately and fill a square patch, whose corners at 90
    // lie 60 degrees off forward.
    const float h = angle * kHalfRadiansPerDegree;
    const float a = RandomIn(-h, h), b = RandomIn(-h, h);
    const Vector4 turn = SfxQuatFromAngles(b, a, 0.0f);
    Placement out;
    // For the cone this byte decides the rotation; the direction is set in either case.
    if (GetRecord().U8(kDirectionMode) == 1)
        out.rotation = turn;
    out.direction = SfxRotate(turn, kForward);
    return out;
}

CSfxChildEmitter::Placement CSfxSphereEmitter::Place(float radius) const
{
    const SfxRecord& r = GetRecord();
    Placement out;
    const uint8_t positionMode = r.U8(kPositionMode);
    if (positionMode <= 2) {
        // Mode 1 fills the ball, while 0 and 2 stay on its surface. Larger values keep the zero
        // position.
        const float rho = positionMode == 1 ? RandomIn(0.0f, radius) : radius;
        // Both angles are drawn evenly over a full turn, with Z as the polar axis, so children
        // gather towards the two poles.
        const float theta = RandomIn(0.0f, kTwoPi), phi = RandomIn(0.0f, kTwoPi);
        out.position = Vector4{rho * std::sin(theta) * std::cos(phi), rho * std::sin(theta) * std::sin(phi),
                               rho * std::cos(theta), 1};
    }
    const float yaw = RandomIn(0.0f, kTwoPi), pitch = RandomIn(0.0f, kTwoPi);
    const Vector4 turn = SfxQuatFromAngles(pitch, yaw, 0.0f);
    if (r.U8(kRotationMode) == 1)
        out.rotation = turn;
    if (r.U8(kDirectionMode) == 1)
        out.direction = SfxRotate(turn, kForward);
    return out;
}
