/*
 * Runs the pig race as a sequence of steps, from loading its tables to handing control back to the
 * map areas. StepLoadCourse makes the course's managers and then its map, objects and characters;
 * StepRace updates them each frame and swaps the map between sets. StepTeardown destroys the
 * course and either returns to the cat selection for a retry or leaves the scene. In a multiplayer
 * session extra steps wait for the other players, and the session watch can end the race early.
 * DestroyCourse undoes the course load, while ReleaseResources gives back what is held across
 * sets.
 */
#include "minigame/race/PigRaceScene.h"

#include "foundation/util/PadFocus.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/RacerResource.h"
#include "app/core/TaskManager.h"
#include "app/flow/SceneRequests.h"
#include "chr/combat/BulletManager.h"
#include "chr/items/ItemObjectManager.h"
#include "chr/manager/CharacterManager.h"
#include "world/HitAreaManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/text/String.h"
#include "foundation/util/RandomGenerator.h"
#include "foundation/util/Path.h"
#include "fs/FileSync.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/VillageSnapshot.h"
#include "gamedata/cats/CatRoster.h"
#include "graphics/FadeSet.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SceneLightSystem.h"
#include "graphics/ScreenDimmer.h"
#include "menu/UiSystem.h"
#include "minigame/RaceItemEvents.h"
#include "minigame/race/RaceAiBrain.h"
#include "minigame/race/RaceCourseHooks.h"
#include "minigame/race/RaceHitBody.h"
#include "minigame/race/RaceItemManager.h"
#include "minigame/race/RaceNetEvents.h"
#include "minigame/race/RaceProgress.h"
#include "minigame/RaceCourse.h"
#include "minigame/race/RaceZones.h"
#include "multiplayer/AdhocMemberWatch.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetMessageChannel.h"
#include "multiplayer/NetSession.h"
#include "platform/host/CallTrace.h"
#include "resource/MapModelManager.h"
#include "resource/ModelBinderResources.h"
#include "resource/ObjModelManager.h"
#include "resource/MessageBank.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowHelpers.h"
#include "menu/CultureShockQueue.h"
#include "sfx/SfxManager.h"
#include "sound/GameSound.h"
#include "village/HoldMask.h"
#include "village/Lottery.h"
#include "village/VillageClock.h"
#include "world/CameraManager.h"
#include "world/GameCamera.h"
#include "world/HitWorld.h"
#include "world/MapSoundPoints.h"
#include "world/MapStudioMap.h"
#include "world/MsbMap.h"
#include "world/ObjectManager.h"
#include "world/RambleCamera.h"
#include "world/SceneHolder.h"

#include <algorithm>
#include <cstdio>

namespace {

// The race tables by key in their load order, and the message slots.
constexpr int32_t kTables[] = {57, 58, 59, 61, 62, 63, 60, 64};
// Pairs a message bank slot with the file loaded into it; loading and unloading walk the same
// list.
struct MessageFile
{
    int32_t slot;
    const char* path;
};
constexpr MessageFile kMessages[] = {{16, "game:/msg/RaceMenu.fmg"},
                                     {112, "game:/msg/RaceCommon.fmg"},
                                     {100, "game:/msg/Komio_Name.fmg"},
                                     {14, "game:/msg/ShockContents.fmg"}};

constexpr int32_t kSpecialItemKey = 4;
constexpr int32_t kChallengeRequestWord = 897, kChallengeResultWord = 894;
constexpr int32_t kFlagRaceMenu = 3, kFlagLoading = 17, kFlagBackdrop = 82;
constexpr int32_t kMusicCourse = 30;

// The follow camera keeps its own offset from the local racer (12 up, 14.5
// toward +z) and only moves its eye: it starts on that offset from the
// anchor, looking at it, so that the racer stays in view as it follows.
const Vector4 kEyeOffset{0.0f, 12.0f, 14.5f, 0.0f};
constexpr float kCameraAngle = 38.0f, kNearZ = 1.0f, kFarZ = 6000.0f, kFieldOfView = 15.0f;

// Gives a pointer into the village's progress flags, so a write through it changes the village
// data directly. Callers must test for null, which also stands for no village.
int32_t* VillageWord(int32_t n)
{
    CVillageData* village = GameDataVillage();
    return village != nullptr ? village->GetProgress().GetFlags().ValueAt(uint32_t(n)) : nullptr;
}

}  // namespace

