/*
 * Runs the item list screens as a step machine: open the layout, browse, enter a count, show a
 * message. Browsing either chooses the item under the cursor or opens the count box, whose value
 * passes through ValidateCount and then ApplyCount before the lists are rebuilt. The hooks at the
 * end fill the lists from storage pools, return a choice through a UI value, or move stacks
 * between the player's box and the trade pool. Closing is signalled by clearing the screen's UI
 * flag, which StepMain notices on a later update.
 */
#include "screens/village/ItemListMenu.h"

#include "gamedata/GameData.h"
#include "gamedata/items/ItemStorage.h"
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
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetMessageChannel.h"
#include "resource/MessageBank.h"
#include "screens/village/GiftItemListMenu.h"
#include "screens/village/ItemChooseListMenu.h"
#include "screens/village/ItemViewListMenu.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kTitleSlot = 0, kDialogSlot = 5;
constexpr int32_t kCountLabel = 101;

CItemStorage* Storage()
{
    CGameData* data = GetGameData();
    return data != nullptr ? &data->GetItemStorage() : nullptr;
}

// Without game data the list is emptied, so it does not go on showing an earlier fill.
void Fill(CMenuItemPanel* list, uint32_t pools, bool usableOnly)
{
    if (list == nullptr)
        return;
    if (CItemStorage* storage = Storage())
        list->Fill(*storage, pools, usableOnly);
    else
        list->Clear();
}

// The counting of item gains stays off while the box moves stacks.
class CCountingPause
{
public:
    // The earlier state is read before counting is turned off. If counting was already off, the
    // destructor leaves it off.
    explicit CCountingPause(CItemStorage& storage) : m_storage(storage), m_was(storage.IsCountingEnabled())
    {
        storage.DisableCounting();
    }
    ~CCountingPause()
    {
        if (m_was)
            m_storage.EnableCounting();
    }
    CCountingPause(const CCountingPause&) = delete;
    CCountingPause& operator=(const CCountingPause&) = delete;

private:
    CItemStorage& m_storage;
    bool m_was;
};

}  // namespace

// m_step indexes this table, so its order must match the Step enum.
const CItemListMenu::StepFn CItemListMenu::kSteps[4] = {&CItemListMenu::StepOpen, &CItemListMenu::StepMain,
                                                        &CItemListMenu::StepCountEntry, &CItemListMenu::StepMessage};
const CItemListMenu::DrawFn CItemListMenu::kDraws[1] = {&CItemListMenu::DrawNothing};

CItemListMenu::CItemListMenu() : CStepSequence(kPriority, kSteps, kDraws) {}

void CItemListMenu::OnRemove()
{
    PlayMenuSeCancel();
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
}

int32_t CItemListMenu::CursorItem() const
{
    const CMenuItemPanel* list = GetList(m_active);
    return list != nullptr ? list->GetFocusedItemId() : -1;
}

int32_t CItemListMenu::CursorCount() const
{
    const CMenuItemPanel* list = GetList(m_active);
    return list != nullptr ? list->GetFocusedStackCount() : -1;
}

void CItemListMenu::CloseWith(int32_t result)
{
    UiFlagSet(kFlag, 0);
    UiFlagSet(kResultFlag, result);
}

// The closing hook runs here too, so a chooser's caller finds -1 rather than a number from an
// earlier visit. The hook must therefore cope with lists that were never found.
void CItemListMenu::Fail()
{
    OnListClosed();
    m_step = -1;
    CloseWith(0);
}

void CItemListMenu::StepOpen(float)
{
    // This hook runs before the layout exists; OnOpened runs once the lists, cursor and details
    // are in place.
    OnOpenHook();
    if (!m_parts.Open(kLayoutName, {"Item_menu", "Item_menu_R1_2", "Item_Number", "Item_Number2"})) {
        Fail();
        return;
    }

    // The lists are filled first because the details shown below are read from the active list's
    // cursor.
    BuildLists();
    if (GetTitleMessage() >= 0)
        LayoutSetMessage(DialogFindItem(DialogFindSubDialog(m_parts.layout, "Title_plate"), "Title_txt"), kTitleSlot,
                         GetTitleMessage());
    CMenuItemPanel::SetNameText(m_parts.lists[1], GetRightTitleMessage());
    // A single-list screen starts on the left even if StartsOnLeftList says otherwise, since its
    // right list is about to be hidden.
    SwitchTo(StartsOnLeftList() || IsSingleList() ? 0 : 1);
    // ShowDetails does nothing while m_details is null, so this has to be set before the first
    // call.
    m_details = DialogFindSubDialog(m_parts.layout, "Item_menu_R2");
    ShowCursorDetails();
    if (IsSingleList()) {
        m_parts.HideRightList();
    }
    LayoutShow(m_parts.layout->FindItem("time_plate"), ShowsTimePlate());
    OnOpened();
    m_step = kStepMain;
}

