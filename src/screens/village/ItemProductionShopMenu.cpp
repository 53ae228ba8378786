/*
 * Runs a shop screen that exchanges materials from the player's box for medals. Opening reads the
 * parameter table into a sorted list with the number makeable per row; the player then picks a
 * row, sets a quantity and confirms it in a question window. The stock is checked again at the
 * quantity and at the confirmation, because the list's numbers are worked out once, on opening.
 * With the medals at their limit, a notice takes the place of the whole screen. A successful
 * exchange triggers a village event as the screen closes.
 */
#include "screens/village/ItemProductionShopMenu.h"

#include "field/TalkWorld.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/items/ItemStorage.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/CharacterRow.h"
#include "resource/MessageBank.h"
#include "resource/MessageTags.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowHelpers.h"
#include "village/FacilityShop.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kItemTable = 7;
constexpr int32_t kCountCap = 999;
constexpr int32_t kMostAtOnce = 99;
constexpr int32_t kCatGroup = 13;
constexpr int32_t kGroupList = 10;
constexpr int32_t kListHelp = 3460, kQuantityHelp = 3461;
constexpr int32_t kQuestion = 6059, kFullNotice = 6061;
constexpr uint32_t kDecide = 0x10, kCancel = 0x20;
constexpr const char* kDetailPage = "Kemis_shop_page_2";
// No cat for the row: the placeholder name the page shows.
constexpr const char* kNoCatName = "コミヤン名";

// A negative id gives an empty view, which callers test as false in the same way as a missing row.
CParamRowView ShopRow(int32_t rowId)
{
    return rowId >= 0 ? LookUpParamRow(CItemProductionShopMenu::kTableKey, uint32_t(rowId)) : CParamRowView{};
}

bool HasItemRow(int32_t item)
{
    CParamManager* params = GetParamManager();
    return item >= 0 && params != nullptr && static_cast<bool>(params->GetRowView(kItemTable, uint32_t(item)));
}

// Storage counts are unsigned; the limit keeps a huge count from turning negative in the cast.
// Without game data the answer is 0.
int32_t Owned(int32_t item, uint32_t pools)
{
    CGameData* data = GetGameData();
    if (data == nullptr || item < 0)
        return 0;
    return int32_t(std::min<uint32_t>(ItemStorageCount(data->GetItemStorage(), CItemId(item), pools), 0x7FFFFFFF));
}

// Item ids are 16-bit values from offset 2 and counts are single bytes from offset 12, so slot 2
// has its id at 6 and its count at 14. Five ids fit before the counts begin.
int32_t MaterialItem(const CParamRowView& row, int32_t slot) { return row.S16(2 + 2 * uint32_t(slot)); }
int32_t MaterialCount(const CParamRowView& row, int32_t slot) { return row.U8(12 + uint32_t(slot)); }

CLayoutDialog* Layout() { return g_menuManager != nullptr ? g_menuManager->FindLayout(kProductionLayout) : nullptr; }

void SetKeyHelp(int32_t id)
{
    CLayoutDialog* layout = Layout();
    KeyHelpSetHelpText(layout, id);
    KeyHelpSetKeyText(layout, id);
}

void OpenWindow(CInfoWindow& window, int32_t messageId, bool choices)
{
    CString256 text;
    ExpandMessageTags(text, MenuMessage(5, messageId), -1);
    if (choices)
        InfoWindowOpen(window, text.Data(), MenuMessage(5, 100), MenuMessage(5, 101), 1);
    else
        InfoWindowOpenText(window, text.Data());
}

}  // namespace

// m_step indexes this table, so the order must match the step constants. StepRefusal is last,
// which is why kStepRefusal + 1 serves as the finished state.
const CItemProductionShopMenu::StepFn CItemProductionShopMenu::kSteps[7] = {
    &CItemProductionShopMenu::StepOpen,     &CItemProductionShopMenu::StepList,  &CItemProductionShopMenu::StepQuantity,
    &CItemProductionShopMenu::StepQuestion, &CItemProductionShopMenu::StepClose, &CItemProductionShopMenu::StepNotice,
    &CItemProductionShopMenu::StepRefusal};
const CItemProductionShopMenu::DrawFn CItemProductionShopMenu::kDraws[1] = {&CItemProductionShopMenu::DrawNothing};

