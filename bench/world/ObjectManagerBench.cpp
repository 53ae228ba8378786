// A frame of the map objects: CObjectManager::Update and Draw over 300
// objects with looping motions, each keeping four attachments alive (two
// sounds, two effects) through the events of its motion. The frame's flush
// and drawing are not timed.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "ani/AniWriter.h"
#include "binder/BinderWriter.h"
#include "flver/FlverSeeds.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/RootHeap.h"
#include "foundation/memory/VolatileMemLock.h"
#include "fs/FileManager.h"
#include "fs/InflatedDataCache.h"
#include "fs/IoDevice.h"
#include "fs/SmallFileCache.h"
#include "gamedata/VillageSnapshot.h"
#include "graphics/Camera.h"
#include "graphics/DrawSystem.h"
#include "graphics/GraphicsAllocators.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/MaterialManager.h"
#include "graphics/MaterialParamNameMap.h"
#include "graphics/RenderManager.h"
#include "graphics/TextureImageHolder.h"
#include "msb/MsbWriter.h"
#include "param/ParamWriter.h"
#include "platform/display/Display.h"
#include "platform/display/GeMemory.h"
#include "platform/io/FileIo.h"
#include "platform/kernel/Clock.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/FileDataManager.h"
#include "resource/FlverModelManager.h"
#include "resource/HmdModelManager.h"
#include "resource/ObjModelManager.h"
#include "resource/ParamManager.h"
#include "resource/TextureListManager.h"
#include "resource/TextureManager.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxParamBinder.h"
#include "sound/SePlayer.h"
#include "tae/TaeWriter.h"
#include "world/MsbMap.h"
#include "world/ObjectManager.h"
#include "sfx/SfxWriter.h"

namespace {

constexpr uint32_t kRootBytes = 16u << 20;
constexpr int32_t kObjects = 300;
constexpr int32_t kStagingSize = 0x20000;
constexpr int32_t kEffect = 500;

// Lays the words out lowest byte first on any host: 500 becomes F4 01 00 00. The cast to unsigned
// before the shift makes -1 come out as four FF bytes.
std::vector<uint8_t> Words(std::initializer_list<int32_t> words)
{
    std::vector<uint8_t> bytes;
    for (int32_t w : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(w) >> (8 * i)));
    return bytes;
}

// One node that rises half a unit over 30 frames. The first key is left at its defaults, and only
// the last one has a frame and a translation set.
std::vector<uint8_t> LoopMotion()
{
    ani::Motion motion;
    motion.frameCount = 30;
    ani::Node node;
    node.name = "root";
    node.format = 3;
    ani::Key first, last;
    last.frame = 30;
    last.value[ani::kTranslation] = {0, 0.5f, 0};
    node.keys = {first, last};
    motion.nodes.push_back(node);
    std::vector<uint8_t> image;
    std::string error;
    ani::Write(motion, &image, &error);
    return image;
}

// Gives each of two slots one event of type 128 and one of type 96, the latter naming kEffect.
// That makes four per object, or 1,200 over the 300 objects, each spanning 0 to 1.0.
std::vector<uint8_t> Events()
{
    tae::File file;
    file.sections.resize(1);
    tae::Animation loop;
    // The same number as in the entry a7451.ani and in the motion=7451 of the map's parts. The
    // three must agree for an object to have both its motion and these events.
    loop.id = 7451;
    for (int32_t slot = 0; slot < 2; ++slot) {
        loop.events.push_back({0.0f, 1.0f, true, 128, Words({slot, 0, 300 + slot})});
        loop.events.push_back({0.0f, 1.0f, true, 96, Words({slot, kEffect, -1})});
    }
    file.sections[0].animations = {loop};
    std::vector<uint8_t> image;
    std::string error;
    tae::Write(file, &image, &error);
    return image;
}

