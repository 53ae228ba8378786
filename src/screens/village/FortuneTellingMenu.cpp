/*
 * Runs the fortune telling screen: the player edits one or two birthdays, then reads the resulting
 * text page by page. UI value kKindValue selects the kind of reading, and only kind 2 asks for the
 * second birthday. The steps share m_focus for the field being edited, m_first and m_second for
 * the dates, and m_reading for texts, page and frame position. Computing saves the birthdays to
 * the profile and sets m_computed, which later decides whether closing triggers a village event.
 */
#include "screens/village/FortuneTellingMenu.h"

#include "chr/DivineData.h"
#include "field/TalkWorld.h"
#include "gamedata/GameData.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "save/PlayerProfile.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint32_t kDecide = 0x10, kCancel = 0x20;
// Each mask holds two bits, and the tests ask for a nonzero result, so either bit is enough.
constexpr uint32_t kRightMask = 0x8008, kLeftMask = 0x4004, kUpMask = 0x1001, kDownMask = 0x2002;
constexpr int32_t kFirstTitle = 2600, kSecondTitle = 2601, kFirstPrompt = 7210, kSecondPrompt = 7211;
constexpr int32_t kResultTitle = 2620, kFocusHelp = 3100;
constexpr const char* kBirthdaySet = "Birthday_window_set";
constexpr const char* kResultSets[3] = {"Green_set", "Purple_set", "Red_set"};
// The frame of a result set, moved with the text's last row.
constexpr const char* kFrameItems[28] = {"DL",      "TR1",     "BC_01",   "BC_02",   "BC_03",   "BC_04",   "BC_05",
                                         "BC_06",   "BC_07",   "BC_08",   "piece6",  "piece7",  "piece8",  "piece9",
                                         "piece10", "piece11", "piece17", "piece18", "piece19", "piece20", "piece21",
                                         "object3", "object4", "object5", "next",    "back",    "num_1",   "num_2"};

// Looked up afresh at each use; null while there is no manager or the layout is not found.
CLayoutDialog* Layout()
{
    return g_menuManager != nullptr ? g_menuManager->FindLayout(CFortuneTellingMenu::kLayout) : nullptr;
}

CLayoutDialog* BirthdaySet() { return DialogFindSubDialog(Layout(), kBirthdaySet); }

// The field counts from 0 and the arrows from 1, so field 0 with "up_%d" plays up_1. A missing
// arrow is passed over.
void PlayArrow(CLayoutDialog* parent, const char* format, int32_t field)
{
    char name[16];
    std::snprintf(name, sizeof(name), format, static_cast<int>(field + 1));
    if (CLayoutDialog* arrow = DialogFindSubDialog(parent, name))
        arrow->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, 0);
}

float Bottom(CLayoutControl* control)
{
    float rect[4];
    control->GetRect(rect);
    return rect[3];
}

// Shifts top and bottom by the same amount, so the height stays as it is.
void MoveVertically(CLayoutControl* control, float by)
{
    float rect[4];
    control->GetRect(rect);
    rect[1] += by;
    rect[3] += by;
    control->SetRect(rect);
}

}  // namespace

// Kept in the order in which m_step's values name the steps.
const CFortuneTellingMenu::StepFn CFortuneTellingMenu::kSteps[6] = {
    &CFortuneTellingMenu::StepOpen,    &CFortuneTellingMenu::StepFirst,   &CFortuneTellingMenu::StepSecond,
    &CFortuneTellingMenu::StepCompute, &CFortuneTellingMenu::StepReading, &CFortuneTellingMenu::StepClose};
const CFortuneTellingMenu::DrawFn CFortuneTellingMenu::kDraws[1] = {&CFortuneTellingMenu::DrawNothing};

// The data may be null; StepCompute then gets no texts.
CFortuneTellingMenu::CFortuneTellingMenu(CDivineData* data) : CStepSequence(kPriority, kSteps, kDraws), m_data(data) {}

// Closes without a village event, unlike StepClose, even if a reading has been computed.
void CFortuneTellingMenu::OnRemove()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayout, 1, true);
    UiFlagSet(kFlag, 0);
}

// Limits a date to 4 February 1926 through 31 December 2020, both included. It is applied to the
// stored birthdays as well as to each edit, so the screen works on dates inside this range.
CDayNumber CFortuneTellingMenu::Clamp(CDayNumber day)
{
    const CDayNumber first = CDayNumber::FromDate(1926, 2, 4);
    const CDayNumber last = CDayNumber::FromDate(2020, 12, 31);
    return CDayNumber(std::clamp(day.Get(), first.Get(), last.Get()));
}