CItemProductionShopMenu::CItemProductionShopMenu() : CStepSequence(kPriority, kSteps, kDraws)
{
    const CParamManager* params = GetParamManager();
    m_rowCount = params != nullptr ? params->GetRowCount(kTableKey) : 0;
}

// The medals are counted once, when the screen is added. The limit check, the makeable numbers and
// the text on the page all use this figure.
void CItemProductionShopMenu::OnAdd() { m_medalsHeld = Owned(kMedalItem, kItemPoolSpecial); }

// Closes the window and layout and clears the flag again, so the flag also falls when the screen
// is removed in the middle of a step.
void CItemProductionShopMenu::OnRemove()
{
    InfoWindowClose(m_window);
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kProductionLayout, 1, true);
    UiFlagSet(kFlag, 0);
}

const CItemProductionShopMenu::Entry* CItemProductionShopMenu::GetEntry(int32_t index) const
{
    return index >= 0 && index < m_entryCount ? &m_entries[index] : nullptr;
}

const CItemProductionShopMenu::Entry* CItemProductionShopMenu::CursorEntry() const
{
    return m_cursor.IsOnItem() ? GetEntry(m_cursor.GetIndex()) : nullptr;
}

// The scarcest material decides: with 10 and 5 owned and 3 and 2 needed, the quotients are 3 and
// 2, so 2 can be made.
int32_t CItemProductionShopMenu::MakeableCount(int32_t rowId, int32_t held)
{
    const CParamRowView row = ShopRow(rowId);
    if (!row)
        return 0;
    // A starting value above the later caps. A row with no usable material keeps it and comes out
    // at kMostAtOnce, unless the medal limit is lower.
    int32_t makeable = 9999;
    for (int32_t i = 0; i < kMaterials; ++i) {
        const int32_t count = MaterialCount(row, i);
        const int32_t item = MaterialItem(row, i);
        // Skipping a zero count also protects the division below.
        if (count == 0 || !HasItemRow(item))
            continue;
        makeable = std::min(makeable, std::min(Owned(item, kItemPoolBox), kCountCap) / count);
    }
    makeable = std::min(makeable, kMostAtOnce);
    // Only the space up to the medal limit counts: 3 below it, with materials for 8, gives 3. The
    // max keeps the result from going negative when the limit is already passed.
    if (held + makeable > kMedalLimit)
        makeable = std::max(0, kMedalLimit - held);
    return makeable;
}

// Reads the storage afresh, unlike the makeable number kept in the entry.
bool CItemProductionShopMenu::CanAfford(int32_t rowId, int32_t quantity)
{
    const CParamRowView row = ShopRow(rowId);
    if (!row)
        return false;
    for (int32_t i = 0; i < kMaterials; ++i) {
        const int32_t count = MaterialCount(row, i);
        const int32_t item = MaterialItem(row, i);
        if (count == 0 || !HasItemRow(item))
            continue;
        // Stock counts up to 999 here, as in MakeableCount, so 99 pieces at 11 each need 1089 and
        // are refused whatever the stock. The product is taken in 64 bits so that it cannot
        // overflow.
        if (std::min(Owned(item, kItemPoolBox), kCountCap) < int64_t{quantity} * count)
            return false;
    }
    return true;
}

void CItemProductionShopMenu::BuildList()
{
    m_entryCount = 0;
    for (int32_t id = 0; id < m_rowCount && m_entryCount < kCapacity; ++id) {
        const CParamRowView row = ShopRow(id);
        // Missing rows are skipped and the list is sorted later, so a list index is not a row id;
        // each entry carries its own.
        if (!row)
            continue;
        Entry& entry = m_entries[m_entryCount++];
        entry.rowId = id;
        entry.name = MenuMessage(0, row.S16(0));
        entry.sortKey = row.U8(17);
    }
    for (int32_t i = 0; i < m_entryCount; ++i)
        m_entries[i].makeable = MakeableCount(m_entries[i].rowId, m_medalsHeld);
    // std::sort does not keep the order of equal keys, so rows sharing a key may come out in
    // either order.
    std::sort(m_entries, m_entries + m_entryCount,
              [](const Entry& a, const Entry& b) { return a.sortKey < b.sortKey; });
    // The cursor is set up last, from the final number of entries. CursorEntry depends on it.
    m_cursor.Init(m_entryCount, kProductionRows, m_entryCount, false, false);
}

