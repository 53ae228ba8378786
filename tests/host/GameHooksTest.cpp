// The game in process on the sample disc (each run is a death test: the game
// ends its own process): what it installs into the lower libraries, and the
// village behaviours that only those installations give.

#include "InProcessGame.h"

#include "app/GameCharacterEventServices.h"
#include "app/GameApp.h"
#include "app/GameCatCharacterLink.h"
#include "app/GameEventServices.h"
#include "app/GameSceneServices.h"
#include "app/GameTalkWorld.h"
#include "app/GameVillageServices.h"
#include "app/InGameScene.h"
#include "app/PlayerActCheck.h"
#include "app/SceneKind.h"
#include "app/core/TitleLoadMenu.h"
#include "app/flow/SceneRequests.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActionDispatch.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/actor/KindDataHolder.h"
#include "chr/CharacterFieldServices.h"
#include "chr/items/CollectBehaviours.h"
#include "chr/kinds/CharacterController.h"
#include "chr/kinds/RacerServices.h"
#include "chr/kinds/VillagePresence.h"
#include "chr/manager/CharacterEventServices.h"
#include "chr/manager/CharacterManager.h"
#include "field/TalkManager.h"
#include "field/TalkWorld.h"
#include "gamedata/cats/CatRecord.h"
#include "event/EventCommands.h"
#include "event/EventFile.h"
#include "event/EventPlayer.h"
#include "event/EventRegistry.h"
#include "event/EventServices.h"
#include "event/QuestGauge.h"
#include "field/FieldCharacterServices.h"
#include "field/FieldInteraction.h"
#include "field/FieldSpots.h"
#include "field/FieldTargetState.h"
#include "field/VillageNewsPresenter.h"
#include "fs/FileSync.h"
#include "gamedata/GameData.h"
#include "gamedata/GameDataRowServices.h"
#include "app/GameTagSources.h"
#include "gamedata/VillageData.h"
#include "village/rules/SharedRules.h"
#include "gamedata/cats/CatCharacterLink.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/PartyRecord.h"
#include "gamedata/records/SystemSettings.h"
#include "gamedata/records/TradeRecord.h"
#include "gamedata/records/TripleSlotRecord.h"
#include "gamedata/records/VillageCardSet5.h"
#include "gamedata/records/VillageDecorationRecord.h"
#include "ai/AiCharacters.h"
#include "ai/AiLogic.h"
#include "resource/CharacterRow.h"
#include "graphics/FadeSet.h"
#include "graphics/ModelAttachment.h"
#include "graphics/ModelEntrySource.h"
#include "graphics/ModelResource.h"
#include "graphics/SceneLightSystem.h"
#include "menu/LayoutModelControl.h"
#include "menu/MenuGalleryGrid.h"
#include "menu/MenuPad.h"
#include "menu/NoticeQueue.h"
#include "menu/OverlayManager.h"
#include "menu/UiSystem.h"
#include "minigame/race/RaceCourseFrame.h"
#include "minigame/race/RaceCourseHooks.h"
#include "minigame/race/RaceSpawn.h"
#include "minigame/race/RacerActionKinds.h"
#include "minigame/race/RacerHooks.h"
#include "minigame/race/RacerKinds.h"
#include "resource/MessageBank.h"
#include "resource/MessageTagSources.h"
#include "save/DataInstall.h"
#include "save/SaveDataManager.h"
#include "save/SaveImportSession.h"
#include "screens/save/SaveTask.h"
#include "sfx/SfxServices.h"
#include "village/HoldMask.h"
#include "village/Lottery.h"
#include "village/VillageClock.h"
#include "village/VillageServices.h"
#include "world/CameraManager.h"
#include "world/GameCamera.h"
#include "world/ObjectManager.h"
#include "world/RouteGraph.h"
#include "world/SceneServices.h"
#include "world/WorldServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

// Waits for the village: true from the first frame its map area plays.
bool InTheVillage()
{
    const CMapAreaScene* map = RunningMapArea();
    return map != nullptr && map->Step() == kMapAreaPlayStep;
}

template <typename Hooks>
bool AllSet(const Hooks&, std::initializer_list<bool> fields)
{
    for (const bool set : fields)
        if (!set)
            return false;
    return true;
}

