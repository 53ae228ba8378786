/*
 * Leads the player through taking over a save from another title: choose the source, load the own
 * save, load the source save, convert, save, show a message, finish. The load and save steps share
 * one pattern: the first frame starts the operation and sets m_started, later frames poll the save
 * manager, and the end copies the result and releases the manager. A failure that can be retried
 * opens a question over the same step; other endings lead to the message step. The loaded source
 * lives in the import session, which lasts until StepFinish.
 */
#include "app/core/TitleLoadMenu.h"

#include "app/core/TaskManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveImage.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "save/SaveDataManager.h"
#include "save/SaveImportSession.h"

#include <cstdio>
#include <span>

namespace {

constexpr int32_t kMenuMusic = 1;
constexpr int32_t kNoticeSlot = 5;
constexpr int32_t kItemTextSlot = 0;
constexpr int32_t kNoOwnSaveMessage = 1008;
constexpr int32_t kSourceCancelledMessage = 1011;
constexpr int32_t kSourceFailedMessage = 6015;
constexpr int32_t kRetryLoadQuestion = 5008;
constexpr int32_t kRetrySaveStickQuestion = 5007;
constexpr int32_t kRetrySaveQuestion = 5009;
constexpr int32_t kRetryChoice = 100;
constexpr int32_t kGiveUpChoice = 101;
// UI value read once the convert menu is done; non-zero skips the save.
constexpr int32_t kConvertResultValue = 104;

// Shown and hidden together: visible while the player chooses, hidden once a choice is made.
constexpr const char* kShownItems[] = {"convert_menu", "newgame_down", "key_Help_window",
                                       "title",        "title_txt",    "mark_01"};

CTitleLoadMenu::Services g_services;
// Kept outside the class so that it can still be read after the menu has been deleted.
int32_t g_saveCleared = 0;

CLayoutDialog* MenuDialog()
{
    return g_menuManager != nullptr ? g_menuManager->FindLayout(CTitleLoadMenu::kLayoutName) : nullptr;
}

// Falls back to an empty string, so the question window gets valid pointers without a menu manager
// or a text.
const char* Message(int32_t slot, int32_t id)
{
    const char* text = g_menuManager != nullptr ? g_menuManager->GetMessageText(slot, id) : nullptr;
    return text != nullptr ? text : "";
}

// Makes the manager when there is none and opens its dialog.
CSaveDataManager* BeganManager()
{
    CSaveDataManager* manager = GetSaveDataManager();
    // Begin is called just for a manager made here. Later frames get the same one back, so the
    // steps can call this each time they run.
    if (manager == nullptr && (manager = CreateSaveDataManager()) != nullptr)
        manager->Begin();
    return manager;
}

}  // namespace

const CTitleLoadMenu::StepFn CTitleLoadMenu::kSteps[8] = {
    &CTitleLoadMenu::StepStart,      &CTitleLoadMenu::StepChoose,  &CTitleLoadMenu::StepLoadOwn,
    &CTitleLoadMenu::StepLoadSource, &CTitleLoadMenu::StepConvert, &CTitleLoadMenu::StepSave,
    &CTitleLoadMenu::StepMessage,    &CTitleLoadMenu::StepFinish,
};
const CTitleLoadMenu::DrawFn CTitleLoadMenu::kDraws[1] = {nullptr};

void CTitleLoadMenu::SetServices(const Services& services) { g_services = services; }

const CTitleLoadMenu::Services& CTitleLoadMenu::GetServices() { return g_services; }

int32_t IsTitleSaveCleared() { return g_saveCleared; }

void SetTitleSaveCleared(int32_t value) { g_saveCleared = value; }

CTitleLoadMenu::CTitleLoadMenu() : CStepSequence(kPriority, kSteps, kDraws)
{
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("Title");
        g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
    }
    // The items stay hidden until StepStart shows them.
    ShowItems(false);
    // The two rows get texts 5740 and 5741.
    for (int32_t i = 0; i < 2; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Contents_%02d", i);
        if (CLayoutDialog* item = LayoutFindSubDialog2(kLayoutName, "convert_menu", name))
            LayoutSetMessage(item->FindItem("txt"), kItemTextSlot, 5740 + i);
    }
    if (CLayoutDialog* dialog = MenuDialog()) {
        KeyHelpSetHelpText(dialog, 5740);
        KeyHelpSetKeyText(dialog, 5740);
    }
    g_saveCleared = 0;
}

