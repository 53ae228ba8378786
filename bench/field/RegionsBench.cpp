// One frame of the village's region work: the camera regions, the presence
// update, the exit and the spot walks, over a map of 200 regions (40 each of
// camera regions, exits, spots, presence regions and counters) with the
// player standing inside five of them, one of each kind. The map camera has
// no paths, so applying a camera region costs its settings alone, and no
// game data is loaded, so the village state lookups answer at once.
//
// Optimised build, on the shared 15-core host: about 1.3 µs a frame (target:
// under 50 µs).
#include "BenchSupport.h"
#include "field/CameraRegions.h"
#include "field/FieldSpots.h"
#include "field/TalkWorld.h"
#include "msb/MsbWriter.h"
#include "world/CameraManager.h"
#include "world/MsbMap.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int32_t kPerKind = 40;

std::string Regions()
{
    std::string text = "section MODEL_PARAM_ST\nmodel m type=0\nsection POINT_PARAM_ST\n";
    for (int32_t i = 0; i < kPerKind; ++i) {
        // Region 0 of each kind holds the origin; the others stand in a row
        // away from it.
        const std::string at = "pos=" + std::to_string(i == 0 ? 0 : 10 + 3 * i) + ",0," + std::to_string(i % 7);
        const std::string n = std::to_string(i);
        text += "point cam" + n + " type=0 shape=1 " + at +
                " shapedata=2 data=s16:0,s16:-1,f32:1,f32:0,f32:0,f32:0,s32:0,s32:" + n + "\n";
        text += "point exit" + n + " type=1 shape=1 " + at + " shapedata=2 data=s32:110,s32:1,s32:-1,s32:4\n";
        text +=
            "point spot" + n + " type=3 shape=1 " + at + " shapedata=2 data=u8:0,u8:0,u8:2,u8:0,s32:-1,s32:1500010\n";
        text += "point here" + n + " type=6 shape=1 " + at + " shapedata=2 data=u8:1,u8:0,u8:0,u8:0,s32:" + n + "\n";
        text += "point counter" + n + " type=15 shape=1 " + at + " shapedata=2 data=u8:1,u8:0,u8:0\n";
    }
    return text;
}

struct Fixture
{
    CBenchHeaps heaps;
    std::vector<uint8_t> image;
    CMsbMap map;

    Fixture()
    {
        std::string error;
        if (!msbtool::WriteFromText(Regions(), &image, &error) || !map.Attach(image.data(), uint32_t(image.size())))
            std::abort();
        CreateCameraManager();
        if (g_cameraManager == nullptr || g_cameraManager->CreateMapCamera(nullptr, -1, 1.0f, 6000.0f) == nullptr ||
            CreateCameraRegions(&map) == nullptr)
            std::abort();
    }
    ~Fixture()
    {
        DestroyCameraRegions();
        DestroyCameraManager();
    }
};

Fixture* g_fixture = nullptr;

void RegionFrame(benchmark::State& state)
{
    if (g_fixture == nullptr)
        g_fixture = new Fixture();
    CFieldCharacterView player;
    player.position[1] = 0.0f;
    const Vector4 at{0.0f, 0.0f, 0.0f, 1.0f};
    for (auto _ : state) {
        g_cameraRegions->Update(at);
        UpdatePresenceFlags(&g_fixture->map, player);
        benchmark::DoNotOptimize(TryExit(&g_fixture->map, player, 0));
        benchmark::DoNotOptimize(TrySpots(&g_fixture->map, player, 0));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(RegionFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        delete g_fixture;
        g_fixture = nullptr;
    });
}