// Every hook a lower library declares with a harmless default, as the game
// holds it once the village plays: what InstallGameServices installs at
// start-up, and what the game master, the UI system and the resource
// managers install for as long as they run. Left out, with the reason:
// - the network party query of shared play: shared play never starts on
//   this host;
// - the sibling-save readers and contents: the game reads neither sibling
//   product's save on this host;
// - the movie decoder: no movie decodes on this host;
// - the characters' views for the quest gauge, the hit areas and the
//   collision world, which the character manager installs while it runs:
//   not checked here;
// - the world services' stage range: its default (the stage's camera
//   control) is the game's own answer;
// - the quest field's AI services, pad reader, quest field, balloons and
//   stage cast: only a quest field installs them (the quest check below);
// - test seams whose default is the game's own answer (memory-stick
//   queries, the system menu's error source, the loading screen's random
//   source, the menu font lookup, the HUD's scene reader, the gauges' target
//   reader, the fish objects, the stage's spot lookup, the save run, the AI
//   command lookups, the music list, the character manager's mode spawns,
//   the race's start boost) and the host's first task factory, frame hook,
//   render observer and root block source.
std::vector<std::string> HooksLeftAtTheirDefault()
{
    const WorldServices& world = GetWorldServices();
    const menupad::LayerHooks& layers = menupad::GetLayerHooks();
    const ModelTextureServices& textures = GetModelTextureServices();
    const KeyedTextureServices& keyed = GetKeyedTextureServices();
    const GameModelServices& models = GetGameModelServices();
    const SystemSettingsHooks* settings = GetSystemSettingsHooks();
    const ImportHooks& import = GetImportHooks();
    const CSaveDataManager::Hooks& save = CSaveDataManager::GetHooks();
    const InGameSceneHooks& scene = GetInGameSceneHooks();
    const PartyReturnHooks& returns = GetPartyReturnHooks();
    const CTitleLoadMenu::Services& titleLoad = CTitleLoadMenu::GetServices();
    const SceneServices& sceneServices = GetSceneServices();
    const GalleryThumbnailHooks& thumbnails = GetGalleryThumbnailHooks();
    const CDataInstallScreen::Hooks& install = CDataInstallScreen::GetHooks();
    bool screens = COverlayManager::GetScreenMaker(16) == &MakeSaveTask;
    for (int32_t slot = 0; slot < COverlayManager::kSlotCount; ++slot)
        screens = screens && COverlayManager::GetScreenMaker(slot) != nullptr;

    const struct
    {
        const char* name;
        bool installed;
    } hooks[] = {
        {"village services", dynamic_cast<CGameVillageServices*>(&GetVillageServices()) != nullptr},
        {"event services", &GetEventServices() == &GetGameEventServices()},
        {"character event services", &GetCharacterEventServices() == &GetGameCharacterEventServices()},
        {"talk world", &GetTalkWorld() == &GetGameTalkWorld()},
        {"cat character link", &GetCatCharacterLink() == &GetGameCatCharacterLink()},
        {"message tag sources", dynamic_cast<const CGameTagSources*>(&GetMessageTagSources()) != nullptr},
        {"parameter row services", dynamic_cast<const CGameDataRowServices*>(&GetParamRowServices()) != nullptr},
        {"character field services",
         dynamic_cast<const CFieldCharacterServices*>(&GetCharacterFieldServices()) != nullptr},
        {"collection spot behaviours", &GetCollectBehaviourMaker() == &GetCollectPointMaker()},
        {"village growth fraction", GetGrowthFractionSource() == &CurrentVillageGrowthFraction},
        {"world dusk fraction", world.duskFraction == &DuskFraction},
        {"world hold mask", world.holdMask == &GetSeHoldMask},
        {"world phase 1", world.isPhase1 == &IsPhase1},
        {"world scene sound range", world.sceneSeRange != nullptr},
        {"decoration objects", GetDecorationObjectHooks() == &ObjectManagerDecorationHooks()},
        {"system settings install switch",
         settings != nullptr &&
             AllSet(*settings, {settings->setInstalledEnabled != nullptr, settings->isInstalledInUse != nullptr})},
        {"data install", AllSet(install, {install.getValue != nullptr, install.setValue != nullptr,
                                          install.openQuestion != nullptr, install.answerQuestion != nullptr,
                                          install.closeQuestion != nullptr, install.postNotice != nullptr,
                                          install.isNoticeDone != nullptr, install.useInstalledData != nullptr})},
        {"field pad reader", GetFieldPadReader() != nullptr},
        {"counter activity (fishing)", GetCounterActivityHook() != nullptr},
        {"exit target check", GetExitTargetCheck() == &ExitTargetOnDisc},
        {"visitor talk rules", CTripleSlotRecord::GetTalkRules() != nullptr},
        {"card request poster", CVillageCardSet5::GetCardRequestPoster() != nullptr},
        {"party return", returns.questDone != nullptr && returns.courseOpened != nullptr},
        {"trade departure", GetTradeDepartureHook() != nullptr},
        {"title data conversion",
         AllSet(titleLoad, {titleLoad.startMenuMusic != nullptr, titleLoad.stopMenuMusic != nullptr,
                            titleLoad.makeDataConvertMenu != nullptr})},
        {"lottery scene kind", GetLotterySceneKindHook() != nullptr},
        {"menu repeat reader", menupad::GetRepeatReader() != nullptr},
        {"menu pad layers",
         AllSet(layers, {layers.repeat != nullptr, layers.pressed != nullptr, layers.enable != nullptr,
                         layers.disable != nullptr, layers.isLayerSet != nullptr, layers.isFieldLayerEnabled != nullptr,
                         layers.isInputFree != nullptr})},
        {"fade pad hold", GetFadePadHooks().take != nullptr && GetFadePadHooks().release != nullptr},
        {"model attachments", GetAttachmentFactory() != nullptr},
        {"model textures",
         AllSet(textures, {textures.find != nullptr, textures.release != nullptr, textures.addRef != nullptr})},
        {"keyed textures", AllSet(keyed, {keyed.find != nullptr, keyed.release != nullptr, keyed.addRef != nullptr})},
        {"game models", AllSet(models, {models.findModel != nullptr, models.findWeapon != nullptr,
                                        models.findCoat != nullptr, models.isJobTool != nullptr})},
        {"loading mode", AreLoadingModeHooksSet()},
        {"scene light rows", GetSceneLightRowSource() != nullptr},
        {"effect services", typeid(GetSfxServices()) != typeid(CSfxServices)},
        {"scene services",
         AllSet(sceneServices, {sceneServices.taskList != nullptr, sceneServices.setScenePadLayer != nullptr,
                                sceneServices.scenePadPressed != nullptr, sceneServices.holdVillageClock != nullptr,
                                sceneServices.hidesCastWeapon != nullptr, sceneServices.visitCharacters != nullptr})},
        {"gallery thumbnails", AllSet(thumbnails, {thumbnails.request != nullptr, thumbnails.remove != nullptr,
                                                   thumbnails.isLoaded != nullptr, thumbnails.getTexture != nullptr})},
        {"menu model drawer", GetMenuModelDrawer() != nullptr},
        {"work assignment", CCatRoster::GetAssignHook() != nullptr},
        {"save import", AllSet(import, {import.loadMessageFile != nullptr, import.unloadMessageFile != nullptr,
                                        import.localPlayer != nullptr})},
        {"save data manager",
         AllSet(save, {save.postNotice != nullptr, save.saveTitle != nullptr, save.acceptImage != nullptr})},
        {"overlay screens (slot 16 the save task)", screens},
        {"day end request", CFieldInteraction::GetDayEndRequest() != nullptr},
        {"field target state (the village clock's stop)", CFieldTargetState::Get() != nullptr},
        {"AI characters", GetAiCharacters() != nullptr},
        {"AI party stock counter", GetAiStockCounter() == &CountPartyBagItem},
        {"extra village events", GetExtraVillageEventTest() != nullptr},
        {"player act check", CVillageCore::GetPlayerActCheck() == &GamePlayerCanAct},
        {"racer services", &GetRacerServices() == &GetRaceRacerServices()},
        {"racer controllers", CKindDataHolder::GetControllerMaker(kKindRacer) != nullptr &&
                                  CKindDataHolder::GetControllerMaker(kKindRaceAiRacer) != nullptr &&
                                  CKindDataHolder::GetControllerMaker(kKindRaceRemoteRacer) != nullptr},
        {"racer action kinds", ActionEventTable[racerkinds::kFirstKind].begin != nullptr &&
                                   ActionEventTable[racerkinds::kLastKind].update != nullptr},
        {"race mode spawn", CCharacterManager::GetModeSpawn(kSceneModePigRace) == &SpawnPigRace},
        {"race course frame", GetRaceCourseFrameHooks().create == &CreateRaceCourseFrame},
        {"world local racer", world.localRacerPosition == &LocalRacerPosition},
        {"costume notice counters", presence::GetNoticeCountersTest() != nullptr},
        // The in-game scene runs its own steps: no test maker is left in.
        {"in-game scene's own steps", scene.loadVillageCast == nullptr && scene.releaseVillageCast == nullptr &&
                                          scene.releaseVillageTalkSet == nullptr && scene.loadQuestCast == nullptr &&
                                          scene.releaseQuestCast == nullptr && scene.loadRaceSounds == nullptr &&
                                          scene.releaseRaceSounds == nullptr && scene.makeQuestScene == nullptr &&
                                          scene.makePigRaceScene == nullptr && scene.makeMapAreaScene == nullptr},
    };
    std::vector<std::string> left;
    for (const auto& hook : hooks)
        if (!hook.installed)
            left.push_back(hook.name);
    return left;
}

