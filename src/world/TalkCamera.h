#pragma once

#include "world/GameCamera.h"

// Frames a talk: eases from the previous camera onto a point above the
// speaker over 0.6 seconds (0.8 in phase 1), quadratically, ending at a field
// of view of 32 degrees, offset to one side of the line between the two
// talkers.
class CTalkCamera : public CGameCamera
{
public:
    static constexpr float kEndFieldOfView = 32.0f;

    int32_t GetKind() const override { return kCameraKindTalk; }
    bool IsInTransition() const override { return m_timeLeft > 0.0f; }
    // mode 1 stands farther off, modes 2 and 4 cut; keep leaves the side
    // offset as it was.
    void Setup(const CGameCamera* previous, const Vector4& talkPosition, int32_t mode, const Vector4& first,
               const Vector4& second, bool keep);
    void Update(float seconds) override;
    // The view at the end of the transition, into camera's view matrix.
    void GetTargetView(CCamera* camera) const;
    // Perspective of 32 degrees with this camera's aspect, near and far.
    void GetTargetProjection(Matrix44* out) const;

    float GetSideOffset() const { return m_sideOffset; }
    const Vector4& GetEndEye() const { return m_endEye; }
    float GetTimeLeft() const { return m_timeLeft; }

private:
    float m_timeLeft = 0;
    float m_duration = 0.6f;
    float m_sideOffset = 0;
    Vector4 m_endDirection;
    Vector4 m_endEye;
    Vector4 m_startDirection;
    Vector4 m_startEye;
    float m_startFieldOfView = 0;
};
