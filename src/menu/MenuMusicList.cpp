/*
 * Shows the village's music items on seven plates and turns the chosen one into a music number for
 * the UI. Entries are counted over the ids that have an item row, and a page maps to them as page
 * * 7 + plate. OnOpen lights the first plate, fills page 0 and then sizes the cursor; later page
 * changes refill every plate, while focus moves repaint just two. The focused plate is kept in
 * m_focused so that a refill lights the right one.
 */
#include "menu/MenuMusicList.h"

#include "gamedata/items/ItemStack.h"
#include "gamedata/records/VillageMusicList.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "sound/GameSound.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kTitleText = 2830;

}  // namespace

int32_t CMenuMusicList::MusicNumber(int32_t itemId)
{
    const CParamRowView row = ItemParamRow(itemId);
    if (!row)
        return -1;
    const uint8_t number = row.U8(kMusicNumberOffset);
    // 0 is a usable number; only 255 turns into -1.
    return number == 0xFF ? -1 : number;
}

int32_t CMenuMusicList::CountEntries()
{
    const CVillageMusicList* list = GetVillageMusicList();
    if (list == nullptr)
        return 0;
    int32_t n = 0;
    // This must skip the same ids as EntryItem, or the cursor's total would not match the entries
    // shown.
    for (int32_t i = 0; i < list->Count(); ++i)
        n += ItemParamRow(list->ids[i]) ? 1 : 0;
    return n;
}

int32_t CMenuMusicList::EntryItem(int32_t entry)
{
    const CVillageMusicList* list = GetVillageMusicList();
    if (list == nullptr || entry < 0)
        return -1;
    for (int32_t i = 0, valid = 0; i < list->Count(); ++i) {
        if (!ItemParamRow(list->ids[i]))
            continue;
        // With ids A, B, C and no row for B, entry 0 is A and entry 1 is C.
        if (valid++ == entry)
            return list->ids[i];
    }
    return -1;
}

CLayoutDialog* CMenuMusicList::Plate(int32_t plate)
{
    char name[16];
    std::snprintf(name, sizeof(name), "Itme_%02d", static_cast<int>(plate));
    return DialogFindSubDialog(this, name);
}

void CMenuMusicList::FillPage(int32_t page)
{
    for (int32_t plate = 0; plate < kPlates; ++plate) {
        CLayoutDialog* dialog = Plate(plate);
        // Plate 2 of page 1 asks for entry 9. Past the last entry the item is -1 and the plate
        // gets the common text instead.
        const int32_t item = EntryItem(page * kPlates + plate);
        CLayoutControl* name = DialogFindItem(dialog, "Item_name");
        MenuSetTextOrEmpty(name, item >= 0 ? ItemGetNameText(item) : GetCommonText5111());
        const bool on = plate == m_focused;
        LayoutShow(DialogFindItem(dialog, "paper_red"), on);
        LayoutSetTextColor(name, on ? 1 : 0);
    }
}

void CMenuMusicList::ShowPageNumbers()
{
    MenuSetNumber(DialogFindItem(this, "num_1"), GetPage() + 1);
    MenuSetNumber(DialogFindItem(this, "num_2"), GetPageCount());
}

void CMenuMusicList::OnOpen()
{
    // Set before FillPage, which lights the plate held here.
    m_focused = 0;
    for (int32_t plate = 0; plate < kPlates; ++plate)
        for (const char* name : {"arrow_L", "arrow_R", "num"})
            LayoutShow(DialogFindItem(Plate(plate), name), false);
    for (const char* name : {"L_key", "R_key", "arrow_L", "arrow_R", "num_1", "num_2", "object2"})
        LayoutShow(DialogFindItem(this, name), false);
    FillPage(0);
    const int32_t n = CountEntries();
    // Rounded up to whole pages so that every plate can take the focus: 9 entries give 15 / 7 * 7
    // = 14, and an empty list still gives one page of 7.
    SetUpCursor(std::max(kPlates, (n + kPlates - 1) / kPlates * kPlates), kPlates);
    ShowPageNumbers();
    MenuSetTextOrEmpty(DialogFindItem(this, "Titletxt"), MenuGeneralText(kTitleText));
}

void CMenuMusicList::OnPageShown(int32_t page, int32_t)
{
    FillPage(page);
    ShowPageNumbers();
}

void CMenuMusicList::OnFocusMoved(int32_t entry, int32_t oldEntry)
{
    if (entry < 0 || oldEntry < 0)
        return;
    m_focused = entry % kPlates;
    CLayoutDialog* old = Plate(oldEntry % kPlates);
    // The old plate is cleared before the new one is lit: from entry 2 to entry 9 both are plate
    // 2, which must end up lit.
    LayoutShow(DialogFindItem(old, "paper_red"), false);
    LayoutSetTextColor(DialogFindItem(old, "Item_name"), 0);
    CLayoutDialog* now = Plate(m_focused);
    LayoutShow(DialogFindItem(now, "paper_red"), true);
    LayoutSetTextColor(DialogFindItem(now, "Item_name"), 1);
}

void CMenuMusicList::OnDecide(int32_t entry, int32_t)
{
    const int32_t item = EntryItem(entry);
    const int32_t music = item >= 0 ? MusicNumber(item) : -1;
    // Blank plates and items without music end here, leaving the UI value untouched.
    if (music < 0) {
        PlayMenuSe7();
        return;
    }
    if (music == GetCurrentBgmNumber())
        PlayMenuSe7();
    else
        PlayMenuSeDecide();
    // Choosing the track already playing changes only the sound effect; its number is still
    // written.
    UiValueSet(kChosenValue, music);
}
