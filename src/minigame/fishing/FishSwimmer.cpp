/*
 * Moves a fish along one cubic curve at a time and writes the resulting pose into its matrix.
 * Update runs the phase timer, which drives the speed; Advance turns that speed into curve
 * progress from 0 to 1, and PoseAt turns progress into position and heading. The wanderer on top
 * watches for progress 1 and then lays the next curve from wherever the fish is. A curve whose two
 * ends coincide means there is nowhere to swim, and the matrix is then left alone.
 */
#include "minigame/fishing/FishSwimmer.h"

#include "foundation/util/RandomGenerator.h"
#include "minigame/fishing/FishEntity.h"
#include "minigame/fishing/FishMath.h"

#include <algorithm>
#include <cmath>

using namespace fishmath;

namespace {

CRandomGenerator& FishRandom() { return GetRandomGenerator(kRandomField); }

bool SameVector(const Vector4& a, const Vector4& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

}  // namespace

CFishSwimmer::CFishSwimmer(CFishEntity* fish, uint8_t flutterDecay, float flutterAmplitude)
    : CFishFlutter(fish, flutterDecay, flutterAmplitude)
{
}

// Begins with both curve ends on the fish, so it stays put until SetCurve is called. The profile
// is loaded before the phase is entered because EnterPhase takes its timer from it.
void CFishSwimmer::Start()
{
    CFishFlutter::Start();
    const Matrix44& m = m_fish->GetMatrix();
    m_p0 = m_p1 = Position(m);
    m_p0.w = m_p1.w = 1.0f;
    m_t0 = m_t1 = Forward(m);
    m_t0.w = m_t1.w = 1.0f;
    LoadProfile();
    EnterPhase(1);
}

void CFishSwimmer::LoadProfile()
{
    const CFishRow row = m_fish->GetRow();
    m_acceleration = row.Acceleration();
    m_deceleration = row.Deceleration();
    m_accelerationTime = row.AccelerationTime();
    m_decelerationTime = row.DecelerationTime();
    m_cruiseTime = row.CruiseTime();
    m_idleTime = row.IdleTime();
    m_progress = 0.0f;
    m_profile = kProfileFree;
}

// Half the duration at rate a covers a * duration² / 8, and slowing down covers the same again,
// which gives the rate used here. For length 4 and duration 2 the rate is 4, the peak speed 4, and
// each half covers 2. The curve must be set first and duration must be above zero. Phase, speed
// and timer are untouched, so the new times count from the next EnterPhase.
float CFishSwimmer::SetDashProfile(float duration)
{
    const float length = CurveLength();
    m_cruiseTime = 0.0f;
    m_idleTime = 0.0f;
    m_progress = 0.0f;
    m_profile = kProfileDash;
    m_accelerationTime = m_decelerationTime = duration / 2.0f;
    m_acceleration = m_deceleration = length / (duration * duration / 4.0f);
    return length;
}

Vector4 CFishSwimmer::Evaluate(float t) const
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float h00 = 2 * t3 - 3 * t2 + 1;
    const float h10 = t3 - 2 * t2 + t;
    const float h01 = -2 * t3 + 3 * t2;
    const float h11 = t3 - t2;
    return Add(Add(Scale(m_p0, h00), Scale(m_t0, h10)), Add(Scale(m_p1, h01), Scale(m_t1, h11)));
}

// The derivative of Evaluate: its length is the distance covered per unit of t, which Advance uses
// to convert speed into progress.
Vector4 CFishSwimmer::Tangent(float t) const
{
    const float t2 = t * t;
    const float d00 = 6 * t2 - 6 * t;
    const float d10 = 3 * t2 - 4 * t + 1;
    const float d01 = -6 * t2 + 6 * t;
    const float d11 = 3 * t2 - 2 * t;
    return Add(Add(Scale(m_p0, d00), Scale(m_t0, d10)), Add(Scale(m_p1, d01), Scale(m_t1, d11)));
}

float CFishSwimmer::CurveLength() const
{
    float length = 0.0f;
    Vector4 previous = Evaluate(0.0f);
    for (int32_t i = 1; i <= 10; ++i) {
        // Multiplying the index avoids the rounding error that repeated adding of 0.1 would build
        // up.
        const Vector4 next = Evaluate(static_cast<float>(i) * 0.1f);
        length += Length(Sub(next, previous));
        previous = next;
    }
    return length;
}

