#include "divine/DivineWriter.h"

namespace divine {
namespace {

void Put32(std::vector<uint8_t>& out, uint32_t at, uint32_t value)
{
    for (uint32_t i = 0; i < 4; ++i)
        out[at + i] = uint8_t(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> Write(const std::vector<Table>& tables)
{
    constexpr uint32_t kTables = 9, kHeader = 12 + 4 * kTables, kTableHeader = 12;
    std::vector<uint8_t> out(kHeader, 0);
    for (uint32_t i = 0; i < kTables; ++i) {
        const Table table = i < tables.size() ? tables[i] : Table{};
        const uint32_t at = uint32_t(out.size());
        out.resize(at + kTableHeader + table.rows.size());
        Put32(out, 12 + 4 * i, at);
        Put32(out, at, kTableHeader);
        Put32(out, at + 4, table.rowSize != 0 ? uint32_t(table.rows.size() / table.rowSize) : 0);
        Put32(out, at + 8, table.rowSize);
        for (std::size_t b = 0; b < table.rows.size(); ++b)
            out[at + kTableHeader + b] = table.rows[b];
    }
    return out;
}

}  // namespace divine
