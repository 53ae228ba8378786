// Fortune-telling data files as the village screen loads them, then every
// row of every sub-table read.
#include "FuzzEnvironment.h"
#include "chr/DivinationData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    fuzzenv::Init();
    {
        const std::string path = fuzzenv::WriteHostFile("Divine.bin", data, size);
        CDivinationData divination;
        if (divination.Load(path.c_str())) {
            for (uint32_t i = 0; i < CDivinationData::kTableCount; ++i) {
                const CDivinationData::Table table = divination.GetTable(i);
                fuzzenv::Touch(table.rows, size_t(table.rowCount) * table.rowSize);
            }
        }
    }
    return 0;
}
