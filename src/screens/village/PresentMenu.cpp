/*
 * Runs a small state machine that lets the player pick one item record as a gift and confirm it in
 * a yes/no window. StepOpen builds the sorted record list, sizes the grid cursor from it and draws
 * both halves of the layout; StepMain then moves the cursor and StepConfirm waits for the answer.
 * Both work on m_entries and m_cursor, so the record asked about is looked up again from the
 * cursor, not stored. The result leaves through a UI value, and closing clears the UI flag of the
 * screen.
 */
#include "screens/village/PresentMenu.h"

#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/CharacterRow.h"
#include "resource/MessageBank.h"
#include "resource/MessageTags.h"
#include "screens/village/ShopItemGrid.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kTitleSlot = 0, kDialogSlot = 5, kProfileSlot = 20;
constexpr int32_t kHelp = 3800, kLevelNames = 900;
constexpr int32_t kQuestion = 6005, kYes = 100, kNo = 101;
constexpr int32_t kItemValue = 32;
constexpr uint32_t kProfileOffset = 14;

// Turns a missing bank or a missing text into "", so callers can hand the result straight on
// without a null check.
const char* Message(int32_t slot, int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    const char* text = bank != nullptr ? bank->GetMessage(slot, id) : nullptr;
    return text != nullptr ? text : "";
}

}  // namespace

// The order has to follow the Step enum, because the steps are chosen by assigning enum values to
// m_step.
const CPresentMenu::StepFn CPresentMenu::kSteps[4] = {&CPresentMenu::StepOpen, &CPresentMenu::StepMain,
                                                      &CPresentMenu::StepConfirm, &CPresentMenu::StepClose};
const CPresentMenu::DrawFn CPresentMenu::kDraws[1] = {nullptr};

CPresentMenu::CPresentMenu() : CStepSequence(kPriority, kSteps, kDraws) {}

// StepClose calls this too, so it has to bear a second run if the menu is removed after closing
// itself.
void CPresentMenu::OnRemove()
{
    InfoWindowClose(m_info);
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    UiFlagSet(kFlag, 0);
}

// The extra point of the sum makes 9,999 count as full: 9,998 gives 9 + 0, 9,999 gives 9 + 1, and
// 10,000 gives 10 + 1, which the minimum cuts to 10.
int32_t CPresentMenu::StarCount(int32_t points) { return std::min(points / 1000 + (points > 9998 ? 1 : 0), kStars); }

// Needed after opening and after a page flip, when other records come into view. The page arrows
// and their key icons show only when there is more than one page.
void CPresentMenu::ShowIcons()
{
    shopgrid::ShowIcons(m_grid, m_entries, m_cursor);
    const bool paged = m_cursor.GetPageCount() > 1;
    for (const char* name : {"Aroow_L", "Aroow_R", "L_key", "R_key"})
        LayoutShow(DialogFindItem(m_grid, name), paged);
}

// Fills the friendship panel for the cat whose id is in UI value 41. If the roster has no such
// cat, the panel is left as the layout drew it.
void CPresentMenu::ShowFriend()
{
    CLayoutDialog* panel = LayoutFindSubDialog(kLayoutName, "CultureShock_R_under");
    const int32_t id = UiValueGet(kCatValue);
    CCatRoster* roster = CurrentCatRoster();
    const CCatRecord* cat = roster != nullptr ? roster->FindById(id) : nullptr;
    if (cat == nullptr)
        return;
    const CCharacterRow row = id >= 0 ? CCharacterRow(static_cast<uint32_t>(id)) : CCharacterRow();
    if (row.IsValid())
        LayoutSetText(DialogFindItem(panel, "Address_txt"), row.GetName());
    // The clamp keeps the message id within the ten level names, 900 to 909, whatever level the
    // record holds.
    LayoutSetMessage(DialogFindItem(panel, "Friend_txt"), kTitleSlot, kLevelNames + std::clamp(cat->GetLevel(), 0, 9));
    const int32_t points = cat->GetExperience();
    char text[16];
    std::snprintf(text, sizeof text, "%d", points);
    LayoutSetText(DialogFindItem(panel, "num"), text);
    // The bar shows progress inside the current thousand. Dividing by 999 lets it fill completely
    // just before the next star: 2,500 points give 500 / 999, about half, and 2,999 give 999 /
    // 999.
    LayoutSetGauge(DialogFindItem(panel, "Friend_gage"), m_gauge, static_cast<float>(points % 1000) / 999.0f);
    if (row.IsValid()) {
        CString256 profile;
        ExpandMessageTags(profile, Message(kProfileSlot, row.GetRow().S16(kProfileOffset)), id);
        LayoutSetText(DialogFindItem(panel, "txt"), profile.IsEmpty() ? " " : profile.Data());
    }
    const int32_t stars = StarCount(points);
    for (int32_t i = 0; i < kStars; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "star_Icon_%d", i + 1);
        LayoutShow(DialogFindItem(panel, name), i < stars);
    }
}

