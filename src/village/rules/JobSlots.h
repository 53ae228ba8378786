#pragma once

#include <cstdint>

// The recency slot of a job (0..9, 10 for job 12); -1 for a job without one.
int32_t JobToCultureIndex(int32_t job);
