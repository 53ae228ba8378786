/*
 * Brings the whole game up, runs its frames and takes it down again. GameAppInitialize builds the
 * layers from the system callbacks and heaps up to the tasks and the network session;
 * GameAppFinalize ends with the devices, callbacks and heaps they stood on. In between,
 * GameAppUpdate runs the full frame, while LoadingKeepAlive runs the reduced GameAppUpdateFast
 * during blocking loads. The rest is wiring: small adapters give lower libraries answers from the
 * game data, scene kind, pad and menus. InstallGameServices registers them before many of those
 * objects exist, so they look their objects up when called, not when installed.
 */
#include "app/GameCatCharacterLink.h"
#include "app/GameApp.h"

#include "app/GameCharacterEventServices.h"
#include "app/GameEventServices.h"
#include "app/GameSceneServices.h"
#include "app/GameTalkWorld.h"

#include "app/BootSequence.h"
#include "app/DeviceMounts.h"
#include "app/EveningEvents.h"
#include "app/core/HeapTable.h"
#include "app/core/TitleLoadMenu.h"
#include "foundation/util/PadFocus.h"
#include "app/PlayerActCheck.h"
#include "app/SceneKind.h"
#include "app/SystemFunctionListener.h"
#include "app/SystemTask.h"
#include "app/TaskManager.h"
#include "ai/AiLogic.h"
#include "chr/AttachmentModel.h"
#include "chr/CharacterFieldServices.h"
#include "chr/items/CollectBehaviours.h"
#include "chr/parts/EmotionPart.h"
#include "chr/kinds/CharacterController.h"
#include "chr/actor/Actor.h"
#include "chr/kinds/VillagePresence.h"
#include "chr/manager/CharacterManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/system/SystemCallbacks.h"
#include "foundation/text/TextCodec.h"
#include "event/VillageDevelopment.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/GameDataRowServices.h"
#include "gamedata/VillageCore.h"
#include "app/GameTagSources.h"
#include "gamedata/SaveImage.h"
#include "gamedata/progress/VillageProgress.h"
#include "gamedata/records/PartyRecord.h"
#include "gamedata/records/SystemSettings.h"
#include "menu/InfoWindow.h"
#include "menu/MenuListText.h"
#include "menu/NoticeQueue.h"
#include "resource/MessageBank.h"
#include "save/DataInstall.h"
#include "save/SaveDataManager.h"
#include "save/SaveImportSession.h"
#include "village/Lottery.h"
#include "village/StepSequencer.h"
#include "field/CardRequest.h"
#include "field/FieldSpots.h"
#include "minigame/fishing/FishingState.h"
#include "field/FieldCharacterServices.h"
#include "village/VillageVisitors.h"
#include "village/WorkAssigner.h"
#include "gamedata/records/VillageDecorationRecord.h"
#include "fs/DeviceSetup.h"
#include "fs/FileSync.h"
#include "fs/InflatedDataCache.h"
#include "fs/SmallFileCache.h"
#include "graphics/DrawSystem.h"
#include "graphics/FadeSet.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/MaterialManager.h"
#include "graphics/MqbPlayer.h"
#include "graphics/RenderManager.h"
#include "resource/ParamManager.h"
#include "graphics/SceneLightSystem.h"
#include "menu/MenuPad.h"
#include "menu/OverlayManager.h"
#include "minigame/race/RaceCourseFrame.h"
#include "minigame/race/RaceSpawn.h"
#include "minigame/race/RacerHooks.h"
#include "minigame/race/screens/RaceMenuTask.h"
#include "minigame/RaceWaitNotice.h"
#include "multiplayer/AdhocNoticeSequence.h"
#include "menu/UiSystem.h"
#include "multiplayer/NetSession.h"
#include "platform/host/FloatControl.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/Thread.h"
#include "resource/ResourceManagers.h"
#include "screens/front/DataConvertMenu.h"
#include "screens/front/DownloadContentsMenu.h"
#include "screens/front/GalleryMenu.h"
#include "screens/front/InfoDialog.h"
#include "screens/front/MediaInstallScreen.h"
#include "screens/front/MultiplayBackground.h"
#include "screens/front/QuestMenuTask.h"
#include "screens/front/SystemMenuTask.h"
#include "screens/front/TitleMenuTask.h"
#include "screens/save/SaveTask.h"
#include "screens/village/ItemTradeScreen.h"
#include "screens/village/MultiplayDetailsScreen.h"
#include "screens/village/MultiplayExchangeScreen.h"
#include "screens/village/MultiplayMenuScreen.h"
#include "screens/village/MultiplayStatusScreen.h"
#include "screens/village/VillageMenuTask.h"
#include "sfx/SfxServices.h"
#include "sound/GameSound.h"
#include "village/HoldMask.h"
#include "village/ResidentActivityList.h"
#include "village/VillageClock.h"
#include "world/CameraManager.h"
#include "world/GameCamera.h"
#include "world/ObjectManager.h"
#include "world/Stage.h"
#include "world/WorldServices.h"

