/*
 * Runs the trade screen: the player picks an offer, sets a multiplier if that is allowed, answers
 * a question, and the order is handed to the village's trade record. BuildList takes a snapshot of
 * the offers into m_entries, and the cursor walks over that snapshot; owned materials are instead
 * read from the storage each time they are needed. The steps pass control on through m_step, from
 * open to list, quantity, confirm and close, with cancel leading back a step or out of the list.
 * FillRows, ColourRows and DrawDetails redraw from the cursor and must be called after it moves.
 */
#include "screens/village/TradeMenu.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/TradeRecord.h"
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

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kItemTable = 7;
constexpr int32_t kTradeTexts = 107, kNameTexts = 100;
constexpr int32_t kTraderGroup = 13;
constexpr uint32_t kNameOffset = 0, kDescriptionOffset = 2;
constexpr int32_t kQuestion = 6022;
constexpr int32_t kListHelp = 3440, kQuantityHelp = 3441;
constexpr int32_t kOwnedCap = 999;
constexpr uint32_t kDecide = 0x10, kCancel = 0x20;
// "%d" and the day sign.
constexpr const char* kDaysFormat = "%d\223\372";

const char* OrFallback(const char* text) { return text != nullptr ? text : GetCommonText5111(); }

bool HasItemRow(int32_t item)
{
    CParamManager* params = GetParamManager();
    // The sign test comes first because a negative item would turn into a huge row number in the
    // cast.
    return item >= 0 && params != nullptr && static_cast<bool>(params->GetRowView(kItemTable, uint32_t(item)));
}

int32_t Owned(int32_t item)
{
    CGameData* data = GetGameData();
    if (data == nullptr || item < 0)
        return 0;
    // The cap also bounds the multiplier worked out in BuildList: 1500 owned count as 999.
    return static_cast<int32_t>(
        std::min<uint32_t>(ItemStorageCount(data->GetItemStorage(), CItemId(item), kItemPoolBox), kOwnedCap));
}

CVillageData* Village()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

int32_t MaterialItem(const CTradeRecord::Row& row, int32_t slot)
{
    // Items are two bytes wide and counts one byte, so slot 3 has its item 6 bytes and its count 3
    // bytes into their arrays.
    return row.row.S16(CTradeRecord::kMaterialItemsOffset + 2 * uint32_t(slot));
}

int32_t MaterialCount(const CTradeRecord::Row& row, int32_t slot)
{
    return row.row.U8(CTradeRecord::kMaterialCountsOffset + uint32_t(slot));
}

// A slot with a count and an item takes part in the order.
bool IsUsed(const CTradeRecord::Row& row, int32_t slot)
{
    return MaterialCount(row, slot) > 0 && MaterialItem(row, slot) > 0;
}

// Looked up by name at every call instead of being kept, so no pointer to the layout is left over
// after CloseScreen.
CLayoutDialog* Layout() { return g_menuManager != nullptr ? g_menuManager->FindLayout(kProductionLayout) : nullptr; }

void SetKeyHelp(int32_t id)
{
    CLayoutDialog* layout = Layout();
    KeyHelpSetHelpText(layout, id);
    KeyHelpSetKeyText(layout, id);
}

}  // namespace

const CTradeMenu::StepFn CTradeMenu::kSteps[5] = {&CTradeMenu::StepOpen, &CTradeMenu::StepList,
                                                  &CTradeMenu::StepQuantity, &CTradeMenu::StepConfirm,
                                                  &CTradeMenu::StepClose};
const CTradeMenu::DrawFn CTradeMenu::kDraws[1] = {&CTradeMenu::DrawNothing};

CTradeMenu::CTradeMenu() : CStepSequence(kPriority, kSteps, kDraws)
{
    // Read once for the life of the screen: it decides whether decide in the list leads to the
    // quantity step or straight to the question.
    m_multiplierOffered = TestVillageFlag979() != 0 ? 1 : 0;
}

