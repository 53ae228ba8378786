#include "app/GameSequence.h"

#include "app/EveningEvents.h"
#include "app/InGameScene.h"
#include "app/PadFocus.h"
#include "app/TaskManager.h"
#include "app/flow/GameFlowRequests.h"
#include "field/FieldInteraction.h"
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
#include "multiplayer/NetSession.h"
#include "resource/ParamFileBank.h"
#include "save/PlayerProfile.h"
#include "save/SaveDataManager.h"
#include "screens/front/StaffRollSequence.h"
#include "sound/GameSound.h"
#include "sound/SePlayer.h"
#include "village/VillageClock.h"
#include "village/WorkAssigner.h"

namespace {

constexpr int32_t kYes = 100, kNo = 101;
constexpr int32_t kForcedDinner = 5;
constexpr int32_t kFirstParty = 3;
constexpr int32_t kStoryDinnerStamp = 55;
constexpr int32_t kPhaseDayOver = 3;
constexpr int32_t kLoadingFlag = 17;
constexpr int32_t kPromptBackgroundFlag = 82;
constexpr int32_t kDayCastSlot0 = 0, kDayCastSlot2 = 2, kEveningCastSlot = 7, kNetworkCastSlot = 8;

CGameSaveRun s_builtInSaveRun;
CGameSaveRun* s_saveRun = nullptr;

CGameSaveRun& SaveRun() { return s_saveRun != nullptr ? *s_saveRun : s_builtInSaveRun; }

CVillageProgress* Progress()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetVillageProgress() : nullptr;
}

void ClearDailyCounters()
{
    if (CVillageProgress* progress = Progress())
        progress->GetFlags().ClearDailyValues();
}

// The field interaction stands in for the day-end event: like the event's
// script command, it asks for the day to end.
void RequestDayEndFromField()
{
    g_gameFlowRequests.dayEndRequest = 0;
    g_gameFlowRequests.flowRequest = 1;
}

// The requested spa feast; -1 when none.
int32_t PendingFeast()
{
    const CGameData* data = GetGameData();
    return data != nullptr ? data->GetFeastSpaRecord().FindRequest() : -1;
}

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

uint32_t WindowPressed() { return GetPadFocus().GetPressed(CPadFocus::kWindowLayer); }

}  // namespace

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

void CGameSaveRun::End()
{
    if (CSaveDataManager* manager = GetSaveDataManager())
        manager->End();
    DestroySaveDataManager();
}

void SetGameSaveRun(CGameSaveRun* run) { s_saveRun = run; }

bool IsAnyMultiplayerPlay() { return IsSharedPlayActive() || IsNetworkPlayDay() || IsMultiplayerPlayStarted(); }

const CGameSequence::StepFn CGameSequence::kSteps[kStepCount] = {
    &CGameSequence::StepStartGame,                                                    // 0
    &CGameSequence::StepStartDay,                                                     // 1
    &CGameSequence::StepRunDay,                                                       // 2
    &CGameSequence::StepWaitDayEnd,                                                   // 3
    &CGameSequence::StepAfterDay,                                                     // 4
    &CGameSequence::StepDinner,         nullptr, nullptr,                             // 5-7
    &CGameSequence::StepEndDay,                                                       // 8
    &CGameSequence::StepParty,          nullptr, nullptr, nullptr, nullptr, nullptr,  // 9-14
    &CGameSequence::StepFeast,          nullptr, nullptr, nullptr, nullptr, nullptr,  // 15-20
    &CGameSequence::StepCelebration,    nullptr, nullptr, nullptr,                    // 21-24
    &CGameSequence::StepAfterStaffRoll,                                               // 25
    &CGameSequence::StepAskSave,                                                      // 26
    &CGameSequence::StepWaitNextDay,                                                  // 27
    &CGameSequence::StepSave,                                                         // 28
    &CGameSequence::StepSaveError,                                                    // 29
    &CGameSequence::StepAskContinue,                                                  // 30
    &CGameSequence::StepConfirmQuit,                                                  // 31
    &CGameSequence::StepWaitFade,                                                     // 32
    &CGameSequence::StepEndGame,                                                      // 33
};
const CGameSequence::DrawFn CGameSequence::kDraws[1] = {&CGameSequence::DrawNothing};

