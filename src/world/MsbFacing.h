#pragma once

#include "world/MsbEntry.h"

#include <cstdint>

// Whether a character standing at position with heading (radians about the
// vertical axis, forward +z) faces a region: for a box (shape 4) its heading
// lies within 90° of the region's own heading; for a circle (shape 1) in
// mode 0 it looks toward the centre (within 90°), in another mode it may face
// any way. Other shapes never face.
bool MsbFacesRegion(const MsbPointEntry& point, const Vector4& position, float heading, int32_t mode);
