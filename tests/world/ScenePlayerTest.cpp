#include "resource/ModelResourceTestSupport.h"

#include "ani/AniWriter.h"
#include "app/flow/SceneRequests.h"
#include "app/task/TaskList.h"
#include "binder/BinderWriter.h"
#include "flver/FlverSeeds.h"
#include "fs/IoDevice.h"
#include "graphics/CharacterModel.h"
#include "graphics/FadeSet.h"
#include "graphics/ModelDrawData.h"
#include "graphics/MotionController.h"
#include "graphics/MqbReader.h"
#include "mqb/MqbText.h"
#include "msb/MsbWriter.h"
#include "platform/host/CallTrace.h"
#include "platform/kernel/Power.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelManager.h"
#include "resource/FaceDataManager.h"
#include "resource/FileDataManager.h"
#include "resource/FlverModelManager.h"
#include "resource/ObjModelManager.h"
#include "resource/SceneModelManager.h"
#include "resource/TextureListManager.h"
#include "resource/TextureManager.h"
#include "resource/WeaponModelManager.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxPlayer.h"
#include "sfx/SfxTestEffects.h"
#include "sound/GameSound.h"
#include "sound/SePlayer.h"
#include "world/CameraManager.h"
#include "world/EventFxSlots.h"
#include "world/MsbMap.h"
#include "world/SceneCameraActor.h"
#include "world/SceneCharacterActor.h"
#include "world/SceneContext.h"
#include "world/SceneCut.h"
#include "world/SceneEffectActor.h"
#include "world/SceneHolder.h"
#include "world/SceneModelCache.h"
#include "world/SceneMotionActor.h"
#include "world/SceneServices.h"
#include "world/SceneSoundActor.h"
#include "world/WorldServices.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 30;
constexpr int32_t kEffect = 700;
constexpr uint32_t kStart = CSceneContext::kStartButton;

// What the scene player asked of the game.
struct GameSide
{
    CTaskList* tasks = nullptr;
    uint32_t pressed = 0;
    uint32_t holdMask = 0;
    int32_t clockHolds = 0;
    int32_t padLayerChanges = 0;
    bool padLayer = false;
};
GameSide s_game;

// The cat of the tests: c0100, a cube on a skeleton of two bones named as
// the motions' nodes.
std::vector<uint8_t> CatModel()
{
    FlverModelDesc model = MakeFlverCube({});
    FlverBone master;
    master.name = "Master";
    master.child = 1;
    FlverBone hips;
    hips.name = "Hips";
    hips.parent = 0;
    hips.translation = {0, 0.9f, 0};
    model.bones = {master, hips};
    return WriteFlver(model);
}

// A motion of the scene binder: its root named for the cast (model, motion
// 0), moving from x 0 to x 1 over 30 frames, and a child "Hips".
std::vector<uint8_t> CastMotion(const char* root)
{
    ani::Motion motion;
    motion.frameCount = 30;
    ani::Node top;
    top.name = root;
    top.firstChild = 1;
    ani::Key from, to;
    from.frame = 0;
    to.frame = 30;
    to.value[ani::kTranslation] = {1, 0, 0};
    top.keys = {from, to};
    ani::Node hips;
    hips.name = "Hips";
    hips.parent = 0;
    hips.translation = {0, 0.9f, 0};
    ani::Key still;
    still.value[ani::kTranslation] = {0, 0.9f, 0};
    hips.keys = {still};
    motion.nodes = {top, hips};
    std::vector<uint8_t> image;
    std::string error;
    EXPECT_TRUE(ani::Write(motion, &image, &error)) << error;
    return image;
}

