#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Cuts an input into parts for the targets that read several files at once:
// each part but the last is a 32-bit little-endian length and that many bytes
// (cut short at the input's end); the last part is whatever remains.
inline std::vector<std::vector<uint8_t>> SplitInput(const uint8_t* data, size_t size, size_t parts)
{
    std::vector<std::vector<uint8_t>> out(parts);
    size_t at = 0;
    for (size_t i = 0; i + 1 < parts; ++i) {
        if (size - at < 4)
            return out;
        const uint32_t length = static_cast<uint32_t>(data[at]) | (static_cast<uint32_t>(data[at + 1]) << 8) |
                                (static_cast<uint32_t>(data[at + 2]) << 16) |
                                (static_cast<uint32_t>(data[at + 3]) << 24);
        at += 4;
        const size_t take = length < size - at ? length : size - at;
        out[i].assign(data + at, data + at + take);
        at += take;
    }
    out[parts - 1].assign(data + at, data + size);
    return out;
}
