#pragma once

#include <cstdint>

// A key or check value handed to the loader: the bytes and their count.
struct KeyRecord
{
    const uint8_t* data = nullptr;
    int32_t length = 0;
};