// The resources and the first cut of the tests' scenes: a camera with eye
// and target keys and view angles, the cat under its motion set, and what a
// test adds.
std::string Scene(const std::string& extraResources, const std::string& cut0, const std::string& rest = "",
                  int32_t version = 145)
{
    return "version " + std::to_string(version) +
           "\nscene test\n"
           "resource camera kind=3 path=camera\n"
           "resource a0100 kind=266 path=scn0001\\ani\\a0100.ani\n"
           "resource c0100_00_cat kind=1 parent=a0100\n"
           "resource sound kind=7\nresource glow kind=6\nresource face kind=8\n" +
           extraResources +
           "cut cut0 first=0 last=60\n"
           "binding camera\n"
           "track camera resource=camera start=0 frames=60 loop=run\n"
           "key 0 t=1,2,-8\nkey 30 t=3,2,-6\ntarget 0 t=0,1,0\nfloat 0 1.2\n"
           "binding motion\n"
           "track motion resource=a0100 start=0 frames=60 loop=clamp\n"
           "key 0 t=0.5,0,0\n"
           "binding cat\n"
           "track cat resource=c0100_00_cat start=0 frames=60 parent=motion\n" +
           cut0 + rest;
}

// A second cut with the cat again.
const std::string kSecondCut = "cut cut1 first=60 last=90\n"
                               "binding motion\n"
                               "track motion resource=a0100 start=60 frames=30 loop=clamp\n"
                               "key 0 t=0.5,0,0\n"
                               "binding cat\n"
                               "track cat resource=c0100_00_cat start=60 frames=30 parent=motion\n";

// The village's map: scene point 1 at (2, 0, 3) turned to face south.
const char* kMap = "section POINT_PARAM_ST\n"
                   "point other type=8 pos=9,0,9 data=s32:2\n"
                   "point scene type=8 pos=2,0,3 rot=0,180,0 data=s32:1\n";

class ScenePlayerTest : public restest::ModelResourceTest
{
protected:
    ScenePlayerTest()
        : ModelResourceTest({restest::Kind<g_fileDataManager>(), restest::Kind<g_textureManager>(),
                             restest::Kind<g_textureListManager>(), restest::Kind<g_flverModelManager>(),
                             restest::Kind<g_chrAnimBinderManager>(), restest::Kind<g_faceDataManager>(),
                             restest::Kind<g_chrModelManager>(), restest::Kind<g_objModelManager>(),
                             restest::Kind<g_weaponModelManager>(), restest::Kind<g_sceneModelManager>()})
    {
    }

    void SetUp() override
    {
        ModelResourceTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(GetFileManager().AddDevice(NewInHeap<CIoDevice>(kHeapSystem, "game:", "host0:"), 0));
        ASSERT_NE(CreateFadeSet(), nullptr);
        CreateCameraManager();
        ASSERT_NE(g_cameraManager, nullptr);
        // The village's own camera, below the scene's.
        m_village = g_cameraManager->CreateFocusCamera(1.0f, 100.0f);
        g_cameraManager->ActivateCamera(m_village);
        ASSERT_TRUE(CreateSfxManager());
        AddLastingEffect(GetSfxManager()->GetBinder(), kEffect);
        ResetSeVoices();
        m_tasks = std::make_unique<CTaskList>();
        s_game = GameSide{};
        s_game.tasks = m_tasks.get();
        SetSceneServices({[] { return s_game.tasks; },
                          [](bool on) {
                              s_game.padLayer = on;
                              ++s_game.padLayerChanges;
                          },
                          [] { return s_game.pressed; }, [](bool hold) { s_game.clockHolds += hold ? 1 : -1; }, nullptr,
                          nullptr});
        WorldServices world;
        world.holdMask = [] { return s_game.holdMask; };
        SetWorldServices(world);
        g_sceneRequests = SceneRequests{};
        ASSERT_TRUE(CreateSceneHolder());
        holder = GetSceneHolder();
        holder->SetStartFlags(1);

        CBinderWriter cat;
        cat.AddEntry(0, "c0100.flver", CatModel());
        WriteHostFile("model/chr/c0100.bnd", cat.Build());
        std::string error;
        ASSERT_TRUE(msbtool::WriteFromText(kMap, &m_mapImage, &error)) << error;
        ASSERT_TRUE(m_map.Attach(m_mapImage.data(), uint32_t(m_mapImage.size())));
    }

    void TearDown() override
    {
        DestroySceneHolder();
        m_tasks.reset();
        SetSceneServices({});
        SetWorldServices({});
        DestroySfxManager();
        if (g_cameraManager != nullptr)
            g_cameraManager->FlushDeletedCameras();
        DestroyCameraManager();
        DestroyFadeSet();
        ResetSeVoices();
        ModelResourceTest::TearDown();
    }