void CPresentMenu::StepOpen(float)
{
    // The list has to be complete before m_cursor.Init, which takes its count, and sorted before
    // anything is drawn, since the cursor index is resolved against this order.
    BuildPresentItemRecords(m_entries);
    shopgrid::SortByKey(m_entries);
    m_cursor.Init(m_entries.count, shopgrid::kColumns, shopgrid::kRows, m_entries.count);
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("Village");
        g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
    }
    CLayoutControl* gauge = LayoutFindSubElement(kLayoutName, "CultureShock_R_under", "Friend_gage");
    CLayoutDialog* layout = g_menuManager != nullptr ? g_menuManager->FindLayout(kLayoutName) : nullptr;
    // Without the gauge or the layout there is nothing to draw on, so the step goes directly to
    // closing, which also clears the UI flag.
    if (gauge == nullptr || layout == nullptr) {
        m_step = kStepClose;
        return;
    }
    // The rectangle has to be read before ShowFriend runs, because LayoutSetGauge works from
    // m_gauge, which is all zeros until then.
    gauge->GetRect(m_gauge);
    m_grid = DialogFindSubDialog(layout, "CultureShock_menu_L");
    shopgrid::ShowFrame(m_grid, m_cursor);
    ShowIcons();
    shopgrid::ShowCursorItem(m_grid, m_entries, m_cursor);
    ShowFriend();
    KeyHelpSetHelpText(layout, kHelp);
    KeyHelpSetKeyText(layout, kHelp);
    LayoutShow(layout->FindItem("Item_Number"), false);
    PlayMenuSe1();
    m_step = kStepMain;
}

void CPresentMenu::StepMain(float)
{
    CCursorMoveResult moved;
    m_cursor.Update(moved);
    // A page flip changes the icons, so it redraws more than a move within the page does. Both
    // cases return before the buttons are read, so a press in the same frame does not act on the
    // newly reached cell.
    if (moved.pageFlip == 1 || moved.pageFlip == 2) {
        shopgrid::ShowFrame(m_grid, m_cursor);
        ShowIcons();
        shopgrid::ShowCursorItem(m_grid, m_entries, m_cursor);
        shopgrid::PlayPageArrow(m_grid, moved.pageFlip);
        return;
    }
    if (moved.moved) {
        shopgrid::ShowFrame(m_grid, m_cursor);
        shopgrid::ShowCursorItem(m_grid, m_entries, m_cursor);
        return;
    }
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if (menupad::Has(pressed, menupad::kDecide)) {
        const CShopItemRecord* record = shopgrid::CursorRecord(m_entries, m_cursor);
        // The cursor can stand on a cell without a record; deciding there plays a sound and stays
        // in this step.
        if (record == nullptr) {
            PlayMenuSe7();
            return;
        }
        // UI value 32 carries the item being asked about, while value 42 is written only once the
        // player says yes or backs out.
        UiValueSet(kItemValue, record->itemId);
        InfoWindowOpen(m_info, Message(kDialogSlot, kQuestion), Message(kDialogSlot, kYes), Message(kDialogSlot, kNo),
                       1);
        PlayMenuSeDecide();
        m_step = kStepConfirm;
        return;
    }
    if (menupad::Has(pressed, menupad::kCancel)) {
        PlayMenuSe2();
        UiValueSet(kChosenValue, -1);
        m_step = kStepClose;
    }
}

// The cursor is not updated while the question is open, so the record found on a yes is the one
// that was asked about. A no or a cancel returns to the grid with the cursor where it was.
void CPresentMenu::StepConfirm(float)
{
    const int32_t answer = InfoWindowUpdate(m_info);
    if (answer == CInfoWindow::kCancelled || answer == CInfoWindow::kSecondChoice) {
        InfoWindowClose(m_info);
        PlayMenuSe2();
        m_step = kStepMain;
    } else if (answer == CInfoWindow::kFirstChoice) {
        if (const CShopItemRecord* record = shopgrid::CursorRecord(m_entries, m_cursor))
            UiValueSet(kChosenValue, record->itemId);
        InfoWindowClose(m_info);
        PlayMenuSeDecide();
        m_step = kStepClose;
    }
}

void CPresentMenu::StepClose(float)
{
    OnRemove();
    // This is 4, one past the last index of kSteps.
    m_step = kStepClose + 1;
}