// What the installed services objects answer in the village, one case each
// where the base's default differs from the real source: an object whose
// class is the game's but lacks an override answers the default here. The
// event services and the parameter rows answer in the checks below, the AI's
// character access and the quest gauge in the quest field's check; the racer
// services answer as no race outside one.
std::string VillageServicesAnswer()
{
    std::string wrong;
    auto expect = [&](bool ok, const std::string& what) {
        if (!ok)
            wrong += (wrong.empty() ? "" : "; ") + what;
    };
    const CCharacterManager* characters = CCharacterManager::Get();
    if (characters == nullptr)
        return "no character manager";
    const CVillageServices& village = GetVillageServices();
    expect(village.HasTalkManager() && g_sceneKind != nullptr && village.GetSceneKind() == g_sceneKind->GetKind() &&
               village.GetSceneKind() != CSceneKind::kNone,
           "the village services see no talk manager or not the map area's scene kind");
    CFieldCharacterView player;
    const CTalkWorld& talk = GetTalkWorld();
    expect(talk.GetCharacterCount() == characters->GetSlotCount() && talk.GetCharacterCount() > 0 &&
               talk.GetLocalPlayer(&player) && player.handle == characters->GetLocalPlayerHandle(),
           "the talk world does not show the character manager's characters and player");
    const CCatCharacterLink& link = GetCatCharacterLink();
    expect(link.HasCharacter(2130) && !link.HasCharacter(9999), "the cat link does not find cat 2130's character");
    const int32_t kept = UiValueGet(54);
    int32_t uiValue = -1;
    UiValueSet(54, kept + 7);
    expect(GetMessageTagSources().GetValue(MessageTagValue::UiValue, 54, uiValue) && uiValue == kept + 7,
           "the message tags read UI value 54 as " + std::to_string(uiValue));
    UiValueSet(54, kept);
    expect(GetCharacterFieldServices().HasTalk(), "the characters see no talk");
    const CSfxServices& effects = GetSfxServices();
    const CGameCamera* camera = g_cameraManager != nullptr ? g_cameraManager->GetActiveCamera() : nullptr;
    expect(!effects.HasStage() && camera != nullptr && effects.GetActiveCameraKind() == camera->GetKind(),
           "the effects see a stage in the village or not the active camera's kind");
    // The day-end event's hold reaches the village's own player.
    CVillageServices& clock = GetVillageServices();
    const CActor* own = characters->Resolve(characters->GetLocalPlayerHandle());
    CCharacterStatus* status = own != nullptr && own->GetRef() != nullptr ? own->GetRef()->GetStatus() : nullptr;
    if (status != nullptr) {
        const uint16_t before = status->flags;
        clock.SetLocalPlayerStatusFlags(0x100);
        expect((status->flags & 0x100) != 0, "the day-end hold does not reach the player");
        status->flags = before;
    } else {
        expect(false, "no status for the local player");
    }
    const CVillageData* home = GetGameData() != nullptr ? GetGameData()->GetCurrentVillage() : nullptr;
    expect(home != nullptr && GetEventServices().GetFeaturedCatId() == home->GetProfileCatId() &&
               home->GetProfileCatId() != 0,
           "the event services give no featured cat");
    return wrong;
}