// The order must match the kStep numbers, because Go stores a number that picks the entry here.
const CPigRaceScene::StepFn CPigRaceScene::kSteps[kStepCount] = {
    &CPigRaceScene::StepInit,       &CPigRaceScene::StepWaitReady,    &CPigRaceScene::StepSelectCat,
    &CPigRaceScene::StepSelectFood, &CPigRaceScene::StepSelectCourse, &CPigRaceScene::StepExchangeEntries,
    &CPigRaceScene::StepLoadCourse, &CPigRaceScene::StepWaitLoaded,   &CPigRaceScene::StepAbort,
    &CPigRaceScene::StepStartRace,  &CPigRaceScene::StepRace,         &CPigRaceScene::StepAgreeRetry,
    &CPigRaceScene::StepFinish,     &CPigRaceScene::StepTeardown,
};
const CPigRaceScene::DrawFn CPigRaceScene::kDraws[1] = {&CPigRaceScene::DrawRace};

CPigRaceScene::CPigRaceScene() : CStepSequence(127, kSteps, kDraws)
{
    plat::TraceCall("CPigRaceScene::CPigRaceScene");
    m_specialItemKnown = IsItemKnown(kSpecialItemKey) ? 1 : 0;
}

CPigRaceScene::~CPigRaceScene()
{
    plat::TraceCall("CPigRaceScene::~CPigRaceScene");
    UiFlagSet(kFlagLoading, 0);
    UiFlagSet(kFlagRaceMenu, 0);
    UiFlagSet(kFlagBackdrop, 0);
    ClearMemberSync();
    // A scene deleted in mid-race still has its course, while one that went through StepTeardown
    // has already cleared m_courseMade. ReleaseResources can run in both cases, since it clears
    // each pointer it has released.
    if (m_courseMade != 0)
        DestroyCourse();
    ReleaseResources();
}

// The sub-step starts again at 0 with every change, so a step such as StepAbort can use it for
// work done once on entry.
void CPigRaceScene::Go(int8_t step)
{
    m_subStep = 0;
    m_step = step;
}

void CPigRaceScene::LoadTables()
{
    CHeap* heap = GetHeap(kHeapGameResource);
    if (CParamManager* params = GetParamManager())
        for (int32_t key : kTables) {
            const char* made = params->MakeTablePath(key);
            const CString128 path(made != nullptr ? made : "");
            params->LoadTable(heap, key, path.c_str());
        }
    if (CMessageBank* bank = GetMessageBank())
        for (const MessageFile& file : kMessages)
            bank->Load(heap, file.slot, file.path, false, false);
}

// Runs when the scene is left for good. A retry goes back to the cat selection, past StepInit, and
// so needs the tables and messages to stay loaded.
void CPigRaceScene::UnloadTables()
{
    if (CParamManager* params = GetParamManager())
        for (int32_t key : kTables)
            params->UnloadTable(key);
    if (CMessageBank* bank = GetMessageBank())
        for (const MessageFile& file : kMessages)
            bank->Unload(file.slot);
}

void CPigRaceScene::StepInit(float)
{
    Mark();
    const bool session = IsMultiplayerActive();
    // The watch is owned by the scene but run by the task manager, so StepTeardown has to take it
    // out there before deleting it.
    if (session) {
        m_memberWatch = NewInHeap<CAdhocMemberWatch>(kHeapGameResource);
        if (m_memberWatch != nullptr && g_taskManager != nullptr)
            g_taskManager->Add(m_memberWatch);
        m_quitState = 0;
        m_host = NetIsMultiplayerHost() ? 1 : 0;
    }
    LoadTables();
    Go(session ? kStepWaitReady : kStepSelectCat);
}