// Fills the visible page and hides the quantity box, which is how cancelling a quantity removes
// the box from the screen.
void CItemProductionShopMenu::FillRows()
{
    const int32_t onPage = m_cursor.GetItemsOnPage();
    for (int32_t i = 0; i < kProductionRows; ++i) {
        // Rows past the end of the last page get a null name and count as unavailable.
        const Entry* entry = i < onPage ? GetEntry(m_cursor.GetPageTop() + i) : nullptr;
        m_rows.name[i] = entry != nullptr ? entry->name : nullptr;
        m_rows.available[i] = entry != nullptr && entry->makeable > 0 ? 1 : 0;
        LayoutShow(DialogFindItem(ProductionFindRow(i), "num"), false);
    }
    ProductionColourList(m_cursor, m_rows);
    ProductionFillList(m_cursor, m_rows);
    LayoutShow(DialogFindItem(Layout(), "Item_Number"), false);
}

// Shows the cat's name and the materials for the entry under the cursor, with the needed amounts
// multiplied by the quantity.
void CItemProductionShopMenu::FillDetails(int32_t quantity)
{
    CLayoutDialog* layout = Layout();
    LayoutShow(DialogFindItem(layout, kDetailPage), true);
    LayoutShow(DialogFindItem(layout, "Kemis_Detail_page3_c"), false);
    ProductionDetails details;
    const Entry* entry = CursorEntry();
    if (entry == nullptr) {
        details.title = GetCommonText5111();
        ProductionFillDetails(m_cursor, details, kDetailPage);
        return;
    }
    const CParamRowView row = ShopRow(entry->rowId);
    CCatRecord* group[kGroupList] = {};
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    const uint32_t cats =
        village != nullptr ? village->GetRoster().ListGroupAscending(kCatGroup, group, kGroupList) : 0;
    // Cleared first, so a row without a cat does not show the name found for the previous one.
    m_catName = nullptr;
    // The byte that sorts the list also picks the cat from the village's group. Without a row the
    // index is kGroupList, which lies past the array.
    const uint32_t index = row ? row.U8(17) : kGroupList;
    if (index < cats && group[index] != nullptr)
        m_catName = CCharacterRow(uint32_t(group[index]->GetId())).GetName();
    details.title = m_catName != nullptr ? m_catName : kNoCatName;
    for (int32_t i = 0; i < kMaterials && row; ++i) {
        const int32_t count = MaterialCount(row, i);
        if (count == 0)
            continue;
        const int32_t item = MaterialItem(row, i);
        // A material without its row leaves the page as it is.
        if (!HasItemRow(item))
            return;
        // Lines are numbered separately from slots, so an unused slot leaves no gap on the page.
        const int32_t line = details.materialCount++;
        details.materialName[line] = ItemGetNameText(item);
        details.owned[line] = std::min(Owned(item, kItemPoolBox), kCountCap);
        // At 3 per piece, a quantity of 4 shows 12 needed.
        details.needed[line] = quantity * count;
    }
    ProductionFillDetails(m_cursor, details, kDetailPage);
}

void CItemProductionShopMenu::DrawQuantityBox()
{
    CLayoutControl* box = DialogFindItem(Layout(), "Item_Number");
    if (box == nullptr)
        return;
    char text[16];
    std::snprintf(text, sizeof(text), "%d", m_spinner.GetValue());
    LayoutSetText(DialogFindItem(DialogFindSubDialog(Layout(), "Item_Number"), "number"), text);
    float rect[4];
    box->GetRect(rect);
    const float height = rect[3] - rect[1];
    // Places the box by the cursor's row: the first row gives 61 and the third 109. The bottom
    // edge moves along, so the height stays the same.
    rect[1] = static_cast<float>(37 + 24 * (m_cursor.GetIndexInPage() + 1));
    rect[3] = rect[1] + height;
    box->SetRect(rect);
    LayoutShow(box, true);
}

void CItemProductionShopMenu::PlayQuantityArrow(bool decrease)
{
    if (CLayoutDialog* arrow =
            DialogFindSubDialog(DialogFindSubDialog(Layout(), "Item_Number"), decrease ? "arrow_L" : "arrow_R"))
        arrow->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, 0);
}

