/*
 * Plays the opening movie, shows the title picture and runs its menu until the player starts a
 * game or the screen times out. Two machines are nested: m_step picks one of six steps, and while
 * StepMain is current, m_state picks the handler that RunState calls each frame. Work that needs
 * many frames is polled, either as a child task, through the shared save manager and data
 * installer, or through UI flags that other screens clear when they finish. A handler ends the
 * screen by setting m_result above 0, which StepMain publishes before StepLeave hands over.
 * m_waitFrames is shared by several states, so whoever enters one of them must set it first.
 */
#include "screens/front/TitleScreen.h"

#include "app/core/MovieTask.h"
#include "app/core/TaskManager.h"
#include "app/core/TitleLoadMenu.h"
#include "app/flow/GameFlowRequests.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "fs/FileSync.h"
#include "gamedata/GameData.h"
#include "gamedata/SaveImage.h"
#include "graphics/FadeSet.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/OverlayManager.h"
#include "menu/UiSystem.h"
#include "platform/host/ParentModule.h"
#include "resource/MessageBank.h"
#include "save/DataInstall.h"
#include "save/DlcSequence.h"
#include "save/PlayerProfile.h"
#include "save/SaveDataManager.h"
#include "sound/GameSound.h"

#include <span>

namespace {

constexpr const char* kLayout = "TITLE2";
constexpr const char* kPressStart = "Press_Start_Button";
constexpr const char* kPlateMenu = "Titel_plate_menu";
constexpr const char* kPlateNames[CTitleScreen::kPlateCount] = {
    "title_plete_set_0", "title_plete_set_1", "title_plete_set_2", "title_plete_set_3", "title_plete_set_4",
};
constexpr const char* kPlateText = "title_plate_txt";
constexpr const char* kPlateFocus = "title_plate_forcus";
// The chosen plate stays in the middle: PlateChoice places m_cursor on plate 2, so moving the
// cursor changes the labels around it and not the focused plate.
constexpr int32_t kMiddle = 2;
constexpr int32_t kOpeningMovie = 3;
constexpr int32_t kDialogSlot = 5;
// RunAutoLoad answers the first two codes with a notice, and RunListLoad answers the third with a
// question about trying again.
constexpr int32_t kResultBroken = -9500;
constexpr int32_t kResultNoData = -9200;
constexpr int32_t kResultNotFound = -8600;
constexpr int32_t kOwnSaveList = 6;
constexpr int32_t kPlayAnimation = 0x8005;

bool (*s_stickQuery)() = nullptr;

bool StickInserted() { return s_stickQuery != nullptr ? s_stickQuery() : IsMemoryStickInserted(); }

// Returns a reference because Choose also clears the request. While it is 1, StepPrepare skips the
// movie, StepOpen puts the cursor on the download choice and RunMenu chooses it without a key
// press.
uint8_t& ParentDownloadRequest() { return plat::GetParentModuleShared().parentDownloadRequest; }

void SetGameSceneRequest(int32_t dayEnd, int32_t flow)
{
    g_gameFlowRequests.dayEndRequest = dayEnd;
    g_gameFlowRequests.flowRequest = flow;
}

void Show(CLayoutDialog* dialog, const char* item, bool on) { LayoutShow(DialogFindItem(dialog, item), on); }

CSequence* MakeConversion() { return NewInHeap<CTitleLoadMenu>(kHeapGameResource); }

// Takes the task out of the manager before deleting it, so that the manager is not left with a
// pointer to a deleted object. The caller's pointer is set to null, which makes a second call do
// nothing.
void RemoveTask(CSequence*& task)
{
    if (task == nullptr)
        return;
    if (g_taskManager != nullptr)
        g_taskManager->RemoveNow(task);
    DeleteInHeap(task);
    task = nullptr;
}

}  // namespace

// The entries stand in the order of StepIndex, so a new step has to go into both at the same
// place.
const CTitleScreen::StepFn CTitleScreen::kSteps[6] = {
    &CTitleScreen::StepPrepare, &CTitleScreen::StepMovie,     &CTitleScreen::StepOpen,
    &CTitleScreen::StepMain,    &CTitleScreen::StepWaitChild, &CTitleScreen::StepLeave,
};
const CTitleScreen::DrawFn CTitleScreen::kDraws[1] = {&CTitleScreen::DrawNothing};