const CTradeMenu::Entry* CTradeMenu::GetEntry(int32_t index) const
{
    return index >= 0 && index < m_entryCount ? &m_entries[index] : nullptr;
}

CTradeMenu::Entry* CTradeMenu::CursorEntry()
{
    const int32_t index = m_cursor.GetIndex();
    return m_cursor.IsOnItem() && index >= 0 && index < m_entryCount ? &m_entries[index] : nullptr;
}

void CTradeMenu::OnRemove()
{
    InfoWindowClose(m_window);
    CloseScreen();
}

// May run several times for one screen, from StepConfirm, StepClose and OnRemove, so whatever is
// added here has to bear repetition.
void CTradeMenu::CloseScreen()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kProductionLayout, 1, true);
    UiFlagSet(kFlag, 0);
}

void CTradeMenu::BuildList()
{
    m_entryCount = 0;
    m_traderCount = 0;
    CVillageData* village = Village();
    m_laterStage = village != nullptr && village->GetProgress().IsStoryCleared() ? 1 : 0;
    // Before the later stage the trader count stays 0, and both the availability test below and
    // DrawDetails leave the traders out.
    if (village != nullptr && m_laterStage != 0)
        m_traderCount = static_cast<int32_t>(
            village->GetRoster().ListGroupAscending(kTraderGroup, m_traders, uint32_t(kMaxTraders)));
    const int32_t rows = village != nullptr ? std::min(CTradeRecord::TradeRowCount(), kOfferedRows) : 0;
    for (int32_t i = 0; i < rows && m_entryCount < kCapacity; ++i) {
        const CTradeRecord::Row row = CTradeRecord::TradeRowAt(i);
        if (!row)
            continue;
        // A result of -100 drops the offer from the list; any other result but 0 keeps it listed
        // as unavailable.
        const int32_t check = village->GetTradeRecord().CanStart(row);
        if (check == -100)
            continue;
        Entry entry;
        entry.rowId = row.id;
        // The table row is stored apart from the list position because skipped rows shift the
        // list: if row 1 is left out, row 2 becomes entry 1.
        entry.rowIndex = i;
        entry.name = MenuMessage(kTradeTexts, row.row.S16(kNameOffset));
        entry.days = row.row.U8(CTradeRecord::kDaysOffset);
        entry.available = check == 0 ? 1 : 0;
        // The field is a zero-based rank in the ascending trader list, so a value of 2 needs at
        // least three traders. DrawDetails uses the same field as the index into m_traders.
        if (m_laterStage != 0 && row.row.U8(CTradeRecord::kCatsNeededOffset) >= m_traderCount)
            entry.available = 0;
        entry.maxMultiplier = kMaxMultiplier;
        // The scarcest material sets the limit: 25 owned at 10 each allow 2, 9 owned at 3 each
        // allow 3, so the maximum is 2. IsUsed keeps a count of 0 out of the division. The result
        // can be 0, which SetSpinner raises to 1.
        for (int32_t m = 0; m < CTradeRecord::kMaterialCount; ++m)
            if (IsUsed(row, m) && HasItemRow(MaterialItem(row, m)))
                entry.maxMultiplier =
                    std::min(entry.maxMultiplier, Owned(MaterialItem(row, m)) / MaterialCount(row, m));
        m_entries[m_entryCount++] = entry;
    }
    m_cursor.Init(m_entryCount, kPageSize, m_entryCount, false, false);
}

