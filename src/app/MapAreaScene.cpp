/*
 * Runs one village map from loading to teardown as a chain of steps, each of which does its work
 * and then names its successor in m_step. The build step creates the world's managers, loads the
 * map into them and runs a first update; after that the play step updates the world each frame
 * until a scripted scene, a save request or an end request moves it on. A save request goes either
 * straight to a fade and teardown or through the leave screen and its three dialogs, which can
 * also bring the map back. Teardown and the destructor release much of the same state, so released
 * pointers are cleared, and users of the map's event data stop before the map is deleted.
 */
#include "app/MapAreaScene.h"

#include "ai/AiManager.h"
#include "ai/AiVillageMap.h"
#include "app/CastPreload.h"
#include "foundation/util/PadFocus.h"
#include "app/flow/SceneRequests.h"
#include "chr/actor/Actor.h"
#include "chr/items/CollectPointManager.h"
#include "chr/items/CultureShockReaction.h"
#include "chr/items/ItemNoticeFlow.h"
#include "chr/items/ItemObjectManager.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterKinds.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "resource/CharacterRow.h"
#include "event/EventPlayer.h"
#include "field/FieldInteraction.h"
#include "field/InteractionMarks.h"
#include "field/TalkManager.h"
#include "field/VillageNewsPresenter.h"
#include "field/CameraRegions.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "fs/FileSync.h"
#include "fs/InflatedDataCache.h"
#include "fs/SmallFileCache.h"
#include "gamedata/cats/CatCharacterLink.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/GameData.h"
#include "gamedata/cats/PresentEvaluator.h"
#include "gamedata/VillageData.h"
#include "gamedata/VillageSnapshot.h"
#include "field/RequestQueue.h"
#include "village/StepSequencer.h"
#include "foundation/util/Path.h"
#include "graphics/FadeSet.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/MotionSet.h"
#include "graphics/SceneLightSystem.h"
#include "menu/MenuSound.h"
#include "menu/NoticeQueue.h"
#include "menu/OverlayManager.h"
#include "menu/UiSystem.h"
#include "minigame/fishing/FishingMode.h"
#include "multiplayer/AdhocWatcher.h"
#include "multiplayer/NetSession.h"
#include "resource/CharacterModelResources.h"
#include "resource/FlverModelManager.h"
#include "resource/FlverModelResource.h"
#include "resource/MapModelManager.h"
#include "resource/MessageBank.h"
#include "resource/ModelBinderResources.h"
#include "menu/CultureShockQueue.h"
#include "sfx/SfxManager.h"
#include "sfx/SfxResourceSets.h"
#include "sound/GameSound.h"
#include "village/HoldMask.h"
#include "village/ResidentActivityList.h"
#include "village/VillageClock.h"
#include "village/VillageRules.h"
#include "village/VillageServices.h"
#include "village/rules/SharedRules.h"
#include "app/TaskManager.h"
#include "world/CameraManager.h"
#include "world/CurrentMsbMap.h"
#include "world/HitWorld.h"
#include "world/MapCamera.h"
#include "world/MapObject.h"
#include "world/MapPartInstance.h"
#include "world/MapPartObject.h"
#include "world/MapSoundPoints.h"
#include "world/MapStudioMap.h"
#include "world/MsbMap.h"
#include "world/ObjectManager.h"
#include "world/RambleCamera.h"
#include "world/SceneHolder.h"

#include <algorithm>

namespace {

constexpr int32_t kLoadingFlag = 17;
constexpr int32_t kMapRunningFlag = 1;
// Raised here and then polled: StepLeaveScreen stays put until something outside the scene clears
// it. Dialogs B and C raise it again to go back to that wait.
constexpr int32_t kLeaveScreenFlag = 8;
constexpr int32_t kDialogFlag = 82;
// Read once the leave screen flag has fallen. The three codes of IsRetryCode lead to dialog B and
// other values to dialog A, where zero also lets the second choice leave at once, while a non-zero
// value asks again through dialog C.
constexpr int32_t kLeaveCodeValue = 98;
constexpr int32_t kLeavingValue = 105;
constexpr int32_t kDialogSlot = 5;
constexpr int32_t kDivineSlot = 108;
constexpr int32_t kDivineMap = 500;

constexpr float kNearZ = 1.0f;
constexpr float kFarZ = 6000.0f;
constexpr int32_t kQuadCells = 8;

// The MSB layer type of the map's plain and changed variants.
constexpr int32_t kLayerTypePlain = 3;
constexpr int32_t kLayerTypeVariant = 4;

// Leave codes that send the leave screen to dialog B.
bool IsRetryCode(int32_t code) { return code == -8600 || code == -9300 || code == -8500; }

// Null when there is no message bank, and OpenDialog hands that on to the window untested.
const char* DialogText(int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    return bank != nullptr ? bank->GetMessage(kDialogSlot, id) : nullptr;
}

void OpenDialog(CInfoWindow& window, int32_t question, int32_t first, int32_t second, int32_t cursor)
{
    InfoWindowOpen(window, DialogText(question), DialogText(first), DialogText(second), cursor);
}

// Gives the index of the first match, not the layer's own number: with layer types 3, 4, 4 in the
// file, type 4 gives 1. Entries that do not convert to true are skipped, and -1 means that no
// layer has the type.
int32_t FirstLayerOfType(const CMsbMap& msb, int32_t type)
{
    const int32_t count = msb.GetSectionEntryCount(kMsbSectionLayer);
    for (int32_t i = 0; i < count; ++i) {
        const MsbLayerEntry layer = msb.GetLayerByIndex(i);
        if (layer && layer.GetType() == type)
            return i;
    }
    return -1;
}

// Takes the pointer by reference so that it can clear it. Teardown and the destructor both release
// the two bodies, and the null left by the first call makes the second do nothing.
void ReleaseFlver(CFlverModelResource*& model)
{
    if (model != nullptr && g_flverModelManager != nullptr)
        g_flverModelManager->Release(model);
    model = nullptr;
}

// The map's events of type 3 colour its screen dimmer.
constexpr int32_t kTintEventType = 3;
// The top byte of the dimmer's colour; BuildDimmer fills the three bytes below it from the event.
constexpr uint32_t kTintAlpha = 0x7F000000u;

// The village's time of day for the lights, fog track 0 and the clear colour.
void SetDuskLightLevel()
{
    CSceneLightSystem* lights = g_sceneLightSystem;
    if (lights == nullptr)
        return;
    // The clamp keeps one value between 0 and 1 for the lights, the fog track and the background,
    // so the three cannot drift apart within a frame.
    const float dusk = std::clamp(DuskFraction(), 0.0f, 1.0f);
    lights->SetLightsValue(dusk);
    lights->SetColourTrackValue(0, dusk);
    lights->SetBackgroundTime(dusk);
}

// Any missing link in the chain from manager to actor to reference gives null, so callers test the
// result. It is looked up afresh on each use rather than kept, because RemoveAllButLocalPlayer and
// teardown change which characters exist.
const CCharacterStatus* LocalPlayerStatus()
{
    const CCharacterManager* manager = CCharacterManager::Get();
    const CActor* player = manager != nullptr ? manager->Resolve(manager->GetLocalPlayerHandle()) : nullptr;
    const CActorRef* ref = player != nullptr ? player->GetRef() : nullptr;
    return ref != nullptr ? ref->GetStatus() : nullptr;
}

}  // namespace