struct Fixture
{
    Fixture()
    {
        plat::UseVirtualClock(1000000);
        plat::DisplaySetHeadless(true);
        // Kept static so the arena is asked only once and the lambda can use the block without
        // capturing it. Requests larger than the block get null.
        static void* block = plat::GeMainArenaAlloc(kRootBytes, 64);
        CRootHeap::SetBlockSource([](uint32_t size) -> void* { return size <= kRootBytes ? block : nullptr; },
                                  [](void*) {});
        // Attached in the body before any heap is added. Twelve of the 16 slots are used: the root
        // and ids 0 to 10.
        entries.Attach(storage, 16);
        config.AttachEntries(&entries);
        config.AddTypedHeap(255, kHeapTypeRoot, kRootBytes, 64, "root", 1);
        config.AddHeap(0, 2u << 20, 64, "system", 1);
        config.AddHeap(1, 512u << 10, 16, "temporary", 1);
        // Small heaps fill ids 2 to 4, and the loop further down does the same for 6 to 9, so that
        // the ids have no gaps up to the file cache at 10.
        for (uint32_t id = 2; id < 5; ++id)
            config.AddHeap(id, 4096, 16, "unused", 1);
        config.AddTypedHeap(5, kHeapTypeResource, 8u << 20, 16, "game resource", 1);
        for (uint32_t id = 6; id < 10; ++id)
            config.AddHeap(id, 4096, 16, "unused", 1);
        config.AddTypedHeap(10, kHeapTypeVolatile, 393216, 128, "file cache", 1);
        CreateHeapManager()->Build(config);
        // The volatile memory is taken before the file cache is created, and the destructor gives
        // it back only once that cache is gone.
        AcquireVolatileMemory();
        CreateFileCache();
        GetFileCache()->SetFrozen(false);
        CreateResourceCache();
        SetTextureHeapId(kHeapGameResource);
        SetGraphicsAllocators(GraphicsAllocTexture, GraphicsFree);
        SetGraphicsAllocator1(GraphicsAllocPreferDevice, GraphicsFree);
        g_graphicsSystem.Configure();

        char pattern[] = "/tmp/lumitara-objbench-XXXXXX";
        dir = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        // The object's bundle is written into this directory further down, and the stream would
        // not create it.
        std::filesystem::create_directories(dir / "model" / "obj");
        CopySampleFonts(dir);
        plat::IoMapDevice("host0:", dir.string());
        GetFileManager().Init(0);
        // Taken from the system heap and handed to the file manager, which must give them up
        // before they are freed.
        staging[0] = GetHeap(kHeapSystem)->AllocAligned(kStagingSize, 64);
        staging[1] = GetHeap(kHeapSystem)->AllocAligned(kStagingSize, 64);
        GetFileManager().SetStagingBuffers(staging[0], staging[1], kStagingSize);
        GetFileManager().AddDevice(NewInHeap<CIoDevice>(kHeapSystem, "game:", "host0:"), 0);
        g_graphicsSystem.Initialize();
        CMaterialParamNameMap names;
        CreateMaterialManager(kHeapGameResource)->RegisterBuiltinKinds(names);

        // These calls set up the managers whose globals Managers() reads, so the loop that
        // allocates their buckets can only follow the last of them.
        CFileDataManager::Create();
        CTextureManager::Create();
        CTextureListManager::Create();
        CFlverModelManager::Create();
        CChrAnimBinderManager::Create();
        CHmdModelManager::Create();
        CObjModelManager::Create();
        for (CResourceManager* m : Managers())
            m->AllocateBuckets();
        CParamManager::Create();
        CreateSfxManager();
        const std::vector<uint8_t> effect = sfx::WriteLastingEffect();
        // Registered under kEffect, the same id that the type 96 events ask for.
        GetSfxManager()->GetBinder()->AddImage(kEffect, effect.data(), uint32_t(effect.size()));

        // One bundle holds the model, its motion and its events, so the 300 objects share a single
        // file. The map text says o1200, while the file and its entries use the six-digit form
        // o001200.
        CBinderWriter binder;
        binder.AddEntry(0, "o001200.flver", WriteFlver(MakeFlverCube({})));
        binder.AddEntry(1, "a7451.ani", LoopMotion());
        binder.AddEntry(2, "o001200.tae", Events());
        const std::vector<uint8_t> bytes = binder.Build();
        // The bundle has to be on disk before the objects are spawned from the map. The temporary
        // stream closes at the end of this statement.
        std::ofstream(dir / "model" / "obj" / "o001200.bnd", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));

        // 300 objects on a 30 x 10 grid in front of the camera.
        std::string source = "section MODEL_PARAM_ST\nmodel o1200 type=1\nsection PARTS_PARAM_ST\n";
        // Positions run from x = -45 to 42 and z = -10 to -37: object 31 is in column 1 of the
        // second row, at x = -42, z = -13.
        for (int32_t i = 0; i < kObjects; ++i)
            source += "part p" + std::to_string(i) + " type=1 model=o1200 motion=7451 id=" + std::to_string(i) +
                      " pos=" + std::to_string((i % 30) * 3 - 45) + ",0," + std::to_string(-(i / 30) * 3 - 10) +
                      " data=f32:0,u8:0,u8:0,u8:0,u8:0,f32:0,f32:0\n";
        std::string error;
        msbtool::WriteFromText(source, &image, &error);
        // The image is a member and not a local, because the map is attached to its bytes and is
        // used beyond this call.
        map.Attach(image.data(), static_cast<uint32_t>(image.size()));
        map.SetLayerFilters(0, -1);
        CreateObjectManager();
        // Comes last of the setup steps for the objects: the managers, the effect, the bundle file
        // and the layer filters are ready by now.
        g_objectManager->SpawnMapObjects(&map, snapshot, nullptr);