// Counts line breaks plus one: "a\nb" gives 2 and an empty text gives 1, while null gives 0.
int32_t CFortuneTellingMenu::LineCount(const char* text)
{
    if (text == nullptr)
        return 0;
    int32_t lines = 1;
    for (const char* c = text; *c != '\0'; ++c)
        lines += *c == '\n' ? 1 : 0;
    return lines;
}

int32_t CFortuneTellingMenu::Kind() const { return UiValueGet(kKindValue); }

void CFortuneTellingMenu::SetTexts(int32_t title, int32_t prompt)
{
    CLayoutDialog* set = BirthdaySet();
    LayoutSetMessage(DialogFindItem(set, "titel_txt"), 0, title);
    LayoutSetMessage(DialogFindItem(set, "txt_1"), 0, prompt);
}

// Shows the marks of the focused field and hides those of the others. Fields 0 to 2 have up and
// down arrows; the fourth, the OK button, only has a focus mark. The help text follows the focus,
// from 3100 for field 0 to 3103 for OK.
void CFortuneTellingMenu::ShowFocus()
{
    CLayoutDialog* set = BirthdaySet();
    char name[16];
    for (int32_t field = 0; field < 4; ++field) {
        const bool on = field == m_focus;
        if (field < 3) {
            std::snprintf(name, sizeof(name), "up_%d", static_cast<int>(field + 1));
            LayoutShow(DialogFindItem(set, name), on);
            std::snprintf(name, sizeof(name), "down_%d", static_cast<int>(field + 1));
            LayoutShow(DialogFindItem(set, name), on);
        }
        std::snprintf(name, sizeof(name), "forcus_%d", static_cast<int>(field + 1));
        LayoutShow(DialogFindItem(set, name), on);
    }
    KeyHelpSetHelpText(Layout(), kFocusHelp + m_focus);
    KeyHelpSetKeyText(Layout(), kFocusHelp + m_focus);
}

void CFortuneTellingMenu::ShowBirthday(CDayNumber day)
{
    int32_t y = 0, m = 0, d = 0;
    day.ToDate(&y, &m, &d);
    CLayoutDialog* set = BirthdaySet();
    const int32_t values[3] = {y, m, d};
    const char* items[3] = {"year", "month", "day"};
    for (int32_t i = 0; i < 3; ++i) {
        // The date uses places 0 to 2 of m_numbers; ShowPage uses 3 and 4.
        std::snprintf(m_numbers[i], sizeof(m_numbers[i]), "%d", static_cast<int>(values[i]));
        LayoutSetText(DialogFindItem(set, items[i]), m_numbers[i]);
    }
}

// Handles one step of input for the date passed in, either moving the focus or changing the
// focused field by one. StepFirst and StepSecond share it, each with its own date.
void CFortuneTellingMenu::EditBirthday(CDayNumber& day)
{
    const uint32_t repeat = menupad::GetRepeat(menupad::kWindowLayer);
    const int32_t before = m_focus;
    // The focus runs in a ring, so right from OK goes to the year and left from the year goes to
    // OK. Right wins when both are held.
    if ((repeat & kRightMask) != 0)
        m_focus = m_focus == kOk ? kYear : m_focus + 1;
    else if ((repeat & kLeftMask) != 0)
        m_focus = m_focus == kYear ? kOk : m_focus - 1;
    // After a focus move the step ends here, so up or down held at the same time cannot also
    // change the newly focused field.
    if (m_focus != before) {
        PlayMenuSeCursor();
        ShowFocus();
        return;
    }
    if (m_focus == kOk)
        return;
    // Down wins when both are held.
    const bool down = (repeat & kDownMask) != 0;
    const bool up = !down && (repeat & kUpMask) != 0;
    if (!down && !up)
        return;
    const int32_t step = up ? 1 : -1;
    int32_t y = 0, m = 0, d = 0;
    if (!day.ToDate(&y, &m, &d))
        return;
    CDayNumber edited = day;
    if (m_focus == kYear) {
        edited.SetYear(y + step);
    } else if (m_focus == kMonth) {
        // Months wrap within the same year: 12 + 1 gives 1, and 1 - 1 gives 12.
        edited.SetMonth(m + step > 12 ? 1 : (m + step < 1 ? 12 : m + step));
    } else {
        // The wrap uses the length of the month being edited: in a 30-day month, up from 30 gives
        // 1 and down from 1 gives 30.
        const int32_t length = DaysInMonth(y, m);
        edited.SetDayOfMonth(d + step > length ? 1 : (d + step < 1 ? length : d + step));
    }
    // Clamping can change more than the edited field: one month down from 10 February 1926 falls
    // before the first date and ends on 4 February.
    edited = Clamp(edited);
    // At the end of the range nothing changes, so there is no sound and no arrow: a year up from
    // 31 December 2020 is clamped back to the same day.
    if (edited.Get() == day.Get())
        return;
    day = edited;
    ShowBirthday(day);
    PlayMenuSeCursor();
    PlayArrow(BirthdaySet(), up ? "up_%d" : "down_%d", m_focus);
}