#include <string>

CGameApp g_gameApp;

namespace {

// The last time the keep-alive ran a reduced frame.
uint64_t s_lastKeepAliveMicros = 0;

// Does nothing on purpose: it gives the exit listener registered in GameAppInitialize a function
// to call.
void IgnoreExit(int32_t, uint32_t, void*) {}

// The fade set's hold on the pad.
CPadInputBlock& FadePadBlock()
{
    // A local static is built on first use, and both hooks below reach the same block, so a
    // release undoes the hold that the take made.
    static CPadInputBlock block;
    return block;
}
void TakeFadePad() { FadePadBlock().Block(); }
void ReleaseFadePad() { FadePadBlock().Unblock(); }

void RegisterMaterialParamNames()
{
    CMaterialManager* manager = GetMaterialManager();
    // The map is needed only during this call: it gives each built-in parameter name its index in
    // kMaterialParamNames, lets the manager register its kinds through it, and is deleted at the
    // end.
    CMaterialParamNameMap* names = NewInHeap<CMaterialParamNameMap>(kHeapGameResource);
    if (manager != nullptr && names != nullptr) {
        for (int32_t i = 0; i < kMaterialParamCount; ++i)
            names->Insert(kMaterialParamNames[i], i);
        manager->RegisterBuiltinKinds(*names);
    }
    DeleteInHeap(names);
}

// Null means that GameAppInitialize starts with the normal boot sequence.
FirstTaskFactory s_firstTaskFactory = nullptr;

// Light and fog rows of the scene lights, from parameter tables 0 and 1.
SceneLightRow FindSceneLightRow(int32_t table, int32_t id)
{
    CParamManager* params = GetParamManager();
    // A negative id stands for no row and must be stopped here, since the cast to unsigned below
    // would turn -1 into 4294967295.
    if (params == nullptr || id < 0)
        return {};
    CParamRowView row = params->GetRowView(table, uint32_t(id));
    return {row.data, row.size};
}

// What the effects see of the world: the quest field's stage and its camera
// control's view, and the active camera's kind.
class CGameSfxServices final : public CSfxServices
{
public:
    bool HasStage() const override { return CStage::Get() != nullptr; }
    bool IsInStageView(const Vector4& point) const override
    {
        const CStage* stage = CStage::Get();
        // Without a stage every point counts as in view, so a caller that skips unseen effects
        // skips none outside the quest field.
        return stage == nullptr || stage->GetCameraControl().IsInView(point);
    }
    int32_t GetActiveCameraKind() const override
    {
        const CGameCamera* camera = g_cameraManager != nullptr ? g_cameraManager->GetActiveCamera() : nullptr;
        // -1 covers both a missing camera manager and a manager with no active camera.
        return camera != nullptr ? camera->GetKind() : -1;
    }
};

const CGameSfxServices s_sfxServices;

// The game data's records reach the file device and the scene kind through
// these.
const SystemSettingsHooks kSettingsHooks{
    [](bool on) { return SetInstalledEnabled(on); },
    [] { return IsInstalledInUse(); },
};

// The data install's own yes/no window and its closing notice; it lives
// below the menus and reaches them through its hooks.
CInfoWindow s_installQuestion;
// Holds the closing notice between the hook that posts it and the hook that is polled for its
// answer.
CNoticeHandle s_installNotice;

// The hooks are matched to the members of Hooks by position alone, so a new one has to be added at
// the same place here as in that type. Two neighbours with the same signature could be swapped
// without an error from the compiler.
const CDataInstallScreen::Hooks kDataInstallHooks{
    [](int32_t index) { return UiValueGet(index); },
    [](int32_t index, int32_t value) { UiValueSet(index, value); },
    [](int32_t messageId) {
        const int32_t slot = CDataInstallScreen::kDialogSlot;
        // All three texts come from the dialog's own message slot: the question itself and the
        // fixed messages 100 and 101.
        InfoWindowOpen(s_installQuestion, MenuMessage(slot, messageId), MenuMessage(slot, 100), MenuMessage(slot, 101),
                       1);
    },
    [] { return InfoWindowUpdate(s_installQuestion); },
    [] { InfoWindowClose(s_installQuestion); },
    [](int32_t messageId) {
        // The handle is reused for each notice, so the earlier one is let go before the new one is
        // posted into it.
        s_installNotice.Release();
        NoticeQueuePost(g_noticeQueue, s_installNotice, messageId, CDataInstallScreen::kDialogSlot, 1, 2, 0, 1);
    },
    [] {
        // Only a live notice that is not yet answered holds the install back. With no notice
        // posted the answer is true at once, so polling cannot wait on something that is not
        // there.
        if (s_installNotice.IsValid() && s_installNotice.IsAnswered() != 1)
            return false;
        s_installNotice.Release();
        return true;
    },
    [](bool on) {
        CGameData* data = GetGameData();
        // With game data the choice goes through the system settings, whose own hook leads to
        // SetInstalledEnabled. Before game data exists the device is switched directly.
        return data != nullptr ? data->GetSystemSettings().SetUseInstalledData(on) : SetInstalledEnabled(on);
    },
};

// Serves as the lottery's scene hook, which may be asked before the scene kind is created or after
// it is destroyed; kNone answers then.
int32_t CurrentSceneKind() { return g_sceneKind != nullptr ? g_sceneKind->GetKind() : CSceneKind::kNone; }

// The save list's title: the game and the day the save was made on.
std::string SaveTitle()
{
    const CGameData* data = GetGameData();
    const CVillageProgress* progress = data != nullptr ? data->GetVillageProgress() : nullptr;
    // Without progress there is no day to name, so the title is the game's name alone. On day 12
    // it becomes "Lumitara  Day 12", with two spaces.
    if (progress == nullptr)
        return "Lumitara";
    return "Lumitara  Day " + std::to_string(progress->GetDayCounter());
}

// The costume notice's two counters: development record 220's, both at 1 or
// more in the current village.
bool CostumeNoticeCountersReady()
{
    // The village is tested first because both counters are read through a reference to it.
    const CVillageData* village = GameDataVillage();
    return village != nullptr && GetDevelopmentCounter(*village, 220, DevelopmentCounter::kA) >= 1 &&
           GetDevelopmentCounter(*village, 220, DevelopmentCounter::kB) >= 1;
}

// The game data's hooks: its records, the save manager, the save import,
// the work assignment of a new game's roster, the typed rows and the message
// tags.
void InstallGameDataHooks()
{
    // These hooks are in place before GameAppInitialize creates the message bank and the notice
    // queue's users, so the lambdas below fetch their target on each call and drop the request
    // when it is null.
    InstallWorkAssignmentHook();
    InstallVisitorTalkRules();
    InstallCardRequests();
    SetSystemSettingsHooks(&kSettingsHooks);
    SetLotterySceneKindHook(CurrentSceneKind);
    CVillageCore::SetPlayerActCheck(&GamePlayerCanAct);
    CSaveDataManager::Hooks saveHooks;
    saveHooks.postNotice = [](int32_t slot, int32_t messageId) {
        if (g_noticeQueue != nullptr)
            g_noticeQueue->PostAndForget(messageId, slot, 1, 2, 0, 0);
    };
    saveHooks.saveTitle = SaveTitle;
    saveHooks.acceptImage = SaveImageCheckHead;
    CSaveDataManager::SetHooks(saveHooks);
    CDataInstallScreen::SetHooks(kDataInstallHooks);
    ImportHooks importHooks;
    importHooks.loadMessageFile = [](int32_t slot, const char* path) {
        // The message file is loaded into the game-resource heap, in the slot the import names;
        // the matching unload hook has to be called with the same slot.
        if (CMessageBank* bank = GetMessageBank())
            bank->Load(GetHeap(kHeapGameResource), slot, path, false, false);
    };
    importHooks.unloadMessageFile = [](int32_t slot) {
        if (CMessageBank* bank = GetMessageBank())
            bank->Unload(slot);
    };
    importHooks.localPlayer = GameDataPlayerIndex;
    SetImportHooks(importHooks);
    InstallGameDataRowServices();
    InstallVillageGrowthFraction();
    // The characters' emotion pick over the game data's answers.
    InstallEmotionVariantPick();
    InstallGameTagSources();
    PartyReturnHooks returnHooks;
    // Both return hooks only leave a number with the village step sequencer, a quest id or a
    // course as the notice index. Without a sequencer the number is lost.
    returnHooks.questDone = [](int32_t questId) {
        if (g_villageStepSequencer != nullptr)
            g_villageStepSequencer->SetQuestId(questId);
    };
    returnHooks.courseOpened = [](int32_t course) {
        if (g_villageStepSequencer != nullptr)
            g_villageStepSequencer->SetNoticeIndex(course);
    };
    SetPartyReturnHooks(returnHooks);
    // The companions' choice by the party's stock counts what the bag carries.
    SetAiStockCounter(&CountPartyBagItem);
    presence::SetNoticeCountersTest(&CostumeNoticeCountersReady);
}

// A facility counter chosen on a fishing map starts the cast there.
void StartFishingAtCounter(int32_t counter, const float position[3], const float rotation[3])
{
    // Outside a fishing map there is no fishing state, and choosing a counter does nothing here.
    if (g_fishingState != nullptr)
        g_fishingState->SetSpot(counter, position, rotation);
}

// What the world asks of the scene kind, the village clock and the race.
void InstallWorldServices()
{
    // Starts from the services already set and replaces only the members named below, so members
    // filled elsewhere keep their values. Starting from an empty struct would erase them.
    WorldServices world = GetWorldServices();
    world.sceneSeRange = [](bool useDefault) {
        // With no scene kind a fixed range of 1000 units is used, whichever range was asked for.
        if (g_sceneKind == nullptr)
            return 1000.0f;
        return useDefault ? g_sceneKind->GetDefaultRange() : g_sceneKind->GetRange();
    };
    // Map parts fade out with the village's dusk.
    world.duskFraction = &DuskFraction;
    world.holdMask = GetSeHoldMask;
    world.isPhase1 = IsPhase1;
    world.localRacerPosition = LocalRacerPosition;
    SetWorldServices(world);
}

// What the characters' library and the world below it reach of the pieces
// above: the field's talk, camera regions and interaction, and the collection
// spots' behaviours.
void InstallCharacterHooks()
{
    SetCharacterFieldServices(&GetFieldCharacterServices());
    SetCollectBehaviourMaker(&GetCollectPointMaker());
}

// The integer is ignored; it is there so that screens without an argument fit the same maker
// signature as those built by MakeScreenWith.
template <typename Screen>
CSequence* MakeScreen(int32_t)
{
    return NewInHeap<Screen>(kHeapGameResource);
}

// Passes the opener's integer to the screen's constructor, so Screen must have one that takes an
// int32_t.
template <typename Screen>
CSequence* MakeScreenWith(int32_t argument)
{
    return NewInHeap<Screen>(kHeapGameResource, argument);
}

// Creates the task in the game-resource heap and adds it to the task manager. The caller keeps the
// returned pointer as well, because GameAppFinalize deletes the task through it.
template <typename T>
CSequence* AddNewTask()
{
    CSequence* task = NewInHeap<T>(kHeapGameResource);
    if (g_taskManager != nullptr)
        g_taskManager->Add(task);
    return task;
}

}  // namespace

