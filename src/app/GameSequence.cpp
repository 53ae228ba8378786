/*
 * Drives a game as a table of steps, one day after another: start the day, run its in-game scene,
 * hold a party, feast or dinner if one is due, close the day, offer to save and begin again. Steps
 * hand over through NextStep or by setting m_step, and exchange requests with the scene through
 * g_gameFlowRequests and g_sceneRequests. A dayEndRequest of -1 and a flowRequest of 0 are the
 * idle values; the running steps take others as an end, so they are put back when a scene is set
 * up. StepEndGame and the destructor both take down what the sequence made.
 */
#include "app/GameSequence.h"

#include "app/EveningEvents.h"
#include "app/InGameScene.h"
#include "world/MapEntryPoint.h"
#include "chr/items/CollectPointManager.h"
#include "event/EventPlayer.h"
#include "field/TalkManager.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/items/ItemId.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/PendingEntryRecord.h"
#include "village/CultureRules.h"
#include "village/ShopOffers.h"
#include "village/StepSequencer.h"
#include "field/VillageRequests.h"
#include "village/CastSelection.h"
#include "village/EveningCasts.h"
#include "village/ResidentActivityList.h"
#include "village/rules/MapTables.h"
#include "village/rules/SharedRules.h"
#include "world/SceneHolder.h"
#include "foundation/util/PadFocus.h"
#include "app/TaskManager.h"
#include "app/flow/GameFlowRequests.h"
#include "app/flow/SceneRequests.h"
#include "field/FieldInteraction.h"
#include "field/GameTalkSources.h"
#include "field/VillageNewsPresenter.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveImage.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/progress/VillageProgress.h"
#include "graphics/FadeSet.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"
#include "resource/MessageBank.h"
#include "resource/ParamFileBank.h"
#include "save/PlayerProfile.h"
#include "save/SaveDataManager.h"
#include "screens/front/StaffRollSequence.h"
#include "sound/GameSound.h"
#include "sound/SePlayer.h"
#include "platform/host/CallTrace.h"
#include "village/FacilityShop.h"
#include "village/FacilityStates.h"
#include "village/VillageClock.h"
#include "village/VillageRules.h"
#include "village/VillageVisitors.h"
#include "village/WorkAssigner.h"

#include <algorithm>

namespace {

// The message bank's slot for the questions here. kYes and kNo are message ids in that slot, not
// answers: RunPrompt answers with kFirstChoice or kSecondChoice.
constexpr int32_t kDialogSlot = 5;
constexpr int32_t kYes = 100, kNo = 101;
// The answers of a two-choice question.
constexpr int32_t kPromptOpen = 0, kFirstChoice = 3, kSecondChoice = 4;
// Dinner 5 and party 3 are ids, not places in their lists. FindById turns them into a place, and
// the lists' getters and setters take the place.
constexpr int32_t kForcedDinner = 5;
constexpr int32_t kFirstParty = 3;
// Stamped by StepEndDay when dinner 5 has been held. DaysSince of it tells the ending days apart:
// 0 on the first day after the dinner, 1 on the second. StepAfterStaffRoll takes a value below 0
// as the dinner not held yet.
constexpr int32_t kStoryDinnerStamp = 55;
constexpr int32_t kPartyDinner = 4;
constexpr int32_t kNightlyRest = 15;
constexpr int32_t kMaxFatigue = 99;
constexpr int32_t kPhaseDayOver = 3;
constexpr int32_t kLoadingFlag = 17;
constexpr int32_t kPromptBackgroundFlag = 82;
constexpr int32_t kDayCastSlot0 = 0, kDayCastSlot2 = 2, kEveningCastSlot = 7, kNetworkCastSlot = 8;
// Scene kinds of the cast selection: the day, a dinner or celebration, a
// shared-play day.
constexpr int32_t kDayCastKind = 0, kEveningCastKind = 1, kNetworkDayCastKind = 2;

CGameSaveRun s_builtInSaveRun;
// Not owned. Null selects the built-in run, which saves through the save data manager.
CGameSaveRun* s_saveRun = nullptr;

CGameSaveRun& SaveRun() { return s_saveRun != nullptr ? *s_saveRun : s_builtInSaveRun; }

CVillageProgress* Progress()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetVillageProgress() : nullptr;
}

CVillageData* CurrentVillageData()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

// The daily flag values and the per-map cat counts that cast selection fills
// up to each map's goal.
void ClearDailyCounters()
{
    if (CVillageProgress* progress = Progress())
        progress->GetFlags().ClearDailyValues();
    if (CVillageData* village = CurrentVillageData())
        village->ResetMapVisits();
}

// Each pass of the day change and the day end reports its name, so a test
// can see that they run in their order.
void DayPass(const char* name) { plat::TraceCall(name); }

// Without a day-end event the field interaction asks for the day end itself,
// as the event's script command would.
void RequestDayEndFromField()
{
    // 0 is already a request here, as the idle value is -1. Either field alone is enough for
    // StepRunDay to end the day.
    g_gameFlowRequests.dayEndRequest = 0;
    g_gameFlowRequests.flowRequest = 1;
}

constexpr float kEveningFadeSeconds = 0.5f;
constexpr float kFinalEveningFadeSeconds = 2.0f;
constexpr int32_t kVillageScreensFlag = 1;
constexpr int32_t kPartyMap = 200;
constexpr int32_t kFeastMap = 220;
constexpr int32_t kPartyKey = 36;
// Byte offsets into the rows of the party, feast and celebration tables. Those at 4 and 6 are read
// as signed 16-bit numbers, the final marks at 8 and 10 as single bytes where anything but 0 means
// final.
constexpr uint32_t kEveningSceneOffset = 4;
constexpr uint32_t kFinalPartyOffset = 8;
constexpr uint32_t kFinalFeastOffset = 10;
constexpr uint32_t kCelebrationCastOffset = 4;
constexpr uint32_t kCelebrationEventOffset = 6;
constexpr int32_t kPhaseCelebration = 4;
// The village event player's phases around the day end's forced update.
constexpr int32_t kPhaseDayEndPass = 11, kPhaseAfterDayEndPass = 12;
// The village events that a day loads and its end removes again.
constexpr int32_t kDailyVillageEvents[] = {4600, 4601, 4700, 4800, 4900, 4650, 4750,
                                           4850, 4950, 4660, 4760, 4860, 4960};
// Removed at the end of network days too, unlike the daily groups above.
constexpr int32_t kResidentVillageEvents[] = {2050, 2550, 2560, 2570};
constexpr int32_t kCelebrationGift = 4600;

// party is a place in the evening list, and the id stored there is the row to look up. An empty
// view tests false, and the party steps then go to the end of the game.
CParamRowView PartyRow(int32_t party)
{
    const CGameData* data = GetGameData();
    return data != nullptr ? LookUpRecordRow(kPartyKey, data->GetEveningPartyList().GetId(party)) : CParamRowView{};
}

// The place of the player's own roster record (cat 0); -1 without one.
int32_t OwnPlace()
{
    CVillageData* village = CurrentVillageData();
    const CCatRecord* own = village != nullptr ? village->GetRoster().FindById(0) : nullptr;
    return own != nullptr ? own->GetSpot() : -1;
}

// The night's rest: every used record's fatigue 15 lower, within 0..99.
void RestCats()
{
    CCatRoster* roster = CurrentCatRoster();
    if (roster == nullptr)
        return;
    // Capped at the table's size, so that a larger count cannot lead past the last record.
    const auto used = static_cast<int32_t>(std::min<uint32_t>(roster->GetUsedCount(), CCatRoster::kRecordCount));
    for (int32_t i = 0; i < used; ++i) {
        CCatRecord& cat = *roster->GetByIndex(i);
        // A fatigue of 10 gives 10 - 15 = -5 and is held at 0; one of 99 becomes 84.
        cat.SetFatigue(std::clamp(cat.GetFatigue() - kNightlyRest, 0, kMaxFatigue));
    }
}

// A resumed day opens where the player's own record (cat 0) stands; on the
// first village map the news presenter takes the imported arrivals there.
// A record without a map starts on the news map as a morning would.
void StartResumedDay(bool networkPlay)
{
    const CCatRoster* roster = CurrentCatRoster();
    const CCatRecord* own = roster != nullptr ? roster->FindByIdConst(0) : nullptr;
    const int32_t map = own != nullptr ? own->GetMapId() : -1;
    // A missing record gives -1 here, so it takes the news map just as a record with map 0 does.
    if (map > 0) {
        g_sceneRequests.mapAreaRequest = map;
        g_sceneRequests.mapAreaParameter = own->GetSpot();
    } else {
        g_sceneRequests.mapAreaRequest = CVillageNewsPresenter::kNewsMap;
        g_sceneRequests.mapAreaParameter = CVillageNewsPresenter::kNewsEntry;
    }
    // Tests the map just requested, so the arrivals also start when the fallback chose the news
    // map, provided that is the first map of list 31.
    if (!networkPlay && g_sceneRequests.mapAreaRequest == GetMapIdOfList31(0) && g_villageNewsPresenter != nullptr)
        g_villageNewsPresenter->StartImported();
}

