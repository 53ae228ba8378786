// The effect parameter file as the game reads it: the binder's load of one
// file and, when it is taken, 120 frames of the effect in a player, drawn
// into a display list each frame, over the quest scene's small effect heap
// (an effect that makes too many elements runs out of it, as in a quest).
#include "EngineHeaps.h"

#include "graphics/Camera.h"
#include "graphics/GeStateCache.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderManager.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxParamBinder.h"
#include "sfx/SfxPlayer.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr int32_t kEffect = 1;
constexpr int32_t kFrames = 120;
constexpr uint32_t kListBytes = 0x40000;

struct Environment
{
    bool ready = false;
    uint32_t* list = nullptr;
    CCamera camera;
};

Environment& Setup()
{
    static Environment environment;
    if (environment.ready)
        return environment;
    if (!BuildEngineHeaps())
        return environment;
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
        const Vector4 position{0, 0, -10, 1}, rotation{0, 0, 0, 1};
        sfx->SpawnAt(kEffect, &position, &rotation);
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
