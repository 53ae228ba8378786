#pragma once

#include <cstdint>

// The two values a taken quest carries: first a uniform draw from 0 to 100
// inclusive, then a raw 32-bit draw, both from the world's generator.
void DrawQuestSeeds(int32_t* first, int32_t* second);