// The evening's roster reset: every used record's Character-row bytes back.
void ResetRosterForEvening(bool)
{
    CVillageData* village = CurrentVillageData();
    if (village == nullptr)
        return;
    CCatRoster& roster = village->GetRoster();
    const int32_t used = static_cast<int32_t>(roster.GetUsedCount());
    for (int32_t i = 0; i < used && i < CCatRoster::kRecordCount; ++i) {
        if (CCatRecord* cat = roster.GetByIndex(i))
            cat->ResetParamBytes();
    }
}

// Slot 7 of the parameter-file bank: the dinner's or the celebration's cast.
void LoadEveningCast(bool celebration, int32_t castFile)
{
    CParamFileBank* bank = GetParamFileBank();
    if (bank == nullptr)
        return;
    char path[128];
    if (celebration)
        FormatCelebrationCastPath(castFile, path, sizeof(path));
    else
        FormatDinnerCastPath(castFile, path, sizeof(path));
    // StepEndDay empties this slot again, and StepCelebrationEnd does so for a celebration, which
    // takes place within the day.
    bank->LoadTable(GetHeap(kHeapGameResource), kEveningCastSlot, path);
}

// The requested spa feast; -1 when none.
int32_t PendingFeast()
{
    const CGameData* data = GetGameData();
    return data != nullptr ? data->GetFeastSpaRecord().FindRequest() : -1;
}

// armed is true in the ending days, where daysSinceDinner picks the pair: 0 loads Cast105 and
// Cast125, 1 loads Cast110 and Cast130. Armed with another value, nothing is loaded. A network day
// uses its one table in slot 8 and ignores the other two arguments.
void LoadDayCasts(bool networkPlay, bool armed, int32_t daysSinceDinner)
{
    CParamFileBank* bank = GetParamFileBank();
    if (bank == nullptr)
        return;
    CHeap* heap = GetHeap(kHeapGameResource);
    if (networkPlay) {
        bank->LoadTable(heap, kNetworkCastSlot, "game:/Param/Cast/Network001.param");
        return;
    }
    if (!armed) {
        bank->LoadTable(heap, kDayCastSlot0, "game:/Param/Cast/Cast100.param");
        bank->LoadTable(heap, kDayCastSlot2, "game:/Param/Cast/Cast120.param");
    } else if (daysSinceDinner == 0) {
        bank->LoadTable(heap, kDayCastSlot0, "game:/Param/Cast/Cast105.param");
        bank->LoadTable(heap, kDayCastSlot2, "game:/Param/Cast/Cast125.param");
    } else if (daysSinceDinner == 1) {
        bank->LoadTable(heap, kDayCastSlot0, "game:/Param/Cast/Cast110.param");
        bank->LoadTable(heap, kDayCastSlot2, "game:/Param/Cast/Cast130.param");
    }
}

// networkPlay must say the same as when the casts were loaded: it decides between slot 8 and slots
// 0 and 2, and the wrong answer would leave the day's tables loaded.
void UnloadDayCasts(bool networkPlay)
{
    CParamFileBank* bank = GetParamFileBank();
    if (bank == nullptr)
        return;
    if (networkPlay) {
        bank->UnloadTable(kNetworkCastSlot);
    } else {
        bank->UnloadTable(kDayCastSlot0);
        bank->UnloadTable(kDayCastSlot2);
    }
}

// The current village's evening byte (its festive layout).
void SetEveningByte(bool on)
{
    CGameData* data = GetGameData();
    if (CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr)
        village->SetFestiveLayout(on);
}

// The evening byte goes up once the evening's scripted scene plays.
void MarkEveningWhileScenePlays()
{
    // A scene that is requested but not yet playing does not count, so the ordinary layout stays
    // until playback begins. StepPartyEnd, StepFeastEnd and StepEndDay take the byte down again.
    const CSceneHolder* holder = GetSceneHolder();
    if (holder != nullptr && holder->IsScenePlaying())
        SetEveningByte(true);
}

// A scene the holder runs now or has still to start; the evening steps
// wait for it to end. The final feast's request waits for its own map to
// allow scenes, many frames after the evening asked for it.
bool IsSceneRunning()
{
    const CSceneHolder* holder = GetSceneHolder();
    return holder != nullptr && (holder->IsScenePlaying() || holder->IsBusy() || holder->GetNextScene() >= 0);
}

}  // namespace

// Without a manager nothing starts, and the queries below then report a finished, failed run, so
// StepSave does not wait for it. The image belongs to the caller, which keeps the buffer until
// IsFinished is true.
void CGameSaveRun::Start(std::span<uint8_t> image)
{
    if (CSaveDataManager* manager = CreateSaveDataManager()) {
        manager->Begin();
        manager->StartListSave(image.data(), uint32_t(image.size()));
    }
}

void CGameSaveRun::Update(float dt)
{
    if (CSaveDataManager* manager = GetSaveDataManager())
        manager->Update(dt);
}

// Without a manager (no room for it) the run has failed.
bool CGameSaveRun::IsFinished() const
{
    const CSaveDataManager* manager = GetSaveDataManager();
    // A finish state alone is not enough while the manager is still busy: FinishSave frees the
    // image buffer as soon as this turns true.
    return manager == nullptr || (manager->GetFinishState() != 0 && !manager->IsBusy());
}

bool CGameSaveRun::IsSuccess() const
{
    const CSaveDataManager* manager = GetSaveDataManager();
    return manager != nullptr && manager->IsSuccess() != 0;
}

int32_t CGameSaveRun::GetResult() const
{
    const CSaveDataManager* manager = GetSaveDataManager();
    return manager != nullptr ? manager->GetResult() : CSaveDataManager::kResultWriteFailed;
}

int32_t CGameSaveRun::GetMessageId() const
{
    const CSaveDataManager* manager = GetSaveDataManager();
    return manager != nullptr ? manager->GetMessageId() : 0;
}

// The result and the message must be read before this call. Once the manager is gone GetResult
// answers kResultWriteFailed and GetMessageId 0, whatever the run did.
void CGameSaveRun::End()
{
    if (CSaveDataManager* manager = GetSaveDataManager())
        manager->End();
    DestroySaveDataManager();
}

// The run stays the caller's and must outlive its use here. StepSave fetches it anew on each pass,
// so a swap in the middle of a save would send the rest of that save to the other run.
void SetGameSaveRun(CGameSaveRun* run) { s_saveRun = run; }

// While one of the three is true the day's end leaves out the single player's part: the cats'
// rest, the party, feast or dinner, the facility upgrade and the offer to save.
bool IsAnyMultiplayerPlay() { return IsSharedPlayActive() || IsNetworkPlayDay() || IsMultiplayerPlayStarted(); }

// The index is the step number, so an entry's place must agree with its kStep constant. The party
// and the feast share the request and close steps, at 12 and 13 and again at 18 and 19. Those
// steps go on with NextStep, so the place they run from decides whether StepPartyEnd or
// StepFeastEnd follows; setting a fixed step in them would break one of the two routes.
const CGameSequence::StepFn CGameSequence::kSteps[kStepCount] = {
    &CGameSequence::StepStartGame,        // 0
    &CGameSequence::StepStartDay,         // 1
    &CGameSequence::StepRunDay,           // 2
    &CGameSequence::StepWaitDayEnd,       // 3
    &CGameSequence::StepAfterDay,         // 4
    &CGameSequence::StepDinner,           // 5
    &CGameSequence::StepDinnerEnd,        // 6
    &CGameSequence::StepDinnerWait,       // 7
    &CGameSequence::StepEndDay,           // 8
    &CGameSequence::StepParty,            // 9
    &CGameSequence::StepPartyScene,       // 10
    &CGameSequence::StepPartyPost,        // 11
    &CGameSequence::StepEveningRequests,  // 12
    &CGameSequence::StepEveningClose,     // 13
    &CGameSequence::StepPartyEnd,         // 14
    &CGameSequence::StepFeast,            // 15
    &CGameSequence::StepFeastScene,       // 16
    &CGameSequence::StepFeastPost,        // 17
    &CGameSequence::StepEveningRequests,  // 18
    &CGameSequence::StepEveningClose,     // 19
    &CGameSequence::StepFeastEnd,         // 20
    &CGameSequence::StepCelebration,      // 21
    &CGameSequence::StepCelebrationRun,   // 22
    &CGameSequence::StepCelebrationFade,  // 23
    &CGameSequence::StepCelebrationEnd,   // 24
    &CGameSequence::StepAfterStaffRoll,   // 25
    &CGameSequence::StepAskSave,          // 26
    &CGameSequence::StepWaitNextDay,      // 27
    &CGameSequence::StepSave,             // 28
    &CGameSequence::StepSaveError,        // 29
    &CGameSequence::StepAskContinue,      // 30
    &CGameSequence::StepConfirmQuit,      // 31
    &CGameSequence::StepWaitFade,         // 32
    &CGameSequence::StepEndGame,          // 33
};
const CGameSequence::DrawFn CGameSequence::kDraws[1] = {&CGameSequence::DrawNothing};

