#pragma once

#include "world/GameCamera.h"

// Follows the local racer of the pig race at a fixed offset; with no racer
// it does nothing.
class CFollowCamera : public CGameCamera
{
public:
    // Reads the pitch from row 0 of the pig-race common table (38 without).
    CFollowCamera();

    int32_t GetKind() const override { return kCameraKindFollow; }
    // Behind the racer with the pitch; nothing without a racer.
    void Reset() override;
    void Update(float seconds) override;
    // Direction from the angle; the stored pitch is unchanged.
    void SetPitch(float degrees);
    // The set reset the race gives its camera at each later set: behind the
    // racer again, as at the race's start.
    void ResetToRacer() { Reset(); }

    float GetPitch() const { return m_pitch; }

private:
    float m_pitch = 38.0f;
    Vector4 m_offset{0, 12.0f, 14.5f, 0};
};
