/*
 * Draws one page of a record list into a grid of fifty icon cells and writes the page numbers and
 * the text of the entry under the cursor. The functions keep no state: list, cursor and grid come
 * from the caller at each call, and nothing redraws by itself. A cursor move therefore calls for
 * ShowFrame and ShowCursorItem, a page change for ShowIcons as well. Stack counts are read from
 * the item storage when the text is written, through the index held in the record.
 */
#include "screens/village/ShopItemGrid.h"

#include "gamedata/GameData.h"
#include "gamedata/items/ItemStorage.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuCursors.h"

#include <algorithm>
#include <cstdio>

namespace shopgrid {

namespace {

CLayoutDialog* Cell(CLayoutDialog* grid, int32_t i)
{
    char name[16];
    std::snprintf(name, sizeof name, "item_%02d", i);
    return DialogFindSubDialog(grid, name);
}

}  // namespace

void SortByKey(CShopItemRecordList& list)
{
    std::stable_sort(list.records, list.records + list.count,
                     [](const CShopItemRecord& a, const CShopItemRecord& b) { return a.sortKey < b.sortKey; });
}

const CShopItemRecord* CursorRecord(const CShopItemRecordList& list, const CGridCursor& cursor)
{
    // The index is checked against the list as well as the cursor, so a list shorter than the
    // cursor believes gives null.
    const int32_t index = cursor.GetIndex();
    return cursor.IsOnItem() && index >= 0 && index < list.count ? &list.records[index] : nullptr;
}

int32_t StackCount(const CShopItemRecord& record)
{
    CGameData* data = GetGameData();
    if (data == nullptr || record.storageIndex < 0 ||
        record.storageIndex >= static_cast<int32_t>(CItemStorage::kPool2Size))
        return 0;
    return static_cast<int32_t>(
        data->GetItemStorage().GetStackAt(static_cast<uint32_t>(record.storageIndex), kItemPoolBox).GetCount());
}

void ShowFrame(CLayoutDialog* grid, const CGridCursor& cursor)
{
    char name[16];
    std::snprintf(name, sizeof name, "item_%02d", cursor.GetIndexInPage());
    CLayoutControl* cell = DialogFindItem(grid, name);
    CLayoutControl* frame = DialogFindItem(grid, "SELECT_FRAME");
    if (cell == nullptr || frame == nullptr)
        return;
    float rect[4];
    cell->GetRect(rect);
    frame->SetRect(rect);
}

void ShowIcons(CLayoutDialog* grid, const CShopItemRecordList& list, const CGridCursor& cursor)
{
    // With 57 entries on pages of fifty, the second page has top 50 and shown 7: cells 0 to 6 take
    // records 50 to 56, the others are hidden.
    const int32_t shown = cursor.GetItemsOnPage(), top = cursor.GetPageTop();
    for (int32_t i = 0; i < kCells; ++i) {
        CLayoutDialog* cell = Cell(grid, i);
        CLayoutControl* icon = DialogFindItem(cell, "item_00");
        CLayoutControl* heart = DialogFindItem(cell, "heart_mark");
        // The first incomplete cell ends the icon pass; the page numbers below are still written.
        if (icon == nullptr || heart == nullptr)
            break;
        const bool filled = i < shown && top + i < list.count;
        LayoutShow(icon, filled);
        LayoutShow(heart, filled);
        if (filled) {
            const CShopItemRecord& record = list.records[top + i];
            ItemSetIcon(cell, record.colorIndex, record.iconIndex, record.heart != 0);
        }
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", cursor.GetPage() + 1);
    LayoutSetText(DialogFindItem(grid, "num_01"), text);
    std::snprintf(text, sizeof text, "%d", cursor.GetPageCount());
    LayoutSetText(DialogFindItem(grid, "num_02"), text);
}

void ShowCursorItem(CLayoutDialog* grid, const CShopItemRecordList& list, const CGridCursor& cursor)
{
    const CShopItemRecord* record = CursorRecord(list, cursor);
    if (record == nullptr) {
        LayoutSetText(DialogFindItem(grid, "item_name"), GetCommonText5111());
        LayoutSetText(DialogFindItem(grid, "item_num"), GetCommonText5110());
        return;
    }
    LayoutSetText(DialogFindItem(grid, "item_name"), ItemGetNameText(record->itemId));
    char text[24];
    // The second hex escape ends at the percent sign; a hex digit placed directly after it would
    // be read as part of the escape.
    std::snprintf(text, sizeof text, "\x81\x7e%d", StackCount(*record));
    LayoutSetText(DialogFindItem(grid, "item_num"), text);
}

void PlayPageArrow(CLayoutDialog* grid, int32_t direction)
{
    if (CLayoutDialog* arrow = DialogFindSubDialog(grid, direction == 1 ? "Aroow_L" : "Aroow_R"))
        arrow->DispatchCommand(kPlayAnimation, 0, 0);
}

}  // namespace shopgrid
