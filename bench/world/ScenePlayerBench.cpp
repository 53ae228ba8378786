// A frame of a scene cut: CSceneCut::Update and Draw of a cut with a camera,
// four cats of 40 bones each posed by its own motion set, a looping sound
// and an effect in the first cat's slots and an expression. The scene is
// loaded through the holder first; the effect step and the frame's flush
// are not timed. Target: below 1 ms a frame on one thread; the optimised
// build measured about 25 us.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "ani/AniWriter.h"
#include "app/task/TaskList.h"
#include "binder/BinderWriter.h"
#include "flver/FlverSeeds.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/RootHeap.h"
#include "foundation/memory/VolatileMemLock.h"
#include "fs/FileManager.h"
#include "fs/InflatedDataCache.h"
#include "fs/IoDevice.h"
#include "fs/SmallFileCache.h"
#include "graphics/Camera.h"
#include "graphics/DrawSystem.h"
#include "graphics/FadeSet.h"
#include "graphics/GraphicsAllocators.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/MaterialManager.h"
#include "graphics/MaterialParamNameMap.h"
#include "graphics/RenderManager.h"
#include "graphics/TextureImageHolder.h"
#include "mqb/MqbText.h"
#include "msb/MsbWriter.h"
#include "platform/display/Display.h"
#include "platform/display/GeMemory.h"
#include "platform/io/FileIo.h"
#include "platform/kernel/Clock.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelManager.h"
#include "resource/FaceDataManager.h"
#include "resource/FileDataManager.h"
#include "resource/FlverModelManager.h"
#include "resource/ObjModelManager.h"
#include "resource/ParamManager.h"
#include "resource/SceneModelManager.h"
#include "resource/TextureListManager.h"
#include "resource/TextureManager.h"
#include "resource/WeaponModelManager.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxParamBinder.h"
#include "sfx/SfxWriter.h"
#include "sound/SePlayer.h"
#include "world/CameraManager.h"
#include "world/MsbMap.h"
#include "world/SceneContext.h"
#include "world/SceneCharacterActor.h"
#include "world/SceneCut.h"
#include "sfx/SfxPlayer.h"
#include "world/SceneHolder.h"
#include "world/SceneServices.h"