// Takes 0 or 1, so 1 - list is the other panel. The same index serves as the key help mode.
void CItemListMenu::SwitchTo(int32_t list)
{
    m_active = list;
    m_parts.lists[list]->ShowFrame();
    m_parts.lists[1 - list]->HideFrame();
    KeyHelp(list);
}

// Mode 0 is the left list, 1 the right list and 2 the count entry.
void CItemListMenu::KeyHelp(int32_t mode)
{
    int32_t help = GetLeftHelpMessage(), key = GetLeftKeyMessage();
    if (mode == 1) {
        help = GetRightHelpMessage();
        key = GetRightKeyMessage();
    } else if (mode == 2) {
        help = GetCountHelpMessage();
        key = GetCountKeyMessage();
    }
    m_parts.ShowKeyHelp(help, key);
}

void CItemListMenu::ShowDetails(int32_t item, int32_t count)
{
    if (m_details == nullptr)
        return;
    CLayoutControl* name = m_details->FindItem("Item_name");
    CLayoutControl* details = m_details->FindItem("ItemDetails_txt");
    CLayoutControl* number = m_details->FindItem("Item_number");
    // An empty cell gives -1 and gets placeholder texts; the item lookups below are not reached
    // with it.
    if (item < 0) {
        LayoutSetText(name, GetCommonText5111());
        LayoutSetText(details, GetCommonText5111());
        LayoutSetText(number, GetCommonText5110());
        return;
    }
    LayoutSetText(name, ItemGetNameText(item));
    LayoutSetText(details, ItemGetDetailsText(item).c_str());
    const char* label = MenuMessage(kTitleSlot, kCountLabel);
    char text[64];
    // The count has at least two digits, so 3 appears as the label followed by 03. A missing label
    // becomes an empty string, and a long one is cut to fit the buffer.
    std::snprintf(text, sizeof(text), "%s%02d", label != nullptr ? label : "", count);
    LayoutSetText(number, text);
}

// An update handles one action at most: decide, then swapping lists, then cursor movement with
// cancel.
void CItemListMenu::StepMain(float)
{
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    const bool decide = (pressed & menupad::kDecide) != 0;
    // While count entry is in use, decide ends here and the choosing branch is not reached. A
    // screen that chooses on decide must also answer true from SkipsCountEntry.
    if (!SkipsCountEntry() && decide) {
        OpenCountEntry();
        return;
    }
    if (ChoosesOnDecide() && decide && CursorItem() >= 0) {
        // The choice is stored before the flag is cleared, so a caller that sees the screen close
        // can already read it. OnListClosed is not called on this path; in the choosing screen it
        // would replace the number with -1.
        OnItemChosen();
        PlayMenuSeDecide();
        CloseWith(1);
        return;
    }
    if (!IsSingleList() && (pressed & 0x40) != 0) {
        PlayMenuSeCursor();
        SwitchTo(1 - m_active);
        ShowCursorDetails();
        return;
    }
    // The pad is fed first, so the details below belong to the cursor's new place.
    LayoutDialogFeedPad(m_parts.lists[m_active]);
    ShowCursorDetails();
    if ((pressed & menupad::kCancel) != 0 && CanCancel()) {
        OnListClosed();
        CloseWith(0);
    } else if (UiFlagGet(kFlag) == 0) {
        // The flag is 0 after CloseWith or when code elsewhere cleared it. Either way the step
        // moves past the end of the table, without calling OnListClosed.
        m_step = static_cast<int8_t>(StepCount());
    }
}

void CItemListMenu::ShowCountBox(bool on)
{
    if (m_parts.countBox != nullptr)
        m_parts.countBox->SetVisible(on ? 1 : 0);
}

