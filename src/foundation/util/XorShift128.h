#pragma once

#include <cstdint>

// Marsaglia's xorshift128 with its state filled from a 32-bit seed through
// drand48's multiplier and increment (in 64 bits, without its 48-bit mask).
// The same seed gives the same sequence everywhere; the loader's checks and
// the archive devices depend on that.
class CXorShift128
{
public:
    CXorShift128() = default;
    virtual ~CXorShift128() = default;

    void Seed(uint32_t seed);
    uint32_t Next();

    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t z = 0;
    uint32_t w = 0;
};
