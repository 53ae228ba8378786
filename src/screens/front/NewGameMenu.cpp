/*
 * Runs the new-game screen: the player picks a start mode, names a cat and sets its coat and
 * voice, names the village, and the choices are written to the game data. One start mode loads a
 * preset image before the cat page, another skips both pages and reads a saved system image
 * instead. Control moves through m_step; Ask and Tell park it in a window step, and m_question or
 * m_noticeBackTo decides where it goes on. UI value 31 carries the outcome, 0 for backing out and
 * 1 for a started game, and the leaving step reads it.
 */
#include "screens/front/NewGameMenu.h"

#include "app/core/OskInput.h"
#include "app/core/TitleLoadMenu.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "foundation/memory/HeapManager.h"
#include "gamedata/GameData.h"
#include "gamedata/SystemImage.h"
#include "gamedata/VillageData.h"
#include "graphics/FadeSet.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuModelRegistry.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "foundation/text/String.h"
#include "resource/MessageBank.h"
#include "resource/MessageTags.h"
#include "resource/ChrAnimBinder.h"
#include "resource/ChrAnimBinderManager.h"
#include "resource/ChrModelBinder.h"
#include "resource/ChrModelManager.h"
#include "resource/FileDataManager.h"
#include "resource/FileDataResource.h"
#include "resource/ParamManager.h"
#include "save/PlayerProfile.h"
#include "save/SaveDataManager.h"
#include "sound/GameSound.h"
#include "sound/SePlayer.h"
#include "village/rules/VoiceSe.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <utility>

namespace {

constexpr const char* kLayout = "Layout_My_Kemis";
constexpr int32_t kDialogSlot = 5;
constexpr int32_t kMenuMusic = 24;
constexpr const char* kBannedWordFile = "game:/msg/Forbidword.fmg";
constexpr const char* kModelFile = "game:/model/chr/c0000.bnd";
constexpr const char* kModelName = "c0000";
constexpr const char* kAnimFile = "game:/model/chr/c0000_00.anibnd";
constexpr const char* kAnimName = "c0000_00";
constexpr int32_t kPlayAnimation = 0x8005;

CLayoutDialog* Page(const char* name) { return LayoutFindSubDialog(kLayout, name); }

// Gives null when there is no registry, so callers test the result before touching the view.
CModelViewBase* View(int32_t handle)
{
    CMenuModelRegistry* registry = GetMenuModelRegistry();
    return registry != nullptr ? registry->GetView(handle) : nullptr;
}

// An entry's focus: "forcus" shown and text colour 1, else hidden and 0.
void Focus(CLayoutDialog* entry, bool on)
{
    LayoutShow(DialogFindItem(entry, "forcus"), on);
    LayoutSetTextColor(DialogFindItem(entry, "txt"), on ? 1 : 0);
}

void SetType(CLayoutDialog* entry, const char* text)
{
    // An empty name still clears the shown one.
    LayoutSetText(DialogFindItem(entry, "Type"), text != nullptr && text[0] != 0 ? text : " ");
}

// One message id serves both the help line and the key line, so each id passed here needs a text
// for both.
void HelpTexts(int32_t id)
{
    CLayoutDialog* help = g_menuManager != nullptr ? g_menuManager->FindLayout(kLayout) : nullptr;
    KeyHelpSetHelpText(help, id);
    KeyHelpSetKeyText(help, id);
}

}  // namespace

// m_step indexes this table, so the order here and the kStep values have to agree; moving one
// entry without the other runs the wrong step.
const CNewGameMenu::StepFn CNewGameMenu::kSteps[10] = {
    &CNewGameMenu::StepOpen,     &CNewGameMenu::StepStartMode,    &CNewGameMenu::StepCat,
    &CNewGameMenu::StepVillage,  &CNewGameMenu::StepNameKeyboard, &CNewGameMenu::StepVillageKeyboard,
    &CNewGameMenu::StepQuestion, &CNewGameMenu::StepNotice,       &CNewGameMenu::StepCarryOver,
    &CNewGameMenu::StepLeave,
};
const CNewGameMenu::DrawFn CNewGameMenu::kDraws[1] = {&CNewGameMenu::DrawNothing};

CNewGameMenu::CNewGameMenu() : CStepSequence(127, kSteps, kDraws) {}

