/*
 * Runs one quest from loading to teardown as a sequence of steps, where each step does its work
 * and sets m_step to the entry of kSteps that follows. StepBuild creates the managers of the quest
 * world and then loads the map, since the spawns need those managers. StepPlay and StepResultWait
 * move the world through UpdateWorld, while the later steps keep just the network session going.
 * UI flags carry control to the screens and back, and the hold mask stops the world behind a
 * dialog or notice. TakeWorldDown releases what was built and serves both StepTeardown and the
 * destructor, so it must cope with a world already gone.
 */
#include "app/QuestScene.h"

#include "ai/AiCommandManager.h"
#include "ai/AiManager.h"
#include "world/MapEntryPoint.h"
#include "foundation/util/PadFocus.h"
#include "app/QuestAiField.h"
#include "app/StageCast.h"
#include "app/TaskManager.h"
#include "app/flow/GameFlowRequests.h"
#include "app/flow/SceneRequests.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/combat/BulletManager.h"
#include "world/HitAreaManager.h"
#include "chr/items/ItemUsePool.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "event/EventPlayer.h"
#include "event/QuestGauge.h"
#include "world/CollectSpotManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/text/String.h"
#include "foundation/util/PadButtonState.h"
#include "foundation/util/Path.h"
#include "fs/FileSync.h"
#include "fs/SmallFileCache.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/VillageSnapshot.h"
#include "graphics/FadeSet.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SceneLightSystem.h"
#include "menu/MenuSound.h"
#include "menu/OverlayManager.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocMemberWatch.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetEventSync.h"
#include "multiplayer/NetSession.h"
#include "resource/MapModelManager.h"
#include "resource/ModelBinderResources.h"
#include "resource/MessageBank.h"
#include "resource/ParamManager.h"
#include "screens/front/BalloonManager.h"
#include "screens/front/CharacterGaugeManager.h"
#include "menu/PickupNoticeQueue.h"
#include "menu/CultureShockQueue.h"
#include "sfx/SfxManager.h"
#include "sound/GameSound.h"
#include "village/HoldMask.h"
#include "village/VillageClock.h"
#include "village/VillageRules.h"
#include "village/rules/SharedRules.h"
#include "world/CameraManager.h"
#include "world/GameCamera.h"
#include "world/HitWorld.h"
#include "world/MapSoundPoints.h"
#include "world/MapStudioMap.h"
#include "world/MsbMap.h"
#include "world/ObjectManager.h"
#include "world/QuestFieldCamera.h"
#include "world/RambleCamera.h"
#include "world/Stage.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t kLoadingFlag = 17;
constexpr int32_t kVillageScreensFlag = 1;
constexpr int32_t kQuestScreensFlag = 2;
constexpr int32_t kTutorialFlag = 6;
constexpr int32_t kResultFlag = 16;
constexpr int32_t kQuestHudFlag = 20;
constexpr int32_t kClearScreenFlag = 21;
constexpr int32_t kFailScreenFlag = 22;
// These three go through UiValueSet and the ones above through UiFlagSet and UiFlagGet, so the
// same number, such as 20, can appear in both groups.
constexpr int32_t kLeavingValue = 105;
constexpr int32_t kResultKindValue = 19;
constexpr int32_t kResultWaitValue = 20;

// The path of the arrangement table is a format that still takes a number; the path of the
// abnormal table is used as it comes.
constexpr int32_t kArrangementTable = 33;
constexpr int32_t kAbnormalTable = 65;
// StepEarlyLoads fills this slot and TakeWorldDown unloads it. The dialog slot is merely read
// here, so its messages must be loaded elsewhere.
constexpr int32_t kQuestMenuSlot = 1;
constexpr int32_t kDialogSlot = 5;
constexpr int32_t kCommonEvents = 9999;

constexpr int32_t kNoticeKind = 0;
constexpr int32_t kNoticePriority = 2;
// A notice stays 91 frames: it is replaced on the 92nd.
constexpr int32_t kNoticeFrames = 90;

constexpr float kNearZ = 5.0f;
constexpr float kFarZ = 300.0f;
// The stage camera's field of view is divided by this before it goes to the quest field camera.
constexpr float kFovAspect = 1.7647059f;
constexpr int32_t kTintEventType = 3;
constexpr uint32_t kTintAlpha = 0x7F000000u;
// Marks "no friendly character found" in the search for the smallest x. It works as the starting
// value because std::min replaces it with any smaller position.
constexpr float kNoCoordinate = std::numeric_limits<float>::max();

// The quest items the party takes from the village storage (pool of flag 2).

// The party of the quest: one character per party slot (0..23).
constexpr int32_t kPartySlots = 24;
// HasFlags asks for both bits, so a friendly character that is not a combatant is left out of the
// depth deal.
constexpr uint16_t kPartyFlags = kStatusCombatant | kStatusFriendly;
constexpr float kOthersDepthOffset = 1.1f;

const char* DialogText(int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    return bank != nullptr ? bank->GetMessage(kDialogSlot, id) : nullptr;
}

CCharacterStatus* StatusOf(CActor* actor)
{
    CActorRef* ref = actor != nullptr ? actor->GetRef() : nullptr;
    return ref != nullptr ? ref->GetStatus() : nullptr;
}

// The characters whose status flags hold all of flags, in slot order.
template <typename Fn>
void ForEachCharacterWith(uint16_t flags, Fn&& fn)
{
    // The null test sits in the loop condition, so a missing manager gives no calls at all. A slot
    // without an actor, a reference or a status is passed over.
    CCharacterManager* characters = CCharacterManager::Get();
    for (uint32_t i = 0; characters != nullptr && i < characters->GetSlotCount(); ++i)
        if (CCharacterStatus* status = StatusOf(characters->GetSlot(i)); status != nullptr && status->HasFlags(flags))
            fn(*status);
}

