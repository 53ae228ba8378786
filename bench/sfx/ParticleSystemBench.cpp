// The village's particle pool at work: 32 particle systems (the pool's 32
// blocks) of 32 moving, falling, slowed, atlas-stepped particles each,
// stepped and drawn into a display list every frame (the list is not
// rasterised). Target: under 1 ms a frame in the optimised build; about
// 210 us on the build machine (with other work on its cores). "queued"
// counts the systems bucket 6 took in a frame, "particles" what they held.
#include "BenchSupport.h"

#include "graphics/Camera.h"
#include "graphics/GeStateCache.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderManager.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"
#include "sfx/SfxInstance.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxParamBinder.h"
#include "sfx/SfxPlayer.h"
#include "sfx/SfxPool.h"
#include "sfx/SfxWriter.h"
#include "sfx/elements/SfxParticleSystem.h"

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int32_t kEffect = 1;
constexpr int32_t kSystems = 32;
constexpr uint32_t kListBytes = 2u << 20;
// Frames run before timing, so every block is full and recycling.
constexpr int32_t kWarmUpFrames = 40;

// A burst of 32 every 60 frames, each particle living a frame longer: every
// block stays full, the burst recycling the whole swarm.
const char* kSource = "record root\n"
                      "record particlecone\n"
                      "blend 0\ndepthtest 1\nspeed 1.5\nspeedextra 0.5\nanglex -1.5707964\n"
                      "columns 4\nrows 2\nframespercell 4\nloopincludeslast 1\nparticlelife 61\nrollspan 3\n"
                      "maxwidth 1.5\nsamefactor 1\n"
                      "track count 0 0 32\ntrack interval 0 0 59\ntrack shape 0 0 30\n"
                      "track gravity 0 0 0.05\ntrack drag 0 0 0.3\n"
                      "track width 0 2 0.3 60 0 0.8\ntrack height 0 2 0.3 60 0 0.8\n"
                      "track alpha 0 0 255 60 1 0\ntrack red 0 0 120\ntrack brightness 0 0 1.2\n";

struct Frame
{
    CBenchHeaps heaps;
    uint32_t* list = nullptr;
    CCamera camera;
    int32_t queued = 0;
    int32_t particles = 0;
    std::vector<SfxHandle> handles;

    Frame()
    {
        plat::GuInit();
        list = static_cast<uint32_t*>(plat::GeMainArenaAlloc(kListBytes, 64));
        CreateRenderManager();
        CreateSfxManager();
        GetSfxManager()->CreateParticlePool(1);
        std::string error;
        const std::vector<uint8_t> effect = sfx::WriteSource(kSource, &error);
        GetSfxManager()->GetBinder()->AddImage(kEffect, effect.data(), uint32_t(effect.size()));
        camera.view(3, 2) = -20;
        g_graphicsSystem.SetCurrentCamera(&camera);
        for (int32_t i = 0; i < kSystems; ++i) {
            const Vector4 position{float(i % 8) * 2 - 8, float(i / 8) * 2 - 4, 0, 1}, rotation{0, 0, 0, 1};
            handles.push_back(GetSfxManager()->SpawnAt(kEffect, &position, &rotation));
        }
        for (int32_t i = 0; i < kWarmUpFrames; ++i)
            Run();
    }
    ~Frame()
    {
        g_graphicsSystem.SetCurrentCamera(nullptr);
        DestroySfxManager();
        DestroyRenderManager();
    }
    void Run()
    {
        CSfxManager* sfx = GetSfxManager();
        sfx->Update(1.0f / 30.0f);
        plat::GuStart(plat::kGeContextCall, list, kListBytes);
        ResetGeState();
        CRenderManager* render = GetRenderManager();
        render->BeginFrame(&camera);
        sfx->Draw();
        queued = render->GetCount(6);
        render->Flush();
        plat::GuFinish();
    }
    int32_t CountParticles() const
    {
        int32_t count = 0;
        const CSfxPlayer& player = *GetSfxManager()->GetPlayer(0);
        for (SfxHandle handle : handles) {
            const CSfxInstance* instance = player.Find(handle);
            const auto* system =
                instance != nullptr ? dynamic_cast<const CSfxParticleSystem*>(instance->GetFirstChild()) : nullptr;
            if (system != nullptr && system->GetBlock() != nullptr)
                count += system->GetBlock()->GetCount();
        }
        return count;
    }
};

std::unique_ptr<Frame> s_frame;

void BM_ParticleSystemsFrame(benchmark::State& state)
{
    if (s_frame == nullptr)
        s_frame = std::make_unique<Frame>();
    for (auto _ : state)
        s_frame->Run();
    state.SetItemsProcessed(state.iterations() * kSystems * CSfxParticleBlock::kCapacity);
    state.counters["queued"] = double(s_frame->queued);
    state.counters["particles"] = double(s_frame->CountParticles());
}
BENCHMARK(BM_ParticleSystemsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] { s_frame.reset(); });
}