// Has an effect only when called before GameAppInitialize, which reads the factory once. The task
// it returns is later freed with DeleteInHeap, so it has to be made with NewInHeap.
void SetFirstTaskFactory(FirstTaskFactory factory) { s_firstTaskFactory = factory; }

// The frame functions ask this only while the app's power gate is not zero. In any state other
// than these three the tasks and menus then stand still, while files, sound and callbacks are
// still served.
bool IsUpdateAllowedByPowerState()
{
    const int32_t state = GetSystemCallbacks().GetPowerState();
    return state == kPowerStateNormal || state == kPowerStateStandby || state == kPowerStateSuspending;
}

void InstallFadePadHooks() { SetFadePadHooks(FadePadHooks{TakeFadePad, ReleaseFadePad}); }

void InstallOverlayScreens()
{
    // A screen's place in this table is its overlay slot: CSystemMenuTask is slot 0 and
    // CRaceMenuTask slot 3. Reordering the lines would open the wrong screen, and an entry left
    // out would shift those after it and leave the last slot with a null maker.
    constexpr OverlayScreenMaker kMakers[COverlayManager::kSlotCount] = {
        &MakeScreen<CSystemMenuTask>,
        &MakeScreen<CVillageMenuTask>,
        &MakeScreen<CQuestMenuTask>,
        &MakeScreen<CRaceMenuTask>,
        &MakeScreen<CTitleMenuTask>,
        &MakeScreen<CMultiplayOverlay>,
        &MakeScreen<CMultiplayMenuOverlay>,
        &MakeScreenWith<CMultiplayPartyOverlay>,
        &MakeScreen<CMultiplaySessionOverlay>,
        &MakeScreen<CInfoDialog>,
        &MakeScreen<CMultiplayerBackground>,
        &MakeScreen<CDownloadContentsMenu>,
        &MakeScreen<CGalleryMenu>,
        &MakeScreenWith<CItemTradeOverlay>,
        &MakeScreen<CAdhocNoticeSequence>,
        &MakeScreen<CMediaInstallScreen>,
        &MakeSaveTask,
        &MakeScreen<CRaceWaitNotice>,
    };
    for (int32_t slot = 0; slot < COverlayManager::kSlotCount; ++slot)
        COverlayManager::SetScreenMaker(slot, kMakers[slot]);
}

