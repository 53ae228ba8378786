/*
 * Shows the album as a sorted, paged list and acts on the card under the cursor. m_list holds
 * album indices with the used cards first and -1 behind them; page and row together select an
 * entry, and AlbumCard turns it into a card or null. Rebuild collects the list, sorts it and draws
 * it, so it has to run whenever the album's contents change, while paging and sorting only need a
 * new Fill. A question stores its action, blocks the list until answered and then applies the
 * action to the card still under the cursor.
 */
#include "screens/village/PamphletAlbumPage.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/records/VillageCard.h"
#include "gamedata/records/VillageCardAlbum.h"
#include "gamedata/records/VillageCardSet5.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/MessageTags.h"
#include "save/DayNumber.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kLayoutName = "Layout_Pamphlet";
constexpr int32_t kDialogSlot = 5;
constexpr int32_t kMenuSlot = 0;
constexpr int32_t kPlayPrimary = 0x8005;
constexpr uint32_t kSquare = 0x80, kTriangle = 0x40;
constexpr uint32_t kTabColour = 0xff0028ffu;
constexpr const char* kTabs[4] = {"no", "my_kemis", "friend", "friend1"};
constexpr const char* kIcons[6] = {"icon_yashi",         "icon_yashi_color_1", "icon_yashi_color_2",
                                   "icon_yashi_color_3", "icon_yashi_color_4", "icon_yashi_color_5"};

CVillageCardAlbum* Album()
{
    CGameData* data = GetGameData();
    return data != nullptr ? &data->GetVillageCardAlbum() : nullptr;
}

CVillageCardSet5* DisplaySet()
{
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return village != nullptr ? &village->GetCardSet() : nullptr;
}

// The common gate for reading cards: a negative index, a missing album and an unused card all give
// null. Callers can therefore pass the -1 entries of m_list without checking them first.
const CVillageCard* AlbumCard(int32_t index)
{
    CVillageCardAlbum* album = Album();
    const CVillageCard* card = album != nullptr && index >= 0 ? album->CardAtForMenu(index) : nullptr;
    return card != nullptr && card->IsUsed() ? card : nullptr;
}

// Cards are matched by owner, not by address or album index, so an album card counts as displayed
// when one of the five spots has a used card of the same owner.
bool OnDisplay(const CVillageCard& card)
{
    const CVillageCardSet5* set = DisplaySet();
    if (set == nullptr)
        return false;
    for (int32_t i = 0; i < 5; ++i)
        if (const CVillageCard* shown = set->CardAt(i);
            shown != nullptr && shown->IsUsed() && CVillageCard::IsSameOwner(*shown, card))
            return true;
    return false;
}

// Rows count from 0 and the layout's plates from 1, so row 0 is "Pamphlet_plate_1".
CLayoutDialog* Plate(CLayoutDialog* layout, int32_t row)
{
    char name[32];
    std::snprintf(name, sizeof(name), "Pamphlet_plate_%d", row + 1);
    return DialogFindSubDialog(layout, name);
}

void SetNumberText(CLayoutControl* control, int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    LayoutSetText(control, text);
}

// Whether a goes before b in the list; -1 entries go last.
bool Before(int32_t a, int32_t b, int32_t mode, bool reversed)
{
    const CVillageCard* ca = AlbumCard(a);
    const CVillageCard* cb = AlbumCard(b);
    // Two empty entries compare as equal (false both ways), as std::sort needs from its
    // comparison. Because this comes before any reversal, empty entries stay last in both
    // directions.
    if (ca == nullptr || cb == nullptr)
        return ca != nullptr && cb == nullptr;
    int32_t order = 0;  // < 0: a first without reversal
    switch (mode) {
    case 1: {
        char na[CVillageCard::kNameSize], nb[CVillageCard::kNameSize];
        ca->CopyPlayerName(na);
        cb->CopyPlayerName(nb);
        // A plain byte comparison, so upper and lower case sort apart and no language rules apply.
        const int c = std::strcmp(na, nb);
        order = c < 0 ? -1 : c > 0 ? 1 : 0;
        break;
    }
    case 2:
        // The higher count goes first; the last comparison yields 1 or 0 and so covers both "b
        // first" and a tie.
        order = ca->GetExchangeCount() > cb->GetExchangeCount() ? -1 : ca->GetExchangeCount() < cb->GetExchangeCount();
        break;
    case 3:
        // The larger day number, meaning the later day, goes first.
        order = ca->GetLastExchangeDay() > cb->GetLastExchangeDay()   ? -1
                : ca->GetLastExchangeDay() < cb->GetLastExchangeDay() ? 1
                                                                      : 0;
        break;
    default:
        order = a < b ? -1 : a > b ? 1 : 0;
        break;
    }
    // Only a real difference is reversed. Ties fall back to the album index in both directions:
    // cards 3 and 7 with equal counts stay 3, 7 even when reversed.
    if (order != 0)
        return reversed ? order > 0 : order < 0;
    return a < b;
}

}  // namespace

