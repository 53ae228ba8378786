/*
 * Lets the player pick a food from a paged list of plates and writes the pick to a UI value. OnAdd
 * builds the list before Open fills the layout; Select then runs once a frame and hands a session
 * guest's pick to Confirm, which returns to Select. m_cursor is an index into the whole list, not
 * the page, so the plate on screen is m_cursor minus the page's first index. No layout pointer is
 * kept: the raceporv helpers look elements up by name on each use.
 */
#include "minigame/race/screens/RacePigSelect.h"

#include "gamedata/GameData.h"
#include "gamedata/items/ItemId.h"
#include "gamedata/items/ItemStorage.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "minigame/race/RaceEntrySelection.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetSession.h"
#include "resource/MessageBank.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowHelpers.h"
#include "resource/ResourceManagers.h"

#include <algorithm>

using namespace raceporv;

namespace {

constexpr int32_t kFoodKey = 62;
constexpr int32_t kItemSlot = 4, kDialogSlot = 5;
constexpr uint32_t kHeldPool = 2;
constexpr int32_t kDescriptionBase = 10000;
constexpr int32_t kNoFoodName = 1000, kNoFoodText = 1001;
constexpr int32_t kTitle = 11000, kHelp = 21000, kKeys = 31000;
constexpr int32_t kQuestion = 7418, kYes = 100, kNo = 101;
constexpr const char* kPageItems[] = {"L_key",   "R_key", "arrow_L", "arrow_R", "object1",
                                      "object2", "num_1", "num_2",   "/"};

const char* Text(int32_t slot, int32_t id)
{
    const CMessageBank* bank = GetMessageBank();
    return bank != nullptr ? bank->GetMessage(slot, id) : nullptr;
}

}  // namespace

const CRacePigSelect::StepFn CRacePigSelect::kSteps[3] = {&CRacePigSelect::Open, &CRacePigSelect::Select,
                                                          &CRacePigSelect::Confirm};
const CRacePigSelect::DrawFn CRacePigSelect::kDraws[1] = {nullptr};

CRacePigSelect::CRacePigSelect() : CStepSequence(127, kSteps, kDraws) {}

CRacePigSelect::~CRacePigSelect() { m_entries.Clear(); }

void CRacePigSelect::OnAdd()
{
    BuildList();
    menupad::EnableLayer(menupad::kWindowLayer);
}

void CRacePigSelect::BuildList()
{
    m_entries.Clear();
    // The no-food entry sits at index 0, where the cursor starts. It also keeps the list from
    // being empty, so m_pages is at least 1.
    RaceFoodEntry none;
    none.food = 0;
    none.name = Text(kRaceCommonSlot, kNoFoodName);
    m_entries.PushBack(none);
    const CParamManager* params = GetParamManager();
    const CGameData* game = GetGameData();
    const int32_t rows = params != nullptr ? params->GetRowCount(kFoodKey) : 0;
    for (int32_t i = 0; i < rows && game != nullptr; ++i) {
        const int32_t id = int32_t(params->GetRowId(kFoodKey, i));
        const CParamRowView row = LookUpParamRow(kFoodKey, uint32_t(id));
        if (!row.IsValid())
            continue;
        const uint32_t count = ItemStorageCount(game->GetItemStorage(), CItemId(id), kHeldPool);
        // The plate answers the row's first field while the race takes the
        // food out of the storage by that number: a row whose two differ
        // would spend an item the player never chose, so it is not offered.
        const int32_t food = row.S32(0);
        if (count == 0 || food != id)
            continue;
        RaceFoodEntry entry;
        entry.food = food;
        entry.textId = food + kDescriptionBase;
        // Capped while still unsigned, so that a huge count cannot turn negative in the cast; 1200
        // held is stored as 999.
        entry.count = int32_t(std::min<uint32_t>(count, kMaxCount));
        entry.name = Text(kItemSlot, id);
        m_entries.PushBack(entry);
    }
    // With 8 entries this gives (8 + 5) / 6 = 2 pages, and the loop below adds 4 fillers to reach
    // 12. A full list of 32 needs 6 pages, or 36 plates, more than the capacity; the failed
    // PushBack then ends the loop.
    m_pages = PageCount(int32_t(m_entries.Count()));
    RaceFoodEntry filler;
    filler.name = Text(kMenuTitleSlot, kFillerText);
    while (int32_t(m_entries.Count()) < m_pages * kPlatesPerPage && m_entries.PushBack(filler)) {
    }
}

void CRacePigSelect::OnRemove()
{
    // A second call must not disable the pad layer or close the layout again.
    if (m_removed)
        return;
    m_removed = true;
    Close();
}

