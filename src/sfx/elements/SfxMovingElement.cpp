/*
 * Supplies the set-up and stepping that the moving elements share. The Setup methods read the
 * record at offsets the caller passes and fill m_motion, m_spin and m_sizeFactor; MotionStep and
 * StepSpin then advance that state. Random values come from one effects generator, so adding,
 * dropping or reordering a draw changes the values drawn after it.
 */
#include "sfx/elements/SfxMovingElement.h"

#include "foundation/util/RandomGenerator.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;

float RandomIn(float lo, float hi) { return GetRandomGenerator(kRandomEffects).NextFloatInRange(lo, hi); }

}  // namespace

float SfxWrapAngle(float angle)
{
    // An infinity would never leave the loops below, and NaN would fall through them and be
    // returned.
    if (!std::isfinite(angle))
        return 0.0f;
    // Large angles are reduced in one go, since stepping by 2 pi would be slow and, for huge
    // floats, would not change the value at all. Smaller ones take a few turns of the loops: 7.0
    // becomes about 0.717.
    if (std::fabs(angle) > 4.0f * kPi)
        angle = std::remainder(angle, kTwoPi);
    while (angle > kPi)
        angle -= kTwoPi;
    while (angle < -kPi)
        angle += kTwoPi;
    return angle;
}

int32_t SfxTruncToInt(float value)
{
    if (!(value == value))
        return 0;
    if (value > 1.0e6f)
        return 1000000;
    if (value < -1.0e6f)
        return -1000000;
    return static_cast<int32_t>(value);
}

void CSfxMovingElement::ApplyLifeAndDelay()
{
    SetLife(static_cast<float>(GetRecord().GetLife()), 0.0f);
    SetStartDelay(static_cast<float>(GetRecord().GetDelay()));
}

Vector4 CSfxMovingElement::DrawAngles(uint32_t anglesAt, uint32_t spansAt) const
{
    const SfxRecord& r = GetRecord();
    float angle[3];
    // The order of the draws decides which random number lands on which axis, so it is not free to
    // change.
    for (int axis : {1, 0, 2}) {
        const float span = r.F32(spansAt + 4 * static_cast<uint32_t>(axis));
        angle[axis] = r.F32(anglesAt + 4 * static_cast<uint32_t>(axis)) + RandomIn(-span * 0.5f, span * 0.5f);
    }
    return SfxQuatFromAngles(angle[0], angle[1], angle[2]);
}

void CSfxMovingElement::SetupVelocity(const Vector4& rotation, uint8_t frame, float speed, float extra,
                                      const Vector4& direction)
{
    const Vector4& parent = GetParentFrameRotation();
    // A frame value other than 1 or 2 uses the rotation alone.
    Vector4 f = rotation;
    if (frame == 1)
        f = SfxQuatMultiply(rotation, parent);
    else if (frame == 2)
        f = SfxQuatMultiply(parent, rotation);
    // Speed 10, extra 4 and effect scale 2 give 20 to 28. The draw is made even when extra is 0.
    const float s = (speed + RandomIn(0.0f, extra)) * GetContext()->scale;
    const Vector4 v = SfxRotate(f, Vector4{direction.x * s, direction.y * s, direction.z * s, 0});
    m_motion.velocityA = Vector4{v.x, v.y, v.z, 0};
}

bool CSfxMovingElement::HasNoMotionCurves(uint32_t fallAt, uint32_t thrustAt, uint32_t dragAt) const
{
    for (uint32_t at : {fallAt, thrustAt, dragAt}) {
        const SfxKeyTrack track = GetRecord().Track(at);
        // A track with no keys or with several counts as a curve, even if its values are 0.
        if (track.GetCount() != 1 || track.GetValue(0) > 0.0f)
            return false;
    }
    return true;
}

void CSfxMovingElement::SetupSpin(uint32_t spinAt)
{
    const float span = GetRecord().F32(spinAt + 4);
    m_spin = GetRecord().F32(spinAt) + RandomIn(-span * 0.5f, span * 0.5f);
}

void CSfxMovingElement::SetupSizeFactors(const uint32_t* largestAt, int32_t axes, uint32_t sameAt)
{
    const float k = GetInheritedFactor();
    const bool same = GetRecord().S8(sameAt) != 0;
    for (int32_t axis = 0; axis < axes; ++axis) {
        // The first axis must be settled before the others can copy it. Copying also makes no
        // random draw.
        if (axis > 0 && same) {
            m_sizeFactor[axis] = m_sizeFactor[0];
            continue;
        }
        const float largest = GetRecord().F32(largestAt[axis]);
        // Factor 0.5 and largest 3 give 0.5 to 1.5. A largest value below 1 makes no draw and
        // leaves the inherited factor.
        m_sizeFactor[axis] = largest >= 1.0f ? k * RandomIn(1.0f, largest) : k;
    }
}

void CSfxMovingElement::MotionStep(float frames, uint32_t fallAt, uint32_t thrustAt, uint32_t dragAt)
{
    if (m_static != 0)
        return;
    const float seconds = frames * kSfxSecondsPerFrame;
    Vector4 d{(m_motion.velocityA.x + m_motion.velocityB.x) * seconds,
              (m_motion.velocityA.y + m_motion.velocityB.y) * seconds,
              (m_motion.velocityA.z + m_motion.velocityB.z) * seconds, 0};
    // An attached element's position is kept in the parent's frame while its velocity is not, so
    // the displacement is turned back by the conjugate, which is the inverse for a unit
    // quaternion.
    if (GetRecord().GetAttach())
        d = SfxRotate(SfxQuatConjugate(GetParentFrameRotation()), d);
    const Vector4& p = GetLocalPosition();
    SetLocalPosition(Vector4{p.x + d.x, p.y + d.y, p.z + d.z, p.w});
    const SfxEffectContext& effect = *GetContext();
    const SfxRecord& r = GetRecord();
    // The curves run after the move, so what they do to the velocity shows in the next step's
    // displacement.
    SfxApplyFall(m_motion, r.Track(fallAt), effect, seconds, GetAge());
    SfxApplyThrust(m_motion, r.Track(thrustAt), effect, seconds, GetAge());
    SfxApplyDrag(m_motion, r.Track(dragAt), effect, seconds, GetAge());
}

void CSfxMovingElement::StepSpin(uint32_t trackAt, float frames)
{
    // The track is a rate per frame, not per second, unlike the velocities in MotionStep.
    m_spin = SfxWrapAngle(m_spin + GetRecord().Track(trackAt).Evaluate(GetAge()) * frames);
}
