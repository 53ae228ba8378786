#pragma once

#include "world/GameCamera.h"

// Zooms from the previous camera onto a position over 0.4 seconds, linearly,
// ending at a field of view of 32 degrees.
class CFocusCamera : public CGameCamera
{
public:
    static constexpr float kDuration = 0.4f;
    static constexpr float kEndFieldOfView = 32.0f;

    int32_t GetKind() const override { return kCameraKindFocus; }
    bool IsInTransition() const override { return m_timeLeft > 0.0f; }
    // The previous camera may be null: this camera's own placement starts.
    void Setup(const CGameCamera* previous, const Vector4& position);
    void Update(float seconds) override;

private:
    float m_timeLeft = 0;
    Vector4 m_endDirection;
    Vector4 m_endEye;
    Vector4 m_startDirection;
    Vector4 m_startEye;
    float m_startFieldOfView = 0;
};
