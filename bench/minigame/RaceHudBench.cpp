// One frame of the race HUD over the sample disc's race layouts: the item
// events lift a pop-up over each of the four pigs (a new one queued as soon
// as a slot's last drops), one slot's counter changes every frame, and the
// pigs run to and fro across the screen and beyond both edges so that the
// arrows come and go; then the HUD's every-frame step places the bubbles,
// panels and arrows. The target is below 50 µs a frame in the optimised
// build, which measured 6 µs of CPU (7 to 12 µs of wall time on a loaded
// machine).
#include "BenchSupport.h"
#include "RaceBenchSupport.h"

#include "chr/kinds/RacerResource.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/manager/CharacterManager.h"
#include "chract/ActionFileWriter.h"
#include "drb/DrbWriter.h"
#include "foundation/memory/HeapAlloc.h"
#include "graphics/Camera.h"
#include "graphics/DrawSystem.h"
#include "menu/MenuManager.h"
#include "menu/UiSystem.h"
#include "minigame/RaceItemEvents.h"
#include "minigame/race/RacerHooks.h"
#include "minigame/race/RaceProgress.h"
#include "minigame/race/screens/RaceHud.h"
#include "msb/MsbWriter.h"
#include "param/ParamWriter.h"
#include "resource/ChrActionManager.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelBinder.h"
#include "resource/ChrModelManager.h"
#include "resource/FileDataManager.h"
#include "resource/LayoutFileManager.h"
#include "resource/ParamManager.h"
#include "world/CameraManager.h"
#include "world/MsbMap.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using racebench::kPig;
constexpr const char* kLayoutPath = "game:/menu/Drb/Race.drb";

const char* const kMap = R"(section MODEL_PARAM_ST
model c2030 type=4
section PARTS_PARAM_ST
part start0 type=4 model=c2030 pos=0,0,-1.5
part start1 type=4 model=c2030 pos=0,0,-0.5
part start2 type=4 model=c2030 pos=0,0,0.5
part start3 type=4 model=c2030 pos=0,0,1.5
)";

class FixedCamera : public CCamera
{
public:
    void UpdateProjection() override {}
};

std::vector<uint8_t> Script()
{
    chract::ActionFile file;
    file.named[0] = 0;
    chract::State state;
    state.actionKind = 10;
    file.states.push_back(state);
    std::vector<uint8_t> image;
    std::string error;
    chract::Write(file, &image, &error);
    return image;
}

struct RaceHudFixture
{
    CBenchHeaps heaps;
    std::vector<uint8_t> script = Script();
    std::vector<uint8_t> layout;
    std::vector<uint8_t> tables[3];
    std::vector<uint8_t> mapImage;
    CMsbMap map;
    FixedCamera drawCamera;
    CRaceHud* hud = nullptr;
    std::vector<CRacerResource*> pigs;