// Overwrites m_courseMap, so UnloadCourseMap must have run since the last load. A variant of -1
// leaves the map's layer filters as they are.
bool CPigRaceScene::LoadCourseMap(int32_t variant)
{
    CString256 path;
    path.Format("game:\\model\\map\\m%04d.bnd", m_mapId);
    // The bare file name links the model to its map data: map id 12 gives m0012.bnd, then the name
    // m0012 and the file m0012.msb.
    const CPathString name = GetFileNameNoExt(path);
    m_courseMap = NewInHeap<CMapStudioMap>(kHeapGameResource);
    if (m_courseMap == nullptr)
        return false;
    ++m_mapLoads;
    CString128 msbPath;
    msbPath.Format("game:/MapStudio/%s.msb", name.c_str());
    bool loaded = m_courseMap->Load(msbPath.c_str()) && m_courseMap->GetMsbMap() != nullptr;
    CMsbMap* msb = m_courseMap->GetMsbMap();
    // The filter is set before CreateParts so that the parts are made for this variant. Only the
    // first filter changes; the second is passed back as it was.
    if (msb != nullptr && variant != -1)
        msb->SetLayerFilters(variant, msb->GetLayerFilterB());
    if (msb != nullptr && m_courseMap->CreateParts())
        loaded = true;
    if (loaded && msb != nullptr)
        msb->SetMapNumber(m_mapId);
    return loaded;
}

bool CPigRaceScene::UnloadCourseMap()
{
    DeleteInHeap(m_courseMap);
    m_courseMap = nullptr;
    return true;
}

// With keep set, the spawned objects' resources are also gathered in m_resources and stay there
// until ReleaseResources. The map must be loaded first, otherwise nothing is spawned.
bool CPigRaceScene::SpawnCourseObjects(int32_t variant, bool keep)
{
    CMsbMap* msb = m_courseMap != nullptr ? m_courseMap->GetMsbMap() : nullptr;
    if (msb == nullptr)
        return false;
    if (variant != -1)
        msb->SetLayerFilters(variant, msb->GetLayerFilterB());
    CreateObjectManager();
    CVillageSnapshot snapshot;
    // The first set's object resources stay with the scene, so that the
    // later sets' maps find them cached.
    if (g_objectManager != nullptr)
        g_objectManager->SpawnMapObjects(msb, snapshot, keep ? &m_resources : nullptr);
    return true;
}

bool CPigRaceScene::DestroyCourseObjects()
{
    DestroyObjectManager();
    return true;
}

bool CPigRaceScene::LoadCourse()
{
    CString256 path;
    path.Format("game:\\model\\map\\m%04d.bnd", m_mapId);
    const CPathString name = GetFileNameNoExt(path);
    // The map model is acquired once and kept while the sets change. ReleaseResources clears the
    // pointer, which lets a retry acquire the model of a newly chosen course.
    if (m_mapModel == nullptr && g_mapModelManager != nullptr)
        m_mapModel = g_mapModelManager->Acquire(path.c_str(), name.c_str(), false);
    const int32_t variant = g_raceProgress != nullptr ? g_raceProgress->GetSetVariant(0) : -1;
    const bool map = LoadCourseMap(variant);
    const bool objects = map && SpawnCourseObjects(variant, true);
    CMsbMap* msb = m_courseMap != nullptr ? m_courseMap->GetMsbMap() : nullptr;
    if (msb != nullptr) {
        if (CCharacterManager* characters = CCharacterManager::Get())
            characters->Spawn(msb, m_mapId, kSceneModePigRace, -1, -1);
    }
    // Objects are spawned only when the map loaded, so the result is that of the map alone: a
    // failed spawn does not fail the load.
    return map || objects;
}

