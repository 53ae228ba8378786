/*
 * Drives the quest board as a sequence of steps over two parallel pairs, a list and a cursor for
 * each tab, with m_tab choosing the pair in use. Opening waits for the layout, builds the lists
 * from the village's quest progress and starts on the list or a detail page as UI value 51 tells.
 * The list and detail steps read the pad, redraw through the Show methods and set m_step. Deciding
 * on a detail page writes the quest and fresh seeds into the party record, then raises flag 48.
 * The free list and plate functions work only on the arguments and global state, so another menu
 * can share them.
 */
#include "screens/front/QuestBoardMenu.h"

#include "gamedata/GameData.h"
#include "gamedata/progress/QuestProgress.h"
#include "gamedata/progress/VillageProgress.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"
#include "resource/MessageBank.h"
#include "resource/QuestRow.h"
#include "resource/VillageQuestRow.h"
#include "world/QuestSeeds.h"

#include <algorithm>
#include <cstdio>

namespace {

// Message slots, passed with an id to the message lookup. Names, briefings and targets each have
// their own slot and take their ids from the quest row.
constexpr int32_t kTitleSlot = 0;
constexpr int32_t kDialogSlot = 5;
constexpr int32_t kQuestNameSlot = 103;
constexpr int32_t kBriefingSlot = 104;
constexpr int32_t kTargetSlot = 105;
constexpr int32_t kGuestNotice = 7390;
// The row's signed label value is added to this, so a label of 3 shows message 5523.
constexpr int32_t kLabelBase = 5520;
// Pad mask that switches tabs in the list step.
constexpr uint32_t kSquare = 0x80;

// A missing message leaves no stale text behind.
void SetMessageOrEmpty(CLayoutControl* item, int32_t slot, int32_t id)
{
    if (item == nullptr)
        return;
    const char* text = MenuMessage(slot, id);
    item->SetText(text != nullptr ? text : "");
}

void SetNumber(CLayoutDialog* dialog, const char* itemName, int32_t value)
{
    // Sixteen bytes hold any int32: the longest, -2147483648, takes eleven characters and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    LayoutSetText(DialogFindItem(dialog, itemName), text);
}

CLayoutDialog* Root()
{
    // Looked up anew on each call, so no pointer is kept past the closing of the layout.
    return g_menuManager != nullptr ? g_menuManager->FindLayout(questboard::kLayoutName) : nullptr;
}

CLayoutDialog* PlateDialog(CLayoutDialog* menu, int32_t plate)
{
    // Plates count from 0 in code but from 1 in the layout: plate 0 is "quest_plate_01" and plate
    // 5 is "quest_plate_06".
    char name[24];
    std::snprintf(name, sizeof name, "quest_plate_%02d", plate + 1);
    return DialogFindSubDialog(menu, name);
}

void SetKeyHelp(int32_t id)
{
    CLayoutDialog* root = Root();
    KeyHelpSetHelpText(root, id);
    KeyHelpSetKeyText(root, id);
}

void ShowItem(CLayoutDialog* dialog, const char* name, bool on) { LayoutShow(DialogFindItem(dialog, name), on); }

// Null as soon as the game data or the village progress is absent, which the list builders turn
// into empty lists.
CQuestProgress* CurrentQuestProgress()
{
    const CGameData* data = GetGameData();
    CVillageProgress* progress = data != nullptr ? data->GetVillageProgress() : nullptr;
    return progress != nullptr ? &progress->GetQuestProgress() : nullptr;
}

bool VillageFlagSet(int32_t flag)
{
    const CGameData* data = GetGameData();
    const CVillageProgress* progress = data != nullptr ? data->GetVillageProgress() : nullptr;
    // A negative flag number counts as not set and never reaches Test.
    return progress != nullptr && flag >= 0 && progress->GetFlags().Test(flag);
}

CPartyStock* PartyStock() { return GetGameData() != nullptr ? &GetGameData()->GetPartyRecord().GetStock() : nullptr; }

// Used when the player leaves the list or a reopen is refused, so no party stays behind for a
// quest that was not taken.
void ClearParty()
{
    if (CPartyStock* stock = PartyStock())
        stock->ClearPartyEntries();
}

// A quest of the board's group that the board lists: true with its entry.
bool ListedRow(const CQuestRow& row, int32_t group)
{
    const CParamRowView& view = row.GetRow();
    // The group is stored as an unsigned byte, so a UI value outside 0 to 255 matches no row. An
    // order of -1 keeps a quest off the board.
    return view.U8(questboard::kBoardGroupOffset) == group && view.S32(questboard::kBoardOrderOffset) != -1;
}

// Both param tables hold the name id at offset 0 but the order at different offsets, hence the
// parameter. The entry keeps the message pointer, not a copy of the text.
QuestBoardEntry EntryOf(int32_t id, const CParamRowView& row, uint32_t orderOffset)
{
    return {id, MenuMessage(kQuestNameSlot, row.S32(questboard::kNameIdOffset)), row.S32(orderOffset)};
}

void SortByOrder(QuestBoardList& list)
{
    // std::sort is not stable, so quests with equal order values may come out in either order.
    std::sort(list.begin(), list.end(),
              [](const QuestBoardEntry& a, const QuestBoardEntry& b) { return a.order < b.order; });
}

}  // namespace

