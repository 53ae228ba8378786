/*
 * Runs one talk page as a small state machine, in a balloon or in a message box. The balloon may
 * first play a culture motion (0, 1), then waits for the partner (2), reveals the text (3), waits
 * for the player (4), and ends and closes (5, 6); the message box has no culture motion or closing
 * step. Leaving state 4 goes through MoveOn, which either enters the ending or hands the next page
 * to the talk manager together with the partner, camera mode and turned flag. Each update runs one
 * state, so a new state acts from the next frame.
 */
#include "field/TalkWindow.h"

#include "field/TalkManager.h"
#include "field/TalkStaging.h"
#include "field/TalkWorld.h"
#include "gamedata/cats/CatRoster.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/CharacterRow.h"
#include "resource/MessageBank.h"
#include "resource/MessageTags.h"

namespace {

// Each window's reveal step raises its own flag, balloon or message, and lowers the other's, so
// the two are not asked for together.
constexpr int32_t kFlagBalloon = 9;
constexpr int32_t kFlagPageMovedOn = 10;
constexpr int32_t kFlagBalloonChoices = 11;
constexpr int32_t kFlagMessage = 14;
constexpr int32_t kFlagMessageText = 15;
constexpr int32_t kVoiceTalk = 1;

uint32_t PressedOnWindowLayer() { return menupad::GetPressed(menupad::kWindowLayer); }

const CCatRecord* RosterCat(int32_t id)
{
    const CCatRoster* roster = CurrentCatRoster();
    return roster != nullptr ? roster->FindByIdConst(id) : nullptr;
}

}  // namespace

void CTalkWindow::ReleasePage()
{
    if (g_talkManager != nullptr)
        g_talkManager->ReleaseScript(m_entry.talkFile);
    if (CMessageBank* bank = GetMessageBank(); bank != nullptr)
        bank->Suspend(TalkFileToMessageSlot(m_entry.talkFile));
}

// The old state is compared before it is overwritten, so the page's script and message slot are
// released once, even if the finished state is set again.
void CTalkWindow::SetState(int32_t state)
{
    const bool finishing = state == kStateFinished && m_state != kStateFinished;
    m_state = state;
    if (finishing)
        ReleasePage();
}

// Tags are expanded before the reveal starts, so its lengths count the final text. A missing bank
// or message gives an empty text, and the page still runs through its states.
void CTalkWindow::StartText()
{
    const CMessageBank* bank = GetMessageBank();
    const char* message =
        bank != nullptr ? bank->GetMessage(TalkTextMessageSlot(m_entry.talkFile), m_entry.entryId) : nullptr;
    CString256 text;
    if (message != nullptr)
        ExpandMessageTags(text, message, m_partner);
    m_reveal.SetText(text.c_str());
}

// The action starts before the test for a next page, so the last page's action runs too. The talk
// file is a parameter because a choice row may lead into a different file from the page's own.
void CTalkWindow::MoveOn(int32_t actionId, int32_t talkFile, int32_t next)
{
    if (actionId != -1)
        StartTalkAction(actionId, m_partner);
    if (next == -1) {
        SetState(kStateEnding);
        return;
    }
    CTalkContinuation continuation;
    // State 2 skips the culture check and motion, which belong to the start of a talk.
    continuation.firstState = 2;
    continuation.talkFile = talkFile;
    continuation.entry = next;
    continuation.partner = m_partner;
    continuation.waitAtEnd = WaitFlagForNextPage();
    continuation.cameraMode = m_cameraMode;
    // Passed along so that the page that ends the talk still knows the partner was turned on an
    // earlier one.
    continuation.turned = m_turned;
    if (g_talkManager != nullptr)
        g_talkManager->ContinueTalk(continuation);
    UiFlagSet(kFlagPageMovedOn, 1);
    Finish();
}

// A decision is only recorded here. The confirmed row is followed on the next update, when the
// waiting state tests IsConfirmed before reading input.
void CTalkWindow::RunChoiceInput(float dt, uint32_t pressed)
{
    switch (m_choices.Input(dt, pressed)) {
    case CTalkChoiceList::InputResult::kMoved:
        PlayMenuSePage();
        break;
    case CTalkChoiceList::InputResult::kDecided:
        if (g_talkManager != nullptr)
            g_talkManager->SetChoiceResult(m_choices.GetCursor());
        PlayMenuSeDecide();
        break;
    case CTalkChoiceList::InputResult::kNone:
        break;
    }
}

