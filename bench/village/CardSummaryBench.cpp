// The own village card's summary over a full village: 300 counted cats (each
// with points in three jobs), the nine culture-shock tables with every
// seventh id recorded (and a row for each), 2,000 Character rows and 3,000
// ItemParam rows (a third of them costumes named by the cats' pairs). The
// full fill (the day change, the pamphlet screens) is to stay below 5 ms, the
// quick fill (the village status display, when it opens) below 0.2 ms; the
// optimised build measured 0.61 ms and 52 us.
#include "BenchGameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/records/VillageCard.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/Rtc.h"
#include "village/CardSummary.h"

#include <vector>

namespace {

constexpr int32_t kCharacterRows = 2000;
constexpr int32_t kCountedCats = 300;
constexpr int32_t kItemRows = 3000;
constexpr int32_t kShockRows = 10000;

struct SummaryFixture
{
    CBenchGameData game;
    CGameData* data = nullptr;
    CVillageCard card;

    SummaryFixture()
    {
        plat::UseVirtualClock(1000);
        plat::PinRtcTick(plat::kRtcTickAtUnixEpoch + 1'700'000'000ull * 1000000ull);
        CParamWriter characters;
        for (int32_t id = 1; id <= kCharacterRows; ++id) {
            CParamRowBuilder row(164);
            row.U8(0, id % 3 == 0 ? 1 : 0).U8(19, id <= kCountedCats ? 1 : 0).U8(70, 255);
            row.S32(152, 5000 + id % kItemRows).S32(156, 5000 + (id * 7) % kItemRows);
            characters.AddRow(static_cast<uint32_t>(id), row.Bytes());
        }
        game.Attach(2, characters);
        CParamWriter items;
        for (int32_t i = 0; i < kItemRows; ++i)
            items.AddRow(static_cast<uint32_t>(5000 + i),
                         CParamRowBuilder(140).U8(121, i % 3 == 0 ? 21 : 1).U8(123, 99).Bytes());
        game.Attach(7, items);
        for (int32_t t = 0; t < 9; ++t) {
            CParamWriter shocks;
            for (int32_t id = 0; id < kShockRows; id += 7)
                shocks.AddRow(static_cast<uint32_t>(id), CParamRowBuilder(20).S32(16, id % 5 == 0 ? -1 : 1).Bytes());
            game.Attach(14 + t, shocks);
        }
        data = &game.Boot();
        CCatRoster& roster = data->GetVillage(0)->GetRoster();
        for (int32_t id = 1; id <= kCountedCats; ++id) {
            CCatRecord& cat = *roster.FindById(id);
            cat.SetExperience((id * 37) % 9000);
            cat.SetWorkplace(id % 15);
            for (int32_t job : {id % 15, (id + 4) % 15, (id + 9) % 15})
                cat.SetJobPoints(job, (id * 13 + job) % 2000 + 1);
        }
        std::vector<uint8_t> form(CCultureShockRecord::kSaveSize, 0);
        for (int32_t t = 0; t < 9; ++t)
            for (int32_t id = 0; id < kShockRows; id += 7)
                form[1250 * t + id / 8] |= static_cast<uint8_t>(1 << (id % 8));
        data->GetCultureShockRecord().ReadSave(CCultureShockRecord::SaveSource(form.data(), form.size()));
    }
};

SummaryFixture* g_fixture = nullptr;

SummaryFixture& Fixture()
{
    if (g_fixture == nullptr)
        g_fixture = new SummaryFixture();
    return *g_fixture;
}

void BM_FullFill(benchmark::State& state)
{
    SummaryFixture& f = Fixture();
    for (auto _ : state) {
        FillFromGameData(f.card, true);
        benchmark::DoNotOptimize(f.card.Bytes().data());
    }
    state.counters["counted"] = f.card.GetCountedCats();
    state.counters["shocks"] = f.card.GetCultureShocks();
}
BENCHMARK(BM_FullFill)->Unit(benchmark::kMillisecond);

void BM_QuickFill(benchmark::State& state)
{
    SummaryFixture& f = Fixture();
    for (auto _ : state) {
        FillFromGameData(f.card, false);
        benchmark::DoNotOptimize(f.card.Bytes().data());
    }
}
BENCHMARK(BM_QuickFill)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        delete g_fixture;
        g_fixture = nullptr;
    });
}
