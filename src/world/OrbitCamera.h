#pragma once

#include "world/GameCamera.h"

// Turns about a focus point at a distance, for model previews; its matrices
// come from pitch, yaw and distance alone.
class COrbitCamera : public CGameCamera
{
public:
    int32_t GetKind() const override { return kCameraKindOrbit; }
    // Clamps the distance to [0.1, 100] and the pitch to [-pi/2, pi/2].
    void Update(float seconds) override;
    void UpdateProjection() override;

    Vector4 focus;
    float pitch = 0;
    float yaw = 0;
    float distance = 5.0f;
};