void CRacePigSelect::Close()
{
    menupad::DisableLayer(menupad::kWindowLayer);
    // Has to come before the layout closes, since the test looks up the layout and its
    // "player_tex".
    if (Find() != nullptr && Item("player_tex") != nullptr && m_portrait.GetRequest() >= 0)
        m_portrait.Release();
    // The qualifier is needed: a plain Close() would name this method and recurse without end.
    raceporv::Close();
}

const RaceFoodEntry* CRacePigSelect::CursorEntry() const
{
    // Points into m_entries, so the result must not be kept across a BuildList.
    return m_cursor >= 0 && m_cursor < int32_t(m_entries.Count()) ? &m_entries[uint32_t(m_cursor)] : nullptr;
}

// Positions past a list cut at its capacity count as fillers.
bool CRacePigSelect::OnFiller() const
{
    const RaceFoodEntry* entry = CursorEntry();
    return entry == nullptr || entry->food < 0;
}

void CRacePigSelect::Open(float)
{
    if (raceporv::Open() != nullptr) {
        // An index of -1, outside a session or when this console is no member, gives the plain
        // title 11000; index 2 gives 11000 + 1 + 2 = 11003.
        const int32_t self = IsMultiplayerActive() ? SelfSessionIndex() : -1;
        SetMessage(Item("title_txt"), kRaceCommonSlot, self >= 0 ? kTitle + 1 + self : kTitle);
        SetMessage(SubItem("key_Help_window", "Help_txt"), kRaceCommonSlot, kHelp);
        SetMessage(SubItem("key_Help_window", "key_txt"), kRaceCommonSlot, kKeys);
        if (CLayoutDialog* menu = Menu()) {
            SetPageNumbers(m_page, m_pages);
            WritePlates();
            for (int32_t i = 0; i < kPlatesPerPage; ++i)
                LayoutShow(PlateItem(i, "paper_red"), false);
            if (m_pages < 2)
                for (const char* name : kPageItems)
                    LayoutShow(DialogFindItem(menu, name), false);
        }
        // Stays hidden until Common sees the portrait's texture go in.
        LayoutShow(Item("player_tex"), false);
    }
    MoveCursor(0);
    if (Find() != nullptr) {
        if (Item("player_tex") != nullptr) {
            // The slot must be set before the first Poll, which puts the loaded texture there.
            m_portrait.SetSlot(PortraitSlot());
            m_portrait.Request(UiValueGet(kRacerValue));
        }
    }
    // Read once; Common, Select and Confirm go by this copy from here on.
    m_multiplayer = IsMultiplayerActive() ? 1 : 0;
    if (m_multiplayer == 0)
        LayoutShow(Item("time_plate"), false);
    NextStep();
}

void CRacePigSelect::WritePlates()
{
    const int32_t first = m_page * kPlatesPerPage;
    for (int32_t i = 0; i < kPlatesPerPage; ++i) {
        const int32_t index = first + i;
        // Reached on the last page of a list cut at 32: page 5 starts at index 30, so plates 0 and
        // 1 have entries and plates 2 to 5 are written as fillers.
        if (index >= int32_t(m_entries.Count())) {
            SetText(PlateItem(i, "name"), Text(kMenuTitleSlot, kFillerText));
            SetText(PlateItem(i, "num"), "");
            continue;
        }
        const RaceFoodEntry& entry = m_entries[uint32_t(index)];
        SetText(PlateItem(i, "name"), entry.name.Data());
        if (entry.count != 0)
            SetNumber(PlateItem(i, "num"), "\x81\x7e%d", entry.count);
        else
            SetText(PlateItem(i, "num"), "");
    }
}

void CRacePigSelect::MoveCursor(int32_t index)
{
    // An index off the page wraps within it, so moving the cursor does not turn the page.
    m_cursor = KeepOnPage(m_page, index);
    MarkPlate(m_cursor - m_page * kPlatesPerPage);
    CLayoutControl* text = SubItem("porv_menu_R", "txr");
    const RaceFoodEntry* entry = CursorEntry();
    // This test comes first because it also covers a null entry; the branches after it may then
    // dereference it.
    if (OnFiller())
        SetText(text, "");
    else if (entry->food == 0)
        SetMessage(text, kRaceCommonSlot, kNoFoodText);
    else
        SetMessage(text, kItemSlot, entry->textId);
}