// Returning without changing m_step makes the next update try again, so a layout whose parts are
// not there yet is simply waited for.
void CItemProductionShopMenu::StepOpen(float)
{
    if (g_menuManager == nullptr)
        return;
    if (m_medalsHeld > kMedalLimit - 1) {
        // Only the notice; the layout never opens.
        if (!m_window.IsOpen()) {
            PlayMenuSe1();
            OpenWindow(m_window, kFullNotice, false);
        }
        m_step = kStepNotice;
        return;
    }
    g_menuManager->SelectSet("Village");
    // Looked up before opening, so repeated tries do not open the layout again.
    if (Layout() == nullptr)
        g_menuManager->OpenLayout(kProductionLayout, kProductionLayout, 0);
    CLayoutDialog* layout = Layout();
    CLayoutDialog* list = DialogFindSubDialog(layout, "Item_L3");
    CLayoutDialog* page = DialogFindSubDialog(layout, kDetailPage);
    if (layout == nullptr || list == nullptr || page == nullptr)
        return;
    PlayMenuSe1();
    LayoutShow(DialogFindItem(layout, "Kemi"), false);
    LayoutShow(DialogFindItem(layout, "Kemis_shop_page_1"), false);
    LayoutSetMessage(DialogFindItem(list, "Titletxt"), 0, 2860);
    LayoutSetMessage(DialogFindItem(page, "txt_1"), 0, 7440);
    std::snprintf(m_medalText, sizeof(m_medalText), "%d", static_cast<int>(m_medalsHeld));
    LayoutSetText(DialogFindItem(DialogFindSubDialog(page, "Gmedal_number"), "txt_number"), m_medalText);
    LayoutSetMessage(DialogFindItem(DialogFindSubDialog(layout, "Item_Number"), "txt"), 0, 7443);
    SetKeyHelp(kListHelp);
    for (int32_t i = 0; i < kProductionRows; ++i) {
        CLayoutDialog* row = ProductionFindRow(i);
        LayoutShow(DialogFindItem(row, "arrow_L"), false);
        LayoutShow(DialogFindItem(row, "arrow_R"), false);
    }
    if (m_rowCount < kProductionRows)
        for (const char* name : {"L_key", "R_key", "arrow_L", "arrow_R", "num_1", "num_2", "object2"})
            LayoutShow(DialogFindItem(list, name), false);
    // A starting range; StepList sets the real upper end when an entry is chosen.
    m_spinner.Set(1, 1, kMostAtOnce, 1, 10);
    // The order matters: the rows and details are read through the cursor that BuildList sets up.
    BuildList();
    FillRows();
    FillDetails(1);
    m_step = kStepList;
}

// Cursor movement comes before the buttons, so decide or cancel pressed on the same update as a
// move is not acted on.
void CItemProductionShopMenu::StepList(float)
{
    CCursorMoveResult move;
    m_cursor.Update(move);
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    // A page flip changes all visible rows and needs a refill; a move within the page needs only
    // new colours and details.
    if (move.pageFlip != 0) {
        FillRows();
        FillDetails(1);
        ProductionPlayPageArrow(move.pageFlip == 1);
    } else if (move.moved) {
        ProductionColourList(m_cursor, m_rows);
        FillDetails(1);
    } else if ((pressed & kDecide) != 0) {
        const Entry* entry = CursorEntry();
        // An entry of which none can be made is refused here, so the spinner's upper end below is
        // at least 1.
        if (entry != nullptr && entry->makeable > 0) {
            SetKeyHelp(kQuantityHelp);
            m_spinner.Set(1, 1, entry->makeable, 1, 10);
            DrawQuantityBox();
            FillDetails(1);
            PlayMenuSeDecide();
            m_step = kStepQuantity;
        } else {
            PlayMenuSe7();
        }
    } else if ((pressed & kCancel) != 0) {
        PlayMenuSeCancel();
        m_step = kStepClose;
    }
}

