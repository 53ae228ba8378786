/*
 * Moves invisible elements by keyed curves. CSfxLocator places itself at set-up, picks a mode from
 * the key counts, and lets Update evaluate position and rotation once or repeatedly by that mode.
 * CSfxCameraAnchor instead recomputes its position from the current camera at each update. Both
 * read their tracks at the element's age and ignore the step.
 */
#include "sfx/elements/SfxLocators.h"

#include "graphics/Camera.h"
#include "graphics/GraphicsSystem.h"

namespace {

enum : uint32_t {
    kBasePosition = 24,
    kBaseAngles = 36,
    kPositionTracks = 48,
    kAngleTracks = 96,
    kBaseHeight = 24,
    kBaseDistance = 28,
    kHeightTrack = 32,
    kDistanceTrack = 48,
};

}  // namespace

bool CSfxLocator::Init(const SfxSpawnContext& context)
{
    const SfxRecord& r = GetRecord();
    SetLife(static_cast<float>(r.GetLife()), 0.0f);
    SetStartDelay(static_cast<float>(r.GetDelay()));
    const Vector4 q = SfxQuatFromAngles(r.F32(kBaseAngles), r.F32(kBaseAngles + 4), r.F32(kBaseAngles + 8));
    const Vector4& p = context.position;
    PlaceFromContext(
        Vector4{p.x + r.F32(kBasePosition), p.y + r.F32(kBasePosition + 4), p.z + r.F32(kBasePosition + 8), 1.0f},
        SfxQuatMultiply(q, context.rotation), r.GetAttach(), r.GetEndWithParent());
    for (uint32_t k = 0; k < 3; ++k) {
        // A track with more than one key on any axis marks the whole position or rotation as
        // animated.
        if (r.Track(kPositionTracks + SfxKeyTrack::kSize * k).GetCount() > 1)
            m_positionAnimated = 1;
        if (r.Track(kAngleTracks + SfxKeyTrack::kSize * k).GetCount() > 1)
            m_rotationAnimated = 1;
    }
    // One animated part is enough for kModeAnimated, and Update then skips the other part. With
    // moving position and single-key angles, EvalRotation never runs from Update and the rotation
    // stays as placed.
    m_mode = m_positionAnimated != 0 || m_rotationAnimated != 0 ? kModeAnimated : kModeOnce;
    return true;
}

void CSfxLocator::Update(float)
{
    if (m_mode == kModeOnce) {
        EvalPosition();
        EvalRotation();
        m_mode = kModeDone;
    } else if (m_mode == kModeAnimated) {
        if (m_positionAnimated != 0)
            EvalPosition();
        if (m_rotationAnimated != 0)
            EvalRotation();
    }
}

void CSfxLocator::EvalPosition()
{
    const SfxRecord& r = GetRecord();
    const float t = GetAge();
    float v[3];
    // The result is base plus curve and replaces the local position set by the placement.
    for (uint32_t k = 0; k < 3; ++k)
        v[k] = r.F32(kBasePosition + 4 * k) + r.Track(kPositionTracks + SfxKeyTrack::kSize * k).Evaluate(t);
    SetLocalPosition(Vector4{v[0], v[1], v[2], 1.0f});
}

void CSfxLocator::EvalRotation()
{
    const SfxRecord& r = GetRecord();
    const float t = GetAge();
    float at[3], next[3];
    for (uint32_t k = 0; k < 3; ++k) {
        const SfxKeyTrack track = r.Track(kAngleTracks + SfxKeyTrack::kSize * k);
        const int32_t count = track.GetCount();
        const int32_t key = track.FindSegment(t);
        // Indices past the end fall back to the last key. With 3 keys and segment 2, both ends
        // read key 2, so the angle holds there.
        const auto angle = [&](int32_t i) { return track.GetValue(i < count ? i : count - 1); };
        const float base = r.F32(kBaseAngles + 4 * k);
        at[k] = angle(key) + base;
        next[k] = angle(key < count ? key + 1 : count) + base;
    }
    const Vector4 q0 = SfxQuatFromAngles(at[0], at[1], at[2]);
    const Vector4 q1 = SfxQuatFromAngles(next[0], next[1], next[2]);
    const SfxKeyTrack x = r.Track(kAngleTracks);
    // One weight blends all three axes. With X keys at 0 and 10 and Y keys at 0 and 20, age 5
    // blends Y by X's weight for 5 of 10, not by 5 of 20.
    const float w = x.SegmentWeight(x.FindSegment(t), t);
    SetLocalRotation(SfxQuatSlerp(q0, q1, w));
}

bool CSfxCameraAnchor::Init(const SfxSpawnContext& context)
{
    const SfxRecord& r = GetRecord();
    SetLife(static_cast<float>(r.GetLife()), 0.0f);
    SetStartDelay(static_cast<float>(r.GetDelay()));
    // Run before the base set-up, so the anchor already has its camera position when that starts.
    Update(0.0f);
    return CSfxElement::Init(context);
}

void CSfxCameraAnchor::Update(float)
{
    const CCamera* camera = g_graphicsSystem.GetCurrentCamera();
    if (camera == nullptr)
        return;
    const SfxRecord& r = GetRecord();
    const float t = GetAge();
    const float h = r.Track(kHeightTrack).Evaluate(t) + r.F32(kBaseHeight);
    const float d = r.Track(kDistanceTrack).Evaluate(t) + r.F32(kBaseDistance);
    // The point lies on the camera's negative Z axis: base 2 plus track 3 puts it 5 units along
    // it.
    const Vector4 p = TransformPoint(camera->cameraToWorld, Vector4{0, 0, -d, 1});
    // The height is added after the transform, so it goes along world Y however the camera is
    // tilted. The identity rotation below keeps the camera's turning out of the anchor.
    SetLocalPosition(Vector4{p.x, p.y + h, p.z, 1.0f});
    SetLocalRotation(kSfxIdentityRotation);
}