static void ReadFieldPad(CFieldPadState* out)
{
    const CPadFocus& pad = GetPadFocus();
    // Everything is read from the field layer, not from the raw pad, so input that the layer holds
    // back is held back from the field as well.
    out->held = pad.GetHeld(CPadFocus::kFieldLayer);
    out->pressed = pad.GetPressed(CPadFocus::kFieldLayer);
    out->analogX = pad.GetAnalogX(CPadFocus::kFieldLayer);
    out->analogY = pad.GetAnalogY(CPadFocus::kFieldLayer);
    out->fieldLayerEnabled = pad.IsFieldLayerEnabled();
}

void InstallMenuPadHooks()
{
    menupad::SetRepeatReader([] { return GetPadFocus().GetRepeat(CPadFocus::kWindowLayer); });
    menupad::LayerHooks hooks;
    hooks.repeat = [](int32_t layer) { return GetPadFocus().GetRepeat(layer); };
    hooks.pressed = [](int32_t layer) { return GetPadFocus().GetPressed(layer); };
    hooks.enable = [](int32_t layer) { GetPadFocus().EnableLayer(layer); };
    hooks.disable = [](int32_t layer) { GetPadFocus().DisableLayer(layer); };
    // Only the window and message layers can be reported as set. Window layer asks its own test,
    // message layer the other, and any other layer number falls through to false.
    hooks.isLayerSet = [](int32_t layer) {
        return layer == CPadFocus::kWindowLayer
                   ? GetPadFocus().IsWindowLayerSet()
                   : layer == CPadFocus::kMessageLayer && GetPadFocus().IsMessageLayerSet();
    };
    hooks.isFieldLayerEnabled = [] { return GetPadFocus().IsFieldLayerEnabled(); };
    // Input is free only when nobody suspends the pad and no wait frames are left; either one
    // alone blocks it.
    hooks.isInputFree = [] { return GetPadFocus().GetSuspendCount() == 0 && GetPadFocus().GetWaitFrames() == 0; };
    menupad::SetLayerHooks(hooks);
}