void CTitleScreen::SetMemoryStickQuery(bool (*query)()) { s_stickQuery = query; }

CTitleScreen::CTitleScreen() : CStepSequence(127, kSteps, kDraws) { UiValueSet(74, 1); }

// OnRemove leaves m_loadBuffer and m_child null, so nothing is freed twice when it has run before
// this.
CTitleScreen::~CTitleScreen()
{
    m_notice.Release();
    // The window is shared: only close it when this screen opened it.
    if (m_window.IsOpen())
        InfoWindowClose(m_window);
    FreeToOwnerHeap(m_loadBuffer);
    RemoveTask(m_child);
}

// The save manager is global and would outlive this screen, so a load that is still under way is
// ended and its manager destroyed here.
void CTitleScreen::OnRemove()
{
    FreeToOwnerHeap(m_loadBuffer);
    m_loadBuffer = nullptr;
    RemoveTask(m_child);
    if (CSaveDataManager* manager = GetSaveDataManager()) {
        manager->End();
        DestroySaveDataManager();
    }
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayout, 1, true);
}

// The disabled test comes before the focus test: with no save loaded, continue keeps the disabled
// color even on the middle plate.
uint32_t CTitleScreen::ChoiceColor(int32_t plate) const
{
    if (IsDisabled(PlateChoice(plate)))
        return kDisabledColor;
    return plate == kMiddle ? kFocusColor : kPlateColor;
}

// The message pointers are fetched once and reused at every scroll; without a message bank they
// are null. UI value 31 starts at 0 because RunNewGame later reads it as the answer of the
// new-game screen.
void CTitleScreen::StepPrepare(float)
{
    m_attractTimer = 0;
    const CMessageBank* bank = GetMessageBank();
    for (int32_t i = 0; i < kChoiceCount; ++i)
        m_choiceTexts[i] = bank != nullptr ? bank->GetMessage(0, kChoiceMessages[i]) : nullptr;
    m_step = ParentDownloadRequest() == 1 ? kStepOpen : kStepMovie;
    UiValueSet(31, 0);
}

// The first call makes the movie task and hands it to the task manager; later calls wait for it to
// finish. A null m_child is what tells the first call from the others.
void CTitleScreen::StepMovie(float)
{
    if (m_child == nullptr) {
        m_child = NewInHeap<CMovieTask>(kHeapGameResource, kOpeningMovie, uint8_t{1});
        // No room for the movie: the title shows without it.
        if (m_child == nullptr || g_taskManager == nullptr || !g_taskManager->Add(m_child)) {
            DeleteInHeap(m_child);
            m_child = nullptr;
            m_step = kStepOpen;
            return;
        }
        FadeIn(0, 1.0f);
        return;
    }
    if (m_child->IsDone()) {
        RemoveTask(m_child);
        FadeOut(0, 0);
        m_step = kStepOpen;
    }
}

void CTitleScreen::StepOpen(float)
{
    FadeIn(0, 0.5f);
    UiFlagSet(17, 0);
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("Title");
        g_menuManager->OpenLayout(kLayout, kLayout, 0);
    }
    if (CLayoutDialog* press = LayoutFindSubDialog(kLayout, kPressStart))
        press->DispatchCommand(kPlayAnimation, 0, 0);
    m_plateMenu = LayoutFindSubDialog(kLayout, kPlateMenu);
    LayoutSetVisible(m_plateMenu, false);
    // A pending download request goes straight to the menu state with the title hidden. The plates
    // are built here because the START and load states, which otherwise build them, are skipped.
    if (ParentDownloadRequest() == 1) {
        ShowTitle(false);
        m_state = MenuState::Menu;
        m_cursor = kDownload;
        BuildPlateMenu();
    } else {
        LoadMenuBgm(0);
    }
    m_step = kStepMain;
}

