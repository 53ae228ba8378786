/*
 * Fills a menu grid with item stacks in key order and keeps a select frame on the focused cell.
 * Fill copies stacks out of the storage into m_stacks, SetTotal then lays the grid out, and
 * OnRowsLaidOut draws the current page from m_stacks and m_count, so both must be up to date
 * before the total changes. In a linked panel OnFocusMoved turns a vertical wrap into leaving or
 * re-entering the panel. The record builders at the end do not touch the panel; they scan the box
 * pool themselves.
 */
#include "menu/MenuItemPanel.h"

#include "gamedata/GameData.h"
#include "gamedata/items/ItemStorage.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuSound.h"

#include <algorithm>
#include <cstdint>

namespace {

// Stacks whose item has no row sort after every key.
int64_t SortKey(const CItemStack& stack)
{
    // The key is widened to 64 bits so that INT64_MAX lies above even the largest 32-bit key.
    const CParamRowView row = ItemParamRow(stack.GetItem().GetNumber());
    return row ? row.S32(CMenuItemPanel::kSortKeyOffset) : INT64_MAX;
}

}  // namespace

void CMenuItemPanel::OnOpen()
{
    m_frame = FindItem("SELECT_FRAME");
    if (m_frame == nullptr)
        return;
    m_frame->SetVisible(true);
    SetTotal(0);
}

bool CMenuItemPanel::SetFocus(CLayoutControl* item)
{
    // The base refuses null, so item may be dereferenced only once this call has succeeded.
    if (!CMenuItemList::SetFocus(item))
        return false;
    if (m_frame != nullptr) {
        float rect[4];
        item->GetRect(rect);
        m_frame->MoveTo(rect[0], rect[1]);
    }
    return true;
}

void CMenuItemPanel::Clear()
{
    // Zeroed before SetTotal because the layout reads m_count. The old stacks stay in m_stacks,
    // but the getters no longer reach them.
    m_count = 0;
    SetTotal(0);
}

void CMenuItemPanel::RestorePosition(Position kept)
{
    const int32_t size = GetPageSize();
    if (size <= 0)
        return;
    int32_t page = std::min(kept.page, GetPageCount() - 1);
    int32_t slot = kept.slot % size;
    // With 50 cells a page and a refill from 120 stacks to 60, a kept page 2, slot 10 is first cut
    // to page 1. Entry 60 is still past the end, so the cursor goes to page 1, slot 9, the last
    // stack.
    if (page * size + slot >= m_count && m_count > 0) {
        page = (m_count - 1) / size;
        slot = (m_count - 1) % size;
    }
    MovePageQuiet(page - GetPage());
    SetCursorInPage(slot);
}