// Sorts indices only and leaves the album untouched. A mode outside 1 to 3 gives album order.
void CPamphletAlbumPage::SortList(int32_t (&list)[kCards], int32_t mode, bool reversed)
{
    std::sort(list, list + kCards, [&](int32_t a, int32_t b) { return Before(a, b, mode, reversed); });
}

// With a spot given, the first Rebuild produces the sorted list that SpotPosition searches, and
// the second opens on the card found. Position 13 becomes page 2, row 3. When the spot is empty or
// its card is not in the album, the cursor stays at the top.
CPamphletAlbumPage::CPamphletAlbumPage(CMenuPageFlow* flow) : CMenuPage(flow)
{
    m_spot = UiValueGet(kSpotValue);
    Rebuild();
    if (m_spot >= 0) {
        const int32_t position = SpotPosition();
        if (position >= 0) {
            m_savedListPage = position / kRows;
            m_savedRow = position % kRows;
            Rebuild();
        }
        PlayMenuSe1();
    }
}

CPamphletAlbumPage::~CPamphletAlbumPage()
{
    InfoWindowClose(m_window);
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
}

// Gives an album index, not a list position, or -1 on an empty row. Page 2 and row 3 read list
// entry 13.
int32_t CPamphletAlbumPage::CursorCard() const
{
    const int32_t i = m_listPage * kRows + m_row;
    return i >= 0 && i < kCards && AlbumCard(m_list[i]) != nullptr ? m_list[i] : -1;
}

// Position of the spot's card among the used cards of the sorted list, or -1. If several cards
// have the same owner, the last one wins. It needs m_spot to be 0 or more, which the constructor
// checks.
int32_t CPamphletAlbumPage::SpotPosition() const
{
    const CVillageCardSet5* set = DisplaySet();
    const CVillageCard* shown = set != nullptr ? set->CardAt(m_spot) : nullptr;
    if (shown == nullptr || !shown->IsUsed())
        return -1;
    int32_t position = -1;
    int32_t counted = 0;
    for (int32_t i = 0; i < kCards; ++i) {
        const CVillageCard* card = AlbumCard(m_list[i]);
        if (card == nullptr)
            continue;
        if (CVillageCard::IsSameOwner(*card, *shown))
            position = counted;
        ++counted;
    }
    return position;
}