// The sequence can be destroyed while a question or notice is still up, so an open window is
// closed here.
CNewGameMenu::~CNewGameMenu()
{
    if (m_window.IsOpen())
        InfoWindowClose(m_window);
}

// Cleans up from whichever step the sequence was in. StepLeave may already have closed the layout
// and destroyed the keyboard, hence the tests before destroying things again.
void CNewGameMenu::OnRemove()
{
    UiFlagSet(36, 0);
    EndCarryOver();
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayout, 0, true);
    if (g_oskInput != nullptr)
        DestroyOskInput();
    StopMenuBgm();
    // The bank was attached to the banned-word file's data, so its slot is unloaded before
    // ReleaseLoads lets go of that file.
    if (CMessageBank* bank = GetMessageBank())
        bank->Unload(CMessageBank::kForbiddenWordSlot);
    ReleaseLoads();
    if (CMenuModelRegistry* registry = GetMenuModelRegistry())
        registry->Remove(m_modelView);
    m_modelView = -1;
}

// Lays the 3D view over the "Kemi" item of the edit page by copying that item's rectangle, then
// shows the view and gives it the chosen coat. Without the item the rectangle stays all zero; with
// an empty coat list the id passed on is -1.
void CNewGameMenu::ApplyCoat()
{
    CModelViewBase* view = View(m_modelView);
    if (view == nullptr)
        return;
    float rect[4] = {};
    if (CLayoutControl* kemi = DialogFindItem(Page("Edit"), "Kemi"))
        kemi->GetRect(rect);
    view->shown = 1;
    for (int32_t i = 0; i < 4; ++i)
        view->rect[i] = rect[i];
    view->SetFurPattern(CurrentCoatId());
}

// Turns the coat tab's cursor into the id stored in the list. The position itself is no id; an
// empty list or a cursor outside it gives -1.
int32_t CNewGameMenu::CurrentCoatId() const
{
    const int32_t value = m_editCursor.GetItemCursor(kTabCoat);
    return value >= 0 && static_cast<uint32_t>(value) < m_coats.Count() ? m_coats.Data()[value].id : -1;
}

// Works as CurrentCoatId does, but the id comes from kVoiceTypes, so the eight voices can be
// listed in an order unlike their type numbers.
int32_t CNewGameMenu::CurrentVoiceType() const
{
    const int32_t value = m_editCursor.GetItemCursor(kTabVoice);
    return value >= 0 && static_cast<uint32_t>(value) < m_voices.Count() ? m_voices.Data()[value].id : -1;
}

// Fills the coat and voice lists and then sizes the cursors from them, in that order because the
// item counts are taken from the finished lists.
void CNewGameMenu::BuildLists()
{
    m_editCursor.SetTabCount(4);
    if (CParamManager* params = GetParamManager()) {
        for (int32_t i = 0; i < kCoatRows; ++i) {
            const uint8_t* row = params->GetRowByIndex(kCoatTable, i);
            // A missing row is skipped, so list positions and table rows can drift apart: with row
            // 2 missing, list entry 2 holds row 3. That is why the row id is stored beside the
            // name.
            if (row == nullptr)
                continue;
            int32_t nameId = 0;
            // The row's first four bytes are the name's message id. They are copied out because a
            // byte pointer promises no alignment for a 32-bit read.
            std::memcpy(&nameId, row, sizeof nameId);
            m_coats.PushBack({static_cast<int32_t>(params->GetRowId(kCoatTable, i)), MenuMessage(kCoatSlot, nameId)});
        }
    }
    // Position 1 pairs kVoiceTypes[0] with message 6020 and position 8 pairs kVoiceTypes[7] with
    // 6027, so both tables must stay in step.
    for (int32_t position = 1; position <= 8; ++position)
        m_voices.PushBack({kVoiceTypes[position - 1], MenuMessage(0, 6020 + position - 1)});
    // An empty coat table leaves the coat tab without values (coat id −1).
    m_editCursor.SetItemCount(kTabCoat, static_cast<int32_t>(m_coats.Count()));
    m_editCursor.SetItemCount(kTabVoice, static_cast<int32_t>(m_voices.Count()));
    m_editCursor.SetItemCount(kTabOk, 1);
    m_villageCursor.SetTabCount(2);
    m_villageCursor.SetItemCount(0, 1);
    m_villageCursor.SetItemCount(1, 1);
}

