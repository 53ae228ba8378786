/*
 * Runs the option screen as a step sequence on working copies of the settings. StepOpen loads the
 * copies and a saved set, StepMain turns pad input on the focused plate into edits, and the player
 * leaves through Decide on OK or through cancel, which may pass by StepQuestion first. The two
 * levels are the exception: ShowLevels writes them to the settings with each redraw, so a cancel
 * has to call RestoreLevels. The Show methods draw on m_layout, which Close sets to null, so they
 * may only run while the layout is open.
 */
#include "screens/front/OptionMenu.h"

#include "foundation/system/SystemCallbacks.h"
#include "fs/FileSync.h"
#include "gamedata/GameData.h"
#include "gamedata/records/SystemSettings.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"
#include "sound/GameSound.h"
#include "sound/SePlayer.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kTitleSlot = 0, kDialogSlot = 5;
// The sound type is added to the first number: types 0 to 2 give messages 6106 to 6108, ending
// just before kOnText.
constexpr int32_t kSoundTypeText = 6106, kOnText = 6109, kOffText = 6110;
constexpr int32_t kDiscardQuestion = 3102, kYes = 100, kNo = 101;
constexpr int32_t kTestSound = 3, kTestVolume = 127;
constexpr int32_t kArrowLeft = 2, kArrowRight = 1;

// Must keep the order of Row, because FocusedRow returns the index of the matching name as the
// row.
constexpr const char* kPlates[COptionMenu::kRowCount] = {"plate_sound", "plate_BGM", "plate_SE",
                                                         "plate_media", "plate_BG",  "plate_OK"};
// Holds no entry for OK. StepLevel and FlipRow index this by row, so neither may be called with
// kRowOk or kRowNone.
constexpr const char* kMarkers[COptionMenu::kRowOk] = {"select_set_sound_posi", "select_set_bgm_posi",
                                                       "select_set_se_posi", "select_set_media_posi",
                                                       "select_set_bgload_posi"};
struct KeyHelp
{
    int32_t help, key;
};
// RunRow adds the sound type to the first row's help, so type 2 shows 2200 + 2 = 2202. The music
// row therefore starts at 2203.
constexpr KeyHelp kKeyHelp[COptionMenu::kRowCount] = {{2200, 2200}, {2203, 2200}, {2204, 2200},
                                                      {2205, 2200}, {2206, 2200}, {2207, 2201}};

// Null while there is no game data, so callers test the result on each use.
CSystemSettings* Settings()
{
    CGameData* data = GetGameData();
    return data != nullptr ? &data->GetSystemSettings() : nullptr;
}

// Falls back to an empty string when the bank or the message is missing, so the result is never
// null.
const char* DialogText(int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    const char* text = bank != nullptr ? bank->GetMessage(kDialogSlot, id) : nullptr;
    return text != nullptr ? text : "";
}

}  // namespace

const COptionMenu::StepFn COptionMenu::kSteps[4] = {&COptionMenu::StepOpen, &COptionMenu::StepMain,
                                                    &COptionMenu::StepQuestion, &COptionMenu::StepNotice};
const COptionMenu::DrawFn COptionMenu::kDraws[1] = {nullptr};

COptionMenu::COptionMenu() : CStepSequence(127, kSteps, kDraws) {}

// The screen may be destroyed while a notice or the question is still up, so both are let go here.
COptionMenu::~COptionMenu()
{
    m_notice.Release();
    InfoWindowClose(m_question);
}

// Gives kRowNone without a menu manager, without a focus, or when the focus is on something other
// than a plate; RunRow then does nothing.
COptionMenu::Row COptionMenu::FocusedRow() const
{
    const char* focus = g_menuManager != nullptr ? g_menuManager->GetFocusName(kOptionLayout) : nullptr;
    for (int32_t row = 0; focus != nullptr && row < kRowCount; ++row)
        if (std::strcmp(focus, kPlates[row]) == 0)
            return static_cast<Row>(row);
    return kRowNone;
}

