/*
 * Lists the cats of one save slot on pages of five plates. Entries are numbered without gaps while
 * save positions may have them, so PositionOf translates an entry whenever a plate is filled or
 * the selection is asked for. SetSourceSlot stores the slot and sizes the cursor window; OnOpen
 * sizes it again and fills page 0, after which the page and focus callbacks keep the plates
 * current.
 */
#include "menu/MenuImportCatList.h"

#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "save/SaveImportSession.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace {

constexpr int32_t kCoatSlot = 111;

}  // namespace

void CMenuImportCatList::SizeWindow()
{
    const CSaveImportSession* session = GetSaveImportSession();
    const int32_t cats = session != nullptr ? session->GetCatCount(m_sourceSlot) : 0;
    // Whole pages, at least one: 7 cats give 10 entries, none gives 5.
    SetUpCursor(std::max(kPerPage, (cats + kPerPage - 1) / kPerPage * kPerPage), kPerPage);
}

void CMenuImportCatList::SetSourceSlot(int32_t slot)
{
    m_sourceSlot = slot;
    if (slot != -1)
        SizeWindow();
}

int32_t CMenuImportCatList::PositionOf(int32_t entry) const
{
    const CSaveImportSession* session = GetSaveImportSession();
    if (m_sourceSlot < 0 || session == nullptr || entry < 0)
        return -1;
    CSaveImportSession::CatInfo info;
    for (int32_t position = 0, found = 0; position < session->GetPositionCount(); ++position) {
        if (!session->GetCatInfo(info, m_sourceSlot, position))
            continue;
        // With cats at positions 0, 2 and 3, entry 1 yields position 2: found only advances on
        // positions that hold a cat.
        if (found++ == entry)
            return position;
    }
    return -1;
}

int32_t CMenuImportCatList::GetSelectedCatIndex() const { return PositionOf(GetCursor()); }

void CMenuImportCatList::Focus(int32_t plate, bool on)
{
    char name[32];
    // Plates count from 0 in the code but from 1 in the layout's names.
    std::snprintf(name, sizeof name, "Sabri_Kemi_plate_%d", static_cast<int>(plate + 1));
    CLayoutDialog* dialog = DialogFindSubDialog(this, name);
    LayoutShow(DialogFindItem(dialog, "forcus"), on);
    for (const char* text : {"name", "HairType", "Level"})
        LayoutSetTextColor(DialogFindItem(dialog, text), on ? 1 : 0);
}

void CMenuImportCatList::Fill(int32_t page)
{
    if (m_sourceSlot < 0)
        return;
    const CSaveImportSession* session = GetSaveImportSession();
    for (int32_t plate = 0; plate < kPerPage; ++plate) {
        char name[32];
        std::snprintf(name, sizeof name, "Sabri_Kemi_plate_%d", static_cast<int>(plate + 1));
        CLayoutDialog* dialog = DialogFindSubDialog(this, name);
        const int32_t position = PositionOf(page * kPerPage + plate);
        CSaveImportSession::CatInfo info;
        // info is read only after GetCatInfo has succeeded; otherwise the plate shows
        // placeholders.
        if (position >= 0 && session != nullptr && session->GetCatInfo(info, m_sourceSlot, position)) {
            MenuSetTextOrEmpty(DialogFindItem(dialog, "name"), info.name);
            MenuSetTextOrEmpty(DialogFindItem(dialog, "HairType"), MenuMessage(kCoatSlot, info.coatId));
            // The stored level counts from 0, so 0 is shown as 1.
            MenuSetNumber(DialogFindItem(dialog, "Level"), info.level + 1);
        } else {
            MenuSetTextOrEmpty(DialogFindItem(dialog, "name"), GetCommonText5111());
            MenuSetTextOrEmpty(DialogFindItem(dialog, "HairType"), GetCommonText5111());
            MenuSetTextOrEmpty(DialogFindItem(dialog, "Level"), GetCommonText5110());
        }
        // m_focused is an index on the page, so the highlight keeps its plate when the page turns.
        Focus(plate, plate == m_focused);
    }
    MenuSetNumber(DialogFindItem(this, "num2"), GetPage() + 1);
    MenuSetNumber(DialogFindItem(this, "num1"), GetPageCount());
    const bool pages = GetPageCount() > 1;
    for (const char* item : {"arrow_L", "arrow_R", "L_key", "R_key"})
        LayoutShow(DialogFindItem(this, item), pages);
}

void CMenuImportCatList::OnOpen()
{
    // Reset before Fill, which lights the plate m_focused names.
    m_focused = 0;
    if (m_sourceSlot < 0)
        return;
    SizeWindow();
    Fill(0);
}

void CMenuImportCatList::OnPageShown(int32_t page, int32_t) { Fill(page); }

void CMenuImportCatList::OnFocusMoved(int32_t entry, int32_t oldEntry)
{
    // A negative entry would give a negative plate number below.
    if (entry < 0 || oldEntry < 0)
        return;
    m_focused = entry % kPerPage;
    Focus(oldEntry % kPerPage, false);
    Focus(m_focused, true);
}