// 1 for the festive layout, 0 for the plain one and also when there is no village data. The result
// is compared with m_mapVariant each frame to notice a change.
uint8_t CurrentMapVariant()
{
    const CVillageData* village = GameDataVillage();
    return village != nullptr && village->GetFestiveLayout() ? 1 : 0;
}

namespace {

// A live map object of the id, else the map part of that id.
void ShowById(CMapStudioMap* map, int32_t id, bool shown)
{
    // A live object takes precedence, and a map part with the same id is then left as it was.
    // Parts are told the opposite value, since their call disables instead of shows. An id found
    // in neither place is ignored.
    if (CMapObject* object = g_objectManager != nullptr ? g_objectManager->FindById(id) : nullptr) {
        object->SetVisible(shown);
        return;
    }
    if (CMapPartInstance* part = map != nullptr ? map->FindInstanceById(id) : nullptr)
        part->SetDisabled(!shown);
}

// Both ends are included: 8000 to 8003 covers four ids.
void ShowRange(CMapStudioMap* map, int32_t first, int32_t last, bool shown)
{
    for (int32_t id = first; id <= last; ++id)
        ShowById(map, id, shown);
}

// The arrays have a fixed length of five and count says how many pairs are used, so shorter sets
// are padded with zeros that are not read. The map is used untested; both callers return first
// when it is null.
void LoadLights(CMapStudioMap* map, const int32_t (&slots)[5], const int32_t (&rows)[5], int32_t count,
                int32_t colourTrack)
{
    for (int32_t i = 0; i < count; ++i)
        map->SetLight(slots[i], rows[i]);
    map->SetFogTrack(colourTrack);
}

// Each layout shows its own ids and hides those of the other, so switching works in both
// directions without knowing the state before. The plain layout gets the map's own light setup
// back, while the festive one clears the lights and loads three rows and fog track 201.
void ApplyPlazaVariant(CMapStudioMap* map, bool festive)
{
    ShowRange(map, 8000, 8003, !festive);
    ShowById(map, 2409, !festive);
    ShowRange(map, 8050, 8054, festive);
    ShowById(map, 2410, festive);
    if (map == nullptr)
        return;
    if (!festive) {
        map->SetupLights();
        return;
    }
    map->ClearLights();
    LoadLights(map, {0, 1, 2, 0, 0}, {2010, 2011, 2012, 0, 0}, 3, 201);
}

// Here both layouts clear the lights and load five explicit rows. Slots 0, 1, 2 and 5 are common
// to the two, but the last is 6 when festive and 4 when plain, so without the clear a switch would
// leave the other layout's light burning.
void ApplyHallVariant(CMapStudioMap* map, bool festive)
{
    ShowRange(map, 3000, 3001, !festive);
    ShowById(map, 3100, festive);
    ShowRange(map, 4000, 4015, festive);
    // These two objects stay visible in both layouts and change their motion instead: 1 when
    // festive, 0 when plain.
    for (int32_t id : {2020, 2030})
        if (CMapObject* object = g_objectManager != nullptr ? g_objectManager->FindById(id) : nullptr)
            object->PlayMotion(festive ? 1 : 0, true);
    if (map == nullptr)
        return;
    map->ClearLights();
    if (festive)
        LoadLights(map, {0, 1, 2, 5, 6}, {2201, 2202, 2203, 2204, 2205}, 5, 221);
    else
        LoadLights(map, {0, 1, 2, 5, 4}, {2000, 2001, 2200, 1006, 1004}, 5, 220);
}

}  // namespace

// Maps 200 and 201 share one treatment and 220 has its own; for other numbers a change of variant
// alters nothing. The helpers accept a null map and then still switch the live objects.
void ApplyMapVariantTo(CMapStudioMap* map, int32_t mapNumber, uint8_t variant)
{
    if (mapNumber == 200 || mapNumber == 201)
        ApplyPlazaVariant(map, variant != 0);
    else if (mapNumber == 220)
        ApplyHallVariant(map, variant != 0);
}

// The rows have to stay in the order of the kStep constants, because m_step is the index into this
// table. A step added or moved here needs the same change there.
const CMapAreaScene::StepFn CMapAreaScene::kSteps[13] = {
    &CMapAreaScene::StepLoadingOn,   &CMapAreaScene::StepEarlyLoads,    &CMapAreaScene::StepFileErrorWait,
    &CMapAreaScene::StepLoadingMode, &CMapAreaScene::StepBuild,         &CMapAreaScene::StepSharedStart,
    &CMapAreaScene::StepPlay,        &CMapAreaScene::StepScriptedScene, &CMapAreaScene::StepLeaveScreen,
    &CMapAreaScene::StepDialogA,     &CMapAreaScene::StepDialogB,       &CMapAreaScene::StepDialogC,
    &CMapAreaScene::StepTeardown,
};
// Indexed by m_drawStep: 0 while the map is played and 1 during a scripted scene.
const CMapAreaScene::DrawFn CMapAreaScene::kDraws[2] = {&CMapAreaScene::DrawPlay, &CMapAreaScene::DrawScriptedScene};

namespace {

// The talk side of the area: the residents' talk files and the map's
// regions for the interaction controller.
void StartTalk(const CMsbMap* msb)
{
    if (g_talkManager != nullptr)
        g_talkManager->LoadTalkFilesForResidents(GetHeap(kHeapGameResource), -1);
    if (g_fieldInteraction != nullptr)
        g_fieldInteraction->SetRegions(msb);
}

// Safe to call twice: the end step and the destructor both do.
void EndTalk()
{
    if (g_fieldInteraction != nullptr)
        g_fieldInteraction->Reset();
    CFieldInteraction::Destroy();
    CInteractionMarks::Destroy();
    if (g_talkManager != nullptr)
        g_talkManager->UnloadTalkFiles();
}

}  // namespace

// The path starts as the bare device prefix, and SetMap adds the rest.
CMapAreaScene::CMapAreaScene() : CStepSequence(127, kSteps, kDraws), m_path("game:")
{
    // A map is entered with the small-file cache thawed, also after a map
    // that was left while its leave request had frozen it.
    if (CFileCache* cache = GetFileCache()) {
        cache->Thaw();
        cache->AgeEntries();
    }
    if (CResourceCache* cache = GetResourceCache())
        cache->AgeEntries();
    if (g_villageClock != nullptr)
        g_villageClock->SetIdleTimerEnabled(true);
}

