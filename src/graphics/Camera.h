#pragma once

#include "graphics/MathTypes.h"

// The base of every camera: view, camera-to-world and projection with the
// four projection parameters.
class CCamera
{
public:
    CCamera() { Reset(); }
    virtual ~CCamera() = default;

    // Identity matrices; field of view 45°, near 6, far 4000, aspect 480/272.
    virtual void Reset();
    // Rebuilds the projection from the four parameters.
    virtual void UpdateProjection();

    Matrix44 view;
    Matrix44 cameraToWorld;
    Matrix44 projection;
    float fieldOfView = 45.0f;  // degrees, vertical
    float nearZ = 6.0f;
    float farZ = 4000.0f;
    float aspect = 480.0f / 272.0f;
};
