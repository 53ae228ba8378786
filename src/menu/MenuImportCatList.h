#pragma once

#include "menu/MenuPagedList.h"

#include <cstdint>

// The cats of one player slot of the loaded sibling save, five to a page
// ("Sabri_Kemi_plate_1".."5"): name, coat and level per plate. The list
// only moves its cursor; the screen asks it for the cat on decide.
class CMenuImportCatList : public CMenuPagedList
{
public:
    static constexpr int32_t kPerPage = 5;

    // The slot whose cats are listed (-1 none): sizes the window to the
    // slot's cats raised to a multiple of five, at least five.
    void SetSourceSlot(int32_t slot);
    // The position in the save of the cursor's cat (positions without a
    // cat are skipped), -1 for no slot or an empty entry.
    int32_t GetSelectedCatIndex() const;
    int32_t GetSourceSlot() const { return m_sourceSlot; }
    int32_t GetFocused() const { return m_focused; }

    // Focus on the first plate, the window sized and page 0 filled.
    void OnOpen() override;
    void OnPageShown(int32_t page, int32_t oldPage) override;
    void OnFocusMoved(int32_t entry, int32_t oldEntry) override;

private:
    int32_t PositionOf(int32_t entry) const;
    void SizeWindow();
    void Fill(int32_t page);
    void Focus(int32_t plate, bool on);

    int32_t m_sourceSlot = -1;
    int32_t m_focused = -1;
};
