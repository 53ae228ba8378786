// One quest-field frame of the AI: 88 characters (4 party cats, 84
// enemies) running 8-state logic programs of 4 actions and 4 transitions of
// 3 conditions each, a quarter of the agents a frame, the candidate cache
// rebuilt for each batch. Counts what the frames allocate after the first.
#include "AiBenchWorld.h"
#include "BenchSupport.h"

#include "foundation/memory/Heap.h"
#include "stm/LogicAssembler.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace {

bool g_counting = false;
int64_t g_allocations = 0;

}  // namespace

// The sanitizers keep their own allocator: there, only the game heaps are
// watched.
#if !defined(LUMITARA_SANITIZE)
// The replacements pair malloc with free; the compiler, seeing both inlined
// at a call site, would take them for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    if (g_counting)
        ++g_allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

constexpr int32_t kCharacters = 88;
constexpr int32_t kCats = 4;

// Eight states; each tests three conditions in four transitions (the last
// moves on after a second) and runs four actions.
std::string ProgramSource()
{
    std::string source;
    for (int s = 0; s < 8; ++s) {
        const std::string next = std::to_string((s + 1) % 8);
        source += "state s" + std::to_string(s) + "\n";
        source += "action move_toward s16@0=0 s16@2=0 s16@4=4 s16@6=2\nif has_target s16@0=2\n";
        source += "action target_group s32@0=20 s16@6=2\nif in_reach s16@0=2\n";
        source += "action set_var s32@0=1 s32@4=0 s32@8=3\n";
        source += "action inc_var s32@0=1\nif var_at_least s32@0=1 f32@4=2\n";
        source += "go " + next + "\nif near s16@0=2 s16@2=2\nif has_target s16@0=3\nif time f32@0=0.5\n";
        source += "go " + next + "\nif far s16@0=1 s16@2=2 not\nif in_reach s16@0=2\nif 665 s32@0=3\n";
        source += "go " + next + "\nif var_equals s32@0=9 s32@4=1\nif time f32@0=0.1\nif always s32@0=1\n";
        source += "go " + next + "\nif time f32@0=1.0\nif always s32@0=1\nif has_target s16@0=2\n";
    }
    return source;
}

CBenchHeaps* g_heaps = nullptr;
BenchCharacters* g_characters = nullptr;
BenchQuestField g_field;
CBenchQuestAi g_ai;

void SetUpQuest()
{
    g_heaps = new CBenchHeaps;
    g_characters = new BenchCharacters;
    g_characters->Resize(kCharacters);
    for (int32_t i = 0; i < kCharacters; ++i) {
        BenchCharacter& c = g_characters->all[static_cast<size_t>(i)];
        c.flags = i < kCats ? kAiStatusFriendly : 0;
        c.position[0] = i < kCats ? static_cast<float>(i) : 2.0f + 0.5f * static_cast<float>(i);
    }
    SetAiCharacters(g_characters);
    SetAiQuestField(&g_field);
    logicasm::Program program;
    std::string error;
    if (!logicasm::Parse(ProgramSource(), &program, &error)) {
        std::fprintf(stderr, "QuestLogicBench: %s\n", error.c_str());
        std::exit(1);
    }
    g_ai.Create(logicasm::Assemble(program, &error));
    CBenchQuestAi::Begin();
}

void TearDownQuest()
{
    g_ai.Destroy();
    SetAiQuestField(nullptr);
    SetAiCharacters(nullptr);
    delete g_characters;
    delete g_heaps;
    g_characters = nullptr;
    g_heaps = nullptr;
}

void QuestAiManagerUpdate(benchmark::State& state)
{
    if (g_heaps == nullptr)
        SetUpQuest();
    CAiManager* manager = CAiManager::Get();
    CHeap* heap = ::GetHeap(kHeapGameResource);
    ::AiManagerUpdate(manager, 1.0f / 60.0f);  // the first frame
    const uint32_t used = heap->GetUsedSize();
    g_allocations = 0;
    for (auto _ : state) {
        g_counting = true;
        ::AiManagerUpdate(manager, 1.0f / 60.0f);
        g_counting = false;
        benchmark::ClobberMemory();
    }
    int32_t coded = 0;
    for (const BenchCharacter& c : g_characters->all)
        coded += c.code != 0 ? 1 : 0;
    state.counters["agents"] = static_cast<double>(manager->GetUpdateListLength());
    state.counters["coded"] = coded;
    state.counters["allocations"] = static_cast<double>(g_allocations);
    state.counters["heap_growth"] = static_cast<double>(heap->GetUsedSize()) - static_cast<double>(used);
}
BENCHMARK(QuestAiManagerUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, TearDownQuest); }
