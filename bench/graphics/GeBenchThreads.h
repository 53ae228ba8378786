#pragma once

#include <benchmark/benchmark.h>

// Thread counts a software-engine benchmark runs at: 1 (the reference), 4, 8
// and the machine's cores.
void GeBenchThreads(benchmark::internal::Benchmark* b);