void CTitleScreen::StepMain(float dt)
{
    if (IsFading(0))
        return;
    // Remembers the idle time so that the code below can tell whether the handler advanced it.
    // Only RunPressStart does, so in other states the timer goes back to 0. If START is pressed
    // after 30 seconds, RunPressStart returns before adding dt, the two values match and the timer
    // is reset.
    const float before = m_attractTimer;
    if (!RunState(dt))
        return;
    if (m_attractTimer == before)
        m_attractTimer = 0;
    if (m_result > 0) {
        UiValueSet(99, m_result);
        // A confirmed new game leaves UI value 31 at 1 and has already faded out in RunNewGame, so
        // it gets no second fade.
        if (UiValueGet(31) == 0)
            FadeOut(0, 1.5f);
        m_step = kStepLeave;
    }
}

bool CTitleScreen::RunState(float dt)
{
    switch (m_state) {
    case MenuState::PressStart:
        RunPressStart(dt);
        break;
    case MenuState::AfterStart:
        RunAfterStart();
        break;
    case MenuState::AutoLoad:
        RunAutoLoad(dt);
        break;
    case MenuState::Menu:
        return RunMenu();
    case MenuState::ListLoad:
        RunListLoad(dt);
        break;
    case MenuState::Scroll:
        RunScroll();
        break;
    case MenuState::NewGame:
        RunNewGame();
        break;
    case MenuState::InstallConfirm:
        RunInstallConfirm();
        break;
    case MenuState::Install:
        RunInstall();
        break;
    case MenuState::InstallAborted:
        return RunInstallAborted();
    case MenuState::Gallery:
        RunGallery();
        break;
    case MenuState::Options:
        RunOptions();
        break;
    }
    return true;
}

// Choose sets UI flag 91 and this handler waits for it to be cleared, hiding the title meanwhile.
// The menu music is loaded again because RunMenu stopped it when the choice was made.
void CTitleScreen::RunGallery()
{
    if (UiFlagGet(91) != 0) {
        ShowTitle(false);
        return;
    }
    ShowTitle(true);
    m_state = MenuState::Menu;
    LoadMenuBgm(0);
}

// Works like RunGallery with flag 5. The title is hidden before the flag is tested, but on the
// last frame it is shown again further down.
void CTitleScreen::RunOptions()
{
    ShowTitle(false);
    if (UiFlagGet(5) != 0)
        return;
    ShowTitle(true);
    m_state = MenuState::Menu;
    LoadMenuBgm(0);
}

// Asks up to two questions, then posts a notice. m_installFirst and m_installSecond record which
// questions are answered yes. With installed data present, Choose sets m_installFirst to 0:
// message 3005 is asked, a yes makes it 1, message 3000 follows, and a yes there sets
// m_installSecond and leads to notice 3016. Without installed data m_installFirst starts at 1 and
// the first question is skipped.
void CTitleScreen::RunInstallConfirm()
{
    if (m_waitFrames > 0) {
        --m_waitFrames;
        return;
    }
    if (!m_window.IsOpen() && m_installFirst == 0) {
        InfoWindowOpen(m_window, MenuMessage(kDialogSlot, 3005), MenuMessage(kDialogSlot, 100),
                       MenuMessage(kDialogSlot, 101), 0);
        PlayMenuSe1();
    } else if (!m_window.IsOpen() && m_installFirst == 1 && m_installSecond == 0) {
        InfoWindowOpen(m_window, MenuMessage(kDialogSlot, 3000), MenuMessage(kDialogSlot, 100),
                       MenuMessage(kDialogSlot, 101), 0);
        PlayMenuSe1();
    }
    // A post that leaves the handle invalid is tried again on the next frame, while a valid handle
    // keeps the notice from being posted twice.
    if (!m_notice.IsValid() && m_installSecond == 1)
        NoticeQueuePost(g_noticeQueue, m_notice, 3016, kDialogSlot, 1, 2, 0, 1);
    if (m_notice.IsValid()) {
        if (m_notice.IsAnswered() == 1 && m_notice.GetResult() == 0) {
            m_state = MenuState::Install;
            UiFlagSet(81, 1);
            m_installSecond = 0;
            UiFlagSet(82, 0);
            // RunInstall takes -1 as the order to run the installer. With 0 it would go straight
            // back to the menu.
            m_waitFrames = -1;
            m_notice.Release();
        }
        return;
    }
    if (!m_window.IsOpen())
        return;
    const int32_t answer = InfoWindowUpdate(m_window);
    if (answer == CInfoWindow::kFirstChoice) {
        if (m_installFirst == 1)
            m_installSecond = 1;
        else
            m_installFirst = 1;
        InfoWindowClose(m_window);
        PlayMenuSeDecide();
    } else if (answer == CInfoWindow::kSecondChoice) {
        // A refusal at either question ends up here. The music has just been asked to stop, and
        // RunInstallAborted waits for that before it loads the menu music.
        m_state = MenuState::InstallAborted;
        m_waitFrames = 2;
        StopMenuBgm();
        m_installFirst = 1;
        m_installSecond = 0;
        PlayMenuSeCancel();
        InfoWindowClose(m_window);
        UiFlagSet(82, 0);
    }
}

