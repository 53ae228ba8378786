#include "world/OrbitCamera.h"

#include <algorithm>

#include "world/CameraMath.h"

void COrbitCamera::Update(float)
{
    distance = std::clamp(distance, 0.1f, 100.0f);
    pitch = std::clamp(pitch, -cam::kPi / 2, cam::kPi / 2);
}

void COrbitCamera::UpdateProjection()
{
    CCamera::UpdateProjection();
    // Each axis and the offset turned about x by the pitch, then about y by
    // the yaw.
    const auto turn = [&](const Vector4& v) { return cam::RotateY(cam::RotateX(v, pitch), yaw); };
    const Vector4 axes[3] = {turn({1, 0, 0, 0}), turn({0, 1, 0, 0}), turn({0, 0, 1, 0})};
    const Vector4 position = cam::Add(turn({0, 0, distance, 0}), focus);
    Matrix44 m;
    for (int r = 0; r < 3; ++r) {
        m(r, 0) = axes[r].x;
        m(r, 1) = axes[r].y;
        m(r, 2) = axes[r].z;
    }
    m(3, 0) = position.x;
    m(3, 1) = position.y;
    m(3, 2) = position.z;
    cameraToWorld = m;
    view = cam::RigidInverse(m);
}
