/*
 * Runs the party selection screen: the player edits the saved parties, picks one and may depart
 * with it on a quest. The screen moves through steps that open the layouts, show a notice in
 * multiplayer, run the page flow, depart and close. The flow creates a page when its row tables
 * ask for one, and as each page closes it copies the result into the shared selection: party,
 * slot, sort kind and list cursor. Edits stay in the flow's own party arrays until the close step
 * writes them back. Candidates must be rebuilt before the list page is created, since choosing a
 * cat indexes that same array.
 */
#include "screens/front/MemberSelectMenu.h"

#include "field/TalkWorld.h"
#include "foundation/memory/HeapAlloc.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/MemberSelection.h"
#include "gamedata/records/PartyRecord.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"
#include "resource/CharacterRow.h"
#include "resource/QuestRow.h"
#include "save/PlayerProfile.h"
#include "screens/front/MemberListPages.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kPriority = 127;
constexpr int32_t kPartyTitle = 19000;
constexpr int32_t kListTitle = 1000;
constexpr int32_t kSessionNotice = 6025;
constexpr int32_t kDialogSlot = 5;
constexpr int32_t kSpecialQuest = 410;
constexpr uint32_t kSpecialQuestFlag = 930;
constexpr int32_t kDepartureEvents[5] = {255002700, 255002800, 255002900, 255003100, 255003000};
constexpr char kUnnamed[] = "\x96\xbc\x91\x4f\x96\xa2\x90\xdd\x92\xe8";
constexpr float kCombatGauge[4] = {99, 173, 219, 186};
constexpr float kAttackGauge[4] = {99, 194, 219, 207};

// One table per page, indexed by page id; the first number of a row is the page to go to next. Row
// 0 is Back, so row n is entry n - 1 of the page. Row 1 of kDepart ends the flow with -1, and
// StepFlow reads that pair of page and row as a departure.
const MenuPageRow kParties[] = {{-1, 0}, {1, 0}};
const MenuPageRow kDepart[] = {{0, 0}, {-1, 0}, {2, 0}};
const MenuPageRow kGrid[] = {{1, 0}, {3, 0}};
const MenuPageRow kList[] = {{2, 0}, {2, 0}, {4, 1}};
const MenuPageRow kSort[] = {{-2, 0}, {-2, 0}, {-2, 0}, {-2, 0}, {-2, 0}, {-2, 0}, {-2, 0}, {-2, 0}, {5, 1}};
const MenuPageRow kJobSort[] = {{-2, 0}, {-2, 2}, {-2, 2}, {-2, 2}, {-2, 2}, {-2, 2},
                                {-2, 2}, {-2, 2}, {-2, 2}, {-2, 2}, {-2, 2}};
const MenuPageRow* const kTable[] = {kParties, kDepart, kGrid, kList, kSort, kJobSort};
// Row counts of the tables above, in the same order. They include the Back row: nine for eight
// sort entries, eleven for ten jobs. Adding a row to a table means raising its count here.
const int32_t kLimits[] = {2, 3, 2, 3, 9, 11};

CCatRoster* Roster()
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return village != nullptr ? &village->GetRoster() : nullptr;
}

// Gives null for a negative id, for an id not in the roster and when there is no current village,
// so callers can pass the id of an empty slot straight in.
const CCatRecord* RosterCat(int32_t id)
{
    const CCatRoster* roster = Roster();
    return roster != nullptr && id >= 0 ? roster->FindByIdConst(id) : nullptr;
}

CCharacterRow RowOf(int32_t id) { return id >= 0 ? CCharacterRow(uint32_t(id)) : CCharacterRow(); }

CLayoutDialog* SelectLayout()
{
    return g_menuManager != nullptr ? g_menuManager->FindLayout(kMemberSelectLayout) : nullptr;
}

CLayoutDialog* ExpeditionLayout()
{
    return g_menuManager != nullptr ? g_menuManager->FindLayout(kExpeditionLayout) : nullptr;
}

