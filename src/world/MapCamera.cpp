/*
 * Places a camera by searching motion paths for the time nearest to a reference point. PlayMotion
 * binds a channel to a path and records the current placement as the ease start. SnapUpdate then
 * finds each channel's time, smooths it, evaluates the nodes there, mixes the channels and eases
 * the result in. Channel 0 leads: without a valid placement from it the camera stays where it is.
 * Angles are blended in radians, while fieldOfView is kept in degrees.
 */
#include "world/MapCamera.h"

#include <algorithm>
#include <cmath>

#include "foundation/memory/HeapAlloc.h"
#include "graphics/AniFovTrack.h"
#include "graphics/AniKeyCursor.h"
#include "graphics/AniNode.h"
#include "graphics/Motion.h"
#include "graphics/MotionController.h"
#include "graphics/MotionSet.h"
#include "world/CameraMath.h"

int32_t g_mapCameraEaseCurve = 3;

// At s = 0.5 curve 1 gives 0.25, curve 2 gives 0.75 and curve 3 gives 0.4375. Curve 3 has zero
// slope at both ends, so the move starts and stops gently; other numbers are linear.
float MapCameraEase(int32_t curve, float s)
{
    switch (curve) {
    case 1:
        return s * s;
    case 2:
        return 1.0f - (1.0f - s) * (1.0f - s);
    case 3:
        return 1.0f - (1.0f - s * s) * (1.0f - s * s);
    default:
        return s;
    }
}

namespace {

// A node's position at a time, in world space.
Vector4 SamplePosition(const CAniNode* node, float time)
{
    CAniKeyCursor cursor;
    node->InitCursor(&cursor);
    cursor.Seek(false, time);
    Vector4 t = node->GetBaseTranslation(), r, s;
    cursor.Sample(&t, &r, &s, true);
    return cam::Mirror(t);
}

}  // namespace

CMapCamera::CMapCamera() { m_controller = NewInHeap<CMotionController>(kHeapGameResource); }

CMapCamera::~CMapCamera() { DeleteInHeap(m_controller); }

float CMapCamera::Distance(const Vector4& a, const Vector4& b) const { return cam::Length(cam::Sub(a, b)); }

// The start look is the point last aimed at, not the reference point, so the view does not jump.
// The start field of view is not captured here; PlayMotion sets it after this call. m_justStarted
// makes the next SnapUpdate take the found time without smoothing.
void CMapCamera::StartEase()
{
    m_justStarted = true;
    m_easeLeft = easeDuration;
    m_easeStartEye = eye;
    m_easeStartLook = m_lastLookPoint;
    m_easeStartRoll = roll;
}

int32_t CMapCamera::PlayMotion(int32_t channel, int32_t id)
{
    if (channel < 0 || channel >= kChannels)
        return 0;
    if (id < 0) {
        m_motionId[channel] = -1;
        return 0;
    }
    // Asking again for the running motion must not restart the ease, so callers may repeat the
    // request.
    if (m_motionId[channel] == id)
        return 1;
    CMotion* motion = m_pathSet != nullptr ? m_pathSet->FindMotion(id) : nullptr;
    if (motion != nullptr) {
        m_motionId[channel] = id;
        StartEase();
        m_cameraNode[channel] = 0;
        m_targetNode[channel] = 1;
        m_easeStartFov = fieldOfView * cam::kPi / 180.0f;
        bool found = false;
        // The first node with a field-of-view track is taken as the camera, and its target link
        // names the node to look at.
        for (int32_t i = 0; i < motion->GetNodeCount() && !found; ++i) {
            const CAniNode* node = motion->GetNode(i);
            CAniFovTrack track;
            if (node != nullptr && node->BindFov(&track)) {
                m_cameraNode[channel] = i;
                m_targetNode[channel] = node->GetTarget();
                found = true;
            }
        }
        if (!found || m_cameraNode[channel] < 0 || m_targetNode[channel] < 0) {
            m_motionId[channel] = -1;
            return 0;
        }
        return 1;
    }
    if (m_controller == nullptr || !m_controller->Play(id, false, 0.0f, 0.0f, 1.0f)) {
        m_motionId[channel] = -1;
        return 0;
    }
    m_motionId[channel] = id;
    StartEase();
    m_easeStartFov = fieldOfView * cam::kPi / 180.0f;
    return 1;
}