CTitleLoadMenu::~CTitleLoadMenu()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    m_notice.Release();
    // Deleted in the middle of a load or save: its manager goes with it.
    if (m_started)
        ReleaseManager();
    FreeBuffer();
    if (m_convert != nullptr) {
        // The list holds a pointer to the convert menu, so the menu is taken out before it is
        // deleted.
        if (g_taskManager != nullptr)
            g_taskManager->RemoveNow(m_convert);
        DeleteInHeap(m_convert);
    }
}

void CTitleLoadMenu::ShowItems(bool show)
{
    CLayoutDialog* dialog = MenuDialog();
    if (dialog == nullptr)
        return;
    for (const char* name : kShownItems)
        LayoutShow(dialog->FindItem(name), show);
}

// Marks the row of the current tab and sets the matching help line: tab 0 shows text 5750, tab 1
// text 5751. Must be called after each tab change.
void CTitleLoadMenu::Refresh()
{
    for (int32_t i = 0; i < 2; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Contents_%02d", i);
        CLayoutDialog* item = LayoutFindSubDialog2(kLayoutName, "convert_menu", name);
        if (item == nullptr)
            continue;
        const bool current = i == m_tabs.GetTab();
        LayoutShow(item->FindItem("forcus"), current);
        LayoutSetTextColor(item->FindItem("txt"), current ? 1 : 0);
    }
    LayoutSetMessage(LayoutFindSubElement(kLayoutName, "newgame_down", "txt"), kItemTextSlot, 5750 + m_tabs.GetTab());
}

// Returns true while a question is open, including the frame it is answered, so the calling step
// does nothing else. Answer 3 leaves m_step alone: the step runs again and, with m_started cleared
// by ReleaseManager, begins a new operation. Answer 4 gives up and goes to the message step.
bool CTitleLoadMenu::UpdateQuestion(int32_t cancelMessage)
{
    if (m_info.open == 0)
        return false;
    const int32_t answer = InfoWindowUpdate(m_info);
    if (answer == 3) {
        InfoWindowClose(m_info);
        PlayMenuSeDecide();
    } else if (answer == 4) {
        // StepSave passes 0, which leaves m_messageId as it was.
        if (cancelMessage > 0)
            m_messageId = cancelMessage;
        m_step = 6;
        InfoWindowClose(m_info);
        PlayMenuSeCancel();
    }
    return true;
}

void CTitleLoadMenu::OpenQuestion(int32_t questionId)
{
    InfoWindowOpen(m_info, Message(kNoticeSlot, questionId), Message(kNoticeSlot, kRetryChoice),
                   Message(kNoticeSlot, kGiveUpChoice), 0);
    PlayMenuSe1();
}

// Clearing m_started is what lets the next step, or a retry of the same one, start its own
// operation. Results must be read from the manager before this call.
void CTitleLoadMenu::ReleaseManager()
{
    if (CSaveDataManager* manager = GetSaveDataManager())
        manager->End();
    DestroySaveDataManager();
    m_started = false;
}

void CTitleLoadMenu::FreeBuffer()
{
    FreeToOwnerHeap(m_saveBuffer);
    m_saveBuffer = nullptr;
}

void CTitleLoadMenu::StepStart(float)
{
    if (g_services.startMenuMusic != nullptr)
        g_services.startMenuMusic(kMenuMusic);
    ShowItems(true);
    m_tabs.SetTabCount(2);
    Refresh();
    m_step = 1;
}

void CTitleLoadMenu::StepChoose(float)
{
    std::pair<int32_t, int32_t> moved;
    m_tabs.Update(moved);
    // A frame that moves the cursor ignores the decide and cancel buttons.
    if (moved.first != 0) {
        Refresh();
        return;
    }
    if (moved.second != 0)
        return;
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if (menupad::Has(pressed, menupad::kDecide)) {
        ShowItems(false);
        // Kept for StepLoadSource, where 0 selects the first sibling save and 1 the second.
        m_chosen = m_tabs.GetTab();
        PlayMenuSeDecide();
        m_step = 2;
    } else if (menupad::Has(pressed, menupad::kCancel)) {
        m_messageId = kNoOwnSaveMessage;
        m_step = 6;
        InfoWindowClose(m_info);
        PlayMenuSeCancel();
    }
}