bool IsHost()
{
    // A machine with no member entry of its own counts as the host, so the host's side of the
    // dialogs is the fallback.
    const CNetMember* self = NetGetSelfMember();
    return self == nullptr || self->slot == 0;
}

// The quest event player's enemy tally goes to the game data's enemy record,
// which the game data does not keep yet.
void DropEnemyCount(int32_t, int32_t) {}

}  // namespace

// m_step indexes this table, so the order here must match the kStep constants. A new step needs
// its place in both and a larger array size.
const CQuestScene::StepFn CQuestScene::kSteps[13] = {
    &CQuestScene::StepLoadingOn,    &CQuestScene::StepEarlyLoads, &CQuestScene::StepFileErrorWait,
    &CQuestScene::StepLoadingMode,  &CQuestScene::StepBuild,      &CQuestScene::StepStart,
    &CQuestScene::StepPlay,         &CQuestScene::StepResultWait, &CQuestScene::StepResult,
    &CQuestScene::StepResultScreen, &CQuestScene::StepFadeOut,    &CQuestScene::StepFadeWait,
    &CQuestScene::StepTeardown,
};
const CQuestScene::DrawFn CQuestScene::kDraws[1] = {&CQuestScene::DrawPlay};

CQuestScene::CQuestScene() : CStepSequence(127, kSteps, kDraws)
{
    if (CFileCache* cache = GetFileCache())
        cache->AgeEntries();
    NetSetFieldScene(2);
    // The effects sub-heap spans the whole life of the scene, unlike the managers, which wait for
    // StepBuild.
    CreateSfxSubHeap();
}

CQuestScene::~CQuestScene()
{
    CGameSound::SetCharacterVolume(CGameSound::kFullCharacterVolume);
    UiFlagSet(kLoadingFlag, 0);
    UiFlagSet(kQuestHudFlag, 0);
    UiFlagSet(kQuestScreensFlag, 0);
    GetPadFocus().DisableFieldLayer();
    // Closing the windows also takes away a hold bit that a window set; otherwise the bit would
    // outlive the scene.
    CloseWindows();
    ReleaseNotice();
    TakeWorldDown();
    NetSetFieldScene(0);
    // Last, because TakeWorldDown still clears effects through the effect manager.
    DestroySfxSubHeap();
}

// What the destructor and the teardown both release; each pointer is
// cleared as it goes, so the second pass finds nothing.
void CQuestScene::ReleaseMapServices()
{
    if (g_cameraManager != nullptr) {
        if (m_gameCamera != nullptr)
            g_cameraManager->RemoveCamera(m_gameCamera);
        g_cameraManager->DestroyRambleCamera();
        DestroyCameraManager();
    }
    m_gameCamera = nullptr;
    if (m_soundPoints != nullptr) {
        m_soundPoints->Clear();
        DeleteInHeap(m_soundPoints);
        m_soundPoints = nullptr;
    }
    // The binder was acquired from the model manager in LoadMap, so it is given back there and not
    // deleted here.
    if (m_binder != nullptr && g_mapModelManager != nullptr)
        g_mapModelManager->Release(m_binder);
    m_binder = nullptr;
    // The cameras are destroyed above, so the graphics system is left with no current camera.
    g_graphicsSystem.SetCurrentCamera(nullptr);
    DeleteInHeap(m_dimmer);
    m_dimmer = nullptr;
    DestroyObjectManager();
}

void CQuestScene::StepLoadingOn(float)
{
    UiFlagSet(kLoadingFlag, 1);
    // The timer runs through the whole load and is stopped in StepStart, after the wait for the
    // other machines.
    NetStartLeaveTimer();
    m_step = kStepEarlyLoads;
}

void CQuestScene::StepEarlyLoads(float)
{
    CHeap* heap = GetHeap(kHeapGameResource);
    if (CParamManager* params = GetParamManager()) {
        // A negative number means the quest has no arrangement table, and the load is skipped.
        if (m_arrangementNumber >= 0) {
            const char* format = params->MakeTablePath(kArrangementTable);
            CString128 path;
            path.Format(format != nullptr ? format : "", m_arrangementNumber);
            params->LoadTable(heap, kArrangementTable, path.c_str());
        }
        if (const char* path = params->MakeTablePath(kAbnormalTable)) {
            const CString128 copy(path);
            params->LoadTable(heap, kAbnormalTable, copy.c_str());
        }
    }
    if (CMessageBank* bank = GetMessageBank())
        bank->Load(heap, kQuestMenuSlot, "game:/msg/MenuQuest.fmg", false, false);
    m_step = kStepFileErrorWait;
}

void CQuestScene::StepFileErrorWait(float)
{
    ++m_waitFrames;
    // Counting from zero, the first three calls only wait and the fourth looks for a file error.
    if (m_waitFrames <= 3)
        return;
    // Without an overlay manager no file error can be shown: the build goes on.
    if (g_overlayManager != nullptr && g_overlayManager->IsFileErrorShown() != 0) {
        // Loading mode is switched off while the error is on screen; StepLoadingMode switches it
        // on again once the notice queue is idle.
        SetLoadingMode(false);
        m_step = kStepLoadingMode;
    } else {
        m_step = kStepBuild;
    }
}

void CQuestScene::StepLoadingMode(float)
{
    // The build waits here for as long as the queue is busy. With no queue it goes on at once.
    if (g_noticeQueue != nullptr && NoticeQueueIsBusy(g_noticeQueue) != 0)
        return;
    SetLoadingMode(true);
    m_step = kStepBuild;
}

