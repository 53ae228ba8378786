// The model renderer against its budgets: one CModelDrawData::Draw of a
// 40-bone, 3,000-triangle skinned model (the recording of its commands, µs a
// draw), and a whole frame of 20 such instances through the render buckets
// and the software graphics engine (ms against the 33.3 ms of a frame), drawn
// on one thread and on the engine's pool like the engine's own frames. Built
// into ge_bench beside them, so one run reports all of them.
#include "BenchSupport.h"
#include "GeBenchThreads.h"
#include "flver/FlverWriter.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/RootHeap.h"
#include "foundation/memory/FixedVector.h"
#include "fs/FileManager.h"
#include "fs/IoDevice.h"
#include "graphics/Camera.h"
#include "graphics/DrawSystem.h"
#include "graphics/FlverModel.h"
#include "graphics/GeStateCache.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/MaterialManager.h"
#include "graphics/ModelDrawData.h"
#include "graphics/ModelEntrySource.h"
#include "graphics/ModelInstance.h"
#include "graphics/RenderManager.h"
#include "platform/display/Display.h"
#include "platform/display/GeExecute.h"
#include "platform/display/GeList.h"
#include "platform/display/GeMemory.h"
#include "platform/io/FileIo.h"
#include "platform/kernel/Clock.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr int kBones = 40;
constexpr int32_t kStagingSize = 0x20000;
// Ten meshes of four bones have to add up to kBones, since mesh m takes bones 4m to 4m + 3.
constexpr int kMeshes = 10;               // four bones each
// 15 × 10 quads of two triangles are 300 per mesh, 3,000 for the whole tube.
constexpr int kAround = 15, kRings = 10;  // 300 triangles a mesh

// A tube up a chain of 40 bones, 0.25 apart; each mesh covers four bones.
FlverModelDesc MakeTube()
{
    // Used twice, for the material's layout and for encoding the vertices. The two must agree, or
    // the renderer would misread the vertex bytes.
    FlverVertexFormat format{FlverPosition::Float, FlverNormal::Float, FlverTexCoord::None, FlverColour::None,
                             FlverWeights::Byte};
    FlverModelDesc model;
    model.boxMin = {-0.5f, 0, -0.5f};
    model.boxMax = {0.5f, 0.25f * kBones, 0.5f};
    FlverMaterial material;
    material.name = "tube";
    // The kind name is taken from the engine's own table, so the material asks for one of the
    // built-in kinds that GetWorld registers before it loads the model.
    material.definition = std::string("N:\\material\\") + kBuiltinMaterialKindNames[0];
    material.layouts.push_back(MakeFlverLayout(format));
    model.materials.push_back(material);
    for (int b = 0; b < kBones; ++b) {
        FlverBone bone;
        bone.name = "b" + std::to_string(b);
        // The bones form one chain: bone 0 has parent -1, the last has child -1, and no bone has a
        // sibling.
        bone.parent = int16_t(b - 1);
        bone.child = int16_t(b + 1 < kBones ? b + 1 : -1);
        // Translations are relative to the parent, so bone b rests at height 0.25 × b, the same
        // spacing the vertices are placed at below.
        bone.translation = {0, b == 0 ? 0.0f : 0.25f, 0};
        model.bones.push_back(bone);
    }
    for (int m = 0; m < kMeshes; ++m) {
        std::vector<FlverVertex> vertices;
        // Ten bands need eleven rings, 165 vertices a mesh. Neighbouring meshes each keep their
        // own copy of the ring where they meet.
        for (int r = 0; r <= kRings; ++r)
            for (int a = 0; a < kAround; ++a) {
                float angle = 6.2831853f * float(a) / kAround;
                float t = float(r) / kRings * 4;  // position along the mesh's four bones
                FlverVertex v;
                v.position = {0.5f * std::cos(angle), 0.25f * (4 * m + t), 0.5f * std::sin(angle)};
                v.normal = {std::cos(angle), 0, std::sin(angle)};
                // At the last ring t reaches 4, which would index past the four weights, so the
                // bone is held at 3.
                int low = std::min(int(t), 3);
                float f = std::min(1.0f, t - float(low));
                // Blends between two neighbouring bones: ring 3 has t = 1.2, giving 0.8 to the
                // mesh's bone 1 and 0.2 to its bone 2.
                v.weights[low] = 1 - f;
                if (low < 3)
                    v.weights[low + 1] = f;
                vertices.push_back(v);
            }
        FlverMesh mesh;
        mesh.kind = 1;
        mesh.cull = 1;
        // Weight slot k of mesh m means model bone 4m + k; in mesh 2, slot 1 is bone 9.
        for (int k = 0; k < 4; ++k)
            mesh.palette.push_back(int16_t(4 * m + k));
        mesh.vertices = EncodeFlverVertices(format, vertices, nullptr);
        for (int r = 0; r < kRings; ++r)
            for (int a = 0; a < kAround; ++a) {
                // The modulo joins the last column to the first: for a = 14 the neighbour is
                // column 0. No seam vertices are needed because the format has no texture
                // coordinates.
                uint16_t i0 = uint16_t(r * kAround + a), i1 = uint16_t(r * kAround + (a + 1) % kAround);
                // Two triangles for each quad, i0 and i1 on the lower ring and the same columns
                // one ring up. Indices count from the mesh's own first vertex and reach 164 at
                // most.
                mesh.indices.insert(mesh.indices.end(), {i0, uint16_t(i0 + kAround), i1, i1, uint16_t(i0 + kAround),
                                                         uint16_t(i1 + kAround)});
            }
        model.meshes.push_back(mesh);
    }
    return model;
}

