/*
 * Eases a game camera from wherever it stands into a framing of a talk. Setup copies the starting
 * view, works out the end direction and end eye and sets the time left; Update then blends between
 * the two and afterwards holds the end view. The target getters read only the stored end view, not
 * the blend, so they can be asked while the move is still running.
 */
#include "world/TalkCamera.h"

#include <cmath>

#include "world/CameraMath.h"
#include "world/WorldServices.h"

namespace {

constexpr bool kSideOffsetSwitch = true;
constexpr float kSideAngleDegrees = 90.0f;

}  // namespace

void CTalkCamera::Setup(const CGameCamera* previous, const Vector4& talkPosition, int32_t mode, const Vector4& first,
                        const Vector4& second, bool keep)
{
    // Modes without a branch below keep 3.2 units and 0.6 seconds. Phase 1 comes last and
    // overrides the mode, so there even modes 2 and 4 ease, over 0.8 seconds.
    float distance = 3.2f;
    m_timeLeft = m_duration = 0.6f;
    bool sideAllowed = true;
    if (mode == 1) {
        distance = 8.0f;
    } else if (mode == 2) {
        m_timeLeft = 0;
        sideAllowed = false;
    } else if (mode == 4) {
        m_timeLeft = 0;
    }
    if (WorldIsPhase1()) {
        sideAllowed = false;
        distance = 2.8f;
        m_timeLeft = m_duration = 0.8f;
    }
    const Vector4 p = cam::Add(talkPosition, {0, 0.8f, 0, 0});
    // Without a previous camera the move starts from this camera's own present view.
    const CGameCamera& from = previous != nullptr ? *previous : *this;
    m_startDirection = from.direction;
    m_startEye = from.eye;
    m_startFieldOfView = from.fieldOfView;
    Vector4 end = cam::Sub(p, m_startEye);

    if (sideAllowed && kSideOffsetSwitch && !keep && previous != nullptr && previous->GetKind() != kCameraKindTalk) {
        const Vector4 ab = cam::Normalise(cam::Sub(second, first));
        const float dot = cam::Dot(m_startDirection, ab);
        const float cy = cam::Cross(m_startDirection, ab).y;
        // The cosine of 45 degrees, about 0.707. Looking along the line from first to second
        // within 45 degrees gives no less than a 3 unit shift; between 45 and 90 degrees gives
        // none.
        const float c = std::cos(kSideAngleDegrees * 0.5f * cam::kPi / 180.0f);
        if (dot >= 0.0f)
            m_sideOffset = dot <= c ? 0.0f : (cy <= 0.0f ? 3.0f : -3.0f);
        else if (dot < -c)
            m_sideOffset = cy > 0.0f ? 3.0f : -3.0f;
        else
            m_sideOffset = cy > 0.0f ? 1.0f : -1.0f;
        // A vertical end direction has no side to move along: no offset.
        const Vector4 across = cam::Cross(end, {0, 1, 0, 0});
        if (cam::Length(across) > 0.0f)
            end = cam::Sub(end, cam::Scale(cam::Normalise(across), m_sideOffset));
    }
    m_endDirection = cam::Normalise(end);
    // The eye backs off from the framed point along the shifted direction, so the point stays in
    // the middle of the view whatever the side offset.
    m_endEye = cam::Sub(p, cam::Scale(m_endDirection, distance));
}

void CTalkCamera::Update(float seconds)
{
    if (m_timeLeft > 0.0f && m_duration > 0.0f) {
        const float s = m_timeLeft / m_duration;
        // Fast at first, then slowing: with 0.3 of 0.6 seconds left s is 0.5 and w already 0.75.
        const float w = 1.0f - s * s;
        SetDirection(cam::Lerp(m_startDirection, m_endDirection, w));
        eye = cam::Lerp(m_startEye, m_endEye, w);
        fieldOfView = m_startFieldOfView + (kEndFieldOfView - m_startFieldOfView) * w;
        m_timeLeft -= seconds;
        return;
    }
    eye = m_endEye;
    SetDirection(m_endDirection);
    fieldOfView = kEndFieldOfView;
}

void CTalkCamera::GetTargetView(CCamera* camera) const
{
    if (camera == nullptr)
        return;
    Vector4 s, u;
    BuildCameraBasis(m_endDirection, roll, &s, &u);
    camera->view = cam::LookAtMatrix(m_endEye, cam::Add(m_endEye, m_endDirection), u);
}

void CTalkCamera::GetTargetProjection(Matrix44* out) const
{
    CCamera projection;
    projection.fieldOfView = kEndFieldOfView;
    projection.aspect = aspect;
    projection.nearZ = nearZ;
    projection.farZ = farZ;
    projection.UpdateProjection();
    *out = projection.projection;
}