// Starts the loads without waiting for them. The flag goes up even if a manager is absent, so
// StepOpen, which comes back while the loads run, does not request them again.
void CNewGameMenu::RequestLoads()
{
    m_loadsRequested = true;
    if (g_chrModelManager != nullptr)
        m_model = g_chrModelManager->AcquireAsync(kModelFile, kModelName, true);
    if (g_fileDataManager != nullptr) {
        m_animFile = g_fileDataManager->AcquireAsync(kAnimFile, nullptr, false);
        m_bannedFile = g_fileDataManager->AcquireAsync(kBannedWordFile, nullptr, false);
    }
}

// A null handle counts as finished, so an absent manager cannot hold the screen back. The model is
// asked first, and the two files are not looked at until its UpdateLoad returns 1. Finished does
// not mean loaded, so StepOpen tests the files again with IsLoaded.
bool CNewGameMenu::AreLoadsDone() const
{
    return m_loadsRequested && (m_model == nullptr || m_model->UpdateLoad() == 1) &&
           (m_animFile == nullptr || m_animFile->IsFinished()) &&
           (m_bannedFile == nullptr || m_bannedFile->IsFinished());
}

// The pointers are cleared at the end, so a second call finds nothing to release. Handles that
// were not obtained, or were already given back, are null and skipped.
void CNewGameMenu::ReleaseLoads()
{
    if (g_chrModelManager != nullptr && m_model != nullptr)
        g_chrModelManager->Release(m_model);
    if (g_chrAnimBinderManager != nullptr && m_anim != nullptr)
        g_chrAnimBinderManager->Release(m_anim);
    if (g_fileDataManager != nullptr) {
        if (m_animFile != nullptr)
            g_fileDataManager->Release(m_animFile);
        if (m_bannedFile != nullptr)
            g_fileDataManager->Release(m_bannedFile);
    }
    m_model = nullptr;
    m_anim = nullptr;
    m_animFile = nullptr;
    m_bannedFile = nullptr;
}

// Returns early while the loads or the fade are pending, then does the whole setup in a single
// call and changes step, so nothing below the test runs twice.
void CNewGameMenu::StepOpen(float)
{
    if (!m_loadsRequested)
        RequestLoads();
    // The loads arrive, and the title fades out before this screen fades in over it.
    if (!AreLoadsDone() || IsFading(0) || !IsFadeCovered(0))
        return;
    FadeIn(0, 0.1f);
    // The animation binder is taken from the file, after which the file is given back. Clearing
    // the pointer keeps ReleaseLoads from releasing it a second time; the banned-word file stays
    // held until the screen is removed.
    if (m_animFile != nullptr) {
        if (m_animFile->IsLoaded() && g_chrAnimBinderManager != nullptr)
            m_anim = g_chrAnimBinderManager->AcquireFrom(m_animFile, kAnimName, false);
        if (g_fileDataManager != nullptr)
            g_fileDataManager->Release(m_animFile);
        m_animFile = nullptr;
    }
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("Title");
        g_menuManager->OpenLayout(kLayout, kLayout, 0);
    }
    if (CMenuModelRegistry* registry = GetMenuModelRegistry()) {
        m_modelView = registry->AddCharacter(0);
        registry->SetCamera({0, 3, 0}, {0, 0.5f, 0}, {-0.05f, -0.0012f, 0}, 1.47f);
        registry->CommitCamera();
    }
    // The banned words the name keyboard checks; without the file every name
    // is allowed.
    CMessageBank* bank = GetMessageBank();
    if (bank != nullptr && m_bannedFile != nullptr && m_bannedFile->IsLoaded() && m_bannedFile->GetSize() > 0)
        bank->Attach(GetHeap(kHeapGameResource), CMessageBank::kForbiddenWordSlot, m_bannedFile->GetData(),
                     static_cast<uint32_t>(m_bannedFile->GetSize()));
    if (g_oskInput == nullptr)
        CreateOskInput();
    LoadMenuBgm(kMenuMusic);
    BuildLists();
    // Both pages belong to one layout, so the edit page is hidden until a start mode leads to it.
    LayoutSetVisible(Page("Edit"), false);
    m_startCursor.SetTabCount(3);
    DrawStartModePage();
    HelpTexts(5720);
    CLayoutDialog* menu = DialogFindSubDialog(Page("SelectStartMode"), "newgame_menu_L");
    for (int32_t i = 0; i < 3; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Contents_%02d", i);
        // The labels are set once here, since they do not depend on the cursor: "Contents_00" gets
        // message 5720 and "Contents_02" gets 5722. DrawStartModePage handles what changes with
        // the cursor.
        LayoutSetText(DialogFindItem(DialogFindSubDialog(menu, name), "txt"), MenuMessage(0, 5720 + i));
    }
    m_step = kStepStartMode;
}