// An entry source with a single file in memory. The lookups by name ignore the name they are given
// and return the tube for any request.
class OneEntry final : public CModelEntrySource
{
public:
    explicit OneEntry(const std::vector<uint8_t>& bytes)
    {
        m_size = int32_t(bytes.size());
        // The bytes are copied into the game-resource heap, which GetWorld places in the engine's
        // main arena. The class does not free the copy, and its one instance is static.
        m_data = static_cast<uint8_t*>(AllocFromHeap(uint32_t(m_size), kHeapGameResource));
        std::memcpy(m_data, bytes.data(), bytes.size());
    }
    int32_t Count() const override { return 1; }
    const char* Name(int32_t i) const override { return i == 0 ? "tube.flver" : nullptr; }
    int32_t FindSizeByName(const char*) const override { return m_size; }
    const uint8_t* FindDataByName(const char*) const override { return m_data; }

private:
    uint8_t* m_data = nullptr;
    int32_t m_size = 0;
};

// What both benchmarks draw: one shared model, twenty posed instances of it, and the camera.
struct World
{
    CFlverModel* model = nullptr;
    CModelInstance* instances[20] = {};
    CCamera camera;
};

// Runs the start-up once, in an order that matters: heaps, then the file manager and its devices,
// then graphics, then materials, and only then the model and its instances. Each step allocates
// from or reads through an earlier one.
World& GetWorld()
{
    static World world = [] {
        World w;
        constexpr uint32_t kRoot = 12u << 20;
        // Static, so that the lambda below can use it without a capture and so convert to a plain
        // function pointer.
        static void* block = plat::GeMainArenaAlloc(kRoot, 64);
        // Hands out the one arena block, or null for a request larger than 12 MiB. The matching
        // release does nothing, as the block is kept until the program ends.
        CRootHeap::SetBlockSource([](uint32_t size) -> void* { return size <= kRoot ? block : nullptr; }, [](void*) {});
        static HeapConfigEntry storage[8] = {};
        // The entries and the configuration are static because the configuration keeps its entries
        // in this attached storage.
        static CFixedVector<HeapConfigEntry> entries{storage, 8};
        static HeapConfig config{kHeapTypeStandard};
        config.AttachEntries(&entries);
        // The 12 MiB root must hold the others: 4 MiB of system heap, 256 KiB temporary and 6 MiB
        // of game resources leave some room for overhead.
        config.AddTypedHeap(255, kHeapTypeRoot, kRoot, 64, "root", 1);
        config.AddHeap(0, 4u << 20, 64, "system", 1);
        config.AddHeap(1, 256u << 10, 16, "temporary", 1);
        for (uint32_t id = 2; id <= 4; ++id)
            config.AddHeap(id, 1024, 16, "unused", kHeapFlagOnDemand);
        config.AddTypedHeap(5, kHeapTypeResource, 6u << 20, 16, "game resource", 1);
        CreateHeapManager()->Build(config);
        plat::UseVirtualClock(1000000);
        plat::DisplaySetHeadless(true);
        plat::GeSetThreadCount(std::max(1u, std::thread::hardware_concurrency()));
        // "game:" over a folder holding the sample fonts, for the start-up.
        static char folder[] = "/tmp/lumitara-modelbench-XXXXXX";
        // If mkdtemp fails the code falls back to /tmp itself. The comparison on the next line
        // then skips the clean-up, which would otherwise delete all of /tmp at exit.
        const std::filesystem::path dir = mkdtemp(folder) != nullptr ? folder : "/tmp";
        if (dir != "/tmp")
            std::atexit([] { std::filesystem::remove_all(folder); });
        // The fonts must be in the folder, and "game:" must lead there through "host0:", before
        // the graphics system is initialised below.
        CopySampleFonts(dir);
        plat::IoMapDevice("host0:", dir.string());
        GetFileManager().Init(0);
        static void* staging[2] = {GetHeap(kHeapSystem)->AllocAligned(kStagingSize, 64),
                                   GetHeap(kHeapSystem)->AllocAligned(kStagingSize, 64)};
        GetFileManager().SetStagingBuffers(staging[0], staging[1], kStagingSize);
        GetFileManager().AddDevice(NewInHeap<CIoDevice>(kHeapSystem, "game:", "host0:"), 0);
        g_graphicsSystem.Configure();
        g_graphicsSystem.Initialize();
        CMaterialParamNameMap names;
        CreateMaterialManager(kHeapGameResource)->RegisterBuiltinKinds(names);
        // Static, so the entry source and the file bytes it points to outlive this lambda along
        // with the model made from them.
        static OneEntry entry(WriteFlver(MakeTube()));
        w.model = FindFlverInBinder(entry, nullptr, false);
        for (int i = 0; i < 20; ++i) {
            w.instances[i] = NewInHeap<CModelInstance>(kHeapGameResource, kBones);
            w.instances[i]->SetModelColour(0xFFFFFFFF);
            // Each bone bent a little, as an animated pose would be.
            Matrix44 pose;
            for (int b = 0; b < kBones; ++b) {
                // The angle depends on the instance alone: 0.02 radians for i = 0 up to 0.1 for i
                // = 4, then repeating. Each bone's bind pose is combined with that rotation.
                Matrix44 local =
                    Multiply(AxisRotation(2, 0.02f * float(i % 5 + 1)), w.model->GetDrawData()->GetBone(b)->bindPose);
                w.instances[i]->SetBoneMatrix(b, local);
            }
        }
        // Row 3 holds the translation. The tube stands from y = 0 to y = 10, so moving the view by
        // -5 centres it vertically, and -20 puts it in front of the camera.
        w.camera.view(3, 1) = -5;
        w.camera.view(3, 2) = -20;
        return w;
    }();
    return world;
}

