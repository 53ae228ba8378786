#include "menu/MenuImportCatList.h"

#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "save/SaveImportSession.h"

#include <cstdio>
#include <initializer_list>

namespace {

constexpr int32_t kCoatSlot = 111;

CLayoutDialog* Plate(CLayoutDialog* list, int32_t plate)
{
    char name[32];
    std::snprintf(name, sizeof name, "Sabri_Kemi_plate_%d", static_cast<int>(plate + 1));
    return DialogFindSubDialog(list, name);
}

// An empty text still clears the shown one.
void SetText(CLayoutControl* control, const char* text)
{
    LayoutSetText(control, text != nullptr && text[0] != 0 ? text : " ");
}

}  // namespace

void CMenuImportCatList::SetHunterSlot(int32_t slot)
{
    m_slot = slot;
    const CSaveImportSession* session = GetSaveImportSession();
    m_cats = slot >= 0 && session != nullptr ? session->GetCatCount(slot) : 0;
    m_window = m_cats <= kPerPage ? kPerPage : (m_cats + kPerPage - 1) / kPerPage * kPerPage;
    if (m_cursor >= m_window)
        m_cursor = 0;
}

void CMenuImportCatList::Open()
{
    m_cursor = 0;
    Fill();
}

int32_t CMenuImportCatList::PositionOf(int32_t entry) const
{
    const CSaveImportSession* session = GetSaveImportSession();
    if (m_slot < 0 || session == nullptr || entry < 0)
        return -1;
    CSaveImportSession::CatInfo info;
    for (int32_t position = 0, found = 0; position < session->GetPositionCount(); ++position) {
        if (!session->GetCatInfo(info, m_slot, position))
            continue;
        if (found++ == entry)
            return position;
    }
    return -1;
}

int32_t CMenuImportCatList::GetSelectedCat() const { return PositionOf(m_cursor); }

void CMenuImportCatList::Focus(int32_t plate, bool on)
{
    CLayoutDialog* dialog = Plate(m_list, plate);
    LayoutShow(DialogFindItem(dialog, "forcus"), on);
    for (const char* name : {"name", "HairType", "Level"})
        LayoutSetTextColor(DialogFindItem(dialog, name), on ? 1 : 0);
}

void CMenuImportCatList::Fill()
{
    if (m_list == nullptr || m_slot < 0)
        return;
    const CSaveImportSession* session = GetSaveImportSession();
    const int32_t page = GetPage();
    for (int32_t plate = 0; plate < kPerPage; ++plate) {
        CLayoutDialog* dialog = Plate(m_list, plate);
        const int32_t position = PositionOf(page * kPerPage + plate);
        CSaveImportSession::CatInfo info;
        if (position >= 0 && session != nullptr && session->GetCatInfo(info, m_slot, position)) {
            SetText(DialogFindItem(dialog, "name"), info.name);
            const char* coat =
                g_menuManager != nullptr ? g_menuManager->GetMessageText(kCoatSlot, info.coatId) : nullptr;
            SetText(DialogFindItem(dialog, "HairType"), coat);
            char level[16];
            std::snprintf(level, sizeof level, "%d", static_cast<int>(info.level + 1));
            SetText(DialogFindItem(dialog, "Level"), level);
        } else {
            SetText(DialogFindItem(dialog, "name"), GetCommonText5111());
            SetText(DialogFindItem(dialog, "HairType"), GetCommonText5111());
            SetText(DialogFindItem(dialog, "Level"), GetCommonText5110());
        }
        Focus(plate, plate == m_cursor % kPerPage);
    }
    char number[16];
    std::snprintf(number, sizeof number, "%d", static_cast<int>(page + 1));
    LayoutSetText(DialogFindItem(m_list, "num2"), number);
    std::snprintf(number, sizeof number, "%d", static_cast<int>(GetPageCount()));
    LayoutSetText(DialogFindItem(m_list, "num1"), number);
    const bool pages = GetPageCount() > 1;
    for (const char* name : {"arrow_L", "arrow_R", "L_key", "R_key"})
        LayoutShow(DialogFindItem(m_list, name), pages);
}

void CMenuImportCatList::Update(uint32_t repeat)
{
    const int32_t old = m_cursor;
    if ((repeat & menupad::kUp) != 0)
        m_cursor = (m_cursor + m_window - 1) % m_window;
    else if ((repeat & menupad::kDown) != 0)
        m_cursor = (m_cursor + 1) % m_window;
    else if (GetPageCount() > 1 && (repeat & (menupad::kL | menupad::kR)) != 0) {
        const int32_t pages = GetPageCount();
        const int32_t page = (GetPage() + ((repeat & menupad::kL) != 0 ? pages - 1 : 1)) % pages;
        m_cursor = page * kPerPage + m_cursor % kPerPage;
    }
    if (m_cursor == old)
        return;
    PlayMenuSeCursor();
    if (m_cursor / kPerPage != old / kPerPage) {
        Fill();
        return;
    }
    Focus(old % kPerPage, false);
    Focus(m_cursor % kPerPage, true);
}
