#pragma once

#include "menu/MenuItemList.h"

// The multiplayer screen's main menu: sixteen plates in two columns of
// eight. Entries run left to right, row by row, while the plates are
// numbered down the left column and then down the right one. The chosen
// entry goes to UI value 77 (value 78 := 0).
class CMenuMultiplayMenu : public CMenuItemList
{
public:
    static constexpr int32_t kEntries = 16, kColumns = 2, kRowsPerColumn = 8;
    static constexpr int32_t kChosenValue = 77, kChosenResetValue = 78;

    // Plate (0-based) that shows entry k.
    static constexpr int32_t PlateOf(int32_t entry) { return entry / 2 + kRowsPerColumn * (entry % 2); }

    void OnOpen() override;
    bool GetItemName(char (&name)[32], int32_t row) const override;
    void SetUpCursor(int32_t total, int32_t columns, int32_t rows) override;
    void OnFocusMoved(int32_t entry, int32_t oldEntry) override;
    void OnDecide(int32_t entry, int32_t indexOnPage) override;

private:
    CLayoutDialog* Plate(int32_t plate);
    void Highlight(int32_t plate, bool on);
};
