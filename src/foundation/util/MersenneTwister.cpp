/*
 * Renews all 624 state words at once and hands them out one by one through a tempering step,
 * twisting again when they are used up.
 */
#include "foundation/util/MersenneTwister.h"

namespace {

constexpr uint32_t kShift = 397;
constexpr uint32_t kMatrix = 0x9908B0DFu;
constexpr uint32_t kUpperMask = 0x80000000u;
constexpr uint32_t kLowerMask = 0x7FFFFFFFu;

}  // namespace

void CMersenneTwister::Seed(uint32_t seed)
{
    m_state[0] = seed;
    for (uint32_t i = 1; i < kStateWords; ++i)
        m_state[i] = 1812433253u * (m_state[i - 1] ^ (m_state[i - 1] >> 30)) + i;
    // Marks the block as used up, so the first Next twists before it reads.
    m_index = kStateWords;
}

void CMersenneTwister::Twist()
{
    for (uint32_t i = 0; i < kStateWords; ++i) {
        // The modulo wraps word 623 round to word 0, which this pass has already renewed.
        const uint32_t y = (m_state[i] & kUpperMask) | (m_state[(i + 1) % kStateWords] & kLowerMask);
        m_state[i] = m_state[(i + kShift) % kStateWords] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
    }
    m_index = 0;
}

uint32_t CMersenneTwister::Next()
{
    if (m_index >= kStateWords)
        Twist();
    uint32_t y = m_state[m_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}