// Has to cope with a scene deleted at any step, from before the build to after a finished
// teardown. That is why it tests pointers and repeats releases that StepTeardown also makes;
// members cleared there are passed over here.
CMapAreaScene::~CMapAreaScene()
{
    CGameSound::SetCharacterVolume(CGameSound::kFullCharacterVolume);
    UiFlagSet(kLoadingFlag, 0);
    UiFlagSet(kMapRunningFlag, 0);
    GetPadFocus().DisableFieldLayer();
    if (g_cameraManager != nullptr) {
        if (m_mapCamera != nullptr)
            g_cameraManager->RemoveCamera(m_mapCamera);
        g_cameraManager->DestroyRambleCamera();
        DestroyCameraManager();
    }
    m_mapCamera = nullptr;
    if (m_binder != nullptr && g_mapModelManager != nullptr)
        g_mapModelManager->Release(m_binder);
    m_binder = nullptr;
    if (CSfxResourceSets* sets = GetSfxResourceSets())
        sets->ReleaseMapSet();
    DeleteInHeap(m_dimmer);
    m_dimmer = nullptr;
    // The sound points keep pointers into the map's events: they stop first.
    if (CMapSoundPointPool* pool = GetMapSoundPointPool())
        pool->Clear();
    DeleteInHeap(m_map);
    m_map = nullptr;
    DestroyObjectManager();
    DestroyMapPartObjectManager();
    // A map deleted before its teardown ran leaves no world behind.
    if (m_fishingMode != nullptr) {
        // The task manager holds a pointer to the fishing mode, but the scene owns it. It is taken
        // off the list before it is deleted, or the manager would go on to run a dead task.
        if (g_taskManager != nullptr)
            g_taskManager->RemoveNow(m_fishingMode);
        DeleteInHeap(m_fishingMode);
    }
    DeleteInHeap(m_castPreload);
    DestroyMapSoundPointPool();
    DestroyCameraRegions();
    CPresentEvaluator::Destroy();
    CCultureShockReaction::Destroy();
    CItemNoticeFlow::Destroy();
    CultureShockQueueDestroy();
    CItemObjectManager::Destroy();
    DeleteInHeap(m_watcher);
    EndTalk();
    CCharacterManager::Destroy();
    AiVillageMapEnd();
    CAiManager::Destroy();
    CMapHitWorld::Destroy();
    DestroyCurrentMsbMap();
    DestroyRambleCameraBank();
    ReleaseFlver(m_altBodies[0]);
    ReleaseFlver(m_altBodies[1]);
    InfoWindowClose(m_dialog);
}

// The path is added to the prefix set by the constructor, so a second call would lengthen it
// instead of replacing it. Call it once, before the first step: StepEarlyLoads already reads the
// map number, and LoadMap the path.
void CMapAreaScene::SetMap(const char* path, int32_t map)
{
    m_path.Append(path);
    m_mapNumber = map;
}

void CMapAreaScene::StepLoadingOn(float)
{
    // The flag stays up through the loading steps until StartMap lowers it. If the map's first
    // update already moves on to another step, it stays up until the destructor.
    UiFlagSet(kLoadingFlag, 1);
    m_step = kStepEarlyLoads;
}

void CMapAreaScene::StepEarlyLoads(float)
{
    // Made only for multiplayer. Alone the pointer stays null, and StepPlay tests it before each
    // update.
    if (IsMultiplayerActive())
        m_watcher = NewInHeap<CAdhocWatcher>(kHeapGameResource);
    // Map 500 brings a message file of its own into a separate slot; StepTeardown unloads that
    // slot under the same condition.
    if (m_mapNumber == kDivineMap)
        if (CMessageBank* bank = GetMessageBank())
            bank->Load(GetHeap(kHeapGameResource), kDivineSlot, "game:/msg/Divine.fmg", false, false);
    if (g_residentActivityList != nullptr)
        CResidentActivityList::RebuildCastList(g_residentActivityList->m_castList);
    CreateRambleCameraBank();
    if (CRambleCameraBank* bank = GetRambleCameraBank())
        bank->Load();
    CreateCameraManager();
    if (g_cameraManager != nullptr)
        g_cameraManager->CreateRambleCamera();
    m_step = kStepFileErrorWait;
}

void CMapAreaScene::StepFileErrorWait(float)
{
    // The first three calls only count. The fourth finds the counter at 4 and goes on to look for
    // a file error.
    ++m_waitFrames;
    if (m_waitFrames <= 3)
        return;
    // Without an overlay manager no file error can be shown.
    if (g_overlayManager != nullptr && g_overlayManager->IsFileErrorShown() != 0) {
        // The notice about the error has to be read before the build goes on, so loading mode is
        // switched off for as long as StepLoadingMode waits.
        SetLoadingMode(false);
        m_step = kStepLoadingMode;
    } else {
        m_step = kStepBuild;
    }
}

void CMapAreaScene::StepLoadingMode(float)
{
    // Stays here until the notice queue exists and is idle, then restores the loading mode that
    // the step before switched off.
    if (g_noticeQueue == nullptr || NoticeQueueIsBusy(g_noticeQueue) != 0)
        return;
    SetLoadingMode(true);
    m_step = kStepBuild;
}

// True only when the map file was read and yields its msb data. A failure does not stop the work
// below: the managers are still made, with a null msb where there is no data, and StepBuild uses
// the answer to skip what needs a map.
bool CMapAreaScene::LoadMap()
{
    const CPathString name = GetFileNameNoExt(m_path);
    // The binder stays acquired for the life of the map, because the cameras take their motions
    // from it. Teardown or the destructor gives it back.
    if (g_mapModelManager != nullptr)
        m_binder = g_mapModelManager->Acquire(m_path.c_str(), name.c_str(), false);

    bool loaded = false;
    m_map = NewInHeap<CMapStudioMap>(kHeapGameResource);
    CMsbMap* msb = nullptr;
    if (m_map != nullptr) {
        CString128 msbPath;
        // The binder's file name selects the map file: a name of abc gives
        // game:/MapStudio/abc.msb.
        msbPath.Format("game:/MapStudio/%s.msb", name.c_str());
        if (m_map->Load(msbPath.c_str()) && m_map->GetMsbMap() != nullptr) {
            msb = m_map->GetMsbMap();
            // Number and layer filter are set before CreateParts and the later spawns read the
            // data. If the map has no layer of the wanted type, the first filter is -1, the same
            // value the second one has here.
            msb->SetMapNumber(m_mapNumber);
            msb->SetLayerFilters(FirstLayerOfType(*msb, m_mapVariant == 0 ? kLayerTypePlain : kLayerTypeVariant), -1);
            loaded = true;
            m_map->CreateParts();
        }
    }
    CreateCurrentMsbMap();
    if (CCurrentMsbMap* current = GetCurrentMsbMap())
        current->Set(msb);
    CreateCameraRegions(msb);

    {
        // The snapshot lives only for this block. The pickup sequence receives it first, then the
        // state for this map is captured, and only then are the objects spawned from it; spawning
        // earlier would use a snapshot that is not yet filled.
        CVillageSnapshot snapshot;
        if (CVillagePickupSequence* pickup = GetVillagePickupSequence(); pickup != nullptr && msb != nullptr)
            pickup->BindToMap(msb, &snapshot);
        snapshot.CaptureForMap(m_mapNumber);
        CreateObjectManager();
        if (g_objectManager != nullptr && msb != nullptr)
            g_objectManager->SpawnMapObjects(msb, snapshot, nullptr);
        CreateMapPartObjectManager();
        if (g_mapPartObjectManager != nullptr && msb != nullptr)
            g_mapPartObjectManager->Build(msb);
        m_altBodies[0] = LoadBodyResource(ChooseAltModelId(true), false);
        m_altBodies[1] = LoadBodyResource(ChooseAltModelId(false), false);
        // Characters come after the map's objects and parts. ArmCatCultures has to follow, since
        // it acts only on cats whose character already exists.
        if (CCharacterManager* characters = CCharacterManager::Get())
            characters->Spawn(msb, m_mapNumber, kSceneModeArea, m_entryPoint, m_parameter);
        ArmCatCultures();
        // The map's area grid is the route graph the AI makes here.
        AiVillageMapBegin(msb);
        StartTalk(msb);
        if (g_mapHitWorld != nullptr)
            g_mapHitWorld->Build(kQuadCells, kQuadCells);
    }
    return loaded;
}

