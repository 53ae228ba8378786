#include "divine/DivineWriter.h"
#include "fuzzseeds/FuzzSeeds.h"

namespace fuzzseeds {

std::vector<NamedSeed> DivineSeeds(const Args&)
{
    std::vector<NamedSeed> seeds;
    seeds.push_back({"empty.bin", divine::Write({})});
    std::vector<divine::Table> tables(9);
    for (uint32_t i = 0; i < 9; ++i) {
        tables[i].rowSize = 4 + 4 * (i % 3);
        tables[i].rows.assign(size_t(tables[i].rowSize) * (i + 1), uint8_t(i));
    }
    seeds.push_back({"nine.bin", divine::Write(tables)});
    return seeds;
}

}  // namespace fuzzseeds
