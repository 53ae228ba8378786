// A busy effects frame: 128 effects of 8 moving, spinning, animated sprites
// each, stepped and drawn into a display list (the list is not rasterised).
// Target: under 1 ms a frame in the optimised build; about 400 us on the
// build machine (with other work on its cores). "queued" counts the quads
// bucket 6 took in a frame.
#include "BenchSupport.h"

#include "graphics/Camera.h"
#include "graphics/GeStateCache.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/RenderManager.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxParamBinder.h"
#include "sfx/SfxPlayer.h"
#include "sfx/SfxWriter.h"

#include <memory>
#include <string>

namespace {

// Builds one effect from generated source text, registers it under one id, spawns it in a grid and
// times whole frames of stepping and drawing it. Source writes the text, the Frame constructor
// turns it into a bound effect and spawns the copies, and Run advances and records one frame. The
// Frame is made on the benchmark's first call, ahead of the timed loop, and kept in s_frame, so
// later calls carry on with the same running effects.
constexpr int32_t kEffect = 1;
constexpr int32_t kInstances = 128;
constexpr int32_t kSprites = 8;
constexpr uint32_t kListBytes = 2u << 20;

std::string Source()
{
    std::string source = "record root\n";
    for (int32_t i = 1; i <= kSprites; ++i) {
        // Each sprite names the following record, and the last closes the chain with -1: sprite 1
        // gets next=2, sprite 8 gets next=-1.
        source += "record sprite next=" + std::to_string(i < kSprites ? i + 1 : -1) + "\n";
        // Sprites 1 to 8 take draw modes 1, 2, 0, 1, 2, 0, 1, 2, and the blend alternates 4 and 0,
        // four sprites of each.
        source += "drawmode " + std::to_string(i % 3) + "\nblend " + std::to_string(i % 2 == 0 ? 0 : 4) +
                  "\nspeed 0.5\nanglex -1\nspanx 1\nspany 6\ncolumns 4\nrows 2\nframespercell 3\nageloop 1\n"
                  "track width 0 4 0.3 30 4 0.5 60 0 0.3\ntrack height 0 0 0.3\ntrack spinspeed 0 0 0.05\n"
                  "track alpha 0 0 255 30 1 96 60 0 255\ntrack red 0 0 128\ntrack fall 0 0 0.2\ntrack drag 0 0 0.1\n";
    }
    return source;
}

struct Frame
{
    // Declared first so that it is destroyed last, after the destructor body has taken down both
    // managers.
    CBenchHeaps heaps;
    uint32_t* list = nullptr;
    CCamera camera;
    int32_t queued = 0;

    Frame()
    {
        plat::GuInit();
        list = static_cast<uint32_t*>(plat::GeMainArenaAlloc(kListBytes, 64));
        CreateRenderManager();
        CreateSfxManager();
        std::string error;
        const std::vector<uint8_t> effect = sfx::WriteSource(Source(), &error);
        GetSfxManager()->GetBinder()->AddImage(kEffect, effect.data(), uint32_t(effect.size()));
        camera.view(3, 2) = -20;
        g_graphicsSystem.SetCurrentCamera(&camera);
        for (int32_t i = 0; i < kInstances; ++i) {
            // Sixteen to a row, eight rows: instance 17 stands at x -7, y 1, as i / 16 is an
            // integer division.
            const Vector4 position{float(i % 16) - 8, float(i / 16), 0, 1}, rotation{0, 0, 0, 1};
            GetSfxManager()->SpawnAt(kEffect, &position, &rotation);
        }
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
        // Overwritten every frame, so the reported counter is the last frame's count, not a sum.
        queued = render->GetCount(6);
        render->Flush();
        plat::GuFinish();
    }
};

std::unique_ptr<Frame> s_frame;

void BM_EffectsFrame(benchmark::State& state)
{
    if (s_frame == nullptr)
        s_frame = std::make_unique<Frame>();
    for (auto _ : state)
        s_frame->Run();
    state.SetItemsProcessed(state.iterations() * kInstances * kSprites);
    state.counters["queued"] = double(s_frame->queued);
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] { s_frame.reset(); });
}