// m_waitFrames gives the phase. At -1 the installer is created, started and updated each frame;
// when it stops running the value becomes 2. Two calls then count it down to 0, and the third
// restores music, title and menu.
void CTitleScreen::RunInstall()
{
    if (m_waitFrames > 0) {
        --m_waitFrames;
        return;
    }
    if (m_waitFrames == -1) {
        if (GetDataInstall() != nullptr) {
            ShowTitle(false);
        } else if (CreateDataInstall() != nullptr) {
            StartDataInstall();
        }
        UpdateDataInstall();
        // A refused start (or no install object) ends at once.
        if (GetDataInstall() == nullptr || !GetDataInstall()->IsRunning()) {
            DestroyDataInstall();
            StopMenuBgm();
            m_waitFrames = 2;
        }
        return;
    }
    LoadMenuBgm(0);
    UiFlagSet(81, 0);
    m_state = MenuState::Menu;
    ShowTitle(true);
}

// After the two waiting frames the state is kept until the music channel is idle, so the menu
// music is loaded only once the old music has ended.
bool CTitleScreen::RunInstallAborted()
{
    if (m_waitFrames > 0) {
        --m_waitFrames;
        return false;
    }
    if (IsBgmIdle()) {
        LoadMenuBgm(0);
        m_state = MenuState::Menu;
    }
    return true;
}

// START is tested before the time, so a press on the frame that would pass the limit still opens
// the menu. On a timeout m_result 3 makes StepLeave choose the logos.
void CTitleScreen::RunPressStart(float dt)
{
    if ((menupad::GetPressed(menupad::kWindowLayer) & kStart) != 0) {
        PlayMenuSe15();
        m_state = MenuState::AfterStart;
        return;
    }
    m_attractTimer += dt;
    if (m_attractTimer > kIdleSeconds) {
        StopBgmChannel(1, 1.5f);
        m_result = 3;
    }
}

void CTitleScreen::ClearGameData()
{
    if (CGameData* data = GetGameData())
        data->ClearAll();
}

// Without a memory stick no load is tried: the game data is cleared and the menu opens on new
// game, with continue disabled because m_saveLoaded is still 0.
void CTitleScreen::RunAfterStart()
{
    if (CGameData* data = GetGameData())
        data->ResetImportedCats();
    if (StickInserted()) {
        m_state = MenuState::AutoLoad;
        return;
    }
    SetGameSceneRequest(0, 1);
    ClearGameData();
    BuildPlateMenu();
    m_state = MenuState::Menu;
}

// Common end of both kinds of load. It frees the buffer and destroys the manager, so the save
// image and the manager's result must be read before the call. With the manager gone, the next
// load makes a new one.
void CTitleScreen::EndLoad()
{
    FreeToOwnerHeap(m_loadBuffer);
    m_loadBuffer = nullptr;
    if (CSaveDataManager* manager = GetSaveDataManager())
        manager->End();
    DestroySaveDataManager();
}

