// The quest field's screen layer and the member list's sort.
//
// BM_QuestScreenUpdate: one update of the overlay task list in the sample
// quest 1001 (the quest screen, its HUD with the gauge display, horn and
// target counter, the notice host, six character gauges of which three
// track a character, and the three companion balloons, arranged side by
// side). The game runs in this process on the sample disc as --view-quest
// starts it; once the companions offer their three balloons the benchmark
// runs inside the frame. Each iteration hits the three gauges' characters
// again (so they keep tracking rather than fade) and updates the list;
// drawing is not timed. Target: under 100 us (optimised build: about
// 0.9 us an update on the development machine, 17 tasks).
//
// BM_MemberListSort160ByJob: MemberListSort of 160 cats by a job sort kind,
// three in four of them with points in that job. It runs first, on its own
// heaps and Character table, before the game starts. Target: under 1 ms
// (optimised build: about 0.054 ms a sort).
#include "BenchSupport.h"
#include "app/GameMain.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "host/HostRunner.h"
#include "menu/OverlayManager.h"
#include "param/ParamWriter.h"
#include "platform/kernel/Callback.h"
#include "resource/CharacterRow.h"
#include "resource/ParamManager.h"
#include "screens/front/BalloonManager.h"
#include "screens/front/CharacterGaugeManager.h"
#include "screens/front/MemberList.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// --- member list sort -------------------------------------------------------

constexpr int32_t kSortCats = 160;

struct SortFixture
{
    CBenchHeaps heaps;
    std::vector<uint8_t> table;
    std::unique_ptr<CCatRoster> roster = std::make_unique<CCatRoster>();
    std::vector<MemberEntry> entries;

    SortFixture()
    {
        CParamManager::Create();
        CParamWriter cats;
        for (int32_t id = 1; id <= kSortCats; ++id)
            cats.AddRow(uint32_t(id), CParamRowBuilder(160).S16(50, int16_t((id * 37) % 151)).Bytes());
        table = cats.Build();
        GetParamManager()->AttachTable(GetHeap(kHeapGameResource), CCharacterRow::kTableKey, table.data(),
                                       uint32_t(table.size()));
        roster->FillForNewGame();
        for (uint32_t i = 0; i < roster->GetUsedCount(); ++i) {
            CCatRecord* cat = roster->GetByIndex(int32_t(i));
            for (int32_t job = 0; job < CCatRecord::kJobCount; ++job)
                cat->SetJobPoints(job, (i + uint32_t(job)) % 4 == 0 ? -1 : int32_t((i * 7919 + job * 131) % 5000));
            entries.push_back({cat->GetId(), nullptr, int32_t((i * 37) % 151), -1, 0});
        }
    }
    ~SortFixture() { CParamManager::Destroy(); }
};

void BM_MemberListSort160ByJob(benchmark::State& state)
{
    SortFixture f;
    if (f.entries.size() != size_t(kSortCats)) {
        state.SkipWithError("the roster did not take 160 cats");
        return;
    }
    std::vector<MemberEntry> list;
    for (auto _ : state) {
        // Every sort starts from the page's unsorted order.
        state.PauseTiming();
        list = f.entries;
        state.ResumeTiming();
        MemberListSort(list.data(), int32_t(list.size()), kMemberFirstJobSortKind, *f.roster,
                       MemberSortRules::Expedition);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["cats"] = double(list.size());
}
BENCHMARK(BM_MemberListSort160ByJob)->Unit(benchmark::kMicrosecond);

// --- quest screen -----------------------------------------------------------

constexpr int32_t kSampleQuest = 1001;
constexpr int32_t kGaugeHandles[3] = {9001, 9002, 9003};

// Three hit characters standing in front of the party: the gauges project
// their heads and read their hit points through this, as they do the
// character manager's.
bool ReadBenchTarget(int32_t handle, GaugeTarget* out)
{
    *out = GaugeTarget{};
    for (int32_t i = 0; i < 3; ++i) {
        if (handle != kGaugeHandles[i])
            continue;
        out->qualifies = true;
        out->statusFlags = 0x10;
        out->hitPoints = 40 + 10 * i;
        out->maxHitPoints = 100;
        out->hasNode = true;
        out->node[0] = 2.0f + 1.5f * float(i);
        out->node[1] = 1.6f;
        out->node[2] = 0.0f;
        return true;
    }
    return false;
}

void HitTheThree()
{
    if (CCharacterGaugeManager* gauges = CCharacterGaugeManager::Get())
        for (int32_t handle : kGaugeHandles)
            gauges->ShowGauge(handle);
}

int32_t TrackingGauges()
{
    int32_t n = 0;
    if (const CCharacterGaugeManager* gauges = CCharacterGaugeManager::Get())
        for (int32_t i = 0; i < CCharacterGaugeManager::kGaugeCount; ++i)
            if (const CCharacterGauge* g = gauges->GetGauge(i))
                n += g->GetStep() == CCharacterGauge::kTracking ? 1 : 0;
    return n;
}

void BM_QuestScreenUpdate(benchmark::State& state)
{
    for (auto _ : state) {
        HitTheThree();
        g_overlayManager->Update(1.0f / 30.0f);
    }
    const CBalloonManager* balloons = CBalloonManager::Get();
    state.counters["tasks"] = double(g_overlayManager->Count());
    state.counters["balloons"] = balloons != nullptr ? double(balloons->GetInUseCount()) : 0.0;
    state.counters["gauges"] = double(TrackingGauges());
}
BENCHMARK(BM_QuestScreenUpdate)->Unit(benchmark::kMicrosecond);

bool AllThreeOffered()
{
    const CBalloonManager* balloons = CBalloonManager::Get();
    if (balloons == nullptr)
        return false;
    for (int32_t button = 0; button < CBalloonManager::kCount; ++button)
        if (!balloons->IsButtonShown(button))
            return false;
    return true;
}

int s_argc = 0;
char** s_argv = nullptr;

void OnFrame(uint64_t frames, void*)
{
    HostOnFrame(frames, nullptr);
    if (frames > 3000) {
        std::fprintf(stderr, "quest screen bench: the companions' three balloons never showed\n");
        std::_Exit(1);
    }
    if (g_overlayManager == nullptr || !AllThreeOffered())
        return;
    CCharacterGauge::SetTargetReader(&ReadBenchTarget);
    HitTheThree();
    for (int32_t f = 0; f < 3; ++f)
        g_overlayManager->Update(1.0f / 30.0f);
    const int32_t tracking = TrackingGauges();
    std::fprintf(stderr, "quest screen bench: quest %d, %u overlay tasks, three balloons shown, %d gauges tracking\n",
                 kSampleQuest, g_overlayManager->Count(), tracking);
    if (tracking != 3)
        std::_Exit(1);
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter, "BM_QuestScreenUpdate");
    benchmark::Shutdown();
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    s_argc = argc;
    s_argv = argv;
    {
        benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
        benchmark::RunSpecifiedBenchmarks(&reporter, "BM_MemberListSort");
    }

    char pattern[] = "/tmp/lumitara-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    HostOptions options;
    options.headless = true;
    options.virtualClock = 0;
    options.memStick = (std::filesystem::path(pattern) / "ms0").string();
    options.viewQuest = kSampleQuest;
    std::filesystem::create_directories(options.memStick);
    std::filesystem::current_path(pattern);
    std::string error;
    if (!HostStart(options, error)) {
        std::fprintf(stderr, "quest screen bench: %s\n", error.c_str());
        return 1;
    }
    plat::SetFrameHook(&OnFrame, nullptr);
    return game::main();
}
