/*
 * Keeps a camera's direction, side and up consistent by routing turns through SetDirection, and
 * builds the view matrices from them. Roll enters the basis there, while the override enters in
 * UpdateProjection.
 */
#include "world/GameCamera.h"

#include <cmath>

#include "world/CameraMath.h"

CGameCamera::CGameCamera() { CGameCamera::Reset(); }

void CGameCamera::Reset()
{
    CCamera::Reset();
    eye = {0, 0, 0, 0};
    side = {1, 0, 0, 0};
    up = {0, 1, 0, 0};
    direction = {0, 0, -1, 0};
    roll = 0;
}

void CGameCamera::Update(float) {}

void BuildCameraBasis(const Vector4& direction, float roll, Vector4* side, Vector4* up)
{
    Vector4 s = cam::Cross(direction, {0, 1, 0, 0});
    if (cam::Length(s) == 0.0f) {
        // Looking straight up or down: world up is parallel, so any
        // horizontal axis serves; +x keeps the heading of the default.
        s = {1, 0, 0, 0};
    }
    // The roll turns about world z, not about the viewing direction.
    s = cam::RotateZ(cam::Normalise(s), roll);
    *side = s;
    *up = cam::Normalise(cam::Cross(s, direction));
}

void CGameCamera::SetDirection(const Vector4& d)
{
    const float length = cam::Length(d);
    // Written as a negated test so that a NaN length is refused too.
    if (!(length > 0.0f) || !std::isfinite(length))
        return;
    direction = cam::Scale(d, 1.0f / length);
    BuildCameraBasis(direction, roll, &side, &up);
}

void CGameCamera::LookAt(const Vector4& point) { SetDirection(cam::Sub(point, eye)); }

void CGameCamera::Pitch(float radians)
{
    const float yaw = std::atan2(direction.x, direction.z);
    // Undoing the yaw puts the heading in the y–z plane, so the tilt is a plain turn about x.
    Vector4 d = cam::RotateY(direction, -yaw);
    // Unturned, the heading runs along +z, where a turn about +x by a
    // positive angle tilts it down.
    d = cam::RotateX(d, radians);
    SetDirection(cam::RotateY(d, yaw));
}

void CGameCamera::GetAngles(float* out) const
{
    const float yaw = std::atan2(direction.x, direction.z);
    const Vector4 d = cam::RotateY(direction, -yaw);
    // Measured from straight up: a level direction gives π/2, straight down gives π.
    out[0] = std::atan2(d.z, d.y);
    out[1] = yaw;
    out[2] = roll;
}

void CGameCamera::UpdateProjection()
{
    CCamera::UpdateProjection();
    Vector4 target = cam::Add(eye, direction);
    Vector4 eyeUsed = eye;
    Vector4 upUsed = up;
    if (overrideActive) {
        const Vector4 d = cam::Normalise(cam::Add(direction, overrideDirectionOffset));
        // Built from the unshifted eye, so an eye offset also swings the view.
        target = cam::Add(eye, d);
        eyeUsed = cam::Add(eye, overrideEyeOffset);
        upUsed = cam::RotateZ(up, overrideRoll);
    }
    view = cam::LookAtMatrix(eyeUsed, target, upUsed);
    cameraToWorld = cam::RigidInverse(view);
}