void CloseLayouts()
{
    if (g_menuManager == nullptr)
        return;
    g_menuManager->CloseLayout(kMemberSelectLayout, 1, true);
    g_menuManager->CloseLayout(kExpeditionLayout, 1, true);
}

// Builds the snapshot of one cat that goes into the party record. An id that is negative or not in
// the roster returns early with just the id set, leaving the other fields at their defaults.
PartyEntry EntryOf(int32_t catId)
{
    PartyEntry entry;
    entry.catId = static_cast<int16_t>(catId);
    const CCatRecord* cat = RosterCat(catId);
    if (catId < 0 || cat == nullptr)
        return entry;
    const int32_t job = cat->GetWorkplace();
    // Job points share 16 bits with two marks: points in the low 14, master in bit 14, certified
    // in bit 15. A master with 300 points who is not certified gives 0x012C | 0x4000 = 0x412C. The
    // mask keeps large point values from spilling into the marks, and a cat without a job counts
    // as zero points.
    uint32_t bits = job >= 0 ? uint32_t(cat->GetJobPoints(job)) & 0x3FFF : 0;
    if (cat->IsMaster())
        bits |= 0x4000;
    if (cat->IsCertified())
        bits |= 0x8000;
    entry.pointBits = static_cast<uint16_t>(bits);
    entry.level = static_cast<uint8_t>(cat->GetLevel());
    entry.workplace = static_cast<uint8_t>(job);
    return entry;
}

}  // namespace

// ---- flow --------------------------------------------------------------------

CMemberSelectFlow::CMemberSelectFlow() { LoadParties(); }

// The sort kind goes to the player's profile when the flow is destroyed, so it is kept whichever
// way the screen ends.
CMemberSelectFlow::~CMemberSelectFlow()
{
    if (CPlayerProfile* player = GameDataPlayer(); player != nullptr)
        player->SetMemberSortKind(m_sortKind);
}

void CMemberSelectFlow::SetTables() { CMenuPageFlow::SetTables(kTable, kLimits, 6); }

// Copies the saved selection into the editable arrays. Each slot is reset first, so an id of -1 or
// one without a valid character row leaves an empty slot that is not counted in the header.
void CMemberSelectFlow::LoadParties()
{
    CGameData* data = GetGameData();
    for (int32_t t = 0; t < kSavedPartyCount; ++t) {
        int32_t count = 0;
        for (int32_t j = 0; j < kPartySlotCount; ++j) {
            MemberEntry& entry = m_parties[t][j];
            entry = MemberEntry();
            const int32_t id = data != nullptr ? data->GetMemberSelection().Get(t, j) : -1;
            const CCharacterRow row = RowOf(id);
            if (id == -1 || !row.IsValid())
                continue;
            entry.catId = id;
            entry.name = row.GetName() != nullptr ? row.GetName() : "";
            entry.number = row.GetRow().S16(50);
            // The rank needs the live roster record, while name and number come from the character
            // row. A cat missing from the roster therefore still fills its slot, with the default
            // rank.
            if (const CCatRecord* cat = RosterCat(id))
                entry.levelRank = MemberLevelRank(cat->GetLevel());
            ++count;
        }
        // Party titles are consecutive texts, so party 2 takes text 19002.
        m_headers[t] = {MenuGeneralText(kPartyTitle + t), count};
    }
}

// Looks through all the saved parties, not just the selected one. BuildCandidates relies on this
// to keep a cat from being offered for a second slot or a second party.
bool CMemberSelectFlow::IsListed(int32_t catId) const
{
    for (const auto& party : m_parties)
        for (const MemberEntry& entry : party)
            if (entry.catId == catId)
                return true;
    return false;
}

