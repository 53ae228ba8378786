#pragma once

#include <cstdint>

// The yaw in radians of a code of the 16-point compass: code k in 1 … 15
// gives (16 − k) × π/8 wrapped into [−π, π]; every other code gives 0.
float DirectionCodeToAngle(int32_t code);
