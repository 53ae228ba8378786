// Allocate/free pairs of mixed sizes on the game-resource heap (the two-ended
// heap of 14,411,776 bytes inside the root heap) against malloc/free, in one
// run. Each iteration frees the oldest of a window of live blocks and
// allocates a new one, so the heaps see fragmentation as the game would.

#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapFactory.h"
#include "foundation/memory/RootHeap.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kRootSize = 19803136;
constexpr uint32_t kResourceHeapSize = 14411776;
constexpr size_t kSizeCount = 4096;

// Mostly small records, some medium buffers, a few large images.
std::vector<uint32_t> MixedSizes()
{
    std::mt19937 random(20240611);
    std::vector<uint32_t> sizes(kSizeCount);
    for (uint32_t& size : sizes) {
        uint32_t kind = random() % 100;
        if (kind < 70)
            size = 8 + random() % 120;
        else if (kind < 95)
            size = 128 + random() % 2048;
        else
            size = 4096 + random() % 32768;
    }
    return sizes;
}

struct ResourceHeapFixture
{
    ResourceHeapFixture()
    {
        root = std::make_unique<CRootHeap>();
        root->Create(kRootSize, 16);
        HeapConfigEntry entry{kHeapGameResource, kHeapTypeResource, kResourceHeapSize, 16, 0, 1};
        heap = CreateHeap(&entry, 0, root.get());
    }

    ~ResourceHeapFixture()
    {
        heap->Destroy();
        DeleteInHeap(heap);
        root->Destroy();
    }

    std::unique_ptr<CRootHeap> root;
    CHeap* heap = nullptr;
};

template <typename Alloc, typename Free>
void RunWindow(benchmark::State& state, Alloc&& alloc, Free&& free)
{
    const std::vector<uint32_t> sizes = MixedSizes();
    const size_t window = static_cast<size_t>(state.range(0));
    std::vector<void*> live(window, nullptr);
    size_t next = 0;
    for (size_t i = 0; i < window; ++i)
        live[i] = alloc(sizes[i % kSizeCount]);
    for (auto _ : state) {
        size_t slot = next % window;
        free(live[slot]);
        live[slot] = alloc(sizes[next % kSizeCount]);
        benchmark::DoNotOptimize(live[slot]);
        ++next;
    }
    for (void* block : live)
        free(block);
    state.SetItemsProcessed(state.iterations());
}

void BM_ResourceHeap(benchmark::State& state)
{
    ResourceHeapFixture fixture;
    CHeap* heap = fixture.heap;
    RunWindow(
        state, [heap](uint32_t size) { return heap->Alloc(size); }, [heap](void* block) { heap->Free(block); });
}

void BM_Malloc(benchmark::State& state)
{
    RunWindow(
        state, [](uint32_t size) { return std::malloc(size); }, [](void* block) { std::free(block); });
}

// The live window: 64 blocks (a burst of small objects) and 1024 (a loaded
// scene's worth).
BENCHMARK(BM_ResourceHeap)->Arg(64)->Arg(1024);
BENCHMARK(BM_Malloc)->Arg(64)->Arg(1024);

}  // namespace

BENCHMARK_MAIN();