// Rebuilds the list from the roster: residents of effective kind 0 with a number other than -1 who
// are in no party. As it runs before each list page is created, a cat just placed drops out and
// one that was replaced comes back.
void CMemberSelectFlow::BuildCandidates()
{
    m_memberCount = 0;
    const CCatRoster* roster = Roster();
    for (int32_t i = 0; roster != nullptr && i < CCatRoster::kRecordCount; ++i) {
        const CCatRecord* cat = roster->GetByIndexConst(i);
        if (cat == nullptr || !cat->IsResident() || IsListed(cat->GetId()))
            continue;
        const CCharacterRow row = RowOf(cat->GetId());
        if (!row.IsValid() || CCatRecord::EffectiveKind(row) != 0 || row.GetRow().S16(50) == -1)
            continue;
        // Checked after the filters and before the write, so the array is filled up to its
        // capacity and never past it; further cats are left out.
        if (m_memberCount >= kExpeditionListCapacity)
            break;
        MemberEntry& entry = m_members[m_memberCount++];
        entry.catId = cat->GetId();
        entry.name = row.GetName() != nullptr ? row.GetName() : kUnnamed;
        entry.number = row.GetRow().S16(50);
        entry.levelRank = MemberLevelRank(cat->GetLevel());
        entry.sortKey = 0;
    }
    m_memberCursor.Init(m_memberCount, kExpeditionListRows, m_memberCount, false, false);
}

// Writes every slot, empty ones included, so that a cat moved out of a slot does not linger in the
// saved selection.
void CMemberSelectFlow::StoreParties() const
{
    CGameData* data = GetGameData();
    if (data == nullptr)
        return;
    for (int32_t t = 0; t < kSavedPartyCount; ++t)
        for (int32_t j = 0; j < kPartySlotCount; ++j)
            data->GetMemberSelection().Set(t, j, m_parties[t][j].catId);
}

bool CMemberSelectFlow::PartyHasCats(int32_t party) const { return CountCats(party) > 0; }

int32_t CMemberSelectFlow::CountCats(int32_t party) const
{
    if (party < 0 || party >= kSavedPartyCount)
        return 0;
    return int32_t(std::count_if(m_parties[party], m_parties[party] + kPartySlotCount,
                                 [](const MemberEntry& e) { return e.catId >= 0; }));
}

// Sums the party's cats into the job table and the two gauges. Empty slots and cats no longer in
// the roster add nothing, so an empty party shows zeros.
void CMemberSelectFlow::ShowPartyStats(int32_t party) const
{
    if (party < 0 || party >= kSavedPartyCount)
        return;
    // First index is the job column, second is 1 for masters and 0 for the rest. JobStatColumn
    // must stay within 0 to 10: columns 0 to 9 fill paper1 to paper10, and column 10 has the
    // single number num_txt_3.
    int32_t counters[11][2] = {};
    int64_t combat = 0, attack = 0;
    for (const MemberEntry& entry : m_parties[party]) {
        const CCatRecord* cat = RosterCat(entry.catId);
        if (cat == nullptr)
            continue;
        ++counters[JobStatColumn(cat->GetWorkplace())][cat->IsMaster() ? 1 : 0];
        const MemberStats stats = ComputeMemberStats(*cat);
        combat += stats.combat;
        attack += stats.attack;
    }
    CLayoutDialog* layout = SelectLayout();
    CLayoutDialog* table = DialogFindSubDialog(layout, "member_select_job_list");
    for (int32_t k = 1; k <= 10; ++k) {
        char name[16];
        std::snprintf(name, sizeof(name), "paper%d", static_cast<int>(k));
        CLayoutDialog* paper = DialogFindSubDialog(table, name);
        MenuSetNumber(DialogFindItem(paper, "num_txt_1"), counters[k - 1][0]);
        MenuSetNumber(DialogFindItem(paper, "num_txt_2"), counters[k - 1][1]);
    }
    MenuSetNumber(DialogFindItem(table, "num_txt_3"), counters[10][0]);
    CLayoutDialog* menu = DialogFindSubDialog(layout, "menu_L");
    // The gauges take a fraction of a fixed full value: a combined combat of 9000 gives 9000 /
    // 18000 = 0.5, and an attack of 1200 gives 1200 / 4800 = 0.25.
    LayoutSetGauge(DialogFindItem(menu, "yaruki_gage"), kCombatGauge, float(combat) / 18000.0f);
    LayoutSetGauge(DialogFindItem(menu, "Attack_gage"), kAttackGauge, float(attack) / 4800.0f);
}

