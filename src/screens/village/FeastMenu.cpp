/*
 * Runs the evening feast screen as a step sequence, in which the step functions pick the next step
 * by writing m_step. Opening gathers the parties into m_entries and the guest names into m_names,
 * then fills the layout; the main step moves the cursor and redraws what depends on it. Deciding
 * on a party leads to a yes/no question or to a too-early notice, and both end in the closing step
 * unless the question is declined. The booking state is asked for again at the decision and at the
 * answer, because the stored entries only reflect the moment of opening.
 */
#include "screens/village/FeastMenu.h"

#include "screens/village/FeastSteps.h"

#include "gamedata/GameData.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/EveningPartyList.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"
#include "village/EveningBooking.h"

#include <cstdio>

namespace {

constexpr int32_t kTitleSlot = 0, kDialogSlot = 5;
constexpr int32_t kHelp = 4110, kTitle = 8211, kSecretGuests = 8215;
constexpr int32_t kQuestion = 6009, kTooEarly = 6033, kYes = 100, kNo = 101;
constexpr int32_t kFeastValue = 32;
// These results of CanBook are compared by size in Build, so their order matters as much as their
// values.
constexpr int32_t kCannotAfford = -98, kTooEarlyState = -97, kBookable = -96;

CLayoutDialog* Panel(const char* name) { return LayoutFindSubDialog(CFeastMenu::kLayoutName, name); }

}  // namespace

// The functions stand in the order of the Step enum, whose values the steps write to m_step; a new
// step must be added to both at the same place.
const CFeastMenu::StepFn CFeastMenu::kSteps[5] = {&CFeastMenu::StepOpen, &CFeastMenu::StepMain,
                                                  &CFeastMenu::StepConfirm, &CFeastMenu::StepMessage,
                                                  &CFeastMenu::StepClose};
const CFeastMenu::DrawFn CFeastMenu::kDraws[1] = {nullptr};

CFeastMenu::CFeastMenu() : CStepSequence(kPriority, kSteps, kDraws) {}

// Does the same cleanup as StepClose, so the layout and the UI flag are given up even if the
// sequence never reached its closing step.
void CFeastMenu::OnRemove() { Close(); }

// Goes back to the booking rules through the entry's party index, so the result is current, while
// entry.selectable keeps what Build saw.
int32_t CFeastMenu::StateOf(const Entry& entry) const
{
    return CEveningPartyBooking::CanBook(CEveningPartyBooking::PartyAt(entry.index));
}

void CFeastMenu::Build()
{
    m_count = 0;
    const int32_t rows = CEveningPartyBooking::PartyCount();
    for (int32_t i = 0; i < rows && m_count < kMaxEntries; ++i) {
        const CVillageOfferRow party = CEveningPartyBooking::PartyAt(i);
        const int32_t state = CEveningPartyBooking::CanBook(party);
        // With states -99, -98, -97 and -96, the first party is skipped, the second is listed with
        // selectable 0 and the last two with selectable 1. A party without a row is dropped here,
        // before its fields are read below.
        if (state < kCannotAfford || !party.row)
            continue;
        Entry& entry = m_entries[m_count++];
        entry.id = static_cast<int16_t>(party.id);
        const CMessageBank* bank = GetMessageBank();
        entry.name = bank != nullptr ? bank->GetMessage(kTitleSlot, party.row.S16(0)) : nullptr;
        entry.price = party.row.U16(2);
        entry.selectable = state >= kTooEarlyState ? 1 : 0;
        // The party's own index, not its place in m_entries: if party 0 is skipped, party 1
        // becomes entry 0 but keeps index 1, which PartyAt needs later.
        entry.index = i;
    }
    // Has to follow the loop, as the cursor is set up with the final number of entries.
    m_cursor.Init(m_count, kMaxEntries, m_count, false, false);

    const CGameData* data = GetGameData();
    m_nameCount = data != nullptr ? feast::CollectCastNames(data->GetEveningPartyList(), m_names, kMaxNames) : 0;
}

// Refreshes what changes with the cursor: the red paper, the text colours and, at the end, the
// guest panel. The names on the plates are left to FillPlateTexts, which runs once at opening.
void CFeastMenu::FillPlates()
{
    CLayoutDialog* top = Panel("Feast_menu_L_top");
    const int32_t shown = m_cursor.GetItemsOnPage(), pageTop = m_cursor.GetPageTop();
    for (int32_t i = 0; i < kPlates; ++i) {
        char name[32];
        // Plate names count from 1, so i = 0 looks up Feast_plate_01.
        std::snprintf(name, sizeof name, "Feast_plate_%02d", i + 1);
        CLayoutDialog* plate = DialogFindSubDialog(top, name);
        if (plate == nullptr)
            return;
        const bool cursor = i == m_cursor.GetIndexInPage();
        const bool grey = i < shown && pageTop + i < m_count && m_entries[pageTop + i].selectable == 0;
        LayoutShow(plate->FindItem("paper_red"), cursor);
        // The cursor's colour 1 goes before the grey 2, so an unselectable party loses its grey
        // while the cursor is on it; the bottom panel then shows colour 2 instead.
        LayoutSetTextColor(plate->FindItem("txt"), cursor ? 1 : grey ? 2 : 0);
    }
    FillGuests();
}