    RaceHudFixture()
    {
        racebench::CreateRacerManagers();
        CLayoutFileManager::Create();
        g_layoutFileManager->AllocateBuckets();
        racebench::AttachRacerCharacters(tables[0]);
        CParamWriter players;
        players.AddRow(kPig, CParamRowBuilder(124).F32(8, 0.2f).F32(24, 2.0f).F32(28, 0.5f).Bytes());
        racebench::Attach(kPigRacePlayerKey, players, tables[1]);
        CParamWriter common;
        common.AddRow(0, CParamRowBuilder(80).F32(48, 4.0f).F32(52, 8.0f).F32(56, 1.5f).Bytes());
        racebench::Attach(kPigRaceCommonKey, common, tables[2]);
        racebench::CacheRacerFiles(script);
        racebench::AttachMap(kMap, mapImage, map);
        std::string error;
        CRaceProgress::Create();
        g_raceProgress->SetGoalX(1.0e6f);
        CreateRaceItemEvents();
        CCharacterManager::Create();
        CCharacterManager::Get()->Spawn(&map, 1, kSceneModePigRace, -1, -1);
        CCharacterManager* manager = CCharacterManager::Get();
        for (uint32_t i = 0; i < manager->GetSlotCount(); ++i) {
            CActor* actor = manager->GetSlot(i);
            CRacerResource* racer = actor != nullptr ? GetRacerResource(actor->GetRef()->GetStatus()) : nullptr;
            if (racer != nullptr && racer->HasFlags(kStatusPig))
                pigs.push_back(racer);
        }

        // Identity view, w = z + 2: world x 0 is the screen's middle and x
        // ±2 its edges.
        Matrix44 projection;
        projection(2, 3) = 1;
        projection(3, 3) = 2;
        CreateCameraManager();
        if (CGameCamera* camera = g_cameraManager->CreateSceneCamera(1, 100)) {
            camera->view = Matrix44{};
            camera->projection = projection;
        }
        drawCamera.projection = projection;
        g_drawSystem.SetCamera(&drawCamera);

        if (!drbtool::WriteFromFile(LUMITARA_SOURCE_DIR "/data/disc/menu/Drb/Race.drb.txt", &layout, &error))
            std::fprintf(stderr, "bench: the layouts were not made: %s\n", error.c_str());
        g_fileDataManager->Adopt(kLayoutPath, layout.data(), int32_t(layout.size()), false);
        CUiSystem::Create();
        CUiSystem::CreateMenuSystems();
        if (g_menuManager == nullptr || g_menuManager->LoadDrbSlot(7, kLayoutPath) != 1 ||
            g_menuManager->RegisterSet("Race", "Race.drb", nullptr) != 1)
            std::fprintf(stderr, "bench: the race set was not loaded\n");

        g_raceItemEvents->Reset();
        UiFlagSet(CRaceHud::kFlag, 1);
        hud = NewInHeap<CRaceHud>(kHeapGameResource);
        hud->Update(1.0f / 30);  // opens the layouts
        if (pigs.size() != 4 || g_menuManager->FindLayout("sankaku_yellow_L") == nullptr)
            std::fprintf(stderr, "bench: %zu pigs, layouts %s\n", pigs.size(),
                         g_menuManager->FindLayout("sankaku_yellow_L") != nullptr ? "open" : "missing");
    }
};

std::unique_ptr<RaceHudFixture> g_hud;

// Items: HUD frames.
void BM_RaceHudFrame(benchmark::State& state)
{
    if (!g_hud)
        g_hud = std::make_unique<RaceHudFixture>();
    constexpr float kDt = 1.0f / 30;
    uint32_t frame = 0;
    for (auto _ : state) {
        ++frame;
        for (uint16_t n = 0; n < 4; ++n) {
            if (g_raceItemEvents->GetQueuedCount(n) < 2)
                g_raceItemEvents->PushGain(n, int16_t(n % 2 == 0 ? 12 : -7));
            // Each pig sweeps from beyond the left edge to beyond the right.
            const float phase = float((frame + n * 40) % 240) / 240.0f;
            g_hud->pigs[n]->position[0] = std::sin(phase * 6.2831853f) * 2.4f;
        }
        g_raceItemEvents->SetCounter(uint16_t(frame % 4), int16_t(frame % 1000));
        g_raceItemEvents->Update(kDt);
        g_hud->hud->Update(kDt);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RaceHudFrame)->Unit(benchmark::kMicrosecond);

void Teardown()
{
    if (!g_hud)
        return;
    g_hud->hud->OnRemove();
    DeleteInHeap(g_hud->hud);
    CUiSystem::DestroyMenuSystems();
    CUiSystem::Destroy();
    DestroyCameraManager();
    CCharacterManager::Destroy();
    DestroyRaceItemEvents();
    CRaceProgress::Destroy();
    g_hud.reset();
}

}  // namespace

int main(int argc, char** argv) { return RunBenchmarks(argc, argv, Teardown); }
