/*
 * Blends eye, direction and field of view between two placements that Setup fixes in advance, so a
 * moving target is not tracked.
 */
#include "world/FocusCamera.h"

#include "world/CameraMath.h"

void CFocusCamera::Setup(const CGameCamera* previous, const Vector4& position)
{
    const CGameCamera& from = previous != nullptr ? *previous : *this;
    m_timeLeft = kDuration;
    m_startDirection = from.direction;
    m_startEye = from.eye;
    m_startFieldOfView = from.fieldOfView;
    const Vector4 p = cam::Add(position, {0, 0.8f, 0, 0});
    m_endDirection = cam::Normalise(cam::Sub(p, from.eye));
    // The end eye stands 3.2 units short of the raised point, on the line from the starting eye.
    m_endEye = cam::Sub(p, cam::Scale(m_endDirection, 3.2f));
}

void CFocusCamera::Update(float seconds)
{
    if (m_timeLeft > 0.0f) {
        // The weight precedes the countdown: 0.2-second steps give 0, 0.5, then the end placement.
        const float w = 1.0f - m_timeLeft / kDuration;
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