// All four cameras need the binder's first motion set or follow the test for it, so without a
// manager, a set or a motion none of them is made here. m_mapCamera then stays null, which its
// users test for.
void CMapAreaScene::BuildCameras()
{
    CMotionSet* paths = m_binder != nullptr ? m_binder->GetMotionSet() : nullptr;
    // The binder's camera motion is the first motion of its set.
    const int32_t motion = paths != nullptr && paths->GetMotionCount() > 0 ? paths->GetIdAt(0) : -1;
    if (g_cameraManager == nullptr || paths == nullptr || motion < 0)
        return;
    m_mapCamera = g_cameraManager->CreateMapCamera(paths, motion, kNearZ, kFarZ);
    g_cameraManager->CreateTalkCamera(kNearZ, kFarZ);
    g_cameraManager->CreateMotionCamera(0, paths, motion, kNearZ, kFarZ);
    g_cameraManager->CreateFocusCamera(kNearZ, kFarZ);
}

// Called only after LoadMap succeeded, so m_map is used untested. With no event of the tint type
// the dimmer keeps the colour it was created with.
void CMapAreaScene::BuildDimmer()
{
    m_dimmer = NewInHeap<CScreenTint>(kHeapGameResource);
    const CMsbMap* msb = m_map->GetMsbMap();
    if (m_dimmer == nullptr || msb == nullptr)
        return;
    // Every tint event in turn: the last one wins.
    for (int32_t i = 0; i < msb->GetEventCount(kTintEventType); ++i) {
        const MsbEventEntry event = msb->GetEvent(kTintEventType, i);
        // The event's first byte goes into the lowest byte of the colour: data 0x10, 0x20, 0x30
        // gives 0x7F302010. Events without data leave the colour set so far.
        if (const uint8_t* data = event ? event.GetTypeData() : nullptr)
            m_dimmer->colour = kTintAlpha | data[0] | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16;
    }
}

void CMapAreaScene::StepBuild(float)
{
    // The managers are created before LoadMap, which spawns characters, sets the talk regions and
    // builds the hit world in them. Its calls test for null, so a manager made later would be left
    // empty without any error.
    CMapHitWorld::Create();
    CCharacterManager::Create();
    CAiManager::Create();
    if (CItemObjectManager::Create())
        GetItemObjectManager()->Init();
    CFieldInteraction::Create();
    CInteractionMarks::Create();
    CultureShockQueueCreate();
    CItemNoticeFlow::Create();
    CCultureShockReaction::Create();
    CPresentEvaluator::Create();
    if (g_villageEventPlayer != nullptr) {
        // A result of zero or less means the map has no event script of its own. StepTeardown asks
        // for the same number again to remove the set, so the answer must not depend on anything
        // that changes while the map runs.
        const int32_t events = MapEventScriptId(m_mapNumber);
        if (events > 0)
            g_villageEventPlayer->Load(0, events);
        if (m_mapNumber == 9994) {
            g_villageEventPlayer->Load(0, 9994);
            g_villageEventPlayer->Load(0, 9991);
        }
    }
    if (CSfxResourceSets* sets = GetSfxResourceSets())
        sets->LoadMapSet(m_mapNumber);

    // Without a map, cameras, dimmer, sound points and cast preload are all left out, yet the step
    // goes on to StartMap. This is why the play and draw steps test those members for null.
    if (LoadMap()) {
        BuildCameras();
        BuildDimmer();
        // A map binder without a camera motion has no map camera: the
        // others stay and the field runs without one.
        if (CreateMapSoundPointPool() && GetMapSoundPointPool()->Init()) {
            // The handle is kept rather than the pointer; SoundPoints looks the object up each
            // frame, so a release needs only the handle reset.
            m_soundPointHandle = GetMapSoundPointPool()->Acquire();
            if (CMapSoundPoints* points = GetMapSoundPointPool()->Get(m_soundPointHandle))
                points->Build(m_map->GetMsbMap());
        }
        if (m_mapCamera != nullptr) {
            // The reference point is set before the camera becomes active, so that its first frame
            // already looks from the player's place.
            FollowLocalPlayer();
            g_cameraManager->ActivateCamera(m_mapCamera);
            m_mapCamera->EnableOnce();
        }
        RefreshMapStock(m_mapNumber);
        // The holder gets the map's data and start flags of 1; StepTeardown sets the flags back to
        // 0 before the map goes.
        if (CSceneHolder* holder = GetSceneHolder()) {
            holder->SetMap(m_map->GetMsbMap());
            holder->SetStartFlags(1);
        }
        m_castPreload = NewInHeap<CCastPreloadSet>(kHeapGameResource);
        if (m_castPreload != nullptr)
            m_castPreload->Build(*m_map->GetMsbMap());
        if (g_villageEventPlayer != nullptr)
            g_villageEventPlayer->SetCurrentMap(m_map);
    }
    if (m_mapNumber == 301 || m_mapNumber == 610) {
        // Only these two maps have fishing. The task manager runs the mode, but the scene deletes
        // it and must remove it from the manager first.
        m_fishingMode = NewInHeap<CFishingMode>(kHeapGameResource, m_mapNumber);
        if (m_fishingMode != nullptr && g_taskManager != nullptr)
            g_taskManager->Add(m_fishingMode);
    }
    if (CFileCache* cache = GetFileCache())
        cache->AgeEntries();
    if (CResourceCache* cache = GetResourceCache())
        cache->AgeEntries();
    if (CGameData* data = GetGameData())
        if (CVillageData* village = data->GetCurrentVillage())
            village->AddVisitedMap(m_mapNumber);
    // Both calls act on spawned characters, so they come after LoadMap and before StartMap runs
    // the first update.
    HoldPlayerForEvening();
    RestorePairs();
    // Back home outside a celebration, the step sequencer hands out what a
    // finished quest brought.
    if ((m_mapNumber == 110 || m_mapNumber == 130) && g_villageStepSequencer != nullptr && !IsPhase4())
        g_villageStepSequencer->Start();
    UiValueSet(kLeavingValue, 0);
    // Comes last because it runs a whole play update, which expects everything built above to be
    // in place.
    StartMap();
}