void CPigRaceScene::StepLoadCourse(float)
{
    Mark();
    NetStartLeaveTimer();
    UiFlagSet(kFlagBackdrop, 0);
    StopBgmAndWait(0);
    PrepareBgm(kMusicCourse, 127, 1);
    // Set before the first manager is made, so that the destructor also clears up a course that is
    // only partly built.
    m_courseMade = 1;
    // The race's collision world: the racers' bodies, which the course's
    // items and hit objects touch and the racers bump.
    CHitWorld::Create();
    CreateRambleCameraBank();
    if (CRambleCameraBank* bank = GetRambleCameraBank())
        bank->Load();
    CreateCameraManager();
    if (g_cameraManager != nullptr)
        g_cameraManager->CreateRambleCamera();
    CCharacterManager::Create();
    if (CItemObjectManager::Create())
        GetItemObjectManager()->Init();
    CRaceItemManager::Create();
    if (const auto create = GetRaceCourseFrameHooks().create)
        create();
    CreateRaceCourseZones();
    CRaceCourse::Create();
    CRaceHitBodyManager::Create();
    CRaceAiBrainManager::Create();
    CreateHitAreaManager();
    if (CBulletManager::Create())
        GetBulletManager()->Init();
    CultureShockQueueCreate();
    CreateRaceItemEvents();
    CreateMapSoundPointPool();
    // The managers above exist before the objects and characters are spawned. If the load fails,
    // the camera, dimmer and sound points are left out but the sequence still moves on;
    // StepStartRace ends the race when StartRace refuses the map.
    if (LoadCourse()) {
        CMsbMap* msb = m_courseMap->GetMsbMap();
        if (g_cameraManager != nullptr) {
            // The eye is the anchor plus the fixed offset: an anchor at (100, 0, 50) puts it at
            // (100, 12, 64.5).
            const Vector4 eye{m_cameraAnchor.x + kEyeOffset.x, m_cameraAnchor.y + kEyeOffset.y,
                              m_cameraAnchor.z + kEyeOffset.z, 0.0f};
            m_camera =
                g_cameraManager->CreateFollowCamera(eye, m_cameraAnchor, kCameraAngle, kNearZ, kFarZ, kFieldOfView);
            if (m_camera != nullptr)
                g_cameraManager->ActivateCamera(m_camera);
        }
        m_dimmer = NewInHeap<CScreenDimmer>(kHeapGameResource);
        m_soundPoints = NewInHeap<CMapSoundPoints>(kHeapGameResource);
        if (m_soundPoints != nullptr)
            m_soundPoints->Build(msb);
    }
    Go(IsMultiplayerActive() ? kStepWaitLoaded : kStepStartRace);
}

// The race screens close; the session watch ends the scene once its
// notices are done.
void CPigRaceScene::StepAbort(float)
{
    Mark();
    // The screen flags are cleared once, on the first pass; later passes just keep the session
    // watch going.
    if (m_subStep == 0) {
        for (int32_t flag : {28, 29, 30, 35})
            UiFlagSet(flag, 0);
        m_subStep = 1;
    }
    UpdateSessionWatch();
    // The step is tested as well, in case the session watch has already moved the scene elsewhere;
    // that choice must not be overwritten.
    if (m_memberWatch == nullptr && m_step == kStepAbort)
        Go(kStepTeardown);
}

// A course whose map did not load cannot start: the race ends as left.
void CPigRaceScene::EndAsLeft()
{
    std::fprintf(stderr, "pig race: course map %d did not load; the race ends\n", m_mapId);
    // With no retry, StepTeardown leaves the scene. m_finished is not set here, so a first race
    // outside a session can still have its challenge result written there.
    m_retry = 0;
    Go(kStepTeardown);
}