// Fills the hooks through which lower libraries reach the game. It only registers functions and
// service objects, which lets it run before the caches, the UI and the managers are created.
void InstallGameServices()
{
    SetLoadingModeHooks(&LoadingKeepAlive, &SetDrawSystemLoadingPacing);
    InstallMenuPadHooks();
    SetTalkWorld(&GetGameTalkWorld());
    SetCatCharacterLink(&GetGameCatCharacterLink());
    InstallCharacterHooks();
    SetEventServices(&GetGameEventServices());
    SetCharacterEventServices(&GetGameCharacterEventServices());
    SetDecorationObjectHooks(&ObjectManagerDecorationHooks());
    InstallFadePadHooks();
    SetFieldPadReader(&ReadFieldPad);
    SetCounterActivityHook(&StartFishingAtCounter);
    SetExitTargetCheck(&ExitTargetOnDisc);
    InstallGameDataHooks();
    InstallExtraVillageEventTest();
    CTitleLoadMenu::SetServices({&LoadMenuBgm, &StopMenuBgm, &MakeDataConvertMenu});
    InstallOverlayScreens();
    SetSceneLightRowSource(&FindSceneLightRow);
    SetSfxServices(&s_sfxServices);
    InstallAttachmentModels();
    InstallRacers(true);
    InstallRaceCourseFrame();
    InstallWorldServices();
    SetSceneServices(GetGameSceneServices());
}