namespace {

// A negative id stands for nobody and gives null without a search; the activity list holds -1 once
// its pair has been used up.
CActor* FindCharacterActor(int32_t id)
{
    CCharacterManager* manager = CCharacterManager::Get();
    const int32_t handle = manager != nullptr && id >= 0 ? manager->FindHandleByCharacterId(id) : -1;
    return handle >= 0 ? manager->Resolve(uint32_t(handle)) : nullptr;
}

// Free to be paired: in the world, neither held nor carried, holding and
// carrying nothing.
bool CanPair(const CActor* actor)
{
    const CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
    return ref != nullptr && ref->IsActive() && !ref->IsHeld() && !ref->IsCarried() && !ref->IsActionState11To13() &&
           !ref->IsActionState14To16() && ref->GetHeldItemHandle() == -1 && ref->GetLinkHandle() == -1;
}

// These are the values m_carryMode holds for the player's saved pair; other values restore
// nothing.
constexpr int32_t kPairCarry = 1;
constexpr int32_t kPairHold = 2;

// The holder takes the other at once, without the pick-up actions, and both
// are placed in the same frame.
void RestorePair(CActor* holder, CActor* held, int32_t kind)
{
    // The references are taken untested. Callers first put both actors through CanPair, which is
    // false for a null actor or one without a reference, so a new caller has to do the same.
    CActorRef& a = *holder->GetRef();
    CActorRef& b = *held->GetRef();
    if (kind == kPairHold) {
        a.TakeLiftTarget(int32_t(b.GetHandle()));
        a.GrabLiftTarget();
        a.RequestHoldState();
        b.RequestHeldState();
    } else {
        a.TakeCharacter(int32_t(b.GetHandle()));
        a.GrabCharacter();
        a.RequestCarryState();
        b.RequestCarriedState();
    }
    // Updates of zero seconds let the requested states act without time passing. The holder goes
    // before the one it holds, and the held one is updated again once the items have had their
    // turn.
    holder->Update(0.0f);
    held->Update(0.0f);
    if (CItemObjectManager* items = GetItemObjectManager())
        items->Update(0.0f);
    held->Update(0.0f);
}

}  // namespace

void CMapAreaScene::RestorePairs() { RestoreMapPairs(m_mapNumber); }

// Works from two sources in turn: first the pair the player had when the last map was left, as
// kept in the activity list, then the cats of this map whose row names a partner.
void RestoreMapPairs(int32_t mapNumber)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    CActor* player = manager != nullptr ? manager->Resolve(manager->GetLocalPlayerHandle()) : nullptr;
    if (CResidentActivityList* list = g_residentActivityList) {
        CActor* cat = FindCharacterActor(list->m_carriedCharacter);
        const int32_t kind = list->m_carryMode;
        // The test against the player matters because the saved id could resolve to the player's
        // own character, which cannot hold itself.
        if ((kind == kPairHold || kind == kPairCarry) && cat != nullptr && cat != player && CanPair(player) &&
            CanPair(cat))
            RestorePair(player, cat, kind);
        // Cleared whether or not the pair could be restored, so the entry serves one map entry
        // only and cannot pair the two again later.
        list->m_carriedCharacter = -1;
        list->m_carryMode = 0;
    }
    SwitchWorkCostumes(mapNumber);
    // Cats that follow a partner at their place take it up.
    CCatRoster* roster = CurrentCatRoster();
    const uint32_t count = roster != nullptr ? roster->GetUsedCount() : 0;
    for (uint32_t i = 0; i < count; ++i) {
        const CCatRecord* record = roster->GetByIndexConst(int32_t(i));
        if (record == nullptr || record->GetMapId() != mapNumber)
            continue;
        const CCharacterRow row(uint32_t(record->GetId()));
        // Only cats of effective kind 2 take a partner. The word at 160 is used as the partner's
        // character id, and a negative value means there is none.
        if (!row.IsValid() || CCatRecord::EffectiveKind(row) != 2 || row.GetRow().S32(160) < 0)
            continue;
        CActor* carrier = FindCharacterActor(record->GetId());
        CActor* partner = FindCharacterActor(row.GetRow().S32(160));
        // CanPair is asked again for each pair, after the earlier ones took effect. A cat the
        // player already holds, or one paired in an earlier round, is passed over, so with two
        // cats naming one partner the first in the roster gets it.
        if (carrier != nullptr && partner != nullptr && carrier != partner && CanPair(carrier) && CanPair(partner))
            RestorePair(carrier, partner, kPairCarry);
    }
}

// The costume word of a cat's cast row, the build's other reason for a
// costume, is not read: no layout of the cast rows names that word.
void SwitchWorkCostumes(int32_t mapNumber, CatCharacterFinder find)
{
    // Costumes stay as they are in phase 4 and once multiplayer play has started. Otherwise each
    // cat of this map with its outfit flag set is switched. The call toggles instead of setting,
    // so a second pass over the same actors would undo the first.
    CCatRoster* roster = CurrentCatRoster();
    if (roster == nullptr || IsPhase4() || IsMultiplayerPlayStarted())
        return;
    const uint32_t count = roster->GetUsedCount();
    for (uint32_t i = 0; i < count; ++i) {
        const CCatRecord* record = roster->GetByIndexConst(int32_t(i));
        if (record == nullptr || record->GetMapId() != mapNumber || record->GetOutfitFlag() == 0)
            continue;
        // A finder passed by the caller replaces the search through the character manager. In the
        // usual search the cast gives null both for a missing actor and for one of another class,
        // and such cats are skipped.
        CCharacterActor* cat = find != nullptr ? find(record->GetId())
                                               : dynamic_cast<CCharacterActor*>(FindCharacterActor(record->GetId()));
        if (cat != nullptr)
            cat->ToggleCostume();
    }
}

void CMapAreaScene::ArmCatCultures()
{
    // Once the map's characters stand, every cat that has one shows its
    // culture (or its cast row's mood).
    CCatRoster* roster = CurrentCatRoster();
    const CCatCharacterLink& link = GetCatCharacterLink();
    for (uint32_t i = 0; roster != nullptr && i < roster->GetUsedCount(); ++i) {
        CCatRecord* cat = roster->GetByIndex(static_cast<int32_t>(i));
        if (cat != nullptr && link.HasCharacter(cat->GetId()))
            cat->ArmCulture();
    }
}