// Restarts the page from the album's present contents. The cursor comes from the saved page and
// row, so a caller that wants to keep its place must store them first.
void CPamphletAlbumPage::Rebuild()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout("Layout_Pamphlet_set", 1, true);
    m_lastRow = kRows - 1;
    m_listPage = m_savedListPage;
    m_row = m_savedRow;
    m_lastListPage = 0;
    m_questionOpen = 0;
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("Village");
        g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
        m_layout = g_menuManager->FindLayout(kLayoutName);
    }
    for (int32_t row = 0; row < kRows; ++row) {
        CLayoutDialog* plate = Plate(m_layout, row);
        // The markers are kept for Highlight and belong to the layout, so they are looked up again
        // after each opening.
        m_markers[row] = DialogFindItem(plate, "paper_red");
        for (const char* icon : kIcons)
            LayoutShow(DialogFindItem(plate, icon), false);
    }
    const int32_t keys = m_spot < 0 ? 4400 : 4401;
    KeyHelpSetHelpText(m_layout, keys);
    KeyHelpSetKeyText(m_layout, keys);
    ColourTabs();
    int32_t used = 0;
    // Packs the used cards to the front, which closes the gap a deleted card leaves.
    for (int32_t j = 0; j < kCards; ++j)
        if (AlbumCard(j) != nullptr)
            m_list[used++] = j;
    for (int32_t j = used; j < kCards; ++j)
        m_list[j] = -1;
    // Rounds up to whole pages and keeps at least one: 11 cards give 3 pages and last index 2, an
    // empty album gives last index 0.
    m_lastListPage = std::max((used + kRows - 1) / kRows, 1) - 1;
    // Deleting the only card on the last page removes that page: from 11 cards to 10, page 2 falls
    // back to 1. The row is kept and may now be an empty one, which CursorCard reports as -1.
    if (m_listPage > m_lastListPage)
        m_listPage = m_lastListPage;
    Highlight();
    // Sort must come before Fill, which draws m_list in the order it finds it.
    Sort();
    Fill();
}

// The tab's position in kTabs is also its sort mode, so the two orders have to stay in step.
void CPamphletAlbumPage::ColourTabs()
{
    CLayoutDialog* menu = DialogFindSubDialog(m_layout, "Pamplet_menu");
    for (int32_t i = 0; i < 4; ++i) {
        CLayoutControl* tab = DialogFindItem(menu, kTabs[i]);
        if (i == m_sortMode)
            LayoutSetColor(tab, &kTabColour);
        else
            LayoutSetTextColor(tab, 1);
    }
}

// Draws the current page in two passes that share slot: cards first, then placeholders for the
// rows left over. Stopping at the first null card is correct only because empty entries are sorted
// last.
void CPamphletAlbumPage::Fill()
{
    int32_t slot = 0;
    for (int32_t i = m_listPage * kRows; i < kCards && slot < kRows; ++i, ++slot) {
        const CVillageCard* card = AlbumCard(m_list[i]);
        if (card == nullptr)
            break;
        CLayoutDialog* plate = Plate(m_layout, slot);
        // The number is the card's place in the album, so it stays the same under every sort
        // order; album index 41 shows as 42.
        SetNumberText(DialogFindItem(plate, "No"), m_list[i] + 1);
        char name[CVillageCard::kNameSize];
        card->CopyPlayerName(name);
        LayoutSetText(DialogFindItem(plate, "name"), name);
        const int32_t count = std::min(card->GetExchangeCount(), kCountShownMax);
        SetNumberText(DialogFindItem(plate, "Friend_num"), count);
        const CDayNumber day(card->GetLastExchangeDay());
        if (plate != nullptr)
            plate->SetTextF("day", "%02d/%2d/%2d", day.GetYear(), day.GetMonth(), day.GetDayOfMonth());
        if (CLayoutControl* bar = DialogFindItem(plate, "Friend_gage")) {
            float rect[4];
            bar->GetRect(rect);
            // The full extent is measured as kGaugeWidth from the bar's left edge instead of using
            // its current right edge. A count of 333 fills 333 / 999, a third of it, and counts
            // above 999 were already capped.
            const float full[4] = {rect[0], rect[1], rect[0] + kGaugeWidth, rect[3]};
            LayoutSetGauge(bar, full, static_cast<float>(std::max(count, 0)) / kCountShownMax);
        }
        const bool shown = OnDisplay(*card);
        // Only the first icon can appear, for a card on display; the five colour variants are
        // hidden on each fill.
        for (int32_t k = 0; k < 6; ++k)
            LayoutShow(DialogFindItem(plate, kIcons[k]), k == 0 && shown);
    }
    for (; slot < kRows; ++slot) {
        CLayoutDialog* plate = Plate(m_layout, slot);
        LayoutSetText(DialogFindItem(plate, "No"), GetCommonText5110());
        LayoutSetText(DialogFindItem(plate, "Friend_num"), GetCommonText5110());
        LayoutSetText(DialogFindItem(plate, "name"), GetCommonText5111());
        LayoutSetText(DialogFindItem(plate, "day"), GetCommonText5111());
        if (CLayoutControl* bar = DialogFindItem(plate, "Friend_gage")) {
            float rect[4];
            bar->GetRect(rect);
            LayoutSetGauge(bar, rect, 0.0f);
        }
        for (const char* icon : kIcons)
            LayoutShow(DialogFindItem(plate, icon), false);
    }
    CLayoutDialog* menu = DialogFindSubDialog(m_layout, "Pamplet_menu");
    SetNumberText(DialogFindItem(menu, "num_1"), m_listPage + 1);
    SetNumberText(DialogFindItem(menu, "num_2"), m_lastListPage + 1);
    const bool paged = m_lastListPage > 0;
    for (const char* item : {"Aroow_L", "Aroow_R", "L_key", "R_key"})
        LayoutShow(DialogFindItem(menu, item), paged);
}

