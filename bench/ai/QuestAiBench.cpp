// One quest-field frame of the whole AI in mode 1: the target scanner over
// 40 opponents and 24 collection spots in view, the message board, 24
// companions' logic brains (a quarter a frame) and the companions'
// commander with its cycle. Target: under 330 us a frame in the optimised
// build; it ran at 17.8 us (64 targets listed, 40 of them opponents).
#include "BenchSupport.h"

#include "ai/AiCandidateCache.h"
#include "ai/AiCharacters.h"
#include "ai/AiCommandManager.h"
#include "ai/AiLogicBinder.h"
#include "ai/AiManager.h"
#include "ai/AiTargetScanner.h"
#include "foundation/memory/Heap.h"
#include "resource/AiLogicBank.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int32_t kCompanions = 24;
constexpr int32_t kOpponents = 40;
constexpr int32_t kSpots = 24;
constexpr int32_t kCharacterKind = 2 << 24;
constexpr int32_t kSpotKind = 7 << 24;

struct Character
{
    int32_t handle = 0;
    uint16_t flags = 0;
    float position[3] = {};
    int32_t code = 0;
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
        const int32_t i = handle - kCharacterKind - 1;
        return i >= 0 && i < static_cast<int32_t>(all.size()) ? A(static_cast<size_t>(i)) : nullptr;
    }
    int32_t FindHandleByCharacterId(int32_t id) const override { return kCharacterKind + id + 1; }
    int32_t GetHandle(const CActor* a) const override { return C(a).handle; }
    uint16_t GetStatusFlags(const CActor* a) const override { return C(a).flags; }
    int32_t GetCharacterId(const CActor* a) const override { return C(a).handle - kCharacterKind - 1; }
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
    float GetHeading(const CActor*) const override { return 1.5f; }
    float GetHitRadius(const CActor*) const override { return 0.3f; }
    bool IsCarriedOrHeld(const CActor*) const override { return false; }
    int32_t GetLinkedHandle(const CActor*) const override { return -1; }
    void WriteCommand(CActor* a, int32_t code, const float*) override { C(a).code = code; }
    bool GetActivityRow(int32_t, const uint8_t**, uint32_t*) const override { return false; }
    int32_t GetHitPoints(const CActor*) const override { return 10; }
    // Sensed by the camera and near: every opponent is a target.
    int32_t GetViewFlags(const CActor*) const override { return kAiViewListed | kAiViewSensed | (1 << 21); }
    bool GetRowField(const CActor* a, uint32_t offset, int32_t* out) const override
    {
        // Ranks 0-2 and classes 1-8 spread over the opponents.
        const int32_t i = GetCharacterId(a);
        *out = offset == 2 ? i % 3 : 1 + i % 8;
        return true;
    }
};

struct Spot
{
    int32_t handle = 0;
    float x = 0.0f;
};

// The camera sees x in [-60, 60]; every spot is on stage and near.
class BenchField final : public IAiQuestField
{
public:
    std::vector<Spot> spots;
    static const Spot& S(const CCollectSpot* s) { return *reinterpret_cast<const Spot*>(s); }

    bool IsInView(int32_t, float x) const override { return x >= -60.0f && x <= 60.0f; }
    float GetOverrun(const float[3]) const override { return 0.0f; }
    float GetFocusX() const override { return 0.0f; }
    float GetAnchorX() const override { return 0.0f; }
    bool GetKeptPoint(float out[3]) const override
    {
        out[0] = out[1] = out[2] = 0.0f;
        return true;
    }
    uint32_t GetSpotCount() const override { return static_cast<uint32_t>(spots.size()); }
    CCollectSpot* GetSpot(uint32_t i) const override
    {
        return reinterpret_cast<CCollectSpot*>(const_cast<Spot*>(&spots[i]));
    }
    CCollectSpot* ResolveSpot(int32_t handle) const override
    {
        const int32_t i = handle - kSpotKind;
        return i >= 0 && i < static_cast<int32_t>(spots.size()) ? GetSpot(static_cast<uint32_t>(i)) : nullptr;
    }
    int32_t GetSpotHandle(const CCollectSpot* s) const override { return S(s).handle; }
    bool IsSpotGatherable(const CCollectSpot*) const override { return true; }
    int32_t GetSpotViewFlags(const CCollectSpot*) const override { return kAiSpotOnStage | (1 << 21); }
    int32_t GetSpotKind(const CCollectSpot*) const override { return 1100; }
    float GetSpotStageX(const CCollectSpot* s) const override { return S(s).x; }
    bool GetSpotPosition(int32_t handle, float out[3]) const override
    {
        const CCollectSpot* s = ResolveSpot(handle);
        if (s == nullptr)
            return false;
        out[0] = S(s).x;
        out[1] = out[2] = 0.0f;
        return true;
    }
};

// One state, one action: the companions idle.
std::vector<uint8_t> IdleProgram()
{
    std::vector<uint8_t> image(24 + 16, 0);
    image[8] = 1;
    image[16] = 1;
    image[20] = 24;
    return image;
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
    g_characters->all.resize(kCompanions + kOpponents);
    for (int32_t i = 0; i < kCompanions + kOpponents; ++i) {
        Character& c = g_characters->all[static_cast<size_t>(i)];
        c.handle = kCharacterKind + i + 1;
        c.flags = i < kCompanions ? kAiStatusFriendly : 0;
        c.position[0] = -40.0f + 2.0f * static_cast<float>(i % 40);
    }
    for (int32_t i = 0; i < kSpots; ++i)
        g_field.spots.push_back({kSpotKind + i, -50.0f + 4.0f * static_cast<float>(i)});
    SetAiCharacters(g_characters);
    SetAiQuestField(&g_field);
    g_program = IdleProgram();
    CAiManager::Create();
    CAiManager* manager = CAiManager::Get();
    manager->GetEnemyBinder().AllocateBuckets();
    manager->GetCompanionBinder().AllocateBuckets();
    const auto size = static_cast<uint32_t>(g_program.size());
    g_adopted[0] = manager->GetEnemyBinder().Adopt(g_program.data(), size, 1);
    g_adopted[1] = manager->GetCompanionBinder().Adopt(g_program.data(), size, 31);
    // The mode-1 singletons, as the set-up makes them (without its files).
    if (CAiCommandManager* commander = CAiCommandManager::Create())
        commander->Init();
    if (CAiTargetScanner* scanner = CAiTargetScanner::Create())
        scanner->Reset();
    if (CAiLogicBank::Create()) {
        // Every class offers every kind a little, so all targets are summed.
        AiTableRecord row;
        row.flags = 0x1FFF;
        for (int16_t& v : row.values)
            v = 3;
        for (int32_t n = 0; n < kAiLogicTableCount; ++n)
            for (int32_t k = 0; k < kAiLogicKindCount; ++k)
                GetAiLogicBank()->SetTableRecord(n, k, row);
    }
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

void AiManagerUpdate(benchmark::State& state)
{
    if (g_heaps == nullptr)
        SetUpQuest();
    CAiManager* manager = CAiManager::Get();
    ::AiManagerUpdate(manager, 1.0f / 60.0f);  // the first frame
    for (auto _ : state) {
        ::AiManagerUpdate(manager, 1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    const CAiTargetScanner* scanner = CAiTargetScanner::Get();
    state.counters["agents"] = static_cast<double>(manager->GetUpdateListLength());
    state.counters["members"] = CAiCommandManager::Get()->GetMemberCount();
    state.counters["visible"] = scanner->GetVisibleCount();
    state.counters["opponents"] = scanner->GetOpponentCount();
}
BENCHMARK(AiManagerUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, TearDownQuest); }
