/*
 * Compares directions on the ground plane by the sign of a dot product: the heading becomes (sin,
 * cos), which is (0, 1) at heading 0, and a product of exactly 0 does not count as facing.
 */
#include "world/MsbFacing.h"

#include <cmath>

bool MsbFacesRegion(const MsbPointEntry& point, const Vector4& position, float heading, int32_t mode)
{
    if (!point)
        return false;
    const float fx = std::sin(heading);
    const float fz = std::cos(heading);
    switch (point.GetShape()) {
    case 1: {
        if (mode != 0)
            return true;
        const Vector4 centre = point.GetPosition();
        return fx * (centre.x - position.x) + fz * (centre.z - position.z) > 0.0f;
    }
    case 4: {
        const float yaw = point.GetRotation().y;
        return fx * std::sin(yaw) + fz * std::cos(yaw) > 0.0f;
    }
    default:
        return false;
    }
}
