#pragma once

#include <cstdint>

// The AI's draws, all from the AI's own generator.
// A float in [0, 1]; exactly 1.0 can come out.
float AiRandomUnit();
// AiRandomUnit scaled to [min, max].
float AiRandomRange(float min, float max);
// low + draw mod (high - low + 1), the span computed unsigned so that the
// full int32 range cannot overflow; the raw draw when the span wraps to 0.
int32_t AiRandomIntRange(int32_t low, int32_t high);
