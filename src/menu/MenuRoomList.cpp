/*
 * Lists the parties a search found on six plates and stores the index of the chosen one in a UI
 * value. The paged window supplies the cursor and page; the hooks refill the plates on a page turn
 * and move the focus marks on a cursor move. The number of parties is asked for anew at each use,
 * while the window keeps the page count it was set up with.
 */
#include "menu/MenuRoomList.h"

#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocRequests.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// Seven names, but Plate is only called with 0 to 5; the seventh serves only as a row name for
// BuildRows.
constexpr const char* kPlateNames[] = {"multi_plate_01", "multi_plate_1", "multi_plate_2", "multi_plate_3",
                                       "multi_plate_4",  "multi_plate_5", "multi_plate_6"};

}  // namespace

// No rooms still make one page; 6 rooms give 5 / 6 + 1 = 1 and 7 give 6 / 6 + 1 = 2.
int32_t CMenuRoomList::ShownPageCount() { return std::max(NetGetFoundPartyCount() - 1, 0) / kPlates + 1; }

bool CMenuRoomList::GetItemName(char (&name)[32], int32_t row) const
{
    if (row < 0 || row >= static_cast<int32_t>(std::size(kPlateNames)))
        return false;
    std::snprintf(name, sizeof(name), "%s", kPlateNames[row]);
    return true;
}

void CMenuRoomList::SetUpCursor(int32_t, int32_t) { CMenuPagedList::SetUpCursor(NetGetFoundPartyCount(), kPlates); }

CLayoutDialog* CMenuRoomList::Plate(int32_t plate) { return DialogFindSubDialog(this, kPlateNames[plate]); }

void CMenuRoomList::FillPlate(int32_t plate, int32_t room)
{
    CLayoutDialog* dialog = Plate(plate);
    CNetPartyInfo info;
    info.Init(0);
    // A room index past the last party takes the else branch, which is how the rest of the last
    // page gets its filler texts.
    if (NetGetFoundParty(&info, room) != 0) {
        // Despite its name, "num1" holds the host's name; "num_1", hidden in OnOpen, is a
        // different item.
        MenuSetTextOrEmpty(DialogFindItem(dialog, "num1"),
                           reinterpret_cast<const char*>(info.GetOption(CNetPartyInfo::kHostNameOption)));
        MenuSetNumber(DialogFindItem(dialog, "num_2"), info.GetMemberCount());
    } else {
        MenuSetTextOrEmpty(DialogFindItem(dialog, "num1"), GetCommonText5111());
        MenuSetTextOrEmpty(DialogFindItem(dialog, "num_2"), GetCommonText5110());
    }
}

void CMenuRoomList::ShowPageNumber(int32_t page)
{
    char text[24];
    std::snprintf(text, sizeof(text), "%d/%d", static_cast<int>(page + 1), static_cast<int>(ShownPageCount()));
    MenuSetTextOrEmpty(DialogFindItem(this, "page_number"), text);
}

void CMenuRoomList::OnOpen()
{
    for (int32_t plate = 0; plate < kPlates; ++plate) {
        CLayoutDialog* dialog = Plate(plate);
        const bool on = plate == 0;
        LayoutShow(DialogFindItem(dialog, "forcus"), on);
        LayoutSetTextColor(DialogFindItem(dialog, "num1"), on ? 1 : 0);
        LayoutSetTextColor(DialogFindItem(dialog, "num_2"), on ? 1 : 0);
        LayoutShow(DialogFindItem(dialog, "key_icon"), false);
        FillPlate(plate, plate);
        LayoutShow(DialogFindItem(dialog, "num_1"), false);
    }
    ShowPageNumber(0);
    // Relies on BuildRows having set up the window; before that the page count is 1 and the arrows
    // would be hidden.
    const bool pages = GetPageCount() > 1;
    for (const char* name : {"arrow_L", "arrow_R", "L_key", "R_key"})
        LayoutShow(DialogFindItem(this, name), pages);
    LayoutShow(DialogFindItem(this, "object2"), false);
}

void CMenuRoomList::OnPageShown(int32_t page, int32_t)
{
    ShowPageNumber(page);
    // The focus marks need no change, since a page turn keeps the row. Page 2, plate 3 shows room
    // 6 * 2 + 3 = 15.
    for (int32_t plate = 0; plate < kPlates; ++plate)
        FillPlate(plate, kPlates * page + plate);
}

void CMenuRoomList::OnFocusMoved(int32_t entry, int32_t oldEntry)
{
    // A negative entry would give a negative remainder and index before the start of kPlateNames.
    if (entry < 0 || oldEntry < 0)
        return;
    CLayoutDialog* old = Plate(oldEntry % kPlates);
    LayoutShow(DialogFindItem(old, "forcus"), false);
    LayoutSetTextColor(DialogFindItem(old, "num1"), 0);
    LayoutSetTextColor(DialogFindItem(old, "num_2"), 0);
    CLayoutDialog* now = Plate(entry % kPlates);
    LayoutShow(DialogFindItem(now, "forcus"), true);
    LayoutSetTextColor(DialogFindItem(now, "num1"), 1);
    LayoutSetTextColor(DialogFindItem(now, "num_2"), 1);
}

void CMenuRoomList::OnDecide(int32_t entry, int32_t)
{
    // The window rounds its total up to whole pages, so the cursor can rest on a plate without a
    // room: with 8 rooms, entries 8 to 11. Deciding there does nothing, not even a sound.
    if (entry < 0 || entry >= NetGetFoundPartyCount())
        return;
    PlayMenuSeDecide();
    UiValueSet(kChosenValue, entry);
    UiValueSet(kChosenResetValue, 0);
}