void COptionMenu::StepOpen(float)
{
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("System");
        g_menuManager->OpenLayout(kOptionLayout, kOptionLayout, 0);
        m_layout = g_menuManager->FindLayout(kOptionLayout);
    }
    CSystemSettings* settings = Settings();
    if (m_layout == nullptr || settings == nullptr) {
        // Nothing to show: give the flag back rather than hold the pad.
        Close();
        m_step = kStepDone;
        return;
    }
    m_soundType = settings->GetSoundOption();
    m_music = settings->GetMusicLevel();
    m_se = settings->GetSeLevel();
    // Both switches are reduced to 0 or 1, so Changed can compare them directly whatever non-zero
    // value the settings hold.
    m_loading = settings->GetBackgroundOption() != 0 ? 1 : 0;
    m_media = settings->RefreshUseInstalledData() != 0 ? 1 : 0;
    m_savedMusic = m_music;
    m_savedSe = m_se;
    m_savedMedia = m_media;
    m_savedLoading = m_loading;

    ShowSoundType();
    ShowLevels(kRowMusic);
    ShowLevels(kRowSe);
    ShowOnOff("BGload_on_off", m_loading != 0);

    m_stickInserted = IsMemoryStickInserted() ? 1 : 0;
    m_mediaAvailable = m_stickInserted != 0 && IsInstalledDataAvailable() ? 1 : 0;
    ShowOnOff("media_on_off", m_media != 0);
    ShowMediaState();
    // Baseline for PollMemoryStick: a count that differs later means the stick has to be looked at
    // again.
    m_stickChanges = GetMemoryStickChangeCount();

    // OK has no marker, so passing it hides them all.
    ShowMarker(kRowOk);
    if (UiValueGet(kFromTitleValue) != 0) {
        LoadMenuBgm(kTitleMusic);
        // Remembered so that OnRemove stops the menu music only if this screen started it.
        m_musicStarted = 1;
    }
    NextStep();
}

void COptionMenu::PollMemoryStick()
{
    // Outside the normal power state the old count is kept, so a change made meanwhile is still
    // noticed on the first normal frame afterwards.
    if (GetSystemCallbacks().GetPowerState() != kPowerStateNormal)
        return;
    const uint32_t changes = GetMemoryStickChangeCount();
    if (changes == m_stickChanges)
        return;
    m_stickChanges = changes;
    m_stickInserted = IsMemoryStickInserted() ? 1 : 0;
    m_mediaAvailable = m_stickInserted != 0 && IsInstalledDataAvailable() ? 1 : 0;
    ShowMediaState();
    // Without usable data the switch is forced off. If it was saved as on, Changed then compares 0
    // with 1 and a cancel asks first. Data that comes back only unlocks the row; the switch stays
    // off until the player flips it.
    if (m_mediaAvailable == 0) {
        m_media = 0;
        ShowOnOff("media_on_off", false);
    }
}

void COptionMenu::StepMain(float dt)
{
    if (g_menuManager == nullptr || g_menuManager->FindLayout(kOptionLayout) != m_layout) {
        Close();
        return;
    }
    PollMemoryStick();
    m_layout->Update(dt);
    LayoutDialogFeedPad(m_layout);
    RunRow(FocusedRow());
    // Decide may have closed the screen inside RunRow, which clears the flag and m_layout. The
    // cancel handling below must not run after that.
    if (UiFlagGet(kFlag) == 0)
        return;

    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if (menupad::Has(pressed, menupad::kCancel)) {
        if (Changed()) {
            InfoWindowOpen(m_question, DialogText(kDiscardQuestion), DialogText(kYes), DialogText(kNo), 1);
            PlayMenuSe1();
            m_step = kStepQuestion;
            return;
        }
        PlayMenuSeCancel();
        Close();
        RestoreLevels();
    } else if (menupad::Has(pressed, 0x80)) {
        // One test sound at a time: a press while the last one still plays is ignored.
        if (!IsSePlaying(m_testSound))
            m_testSound = PlaySe(kTestSound, kTestVolume);
    }
}

