/*
 * Runs a two-list item screen as a sequence of open, main, count entry and message steps. The main
 * step reads the pad and either hands a stack to the count entry or, in move mode, to
 * MoveMarkedStacks; a refused transfer goes through the message step and then back to main.
 * Subclasses supply the contents and carry out transfers through virtual hooks, while this code
 * owns the active side, frames, help and texts. Closing clears the screen's flag, and a later pass
 * of the main step sees that and leaves the step table.
 */
#include "screens/village/WarehouseMenu.h"

#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuItemPanel.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/MenuValueBox.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kTitleSlot = 0, kDialogSlot = 5;
constexpr int32_t kCountLabel = 101;
constexpr int32_t kMoveHelp = 2152;
constexpr uint32_t kTriangle = 0x40, kSquare = 0x80;

}  // namespace

// The order must match the Step enum, whose values index this table.
const CWarehouseMenu::StepFn CWarehouseMenu::kSteps[4] = {&CWarehouseMenu::StepOpen, &CWarehouseMenu::StepMain,
                                                          &CWarehouseMenu::StepCountEntry,
                                                          &CWarehouseMenu::StepMessage};
const CWarehouseMenu::DrawFn CWarehouseMenu::kDraws[1] = {nullptr};

CWarehouseMenu::CWarehouseMenu() : CStepSequence(kPriority, kSteps, kDraws) {}

void CWarehouseMenu::OnRemove()
{
    PlayMenuSe2();
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
}

// Out-of-range lists and missing panels give -1, the same answer as an empty cell, so callers need
// only test for a negative item.
int32_t CWarehouseMenu::CursorItem(int32_t list) const
{
    const CMenuItemPanel* panel = GetList(list);
    return panel != nullptr ? panel->GetFocusedItemId() : -1;
}

int32_t CWarehouseMenu::CursorCount(int32_t list) const
{
    const CMenuItemPanel* panel = GetList(list);
    return panel != nullptr ? panel->GetFocusedStackCount() : -1;
}

void CWarehouseMenu::CloseWith(int32_t result)
{
    UiFlagSet(kFlag, 0);
    UiFlagSet(kResultFlag, result);
}

// Used when the layout cannot be opened. The subclass gets the abandoned hook instead of the
// closed one, so nothing is committed, and the result is 0.
void CWarehouseMenu::Abandon()
{
    OnWarehouseAbandoned();
    m_step = -1;
    CloseWith(0);
}

void CWarehouseMenu::StepOpen(float)
{
    // The hook runs before the layout is opened, so a subclass must expect it even on a pass that
    // ends in Abandon.
    OnOpenHook();
    if (!m_parts.Open(kLayoutName, {"Warehouse_L", "Warehouse_R", "Item_Number", "Item_Number_2"})) {
        Abandon();
        return;
    }

    BuildLists();
    LayoutSetMessage(DialogFindItem(DialogFindSubDialog(m_parts.layout, "Title_plate"), "Title_txt"), kTitleSlot,
                     GetTitleMessage());
    if (StartsOnLeftList() || IsSingleList()) {
        SetActive(0, kFrameCursor, kFrameHidden);
        KeyHelp(0);
    } else {
        SetActive(1, kFrameCursor, kFrameHidden);
        KeyHelp(1);
    }
    ShowListTexts();
    if (IsSingleList()) {
        m_parts.HideRightList();
    }
    OnOpened();
    m_step = kStepMain;
}

// Changes both frames together, so the two lists never both look active. The other side is 1 -
// list, which requires list to be 0 or 1.
void CWarehouseMenu::SetActive(int32_t list, int32_t activeFrame, int32_t otherFrame)
{
    m_active = list;
    m_parts.lists[list]->SetSelectMark(activeFrame);
    m_parts.lists[1 - list]->SetSelectMark(otherFrame);
}

// Modes 0 and 1 are the left and right list, which lets callers pass m_active directly; 2 is the
// count entry and 3 the move mode.
void CWarehouseMenu::KeyHelp(int32_t mode)
{
    int32_t help = GetLeftHelpMessage(), key = GetLeftKeyMessage();
    if (mode == 1) {
        help = GetRightHelpMessage();
        key = GetRightKeyMessage();
    } else if (mode == 2) {
        help = GetCountHelpMessage();
        key = GetCountKeyMessage();
    } else if (mode == 3) {
        help = key = kMoveHelp;
    }
    m_parts.ShowKeyHelp(help, key);
}

void CWarehouseMenu::ShowListTexts()
{
    for (int32_t n = 0; n < 2; ++n) {
        CMenuItemPanel* list = m_parts.lists[n];
        CLayoutControl* name = DialogFindItem(list, "item_name");
        CLayoutControl* number = DialogFindItem(list, "item_num");
        const int32_t item = CursorItem(n);
        if (item < 0) {
            LayoutSetText(name, GetCommonText5111());
            LayoutSetText(number, GetCommonText5110());
            continue;
        }
        LayoutSetText(name, ItemGetNameText(item));
        const char* label = MenuMessage(kTitleSlot, kCountLabel);
        char text[64];
        // Counts are padded to two digits, so 7 appears as 07 after the label.
        std::snprintf(text, sizeof text, "%s%02d", label != nullptr ? label : "", CursorCount(n));
        LayoutSetText(number, text);
    }
}