void CRacePigSelect::ChangePage(int32_t page)
{
    // Taken before wrapping, so that going on from the last page to the first still animates the
    // right arrow.
    const bool forward = page >= m_page;
    const int32_t wrapped = WrapPage(page, m_pages);
    // The plate is worked out with the old page, and m_page must change before MoveCursor, which
    // reads it. Cursor 8 on page 1 is plate 2; turning to page 0 puts the cursor at 2.
    const int32_t plate = m_cursor - m_page * kPlatesPerPage;
    m_page = wrapped;
    MoveCursor(wrapped * kPlatesPerPage + plate);
    SetPageNumbers(m_page, m_pages);
    WritePlates();
    AnimateArrow(forward);
}

void CRacePigSelect::Common()
{
    // Poll answers true in one frame per request, so the portrait is shown once, when its texture
    // goes in.
    if (m_portrait.Poll())
        LayoutShow(Item("player_tex"), true);
    if (m_multiplayer != 0)
        TickSelectionTime();
}

void CRacePigSelect::CloseWindow() { InfoWindowClose(m_confirm); }

void CRacePigSelect::Select(float)
{
    Common();
    // After backing out, neither the keys nor the selection time are handled here.
    if (UiValueGet(kAnswerValue) == -2)
        return;
    if (m_multiplayer != 0 && IsRaceSelectionTimeOver()) {
        // The automatic choice waits until the message layer is clear and is made only while the
        // answer is still -1, so a food already chosen is not overwritten. A filler under the
        // cursor counts as no food, 0.
        if (!menupad::IsLayerSet(menupad::kMessageLayer) && UiValueGet(kAnswerValue) == -1) {
            PlayMenuSeDecide();
            UiValueSet(kAnswerValue, OnFiller() ? 0 : CursorEntry()->food);
        }
    } else {
        const uint32_t repeat = menupad::GetRepeat(menupad::kWindowLayer);
        const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
        const raceporv::PadMove move = raceporv::ReadPadMove(repeat, m_pages);
        // A cursor or page key takes the frame: decide and cancel are looked at only when no move
        // was read.
        if (move.taken) {
            if (move.cursor != 0)
                MoveCursor(m_cursor + move.cursor);
            else if (move.page != 0)
                ChangePage(m_page + move.page);
        } else if (menupad::Has(pressed, menupad::kDecide) && NetIsMultiplayerGuest()) {
            if (OnFiller()) {
                PlayMenuSe7();
            } else {
                InfoWindowOpen(m_confirm, Text(kDialogSlot, kQuestion), Text(kDialogSlot, kYes), Text(kDialogSlot, kNo),
                               1);
                // 2 is the index of Confirm in kSteps. The return skips the flag test below, which
                // Confirm makes for itself.
                m_step = 2;
                PlayMenuSeDecide();
                return;
            }
        } else if (menupad::Has(pressed, menupad::kDecide)) {
            if (OnFiller()) {
                PlayMenuSe7();
            } else {
                PlayMenuSeDecide();
                UiValueSet(kAnswerValue, CursorEntry()->food);
            }
        } else if (menupad::Has(pressed, menupad::kCancel)) {
            PlayMenuSeCancel();
            UiValueSet(kAnswerValue, -2);
        }
    }
    if (UiFlagGet(kFlag) == 0) {
        CloseWindow();
        m_step = -1;
    }
}

void CRacePigSelect::Confirm(float)
{
    Common();
    // If the window's layout has gone, the list (step 1) takes over again without an answer.
    if (g_menuManager == nullptr || g_menuManager->FindLayout(CInfoWindow::kLayoutName) == nullptr) {
        CloseWindow();
        m_step = 1;
        return;
    }
    const int32_t r = InfoWindowUpdate(m_confirm);
    const bool timeOver = m_multiplayer != 0 && IsRaceSelectionTimeOver();
    // Once the time is over the window's result no longer counts: the food is taken as if
    // confirmed, under the same conditions as in Select, and a "no" is ignored.
    const bool take = timeOver ? !menupad::IsLayerSet(menupad::kMessageLayer) && UiValueGet(kAnswerValue) == -1
                               : r == CInfoWindow::kFirstChoice;
    if (take) {
        // Guards the dereference of CursorEntry, which may be null on a filler position.
        if (!OnFiller()) {
            PlayMenuSeDecide();
            UiValueSet(kAnswerValue, CursorEntry()->food);
        }
        CloseWindow();
        m_step = 1;
    } else if (!timeOver && r == CInfoWindow::kSecondChoice) {
        PlayMenuSeCancel();
        CloseWindow();
        m_step = 1;
    }
    if (UiFlagGet(kFlag) == 0) {
        CloseWindow();
        m_step = -1;
    }
}
