#pragma once

#include "menu/MenuItemPanel.h"

#include <cstdint>

class CGridCursor;
class CLayoutDialog;

// The icon grid the point shop and the present screen share on their
// "CultureShock_menu_L" panel: fifty cells "item_%02d" of ten by five, each
// with "item_00" and "heart_mark", the "SELECT_FRAME", the page texts and
// the page arrows.
namespace shopgrid {

constexpr int32_t kColumns = 10, kRows = 5, kCells = kColumns * kRows;
constexpr int32_t kPlayAnimation = 0x8005;

// Stably by the order key: the builders keep storage order.
void SortByKey(CShopItemRecordList& list);
// The entry under the cursor; null off the list.
const CShopItemRecord* CursorRecord(const CShopItemRecordList& list, const CGridCursor& cursor);
// The count of the entry's stack in pool 2.
int32_t StackCount(const CShopItemRecord& record);

// "SELECT_FRAME" onto the cursor's cell.
void ShowFrame(CLayoutDialog* grid, const CGridCursor& cursor);
// The page's icons, the other cells hidden, and "num_01"/"num_02".
void ShowIcons(CLayoutDialog* grid, const CShopItemRecordList& list, const CGridCursor& cursor);
// "item_name" and "item_num" ("×n") of the cursor's entry.
void ShowCursorItem(CLayoutDialog* grid, const CShopItemRecordList& list, const CGridCursor& cursor);
// Direction 1 plays "Aroow_L", any other "Aroow_R".
void PlayPageArrow(CLayoutDialog* grid, int32_t direction);

}  // namespace shopgrid