CGameSequence::CGameSequence() : CStepSequence(127, kSteps, kDraws) { UiFlagSet(kLoadingFlag, 1); }

// Also runs after StepEndGame, which leaves the scene, the multiplayer child and the facility
// states null and the ownership flag 0, so none of these is released twice.
CGameSequence::~CGameSequence()
{
    ReleaseFacilityStates();
    DestroyVillageStepSequencer();
    SetTradeDepartureHook(nullptr);
    UninstallServices();
    // FinishSave clears this pointer, so a buffer is still here only when the sequence is deleted
    // in the middle of a save.
    FreeToOwnerHeap(m_saveImage);
    // The end step deletes both; a game master deleted before it ran must not
    // leave them running in the task list.
    DeleteScene();
    if (m_ownsEventPlayer != 0)
        TearDownEventPlayer();
    if (m_multiplayerChild != nullptr) {
        if (g_taskManager != nullptr)
            g_taskManager->RemoveNow(m_multiplayerChild);
        DeleteInHeap(m_multiplayerChild);
    }
}

// Destroys the global states only if they are still the ones this sequence made. If others have
// taken their place, just the own pointer is dropped.
void CGameSequence::ReleaseFacilityStates()
{
    if (m_facilityStates != nullptr && GetFacilityStates() == m_facilityStates)
        DestroyFacilityStates();
    m_facilityStates = nullptr;
}

// The global must not go on pointing at m_services, a member, once the sequence is gone. Services
// that another piece has installed since are left in place.
void CGameSequence::UninstallServices()
{
    if (&GetVillageServices() == &m_services)
        SetVillageServices(nullptr);
}

// The scene leaves the task list before it is deleted, so the list never holds a dead task.
// Without a scene nothing happens, which lets steps call this without asking first.
void CGameSequence::DeleteScene()
{
    if (m_scene == nullptr)
        return;
    if (g_taskManager != nullptr)
        g_taskManager->RemoveNow(m_scene);
    DeleteInHeap(m_scene);
    m_scene = nullptr;
}

namespace {

// The quest to open on, or -1 for none; whether its game has been set up; and whether the first
// day has still to be sent to its field. SetQuestViewStart resets all three, BeginQuestViewGame
// raises the two flags, and TakeQuestViewScene lowers the last.
int32_t s_questView = -1;
bool s_questViewBegun = false;
bool s_questViewScenePending = false;

}  // namespace

void SetQuestViewStart(int32_t questId)
{
    s_questView = questId;
    s_questViewBegun = false;
    s_questViewScenePending = false;
}

// Works once for each SetQuestViewStart. Later calls return false and change nothing, so the data
// cleared below is not wiped again while the viewed game is being played.
bool BeginQuestViewGame()
{
    CGameData* data = GetGameData();
    if (s_questView < 0 || s_questViewBegun || data == nullptr)
        return false;
    // Must come first: the quest id and the party entries are written into the cleared data.
    data->ClearAll();
    data->GetPartyRecord().GetStock().SetQuestId(s_questView);
    // The viewed quest's party: the player in slot 0 at workplace 0 and the
    // disc's two quest companions (Character rows 8200 and 8201) from
    // workplaces 2 and 4, so the party's suggestions come from three jobs.
    CPartyStock& stock = data->GetPartyRecord().GetStock();
    stock.SetPartyEntry(0, PartyEntry{0, 0, 0, 0});
    stock.SetPartyEntry(1, PartyEntry{8200, 0, 0, 2});
    stock.SetPartyEntry(2, PartyEntry{8201, 0, 0, 4});
    s_questViewBegun = true;
    s_questViewScenePending = true;
    return true;
}

namespace {

bool s_titleHeld = false;
bool s_titleHolding = false;

}  // namespace

void SetTitleHold(bool held)
{
    s_titleHeld = held;
    s_titleHolding = false;
}

// Asking has an effect: it turns a hold that was merely set into one that is in force.
// IsTitleHolding therefore becomes true only once the title has really come to this point.
bool TitleHoldsAtStart()
{
    if (s_titleHeld)
        s_titleHolding = true;
    return s_titleHeld;
}

bool IsTitleHolding() { return s_titleHolding; }

// Reads and clears in one go, so only one start of a day is sent to the quest's field.
bool TakeQuestViewScene()
{
    const bool pending = s_questViewScenePending;
    s_questViewScenePending = false;
    return pending;
}

void CGameSequence::StepStartGame(float)
{
    g_adhocAbortFlag = 0;
    g_gameFlowRequests.gameOver = 0;
    g_gameFlowRequests.dinnerForced = 0;
    // Destroying first gives each game a presenter of its own, even when one is left from before.
    CVillageNewsPresenter::Destroy();
    CVillageNewsPresenter::Create();
    CFieldInteraction::SetDayEndRequest(RequestDayEndFromField);
    // The village services live as long as the news presenter they lead to:
    // the day change, between two in-game scenes, announces through them.
    SetVillageServices(&m_services);
    BringUpEventPlayer();
    m_facilityStates = CreateFacilityStates();
    CreateVillageStepSequencer();
    // The hook captures nothing, so it holds no pointer to the sequence. It stays installed
    // between days, until StepEndGame or the destructor takes it out.
    SetTradeDepartureHook([](const CTradeRecord::Row& row) { CreateTradeRequest(row.id); });
    NextStep();
}

// Builds the day in a fixed order: the day change or the resume, the event sets and cast tables,
// one early pass of the events, the cast selection, and last the in-game scene with the map it
// opens on. If the story's dinner is due, all of that is skipped.
void CGameSequence::StepStartDay(float)
{
    const bool networkPlay = IsMultiplayerPlayStarted();
    g_gameFlowRequests.networkPlay = networkPlay ? 1 : 0;
    CGameData* data = GetGameData();
    CVillageProgress* progress = Progress();
    if (data == nullptr || progress == nullptr)
        return;
    CDinnerRecord& dinners = data->GetDinnerRecord();
    const CEveningPartyList& parties = data->GetEveningPartyList();
    const int32_t dinner = dinners.FindById(kForcedDinner);
    const int32_t party = parties.FindById(kFirstParty);
    if (dinner < 0 || party < 0)
        return;
    // StepEndDay sets phase 3, so another phase means a day in progress that is resumed. armed is
    // kept from before SetEndingDaysOver below, so that the last ending day still opens on its own
    // route rather than as an ordinary morning.
    const bool newDay = progress->GetPhase() == kPhaseDayOver;
    const bool armed = progress->IsInEndingDays();
    // With the first party held at least once and dinner 5 not marked, control goes straight to
    // StepAfterDay, which chooses the evening's event. Nothing of the day has been set up yet, so
    // putting the two requests back to idle is enough.
    if (parties.GetTimesHeld(party) > 0 && dinners.GetMarked(dinner) != 1) {
        // The story's fixed dinner, held before anything else of the day.
        ApplyForcedDinner();
        g_gameFlowRequests.dayEndRequest = -1;
        g_gameFlowRequests.flowRequest = 0;
        m_step = kStepAfterDay;
        return;
    }
    // A resumed day must not go through ApplyDayChange, which would assign the work and draw the
    // visitors, offers and casts a second time for the same day.
    if (newDay) {
        ApplyDayChange(networkPlay);
    } else if (CCatRoster* roster = CurrentCatRoster()) {
        DayPass("RefreshVisitorCards");
        RefreshVisitorCards(data->GetVisitorSlots());
        roster->ResumeDay();
    }
    DayPass("ClearQuestDailyCounts");
    progress->GetQuestProgress().ClearDailyCounts();
    if (newDay)
        StartFacilitiesDay(*progress);
    DayPass("RefreshVillageCards");
    RefreshVillageCardsForDay(newDay, networkPlay);
    // A day that ended in a quest field or a race left the village without
    // its event player (the in-game scene takes it down there).
    if (g_villageEventPlayer == nullptr)
        BringUpEventPlayer();
    LoadVillageEvents(newDay, networkPlay);
    const int32_t daysSinceDinner = progress->DaysSince(kStoryDinnerStamp);
    LoadDayCasts(networkPlay, armed, daysSinceDinner);
    // The second ending day is the last: the next one is an ordinary day.
    if (armed && daysSinceDinner == 1)
        progress->SetEndingDaysOver();
    // The day's events run once before the day begins, all but the sets of
    // the cats' pending talks.
    if (g_villageEventPlayer != nullptr) {
        g_villageEventPlayer->SetSkipListedFiles(true);
        g_villageEventPlayer->Update(0.0f);
    }
    if (g_residentActivityList != nullptr)
        SelectCast(*g_residentActivityList, networkPlay ? kNetworkDayCastKind : kDayCastKind);

    m_scene = NewInHeap<CInGameScene>(kHeapGameResource);
    if (g_taskManager != nullptr)
        g_taskManager->Add(m_scene);

    // Three openings: a resumed day at the player's own place, an ordinary new day with the
    // morning, and an ending day with the route for 0 or 1 days since the dinner. A quest view
    // comes after them because it replaces the map they asked for.
    if (!newDay)
        StartResumedDay(networkPlay);
    else if (g_villageNewsPresenter != nullptr && !armed)
        g_villageNewsPresenter->StartMorning();
    else if (g_villageNewsPresenter != nullptr)
        g_villageNewsPresenter->StartDayRoute(daysSinceDinner);
    if (TakeQuestViewScene()) {
        // The day begins in the quest's field; its row names the map.
        g_sceneRequests.mapAreaRequest = SceneRequests::kNone;
        g_sceneRequests.mapAreaParameter = SceneRequests::kNone;
        g_sceneRequests.questFieldRequest = 0;
    }
    // Put back to idle after the events' early pass, so that a request raised during that pass
    // cannot end the day before it has begun.
    g_gameFlowRequests.dayEndRequest = -1;
    g_gameFlowRequests.flowRequest = 0;
    NextStep();
}