void CNewGameMenu::DrawStartModePage()
{
    CLayoutDialog* page = Page("SelectStartMode");
    CLayoutDialog* menu = DialogFindSubDialog(page, "newgame_menu_L");
    for (int32_t i = 0; i < 3; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Contents_%02d", i);
        Focus(DialogFindSubDialog(menu, name), i == m_startCursor.GetTab());
    }
    // The description follows the selected mode, 5730 for the first to 5732 for the third.
    LayoutSetText(DialogFindItem(DialogFindSubDialog(page, "newgame_down"), "txt"),
                  MenuMessage(0, 5730 + m_startCursor.GetTab()));
}

// Redraws the whole page from the cursor and the entered name. The village page uses the same
// "Edit" dialog, so the items each page shows must be hidden again by the other.
void CNewGameMenu::DrawCatPage()
{
    CLayoutDialog* edit = Page("Edit");
    const int32_t tab = m_editCursor.GetTab();
    for (const char* item : {"name", "Hair_Level", "voice", "black_BG"})
        LayoutShow(DialogFindItem(edit, item), true);
    LayoutShow(DialogFindItem(edit, "village_name"), false);
    if (CModelViewBase* view = View(m_modelView))
        view->shown = 1;
    LayoutSetText(DialogFindItem(edit, "title_txt"), MenuMessage(0, 1900));
    CLayoutDialog* name = DialogFindSubDialog(edit, "name");
    SetType(name, m_catName);
    Focus(name, tab == kTabName);
    LayoutShow(DialogFindItem(edit, "Select_frame"), tab == kTabName);
    LayoutShow(DialogFindItem(edit, "Select_frame_vname"), false);
    CLayoutDialog* coat = DialogFindSubDialog(edit, "Hair_Level");
    const int32_t coatValue = m_editCursor.GetItemCursor(kTabCoat);
    // The cast makes one comparison cover both ends: a cursor of -1 becomes 4294967295 and fails
    // the bound as a too large one does. The null then reaches SetType, which blanks the field.
    SetType(coat, static_cast<uint32_t>(coatValue) < m_coats.Count() ? m_coats.Data()[coatValue].text : nullptr);
    Focus(coat, tab == kTabCoat);
    LayoutShow(DialogFindItem(edit, "arrow_set_Hair_posi"), tab == kTabCoat);
    CLayoutDialog* voice = DialogFindSubDialog(edit, "voice");
    const int32_t voiceValue = m_editCursor.GetItemCursor(kTabVoice);
    SetType(voice, static_cast<uint32_t>(voiceValue) < m_voices.Count() ? m_voices.Data()[voiceValue].text : nullptr);
    Focus(voice, tab == kTabVoice);
    LayoutShow(DialogFindItem(edit, "arrow_set_Voice_posi"), tab == kTabVoice);
    Focus(DialogFindSubDialog(edit, "plate_OK"), tab == kTabOk);
    HelpTexts(2500 + tab);
}

void CNewGameMenu::DrawVillagePage()
{
    CLayoutDialog* edit = Page("Edit");
    const int32_t tab = m_villageCursor.GetTab();
    for (const char* item : {"name", "Hair_Level", "voice", "black_BG"})
        LayoutShow(DialogFindItem(edit, item), false);
    LayoutShow(DialogFindItem(edit, "village_name"), true);
    // The cat is drawn by the model registry and not by the layout, so hiding the layout items
    // leaves it standing; it is switched off on its own.
    if (CModelViewBase* view = View(m_modelView))
        view->shown = 0;
    LayoutSetText(DialogFindItem(edit, "title_txt"), MenuMessage(0, 1901));
    CLayoutDialog* village = DialogFindSubDialog(edit, "village_name");
    SetType(village, m_villageName);
    Focus(village, tab == 0);
    LayoutShow(DialogFindItem(edit, "Select_frame_vname"), tab == 0);
    LayoutShow(DialogFindItem(edit, "Select_frame"), false);
    Focus(DialogFindSubDialog(edit, "plate_OK"), tab == 1);
    // The four cat tabs use 2500 to 2503, so the two village tabs continue with 2504 and 2505. A
    // further cat tab would run into these.
    HelpTexts(2504 + tab);
}