void CMenuItemPanel::Fill(CItemStorage& storage, uint32_t poolFlags, bool usableOnly)
{
    // Emptied without laying the rows out: the new total below does, once.
    m_count = 0;
    struct Keyed
    {
        int64_t key;
        CItemStack stack;
    };
    // One buffer serves all panels, so two fills must not overlap.
    static Keyed keyed[kMaxStacks];
    int32_t n = 0;
    const uint32_t capacity = CItemStorage::GetCapacity(poolFlags);
    // The cap applies in storage order, before sorting: once 1000 stacks have qualified, later
    // ones are left out whatever their key.
    for (uint32_t i = 0; i < capacity && n < kMaxStacks; ++i) {
        const CItemStack& stack = storage.GetStackAt(i, poolFlags);
        if (stack.IsEmpty())
            continue;
        if (usableOnly) {
            const CParamRowView row = ItemParamRow(stack.GetItem().GetNumber());
            if (!row || row.U8(kUsableOffset) == 0)
                continue;
        }
        keyed[n++] = {SortKey(stack), stack};
    }
    std::stable_sort(keyed, keyed + n, [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    for (int32_t i = 0; i < n; ++i)
        m_stacks[i] = keyed[i].stack;
    m_count = n;
    SetTotal(n);
    const bool arrows = n > kArrowsAbove;
    for (const char* name : {"Aroow_L", "Aroow_R", "L_key", "R_key"})
        LayoutShow(FindItem(name), arrows);
}

int32_t CMenuItemPanel::GetItemId(int32_t n) const
{
    // The cursor can stand on a blank cell because the total is rounded up to whole pages; such a
    // cell gives -1.
    return n >= 0 && n < m_count ? m_stacks[n].GetItem().GetNumber() : -1;
}

int32_t CMenuItemPanel::GetStackCount(int32_t n) const
{
    return n >= 0 && n < m_count ? static_cast<int32_t>(m_stacks[n].GetCount()) : -1;
}

void CMenuItemPanel::OnDecide(int32_t entry, int32_t) { m_decided = entry; }

void CMenuItemPanel::OnRowsLaidOut(bool)
{
    const int32_t top = GetTop();
    for (int32_t j = 0; j < GetPageSize(); ++j) {
        CLayoutControl* row = Row(j);
        CLayoutDialog* cell = row != nullptr ? row->GetChildDialog() : nullptr;
        CLayoutControl* icon = DialogFindItem(cell, "item_00");
        CLayoutControl* heart = DialogFindItem(cell, "heart_mark");
        if (icon == nullptr || heart == nullptr)
            continue;
        // With 60 stacks, 50 cells a page and top 50, cells 0 to 9 are filled and cells 10 to 49
        // are blanked.
        const bool filled = top + j < m_count;
        icon->SetVisible(filled);
        heart->SetVisible(filled);
        if (filled)
            ItemSetIconById(m_stacks[top + j].GetItem().GetNumber(), cell);
    }
}

bool CMenuItemPanel::CrossedVertically(int32_t entry, int32_t oldEntry) const
{
    // With ten columns, five rows and top 0, entries from 40 are the last row and those below 10
    // the first, so 43 to 3 is a crossing. The test needs three rows or more: with two, a plain
    // step from 3 to 13 passes as well.
    const int32_t top = GetTop(), size = GetPageSize(), columns = GetColumns();
    const auto inLast = [&](int32_t e) { return e >= top + size - columns; };
    const auto inFirst = [&](int32_t e) { return e < top + columns; };
    return (inLast(oldEntry) && inFirst(entry)) || (inFirst(oldEntry) && inLast(entry));
}

void CMenuItemPanel::OnFocusMoved(int32_t entry, int32_t oldEntry)
{
    const int32_t* move = GetLastMove();
    const int32_t size = std::max(1, GetPageSize());
    if (m_linked != 0 && m_away == 0) {
        if (CrossedVertically(entry, oldEntry)) {
            if (move[0] != 0)
                return;
            // Going down from 43 to 3 keeps 43 as the high slot and 3 as the low one, then puts
            // the cursor back on 43, so the wrap itself is undone.
            m_highSlot = std::max(entry, oldEntry) % size;
            m_lowSlot = std::min(entry, oldEntry) % size;
            SetCursorInPage(oldEntry % size);
            HideFrame();
            m_away = 1;
        }
    } else if (m_linked != 0) {
        // A sideways move while away does not bring the cursor back: it is parked on the low slot,
        // without a sound.
        if (move[0] != 0) {
            SetCursorInPage(m_lowSlot);
            return;
        }
        const int32_t top = GetTop();
        // Moving up re-enters at the bottom and moving down at the top. On the first page of that
        // grid, parked on 43, up gives 33 and so the high slot 43, while down wraps to 3 and so
        // the low slot 3.
        const bool upOneRow = entry == top + oldEntry - GetColumns();
        const bool lastRow = entry >= top + size - GetColumns();
        SetCursorInPage(upOneRow || lastRow ? m_highSlot : m_lowSlot);
        ShowFrame();
        m_away = 0;
    }
    // PlayMoveSound is off for this list, so the cursor sound comes from here, also for a move
    // that was just turned into leaving or returning.
    if (entry != oldEntry)
        PlayMenuSeCursor();
}

void CMenuItemPanel::ShowFrame() { LayoutShow(m_frame, true); }
void CMenuItemPanel::HideFrame() { LayoutShow(m_frame, false); }

void CMenuItemPanel::GetFrameRect(float (&rect)[4]) const
{
    rect[0] = rect[1] = rect[2] = rect[3] = 0;
    if (m_frame != nullptr)
        m_frame->GetRect(rect);
}

void CMenuItemPanel::SetSelectMark(int32_t mode)
{
    CLayoutDialog* frame = m_frame != nullptr ? m_frame->GetChildDialog() : nullptr;
    if (frame == nullptr || mode < 0 || mode > 3)
        return;
    CLayoutControl* first = frame->FindItem("select_1");
    CLayoutControl* second = frame->FindItem("select_2");
    LayoutShow(first, mode == 0 || mode == 2);
    LayoutShow(second, mode == 1);
    // Cleared for all four modes, so an animation left on the first mark ends before mode 2 starts
    // the frame's own.
    if (first != nullptr)
        first->ClearItemAnimation(0);
    if (mode == 2)
        frame->DispatchCommand(kPlayPrimary, -1, 0);
}

void CMenuItemPanel::SetNameText(CLayoutDialog* dialog, int32_t messageId)
{
    if (messageId >= 0)
        LayoutSetMessage(DialogFindItem(dialog, "txt"), 0, messageId);
}

namespace {

template <typename Take>
void BuildRecords(CShopItemRecordList& list, Take take)
{
    // Emptied before the game data is checked, so the caller gets an empty list rather than old
    // records when there is none.
    list.count = 0;
    CGameData* data = GetGameData();
    if (data == nullptr)
        return;
    CItemStorage& storage = data->GetItemStorage();
    for (uint32_t i = 0; i < CItemStorage::kPool2Size && list.count < CShopItemRecordList::kCapacity; ++i) {
        const CItemStack& stack = storage.GetStackAt(i, kItemPoolBox);
        if (stack.IsEmpty())
            continue;
        const int32_t id = stack.GetItem().GetNumber();
        const CParamRowView row = ItemParamRow(id);
        // The row is tested first because both the key and take read from it.
        if (!row || row.S32(CMenuItemPanel::kSortKeyOffset) == -1 || !take(row))
            continue;
        // The storage index is kept since skipped slots make it differ from the record's position:
        // stacks in slots 0 and 2 become records 0 and 1.
        list.records[list.count++] = {static_cast<int32_t>(i),
                                      id,
                                      row.S32(20),
                                      row.S32(16),
                                      static_cast<uint8_t>(row.U8(63) == 1 ? 1 : 0),
                                      row.S32(128)};
    }
}

}  // namespace

void BuildShopItemRecords(CShopItemRecordList& list, bool includeAll)
{
    // Including all lifts only the price test; a missing row or a key of -1 still drops the stack.
    BuildRecords(list, [includeAll](const CParamRowView& row) { return includeAll || row.S32(44) != -1; });
}

void BuildPresentItemRecords(CShopItemRecordList& list)
{
    BuildRecords(list, [](const CParamRowView& row) { return row.U8(48) != 0; });
}
