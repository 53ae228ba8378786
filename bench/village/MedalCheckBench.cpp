// The medal checks a day change's gains run: the residents' experience and
// the native cats' levels for 300 cats over a Character table of 2,000 rows
// (both checks together: under 30 ms), and the decoration check over 3,000
// ItemParam rows, 300 of them listed and placed (under 1 ms). The roster
// takes the first 300 rows.
#include "BenchGameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/records/MedalRecord.h"

namespace {

CBenchGameData* g_game = nullptr;

CGameData& Game()
{
    if (g_game != nullptr)
        return g_game->Data();
    g_game = new CBenchGameData();
    CParamWriter characters;
    for (uint32_t id = 1; id <= 2000; ++id)
        characters.AddRow(id, CParamRowBuilder(164).U8(0, 0).U8(19, 1).Bytes());
    g_game->Attach(2, characters);
    CParamWriter items;
    // The last 300 listed (the decoration set's room): the check walks
    // every row and finds each listed one.
    for (uint32_t id = 1; id <= 3000; ++id)
        items.AddRow(id, CParamRowBuilder(140).S16(118, id > 2700 ? 0 : -1).U8(121, 27).U8(123, 9).Bytes());
    g_game->Attach(7, items);
    CParamWriter medals;
    for (uint32_t id = 0; id < 60; ++id)
        medals.AddRow(id, CParamRowBuilder(16).U8(5, uint8_t(id)).Bytes());
    g_game->Attach(87, medals);
    CGameData& made = g_game->Boot();
    // Every cat at level 9 but the last, so the level walk goes through
    // the whole table.
    CCatRoster& roster = made.GetVillage(0)->GetRoster();
    for (uint32_t i = 0; i + 1 < roster.GetUsedCount(); ++i)
        roster.GetByIndex(int32_t(i))->SetExperience(900);
    for (uint32_t id = 2701; id <= 3000; ++id)
        made.GetVillage(0)->GetDecorationSet().Add(int32_t(id));
    return made;
}

void ExperienceAndNativeLevels(benchmark::State& state)
{
    CMedalRecord& medals = Game().GetMedalRecord();
    for (auto _ : state) {
        CheckMedalExperience(medals);
        CheckMedalNativeLevels(medals);
        benchmark::DoNotOptimize(medals.GetState(37));
    }
}
BENCHMARK(ExperienceAndNativeLevels)->Unit(benchmark::kMillisecond);

void Decorations(benchmark::State& state)
{
    CMedalRecord& medals = Game().GetMedalRecord();
    for (auto _ : state) {
        CheckMedalDecorations(medals);
        benchmark::DoNotOptimize(medals.GetState(47));
    }
}
BENCHMARK(Decorations)->Unit(benchmark::kMicrosecond);

void Teardown()
{
    delete g_game;
    g_game = nullptr;
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, Teardown); }