CLayoutDialog* questboard::SubDialog(const char* itemName) { return LayoutFindSubDialog(kLayoutName, itemName); }

void questboard::PlayArrow(CLayoutDialog* dialog, bool back)
{
    if (CLayoutDialog* arrow = DialogFindSubDialog(dialog, back ? "arrow_L" : "arrow_R"))
        arrow->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, 0, 0);
}

void QuestBoardBuildLists(QuestBoardList& notCleared, QuestBoardList& cleared)
{
    notCleared.Clear();
    cleared.Clear();
    const CQuestProgress* progress = CurrentQuestProgress();
    if (progress == nullptr)
        return;
    const int32_t group = UiValueGet(CQuestBoardMenu::kGroupValue);
    if (IsMultiplayerActive() && NetGetSelfMember() == nullptr)
        return;
    if (NetIsMultiplayerGuest()) {
        // A guest's list holds at most the session's quest. It must be in the guest's own
        // progress, which decides the tab, but unlike in the loop below it need not be open there.
        const int32_t id = GetSessionQuestId();
        const CQuestProgressEntry* entry = id != -1 ? progress->FindQuest(id) : nullptr;
        const CQuestRow row(static_cast<uint32_t>(id));
        if (entry != nullptr && row.IsValid() && ListedRow(row, group))
            (entry->IsDone() ? cleared : notCleared).PushBack(EntryOf(id, row.GetRow(), questboard::kBoardOrderOffset));
        return;
    }
    for (uint32_t i = 0; i < progress->QuestCount(); ++i) {
        const CQuestProgressEntry* entry = progress->QuestAt(static_cast<int32_t>(i));
        const int32_t id = entry->GetId();
        const CQuestRow row(static_cast<uint32_t>(id));
        if (!row.IsValid())
            return;
        if (!ListedRow(row, group) || !entry->IsOpen())
            continue;
        (entry->IsDone() ? cleared : notCleared).PushBack(EntryOf(id, row.GetRow(), questboard::kBoardOrderOffset));
    }
    SortByOrder(notCleared);
    SortByOrder(cleared);
}

void VillageQuestListBuild(QuestBoardList& list)
{
    list.Clear();
    const CQuestProgress* progress = CurrentQuestProgress();
    if (progress == nullptr)
        return;
    for (uint32_t i = 0; i < progress->VillageQuestCount(); ++i) {
        const CQuestProgressEntry* entry = progress->VillageQuestAt(static_cast<int32_t>(i));
        const CVillageQuestRow row(static_cast<uint32_t>(entry->GetId()));
        // Validity is tested first because the order field is read from the row. An entry that
        // fails a test is skipped and the loop goes on.
        if (!row.IsValid() || !entry->IsKeptOpen() || entry->IsDone() ||
            row.GetRow().S32(questboard::kVillageQuestOrderOffset) == -1)
            continue;
        list.PushBack(EntryOf(entry->GetId(), row.GetRow(), questboard::kVillageQuestOrderOffset));
    }
    SortByOrder(list);
}

