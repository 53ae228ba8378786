/*
 * Applies the fall, thrust and drag curves to the velocities of elements and particles, one step
 * per call. Each function reads its key track at an age in frames and changes the caller's state
 * in place. Elements take their step in seconds, particles in frames, which are converted here.
 * The drag sum lives in that state and carries over from step to step.
 */
#include "sfx/SfxMotionCurves.h"

#include "sfx/SfxElement.h"
#include "sfx/SfxKeyTrack.h"
#include "sfx/SfxPool.h"

#include <cmath>

void SfxApplyFall(SfxMotionState& motion, const SfxKeyTrack& fall, const SfxEffectContext& effect, float seconds,
                  float age)
{
    motion.velocityB.y -= fall.Evaluate(age) * effect.scale * seconds;
}

void SfxApplyThrust(SfxMotionState& motion, const SfxKeyTrack& thrust, const SfxEffectContext& effect, float seconds,
                    float age)
{
    // Goes into velocity A, so drag can shorten it again; the fall gathers in B, which drag leaves
    // alone.
    motion.velocityA.z += thrust.Evaluate(age) * effect.scale * seconds;
}

void SfxApplyDrag(SfxMotionState& motion, const SfxKeyTrack& drag, const SfxEffectContext& effect, float seconds,
                  float age)
{
    const float c = drag.Evaluate(age);
    if (!(c > 0.0f))
        return;
    // The sum is kept between steps and taken from the speed already shortened, so the braking
    // grows. With a curve of 30, scale 1 and steps of 1/30 s, the sum runs 1, 2, 3, 4 and a speed
    // of 10 becomes 9, 7, 4, 0.
    motion.dragSum += c * effect.scale * seconds;
    Vector4& a = motion.velocityA;
    const float speed = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    const float left = speed - motion.dragSum;
    if (left < 0.0f) {
        a.x = a.y = a.z = 0.0f;
    } else if (speed > 0.0f) {
        const float k = left / speed;
        a.x *= k;
        a.y *= k;
        a.z *= k;
    }
}

void SfxMoveParticle(SfxParticle& p, float frames)
{
    const float g = frames * kSfxSecondsPerFrame;
    p.position[0] += p.velocity[0] * g;
    p.position[1] += p.velocity[1] * g;
    p.position[2] += p.velocity[2] * g;
    if (p.fallSpeed != 0.0f)
        p.position[1] += p.fallSpeed * g;
}

namespace {

void ParticleDrag(SfxParticle& p, const SfxKeyTrack& drag, const SfxEffectContext& effect, float g)
{
    // Read at the particle's own age; the age argument of the two callers serves only the fall
    // curve.
    const float c = drag.Evaluate(p.age);
    if (!(c > 0.0f))
        return;
    p.dragSum += c * effect.scale * g;
    float* v = p.velocity;
    const float speed = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // The step enters twice, in the sum and again here. With a curve of 30, scale 1 and one frame
    // per step, the sum becomes 1 and the speed loses about 0.033, then 2 and about 0.067.
    const float left = speed - g * p.dragSum;
    if (left < 0.0f) {
        v[0] = v[1] = v[2] = 0.0f;
    } else if (speed > 0.0f) {
        const float k = left / speed;
        v[0] *= k;
        v[1] *= k;
        v[2] *= k;
    }
}

}  // namespace

void SfxParticleFallDrag(SfxParticle& p, const SfxKeyTrack& fall, const SfxKeyTrack& drag,
                         const SfxEffectContext& effect, float frames, float age)
{
    p.fallSpeed -= fall.Evaluate(age);
    ParticleDrag(p, drag, effect, frames * kSfxSecondsPerFrame);
}

void SfxParticleFallDragScaled(SfxParticle& p, const SfxKeyTrack& fall, const SfxKeyTrack& drag,
                               const SfxEffectContext& effect, float frames, float age)
{
    const float g = frames * kSfxSecondsPerFrame;
    // A curve value of 9 over one frame takes 0.3 from the fall speed. The effect's scale acts on
    // the drag only.
    p.fallSpeed -= fall.Evaluate(age) * g;
    ParticleDrag(p, drag, effect, g);
}

Vector4 SfxScaleVector(const Vector4& v, float s) { return Vector4{v.x * s, v.y * s, v.z * s, 1.0f}; }
