/*
 * Fills the shared-play state and the download catalog with fixed sample data, then finds the
 * widgets that show it and steps them. The party, member and trade records are file-level objects
 * whose addresses go into the shared state, while the download groups and entries are blocks from
 * the game resource heap linked into the catalog's list. Widgets are looked up by dialog name and
 * then by class, so a step is skipped when the layout holds no such widget.
 */
#include "host/LayoutViewSample.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "gamedata/GameData.h"
#include "gamedata/records/DlcCatalog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuDownloadList.h"
#include "menu/MenuGalleryGrid.h"
#include "menu/MenuItemTrade.h"
#include "menu/MenuPad.h"
#include "menu/MenuPartyMembers.h"
#include "menu/NoticeQueue.h"
#include "multiplayer/AdhocRequests.h"

#include <cstdio>
#include <iterator>
#include <new>

namespace {

struct SampleMember
{
    const char* name;
    uint8_t ready;
};
constexpr SampleMember kMembers[] = {{"Mika", 0}, {"Tama", 1}, {"Sora", 1}, {"Kai", 0}};
constexpr const char* kRoomHosts[] = {"Mika", "Sora", "Kai", "Rin", "Hana", "Yuki", "Ren"};
// Index into kMembers, so the local player is Tama.
constexpr int32_t kSelfSlot = 1;

// File-level because the shared state keeps pointers to these after FillViewParty returns.
CNetPlayerRecord s_records[std::size(kMembers)];
CNetMember s_members[std::size(kMembers)];
CNetTradeRecord s_trade;

struct SampleItem
{
    int32_t id;
    const char* name;
    const char* description;
};
// The list's own texts are plain ASCII, which every text encoding of the
// game reads alike.
constexpr SampleItem kQuests[] = {
    {9711, "Mushrooms", "Ten mushrooms of the wood."}, {9712, "River fish", "Three fish of the river."},
    {9713, "Hill stones", "Stones down the hill."},    {9714, "Night sounds", "A sound in the night."},
    {9715, "Flower path", "Flowers along the path."},  {9716, "Rainy day", "What the rain took."},
    {9717, "Star hill", "Stars over the hill."},
};
constexpr SampleItem kCats[] = {{2000, "Mike", "A three-coloured cat."}, {2500, "Kuro", "A black cat."}};

// Builds one heap array from a sample table, with N taken from the table itself. The block is raw
// memory, so each entry is constructed in place. Image numbers count up from firstImage: 10 gives
// the two cats 10 and 11. Null when the heap has no room.
template <size_t N>
CDlcCatalog::Item* SampleItems(const SampleItem (&items)[N], int32_t firstImage)
{
    void* block = AllocFromHeap(sizeof(CDlcCatalog::Item) * N, kHeapGameResource);
    if (block == nullptr)
        return nullptr;
    auto* out = static_cast<CDlcCatalog::Item*>(block);
    for (size_t i = 0; i < N; ++i)
        new (&out[i]) CDlcCatalog::Item{items[i].id, items[i].name, items[i].description, firstImage + int32_t(i)};
    return out;
}

}  // namespace

void FillViewParty()
{
    AdhocLocalState& state = AdhocLocal();
    // Reset first, so pointers and counts left from an earlier fill don't survive in fields that
    // aren't set below.
    state = {};
    for (size_t i = 0; i < std::size(kMembers); ++i) {
        s_records[i] = {};
        // A name longer than the field is cut and still ends in a zero.
        std::snprintf(s_records[i].name, sizeof(s_records[i].name), "%s", kMembers[i].name);
        s_records[i].ready = kMembers[i].ready;
        s_members[i] = {};
        s_members[i].slot = int32_t(i);
        s_members[i].connected = true;
        s_members[i].player = &s_records[i];
        // Host and local player have pointers of their own, so the array takes the rest: slot 2
        // goes to entry 0, slot 3 to entry 1. This relies on kSelfSlot being below 2.
        if (i >= 2)
            state.members[i - 2] = &s_members[i];
    }
    state.host = &s_members[0];
    state.self = &s_members[kSelfSlot];
    state.hasParty = true;
    // The host's trade: ready on its side, waiting for the local player.
    s_records[0].tradeReady = 1;
    for (size_t i = 0; i < std::size(kRoomHosts); ++i) {
        state.foundParties[i].Init(0);
        state.foundParties[i].SetOption(CNetPartyInfo::kHostNameOption, reinterpret_cast<intptr_t>(kRoomHosts[i]));
        // Counts run 1 to 4 and start over: Hana, at index 4, gets 1 and Ren, at index 6, gets 3.
        state.foundParties[i].SetOption(CNetPartyInfo::kMemberCountOption, intptr_t(i % 4 + 1));
    }
    state.foundPartyCount = int32_t(std::size(kRoomHosts));
    s_trade = {};
    // Items 2000..2002 against 4801 and 2005 (id = category × 100 + index).
    s_trade.offers[0][0] = {20, 0, 3};
    s_trade.offers[0][1] = {20, 1, 1};
    s_trade.offers[0][2] = {20, 2, 12};
    s_trade.offers[1][0] = {48, 1, 1};
    s_trade.offers[1][1] = {20, 5, 2};
    state.trade = &s_trade;
    state.giftPartnerSlot = 0;
}