// Each pass is named to DayPass just before it runs, so a pass that is moved or added must take
// its name along. Network days leave out the village's own draws and countdowns, such as work,
// visitors, cultures, offers, trade and shops, but still reset the counters, tick the arrivals and
// begin the cats' day.
void CGameSequence::ApplyDayChange(bool networkPlay)
{
    CGameData* data = GetGameData();
    CVillageData* village = CurrentVillageData();
    CVillageProgress* progress = Progress();
    CCatRoster* roster = CurrentCatRoster();
    // A guest's special cats in state 3 keep their marks.
    DayPass("MarkCatsInState3");
    if (data != nullptr)
        data->GetSpecialCatMarks().MarkCatsInState3(NetIsMultiplayerGuest());
    DayPass("ClearMapCounts");
    ClearDailyCounters();
    DayPass("ResetDayTime");
    if (progress != nullptr)
        progress->ResetDayTime();
    if (!networkPlay)
        RecordCustomSlotCount();
    DayPass("TickArrivals");
    if (roster != nullptr)
        roster->TickArrivals();
    if (!networkPlay) {
        DayPass("AssignWork");
        // The constructor does the assigning; the temporary object is not needed afterwards.
        if (roster != nullptr)
            CVillageWorkAssigner(*roster, true);
        DayPass("ResetBarterOffer");
        if (data != nullptr)
            data->GetBarterOffer().ResetForDay();
        DayPass("ChooseVisitors");
        if (data != nullptr)
            ChooseVisitorsForDay(data->GetVisitorSlots());
    }
    DayPass("BeginCatDays");
    if (roster != nullptr)
        roster->BeginDay();
    DayPass("ClearFacilityToday");
    for (int32_t type = 0; village != nullptr && type < CVillageCore::kFacilityTypeCount; ++type)
        village->GetFacility(type)->ClearToday();
    DayPass("ClearProfileDay");
    if (CPlayerProfile* player = GameDataPlayer())
        player->ClearDaily();
    if (!networkPlay) {
        // Cultures keep still through the ending days.
        if (village != nullptr && progress != nullptr && !progress->IsInEndingDays()) {
            DayPass("SpreadCultures");
            SpreadCultures(village->GetCultureRecord());
        }
        DayPass("DrawDailyOffers");
        DrawDailyOffers();
        if (data != nullptr) {
            DayPass("DrawPartyCast");
            DrawPartyCast(data->GetEveningPartyList());
            DayPass("DrawSpaCast");
            DrawSpaCast(data->GetFeastSpaRecord());
        }
        DayPass("RollDailyCondition");
        if (village != nullptr)
            village->GetProfile().RollDailyCondition();
        DayPass("TradeDayUpdate");
        if (village != nullptr)
            village->GetTradeRecord().DayUpdate(GameTradeDraws());
        DayPass("ClearItemCounts");
        if (data != nullptr)
            data->GetItemStorage().ClearTodayCounts();
        DayPass("TickShopCountdowns");
        if (village != nullptr)
            village->GetFacilityShopRecord().TickCountdowns(&FacilityLevelOfType);
    }
    DayPass("MarkResidentStamps");
    if (progress != nullptr)
        progress->MarkResidentMilestone();
    if (data != nullptr) {
        DayPass("CheckMedals");
        CheckMedalResidents(data->GetMedalRecord());
        CheckMedalAlbum(data->GetMedalRecord());
        CheckMedalMoney(data->GetMedalRecord());
    }
    if (!networkPlay) {
        DayPass("UpdateTalkTopics");
        RunDailyTalkUpdate();
    }
    // At every day change: the pickup sequence that owns the holders' day
    // lives with the in-game scene, which is gone by now.
    DayPass("UpdateHolders");
    CVillagePickupSequence::DayChangeTick();
}

// Runs on new days only, not on resumed ones. The festival displays go up on the first day after
// the story dinner, with 0 days since, and come down on the second, with 1. On other days the
// village's look is left as it is.
void CGameSequence::StartFacilitiesDay(CVillageProgress& progress)
{
    CVillageData* village = CurrentVillageData();
    if (village == nullptr)
        return;
    DayPass("RollFacilityOpening");
    village->RollFacilityOpening();
    DayPass("FestivalDisplays");
    const int32_t sinceDinner = progress.DaysSince(kStoryDinnerStamp);
    if (sinceDinner == 0)
        village->GetLookRecord().SetFestivalDisplays();
    else if (sinceDinner == 1)
        village->GetLookRecord().ClearFestivalDisplays();
}

void CGameSequence::StepRunDay(float)
{
    GameFlowRequests& requests = g_gameFlowRequests;
    // Tested before the day end, since a celebration's flowRequest is not 0 either and would
    // otherwise end the day. The scene is not asked to end: the celebration takes place in it.
    if (requests.flowRequest == GameFlowRequests::kCelebration) {
        m_step = kStepCelebration;
        return;
    }
    if (requests.dayEndRequest >= 0 || requests.flowRequest != 0 || IsEndRequested() || g_adhocAbortFlag != 0) {
        float fade = kDayEndFadeSeconds;
        // A request may bring its own fade time, in place of the default. It is used once and put
        // back to -1, or the next fade at a day end would take it too.
        if (requests.dayEndFadeTime > 0) {
            fade = requests.dayEndFadeTime;
            requests.dayEndFadeTime = -1.0f;
        }
        FadeOut(0, fade);
        PlaySe(19, 127);
        StopBgmChannel(1, 0.5f);
        // With an evening event pending the scene is not asked to end, because StartEveningScene
        // plays the party or feast inside it.
        if (!IsEveningEventPending() && m_scene != nullptr)
            m_scene->RequestEnd();
        NextStep();
    } else if (m_scene == nullptr || m_scene->IsDone()) {
        // The scene has ended, or was never made, without a request for the day end. StepAfterDay
        // reads gameOver and goes to the end of the game.
        requests.gameOver = 1;
        NextStep();
    }
    // No multiplayer sequence starts on this host; one that finished is taken
    // out of the task list before it is deleted.
    if (m_multiplayerChild != nullptr && m_multiplayerChild->IsDone()) {
        if (g_taskManager != nullptr)
            g_taskManager->RemoveNow(m_multiplayerChild);
        DeleteInHeap(m_multiplayerChild);
        m_multiplayerChild = nullptr;
    }
}