void CWarehouseMenu::StepMain(float)
{
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    const bool decide = (pressed & menupad::kDecide) != 0;
    if (!IsInputBlocked() && decide) {
        if (m_moveMode == 0) {
            OpenCountEntry();
            return;
        }
        // Marking a stack made the target side active, so flipping again here returns the cursor
        // to the side the stack was marked on.
        PlayMenuSeCursor();
        MoveMarkedStacks();
        m_moveMode = 0;
        SetActive(1 - m_active, kFrameCursor, kFrameHidden);
        KeyHelp(0);
        ShowListTexts();
        // A move that did not fit shows its message.
        if (m_step != kStepMain)
            return;
    }
    // In normal mode an unblocked decide has already gone to the count entry. This is therefore
    // reached only when IsInputBlocked is true or a move has just finished, so a subclass that
    // chooses on decide has to block input as well.
    if (ChoosesOnDecide() && decide && CursorItem() >= 0) {
        OnWarehouseClosed();
        PlayMenuSeDecide();
        CloseWith(1);
        return;
    }
    // Sides cannot be switched by hand in move mode, because the inactive side holds the marked
    // stack.
    if (m_moveMode == 0 && !IsSingleList() && (pressed & kTriangle) != 0) {
        PlayMenuSeCursor();
        SetActive(1 - m_active, kFrameCursor, kFrameHidden);
        KeyHelp(m_active);
        return;
    }
    LayoutDialogFeedPad(m_parts.lists[m_active]);
    ShowListTexts();
    if (AllowsMoveMode() && (pressed & kSquare) != 0 && m_moveMode == 0) {
        PlayMenuSeCursor();
        m_moveMode = 1;
        // The marked stack keeps its own frame while the cursor moves to the other list to pick a
        // target.
        SetActive(1 - m_active, kFrameTarget, kFrameMarked);
        KeyHelp(3);
        return;
    }
    if ((pressed & menupad::kCancel) != 0 && CanCancel()) {
        if (m_moveMode == 0) {
            OnWarehouseClosed();
            CloseWith(0);
            return;
        }
        PlayMenuSeCancel();
        m_moveMode = 0;
        SetActive(1 - m_active, kFrameCursor, kFrameHidden);
        KeyHelp(0);
    } else if (UiFlagGet(kFlag) == 0) {
        m_step = static_cast<int8_t>(StepCount());
    }
}

void CWarehouseMenu::OpenCountEntry()
{
    const int32_t item = CursorItem();
    if (item < 0) {
        PlayMenuSe7();
        return;
    }
    PlayMenuSeDecide();
    const int32_t have = CursorCount();
    m_parts.countBox->SetRange(have, 1, have, true);

    // The box's corner goes to the select frame's bottom right, kept inside
    // the list.
    CMenuItemPanel* list = m_parts.lists[m_active];
    float box[4], frame[4], design[4], at[4];
    m_parts.countBox->GetDesignRect(box);
    list->GetFrameRect(frame);
    list->GetDesignRect(design);
    m_parts.listItems[m_active]->GetRect(at);
    const float width = box[2] - box[0];
    // The frame is measured in design coordinates, so the list's design origin is subtracted
    // before adding its current position. With the list at 40, a frame right edge of 260 and a
    // design left of 20, x is 280; if the list ends at 400 and the box is 150 wide, x is then
    // limited to 250.
    float x = at[0] + frame[2] - design[0];
    const float y = at[1] + frame[3] - design[1];
    x = std::min(x, at[2] - width);
    if (m_parts.countItem != nullptr)
        m_parts.countItem->MoveTo(x, y);
    m_parts.countBox->SetVisible(1);
    KeyHelp(2);
    m_step = kStepCount;
}

// Feeds the pad to the count box until it reports a decision; cancel hides the box without
// transferring anything.
void CWarehouseMenu::StepCountEntry(float)
{
    if (!m_parts.countBox->IsDecided()) {
        if ((menupad::GetPressed(menupad::kWindowLayer) & menupad::kCancel) != 0) {
            PlayMenuSeCancel();
            m_parts.countBox->SetVisible(0);
            KeyHelp(m_active);
            m_step = kStepMain;
            return;
        }
        LayoutDialogFeedPad(m_parts.countBox);
        return;
    }
    m_parts.countBox->SetVisible(0);
    m_parts.countBox->ClearDecided();
    int32_t count = m_parts.countBox->GetValue();
    if (count > 0) {
        int32_t messageId = 0;
        // ValidateCount may lower the count as well as refuse it, so ApplyCount must get the value
        // left here and not the one the box showed.
        if (!ValidateCount(&count, &messageId)) {
            ShowMessage(messageId);
            return;
        }
        ApplyCount(count);
        ShowListTexts();
    }
    KeyHelp(m_active);
    m_step = kStepMain;
}

void CWarehouseMenu::ShowMessage(int32_t messageId)
{
    const char* text = MenuMessage(kDialogSlot, messageId);
    InfoWindowOpenText(m_info[0], text != nullptr ? text : "");
    m_step = kStepMessage;
}

void CWarehouseMenu::StepMessage(float)
{
    const int32_t answer = InfoWindowUpdate(m_info[0]);
    // Answers outside 1 to 4 keep the window open and the step unchanged.
    if (answer < 1 || answer > 4)
        return;
    InfoWindowClose(m_info[0]);
    PlayMenuSe2();
    KeyHelp(m_active);
    m_step = kStepMain;
}

// The virtual BuildLists is passed as a callback, so the panel code can note the positions before
// the refill and restore them after it.
void CWarehouseMenu::RebuildKeepingPositions()
{
    CMenuItemPanel::RefillKeepingPositions(m_parts.lists, [this] { BuildLists(); });
    ShowListTexts();
}