namespace {

// Times one frame of a playing scene cut on a world built from generated files. On the first run a
// Fixture brings up heaps, file devices, graphics and resource managers, writes a cat, its motion
// and a scene into a temporary directory, and loads them through the scene holder until the cut
// plays. BM_SceneCutFrame then steps that cut again and again, with only camera selection, frame
// start, Update and Draw on the clock. The fixture outlives single benchmark runs and is dropped
// by the callback main passes on, and its destructor undoes the setup in roughly reverse order.
constexpr uint32_t kRootBytes = 16u << 20;
constexpr int32_t kStagingSize = 0x20000;
constexpr int32_t kEffect = 500;
constexpr int32_t kBones = 40;
constexpr int32_t kCats = 4;
constexpr float kStep = 1.0f / 30;

CTaskList* s_tasks = nullptr;

// Cat c0100: a cube on a skeleton of 40 bones, a root and a chain of 39.
std::vector<uint8_t> CatModel()
{
    // The cube supplies the mesh and its own bones are thrown away. Parent and child are plain
    // indices into the new list: bone 0 has parent -1 and child 1, bone 39 has parent 38 and child
    // -1. With 0.05 between bones the chain's tip sits 39 * 0.05 = 1.95 above the root.
    FlverModelDesc model = MakeFlverCube({});
    model.bones.clear();
    for (int32_t i = 0; i < kBones; ++i) {
        FlverBone bone;
        bone.name = i == 0 ? "Master" : "b" + std::to_string(i);
        bone.parent = int16_t(i - 1);
        bone.child = int16_t(i + 1 < kBones ? i + 1 : -1);
        bone.translation = {0, i == 0 ? 0.0f : 0.05f, 0};
        model.bones.push_back(bone);
    }
    return WriteFlver(model);
}

// A motion of 40 nodes named as the bones (the root for the cast), each
// turning over 60 frames.
std::vector<uint8_t> CatMotion()
{
    ani::Motion motion;
    motion.frameCount = 60;
    for (int32_t i = 0; i < kBones; ++i) {
        ani::Node node;
        // Names tie nodes to bones: b1 to b39 are spelled the same in CatModel, while the root
        // carries the cast prefix c0100_00_ before Master. Renaming on one side only would lower
        // the "mapped bones" counter.
        node.name = i == 0 ? "c0100_00_Master" : "b" + std::to_string(i);
        node.parent = int16_t(i - 1);
        node.firstChild = int16_t(i + 1 < kBones ? i + 1 : -1);
        node.translation = {0, i == 0 ? 0.0f : 0.05f, 0};
        ani::Key from, to;
        from.value[ani::kTranslation] = node.translation;
        to.frame = 60;
        to.value[ani::kTranslation] = node.translation;
        // Only x of the end key is overwritten, so y keeps the bone's 0.05 offset. The root
        // travels one unit in x over the 60 frames; the other nodes keep their place and only
        // turn.
        to.value[ani::kTranslation][0] = i == 0 ? 1.0f : 0.0f;
        to.value[ani::kRotation] = {0, 0.3f, 0.1f};
        node.keys = {from, to};
        motion.nodes.push_back(node);
    }
    std::vector<uint8_t> image;
    std::string error;
    if (!ani::Write(motion, &image, &error))
        std::fprintf(stderr, "scene bench: the cats' motion: %s\n", error.c_str());
    return image;
}

// One cut of 20 s: the camera, four motion sets with a cat each, and under
// the first cat a looping sound, an effect and an expression.
std::string SceneSource()
{
    // Resources are declared first and named by the tracks below, and a parent= refers to an
    // earlier name, so a renamed entry has to change in both places. At 30 frames a second the
    // cut's 600 frames last 20 s.
    std::string s = "version 145\nscene bench\nresource camera kind=3 path=camera\n"
                    "resource a0100 kind=266 path=scn0001\\ani\\a0100.ani\n"
                    "resource sound kind=7\nresource glow kind=6\nresource face kind=8\n";
    for (int32_t i = 0; i < kCats; ++i)
        s += "resource c0100_00_cat" + std::to_string(i) + " kind=1 parent=a0100\n";
    s += "cut c first=0 last=600\n"
         "binding camera\ntrack camera resource=camera start=0 frames=600 loop=run\n"
         "key 0 t=0,2,-8\nkey 600 t=4,2,-6\ntarget 0 t=0,1,0\nfloat 0 1.2\n";
    // The motion set carries the position and its cat hangs below it. The offsets i - 1.5 centre
    // the row on x = 0: -1.5, -0.5, 0.5 and 1.5. The 60-frame motion on a wrapping 600-frame track
    // plays ten times.
    for (int32_t i = 0; i < kCats; ++i) {
        const std::string n = std::to_string(i);
        s += "binding motion" + n + "\ntrack motion" + n +
             " resource=a0100 start=0 frames=600 loop=wrap\nkey 0 t=" + std::to_string(i - 1.5f) + ",0,0\n";
        s += "binding cat" + n + "\ntrack cat" + n + " resource=c0100_00_cat" + n +
             " start=0 frames=600 parent=motion" + n + "\n";
    }
    // The three tracks name cat0 as parent, so the first cat alone carries the sound, the effect
    // and the expression. The effect's block holds kEffect, the same number the fixture registers
    // the effect image under.
    s += "binding sound\ntrack sound resource=sound start=0 frames=600 parent=cat0\n"
         "param data block s32:300,u8:0,u8:0\n"
         "binding glow\ntrack glow resource=glow start=0 frames=600 parent=cat0\n"
         "param data block s32:" +
         std::to_string(kEffect) +
         ",s32:-1,u8:0\n"
         "binding face\ntrack face resource=face start=0 frames=600 parent=cat0\n"
         "param data block s32:5,s32:1\n";
    return s;
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, destroyed at the end of the statement, so the file is closed
    // before the function returns and can be opened by the loader straight away.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Owns the whole environment of the benchmark. The subsystems are globals, so two fixtures must
// not be alive at once. The destructor body runs before the members die, which lets it take down
// the holder while the map it points to still exists.
struct Fixture
{
    Fixture()
    {
        plat::UseVirtualClock(1000000);
        plat::DisplaySetHeadless(true);
        // Static, so the block is taken from the arena once and a later fixture would reuse it;
        // the release callback does nothing for the same reason. Being static also lets the lambda
        // use it without a capture. A request above kRootBytes gets null.
        static void* block = plat::GeMainArenaAlloc(kRootBytes, 64);
        CRootHeap::SetBlockSource([](uint32_t size) -> void* { return size <= kRootBytes ? block : nullptr; },
                                  [](void*) {});
        // The table has to be attached before the Add calls fill it. The root and heaps 0 to 10
        // make twelve entries, within the sixteen of storage.
        entries.Attach(storage, 16);
        config.AttachEntries(&entries);
        config.AddTypedHeap(255, kHeapTypeRoot, kRootBytes, 64, "root", 1);
        config.AddHeap(0, 2u << 20, 64, "system", 1);
        config.AddHeap(1, 512u << 10, 16, "temporary", 1);
        // Ids 2 to 4 and 6 to 9 are placeholders of 4096 bytes that keep the numbering without
        // gaps. Heaps 0 to 10 together ask for 11,431,936 bytes, below the root's 16,777,216, so
        // there is room left when one has to grow.
        for (uint32_t id = 2; id < 5; ++id)
            config.AddHeap(id, 4096, 16, "unused", 1);
        config.AddTypedHeap(5, kHeapTypeResource, 8u << 20, 16, "game resource", 1);
        for (uint32_t id = 6; id < 10; ++id)
            config.AddHeap(id, 4096, 16, "unused", 1);
        config.AddTypedHeap(10, kHeapTypeVolatile, 393216, 128, "file cache", 1);
        CreateHeapManager()->Build(config);
        AcquireVolatileMemory();
        CreateFileCache();
        GetFileCache()->SetFrozen(false);
        CreateResourceCache();
        SetTextureHeapId(kHeapGameResource);
        SetGraphicsAllocators(GraphicsAllocTexture, GraphicsFree);
        SetGraphicsAllocator1(GraphicsAllocPreferDevice, GraphicsFree);
        g_graphicsSystem.Configure();

        // A writable array and not a literal, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/lumitara-scenebench-XXXXXX";
        dir = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
        CopySampleFonts(dir);
        // Two mappings chain here: "game:" is opened on "host0:", and "host0:" leads to the
        // temporary directory. A path such as game:/model/chr/c0100.bnd thus ends at
        // dir/model/chr/c0100.bnd, where the cat is written below.
        plat::IoMapDevice("host0:", dir.string());
        GetFileManager().Init(0);
        // Two buffers of 0x20000 bytes (131,072) each, owned by the fixture: the file manager is
        // handed the pointers, and the destructor frees them after taking them back.
        staging[0] = GetHeap(kHeapSystem)->AllocAligned(kStagingSize, 64);
        staging[1] = GetHeap(kHeapSystem)->AllocAligned(kStagingSize, 64);
        GetFileManager().SetStagingBuffers(staging[0], staging[1], kStagingSize);
        GetFileManager().AddDevice(NewInHeap<CIoDevice>(kHeapSystem, "game:", "host0:"), 0);
        g_graphicsSystem.Initialize();
        CMaterialParamNameMap names;
        CreateMaterialManager(kHeapGameResource)->RegisterBuiltinKinds(names);

        CFileDataManager::Create();
        CTextureManager::Create();
        CTextureListManager::Create();
        CFlverModelManager::Create();
        CChrAnimBinderManager::Create();
        CFaceDataManager::Create();
        CChrModelManager::Create();
        CObjModelManager::Create();
        CWeaponModelManager::Create();
        CSceneModelManager::Create();
        // Managers() reads the global pointers at the moment of the call, so this loop has to
        // follow the Create calls above, and the one in the destructor has to precede the Destroy
        // calls.
        for (CResourceManager* m : Managers())
            m->AllocateBuckets();
        CParamManager::Create();
        CreateSfxManager();
        const std::vector<uint8_t> effect = sfx::WriteLastingEffect();
        GetSfxManager()->GetBinder()->AddImage(kEffect, effect.data(), uint32_t(effect.size()));
        CreateFadeSet();
        CreateCameraManager();

        CBinderWriter cat;
        cat.AddEntry(0, "c0100.flver", CatModel());
        // The files must be on disk before RequestScene, since the loading loop reads them through
        // the device.
        WriteFile(dir / "model" / "chr" / "c0100.bnd", cat.Build());
        std::vector<uint8_t> mqb;
        std::string error;
        if (!mqbw::WriteFromText(SceneSource(), &mqb, &error))
            std::fprintf(stderr, "scene bench: the scene: %s\n", error.c_str());
        CBinderWriter scene;
        scene.AddEntry(0, "scn0001.mqb", mqb);
        scene.AddEntry(1, "a0100.ani", CatMotion());
        WriteFile(dir / "model" / "scn" / "scn0001.bnd", scene.Build());
        msbtool::WriteFromText("section POINT_PARAM_ST\npoint scene type=8 pos=2,0,3 rot=0,180,0 data=s32:1\n",
                               &mapImage, &error);
        // The map is attached to bytes held in mapImage, a member declared before map and so
        // destroyed after it.
        map.Attach(mapImage.data(), uint32_t(mapImage.size()));

        tasks = std::make_unique<CTaskList>();
        s_tasks = tasks.get();
        // The lambda captures nothing and reaches the task list through s_tasks, which is why that
        // pointer is set first.
        SetSceneServices({[] { return s_tasks; }, [](bool) {}, [] { return 0u; }, [](bool) {}, nullptr, nullptr});
        CreateSceneHolder();
        holder = GetSceneHolder();
        holder->SetStartFlags(1);
        holder->SetMap(&map);
        holder->RequestScene(1, 0, 1, 0.0f, 0.5f);
        // Drives loading one step of 1/30 s at a time, for at most 300 steps or 10 s of scene
        // time. It stops as soon as the context reports that the cut is playing.
        for (int32_t i = 0; i < 300; ++i) {
            const CSceneContext* context = holder->GetContext();
            // The first pass tolerates a missing context, because no update has run since the
            // request. From the second pass on, a null context ends the wait and leaves cut null.
            if (i > 0 && context == nullptr)
                break;
            if (context != nullptr && context->Step() == CSceneContext::kStepPlayCut)
                break;
            GetFileManager().IsIdle();
            tasks->Update(kStep);
            holder->Update(kStep);
            GetFadeSet()->Update(kStep);
            GetSfxManager()->Update(kStep);
        }
        // A borrowed pointer: the cut is reached through the holder's context and must not be used
        // after DestroySceneHolder.
        cut = holder->GetContext() != nullptr ? holder->GetContext()->GetCutPlayer() : nullptr;
        camera.view(3, 2) = -5;
        camera.farZ = 200;
        camera.UpdateProjection();
    }
    ~Fixture()
    {
        // The holder goes first, while the task list, the services, the map and the managers it
        // was working with are all still there.
        DestroySceneHolder();
        tasks.reset();
        SetSceneServices({});
        DestroyCameraManager();
        DestroyFadeSet();
        DestroySfxManager();
        CParamManager::Destroy();
        for (CResourceManager* m : Managers())
            m->FreeBuckets();
        CSceneModelManager::Destroy();
        CWeaponModelManager::Destroy();
        CObjModelManager::Destroy();
        CChrModelManager::Destroy();
        CFaceDataManager::Destroy();
        CChrAnimBinderManager::Destroy();
        CFlverModelManager::Destroy();
        CTextureListManager::Destroy();
        CTextureManager::Destroy();
        CFileDataManager::Destroy();
        DestroyMaterialManager();
        // The camera is a member of this fixture while the graphics system is a global, so the
        // pointer is cleared before the camera dies.
        g_graphicsSystem.SetCurrentCamera(nullptr);
        g_graphicsSystem.Finalize();
        DestroyRenderManager();
        SetGraphicsAllocators(nullptr, nullptr);
        GetFileManager().Shutdown();
        // The file manager lets go of the staging buffers before they are freed, and both frees
        // come before DestroyAll takes away the heap they came from.
        GetFileManager().SetStagingBuffers(nullptr, nullptr, -1);
        FreeToOwnerHeap(staging[0]);
        FreeToOwnerHeap(staging[1]);
        DestroyResourceCache();
        DestroyFileCache();
        GetVolatileMemoryLock().Unlock();
        GetHeapManager()->DestroyAll();
        DestroyHeapManager();
        plat::IoReset();
        std::filesystem::remove_all(dir);
    }

    // Builds the list anew on each call from the current globals. The entries are borrowed, and
    // they go stale once the managers are destroyed.
    static std::vector<CResourceManager*> Managers()
    {
        return {g_fileDataManager,      g_textureManager,   g_textureListManager, g_flverModelManager,
                g_chrAnimBinderManager, g_faceDataManager,  g_chrModelManager,    g_objModelManager,
                g_weaponModelManager,   g_sceneModelManager};
    }

    HeapConfigEntry storage[16] = {};
    CFixedVector<HeapConfigEntry> entries;
    HeapConfig config{kHeapTypeStandard};
    std::filesystem::path dir;
    void* staging[2] = {};
    std::vector<uint8_t> mapImage;
    CMsbMap map;
    std::unique_ptr<CTaskList> tasks;
    CSceneHolder* holder = nullptr;
    CSceneCut* cut = nullptr;
    CCamera camera;
};

std::unique_ptr<Fixture> s_fixture;

void BM_SceneCutFrame(benchmark::State& state)
{
    // Google Benchmark may call this function several times while it looks for an iteration count.
    // Building the fixture on the first call only keeps the loading from being repeated, and the
    // cut carries its state from one call to the next.
    if (s_fixture == nullptr)
        s_fixture = std::make_unique<Fixture>();
    Fixture& f = *s_fixture;
    // cut is null when the loading loop ended without reaching the play step. SkipWithError does
    // not leave the function by itself, hence the return.
    if (f.cut == nullptr) {
        state.SkipWithError("the scene did not reach its cut");
        return;
    }
    float time = kStep;
    for (auto _ : state) {
        g_graphicsSystem.SetCurrentCamera(&f.camera);
        g_graphicsSystem.BeginFrame(1);
        // Takes the step length and the position in the cut separately; both advance by 1/30 s,
        // until the position wraps.
        f.cut->Update(kStep, time);
        f.cut->Draw();
        // Everything up to ResumeTiming is off the clock. It still has to run in each iteration,
        // so that the frame begun above is flushed, closed, presented and ended before the next
        // BeginFrame.
        state.PauseTiming();
        time += kStep;
        // Wraps one step early, so Update is not given a time at the cut's end. For a length of 20
        // s the position runs from 1/30 to about 598/30 and then returns to 1/30, which lets any
        // number of iterations run on one cut.
        if (time + kStep >= f.cut->GetLength())
            time = kStep;
        GetSfxManager()->Update(kStep);
        GetRenderManager()->Flush();
        CDrawSystem& system = *g_graphicsSystem.GetDrawSystem();
        system.CloseFrameList(2);
        system.PresentFrame(0);
        g_graphicsSystem.EndFrame(0);
        state.ResumeTiming();
    }
    int32_t actors = 0, models = 0, bones = 0;
    for (int32_t i = 0; i < f.cut->GetActorCount(); ++i) {
        actors += f.cut->GetActor(i) != nullptr ? 1 : 0;
        // dynamic_cast yields null both for an empty slot and for an actor of another type, so the
        // tests below cover both cases.
        const auto* cat = dynamic_cast<const CSceneCharacterActor*>(f.cut->GetActor(i));
        models += cat != nullptr && cat->GetModel() != nullptr ? 1 : 0;
        // A track of -1 or lower counts as unmapped. Four cats with all 40 bones matched give 160;
        // a smaller counter means the timed frame posed less than intended.
        for (int32_t b = 0; cat != nullptr && b < kBones; ++b)
            bones += cat->GetMappedTrack(b) >= 0 ? 1 : 0;
    }
    state.counters["actors"] = actors;
    state.counters["models"] = models;
    state.counters["mapped bones"] = bones;
    state.counters["effects"] = GetSfxManager()->GetPlayer(0)->GetLiveCount();
    state.counters["voices"] = static_cast<double>(GetPlayingSeCount());
}
BENCHMARK(BM_SceneCutFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    // Dropping the fixture here sets the moment of its teardown. Left to static destruction, its
    // order against globals of other source files would be unspecified.
    return RunBenchmarks(argc, argv, [] { s_fixture.reset(); });
}