void COptionMenu::RunRow(Row row)
{
    if (row == kRowNone)
        return;
    ShowMarker(row);
    KeyHelpSetHelpText(m_layout, row == kRowSound ? kKeyHelp[row].help + m_soundType : kKeyHelp[row].help);
    KeyHelpSetKeyText(m_layout, kKeyHelp[row].key);
    const uint32_t repeat = menupad::GetRepeat(menupad::kWindowLayer);
    switch (row) {
    case kRowSound:
        // Wraps through 0, 1 and 2: left from 0 gives 2, right from 2 gives 0. The choice stays in
        // m_soundType until Decide writes it.
        if (menupad::Has(repeat, menupad::kLeft))
            m_soundType = m_soundType == 0 ? 2 : m_soundType - 1;
        else if (menupad::Has(repeat, menupad::kRight))
            m_soundType = m_soundType == 2 ? 0 : m_soundType + 1;
        else
            return;
        PlayMenuSeCursor();
        ShowSoundType();
        return;
    case kRowMusic:
        StepLevel(row, m_music, repeat);
        return;
    case kRowSe:
        StepLevel(row, m_se, repeat);
        return;
    case kRowMedia:
        if (!menupad::Has(repeat, menupad::kLeft | menupad::kRight))
            return;
        // The row is locked without usable data: a press gives a sound but changes nothing.
        if (m_mediaAvailable == 0) {
            PlayMenuSe7();
            return;
        }
        FlipRow(row, m_media, repeat);
        ShowOnOff("media_on_off", m_media != 0);
        return;
    case kRowLoading:
        if (!menupad::Has(repeat, menupad::kLeft | menupad::kRight))
            return;
        FlipRow(row, m_loading, repeat);
        ShowOnOff("BGload_on_off", m_loading != 0);
        return;
    case kRowOk:
        if (menupad::Has(menupad::GetPressed(menupad::kWindowLayer), menupad::kDecide))
            Decide();
        return;
    default:
        return;
    }
}

void COptionMenu::StepLevel(Row row, int32_t& level, uint32_t repeat)
{
    CLayoutDialog* marker = DialogFindSubDialog(m_layout, kMarkers[row]);
    if (menupad::Has(repeat, menupad::kLeft)) {
        // Levels stop at 0 and at kMaxLevel instead of wrapping like the sound type. At either end
        // the arrow is not played and the level is not written again.
        if (level <= 0) {
            PlayMenuSe7();
            return;
        }
        if (CLayoutDialog* arrow = DialogFindSubDialog(marker, "arrow_L"))
            arrow->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, kArrowLeft);
        --level;
    } else if (menupad::Has(repeat, menupad::kRight)) {
        if (level > CSystemSettings::kMaxLevel - 1) {
            PlayMenuSe7();
            return;
        }
        if (CLayoutDialog* arrow = DialogFindSubDialog(marker, "arrow_R"))
            arrow->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, kArrowRight);
        ++level;
    } else {
        return;
    }
    // The effect's cursor sound follows the new level, so it is heard at it.
    if (row == kRowMusic)
        PlayMenuSeCursor();
    ShowLevels(row);
    if (row == kRowSe)
        PlayMenuSeCursor();
}

void COptionMenu::FlipRow(Row row, uint8_t& value, uint32_t repeat)
{
    // With two states both directions do the same flip. The direction only picks the arrow to
    // play, and left wins when both are held.
    const bool left = menupad::Has(repeat, menupad::kLeft);
    CLayoutDialog* marker = DialogFindSubDialog(m_layout, kMarkers[row]);
    if (CLayoutDialog* arrow = DialogFindSubDialog(marker, left ? "arrow_L" : "arrow_R"))
        arrow->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, left ? kArrowLeft : kArrowRight);
    PlayMenuSeCursor();
    value = value != 0 ? 0 : 1;
}

void COptionMenu::Decide()
{
    PlayMenuSeDecide();
    CSystemSettings* settings = Settings();
    if (settings == nullptr)
        return;
    settings->SetSoundOption(m_soundType);
    settings->SetMusicLevel(m_music);
    settings->SetSeLevel(m_se);
    settings->SetBackgroundOption(m_loading);
    // The one write whose result is checked. It comes last, so the other four values are already
    // stored when it fails, and they stay stored while the notice is shown.
    if (settings->SetUseInstalledData(m_media != 0)) {
        Close();
        m_step = kStepDone;
        return;
    }
    // A notice that is still held blocks a second post.
    if (m_notice.IsValid())
        return;
    const int32_t error = TakeLastError();
    int32_t message = 0;
    switch (error) {
    case -1:
        message = 3103;
        break;
    case -2:
        message = 3104;
        break;
    case -3:
        message = 3114;
        break;
    default:
        // No pending error: nothing to tell, so close at once.
        Close();
        break;
    }
    if (message != 0)
        NoticeQueuePost(g_noticeQueue, m_notice, message, kDialogSlot, 1, 2, 0, 1);
    m_step = kStepNotice;
}