void CMapAreaScene::StartMap()
{
    FadeIn(0, 0.5f);
    if (CCharacterManager* characters = CCharacterManager::Get())
        characters->SetFirstFrameFlags();
    // StepPlay reports its decision only through m_step. The play step is therefore put in first,
    // and any other value after the call means the update chose a different step, in which case
    // the rest of the start is skipped.
    const int8_t step = m_step;
    // The layers left from before the map go before its first update: a talk
    // or a screen that update opens keeps its layer, or it could never close.
    GetPadFocus().ClearLayers();
    m_step = kStepPlay;
    StepPlay(0.0f);
    if (m_step != kStepPlay) {
        // The first update already asked to leave; the leave step runs next.
        return;
    }
    m_step = step;
    // Loading ends and the field takes input only now, after the first update has placed
    // everything.
    UiFlagSet(kLoadingFlag, 0);
    UiFlagSet(kMapRunningFlag, 1);
    GetPadFocus().EnableFieldLayer();
    if (g_villageEventPlayer != nullptr)
        g_villageEventPlayer->RequestEntry();
    // Applied without comparing, unlike in UpdateMapVariant. A map whose variant equals the
    // initial m_mapVariant would otherwise never have its lights set and the other layout's parts
    // hidden.
    ApplyMapVariant();
    m_step = kStepPlay;
}

void CMapAreaScene::StepSharedStart(float)
{
    // Shared play never starts on this host: start as alone.
    SetLoadingMode(false);
    // Set explicitly, since StepPlay sets the dusk level only while the day's time is running.
    SetDuskLightLevel();
    StartMap();
}

void CMapAreaScene::FollowLocalPlayer()
{
    const CCharacterStatus* status = LocalPlayerStatus();
    if (m_mapCamera == nullptr || status == nullptr)
        return;
    m_mapCamera->referencePoint = {status->position[0], status->position[1], status->position[2], 1.0f};
}

void CMapAreaScene::ApplyMapVariant()
{
    m_mapVariant = CurrentMapVariant();
    ApplyMapVariantTo(m_map, m_mapNumber, m_mapVariant);
}

// Reapplies parts and lights only on a change, because switching clears and reloads lights and may
// restart motions.
void CMapAreaScene::UpdateMapVariant()
{
    if (CurrentMapVariant() != m_mapVariant)
        ApplyMapVariant();
}

void CMapAreaScene::HoldPlayerForEvening()
{
    // Applies in phases 1 and 2 only. The flag is added with an or, so the player's other status
    // flags survive.
    if (!IsPhase1() && !IsPhase2())
        return;
    const CCharacterManager* manager = CCharacterManager::Get();
    CActor* player = manager != nullptr ? manager->Resolve(manager->GetLocalPlayerHandle()) : nullptr;
    CActorRef* ref = player != nullptr ? player->GetRef() : nullptr;
    if (CCharacterStatus* status = ref != nullptr ? ref->GetStatus() : nullptr)
        status->flags |= kStatusHeldByScript;
}

void CMapAreaScene::UpdateWorld(float dt)
{
    if (m_map != nullptr)
        m_map->Update(dt);
    if (g_objectManager != nullptr)
        g_objectManager->Update(dt);
    if (g_mapPartObjectManager != nullptr)
        g_mapPartObjectManager->Update(dt);
}

// Checks the save request first and updates nothing in the frame that finds one. Otherwise the
// world is updated, then the camera, and last come the changes of step: an end request wins over a
// scripted scene that has started.
void CMapAreaScene::StepPlay(float dt)
{
    if (g_mapAreaSaveRequest != 0) {
        const int32_t request = g_mapAreaSaveRequest;
        // The sound points are released, not just silenced; ResumeMap acquires and builds them
        // anew if the player stays.
        ReleaseSoundPoints();
        StopAllSeVoices(0);
        // The number is read before the music stops, so that ResumeMap can start the same piece
        // again.
        m_savedMusic = GetCurrentBgmNumber();
        StopMenuBgm();
        if (CFileCache* cache = GetFileCache())
            cache->Freeze();
        // Request 1 opens the leave screen and stays set until StepLeaveScreen clears it. Other
        // non-zero requests leave directly: the screen fades over one second, and teardown waits
        // for that fade.
        if (request == 1) {
            m_step = kStepLeaveScreen;
            UiFlagSet(kLeaveScreenFlag, 1);
            UiFlagSet(kDialogFlag, 1);
            GetPadFocus().EnableWindowLayer();
        } else {
            FadeOut(0, 1.0f);
            SeHoldClear();
            g_mapAreaSaveRequest = 0;
            m_step = kStepTeardown;
        }
        return;
    }
    // An event's presentation request: the sequence behind it is only its
    // fade, layers 0 and 2 coming in over half a second.
    if (g_mapAreaSpecialSequenceRequest != 0) {
        g_mapAreaSpecialSequenceRequest = 0;
        FadeIn(0, 0.5f);
        FadeIn(2, 0.5f);
    }
    UpdateMapVariant();
    if (m_watcher != nullptr)
        m_watcher->Update(dt);
    // The clock advances before the dusk level is read, so lights and time agree within the frame.
    VillageClockTick(g_villageClock, dt);
    if (IsDayTimeRunning())
        SetDuskLightLevel();
    if (CSceneLightSystem* lights = g_sceneLightSystem)
        lights->Update(dt);

    // While the hold mask is set, characters, items, events, talk and effects stand still. Clock,
    // lights and camera lie outside the test and go on.
    if (GetSeHoldMask() == 0) {
        if (CCultureShockReaction* reaction = GetCultureShockReaction())
            reaction->Update(dt);
        if (CVillagePickupSequence* pickup = GetVillagePickupSequence())
            pickup->Update(dt);
        UpdateWorld(dt);
        if (CCharacterManager* characters = CCharacterManager::Get())
            characters->Update(dt);
        if (CItemObjectManager* items = GetItemObjectManager())
            items->Update(dt);
        AiVillageMapUpdate(dt);
        if (CSfxManager* sfx = GetSfxManager())
            sfx->Update(dt);
        // The queue's two calls enclose the presence flags and the event player, so whatever those
        // put in the queue is there for its Update in the same frame.
        if (CRequestQueue* queue = GetRequestQueue())
            queue->PreUpdate(dt);
        if (g_fieldInteraction != nullptr)
            g_fieldInteraction->UpdatePresenceFlags();
        if (g_villageEventPlayer != nullptr)
            g_villageEventPlayer->Update(dt);
        if (CRequestQueue* queue = GetRequestQueue())
            queue->Update(dt);
        if (CItemNoticeFlow* notices = GetItemNoticeFlow())
            notices->Update(dt);
        if (g_fieldInteraction != nullptr)
            g_fieldInteraction->Update(dt);
        if (g_talkManager != nullptr)
            g_talkManager->Update(dt);
        if (g_villageNewsPresenter != nullptr)
            g_villageNewsPresenter->Update(dt);
        UpdateCastPreload(dt);
        if (CMapSoundPoints* points = SoundPoints())
            points->Update(dt);
    }
    // Follows the character update, so the camera uses this frame's position and not the last one.
    FollowLocalPlayer();
    if (g_cameraManager != nullptr)
        g_cameraManager->Update(dt);

    if (IsEndRequested()) {
        m_step = kStepTeardown;
        g_graphicsSystem.ResetClearColour();
        return;
    }
    CSceneHolder* holder = GetSceneHolder();
    if (holder != nullptr && holder->IsScenePlaying()) {
        // Step and draw step change together. From the next frame the characters are neither
        // updated nor drawn by this scene.
        m_step = kStepScriptedScene;
        m_drawStep = 1;
        if (CSfxManager* sfx = GetSfxManager())
            sfx->SetMode(1);
        return;
    }
    // While the next scene is waiting and fade layer 1 covers the screen, the other characters are
    // removed out of sight. m_othersRemoved makes this happen once per scene; StepScriptedScene
    // clears it on the way back to play.
    if (m_othersRemoved == 0 && holder != nullptr && holder->IsBusy() && holder->GetNextScene() >= 0 &&
        IsFadeCovered(1)) {
        if (CCharacterManager* characters = CCharacterManager::Get())
            characters->RemoveAllButLocalPlayer();
        m_othersRemoved = 1;
    }
}

