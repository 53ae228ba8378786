// A recorded frame of the sample village (lumitara --dump-ge, made by the
// build as village_frame.gecap beside this program; LUMITARA_GE_CAPTURE names
// another) replayed through the software graphics engine on 1 thread and on
// several. Each run puts the capture's state and video memory back first,
// outside the timing; the main-memory bytes it brings are put back as they
// were once the benchmark ends, so the other benchmarks keep theirs.
#include "GeBenchThreads.h"
#include "platform/display/GeCapture.h"
#include "platform/display/GeExecute.h"
#include "platform/display/GeMemory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef LUMITARA_VILLAGE_CAPTURE
#define LUMITARA_VILLAGE_CAPTURE ""
#endif

namespace {

std::vector<uint8_t> ReadCapture(std::string* path)
{
    const char* named = std::getenv("LUMITARA_GE_CAPTURE");
    *path = named != nullptr ? named : LUMITARA_VILLAGE_CAPTURE;
    std::ifstream in(*path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_VillageFrame(benchmark::State& state)
{
    static std::string path;
    static const std::vector<uint8_t> capture = ReadCapture(&path);
    if (capture.empty()) {
        state.SkipWithError(("no village capture at " + path).c_str());
        return;
    }
    uint32_t list = 0;
    std::string error;
    // The arena's own bytes where the capture puts its ranges, put back after.
    std::vector<uint8_t> arena(plat::kGeMainArenaSize);
    auto* base = static_cast<uint8_t*>(plat::GeHostAddress(plat::kGeMainArenaBase, plat::kGeMainArenaSize));
    std::memcpy(arena.data(), base, arena.size());
    if (!plat::GeRestoreCapture(capture.data(), capture.size(), &list, &error)) {
        state.SkipWithError(("no village capture at " + path + ": " + error).c_str());
        return;
    }
    plat::GeSetThreadCount(uint32_t(state.range(0)));
    bool ran = true;
    for (auto _ : state) {
        state.PauseTiming();
        plat::GeRestoreCapture(capture.data(), capture.size(), &list, &error);
        state.ResumeTiming();
        ran = plat::GeExecuteList(list) && ran;
    }
    if (!ran)
        state.SkipWithError("the village list stopped");
    SetGeCounters(state);
    plat::GeSetThreadCount(1);
    std::memcpy(base, arena.data(), arena.size());
    state.SetLabel("ms a recorded village frame");
}
BENCHMARK(BM_VillageFrame)->Apply(GeBenchThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
