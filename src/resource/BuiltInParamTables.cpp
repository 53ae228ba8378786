/*
 * Answers lookups of values compiled into the program, keeping no state and never failing: an
 * index outside a list gets a fixed fallback instead of a read past the array.
 */
#include "resource/BuiltInParamTables.h"

namespace {

constexpr float kFactorFiller = 0.000001f;
constexpr float kFactorA[12] = {2.8f, 2.7f, 2.9f, 2.0f, 2.0f, 1.25f, 3.0f, 0.5f, 1.0f, 3.0f, 1.0f, 3.0f};
constexpr float kFactorB[12] = {0.8f, 0.8f, 0.7f, 1.5f, 1.5f, 3.0f, 10.0f, 2.0f, 2.5f, 10.0f, 3.0f, 5.0f};
constexpr float kFactorD[4] = {2.0f, 1.7f, 1.7f, 1.6f};
constexpr float kFactorE[10] = {1.0f, 1.8f, 1.6f, 0.8f, 2.0f, 0.9f, 1.0f, 1.0f, 1.0f, 2.0f};

// A and B share this lookup and differ only in their list and their values for 100 and 101: A of 5
// is 1.25, A of 100 is 3.0 and A of 50 is the filler.
float Factor(const float (&listed)[12], float at100, float at101, int32_t index)
{
    if (index >= 0 && index < 12)
        return listed[index];
    if (index == 100)
        return at100;
    if (index == 101)
        return at101;
    return kFactorFiller;
}

}  // namespace

int32_t BuiltInIdByIndex(uint32_t index)
{
    if (index <= 2)
        return 3012;
    return index == 3 ? 2 : 200;
}

float BuiltInFactorA(int32_t index) { return Factor(kFactorA, 3.0f, 0.5f, index); }

float BuiltInFactorB(int32_t index) { return Factor(kFactorB, 4.5f, 0.7f, index); }

float BuiltInFactorC() { return 4.5f; }

float BuiltInFactorD(int32_t index) { return (index >= 0 && index < 4) ? kFactorD[index] : 0.0f; }

float BuiltInFactorE(int32_t index) { return (index >= 0 && index < 10) ? kFactorE[index] : 0.0f; }

float BuiltInFactorF(int32_t index) { return (index >= 0 && index <= 6) ? 1.0f : 0.0f; }