// Returns true once the map file is read and holds a map; the result of CreateParts does not
// change that. After a failure msb is null, yet the character spawn, the gauge and the AI below
// still run.
bool CQuestScene::LoadMap()
{
    CString256 path;
    // Map 12 gives the binder m0012.bnd; the bare name m0012 is then reused for the .msb path
    // below.
    path.Format("game:\\model\\map\\m%04d.bnd", m_mapNumber);
    const CPathString name = GetFileNameNoExt(path);
    if (g_mapModelManager != nullptr)
        m_binder = g_mapModelManager->Acquire(path.c_str(), name.c_str(), false);

    bool loaded = false;
    CMsbMap* msb = nullptr;
    m_map = NewInHeap<CMapStudioMap>(kHeapGameResource);
    if (m_map != nullptr) {
        CString128 msbPath;
        msbPath.Format("game:/MapStudio/%s.msb", name.c_str());
        if (m_map->Load(msbPath.c_str()) && m_map->GetMsbMap() != nullptr) {
            msb = m_map->GetMsbMap();
            // The number and the layer filter are set before CreateParts and the spawns below,
            // which work from this map.
            msb->SetMapNumber(m_mapNumber);
            msb->SetLayerFilters(m_mapLayer, m_mapLayer);
            loaded = true;
        }
        if (msb != nullptr && m_map->CreateParts())
            loaded = true;
    }
    // The event player keeps this pointer, so TakeWorldDown destroys the player before it deletes
    // the map.
    if (g_questEventPlayer != nullptr)
        g_questEventPlayer->SetMapHolder(m_map);
    // The arrangement table's objects are the object manager's: its map
    // spawn reads the table itself, so the stage places none.
    {
        CVillageSnapshot snapshot;
        CreateObjectManager();
        if (g_objectManager != nullptr && msb != nullptr)
            g_objectManager->SpawnMapObjects(msb, snapshot, nullptr);
        // The walls first: the spawn makes only the enemies between the walls
        // round the party's start.
        if (CStage* stage = CStage::Get(); stage != nullptr && msb != nullptr)
            stage->LoadLimits(msb);
        if (CCharacterManager* characters = CCharacterManager::Get())
            characters->Spawn(msb, m_mapNumber, kSceneModeQuestField, -1, -1);
    }
    // The gauge and the AI run also on a map that could not be loaded.
    if (g_questGauge != nullptr)
        g_questGauge->Fill();
    // Comes after the spawn, so the characters already exist when the AI begins its mode.
    if (CAiManager* ai = CAiManager::Get()) {
        AiManagerSetup(ai, CAiManager::kModeQuestField);
        ai->BeginMode(CAiManager::kModeQuestField);
    }
    return loaded;
}

void CQuestScene::BuildMapServices()
{
    // StepBuild calls this only after LoadMap returned true, which is why m_map is used without a
    // test.
    CMsbMap* msb = m_map->GetMsbMap();
    m_dimmer = NewInHeap<CScreenTint>(kHeapGameResource);
    // Just the first tint event of the map counts. Without one the dimmer keeps the colour it was
    // made with.
    if (m_dimmer != nullptr && msb != nullptr && msb->GetEventCount(kTintEventType) > 0) {
        const MsbEventEntry event = msb->GetEvent(kTintEventType, 0);
        // The first byte lands in the lowest bits: bytes 0x10, 0x20, 0x30 give the colour
        // 0x7F302010.
        if (const uint8_t* data = event ? event.GetTypeData() : nullptr)
            m_dimmer->colour = kTintAlpha | data[0] | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16;
    }
    m_soundPoints = NewInHeap<CMapSoundPoints>(kHeapGameResource);
    if (m_soundPoints != nullptr)
        m_soundPoints->Build(msb);
    CStage* stage = CStage::Get();
    if (stage != nullptr)
        stage->GetRoute().Build(msb);
    if (CItemUsePool* uses = GetItemUsePool())
        uses->PlaceFromMap(msb);
    // Shared play first settles the depths and then registers the party, so the sync object meets
    // the characters at their final places.
    const bool multiplayer = IsMultiplayerActive();
    if (multiplayer)
        ReDealDepths();
    if (multiplayer) {
        CNetEventSync::Create();
        if (g_netEventSync != nullptr)
            g_netEventSync->RegisterParty();
    }
    // Finds the leftmost friendly character, which anchors the camera. With friends at x 4, 6 and
    // 9.5 the smallest is 4, the camera control starts from 2, and the edge offsets stored below
    // become 0, 2 and 5.5.
    float smallest = kNoCoordinate;
    ForEachCharacterWith(kStatusFriendly,
                         [&](const CCharacterStatus& status) { smallest = std::min(smallest, status.position[0]); });
    // With no friendly character the sentinel must not reach the camera; zero takes its place.
    if (smallest == kNoCoordinate)
        smallest = 0.0f;
    if (stage == nullptr)
        return;
    CGameCameraControl& control = stage->GetCameraControl();
    // Shared play scrolls the wide window.
    control.Init(multiplayer, smallest - 2.0f);
    // The camera, pitch and field of view are read after Init, which sets the control up.
    if (g_cameraManager != nullptr)
        m_gameCamera = g_cameraManager->CreateQuestFieldCamera(control.GetCamera(), control.GetPitch(), kNearZ, kFarZ,
                                                               control.GetFieldOfView() / kFovAspect);
    ForEachCharacterWith(kStatusFriendly,
                         [&](CCharacterStatus& status) { status.stageEdgeOffset = status.position[0] - smallest; });
    // The kind test is what makes the downcast valid. The camera gets its view extent here, before
    // the first update.
    if (m_gameCamera != nullptr && m_gameCamera->GetKind() == kCameraKindQuestField) {
        float left = 0.0f;
        float right = 0.0f;
        control.GetVisibleRange(&left, &right);
        static_cast<CQuestFieldCamera*>(m_gameCamera)->UpdateViewExtent(left, right);
    }
}