// Village event condition 20 (group 7) over the news presenter's imported
// arrivals, through the services the game installed.
std::string SecondQueueAnswers()
{
    if (g_villageNewsPresenter == nullptr)
        return "no news presenter";
    CEventConditionTable table;
    FillEventStateConditions(table);
    const EventConditionTest test = table.GetTest(20);
    if (test == nullptr)
        return "no condition 20";
    const EvdArgs none{};
    const int32_t empty = test(nullptr, none, nullptr);
    g_villageNewsPresenter->PushImportedArrival(2130);
    const int32_t queued = test(nullptr, none, nullptr);
    g_villageNewsPresenter->ClearImportedArrivals();
    return empty == 0 && queued == 1
               ? ""
               : "condition 20 answered " + std::to_string(empty) + " then " + std::to_string(queued);
}

// Village event condition 100 (group 1) and the event services behind it: a
// choice selects one of the roster's applicants (cat 2130 made one here), and
// the answer is that cat's character's motion.
std::string ChoiceCatAnswers()
{
    constexpr int32_t kCat = 2130;
    CCatRoster* roster = CurrentCatRoster();
    CCatRecord* cat = roster != nullptr ? roster->FindById(kCat) : nullptr;
    const CCharacterManager* characters = CCharacterManager::Get();
    const int32_t handle = characters != nullptr ? characters->FindHandleByCharacterId(kCat) : -1;
    const CActor* actor = handle >= 0 ? characters->Resolve(static_cast<EntityHandle>(handle)) : nullptr;
    if (cat == nullptr || actor == nullptr || actor->GetRef() == nullptr || g_talkManager == nullptr)
        return "no cat 2130 in the roster and the field, or no talk manager";
    cat->SetState(1);
    roster->ListApplicants();
    int32_t choice = -1;
    for (int32_t i = 0; i < 5 && choice < 0; ++i)
        if (roster->GetApplicantId(i) == kCat)
            choice = i;
    const CEventServices& services = GetEventServices();
    if (choice < 0 || services.GetChoiceCatId(choice) != kCat)
        return "choice cat " + std::to_string(choice) + " is " +
               std::to_string(services.GetChoiceCatId(choice < 0 ? 0 : choice));
    const bool finished = actor->GetRef()->IsMotionFinished();
    if (services.IsCharacterMotionFinished(kCat) != finished || services.IsCharacterMotionFinished(9999))
        return "motion of cat 2130 not its character's, or a missing character's finished";
    CEventConditionTable table;
    FillScenePlaybackConditions(table);
    const EventConditionTest test = table.GetTest(100);
    const EvdArgs none{};
    g_talkManager->SetChoiceResult(choice);
    const int32_t chosen = test != nullptr ? test(nullptr, none, nullptr) : -1;
    g_talkManager->SetChoiceResult(5);
    const int32_t outside = test != nullptr ? test(nullptr, none, nullptr) : -1;
    return chosen == (finished ? 1 : 0) && outside == 0
               ? ""
               : "condition 100 answered " + std::to_string(chosen) + " and " + std::to_string(outside);
}

