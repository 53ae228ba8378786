#pragma once

#include "graphics/MathTypes.h"

struct SfxEffectContext;
struct SfxParticle;
class SfxKeyTrack;

// The motion of a moving element: velocity A (its own, shortened by drag)
// and velocity B (gathers the fall), units per second; it moves by A + B.
struct SfxMotionState
{
    Vector4 velocityA;
    Vector4 velocityB;
    float dragSum = 0.0f;
};

// One curve applied for one step of g seconds at age t frames (scaled by
// the effect's scale). Fall: B.y loses T(t) x scale x g. Thrust: A.z gains
// it. Drag: a curve value above 0 grows the drag sum by T(t) x scale x g and
// shortens A to |A| - drag sum (0 once that is below 0; a zero A stays
// zero); 0 or below changes nothing.
void SfxApplyFall(SfxMotionState& motion, const SfxKeyTrack& fall, const SfxEffectContext& effect, float seconds,
                  float age);
void SfxApplyThrust(SfxMotionState& motion, const SfxKeyTrack& thrust, const SfxEffectContext& effect, float seconds,
                    float age);
void SfxApplyDrag(SfxMotionState& motion, const SfxKeyTrack& drag, const SfxEffectContext& effect, float seconds,
                  float age);

// Particles, the step in frames: the position moves by velocity (and the
// fall speed on y) x frames / 30.
void SfxMoveParticle(SfxParticle& particle, float frames);
// The fall speed loses F(t) (not scaled by the step), then drag D at the
// particle's age: the sum grows by D x scale x g and the speed becomes
// |v| - g x sum (0 once below 0).
void SfxParticleFallDrag(SfxParticle& particle, const SfxKeyTrack& fall, const SfxKeyTrack& drag,
                         const SfxEffectContext& effect, float frames, float age);
// The same with the fall speed losing F(t) x g.
void SfxParticleFallDragScaled(SfxParticle& particle, const SfxKeyTrack& fall, const SfxKeyTrack& drag,
                               const SfxEffectContext& effect, float frames, float age);

// (v.x s, v.y s, v.z s, 1).
Vector4 SfxScaleVector(const Vector4& v, float s);

constexpr float kSfxSecondsPerFrame = 0.033333335f;
