/*
 * Sells held items in steps: pick one in a grid, choose how many, confirm, sell. Each step handles
 * the input of its turn and names its successor in m_step. StepOpen has to come first, because it
 * finds the layout, grid and count box that the other steps work on. The count step leads to the
 * confirmation, or to a refusal when the money could not be paid out, and both can return to it
 * with the chosen count intact. After a confirmed sale the list is rebuilt and the cursor stays as
 * near its old place as the new list allows.
 */
#include "screens/village/PointShopMenu.h"

#include "gamedata/GameData.h"
#include "gamedata/items/ItemStorage.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"
#include "screens/village/ShopItemGrid.h"
#include "village/ItemSaleRecord.h"

#include <cstdio>

namespace {

constexpr int32_t kDialogSlot = 5;
constexpr int32_t kHelp = 4000, kCountKeys = 4001, kConfirmKeys = 4002;
constexpr int32_t kQuestion = 6006, kYes = 100, kNo = 101;
constexpr int32_t kItemValue = 32, kCountValue = 33;
constexpr uint32_t kPointValueOffset = 44;
// "×" in the game's text encoding.
constexpr const char* kTimesFormat = "\x81\x7e%d";

// Never gives null: a missing bank or message becomes an empty text, so the result can go straight
// to the info window.
const char* Message(int32_t slot, int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    const char* text = bank != nullptr ? bank->GetMessage(slot, id) : nullptr;
    return text != nullptr ? text : "";
}

int32_t PointValue(int32_t item)
{
    const CParamRowView row = ItemParamRow(item);
    return row ? row.S32(kPointValueOffset) : -1;
}

}  // namespace

const CPointShopMenu::StepFn CPointShopMenu::kSteps[6] = {&CPointShopMenu::StepOpen,    &CPointShopMenu::StepMain,
                                                          &CPointShopMenu::StepCount,   &CPointShopMenu::StepConfirm,
                                                          &CPointShopMenu::StepRefusal, &CPointShopMenu::StepClose};
const CPointShopMenu::DrawFn CPointShopMenu::kDraws[1] = {nullptr};

CPointShopMenu::CPointShopMenu() : CStepSequence(kPriority, kSteps, kDraws) {}

// StepClose calls this as well, so clean-up added here also runs when the player closes the menu.
void CPointShopMenu::OnRemove()
{
    InfoWindowClose(m_info);
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
    UiFlagSet(kFlag, 0);
}

// Runs on opening and again after a sale. The cursor is set up anew from the entry count, so a
// caller that wants to keep its place must save the index beforehand.
void CPointShopMenu::Build()
{
    BuildShopItemRecords(m_entries, false);
    shopgrid::SortByKey(m_entries);
    m_cursor.Init(m_entries.count, shopgrid::kColumns, shopgrid::kRows, m_entries.count);
}

// Sets the help line and the key guide to the same message. The later steps change the key guide
// alone, so the help line keeps the text given on opening.
void CPointShopMenu::KeyText(int32_t id)
{
    KeyHelpSetHelpText(m_layout, id);
    KeyHelpSetKeyText(m_layout, id);
}

void CPointShopMenu::ShowDescription()
{
    shopgrid::ShowCursorItem(m_grid, m_entries, m_cursor);
    CLayoutControl* text = DialogFindItem(DialogFindSubDialog(m_layout, "lumitarapointMneu_R1"), "txt");
    const CShopItemRecord* record = shopgrid::CursorRecord(m_entries, m_cursor);
    if (record == nullptr) {
        LayoutSetText(text, GetCommonText5111());
        return;
    }
    // An item without details writes a single blank, which clears the words of the item shown
    // before.
    const CString256 details = ItemGetDetailsText(record->itemId);
    LayoutSetText(text, details.IsEmpty() ? " " : details.Data());
}

// Prints the count, the value of that many pieces and the money now held. The main step passes 1,
// so browsing shows the price of a single piece; an empty grid cell gets the common placeholder
// text on both lines.
void CPointShopMenu::ShowPrice(int32_t count)
{
    CLayoutDialog* panel = DialogFindSubDialog(m_layout, "lumitarapointMneu_R2");
    const CShopItemRecord* record = shopgrid::CursorRecord(m_entries, m_cursor);
    char text[24];
    if (record != nullptr) {
        std::snprintf(text, sizeof text, kTimesFormat, count);
        LayoutSetText(DialogFindItem(panel, "txt_1"), text);
        // The count is widened before the multiplication, so a large stack of a costly item does
        // not overflow 32 bits.
        const int64_t price = static_cast<int64_t>(count) * PointValue(record->itemId);
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(price));
        LayoutSetText(DialogFindItem(panel, "txt_2"), text);
    } else {
        LayoutSetText(DialogFindItem(panel, "txt_1"), GetCommonText5110());
        LayoutSetText(DialogFindItem(panel, "txt_2"), GetCommonText5110());
    }
    const CGameData* data = GetGameData();
    std::snprintf(text, sizeof text, "%d", data != nullptr ? data->GetItemStorage().GetMoney() : 0);
    LayoutSetText(DialogFindItem(panel, "txt_3"), text);
}