float CFishSwimmer::SetCurve(const Vector4& target, const Vector4& arrival)
{
    const Matrix44& m = m_fish->GetMatrix();
    m_p0 = Position(m);
    m_p0.w = 1.0f;
    m_t0 = Forward(m);
    m_t0.w = 1.0f;
    // A matrix without a forward direction falls back to the x axis, so the curve still has a
    // starting tangent.
    if (Dot(m_t0, m_t0) == 0.0f)
        m_t0 = Point(1.0f, 0.0f, 0.0f);
    m_p1 = Point(target.x, target.y, target.z);
    m_t1 = Point(arrival.x, arrival.y, arrival.z);
    // Tangents grow with the distance so that short and long curves bend alike: for a target 2
    // away, unit directions become tangents of length 2. The arrival passed in should therefore be
    // a unit vector.
    const float c = Length(Sub(m_p1, m_p0));
    m_t0 = Scale(m_t0, c);
    m_t1 = Scale(m_t1, c);
    m_length = CurveLength();
    m_progress = 0.0f;
    return m_length;
}

void CFishSwimmer::EnterPhase(int32_t phase)
{
    // Only the free profile varies its times. An acceleration time of 2 gives a timer between 1
    // and 2, while the other phases stretch, so a cruise time of 2 gives 2 to 3. The dash needs
    // exact times to cover its length.
    const float r = m_profile == kProfileFree ? 1.0f : 0.0f;
    switch (phase) {
    case 0:
        m_phase = 0;
        m_speed = 0.0f;
        m_timer = m_idleTime + r * FishRandom().NextFloatInRange(0.0f, m_idleTime / 2.0f);
        break;
    case 1:
        m_phase = 1;
        m_timer = m_accelerationTime - r * FishRandom().NextFloatInRange(0.0f, m_accelerationTime / 2.0f);
        Rearm();
        break;
    case 2:
        m_phase = 2;
        m_timer = m_cruiseTime + r * FishRandom().NextFloatInRange(0.0f, m_cruiseTime / 2.0f);
        break;
    case 3:
        m_phase = 3;
        m_timer = m_decelerationTime + r * FishRandom().NextFloatInRange(0.0f, m_decelerationTime / 2.0f);
        break;
    default:
        break;
    }
}

void CFishSwimmer::Update(float dt)
{
    switch (m_phase) {
    case 0:
        m_timer -= dt;
        if (m_timer <= 0.0f)
            EnterPhase(1);
        break;
    case 1:
        m_timer -= dt;
        m_speed += m_acceleration * dt;
        if (m_timer <= 0.0f)
            EnterPhase(2);
        break;
    case 2:
        m_timer -= dt;
        if (m_timer <= 0.0f)
            EnterPhase(3);
        break;
    case 3:
        m_timer -= dt;
        m_speed -= m_deceleration * dt;
        // Braking ends on whichever comes first, the timer or standstill, so the fish never swims
        // backwards.
        if (m_timer <= 0.0f || m_speed <= 0.0f) {
            m_speed = std::max(m_speed, 0.0f);
            EnterPhase(0);
        }
        break;
    default:
        break;
    }
    if (m_phase != 0 && m_progress < 1.0f)
        Advance(dt);
    else
        Hold();
    CFishFlutter::Update(dt);
}

bool CFishSwimmer::IsPointCurve() const { return SameVector(m_p0, m_p1); }

float CFishSwimmer::DashU() const { return m_progress <= 0.5f ? 2.0f * m_progress : 2.0f * (1.0f - m_progress); }

void CFishSwimmer::Advance(float dt)
{
    if (IsPointCurve())
        return;
    const Vector4 tangent = Tangent(m_progress);
    const float d = Length(tangent);
    if (m_profile == kProfileFree) {
        const float e = m_speed * dt / d;
        // A zero tangent makes the step undefined: the swim is over.
        if (!std::isfinite(e)) {
            m_progress = 1.0f;
            PoseAt(m_progress);
            return;
        }
        // Looks two steps ahead and compares directions. The dot product m is 1 on a straight
        // stretch and shrinks as the bend sharpens.
        const Vector4 ahead = Normalise(Tangent(std::min(m_progress + 2.0f * e, 1.0f)));
        float m = std::fabs(Dot(Scale(tangent, 1.0f / d), ahead));
        // The floor keeps the fish creeping forward through a hairpin, where m could be zero or
        // negative.
        if (m <= 0.1f)
            m = 0.1f;
        // The curve turns by more than about 26° within the next two steps.
        if (m < 0.9f)
            EnterPhase(3);
        // The bend also shortens the step itself: m = 0.5 halves it. The clamp makes progress end
        // at exactly 1.
        m_progress = std::min(m_progress + e * m, 1.0f);
        PoseAt(m_progress);
    } else if (m_profile == kProfileDash) {
        const float step = m_speed * dt / d;
        m_progress = std::isfinite(step) ? std::min(m_progress + step, 1.0f) : 1.0f;
        PoseAt(DashU());
    }
}

