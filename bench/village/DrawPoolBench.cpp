// The pre-drawn pool's Next over a wide lottery with rare ids spread: the
// refills (a draw of 75 or more ids and a spread) spread over the calls.
// Target: below 1 microsecond a call on average.
#include "BenchGameData.h"
#include "foundation/util/RandomGenerator.h"
#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "village/DrawPool.h"

namespace {

void Setup()
{
    static bool ready = false;
    if (ready)
        return;
    ready = true;
    // Kept to the end of the process: the pool reads the village's facility.
    static CBenchGameData* game = new CBenchGameData();
    CParamWriter writer;
    CParamRowBuilder row(60);
    // Two common ids and eighteen rare ones (1..3 % each).
    for (uint32_t i = 0; i < 20; ++i)
        row.S16(2 * i, static_cast<int16_t>(1 + i)).U8(40 + i, i < 2 ? 100 : static_cast<uint8_t>(3 + i % 3));
    writer.AddRow(900, row.Bytes());
    game->Attach(23, writer);
    CGameData* data = &game->Boot();
    data->GetVillage(0)->GetFacility(4)->SetSlotValue(0, 900);
}

void BM_DrawPoolNext(benchmark::State& state)
{
    Setup();
    GetRandomGenerator(7).SetSeed(3);
    CDrawPool pool;
    pool.Init(0, 4, 0, 0, true, 10);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            benchmark::DoNotOptimize(pool.Next());
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_DrawPoolNext);

}  // namespace

BENCHMARK_MAIN();
