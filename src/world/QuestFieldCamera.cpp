/*
 * Eases the quest field camera toward a wanted point and keeps the x range it sees.
 * UpdateViewExtent reads the pitch stored by SetPitch, and Follow reads the half-width factor that
 * UpdateViewExtent computes, so they are called in that order; before that the factor is 0 and the
 * range has no width.
 */
#include "world/QuestFieldCamera.h"

#include <cmath>

#include "world/CameraMath.h"

void PitchCameraFromDegrees(CGameCamera* camera, float degrees)
{
    camera->SetDirection(0, 0, -1);
    camera->Pitch(cam::WrapAngle(degrees * cam::kPi / 180.0f));
}

void CQuestFieldCamera::SetPosition(const Vector4& position)
{
    m_anchor = position;
    eye = position;
}

void CQuestFieldCamera::SetPitch(float degrees)
{
    m_pitch = degrees;
    PitchCameraFromDegrees(this, degrees);
}

float CQuestFieldCamera::Follow(Vector4* point)
{
    m_lookPoint = *point;
    const Vector4 d = cam::Sub(m_lookPoint, eye);
    const float length = cam::Length(d);
    // A logistic curve of the distance: with the starting values, 4 units away gives 0.5 / 2 +
    // 0.05 = 0.3, and far away the step nears 0.55.
    const float step = m_amplitude / (1.0f + std::exp(m_steepness * (m_midpoint - length))) + m_base;
    m_lastStep = step;
    // Landing on the point prevents overshoot and keeps a zero length out of the division below.
    if (length <= step)
        eye = {m_lookPoint.x, m_lookPoint.y, m_lookPoint.z, eye.w};
    else
        eye = cam::Add(eye, cam::Scale(d, step / length));
    m_visibleLeft = eye.x - eye.z * m_halfWidthFactor;
    m_visibleRight = eye.x + eye.z * m_halfWidthFactor;
    *point = {eye.x, eye.y, eye.z, point->w};
    return step;
}

void CQuestFieldCamera::UpdateViewExtent(float left, float right)
{
    m_visibleLeft = left;
    m_visibleRight = right;
    const float a = cam::WrapAngle(m_pitch * cam::kPi / 180.0f);
    m_halfWidthFactor = std::tan(fieldOfView * 0.5f * (480.0f / 272.0f) * cam::kPi / 180.0f) * std::cos(a);
}