// Shows the result set of the current kind, fits its frame to the page's line count and fills in
// the text and page numbers. The page must be a valid index into m_reading's texts.
void CFortuneTellingMenu::ShowPage(int32_t page)
{
    const int32_t kind = Kind();
    if (kind < 0 || kind > 2)
        return;
    CLayoutDialog* layout = Layout();
    LayoutShow(DialogFindItem(layout, kBirthdaySet), false);
    // Only the set of the current kind stays visible.
    for (int32_t k = 0; k < 3; ++k)
        LayoutShow(DialogFindItem(layout, kResultSets[k]), k == kind);
    CLayoutDialog* set = DialogFindSubDialog(layout, kResultSets[kind]);
    if (set == nullptr)
        return;
    // Frames fit up to eight lines: longer texts keep the ninth row.
    const int32_t n = std::min(m_reading.lines[page] + 1, kRows);
    char name[16];
    for (int32_t row = 1; row <= kRows; ++row) {
        // Both side columns are shown down to row n: a text of three lines gives n = 4, so rows 1
        // to 4 appear and the rest are hidden.
        for (const char* format : {"LC_%02d", "RC_%02d"}) {
            std::snprintf(name, sizeof(name), format, static_cast<int>(row));
            LayoutShow(DialogFindItem(set, name), row <= n);
        }
    }
    std::snprintf(name, sizeof(name), "LC_%02d", static_cast<int>(n));
    CLayoutControl* last = DialogFindItem(set, name);
    CLayoutControl* ninth = DialogFindItem(set, "LC_09");
    if (last != nullptr && ninth != nullptr) {
        if (CLayoutControl* cc = DialogFindItem(set, "CC")) {
            float rect[4];
            cc->GetRect(rect);
            // Only the bottom edge moves, so the centre piece stretches or shrinks to end level
            // with the last row.
            rect[3] = Bottom(last);
            cc->SetRect(rect);
        }
        // Zero when the last row is the ninth, otherwise the distance up to a shorter frame. The
        // side rows are not in kFrameItems and are never moved, so the ninth stays a fixed
        // reference.
        const float shift = Bottom(last) - Bottom(ninth);
        for (const char* item : kFrameItems) {
            CLayoutControl* control = DialogFindItem(set, item);
            if (control == nullptr)
                break;
            // The items already carry the previous page's shift, so only the difference is
            // applied. With rows 24 high, a first page ending at row 4 moves them by -120; a next
            // page ending at row 6 has shift -72 and moves them by +48.
            MoveVertically(control, shift - m_reading.shift);
        }
        m_reading.shift = shift;
    }
    LayoutSetText(DialogFindItem(set, "main_txt"), m_reading.text[page]);
    LayoutSetMessage(DialogFindItem(set, "title_txt"), 0, kResultTitle + kind);
    std::snprintf(m_numbers[3], sizeof(m_numbers[3]), "%d", static_cast<int>(page + 1));
    std::snprintf(m_numbers[4], sizeof(m_numbers[4]), "%d", static_cast<int>(m_reading.pageCount));
    LayoutSetText(DialogFindItem(set, "num_1"), m_numbers[3]);
    LayoutSetText(DialogFindItem(set, "num_2"), m_numbers[4]);
    // With two pages, page 0 gets message 100 and page 1 gets 101, as deciding there closes the
    // reading.
    LayoutSetMessage(DialogFindItem(set, "next"), 3, page + 1 >= m_reading.pageCount ? 101 : 100);
    // Hidden on the first page, where cancel does nothing.
    LayoutShow(DialogFindItem(set, "back"), page > 0);
}

void CFortuneTellingMenu::StepOpen(float)
{
    CPlayerProfile* profile = GameDataPlayer();
    if (profile != nullptr) {
        m_first = Clamp(profile->GetBirthday(0));
        m_second = Clamp(profile->GetBirthday(1));
    } else {
        // Without a profile both dates start from a default day number, brought into the range.
        m_first = m_second = Clamp(CDayNumber());
    }
    // This and the return below leave m_step unchanged, so opening is tried again; the sound and
    // the first fill come only once the layout and its birthday set are found.
    if (g_menuManager == nullptr)
        return;
    g_menuManager->SelectSet("Village");
    // Keeps a repeated try from opening the layout a second time.
    if (Layout() == nullptr)
        g_menuManager->OpenLayout(kLayout, kLayout, 0);
    CLayoutDialog* layout = Layout();
    if (layout == nullptr || BirthdaySet() == nullptr)
        return;
    PlayMenuSeDecide();
    for (const char* set : kResultSets)
        LayoutShow(DialogFindItem(layout, set), false);
    SetTexts(kFirstTitle, kFirstPrompt);
    m_focus = kYear;
    ShowFocus();
    ShowBirthday(m_first);
    m_step = kStepFirst;
}