void CPigRaceScene::StepStartRace(float)
{
    Mark();
    CMsbMap* msb = m_courseMap != nullptr ? m_courseMap->GetMsbMap() : nullptr;
    if (g_raceProgress == nullptr || !g_raceProgress->StartRace(msb)) {
        EndAsLeft();
        return;
    }
    // StepRace checks the current step, so it is set before the call. This pass with zero time
    // binds the racers and updates the course while the scene is still hidden, before the fade in
    // shows it.
    m_step = kStepRace;
    StepRace(0.0f);
    SetHidden(false);
    FadeIn(0, 0.5f);
    UiFlagSet(kFlagLoading, 0);
    Go(kStepRace);
}

void CPigRaceScene::StepRace(float dt)
{
    Mark();
    VillageClockTick(g_villageClock, dt);
    if (CSceneLightSystem* lights = g_sceneLightSystem)
        lights->Update(dt);
    UpdateRaceWindow(dt);
    UpdateSessionWatch();
    // A hold stops the whole course, from the map to the sound points, while the clock, lights,
    // race window, session watch and camera go on. The window or the watch may also have asked for
    // the teardown just above, and then nothing more is updated.
    if (m_step != kStepTeardown && GetSeHoldMask() == 0) {
        if (m_courseMap != nullptr)
            m_courseMap->Update(dt);
        if (g_objectManager != nullptr)
            g_objectManager->Update(dt);
        if (CCharacterManager* characters = CCharacterManager::Get())
            characters->Update(dt);
        if (CItemObjectManager* items = GetItemObjectManager())
            items->Update(dt);
        if (CBulletManager* bullets = GetBulletManager())
            bullets->Update(dt);
        if (const auto update = GetRaceCourseFrameHooks().update)
            update(dt);
        if (g_raceCourseZones != nullptr)
            g_raceCourseZones->Update(dt);
        if (g_raceItemManager != nullptr)
            g_raceItemManager->Update(dt);
        if (g_raceHitBodyManager != nullptr)
            g_raceHitBodyManager->Update(dt);
        if (g_raceAiBrainManager != nullptr)
            g_raceAiBrainManager->Update(dt);
        if (g_raceNetEvents != nullptr)
            g_raceNetEvents->Update(dt);
        if (g_raceProgress != nullptr) {
            // The racers are bound after the characters' update and before the progress reads
            // them, so that the progress works with this frame's characters.
            g_raceProgress->BindRacersFromCharacters();
            g_raceProgress->Update(m_quitState != 0, m_quitting != 0, m_raceWindowOpen != 0, dt);
        }
        if (g_raceItemEvents != nullptr)
            g_raceItemEvents->Update(dt);
        if (CHitAreaManager* areas = GetHitAreaManager())
            areas->Update(dt);
        if (CSfxManager* sfx = GetSfxManager())
            sfx->Update(dt);
        if (m_soundPoints != nullptr)
            m_soundPoints->Update(dt);
    }
    // Once the teardown is due, the camera and the change of set are skipped as well.
    if (m_step == kStepTeardown)
        return;
    if (g_cameraManager != nullptr)
        g_cameraManager->Update(dt);
    if (g_raceProgress == nullptr)
        return;
    // A new set gets a fresh map and objects, but keeps the managers, the map model and the
    // characters already spawned.
    if (g_raceProgress->WantsNextSetMap()) {
        if (CCharacterManager* characters = CCharacterManager::Get())
            characters->StopCharacterSounds();
        // The next set is held to the last one: with 3 sets, index 0 leads to 1 and index 2 stays
        // at 2. The inner max keeps the upper bound at 0 or more, because std::clamp needs bounds
        // in order even when the set count is 0.
        const int32_t next = std::clamp(g_raceProgress->GetSetIndex() + 1, 0,
                                        std::max<int32_t>(g_raceProgress->GetCourse().setCount - 1, 0));
        const int32_t variant = g_raceProgress->GetSetVariant(next);
        // The objects go before the map they were spawned from, and both go before the load, which
        // overwrites m_courseMap.
        DestroyCourseObjects();
        UnloadCourseMap();
        LoadCourseMap(variant);
        SpawnCourseObjects(variant, false);
        g_raceProgress->BeginSetMap(m_courseMap != nullptr ? m_courseMap->GetMsbMap() : nullptr);
    } else if (g_raceProgress->HasEnded() && m_step == kStepRace) {
        m_retry = g_raceProgress->WantsRetry() ? 1 : 0;
        Go(IsMultiplayerActive() ? kStepAgreeRetry : kStepFinish);
    }
}

