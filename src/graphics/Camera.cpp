/*
 * Holds the camera defaults and builds a perspective projection for a view looking down negative
 * z, mapping near to depth -1 and far to 1. Reset leaves the projection at identity until
 * UpdateProjection runs.
 */
#include "graphics/Camera.h"

#include <cmath>

void CCamera::Reset()
{
    view = Matrix44{};
    cameraToWorld = Matrix44{};
    projection = Matrix44{};
    fieldOfView = 45.0f;
    nearZ = 6.0f;
    farZ = 4000.0f;
    aspect = 480.0f / 272.0f;
}

void CCamera::UpdateProjection()
{
    float angle = fieldOfView * 3.1415927f / 180.0f;
    // At the default 45 degrees this is about 2.414, and dividing by the aspect makes the
    // horizontal scale about 1.368.
    float yScale = 1.0f / std::tan(angle / 2);
    Matrix44 p;
    p.m[0] = yScale / aspect;
    p.m[5] = yScale;
    p.m[10] = (farZ + nearZ) / (nearZ - farZ);
    p.m[11] = -1.0f;
    p.m[14] = 2.0f * farZ * nearZ / (nearZ - farZ);
    p.m[15] = 0.0f;
    projection = p;
}
