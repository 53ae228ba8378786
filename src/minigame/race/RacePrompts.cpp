// The race scene's quit windows and its watch over the session.
#include "minigame/race/PigRaceScene.h"
#include "minigame/race/RaceEntrySelection.h"

#include "world/MapEntryPoint.h"
#include "foundation/util/PadFocus.h"
#include "app/flow/SceneRequests.h"
#include "gamedata/GameData.h"
#include "graphics/FadeSet.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "minigame/race/RaceNetEvents.h"
#include "minigame/race/RaceProgress.h"
#include "multiplayer/AdhocMemberWatch.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"
#include "resource/MessageBank.h"
#include "village/HoldMask.h"
#include "world/SceneHolder.h"

namespace {

constexpr int32_t kDialogSlot = 5;
constexpr int32_t kRaceQuestion = 6901, kPreRaceQuestion = 7321, kYes = 100, kNo = 101;
constexpr int32_t kHostQuitRaceNotice = 7408, kHostQuitBeforeNotice = 7320;
constexpr int32_t kLostGuest = 7401, kLostHost = 7402, kMemberLeftGuest = 7403;
constexpr int32_t kLostGuestAfter = 7405, kLostHostAfter = 7407, kMemberLeftAfter = 7406;
constexpr int32_t kNoticeKind = 0, kNoticePriority = 2;
// A guest follows its host 91 frames after the notice; each session notice
// stays 92 frames.
constexpr int32_t kHostQuitFrames = 90;
constexpr int32_t kSessionNoticeFrames = 91;
constexpr uint32_t kDecide = 0x10, kCancel = 0x20, kStart = 0x800;
constexpr int32_t kFlagLoading = 17;
constexpr int32_t kValueRacer = 22;
constexpr float kFadeSeconds = 0.5f;

const char* DialogText(int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    return bank != nullptr ? bank->GetMessage(kDialogSlot, id) : nullptr;
}

void OpenQuestion(CInfoWindow& window, int32_t question)
{
    InfoWindowOpen(window, DialogText(question), DialogText(kYes), DialogText(kNo), 1);
    PlayMenuSe1();
}

// The window's answer this frame with the window layer on around it.
int32_t AskWindow(CInfoWindow& window)
{
    // The layer is on for this one update and off again at once, so a caller that wants it on
    // after the answer has to enable it again, as UpdatePreRaceWindow does.
    CPadFocus& pad = GetPadFocus();
    pad.EnableWindowLayer();
    const int32_t answer = InfoWindowUpdate(window);
    pad.DisableWindowLayer();
    return answer;
}

// Takes a yes/no window down after its answer, with the answer's sound; the
// press is taken so that it does not open the window again.
void CloseAnswered(CInfoWindow& window, uint8_t& open, int32_t (*sound)())
{
    open = 0;
    InfoWindowClose(window);
    sound();
    ClearPadPressed();
}

}  // namespace

// The shared way out for the quit windows and the session watch. Clearing the holds here means
// that one a caller has not removed does not outlast the quit.
void CPigRaceScene::QuitToTeardown()
{
    m_retry = 0;
    Go(kStepTeardown);
    SeHoldClear();
    UiFlagSet(kFlagLoading, 1);
}

void CPigRaceScene::CloseWindows()
{
    // A window is closed, with its sound, only when it is really up, but both flags drop in any
    // case: the guest branches set them for a bare notice, with no window open.
    for (CInfoWindow* window : {&m_raceWindow, &m_preRaceWindow})
        if (window->IsOpen()) {
            InfoWindowClose(*window);
            PlayMenuSe2();
        }
    m_raceWindowOpen = 0;
    m_preRaceWindowOpen = 0;
}

void CPigRaceScene::PostNotice(int32_t id)
{
    // One handle serves all notices, so the earlier one is let go before the next is posted; the
    // session watch puts its second text up over its first this way.
    m_notice.Release();
    NoticeQueuePost(g_noticeQueue, m_notice, id, kDialogSlot, kNoticeKind, kNoticePriority, 0, 1);
}