void CPigRaceScene::StepFinish(float)
{
    Mark();
    // Both flags steer StepTeardown: m_finished keeps it from writing the challenge result for
    // this race, and the cleared m_firstRace does the same for a race left after a retry.
    m_firstRace = 0;
    m_finished = 1;
    // On a retry the loading flag stays as it is, since the scene goes on to the cat selection.
    if (m_retry == 0)
        UiFlagSet(kFlagLoading, 1);
    if (CCharacterManager* characters = CCharacterManager::Get())
        characters->StopCharacterSounds();
    Go(kStepTeardown);
}

// Everything the course load made; a scene deleted before its teardown
// (the game leaving mid-race) ends it here, so that no race singleton
// outlives it.
void CPigRaceScene::DestroyCourse()
{
    // Cleared first, so that the destructor does not take the course down a second time.
    m_courseMade = 0;
    if (CSceneHolder* scenes = GetSceneHolder(); scenes != nullptr && scenes->IsScenePlaying())
        scenes->EndScene();
    if (g_cameraManager != nullptr) {
        // The follow camera is removed while its manager still exists, and the pointer is cleared
        // so that ReleaseResources does not remove it again.
        if (m_camera != nullptr)
            g_cameraManager->RemoveCamera(m_camera);
        g_cameraManager->DestroyRambleCamera();
        DestroyCameraManager();
    }
    m_camera = nullptr;
    if (CRambleCameraBank* bank = GetRambleCameraBank())
        bank->Unload();
    DestroyRambleCameraBank();
    SetHidden(true);
    g_graphicsSystem.SetCurrentCamera(nullptr);
    // The sound points are cleared and deleted before the pool is destroyed.
    if (m_soundPoints != nullptr) {
        m_soundPoints->Clear();
        DeleteInHeap(m_soundPoints);
        m_soundPoints = nullptr;
    }
    DestroyMapSoundPointPool();
    // Objects first, then the map, the reverse of the order in which LoadCourse made them.
    DestroyCourseObjects();
    UnloadCourseMap();
    StopMenuBgm();
    CultureShockQueueDestroy();
    DestroyRaceNetEvents();
    if (const auto destroy = GetRaceCourseFrameHooks().destroy)
        destroy();
    DestroyRaceCourseZones();
    CRaceCourse::Destroy();
    CRaceItemManager::Destroy();
    CRaceHitBodyManager::Destroy();
    CRaceAiBrainManager::Destroy();
    // Read before CRaceProgress::Destroy, because the item may have become known during this race.
    // The conditional applies to the whole or, so either source gives 1.
    m_specialItemKnown =
        (g_raceProgress != nullptr && g_raceProgress->IsSpecialItemKnown()) || IsItemKnown(kSpecialItemKey) ? 1 : 0;
    CRaceProgress::Destroy();
    DestroyRaceItemEvents();
    if (CItemObjectManager* items = GetItemObjectManager())
        items->Shutdown();
    CItemObjectManager::Destroy();
    if (CBulletManager* bullets = GetBulletManager())
        bullets->Clear();
    CBulletManager::Destroy();
    DestroyHitAreaManager();
    CCharacterManager::Destroy();
    if (CSfxManager* sfx = GetSfxManager())
        sfx->ClearCurrent();
    // The collision world was made before the other managers and goes last, after the hit bodies,
    // items and characters.
    CHitWorld::Destroy();
}