// Returns the time at which the target node is nearest to the reference point, or -1 without a
// usable path. A coarse scan picks the best sample, then the interval beside it is halved
// repeatedly.
float CMapCamera::FindPathTime(int32_t channel) const
{
    CMotion* motion = m_pathSet != nullptr ? m_pathSet->FindMotion(m_motionId[channel]) : nullptr;
    if (motion == nullptr)
        return -1.0f;
    const CAniNode* target = motion->GetNode(m_targetNode[channel]);
    if (target == nullptr || motion->GetNode(m_cameraNode[channel]) == nullptr)
        return -1.0f;
    CAniKeyCursor cursor;
    target->InitCursor(&cursor);
    const float duration = cursor.GetFrameCount();
    // At least two divisions are needed for one interior sample to exist.
    const int32_t n = std::max(m_searchSamples, 2);
    const auto timeAt = [&](int32_t i) { return static_cast<float>(i) / static_cast<float>(n) * duration; };
    const auto distanceAt = [&](float time) { return Distance(SamplePosition(target, time), referencePoint); };

    // Only interior samples compete, so best - 1 and best + 1 stay within the path. With 20
    // divisions of 100 frames the candidates are 5 to 95; a best of 20 has neighbours 15 and 25.
    int32_t best = 1;
    float bestDistance = distanceAt(timeAt(1));
    for (int32_t i = 2; i < n; ++i) {
        const float d = distanceAt(timeAt(i));
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    const float tA = timeAt(best - 1), tB = timeAt(best + 1), te = timeAt(best);
    const float dA = distanceAt(tA), dB = distanceAt(tB);
    float lo, hi, dLo, dHi;
    // The search goes on toward the nearer neighbour: if 25 is closer than 15, the interval is 20
    // to 25.
    if (dA > dB) {
        lo = te, dLo = bestDistance, hi = tB, dHi = dB;
    } else {
        lo = tA, dLo = dA, hi = te, dHi = bestDistance;
    }
    // Each step replaces the farther end by the middle. It stops once both ends are almost equally
    // far, or at the iteration limit.
    for (int32_t step = 0; step < m_searchIterations && std::fabs(dLo - dHi) >= m_searchTolerance; ++step) {
        const float mid = 0.5f * (lo + hi);
        const float dMid = distanceAt(mid);
        if (dHi >= dLo)
            hi = mid, dHi = dMid;
        else
            lo = mid, dLo = dMid;
    }
    return dHi >= dLo ? lo : hi;
}

// The result stays invalid unless both nodes and the field-of-view track are found; callers must
// check valid before using it.
CMapCamera::Placement CMapCamera::EvaluateChannel(int32_t channel, float time) const
{
    Placement out;
    CMotion* motion = m_pathSet != nullptr ? m_pathSet->FindMotion(m_motionId[channel]) : nullptr;
    if (motion == nullptr || m_cameraNode[channel] < 0 || m_targetNode[channel] < 0)
        return out;
    const CAniNode* cameraNode = motion->GetNode(m_cameraNode[channel]);
    const CAniNode* targetNode = motion->GetNode(m_targetNode[channel]);
    CAniFovTrack fov;
    if (cameraNode == nullptr || targetNode == nullptr || !cameraNode->BindFov(&fov))
        return out;
    out.eye = SamplePosition(cameraNode, time);
    out.look = SamplePosition(targetNode, time);
    fov.SetTime(time);
    fov.Evaluate();
    out.fov = fov.GetValue() / aspect;
    out.valid = true;
    return out;
}

void CMapCamera::SnapUpdate(bool snap, float seconds)
{
    if (m_motionId[0] < 0 || m_pathSet == nullptr)
        return;
    for (int32_t c = 0; c < kChannels; ++c) {
        m_foundTime[c] = m_motionId[c] < 0 ? -1.0f : FindPathTime(c);
        if ((snap || m_justStarted) && m_foundTime[c] >= 0.0f)
            m_smoothedTime[c] = m_foundTime[c];
        else
            m_smoothedTime[c] += m_timeSmoothing * seconds * 30.0f * (m_foundTime[c] - m_smoothedTime[c]);
    }
    Placement p0 = m_motionId[0] < 0 ? Placement{} : EvaluateChannel(0, m_smoothedTime[0]);
    const Placement p1 = m_motionId[1] < 0 ? Placement{} : EvaluateChannel(1, m_smoothedTime[1]);
    if (!p0.valid) {
        m_justStarted = false;
        return;
    }
    if (p1.valid) {
        const float d0 = Distance(referencePoint, p0.look);
        // The channel whose look point is nearer gets more weight: distances 1 and 3 give w =
        // 0.25, so channel 0 counts for three quarters.
        const float d1 = Distance(referencePoint, p1.look);
        // Both looks on the reference point: halfway.
        const float w = (d0 + d1) > 0.0f ? d0 / (d0 + d1) : 0.5f;
        p0.eye = cam::Lerp(p0.eye, p1.eye, w);
        p0.look = cam::Lerp(p0.look, p1.look, w);
        p0.roll += (p1.roll - p0.roll) * w;
        p0.fov += (p1.fov - p0.fov) * w;
    }
    Vector4 look = aimAtTarget ? p0.look : referencePoint;
    look.y += lookHeight;
    Vector4 newEye = p0.eye;
    if (!aimAtTarget) {
        // The eye follows the reference point's offset from the path's own
        // target, not from the look point (which is the reference point).
        const Vector4 d = cam::Sub(referencePoint, p0.look);
        newEye = cam::Add(newEye, {d.x * followScaleXZ, d.y * followScaleY, d.z * followScaleXZ, 0});
    }
    if (snap)
        m_easeLeft = 0;
    float newRoll = p0.roll;
    float fov = p0.fov;
    // The ratio runs from 1 to 0, so the start placement fades out. The duration test also guards
    // the division.
    if (m_easeLeft > 0.0f && easeDuration > 0.0f) {
        m_easeLeft = std::max(m_easeLeft - seconds, 0.0f);
        const float s = MapCameraEase(g_mapCameraEaseCurve, m_easeLeft / easeDuration);
        newEye = cam::Lerp(newEye, m_easeStartEye, s);
        look = cam::Lerp(look, m_easeStartLook, s);
        newRoll += (m_easeStartRoll - newRoll) * s;
        fov += (m_easeStartFov - fov) * s;
    }
    eye = {newEye.x, newEye.y, newEye.z, 0};
    LookAt(look);
    // The eased look point is kept, so a path started in mid-ease continues from the view actually
    // shown.
    m_lastLookPoint = cam::Point(look);
    SetRoll(newRoll);
    fieldOfView = fov * 180.0f / cam::kPi;
    m_justStarted = false;
}

void CMapCamera::EnableOnce()
{
    if (m_snappedOnce)
        return;
    SnapUpdate(true, 0.0f);
    m_snappedOnce = true;
}