void CPigRaceScene::UpdateRaceWindow(float)
{
    CRaceProgress* progress = g_raceProgress;
    if (progress == nullptr || g_raceNetEvents == nullptr)
        return;
    // After a yes, or a host's quit seen by a guest, the scene waits here until fade 0 has ended,
    // and nothing below runs any more.
    if (m_quitting != 0) {
        if (IsFading(0))
            return;
        SeHoldRemove(kHoldScene);
        QuitToTeardown();
        return;
    }
    const bool session = IsMultiplayerActive();
    const bool start = (GetPadPressed() & kStart) != 0;
    if (session && NetIsMultiplayerGuest()) {
        // A guest has no question to answer. It waits for the host's quit event, shows a notice in
        // place of the window and then follows.
        if (!g_raceNetEvents->HasHostQuitInRace())
            return;
        if (m_hostQuitSeen == 0) {
            m_hostQuitSeen = 1;
            SeHoldAdd(kHoldScene);
            PostNotice(kHostQuitRaceNotice);
            m_raceWindowOpen = 1;
            m_noticeFrames = 0;
        } else if (m_noticeFrames < kHostQuitFrames + 1 && ++m_noticeFrames == kHostQuitFrames + 1) {
            // The count stops at 91, so the fade starts once: the frame that posts the notice
            // leaves 0, and the 91st call after it gets here.
            FadeOut(0, kFadeSeconds);
            m_quitting = 1;
            m_notice.Release();
        }
        return;
    }
    if (session) {
        if (m_raceWindowOpen != 0 && m_raceWindow.IsOpen() && !m_notice.IsValid()) {
            // No hold is added when the host opens this question, so the local racer can finish
            // under it; the question is then withdrawn without an answer.
            if (progress->IsLocalRacerDone()) {
                m_raceWindowOpen = 0;
                InfoWindowClose(m_raceWindow);
                PlayMenuSe2();
                return;
            }
            const int32_t answer = AskWindow(m_raceWindow);
            if (answer == CInfoWindow::kFirstChoice) {
                SendHostQuitRace();
                FadeOut(0, kFadeSeconds);
                m_quitting = 1;
                CloseAnswered(m_raceWindow, m_raceWindowOpen, &PlayMenuSeDecide);
            } else if (answer == CInfoWindow::kSecondChoice) {
                CloseAnswered(m_raceWindow, m_raceWindowOpen, &PlayMenuSeCancel);
            }
        } else if (start && !m_notice.IsValid() && m_quitState == 0 && progress->CanPause()) {
            OpenQuestion(m_raceWindow, kRaceQuestion);
            m_raceWindowOpen = 1;
        }
        return;
    }
    if (!progress->CanPause() || m_notice.IsValid())
        return;
    if (!m_raceWindow.IsOpen()) {
        // Opens only with an empty hold mask and then adds its own hold. A no removes that hold at
        // once; a yes leaves it on through the fade, until the m_quitting branch above removes it.
        if (start && GetSeHoldMask() == 0) {
            OpenQuestion(m_raceWindow, kRaceQuestion);
            SeHoldAdd(kHoldScene);
            m_raceWindowOpen = 1;
        }
        return;
    }
    const int32_t answer = AskWindow(m_raceWindow);
    if (answer == CInfoWindow::kFirstChoice) {
        FadeOut(0, kFadeSeconds);
        m_quitting = 1;
        CloseAnswered(m_raceWindow, m_raceWindowOpen, &PlayMenuSeDecide);
    } else if (answer == CInfoWindow::kSecondChoice) {
        SeHoldRemove(kHoldScene);
        CloseAnswered(m_raceWindow, m_raceWindowOpen, &PlayMenuSeCancel);
    }
}