bool FillViewDownloads()
{
    CGameData* data = GetGameData();
    if (data == nullptr)
        return false;
    // Opened before the list is fetched, as the sample groups are written into that list.
    if (!data->OpenDlcList())
        return false;
    CDlcCatalog& catalog = data->GetDlcCatalog();
    CDlcCatalog::WorkingList* list = catalog.GetList();
    void* block = AllocFromHeap(sizeof(CDlcCatalog::Group) * 2, kHeapGameResource);
    if (block == nullptr)
        return false;
    auto* groups = static_cast<CDlcCatalog::Group*>(block);
    new (&groups[0]) CDlcCatalog::Group{int32_t(std::size(kQuests)), SampleItems(kQuests, 0), "Quests"};
    new (&groups[1]) CDlcCatalog::Group{int32_t(std::size(kCats)), SampleItems(kCats, 10), "Cats"};
    list->groups = groups;
    list->groupCount = 2;
    // The flag's slot is looked up from the quest id, not taken from the position in the table.
    catalog.SetFlag(DlcQuestSlotById(kQuests[0].id), true);
    // A group is linked even when its entry block could not be allocated; the null entries are
    // turned into false here.
    return list->groups[0].entries != nullptr && list->groups[1].entries != nullptr;
}

void OpenViewWidgets(CLayoutDialog* layout)
{
    // dynamic_cast gives null both for a null dialog and for one of another class, so one test
    // covers the two.
    auto* list = dynamic_cast<CMenuDownloadList*>(DialogFindSubDialog(layout, "Download_contents_menu_L"));
    if (list == nullptr)
        return;
    list->SetDescriptionDialog(DialogFindSubDialog(layout, "Download_contents_menu_R_down"));
    list->SetPageElement(DialogFindItem(layout, "Download_contents_menu_Rup"));
    list->SetKeyHelpDialog(layout);
    LayoutShow(DialogFindItem(layout, "Loading_Thumbnail"), false);
    LayoutShow(DialogFindItem(layout, "BG"), false);
}

bool DriveViewWidgets(CLayoutDialog* layout)
{
    if (auto* party = dynamic_cast<CMenuPartyMembers*>(DialogFindSubDialog(layout, "Multi_Play_Menu_Details")))
        party->RefreshBySlots();
    if (auto* trade = dynamic_cast<CMenuItemTrade*>(DialogFindSubDialog(layout, "ItemTrademenu")))
        trade->Refresh(layout);
    // The gallery and the download list are both sought under this name; the class of the dialog
    // found decides which step runs.
    CLayoutDialog* contents = DialogFindSubDialog(layout, "Download_contents_menu_L");
    // The step is a fixed sixtieth of a second, whatever time the frame really took.
    if (auto* gallery = dynamic_cast<CMenuGalleryGrid*>(contents))
        gallery->UpdateThumbnail(1.0f / 60.0f);
    auto* list = dynamic_cast<CMenuDownloadList*>(contents);
    if (list == nullptr)
        return true;
    // A nonzero result ends the frame's work here, so the same press isn't read again below as a
    // cancel.
    if (list->UpdateList(1.0f / 60.0f) != 0)
        return false;
    list->UpdateThumbnail(layout);
    // While a notice is up the cancel press doesn't go back, yet it still counts as used and the
    // caller gets false.
    if (menupad::Has(menupad::GetPressed(menupad::kWindowLayer), menupad::kCancel)) {
        if (NoticeQueueIsBusy(g_noticeQueue) == 0)
            list->Back();
        return false;
    }
    return true;
}
