#pragma once

#include <cstdint>

#include "graphics/Camera.h"
#include "graphics/MathTypes.h"

// Camera kinds, as GetKind reports them; the manager tells cameras apart by
// these alone.
enum ECameraKind : int32_t {
    kCameraKindGame = 0,
    kCameraKindMap = 1,
    kCameraKindQuestField = 2,
    kCameraKindMotion = 3,
    kCameraKindTalk = 4,
    kCameraKindScene = 5,
    kCameraKindOrbit = 6,
    kCameraKindFollow = 9,
    kCameraKindFocus = 10,
};

// A world camera: an eye with an orthonormal view basis and a per-frame
// behaviour. The override fields (written by the camera manager from the
// ramble camera) change only the matrices UpdateProjection builds, never the
// stored placement.
class CGameCamera : public CCamera
{
public:
    CGameCamera();

    // The camera defaults, eye at the origin looking down -z, side +x, up +y,
    // roll 0. The override is kept.
    void Reset() override;
    // Projection, view and camera-to-world from the placement (and the
    // override while it is on).
    void UpdateProjection() override;
    virtual void Update(float seconds);
    virtual int32_t GetKind() const { return kCameraKindGame; }
    virtual bool IsInTransition() const { return false; }

    // Ignores a zero or non-finite vector. Rebuilds side (turned by the roll)
    // and up; a vertical direction takes a side perpendicular to it.
    void SetDirection(const Vector4& direction);
    void SetDirection(float x, float y, float z) { SetDirection(Vector4{x, y, z, 0}); }
    void LookAt(const Vector4& point);
    // Tilts the direction about the horizontal axis across the heading; a
    // positive angle turns a level direction downward.
    void Pitch(float radians);
    // Takes effect at the next SetDirection.
    void SetRoll(float radians) { roll = radians; }
    // Pitch (about the heading's side), yaw and roll.
    void GetAngles(float* out) const;

    Vector4 eye;
    Vector4 side{1, 0, 0, 0};
    Vector4 up{0, 1, 0, 0};
    Vector4 direction{0, 0, -1, 0};
    float roll = 0;
    Vector4 overrideEyeOffset;
    Vector4 overrideDirectionOffset;
    float overrideRoll = 0;
    bool overrideActive = false;
};

// side := direction × world up, or a perpendicular when that vanishes;
// turned about world z by roll. Shared by the talk camera's target view.
void BuildCameraBasis(const Vector4& direction, float roll, Vector4* side, Vector4* up);