// A reduced form of the play update: map, objects, effects, preload, lights and camera run on,
// while characters, items, AI, events and talk get no update. The dusk level is set each frame
// here, whether or not the day's time is running.
void CMapAreaScene::StepScriptedScene(float dt)
{
    UpdateMapVariant();
    SetDuskLightLevel();
    if (CSceneLightSystem* lights = g_sceneLightSystem)
        lights->Update(dt);
    if (GetSeHoldMask() == 0) {
        UpdateWorld(dt);
        if (CSfxManager* sfx = GetSfxManager())
            sfx->Update(dt);
        UpdateCastPreload(dt);
    }
    if (g_cameraManager != nullptr)
        g_cameraManager->Update(dt);
    const CSceneHolder* holder = GetSceneHolder();
    if (holder == nullptr || !holder->IsScenePlaying()) {
        // A movie or another scene is still to come, so the step stays as it is. Going back to
        // play here would show the field between two scenes. The end request is not looked at
        // either until the wait is over.
        if (g_sceneRequests.movieRequest >= 0 || (holder != nullptr && holder->GetNextScene() >= 0))
            return;
        m_step = kStepPlay;
        m_drawStep = 0;
        m_othersRemoved = 0;
        if (CSfxManager* sfx = GetSfxManager()) {
            sfx->ClearCurrent();
            sfx->SetMode(0);
        }
    }
    // Tested after the return to play, so a request made in the frame in which the scene ends
    // still wins and leads to teardown.
    if (IsEndRequested()) {
        m_step = kStepTeardown;
        m_drawStep = 0;
        g_graphicsSystem.ResetClearColour();
    }
}

void CMapAreaScene::UpdateCastPreload(float dt)
{
    // The system settings' record has no preload switch (its bytes after the
    // background option are zero): preloading is always on.
    const CCharacterStatus* status = LocalPlayerStatus();
    if (m_castPreload == nullptr || status == nullptr)
        return;
    m_castPreload->Update(Vector4{status->position[0], status->position[1], status->position[2], 1.0f}, dt);
}

// Looked up by handle on each use, so no pointer is left over after ReleaseSoundPoints. Callers
// test for null.
CMapSoundPoints* CMapAreaScene::SoundPoints() const
{
    CMapSoundPointPool* pool = GetMapSoundPointPool();
    return pool != nullptr ? pool->Get(m_soundPointHandle) : nullptr;
}

void CMapAreaScene::ReleaseSoundPoints()
{
    if (CMapSoundPointPool* pool = GetMapSoundPointPool())
        pool->Release(m_soundPointHandle);
    m_soundPointHandle = -1;
}

// Undoes what StepPlay did for a save request: it thaws the file cache, restarts the remembered
// music and builds the sound points from the map again. The map itself stayed loaded all the
// while, so nothing else is needed.
void CMapAreaScene::ResumeMap()
{
    if (CFileCache* cache = GetFileCache())
        cache->Thaw();
    // -1 means no music was remembered. It is reset afterwards, so a second call cannot start the
    // same piece again.
    if (m_savedMusic >= 0)
        PlayBgmNow(m_savedMusic, 127);
    m_savedMusic = -1;
    if (CMapSoundPointPool* pool = GetMapSoundPointPool(); pool != nullptr && m_map != nullptr) {
        m_soundPointHandle = pool->Acquire();
        if (CMapSoundPoints* points = pool->Get(m_soundPointHandle))
            points->Build(m_map->GetMsbMap());
    }
}

void CMapAreaScene::StepLeaveScreen(float)
{
    if (UiFlagGet(kLeaveScreenFlag) != 0)
        return;
    g_mapAreaSaveRequest = 0;
    if (IsRetryCode(UiValueGet(kLeaveCodeValue))) {
        m_step = kStepDialogB;
    } else {
        // The dialog steps take a closed window as their sign to open one. Closing it here makes
        // StepDialogA start with its own question.
        InfoWindowClose(m_dialog);
        m_step = kStepDialogA;
    }
}

// The second way into teardown, after a dialog. The cache has to be thawed first because StepPlay
// froze it, and the fade takes no time, unlike the one second of a direct leave.
void CMapAreaScene::LeaveFromDialog()
{
    UiFlagSet(kDialogFlag, 0);
    ResumeMap();
    FadeOut(0, 0.0f);
    SeHoldClear();
    m_step = kStepTeardown;
    GetPadFocus().DisableWindowLayer();
}

void CMapAreaScene::StepDialogA(float)
{
    // The dialog steps work in two halves: the first call finds the window closed, opens it and
    // returns, and later calls poll for the answer. Closing the window at the end is what prepares
    // the next dialog.
    if (!m_dialog.IsOpen()) {
        OpenDialog(m_dialog, 5003, 5010, 5011, 0);
        UiFlagSet(kDialogFlag, 1);
        PlayMenuSe1();
        return;
    }
    const int32_t answer = InfoWindowUpdate(m_dialog);
    // The first choice returns to the map. The second leaves, at once when the leave code is zero
    // and through the further question of dialog C when it is not.
    if (answer == CInfoWindow::kFirstChoice) {
        UiFlagSet(kDialogFlag, 0);
        ResumeMap();
        m_step = kStepPlay;
        GetPadFocus().DisableWindowLayer();
    } else if (answer == CInfoWindow::kSecondChoice) {
        if (UiValueGet(kLeaveCodeValue) != 0)
            m_step = kStepDialogC;
        else
            LeaveFromDialog();
    } else {
        // No answer yet: the window stays open and no sound is played.
        return;
    }
    PlayMenuSeDecide();
    InfoWindowClose(m_dialog);
}