// Depends on the row alone, not on the card in it, so page turns and sorting can leave the
// highlight as it is.
void CPamphletAlbumPage::Highlight()
{
    for (int32_t row = 0; row < kRows; ++row) {
        CLayoutDialog* plate = Plate(m_layout, row);
        LayoutShow(m_markers[row], row == m_row);
        for (const char* item : {"No", "name", "day"})
            LayoutSetTextColor(DialogFindItem(plate, item), row == m_row ? 1 : 0);
    }
}

// The action is only remembered here; ApplyAction reads it once the first choice is taken. Update
// skips the list while m_questionOpen is set, so the cursor still points to the card that was
// asked about.
void CPamphletAlbumPage::Ask(int32_t textId, int32_t action)
{
    CString256 text;
    ExpandMessageTags(text, MenuMessage(kDialogSlot, textId), -1);
    const char* yes = MenuMessage(kDialogSlot, 100);
    const char* no = MenuMessage(kDialogSlot, 101);
    InfoWindowOpen(m_window, text.c_str(), yes != nullptr ? yes : "", no != nullptr ? no : "", 1);
    m_pendingAction = action;
    m_questionOpen = 1;
}

// An empty row gives only a sound. Otherwise the place in the list is stored before Select, so a
// later Rebuild can return to it.
void CPamphletAlbumPage::Choose()
{
    const int32_t card = CursorCard();
    if (card < 0) {
        PlayMenuSe7();
        return;
    }
    m_chosenCard = card;
    m_savedRow = m_row;
    m_savedListPage = m_listPage;
    Select(0);
}

void CPamphletAlbumPage::DisplayQuestion()
{
    const int32_t index = CursorCard();
    if (index < 0) {
        PlayMenuSe7();
        return;
    }
    const CVillageCardSet5* set = DisplaySet();
    const CVillageCard* shown = set != nullptr ? set->CardAt(m_spot) : nullptr;
    const CVillageCard* card = AlbumCard(index);
    // The question depends on the spot itself: the same owner's card there means taking it down,
    // while an empty spot or another owner's card means putting this one up.
    if (shown != nullptr && shown->IsUsed() && CVillageCard::IsSameOwner(*shown, *card))
        Ask(8022, kTakeDown);
    else
        Ask(8021, kPutUp);
    PlayMenuSeDecide();
}

// Finds the card again from the cursor, which has not moved since the question; an empty row gives
// index -1, a null card and no action.
void CPamphletAlbumPage::ApplyAction()
{
    const int32_t index = CursorCard();
    const CVillageCard* card = AlbumCard(index);
    CVillageCardSet5* set = DisplaySet();
    if (card == nullptr)
        return;
    switch (m_pendingAction) {
    case kDelete:
        // The display set goes first because it is handed the album's own entry, which the album
        // removes right after. The list is rebuilt last, since its indices no longer match the
        // album.
        if (set != nullptr)
            set->Remove(*card);
        if (CVillageCardAlbum* album = Album())
            album->Remove(card);
        m_savedRow = m_row;
        m_savedListPage = m_listPage;
        Rebuild();
        break;
    case kPutUp:
        // The last argument tells the two requests apart: 1 puts the card up on the spot, 0 takes
        // it down.
        if (set != nullptr)
            set->PostCardRequest(card, m_spot, 1);
        Fill();
        Back();
        break;
    case kTakeDown:
        if (set != nullptr)
            set->PostCardRequest(card, m_spot, 0);
        Back();
        break;
    default:
        break;
    }
}

