/*
 * Adds range and float helpers to the twister and keeps nine generators with separate states, so
 * draws from one do not shift the sequence of another.
 */
#include "foundation/util/RandomGenerator.h"

#include <bit>
#include <cassert>

#include "platform/kernel/Clock.h"

void CRandomGenerator::SetSeed(uint32_t seed)
{
    m_seed = seed;
    m_twister.Seed(seed);
}

uint32_t CRandomGenerator::NextIntInRange(uint32_t min, uint32_t max)
{
    // Wraps to 0 when the range covers all 32 bits, which would make the modulo divide by zero.
    // For 3 to 7, n is 5 and a draw of 12 gives 3 + 2 = 5.
    const uint32_t n = max - min + 1;
    const uint32_t draw = Next();
    if (n == 0)
        return draw;
    return min + draw % n;
}

float CRandomGenerator::UnitFloatFromDraw(uint32_t draw)
{
    const uint32_t v = draw >> 8;
    // Adds the rounded 23 bits to the bit pattern of 1.0f and takes 1 away again. When v is
    // 0xFFFFFF the sum carries into the exponent, making 2.0 and so a result of 1.0.
    return std::bit_cast<float>(0x3F800000u + (v >> 1) + (v & 1u)) - 1.0f;
}

float CRandomGenerator::NextUnitFloat() { return UnitFloatFromDraw(Next()); }

float CRandomGenerator::NextFloatInRange(float min, float max) { return NextUnitFloat() * (max - min) + min; }

uint32_t RandomTimeSeed(uint32_t offset) { return plat::GetSystemTimeLow() + offset; }

namespace {

// Brace elements are initialised in order, so the clock is read for 0 first.
CRandomGenerator g_randomGenerators[kRandomGeneratorCount] = {
    CRandomGenerator(RandomTimeSeed(0)), CRandomGenerator(RandomTimeSeed(1)), CRandomGenerator(RandomTimeSeed(2)),
    CRandomGenerator(RandomTimeSeed(3)), CRandomGenerator(RandomTimeSeed(4)), CRandomGenerator(RandomTimeSeed(5)),
    CRandomGenerator(RandomTimeSeed(6)), CRandomGenerator(RandomTimeSeed(7)), CRandomGenerator(RandomTimeSeed(8)),
};

}  // namespace

CRandomGenerator& GetRandomGenerator(int32_t index)
{
    assert(index >= 0 && index < kRandomGeneratorCount);
    return g_randomGenerators[index];
}

uint32_t RandomNext() { return g_randomGenerators[kRandomGame].Next(); }
