#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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

// The readable source: one statement a line, '#' starts a comment.
//   table <A..I> <row size>    starts a sub-table (each at most once; a table
//                              never named is empty, row size 0)
//   row <type> <value>... [<type> <value>...]...
//                              one row of the current table: each type
//                              (u8, s8, u16, s16, u32, s32) applies to the
//                              values after it, stored little-endian in order
// A row whose fields do not add up to its table's row size is refused, as
// are values out of their type's range. False with "<name>:<line>: ..." in
// error.
bool BuildFromSource(const std::string& source, const std::string& name, std::vector<uint8_t>* out, std::string* error);
bool BuildFromFile(const std::string& path, std::vector<uint8_t>* out, std::string* error);

}  // namespace divine