    // Scene number's binder: the description from its source and the cat's
    // motion (the binder name is what the motion set's path names).
    void WriteScene(int32_t number, const std::string& source)
    {
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(mqbw::WriteFromText(source, &image, &error)) << error;
        char name[16];
        std::snprintf(name, sizeof name, "scn%04d", number);
        CBinderWriter binder;
        binder.AddEntry(0, (std::string(name) + ".mqb").c_str(), image);
        binder.AddEntry(1, "a0100.ani", CastMotion("c0100_00_Master"));
        WriteHostFile(std::string("model/scn/") + name + ".bnd", binder.Build());
    }

    // One frame of the game as far as the scene player sees it.
    void Frame(float dt = kStep)
    {
        GetFileManager().IsIdle();
        m_tasks->Update(dt);
        holder->Update(dt);
        GetFadeSet()->Update(dt);
        GetSfxManager()->Update(dt);
        g_cameraManager->FlushDeletedCameras();
    }

    // Frames until the scene's context reaches step (or the limit).
    bool RunToStep(int32_t step, int32_t limit = 200)
    {
        for (int32_t i = 0; i < limit; ++i) {
            const CSceneContext* context = holder->GetContext();
            if (context != nullptr && context->Step() == step)
                return true;
            Frame();
        }
        return false;
    }

    bool RunToEnd(int32_t limit = 400)
    {
        for (int32_t i = 0; i < limit && holder->IsBusy(); ++i)
            Frame();
        return !holder->IsBusy();
    }

    // The scene of number asked for at point 1 with fades of 0.5 s.
    void Request(int32_t number, int32_t startCut = 0)
    {
        holder->SetMap(&m_map);
        holder->RequestScene(number, startCut, 1, 0.5f, 0.5f);
    }

    CSceneContext* Context() const { return holder->GetContext(); }
    CSceneCut* Cut() const { return Context() != nullptr ? Context()->GetCutPlayer() : nullptr; }
    template <typename T>
    T* Actor(int32_t binding) const
    {
        return Cut() != nullptr ? dynamic_cast<T*>(Cut()->GetActor(binding)) : nullptr;
    }

    CSceneHolder* holder = nullptr;
    CGameCamera* m_village = nullptr;
    std::unique_ptr<CTaskList> m_tasks;
    std::vector<uint8_t> m_mapImage;
    CMsbMap m_map;
};

bool Near(const Vector4& a, float x, float y, float z)
{
    return std::fabs(a.x - x) < 1e-3f && std::fabs(a.y - y) < 1e-3f && std::fabs(a.z - z) < 1e-3f;
}

