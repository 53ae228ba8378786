/*
 * Builds seed images of divine tables: an empty one, one with nine tables of plain filler, and one
 * compiled from a textual source whose rows are meant to give queries something to find.
 */
#include "divine/DivineWriter.h"
#include "fuzzseeds/FuzzSeeds.h"

namespace fuzzseeds {

std::vector<NamedSeed> DivineSeeds(const Args&)
{
    std::vector<NamedSeed> seeds;
    seeds.push_back({"empty.bin", divine::Write({})});
    std::vector<divine::Table> tables(9);
    // Row sizes cycle through 4, 8 and 12 bytes while the row count grows from 1 to 9. Table 5 has
    // six rows of 12 bytes, all holding the value 5.
    for (uint32_t i = 0; i < 9; ++i) {
        tables[i].rowSize = 4 + 4 * (i % 3);
        tables[i].rows.assign(size_t(tables[i].rowSize) * (i + 1), uint8_t(i));
    }
    seeds.push_back({"nine.bin", divine::Write(tables)});
    // Tables every query answers from: 2009 to 2011, one cycle row per
    // cycle number, one sign, one date range, day, value, text rows.
    std::string source = "table A 14\n";
    for (int year = 2009; year <= 2011; ++year)
        source += "row u16 " + std::to_string(year) + " u8 0 31 59 30 0 31 1 32 3 33 4 34\n";
    source += "table B 4\n";
    for (int cycle = 1; cycle <= 60; ++cycle)
        source += "row u8 0 " + std::to_string(cycle % 3) + " " + std::to_string(cycle) + " " +
                  std::to_string(cycle % 10) + "\n";
    // The number after a table's letter matches the bytes in each of its rows: table C has three
    // s32, one u16 and two u8, which makes 16.
    source += "table C 16\nrow s32 733000 735000 733400 u16 2 u8 3 0\n"
              "table D 4\nrow u8 1 2 3 4\nrow u8 4 3 2 1\n"
              "table E 10\nrow u8 1 2 3 4 5 6 7 8 9 0\nrow u8 4 3 2 1 0 9 8 7 6 5\n"
              "table F 3\nrow u8 1 60 0\nrow u8 1 60 1\n"
              "table G 20\nrow u16 100 102 104 106 108 110 112 114 116 118\n"
              "table H 6\nrow u16 0 0 1000\nrow u16 1 0 1001\n"
              "table I 12\nrow u8 0 1 2 3 4 5 6 7 8 9 u16 2000\n";
    std::vector<uint8_t> image;
    std::string error;
    // A source that does not build leaves this seed out without a message; the two before it are
    // still returned.
    if (divine::BuildFromSource(source, "seed", &image, &error))
        seeds.push_back({"queries.bin", image});
    return seeds;
}

}  // namespace fuzzseeds