void CTitleScreen::RunAutoLoad(float dt)
{
    CSaveDataManager* manager = GetSaveDataManager();
    if (manager == nullptr) {
        manager = CreateSaveDataManager();
        if (manager != nullptr) {
            manager->Begin();
            const uint32_t size = SaveImageSize();
            m_loadBuffer = static_cast<uint8_t*>(AllocFromHeap(size, kHeapGameResource));
            // A manager without a buffer refuses the start and finishes unsuccessful.
            if (!manager->StartAutoLoad(m_loadBuffer, m_loadBuffer != nullptr ? size : 0))
                manager = nullptr;
        }
    }
    // After a refused start only the local pointer is null. The code then falls through to the
    // failure path in the same frame, and EndLoad still ends and destroys the manager object
    // itself.
    if (manager != nullptr) {
        manager->Update(dt);
        if (manager->GetFinishState() == 0 || manager->IsBusy())
            return;
    }
    // A refused image counts as a failed load: continue stays disabled.
    const bool read =
        manager != nullptr && manager->IsSuccess() != 0 && m_loadBuffer != nullptr &&
        SaveImageRead(GetGameData(), std::span<const uint8_t>(m_loadBuffer, SaveImageSize())) == kSaveImageApplied;
    if (read) {
        m_cursor = kContinue;
        m_saveLoaded = 1;
    } else {
        SetGameSceneRequest(0, 1);
        ClearGameData();
        const int32_t result = manager != nullptr ? manager->GetResult() : 0;
        // Other failures lead to the menu without a notice. With a null manager the result is 0,
        // which matches neither code, so the manager can be used inside this branch.
        if (result == kResultBroken || result == kResultNoData) {
            // Damaged (5101) once the load got to the game save; no save (5104)
            // while the system slot names none.
            const int32_t message = manager->HasReachedGameSave() ? 5101 : 5104;
            NoticeQueuePost(g_noticeQueue, m_notice, message, kDialogSlot, 1, 2, 0, 1);
        }
    }
    EndLoad();
    BuildPlateMenu();
    m_state = MenuState::Menu;
    // BuildPlateMenu has just made the plates visible, so hiding them must come after it. RunMenu
    // shows them again once the notice is answered.
    if (m_notice.IsValid())
        LayoutSetVisible(m_plateMenu, false);
}

// An open notice or file error holds back all input, and also a waiting download request. After
// that a frame handles either a cursor move or a decision, with the move taking precedence.
bool CTitleScreen::RunMenu()
{
    if (g_overlayManager != nullptr)
        g_overlayManager->PollFileError();
    if (m_notice.IsValid()) {
        if (m_notice.IsAnswered() == 1 && m_notice.GetResult() == 0) {
            m_notice.Release();
            LayoutSetVisible(m_plateMenu, true);
        }
        return true;
    }
    if (g_overlayManager != nullptr && g_overlayManager->IsFileErrorShown() != 0)
        return true;
    WriteColors();
    const bool download = ParentDownloadRequest() == 1;
    if (!download) {
        const uint32_t repeat = menupad::GetRepeat(menupad::kWindowLayer);
        const int32_t move = menupad::Has(repeat, menupad::kUp) ? -1 : menupad::Has(repeat, menupad::kDown) ? 1 : 0;
        if (move != 0) {
            m_previousCursor = m_cursor;
            // Adding kChoiceCount keeps the sum from going negative: up from 0 gives (0 - 1 + 8) %
            // 8 = 7, and down from 7 gives 8 % 8 = 0.
            m_cursor = (m_cursor + move + kChoiceCount) % kChoiceCount;
            m_scrollUp = move < 0 ? 1 : 0;
            PlayMenuSeCursor();
            CLayoutDialog* middle = m_plates[kMiddle];
            Show(middle, kPlateFocus, false);
            // m_cursor has already moved, but the middle plate carries the old label until the
            // scroll ends, so its color is taken from the previous choice.
            const uint32_t color = IsDisabled(m_previousCursor) ? kDisabledColor : kPlateColor;
            LayoutSetColor(DialogFindItem(middle, kPlateText), &color);
            // Hides the plate at the end toward which the plates slide: the last one for up, the
            // first one for down. RunScroll shows both ends again.
            LayoutSetVisible(m_plates[m_scrollUp != 0 ? kPlateCount - 1 : 0], false);
            m_state = MenuState::Scroll;
            return true;
        }
        if ((menupad::GetPressed(menupad::kWindowLayer) & menupad::kDecide) == 0)
            return true;
        if (IsDisabled(m_cursor)) {
            // The false return makes StepMain leave the frame at once.
            PlayMenuSe7();
            return false;
        }
        PlayMenuSe15();
        StopMenuBgm();
    }
    Choose();
    return true;
}