// The scene loads behind the fade, holds the clock, plays both cuts through
// the scene camera with the cat posed by its motion set at the scene point,
// hands the village its camera back and leaves nothing behind.
TEST_F(ScenePlayerTest, APlayedSceneStandsAtItsPointAndLeavesNothingBehind)
{
    WriteScene(1, Scene("", "", kSecondCut));
    const uint32_t used = GetHeap(kHeapGameResource)->GetUsedSize();
    const uint32_t chrEntries = g_chrModelManager->CountEntries();
    const uint32_t flverEntries = g_flverModelManager->CountEntries();
    const uint64_t ticks = plat::GetPowerTickCount();

    Request(1);
    Frame();
    ASSERT_TRUE(holder->IsBusy());
    EXPECT_EQ(holder->GetNextScene(), -1);
    EXPECT_TRUE(s_game.padLayer);
    EXPECT_FALSE(holder->IsScenePlaying());
    EXPECT_GT(plat::GetPowerTickCount(), ticks);
    Frame();
    EXPECT_EQ(s_game.clockHolds, 1);
    EXPECT_FALSE(IsFadeClear(CSceneContext::kFadeLayer));

    ASSERT_TRUE(RunToStep(CSceneContext::kStepPlayCut));
    EXPECT_TRUE(holder->IsScenePlaying());
    EXPECT_FLOAT_EQ(Context()->GetCutTime(), kStep);
    const auto* camera = Actor<CSceneCameraActor>(0);
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->GetCamera(), nullptr);
    EXPECT_EQ(g_cameraManager->GetActiveCamera(), camera->GetCamera());
    // The eye keys mirrored (z) and placed: the point turns the scene half
    // round no more (it faces south), so (x, y, -z) + (2, 0, 3).
    EXPECT_TRUE(Near(camera->GetCamera()->eye, 3, 2, 11)) << camera->GetCamera()->eye.z;
    // The view angle in degrees over the aspect ratio.
    EXPECT_NEAR(camera->GetCamera()->fieldOfView, 1.2f * 180.0f / 3.1415927f / (480.0f / 272.0f), 1e-3f);
    // Looking from the eye at the target (2, 1, 3): along (-1, -1, -8).
    const Vector4 d = camera->GetCamera()->direction;
    EXPECT_NEAR(d.x * 8 - d.z, 0.0f, 1e-3f);
    EXPECT_NEAR(d.y * 8 - d.z, 0.0f, 1e-3f);
    EXPECT_LT(d.z, 0.0f);

    const auto* cat = Actor<CSceneCharacterActor>(2);
    ASSERT_NE(cat, nullptr);
    ASSERT_NE(cat->GetModel(), nullptr);
    EXPECT_STREQ(cat->GetBinderName(), "c0100");
    EXPECT_EQ(cat->GetMotionNumber(), 0);
    // Bone 0 follows the cast's root node, "Hips" its own.
    EXPECT_EQ(cat->GetMappedTrack(0), 0);
    EXPECT_EQ(cat->GetMappedTrack(1), 1);
    const CCharacterModel* first = cat->GetModel();

    while (Context()->GetCutTime() < 1.0f + kStep / 2)
        Frame();
    // Frame 30: the eye key at 30, and the cat one unit further along x with
    // its root (the motion set stands at x 0.5 of the point).
    EXPECT_TRUE(Near(camera->GetCamera()->eye, 5, 2, 9)) << camera->GetCamera()->eye.x;
    const Matrix44& world = cat->GetModel()->GetWorldMatrix();
    EXPECT_NEAR(world(3, 0), 2.0f + 0.5f + 1.0f, 2e-3f);
    EXPECT_NEAR(world(3, 2), 3.0f, 1e-3f);
    EXPECT_EQ(s_game.clockHolds, 1);

    ASSERT_TRUE(RunToStep(CSceneContext::kStepPlayCut, 100) && Context()->GetCurrentCut() == 0);
    while (Context()->GetCurrentCut() == 0)
        Frame();
    ASSERT_TRUE(RunToStep(CSceneContext::kStepPlayCut));
    // Cut 1's cat has cut 0's model back from the cache.
    const auto* again = Actor<CSceneCharacterActor>(1);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetModel(), first);

    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(g_cameraManager->GetActiveCamera(), m_village);
    EXPECT_FALSE(s_game.padLayer);
    EXPECT_EQ(s_game.clockHolds, 0);
    EXPECT_EQ(m_tasks->Count(), 0u);
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetUsedSize(), used);
    EXPECT_EQ(g_chrModelManager->CountEntries(), chrEntries);
    EXPECT_EQ(g_flverModelManager->CountEntries(), flverEntries);
    EXPECT_EQ(g_sceneModelManager->CountEntries(), 0u);
    EXPECT_EQ(holder->GetParam(0), -1);
}

// A request waits while the map area does not allow scenes; a scene whose
// permission goes while it plays ends at the holder's next update, giving
// back the clock, the pad layer and its camera.
TEST_F(ScenePlayerTest, ScenesStartAndStopWithThePermissionToPlay)
{
    WriteScene(1, Scene("", "", kSecondCut));
    holder->SetStartFlags(0);
    Request(1);
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_FALSE(holder->IsBusy());
    EXPECT_EQ(holder->GetNextScene(), 1);

    holder->SetStartFlags(1);
    holder->SetParam(2, 9);
    ASSERT_TRUE(RunToStep(CSceneContext::kStepPlayCut));
    EXPECT_NE(g_cameraManager->GetActiveCamera(), m_village);
    holder->SetStartFlags(0);
    holder->Update(kStep);
    EXPECT_FALSE(holder->IsBusy());
    EXPECT_EQ(m_tasks->Count(), 0u);
    EXPECT_EQ(holder->GetParam(2), -1);
    EXPECT_EQ(s_game.clockHolds, 0);
    EXPECT_FALSE(s_game.padLayer);
    g_cameraManager->FlushDeletedCameras();
    EXPECT_EQ(g_cameraManager->GetActiveCamera(), m_village);
    EXPECT_EQ(g_sceneModelManager->CountEntries(), 0u);
}

