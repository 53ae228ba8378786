#pragma once

#include <cstdint>

class CLayoutDialog;
class CListCursor;

// The panel operations of the screens over "Layout_Item_Production" (the
// "Village" set): a paged list of up to seven rows on "Item_L3", a details
// page with up to five material lines and a picture page. Each does nothing
// when the layout or the element it needs is not open.
constexpr const char* kProductionLayout = "Layout_Item_Production";
constexpr int32_t kProductionRows = 7;
constexpr int32_t kProductionMaterials = 5;

struct ProductionRows
{
    const char* name[kProductionRows] = {};
    uint8_t available[kProductionRows] = {};
};

struct ProductionDetails
{
    int32_t materialCount = 0;  // 0..5
    const char* title = nullptr;
    const char* explanation = nullptr;
    const char* materialName[kProductionMaterials] = {};
    int32_t owned[kProductionMaterials] = {};
    int32_t needed[kProductionMaterials] = {};
};

CLayoutDialog* ProductionFindRow(int32_t row);
// "paper_red" only on the cursor row; "Item_name" and "num" white on the
// cursor row, else grey when greyed, else dark.
void ProductionColourRow(CLayoutDialog* row, bool isCursor, bool greyed);
void ProductionColourList(const CListCursor& cursor, const ProductionRows& rows);
// Names (common text 5111 past the page's items), the page counter, and the
// page arrows and keys shown exactly when there is more than one page.
void ProductionFillList(const CListCursor& cursor, const ProductionRows& rows);
// The picture page instead of the details page.
void ProductionShowPicture(bool onItem);
// Animation 32773 on "Item_L3"'s left (or right) page arrow.
void ProductionPlayPageArrow(bool left);
// The named page (the details page when null) and its lines; owned counts
// capped at 999, a short line grey.
void ProductionFillDetails(const CListCursor& cursor, const ProductionDetails& details, const char* pageName);

// One picture loaded through the menu texture loader into a texture slot of
// the "Village" set. Bound once loaded; released when replaced or removed.
class CShopPicture
{
public:
    ~CShopPicture() { Release(); }
    void SetSlot(int32_t slot) { m_slot = slot; }
    int32_t GetSlot() const { return m_slot; }
    // Releases the previous picture first; false when nothing was requested.
    bool Request(const char* path, int32_t loadParameter, int32_t loadFlag);
    // Once a frame: a loaded picture goes into the slot.
    void Poll();
    void Release();
    bool IsPending() const { return m_request >= 0; }
    bool IsBound() const { return m_bound != 0; }

private:
    int32_t m_request = -1;
    int32_t m_slot = -1;
    uint8_t m_bound = 0;
};
