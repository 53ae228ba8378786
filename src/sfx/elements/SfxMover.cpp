/*
 * Drives an element that has a position and velocity but no drawing of its own. Init picks a
 * random offset and heading around the spawn point and sets the launch velocity; Update hands the
 * rest to the base's MotionStep.
 */
#include "sfx/elements/SfxMover.h"

#include "foundation/util/RandomGenerator.h"

namespace {

enum : uint32_t {
    kOffset = 24,
    kOffsetSpans = 36,
    kSpeed = 48,
    kSpeedExtra = 52,
    kAngles = 56,
    kAngleSpans = 68,
    kVelocityFrame = 80,
    kThrustTrack = 84,
    kFallTrack = 100,
    kDragTrack = 116,
};

}  // namespace

bool CSfxMover::Init(const SfxSpawnContext& context)
{
    const SfxRecord& r = GetRecord();
    ApplyLifeAndDelay();
    CRandomGenerator& random = GetRandomGenerator(kRandomEffects);
    const float scale = GetContext()->scale;
    float o[3];
    // The span is centred on the offset and the sum is scaled: offset 2, span 1 and scale 2 give a
    // value from 3 to 5. The result is added along the unrotated axes.
    for (uint32_t axis = 0; axis < 3; ++axis) {
        const float span = r.F32(kOffsetSpans + 4 * axis);
        o[axis] = (r.F32(kOffset + 4 * axis) + random.NextFloatInRange(-span * 0.5f, span * 0.5f)) * scale;
    }
    const Vector4& p = context.position;
    const Vector4 q = SfxQuatMultiply(DrawAngles(kAngles, kAngleSpans), context.rotation);
    // The drawn rotation places the element as well as steering it, so things attached to it start
    // out turned along its heading.
    PlaceFromContext(Vector4{p.x + o[0], p.y + o[1], p.z + o[2], 1.0f}, q, r.GetAttach(), r.GetEndWithParent());
    // The direction is fixed at +Z and the spawn context's direction is not used. m_static is left
    // at 0, so the motion curves run even at speed 0.
    SetupVelocity(q, r.U8(kVelocityFrame), r.F32(kSpeed), r.F32(kSpeedExtra), Vector4{0, 0, 1, 0});
    return true;
}

void CSfxMover::Update(float step) { MotionStep(step, kFallTrack, kThrustTrack, kDragTrack); }
