#pragma once

#include <benchmark/benchmark.h>

// Thread counts a software-engine benchmark runs at: 1 (the reference), 4, 8
// and the machine's cores.
void GeBenchThreads(benchmark::internal::Benchmark* b);

// The counters every benchmark of ge_bench reports, from the engine's last
// list (the same names in each run, as the CSV and JSON reports need).
void SetGeCounters(benchmark::State& state);
