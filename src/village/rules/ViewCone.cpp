/*
 * Answers yes-or-no view questions by shape kind: a cone test on a position in the horizontal
 * plane, or a comparison of two yaws. Both take their limit from one parameter row, looked up
 * again at each call. The unit-distance test stands apart and needs no row.
 */
#include "village/rules/ViewCone.h"

#include "resource/ParamRowHelpers.h"
#include "village/rules/TuningConstants.h"

#include <cmath>
#include <numbers>

namespace {

// Half the cone's opening angle in radians; false without the row.
bool HalfConeAngle(float& half)
{
    const CParamRowView row = LookUpParamRow(kCheckAreaParamKey, kViewConeRow);
    if (!row.IsValid())
        return false;
    half = row.F32(4) * std::numbers::pi_v<float> / 180.0f * 0.5f;
    return true;
}

}  // namespace

bool IsWithinUnitDistance(const Vector4& p, const Vector4& q)
{
    const float dx = p.x - q.x;
    const float dy = p.y - q.y;
    const float dz = p.z - q.z;
    return dx * dx + dy * dy + dz * dz < 1.0f;
}

bool IsInViewCone(const ViewPose& viewer, const Vector4& target, bool nearFlag)
{
    float half = 0.0f;
    if (!HalfConeAngle(half))
        return false;
    const float dx = target.x - viewer.position.x;
    const float dz = target.z - viewer.position.z;
    const float length = std::sqrt(dx * dx + dz * dz);
    if (nearFlag && length < kViewConeNearRadius)
        return true;
    if (!(length > 0.0f))
        return false;
    // The dot product of the facing and the unit direction. At yaw 0 with dx = dz = 1 it is about
    // 0.707, an angle of 45 degrees, which lies inside a 100-degree cone.
    const float cosine = (std::sin(viewer.yaw) * dx + std::cos(viewer.yaw) * dz) / length;
    // Rounding can push the cosine just past 1, where acos gives NaN and a target straight ahead
    // would fail the comparison.
    const float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, cosine)));
    return angle <= half;
}

bool IsFacingWithin(const ViewPose& viewer, const ViewPose& target)
{
    float half = 0.0f;
    return HalfConeAngle(half) && std::fabs(viewer.yaw - target.yaw) <= half;
}

bool CheckAreaByShape(int32_t shapeKind, const ViewPose& viewer, const ViewPose& target, bool nearFlag)
{
    switch (shapeKind) {
    case kShapeViewCone:
        return IsInViewCone(viewer, target.position, nearFlag);
    case kShapeFacing:
        return IsFacingWithin(viewer, target);
    default:
        return false;
    }
}
