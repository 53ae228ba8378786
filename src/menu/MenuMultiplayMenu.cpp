/*
 * Fills and lights the sixteen plates and reports the chosen entry through UI values. Focus and
 * decide callbacks receive entries, which run across the columns, while layout names and texts go
 * by plate, so a focus move passes through PlateOf before it reaches Highlight. OnDecide stores
 * the entry, not the plate.
 */
#include "menu/MenuMultiplayMenu.h"

#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"

#include <cstdio>

namespace {

constexpr int32_t kFirstText = 6201, kKeyHelp = 2700;

}  // namespace

bool CMenuMultiplayMenu::GetItemName(char (&name)[32], int32_t row) const
{
    // Names count from 1: plate 0 is Multi_plate_01, plate 15 is Multi_plate_16.
    const int n = std::snprintf(name, sizeof(name), "Multi_plate_%02d", static_cast<int>(row + 1));
    return n > 0 && n < static_cast<int>(sizeof(name));
}

void CMenuMultiplayMenu::SetUpCursor(int32_t, int32_t, int32_t)
{
    // The grid is fixed, so the caller's sizes are ignored.
    CMenuItemList::SetUpCursor(kEntries, kColumns, kRowsPerColumn);
}

CLayoutDialog* CMenuMultiplayMenu::Plate(int32_t plate)
{
    char name[32];
    return GetItemName(name, plate) ? DialogFindSubDialog(this, name) : nullptr;
}

void CMenuMultiplayMenu::Highlight(int32_t plate, bool on)
{
    CLayoutDialog* dialog = Plate(plate);
    LayoutShow(DialogFindItem(dialog, "forcus"), on);
    LayoutSetTextColor(DialogFindItem(dialog, "txt"), on ? 1 : 0);
}

void CMenuMultiplayMenu::OnOpen()
{
    SetVisible(1);
    for (int32_t plate = 0; plate < kEntries; ++plate) {
        CLayoutDialog* dialog = Plate(plate);
        MenuSetTextOrEmpty(DialogFindItem(dialog, "txt"), MenuGeneralText(kFirstText + plate));
        Highlight(plate, plate == 0);
    }
    KeyHelpSetHelpText(this, kKeyHelp);
    KeyHelpSetKeyText(this, kKeyHelp);
}

void CMenuMultiplayMenu::OnFocusMoved(int32_t entry, int32_t oldEntry)
{
    if (entry < 0 || oldEntry < 0 || entry >= kEntries || oldEntry >= kEntries)
        return;
    // Entry 3 is the right plate of the second row: 3 / 2 + 8 * (3 % 2) gives plate 9.
    Highlight(PlateOf(oldEntry), false);
    Highlight(PlateOf(entry), true);
}

void CMenuMultiplayMenu::OnDecide(int32_t entry, int32_t)
{
    PlayMenuSeDecide();
    UiValueSet(kChosenValue, entry);
    UiValueSet(kChosenResetValue, 0);
}