// Loads the player's own save into a temporary buffer and applies it to the game data. The
// conversion goes on only if that succeeds.
void CTitleLoadMenu::StepLoadOwn(float dt)
{
    if (UpdateQuestion(kNoOwnSaveMessage))
        return;
    CSaveDataManager* manager = BeganManager();
    if (!m_started) {
        m_started = true;
        const uint32_t size = SaveImageSize();
        m_saveBuffer = static_cast<uint8_t*>(AllocFromHeap(size, kHeapGameResource));
        // Without a manager or a buffer the load fails at once (−8500 below).
        if (manager != nullptr)
            manager->StartListLoad(m_saveBuffer, m_saveBuffer != nullptr ? size : 0, CSaveDataManager::kKindOwn);
    }
    // Stands as the result when there is no manager to ask.
    int32_t result = CSaveDataManager::kResultWriteFailed;
    int32_t shown = 0;
    bool success = false;
    if (manager != nullptr) {
        manager->Update(dt);
        // The operation is over when the manager reports a finish state and is no longer busy;
        // until then the step returns and is polled again.
        if (manager->GetFinishState() == 0 || manager->IsBusy())
            return;
        result = manager->GetResult();
        shown = manager->GetMessageId();
        success = manager->IsSuccess() != 0;
    }
    // The loaded image is applied only when the game data takes it; a refused
    // image is broken data, never a success.
    if (success &&
        SaveImageRead(GetGameData(), std::span<const uint8_t>(m_saveBuffer, SaveImageSize())) != kSaveImageApplied) {
        success = false;
        result = CSaveDataManager::kResultBrokenData;
    }
    // The image has been read into the game data by now, so the buffer can go on both success and
    // failure.
    FreeBuffer();
    ReleaseManager();
    if (success) {
        m_step = 3;
        return;
    }
    // A cancelled load leaves the game data alone. Other failures may have left part of a save in
    // it, so it is cleared, even when a retry is offered next.
    if (result != CSaveDataManager::kResultCancelled) {
        if (CGameData* data = GetGameData()) {
            data->ClearAll();
            data->ResetImportedCats();
        }
        g_saveCleared = 1;
    }
    // The retry question is left out when the manager ended with kEndOwnError; the step then goes
    // on to the message.
    if (result == CSaveDataManager::kResultNoMemoryStick && shown != CSaveDataManager::kEndOwnError) {
        OpenQuestion(kRetryLoadQuestion);
        return;
    }
    m_messageId = kNoOwnSaveMessage;
    m_step = 6;
}

// Loads the chosen sibling save into the import session's buffer, then hands over to the convert
// menu. Unlike StepLoadOwn it frees no buffer, since the data has to outlast the manager.
void CTitleLoadMenu::StepLoadSource(float dt)
{
    if (UpdateQuestion(kSourceFailedMessage))
        return;
    CSaveDataManager* manager = BeganManager();
    CSaveImportSession* session = GetSaveImportSession();
    if (!m_started) {
        m_started = true;
        // A retry finds the session of the first attempt and uses it again.
        if (session == nullptr)
            session = CreateSaveImportSession();
        if (session != nullptr && manager != nullptr) {
            session->m_kind = m_chosen;
            if (m_chosen == 0)
                manager->StartListLoad(session->GetBufferA(), CSaveImportSession::kBufferASize,
                                       CSaveDataManager::kKindSiblingFirst);
            else
                manager->StartListLoad(session->GetBufferB(), CSaveImportSession::kBufferBSize,
                                       CSaveDataManager::kKindSiblingSecond);
        }
    }
    // With no manager or no session this value leads to message 6015.
    int32_t result = CSaveDataManager::kResultWriteFailed;
    bool success = false;
    if (manager != nullptr && session != nullptr) {
        manager->Update(dt);
        if (manager->GetFinishState() == 0 || manager->IsBusy())
            return;
        result = manager->GetResult();
        success = manager->IsSuccess() != 0;
    }
    ReleaseManager();
    if (!success) {
        if (result == CSaveDataManager::kResultNoMemoryStick) {
            OpenQuestion(kRetryLoadQuestion);
            return;
        }
        m_messageId = result == CSaveDataManager::kResultCancelled ? kSourceCancelledMessage : kSourceFailedMessage;
        m_step = 6;
        return;
    }
    // The menu is made through a service set from outside. An invalid session, an unset service or
    // a null menu ends in message 6015.
    m_convert =
        session->IsValid() && g_services.makeDataConvertMenu != nullptr ? g_services.makeDataConvertMenu() : nullptr;
    if (m_convert == nullptr) {
        m_messageId = kSourceFailedMessage;
        m_step = 6;
        return;
    }
    // From here the task list runs the convert menu, while StepConvert just waits for it to be
    // done.
    if (g_taskManager != nullptr)
        g_taskManager->Add(m_convert);
    m_step = 4;
}

