/*
 * Lets the player set up a race from four rows: course, distance, sets and a decision row. OnAdd
 * fills the option lists and Open builds the layout; from then on Select reads the pad and Confirm
 * runs the yes/no question, the two handing over to each other through m_step. m_row is the cursor
 * and m_selected holds the chosen index of each row; ChosenRow turns these into a parameter row
 * id. The result leaves through UI value kAnswerValue, where -1 counts as not answered yet. In
 * multiplayer a countdown runs in both steps and forces an answer when it ends.
 */
#include "minigame/race/screens/RaceCourseSelect.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "minigame/race/RaceEntrySelection.h"
#include "multiplayer/NetSession.h"
#include "resource/MessageBank.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowHelpers.h"
#include "resource/ResourceManagers.h"

#include <cstdio>

namespace {

constexpr int32_t kCourseKey = 59;
constexpr int32_t kMessageSlot = 112;
// Added to a row's key-guide id in a multiplayer session: the course row's 32000 becomes 42000.
constexpr int32_t kMultiplayerKeyHelp = 10000;
constexpr int32_t kQuestion = 80000, kYes = 70000, kNo = 70001;

// The layout items of one row. A row without a value to flip through has null for box and text, so
// users of these two must test for it or leave early.
struct RowItems
{
    const char* plate;
    const char* box;
    const char* text;
};
// Indexed by kRowCourse to kRowDecision, so the order has to match those constants.
constexpr RowItems kRowItems[CRaceCourseSelect::kRowCount] = {
    {"Course", "select_set_course", "course_txt"},
    {"Distance", "select_set_Distance", "Distance_txt"},
    {"Set", "select_set_SET", "Set_txt"},
    {"Decision", nullptr, nullptr},
};

// Gives an empty string instead of null when the bank or the message is missing, so callers can
// pass the result straight on.
const char* Text(int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    const char* text = bank != nullptr ? bank->GetMessage(kMessageSlot, id) : nullptr;
    return text != nullptr ? text : "";
}

// Looked up anew at each use instead of kept, so no pointer can outlive the layout. Null while the
// layout is not open.
CLayoutDialog* Screen()
{
    return g_menuManager != nullptr ? g_menuManager->FindLayout(CRaceCourseSelect::kLayoutName) : nullptr;
}

// SetText as it stands: an empty text clears the item.
void PutText(CLayoutControl* control, const char* text)
{
    if (control != nullptr)
        control->SetText(text != nullptr ? text : "");
}

}  // namespace

// Confirm returns to choosing by writing 1 to m_step, so Select has to stay at index 1.
const CRaceCourseSelect::StepFn CRaceCourseSelect::kSteps[3] = {&CRaceCourseSelect::Open, &CRaceCourseSelect::Select,
                                                                &CRaceCourseSelect::Confirm};
const CRaceCourseSelect::DrawFn CRaceCourseSelect::kDraws[1] = {nullptr};

CRaceCourseSelect::CRaceCourseSelect() : CStepSequence(127, kSteps, kDraws) {}

CRaceCourseSelect::~CRaceCourseSelect() = default;

// Gives the row's id, not its index in the table. Without a parameter manager the row count is 0
// and the answer is -1.
int32_t CRaceCourseSelect::FindCourseRow(int32_t course, int32_t distance, int32_t sets)
{
    const CParamManager* params = GetParamManager();
    const int32_t rows = params != nullptr ? params->GetRowCount(kCourseKey) : 0;
    for (int32_t i = 0; i < rows; ++i) {
        const uint32_t id = params->GetRowId(kCourseKey, i);
        const CParamRowView row = LookUpParamRow(kCourseKey, id);
        if (row.IsValid() && row.U8(0) == course && row.U8(1) == distance && row.U8(2) == sets)
            return int32_t(id);
    }
    return -1;
}

void CRaceCourseSelect::OnAdd()
{
    // The task may be added again; without clearing, the options would pile up in lists of fixed
    // capacity.
    for (auto& options : m_options)
        options.Clear();
    if (CGameData* data = GetGameData()) {
        const CVillageData* village = data->GetCurrentVillage();
        // With no current village only course 0 is listed. With no game data at all the row stays
        // empty, and ChosenRow then gives -1.
        for (int32_t k = 0; k < CRaceCourseRecord::kCourseCount; ++k)
            if (k == 0 || (village != nullptr && village->GetRaceCourseRecord().IsCourseOpen(k) != 0))
                m_options[kRowCourse].PushBack({k, 50000 + k, 22000, 32000});
    }
    for (int32_t d = 0; d < 3; ++d)
        m_options[kRowDistance].PushBack({d, 50100 + d, 22001, 32001});
    // Sets count from 1 while their name ids count from 50200, hence the -1: three sets use text
    // 50202.
    for (int32_t s = 1; s <= 3; ++s)
        m_options[kRowSets].PushBack({s, 50200 + s - 1, 22002, 32002});
    // Never flipped or named; the entry is there so that SelectRow finds help and key-guide ids
    // for this row too.
    m_options[kRowDecision].PushBack({0, 0, 22003, 32003});
    menupad::EnableLayer(menupad::kWindowLayer);
}

