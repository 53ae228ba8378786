#pragma once

#include "world/GameCamera.h"

// The side camera of the quest field: pitched down at a fixed angle, it
// follows a wanted position by a step that grows with the distance.
class CQuestFieldCamera : public CGameCamera
{
public:
    int32_t GetKind() const override { return kCameraKindQuestField; }

    // Anchor and eye.
    void SetPosition(const Vector4& position);
    // Stores the angle and points the camera level down -z, then pitched.
    void SetPitch(float degrees);
    // Moves the eye toward point by one step (not scaled by time), writes the
    // eye back into point and returns the step.
    float Follow(Vector4* point);
    // The visible x range of the game camera control [left, right]; the
    // half-width factor from the field of view and the pitch.
    void UpdateViewExtent(float left, float right);

    float GetPitch() const { return m_pitch; }
    float GetVisibleLeft() const { return m_visibleLeft; }
    float GetVisibleRight() const { return m_visibleRight; }
    float GetHalfWidthFactor() const { return m_halfWidthFactor; }
    float GetLastStep() const { return m_lastStep; }

private:
    Vector4 m_anchor;
    float m_pitch = 0;
    float m_visibleLeft = 0;
    float m_visibleRight = 0;
    Vector4 m_lookPoint;
    float m_lastStep = 0.01f;
    float m_halfWidthFactor = 0;
    float m_steepness = 1.0f;
    float m_midpoint = 4.0f;
    float m_amplitude = 0.5f;
    float m_base = 0.05f;
};

// SetPitch of the quest field and follow cameras: level down -z, then the
// angle (degrees, wrapped) as a pitch.
void PitchCameraFromDegrees(CGameCamera* camera, float degrees);