// Adjusts the quantity, with a spinner change taking priority over the buttons. The details follow
// the value, so the needed amounts on the page match it.
void CItemProductionShopMenu::StepQuantity(float)
{
    const Entry* entry = CursorEntry();
    if (entry == nullptr) {
        m_step = kStepList;
        return;
    }
    const int32_t changed = m_spinner.Update();
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if (changed != 0) {
        DrawQuantityBox();
        FillDetails(m_spinner.GetValue());
        // A result of 2 from the spinner means the value went down, which plays the left arrow.
        PlayQuantityArrow(changed == 2);
        PlayMenuSeCursor();
    } else if ((pressed & kDecide) != 0) {
        // Missing materials give just the refusal sound, while missing room for the medals also
        // opens a window and waits in StepRefusal.
        if (entry->makeable <= 0 || !CanAfford(entry->rowId, m_spinner.GetValue())) {
            PlayMenuSe7();
        } else if (!HasRoomForMedals(m_spinner.GetValue())) {
            PlayMenuSe7();
            InfoWindowOpenText(m_window, MenuMessage(5, kNoRoomNotice));
            m_step = kStepRefusal;
        } else {
            OpenWindow(m_window, kQuestion, true);
            PlayMenuSeDecide();
            m_step = kStepQuestion;
        }
    } else if ((pressed & kCancel) != 0) {
        // Back to 1 before returning to the list. The max keeps the range valid even if the
        // entry's makeable number is 0.
        m_spinner.Set(1, 1, std::max(1, entry->makeable), 1, 10);
        FillRows();
        FillDetails(1);
        PlayMenuSe2();
        SetKeyHelp(kListHelp);
        m_step = kStepList;
    }
}

void CItemProductionShopMenu::StepQuestion(float)
{
    const int32_t answer = InfoWindowUpdate(m_window);
    if (answer == CInfoWindow::kCancelled || answer == CInfoWindow::kSecondChoice) {
        InfoWindowClose(m_window);
        PlayMenuSeCancel();
        // The spinner is left alone, so the player returns to the quantity that was asked about.
        m_step = kStepQuantity;
    } else if (answer == CInfoWindow::kFirstChoice) {
        // The exchange itself takes what it finds: check once more so the
        // medals never come without their materials.
        if (const Entry* entry = CursorEntry(); entry != nullptr && CanAfford(entry->rowId, m_spinner.GetValue()))
            m_exchanged = ExchangeMedalShopRow(entry->rowId, m_spinner.GetValue()) ? 1 : 0;
        // Reached whether or not the exchange went through; m_exchanged carries the outcome to
        // StepClose.
        InfoWindowClose(m_window);
        if (g_menuManager != nullptr)
            g_menuManager->CloseLayout(kProductionLayout, 1, true);
        UiFlagSet(kFlag, 0);
        PlayMenuSeDecide();
        m_step = kStepClose;
    }
}

// Reached by cancelling the list and after a confirmed question. In the second case the layout was
// already closed and the flag cleared, and both are repeated here.
void CItemProductionShopMenu::StepClose(float)
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kProductionLayout, 1, true);
    UiFlagSet(kFlag, 0);
    // Set to 1 when ExchangeMedalShopRow reports success, so leaving without an exchange triggers
    // no event.
    if (m_exchanged != 0)
        GetTalkWorld().TriggerVillageEvent(kEventId);
    m_step = kStepRefusal + 1;
}

// Either answer returns to the quantity entry with the number unchanged, so the player can lower
// it.
void CItemProductionShopMenu::StepRefusal(float)
{
    const int32_t answer = InfoWindowUpdate(m_window);
    if (answer != CInfoWindow::kDecided && answer != CInfoWindow::kCancelled)
        return;
    InfoWindowClose(m_window);
    PlayMenuSeCancel();
    m_step = kStepQuantity;
}

// Ends the visit that began with the medals at their limit. The two answers differ in their sound
// alone; any other value keeps the notice open.
void CItemProductionShopMenu::StepNotice(float)
{
    const int32_t answer = InfoWindowUpdate(m_window);
    if (answer == CInfoWindow::kDecided) {
        InfoWindowClose(m_window);
        PlayMenuSeDecide();
    } else if (answer == CInfoWindow::kCancelled) {
        InfoWindowClose(m_window);
        PlayMenuSeCancel();
    } else {
        return;
    }
    // No layout was opened on this path, so clearing the flag is enough and StepClose is not
    // needed.
    UiFlagSet(kFlag, 0);
    m_step = kStepRefusal + 1;
}