void BM_ModelDrawData(benchmark::State& state)
{
    World& w = GetWorld();
    constexpr uint32_t kListBytes = 1u << 20;
    // Static because the library may call this function several times to settle on an iteration
    // count; the 1 MiB list is allocated only once.
    static void* list = plat::GeMainArenaAlloc(kListBytes, 64);
    for (auto _ : state) {
        plat::GuStart(plat::kGeContextCall, list, kListBytes);
        // Both caches are cleared for each list. Otherwise a later iteration could leave out state
        // that it believes is still set, and would record less than the first.
        ResetGeState();
        g_meshLastBound[0] = 0;
        w.model->GetDrawData()->DrawWith(nullptr, w.instances[0]->GetBoneMatrices(), w.instances[0]);
        plat::GuFinish();
    }
    SetGeCounters(state);
    state.SetLabel("us per draw of 40 bones, 3,000 triangles");
}
BENCHMARK(BM_ModelDrawData)->Unit(benchmark::kMicrosecond);

void BM_FrameOfTwentyInstances(benchmark::State& state)
{
    World& w = GetWorld();
    g_graphicsSystem.SetCurrentCamera(&w.camera);
    // Replaces the count GetWorld set, so it has to come after that call.
    plat::GeSetThreadCount(uint32_t(state.range(0)));
    Matrix44 places[20];
    for (int i = 0; i < 20; ++i) {
        // Five columns 4 units apart and four rows going back: instance 7 has column 2 and row 1,
        // so x = 0 and z = -4.
        places[i](3, 0) = -8.0f + 4.0f * float(i % 5);
        places[i](3, 2) = -4.0f * float(i / 5);
    }
    for (auto _ : state) {
        g_graphicsSystem.BeginFrame(1);
        // Each submission gets the address of its matrix, so the array is declared outside the
        // loop and stays alive until EndFrame has drawn the buckets.
        for (int i = 0; i < 20; ++i)
            w.model->SubmitWithMatrix(w.instances[i], &places[i], 0);
        g_graphicsSystem.EndFrame(0);
    }
    SetGeCounters(state);
    // Leaves the graphics system without this benchmark's camera, and the engine on one thread,
    // for whatever runs next.
    g_graphicsSystem.SetCurrentCamera(nullptr);
    plat::GeSetThreadCount(1);
    state.SetLabel("ms a frame of 20 instances (budget 33.3)");
}
BENCHMARK(BM_FrameOfTwentyInstances)->Apply(GeBenchThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
