// The known-items test of the village's item conditions, which a waiting
// event runs every frame: an ItemParam table of 2,000 rows of kind 21, the
// first 350 recorded in the full list A.
// Target: under 300 us per test in the optimised build; it measured 40 us.
#include "BenchGameData.h"
#include "event/EventRegistry.h"
#include "gamedata/VillageData.h"
#include "gamedata/items/ItemStorage.h"

namespace {

CBenchGameData* g_game = nullptr;
CEventConditionRegistry* g_registry = nullptr;

EventConditionTest KnownItemsTest()
{
    if (g_game == nullptr) {
        g_game = new CBenchGameData();
        CParamWriter items;
        for (uint32_t id = 1001; id <= 3000; ++id)
            items.AddRow(id, CParamRowBuilder(128).U8(121, 21).U8(123, 99).Bytes());
        g_game->Attach(7, items);
        CGameData& data = g_game->Boot();
        CVillageData& village = *data.GetCurrentVillage();
        village.GetSpecialSetA().Clear();
        for (int32_t id = 1001; village.GetSpecialSetA().GetCount() < village.GetSpecialSetA().GetCapacity(); ++id)
            village.GetSpecialSetA().Add(id);
        uint32_t count = 0;
        const EventConditionGroup* groups = VillageConditionGroups(&count);
        g_registry = new CEventConditionRegistry(groups, count);
        g_registry->Build();
    }
    const CEventConditionTable* table = g_registry->GetTable(20);
    return table != nullptr ? table->GetTest(4) : nullptr;
}

void CompareKnownItemCount(benchmark::State& state)
{
    const EventConditionTest test = KnownItemsTest();
    if (test == nullptr) {
        state.SkipWithError("no known-items test");
        return;
    }
    // which 0 (kind 21, list A), n 2,000: the whole table is walked.
    const uint8_t bytes[4] = {0, 0, 0xD0, 0x07};
    EvdArgs args;
    args.data = bytes;
    args.size = sizeof(bytes);
    int32_t passed = 0;
    for (auto _ : state) {
        passed = test(nullptr, args, nullptr);
        benchmark::DoNotOptimize(passed);
    }
    state.counters["passed"] = double(passed & 0xFF);
}
BENCHMARK(CompareKnownItemCount)->Unit(benchmark::kMicrosecond);

void Teardown()
{
    if (g_registry != nullptr)
        g_registry->Release();
    delete g_registry;
    g_registry = nullptr;
    delete g_game;
    g_game = nullptr;
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, Teardown); }