// Returns false for a partner that isn't in the roster or has no Character row. Partner -1 skips
// both look-ups and opens without a speaker.
bool CTalkBalloonWindow::Open(int32_t firstState, const CTalkEntryRecord& entry, int32_t partner, uint8_t waitAtEnd,
                              int32_t cameraMode, uint8_t turned)
{
    m_entry = entry;
    m_partner = partner;
    m_waitAtEnd = waitAtEnd;
    m_cameraMode = cameraMode;
    m_turned = turned;
    m_keepEmotion = 0;
    m_partnerWait = 0.0f;
    m_state = firstState;
    // The state was written directly and not through SetState, so a page that begins in state 2
    // has to ask for the turn here. The OR keeps a turn made by an earlier page.
    if (firstState == 2)
        m_turned = static_cast<uint8_t>(m_turned | (TurnPartnerToPlayer(m_partner) ? 1 : 0));
    GetTalkWorld().SetInTalk(m_partner, true);
    StartText();
    m_choices.Clear();
    if (m_partner != -1) {
        if (RosterCat(m_partner) == nullptr)
            return false;
        const CCharacterRow row(static_cast<uint32_t>(m_partner));
        const char* name = row.IsValid() ? row.GetName() : nullptr;
        m_speakerName = name != nullptr ? name : "";
        if (!row.IsValid())
            return false;
    }
    if (g_talkManager != nullptr)
        m_choices.Setup(g_talkManager->GetChoiceSource(), m_entry.talkFile, m_entry.entryId);
    menupad::EnableLayer(menupad::kWindowLayer);
    return true;
}

// Adds two side effects to the base: entering state 2 asks the partner to turn, and finishing
// takes it out of the talk. Both compare with the old state, so they must be worked out before the
// base call changes it.
void CTalkBalloonWindow::SetState(int32_t state)
{
    const bool finishing = state == kStateFinished && m_state != kStateFinished;
    if (state == 2 && m_state != 2)
        m_turned = static_cast<uint8_t>(m_turned | (TurnPartnerToPlayer(m_partner) ? 1 : 0));
    CTalkWindow::SetState(state);
    if (finishing)
        GetTalkWorld().SetInTalk(m_partner, false);
}

void CTalkBalloonWindow::ApplyFieldAction() const
{
    CCatRoster* roster = CurrentCatRoster();
    if (CCatRecord* cat = roster != nullptr ? roster->FindById(m_partner) : nullptr; cat != nullptr)
        ApplyCatFieldAction(*cat);
}

void CTalkBalloonWindow::Update(float dt)
{
    const uint32_t pressed = PressedOnWindowLayer();
    switch (m_state) {
    case 0:
        UpdateCultureCheck();
        break;
    case 1:
        UpdateCultureMotion();
        break;
    case 2:
        UpdateWaitForPartner(dt);
        break;
    case 3:
        UpdateReveal(dt, pressed);
        break;
    case 4:
        UpdateWaiting(dt, pressed);
        break;
    case 5:
        UpdateEnding();
        break;
    case 6:
        UpdateClosing();
        break;
    default:
        break;
    }
}

// State 1 is entered only if the cat is found, its culture is armed and the mood has an Emotion
// row that isn't kept in talk. Any other case goes straight to state 2.
void CTalkBalloonWindow::UpdateCultureCheck()
{
    // An armed culture shows its motion before the page, unless its mood is
    // one that talks keep.
    CCatRoster* roster = CurrentCatRoster();
    CCatRecord* cat = roster != nullptr ? roster->FindById(m_partner) : nullptr;
    if (cat == nullptr || !cat->IsCultureArmed() || !EmotionExists(cat->GetCultureMood()) ||
        EmotionKeptInTalk(cat->GetCultureMood())) {
        SetState(2);
        return;
    }
    cat->StartCultureMotion();
    SetState(1);
}

