/*
 * Writes list rows, details and pictures into the production layout, finding each control by name
 * on each call so that no control pointer is kept between calls. The calling screen owns the
 * cursor and the row data; filling sets the texts and colouring is a separate pass, so a cursor
 * move needs just the second. The details and picture pages are swapped by visibility.
 * CShopPicture works apart from this: a request is polled until its texture can be bound to the
 * set, and releasing undoes both steps.
 */
#include "menu/ProductionPanel.h"

#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuCursors.h"
#include "menu/MenuManager.h"
#include "menu/MenuTextureLoader.h"

#include <algorithm>
#include <cstdio>

namespace {

// Null without a menu manager or an open layout. List passes that null on to the name lookup, and
// most functions here count on it coming through as a missing control.
CLayoutDialog* Layout() { return g_menuManager != nullptr ? g_menuManager->FindLayout(kProductionLayout) : nullptr; }
CLayoutDialog* List() { return DialogFindSubDialog(Layout(), "Item_L3"); }

void Colour(CLayoutControl* control, int32_t index)
{
    if (control != nullptr)
        LayoutSetTextColor(control, index);
}

}  // namespace

CLayoutDialog* ProductionFindRow(int32_t row)
{
    char name[16];
    // Row 3 looks for "Itme_03". The spelling is part of the lookup name, so changing it here
    // alone would look for a different element.
    std::snprintf(name, sizeof(name), "Itme_%02d", static_cast<int>(row));
    return DialogFindSubDialog(List(), name);
}

void ProductionColourRow(CLayoutDialog* row, bool isCursor, bool greyed)
{
    if (row == nullptr)
        return;
    LayoutShow(DialogFindItem(row, "paper_red"), isCursor);
    // The cursor outranks greying: a greyed row under the cursor gets colour 1, and turns to 2
    // once the cursor leaves.
    const int32_t colour = isCursor ? 1 : greyed ? 2 : 0;
    Colour(DialogFindItem(row, "Item_name"), colour);
    Colour(DialogFindItem(row, "num"), colour);
}

void ProductionColourList(const CListCursor& cursor, const ProductionRows& rows)
{
    const int32_t onPage = cursor.GetItemsOnPage();
    // The page test comes before the availability test, so with 3 items on the page rows 3 to 6
    // are never greyed, whatever their entries hold.
    for (int32_t i = 0; i < kProductionRows; ++i)
        ProductionColourRow(ProductionFindRow(i), i == cursor.GetIndexInPage(), i < onPage && rows.available[i] == 0);
}

void ProductionFillList(const CListCursor& cursor, const ProductionRows& rows)
{
    CLayoutDialog* list = List();
    if (list == nullptr)
        return;
    const int32_t onPage = cursor.GetItemsOnPage();
    // Visits all seven rows, so names left from a fuller page are overwritten.
    for (int32_t i = 0; i < kProductionRows; ++i)
        LayoutSetText(DialogFindItem(ProductionFindRow(i), "Item_name"),
                      i < onPage ? rows.name[i] : GetCommonText5111());
    // The cursor counts pages from 0: page 0 is shown as 1.
    MenuSetNumber(DialogFindItem(list, "num_1"), cursor.GetPage() + 1);
    MenuSetNumber(DialogFindItem(list, "num_2"), cursor.GetPageCount());
    const bool paged = cursor.GetPageCount() != 1;
    for (const char* name : {"arrow_L", "arrow_R", "L_key", "R_key"})
        LayoutShow(DialogFindItem(list, name), paged);
}

void ProductionShowPicture(bool)
{
    CLayoutDialog* layout = Layout();
    LayoutShow(DialogFindItem(layout, "Kemis_shop_page_1"), false);
    LayoutShow(DialogFindItem(layout, "Kemis_Detail_page3_c"), true);
}

void ProductionPlayPageArrow(bool left)
{
    if (CLayoutDialog* arrow = DialogFindSubDialog(List(), left ? "arrow_L" : "arrow_R"))
        arrow->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, 0);
}

