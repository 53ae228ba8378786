// The medal checks a day change's gains run: the residents' experience and
// the native cats' levels for 300 cats over a Character table of 2,000 rows
// (both checks together: under 30 ms), and the decoration check over 3,000
// ItemParam rows, 300 of them listed and placed (under 1 ms). The roster
// takes the first 300 rows.
#include "BenchSupport.h"
#include "foundation/memory/HeapManager.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/records/MedalRecord.h"
#include "param/ParamWriter.h"
#include "resource/ParamManager.h"

#include <cstdlib>
#include <list>
#include <vector>

namespace {

std::list<std::vector<uint8_t>> g_tables;
CBenchHeaps* g_heaps = nullptr;

void Attach(int32_t key, const CParamWriter& writer)
{
    g_tables.push_back(writer.Build());
    const std::vector<uint8_t>& table = g_tables.back();
    if (!GetParamManager()->AttachTable(GetHeap(kHeapGameResource), key, table.data(), uint32_t(table.size())))
        std::abort();
}

CGameData& Game()
{
    static CGameData* data = [] {
        g_heaps = new CBenchHeaps();
        CParamManager::Create();
        CParamWriter characters;
        for (uint32_t id = 1; id <= 2000; ++id)
            characters.AddRow(id, CParamRowBuilder(164).U8(0, 0).U8(19, 1).Bytes());
        Attach(2, characters);
        CParamWriter items;
        // The last 300 listed (the decoration set's room): the check walks
        // every row and finds each listed one.
        for (uint32_t id = 1; id <= 3000; ++id)
            items.AddRow(id, CParamRowBuilder(140).S16(118, id > 2700 ? 0 : -1).U8(121, 27).U8(123, 9).Bytes());
        Attach(7, items);
        CParamWriter medals;
        for (uint32_t id = 0; id < 60; ++id)
            medals.AddRow(id, CParamRowBuilder(16).U8(5, uint8_t(id)).Bytes());
        Attach(87, medals);
        CGameData* made = CreateGameData();
        if (made == nullptr || !made->BootInit())
            std::abort();
        // Every cat at level 9 but the last, so the level walk goes through
        // the whole table.
        CCatRoster& roster = made->GetVillage(0)->GetRoster();
        for (uint32_t i = 0; i + 1 < roster.GetUsedCount(); ++i)
            roster.GetByIndex(int32_t(i))->SetExperience(900);
        for (uint32_t id = 2701; id <= 3000; ++id)
            made->GetVillage(0)->GetDecorationSet().Add(int32_t(id));
        return made;
    }();
    return *data;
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
    if (g_heaps == nullptr)
        return;
    GetGameData()->Shutdown();
    DestroyGameData();
    CParamManager::Destroy();
    g_tables.clear();
    delete g_heaps;
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, Teardown); }
