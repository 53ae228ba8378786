// The village event player's frame: 32 loaded sets of 64 events each, ten
// of them running (waiting on three conditions each frame), the rest done.
#include "BenchSupport.h"
#include "evd/EvdWriter.h"
#include "event/EventPlayer.h"
#include "resource/EventFileManager.h"
#include "resource/FileDataManager.h"

#include <cstdio>
#include <vector>

namespace {

// Generates 32 event files in memory, hands them to the file data manager under the names the
// player loads by, and times the player's Update. Each event has a step that sets a flag, and the
// first ten get a second step that waits. One untimed Update in the fixture's constructor clears
// away the other events, so the timed frames show the steady cost of the waiting ones with all
// sets still loaded.
constexpr int32_t kSetCount = 32;
constexpr int32_t kEventsPerSet = 64;
constexpr int32_t kRunning = 10;

// Packs three 16-bit values low byte first: (1, 200, 1) becomes 01 00 C8 00 01 00.
std::vector<uint8_t> FlagArgs(uint16_t scope, uint16_t index, uint16_t value)
{
    return {uint8_t(scope),      uint8_t(scope >> 8), uint8_t(index),
            uint8_t(index >> 8), uint8_t(value),      uint8_t(value >> 8)};
}

evdtool::Source SetSource(int32_t set)
{
    evdtool::Source source;
    for (int32_t e = 0; e < kEventsPerSet; ++e) {
        evdtool::Step step;
        step.group = 2;
        step.id = 1;
        step.args = FlagArgs(1, uint16_t(e), 1);
        evdtool::Event event{e, {step}};
        // Counts events across the sets, so with 64 to a set the ten running events are events 0
        // to 9 of set 0.
        if (set * kEventsPerSet + e < kRunning) {
            // Stays on a waiting step whose three tests run every frame.
            evdtool::Step wait = step;
            wait.wait = true;
            wait.logic = 4;
            for (uint16_t k = 0; k < 3; ++k) {
                evdtool::Condition condition;
                condition.group = 2;
                condition.id = 1;
                // The steps here write flags 0 to 63 only, so nothing in these sets changes flags
                // 200 to 202 and ends the wait.
                condition.args = FlagArgs(1, uint16_t(200 + k), k == 2 ? 1 : 0);
                wait.conditions.push_back(condition);
            }
            event.steps.push_back(wait);
        }
        source.events.push_back(event);
    }
    return source;
}

struct Fixture
{
    CBenchHeaps heaps;
    std::vector<std::vector<uint8_t>> images;
    CVillageEventPlayer* player = nullptr;

    Fixture()
    {
        CFileDataManager::Create();
        CEventFileManager::Create();
        g_fileDataManager->AllocateBuckets();
        g_eventFileManager->AllocateBuckets();
        player = CreateVillageEventPlayer();
        player->Init();
        images.reserve(kSetCount);
        for (int32_t set = 0; set < kSetCount; ++set) {
            images.push_back(evdtool::Write(SetSource(set)));
            char name[32];
            std::snprintf(name, sizeof(name), "m%04d.evd", 100 + set);
            // The name and the number given to Load must agree: set 0 is m0100.evd and 100. The
            // bytes stay in images until both file managers are gone.
            g_fileDataManager->Adopt(name, images.back().data(), int32_t(images.back().size()), false);
            player->Load(0, 100 + set);
        }
        // The first frame finishes every event that does not wait.
        player->Update(1.0f / 30.0f);
    }

    ~Fixture()
    {
        // Goes in the reverse order of creation: the player, then the event files, then the file
        // data beneath them.
        DestroyVillageEventPlayer();
        g_eventFileManager->FreeBuckets();
        CEventFileManager::Destroy();
        g_fileDataManager->FreeBuckets();
        CFileDataManager::Destroy();
    }
};

Fixture* g_fixture = nullptr;

void BM_VillagePlayerFrame(benchmark::State& state)
{
    if (g_fixture == nullptr)
        g_fixture = new Fixture();
    CVillageEventPlayer& player = *g_fixture->player;
    // A set that failed to load would make the frame look cheaper, so a wrong count stops the run
    // before timing.
    if (player.GetSetCount(0) != uint32_t(kSetCount)) {
        state.SkipWithError("the sets did not load");
        return;
    }
    for (auto _ : state)
        player.Update(1.0f / 30.0f);
    state.counters["sets"] = double(player.GetSetCount(0));
}
BENCHMARK(BM_VillagePlayerFrame)->Unit(benchmark::kMicrosecond);

void Teardown()
{
    delete g_fixture;
    g_fixture = nullptr;
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, Teardown); }