// Holds the page until the motion finishes or the player presses decide. Without a cat or a motion
// number of 0 or more there is nothing to wait for.
void CTalkBalloonWindow::UpdateCultureMotion()
{
    CTalkWorld& world = GetTalkWorld();
    CCatRoster* roster = CurrentCatRoster();
    const CCatRecord* cat = roster != nullptr ? roster->FindByIdConst(m_partner) : nullptr;
    const bool motion = cat != nullptr && CultureMotionOf(*cat) >= 0;
    if (motion && !world.IsMotionFinished(m_partner) && (PressedOnWindowLayer() & kDecide) == 0)
        return;
    if (!motion) {
        SetState(2);
        return;
    }
    // Still unfinished here means that decide cut the motion short, so its emotion is cleared. A
    // motion that ran out by itself leaves the emotion alone.
    if (!world.IsMotionFinished(m_partner))
        world.SetEmotion(m_partner, -1);
    SetState(2);
}

// Partner -1 counts as present and never as busy, so such a page goes on at once. After the limit,
// a partner that is present but still busy is staged like a ready one; an absent one skips
// emotion, camera and voice.
void CTalkBalloonWindow::UpdateWaitForPartner(float dt)
{
    CTalkWorld& world = GetTalkWorld();
    CFieldCharacterView partner;
    const bool present = m_partner == -1 || world.FindCharacter(m_partner, &partner);
    if (!present || (m_partner != -1 && world.IsPartnerBusy(m_partner))) {
        // A partner that never spawns or never finishes turning would hold
        // the talk for ever: after the limit the page goes on unstaged.
        m_partnerWait += dt;
        if (m_partnerWait < kPartnerWaitLimit)
            return;
    }
    m_partnerWait = 0.0f;
    if (present) {
        // The page's emotion gives way only when m_keepEmotion is set and the partner's present
        // mood is one that talks keep. An entry emotion of -1 changes nothing.
        if (m_keepEmotion == 0 || !EmotionKeptInTalk(GetTalkEmotionId(m_partner)))
            SetCharacterEmotion(m_entry.emotionId, m_partner);
        StartTalkCamera(m_cameraMode, m_partner, false);
        world.PlayVoice(m_partner, kVoiceTalk);
    }
    SetState(3);
}

// A decide press completes the text and moves to state 4 in the same call. It can't also turn the
// page, because state 4 first runs on the next update with newly pressed bits.
void CTalkBalloonWindow::UpdateReveal(float dt, uint32_t pressed)
{
    UiFlagSet(kFlagMessage, 0);
    UiFlagSet(kFlagBalloon, 1);
    if ((pressed & kDecide) != 0)
        m_reveal.RevealAll();
    if (m_reveal.IsComplete())
        SetState(4);
    else
        m_reveal.Update(dt);
}

void CTalkBalloonWindow::UpdateWaiting(float dt, uint32_t pressed)
{
    if (m_choices.IsOpen()) {
        UiFlagSet(kFlagBalloonChoices, 1);
        CString256 text;
        // Called for the copy it leaves in m_choices; the local text isn't used further.
        m_choices.BuildText(text);
        // Tested before input is read, so the row followed is the one confirmed on an earlier
        // update and the cursor can't move in between.
        if (m_choices.IsConfirmed()) {
            const CTalkChoiceList::Row& row = m_choices.GetCursorRow();
            MoveOn(row.actionId, row.talkFile, row.nextEntry);
            UiFlagSet(kFlagBalloonChoices, 0);
        } else {
            RunChoiceInput(dt, pressed);
        }
        return;
    }
    if ((pressed & kDecide) != 0) {
        MoveOn(m_entry.actionId, m_entry.talkFile, m_entry.nextId);
        UiFlagSet(kFlagBalloon, 1);
    }
}

// There are two ways out. With no wait asked for, or another talk following, the page finishes at
// once and leaves camera, emotion and pad layer as they are for what comes next. Otherwise the
// staging is undone here and state 6 finishes on the next update.
void CTalkBalloonWindow::UpdateEnding()
{
    const bool following = g_talkManager != nullptr && g_talkManager->IsTalkFollowing();
    if (m_waitAtEnd == 0 || following) {
        UiFlagSet(kFlagBalloon, 0);
        SetState(kStateFinished);
        ApplyFieldAction();
        return;
    }
    CTalkWorld& world = GetTalkWorld();
    // Clearing the flag first keeps the turn back to a single request. The partner is marked as in
    // talk again and stays so until the finished state releases it.
    if (m_turned != 0) {
        m_turned = 0;
        TurnPartnerBack(m_partner);
        world.SetInTalk(m_partner, true);
    }
    UiFlagSet(kFlagBalloon, 0);
    menupad::DisableLayer(menupad::kWindowLayer);
    ClearPartnerEmotion(m_partner);
    // Mode -1 has no camera and mode 2 only played a motion, so neither has one to pop.
    if (m_cameraMode != -1 && m_cameraMode != 2) {
        world.PopCamera();
        if (g_talkManager != nullptr)
            g_talkManager->ResetReadyTimer();
        world.ResumeAi(m_partner);
    }
    m_cameraMode = -1;
    SetState(6);
}