// Shares the party's existing depths out again: local players take the smallest ones, the others
// take the rest, moved by 1.1. With a local player at 3 and others at 1 and 2, the player gets 1,
// and the others get 2 - 1.1 = 0.9 and 3 - 1.1 = 1.9.
void CQuestScene::ReDealDepths()
{
    CCharacterStatus* party[kPartySlots] = {};
    int32_t count = 0;
    for (int32_t slot = 0; slot < kPartySlots; ++slot) {
        CCharacterStatus* found = nullptr;
        // The first match takes the slot and a second character with the same slot number is
        // ignored, so count cannot pass kPartySlots. The cast drops characters that have the flags
        // but are not quest players.
        ForEachCharacterWith(kPartyFlags, [&](CCharacterStatus& status) {
            const auto* player = dynamic_cast<const CQuestPlayerStatus*>(&status);
            if (found == nullptr && player != nullptr && player->partySlot == slot)
                found = &status;
        });
        if (found != nullptr)
            party[count++] = found;
    }
    float depths[kPartySlots];
    // The depths are copied out first, so the writes at the end cannot disturb the values still to
    // be dealt.
    for (int32_t i = 0; i < count; ++i)
        depths[i] = party[i]->position[2];
    std::sort(depths, depths + count);
    CCharacterStatus* players[kPartySlots];
    CCharacterStatus* others[kPartySlots];
    int32_t playerCount = 0;
    int32_t otherCount = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (party[i]->HasFlags(kStatusLocalPlayer))
            players[playerCount++] = party[i];
        else
            others[otherCount++] = party[i];
    }
    const auto byDepth = [](const CCharacterStatus* a, const CCharacterStatus* b) {
        return a->position[2] < b->position[2];
    };
    // Both groups are sorted before any depth is written, because byDepth reads the positions. The
    // stable sort leaves characters of equal depth in party slot order.
    std::stable_sort(players, players + playerCount, byDepth);
    std::stable_sort(others, others + otherCount, byDepth);
    for (int32_t i = 0; i < playerCount; ++i)
        players[i]->position[2] = depths[i];
    // playerCount and otherCount add up to count, so the index stays inside the filled part of
    // depths.
    for (int32_t i = 0; i < otherCount; ++i)
        others[i]->position[2] = depths[playerCount + i] - kOthersDepthOffset;
}

void CQuestScene::MoveQuestItems()
{
    // StepBuild has already tested the game data for null, so it is not tested again here.
    CGameData* data = GetGameData();
    data->GetPartyRecord().MoveConsumables(data->GetItemStorage());
}

void CQuestScene::StepBuild(float)
{
    // The watch is a task, so the task manager runs it from here on; TakeWorldDown must take it
    // out of there before deleting it. Watch state 0 means that no report has come yet.
    if (IsMultiplayerActive() && m_memberWatch == nullptr) {
        m_memberWatch = NewInHeap<CAdhocMemberWatch>(kHeapGameResource);
        if (m_memberWatch != nullptr && g_taskManager != nullptr)
            g_taskManager->Add(m_memberWatch);
        m_watchState = 0;
    }
    // Made before the stage and the characters, and destroyed after them in TakeWorldDown.
    CreateQuestCollisionWorld();
    CGameData* data = GetGameData();
    if (data == nullptr)
        return;
    // Opens the bag's quest use; StepResult returns its items and StepTeardown finishes it.
    data->GetPartyRecord().GetBag().PrepareForQuest();

    CStage::Create();
    InstallStageCast();
    InstallQuestAiField();
    // Layers left from the previous scene are dropped first, so the field layer starts alone. The
    // destructor disables it again.
    GetPadFocus().ClearLayers();
    GetPadFocus().EnableFieldLayer();
    CreateRambleCameraBank();
    if (CRambleCameraBank* bank = GetRambleCameraBank())
        bank->Load();
    CreateCameraManager();
    if (g_cameraManager != nullptr)
        g_cameraManager->CreateRambleCamera();

    CCharacterManager::Create();
    CreateHitAreaManager();
    CItemUsePool::Create();
    CCollectSpotManager::Create();
    if (CQuestEventPlayer* events = CreateQuestEventPlayer()) {
        events->Init();
        // The lists are emptied once, before both loads, so the common events join the quest's own
        // events.
        events->ClearLists();
        events->Load(m_eventNumber);
        events->Load(kCommonEvents);
    }

    CAiManager::Create();
    // The companions' commander reads the field layer's buttons.
    SetAiPadReader([] {
        // Index 1 is the field layer, whereas the give-up code below reads index 0. TakeWorldDown
        // clears this reader before the AI manager goes.
        const CPadFocus& pad = GetPadFocus();
        return AiPadState{pad.GetPressed(1), pad.GetHeld(1), pad.GetReleased(1)};
    });
    if (CBulletManager::Create())
        GetBulletManager()->Init();
    CBalloonManager::Create();
    CCharacterGaugeManager::Create();
    CPickupNoticeQueue::Create();
    CreateQuestGauge();
    // The maximum is reset before LoadMap, because the spawn lies between this call and the Fill
    // that follows it.
    if (g_questGauge != nullptr)
        g_questGauge->ResetMaximum();
    CultureShockQueueCreate();

    // A map that cannot be loaded leaves its services unmade; the quest
    // still starts.
    if (LoadMap())
        BuildMapServices();

    MoveQuestItems();
    const CPartyStock& stock = data->GetPartyRecord().GetStock();
    // Runs after LoadMap, so the stage has its limits and route when the spot is picked.
    if (CStage* stage = CStage::Get())
        stage->PickArrangedSpot(stock.GetQuestId(), stock.GetQuestValueA(), stock.GetQuestValueB());
    if (IsMultiplayerPlayStarted())
        SetAdhocQuestEntered(1);
    UiValueSet(kLeavingValue, 0);
    if (CFileCache* cache = GetFileCache())
        cache->AgeEntries();
    m_step = kStepStart;
}

