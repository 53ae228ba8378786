#pragma once

#include <cstdint>
#include <cstring>

// The 32 bytes an action kind keeps while its state runs; zero when the
// state is entered.
struct CActionWorkArea
{
    static constexpr uint32_t kSize = 32;
    void Clear() { std::memset(bytes, 0, sizeof bytes); }
    uint8_t bytes[kSize] = {};
};
