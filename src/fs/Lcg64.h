#pragma once

#include <cstdint>

// drand48's step in 64 bits (no 48-bit mask), as the xorshift seeding uses it.
class CLcg64
{
public:
    static constexpr uint64_t kMultiplier = 0x5DEECE66Dull;
    static constexpr uint64_t kIncrement = 0xB;

    void Seed(uint32_t seed) { m_state = uint64_t{seed} * kMultiplier + kIncrement; }
    uint64_t Next()
    {
        m_state = m_state * kMultiplier + kIncrement;
        return m_state;
    }
    uint64_t State() const { return m_state; }

private:
    uint64_t m_state = 0;
};
