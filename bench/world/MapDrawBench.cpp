// A frame of the map's static parts: CMapStudioMap::Update and Draw over 200
// cube parts without a stage (every part updated, layer-tested, frustum-
// culled and submitted), the frame's flush and drawing not timed.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "flver/FlverSeeds.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/RootHeap.h"
#include "fs/FileManager.h"
#include "fs/IoDevice.h"
#include "graphics/Camera.h"
#include "graphics/DrawSystem.h"
#include "graphics/FlverModel.h"
#include "graphics/GraphicsAllocators.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/MaterialManager.h"
#include "graphics/MaterialParamNameMap.h"
#include "graphics/ModelEntrySource.h"
#include "graphics/ModelResource.h"
#include "graphics/RenderManager.h"
#include "msb/MsbWriter.h"
#include "platform/display/Display.h"
#include "platform/display/GeMemory.h"
#include "platform/io/FileIo.h"
#include "platform/kernel/Clock.h"
#include "world/MapStudioMap.h"

namespace {

// 16 MiB, which has to cover the heaps configured below: 2 MiB system, 256 KiB temporary and 8 MiB
// game resource, plus a few small ones.
constexpr uint32_t kRootBytes = 16u << 20;
constexpr int32_t kParts = 200;
constexpr int32_t kStagingSize = 0x20000;

// One FLVER entry in engine memory.
class CubeBinder final : public CModelEntrySource
{
public:
    // Copies the bytes into the game resource heap, so the vector passed in may be a temporary.
    // The heap manager must already be built, and the binder must be gone before the heaps are.
    explicit CubeBinder(const std::vector<uint8_t>& bytes) : m_size(int32_t(bytes.size()))
    {
        m_data = static_cast<uint8_t*>(AllocFromHeap(uint32_t(bytes.size()), kHeapGameResource));
        std::memcpy(m_data, bytes.data(), bytes.size());
    }
    ~CubeBinder() override { FreeToOwnerHeap(m_data); }
    int32_t Count() const override { return 1; }
    const char* Name(int32_t i) const override { return i == 0 ? "cube.flver" : nullptr; }
    // An unknown or null name gives -1 here and a null pointer from FindDataByName.
    int32_t FindSizeByName(const char* name) const override { return Is(name) ? m_size : -1; }
    const uint8_t* FindDataByName(const char* name) const override { return Is(name) ? m_data : nullptr; }

private:
    static bool Is(const char* name) { return name != nullptr && std::strcmp(name, "cube.flver") == 0; }
    uint8_t* m_data;
    int32_t m_size;
};

// Owns the model and deletes it from its heap. The reference calls do nothing, so no part can
// release the cube early and its lifetime is the fixture's alone.
class CubeResource final : public CModelResource
{
public:
    explicit CubeResource(CFlverModel* model) : m_model(model) {}
    ~CubeResource() { DeleteInHeap(m_model); }
    // A cube whose model was not found yields null draw data instead of failing here.
    CModelDrawData* GetModelData() const override { return m_model != nullptr ? m_model->GetDrawData() : nullptr; }
    const char* GetModelName() const override { return "cube"; }
    void AddModelReference() override {}
    void ReleaseModelReference() override {}

private:
    CFlverModel* m_model;
};

// Does not own the cube, which belongs to the fixture. It is a global because FindModel is a plain
// function with no fixture to ask.
CubeResource* s_cube = nullptr;
CModelResource* FindModel(const char* name) { return std::strcmp(name, "cube") == 0 ? s_cube : nullptr; }

struct Fixture
{
    Fixture()
    {
        plat::UseVirtualClock(1000000);
        plat::DisplaySetHeadless(true);
        // Being static, the block is taken from the arena once, and the lambda below can name it
        // without a capture. A request above kRootBytes gets null, and the release callback does
        // nothing because the block is kept.
        static void* block = plat::GeMainArenaAlloc(kRootBytes, 64);
        CRootHeap::SetBlockSource([](uint32_t size) -> void* { return size <= kRootBytes ? block : nullptr; },
                                  [](void*) {});
        // The entry list is attached before any heap is added. The calls below fill seven of its
        // eight slots: the root and ids 0 to 5.
        config.AttachEntries(&entries);
        config.AddTypedHeap(255, kHeapTypeRoot, kRootBytes, 64, "root", 1);
        config.AddHeap(0, 2u << 20, 64, "system", 1);
        config.AddHeap(1, 256u << 10, 16, "temporary", 1);
        for (uint32_t id = 2; id <= 4; ++id)
            config.AddHeap(id, 1024, 16, "unused", kHeapFlagOnDemand);
        config.AddTypedHeap(5, kHeapTypeResource, 8u << 20, 16, "game resource", 1);
        // From here on heaps can be looked up by id, which the binder, the staging buffers and the
        // graphics setup below depend on.
        CreateHeapManager()->Build(config);
        SetTextureHeapId(kHeapGameResource);
        SetGraphicsAllocators(GraphicsAllocTexture, GraphicsFree);
        SetGraphicsAllocator1(GraphicsAllocPreferDevice, GraphicsFree);
        g_graphicsSystem.Configure();

        // The cube's model is found in the binder's bytes, so the binder is made first and dropped
        // after the cube.
        binder = std::make_unique<CubeBinder>(WriteFlver(MakeFlverCube({})));
        cube = std::make_unique<CubeResource>(FindFlverInBinder(*binder, "cube", false));
        s_cube = cube.get();
        // The model in the map text is also called cube, the one name FindModel answers to.
        SetGameModelServices({FindModel, nullptr, nullptr, nullptr});

        // A writable array, because mkdtemp replaces the trailing X characters in place.
        char pattern[] = "/tmp/lumitara-mapbench-XXXXXX";
        dir = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        CopySampleFonts(dir);
        // Files written into the temporary directory are reached through host0:, and the game:
        // device added below is laid over the same place.
        plat::IoMapDevice("host0:", dir.string());
        GetFileManager().Init(0);
        // Both staging buffers come from the system heap, so the destructor frees them only after
        // the file manager has shut down and let go of them.
        staging[0] = GetHeap(kHeapSystem)->AllocAligned(kStagingSize, 64);
        staging[1] = GetHeap(kHeapSystem)->AllocAligned(kStagingSize, 64);
        GetFileManager().SetStagingBuffers(staging[0], staging[1], kStagingSize);
        GetFileManager().AddDevice(NewInHeap<CIoDevice>(kHeapSystem, "game:", "host0:"), 0);
        g_graphicsSystem.Initialize();
        CMaterialParamNameMap names;
        CreateMaterialManager(kHeapGameResource)->RegisterBuiltinKinds(names);

        // 200 parts on a 20 × 10 grid in front of the camera, half of them
        // static parts of type 7.
        std::string source = "section MODEL_PARAM_ST\nmodel cube type=0\nsection PARTS_PARAM_ST\n";
        // The grid runs from x = -30 to 27 and z = -10 to -37: part 0 stands at (-30, -10) and
        // part 199 at (27, -37). The data text differs by type, seven values for type 0 and a
        // single float for type 7.
        for (int32_t i = 0; i < kParts; ++i)
            source += "part p" + std::to_string(i) + " type=" + (i % 2 == 0 ? "0" : "7") +
                      " model=cube pos=" + std::to_string((i % 20) * 3 - 30) + ",0," +
                      std::to_string(-(i / 20) * 3 - 10) + " id=" + std::to_string(i) +
                      (i % 2 == 0 ? " data=f32:0,u8:0,u8:0,u8:0,u8:0,f32:0,f32:0\n" : " data=f32:0\n");
        std::vector<uint8_t> image;
        std::string error;
        // A failure is only printed here. The benchmark itself finds out by comparing the slot
        // count with kParts and skips.
        if (!msbtool::WriteFromText(source, &image, &error))
            std::fprintf(stderr, "map_bench: %s\n", error.c_str());
        // Load takes a path, so the image goes through a real file. The stream is a temporary and
        // closes at the end of the statement, so the file is complete before it is read.
        std::ofstream(dir / "bench.msb", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
        map = std::make_unique<CMapStudioMap>();
        if (!map->Load("host0:/bench.msb") || !map->CreateParts())
            std::fprintf(stderr, "map_bench: the map did not load\n");
        // Moves the world 5 units further down the view axis, so the rows at z = -10 to -37 lie at
        // -15 to -42, well within the far distance of 200. The projection is updated after farZ
        // changes.
        camera.view(3, 2) = -5;
        camera.farZ = 200;
        camera.UpdateProjection();
    }
    ~Fixture()
    {
        // The map goes first, since its parts draw the cube. Files, models and graphics follow,
        // and the heaps go last because what was allocated from them has to be returned first.
        map.reset();
        SetGameModelServices({});
        GetFileManager().Shutdown();
        GetFileManager().SetStagingBuffers(nullptr, nullptr, -1);
        FreeToOwnerHeap(staging[0]);
        FreeToOwnerHeap(staging[1]);
        std::filesystem::remove_all(dir);
        cube.reset();
        binder.reset();
        DestroyMaterialManager();
        // The current camera is a member of this fixture, so the graphics system must forget it
        // before the member is destroyed.
        g_graphicsSystem.SetCurrentCamera(nullptr);
        g_graphicsSystem.Finalize();
        DestroyRenderManager();
        SetGraphicsAllocators(nullptr, nullptr);
        GetHeapManager()->DestroyAll();
        DestroyHeapManager();
    }

    // The declaration order matters: the entry list is built over this storage, so the storage has
    // to come first.
    HeapConfigEntry storage[8] = {};
    CFixedVector<HeapConfigEntry> entries{storage, 8};
    HeapConfig config{kHeapTypeStandard};
    std::unique_ptr<CubeBinder> binder;
    std::unique_ptr<CubeResource> cube;
    std::filesystem::path dir;
    void* staging[2] = {};
    std::unique_ptr<CMapStudioMap> map;
    CCamera camera;
};

std::unique_ptr<Fixture> s_fixture;

// Microseconds per frame of Update and Draw of the 200 parts.
void BM_MapStudioMapUpdateAndDraw(benchmark::State& state)
{
    if (!s_fixture)
        s_fixture = std::make_unique<Fixture>();
    Fixture& fixture = *s_fixture;
    // Without the full 200 instances the figure would describe a smaller map, so the run is
    // skipped with a message.
    if (fixture.map->GetInstanceSlotCount() != kParts) {
        state.SkipWithError("the parts were not built");
        return;
    }
    int32_t submitted = 0;
    for (auto _ : state) {
        // Setting the camera and beginning the frame happen with the timer stopped, which leaves
        // Update and Draw as the timed part.
        state.PauseTiming();
        g_graphicsSystem.SetCurrentCamera(&fixture.camera);
        g_graphicsSystem.BeginFrame(1);
        state.ResumeTiming();
        fixture.map->Update(1.0f / 30);
        fixture.map->Draw();
        state.PauseTiming();
        // Read before Flush, so it counts what Draw has just queued. The reported counter is that
        // of the last frame.
        submitted = GetRenderManager()->GetCount(2);
        GetRenderManager()->Flush();
        CDrawSystem& system = *g_graphicsSystem.GetDrawSystem();
        // Closing the list, presenting and ending the frame finish it completely, so the next
        // BeginFrame starts from a finished one.
        system.CloseFrameList(2);
        system.PresentFrame(0);
        g_graphicsSystem.EndFrame(0);
        // The timer has to run again here, because the next pass begins by pausing it.
        state.ResumeTiming();
    }
    state.counters["submitted"] = submitted;
}
BENCHMARK(BM_MapStudioMapUpdateAndDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] { s_fixture.reset(); });
}