void CTradeMenu::FillRows()
{
    const int32_t onPage = m_cursor.GetItemsOnPage();
    for (int32_t i = 0; i < kPageSize; ++i) {
        const Entry* entry = i < onPage ? GetEntry(m_cursor.GetPageTop() + i) : nullptr;
        CLayoutDialog* row = ProductionFindRow(i);
        CLayoutControl* num = DialogFindItem(row, "num");
        if (entry != nullptr) {
            std::snprintf(m_days[i], sizeof(m_days[i]), kDaysFormat, static_cast<int>(entry->days));
            LayoutSetText(num, m_days[i]);
            LayoutShow(num, true);
            m_rows.name[i] = entry->name;
            m_rows.available[i] = entry->available;
        } else {
            LayoutSetText(num, GetCommonText5110());
            m_rows.name[i] = nullptr;
            m_rows.available[i] = 0;
        }
    }
    ProductionFillList(m_cursor, m_rows);
    // Each refill hides the quantity box, so StepQuantity has to call DrawQuantityBox after
    // FillRows; its cancel branch relies on this to remove the box.
    LayoutShow(DialogFindItem(Layout(), "Item_Number"), false);
}

void CTradeMenu::ColourRows() { ProductionColourList(m_cursor, m_rows); }

void CTradeMenu::DrawQuantityBox()
{
    CLayoutControl* box = DialogFindItem(Layout(), "Item_Number");
    if (box == nullptr)
        return;
    if (CLayoutDialog* dialog = DialogFindSubDialog(Layout(), "Item_Number"))
        dialog->SetTextF("number", "%d", m_spinner.GetValue());
    float rect[4];
    box->GetRect(rect);
    // The height is taken before the top is changed, so the box moves without being resized. Rows
    // are 24 apart: the first row puts the top at 61, the fourth at 133.
    const float height = rect[3] - rect[1];
    rect[1] = static_cast<float>(37 + 24 * (m_cursor.GetIndexInPage() + 1));
    rect[3] = rect[1] + height;
    box->SetRect(rect);
    LayoutShow(box, true);
}

void CTradeMenu::DrawDetails(int32_t multiplier)
{
    CLayoutDialog* layout = Layout();
    LayoutShow(DialogFindItem(layout, "Kemis_shop_page_1"), true);
    LayoutShow(DialogFindItem(layout, "Kemis_Detail_page3_c"), false);
    ProductionDetails details;
    const Entry* entry = CursorEntry();
    const CTradeRecord::Row row = entry != nullptr ? CTradeRecord::TradeRowAt(entry->rowIndex) : CTradeRecord::Row{};
    if (entry != nullptr && row) {
        // In the later stage the title is the name of the trader holding the offer's rank; before
        // that it is the cat named in the offer row. Either way it starts as the fallback text,
        // which stays if a lookup fails.
        if (m_laterStage != 0) {
            const int32_t rank = row.row.U8(CTradeRecord::kCatsNeededOffset);
            m_title = GetCommonText5111();
            if (rank < m_traderCount && m_traders[rank] != nullptr)
                m_title = OrFallback(CCharacterRow(static_cast<uint32_t>(m_traders[rank]->GetId())).GetName());
        } else {
            const int32_t catId = row.row.S16(CTradeRecord::kCatOffset);
            const CCharacterRow cat = catId >= 0 ? CCharacterRow(static_cast<uint32_t>(catId)) : CCharacterRow();
            m_title = GetCommonText5111();
            if (cat.IsValid()) {
                const int32_t nameId = cat.GetImportedLink() != 0 ? cat.GetImportedNameId() : cat.GetRow().S16(2);
                m_title = OrFallback(MenuMessage(kNameTexts, nameId));
            }
        }
        details.title = m_title;
        details.explanation = OrFallback(MenuMessage(kTradeTexts, row.row.S16(kDescriptionOffset)));
        for (int32_t m = 0; m < CTradeRecord::kMaterialCount && details.materialCount < kProductionMaterials; ++m) {
            if (!IsUsed(row, m))
                continue;
            const int32_t material = MaterialItem(row, m);
            // A material without its row leaves the page as it is.
            if (!HasItemRow(material))
                return;
            const int32_t line = details.materialCount++;
            details.materialName[line] = ItemGetNameText(material);
            details.owned[line] = Owned(material);
            details.needed[line] = multiplier * MaterialCount(row, m);
        }
    } else {
        m_title = GetCommonText5111();
        details.title = m_title;
        details.explanation = GetCommonText5111();
    }
    ProductionFillDetails(m_cursor, details, nullptr);
}