void CQuestScene::StepStart(float)
{
    SetLoadingMode(false);
    // In an ad hoc game this step repeats until the quest is ready. The world is not updated
    // meanwhile, so nothing moves on a machine that finished loading early.
    if (NetIsAdhocMode() && !IsAdhocQuestReady())
        return;
    NetStopLeaveTimer();
    // An update of zero length brings the world and then the camera into a valid state before the
    // fade shows them, without any time passing.
    UpdateWorld(0.0f);
    if (g_cameraManager != nullptr)
        g_cameraManager->Update(0.0f);
    FadeIn(0, 0.5f);
    UiFlagSet(kLoadingFlag, 0);
    if (CStage* stage = CStage::Get())
        stage->Start();
    UiFlagSet(kQuestScreensFlag, 1);
    UiFlagSet(kQuestHudFlag, 1);
    m_step = kStepPlay;
}

void CQuestScene::NetworkOperations(float dt)
{
    // Serves the steps that no longer call UpdateWorld. A step must use one or the other, since
    // UpdateWorld updates the session itself and both together would do it twice in a frame.
    if (!NetIsAdhocMode() || g_netSession == nullptr)
        return;
    g_netSession->Update(dt);
    g_netSession->PostUpdate(dt);
}

void CQuestScene::UpdateWorld(float dt)
{
    // Both answers are taken once, so the calls at the end of the function pair up with those at
    // the start. The order is session, first sync pass, world, second sync pass, session again.
    const bool adhoc = NetIsAdhocMode() && g_netSession != nullptr;
    const bool multiplayer = IsMultiplayerActive();
    if (adhoc)
        g_netSession->Update(dt);
    if (multiplayer && g_netEventSync != nullptr)
        g_netEventSync->FirstPass(dt);
    VillageClockTick(g_villageClock, dt);
    if (CSceneLightSystem* lights = g_sceneLightSystem)
        lights->Update(dt);
    // In single play an open window or a notice stops the events. Shared play lets them run on
    // behind it, and kHoldPause stops them in both.
    const bool quiet = !m_giveUpWindow.IsOpen() && !m_notice.IsValid();
    if (g_questEventPlayer != nullptr && (quiet || multiplayer) && (GetSeHoldMask() & kHoldPause) == 0)
        g_questEventPlayer->Update(dt);
    // Any hold bit at all stops this block, while the clock, the lights and the network calls
    // around it are still made. A machine that shows a notice therefore stays in step with the
    // session.
    if (GetSeHoldMask() == 0) {
        if (m_map != nullptr)
            m_map->Update(dt);
        if (g_objectManager != nullptr)
            g_objectManager->Update(dt);
        if (g_collectSpotManager != nullptr)
            g_collectSpotManager->Update(dt);
        if (CCharacterManager* characters = CCharacterManager::Get())
            characters->Update(dt);
        if (CHitAreaManager* areas = GetHitAreaManager())
            areas->Update(dt);
        if (CItemUsePool* uses = GetItemUsePool())
            uses->Update(dt);
        if (g_questGauge != nullptr)
            g_questGauge->Update(dt);
        if (CSfxManager* sfx = GetSfxManager())
            sfx->Update(dt);
        AiManagerUpdate(CAiManager::Get(), dt);
        if (CBalloonManager* balloons = CBalloonManager::Get())
            balloons->Arrange();
        if (CBulletManager* bullets = GetBulletManager())
            bullets->Update(dt);
        if (CPickupNoticeQueue* pickups = CPickupNoticeQueue::Get())
            pickups->Update(dt);
        if (CStage* stage = CStage::Get())
            stage->Update(dt);
        if (m_soundPoints != nullptr)
            m_soundPoints->Update(dt);
    }
    // The second pass comes after the characters have moved and before the session's closing
    // update.
    if (multiplayer && g_netEventSync != nullptr)
        g_netEventSync->SecondPass(dt);
    if (adhoc)
        g_netSession->PostUpdate(dt);
}

void CQuestScene::StepPlay(float dt)
{
    // The dialogs come before the world, so a window that opens with a hold stops the world in the
    // same frame.
    UpdateMemberWatch();
    UpdateGiveUp();
    UpdateWorld(dt);
    if (g_cameraManager != nullptr)
        g_cameraManager->Update(dt);
    if (!IsEndRequested())
        return;
    // A hold left over from play would keep the world still during StepResultWait.
    SeHoldClear();
    if (CCharacterManager* characters = CCharacterManager::Get())
        characters->StopCharacterSounds();
    if (g_questEventPlayer != nullptr)
        g_questEventPlayer->ReportEnemyCounts(&DropEnemyCount);
    // An aborted ad hoc session goes straight to the teardown, without the result screen or the
    // fade.
    m_step = g_adhocAbortFlag != 0 ? kStepTeardown : kStepResultWait;
}

void CQuestScene::StepResultWait(float dt)
{
    UpdateMemberWatch();
    UpdateGiveUp();
    UpdateWorld(dt);
    // The world keeps moving behind the clear or fail screen; the step ends once both flags are
    // zero.
    if (UiFlagGet(kClearScreenFlag) == 0 && UiFlagGet(kFailScreenFlag) == 0)
        m_step = kStepResult;
}