void CRaceCourseSelect::OnRemove()
{
    // Undoes the EnableLayer of OnAdd.
    menupad::DisableLayer(menupad::kWindowLayer);
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
}

void CRaceCourseSelect::Open(float)
{
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("Race");
        g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
    }
    if (CLayoutDialog* screen = Screen()) {
        for (const RowItems& items : kRowItems) {
            LayoutShow(DialogFindItem(DialogFindSubDialog(screen, items.plate), "paper_red"), false);
            if (items.box != nullptr) {
                LayoutShow(DialogFindItem(screen, items.box), false);
                PutText(DialogFindItem(screen, items.text), "");
            }
        }
        // One course: nothing to flip through.
        if (m_options[kRowCourse].Count() < 2) {
            CLayoutDialog* box = DialogFindSubDialog(screen, kRowItems[kRowCourse].box);
            LayoutShow(DialogFindItem(box, "arrow_R"), false);
            LayoutShow(DialogFindItem(box, "arrow_L"), false);
        }
    }
    // Read once here and kept for the life of the screen. It must be set before the loop below,
    // because SelectRow picks the key-guide text by it.
    m_multiplayer = IsMultiplayerActive() ? 1 : 0;
    // Runs backwards, 2, 1, 0, so that the cursor ends on the course row. SelectRow comes first in
    // each pass because SetOption works on m_row.
    for (int32_t row = kRowSets; row >= kRowCourse; --row) {
        SelectRow(row);
        SetOption(0);
    }
    if (m_multiplayer == 0)
        LayoutShow(DialogFindItem(Screen(), "time_plate"), false);
    NextStep();
}

void CRaceCourseSelect::SelectRow(int32_t row)
{
    // The cursor wraps: up from row 0 asks for -1 and lands on 3, down from row 3 asks for 4 and
    // lands on 0.
    if (row < 0)
        row = kRowDecision;
    else if (row > kRowDecision)
        row = 0;
    m_row = row;
    CLayoutDialog* screen = Screen();
    // Resets all rows before marking one, so the previous row need not be known.
    for (const RowItems& items : kRowItems) {
        CLayoutDialog* plate = DialogFindSubDialog(screen, items.plate);
        LayoutShow(DialogFindItem(plate, "paper_red"), false);
        if (items.box != nullptr)
            LayoutShow(DialogFindItem(screen, items.box), false);
        LayoutSetTextColor(DialogFindItem(plate, "txt"), 0);
    }
    const RowItems& items = kRowItems[row];
    CLayoutDialog* plate = DialogFindSubDialog(screen, items.plate);
    LayoutShow(DialogFindItem(plate, "paper_red"), true);
    if (items.box != nullptr)
        LayoutShow(DialogFindItem(screen, items.box), true);
    LayoutSetTextColor(DialogFindItem(plate, "txt"), 1);
    CLayoutDialog* help = DialogFindSubDialog(screen, "key_Help_window");
    const auto& options = m_options[row];
    // All options of a row carry the same help and key-guide ids, so the first one speaks for the
    // row.
    if (options.Count() > 0) {
        PutText(DialogFindItem(help, "Help_txt"), Text(options[0].helpId));
        const int32_t keyHelp = options[0].keyHelpId + (m_multiplayer != 0 ? kMultiplayerKeyHelp : 0);
        PutText(DialogFindItem(help, "key_txt"), Text(keyHelp));
    } else {
        PutText(DialogFindItem(help, "Help_txt"), "");
        PutText(DialogFindItem(help, "key_txt"), "");
    }
}

void CRaceCourseSelect::SetOption(int32_t index)
{
    const auto& options = m_options[m_row];
    // The decision row has null item names, and an empty row would make the wrap below yield index
    // -1.
    if (m_row == kRowDecision || options.Count() == 0)
        return;
    const int32_t count = int32_t(options.Count());
    // The arrow of the way taken, also when the index wraps past an end.
    const bool back = index < m_selected[m_row];
    if (index < 0)
        index = count - 1;
    else if (index >= count)
        index = 0;
    m_selected[m_row] = index;
    CLayoutDialog* screen = Screen();
    const RowItems& items = kRowItems[m_row];
    PutText(DialogFindItem(screen, items.text), Text(options[uint32_t(index)].nameId));
    CLayoutDialog* box = DialogFindSubDialog(screen, items.box);
    if (CLayoutDialog* arrow = DialogFindSubDialog(box, back ? "arrow_L" : "arrow_R"))
        arrow->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, 0, 0);
}

int32_t CRaceCourseSelect::ChosenRow() const
{
    int32_t values[3] = {};
    for (int32_t row = kRowCourse; row <= kRowSets; ++row) {
        const auto& options = m_options[row];
        // As unsigned, a negative index turns into a huge one and fails the same range test.
        const uint32_t index = uint32_t(m_selected[row]);
        if (index >= options.Count())
            return -1;
        values[row] = options[index].value;
    }
    return FindCourseRow(values[0], values[1], values[2]);
}