void CTalkBalloonWindow::UpdateClosing()
{
    ApplyFieldAction();
    SetState(kStateFinished);
}

// The wait flag is ignored and stored as 0. The partner isn't looked up, so unlike the balloon
// this window opens for any id and always returns true.
bool CTalkMessageWindow::Open(int32_t firstState, const CTalkEntryRecord& entry, int32_t partner, uint8_t,
                              int32_t cameraMode, uint8_t turned)
{
    m_entry = entry;
    m_state = firstState;
    m_partner = partner;
    m_cameraMode = cameraMode;
    m_waitAtEnd = 0;
    m_turned = turned;
    m_skippable = 0;
    UiFlagSet(kFlagBalloon, 0);
    UiFlagSet(kFlagMessage, 1);
    StartText();
    m_choices.Clear();
    if (g_talkManager != nullptr)
        m_choices.Setup(g_talkManager->GetChoiceSource(), m_entry.talkFile, m_entry.entryId);
    // The choices join the page text before the reveal begins, so they come out character by
    // character after it.
    AppendChoiceText();
    menupad::EnableLayer(menupad::kWindowLayer);
    return true;
}

void CTalkMessageWindow::AppendChoiceText()
{
    if (!m_choices.IsOpen())
        return;
    CString256 text;
    m_choices.BuildText(text);
    m_reveal.AppendChoices(text.c_str());
}

// The advance mask serves both to complete the text and to leave a page without choices; a page
// with choices moves on only through its confirmed row.
void CTalkMessageWindow::Update(float dt)
{
    const uint32_t pressed = PressedOnWindowLayer();
    switch (m_state) {
    case 0:
    case 1:
        SetState(3);
        break;
    case 3:
        UiFlagSet(kFlagBalloon, 0);
        UiFlagSet(kFlagMessage, 1);
        if ((pressed & AdvanceMask()) != 0)
            m_reveal.RevealAll();
        if (m_reveal.IsComplete())
            SetState(4);
        else
            m_reveal.Update(dt);
        break;
    case 4:
        UiFlagSet(kFlagMessage, 1);
        if (m_choices.IsOpen()) {
            // The text is complete in this state, so the rebuilt text with its choices shows whole
            // at once.
            AppendChoiceText();
            if (m_choices.IsConfirmed()) {
                const CTalkChoiceList::Row& row = m_choices.GetCursorRow();
                MoveOn(row.actionId, row.talkFile, row.nextEntry);
                UiFlagSet(kFlagMessageText, 1);
            } else {
                RunChoiceInput(dt, pressed);
            }
        } else if ((pressed & AdvanceMask()) != 0) {
            MoveOn(m_entry.actionId, m_entry.talkFile, m_entry.nextId);
            UiFlagSet(kFlagMessageText, 1);
        }
        break;
    case 5: {
        CTalkWorld& world = GetTalkWorld();
        // When another talk follows, only the message flag is dropped. Camera, pad layer and the
        // partner's turn are left to that talk.
        if (g_talkManager != nullptr && g_talkManager->IsTalkFollowing()) {
            UiFlagSet(kFlagMessage, 0);
            Finish();
            break;
        }
        if (m_turned == 1)
            TurnPartnerBack(m_partner);
        UiFlagSet(kFlagMessage, 0);
        menupad::DisableLayer(menupad::kWindowLayer);
        world.RaiseInputWait(2, 3);
        if (m_cameraMode != -1 && m_cameraMode != 2) {
            world.PopCamera();
            if (g_talkManager != nullptr)
                g_talkManager->ResetReadyTimer();
        }
        // Forgetting the mode once the camera is popped keeps it from being popped a second time.
        m_cameraMode = -1;
        Finish();
        if (g_talkManager != nullptr)
            g_talkManager->ResetHoldTimer();
        break;
    }
    default:
        break;
    }
}