CGameSequence::CGameSequence() : CStepSequence(127, kSteps, kDraws) { UiFlagSet(kLoadingFlag, 1); }

CGameSequence::~CGameSequence()
{
    FreeToOwnerHeap(m_saveImage);
    // The end step deletes both; a game master deleted before it ran must not
    // leave them running in the task list.
    DeleteScene();
    if (m_multiplayerChild != nullptr) {
        if (g_taskManager != nullptr)
            g_taskManager->RemoveNow(m_multiplayerChild);
        DeleteInHeap(m_multiplayerChild);
    }
}

void CGameSequence::DeleteScene()
{
    if (m_scene == nullptr)
        return;
    if (g_taskManager != nullptr)
        g_taskManager->RemoveNow(m_scene);
    DeleteInHeap(m_scene);
    m_scene = nullptr;
}

void CGameSequence::StepStartGame(float)
{
    g_adhocAbortFlag = 0;
    g_gameFlowRequests.gameOver = 0;
    g_gameFlowRequests.dinnerForced = 0;
    DestroyFieldInteraction();
    CreateFieldInteraction();
    CFieldInteraction::SetDayEndRequest(RequestDayEndFromField);
    NextStep();
}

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
    const bool newDay = progress->GetPhase() == kPhaseDayOver;
    const bool armed = progress->IsInEndingDays();
    if (parties.GetTimesHeld(party) > 0 && dinners.GetMarked(dinner) != 1) {
        // The story's fixed dinner, held before anything else of the day.
        dinners.SetState(dinner, 1);
        g_gameFlowRequests.dinnerForced = 1;
        m_step = kStepAfterDay;
        return;
    }
    if (newDay)
        ApplyDayChange(networkPlay);
    if (CCatRoster* roster = CurrentCatRoster()) {
        if (newDay)
            roster->BeginDay();
        else
            roster->ResumeDay();
    }
    if (newDay)
        progress->MarkResidentMilestone();
    const int32_t daysSinceDinner = progress->DaysSince(kStoryDinnerStamp);
    LoadDayCasts(networkPlay, armed, daysSinceDinner);

    m_scene = NewInHeap<CInGameScene>(kHeapGameResource);
    if (g_taskManager != nullptr)
        g_taskManager->Add(m_scene);
    LoadVillageEvents(newDay, networkPlay);

    if (g_fieldInteraction != nullptr) {
        if (newDay && !armed)
            g_fieldInteraction->StartMorning();
        else if (newDay)
            g_fieldInteraction->StartSpecialMorning(daysSinceDinner);
        else
            g_fieldInteraction->StartResume();
    }
    g_gameFlowRequests.dayEndRequest = -1;
    g_gameFlowRequests.flowRequest = 0;
    NextStep();
}

void CGameSequence::ApplyDayChange(bool networkPlay)
{
    if (CVillageProgress* progress = Progress()) {
        progress->GetFlags().ClearDailyValues();
        progress->ResetDayTime();
    }
    if (CCatRoster* roster = CurrentCatRoster()) {
        roster->TickArrivals();
        if (!networkPlay)
            CVillageWorkAssigner(*roster, true);
    }
    if (CPlayerProfile* player = GameDataPlayer())
        player->ClearDaily();
}