void QuestBoardFillPage(const QuestBoardList& list, const CListCursor& cursor)
{
    CLayoutDialog* menu = questboard::SubDialog("Quest_Menu");
    if (menu == nullptr)
        return;
    const int32_t top = cursor.GetPageTop();
    for (int32_t i = 0; i < questboard::kPlateCount; ++i) {
        CLayoutControl* name = DialogFindItem(PlateDialog(menu, i), "quest_name");
        const int32_t index = top + i;
        // With eight entries and a page top of 6, plates 0 and 1 show entries 6 and 7, and plates
        // 2 to 5 show the common text. Testing for a negative index first keeps the unsigned cast
        // from wrapping.
        const char* text = index >= 0 && static_cast<uint32_t>(index) < list.Count() ? list[uint32_t(index)].name
                                                                                     : GetCommonText5111();
        // An entry without a name message blanks its plate, which would otherwise keep the
        // previous page's name.
        if (name != nullptr)
            name->SetText(text != nullptr ? text : "");
    }
    const int32_t pages = cursor.GetPageCount();
    // The cursor counts pages from 0, the player from 1.
    SetNumber(menu, "num_1", cursor.GetPage() + 1);
    SetNumber(menu, "num_2", pages);
    for (const char* item : {"arrow_L", "arrow_R", "L_key", "R_key"})
        ShowItem(menu, item, pages > 1);
}

void QuestBoardHighlightPlates(const CListCursor& cursor)
{
    CLayoutDialog* menu = questboard::SubDialog("Quest_Menu");
    const int32_t current = cursor.GetIndexInPage();
    // All six plates are set on each call, so the old mark disappears without anyone remembering
    // where it was.
    for (int32_t i = 0; menu != nullptr && i < questboard::kPlateCount; ++i) {
        CLayoutDialog* plate = PlateDialog(menu, i);
        ShowItem(plate, "paper_red", i == current);
        LayoutSetTextColor(DialogFindItem(plate, "quest_name"), i == current ? 1 : 0);
    }
}

bool QuestBoardCanReopenDetail()
{
    if (!IsMultiplayerActive())
        return true;
    const CNetMember* self = NetGetSelfMember();
    if (self == nullptr)
        return false;
    // Slot 0 is taken as the host, who needs no announcement to reopen a quest.
    if (self->slot == 0)
        return true;
    const CNetMember* host = NetGetHostMember();
    return host != nullptr && (host->questAnnounced != 0 || host->partySent != 0);
}

// The entries stand in the order of StepIndex. m_step is set from that enum, so a new step must go
// in the same place in both.
const CQuestBoardMenu::StepFn CQuestBoardMenu::kSteps[5] = {
    &CQuestBoardMenu::StepOpen, &CQuestBoardMenu::StepList, &CQuestBoardMenu::StepTarget,
    &CQuestBoardMenu::StepBriefing, &CQuestBoardMenu::StepClosing};
const CQuestBoardMenu::DrawFn CQuestBoardMenu::kDraws[1] = {nullptr};

CQuestBoardMenu::CQuestBoardMenu() : CStepSequence(kPriority, kSteps, kDraws) {}

// Makes the guest notice a one-time matter: StepList posts it on its first run and clears the
// mark.
void CQuestBoardMenu::OnAdd() { m_guest = NetIsMultiplayerGuest() ? 1 : 0; }

// Repeats the clean-up of the closing step, so that removal in the middle of another step also
// drops the flag and the layout.
void CQuestBoardMenu::OnRemove()
{
    UiFlagSet(kFlag, 0);
    CloseLayout();
}

// Several paths close the layout one after another, so it is looked up first; once it is gone the
// call does nothing.
void CQuestBoardMenu::CloseLayout()
{
    if (g_menuManager != nullptr && g_menuManager->FindLayout(questboard::kLayoutName) != nullptr)
        g_menuManager->CloseLayout(questboard::kLayoutName, 1, true);
}

void CQuestBoardMenu::CloseAtOnce()
{
    UiFlagSet(kFlag, 0);
    // Left at 2 or 3, this value would send the next opening into the same refused reopen.
    UiValueSet(kEntryValue, 0);
    CloseLayout();
    ClearParty();
    m_step = kStepClosing;
}

