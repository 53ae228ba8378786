#pragma once

#include "graphics/MathTypes.h"

#include <cstdint>

// The field interaction's view tests. A pose is a position (y up) and a yaw
// about the vertical axis; yaw 0 faces +z, and a yaw a faces (sin a, 0, cos a).
//
// The cone's full opening angle A (degrees) is the float at byte 4 of
// CheckAreaParam (key 10) row 1. Without that row there is no cone: both the
// cone and the facing test answer false.
struct ViewPose
{
    Vector4 position;
    float yaw = 0.0f;
};

constexpr int32_t kCheckAreaParamKey = 10;
constexpr uint32_t kViewConeRow = 1;
constexpr int32_t kShapeViewCone = 1;
constexpr int32_t kShapeFacing = 4;

// Squared distance of the two points (x, y, z) below 1.
bool IsWithinUnitDistance(const Vector4& p, const Vector4& q);
// True when nearFlag is set and the target lies within the near radius (0,
// so never), or when the angle between the viewer's facing and the
// direction to the target, both in the horizontal plane, is at most A / 2. A
// target straight above or below the viewer gives no direction and is
// outside.
bool IsInViewCone(const ViewPose& viewer, const Vector4& target, bool nearFlag);
// |viewer yaw - target yaw| <= A / 2, the yaws compared as they stand.
bool IsFacingWithin(const ViewPose& viewer, const ViewPose& target);
// Shape kind 1: the cone test on the target's position; kind 4: the facing
// test; other kinds false.
bool CheckAreaByShape(int32_t shapeKind, const ViewPose& viewer, const ViewPose& target, bool nearFlag);
