// The effect parameter file as the game reads it: the binder's load of one
// file and, when it is taken, 120 frames of the effect in a player, drawn
// into a display list each frame, over the quest scene's small effect heap
// (an effect that makes too many elements runs out of it, as in a quest).
// The effect sets are the sample disc's, read from "game:/sfx/" as the
// effect manager reads them: textures with the smoke atlas and the icon
// sheets, the model set with its motion and the animation binder, so every
// element kind draws what it names. The effect is spawned with spawn value
// 69 (an icon of sheet 8001).
#include "FuzzEnvironment.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/FileManager.h"
#include "fs/IoDevice.h"
#include "graphics/Camera.h"
#include "graphics/GeStateCache.h"
#include "graphics/GraphicsAllocators.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderManager.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"
#include "resource/ResourceManagers.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxParamBinder.h"
#include "sfx/SfxPlayer.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int32_t kEffect = 1;
constexpr int32_t kFrames = 120;
constexpr int32_t kSpawnValue = 69;
constexpr uint32_t kListBytes = 0x40000;

struct Environment
{
    bool ready = false;
    uint32_t* list = nullptr;
    CCamera camera;
};

// The sample disc's effect binders under host0:/sfx/, which "game:" serves.
bool CopySampleSets()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(LUMITARA_SAMPLE_SFX, error)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        fuzzenv::WriteHostFile("sfx/" + entry.path().filename().string(), bytes.data(), bytes.size());
    }
    return !error;
}

Environment& Setup()
{
    static Environment environment;
    if (environment.ready)
        return environment;
    fuzzenv::Init();
    if (!CopySampleSets() || !GetFileManager().AddDevice(NewInHeap<CIoDevice>(kHeapSystem, "game:", "host0:"), 0)) {
        std::fprintf(stderr, "fuzz: no sample effect sets\n");
        std::abort();
    }
    SetTextureHeapId(kHeapGameResource);
    SetGraphicsAllocators(GraphicsAllocTexture, GraphicsFree);
    SetGraphicsAllocator1(GraphicsAllocPreferDevice, GraphicsFree);
    CreateResourceManagers();
    plat::GuInit();
    environment.list = static_cast<uint32_t*>(plat::GeMainArenaAlloc(kListBytes, 64));
    if (environment.list == nullptr || CreateRenderManager() == nullptr || !CreateSfxManager())
        return environment;
    CreateSfxSubHeap();
    GetSfxManager()->CreateParticlePool(1);
    GetSfxManager()->SetCullMode(1);
    environment.camera.view(3, 2) = -5;
    g_graphicsSystem.SetCurrentCamera(&environment.camera);
    environment.ready = true;
    return environment;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Environment& environment = Setup();
    if (!environment.ready || size > (1u << 20))
        return 0;
    CSfxManager* sfx = GetSfxManager();
    CSfxParamBinder* binder = sfx->GetBinder();
    binder->Reset();
    if (binder->AddImage(kEffect, data, static_cast<uint32_t>(size))) {
        Matrix44 place;
        place(3, 2) = -10;
        const uint32_t white = 0xFFFFFFFFu;
        sfx->SpawnAtMatrixLinked(kEffect, kSpawnValue, &white, place);
        CSfxPlayer* player = sfx->GetPlayer(0);
        for (int32_t frame = 0; frame < kFrames; ++frame) {
            sfx->Update(1.0f / 30.0f);
            plat::GuStart(plat::kGeContextCall, environment.list, kListBytes);
            ResetGeState();
            CRenderManager* render = GetRenderManager();
            render->BeginFrame(&environment.camera);
            sfx->Draw();
            render->Flush();
            if (player->GetLiveCount() == 0 || plat::GuOverflowed())
                break;
        }
        player->KillAll();
    }
    binder->ReleaseAll();
    return 0;
}