void CFeastMenu::FillPlateTexts()
{
    CLayoutDialog* top = Panel("Feast_menu_L_top");
    const int32_t shown = m_cursor.GetItemsOnPage(), pageTop = m_cursor.GetPageTop();
    for (int32_t i = 0; i < kPlates; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Feast_plate_%02d", i + 1);
        CLayoutDialog* plate = DialogFindSubDialog(top, name);
        const bool listed = i < shown && pageTop + i < m_count;
        // A plate without an entry gets the common text: with two entries, that is plates 3 and 4.
        LayoutSetText(DialogFindItem(plate, "txt"), listed ? m_entries[pageTop + i].name : GetCommonText5111());
    }
}

void CFeastMenu::FillBottom()
{
    const int32_t index = m_cursor.GetIndex();
    // The range test also covers an empty list, where m_count is 0 and no entry may be read.
    const bool onEntry = m_cursor.IsOnItem() && index >= 0 && index < m_count;
    char price[16];
    std::snprintf(price, sizeof price, "%d", onEntry ? m_entries[index].price : 0);
    const int32_t colour = index >= 0 && index < m_count && m_entries[index].selectable == 0 ? 2 : 1;
    feast::FillPricePanel(Panel("Feast_menu_L_down"), kTitleSlot, kTitle, onEntry ? price : GetCommonText5110(),
                          colour);
}

void CFeastMenu::FillGuests()
{
    CLayoutControl* text = DialogFindItem(Panel("Feast_menu_R"), "ItemDetails_txt");
    const int32_t index = m_cursor.GetIndex();
    if (m_cursor.IsOnItem() && index >= 0 && index < m_count) {
        const CVillageOfferRow party = CEveningPartyBooking::PartyAt(m_entries[index].index);
        const CGameData* data = GetGameData();
        // A party with a nonzero byte at 8 shows one fixed message in place of the names while
        // CheckPartyParam36 holds, so the guest panel depends on the cursor.
        if (party.row && party.row.U8(8) != 0 && data != nullptr && data->GetEveningPartyList().CheckPartyParam36()) {
            LayoutSetMessage(text, kTitleSlot, kSecretGuests);
            return;
        }
    }
    CString256 names;
    for (int32_t i = 0; i < m_nameCount; ++i) {
        names.Append(m_names[i]);
        names.Append("\n");
    }
    // An empty panel still replaces the layout's placeholder.
    LayoutSetText(text, names.IsEmpty() ? " " : names.Data());
}

void CFeastMenu::StepOpen(float)
{
    Build();
    // The layout has to be open before the Fill methods run, since they look their panels up in it
    // by name.
    feast::OpenLayout(kLayoutName, kHelp);
    FillPlates();
    FillPlateTexts();
    FillBottom();
    PlayMenuSeDecide();
    m_step = kStepMain;
}

void CFeastMenu::StepMain(float)
{
    CCursorMoveResult moved;
    m_cursor.Update(moved);
    // A cursor move uses up this step: the buttons are not read until a step without movement.
    if (moved.moved) {
        FillPlates();
        FillBottom();
        return;
    }
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if (menupad::Has(pressed, menupad::kDecide)) {
        const int32_t index = m_cursor.GetIndex();
        // An empty list, a cursor off the entries and an unselectable party all end in the same
        // sound, and the main step goes on.
        if (index < 0 || index >= m_count || !m_cursor.IsOnItem() || m_entries[index].selectable == 0) {
            PlayMenuSe7();
            return;
        }
        // Asked anew, so a party that was too early when the list was built can be booked once its
        // state has changed.
        if (StateOf(m_entries[index]) != kTooEarlyState) {
            // The party's id is stored before the question's text is fetched and the window opens.
            UiValueSet(kFeastValue, m_entries[index].id);
            InfoWindowOpen(m_info, feast::Message(kDialogSlot, kQuestion), feast::Message(kDialogSlot, kYes),
                           feast::Message(kDialogSlot, kNo), 1);
            PlayMenuSeDecide();
            m_step = kStepConfirm;
        } else {
            InfoWindowOpenText(m_info, feast::Message(kDialogSlot, kTooEarly));
            PlayMenuSeDecide();
            m_step = kStepMessage;
        }
        return;
    }
    if (menupad::Has(pressed, menupad::kCancel)) {
        PlayMenuSe2();
        m_step = kStepClose;
    }
}

void CFeastMenu::StepConfirm(float)
{
    const int32_t answer = InfoWindowUpdate(m_info);
    // Declining returns to the list with the cursor where it was. An answer matching neither
    // branch changes nothing, and the window is updated again in the next step.
    if (answer == CInfoWindow::kCancelled || answer == CInfoWindow::kSecondChoice) {
        InfoWindowClose(m_info);
        PlayMenuSeCancel();
        m_step = kStepMain;
    } else if (answer == CInfoWindow::kFirstChoice) {
        const int32_t index = m_cursor.GetIndex();
        // Booked only when it still holds at the answer; the screen closes either way.
        if (index >= 0 && index < m_count && StateOf(m_entries[index]) == kBookable)
            CEveningPartyBooking::Book(CEveningPartyBooking::PartyAt(m_entries[index].index));
        InfoWindowClose(m_info);
        PlayMenuSeDecide();
        m_step = kStepClose;
    }
}

void CFeastMenu::StepMessage(float)
{
    // Unlike a declined question, an answered notice closes the whole screen.
    if (feast::NoticeAnswered(m_info))
        m_step = kStepClose;
}

void CFeastMenu::StepClose(float)
{
    Close();
    m_step = kStepClose + 1;
}

void CFeastMenu::Close() { feast::Close(m_info, kLayoutName, kFlag); }
