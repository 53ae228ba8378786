// The culture-shock list's entry build, the heavy part of the page's first
// update (it runs as the page opens): the nine culture-shock tables, 90,000
// ids, with 600 shocks recorded (200 rows a table, two in three recorded),
// each a bit test, and for the recorded ones a row lookup and a name test,
// then the exchange sort by order. Target: under 5 ms (about 2.7 ms in the
// sanitizer build on the development machine; the optimised build is
// faster still).
#include "BenchGameData.h"
#include "fmg/FmgWriter.h"
#include "gamedata/records/CultureShockRecord.h"
#include "resource/MessageBank.h"
#include "screens/village/CultureShockListPage.h"

#include <string>
#include <vector>

namespace {

struct Fixture
{
    CBenchGameData game;
    std::vector<uint8_t> messages;

    Fixture()
    {
        std::vector<fmg::Message> names;
        for (int32_t table = 0; table < CCultureShockRecord::kTableCount; ++table) {
            CParamWriter rows;
            for (int32_t id = 1; id <= 200; ++id) {
                const int32_t name = table * 1000 + id;
                // Orders against the ids, so the sort has work to do.
                rows.AddRow(uint32_t(id), CParamRowBuilder(32).S32(8, name).S32(16, 10000 - id * 7 % 997).Bytes());
                names.push_back({name, "shock"});
            }
            game.Attach(CCultureShockRecord::kFirstTableKey + table, rows);
        }
        CGameData& data = game.Boot();
        int32_t recorded = 0;
        for (int32_t table = 0; table < CCultureShockRecord::kTableCount; ++table)
            for (int32_t id = 1; id <= 200 && recorded < 600; ++id)
                if (id % 3 != 0) {
                    data.GetCultureShockRecord().Set(table, id, true, false);
                    ++recorded;
                }
        std::string error;
        if (!fmg::WriteMessages(names, &messages, &error))
            std::abort();
        CMessageBank::Create();
        if (GetMessageBank() == nullptr ||
            !GetMessageBank()->Attach(GetHeap(kHeapGameResource), 14, messages.data(), uint32_t(messages.size())))
            std::abort();
    }
    ~Fixture() { CMessageBank::Destroy(); }
};

void BM_CultureShockEntries(benchmark::State& state)
{
    Fixture fixture;
    CCultureShockListPage::Entry entries[CCultureShockListPage::kMaxEntries];
    for (auto _ : state) {
        const int32_t count = CCultureShockListPage::BuildEntries(entries);
        benchmark::DoNotOptimize(count);
        if (count != 512)
            state.SkipWithError("wrong entry count");
    }
}
BENCHMARK(BM_CultureShockEntries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