// The sort menus open over the list, so the list page can be found in the flow while they run.
// Null means no list is open, which callers must check. The cast depends on kListPage being used
// for this page type alone.
CExpeditionListPage* CMemberSelectFlow::FindListPage() const
{
    for (int32_t i = 0; i < GetPageCount(); ++i) {
        CMenuPageBase* page = GetPage(i);
        if (page != nullptr && page->GetPageId() == kListPage)
            return static_cast<CExpeditionListPage*>(page);
    }
    return nullptr;
}

// Turns the flow's last row into an entry of the page: row 0, Back, becomes -1 and row 1 becomes
// 0. It is also -1 when the last row was taken on another page, so a page closed for some other
// reason counts as no choice.
int32_t CMemberSelectFlow::ChoiceOf(const CMenuPageBase* page) const
{
    return GetLastPageId() == page->GetPageId() ? GetLastRow() - 1 : -1;
}

CMenuPageBase* CMemberSelectFlow::CreatePage(int32_t pageId)
{
    const CExpeditionListPage* list = FindListPage();
    const int32_t kind = list != nullptr ? list->GetSortKind() : 0;
    switch (pageId) {
    case kPartyPage: {
        auto* page = NewInHeap<CMemberPartyPage>(kHeapGameResource, this, m_selectedParty);
        if (page != nullptr)
            page->Display();
        return page;
    }
    case kDepartPage:
        return NewInHeap<CMemberDepartPage>(kHeapGameResource, this, m_selectedParty, PartyHasCats(m_selectedParty));
    case kGridPage:
        return NewInHeap<CMemberPartyGridPage>(kHeapGameResource, this, m_selectedSlot);
    case kListPage: {
        BuildCandidates();
        auto* page = NewInHeap<CExpeditionListPage>(kHeapGameResource, this, m_listCursorCat);
        if (page != nullptr)
            page->SetSortKind(m_sortKind);
        return page;
    }
    case kSortPage: {
        auto* page = NewInHeap<CMemberSortPage>(kHeapGameResource, this);
        if (page != nullptr) {
            // SetStartEntry has to come before FillNames. A job sort kind is clamped to entry 7,
            // the last one, which is the entry that opens the job menu; with no list open the kind
            // is 0.
            page->SetStartEntry(std::clamp(kind, 0, 7));
            page->FillNames();
        }
        return page;
    }
    case kJobSortPage: {
        auto* page = NewInHeap<CMemberJobSortPage>(kHeapGameResource, this);
        if (page != nullptr) {
            // Job kinds follow the plain ones, so the first job kind maps to entry 0. When the
            // list is sorted by a plain kind the result is out of range and the menu starts at
            // entry 0.
            const int32_t entry = kind - kMemberFirstJobSortKind;
            page->SetStartEntry(entry >= 0 && entry < kMemberJobSortKindCount ? entry : 0);
            page->FillNames();
        }
        return page;
    }
    default:
        return nullptr;
    }
}