// The own cat (Character row 0) answers by the name the script typed for it
// ("Tama", kept full-width in Shift-JIS), wherever a screen or a text names it
// by its row.
std::string OwnCatNameAnswers()
{
    const char* name = CCharacterRow(0).GetName();
    return name != nullptr && std::string(name) == "\x82\x73\x82\x81\x82\x8d\x82\x81"
               ? ""
               : std::string("the own cat is not named Tama: ") + (name != nullptr ? name : "no name");
}

void WatchHooks(uint64_t frame)
{
    if (frame > 3000)
        Verdict(false, "the village never played");
    if (!InTheVillage())
        return;
    std::string message;
    for (const std::string& name : HooksLeftAtTheirDefault())
        message += " " + name + ";";
    std::string queue = SecondQueueAnswers();
    const std::string choice = ChoiceCatAnswers();
    queue += queue.empty() || choice.empty() ? choice : "; " + choice;
    const std::string own = OwnCatNameAnswers();
    queue += queue.empty() || own.empty() ? own : "; " + own;
    const std::string answers = VillageServicesAnswer();
    queue += queue.empty() || answers.empty() ? answers : "; " + answers;
    // The map's one area grid is the route graph over its route nodes.
    const bool grid = g_routeGraph != nullptr && g_routeGraph->GetNodeCount() > 0;
    Verdict(message.empty() && queue.empty() && grid,
            (message.empty() ? std::string("every hook installed") : "at their default:" + message) +
                (queue.empty() ? "" : "; " + queue) + (grid ? "" : "; no route graph over the map"));
}

