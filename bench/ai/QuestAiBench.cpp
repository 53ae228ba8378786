// One quest-field frame of the whole AI in mode 1: the target scanner over
// 40 opponents and 24 collection spots in view, the message board, 24
// companions' logic brains (a quarter a frame) and the companions'
// commander with its cycle. Target: under 330 us a frame in the optimised
// build; it ran at 17.8 us (64 targets listed, 40 of them opponents).
#include "AiBenchWorld.h"
#include "BenchSupport.h"

#include "ai/AiCommandManager.h"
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

// Ranks 0-2 and classes 1-8 spread over the opponents; sensed by the camera
// and near, every opponent is a target.
class RankedCharacters final : public BenchCharacters
{
public:
    bool GetRowField(const CActor* a, uint32_t offset, int32_t* out) const override
    {
        const int32_t i = GetCharacterId(a);
        *out = offset == 2 ? i % 3 : 1 + i % 8;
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
RankedCharacters* g_characters = nullptr;
BenchQuestField g_field;
CBenchQuestAi g_ai;

void SetUpQuest()
{
    g_heaps = new CBenchHeaps;
    g_characters = new RankedCharacters;
    g_characters->handleBase = kCharacterKind + 1;
    g_characters->viewFlags = kAiViewListed | kAiViewSensed | (1 << 21);
    g_characters->Resize(kCompanions + kOpponents);
    for (int32_t i = 0; i < kCompanions + kOpponents; ++i) {
        BenchCharacter& c = g_characters->all[static_cast<size_t>(i)];
        c.flags = i < kCompanions ? kAiStatusFriendly : 0;
        c.position[0] = -40.0f + 2.0f * static_cast<float>(i % 40);
    }
    for (int32_t i = 0; i < kSpots; ++i)
        g_field.spots.push_back({kSpotKind + i, -50.0f + 4.0f * static_cast<float>(i)});
    SetAiCharacters(g_characters);
    SetAiQuestField(&g_field);
    g_ai.Create(IdleProgram());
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