void CPigRaceScene::UpdatePreRaceWindow(bool allowed, float)
{
    if (g_raceProgress == nullptr || g_raceNetEvents == nullptr)
        return;
    const bool session = IsMultiplayerActive();
    if (session && NetIsMultiplayerGuest()) {
        if (!g_raceNetEvents->HasHostQuitBeforeRace())
            return;
        if (m_hostLeftSeen == 0) {
            m_hostLeftSeen = 1;
            SeHoldAdd(kHoldScene);
            PostNotice(kHostQuitBeforeNotice);
            m_preRaceWindowOpen = 1;
            m_preRaceFrames = 0;
        } else if (m_preRaceFrames < kHostQuitFrames && ++m_preRaceFrames == kHostQuitFrames) {
            // Reached once, on the 90th call after the notice. Here the scene goes straight to
            // teardown, without the fade that the in-race quit plays.
            QuitToTeardown();
            m_notice.Release();
            SeHoldRemove(kHoldScene);
        }
        return;
    }
    const uint32_t pressed = GetPadPressed();
    // Decide wins when both buttons go down in one frame: 0x30 gives no cancel.
    const bool cancel = (pressed & kCancel) != 0 && (pressed & kDecide) == 0;
    const bool shown = m_preRaceWindowOpen == 1 && m_preRaceWindow.IsOpen() && !m_notice.IsValid();
    // Outside a session this is always true, as the selection time can only be over in one.
    const bool timeLeft = !IsRaceSelectionTimeOver();
    if (!shown) {
        // Opening needs the racer value at -1. Both answers write -1 back, so after a no the next
        // cancel can ask again.
        if (cancel && allowed && timeLeft && UiValueGet(kValueRacer) == -1) {
            OpenQuestion(m_preRaceWindow, kPreRaceQuestion);
            m_preRaceWindowOpen = 1;
        }
        return;
    }
    CPadFocus& pad = GetPadFocus();
    const int32_t answer = AskWindow(m_preRaceWindow);
    if (answer == CInfoWindow::kFirstChoice) {
        if (session)
            SendHostQuitBeforeRace();
        pad.EnableWindowLayer();
        UiValueSet(kValueRacer, -1);
        QuitToTeardown();
        CloseAnswered(m_preRaceWindow, m_preRaceWindowOpen, &PlayMenuSeDecide);
        return;
    }
    if (answer == CInfoWindow::kSecondChoice) {
        pad.EnableWindowLayer();
        UiValueSet(kValueRacer, -1);
        CloseAnswered(m_preRaceWindow, m_preRaceWindowOpen, &PlayMenuSeCancel);
        return;
    }
    // The time ran out under the window: it goes and cannot come back.
    if (session && !timeLeft && !pad.IsMessageLayerSet()) {
        m_preRaceWindowOpen = 0;
        pad.EnableWindowLayer();
        InfoWindowClose(m_preRaceWindow);
        PlayMenuSeCancel();
    }
}

bool CPigRaceScene::CanShowSessionNotice() const
{
    if (const CSceneHolder* scenes = GetSceneHolder())
        if (scenes->IsBusy() || scenes->GetNextScene() >= 0)
            return false;
    return g_raceProgress == nullptr || g_raceProgress->IsOutsideScenePhases();
}

// Takes a broken session to its end in the steps of m_quitState: 0 watches for a report, 1 shows
// the first notice, 2 shows the second, 3 is done.
void CPigRaceScene::UpdateSessionWatch()
{
    // The same test guards the later steps too, so a notice's count stands still while notices may
    // not be shown.
    if (m_memberWatch == nullptr || !CanShowSessionNotice())
        return;
    switch (m_quitState) {
    case 0: {
        m_noticeId = -1;
        const int32_t report = m_memberWatch->GetReport();
        if (report == CAdhocMemberWatch::kReportMemberGone)
            m_noticeId = GameDataPlayerIndex() == 0 ? kLostHost : kLostGuest;
        else if (report == CAdhocMemberWatch::kReportConnectionEnded)
            m_noticeId = m_host != 0 ? kLostHost : kMemberLeftGuest;
        if (m_noticeId < 0)
            return;
        // This hold spans both notices and is removed when the second has run. Open questions are
        // closed before the notice goes up, so that none is left waiting for an answer.
        SeHoldAdd(kHoldScene);
        CloseWindows();
        PostNotice(m_noticeId);
        m_quitState = 1;
        m_noticeFrames = 0;
        return;
    }
    case 1:
        // The test reads the count before raising it: 0 to 90 return, and the call that finds 91
        // goes on.
        if (m_noticeFrames++ < kSessionNoticeFrames)
            return;
        // The second text follows from the first: 7401 leads to 7405, 7402 to 7407 and 7403 to
        // 7406, so m_noticeId must keep its value between the steps.
        m_noticeId =
            m_noticeId == kLostGuest ? kLostGuestAfter : (m_noticeId == kLostHost ? kLostHostAfter : kMemberLeftAfter);
        CloseWindows();
        PostNotice(m_noticeId);
        m_quitState = 2;
        m_noticeFrames = 0;
        return;
    case 2:
        if (m_noticeFrames++ < kSessionNoticeFrames)
            return;
        SeHoldRemove(kHoldScene);
        CloseWindows();
        m_notice.Release();
        QuitToTeardown();
        // The map request and its entry point say where play goes on after the race. Step 3 then
        // makes later calls do nothing, so the request is made once.
        g_sceneRequests.mapAreaRequest = kReturnMap;
        SetMapAreaEntryPoint(kSessionEntryPoint);
        m_sessionEnded = 1;
        m_quitState = 3;
        return;
    default:
        return;
    }
}