void CQuestScene::StepResult(float dt)
{
    NetworkOperations(dt);
    UpdateMemberWatch();
    UpdateGiveUp();
    UiFlagSet(kQuestHudFlag, 0);
    // The items go back before the result flag is raised, so the result screen sees the bag in its
    // returned state.
    if (CGameData* data = GetGameData())
        data->GetPartyRecord().GetBag().ReturnItems();
    if (IsMultiplayerActive())
        UiValueSet(kResultWaitValue, 60);
    UiFlagSet(kResultFlag, 1);
    UiValueSet(kResultKindValue, 1);
    m_step = kStepResultScreen;
}

void CQuestScene::StepResultScreen(float dt)
{
    NetworkOperations(dt);
    UpdateMemberWatch();
    UpdateGiveUp();
    // This scene raised the flag in StepResult and now waits for the result screen to lower it.
    if (UiFlagGet(kResultFlag) == 0)
        m_step = kStepFadeOut;
}

void CQuestScene::StepFadeOut(float dt)
{
    NetworkOperations(dt);
    FadeOut(0, 0.5f);
    m_step = kStepFadeWait;
}

void CQuestScene::StepFadeWait(float dt)
{
    NetworkOperations(dt);
    if (!IsFadeCovered(0))
        return;
    // Done while the fade covers the screen, so the change of colour cannot be seen.
    g_graphicsSystem.ResetClearColour();
    m_step = kStepTeardown;
}

// Giving up needs a screen that is not fading, a gauge above zero, and a stage that is neither
// finished nor changing section. With no stage the last condition counts as met.
bool CQuestScene::CanGiveUp() const
{
    const CStage* stage = CStage::Get();
    if (IsFading(0) || g_questGauge == nullptr || g_questGauge->GetValue() <= 0)
        return false;
    return stage == nullptr ||
           (stage->GetState() != CStage::kStateFinished && !stage->GetCameraControl().IsChangingSection());
}

void CQuestScene::OpenGiveUpWindow(CInfoWindow& window, bool hold)
{
    InfoWindowOpen(window, DialogText(kGiveUpMessage), DialogText(kGiveUpYes), DialogText(kGiveUpNo), 1);
    // Single play holds the world under the window; shared play passes false, because the other
    // machines go on. m_windowHold remembers who set the bit, so CloseWindows removes it just for
    // a window that added it.
    if (hold) {
        SeHoldAdd(kHoldScene);
        m_windowHold = 1;
    }
    PlayMenuSe1();
}

void CQuestScene::CloseWindows()
{
    // Can be called with nothing open: a closed window is skipped without a sound.
    for (CInfoWindow* window : {&m_giveUpWindow, &m_requestWindow}) {
        if (!window->IsOpen())
            continue;
        InfoWindowClose(*window);
        PlayMenuSe2();
    }
    // The window that set the hold bit takes it away again, or the village
    // clock and the sound effects would stay held.
    if (m_windowHold != 0) {
        SeHoldRemove(kHoldScene);
        m_windowHold = 0;
    }
    m_dialogOpen = 0;
}

void CQuestScene::PostNotice(int32_t number)
{
    // m_notice holds the posted notice until ReleaseNotice, so callers release the old one before
    // posting the next.
    NoticeQueuePost(g_noticeQueue, m_notice, number, kDialogSlot, kNoticeKind, kNoticePriority, 0, 0);
}

void CQuestScene::ReleaseNotice() { m_notice.Release(); }

void CQuestScene::UpdateGiveUp()
{
    if (UiFlagGet(kTutorialFlag) != 0)
        return;
    if (!IsMultiplayerActive()) {
        UpdateGiveUpSingle();
        return;
    }
    // The agreed end of the quest is handled before the dialogs, since its notice closes any
    // window still open.
    UpdateGiveUpNotice();
    if (IsHost())
        UpdateGiveUpHost();
    else
        UpdateGiveUpGuest();
}

void CQuestScene::UpdateGiveUpSingle()
{
    CPadFocus& pad = GetPadFocus();
    if (m_giveUpWindow.IsOpen()) {
        // The window layer is enabled just around the window's own update, so it never stays
        // active for the rest of the frame.
        pad.EnableWindowLayer();
        const int32_t answer = InfoWindowUpdate(m_giveUpWindow);
        pad.DisableWindowLayer();
        if (answer == CInfoWindow::kFirstChoice) {
            UiFlagSet(kQuestHudFlag, 0);
            // Saying yes resets the gauge and leaves m_step alone; the quest then ends through
            // StepPlay's end test.
            if (g_questGauge != nullptr)
                g_questGauge->Reset();
            InfoWindowClose(m_giveUpWindow);
            PlayMenuSeDecide();
        } else if (answer == CInfoWindow::kSecondChoice) {
            InfoWindowClose(m_giveUpWindow);
            PlayMenuSeCancel();
        } else {
            return;
        }
        // Reached for either answer. m_windowHold is cleared along with the bit, so CloseWindows
        // will not remove a hold that something else sets later.
        SeHoldRemove(kHoldScene);
        m_windowHold = 0;
        // Drops the press that answered the window, so that it is not taken as field input too.
        pad.ClearPressed();
        return;
    }
    const bool start = (pad.GetPressed(0) & kPadStart) != 0;
    const bool asked = g_questEventPlayer != nullptr && g_questEventPlayer->IsRetreatRequested();
    if ((start || asked) && CanGiveUp() && GetSeHoldMask() == 0) {
        // The event's request is cleared only when the window really opens; one that arrives
        // during a fade or a hold stays pending.
        if (g_questEventPlayer != nullptr)
            g_questEventPlayer->SetRetreatRequest(false);
        OpenGiveUpWindow(m_giveUpWindow, true);
    }
}