void CGameSequence::StepWaitDayEnd(float)
{
    if (IsFading(0))
        return;
    // Here the scene was not asked to end, so waiting for it to be done would hold the game up.
    // The step moves on with the scene still alive.
    if (IsEveningEventPending()) {
        g_gameFlowRequests.eveningEventPending = 1;
        NextStep();
        return;
    }
    // A scene that could not be made counts as ended.
    if (m_scene == nullptr || m_scene->IsDone())
        NextStep();
}

// Chooses what follows the day, and the first match wins: game over, a multiplayer day, a
// scheduled party, a requested feast, a pending dinner, and else the plain day end. StepEndDay
// settles party, feast and dinner in the same order without being told which was held, so a change
// to the order here must be made there as well.
void CGameSequence::StepAfterDay(float)
{
    CGameData* data = GetGameData();
    if (IsEveningEventPending()) {
        StopAllSeVoices(0);
        StopMenuBgm();
    } else {
        DeleteScene();
    }
    ClearDailyCounters();
    const bool networkPlay = IsNetworkPlayDay();
    UnloadDayCasts(networkPlay);
    if (!IsAnyMultiplayerPlay())
        RestCats();
    if (g_villageNewsPresenter != nullptr) {
        g_villageNewsPresenter->SetStartOfDayPending(0);
        g_villageNewsPresenter->Reset();
    }
    CFieldInteraction::ResetDayEndAsk();
    if (data != nullptr)
        data->GetEveningPartyList().SetSecondSwitch(0);

    if (g_gameFlowRequests.gameOver != 0) {
        m_step = kStepEndGame;
        return;
    }
    if (IsAnyMultiplayerPlay() || data == nullptr) {
        g_gameFlowRequests.dayEndRequest = 0;
        m_step = kStepEndDay;
        return;
    }
    DayPass("CommitViewedShocks");
    data->GetCultureShockRecord().CommitViewed();
    const CEveningPartyList& parties = data->GetEveningPartyList();
    if (const int32_t party = parties.FindScheduled(); party >= 0) {
        // The first time party 3 is due, dinner 5 is made pending with it and dinnerForced goes
        // up. StepEndDay then leaves the day count alone after the party, so that party and dinner
        // fall on the same day.
        if (parties.GetId(party) == kFirstParty && parties.GetTimesHeld(party) == 0) {
            CDinnerRecord& dinners = data->GetDinnerRecord();
            const int32_t dinner = dinners.FindById(kForcedDinner);
            if (dinner < 0)
                return;
            dinners.SetState(dinner, 1);
            g_gameFlowRequests.dinnerForced = 1;
        }
        m_step = kStepParty;
        return;
    }
    if (PendingFeast() >= 0) {
        m_step = kStepFeast;
        return;
    }
    if (data->GetDinnerRecord().FindTopPending() >= 0) {
        m_step = kStepDinner;
        return;
    }
    g_gameFlowRequests.dayEndRequest = 0;
    m_step = kStepEndDay;
}

// The evening steps go on after a failed allocation, since the steps that follow treat a null
// scene as one that is done.
bool CGameSequence::MakeScene()
{
    m_scene = NewInHeap<CInGameScene>(kHeapGameResource);
    if (m_scene != nullptr && g_taskManager != nullptr)
        g_taskManager->Add(m_scene);
    return m_scene != nullptr;
}

// The idle values are -1 for dayEndRequest and 0 for flowRequest. A step that sets up an evening
// must restore them, or the step that runs it would end at once on the old request.
bool CGameSequence::IsEveningEndAsked() const
{
    return g_gameFlowRequests.dayEndRequest >= 0 || g_gameFlowRequests.flowRequest != 0 || IsEndRequested();
}

void CGameSequence::StepDinner(float)
{
    UiFlagSet(kLoadingFlag, 1);
    SetPhaseDinner();
    ClearDailyCounters();
    ResetRosterForEvening(true);
    CGameData* data = GetGameData();
    const int32_t dinner = data != nullptr ? data->GetDinnerRecord().FindTopPending() : -1;
    DinnerRowFields row;
    // A pending dinner always has its row (the finder skips others).
    if (dinner < 0 || !ReadDinnerRow(dinner, &row)) {
        m_step = kStepEndGame;
        return;
    }
    // StepAfterDay and StepAfterStaffRoll have deleted the scene before this. It is still there
    // only when an evening event was pending, and then the running one is used.
    if (m_scene == nullptr)
        MakeScene();
    // StepEndDay finds this event set again through the row of the top pending dinner, so the
    // dinner must stay pending until then.
    if (g_villageEventPlayer != nullptr)
        g_villageEventPlayer->Load(0, row.eventNumber);
    LoadEveningCast(false, row.castFile);
    // The festive layout goes up at once for a dinner, whereas the party and the feast wait until
    // their scripted scene plays.
    SetEveningByte(true);
    if (g_residentActivityList != nullptr)
        SelectCast(*g_residentActivityList, kEveningCastKind);
    g_sceneRequests.mapAreaRequest = row.mapNumber;
    g_sceneRequests.mapAreaParameter = OwnPlace();
    g_gameFlowRequests.dayEndRequest = -1;
    g_gameFlowRequests.flowRequest = 0;
    NextStep();
}

void CGameSequence::StepDinnerEnd(float)
{
    GameFlowRequests& requests = g_gameFlowRequests;
    if (IsEveningEndAsked()) {
        float fade = kEveningFadeSeconds;
        if (requests.dayEndFadeTime > 0) {
            fade = requests.dayEndFadeTime;
            requests.dayEndFadeTime = -1.0f;
        }
        FadeOut(0, fade);
        if (m_scene != nullptr)
            m_scene->RequestEnd();
        NextStep();
    } else if (m_scene == nullptr || m_scene->IsDone()) {
        requests.gameOver = 1;
        NextStep();
    }
}

// Both the fade and the scene must be over before the next step, since StepEndDay deletes the
// scene.
void CGameSequence::StepDinnerWait(float)
{
    if (IsFading(0))
        return;
    if (m_scene == nullptr || m_scene->IsDone())
        m_step = kStepEndDay;
}

// Shared by the party and the feast. final takes the fade of 2 seconds in place of 0.5 and notes
// which staff roll is to follow, which StepEndDay reads. feast decides whose record lays out the
// places that are handed to the scene.
void CGameSequence::StartEveningScene(int32_t sceneNumber, bool final, int32_t mapArea, bool feast)
{
    ResetRosterForEvening(false);
    if (IsEveningEventPending()) {
        // The party takes place in the running in-game scene.
        FadeIn(0, kEveningFadeSeconds);
    } else {
        DeleteScene();
        MakeScene();
        g_sceneRequests.mapAreaRequest = mapArea;
        g_sceneRequests.mapAreaParameter = OwnPlace();
    }
    CSceneHolder* holder = GetSceneHolder();
    const float fade = final ? kFinalEveningFadeSeconds : kEveningFadeSeconds;
    if (final) {
        if (feast)
            g_gameFlowRequests.staffRollAfterFeast = 1;
        else
            g_gameFlowRequests.staffRollAfterParty = 1;
    }
    if (g_talkManager != nullptr)
        g_talkManager->UnloadTalkFiles();
    g_sceneRequests.talkSetRelease = 1;
    // The village screens stay off while the scene plays. Each way out of StepPartyScene and
    // StepFeastScene turns them on again, and a new one must do so too.
    UiFlagSet(kVillageScreensFlag, 0);
    CGameData* data = GetGameData();
    if (holder != nullptr && data != nullptr) {
        int32_t places[kEveningScenePlaces];
        if (feast) {
            const int32_t row = PendingFeast();
            LayOutSpaScene(data->GetFeastSpaRecord(),
                           row >= 0 ? LookUpRecordRow(CFeastSpaRecord::kTableKey, row) : CParamRowView{}, places);
        } else {
            LayOutPartyScene(data->GetEveningPartyList(), places);
        }
        // The places are set before the scene is requested, so that they are there when it starts.
        for (int32_t i = 0; i < kEveningScenePlaces; ++i)
            holder->SetParam(i, places[i]);
    }
    if (holder != nullptr)
        holder->RequestScene(sceneNumber, fade);
    g_gameFlowRequests.dayEndRequest = -1;
    g_gameFlowRequests.flowRequest = 0;
}

void CGameSequence::StepParty(float)
{
    SetPhaseEvening();
    CGameData* data = GetGameData();
    const int32_t party = data != nullptr ? data->GetEveningPartyList().FindScheduled() : -1;
    const CParamRowView row = party >= 0 ? PartyRow(party) : CParamRowView{};
    if (!row) {
        m_step = kStepEndGame;
        return;
    }
    // A final party completes the story before its scene begins, and the flag goes on to
    // StartEveningScene for the longer fade and the staff roll.
    const bool final = row.U8(kFinalPartyOffset) != 0;
    if (final)
        ApplyStoryCompletion();
    StartEveningScene(row.S16(kEveningSceneOffset), final, kPartyMap, false);
    NextStep();
}

