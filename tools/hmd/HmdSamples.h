#pragma once

#include "hmd/HmdWriter.h"

#include <cstdint>

namespace hmdtool {

// A flat square of 100 units about the origin at height 0 ("12_rock").
Model MakeSampleGround();
// A gently rolling grid of cells × cells squares from the origin, materials
// alternating between "05grass.mtd" and "49_floor", and a wall of "60_wall"
// (flags 0x8) along x = 0.
Model MakeSampleTerrain(uint32_t cells, float cellSize);

}  // namespace hmdtool
