// World costs: the map camera's per-frame path search with two channels, and
// attaching a map file of 1,000 entries.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "ani/AniWriter.h"
#include "foundation/memory/HeapAlloc.h"
#include "graphics/MotionSet.h"
#include "msb/MsbWriter.h"
#include "world/MapCamera.h"
#include "world/MsbMap.h"

namespace {

// A 120-frame path with a key every 4 frames: the target and, 5 up and 10
// behind, the camera with a field-of-view track.
ani::Motion Path(float z)
{
    ani::Motion motion;
    motion.frameCount = 120;
    ani::Node target, camera;
    // The nodes refer to each other by index: sibling 1 is the camera and target 0 the target. The
    // order in which they are put into motion.nodes must match.
    target.name = "target";
    target.nextSibling = 1;
    camera.name = "camera";
    camera.target = 0;
    camera.hasFov = true;
    camera.fovDefault = camera.fovInitial = 0.8f;
    camera.fovKeys = {{0, 0.8f, 0, 0}, {120, 0.9f, 0, 0}};
    // The end is included, which gives 31 keys per node, with x going from 0 to 60.
    for (int32_t f = 0; f <= 120; f += 4) {
        // One key serves both nodes. The push copies it into the target's list before its
        // translation is overwritten for the camera.
        ani::Key key;
        key.frame = f;
        key.value[ani::kTranslation] = {static_cast<float>(f) * 0.5f, 0, z};
        target.keys.push_back(key);
        key.value[ani::kTranslation] = {static_cast<float>(f) * 0.5f, 5, z + 10};
        camera.keys.push_back(key);
    }
    motion.nodes = {target, camera};
    return motion;
}

// Writes half the entries as points and the rest as parts, so an odd count still adds up: 5 gives
// 2 points and 3 parts. The types cycle through 22 and 13 values, and the parts share the one
// model m.
std::string MapSource(int32_t entries)
{
    std::string source = "section MODEL_PARAM_ST\nmodel m type=0\nsection POINT_PARAM_ST\n";
    for (int32_t i = 0; i < entries / 2; ++i)
        source += "point p" + std::to_string(i) + " type=" + std::to_string(i % 22) +
                  " shape=1 pos=1,2,3 rot=10,20,30 shapedata=2 data=s32:" + std::to_string(i) + "\n";
    source += "section PARTS_PARAM_ST\n";
    for (int32_t i = 0; i < entries - entries / 2; ++i)
        source += "part q" + std::to_string(i) + " type=" + std::to_string(i % 13) +
                  " model=m rot=5,6,7 data=s32:1,f32:0,f32:0,f32:0\n";
    return source;
}

struct Fixture
{
    Fixture()
    {
        std::string error;
        for (float z : {0.0f, 20.0f}) {
            // Each image is written straight into its slot, and its index later serves as its
            // motion id.
            images.emplace_back();
            ani::Write(Path(z), &images.back(), &error);
        }
        set = std::make_unique<CMotionSet>(GetHeap(kHeapGameResource));
        set->Reserve(2);
        for (int32_t id = 0; id < 2; ++id)
            set->AddAniById(images[id].data(), static_cast<int32_t>(images[id].size()), id, false);
        msbtool::WriteFromText(MapSource(1000), &map, &error);
    }
    // Drops the motion set while the images it was given and the heap it was made with still
    // exist.
    ~Fixture() { set.reset(); }

    CBenchHeaps heaps;  // first: built before and torn down after everything else
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<CMotionSet> set;
    std::vector<uint8_t> map;
};

std::unique_ptr<Fixture> s_fixture;

// Shared by both benchmarks, so the paths and the map are written once, whichever runs first.
Fixture& GetFixture()
{
    if (!s_fixture)
        s_fixture = std::make_unique<Fixture>();
    return *s_fixture;
}

// Microseconds per frame: both channels searched, evaluated and mixed.
void BM_MapCameraSnapUpdate(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    auto camera = std::make_unique<CMapCamera>();
    camera->SetPathSet(fixture.set.get());
    // A result other than 1 on either channel skips the benchmark, as a frame with one path would
    // be cheaper and give a misleading figure.
    if (camera->PlayMotion(0, 0) != 1 || camera->PlayMotion(1, 1) != 1) {
        state.SkipWithError("paths do not play");
        return;
    }
    float x = 0;
    for (auto _ : state) {
        // Steps by a quarter unit and starts again after passing 60, so consecutive frames never
        // search from the same point.
        x = x > 60 ? 0 : x + 0.25f;
        camera->referencePoint = {-x, 0, -10, 1};
        camera->SnapUpdate(true, 1.0f / 30);
        benchmark::DoNotOptimize(camera->eye);
    }
}

// Microseconds per attach of a 1,000-entry map (the copy of the image is
// not timed).
void BM_MsbAttach(benchmark::State& state)
{
    Fixture& fixture = GetFixture();
    // Attach gets a writable copy, renewed in each pass. Every attach thus starts from the image
    // as it was written, whatever the one before did to the bytes.
    std::vector<uint8_t> image(fixture.map.size());
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(image.data(), fixture.map.data(), image.size());
        state.ResumeTiming();
        // The map is local to the pass, so its construction and destruction count towards the time
        // as well as Attach.
        CMsbMap map;
        if (!map.Attach(image.data(), static_cast<uint32_t>(image.size()))) {
            state.SkipWithError("attach failed");
            return;
        }
        benchmark::DoNotOptimize(map.GetPartCount(0));
    }
}

BENCHMARK(BM_MapCameraSnapUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MsbAttach)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] { s_fixture.reset(); });
}