void CPamphletAlbumPage::UpdateQuestion()
{
    switch (InfoWindowUpdate(m_window)) {
    case CInfoWindow::kCancelled:
    case CInfoWindow::kSecondChoice:
        InfoWindowClose(m_window);
        PlayMenuSeCancel();
        m_questionOpen = 0;
        break;
    case CInfoWindow::kFirstChoice:
        InfoWindowClose(m_window);
        PlayMenuSeDecide();
        // Cleared before the action runs, because ApplyAction may rebuild the page or leave it.
        m_questionOpen = 0;
        ApplyAction();
        break;
    default:
        break;
    }
}

// Movement and paging come first and the buttons after them, so a press in the same call acts on
// the new position. A page that is not current ignores input, and an open question receives it
// alone.
void CPamphletAlbumPage::Update(float)
{
    if (!IsCurrent())
        return;
    if (m_questionOpen != 0) {
        UpdateQuestion();
        return;
    }
    const uint32_t repeat = menupad::GetRepeat();
    if ((repeat & (menupad::kUp | menupad::kDown)) != 0) {
        // Up wins if both directions are set. The row wraps within the five plates, so empty rows
        // can be reached as well.
        m_row += (repeat & menupad::kUp) != 0 ? -1 : 1;
        if (m_row < 0)
            m_row = m_lastRow;
        else if (m_row > m_lastRow)
            m_row = 0;
        PlayMenuSeCursor();
        Highlight();
    }
    if ((repeat & (menupad::kR | menupad::kL)) != 0) {
        CLayoutDialog* menu = DialogFindSubDialog(m_layout, "Pamplet_menu");
        if ((repeat & menupad::kR) != 0) {
            if (CLayoutDialog* arrow = DialogFindSubDialog(menu, "Aroow_R"))
                arrow->DispatchCommand(kPlayPrimary, -1, 1);
            ++m_listPage;
        } else {
            if (CLayoutDialog* arrow = DialogFindSubDialog(menu, "Aroow_L"))
                arrow->DispatchCommand(kPlayPrimary, -1, 2);
            --m_listPage;
        }
        // Wraps at both ends. With a single page, R goes from 0 to 1 and straight back to 0, and
        // the cursor sound is left out.
        if (m_listPage < 0)
            m_listPage = m_lastListPage;
        else if (m_listPage > m_lastListPage)
            m_listPage = 0;
        if (m_lastListPage > 0)
            PlayMenuSeCursor();
        Fill();
    }
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    // One chain, so a single call handles one action, with decide before cancel, square, triangle
    // and the sort change.
    if ((pressed & menupad::kDecide) != 0) {
        // The spot mode swaps the buttons: decide opens the question there and square chooses the
        // card, while in browse mode decide chooses and square asks about deleting.
        if (m_spot < 0)
            Choose();
        else
            DisplayQuestion();
    } else if ((pressed & menupad::kCancel) != 0) {
        Back();
    } else if ((pressed & kSquare) != 0) {
        if (m_spot >= 0)
            Choose();
        else if (CursorCard() >= 0)
            Ask(8010, kDelete);
        else
            PlayMenuSe7();
    } else if ((pressed & kTriangle) != 0) {
        // Page and row stay where they are, so after the sort the cursor may be on a different
        // card.
        m_reversed = 1 - m_reversed;
        Sort();
        Fill();
        PlayMenuSeCursor();
    } else if ((repeat & (menupad::kLeft | menupad::kRight)) != 0) {
        // Adding 3 modulo 4 is one step back without going negative: left from mode 0 gives 3, and
        // right from 3 gives 0. A new mode starts in its normal direction.
        m_sortMode = (m_sortMode + ((repeat & menupad::kLeft) != 0 ? 3 : 1)) % 4;
        m_reversed = 0;
        Sort();
        Fill();
        PlayMenuSeCursor();
        ColourTabs();
    }
}