// Cancel is looked at first, then cursor movement, then decide. A frame in which the cursor moved
// ends there, so a decide pressed in the same frame is dropped and cannot pick a mode the player
// has just reached.
void CNewGameMenu::StepStartMode(float)
{
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if (menupad::Has(pressed, menupad::kCancel)) {
        // No fade is started on this way out. With value 31 at zero StepLeave does not wait for
        // one.
        UiValueSet(31, 0);
        PlayMenuSeCancel();
        m_step = kStepLeave;
        return;
    }
    std::pair<int32_t, int32_t> moved{0, 0};
    m_startCursor.Update(moved);
    if (moved.first != 0) {
        PlayMenuSeCursor();
        DrawStartModePage();
        return;
    }
    if (!menupad::Has(pressed, menupad::kDecide))
        return;
    ApplyCoat();
    if (m_startCursor.GetTab() == kModeCarryOver) {
        PlayMenuSeDecide();
        m_step = kStepCarryOver;
        return;
    }
    if (m_startCursor.GetTab() == kModePreset) {
        Ask(Question::PresetStart, 1010);
        PlayMenuSeDecide();
        return;
    }
    // Only a plain start clears the data at this point. The preset start touches it after a yes in
    // StepQuestion, and carry-over once its load has ended.
    if (CGameData* data = GetGameData())
        data->ClearAll();
    LayoutSetVisible(Page("SelectStartMode"), false);
    LayoutSetVisible(Page("Edit"), true);
    DrawCatPage();
    PlayMenuSeDecide();
    m_step = kStepCat;
}

// Returns true only if the keyboard accepted the request. Callers change step on true alone, so a
// refused request leaves them on their page instead of waiting for a keyboard that did not start.
bool CNewGameMenu::OpenKeyboard(int32_t titleMessage, const char* initial)
{
    if (g_oskInput == nullptr)
        return false;
    CString256 title;
    ExpandMessageTags(title, MenuMessage(0, titleMessage), -1, -1, -1);
    g_oskInput->Open(5, title.Data(), kNameLength, 0, initial);
    return g_oskInput->RequestStart() == 1;
}

void CNewGameMenu::StepCat(float)
{
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    std::pair<int32_t, int32_t> moved{0, 0};
    m_editCursor.Update(moved);
    // The first number is the change of tab, the second the change of value within a tab. Either
    // one uses up the frame, so buttons pressed along with it are ignored.
    if (moved.first != 0 || moved.second != 0) {
        PlayMenuSeCursor();
        DrawCatPage();
        const int32_t tab = m_editCursor.GetTab();
        // Only the coat and voice tabs have arrows. A value change of 1 plays the right arrow's
        // animation, any other the left one's. The model is updated for the coat alone; a voice is
        // heard on request with Square.
        if (moved.second != 0 && (tab == kTabCoat || tab == kTabVoice)) {
            if (tab == kTabCoat)
                ApplyCoat();
            CLayoutDialog* arrows =
                DialogFindSubDialog(Page("Edit"), tab == kTabCoat ? "arrow_set_Hair_posi" : "arrow_set_Voice_posi");
            if (CLayoutDialog* arrow = DialogFindSubDialog(arrows, moved.second == 1 ? "Aroow_R" : "Aroow_L"))
                arrow->DispatchCommand(kPlayAnimation, 0, 0);
        }
        return;
    }
    if (menupad::Has(pressed, menupad::kCancel)) {
        UiValueSet(31, 0);
        Ask(Question::BackToStartModes, 6004);
        return;
    }
    if ((pressed & kSquare) != 0) {
        // One sample at a time: a press while the last one plays does nothing.
        if (!IsSePlaying(m_voiceSample))
            m_voiceSample = PlaySe(VoiceSeId(CurrentVoiceType(), 1), kVoiceVolume);
        return;
    }
    if (!menupad::Has(pressed, menupad::kDecide))
        return;
    switch (m_editCursor.GetTab()) {
    case kTabName:
        PlayMenuSeDecide();
        // The model is hidden while the keyboard is up, and only if it did open; StepNameKeyboard
        // shows it again.
        if (OpenKeyboard(6010, m_catName)) {
            if (CModelViewBase* view = View(m_modelView))
                view->shown = 0;
            m_step = kStepNameKeyboard;
        }
        break;
    case kTabOk:
        // An empty name cannot be confirmed: the player gets a notice and returns to this page.
        // The village step applies the same rule, so neither name is empty when WriteGameData
        // runs.
        if (m_catName[0] != 0) {
            PlayMenuSe14();
            Ask(Question::ConfirmCat, 6003);
        } else {
            PlayMenuSe7();
            Tell(6036, kStepCat);
        }
        break;
    // Decide does nothing on the coat and voice tabs, whose values change by moving the cursor
    // sideways.
    default:
        break;
    }
}