void CFortuneTellingMenu::StepFirst(float)
{
    // Runs before the buttons are read, so a decide pressed in the step that moves the focus to OK
    // already counts.
    EditBirthday(m_first);
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    const int32_t kind = Kind();
    // Deciding works only on OK and with a kind from 0 to 2; with another kind, only cancel leads
    // out.
    if ((pressed & kDecide) != 0 && m_focus == kOk && kind >= 0 && kind <= 2) {
        if (kind == 2) {
            m_focus = kYear;
            PlayMenuSe1();
            ShowFocus();
            ShowBirthday(m_second);
            SetTexts(kSecondTitle, kSecondPrompt);
            m_step = kStepSecond;
        } else {
            PlayMenuSe(22);
            m_step = kStepCompute;
        }
    } else if ((pressed & kCancel) != 0) {
        PlayMenuSeCancel();
        // Tells StepClose that there was no reading, so no event is triggered.
        m_computed = 0;
        m_step = kStepClose;
    }
}

void CFortuneTellingMenu::StepSecond(float)
{
    EditBirthday(m_second);
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if ((pressed & kDecide) != 0 && m_focus == kOk) {
        PlayMenuSe(22);
        m_step = kStepCompute;
    } else if ((pressed & kCancel) != 0) {
        // Cancel goes back to the first birthday instead of closing; edits to m_second are kept
        // for the next visit.
        m_focus = kYear;
        PlayMenuSeCancel();
        ShowFocus();
        ShowBirthday(m_first);
        SetTexts(kFirstTitle, kFirstPrompt);
        m_step = kStepFirst;
    }
}

void CFortuneTellingMenu::StepCompute(float)
{
    // Set even if no text is found below, so closing after this step triggers the event.
    m_computed = 1;
    LayoutShow(DialogFindItem(Layout(), "key_Help_window"), false);
    const int32_t kind = Kind();
    CPlayerProfile* profile = GameDataPlayer();
    if (kind >= 0 && kind <= 2 && profile != nullptr) {
        // The edited dates reach the profile only here, so cancelling earlier leaves the stored
        // birthdays alone. The second one is written only for kind 2, where it was edited.
        profile->SetBirthday(0, m_first);
        if (kind == 2)
            profile->SetBirthday(1, m_second);
    }
    if (m_data != nullptr) {
        // Kind 0 fills two pages from one birthday, kind 1 one page from one birthday, and kind 2
        // one page from both.
        if (kind == 0 && m_data->GetResidentText(m_first, &m_reading.text[0], &m_reading.text[1]))
            m_reading.pageCount = 2;
        else if (kind == 1 && m_data->GetDailyText(m_first, &m_reading.text[0]))
            m_reading.pageCount = 1;
        else if (kind == 2 && m_data->GetPairText(m_first, m_second, &m_reading.text[0]))
            m_reading.pageCount = 1;
    }
    for (int32_t i = 0; i < 2; ++i)
        m_reading.lines[i] = LineCount(m_reading.text[i]);
    m_reading.page = 0;
    if (m_reading.pageCount > 0)
        ShowPage(0);
    m_step = kStepReading;
}

void CFortuneTellingMenu::StepReading(float)
{
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if ((pressed & kDecide) != 0) {
        // With two pages, deciding on page 0 turns the page and on page 1 closes. A page count of
        // 0 closes at once, since 0 + 1 >= 0.
        if (m_reading.page + 1 >= m_reading.pageCount) {
            PlayMenuSeCancel();
            m_step = kStepClose;
            return;
        }
        ++m_reading.page;
    } else if ((pressed & kCancel) != 0 && m_reading.page > 0) {
        --m_reading.page;
    } else {
        // Without a page turn there is no sound and no redraw.
        return;
    }
    PlayMenuSeCursor();
    ShowPage(m_reading.page);
}

void CFortuneTellingMenu::StepClose(float)
{
    if (g_menuManager != nullptr && Layout() != nullptr)
        g_menuManager->CloseLayout(kLayout, 1, true);
    // This step leaves m_step as it is, so the flag makes the ending happen once: a second run
    // finds it lowered and triggers nothing.
    if (UiFlagGet(kFlag) != 0) {
        UiFlagSet(kFlag, 0);
        if (m_computed != 0)
            GetTalkWorld().TriggerVillageEvent(kEventBase + 100 * Kind());
    }
}