void CPointShopMenu::ShowCountBox()
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", m_spinner.GetValue());
    LayoutSetText(DialogFindItem(m_countBox, "number"), text);
}

// Puts the box at the lower right corner of the selection frame. It reads the frame's rectangle,
// so the frame must already stand on the chosen item. If one of the three controls is missing, the
// box stays where it was.
void CPointShopMenu::PlaceCountBox()
{
    CLayoutControl* box = m_layout->FindItem("Item_Number");
    CLayoutControl* gridItem = m_layout->FindItem("CultureShock_menu_L");
    CLayoutControl* frame = DialogFindItem(m_grid, "SELECT_FRAME");
    if (box == nullptr || gridItem == nullptr || frame == nullptr)
        return;
    float boxRect[4], gridRect[4], frameRect[4];
    box->GetRect(boxRect);
    gridItem->GetRect(gridRect);
    frame->GetRect(frameRect);
    const float width = boxRect[2] - boxRect[0], height = boxRect[3] - boxRect[1];
    // The frame's rectangle is relative to the grid, so the grid's own origin is added to it.
    float x = gridRect[0] + frameRect[2];
    const float y = gridRect[1] + frameRect[3];
    // Keeps the box inside the grid's right edge: with a grid from 100 to 500, a frame edge at 350
    // and a box 120 wide, x = 450 would reach 570, so it becomes 380.
    if (x + width > gridRect[2])
        x = gridRect[2] - width;
    const float placed[4] = {x, y, x + width, y + height};
    box->SetRect(placed);
}

void CPointShopMenu::StepOpen(float)
{
    Build();
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("Village");
        g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
        m_layout = g_menuManager->FindLayout(kLayoutName);
    }
    m_countBox = DialogFindSubDialog(m_layout, "Item_Number");
    m_grid = DialogFindSubDialog(m_layout, "CultureShock_menu_L");
    // The main step is entered only with the count box found; otherwise the menu goes straight to
    // closing.
    if (m_countBox == nullptr) {
        m_step = kStepClose;
        return;
    }
    LayoutShow(m_layout->FindItem("Item_Number"), false);
    shopgrid::ShowFrame(m_grid, m_cursor);
    shopgrid::ShowIcons(m_grid, m_entries, m_cursor);
    ShowDescription();
    ShowPrice(1);
    KeyText(kHelp);
    PlayMenuSeDecide();
    m_step = kStepMain;
}

void CPointShopMenu::StepMain(float)
{
    CCursorMoveResult moved;
    m_cursor.Update(moved);
    // A page flip changes which items are visible, so the icons are redrawn too; a move within the
    // page below needs only the frame and the texts. Both return early, so a button pressed in the
    // same frame is not acted on.
    if (moved.pageFlip == 1 || moved.pageFlip == 2) {
        shopgrid::ShowFrame(m_grid, m_cursor);
        shopgrid::ShowIcons(m_grid, m_entries, m_cursor);
        ShowDescription();
        ShowPrice(1);
        shopgrid::PlayPageArrow(m_grid, moved.pageFlip);
        return;
    }
    if (moved.moved) {
        shopgrid::ShowFrame(m_grid, m_cursor);
        ShowDescription();
        ShowPrice(1);
        return;
    }
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if (menupad::Has(pressed, menupad::kDecide)) {
        const CShopItemRecord* record = shopgrid::CursorRecord(m_entries, m_cursor);
        // An empty cell counts as nothing held. It must be turned away here, because the spinner
        // below takes the held number as its limit.
        const int32_t held = record != nullptr ? shopgrid::StackCount(*record) : 0;
        if (held <= 0) {
            PlayMenuSe7();
            return;
        }
        m_spinner.Set(1, 1, held, 1, 10);
        ShowPrice(m_spinner.GetValue());
        ShowCountBox();
        LayoutShow(m_layout->FindItem("Item_Number"), true);
        // Comes after the spinner, price and number are set, so the box appears with its starting
        // count of 1 already in place.
        PlaceCountBox();
        KeyHelpSetKeyText(m_layout, kCountKeys);
        PlayMenuSeDecide();
        m_step = kStepCount;
        return;
    }
    if (menupad::Has(pressed, menupad::kCancel)) {
        PlayMenuSeCancel();
        m_step = kStepClose;
    }
}