void CNewGameMenu::StepVillage(float)
{
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    std::pair<int32_t, int32_t> moved{0, 0};
    m_villageCursor.Update(moved);
    if (moved.first != 0) {
        PlayMenuSeCursor();
        DrawVillagePage();
        return;
    }
    // Going back to the cat page needs a yes, but the village name typed so far stays in
    // m_villageName either way.
    if (menupad::Has(pressed, menupad::kCancel)) {
        Ask(Question::BackToCat, 6013);
        return;
    }
    if (!menupad::Has(pressed, menupad::kDecide))
        return;
    if (m_villageCursor.GetTab() == 0) {
        PlayMenuSeCursor();
        if (OpenKeyboard(6031, m_villageName))
            m_step = kStepVillageKeyboard;
    } else if (m_villageName[0] != 0) {
        PlayMenuSe14();
        Ask(Question::ConfirmVillage, 6012);
    } else {
        PlayMenuSe7();
        Tell(6037, kStepVillage);
    }
}

// The caller must have checked g_oskInput. The name passed in must have room for kNameBytes,
// because the whole zero-filled buffer is copied and not just the text. The keyboard is closed
// whether or not the name was taken.
void CNewGameMenu::ReadKeyboard(char* name)
{
    if (g_oskInput->IsChanged()) {
        char text[kNameBytes] = {};
        g_oskInput->GetText(text, sizeof text);
        PlayMenuSeCursor();
        // A blank entry keeps the old name.
        if (text[0] != 0 && g_oskInput->HasText())
            std::memcpy(name, text, sizeof text);
        else
            PlayMenuSeCancel();
    }
    g_oskInput->Close();
}

void CNewGameMenu::StepNameKeyboard(float)
{
    // Waits until Update returns 1 and the keyboard has stopped running; reading the text earlier
    // could take an unfinished entry.
    if (g_oskInput == nullptr || g_oskInput->Update() != 1 || g_oskInput->IsRunning())
        return;
    ReadKeyboard(m_catName);
    DrawCatPage();
    if (CModelViewBase* view = View(m_modelView))
        view->shown = 1;
    m_step = kStepCat;
}

void CNewGameMenu::StepVillageKeyboard(float)
{
    if (g_oskInput == nullptr || g_oskInput->Update() != 1 || g_oskInput->IsRunning())
        return;
    ReadKeyboard(m_villageName);
    DrawVillagePage();
    m_step = kStepVillage;
}

// Opens a two-choice window and hands control to StepQuestion, which acts on the stored question.
// Since m_step is set here, a caller that sets it again afterwards would leave the window open and
// unanswered.
void CNewGameMenu::Ask(Question question, int32_t messageId)
{
    m_question = question;
    InfoWindowOpen(m_window, MenuMessage(kDialogSlot, messageId), MenuMessage(kDialogSlot, 100),
                   MenuMessage(kDialogSlot, 101), 1);
    PlayMenuSe1();
    m_step = kStepQuestion;
}

// Shows a text without choices. StepNotice goes to backTo once it is closed, so the caller names
// the step to resume.
void CNewGameMenu::Tell(int32_t messageId, int8_t backTo)
{
    InfoWindowOpenText(m_window, MenuMessage(kDialogSlot, messageId));
    m_noticeBackTo = backTo;
    m_step = kStepNotice;
}