// A maximum of 0 becomes 1 to keep the range valid, so the spinner alone does not prove that the
// materials suffice; CoversMaterials tests that.
void CTradeMenu::SetSpinner(int32_t maximum) { m_spinner.Set(1, 1, std::max(1, maximum), 1, 10); }

// Compares the amounts owned now, not those BuildList saw. With 25 owned and 10 needed, a
// multiplier of 2 passes and 3 fails.
bool CTradeMenu::CoversMaterials(const Entry& entry, int32_t multiplier) const
{
    const CTradeRecord::Row row = CTradeRecord::TradeRowAt(entry.rowIndex);
    if (!row)
        return false;
    for (int32_t m = 0; m < CTradeRecord::kMaterialCount; ++m)
        if (IsUsed(row, m) && Owned(MaterialItem(row, m)) < multiplier * MaterialCount(row, m))
            return false;
    return true;
}

// The question with its tags expanded (they read UI values 32 and 33).
void CTradeMenu::OpenQuestion()
{
    CString256 text;
    ExpandMessageTags(text, MenuMessage(5, kQuestion), -1);
    InfoWindowOpen(m_window, text.Data(), MenuMessage(5, 100), MenuMessage(5, 101), 1);
}

void CTradeMenu::StepOpen(float)
{
    if (g_menuManager == nullptr)
        return;
    g_menuManager->SelectSet("Village");
    g_menuManager->OpenLayout(kProductionLayout, kProductionLayout, 0);
    CLayoutDialog* layout = Layout();
    CLayoutDialog* list = DialogFindSubDialog(layout, "Item_L3");
    CLayoutDialog* details = DialogFindSubDialog(layout, "Kemis_shop_page_1");
    // Returning without changing m_step leaves the screen in this step, so the opening is tried
    // again until all three dialogs are found.
    if (layout == nullptr || list == nullptr || details == nullptr)
        return;
    LayoutShow(DialogFindItem(layout, "Kemi"), false);
    LayoutShow(DialogFindItem(layout, "Kemis_shop_page_2"), false);
    LayoutSetMessage(DialogFindItem(list, "Titletxt"), 0, 2840);
    LayoutSetMessage(DialogFindItem(details, "txt_1"), 0, 7430);
    LayoutSetMessage(DialogFindItem(DialogFindSubDialog(layout, "Item_Number"), "txt"), 0, 7435);
    SetKeyHelp(kListHelp);
    for (int32_t i = 0; i < kProductionRows; ++i) {
        if (i < kPageSize) {
            CLayoutDialog* row = ProductionFindRow(i);
            LayoutShow(DialogFindItem(row, "arrow_L"), false);
            LayoutShow(DialogFindItem(row, "arrow_R"), false);
        } else {
            char name[16];
            std::snprintf(name, sizeof(name), "Itme_%02d", static_cast<int>(i));
            LayoutShow(DialogFindItem(list, name), false);
        }
    }
    for (const char* name : {"L_key", "R_key", "arrow_L", "arrow_R", "num_1", "num_2", "object2"})
        LayoutShow(DialogFindItem(list, name), false);
    m_spinner.Set(1, 1, kMaxMultiplier, 1, 10);
    // The order matters: BuildList sets up the entries and the cursor, FillRows fills m_rows from
    // them, and ColourRows works on m_rows.
    BuildList();
    FillRows();
    ColourRows();
    DrawDetails(1);
    PlayMenuSeDecide();
    m_step = kStepList;
}

