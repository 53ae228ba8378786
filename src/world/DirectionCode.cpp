/*
 * Turns a compass code into yaw; code 4 gives 3π/2, wrapped to −π/2.
 */
#include "world/DirectionCode.h"

#include <cmath>

float DirectionCodeToAngle(int32_t code)
{
    if (code < 1 || code > 15)
        return 0.0f;
    constexpr float kPi = 3.1415927f;
    return std::remainder(static_cast<float>(16 - code) * (kPi / 8.0f), 2.0f * kPi);
}