void CNewGameMenu::StepQuestion(float)
{
    // Cross answers a question as its second choice does.
    const int32_t answer = InfoWindowUpdate(m_window);
    // Any other result means the window is still waiting, so the step runs again next frame.
    if (answer != CInfoWindow::kFirstChoice && answer != CInfoWindow::kSecondChoice &&
        answer != CInfoWindow::kCancelled)
        return;
    InfoWindowClose(m_window);
    const bool yes = answer == CInfoWindow::kFirstChoice;
    if (yes)
        PlayMenuSeDecide();
    else
        PlayMenuSeCancel();
    switch (m_question) {
    case Question::ConfirmCat:
        // The village page is drawn before its step begins, because StepVillage redraws only after
        // a cursor move.
        if (yes)
            DrawVillagePage();
        m_step = yes ? kStepVillage : kStepCat;
        break;
    case Question::ConfirmVillage:
        if (!yes) {
            m_step = kStepVillage;
            break;
        }
        // The data is written before the fade begins. Value 31 at 1 then makes StepLeave keep the
        // layout open until the fade covers it.
        WriteGameData();
        UiValueSet(31, 1);
        FadeOut(0, 0.5f);
        m_step = kStepLeave;
        break;
    case Question::BackToStartModes:
        if (yes) {
            LayoutSetVisible(Page("Edit"), false);
            LayoutSetVisible(Page("SelectStartMode"), true);
            // The help text belongs to the shared layout and still shows a cat tab's text, so it
            // is set back by hand.
            HelpTexts(5720);
        }
        m_step = yes ? kStepStartMode : kStepCat;
        break;
    case Question::BackToCat:
        if (yes) {
            DrawCatPage();
            ApplyCoat();
        }
        m_step = yes ? kStepCat : kStepVillage;
        break;
    case Question::PresetStart:
        // A no needs no undoing, as the preset has not been loaded yet and the mode page is still
        // visible.
        if (!yes) {
            HelpTexts(5720);
            m_step = kStepStartMode;
            break;
        }
        // Without the preset image the load starts from the cleared state
        // itself, then makes its adjustments.
        LoadSystemSaveFile(GetGameData());
        LayoutSetVisible(Page("SelectStartMode"), false);
        LayoutSetVisible(Page("Edit"), true);
        DrawCatPage();
        m_step = kStepCat;
        break;
    }
}

void CNewGameMenu::StepNotice(float)
{
    // A notice closes on cancel as on decide.
    const int32_t answer = InfoWindowUpdate(m_window);
    if (answer != CInfoWindow::kDecided && answer != CInfoWindow::kCancelled)
        return;
    InfoWindowClose(m_window);
    PlayMenuSe2();
    // Carry-over hides the mode page and the key help window before its load. Its notice is the
    // one that returns to the start modes, so both are brought back here.
    if (m_noticeBackTo == kStepStartMode) {
        LayoutSetVisible(Page("SelectStartMode"), true);
        LayoutShow(g_menuManager != nullptr ? DialogFindItem(g_menuManager->FindLayout(kLayout), "key_Help_window")
                                            : nullptr,
                   true);
        HelpTexts(5720);
    }
    m_step = m_noticeBackTo;
}

// The flag tells whether a save manager is in use. Once it is false a further call leaves the
// manager alone, which lets OnRemove call this after the load has already ended.
void CNewGameMenu::EndCarryOver()
{
    FreeToOwnerHeap(m_systemImage);
    m_systemImage = nullptr;
    if (m_carryOverRunning && GetSaveDataManager() != nullptr) {
        GetSaveDataManager()->End();
        DestroySaveDataManager();
    }
    m_carryOverRunning = false;
}

// Shared by cancelling, by declining a retry and by failures without one; all of them end in the
// same notice and return to the start modes.
void CNewGameMenu::CarryOverEnded()
{
    EndCarryOver();
    Tell(1009, kStepStartMode);
}