void CItemListMenu::OpenCountEntry()
{
    const int32_t item = CursorItem();
    if (item < 0) {
        PlayMenuSe7();
        return;
    }
    PlayMenuSeDecide();
    const int32_t have = CursorCount();
    // From the left list, the count entered is the item's new total on the right, so the amount
    // already there is looked up. From the right list it stays 0 and the count is simply an amount
    // to take.
    int32_t boxed = 0;
    if (m_active == 0)
        for (int32_t i = 0; i < static_cast<int32_t>(CItemStorage::kPool8Size); ++i)
            if (m_parts.lists[1]->GetItemId(i) == item)
                boxed = m_parts.lists[1]->GetStackCount(i);
    // With 4 under the cursor and 3 already on the right, the box starts at 3 and runs from 1 to
    // 5, because 7 is cut to kMaxCount. With 2 and none on the right, it starts at 1 and runs to
    // 2.
    m_parts.countBox->SetRange(boxed == 0 ? 1 : boxed, 1, std::min(have + boxed, kMaxCount), true);

    // The box's corner goes to the select frame's bottom right, kept inside
    // the list.
    CMenuItemPanel* list = m_parts.lists[m_active];
    float box[4], frame[4], design[4], at[4];
    m_parts.countBox->GetDesignRect(box);
    list->GetFrameRect(frame);
    list->GetDesignRect(design);
    m_parts.listItems[m_active]->GetRect(at);
    const float width = box[2] - box[0];
    // The frame's corner is in the panel's design coordinates; subtracting the design origin and
    // adding the panel's place on the layout converts it.
    float x = at[0] + frame[2] - design[0];
    const float y = at[1] + frame[3] - design[1];
    // Only x is limited. If the corner falls at 220, the list ends at 250 and the box is 60 wide,
    // x becomes 190.
    x = std::min(x, at[2] - width);
    if (m_parts.countItem != nullptr)
        m_parts.countItem->MoveTo(x, y);
    ShowCountBox(true);
    KeyHelp(2);
    m_step = kStepCount;
}

// Until the count box reports a decision, this step either cancels back to the list or passes the
// pad to the box.
void CItemListMenu::StepCountEntry(float)
{
    if (!m_parts.countBox->IsDecided()) {
        if ((menupad::GetPressed(menupad::kWindowLayer) & menupad::kCancel) != 0) {
            PlayMenuSeCancel();
            ShowCountBox(false);
            KeyHelp(m_active);
            m_step = kStepMain;
            return;
        }
        LayoutDialogFeedPad(m_parts.countBox);
        return;
    }
    ShowCountBox(false);
    // Without this, the next count entry would find the old decision and finish at once.
    m_parts.countBox->ClearDecided();
    int32_t count = m_parts.countBox->GetValue();
    if (count > 0) {
        int32_t messageId = 0;
        // ValidateCount may change count in place, so ApplyCount receives the adjusted number. On
        // refusal the key help stays as it is until StepMessage closes the window.
        if (!ValidateCount(&count, &messageId)) {
            const char* text = MenuMessage(kDialogSlot, messageId);
            InfoWindowOpenText(m_info[0], text != nullptr ? text : "");
            m_step = kStepMessage;
            return;
        }
        ApplyCount(count);
    }
    KeyHelp(m_active);
    m_step = kStepMain;
}

void CItemListMenu::StepMessage(float)
{
    const int32_t answer = InfoWindowUpdate(m_info[0]);
    // Answers 1 to 4 all close the message; any other value means waiting on. The way back is to
    // the list, as the count box is already hidden.
    if (answer < 1 || answer > 4)
        return;
    InfoWindowClose(m_info[0]);
    PlayMenuSe2();
    KeyHelp(m_active);
    m_step = kStepMain;
}

void CItemListMenu::RebuildKeepingPositions()
{
    CMenuItemPanel::RefillKeepingPositions(m_parts.lists, [this] { BuildLists(); });
}

void CItemViewListMenu::BuildLists()
{
    // The pools come from a UI value that is read at each build, so it must be set before the
    // screen opens.
    Fill(GetList(0), static_cast<uint32_t>(UiValueGet(kPoolValue)), false);
    if (GetList(1) != nullptr)
        GetList(1)->Clear();
}

void CItemChooseListMenu::BuildLists()
{
    Fill(GetList(0), kItemPoolBox, false);
    if (GetList(1) != nullptr)
        GetList(1)->Clear();
}

void CItemChooseListMenu::OnItemChosen() { UiValueSet(kChoiceValue, CursorItem()); }

void CItemChooseListMenu::OnListClosed() { UiValueSet(kChoiceValue, -1); }