TEST(GameHooksTest, EveryServicesHookHoldsTheGamesImplementationInTheVillage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("title_new_game_script.txt", &WatchHooks), testing::ExitedWithCode(0), "village run ok");
}

// What only a quest field shows of the installed hooks: the AI's character
// access reads and clears a quest cat's hit counters as its mark bytes, the
// AI's stock counter counts the party bag, the characters' event services
// move the quest gauge, and the effects see the stage's camera view (a
// party cat in it, a point far along the stage out of it).
void WatchQuestHooks(uint64_t frame)
{
    if (frame > 300)
        Verdict(false, "no quest field with its party");
    const CCharacterManager* characters = CCharacterManager::Get();
    IAiCharacters* ai = GetAiCharacters();
    CGameData* data = GetGameData();
    if (frame < 100 || characters == nullptr || characters->GetParty().Count() == 0 || ai == nullptr ||
        data == nullptr || g_questGauge == nullptr)
        return;
    CActor* cat = characters->GetParty()[0];
    cat->GetRef()->IncrementCompanionCounter(1);
    const int32_t marked = ai->GetMarkByte(cat, 1);
    ai->ClearMarkByte(cat, 1);
    const int32_t cleared = cat->GetRef()->GetCompanionCounter(1);
    const int32_t buns = int32_t(data->GetPartyRecord().GetBag().CountCarried(CItemId(4801)));
    const int32_t counted = GetAiStockCounter() != nullptr ? GetAiStockCounter()(4801) : -1;
    const int32_t gauge = g_questGauge->GetValue();
    GetCharacterEventServices().SubtractQuestGauge(1, -1);
    const int32_t lowered = g_questGauge->GetValue();
    GetCharacterEventServices().AddQuestGauge(1, -1, false);
    float p[3] = {};
    ai->GetPosition(cat, p);
    const CSfxServices& effects = GetSfxServices();
    const bool seen = effects.HasStage() && effects.IsInStageView(Vector4{p[0], p[1], p[2], 1.0f}) &&
                      !effects.IsInStageView(Vector4{p[0] + 1000.0f, p[1], p[2], 1.0f});
    Verdict(marked == 1 && cleared == 0 && buns > 0 && counted == buns && gauge > 0 && lowered == gauge - 1 &&
                g_questGauge->GetValue() == gauge && seen,
            "mark byte 1 read " + std::to_string(marked) + ", cleared to " + std::to_string(cleared) +
                "; the bag holds " + std::to_string(buns) + " of item 4801, the AI counts " + std::to_string(counted) +
                "; the quest gauge " + std::to_string(gauge) + " lowered to " + std::to_string(lowered) +
                "; the effects " + (seen ? "see" : "do not see") + " the stage's view");
}

TEST(GameHooksTest, TheQuestFieldsHooksHoldTheGamesImplementation)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("quest_companions_script.txt", &WatchQuestHooks, 1001), testing::ExitedWithCode(0),
                "village run ok");
}

// village_select_script.txt presses SELECT at frame 1410, once the village
// plays: the pause notice (message 6031 of the dialog messages) is posted,
// the pause reason holds the sound effects and the day time stands still.
constexpr uint64_t kSelectPressed = 1410;
constexpr int32_t kPauseMessage = 6031;