// Puts the chosen candidate into the selected slot, then moves the selection on so that the player
// can fill the party in one run.
void CMemberSelectFlow::TakeCat(const CExpeditionListPage* list)
{
    const int32_t taken = list->GetCatId();
    // Remembers the cat after the taken one, because the taken cat will be gone when the list is
    // rebuilt. If it was the last candidate nothing is found, and the cursor cat stays at the -1
    // set by OnPageClosed.
    for (int32_t i = 0; i + 1 < m_memberCount; ++i) {
        if (m_members[i].catId == taken) {
            m_listCursorCat = m_members[i + 1].catId;
            break;
        }
    }
    const int32_t index = m_memberCursor.GetIndex();
    if (index >= 0 && index < m_memberCount && m_selectedSlot >= 0 && m_selectedSlot < kPartySlotCount)
        m_parties[m_selectedParty][m_selectedSlot] = m_members[index];
    // The next empty slot after this one, wrapping round to it.
    for (int32_t step = 1; step < kPartySlotCount; ++step) {
        // With slot 1 just filled and slot 2 occupied, step 1 skips slot 2 and step 2 tests slot
        // 3. The modulo carries the search past the last slot to the first. In a full party the
        // selection stays where it is.
        const int32_t slot = (m_selectedSlot + step) % kPartySlotCount;
        if (m_parties[m_selectedParty][slot].catId < 0) {
            m_selectedSlot = slot;
            break;
        }
    }
}

// Saves what the closing page holds before it goes away, and may override the next page given by
// the tables. It works on the choice from ChoiceOf, where a negative value means Back or no
// choice.
void CMemberSelectFlow::OnPageClosed(CMenuPageBase* page)
{
    if (page == nullptr)
        return;
    const int32_t choice = ChoiceOf(page);
    CExpeditionListPage* list = FindListPage();
    switch (page->GetPageId()) {
    case kPartyPage:
        m_selectedParty = std::clamp(static_cast<const CMemberPartyPage*>(page)->GetCursorIndex(), 0, 3);
        // The table leads from the party page to the depart page. When the screen was not opened
        // from the quest board there is nothing to depart for, so the override goes straight to
        // the grid.
        if (choice >= 0 && UiValueGet(CMemberSelectMenu::kFromBoardValue) == 0)
            SetNextOverride(kGridPage);
        break;
    case kGridPage:
        if (choice >= 0) {
            const int32_t slot = static_cast<const CMemberPartyGridPage*>(page)->GetSelection();
            m_selectedSlot = std::clamp(slot, 0, kPartySlotCount - 1);
            m_selectedSlotOccupied = m_parties[m_selectedParty][m_selectedSlot].catId >= 0 ? 1 : 0;
            break;
        }
        if (GetLastPageId() == kGridPage && GetLastRow() == 0) {
            // Back from the grid leads to the depart page by the table. From the board that is
            // kept, and a temporary party page is created just for its Display call and deleted at
            // once. Otherwise the override returns to the party page.
            if (UiValueGet(CMemberSelectMenu::kFromBoardValue) != 0) {
                if (auto* parties = NewInHeap<CMemberPartyPage>(kHeapGameResource, this, m_selectedParty)) {
                    parties->Display();
                    DeleteInHeap(parties);
                }
            } else {
                SetNextOverride(kPartyPage);
            }
        }
        m_selectedSlot = 0;
        break;
    case kListPage: {
        const auto* closing = static_cast<const CExpeditionListPage*>(page);
        m_sortKind = closing->GetSortKind();
        // Cleared first so that a stale cat is not kept. Choice 0 lets TakeCat set the next one,
        // while leaving without a choice keeps the cat under the cursor if it is among the
        // candidates.
        m_listCursorCat = -1;
        if (choice == 0) {
            TakeCat(closing);
        } else if (choice < 0) {
            const int32_t cat = closing->GetCatId();
            for (int32_t i = 0; i < m_memberCount; ++i)
                if (m_members[i].catId == cat)
                    m_listCursorCat = cat;
        }
        break;
    }
    case kSortPage:
        // The upper bound drops the entry that opens the job menu, since it is not a sort kind
        // itself. Choosing the current kind again is ignored, so the list is not sorted anew.
        if (list != nullptr && choice >= 0 && choice < kMemberFirstJobSortKind && choice != list->GetSortKind())
            list->SetSortKind(choice);
        break;
    case kJobSortPage:
        if (list != nullptr && choice >= 0)
            list->SetSortKind(choice + kMemberFirstJobSortKind);
        break;
    default:
        break;
    }
}