// Writes the pose again without moving, so a changed scale still reaches the matrix while the fish
// rests.
void CFishSwimmer::Hold()
{
    if (IsPointCurve())
        return;
    if (m_profile == kProfileFree)
        PoseAt(m_progress);
    else if (m_profile == kProfileDash)
        PoseAt(DashU());
}

void CFishSwimmer::PoseAt(float u)
{
    const Vector4 position = Evaluate(u);
    // With a fixed heading the fish keeps facing along the starting tangent, whatever way the
    // curve bends.
    const Vector4 direction = Normalise(m_fixedHeading != 0 ? m_t0 : Tangent(u));
    float heading;
    if (direction.z == 0.0f)
        heading = direction.x < 0.0f ? kPi : 0.0f;
    else
        heading = HeadingOf(direction);
    m_fish->SetMatrix(HeadingMatrix(heading, m_scale, position));
}

void CFishWanderer::Start()
{
    // The base start must run first, since it collapses the curve to a point and would wipe out a
    // target chosen earlier.
    CFishSwimmer::Start();
    NewTarget();
}

void CFishWanderer::Update(float dt)
{
    CFishSwimmer::Update(dt);
    // The exact comparison works because Advance clamps to or assigns 1.0f. A new curve leaves
    // phase and speed alone, so the fish flows from one swim into the next.
    if (GetProgress() == 1.0f)
        NewTarget();
}

void CFishWanderer::NewTarget()
{
    Vector4 centre;
    float radius = 0.0f;
    m_fish->GetSchoolArea(&centre, &radius);
    ChooseTarget(centre, radius);
}

void CFishWanderer::ChooseTarget(const Vector4& centre, float radius)
{
    const Matrix44& m = m_fish->GetMatrix();
    const Vector4 p = Position(m);
    Vector4 f = Forward(m);
    if (Dot(f, f) == 0.0f)
        f = Point(1.0f, 0.0f, 0.0f);
    const float e = FishRandom().NextFloatInRange(0.0f, 1.0f);
    // The step runs from 0.25 to a quarter of the radius plus 0.25; for radius 4 that is 0.25 to
    // 1.25.
    const float step = 0.25f * e * radius + 0.25f;
    const float b = m_fish->GetRow().TurnRange();
    const Vector4 d = Sub(p, centre);
    const float inner = 0.75f * radius;
    float lo;
    float hi;
    // Within three quarters of the radius the fish hardly turns: a turn range of 60 allows 6
    // degrees either way.
    if (Dot(d, d) <= inner * inner) {
        lo = -0.1f * b;
        hi = 0.1f * b;
    } else {
        // Farther out, the sign of s picks the side to turn to. With a turn range of 60 and e =
        // 0.5, g is 30: a fish heading outward turns 0 to 30 degrees to that side, one heading
        // inward may also stray 7.5 to the other.
        const float g = b * std::max(e, 0.25f);
        const Vector4 dn = Normalise(d);
        const float s = CrossY(dn, f);
        if (Dot(dn, f) > 0.0f) {
            lo = s < 0.0f ? -g : 0.0f;
            hi = s < 0.0f ? 0.0f : g;
        } else {
            lo = s < 0.0f ? -g : -0.25f * g;
            hi = s < 0.0f ? 0.25f * g : g;
        }
    }
    const float a = FishRandom().NextFloatInRange(lo, hi) * kDegToRad;
    Vector4 target = Add(p, Scale(TurnY(f, a), step));
    Vector4 arrival = Normalise(Sub(target, p));
    Vector4 out = Sub(target, centre);
    out.y = 0.0f;
    // A target beyond the inner circle gets its arrival direction swung by 45 to 90 degrees, so
    // the swim ends in a bend and the next one starts from that new heading.
    if (Length(out) > inner) {
        const float s2 = CrossY(Normalise(out), arrival);
        float a2 = FishRandom().NextFloatInRange(45.0f, 90.0f) * kDegToRad;
        if (s2 < 0.0f)
            a2 = -a2;
        arrival = Normalise(TurnY(arrival, a2));
    }
    target.y = centre.y;
    SetCurve(target, arrival);
}