void CTitleScreen::Choose()
{
    switch (m_cursor) {
    case kNewGame:
        if (CGameData* data = GetGameData()) {
            // The gallery record is copied before the game data is cleared, so that RunNewGame can
            // put it back if the player returns from the new-game screen.
            m_galleryCopy = data->GetGalleryUnlockRecord();
            m_galleryCopyHeld = 1;
            data->ClearAll();
            data->ResetImportedCats();
        }
        SetGameSceneRequest(0, 1);
        ClearGameData();
        UiFlagSet(36, 1);
        m_state = MenuState::NewGame;
        m_saveLoaded = 0;
        UiValueSet(18, 0);
        break;
    case kContinue:
        // A save whose own cat was never made opens the new-game screen.
        if (const CPlayerProfile* profile = GameDataPlayer(); profile != nullptr && !profile->HasOwnCat()) {
            // No gallery copy is taken on this path, so coming back from the new-game screen
            // leaves the loaded record as it is.
            UiFlagSet(36, 1);
            m_state = MenuState::NewGame;
        } else {
            m_result = 2;
        }
        UiValueSet(18, 0);
        break;
    case kLoad:
        m_listRetry = 0;
        m_state = MenuState::ListLoad;
        break;
    case kConvert:
        m_child = MakeConversion();
        if (m_child != nullptr && g_taskManager != nullptr && g_taskManager->Add(m_child)) {
            m_waitFrames = -1;
        } else {
            // Nothing to wait for: back to the menu after two frames.
            DeleteInHeap(m_child);
            m_child = nullptr;
            m_waitFrames = 2;
        }
        m_step = kStepWaitChild;
        break;
    case kDownload: {
        int32_t argument = 1;
        if (ParentDownloadRequest() == 1) {
            // The request is cleared as it is used up. If it stayed 1, RunMenu would choose the
            // download again as soon as the child had ended. The argument becomes 0 for a request
            // and stays 1 for a choice made in the menu.
            ParentDownloadRequest() = 0;
            argument = 0;
        }
        m_child = NewInHeap<CDlcSequence>(kHeapGameResource, argument);
        if (m_child != nullptr && g_taskManager != nullptr && g_taskManager->Add(m_child)) {
            m_waitFrames = -1;
        } else {
            DeleteInHeap(m_child);
            m_child = nullptr;
            m_waitFrames = 2;
        }
        m_step = kStepWaitChild;
        break;
    }
    case kInstall:
        m_state = MenuState::InstallConfirm;
        UiFlagSet(82, 1);
        m_installFirst = IsInstalledDataAvailable() ? 0 : 1;
        m_waitFrames = 2;
        LoadMenuBgm(1);
        break;
    case kGallery:
        UiFlagSet(91, 1);
        m_state = MenuState::Gallery;
        break;
    case kOptions:
        UiValueSet(113, 1);
        UiFlagSet(5, 1);
        m_state = MenuState::Options;
        break;
    default:
        LoadMenuBgm(0);
        ShowTitle(true);
        break;
    }
}

// Slides the plates for three frames, then jumps back and changes the labels. For up, step is +6:
// the plates move 6, 12 and 18, and the fourth call moves them by -18 to where they began. The
// plates thus rest in the same places, and only the texts travel round the ring.
void CTitleScreen::RunScroll()
{
    const float step = static_cast<float>(m_scrollUp != 0 ? kScrollPixels : -kScrollPixels);
    if (m_scrollFrame < 3) {
        MovePlates(step);
        ++m_scrollFrame;
        return;
    }
    MovePlates(-3 * step);
    m_scrollFrame = 0;
    m_state = MenuState::Menu;
    // The new labels must appear in the same frame as the jump back, or the old ones would be seen
    // at the starting positions.
    WritePlateTexts();
    Show(m_plates[kMiddle], kPlateFocus, true);
    LayoutSetVisible(m_plates[0], true);
    LayoutSetVisible(m_plates[kPlateCount - 1], true);
    WriteColors();
}