void CTitleLoadMenu::StepConvert(float)
{
    if (m_convert != nullptr && !m_convert->IsDone())
        return;
    if (m_convert != nullptr) {
        // Taken out of the list before the delete, so the list is not left with a dangling
        // pointer.
        if (g_taskManager != nullptr)
            g_taskManager->RemoveNow(m_convert);
        DeleteInHeap(m_convert);
        m_convert = nullptr;
    }
    // Zero goes on to the save (5); another value goes straight to the message step (6).
    m_step = UiValueGet(kConvertResultValue) != 0 ? 6 : 5;
}

// Writes the game data into a buffer and saves it, with the same start, poll and release pattern
// as StepLoadOwn. A retry builds the image again, because the buffer is freed after each attempt.
void CTitleLoadMenu::StepSave(float dt)
{
    if (UpdateQuestion(0))
        return;
    CSaveDataManager* manager = BeganManager();
    if (!m_started) {
        m_started = true;
        const uint32_t size = SaveImageSize();
        m_saveBuffer = static_cast<uint8_t*>(AllocFromHeap(size, kHeapGameResource));
        // Never a save over a missing or unwritten buffer: −8500 at once.
        const bool written =
            m_saveBuffer != nullptr && SaveImageWrite(GetGameData(), std::span<uint8_t>(m_saveBuffer, size));
        if (manager != nullptr)
            manager->StartListSave(written ? m_saveBuffer : nullptr, written ? size : 0);
    }
    int32_t result = CSaveDataManager::kResultWriteFailed;
    int32_t shown = 0;
    if (manager != nullptr) {
        manager->Update(dt);
        if (manager->GetFinishState() == 0 || manager->IsBusy())
            return;
        // Copied now, because ReleaseManager destroys the manager below.
        result = manager->GetResult();
        shown = manager->GetMessageId();
    }
    FreeBuffer();
    ReleaseManager();
    // A missing memory stick asks 5007; no space or a failed write asks 5009. Success, cancel and
    // other results give 0, and the step moves on without a question.
    const int32_t question =
        result == CSaveDataManager::kResultNoMemoryStick ? kRetrySaveStickQuestion
        : result == CSaveDataManager::kResultNoSpace || result == CSaveDataManager::kResultWriteFailed
            ? kRetrySaveQuestion
            : 0;
    if (question != 0 && shown != CSaveDataManager::kEndOwnError) {
        OpenQuestion(question);
        return;
    }
    m_step = 6;
}

// The first frame posts the notice and later frames wait for its answer. Without a message, or
// when the post gives no valid notice, the step goes straight to the finish, so the menu cannot
// get stuck here.
void CTitleLoadMenu::StepMessage(float)
{
    if (m_notice.IsValid()) {
        if (m_notice.IsAnswered() == 1 && m_notice.GetResult() == 0) {
            m_notice.Release();
            m_step = 7;
        }
        return;
    }
    if (m_messageId > 0) {
        NoticeQueuePost(g_noticeQueue, m_notice, m_messageId, kNoticeSlot, 1, 2, 0, 0);
        if (m_notice.IsValid())
            return;
    }
    m_step = 7;
}

void CTitleLoadMenu::StepFinish(float)
{
    ReleaseManager();
    DestroySaveImportSession();
    if (g_services.stopMenuMusic != nullptr)
        g_services.stopMenuMusic();
    // One past the last index of the eight-entry table, which ends the sequence.
    m_step = 8;
}