        // Shifts the world by -5 along z, which puts the rows at -15 to -42 in view space, inside
        // the far distance of 200.
        camera.view(3, 2) = -5;
        camera.farZ = 200;
        camera.UpdateProjection();
        // A second of frames first: every event has begun and is kept.
        for (int32_t i = 0; i < 40; ++i)
            g_objectManager->Update(1.0f / 30);
    }
    ~Fixture()
    {
        // The objects go first, while the effects, models and files they were built with still
        // exist. The managers follow in reverse order of creation, then graphics, files and
        // caches, and the heaps after what was allocated from them.
        DestroyObjectManager();
        DestroySfxManager();
        CParamManager::Destroy();
        // The buckets are freed in a pass of their own, before the first manager is destroyed,
        // because Managers() reads the global pointers of all seven.
        for (CResourceManager* m : Managers())
            m->FreeBuckets();
        CObjModelManager::Destroy();
        CHmdModelManager::Destroy();
        CChrAnimBinderManager::Destroy();
        CFlverModelManager::Destroy();
        CTextureListManager::Destroy();
        CTextureManager::Destroy();
        CFileDataManager::Destroy();
        DestroyMaterialManager();
        g_graphicsSystem.SetCurrentCamera(nullptr);
        g_graphicsSystem.Finalize();
        DestroyRenderManager();
        SetGraphicsAllocators(nullptr, nullptr);
        GetFileManager().Shutdown();
        GetFileManager().SetStagingBuffers(nullptr, nullptr, -1);
        FreeToOwnerHeap(staging[0]);
        FreeToOwnerHeap(staging[1]);
        DestroyResourceCache();
        DestroyFileCache();
        GetVolatileMemoryLock().Unlock();
        GetHeapManager()->DestroyAll();
        DestroyHeapManager();
        // Clears the device mapping before the directory behind host0: is removed.
        plat::IoReset();
        std::filesystem::remove_all(dir);
    }

    // Reads the globals at the moment of the call, so it is of use only between the Create calls
    // and the Destroy calls.
    static std::vector<CResourceManager*> Managers()
    {
        return {g_fileDataManager,      g_textureManager,  g_textureListManager, g_flverModelManager,
                g_chrAnimBinderManager, g_hmdModelManager, g_objModelManager};
    }

    HeapConfigEntry storage[16] = {};
    CFixedVector<HeapConfigEntry> entries;
    HeapConfig config{kHeapTypeStandard};
    std::filesystem::path dir;
    void* staging[2] = {};
    // Declared before the map attached to it, so on destruction the map goes first and its bytes
    // after it.
    std::vector<uint8_t> image;
    CMsbMap map;
    CVillageSnapshot snapshot;
    CCamera camera;
};

std::unique_ptr<Fixture> s_fixture;

void BM_ObjectManagerFrame300(benchmark::State& state)
{
    // Kept across repeated calls by the library, so the warm-up runs once. Its 40 frames come to
    // about 1.33 seconds, longer than the 1.0 that the events span.
    if (s_fixture == nullptr)
        s_fixture = std::make_unique<Fixture>();
    Fixture& f = *s_fixture;
    for (auto _ : state) {
        // Setting the camera and beginning the frame are timed here along with Update and Draw.
        // The timer stops only for the work after Draw.
        g_graphicsSystem.SetCurrentCamera(&f.camera);
        g_graphicsSystem.BeginFrame(1);
        g_objectManager->Update(1.0f / 30);
        g_objectManager->Draw();
        state.PauseTiming();
        // The queued draws are flushed and the frame is closed, presented and ended outside the
        // timing, so that the next pass does not begin on top of an unfinished frame.
        GetRenderManager()->Flush();
        CDrawSystem& system = *g_graphicsSystem.GetDrawSystem();
        system.CloseFrameList(2);
        system.PresentFrame(0);
        g_graphicsSystem.EndFrame(0);
        state.ResumeTiming();
    }
    // The number of sounds playing after the last frame, which shows whether the sound events were
    // really active during the run.
    state.counters["voices"] = static_cast<double>(GetPlayingSeCount());
}
BENCHMARK(BM_ObjectManagerFrame300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Resetting the fixture through this callback runs its long teardown at a chosen point, not
    // during the destruction of globals at exit.
    return RunBenchmarks(argc, argv, [] { s_fixture.reset(); });
}
