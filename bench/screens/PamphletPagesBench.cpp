// The booklet's profile page counts the culture-shock entries as it opens:
// every row of ids 0..9,999 of the nine tables, up to 512. The worst case is
// nine full tables whose rows mostly have no order (int32 at 16 below 0),
// so the count walks all 90,000 rows, each read in place, a repeated id
// counted once. Target: under 5 ms a page open (about 0.5 ms in the
// optimised build on the development machine, 14 ms in the sanitizer build).
#include "BenchGameData.h"
#include "gamedata/records/CultureShockRecord.h"
#include "screens/village/PamphletStatisticsPages.h"

namespace {

struct Fixture
{
    CBenchGameData game;

    Fixture()
    {
        for (int32_t table = 0; table < CCultureShockRecord::kTableCount; ++table) {
            CParamWriter rows;
            for (int32_t id = 0; id < 10000; ++id)
                rows.AddRow(uint32_t(id), CParamRowBuilder(20).S32(16, id % 200 == 0 ? 1 : -1).Bytes());
            game.Attach(CCultureShockRecord::kFirstTableKey + table, rows);
        }
        game.Boot();
    }
};

void BM_PamphletCultureShockCount(benchmark::State& state)
{
    Fixture fixture;
    for (auto _ : state) {
        const int32_t count = CPamphletProfilePage::CountCultureShockEntries();
        benchmark::DoNotOptimize(count);
        if (count != 9 * 50)
            state.SkipWithError("wrong entry count");
    }
}
BENCHMARK(BM_PamphletCultureShockCount)->Unit(benchmark::kMillisecond);

}  // namespace