void CGameSequence::StepRunDay(float)
{
    GameFlowRequests& requests = g_gameFlowRequests;
    if (requests.flowRequest == GameFlowRequests::kCelebration) {
        m_step = kStepCelebration;
        return;
    }
    if (requests.dayEndRequest >= 0 || requests.flowRequest != 0 || IsEndRequested() || g_adhocAbortFlag != 0) {
        float fade = kDayEndFadeSeconds;
        if (requests.dayEndFadeTime > 0) {
            fade = requests.dayEndFadeTime;
            requests.dayEndFadeTime = -1.0f;
        }
        FadeOut(0, fade);
        PlaySe(19, 127);
        StopBgmChannel(1, 0.5f);
        if (!IsEveningEventPending() && m_scene != nullptr)
            m_scene->RequestEnd();
        NextStep();
    } else if (m_scene == nullptr || m_scene->IsDone()) {
        requests.gameOver = 1;
        NextStep();
    }
    // No multiplayer sequence can be started yet; one that finished is taken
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
    if (IsEveningEventPending()) {
        g_gameFlowRequests.eveningEventPending = 1;
        NextStep();
        return;
    }
    // A scene that could not be made counts as ended.
    if (m_scene == nullptr || m_scene->IsDone())
        NextStep();
}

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
    if (g_fieldInteraction != nullptr)
        g_fieldInteraction->ClearEveningWords();

    if (g_gameFlowRequests.gameOver != 0) {
        m_step = kStepEndGame;
        return;
    }
    if (IsAnyMultiplayerPlay() || data == nullptr) {
        g_gameFlowRequests.dayEndRequest = 0;
        m_step = kStepEndDay;
        return;
    }
    const CEveningPartyList& parties = data->GetEveningPartyList();
    if (const int32_t party = parties.FindScheduled(); party >= 0) {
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

// The evening events are not held yet: each goes straight to the day end,
// the celebration back to the day.
void CGameSequence::StepDinner(float) { m_step = kStepEndDay; }
void CGameSequence::StepParty(float) { m_step = kStepEndDay; }
void CGameSequence::StepFeast(float) { m_step = kStepEndDay; }

void CGameSequence::StepCelebration(float)
{
    g_gameFlowRequests.flowRequest = 0;
    m_step = kStepRunDay;
}

void CGameSequence::StepEndDay(float)
{
    DeleteScene();
    if (g_villageClock != nullptr) {
        g_villageClock->SetIdleTimerEnabled(false);
        g_villageClock->SetDayEndRequested(false);
    }
    ClearDailyCounters();
    if (CParamFileBank* bank = GetParamFileBank())
        bank->UnloadTable(kEveningCastSlot);

    CGameData* data = GetGameData();
    CVillageProgress* progress = Progress();
    int32_t dinnerId = -1;
    if (data != nullptr && !IsAnyMultiplayerPlay()) {
        CDinnerRecord& dinners = data->GetDinnerRecord();
        CEveningPartyList& parties = data->GetEveningPartyList();
        if (const int32_t party = parties.FindScheduled(); party >= 0) {
            const uint16_t held = parties.GetTimesHeld(party);
            parties.SetTimesHeld(party, held < 9999 ? uint16_t(held + 1) : uint16_t(9999));
            parties.SetScheduled(party, false);
            if (const int32_t fourth = dinners.FindById(4); fourth >= 0 && dinners.GetState(fourth) == 1) {
                dinners.SetMarked(fourth, 1);
                dinners.SetState(fourth, 0);
            }
        } else if (const int32_t dinner = dinners.FindTopPending(); dinner >= 0) {
            dinners.SetMarked(dinner, 1);
            dinners.SetState(dinner, 0);
            dinnerId = dinners.GetId(dinner);
        }
    }
    if (progress != nullptr) {
        if (g_gameFlowRequests.dinnerForced == 0)
            progress->AdvanceDay();
        if (dinnerId == kForcedDinner)
            progress->MarkDay(kStoryDinnerStamp);
        progress->SetPhase(kPhaseDayOver);
    }
    g_gameFlowRequests.dinnerForced = 0;

    if (g_gameFlowRequests.gameOver != 0) {
        m_step = kStepEndGame;
        return;
    }
    if (IsSharedPlayActive() || IsAdhocLeaveRequested() || IsMultiplayerPlayStarted()) {
        if (g_netSession != nullptr)
            g_netSession->SetLeaveRequested(false);
        m_step = kStepStartDay;
        return;
    }
    if (g_gameFlowRequests.staffRollAfterParty != 0 || g_gameFlowRequests.staffRollAfterFeast != 0) {
        m_staffRollKind = g_gameFlowRequests.staffRollAfterFeast != 0 ? 2 : 1;
        FadeIn(0, 0.5f);
        FadeIn(2, 0.5f);
        g_gameFlowRequests.staffRollAfterParty = 0;
        g_gameFlowRequests.staffRollAfterFeast = 0;
        m_scene = NewInHeap<CStaffRollSequence>(kHeapGameResource, m_staffRollKind, 1);
        if (g_taskManager != nullptr)
            g_taskManager->Add(m_scene);
        m_step = kStepAfterStaffRoll;
        return;
    }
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
    if (m_staffRollKind == 1 && progress != nullptr && progress->DaysSince(kStoryDinnerStamp) < 0) {
        UiFlagSet(kLoadingFlag, 1);
        m_step = kStepDinner;
        return;
    }
    UiFlagSet(kPromptBackgroundFlag, 1);
    m_step = kStepAskSave;
}

int32_t CGameSequence::RunPrompt(int32_t question, int32_t firstChoice, int32_t secondChoice, int32_t cursor)
{
    if (!m_infoWindow.IsOpen()) {
        m_infoWindow.Open(question, firstChoice, secondChoice, cursor);
        PlayMenuSe(1);
        return CInfoWindow::kOpen;
    }
    const int32_t answer = m_infoWindow.Update(WindowPressed());
    if (answer != CInfoWindow::kOpen)
        m_infoWindow.Close();
    return answer;
}

void CGameSequence::StepAskSave(float)
{
    if (!m_infoWindow.IsOpen()) {
        LoadSeBank("title.sec");
        m_saved = 0;
        UiFlagSet(kPromptBackgroundFlag, 1);
        GetPadFocus().EnableWindowLayer();
    }
    switch (RunPrompt(5103, kYes, kNo, 0)) {
    case CInfoWindow::kFirstChoice:
        PlayMenuSeDecide();
        m_step = kStepSave;
        break;
    case CInfoWindow::kSecondChoice:
        PlayMenuSeCancel();
        m_step = kStepAskContinue;
        break;
    default:
        break;
    }
}

void CGameSequence::StepSaveError(float)
{
    switch (RunPrompt(m_saveErrorMessage, kYes, kNo, 0)) {
    case CInfoWindow::kFirstChoice:
        PlayMenuSeDecide();
        m_step = kStepSave;
        break;
    case CInfoWindow::kSecondChoice:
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
    case CInfoWindow::kFirstChoice:
        m_nextStep = kStepWaitNextDay;
        m_step = kStepWaitFade;
        FadeOut(0, 1.0f);
        PlayMenuSeDecide();
        break;
    case CInfoWindow::kSecondChoice:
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
    switch (RunPrompt(5004, kYes, kNo, 1)) {
    case CInfoWindow::kFirstChoice:
        m_nextStep = kStepEndGame;
        m_step = kStepWaitFade;
        FadeOut(0, 1.0f);
        PlayMenuSeDecide();
        GetPadFocus().DisableWindowLayer();
        break;
    case CInfoWindow::kSecondChoice:
        PlayMenuSeCancel();
        m_step = kStepSave;
        break;
    default:
        break;
    }
}

void CGameSequence::StepWaitNextDay(float)
{
    if (g_gameFlowRequests.waitFrames < 4) {
        ++g_gameFlowRequests.waitFrames;
        return;
    }
    g_gameFlowRequests.waitFrames = 0;
    UiFlagSet(kLoadingFlag, 1);
    m_step = kStepStartDay;
}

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
    const int32_t result = run.GetResult();
    const int32_t message = run.GetMessageId();
    run.End();
    m_saveRunning = 0;
    if ((result == -8600 || result == -9300 || result == -8500) && message != 3) {
        m_saveErrorMessage = result == -8600 ? 5007 : 5009;
        m_step = kStepSaveError;
    } else {
        m_step = kStepAskContinue;
    }
}

void CGameSequence::StepWaitFade(float)
{
    if (!IsFadeCovered(0))
        return;
    StopSasPlayerAndWait();
    UnloadSeBank();
    UiFlagSet(kPromptBackgroundFlag, 0);
    m_step = static_cast<int8_t>(m_nextStep);
}

void CGameSequence::StepEndGame(float)
{
    g_gameFlowRequests.eveningEventPending = 0;
    FadeOut(0, 0);
    CFieldInteraction::SetDayEndRequest(nullptr);
    DestroyFieldInteraction();
    g_gameFlowRequests.returnedToTitle = 1;
    DeleteScene();
    if (m_multiplayerChild != nullptr) {
        if (g_taskManager != nullptr)
            g_taskManager->RemoveNow(m_multiplayerChild);
        DeleteInHeap(m_multiplayerChild);
        m_multiplayerChild = nullptr;
    }
    NextStep();
}