void CPointShopMenu::StepCount(float)
{
    const int32_t changed = m_spinner.Update();
    if (changed != 0) {
        ShowPrice(m_spinner.GetValue());
        ShowCountBox();
        // A change of 2 plays the left arrow, any other change the right one.
        if (CLayoutDialog* arrow = DialogFindSubDialog(m_countBox, changed == 2 ? "arrow_L" : "arrow_R"))
            arrow->DispatchCommand(shopgrid::kPlayAnimation, 0, 0);
        PlayMenuSeCursor();
        return;
    }
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if (menupad::Has(pressed, menupad::kDecide)) {
        const CShopItemRecord* record = shopgrid::CursorRecord(m_entries, m_cursor);
        // Asked before the question opens, so the player is not offered a sale whose money could
        // not be taken in. The key guide is left alone on this path, which is why StepRefusal does
        // not restore it.
        if (record != nullptr && !CItemSaleRecord::CanBePaid(record->itemId, m_spinner.GetValue())) {
            PlayMenuSe7();
            InfoWindowOpenText(m_info, Message(kDialogSlot, kMoneyFullNotice));
            LayoutShow(m_layout->FindItem("Item_Number"), false);
            m_step = kStepRefusal;
            return;
        }
        PlayMenuSeDecide();
        // The item and the count are stored before the question opens; -1 stands for no item under
        // the cursor.
        UiValueSet(kItemValue, record != nullptr ? record->itemId : -1);
        UiValueSet(kCountValue, m_spinner.GetValue());
        InfoWindowOpen(m_info, Message(kDialogSlot, kQuestion), Message(kDialogSlot, kYes), Message(kDialogSlot, kNo),
                       1);
        KeyHelpSetKeyText(m_layout, kConfirmKeys);
        LayoutShow(m_layout->FindItem("Item_Number"), false);
        m_step = kStepConfirm;
        return;
    }
    if (menupad::Has(pressed, menupad::kCancel)) {
        // Back to the price of one piece. The spinner keeps its old value, but the main step sets
        // it again before it is next used.
        ShowPrice(1);
        PlayMenuSeCancel();
        KeyHelpSetKeyText(m_layout, kHelp);
        LayoutShow(m_layout->FindItem("Item_Number"), false);
        m_step = kStepMain;
    }
}

void CPointShopMenu::StepConfirm(float)
{
    const int32_t answer = InfoWindowUpdate(m_info);
    // Answering no and cancelling do the same: the count box returns with the spinner untouched,
    // so the player can correct the number. Any other answer than these or yes leaves the window
    // open for the next frame.
    if (answer == CInfoWindow::kCancelled || answer == CInfoWindow::kSecondChoice) {
        LayoutShow(m_layout->FindItem("Item_Number"), true);
        PlayMenuSeCancel();
        InfoWindowClose(m_info);
        KeyHelpSetKeyText(m_layout, kCountKeys);
        m_step = kStepCount;
    } else if (answer == CInfoWindow::kFirstChoice) {
        // The sale checks the stack and the value again; a refusal changes nothing.
        if (const CShopItemRecord* record = shopgrid::CursorRecord(m_entries, m_cursor))
            CItemSaleRecord::Sell(record->itemId, m_spinner.GetValue(), kItemPoolBox);
        PlayMenuSeDecide();
        InfoWindowClose(m_info);
        // Saved before Build, which sets the cursor up anew.
        const int32_t index = m_cursor.GetIndex();
        Build();
        // Selling the last entry's whole stack shortens the list: index 11 of 12 entries becomes
        // 10 once 11 are left. With no entries left the old index is put back unchanged, and the
        // texts fall back to their empty-cell form.
        m_cursor.SetIndex(index >= m_entries.count && m_entries.count != 0 ? m_entries.count - 1 : index);
        shopgrid::ShowFrame(m_grid, m_cursor);
        shopgrid::ShowIcons(m_grid, m_entries, m_cursor);
        ShowDescription();
        ShowPrice(1);
        KeyHelpSetKeyText(m_layout, kHelp);
        m_step = kStepMain;
    }
}

void CPointShopMenu::StepRefusal(float)
{
    const int32_t answer = InfoWindowUpdate(m_info);
    // The notice stays until it is confirmed or cancelled; both lead back to the same count.
    if (answer != CInfoWindow::kDecided && answer != CInfoWindow::kCancelled)
        return;
    InfoWindowClose(m_info);
    PlayMenuSeCancel();
    LayoutShow(m_layout->FindItem("Item_Number"), true);
    m_step = kStepCount;
}

void CPointShopMenu::StepClose(float)
{
    OnRemove();
    // Moves the step number off kStepClose, so the clean-up above is not repeated by this step.
    m_step = kStepClose + 1;
}
