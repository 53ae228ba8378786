#pragma once

#include "menu/MenuPagedList.h"

// The parties the current search found, six to a page: the host's name and
// the member count on each plate. The chosen room goes to UI value 79
// (value 80 := 0).
class CMenuRoomList : public CMenuPagedList
{
public:
    static constexpr int32_t kPlates = 6;
    static constexpr int32_t kChosenValue = 79, kChosenResetValue = 80;

    // max(rooms − 1, 0) / 6 + 1.
    static int32_t ShownPageCount();

    void OnOpen() override;
    bool GetItemName(char (&name)[32], int32_t row) const override;
    void SetUpCursor(int32_t total, int32_t pageSize) override;
    void OnPageShown(int32_t page, int32_t oldPage) override;
    void OnFocusMoved(int32_t entry, int32_t oldEntry) override;
    void OnDecide(int32_t entry, int32_t indexOnPage) override;

private:
    CLayoutDialog* Plate(int32_t plate);
    void FillPlate(int32_t plate, int32_t room);
    void ShowPageNumber(int32_t page);
};