// Goes through several phases over many frames without changing step: an open retry window is
// served first, then the load is started if none is running, and otherwise the running one is
// advanced and checked.
void CNewGameMenu::StepCarryOver(float dt)
{
    if (m_window.IsOpen()) {
        const int32_t answer = InfoWindowUpdate(m_window);
        if (answer != CInfoWindow::kFirstChoice && answer != CInfoWindow::kSecondChoice &&
            answer != CInfoWindow::kCancelled)
            return;
        InfoWindowClose(m_window);
        if (answer == CInfoWindow::kFirstChoice) {
            PlayMenuSeDecide();  // the load starts again next frame
            return;
        }
        PlayMenuSeCancel();
        CarryOverEnded();
        return;
    }
    CSaveDataManager* manager = GetSaveDataManager();
    // Also true after a retry, since EndCarryOver has reset the flag, so manager and buffer are
    // made anew. The flag is set even if no manager could be created; CarryOverEnded then frees
    // the buffer and resets it.
    if (!m_carryOverRunning) {
        if (manager == nullptr && (manager = CreateSaveDataManager()) != nullptr)
            manager->Begin();
        m_carryOverRunning = true;
        const uint32_t size = SystemImageSize();
        m_systemImage = static_cast<uint8_t*>(AllocFromHeap(size, kHeapGameResource));
        // Never a load into a missing buffer: the manager then ends at once.
        if (manager != nullptr)
            manager->StartListLoad(m_systemImage, m_systemImage != nullptr ? size : 0, kCarryOverSaveKind);
        // Hides this screen's own pages and key help for the time of the load; StepNotice restores
        // them if it does not succeed.
        LayoutSetVisible(Page("Edit"), false);
        LayoutSetVisible(Page("SelectStartMode"), false);
        LayoutShow(g_menuManager != nullptr ? DialogFindItem(g_menuManager->FindLayout(kLayout), "key_Help_window")
                                            : nullptr,
                   false);
    }
    if (manager == nullptr) {
        CarryOverEnded();
        return;
    }
    manager->Update(dt);
    // Both conditions are needed: a finish state alone is not enough while the manager is still
    // busy.
    if (manager->GetFinishState() == 0 || manager->IsBusy())
        return;
    // A refused image is a failed load: the game never starts over data it did not take.
    const bool applied =
        manager->IsSuccess() && m_systemImage != nullptr &&
        SystemImageRead(GetGameData(), std::span<const uint8_t>(m_systemImage, SystemImageSize()), false);
    if (applied) {
        EndCarryOver();
        UiValueSet(31, 1);
        FadeOut(0, 0.5f);
        m_step = kStepLeave;
        return;
    }
    // The result must be read before EndCarryOver, which destroys the manager. A load that
    // succeeded but whose image was not applied is counted as broken data.
    const int32_t result = manager->IsSuccess() ? CSaveDataManager::kResultBrokenData : manager->GetResult();
    // Cancelling leaves the current game data as it was. After any other failure it is cleared,
    // because the image read may have been tried on it.
    if (result != CSaveDataManager::kResultCancelled) {
        if (CGameData* data = GetGameData()) {
            data->ClearAll();
            data->ResetImportedCats();
        }
        SetTitleSaveCleared(1);
    }
    // A missing Memory Stick offers a retry, unless the manager ended with its own error message.
    // The old attempt is ended first so that a yes can begin a new one. The answer is read at the
    // top of this step, not in StepQuestion, so m_step stays unchanged.
    if (result == CSaveDataManager::kResultNoMemoryStick && manager->GetMessageId() != CSaveDataManager::kEndOwnError) {
        EndCarryOver();
        InfoWindowOpen(m_window, MenuMessage(kDialogSlot, 5008), MenuMessage(kDialogSlot, 100),
                       MenuMessage(kDialogSlot, 101), 0);
        PlayMenuSe1();
        return;
    }
    CarryOverEnded();
}

// Reached from a yes to the village question alone. Coat and voice are read from the cursors at
// this moment, so the lists must still exist.
void CNewGameMenu::WriteGameData()
{
    if (CPlayerProfile* profile = GameDataPlayer()) {
        profile->SetName(m_catName);
        profile->SetCoatId(CurrentCoatId());
        profile->SetVoiceType(CurrentVoiceType());
    }
    if (CVillageData* village = GameDataVillage())
        village->GetProfile().SetName(m_villageName);
    if (CPlayerProfile* profile = GameDataPlayer())
        profile->SetOwnCat(true);
}

void CNewGameMenu::StepLeave(float)
{
    // A started game waits here until the fade covers the screen, so the layout does not vanish in
    // view. Backing out has value 31 at zero and passes at once.
    if (UiValueGet(31) != 0 && !IsFadeCovered(0))
        return;
    UiFlagSet(36, 0);
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayout, 0, true);
    if (g_oskInput != nullptr)
        DestroyOskInput();
    // One past the last step, which leaves the table and ends the sequence.
    m_step = kStepLeave + 1;
}

CSequence* MakeNewGameMenu() { return NewInHeap<CNewGameMenu>(kHeapGameResource); }