void CPigRaceScene::StepTeardown(float)
{
    Mark();
    m_notice.Release();
    CloseWindows();
    DestroyCourse();

    if (m_finished != 0) {
        // The flag holds for one teardown, so after a retry the next race has to finish to set it
        // again.
        m_finished = 0;
    } else if (!IsMultiplayerActive() && m_firstRace != 0) {
        // Reached when the first race outside a session was left unfinished. If a challenge was
        // requested, its result is then set to 1; without a request or a village nothing is
        // written.
        const int32_t* request = VillageWord(kChallengeRequestWord);
        if (request != nullptr && *request != 0)
            if (int32_t* result = VillageWord(kChallengeResultWord))
                *result = 1;
    }
    // A retry drops the course choice and the held models but keeps the tables, messages and
    // session watch. It returns before the scene change is requested.
    if (m_retry != 0) {
        m_retry = 0;
        m_mapId = -1;
        Go(kStepSelectCat);
        ReleaseResources();
        return;
    }
    ClearAllFades();
    UnloadTables();
    StopBgmAndWait(0);
    StopAllSoundsAndWait();
    // The return map is requested only if the session has not ended; otherwise the request fields
    // are left untouched.
    if (m_sessionEnded == 0) {
        g_sceneRequests.mapAreaRequest = kReturnMap;
        g_sceneRequests.entryPoint = IsMultiplayerActive() ? kSessionEntryPoint : 0;
    }
    if (m_memberWatch != nullptr) {
        // The task manager must let go of the watch before it is deleted, or it would be left with
        // a dangling pointer.
        if (g_taskManager != nullptr)
            g_taskManager->RemoveNow(m_memberWatch);
        DeleteInHeap(m_memberWatch);
        m_memberWatch = nullptr;
    }
    // kStepCount lies one past the last entry of kSteps, so no further step is named.
    Go(kStepCount);
}

// Runs on a retry and in the destructor, with or without a course. After DestroyCourse the camera
// and sound points are already null and are skipped; the dimmer, the first set's object resources
// and the map model are released here alone.
void CPigRaceScene::ReleaseResources()
{
    GetPadFocus().ClearLayers();
    GetPadFocus().DisableFieldLayer();
    if (g_cameraManager != nullptr) {
        if (m_camera != nullptr)
            g_cameraManager->RemoveCamera(m_camera);
        g_cameraManager->DestroyRambleCamera();
        DestroyCameraManager();
    }
    m_camera = nullptr;
    g_graphicsSystem.SetCurrentCamera(nullptr);
    if (m_soundPoints != nullptr) {
        m_soundPoints->Clear();
        DeleteInHeap(m_soundPoints);
        m_soundPoints = nullptr;
    }
    DeleteInHeap(m_dimmer);
    m_dimmer = nullptr;
    for (CObjModelResource* resource : m_resources)
        if (g_objModelManager != nullptr)
            g_objModelManager->Release(resource);
    // The list is emptied after its references are given back, so that the destructor's later call
    // does not release them twice.
    m_resources.Clear();
    if (m_mapModel != nullptr && g_mapModelManager != nullptr)
        g_mapModelManager->Release(m_mapModel);
    m_mapModel = nullptr;
}

// Each part is tested before it is drawn, because the draw table has this one entry and the course
// may not be loaded yet. The dimmer is submitted after the map, objects, characters and effects.
void CPigRaceScene::DrawRace()
{
    if (m_courseMap != nullptr)
        m_courseMap->Draw();
    if (g_objectManager != nullptr)
        g_objectManager->Draw();
    if (CCharacterManager* characters = CCharacterManager::Get())
        characters->Draw();
    if (CSfxManager* sfx = GetSfxManager())
        sfx->Draw();
    // The dimmer shows only while the race is paused for its window: every
    // frame it would halve the whole race's brightness.
    if (m_dimmer != nullptr && g_raceProgress != nullptr && g_raceProgress->IsPaused())
        m_dimmer->Submit();
}
