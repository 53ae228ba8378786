#pragma once

#include <cstdint>

class CLayoutDialog;

// The cats of one hunter slot of the loaded sibling save, five to a page
// ("Sabri_Kemi_plate_1".."5" in the child dialog of "sabri_Kemi_select"):
// name, coat and level per plate. The list only moves its cursor; the
// screen asks it for the cat on decide.
class CMenuImportCatList
{
public:
    static constexpr int32_t kPerPage = 5;

    // The list dialog (child of "sabri_Kemi_select"); null unbinds. Its
    // elements are looked up on every use.
    void Bind(CLayoutDialog* list) { m_list = list; }
    CLayoutDialog* GetDialog() const { return m_list; }

    // The hunter slot whose cats are listed (-1 none): sizes the window to
    // the slot's cats raised to a multiple of five, at least five.
    void SetHunterSlot(int32_t slot);
    // Page and cursor back to 0, focus on the first plate, page 0 filled.
    void Open();
    // The window layer's repeat mask: up/down move the cursor over the
    // window (wrapping), L/R turn the page keeping the plate.
    void Update(uint32_t repeat);

    // The position in the save of the cat under the cursor (positions
    // without a cat are skipped), -1 for no slot or an empty entry.
    int32_t GetSelectedCat() const;
    int32_t GetPage() const { return m_cursor / kPerPage; }
    int32_t GetPageCount() const { return m_window / kPerPage; }
    int32_t GetCursor() const { return m_cursor; }

private:
    // The position of entry (counting only positions with a cat), -1 past them.
    int32_t PositionOf(int32_t entry) const;
    void Fill();
    void Focus(int32_t plate, bool on);

    CLayoutDialog* m_list = nullptr;
    int32_t m_slot = -1;
    int32_t m_cats = 0;
    int32_t m_window = kPerPage;
    int32_t m_cursor = 0;
};