// Creates the manager on the first pass, then polls it each frame. When no save is found, the
// manager is destroyed and a window asks whether to try again, while the state stays ListLoad.
void CTitleScreen::RunListLoad(float dt)
{
    if (GetSaveDataManager() != nullptr)
        ShowTitle(false);
    if (m_window.IsOpen()) {
        const int32_t answer = InfoWindowUpdate(m_window);
        // This answer falls through to the code below, which starts a new load in the same frame.
        if (answer == 3) {
            InfoWindowClose(m_window);
            PlayMenuSeDecide();
            m_listRetry = 1;
        } else if (answer == 4) {
            m_state = MenuState::Menu;
            ShowTitle(true);
            StopMenuBgm();
            LoadMenuBgm(0);
            UiFlagSet(82, 0);
            InfoWindowClose(m_window);
            PlayMenuSeCancel();
            return;
        } else {
            return;
        }
    }
    CSaveDataManager* manager = GetSaveDataManager();
    if (manager == nullptr) {
        manager = CreateSaveDataManager();
        if (manager == nullptr) {
            m_state = MenuState::Menu;
            ShowTitle(true);
            return;
        }
        manager->Begin();
        // On a retry the music and flag 82 are still set from the first attempt.
        if (m_listRetry == 0) {
            LoadMenuBgm(1);
            UiFlagSet(82, 1);
        }
        const uint32_t size = SaveImageSize();
        m_loadBuffer = static_cast<uint8_t*>(AllocFromHeap(size, kHeapGameResource));
        manager->StartListLoad(m_loadBuffer, m_loadBuffer != nullptr ? size : 0, kOwnSaveList);
    }
    manager->Update(dt);
    if (manager->GetFinishState() == 0 || manager->IsBusy())
        return;
    const auto finish = [this] {
        EndLoad();
        StopMenuBgm();
        LoadMenuBgm(0);
        UiFlagSet(82, 0);
    };
    if (manager->IsSuccess() != 0) {
        m_state = MenuState::Menu;
        ShowTitle(true);
        if (m_loadBuffer != nullptr &&
            SaveImageRead(GetGameData(), std::span<const uint8_t>(m_loadBuffer, SaveImageSize())) ==
                kSaveImageApplied) {
            m_cursor = kContinue;
            m_saveLoaded = 1;
        }
        // The cursor may have jumped to continue, so the labels around it are written anew; the
        // colors follow when RunMenu next runs. A refused image leaves m_cursor and m_saveLoaded
        // as they were.
        WritePlateTexts();
        finish();
        return;
    }
    if (manager->GetResult() == kResultNotFound && manager->GetMessageId() != 3) {
        // Calls EndLoad and not finish, because the load music and flag 82 must last through the
        // question and a possible retry.
        EndLoad();
        const CMessageBank* bank = GetMessageBank();
        const auto text = [bank](int32_t id) { return bank != nullptr ? bank->GetMessage(kDialogSlot, id) : nullptr; };
        InfoWindowOpen(m_window, text(5008), text(100), text(101), 0);
        PlayMenuSe1();
        return;
    }
    m_state = MenuState::Menu;
    ShowTitle(true);
    finish();
}

// Fades out and hides the title once the screen is covered, and waits for flag 36 to be cleared.
// UI value 31 then decides: 0 goes back to the menu, 1 ends this screen with result 1.
void CTitleScreen::RunNewGame()
{
    if (m_newGameFaded != 1) {
        if (!IsFadeCovered(0) && !IsFading(0))
            FadeOut(0, 1.5f);
        if (IsFadeCovered(0)) {
            m_newGameFaded = 1;
            ShowTitle(false);
        }
    }
    if (UiFlagGet(36) != 0)
        return;
    if (UiValueGet(31) == 0) {
        ShowTitle(true);
        m_newGameFaded = 0;
        m_state = MenuState::Menu;
        LoadMenuBgm(0);
        menupad::EnableLayer(menupad::kWindowLayer);
        // Choose emptied the game data for a new game. Returning gives back the gallery record
        // alone; a save loaded earlier is gone, and m_saveLoaded is 0 to match.
        if (m_galleryCopyHeld != 0) {
            if (CGameData* data = GetGameData())
                data->GetGalleryUnlockRecord() = m_galleryCopy;
            m_galleryCopyHeld = 0;
        }
    } else if (UiValueGet(31) == 1) {
        m_result = 1;
    }
}

