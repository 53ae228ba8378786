#pragma once

#include <cstdint>

// MT19937 as published by Matsumoto and Nishimura: seeded with the same
// value it produces the reference sequence (seed 5489: 3499211612 first).
class CMersenneTwister
{
public:
    static constexpr uint32_t kStateWords = 624;

    // All zero: Seed must run before the first Next.
    CMersenneTwister() = default;

    void Seed(uint32_t seed);
    uint32_t Next();

private:
    void Twist();

    uint32_t m_state[kStateWords] = {};
    uint32_t m_index = 0;
};
