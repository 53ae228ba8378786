#pragma once

#include "menu/MenuPagedList.h"

// The music items of the current village, seven to a page; the chosen
// item's music number goes to UI value 110. Ids without an item row are
// skipped everywhere: entry k is the k-th valid id.
class CMenuMusicList : public CMenuPagedList
{
public:
    static constexpr int32_t kPlates = 7;
    static constexpr int32_t kChosenValue = 110;
    // ItemParam's music number: an unsigned byte, 255 for none.
    static constexpr uint32_t kMusicNumberOffset = 62;

    void OnOpen() override;
    void OnPageShown(int32_t page, int32_t oldPage) override;
    void OnFocusMoved(int32_t entry, int32_t oldEntry) override;
    void OnDecide(int32_t entry, int32_t indexOnPage) override;

    // The valid entries.
    static int32_t CountEntries();
    // Item id of valid entry k, -1 when there is none.
    static int32_t EntryItem(int32_t entry);
    // The item's music number, -1 for none or without a row.
    static int32_t MusicNumber(int32_t itemId);

    int32_t GetFocused() const { return m_focused; }

private:
    CLayoutDialog* Plate(int32_t plate);
    void FillPage(int32_t page);
    void ShowPageNumbers();

    int32_t m_focused = -1;
};
