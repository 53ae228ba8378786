/*
 * Computes the transforms of carrier elements straight from their age. Init places the element,
 * keeps the placed rotation and draws the random extras; each kind's Update then rebuilds a
 * position or rotation from the record's tracks, the start angles and those extras. Nothing is
 * accumulated between updates, so the step is ignored.
 */
#include "sfx/elements/SfxCarriers.h"

#include "foundation/util/RandomGenerator.h"
#include "sfx/SfxMotionCurves.h"

#include <cmath>

namespace {

constexpr uint32_t kStartAngles = 24;
constexpr uint32_t kFirstTrack = 60;
constexpr uint32_t kSpinFirstTrack = 48;
constexpr float kTwoPi = 6.2831853f;

}  // namespace

bool CSfxCarrier::Init(const SfxSpawnContext& context)
{
    const SfxRecord& r = GetRecord();
    PlaceFromContext(context.position, context.rotation, r.GetAttach(), r.GetEndWithParent());
    // Must follow PlaceFromContext to hold the placed rotation, which the orbit and the oscillator
    // turn their offsets by.
    m_placed = GetLocalRotation();
    CRandomGenerator& random = GetRandomGenerator(kRandomEffects);
    for (int32_t k = 0; k < ExtraCount(); ++k)
        m_extra[k] = random.NextFloatInRange(0.0f, r.F32(kExtrasAt + 4 * static_cast<uint32_t>(k)));
    return true;
}

// k picks both the track and the extra: k = 2 from 60 reads the track at 92 and m_extra[2].
float CSfxCarrier::Offset(uint32_t trackAt, int32_t k) const
{
    return GetRecord().Track(trackAt + SfxKeyTrack::kSize * static_cast<uint32_t>(k)).Evaluate(GetAge()) + m_extra[k];
}

void CSfxOrbit::Update(float)
{
    const SfxRecord& r = GetRecord();
    float o[6];
    for (int32_t k = 0; k < 6; ++k)
        o[k] = Offset(kFirstTrack, k);
    const float a = GetAge();
    // The angle is the whole age times the current speed, not a running sum: 0.1 at age 10 and
    // 0.05 at age 20 both give 1 radian.
    const Vector4 q = SfxQuatFromAngles(a * o[3] + r.F32(kStartAngles), a * o[4] + r.F32(kStartAngles + 4),
                                        a * o[5] + r.F32(kStartAngles + 8));
    const Vector4 v{o[1] + m_extra[1], o[2] + m_extra[2], o[0] + m_extra[0], 0};
    const Vector4 p = SfxRotate(m_placed, SfxRotate(q, v));
    SetLocalPosition(Vector4{p.x, p.y, p.z, 1.0f});
}

void CSfxSpin::Update(float)
{
    const SfxRecord& r = GetRecord();
    const float a = GetAge();
    float angle[3];
    for (int32_t k = 0; k < 3; ++k)
        angle[k] = a * Offset(kSpinFirstTrack, k) + r.F32(kStartAngles + 4 * static_cast<uint32_t>(k));
    SetLocalRotation(SfxQuatFromAngles(angle[0], angle[1], angle[2]));
}

void CSfxOscillator::Update(float)
{
    const SfxRecord& r = GetRecord();
    float o[6];
    for (int32_t k = 0; k < 6; ++k)
        o[k] = Offset(kFirstTrack, k);
    // Frequencies are per second, so 0.5 at age 30 frames gives t = 1 and half a cycle.
    const float t = GetAge() * kSfxSecondsPerFrame;
    Vector4 v;
    float* axes = &v.x;
    for (int32_t k = 0; k < 3; ++k)
        axes[k] = o[k] * std::sin(o[k + 3] * kTwoPi * t + r.F32(kStartAngles + 4 * static_cast<uint32_t>(k)));
    const Vector4 p = SfxRotate(m_placed, v);
    SetLocalPosition(Vector4{p.x, p.y, p.z, 1.0f});
}