void CRaceCourseSelect::ShowTime()
{
    if (m_multiplayer == 0)
        return;
    // Called once per frame by Select or Confirm, so the time keeps running while the question is
    // open.
    DecrementRaceSelectionTime();
    char text[16];
    std::snprintf(text, sizeof text, "%3d", int(GetRaceSelectionSeconds()));
    PutText(DialogFindItem(DialogFindSubDialog(Screen(), "time_plate"), "txt_3"), text);
}

void CRaceCourseSelect::CloseConfirmation() { InfoWindowClose(m_confirmation); }

void CRaceCourseSelect::Select(float)
{
    ShowTime();
    const bool over = m_multiplayer != 0 && IsRaceSelectionTimeOver();
    if (!over) {
        // Moving reacts to a new press and to key repeat; decide and cancel below take new presses
        // only, so a held button does not fire them again.
        const uint32_t held = menupad::GetRepeat(menupad::kWindowLayer) | menupad::GetPressed(menupad::kWindowLayer);
        const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
        const bool oneCourse = m_options[kRowCourse].Count() < 2;
        // Affects the sound only. SetOption is still called, and with one course the index wraps
        // back to 0.
        const bool fixedRow = m_row == kRowDecision || (m_row == kRowCourse && oneCourse);
        // One action per frame: with several buttons down, the earlier branch wins.
        if ((held & menupad::kUp) != 0) {
            PlayMenuSeCursor();
            SelectRow(m_row - 1);
        } else if ((held & menupad::kDown) != 0) {
            PlayMenuSeCursor();
            SelectRow(m_row + 1);
        } else if ((held & menupad::kRight) != 0) {
            if (!fixedRow)
                PlayMenuSeCursor();
            SetOption(m_selected[m_row] + 1);
        } else if ((held & menupad::kLeft) != 0) {
            if (!fixedRow)
                PlayMenuSeCursor();
            SetOption(m_selected[m_row] - 1);
        } else if ((pressed & menupad::kDecide) != 0) {
            if (m_row == kRowDecision) {
                PlayMenuSeDecide();
                InfoWindowOpen(m_confirmation, Text(kQuestion), Text(kYes), Text(kNo), 1);
                NextStep();
                return;
            }
        } else if ((pressed & menupad::kCancel) != 0) {
            PlayMenuSeCancel();
            // The step is not left here; the screen stays until kFlag is cleared. As the value is
            // no longer -1, the time-out below cannot overwrite it.
            UiValueSet(kAnswerValue, -2);
        }
    }
    // Time is up: answers once, and waits while the message layer is set.
    if (over && !menupad::IsLayerSet(menupad::kMessageLayer) && UiValueGet(kAnswerValue) == -1) {
        PlayMenuSeDecide();
        int32_t id = ChosenRow();
        // A combination without a row falls back to course 0, distance 0, one set, and to id 0 if
        // that is missing too, so a time-out here never leaves a negative answer.
        if (id < 0)
            id = FindCourseRow(0, 0, 1);
        UiValueSet(kAnswerValue, id < 0 ? 0 : id);
        m_step = -1;
        return;
    }
    if (UiFlagGet(kFlag) == 0)
        m_step = -1;
}

void CRaceCourseSelect::Confirm(float)
{
    ShowTime();
    // The window was closed elsewhere: back to Select without an answer.
    if (!m_confirmation.IsOpen()) {
        CloseConfirmation();
        m_step = 1;
        return;
    }
    const int32_t choice = InfoWindowUpdate(m_confirmation);
    const bool over = m_multiplayer != 0 && IsRaceSelectionTimeOver();
    // Once the time is over, yes and no are ignored and the time-out branch decides.
    if (!over) {
        if (choice == CInfoWindow::kFirstChoice && m_row == kRowDecision) {
            const int32_t id = ChosenRow();
            if (id >= 0) {
                PlayMenuSeDecide();
                UiValueSet(kAnswerValue, id);
                m_step = -1;
                return;
            }
            // No race of these three choices: back to choosing.
            CloseConfirmation();
            m_step = 1;
            return;
        }
        if (choice == CInfoWindow::kSecondChoice) {
            PlayMenuSeCancel();
            CloseConfirmation();
            m_step = 1;
            return;
        }
    }
    if (over && !menupad::IsLayerSet(menupad::kMessageLayer) && UiValueGet(kAnswerValue) == -1) {
        const int32_t id = ChosenRow();
        if (id >= 0) {
            PlayMenuSeDecide();
            UiValueSet(kAnswerValue, id);
            m_step = -1;
        } else {
            // No fallback row is tried here. Select takes over on the next frame, and its own
            // time-out branch supplies one.
            CloseConfirmation();
            m_step = 1;
        }
        return;
    }
    // The flag was cleared from outside: the question has to go along with the screen.
    if (UiFlagGet(kFlag) == 0) {
        CloseConfirmation();
        m_step = -1;
    }
}