// ---- screen ------------------------------------------------------------------

const CMemberSelectMenu::StepFn CMemberSelectMenu::kSteps[5] = {
    &CMemberSelectMenu::StepOpen, &CMemberSelectMenu::StepNotice, &CMemberSelectMenu::StepFlow,
    &CMemberSelectMenu::StepDepart, &CMemberSelectMenu::StepClose};
const CMemberSelectMenu::DrawFn CMemberSelectMenu::kDraws[1] = {&CMemberSelectMenu::DrawNothing};

namespace {
// These values index kSteps, so both must keep the same order.
enum Step : int8_t { kStepOpen, kStepNotice, kStepFlow, kStepDepart, kStepClose };
}

CMemberSelectMenu::CMemberSelectMenu() : CStepSequence(kPriority, kSteps, kDraws) {}

// Also covers removal before StepClose has run. In that case the edited parties are not stored,
// because StoreParties is called from StepClose.
void CMemberSelectMenu::OnRemove()
{
    CloseLayouts();
    UiFlagSet(kFlag, 0);
}

// The special quest with its village flag set takes the last event whatever the group is.
// Otherwise the group, 0 to 4, picks the event, and any other group gives 0, which StepDepart
// takes as no event.
int32_t CMemberSelectMenu::DepartureEvent(int32_t group, int32_t questId)
{
    CGameData* data = GetGameData();
    const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    if (questId == kSpecialQuest && village != nullptr && village->GetProgress().GetFlags().Test(kSpecialQuestFlag))
        return kDepartureEvents[4];
    return group >= 0 && group <= 4 ? kDepartureEvents[group] : 0;
}

// Runs on each update until both layouts and the "menu_L" panel can be found, opening just the
// layouts that are missing. The early returns leave m_step unchanged, which is what makes it try
// again.
void CMemberSelectMenu::StepOpen(float)
{
    if (g_menuManager == nullptr)
        return;
    g_menuManager->SelectSet("Village");
    if (SelectLayout() == nullptr)
        g_menuManager->OpenLayout(kMemberSelectLayout, kMemberSelectLayout, 0);
    if (ExpeditionLayout() == nullptr)
        g_menuManager->OpenLayout(kExpeditionLayout, kExpeditionLayout, 0);
    LayoutSetVisible(SelectLayout(), false);
    LayoutSetVisible(ExpeditionLayout(), false);
    if (SelectLayout() == nullptr || DialogFindSubDialog(ExpeditionLayout(), "menu_L") == nullptr)
        return;
    LayoutShow(DialogFindItem(SelectLayout(), "edit_window_posi_1"), false);
    MemberSelectSetTitle(kListTitle);
    // With the menu bit clear, the second count of each job and its marks are hidden, and the
    // first count moves 48 to the right. The move is relative to the current position, so this
    // block must run once per opened layout; the step change below ensures that.
    if (TestVillageMenuBit2(-1) == 0) {
        CLayoutDialog* table = DialogFindSubDialog(SelectLayout(), "member_select_job_list");
        for (int32_t k = 1; k <= 10; ++k) {
            char name[24];
            std::snprintf(name, sizeof(name), "G_mark_%d", static_cast<int>(k));
            LayoutShow(DialogFindItem(table, name), false);
            std::snprintf(name, sizeof(name), "sort_icon%02d_G", static_cast<int>(k));
            LayoutShow(DialogFindItem(table, name), false);
            std::snprintf(name, sizeof(name), "paper%d", static_cast<int>(k));
            CLayoutDialog* paper = DialogFindSubDialog(table, name);
            LayoutShow(DialogFindItem(paper, "num_txt_2"), false);
            if (CLayoutControl* count = DialogFindItem(paper, "num_txt_1")) {
                float rect[4];
                count->GetRect(rect);
                count->MoveTo(rect[0] + 48.0f, rect[1]);
            }
        }
    }
    if (IsMultiplayerActive()) {
        InfoWindowOpenText(m_notice, MenuMessage(kDialogSlot, kSessionNotice));
        m_step = kStepNotice;
    } else {
        m_step = kStepFlow;
    }
}

