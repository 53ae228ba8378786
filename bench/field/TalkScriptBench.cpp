// Entry lookups in a talk script of 2,000 entries (ids 0, 5, ..., 9995, so
// every bucket holds 200), walking from the id's bucket or from the first
// entry. Each lookup asks for another id than the one before, so the
// last-hit cache never answers.
#include "field/TalkScript.h"
#include "tks/TksWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

namespace {

constexpr int32_t kEntries = 2000;
constexpr int32_t kIdStep = 5;

const std::vector<uint8_t>& Image()
{
    static const std::vector<uint8_t> image = [] {
        tks::Script script;
        script.talkFile = 701;
        for (int32_t i = 0; i < kEntries; ++i) {
            tks::Entry entry;
            entry.id = i * kIdStep;
            entry.nextId = entry.id + kIdStep;
            script.entries.push_back(entry);
        }
        std::vector<uint8_t> out;
        std::string error;
        if (!tks::Write(script, &out, &error))
            std::abort();
        return out;
    }();
    return image;
}

void FindEntry(benchmark::State& state)
{
    const bool useBuckets = state.range(0) != 0;
    CTalkScript script(nullptr);
    if (!script.Attach(Image().data(), static_cast<uint32_t>(Image().size())))
        std::abort();
    std::mt19937 random(7);
    std::vector<int32_t> ids(4096);
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = static_cast<int32_t>(random() % kEntries) * kIdStep;
    for (size_t i = 1; i < ids.size(); ++i) {
        if (ids[i] == ids[i - 1])
            ids[i] = (ids[i] + kIdStep) % (kEntries * kIdStep);
    }
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(script.FindEntry(ids[next], useBuckets));
        next = (next + 1) & (ids.size() - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FindEntry)->ArgName("buckets")->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
