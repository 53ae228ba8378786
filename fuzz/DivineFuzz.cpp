// Fortune-telling data files as the village screen loads them, then every
// row of every table read and the three fortunes asked for a spread of days.
#include "FuzzEnvironment.h"
#include "chr/DivineData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    fuzzenv::Init();
    {
        const std::string path = fuzzenv::WriteHostFile("Divine.bin", data, size);
        CDivineData divine;
        if (divine.Load(path.c_str())) {
            for (uint32_t i = 0; i < CDivineData::kTableCount; ++i) {
                const CDivineData::Table table = divine.GetTable(i);
                fuzzenv::Touch(table.rows, size_t(table.rowCount) * table.rowSize);
            }
            // Days of 2009 to 2011 and a few far ones, a month apart.
            const int32_t base = CDayNumber::FromDate(2009, 1, 1).Get();
            const int32_t days[] = {0, 1, base - 40000, base + 40000};
            for (int32_t n = -4; n < 40; ++n) {
                const CDayNumber day(n < 0 ? days[n + 4] : base + 31 * n);
                const char* first = nullptr;
                const char* second = nullptr;
                if (divine.GetDailyText(day, &first))
                    fuzzenv::TouchString(first);
                if (divine.GetResidentText(day, &first, &second)) {
                    fuzzenv::TouchString(first);
                    fuzzenv::TouchString(second);
                }
                if (divine.GetPairText(day, CDayNumber(base + 17 * n), &first))
                    fuzzenv::TouchString(first);
                (void)divine.GetDailyTextId(day, CDayNumber(base - 17 * n));
            }
        }
    }
    return 0;
}