void CQuestScene::UpdateGiveUpHost()
{
    CPadFocus& pad = GetPadFocus();
    CNetEventSync* sync = g_netEventSync;
    const bool noticeRuns = m_watchState == 1 || m_watchState == 2;
    // A guest's request goes before the host's own window, which is not handled while the request
    // is open. If giving up is not possible at the moment, the state stays as it is and the next
    // frame tries again.
    if (sync != nullptr && sync->giveUpRequestState == CNetEventSync::kGiveUpRequested) {
        if (!noticeRuns && CanGiveUp()) {
            sync->giveUpRequestState = CNetEventSync::kGiveUpAnswered;
            UiFlagSet(kQuestHudFlag, 0);
            sync->SendGiveUp();
        }
        return;
    }
    if (m_giveUpWindow.IsOpen()) {
        // The quest runs on behind this window, so giving up can become impossible while it is
        // open; the window then closes without an answer.
        if (!CanGiveUp() || noticeRuns) {
            InfoWindowClose(m_giveUpWindow);
            PlayMenuSe2();
            m_dialogOpen = 0;
            return;
        }
        pad.EnableWindowLayer();
        const int32_t answer = InfoWindowUpdate(m_giveUpWindow);
        if (answer == CInfoWindow::kFirstChoice) {
            UiFlagSet(kQuestHudFlag, 0);
            // The gauge is not touched here. UpdateGiveUpNotice resets it on the host once
            // giveUpReport is set.
            if (sync != nullptr)
                sync->SendGiveUp();
            InfoWindowClose(m_giveUpWindow);
            PlayMenuSeDecide();
        } else if (answer == CInfoWindow::kSecondChoice) {
            InfoWindowClose(m_giveUpWindow);
            PlayMenuSeCancel();
        } else {
            pad.DisableWindowLayer();
            return;
        }
        m_dialogOpen = 0;
        pad.DisableWindowLayer();
        pad.ClearPressed();
        return;
    }
    if ((pad.GetPressed(0) & kPadStart) != 0 && !noticeRuns && CanGiveUp()) {
        OpenGiveUpWindow(m_giveUpWindow, false);
        m_dialogOpen = 1;
    }
}

// A guest cannot end the quest itself: its yes sends a request for the host to answer. Otherwise
// the window follows the same rules as the host's.
void CQuestScene::UpdateGiveUpGuest()
{
    CPadFocus& pad = GetPadFocus();
    const bool noticeRuns = m_watchState == 1 || m_watchState == 2;
    if (m_requestWindow.IsOpen()) {
        if (!CanGiveUp() || noticeRuns) {
            InfoWindowClose(m_requestWindow);
            PlayMenuSe2();
            m_dialogOpen = 0;
            return;
        }
        pad.EnableWindowLayer();
        const int32_t answer = InfoWindowUpdate(m_requestWindow);
        if (answer == CInfoWindow::kFirstChoice) {
            if (g_netEventSync != nullptr)
                g_netEventSync->SendGiveUpRequest();
            InfoWindowClose(m_requestWindow);
            PlayMenuSeDecide();
        } else if (answer == CInfoWindow::kSecondChoice) {
            InfoWindowClose(m_requestWindow);
            PlayMenuSeCancel();
            m_dialogOpen = 0;
        } else {
            pad.DisableWindowLayer();
            return;
        }
        pad.DisableWindowLayer();
        pad.ClearPressed();
        return;
    }
    if ((pad.GetPressed(0) & kPadStart) != 0 && !noticeRuns && CanGiveUp()) {
        OpenGiveUpWindow(m_requestWindow, false);
        m_dialogOpen = 1;
    }
}

void CQuestScene::UpdateGiveUpNotice()
{
    CNetEventSync* sync = g_netEventSync;
    if (sync == nullptr || sync->giveUpReport == 0)
        return;
    // m_giveUpNoticeShown goes from 0 to 1 when the notice is posted and to 2 when it is taken
    // down. Nothing here returns it to 0, so the notice appears once even if the report stays set.
    if (m_giveUpNoticeShown == 0) {
        SeHoldAdd(kHoldScene);
        CloseWindows();
        ReleaseNotice();
        PostNotice(kGiveUpNotice);
        m_giveUpNoticeShown = 1;
        m_frameCounter = 0;
        // Every machine shows the notice, but just the host resets the gauge.
        if (IsHost()) {
            if (g_questGauge != nullptr)
                g_questGauge->Reset();
            sync->requestMark = 0;
        }
        return;
    }
    // The posting call sets the counter to 0; the 91st call after it reaches 91, the first value
    // above 90, and takes the notice down.
    if (m_giveUpNoticeShown == 1 && ++m_frameCounter > kNoticeFrames) {
        UiFlagSet(kQuestHudFlag, 0);
        ReleaseNotice();
        sync->requestMark = 0;
        SeHoldRemove(kHoldScene);
        m_giveUpNoticeShown = 2;
    }
}

