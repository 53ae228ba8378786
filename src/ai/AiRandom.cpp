/*
 * Supplies AI code with random numbers, taking one draw from the generator per call.
 */
#include "ai/AiRandom.h"

#include "foundation/util/RandomGenerator.h"

float AiRandomUnit() { return CRandomGenerator::UnitFloatFromDraw(GetRandomGenerator(kRandomAi).Next()); }

float AiRandomRange(float min, float max) { return AiRandomUnit() * (max - min) + min; }

int32_t AiRandomIntRange(int32_t low, int32_t high)
{
    const uint32_t draw = GetRandomGenerator(kRandomAi).Next();
    const uint32_t span = static_cast<uint32_t>(high) - static_cast<uint32_t>(low) + 1u;
    if (span == 0)
        return static_cast<int32_t>(draw);
    // With low -2 and high 2 the span is 5, so a draw of 13 gives -2 + 3 = 1.
    return static_cast<int32_t>(static_cast<uint32_t>(low) + draw % span);
}