void CTradeMenu::StepList(float)
{
    CCursorMoveResult move;
    m_cursor.Update(move);
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    // A page flip replaces the names and days in the rows, while a move within the page needs just
    // the colours and details. Either one outranks the buttons, so a decide pressed in the same
    // frame is not acted on.
    if (move.pageFlip != 0) {
        FillRows();
        ColourRows();
        DrawDetails(1);
        ProductionPlayPageArrow(move.pageFlip == 1);
    } else if (move.moved) {
        ColourRows();
        DrawDetails(1);
    } else if ((pressed & kDecide) != 0) {
        const Entry* entry = CursorEntry();
        if (entry == nullptr || entry->available == 0) {
            PlayMenuSe7();
            return;
        }
        // Has to be set before OpenQuestion, whose text reads this value. It stays right through
        // the quantity step, since the cursor is updated in the list step alone.
        UiValueSet(32, entry->rowId);
        DrawDetails(1);
        if (m_multiplierOffered != 0) {
            SetSpinner(entry->maxMultiplier);
            DrawQuantityBox();
            PlayMenuSeDecide();
            SetKeyHelp(kQuantityHelp);
            m_step = kStepQuantity;
        } else {
            // Without the multiplier the spinner is held at 1 and the quantity step is skipped.
            m_spinner.Set(1, 1, 1, 1, 10);
            OpenQuestion();
            PlayMenuSeDecide();
            m_step = kStepConfirm;
        }
    } else if ((pressed & kCancel) != 0) {
        PlayMenuSeCancel();
        m_step = kStepClose;
    }
}

void CTradeMenu::StepQuantity(float)
{
    const Entry* entry = CursorEntry();
    if (entry == nullptr) {
        m_step = kStepList;
        return;
    }
    const int32_t changed = m_spinner.Update();
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if (changed != 0) {
        FillRows();
        DrawQuantityBox();
        DrawDetails(m_spinner.GetValue());
        if (CLayoutDialog* arrow =
                DialogFindSubDialog(DialogFindSubDialog(Layout(), "Item_Number"), changed == 2 ? "arrow_L" : "arrow_R"))
            arrow->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, 0);
        PlayMenuSeCursor();
    } else if ((pressed & kDecide) != 0) {
        if (entry->available != 0 && CoversMaterials(*entry, m_spinner.GetValue())) {
            OpenQuestion();
            PlayMenuSeDecide();
            m_step = kStepConfirm;
        } else {
            PlayMenuSe7();
        }
    } else if ((pressed & kCancel) != 0) {
        // Puts the count back to 1, so that choosing an offer again does not begin with the
        // abandoned number.
        SetSpinner(entry->maxMultiplier);
        FillRows();
        DrawDetails(1);
        PlayMenuSe2();
        SetKeyHelp(kListHelp);
        m_step = kStepList;
    }
}

void CTradeMenu::StepConfirm(float)
{
    const int32_t answer = InfoWindowUpdate(m_window);
    if (answer == CInfoWindow::kCancelled || answer == CInfoWindow::kSecondChoice) {
        InfoWindowClose(m_window);
        PlayMenuSeCancel();
        // Going back to the quantity step keeps the chosen count, as the spinner is not reset
        // here.
        m_step = m_multiplierOffered != 0 ? kStepQuantity : kStepList;
    } else if (answer == CInfoWindow::kFirstChoice) {
        // The record checks again and takes all the materials or none; a
        // refused order leaves the entry as it was.
        Entry* entry = CursorEntry();
        CVillageData* village = Village();
        const CTradeRecord::Row row =
            entry != nullptr ? CTradeRecord::TradeRowAt(entry->rowIndex) : CTradeRecord::Row{};
        // Start receives the table row index, not the list position, and a multiplier of 1 when
        // none was offered.
        if (row && village != nullptr &&
            village->GetTradeRecord().Start(row, entry->rowIndex, m_multiplierOffered != 0 ? m_spinner.GetValue() : 1))
            entry->available = 0;
        // The screen closes whether or not Start accepted the order.
        InfoWindowClose(m_window);
        CloseScreen();
        PlayMenuSeDecide();
        m_step = kStepClose;
    }
}

void CTradeMenu::StepClose(float)
{
    InfoWindowClose(m_window);
    CloseScreen();
    // No step method leads back from this value, so the closing is final.
    m_step = kStepClose + 1;
}