void CQuestScene::UpdateMemberWatch()
{
    if (m_memberWatch == nullptr || !IsMultiplayerActive())
        return;
    const bool host = IsHost();
    // State 0 waits for a report, 1 shows the first notice, 2 the second, and 3 is the end, where
    // the default case does nothing.
    switch (m_watchState) {
    case 0: {
        const int32_t report = m_memberWatch->GetReport();
        if (report == CAdhocMemberWatch::kReportMemberGone)
            m_noticeNumber = host ? 7302 : 7301;
        else if (report == CAdhocMemberWatch::kReportConnectionEnded)
            m_noticeNumber = host ? 7302 : 7303;
        else
            return;
        // Windows opened in shared play leave m_windowHold at 0, so the CloseWindows call that
        // follows does not take this hold away.
        SeHoldAdd(kHoldScene);
        CloseWindows();
        ReleaseNotice();
        PostNotice(m_noticeNumber);
        m_watchState = 1;
        m_frameCounter = 0;
        return;
    }
    case 1:
        if (++m_frameCounter <= kNoticeFrames)
            return;
        // Each first notice has its own successor: 7301 leads to 7305, 7302 to 7307 and 7303 to
        // 7306.
        m_noticeNumber = m_noticeNumber == 7301 ? 7305 : m_noticeNumber == 7302 ? 7307 : 7306;
        CloseWindows();
        ReleaseNotice();
        PostNotice(m_noticeNumber);
        m_watchState = 2;
        m_frameCounter = 0;
        return;
    case 2: {
        if (++m_frameCounter <= kNoticeFrames)
            return;
        ReleaseNotice();
        SeHoldRemove(kHoldScene);
        const CGameData* data = GetGameData();
        const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
        // Without game data or a current village, type 1 decides the map and the entry point.
        const int32_t type = village != nullptr ? village->GetVillageType() : 1;
        g_sceneRequests.mapAreaRequest = VillageMapIdForType(type);
        SetMapAreaEntryPoint(VillageNetEntryForType(type));
        m_watchState = 3;
        return;
    }
    default:
        return;
    }
}

void CQuestScene::StepTeardown(float dt)
{
    NetworkOperations(dt);
    // Windows and the notice go first, so their hold is gone before the world is taken down.
    CloseWindows();
    ReleaseNotice();
    CGameData* data = GetGameData();
    if (data == nullptr)
        return;
    data->GetPartyRecord().GetBag().FinishQuest(IsMultiplayerActive());
    UiFlagSet(kQuestScreensFlag, 0);
    UiFlagSet(kVillageScreensFlag, 0);
    TakeWorldDown();
    // An index equal to the step count lies past the last entry of kSteps, so no further step is
    // chosen.
    m_step = static_cast<int8_t>(StepCount());
}

// The quest world in the teardown's order; also run by the destructor for a
// scene deleted before its teardown (each release is null-tested).
void CQuestScene::TakeWorldDown()
{
    // The cameras go before the stage, whose camera control supplied the quest camera.
    // ReleaseMapServices tests for the manager again because it can be reached with the cameras
    // already gone.
    if (g_cameraManager != nullptr) {
        if (m_gameCamera != nullptr)
            g_cameraManager->RemoveCamera(m_gameCamera);
        g_cameraManager->DestroyRambleCamera();
        DestroyCameraManager();
    }
    m_gameCamera = nullptr;
    DestroyRambleCameraBank();
    // The sync object has the party registered, so it is cleared and destroyed while the
    // characters still exist.
    if (g_netEventSync != nullptr)
        g_netEventSync->Clear();
    CNetEventSync::Destroy();
    CStage::Destroy();
    RemoveStageCast();
    RemoveQuestAiField();
    SetHidden(true);
    if (CMessageBank* bank = GetMessageBank())
        bank->Unload(kQuestMenuSlot);
    ReleaseMapServices();
    StopMenuBgm();
    CultureShockQueueDestroy();
    DestroyQuestGauge();
    if (CCharacterGaugeManager* gauges = CCharacterGaugeManager::Get())
        gauges->CloseLayouts();
    CCharacterGaugeManager::Destroy();
    CPickupNoticeQueue::Destroy();
    if (CBalloonManager* balloons = CBalloonManager::Get())
        balloons->CloseLayouts();
    CBalloonManager::Destroy();
    SetAiPadReader(nullptr);
    // Bullets, spots, item uses and hit areas are all removed before the character manager.
    if (CBulletManager* bullets = GetBulletManager())
        bullets->Clear();
    CBulletManager::Destroy();
    CCollectSpotManager::Destroy();
    CItemUsePool::Destroy();
    DestroyHitAreaManager();
    CCharacterManager::Destroy();
    if (g_questEventPlayer != nullptr) {
        g_questEventPlayer->ClearLists();
        g_questEventPlayer->Shutdown();
    }
    DestroyQuestEventPlayer();
    if (CAiManager* ai = CAiManager::Get())
        ai->Shutdown();
    CAiManager::Destroy();
    // The effect manager is not created by this scene, so its current effects are cleared and the
    // manager itself stays.
    if (CSfxManager* sfx = GetSfxManager())
        sfx->ClearCurrent();
    if (CParamManager* params = GetParamManager()) {
        params->UnloadTable(kArrangementTable);
        params->UnloadTable(kAbnormalTable);
    }
    // Deleted late: the event player held this pointer, and the objects and characters were
    // spawned from its data.
    DeleteInHeap(m_map);
    m_map = nullptr;
    DestroyQuestCollisionWorld();
    // Taken out of the task manager before the delete, which would otherwise leave it with a
    // pointer to freed memory.
    if (m_memberWatch != nullptr) {
        if (g_taskManager != nullptr)
            g_taskManager->RemoveNow(m_memberWatch);
        DeleteInHeap(m_memberWatch);
        m_memberWatch = nullptr;
    }
}

void CQuestScene::DrawPlay()
{
    // Drawing does not look at the hold mask, so a held world stays visible behind its window or
    // notice.
    if (m_map != nullptr)
        m_map->Draw();
    if (g_objectManager != nullptr)
        g_objectManager->Draw();
    if (CCharacterManager* characters = CCharacterManager::Get())
        characters->Draw();
    if (CItemUsePool* uses = GetItemUsePool())
        uses->Draw();
    if (CSfxManager* sfx = GetSfxManager())
        sfx->Draw();
    // Submitted after the map, objects, characters and effects, so the tint follows everything it
    // is meant to colour.
    if (m_dimmer != nullptr)
        m_dimmer->Submit();
    // Deleted cameras are flushed at the end, when the draws above are done with them.
    if (g_cameraManager != nullptr)
        g_cameraManager->FlushDeletedCameras();
}
