/*
 * Fills four state words from successive steps of a 64-bit linear congruential generator, then
 * mixes them with shifts and xors. Until Seed has run the state is zero and Next returns 0.
 */
#include "foundation/util/XorShift128.h"

namespace {

constexpr uint64_t kMultiplier = 0x5DEECE66Dull;
constexpr uint64_t kIncrement = 0xBull;

uint64_t Step(uint64_t s) { return s * kMultiplier + kIncrement; }

}  // namespace

void CXorShift128::Seed(uint32_t seed)
{
    uint64_t s = Step(seed);
    // The high half is used because the low bits of such a generator repeat after short periods.
    x = static_cast<uint32_t>(s >> 32);
    s = Step(s);
    y = static_cast<uint32_t>(s >> 32);
    s = Step(s);
    z = static_cast<uint32_t>(s >> 32);
    s = Step(s);
    w = static_cast<uint32_t>(s >> 32);
}

uint32_t CXorShift128::Next()
{
    const uint32_t t = x ^ (x << 11);
    x = y;
    y = z;
    z = w;
    w = w ^ (w >> 19) ^ t ^ (t >> 8);
    return w;
}