void ProductionFillDetails(const CListCursor&, const ProductionDetails& details, const char* pageName)
{
    CLayoutDialog* layout = Layout();
    if (layout == nullptr)
        return;
    const char* name = pageName != nullptr ? pageName : "Kemis_shop_page_1";
    // The pages are switched before the sub-dialog is looked up, so the swap happens even when the
    // lines cannot be filled.
    LayoutShow(DialogFindItem(layout, name), true);
    LayoutShow(DialogFindItem(layout, "Kemis_Detail_page3_c"), false);
    CLayoutDialog* page = DialogFindSubDialog(layout, name);
    if (page == nullptr)
        return;
    LayoutSetText(DialogFindItem(page, "txt_Item"), details.title);
    LayoutSetText(DialogFindItem(page, "Item_Explanation"), details.explanation);
    // Keeps the array reads in range: a count of 7 becomes 5, and -1 becomes 0, which blanks each
    // line.
    const int32_t count = std::clamp(details.materialCount, 0, kProductionMaterials);
    for (int32_t i = 0; i < kProductionMaterials; ++i) {
        char item[32];
        std::snprintf(item, sizeof(item), "sozai_%02d", static_cast<int>(i));
        CLayoutControl* material = DialogFindItem(page, item);
        // The buffer is reused for three names, so each lookup has to finish before the next name
        // is written.
        std::snprintf(item, sizeof(item), "Possession_num_%02d", static_cast<int>(i));
        CLayoutControl* owned = DialogFindItem(page, item);
        std::snprintf(item, sizeof(item), "Necessity_num_%02d", static_cast<int>(i));
        CLayoutControl* needed = DialogFindItem(page, item);
        int32_t colour = 1;
        if (i < count) {
            LayoutSetText(material, details.materialName[i]);
            MenuSetNumber(owned, std::min(details.owned[i], 999));
            MenuSetNumber(needed, details.needed[i]);
            // Compares the uncapped count: 1200 owned against 1000 needed shows 999 but still gets
            // colour 1, while 2 against 3 gets colour 2.
            colour = details.owned[i] < details.needed[i] ? 2 : 1;
        } else {
            LayoutSetText(material, GetCommonText5111());
            LayoutSetText(owned, GetCommonText5110());
            LayoutSetText(needed, GetCommonText5110());
        }
        Colour(material, colour);
        Colour(owned, colour);
        Colour(needed, colour);
    }
}

bool CShopPicture::Request(const char* path, int32_t loadParameter, int32_t loadFlag)
{
    // Runs before the checks, so a failed request still drops the old picture.
    Release();
    CMenuTextureLoader* loader = GetMenuTextureLoader();
    if (loader == nullptr || path == nullptr)
        return false;
    m_request = loader->Request(path, loadParameter, loadFlag);
    // A negative handle means failure, and it also makes Poll and Release skip the request.
    return m_request >= 0;
}

void CShopPicture::Poll()
{
    // Once bound there is nothing left to poll, but m_request is kept because Release needs it to
    // remove the request.
    if (m_request < 0 || m_bound != 0)
        return;
    CMenuTextureLoader* loader = GetMenuTextureLoader();
    CMenuTextureRequest* request = loader != nullptr ? loader->Lookup(m_request) : nullptr;
    if (request == nullptr || !request->IsLoaded() || request->GetTexture() == nullptr || g_menuManager == nullptr)
        return;
    // A set without the slot refuses the picture: it stays unbound.
    if (g_menuManager->SetSetTexture("Village", m_slot, request->GetTexture(), nullptr) != 0)
        m_bound = 1;
}

// Clears the set through the current m_slot, so the slot must not be changed while a picture is
// bound. A second call does nothing, as m_request is then -1.
void CShopPicture::Release()
{
    if (m_request >= 0) {
        if (CMenuTextureLoader* loader = GetMenuTextureLoader())
            loader->Remove(m_request);
        if (m_bound != 0 && g_menuManager != nullptr)
            g_menuManager->TakeSetTexture("Village", m_slot, nullptr, nullptr);
    }
    m_request = -1;
    m_bound = 0;
}