uint16_t SetTextReplacementChar(uint16_t code) { return SetSjisReplacementChar(code); }

void CGameApp::AddPowerListeners()
{
    // Either field being set means the listeners were added before, so a repeated call registers
    // nothing twice.
    if (m_suspendListener != nullptr || m_resumeListener != nullptr)
        return;
    m_suspendListener =
        NewInHeap<PowerListener>(kHeapSystem, kListenerSuspend, uint8_t(200), this, &CGameApp::OnSuspend);
    m_resumeListener = NewInHeap<PowerListener>(kHeapSystem, kListenerResumeComplete, uint8_t(200), this,
                                                &CGameApp::OnResumeCompleted);
    // The registry frees an item it refuses; a null one is refused as such.
    GetSystemCallbacks().AddPowerListener(m_suspendListener);
    GetSystemCallbacks().AddPowerListener(m_resumeListener);
}

void CGameApp::RemovePowerListeners()
{
    // Walks over the addresses of the two members, not copies of their values, so that each member
    // itself is cleared.
    for (PowerListener** field : {&m_suspendListener, &m_resumeListener}) {
        if (*field == nullptr)
            continue;
        // The registry hands a removed listener back, and with it the duty to delete it. When it
        // returns null there is nothing here to free, and the field is cleared all the same.
        if (CSystemListener* back = GetSystemCallbacks().RemovePowerListener(*field))
            DeleteInHeap(back);
        *field = nullptr;
    }
}