struct PauseState
{
    int32_t dayTime = -1;
};
PauseState s_pause;

int32_t DayTime()
{
    const CGameData* data = GetGameData();
    const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return village != nullptr ? village->GetProgress().GetDayTime() : -1;
}

bool PauseNoticePending()
{
    if (g_noticeQueue == nullptr)
        return false;
    for (int32_t i = 0; i < CNoticeQueue::kEntryCount; ++i) {
        const NoticeEntry& entry = g_noticeQueue->EntryAt(i);
        if (entry.free == 0 && entry.closed == 0 && entry.messageId == kPauseMessage)
            return true;
    }
    return false;
}

void WatchPause(uint64_t frame)
{
    if (frame == kSelectPressed - 1) {
        if (!InTheVillage())
            Verdict(false, "the village does not play at frame " + std::to_string(frame));
        return;
    }
    if (frame == kSelectPressed + 2) {
        if (!PauseNoticePending() || (GetSeHoldMask() & kHoldPause) == 0)
            Verdict(false, std::string("after SELECT: ") + (PauseNoticePending() ? "" : "no pause notice, ") +
                               "hold mask " + std::to_string(GetSeHoldMask()));
        s_pause.dayTime = DayTime();
        return;
    }
    if (frame == kSelectPressed + 62) {
        const int32_t now = DayTime();
        // The notice has its text on the disc (an absent one is an empty box).
        const char* text = GetMessageBank() != nullptr ? GetMessageBank()->GetMessage(5, 6031) : nullptr;
        Verdict(now == s_pause.dayTime && now >= 0 && PauseNoticePending() && text != nullptr && text[0] != 0,
                "day time " + std::to_string(s_pause.dayTime) + " ms, two seconds later " + std::to_string(now) +
                    " ms, pause text " + (text != nullptr && text[0] != 0 ? "shown" : "missing"));
    }
}

TEST(GameHooksTest, SelectInTheVillagePostsThePauseNoticeAndStopsTheDay)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_select_script.txt", &WatchPause), testing::ExitedWithCode(0), "village run ok");
}

// At frame 1350 the village asks for the save screen as the residents' talk
// menu does (the map area's leave request 1, UI flag 8); circle at 1440 in
// village_save_script.txt picks slot 0 in the save list. The save task saves
// (UI value 98 0) and the map area goes on to its leave question.
constexpr uint64_t kSaveRequested = 1350;
constexpr int8_t kLeaveQuestionStep = 9;

void WatchSave(uint64_t frame)
{
    const CMapAreaScene* map = RunningMapArea();
    if (frame == kSaveRequested) {
        if (!InTheVillage())
            Verdict(false, "the village does not play at frame " + std::to_string(frame));
        g_mapAreaSaveRequest = 1;
        return;
    }
    if (frame < kSaveRequested + 2)
        return;
    if (frame == kSaveRequested + 2 && UiFlagGet(CSaveTask::kFlag) == 0)
        Verdict(false, "the save screen closed at once (UI value 98 " +
                           std::to_string(UiValueGet(CSaveTask::kResultValue)) + ")");
    if (frame > kSaveRequested + 600)
        Verdict(false, "the save screen never finished (UI value 98 " +
                           std::to_string(UiValueGet(CSaveTask::kResultValue)) + ")");
    if (UiFlagGet(CSaveTask::kFlag) != 0 || map == nullptr || map->Step() != kLeaveQuestionStep)
        return;
    const stdfs::path slot = stdfs::current_path() / "ms0" / "PSP" / "SAVEDATA" / "SAVESLOT00" / "SAVE.DAT";
    std::error_code error;
    const uintmax_t size = stdfs::file_size(slot, error);
    const int32_t result = UiValueGet(CSaveTask::kResultValue);
    Verdict(result == 0 && !error && size == 265116,
            "UI value 98 " + std::to_string(result) + ", slot 0 " +
                (error ? std::string("not written") : std::to_string(size) + " bytes"));
}

TEST(GameHooksTest, TheSaveScreenOpenedInTheVillageWritesTheSlot)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunGame("village_save_script.txt", &WatchSave), testing::ExitedWithCode(0), "village run ok");
}

}  // namespace