// Leaves in one of three ways: an end that was asked for fades out over 0.5 seconds, a scene that
// is gone sets gameOver, and a scripted scene that has run out makes the step raise the day end
// itself. All three mute the sound effects, and StepPartyEnd lifts the mute.
void CGameSequence::StepPartyScene(float)
{
    GameFlowRequests& requests = g_gameFlowRequests;
    MarkEveningWhileScenePlays();
    if (IsEveningEndAsked()) {
        FadeOut(2, kEveningFadeSeconds);
        MuteAllSe(true);
        UiFlagSet(kVillageScreensFlag, 1);
        NextStep();
    } else if (m_scene == nullptr || m_scene->IsDone()) {
        requests.gameOver = 1;
        MuteAllSe(true);
        UiFlagSet(kVillageScreensFlag, 1);
        NextStep();
    } else if (!IsSceneRunning()) {
        if (CGameData* data = GetGameData()) {
            data->GetEveningPartyList().SetSelection(0);
            data->GetEveningPartyList().SetSecondSwitch(1);
        }
        UiFlagSet(kVillageScreensFlag, 1);
        requests.dayEndRequest = 0;
        requests.flowRequest = 1;
        FadeOut(2, 0.0f);
        MuteAllSe(true);
        NextStep();
    }
}

void CGameSequence::StepPartyPost(float)
{
    // Without a scene no cast request is posted. The remaining party steps are still walked
    // through, so that StepPartyEnd lifts the mute, and StepEndDay then sees gameOver and goes to
    // the end of the game.
    if (m_scene == nullptr || m_scene->IsDone()) {
        g_gameFlowRequests.gameOver = 1;
        NextStep();
        return;
    }
    if (IsFading(2))
        return;
    CGameData* data = GetGameData();
    const int32_t party = data != nullptr ? data->GetEveningPartyList().FindScheduled() : -1;
    const CParamRowView row = party >= 0 ? PartyRow(party) : CParamRowView{};
    if (!row) {
        // This way out passes StepPartyEnd by, so the mute has to be lifted here.
        MuteAllSe(false);
        m_step = kStepEndGame;
        return;
    }
    PostPartyCastRequest(data->GetEveningPartyList(), row);
    NextStep();
}

// Keeps the scene alive until the requests posted by the step before are done, and only then asks
// it to end. It serves both routes, so it must not name a following step.
void CGameSequence::StepEveningRequests(float)
{
    if (m_scene == nullptr || m_scene->IsDone()) {
        g_gameFlowRequests.gameOver = 1;
        NextStep();
        return;
    }
    if (!AreEveningRequestsDone())
        return;
    m_scene->RequestEnd();
    NextStep();
}

void CGameSequence::StepEveningClose(float)
{
    if (IsFading(0))
        return;
    if (m_scene != nullptr && !m_scene->IsDone())
        return;
    g_gameFlowRequests.eveningEventPending = 0;
    NextStep();
}

void CGameSequence::StepPartyEnd(float)
{
    SetEveningByte(false);
    MuteAllSe(false);
    CGameData* data = GetGameData();
    if (data == nullptr) {
        m_step = kStepEndGame;
        return;
    }
    CEveningPartyList& parties = data->GetEveningPartyList();
    parties.SetSelection(0);
    parties.SetSecondSwitch(1);
    // The party is still scheduled here, as StepEndDay is the one that counts it and clears the
    // mark. If the party or its row cannot be found, the game ends.
    const int32_t party = parties.FindScheduled();
    m_step = party >= 0 && PartyRow(party) ? kStepEndDay : kStepEndGame;
}

void CGameSequence::StepFeast(float)
{
    SetPhaseEvening();
    const int32_t feast = PendingFeast();
    const CParamRowView row = feast >= 0 ? LookUpRecordRow(CFeastSpaRecord::kTableKey, feast) : CParamRowView{};
    // The final feast (byte 10 of its row) has its own scene on the feast
    // map, casts the best workers and is followed by the staff roll.
    const bool final = row && row.S8(kFinalFeastOffset) != 0;
    StartEveningScene(row ? row.S16(kEveningSceneOffset) : -1, final, kFeastMap, true);
    NextStep();
}

void CGameSequence::StepFeastScene(float)
{
    GameFlowRequests& requests = g_gameFlowRequests;
    MarkEveningWhileScenePlays();
    if (IsEveningEndAsked()) {
        FadeOut(2, kEveningFadeSeconds);
        MuteAllSe(true);
        UiFlagSet(kVillageScreensFlag, 1);
        NextStep();
    } else if (m_scene == nullptr || m_scene->IsDone()) {
        requests.gameOver = 1;
        UiFlagSet(kVillageScreensFlag, 1);
        NextStep();
    } else if (!IsSceneRunning()) {
        // A scene still waiting to start counts as running, so this point is reached only once
        // nothing plays or waits. The step then raises the day end itself and fades out in 0
        // seconds.
        UiFlagSet(kVillageScreensFlag, 1);
        requests.dayEndRequest = 0;
        requests.flowRequest = 1;
        FadeOut(2, 0.0f);
        NextStep();
    }
}

void CGameSequence::StepFeastPost(float)
{
    if (m_scene == nullptr || m_scene->IsDone()) {
        g_gameFlowRequests.gameOver = 1;
    } else {
        if (IsFading(2))
            return;
        const CGameData* data = GetGameData();
        const int32_t feast = PendingFeast();
        const CParamRowView row = feast >= 0 ? LookUpRecordRow(CFeastSpaRecord::kTableKey, feast) : CParamRowView{};
        if (data != nullptr)
            PostSpaCastRequest(data->GetFeastSpaRecord(), row);
    }
    NextStep();
}

void CGameSequence::StepFeastEnd(float)
{
    SetEveningByte(false);
    m_step = kStepEndDay;
}

// Runs inside the day's scene: none is made here, and StepCelebrationEnd returns to StepRunDay.
// The village copy, the event set and the cast in slot 7 that are set up here are taken down
// there.
void CGameSequence::StepCelebration(float)
{
    UiFlagSet(kLoadingFlag, 1);
    CGameData* data = GetGameData();
    const int32_t top = data != nullptr ? data->GetCelebrationRecord().FindTopPending() : -1;
    if (top < 0) {
        // Nothing to celebrate: back to the day rather than waiting for ever.
        g_gameFlowRequests.flowRequest = 0;
        m_step = kStepRunDay;
        return;
    }
    const CParamRowView row = data->GetCelebrationRecord().GetRow(top);
    // Remembers whether the copy was opened, so that StepCelebrationEnd closes it only in that
    // case.
    m_villageCopyOpen = data->OpenVillageCopy() ? 1 : 0;
    ResetRosterForEvening(true);
    if (g_villageEventPlayer != nullptr)
        g_villageEventPlayer->Load(0, row.S16(kCelebrationEventOffset));
    LoadEveningCast(true, row.S16(kCelebrationCastOffset));
    if (g_residentActivityList != nullptr)
        SelectCast(*g_residentActivityList, kEveningCastKind);
    // The request is used up here. Left standing, it would be read by IsEveningEndAsked as an end,
    // and StepCelebrationRun would leave on its first pass.
    g_gameFlowRequests.flowRequest = 0;
    if (CVillageProgress* progress = Progress())
        progress->SetPhase(kPhaseCelebration);
    NextStep();
}

void CGameSequence::StepCelebrationRun(float)
{
    if (IsEveningEndAsked()) {
        NextStep();
    } else if (m_scene == nullptr || m_scene->IsDone()) {
        g_gameFlowRequests.gameOver = 1;
        NextStep();
    }
}

void CGameSequence::StepCelebrationFade(float)
{
    if (!IsFading(0))
        NextStep();
}