// Null on an empty list or when the cursor is not on an item. The pointer leads into m_lists and
// holds until StepOpen rebuilds them.
const QuestBoardEntry* CQuestBoardMenu::CurrentEntry() const
{
    const CListCursor& cursor = m_cursors[m_tab];
    const int32_t index = cursor.GetIndex();
    if (!cursor.IsOnItem() || index < 0 || static_cast<uint32_t>(index) >= m_lists[m_tab].Count())
        return nullptr;
    return &m_lists[m_tab][uint32_t(index)];
}

// Switches the tab headers only. Both tabs share the same six plates, so callers must also refill
// and highlight those.
void CQuestBoardMenu::ShowTab()
{
    CLayoutDialog* menu = questboard::SubDialog("Quest_Menu");
    ShowItem(menu, "Non_Clear_Quest", m_tab == 0);
    ShowItem(menu, "Clear_Quest", m_tab == 1);
}

// The plates are not refilled, because they kept their contents while hidden; StepOpen fills them
// even when it starts on a detail page.
void CQuestBoardMenu::ShowList()
{
    CLayoutDialog* root = Root();
    ShowItem(root, "Quest_Menu", true);
    LayoutSetMessage(DialogFindItem(questboard::SubDialog("Quest_Menu"), "Titel_txt"), kTitleSlot, 1310);
    SetKeyHelp(1310);
    ShowItem(root, "Quest_Detail", false);
}

void CQuestBoardMenu::ShowDetailHeader()
{
    CLayoutDialog* root = Root();
    ShowItem(root, "Quest_Menu", false);
    ShowItem(root, "Quest_Detail", true);
    CLayoutDialog* detail = questboard::SubDialog("Quest_Detail");
    LayoutSetMessage(DialogFindItem(detail, "Titel_txt"), kTitleSlot, 1311);
    SetKeyHelp(1311);
    const QuestBoardEntry* entry = CurrentEntry();
    if (CLayoutControl* name = DialogFindItem(DialogFindSubDialog(detail, "quest_plate"), "quest_name"))
        name->SetText(entry != nullptr && entry->name != nullptr ? entry->name : "");
    // The total is fixed, as a quest has just the target and the briefing page.
    LayoutSetText(DialogFindItem(detail, "num_2"), "2");
}

void CQuestBoardMenu::ShowDetail(bool briefing)
{
    ShowDetailHeader();
    const QuestBoardEntry* entry = CurrentEntry();
    // Without an entry the id is -1. When the row is not valid, only the header drawn above
    // changes.
    const CQuestRow row(static_cast<uint32_t>(entry != nullptr ? entry->questId : -1));
    if (!row.IsValid())
        return;
    const CParamRowView& view = row.GetRow();
    // A quest may name a village flag that swaps its texts; a negative number means it has none.
    const bool flagged =
        view.S16(questboard::kTextFlagOffset) >= 0 && VillageFlagSet(view.S16(questboard::kTextFlagOffset));
    CLayoutDialog* detail = questboard::SubDialog("Quest_Detail");
    LayoutSetMessage(DialogFindItem(detail, "Titel_txt2"), kTitleSlot, 5500);
    LayoutSetMessage(DialogFindItem(detail, "txt_1"), kTitleSlot, briefing ? 5505 : 5503);
    LayoutSetMessage(DialogFindItem(detail, "txt_2"), kTitleSlot, kLabelBase + view.S8(questboard::kLabelOffset));
    // With the flag set, the target page reads its text id at offset 108 instead of 28, and the
    // briefing page at 112 instead of 32.
    const uint32_t textOffset =
        briefing ? (flagged ? questboard::kFlaggedBriefingTextOffset : questboard::kBriefingTextOffset)
                 : (flagged ? questboard::kFlaggedTargetTextOffset : questboard::kTargetTextOffset);
    SetMessageOrEmpty(DialogFindItem(detail, "Detail_txt"), briefing ? kBriefingSlot : kTargetSlot,
                      view.S32(textOffset));
    LayoutSetText(DialogFindItem(detail, "num_1"), briefing ? "2" : "1");
}

