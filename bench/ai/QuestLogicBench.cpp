// One quest-field frame of the AI: 88 characters (4 party cats, 84
// enemies) running 8-state logic programs of 4 actions and 4 transitions of
// 3 conditions each, a quarter of the agents a frame, the candidate cache
// rebuilt for each batch. Counts what the frames allocate after the first.
#include "BenchSupport.h"

#include "ai/AiCandidateCache.h"
#include "ai/AiCharacters.h"
#include "ai/AiLogicBinder.h"
#include "ai/AiManager.h"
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

struct Character
{
    int32_t handle = 0;
    uint16_t flags = 0;
    float position[3] = {};
    float heading = 1.5f;
    int32_t code = 0;
    int32_t target = -1;
    int32_t counter = 0;
};

class BenchCharacters final : public IAiCharacters
{
public:
    std::vector<Character> all;

    static Character& C(const CActor* a) { return *reinterpret_cast<Character*>(const_cast<CActor*>(a)); }
    CActor* A(size_t i) const { return reinterpret_cast<CActor*>(const_cast<Character*>(&all[i])); }

    uint32_t GetSlotCount() const override { return static_cast<uint32_t>(all.size()); }
    CActor* GetSlot(uint32_t i) const override { return i < all.size() ? A(i) : nullptr; }
    CActor* Resolve(int32_t handle) const override
    {
        const int32_t i = handle - 1;
        return i >= 0 && i < static_cast<int32_t>(all.size()) ? A(static_cast<size_t>(i)) : nullptr;
    }
    int32_t FindHandleByCharacterId(int32_t id) const override { return id + 1; }
    int32_t GetHandle(const CActor* a) const override { return C(a).handle; }
    uint16_t GetStatusFlags(const CActor* a) const override { return C(a).flags; }
    int32_t GetCharacterId(const CActor* a) const override { return C(a).handle - 1; }
    bool GetRowLogicIndex(const CActor*, int32_t* out) const override
    {
        *out = 1;
        return true;
    }
    bool GetPosition(const CActor* a, float out[3]) const override
    {
        for (int i = 0; i < 3; ++i)
            out[i] = C(a).position[i];
        return true;
    }
    bool HasKindData(const CActor*) const override { return true; }
    void SetActionCode(CActor* a, int32_t code) override { C(a).code = code; }
    float GetGaugeValue(const CActor*, int32_t) const override { return 0.0f; }
    float GetHeading(const CActor* a) const override { return C(a).heading; }
    float GetHitRadius(const CActor*) const override { return 0.3f; }
    bool IsCarriedOrHeld(const CActor*) const override { return false; }
    int32_t GetLinkedHandle(const CActor*) const override { return -1; }
    void WriteCommand(CActor* a, int32_t code, const float*) override { C(a).code = code; }
    bool GetActivityRow(int32_t, const uint8_t**, uint32_t*) const override { return false; }
    int32_t GetHitPoints(const CActor*) const override { return 10; }
    int32_t GetViewFlags(const CActor*) const override { return kAiViewListed | kAiViewSensed; }
    void SetAiTarget(CActor* a, int32_t handle) override { C(a).target = handle; }
    int32_t GetAiCounter(const CActor* a) const override { return C(a).counter; }
    void SetAiCounter(CActor* a, int32_t v) override { C(a).counter = v; }
};

// The camera sees x in [-60, 60].
class BenchField final : public IAiQuestField
{
public:
    bool IsInView(int32_t, float x) const override { return x >= -60.0f && x <= 60.0f; }
    float GetOverrun(const float[3]) const override { return 0.0f; }
    float GetFocusX() const override { return 0.0f; }
    float GetAnchorX() const override { return 0.0f; }
    bool GetKeptPoint(float out[3]) const override
    {
        out[0] = out[1] = out[2] = 0.0f;
        return true;
    }
    uint32_t GetSpotCount() const override { return 0; }
    CCollectSpot* GetSpot(uint32_t) const override { return nullptr; }
    int32_t GetSpotHandle(const CCollectSpot*) const override { return -1; }
    bool IsSpotGatherable(const CCollectSpot*) const override { return false; }
    int32_t GetSpotViewFlags(const CCollectSpot*) const override { return 0; }
    int32_t GetSpotKind(const CCollectSpot*) const override { return 0; }
    float GetSpotStageX(const CCollectSpot*) const override { return 0.0f; }
    bool GetSpotPosition(int32_t, float[3]) const override { return false; }
};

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
BenchField g_field;
std::vector<uint8_t> g_program;
CStmDataResource* g_adopted[2] = {};

void SetUpQuest()
{
    g_heaps = new CBenchHeaps;
    g_characters = new BenchCharacters;
    g_characters->all.resize(kCharacters);
    for (int32_t i = 0; i < kCharacters; ++i) {
        Character& c = g_characters->all[static_cast<size_t>(i)];
        c.handle = i + 1;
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
    g_program = logicasm::Assemble(program, &error);
    CAiManager::Create();
    CAiManager* manager = CAiManager::Get();
    manager->GetEnemyBinder().AllocateBuckets();
    manager->GetCompanionBinder().AllocateBuckets();
    const auto size = static_cast<uint32_t>(g_program.size());
    g_adopted[0] = manager->GetEnemyBinder().Adopt(g_program.data(), size, 1);
    g_adopted[1] = manager->GetCompanionBinder().Adopt(g_program.data(), size, 31);
    CAiCandidateCache::Create();
    manager->BeginMode(CAiManager::kModeQuestField);
}

void TearDownQuest()
{
    if (CAiManager* manager = CAiManager::Get()) {
        manager->RemoveAllAgents();
        manager->GetEnemyBinder().Release(g_adopted[0]);
        manager->GetCompanionBinder().Release(g_adopted[1]);
        manager->Shutdown();
        CAiManager::Destroy();
    }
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
    for (const Character& c : g_characters->all)
        coded += c.code != 0 ? 1 : 0;
    state.counters["agents"] = static_cast<double>(manager->GetUpdateListLength());
    state.counters["coded"] = coded;
    state.counters["allocations"] = static_cast<double>(g_allocations);
    state.counters["heap_growth"] = static_cast<double>(heap->GetUsedSize()) - static_cast<double>(used);
}
BENCHMARK(QuestAiManagerUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, TearDownQuest); }