void CGameSequence::StepCelebrationEnd(float)
{
    CGameData* data = GetGameData();
    // Found before the copy is closed, while the record still stands as the celebration left it.
    // With nothing pending any more, the gift, the mark and the map request below are skipped.
    const int32_t top = data != nullptr ? data->GetCelebrationRecord().FindTopPending() : -1;
    // The village copy that the celebration opened is closed whatever its
    // script did to the record: left open, the game would play on in it.
    if (data != nullptr && m_villageCopyOpen != 0) {
        data->CopyOwnVillageToSecond();
        data->LeaveSharedPlay();
    }
    m_villageCopyOpen = 0;
    if (top >= 0) {
        if (CParamFileBank* bank = GetParamFileBank())
            bank->UnloadTable(kEveningCastSlot);
        CCelebrationRecord& celebrations = data->GetCelebrationRecord();
        const CParamRowView row = celebrations.GetRow(top);
        celebrations.SetMarked(top, 1);
        if (g_villageEventPlayer != nullptr)
            g_villageEventPlayer->RemoveEventSet(0, row.S16(kCelebrationEventOffset));
        ItemStorageAdd(data->GetItemStorage(), CItemId(kCelebrationGift), 1, 2, true);
        if (CVillageProgress* progress = Progress())
            progress->SetPhase(0);
        // Read after the copy has been closed, so the type is that of the village which is current
        // from now on. Without a village, type 0 chooses the map and its entry.
        const CVillageData* village = data->GetCurrentVillage();
        const int32_t type = village != nullptr ? village->GetVillageType() : 0;
        g_sceneRequests.mapAreaRequest = VillageMapIdForType(type);
        SetMapAreaEntryPoint(VillageNetEntryForType(type));
    }
    // A flowRequest other than 0 would make StepRunDay end the day, or start the celebration
    // again, on its next pass.
    g_gameFlowRequests.flowRequest = 0;
    m_step = kStepRunDay;
}
// Closes the day whichever evening came before it. The order matters: the events get their last
// pass while the progress is still on the old day, the party, feast or dinner is settled next, and
// then the day advances. Only after that is the following step chosen, from the new day count.
void CGameSequence::StepEndDay(float)
{
    DeleteScene();
    if (g_villageClock != nullptr) {
        g_villageClock->SetIdleTimerEnabled(false);
        g_villageClock->SetDayEndRequested(false);
    }
    ClearDailyCounters();
    EndDayEvents();
    if (CParamFileBank* bank = GetParamFileBank())
        bank->UnloadTable(kEveningCastSlot);
    SetEveningByte(false);

    CGameData* data = GetGameData();
    CVillageProgress* progress = Progress();
    int32_t dinnerId = -1;
    if (data != nullptr && !IsAnyMultiplayerPlay()) {
        DayPass("TickFacilityUpgrade");
        if (CFacilityStates* states = GetFacilityStates())
            states->OnNewDay();
        CDinnerRecord& dinners = data->GetDinnerRecord();
        CEveningPartyList& parties = data->GetEveningPartyList();
        // Dinner 4, when it was started, is held by the party or feast.
        auto settlePartyDinner = [&dinners] {
            if (const int32_t fourth = dinners.FindById(kPartyDinner); fourth >= 0 && dinners.GetState(fourth) == 1) {
                dinners.SetMarked(fourth, 1);
                dinners.SetState(fourth, 0);
            }
        };
        // One of the three is settled at each day end, in the order in which StepAfterDay chose. A
        // dinner that is pending behind a party stays pending, which is how dinner 5 is still
        // there to be held after the first party.
        if (const int32_t party = parties.FindScheduled(); party >= 0) {
            const uint16_t held = parties.GetTimesHeld(party);
            // Counts up to 9999 and stays there: 9998 becomes 9999, and 9999 remains 9999.
            parties.SetTimesHeld(party, held < 9999 ? uint16_t(held + 1) : uint16_t(9999));
            parties.SetScheduled(party, false);
            settlePartyDinner();
        } else if (const int32_t feast = PendingFeast(); feast >= 0) {
            data->GetFeastSpaRecord().SetRequest(feast, false);
            settlePartyDinner();
        } else if (const int32_t dinner = dinners.FindTopPending(); dinner >= 0) {
            DinnerRowFields row;
            if (g_villageEventPlayer != nullptr && ReadDinnerRow(dinner, &row))
                g_villageEventPlayer->RemoveEventSet(0, row.eventNumber);
            dinners.SetMarked(dinner, 1);
            dinners.SetState(dinner, 0);
            dinnerId = dinners.GetId(dinner);
        }
        DayPass("CommitPendingLevels");
        data->CommitPendingLevels();
    }
    if (progress != nullptr) {
        DayPass("AdvanceDay");
        // After the first party dinnerForced holds the day still; the dinner that follows comes
        // through here again, finds it 0 and advances. With the party on day 20, the count stays
        // at 20, the dinner makes it 21 and the stamp is set on 21, so the next day starts with 0
        // days since the dinner. Stamping before the advance would make that 1 and skip the first
        // ending day.
        if (g_gameFlowRequests.dinnerForced == 0)
            progress->AdvanceDay();
        if (dinnerId == kForcedDinner)
            progress->MarkDay(kStoryDinnerStamp);
        progress->SetPhase(kPhaseDayOver);
    }
    // Lowered at each pass, so that it holds back a single advance.
    g_gameFlowRequests.dinnerForced = 0;

    // Tested after the settling, so a game that is over has still closed its day.
    if (g_gameFlowRequests.gameOver != 0) {
        m_step = kStepEndGame;
        return;
    }
    // Multiplayer days lead straight to the next day, with neither staff roll nor offer to save.
    if (IsSharedPlayActive() || IsAdhocLeaveRequested() || IsMultiplayerPlayStarted()) {
        if (g_netSession != nullptr)
            g_netSession->SetLeaveRequested(false);
        m_step = kStepStartDay;
        return;
    }
    if (g_gameFlowRequests.staffRollAfterParty != 0 || g_gameFlowRequests.staffRollAfterFeast != 0) {
        // 2 stands for the feast and 1 for the party; with both flags up the feast wins.
        // StepAfterStaffRoll reads the kind again.
        m_staffRollKind = g_gameFlowRequests.staffRollAfterFeast != 0 ? 2 : 1;
        FadeIn(0, 0.5f);
        FadeIn(2, 0.5f);
        g_gameFlowRequests.staffRollAfterParty = 0;
        g_gameFlowRequests.staffRollAfterFeast = 0;
        // The staff roll takes the place of the in-game scene in m_scene, which was deleted at the
        // top of this step, so DeleteScene removes it like any other scene.
        m_scene = NewInHeap<CStaffRollSequence>(kHeapGameResource, m_staffRollKind, 1);
        if (g_taskManager != nullptr)
            g_taskManager->Add(m_scene);
        m_step = kStepAfterStaffRoll;
        return;
    }
    // No save is offered after dinner 5 itself, nor after the first day that follows, where the
    // advance above has just made the days since the dinner 1. At the end of the second day they
    // are 2 and the question comes again.
    if (dinnerId == kForcedDinner || (progress != nullptr && progress->DaysSince(kStoryDinnerStamp) == 1)) {
        UiFlagSet(kLoadingFlag, 1);
        m_step = kStepStartDay;
        return;
    }
    FadeIn(0, 0.5f);
    FadeIn(2, 0.5f);
    UiFlagSet(kPromptBackgroundFlag, 1);
    m_step = kStepAskSave;
}

void CGameSequence::StepAfterStaffRoll(float)
{
    if (m_scene != nullptr && !m_scene->IsDone())
        return;
    DeleteScene();
    CVillageProgress* progress = Progress();
    // After the party's roll, with dinner 5 not stamped yet, the dinner that StepAfterDay made
    // pending follows on the same evening. After the feast's roll, or once the dinner has been
    // held, the save question comes next.
    if (m_staffRollKind == 1 && progress != nullptr && progress->DaysSince(kStoryDinnerStamp) < 0) {
        UiFlagSet(kLoadingFlag, 1);
        m_step = kStepDinner;
        return;
    }
    UiFlagSet(kPromptBackgroundFlag, 1);
    m_step = kStepAskSave;
}

// Called on every pass of a question's step. The first call opens the window and remembers the
// question, later calls poll it, and a choice closes it and forgets the question, so that the next
// step can open its own. A question id of 0 cannot be used, as 0 means that none is open.
int32_t CGameSequence::RunPrompt(int32_t question, int32_t firstChoice, int32_t secondChoice, int32_t cursor)
{
    if (m_promptQuestion == 0) {
        const CMessageBank* bank = GetMessageBank();
        auto text = [bank](int32_t id) { return bank != nullptr ? bank->GetMessage(kDialogSlot, id) : nullptr; };
        InfoWindowOpen(m_infoWindow, text(question), text(firstChoice), text(secondChoice), cursor);
        m_promptQuestion = question;
        PlayMenuSe1();
        return kPromptOpen;
    }
    // Cancel and moves leave the question up: only a choice answers it.
    const int32_t answer = InfoWindowUpdate(m_infoWindow);
    if (answer != kFirstChoice && answer != kSecondChoice)
        return kPromptOpen;
    InfoWindowClose(m_infoWindow);
    m_promptQuestion = 0;
    return answer;
}