void CMapAreaScene::StepDialogB(float)
{
    if (!m_dialog.IsOpen()) {
        const int32_t code = UiValueGet(kLeaveCodeValue);
        // Codes -9300 and -8500 ask question 5009; the remaining retry code, -8600, asks 5007.
        OpenDialog(m_dialog, code == -9300 || code == -8500 ? 5009 : 5007, 100, 101, 0);
        return;
    }
    const int32_t answer = InfoWindowUpdate(m_dialog);
    if (answer == CInfoWindow::kFirstChoice) {
        // Trying again raises the flag and returns to the wait, after which the new leave code is
        // judged from the start. The second choice falls back to dialog A.
        UiFlagSet(kLeaveScreenFlag, 1);
        m_step = kStepLeaveScreen;
        PlayMenuSeDecide();
    } else if (answer == CInfoWindow::kSecondChoice) {
        m_step = kStepDialogA;
        PlayMenuSeCancel();
    } else {
        return;
    }
    InfoWindowClose(m_dialog);
}

void CMapAreaScene::StepDialogC(float)
{
    // The last question before leaving with a non-zero leave code. Refusing does not return to
    // dialog A but raises the leave screen again.
    if (!m_dialog.IsOpen()) {
        OpenDialog(m_dialog, 5004, 100, 101, 1);
        return;
    }
    const int32_t answer = InfoWindowUpdate(m_dialog);
    if (answer == CInfoWindow::kFirstChoice) {
        LeaveFromDialog();
        PlayMenuSeDecide();
    } else if (answer == CInfoWindow::kSecondChoice) {
        UiFlagSet(kLeaveScreenFlag, 1);
        m_step = kStepLeaveScreen;
        PlayMenuSeCancel();
    } else {
        return;
    }
    InfoWindowClose(m_dialog);
}

void CMapAreaScene::StepTeardown(float)
{
    // Nothing is taken down until the fade has ended, since the world is still drawn behind it.
    // The step is repeated each frame until then.
    if (IsFading(0))
        return;
    if (CSceneHolder* holder = GetSceneHolder())
        holder->SetStartFlags(0);
    UiFlagSet(44, 0);
    UiFlagSet(20, 0);
    UiFlagSet(2, 0);
    // Hidden before the first release, so the scene is not drawn from things that are already
    // gone.
    SetHidden(true);
    DeleteInHeap(m_castPreload);
    // Cleared because the destructor deletes the same member again; deleting null does nothing,
    // but a stale pointer would be freed twice.
    m_castPreload = nullptr;
    if (m_fishingMode != nullptr) {
        if (g_taskManager != nullptr)
            g_taskManager->RemoveNow(m_fishingMode);
        DeleteInHeap(m_fishingMode);
        m_fishingMode = nullptr;
    }
    if (g_cameraManager != nullptr) {
        if (m_mapCamera != nullptr)
            g_cameraManager->RemoveCamera(m_mapCamera);
        g_cameraManager->DestroyRambleCamera();
        DestroyCameraManager();
    }
    m_mapCamera = nullptr;
    DestroyRambleCameraBank();
    UiFlagSet(kMapRunningFlag, 0);
    if (m_mapNumber == kDivineMap)
        if (CMessageBank* bank = GetMessageBank())
            bank->Unload(kDivineSlot);
    // The sound points go before the map below, whose event data they point into.
    if (CMapSoundPointPool* pool = GetMapSoundPointPool())
        pool->Clear();
    DestroyMapSoundPointPool();
    m_soundPointHandle = -1;
    if (m_binder != nullptr && g_mapModelManager != nullptr)
        g_mapModelManager->Release(m_binder);
    m_binder = nullptr;
    if (CSfxResourceSets* sets = GetSfxResourceSets())
        sets->ReleaseMapSet();
    DestroyObjectManager();
    // The pickup sequence was bound to this map's data in LoadMap, so it lets go before the map is
    // deleted.
    if (CVillagePickupSequence* pickup = GetVillagePickupSequence())
        pickup->Unbind();
    DeleteInHeap(m_map);
    m_map = nullptr;
    DestroyCurrentMsbMap();
    DestroyCameraRegions();
    DestroyMapPartObjectManager();
    StopMenuBgm();
    CancelPreparedBgm();
    if (g_villageEventPlayer != nullptr) {
        // The leave request needs an update to take effect, and no further frame will come for
        // this map. One of zero seconds is run by hand before the event sets are removed.
        g_villageEventPlayer->RequestLeave();
        g_villageEventPlayer->Update(0.0f);
        // These two sets are removed whatever the map, although only map 9994 loads both.
        g_villageEventPlayer->RemoveEventSet(0, 9994);
        g_villageEventPlayer->RemoveEventSet(0, 9991);
        const int32_t events = MapEventScriptId(m_mapNumber);
        if (events > 0)
            g_villageEventPlayer->RemoveEventSet(0, events);
        g_villageEventPlayer->SetCurrentMap(nullptr);
    }
    CPresentEvaluator::Destroy();
    CCultureShockReaction::Destroy();
    CItemNoticeFlow::Destroy();
    CultureShockQueueDestroy();
    // The items are shut down while the characters still exist; CCharacterManager goes only after
    // this.
    if (CItemObjectManager* items = GetItemObjectManager())
        items->Shutdown();
    CItemObjectManager::Destroy();
    EndTalk();
    CCharacterManager::Destroy();
    ReleaseFlver(m_altBodies[0]);
    ReleaseFlver(m_altBodies[1]);
    AiVillageMapEnd();
    CAiManager::Destroy();
    if (CSfxManager* sfx = GetSfxManager())
        sfx->ClearCurrent();
    CMapHitWorld::Destroy();
    DeleteInHeap(m_watcher);
    m_watcher = nullptr;
    // One past the last row of the table, 13 for the steps 0 to 12, so no step is left to run and
    // the sequence is over.
    m_step = static_cast<int8_t>(StepCount());
}

// The dimmer is submitted after the world, so it lies over everything drawn before it. Deleted
// cameras are flushed at the very end, once this frame's drawing no longer needs them.
void CMapAreaScene::DrawPlay()
{
    if (m_map != nullptr)
        m_map->Draw();
    if (g_objectManager != nullptr)
        g_objectManager->Draw();
    if (g_mapPartObjectManager != nullptr)
        g_mapPartObjectManager->Draw();
    if (CCharacterManager* characters = CCharacterManager::Get())
        characters->Draw();
    if (CSfxManager* sfx = GetSfxManager())
        sfx->Draw();
    if (m_dimmer != nullptr)
        m_dimmer->Submit();
    if (g_cameraManager != nullptr)
        g_cameraManager->FlushDeletedCameras();
}

// Leaves out the characters and the map part objects, though UpdateWorld still updates the latter.
// The order is otherwise that of DrawPlay, with the dimmer over the world and the cameras flushed
// last.
void CMapAreaScene::DrawScriptedScene()
{
    if (m_map != nullptr)
        m_map->Draw();
    if (g_objectManager != nullptr)
        g_objectManager->Draw();
    if (CSfxManager* sfx = GetSfxManager())
        sfx->Draw();
    if (m_dimmer != nullptr)
        m_dimmer->Submit();
    if (g_cameraManager != nullptr)
        g_cameraManager->FlushDeletedCameras();
}
