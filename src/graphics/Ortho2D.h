#pragma once

#include <cstdint>

// The 480 × 272 orthographic mode of 2D drawing. Begin saves the view and
// projection and loads identity into the model matrix; End restores view and
// projection (the model matrix keeps what the 2D drawing left). Always 1; the
// flag has no effect. Full-screen passes use (0, 0, 1).
int32_t BeginOrtho2D(int32_t flag, float nearZ, float farZ);
void EndOrtho2D();
