// One frame of the quest field scene's play step in the sample quest 1001:
// the player on the field map, its stage, event player, gauges, AI and
// cameras. The game runs in this process on the sample disc, started into
// the quest as --view-quest does; once the quest is in play the benchmark
// runs inside the frame, on the game thread. Drawing is not timed (the
// frame's flush and the software rasteriser are the platform's).
#include "app/GameMain.h"
#include "app/QuestScene.h"
#include "app/TaskManager.h"
#include "chr/actor/Actor.h"
#include "chr/manager/CharacterManager.h"
#include "host/HostRunner.h"
#include "platform/kernel/Callback.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int32_t kSampleQuest = 1001;
// Past the quest's fade-in.
constexpr uint64_t kSettleFrames = 30;

CQuestScene* s_quest = nullptr;
uint64_t s_playSince = 0;

CQuestScene* RunningQuest()
{
    for (uint32_t i = 0; g_taskManager != nullptr && i < g_taskManager->Count(); ++i)
        if (auto* scene = dynamic_cast<CQuestScene*>(g_taskManager->TaskAt(i)))
            return scene;
    return nullptr;
}

void BM_QuestFieldPlayStep(benchmark::State& state)
{
    for (auto _ : state)
        s_quest->Update(1.0f / 30.0f);
}
BENCHMARK(BM_QuestFieldPlayStep)->Unit(benchmark::kMicrosecond);

int s_argc = 0;
char** s_argv = nullptr;

void OnFrame(uint64_t frames, void*)
{
    HostOnFrame(frames, nullptr);
    if (frames > 2000) {
        std::fprintf(stderr, "quest field bench: the quest never came up\n");
        std::_Exit(1);
    }
    CQuestScene* scene = RunningQuest();
    if (scene == nullptr || scene->Step() != CQuestScene::kStepPlay)
        return;
    if (s_playSince == 0)
        s_playSince = frames;
    if (frames < s_playSince + kSettleFrames)
        return;
    const CCharacterManager* characters = CCharacterManager::Get();
    const bool player = characters != nullptr && characters->GetLocalPlayerHandle() != kNoHandle;
    std::fprintf(stderr, "quest field bench: quest %d on map %d, player %s\n", kSampleQuest, scene->m_mapNumber,
                 player ? "made" : "missing");
    if (!player)
        std::_Exit(1);
    s_quest = scene;
    benchmark::Initialize(&s_argc, s_argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv)
{
    s_argc = argc;
    s_argv = argv;
    char pattern[] = "/tmp/lumitara-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    HostOptions options;
    options.headless = true;
    options.virtualClock = 0;
    options.memStick = (std::filesystem::path(pattern) / "ms0").string();
    options.viewQuest = kSampleQuest;
    std::filesystem::create_directories(options.memStick);
    std::filesystem::current_path(pattern);
    std::string error;
    if (!HostStart(options, error)) {
        std::fprintf(stderr, "quest field bench: %s\n", error.c_str());
        return 1;
    }
    plat::SetFrameHook(&OnFrame, nullptr);
    return game::main();
}
