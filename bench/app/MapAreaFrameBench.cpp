// One frame of the map area scene's play step in the sample village: the
// player and 20 villagers, the map, its objects, cameras and the village
// services. The game runs in this process on the sample disc through the
// title and a named new game (the host script the tests use); once the map
// is in play the characters are made again (the player at its start place,
// the villagers in a ring round the square) and the benchmark runs inside
// the frame, on the game thread. Drawing is not timed (the frame's flush and
// the software rasteriser are the platform's).
#include "app/GameMain.h"
#include "app/MapAreaScene.h"
#include "app/TaskManager.h"
#include "chr/actor/Actor.h"
#include "chr/manager/CharacterManager.h"
#include "chr/manager/MapPlacement.h"
#include "foundation/memory/HeapManager.h"
#include "host/HostRunner.h"
#include "platform/kernel/Callback.h"
#include "world/MapStudioMap.h"
#include "world/MsbMap.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr int32_t kVillagers = 20;
constexpr int32_t kVillagerModel = 100;
constexpr int32_t kVillagerRow = 2130;
constexpr int32_t kVillagerAction = 1001;
constexpr int32_t kStartPlace = 100076;
constexpr int8_t kPlayStep = 6;

CMapAreaScene* s_map = nullptr;

CMapAreaScene* RunningMapArea()
{
    for (uint32_t i = 0; g_taskManager != nullptr && i < g_taskManager->Count(); ++i)
        if (auto* scene = dynamic_cast<CMapAreaScene*>(g_taskManager->TaskAt(i)))
            return scene;
    return nullptr;
}

// The player from the map's type-4 part, then the villagers.
bool MakeCharacters(CMapAreaScene& scene)
{
    CCharacterManager* manager = CCharacterManager::Get();
    const CMsbMap* msb = scene.GetMap() != nullptr ? scene.GetMap()->GetMsbMap() : nullptr;
    if (manager == nullptr || msb == nullptr || !manager->PrepareSpawn(kVillagers + 1, GetHeap(kHeapGameResource)))
        return false;
    bool player = false;
    for (int32_t i = 0; i < msb->GetPartCount(4) && !player; ++i)
        player = manager->CreateFromMapPart(msb->GetPartOfType(4, i), msb, true, 0, kStartPlace, 200);
    // The villager's files, held for the run as a scene's file batch would.
    manager->AcquireModelBinder(kVillagerModel);
    manager->AcquireAnimBinder(kVillagerModel);
    manager->AcquireActionFile(kVillagerAction);
    int32_t made = 0;
    for (int32_t i = 0; i < kVillagers; ++i) {
        CCharacterPlacement place;
        place.partType = 6;
        const float angle = 6.2831853f * static_cast<float>(i) / kVillagers;
        place.position[0] = 6.0f * std::cos(angle);
        place.position[2] = 6.0f * std::sin(angle);
        place.rotation[1] = angle;
        made += manager->CreateResident(kVillagerModel, &place, msb, kVillagerRow, 200) != nullptr ? 1 : 0;
    }
    std::fprintf(stderr, "map area bench: player %s, %d villagers\n", player ? "made" : "missing", made);
    return player && made == kVillagers;
}

void BM_MapAreaPlayStep(benchmark::State& state)
{
    for (auto _ : state)
        s_map->Update(1.0f / 30.0f);
}
BENCHMARK(BM_MapAreaPlayStep)->Unit(benchmark::kMicrosecond);

int s_argc = 0;
char** s_argv = nullptr;

void OnFrame(uint64_t frames, void*)
{
    HostOnFrame(frames, nullptr);
    CMapAreaScene* scene = RunningMapArea();
    if (frames > 3000) {
        std::fprintf(stderr, "map area bench: the village never came up\n");
        std::_Exit(1);
    }
    if (scene == nullptr || scene->Step() != kPlayStep)
        return;
    if (!MakeCharacters(*scene))
        std::_Exit(1);
    s_map = scene;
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
    options.script = std::string(LUMITARA_SOURCE_DIR) + "/tests/host/title_new_game_script.txt";
    std::filesystem::create_directories(options.memStick);
    std::filesystem::current_path(pattern);
    std::string error;
    if (!HostStart(options, error)) {
        std::fprintf(stderr, "map area bench: %s\n", error.c_str());
        return 1;
    }
    plat::SetFrameHook(&OnFrame, nullptr);
    return game::main();
}