void CMemberSelectMenu::StepNotice(float)
{
    const int32_t answer = InfoWindowUpdate(m_notice);
    if (answer != CInfoWindow::kDecided && answer != CInfoWindow::kCancelled)
        return;
    InfoWindowClose(m_notice);
    PlayMenuSeDecide();
    m_step = kStepFlow;
}

// Drives the pages until the flow is done, then sorts the ways out: row 1 of the depart page
// departs, anything else closes. The row tables are set once, before the first update.
void CMemberSelectMenu::StepFlow(float dt)
{
    if (m_tablesSet == 0) {
        m_flow.SetTables();
        m_tablesSet = 1;
    }
    m_flow.Update(dt);
    if (!m_flow.IsDone())
        return;
    if (m_flow.GetLastPageId() == CMemberSelectFlow::kDepartPage && m_flow.GetLastRow() == 1) {
        Depart();
        return;
    }
    // Leaving without departing raises the quest board flag again if the screen came from there,
    // except in multiplayer.
    if (UiValueGet(kFromBoardValue) == 1 && !IsMultiplayerActive())
        UiFlagSet(kQuestBoardFlag, 1);
    m_step = kStepClose;
}

void CMemberSelectMenu::WritePartyRecord() const
{
    CGameData* data = GetGameData();
    if (data == nullptr)
        return;
    CPartyStock& stock = data->GetPartyRecord().GetStock();
    const int32_t party = m_flow.GetSelectedParty();
    // The record has more entries than a party has slots. The rest are overwritten with blank
    // entries so that no cats of an earlier party remain.
    for (int32_t i = 0; i < CPartyStock::kEntryCount; ++i)
        stock.SetPartyEntry(i, i < kPartySlotCount ? EntryOf(m_flow.Slot(party, i).catId) : PartyEntry());
}

void CMemberSelectMenu::Depart()
{
    WritePartyRecord();
    CloseLayouts();
    // At zero the wait is already over, so StepDepart carries on at its first update.
    m_departTimer = 0.0f;
    m_step = kStepDepart;
}

// Starts the quest held in the party record's stock. In multiplayer it sends an exchange request,
// unless the play state already has a countdown; alone it triggers a village event. Without a
// valid quest neither happens, and the screen still closes.
void CMemberSelectMenu::StepDepart(float dt)
{
    m_departTimer -= dt;
    if (m_departTimer > 0.0f)
        return;
    UiValueSet(kDepartValue, 0);
    CGameData* data = GetGameData();
    const int32_t questId = data != nullptr ? data->GetPartyRecord().GetStock().GetQuestId() : -1;
    const CQuestRow quest(questId >= 0 ? uint32_t(questId) : 0xFFFFFFFFu);
    if (questId >= 0 && quest.IsValid()) {
        if (IsMultiplayerActive()) {
            if (!NetPlayStateHasCountdown())
                SetAdhocExchangeRequest(1, quest.GetRow().S32(8), questId);
        } else if (const int32_t event = DepartureEvent(UiValueGet(kGroupValue), questId); event != 0) {
            GetTalkWorld().TriggerVillageEvent(event);
        }
    }
    m_step = kStepClose;
}

void CMemberSelectMenu::StepClose(float)
{
    // The step stays on kStepClose, so this guard keeps later updates from storing the parties and
    // clearing the flag again. Both ways out pass through here, so edits are saved with or without
    // a departure.
    if (m_closed != 0)
        return;
    m_flow.StoreParties();
    CloseLayouts();
    UiFlagSet(kFlag, 0);
    m_closed = 1;
}
