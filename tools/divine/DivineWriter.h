#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Writes fortune-telling data files: a 48-byte header (byte 2 the relocated
// mark, nine 32-bit sub-table offsets at 12..44), then per sub-table
// {32-bit data offset from the sub-table, row count, row size} and its rows.
namespace divine {

struct Table
{
    uint32_t rowSize = 0;
    std::vector<uint8_t> rows;  // a multiple of rowSize bytes
};

std::vector<uint8_t> Write(const std::vector<Table>& tables);

}  // namespace divine