// Both tabs are searched, the not-cleared one first, because the lists have just been rebuilt. Tab
// and cursor move only on a match, and CurrentEntry then yields the taken quest.
bool CQuestBoardMenu::FindTakenQuest()
{
    const CPartyStock* stock = PartyStock();
    const int32_t id = stock != nullptr ? stock->GetQuestId() : -1;
    for (int32_t tab = 0; tab < 2; ++tab) {
        for (uint32_t i = 0; i < m_lists[tab].Count(); ++i) {
            if (m_lists[tab][i].questId != id)
                continue;
            m_tab = tab;
            m_cursors[tab].SetIndex(static_cast<int32_t>(i));
            return true;
        }
    }
    return false;
}

void CQuestBoardMenu::StepOpen(float)
{
    m_tab = 0;
    if (g_menuManager == nullptr)
        return;
    g_menuManager->SelectSet("Village");
    g_menuManager->OpenLayout(questboard::kLayoutName, questboard::kLayoutName, 0);
    CLayoutDialog* menu = questboard::SubDialog("Quest_Menu");
    CLayoutDialog* detail = questboard::SubDialog("Quest_Detail");
    // Returning here leaves m_step on the opening step, so its next run tries again from the top.
    // Nothing below runs until these dialogs exist.
    if (menu == nullptr || detail == nullptr || DialogFindSubDialog(menu, "Non_Clear_Quest") == nullptr ||
        DialogFindSubDialog(menu, "Clear_Quest") == nullptr)
        return;
    QuestBoardBuildLists(m_lists[0], m_lists[1]);
    for (int32_t tab = 0; tab < 2; ++tab) {
        const int32_t count = static_cast<int32_t>(m_lists[tab].Count());
        // The cursors need the finished lists for their counts, and must be set up before a case
        // below places an index.
        m_cursors[tab].Init(count, questboard::kPlateCount, count, false, false);
    }
    ShowItem(Root(), "Quest_Detail", false);
    LayoutSetMessage(DialogFindItem(menu, "Titel_txt"), kTitleSlot, 1310);
    SetKeyHelp(1310);
    // Set once, since this name is always the chosen quest; it is the colour of the highlighted
    // plate.
    LayoutSetTextColor(DialogFindItem(DialogFindSubDialog(detail, "quest_plate"), "quest_name"), 1);
    const int32_t entryState = UiValueGet(kEntryValue);
    switch (entryState) {
    case 0:
        PlayMenuSeDecide();
        m_step = kStepList;
        break;
    case 1:
        m_tab = 1;
        m_cursors[1].SetIndex(0);
        PlayMenuSeDecide();
        m_step = kStepList;
        break;
    case 2:
    case 3:
        // A taken quest in neither list would show a detail of nothing: such
        // a reopen is refused like one the session does not allow.
        if (!QuestBoardCanReopenDetail() || !FindTakenQuest()) {
            CloseAtOnce();
            return;
        }
        // Reads the entry through the tab and cursor that FindTakenQuest has just set, so it has
        // to come after that call.
        ShowDetail(entryState == 3);
        m_step = entryState == 3 ? kStepBriefing : kStepTarget;
        break;
    default:
        // An unknown entry value shows no list; the closing step takes the opened layout down
        // again.
        m_step = kStepClosing;
        return;
    }
    // Also runs behind a reopened detail page, so that cancelling there returns to a list already
    // drawn.
    ShowTab();
    for (const char* tab : {"Non_Clear_Quest", "Clear_Quest"})
        SetMessageOrEmpty(DialogFindItem(DialogFindSubDialog(menu, tab), "txt_1"), kTitleSlot, 5410);
    QuestBoardFillPage(m_lists[m_tab], m_cursors[m_tab]);
    QuestBoardHighlightPlates(m_cursors[m_tab]);
}