void COptionMenu::StepQuestion(float)
{
    const int32_t answer = InfoWindowUpdate(m_question);
    // Answers 2 and 4 go back to the rows with the edits kept, 3 throws the edits away, and other
    // values leave the question up for another frame.
    if (answer == 2 || answer == 4) {
        InfoWindowClose(m_question);
        PlayMenuSeCancel();
        m_step = kStepMain;
    } else if (answer == 3) {
        InfoWindowClose(m_question);
        PlayMenuSeDecide();
        Close();
        NextStep();
        RestoreLevels();
    }
}

void COptionMenu::StepNotice(float)
{
    if (m_notice.IsAnswered() == 1 && m_notice.GetResult() == 0) {
        m_notice.Release();
        Close();
    }
}

bool COptionMenu::Changed() const
{
    return m_music != m_savedMusic || m_se != m_savedSe || m_media != m_savedMedia || m_loading != m_savedLoading;
}

// Only the levels need undoing, since edits to the sound type and the switches reach the settings
// in Decide alone. No layout is touched, so this also works after Close.
void COptionMenu::RestoreLevels()
{
    m_music = m_savedMusic;
    m_se = m_savedSe;
    if (CSystemSettings* settings = Settings()) {
        settings->SetMusicLevel(m_savedMusic);
        settings->SetSeLevel(m_savedSe);
    }
}

void COptionMenu::ShowMarker(Row row)
{
    for (int32_t i = 0; i < kRowOk; ++i)
        LayoutShow(m_layout->FindItem(kMarkers[i]), i == row);
}

void COptionMenu::ShowLevels(Row row)
{
    const bool music = row == kRowMusic;
    const int32_t level = music ? m_music : m_se;
    // Lights the bars from 1 up to the level: level 3 shows bars 1, 2 and 3 and hides the rest,
    // level 0 hides them all.
    for (int32_t i = 1; i <= CSystemSettings::kMaxLevel; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, music ? "BGM_level_%d" : "SE_level_%d", i);
        LayoutShow(m_layout->FindItem(name), level >= i);
    }
    if (CSystemSettings* settings = Settings()) {
        if (music)
            settings->SetMusicLevel(level);
        else
            settings->SetSeLevel(level);
    }
}

void COptionMenu::ShowSoundType()
{
    LayoutSetMessage(m_layout->FindItem("sound_type"), kTitleSlot, kSoundTypeText + m_soundType);
}

void COptionMenu::ShowOnOff(const char* item, bool on)
{
    LayoutSetMessage(m_layout->FindItem(item), kTitleSlot, on ? kOnText : kOffText);
}

void COptionMenu::ShowMediaState()
{
    const bool available = m_mediaAvailable != 0;
    LayoutSetTextColor(m_layout->FindItem("media_on_off"), available ? 1 : 2);
    // Matches the lock in RunRow: the arrows are hidden exactly when the row refuses to flip.
    CLayoutDialog* marker = DialogFindSubDialog(m_layout, "select_set_media_posi");
    LayoutShow(DialogFindItem(marker, "arrow_L"), available);
    LayoutShow(DialogFindItem(marker, "arrow_R"), available);
}

// Runs when the player leaves and again from OnRemove, so it has to cope with m_layout already
// being null. Nothing may use m_layout after it.
void COptionMenu::Close()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kOptionLayout, 1, true);
    m_layout = nullptr;
    UiFlagSet(kFlag, 0);
}

void COptionMenu::OnRemove()
{
    if (m_musicStarted != 0) {
        StopMenuBgm();
        m_musicStarted = 0;
    }
    Close();
}