// m_waitFrames is -1 while a child runs, positive while counting down, and 0 when the menu may go
// on. After the child ends it becomes 2, so two calls count down and the third returns to
// StepMain. A child that could not be started enters with 2 directly.
void CTitleScreen::StepWaitChild(float)
{
    if (m_waitFrames > 0) {
        --m_waitFrames;
        return;
    }
    if (m_waitFrames == 0) {
        m_step = kStepMain;
        return;
    }
    // A child that was never made counts as removed.
    if (m_child != nullptr && !m_child->IsDone())
        return;
    RemoveTask(m_child);
    // The mark is reset after it has been read, so one cleared save disables continue once and a
    // later load can enable it again.
    if (IsTitleSaveCleared() == 1) {
        m_saveLoaded = 0;
        SetTitleSaveCleared(0);
    }
    LoadMenuBgm(0);
    ShowTitle(true);
    m_waitFrames = 2;
}

// Both the delay and the fade must be over. The delay keeps counting during the fade, so the
// longer of the two decides.
void CTitleScreen::StepLeave(float dt)
{
    if (m_leaveDelay > 0 || IsFading(0)) {
        m_leaveDelay -= dt;
        return;
    }
    StopMenuBgm();
    UiFlagSet(m_result == 3 ? 76 : 78, 1);
    UiFlagSet(77, 0);
    m_step = kStepLeave + 1;
}

// Looks up the plates that the scroll, text and color code uses, so it must run before the menu
// state is first entered. StepOpen, RunAfterStart and RunAutoLoad each call it for that reason.
void CTitleScreen::BuildPlateMenu()
{
    LayoutSetVisible(LayoutFindSubDialog(kLayout, kPressStart), false);
    LayoutSetVisible(m_plateMenu, false);
    LayoutSetVisible(m_plateMenu, true);
    for (int32_t i = 0; i < kPlateCount; ++i) {
        m_plates[i] = DialogFindSubDialog(m_plateMenu, kPlateNames[i]);
        Show(m_plates[i], kPlateFocus, false);
    }
    Show(m_plates[kMiddle], kPlateFocus, true);
    WritePlateTexts();
    WriteColors();
}

// With the cursor on 0 the plates show choices 6, 7, 0, 1 and 2 from top to bottom.
void CTitleScreen::WritePlateTexts()
{
    for (int32_t i = 0; i < kPlateCount; ++i)
        LayoutSetText(DialogFindItem(m_plates[i], kPlateText), m_choiceTexts[PlateChoice(i)]);
}

void CTitleScreen::WriteColors()
{
    for (int32_t i = 0; i < kPlateCount; ++i) {
        const uint32_t color = ChoiceColor(i);
        LayoutSetColor(DialogFindItem(m_plates[i], kPlateText), &color);
    }
}

// Switches the whole layout, plates included, whereas hiding m_plateMenu leaves the title picture
// in view.
void CTitleScreen::ShowTitle(bool on)
{
    if (g_menuManager != nullptr)
        LayoutSetVisible(g_menuManager->FindLayout(kLayout), on);
}

// Shifts rect[1] and rect[3] by the same amount, so a plate moves without changing its height.
// Plates that were not found are skipped.
void CTitleScreen::MovePlates(float dy)
{
    for (CLayoutDialog* plate : m_plates) {
        if (plate == nullptr)
            continue;
        float rect[4];
        plate->GetRect(rect);
        rect[1] += dy;
        rect[3] += dy;
        plate->SetRect(rect);
    }
}

CSequence* MakeTitleScreen() { return NewInHeap<CTitleScreen>(kHeapGameResource); }
