#pragma once

#include <cstdint>

// Fixed values built into the program beside the parameter tables.

// 0, 1, 2: 3012; 3: 2; any other index (unsigned): 200.
int32_t BuiltInIdByIndex(uint32_t index);
// Factors by index: 0..11 listed, 12..99 0.000001, 100 and 101 listed; any
// other index 0.000001 as well.
float BuiltInFactorA(int32_t index);
float BuiltInFactorB(int32_t index);
float BuiltInFactorC();
// 0..3 listed, else 0.
float BuiltInFactorD(int32_t index);
// 0..9 listed, else 0.
float BuiltInFactorE(int32_t index);
// 0..6: 1.0; else 0.
float BuiltInFactorF(int32_t index);