void CGameApp::OnSuspend(int32_t, uint32_t, void*)
{
    // A suspend can arrive while no file cache exists, hence the test.
    if (CFileCache* cache = GetFileCache())
        cache->Freeze();
}

// Listens for the completed resume and not its beginning, so the cache stays frozen from the
// suspend until the system is fully back.
void CGameApp::OnResumeCompleted(int32_t, uint32_t, void*)
{
    if (CFileCache* cache = GetFileCache())
        cache->Thaw();
}

// Order matters throughout: the heaps come before the first NewInHeap, the devices before the file
// cache, and the task manager before any task is added. A new step belongs after all that it uses,
// and GameAppFinalize needs its counterpart.
void GameAppInitialize(CGameApp& app)
{
    GetSystemCallbacks().Install(false);
    SetSystemLanguage(0, 0);
    SetTextReplacementChar('?');
    g_graphicsSystem.Configure();
    CreateHeapManager();
    SetupHeaps();

    GetSystemCallbacks().AddExitListener(
        NewInHeap<CSystemFunctionListener>(kHeapSystem, kListenerExit, uint8_t(50), &IgnoreExit));

    MountDevices(GetDeviceSetup());
    // Before anything that may ask for a hook, the first blocking load's
    // keep-alive included.
    InstallGameServices();
    CreateFileCache();
    CreateResourceCache();

    // On the PSP a thread may run vector-unit instructions only with this attribute, so the main
    // thread gets it before the graphics system and the evaluator start.
    plat::ChangeCurrentThreadAttr(0, plat::kThreadAttrVfpu);
    plat::MaskFloatExceptions();
    GetPadFocus().Init();
    g_graphicsSystem.Initialize();
    MqbEvaluatorInit();

    CUiSystem::Create();
    CUiSystem::CreateMenuSystems();
    UiFlagSet(0, 1);
    UiFlagSet(17, 1);

    CreateMaterialManager(kHeapGameResource);
    CreateResourceManagers();

    CGameSound::Init();
    CGameSound::SetMasterVolume(CGameSound::kFullScale);
    CGameSound::PostInit();

    CTaskManager::Create();
    if (s_firstTaskFactory != nullptr) {
        // The factory's task takes the boot sequence's place and field, so shutdown treats it the
        // same way. A null result is allowed and adds no task.
        app.m_bootSequence = s_firstTaskFactory();
        if (g_taskManager != nullptr && app.m_bootSequence != nullptr)
            g_taskManager->Add(app.m_bootSequence);
    } else {
        app.m_bootSequence = AddNewTask<CBootSequence>();
    }
    app.m_systemTask = AddNewTask<CSystemTask>();

    // The tasks above have been constructed and added but not yet updated: their constructors run
    // before the scene kind and the network session exist and cannot count on either.
    CSceneKind::Create();
    if (g_sceneKind != nullptr)
        g_sceneKind->Init();

    RegisterMaterialParamNames();
    NetSessionCreate();
    CreateResidentActivityList();
    // Added last here and removed first in GameAppFinalize, so a suspend freezes the cache only
    // while the app is fully built.
    app.AddPowerListeners();
}