void CGiftItemListMenu::BuildLists()
{
    // The left list holds the usable items of the player's box, the right list what has been put
    // up as a gift.
    Fill(GetList(0), kItemPoolBox, true);
    Fill(GetList(1), kItemPoolTrade, false);
}

// Copies the right list into the local gift record and, when a gift was requested and the partner
// is known, sends it. The local record is updated even when nothing is sent.
void CGiftItemListMenu::OnListClosed()
{
    const CMenuItemPanel* box = GetList(1);
    CNetMemberChannel* channel = NetGetMemberChannel();
    if (box == nullptr || GetGameData() == nullptr || channel == nullptr)
        return;
    CGiftBoxRecord& record = channel->LocalGiftBox();
    // The whole record is written cell by cell, so a cell that is now empty replaces what the
    // record held there before.
    for (int32_t i = 0; i < static_cast<int32_t>(CGiftBoxRecord::kEntryCount); ++i)
        record.Set(i, box->GetItemId(i), box->GetStackCount(i));
    const CNetMember* partner = NetGetMemberBySlot(GetAdhocGiftSequencePartner());
    if (!IsAdhocGiftRequested() || partner == nullptr)
        return;
    uint8_t bytes[CGiftBoxRecord::kSize];
    record.Write(bytes);
    channel->Send(partner, CNetMemberChannel::kGiftBoxType, sizeof bytes, bytes);
}

// The item's total in the trade pool, or 0 without storage.
int32_t CGiftItemListMenu::Boxed(int32_t item)
{
    const CItemStorage* storage = Storage();
    return storage != nullptr ? static_cast<int32_t>(ItemStorageCount(*storage, CItemId(item), kItemPoolTrade)) : 0;
}

// Cuts the count down to what the receiving pool can hold. The message id is set first, so each
// refusal has a text to show.
bool CGiftItemListMenu::ValidateCount(int32_t* count, int32_t* messageId)
{
    *messageId = kNoRoomMessage;
    const CItemStorage* storage = Storage();
    const int32_t item = CursorItem();
    if (storage == nullptr || item < 0)
        return false;
    const CItemId id(item);
    // From the gift list the count is the amount to take back, so the room in the player's box
    // limits it directly.
    if (GetActiveList() == 1) {
        *count = std::min<int32_t>(*count, static_cast<int32_t>(storage->CountRoom(id, kItemPoolBox)));
        return *count > 0;
    }
    // The count is the item's new total in the box: only the difference
    // moves, in whichever direction, so it is the difference that must fit.
    const int32_t boxed = Boxed(item);
    // With 2 in the gift box, 5 asked for and room for 1 more, the total becomes 3. With no room
    // it stays at 2, which is accepted and moves nothing; with none there and no room it is 0 and
    // refused.
    if (*count > boxed) {
        const int32_t room = static_cast<int32_t>(storage->CountRoom(id, kItemPoolTrade));
        *count = std::min(*count, boxed + room);
    } else if (*count < boxed) {
        // Lowering the total sends units back. From 4 down to 1 with room for 2 in the player's
        // box, the total becomes 2.
        const int32_t room = static_cast<int32_t>(storage->CountRoom(id, kItemPoolBox));
        *count = std::max(*count, boxed - room);
    }
    return *count > 0;
}

// Turns the validated count into one move between the pools. The inner block ends the counting
// pause before the lists are rebuilt.
void CGiftItemListMenu::ApplyCount(int32_t count)
{
    CItemStorage* storage = Storage();
    const int32_t item = CursorItem();
    if (storage == nullptr || item < 0 || count <= 0)
        return;
    const CItemId id(item);
    {
        CCountingPause pause(*storage);
        uint32_t from = kItemPoolTrade, to = kItemPoolBox;
        int32_t moved = count;
        // The direction follows the sign of the difference: from 2 to 5 moves 3 into the trade
        // pool, from 4 to 1 moves 3 back to the box, and an unchanged total moves nothing.
        if (GetActiveList() == 0) {
            moved = count - Boxed(item);
            if (moved > 0)
                std::swap(from, to);
            else
                moved = -moved;
        }
        // Units are added only if the removal succeeded, so a failed removal cannot create items.
        if (moved > 0 && ItemStorageRemove(*storage, id, static_cast<uint32_t>(moved), from))
            ItemStorageAdd(*storage, id, static_cast<uint32_t>(moved), to, false);
    }
    RebuildKeepingPositions();
}