void CGameSequence::StepAskSave(float)
{
    // True only on the first pass, because RunPrompt below sets m_promptQuestion. Clearing m_saved
    // here keeps the save of an earlier day from counting for this one.
    if (m_promptQuestion == 0) {
        LoadSeBank("title.sec");
        m_saved = 0;
        UiFlagSet(kPromptBackgroundFlag, 1);
        GetPadFocus().EnableWindowLayer();
    }
    switch (RunPrompt(5103, kYes, kNo, 0)) {
    case kFirstChoice:
        PlayMenuSeDecide();
        m_step = kStepSave;
        break;
    case kSecondChoice:
        PlayMenuSeCancel();
        m_step = kStepAskContinue;
        break;
    default:
        break;
    }
}

// Asks with the message that FinishSave chose. The first choice runs the whole save again from a
// new image; the second gives the save up and goes on to the question whether to continue.
void CGameSequence::StepSaveError(float)
{
    switch (RunPrompt(m_saveErrorMessage, kYes, kNo, 0)) {
    case kFirstChoice:
        PlayMenuSeDecide();
        m_step = kStepSave;
        break;
    case kSecondChoice:
        PlayMenuSeCancel();
        m_step = kStepAskContinue;
        break;
    default:
        break;
    }
}

void CGameSequence::StepAskContinue(float)
{
    switch (RunPrompt(5003, 5010, 5011, 0)) {
    case kFirstChoice:
        // The real target waits in m_nextStep while StepWaitFade runs, so that the change comes
        // behind a covered screen. Both must be set together, or the fade would lead to the target
        // of an earlier question.
        m_nextStep = kStepWaitNextDay;
        m_step = kStepWaitFade;
        FadeOut(0, 1.0f);
        PlayMenuSeDecide();
        break;
    case kSecondChoice:
        // After a successful save the game ends without a further question. Otherwise
        // StepConfirmQuit asks first, as the day would be lost.
        if (m_saved == 1) {
            m_nextStep = kStepEndGame;
            m_step = kStepWaitFade;
            FadeOut(0, 1.0f);
            GetPadFocus().DisableWindowLayer();
        } else {
            m_step = kStepConfirmQuit;
        }
        PlayMenuSeDecide();
        break;
    default:
        break;
    }
}

void CGameSequence::StepConfirmQuit(float)
{
    // The only question that passes cursor 1; the others pass 0. The second choice leads to the
    // save and not back to the question before.
    switch (RunPrompt(5004, kYes, kNo, 1)) {
    case kFirstChoice:
        m_nextStep = kStepEndGame;
        m_step = kStepWaitFade;
        FadeOut(0, 1.0f);
        PlayMenuSeDecide();
        GetPadFocus().DisableWindowLayer();
        break;
    case kSecondChoice:
        PlayMenuSeCancel();
        m_step = kStepSave;
        break;
    default:
        break;
    }
}

void CGameSequence::StepWaitNextDay(float)
{
    // Four passes raise the counter from 0 to 4, and the fifth resets it and starts the day.
    if (g_gameFlowRequests.waitFrames < 4) {
        ++g_gameFlowRequests.waitFrames;
        return;
    }
    g_gameFlowRequests.waitFrames = 0;
    UiFlagSet(kLoadingFlag, 1);
    m_step = kStepStartDay;
}

// The first pass writes the image and starts the run, and m_saveRunning keeps later passes from
// doing so again. That first pass goes on to the update as well, so a run that fails at once is
// finished within it.
void CGameSequence::StepSave(float dt)
{
    CGameSaveRun& run = SaveRun();
    if (m_saveRunning == 0) {
        m_saved = 0;
        const uint32_t size = SaveImageSize();
        m_saveImage = static_cast<uint8_t*>(AllocFromHeap(size, kHeapGameResource));
        if (m_saveImage == nullptr || !SaveImageWrite(GetGameData(), {m_saveImage, size})) {
            // No image, no save: the run fails at once and never sees it.
            FreeToOwnerHeap(m_saveImage);
            m_saveImage = nullptr;
            // m_saveRunning is still 0 here, so a later visit to this step starts afresh, and
            // m_saved stays 0, so quitting needs to be confirmed.
            m_step = kStepAskContinue;
            return;
        }
        run.Start({m_saveImage, size});
        m_saveRunning = 1;
    }
    run.Update(dt);
    if (!run.IsFinished())
        return;
    FinishSave();
}

void CGameSequence::FinishSave()
{
    CGameSaveRun& run = SaveRun();
    if (run.IsSuccess())
        m_saved = 1;
    FreeToOwnerHeap(m_saveImage);
    m_saveImage = nullptr;
    // Both are read before End, which destroys the manager that the built-in run takes them from.
    const int32_t result = run.GetResult();
    const int32_t message = run.GetMessageId();
    run.End();
    m_saveRunning = 0;
    // Only these three results, and not with message 3, lead to the error question: -8600 asks
    // with message 5007, -9300 and -8500 with 5009. Other results, success among them, go on to
    // the question whether to continue; m_saved tells there whether the save worked.
    if ((result == -8600 || result == -9300 || result == -8500) && message != 3) {
        m_saveErrorMessage = result == -8600 ? 5007 : 5009;
        m_step = kStepSaveError;
    } else {
        m_step = kStepAskContinue;
    }
}

void CGameSequence::StepWaitFade(float)
{
    // Waits until the fade covers the screen, so that taking the prompt's background away is not
    // seen.
    if (!IsFadeCovered(0))
        return;
    // The player is stopped, and the stop waited for, before the sound bank is unloaded, so that
    // nothing plays from a bank that is gone.
    StopSasPlayerAndWait();
    UnloadSeBank();
    UiFlagSet(kPromptBackgroundFlag, 0);
    m_step = static_cast<int8_t>(m_nextStep);
}

// Takes down what StepStartGame set up, together with what the last day left. The field's hook and
// the village services go before the news presenter, since the services lead to it. Pointers and
// flags are cleared on the way, so the destructor can run afterwards.
void CGameSequence::StepEndGame(float)
{
    g_gameFlowRequests.eveningEventPending = 0;
    FadeOut(0, 0);
    CFieldInteraction::SetDayEndRequest(nullptr);
    ReleaseFacilityStates();
    DestroyVillageStepSequencer();
    SetTradeDepartureHook(nullptr);
    UninstallServices();
    CVillageNewsPresenter::Destroy();
    g_gameFlowRequests.returnedToTitle = 1;
    DeleteScene();
    TearDownEventPlayer();
    if (m_multiplayerChild != nullptr) {
        if (g_taskManager != nullptr)
            g_taskManager->RemoveNow(m_multiplayerChild);
        DeleteInHeap(m_multiplayerChild);
        m_multiplayerChild = nullptr;
    }
    NextStep();
}

// Ends an existing player first, so there is one at a time. That also lowers the ownership flag,
// which goes up again only when a new player was made; on failure the global is checked for null
// wherever the day's steps use it.
void CGameSequence::BringUpEventPlayer()
{
    TearDownEventPlayer();
    if (CreateVillageEventPlayer() == nullptr)
        return;
    m_ownsEventPlayer = 1;
    g_villageEventPlayer->Init();
    g_villageEventPlayer->Load(0, CVillageEventPlayer::kCommonEventGroup);
}

void CGameSequence::TearDownEventPlayer()
{
    // After a quest or a race the in-game scene has made the game's player
    // anew: the game master ends whichever is there.
    if (g_villageEventPlayer != nullptr) {
        g_villageEventPlayer->ClearLists();
        DestroyVillageEventPlayer();
    }
    m_ownsEventPlayer = 0;
}

// Removes the event sets that the day loaded, so that the next day starts without them. The forced
// update has to come first, while the sets are still there to react to it.
void CGameSequence::EndDayEvents()
{
    CVillageEventPlayer* player = g_villageEventPlayer;
    if (player == nullptr)
        return;
    if (!IsAnyMultiplayerPlay()) {
        // The day-end pass: the events see phase 11 through one update.
        player->SetPhase(kPhaseDayEndPass);
        // A step of 0 seconds lets the events react without time passing. Phase 12 follows at
        // once, so that a later update does not see phase 11 a second time.
        player->Update(0.0f);
        player->SetPhase(kPhaseAfterDayEndPass);
    }
    const bool networkPlay = IsNetworkPlayDay();
    if (!networkPlay)
        for (const int32_t group : kDailyVillageEvents)
            player->RemoveEventSet(0, group);
    // This loop has no condition: the resident groups go on network days as well, while the daily
    // and extra groups around it stay.
    for (const int32_t group : kResidentVillageEvents)
        player->RemoveEventSet(0, group);
    if (!networkPlay)
        for (const int32_t group : ExtraVillageEvents)
            player->RemoveEventSet(0, group);
}