void CQuestBoardMenu::StepList(float)
{
    if (m_guest != 0) {
        NoticeQueuePost(g_noticeQueue, m_notice, kGuestNotice, kDialogSlot, 1, 2, 0, 1);
        m_guest = 0;
    }
    if (m_notice.IsValid()) {
        // The pad and the cursor are not read until the notice reports 1.
        if (m_notice.IsAnswered() != 1)
            return;
        m_notice.Release();
    }
    CListCursor& cursor = m_cursors[m_tab];
    CCursorMoveResult moved;
    cursor.Update(moved);
    // A page flip or cursor move ends the run, so a button pressed at the same moment is not acted
    // on. A flip of 1 is the backward one and flashes the left arrow.
    if (moved.pageFlip != 0) {
        QuestBoardFillPage(m_lists[m_tab], cursor);
        QuestBoardHighlightPlates(cursor);
        questboard::PlayArrow(questboard::SubDialog("Quest_Menu"), moved.pageFlip == 1);
        return;
    }
    if (moved.moved) {
        QuestBoardHighlightPlates(cursor);
        return;
    }
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if (menupad::Has(pressed, menupad::kDecide)) {
        // Happens on an empty tab, for instance: the step stays, and no detail page opens without
        // a quest.
        if (CurrentEntry() == nullptr) {
            PlayMenuSe7();
            return;
        }
        ShowDetail(false);
        PlayMenuSeDecide();
        m_step = kStepTarget;
    } else if (menupad::Has(pressed, kSquare)) {
        m_tab = m_tab == 0 ? 1 : 0;
        // The tab switched to starts from its first quest, not from where its cursor was left.
        m_cursors[m_tab].SetIndex(0);
        ShowTab();
        QuestBoardFillPage(m_lists[m_tab], m_cursors[m_tab]);
        QuestBoardHighlightPlates(m_cursors[m_tab]);
        PlayMenuSePage();
    } else if (menupad::Has(pressed, menupad::kCancel)) {
        ClearParty();
        // The next opening then starts on the not-cleared list.
        UiValueSet(kEntryValue, 0);
        PlayMenuSeCancel();
        m_step = kStepClosing;
    }
}

// Ends this menu and hands over to the member selection. The party record is filled before flag 48
// is raised, so the quest is in place by then.
void CQuestBoardMenu::TakeQuest(bool briefing)
{
    const QuestBoardEntry* entry = CurrentEntry();
    if (CPartyStock* stock = PartyStock()) {
        stock->ClearPartyEntries();
        stock->SetQuestId(entry != nullptr ? entry->questId : -1);
        int32_t a = 0, b = 0;
        // New seeds are drawn each time a quest is taken, even when the same one is taken again.
        DrawQuestSeeds(&a, &b);
        stock->SetQuestValues(a, b);
    }
    UiFlagSet(kFlag, 0);
    CloseLayout();
    PlayMenuSeDecide();
    // Remembers the page for a later reopen: deciding on the briefing writes 3, and StepOpen then
    // returns to the briefing. In a session the value is left as it was.
    if (!IsMultiplayerActive())
        UiValueSet(kEntryValue, briefing ? 3 : 2);
    UiFlagSet(kMemberSelectFlag, 1);
    UiValueSet(kFromBoardValue, 1);
    m_step = kStepClosing;
}

// When several buttons arrive together, decide comes before cancel, and cancel before the page
// keys.
void CQuestBoardMenu::UpdateDetail(bool briefing)
{
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if (menupad::Has(pressed, menupad::kDecide)) {
        TakeQuest(briefing);
    } else if (menupad::Has(pressed, menupad::kCancel)) {
        ShowList();
        PlayMenuSeCancel();
        m_step = kStepList;
    } else if (menupad::Has(pressed, menupad::kL | menupad::kR)) {
        // With two pages, left and right lead to the same other page; the key only chooses the
        // arrow that flashes. The step must change along with the page drawn.
        ShowDetail(!briefing);
        PlayMenuSePage();
        questboard::PlayArrow(questboard::SubDialog("Quest_Detail"), menupad::Has(pressed, menupad::kL));
        m_step = briefing ? kStepTarget : kStepBriefing;
    }
}

// The open page is not stored apart from the step, so each handler passes its own page on.
void CQuestBoardMenu::StepTarget(float) { UpdateDetail(false); }

void CQuestBoardMenu::StepBriefing(float) { UpdateDetail(true); }

// Often follows TakeQuest or CloseAtOnce, which have already dropped the flag and asked for the
// layout to close. It sets no further step.
void CQuestBoardMenu::StepClosing(float)
{
    m_notice.Release();
    UiFlagSet(kFlag, 0);
    CloseLayout();
}