struct MusicCase
{
    const char* name;
    int32_t sceneBgm;  // 0: the scene names none
    int32_t cutBgm;    // cut 1's "BgmId", 0: none
    float stopsWith;   // the fade the old music was stopped with, -1: not stopped
    int32_t playing;   // the music playing in cut 1
};

class SceneMusicTest : public ScenePlayerTest, public testing::WithParamInterface<MusicCase>
{};

// The scene's "BgmId" stops the village's music with the load fade and
// starts its own once the screen is covered; a cut's starts at that cut; the
// old music comes back after the scene.
TEST_P(SceneMusicTest, SwitchesTheMusicAndGivesTheOldBack)
{
    const MusicCase& c = GetParam();
    const std::string param = c.sceneBgm != 0 ? "param BgmId int " + std::to_string(c.sceneBgm) + "\n" : "";
    const std::string cut1 = c.cutBgm != 0 ? "param BgmId int " + std::to_string(c.cutBgm) + "\n" : "";
    std::string source = Scene("", "",
                               "cut cut1 first=60 last=90\n" + cut1 +
                                   "binding camera\ntrack camera resource=camera start=60 frames=30\n");
    source.insert(source.find("resource camera"), param);
    WriteScene(1, source);
    PlayBgmNow(40, 127);
    StopBgmChannel(1, false, -1.0f);
    Request(1);
    ASSERT_TRUE(RunToStep(CSceneContext::kStepPlayCut));
    EXPECT_FLOAT_EQ(GetLastBgmStopSeconds(), c.stopsWith) << c.name;
    while (Context()->GetCurrentCut() == 0)
        Frame();
    ASSERT_TRUE(RunToStep(CSceneContext::kStepPlayCut));
    EXPECT_EQ(GetCurrentBgmNumber(), c.playing) << c.name;
    // The music is given back once: the context leaves the task list after
    // its last step and the holder's end does not make it leave again.
    static int32_t s_restores;
    s_restores = 0;
    plat::SetCallTrace(
        [](const char* call, void*) { s_restores += std::string(call) == "PlayBgmWhenPrepared" ? 1 : 0; }, nullptr);
    ASSERT_TRUE(RunToEnd());
    holder->EndScene();
    plat::SetCallTrace(nullptr, nullptr);
    EXPECT_EQ(GetCurrentBgmNumber(), 40) << c.name;
    EXPECT_EQ(s_restores, c.playing != 40 || c.stopsWith >= 0 ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneMusicTest,
                         testing::Values(MusicCase{"none", 0, 0, -1.0f, 40}, MusicCase{"scene", 12, 0, 0.5f, 12},
                                         MusicCase{"cut", 0, 13, -1.0f, 13},
                                         // A number that cannot be prepared starts nothing.
                                         MusicCase{"unpreparable", 10000, 0, 0.5f, 40}),
                         [](const testing::TestParamInfo<MusicCase>& info) { return info.param.name; });

// START in a cut fades out over half a second, then the scene ends at the
// end of the cut, handing on its following movie; in the last cut the end
// fade begins end-fade seconds before the cut's end, and START then does
// nothing.
TEST_F(ScenePlayerTest, StartSkipsOverHalfASecondAndTheEndFadeCannotBeSkipped)
{
    WriteScene(1, Scene("", "", kSecondCut));
    holder->SetFollowingMovie(3);
    Request(1);
    ASSERT_TRUE(RunToStep(CSceneContext::kStepPlayCut));
    s_game.pressed = kStart;
    Frame();
    s_game.pressed = 0;
    ASSERT_TRUE(Context()->IsSkipped());
    int32_t frames = 0;
    while (Context()->Step() == CSceneContext::kStepPlayCut && frames < 100) {
        EXPECT_EQ(Context()->GetCurrentCut(), 0);
        Frame();
        ++frames;
    }
    EXPECT_GE(frames, 14);
    EXPECT_LE(frames, 16);
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(g_sceneRequests.movieRequest, 3);
    EXPECT_EQ(holder->GetFollowingMovie(), -1);

    // The last cut (1 second, end fade 0.5 s) starts its fade after half of it.
    g_sceneRequests = SceneRequests{};
    Request(1, 1);
    ASSERT_TRUE(RunToStep(CSceneContext::kStepPlayCut));
    while (!Context()->IsEndFadeStarted())
        Frame();
    EXPECT_GT(Context()->GetCutTime(), 0.5f);
    EXPECT_LT(Context()->GetCutTime(), 0.5f + 1.5f * kStep);
    EXPECT_EQ(g_sceneRequests.movieRequest, -1);
    s_game.pressed = kStart;
    Frame();
    s_game.pressed = 0;
    EXPECT_FALSE(Context()->IsSkipped());
    ASSERT_TRUE(RunToEnd());
}

// While the hold mask is set the cut holds its time and START is not read; a
// skip asked for before still ends the scene.
TEST_F(ScenePlayerTest, TheHoldMaskHoldsTheCut)
{
    WriteScene(1, Scene("", "", kSecondCut));
    Request(1);
    ASSERT_TRUE(RunToStep(CSceneContext::kStepPlayCut));
    Frame();
    const float time = Context()->GetCutTime();
    s_game.holdMask = 4;
    s_game.pressed = kStart;
    for (int i = 0; i < 10; ++i)
        Frame();
    EXPECT_FLOAT_EQ(Context()->GetCutTime(), time);
    EXPECT_FALSE(Context()->IsSkipped());
    s_game.pressed = 0;
    s_game.holdMask = 0;
    Frame();
    EXPECT_GT(Context()->GetCutTime(), time);
    s_game.pressed = kStart;
    Frame();
    s_game.pressed = 0;
    s_game.holdMask = 4;
    ASSERT_TRUE(RunToEnd(60));
}

struct FailureCase
{
    const char* name;
    const char* source;  // null: no binder on the disc
    int32_t startCut;
    bool loads;  // the binder loaded behind the fade before the scene gave up
};

class SceneFailureTest : public ScenePlayerTest, public testing::WithParamInterface<FailureCase>
{};

// A scene that cannot play ends within a few frames; its cuts never show and
// the clock, the screen and the music are given back as they were. Without
// its binder it never touched them.
TEST_P(SceneFailureTest, EndsAtOnceWithTheVillageAsItWas)
{
    const FailureCase& c = GetParam();
    if (c.source != nullptr)
        WriteScene(1, c.source);
    PlayBgmNow(40, 127);
    StopBgmChannel(1, false, -1.0f);
    Request(1, c.startCut);
    bool scenePlayed = false;
    bool held = false;
    bool faded = false;
    for (int i = 0; i < 40 && (holder->IsBusy() || i == 0); ++i) {
        Frame();
        scenePlayed = scenePlayed || g_cameraManager->GetActiveCamera() != m_village;
        held = held || s_game.clockHolds > 0;
        faded = faded || !IsFadeClear(CSceneContext::kFadeLayer);
    }
    EXPECT_FALSE(holder->IsBusy()) << c.name;
    EXPECT_FALSE(scenePlayed) << c.name;
    EXPECT_EQ(held, c.loads) << c.name;
    EXPECT_EQ(faded, c.loads) << c.name;
    EXPECT_EQ(s_game.clockHolds, 0) << c.name;
    EXPECT_EQ(GetCurrentBgmNumber(), 40) << c.name;
    EXPECT_FLOAT_EQ(GetLastBgmStopSeconds(), -1.0f) << c.name;
    EXPECT_FALSE(s_game.padLayer) << c.name;
    // The screen comes back within the half-second fade-in.
    for (int i = 0; i < 16; ++i)
        Frame();
    EXPECT_TRUE(IsFadeClear(CSceneContext::kFadeLayer)) << c.name;
}

const std::string kOld = Scene("", "", "", 129);
const std::string kNoCut = "scene empty\nresource camera kind=3\n";
const std::string kOneCut = Scene("", "");

INSTANTIATE_TEST_SUITE_P(Cases, SceneFailureTest,
                         testing::Values(FailureCase{"NoBinder", nullptr, 0, false},
                                         // Without bindings every cut is skipped.
                                         FailureCase{"Version129", kOld.c_str(), 0, true},
                                         FailureCase{"NoCut", kNoCut.c_str(), 0, true},
                                         FailureCase{"StartCutPastTheLast", kOneCut.c_str(), 1, true}),
                         [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// A character whose model binder is missing has no model; the sound and
// effect under it report absent and stay silent.
TEST_F(ScenePlayerTest, ACharacterWithoutItsBinderLeavesItsChildrenSilent)
{
    WriteScene(1, Scene("resource c0200_00_stray kind=1 parent=a0100\n",
                        "binding stray\ntrack stray resource=c0200_00_stray start=0 frames=60 parent=motion\n"
                        "binding sound\ntrack sound resource=sound start=0 frames=60 parent=stray\n"
                        "param data block s32:300,u8:0,u8:0\n"
                        "binding glow\ntrack glow resource=glow start=0 frames=60 parent=stray\n"
                        "param data block s32:700,s32:-1,u8:0\n"));
    Request(1);
    ASSERT_TRUE(RunToStep(CSceneContext::kStepPlayCut));
    const auto* stray = Actor<CSceneCharacterActor>(3);
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(stray->GetModel(), nullptr);
    EXPECT_TRUE(stray->IsAbsent());
    EXPECT_TRUE(Actor<CSceneSoundActor>(4)->IsAbsent());
    EXPECT_EQ(GetPlayingSeCount(), 0);
    EXPECT_EQ(GetSfxManager()->GetPlayer(0)->GetLiveCount(), 0);
    // The cat beside it has its model.
    EXPECT_NE(Actor<CSceneCharacterActor>(2)->GetModel(), nullptr);
    ASSERT_TRUE(RunToEnd());
}

// The actors of a character: a looping sound in the character's slot 0,
// kept while its track plays and stopped when it ends; a one-shot effect
// plays once without a slot and outlives its track; the camera keeps its
// near distance for a data block's -1; the character is drawn once more in
// the frame its track ends, then not.
TEST_F(ScenePlayerTest, ActorsUnderACharacterPlayInItsSlots)
{
    std::string source = Scene("", "binding sound\ntrack sound resource=sound start=0 frames=20 parent=cat\n"
                                   "param data block s32:300,u8:0,u8:0\n"
                                   "binding glow\ntrack glow resource=glow start=0 frames=20 parent=cat\n"
                                   "param data block s32:700,s32:-1,u8:1\n");
    // The cat's own track ends at frame 30 of the 60; the camera's block.
    const std::string whole = "track cat resource=c0100_00_cat start=0 frames=60";
    source.replace(source.find(whole), whole.size(), "track cat resource=c0100_00_cat start=0 frames=30");
    source.insert(source.find("key 0 t=1,2,-8"), "param lens block f32:-1,f32:500\n");
    WriteScene(1, source);
    Request(1);
    ASSERT_TRUE(RunToStep(CSceneContext::kStepPlayCut));
    const auto* camera = Actor<CSceneCameraActor>(0);
    EXPECT_FLOAT_EQ(camera->GetCamera()->nearZ, 1.0f);
    EXPECT_FLOAT_EQ(camera->GetCamera()->farZ, 500.0f);

    auto* cat = Actor<CSceneCharacterActor>(2);
    ASSERT_NE(cat->GetFxSlots(), nullptr);
    EXPECT_EQ(Actor<CSceneSoundActor>(3)->GetParentSlots(), cat->GetFxSlots());
    const int32_t voice = cat->GetFxSlots()->GetSoundHandle(0);
    EXPECT_TRUE(IsSePlaying(voice));
    EXPECT_EQ(GetPlayingSeId(voice), 300);
    EXPECT_EQ(GetSfxManager()->GetPlayer(0)->GetLiveCount(), 1);
    for (int32_t slot = 0; slot < CEventFxSlots::kSlotCount; ++slot)
        EXPECT_EQ(cat->GetFxSlots()->GetEffectHandle(slot), kSfxHandleEmpty);

    while (Context()->GetCutTime() < 25 * kStep)
        Frame();
    EXPECT_FALSE(IsSePlaying(voice));
    EXPECT_EQ(GetSfxManager()->GetPlayer(0)->GetLiveCount(), 1);

    while (cat->GetCurrentTrack() && Context()->GetCutTime() < 1.5f) {
        EXPECT_TRUE(cat->IsDrawnNext());
        m_tasks->Draw();
        Frame();
    }
    ASSERT_FALSE(cat->GetCurrentTrack());
    // The frame the cat's track ended: drawn once more, then hidden.
    EXPECT_TRUE(cat->IsDrawnNext());
    m_tasks->Draw();
    EXPECT_FALSE(cat->IsDrawnNext());
    Frame();
    m_tasks->Draw();
    EXPECT_FALSE(cat->IsDrawnNext());
    ASSERT_TRUE(RunToEnd());
}

// A test actor that writes down what its tracks do.
class CRecordingActor : public CSceneActor
{
public:
    using CSceneActor::CSceneActor;
    void OnTrackBegin(MqbTrack track, const MqbSample&) override { Note('B', track); }
    void OnTrackEnd(MqbTrack track) override { Note('E', track); }
    void OnTrackUpdate(MqbTrack track, const MqbSample&, float, float) override { Note('U', track); }
    std::string log;

private:
    void Note(char what, MqbTrack track)
    {
        log += what;
        log += track.GetStart() == 0 ? 'a' : 'b';
    }
};

// Tracks of one binding: covering ones are each begun (all of them again at
// time 0) and updated in order, the last staying current; none covering
// ends the current one.
TEST(SceneActorTest, OverlappingTracksAreEachBegunAndUpdated)
{
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(mqbw::WriteFromText("scene s\nresource thing kind=7\ncut c first=0 last=60\nbinding one\n"
                                    "track one resource=thing start=0 frames=30\n"
                                    "track one resource=thing start=10 frames=30\n",
                                    &image, &error))
        << error;
    CMqbReader reader(image.data(), uint32_t(image.size()), nullptr);
    ASSERT_TRUE(reader.IsAccepted());
    const CMqbPlayer view(reader, 0, &SceneRootTransform, nullptr);
    CRecordingActor actor(reader, view, 0);
    EXPECT_EQ(actor.GetKind(), CSceneCut::kKindSound);

    actor.Update(kStep, 0.0f);
    EXPECT_EQ(actor.log, "BaUa");
    actor.log.clear();
    actor.Update(kStep, 0.0f);
    EXPECT_EQ(actor.log, "EaBaUa");
    actor.log.clear();
    actor.Update(kStep, 5 * kStep);
    EXPECT_EQ(actor.log, "Ua");
    actor.log.clear();
    actor.Update(kStep, 15 * kStep);
    EXPECT_EQ(actor.log, "UaEaBbUb");
    actor.log.clear();
    actor.Update(kStep, 16 * kStep);
    EXPECT_EQ(actor.log, "EbBaUaEaBbUb");
    actor.log.clear();
    actor.Update(kStep, 45 * kStep);
    EXPECT_EQ(actor.log, "Eb");
    EXPECT_FALSE(actor.GetCurrentTrack());
}

// Parents whose chain would come back to an actor are cut there, so that
// initialisation and the absence test end.
TEST(SceneActorTest, AParentCycleIsCut)
{
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(mqbw::WriteFromText("scene s\nresource thing kind=7\ncut c first=0 last=60\nbinding a\nbinding b\n"
                                    "track a resource=thing start=0 frames=30 parent=b\n"
                                    "track b resource=thing start=0 frames=30 parent=a\n",
                                    &image, &error))
        << error;
    CMqbReader reader(image.data(), uint32_t(image.size()), nullptr);
    const CMqbPlayer view(reader, 0, &SceneRootTransform, nullptr);
    CRecordingActor a(reader, view, 0), b(reader, view, 1);
    EXPECT_TRUE(a.SetParent(&b));
    EXPECT_FALSE(b.SetParent(&a));
    EXPECT_EQ(b.GetParent(), nullptr);
    a.Init();
    EXPECT_TRUE(a.IsInitialized() && b.IsInitialized());
    EXPECT_FALSE(a.IsAbsent());
}
}  // namespace