// Runs one full frame. The pad is read first so that the tasks see this frame's input, then come
// update, drawing, files, sound and callbacks. The result is true on every path.
bool GameAppUpdate(CGameApp& app)
{
    GetPadFocus().Update();
    if (g_taskManager != nullptr && (app.m_powerGate == 0 || IsUpdateAllowedByPowerState()))
        g_taskManager->Update(kFrameStep);

    // While a load is marked in the device setup no picture is drawn, but the tasks above and the
    // file service below still run, which lets the load move on.
    if (GetDeviceSetup().loading == 0) {
        g_graphicsSystem.PreFrame();
        g_graphicsSystem.BeginFrame(1);
        if (g_taskManager != nullptr)
            g_taskManager->Draw();
        g_graphicsSystem.EndFrame(0);
    }

    ServiceFiles();
    CGameSound::Update();
    PollFrameCallbacks();
    // Cameras marked for deletion go last, when this frame's update and drawing no longer need
    // them.
    if (g_cameraManager != nullptr)
        g_cameraManager->FlushDeletedCameras();
    return true;
}

// The reduced frame of a blocking load. It leaves the task manager alone, so a load begun inside a
// task's update does not enter that update again; only the network session, pad, UI, files and
// sound advance, by the fast step.
bool GameAppUpdateFast(CGameApp& app)
{
    // Without these calls a long load would leave the ad hoc session without updates until the
    // next full frame.
    if (NetIsAdhocMode()) {
        g_netSession->Update(kFastFrameStep);
        g_netSession->PostUpdate(kFastFrameStep);
    }
    GetPadFocus().Update();
    if (g_uiSystem != nullptr && (app.m_powerGate == 0 || IsUpdateAllowedByPowerState()))
        g_uiSystem->Update(kFastFrameStep);

    ServiceFiles();
    CGameSound::Update();
    PollFrameCallbacks();

    g_graphicsSystem.PreFrame();
    g_graphicsSystem.BeginFrame(1);
    // Only the UI is submitted, so the scene's tasks draw nothing in these frames.
    if (g_uiSystem != nullptr)
        g_uiSystem->Submit();
    g_graphicsSystem.EndFrame(0);
    return true;
}

void LoadingKeepAlive()
{
    const uint64_t now = plat::GetSystemTimeWide();
    // Loads may call this as often as they like; calls inside the interval return at once. The
    // stored time starts at 0, so the first call normally runs a frame.
    if (now - s_lastKeepAliveMicros < kKeepAliveIntervalMicros)
        return;
    GameAppUpdateFast(g_gameApp);
    // Stores the time taken before the frame, so intervals count from start to start and the
    // frame's own length is not added to them.
    s_lastKeepAliveMicros = now;
}

// Takes the app down: listeners first so that no power event reaches a half-destroyed app, then
// UI, session, scene kind, tasks, sound, graphics and caches.
void GameAppFinalize(CGameApp& app)
{
    app.RemovePowerListeners();
    DestroyResidentActivityList();
    CUiSystem::DestroyMenuSystems();
    CUiSystem::Destroy();
    NetSessionDestroy();
    if (g_sceneKind != nullptr)
        g_sceneKind->Shutdown();
    CSceneKind::Destroy();

    DeleteInHeap(app.m_bootSequence);
    // Cleared after the delete so that the app keeps no pointer to a freed task.
    app.m_bootSequence = nullptr;
    DeleteInHeap(app.m_systemTask);
    app.m_systemTask = nullptr;
    CTaskManager::Destroy();

    CGameSound::PreShutdown();
    CGameSound::Shutdown();
    DestroyResourceManagers();
    DestroyMaterialManager();
    g_graphicsSystem.Finalize();
    // Finalize keeps the render manager; the graphics context's last step drops it.
    DestroyRenderManager();
    DestroyResourceCache();
    DestroyFileCache();

    // The devices, the cipher and the staging buffers came from the system heap, so they are given
    // back before ShutdownHeaps, which has to stay the last step.
    UnmountDevices(GetDeviceSetup());
    GetSystemCallbacks().Shutdown();
    ShutdownHeaps();
}
