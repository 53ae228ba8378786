/*
 * Trades materials for products in batches through a screen of five steps: open, list, quantity,
 * confirm and close. BuildList turns the exchange rows into entries once, while the screen opens,
 * and those entries limit what the list and the spinner offer. Cursor and spinner are the shared
 * state: FillRows, DrawView and DrawQuantityBox read both, so a change to either is followed by a
 * redraw. The exchange happens only in StepConfirm, which then goes on to StepClose, so the
 * entries need no rebuild afterwards.
 */
#include "screens/village/ExplosiveShopMenu.h"

#include "field/TalkWorld.h"
#include "gamedata/GameData.h"
#include "gamedata/items/ItemStorage.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"
#include "resource/MessageTags.h"
#include "resource/ParamManager.h"
#include "village/FacilityShop.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kItemTable = 7;
// Byte offset in the exchange row of the number of products that one batch yields.
constexpr int32_t kUnitsOffset = 29;
constexpr int32_t kQuestion = 6021, kNoRoomNotice = 6039;
constexpr int32_t kListHelp = 3420, kQuantityHelp = 3421;
// Masks for menupad::GetPressed. The steps test them one after another, so decide wins over
// cancel, and cancel over square, when they arrive together.
constexpr uint32_t kDecide = 0x10, kCancel = 0x20, kSquare = 0x80;

// The sign test comes first because the cast would turn -1 into row 4294967295. Without a param
// manager no item counts as known.
bool HasItemRow(int32_t item)
{
    CParamManager* params = GetParamManager();
    return item >= 0 && params != nullptr && static_cast<bool>(params->GetRowView(kItemTable, uint32_t(item)));
}

// The unsigned count is capped at 0x7FFFFFFF before the cast, so a huge stock can't turn negative
// and spoil the division in BuildList. Without game data, or for a negative id, the answer is 0.
int32_t Owned(int32_t item)
{
    CGameData* data = GetGameData();
    if (data == nullptr || item < 0)
        return 0;
    return static_cast<int32_t>(
        std::min<uint32_t>(ItemStorageCount(data->GetItemStorage(), CItemId(item), kItemPoolBox), 0x7FFFFFFF));
}

// Looked up again on each call, so no layout pointer is kept past CloseLayout. Null until the
// layout can be found, which StepOpen relies on to know when to go on.
CLayoutDialog* Layout() { return g_menuManager != nullptr ? g_menuManager->FindLayout(kProductionLayout) : nullptr; }

// The question text with its tags expanded (they read UI values 32 and 33).
void OpenQuestion(CInfoWindow& window, int32_t messageId, bool choices)
{
    CString256 text;
    // The tags are resolved here, once, so the UI values must be set before this function is
    // called.
    ExpandMessageTags(text, MenuMessage(5, messageId), -1);
    if (choices)
        InfoWindowOpen(window, text.Data(), MenuMessage(5, 100), MenuMessage(5, 101), 1);
    else
        InfoWindowOpenText(window, text.Data());
}

void SetKeyHelp(int32_t id)
{
    CLayoutDialog* layout = Layout();
    KeyHelpSetHelpText(layout, id);
    KeyHelpSetKeyText(layout, id);
}

}  // namespace

// The order must match enum Step, since m_step holds those values.
const CExplosiveShopMenu::StepFn CExplosiveShopMenu::kSteps[5] = {
    &CExplosiveShopMenu::StepOpen, &CExplosiveShopMenu::StepList, &CExplosiveShopMenu::StepQuantity,
    &CExplosiveShopMenu::StepConfirm, &CExplosiveShopMenu::StepClose};
const CExplosiveShopMenu::DrawFn CExplosiveShopMenu::kDraws[1] = {&CExplosiveShopMenu::DrawNothing};

CExplosiveShopMenu::CExplosiveShopMenu() : CStepSequence(kPriority, kSteps, kDraws) {}

const CExplosiveShopMenu::Entry* CExplosiveShopMenu::GetEntry(int32_t index) const
{
    return index >= 0 && index < GetEntryCount() ? &m_entries[index] : nullptr;
}

const CExplosiveShopMenu::Entry* CExplosiveShopMenu::CursorEntry() const
{
    // Null on an empty list or an empty row; the callers use that to choose between an entry and
    // the placeholder texts.
    return m_cursor.IsOnItem() ? GetEntry(m_cursor.GetIndex()) : nullptr;
}

// Repeats the clean-up of StepClose, so a menu removed in the middle of a step also gives up its
// window, picture, layout and flag. The village event is not triggered here.
void CExplosiveShopMenu::OnRemove()
{
    InfoWindowClose(m_window);
    m_picture.Release();
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kProductionLayout, 1, true);
    UiFlagSet(kFlag, 0);
}

// Keeps the valid exchange rows in table order and works out how many batches the materials allow.
// Each needed material lowers the limit to owned / need, rounded down: with 10 owned at 3 per
// batch and 4 owned at 2 per batch, the limits 3 and 2 give 2. A row that needs nothing keeps the
// full kMaxBatches.
void CExplosiveShopMenu::BuildList()
{
    m_entryCount = 0;
    const int32_t count = CExplosiveExchange::GetRowCount();
    for (int32_t i = 0; i < count; ++i) {
        const CExplosiveShopRow row = CExplosiveExchange::GetRowAt(i);
        if (!row.IsValid())
            continue;
        Entry entry;
        entry.rowId = row.GetId();
        entry.product = row.GetValue0();
        entry.rowIndex = i;
        entry.name = ItemGetNameText(entry.product);
        entry.unitsPerBatch = row.GetRow().U8(kUnitsOffset);
        entry.maxBatches = kMaxBatches;
        for (int32_t m = 0; m < row.GetSlotCount(); ++m) {
            // An unused slot has a need of 0; skipping it also keeps the division below from
            // dividing by zero.
            const int32_t need = row.GetSlotByte(m);
            if (need == 0)
                continue;
            const int32_t material = row.GetSlotId(m);
            if (!HasItemRow(material)) {
                // An unknown material makes the batch impossible, yet the entry stays in the list
                // and is shown as unavailable.
                entry.maxBatches = 0;
                break;
            }
            entry.maxBatches = std::min(entry.maxBatches, Owned(material) / need);
        }
        if (m_entryCount < kCapacity)
            m_entries[m_entryCount++] = entry;
    }
    const int32_t n = GetEntryCount();
    m_cursor.Init(n, kPageSize, n, false, false);
}

// Fills the page's rows and the number beside each name. The cursor row shows the units for the
// chosen number of batches, the others those for one batch: with 5 units per batch and the spinner
// at 3, the cursor row reads 15 and a like row elsewhere reads 5. It reads the spinner, so that
// must be set first.
void CExplosiveShopMenu::FillRows()
{
    const int32_t onPage = m_cursor.GetItemsOnPage();
    for (int32_t i = 0; i < kPageSize; ++i) {
        const Entry* entry = i < onPage ? GetEntry(m_cursor.GetPageTop() + i) : nullptr;
        CLayoutControl* num = DialogFindItem(ProductionFindRow(i), "num");
        if (entry != nullptr) {
            const int32_t batches = i == m_cursor.GetIndexInPage() ? m_spinner.GetValue() : 1;
            // Written to a member buffer, so the text still exists after this function returns.
            std::snprintf(m_numbers[i], sizeof(m_numbers[i]), "%d", entry->unitsPerBatch * batches);
            LayoutSetText(num, m_numbers[i]);
            m_rows.name[i] = entry->name;
            m_rows.available[i] = entry->maxBatches > 0 ? 1 : 0;
        } else {
            LayoutSetText(num, GetCommonText5110());
            m_rows.name[i] = nullptr;
            m_rows.available[i] = 0;
        }
    }
    ProductionFillList(m_cursor, m_rows);
    // Each refill hides the quantity box, which is why StepQuantity calls DrawQuantityBox after
    // FillRows and not before.
    LayoutShow(DialogFindItem(Layout(), "Item_Number"), false);
}

void CExplosiveShopMenu::ColourRows() { ProductionColourList(m_cursor, m_rows); }

// Puts the box beside the cursor row by moving its top edge and keeping its height: page rows 0, 1
// and 2 give tops of 61, 85 and 109.
void CExplosiveShopMenu::DrawQuantityBox()
{
    CLayoutControl* box = DialogFindItem(Layout(), "Item_Number");
    if (box == nullptr)
        return;
    if (CLayoutDialog* dialog = DialogFindSubDialog(Layout(), "Item_Number"))
        dialog->SetTextF("number", "%d", m_spinner.GetValue());
    float rect[4];
    box->GetRect(rect);
    const float height = rect[3] - rect[1];
    rect[1] = static_cast<float>(37 + 24 * (m_cursor.GetIndexInPage() + 1));
    rect[3] = rect[1] + height;
    box->SetRect(rect);
    LayoutShow(box, true);
}

// Runs in the list, quantity and confirm steps, since a requested picture arrives some time after
// DrawView. "Kemi" stays hidden until the picture is bound, so no earlier texture shows under the
// new entry.
void CExplosiveShopMenu::UpdatePicture()
{
    m_picture.Poll();
    const bool show = m_viewMode == 1 && CursorEntry() != nullptr && m_picture.IsBound();
    LayoutShow(DialogFindItem(Layout(), "Kemi"), show);
}

// Draws the right-hand page for the entry under the cursor: explanation and materials in view mode
// 0, the picture in view mode 1. It must run again after a change of cursor, view mode or spinner.
void CExplosiveShopMenu::DrawView()
{
    CLayoutDialog* layout = Layout();
    const Entry* entry = CursorEntry();
    if (m_viewMode == 0) {
        LayoutShow(DialogFindItem(layout, "Kemis_shop_page_1"), true);
        LayoutShow(DialogFindItem(layout, "Kemis_Detail_page3_c"), false);
        ProductionDetails details;
        if (entry != nullptr) {
            const CExplosiveShopRow row = CExplosiveExchange::GetRowAt(entry->rowIndex);
            details.title = entry->name;
            // Kept in a member because details only points to the text.
            m_explanation = ItemGetDetailsText(entry->product);
            details.explanation = m_explanation.Data();
            // The second condition keeps the lines within the fixed arrays of ProductionDetails.
            // Slots with a need of 0 take no line.
            for (int32_t m = 0; m < row.GetSlotCount() && details.materialCount < kProductionMaterials; ++m) {
                const int32_t need = row.GetSlotByte(m);
                if (need == 0)
                    continue;
                const int32_t material = row.GetSlotId(m);
                // A material without its row leaves the page as it is.
                if (!HasItemRow(material))
                    return;
                const int32_t line = details.materialCount++;
                details.materialName[line] = ItemGetNameText(material);
                details.owned[line] = Owned(material);
                // The need grows with the chosen batches, while the owned count beside it is the
                // whole stock: 4 per batch at 3 batches shows 12.
                details.needed[line] = m_spinner.GetValue() * need;
            }
        } else {
            details.title = GetCommonText5111();
            details.explanation = GetCommonText5111();
        }
        ProductionFillDetails(m_cursor, details, nullptr);
        LayoutShow(DialogFindItem(layout, "Kemi"), false);
        return;
    }
    LayoutShow(DialogFindItem(layout, "Kemis_shop_page_1"), false);
    LayoutShow(DialogFindItem(layout, "Kemis_Detail_page3_c"), true);
    // A redraw during a pending request for the same product leaves that request alone. In other
    // cases the old picture is released before the new one is requested.
    if (entry != nullptr && (entry->product != m_requestedItem || !m_picture.IsPending())) {
        m_picture.Release();
        LayoutShow(DialogFindItem(layout, "Kemi"), false);
        char path[64];
        // Padded to four digits: product 42 gives i0042.gim.
        std::snprintf(path, sizeof(path), "game:/menu/TexBnd/item/i%04d.gim", static_cast<int>(entry->product));
        m_picture.Request(path, 100, 0);
        m_requestedItem = entry->product;
    }
    ProductionShowPicture(entry != nullptr);
}

// The upper limit is kept at 1 or more, so the range stays valid for an entry whose maxBatches is
// 0. Each call also puts the count back to 1.
void CExplosiveShopMenu::SetSpinner(int32_t maximum) { m_spinner.Set(1, 1, std::max(1, maximum), 1, 10); }

// Opens the layout and prepares it. An early return leaves m_step unchanged, so the step is tried
// again until the list, the details page and the picture page can all be found; nothing below runs
// on a partly available layout.
void CExplosiveShopMenu::StepOpen(float)
{
    if (g_menuManager == nullptr)
        return;
    g_menuManager->SelectSet("Village");
    g_menuManager->OpenLayout(kProductionLayout, kProductionLayout, 0);
    CLayoutDialog* layout = Layout();
    CLayoutDialog* list = DialogFindSubDialog(layout, "Item_L3");
    CLayoutDialog* details = DialogFindSubDialog(layout, "Kemis_shop_page_1");
    if (layout == nullptr || list == nullptr || details == nullptr ||
        DialogFindSubDialog(layout, "Kemis_Detail_page3_c") == nullptr)
        return;
    LayoutShow(DialogFindItem(layout, "Kemis_shop_page_2"), false);
    LayoutShow(DialogFindItem(layout, "Kemis_Detail_page3_c"), false);
    for (const char* name : {"L_key", "R_key", "arrow_L", "arrow_R", "num_1", "num_2", "object2"})
        LayoutShow(DialogFindItem(list, name), false);
    LayoutSetMessage(DialogFindItem(list, "Titletxt"), 0, 2820);
    LayoutSetMessage(DialogFindItem(details, "txt_1"), 0, 7420);
    SetKeyHelp(kListHelp);
    for (int32_t i = 0; i < kProductionRows; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "Itme_%02d", static_cast<int>(i));
        // Only the first kPageSize rows are used: their own arrows are hidden, and the rows after
        // them are hidden whole.
        if (i < kPageSize) {
            CLayoutDialog* row = ProductionFindRow(i);
            LayoutShow(DialogFindItem(row, "arrow_L"), false);
            LayoutShow(DialogFindItem(row, "arrow_R"), false);
        } else {
            LayoutShow(DialogFindItem(list, name), false);
        }
    }
    LayoutSetMessage(DialogFindItem(DialogFindSubDialog(layout, "Item_Number"), "txt"), 0, 7426);
    CLayoutControl* kemi = DialogFindItem(layout, "Kemi");
    // Pictures go to the texture index of the "Kemi" shape, so the slot is set before DrawView can
    // make a request.
    if (kemi != nullptr && kemi->GetShape() != nullptr)
        m_picture.SetSlot(kemi->GetShape()->GetTextureIndex());
    LayoutShow(kemi, false);
    // Set before FillRows, which multiplies by the spinner's value. BuildList must also come
    // first, as it sets up the cursor, and ColourRows last, as it reads the availability that
    // FillRows stores.
    m_spinner.Set(1, 1, 1, 1, 10);
    BuildList();
    FillRows();
    ColourRows();
    PlayMenuSeDecide();
    m_viewMode = 0;
    DrawView();
    m_step = kStepList;
}

void CExplosiveShopMenu::StepList(float)
{
    UpdatePicture();
    CCursorMoveResult move;
    m_cursor.Update(move);
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    // Cursor movement comes before the buttons, so a press in the same update as a move is not
    // acted on.
    if (move.pageFlip != 0) {
        FillRows();
        ColourRows();
        DrawView();
        ProductionPlayPageArrow(move.pageFlip == 1);
    } else if (move.moved) {
        FillRows();
        ColourRows();
        DrawView();
    } else if ((pressed & kDecide) != 0) {
        const Entry* entry = CursorEntry();
        // An unavailable entry can be selected and read, but deciding on it only plays a sound.
        if (entry != nullptr && entry->maxBatches > 0) {
            SetSpinner(entry->maxBatches);
            DrawQuantityBox();
            DrawView();
            PlayMenuSeDecide();
            SetKeyHelp(kQuantityHelp);
            m_step = kStepQuantity;
        } else {
            PlayMenuSe7();
        }
    } else if ((pressed & kCancel) != 0) {
        PlayMenuSeCancel();
        m_step = kStepClose;
    } else if ((pressed & kSquare) != 0) {
        m_viewMode = 1 - m_viewMode;
        PlayMenuSeCursor();
        DrawView();
    }
}

// Changes the number of batches and checks the exchange on decide. The entry's maxBatches covers
// materials only, so lack of room is found here, through GetState, for the exact number chosen.
void CExplosiveShopMenu::StepQuantity(float)
{
    UpdatePicture();
    const Entry* entry = CursorEntry();
    if (entry == nullptr) {
        m_step = kStepList;
        return;
    }
    const int32_t changed = m_spinner.Update();
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if (changed != 0) {
        // The cursor row's number, the box and the needed materials all depend on the count, so
        // all three are redrawn.
        FillRows();
        DrawQuantityBox();
        DrawView();
        if (CLayoutDialog* arrow =
                DialogFindSubDialog(DialogFindSubDialog(Layout(), "Item_Number"), changed == 2 ? "arrow_L" : "arrow_R"))
            arrow->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, 0);
        PlayMenuSeCursor();
    } else if ((pressed & kDecide) != 0) {
        const CExplosiveShopRow row = CExplosiveExchange::GetRowAt(entry->rowIndex);
        const int32_t state = CExplosiveExchange::GetState(row, m_spinner.GetValue());
        if (state == CExplosiveExchange::kMaterialsMissing) {
            PlayMenuSe7();
        } else if (state == CExplosiveExchange::kNoRoom) {
            OpenQuestion(m_window, kNoRoomNotice, false);
            m_notice = 1;
            PlayMenuSe1();
            m_step = kStepConfirm;
        } else {
            UiValueSet(32, entry->rowId);
            // The total in products, not batches: 3 batches of 5 units put 15 here. Both values
            // are set before OpenQuestion expands the tags.
            UiValueSet(33, m_spinner.GetValue() * entry->unitsPerBatch);
            OpenQuestion(m_window, kQuestion, true);
            m_notice = 0;
            PlayMenuSeDecide();
            m_step = kStepConfirm;
        }
    } else if ((pressed & kCancel) != 0) {
        // Back to one batch before FillRows, so the cursor row shows a single batch again in the
        // list.
        SetSpinner(entry->maxBatches);
        FillRows();
        DrawView();
        PlayMenuSe2();
        SetKeyHelp(kListHelp);
        m_step = kStepList;
    }
}

// Serves both the no-room notice and the question; m_notice tells them apart. Closing the notice
// or declining the question returns to the quantity step with the chosen number kept, so the
// player can lower it.
void CExplosiveShopMenu::StepConfirm(float)
{
    UpdatePicture();
    const int32_t answer = InfoWindowUpdate(m_window);
    if (m_notice != 0) {
        if (answer >= CInfoWindow::kDecided && answer <= CInfoWindow::kSecondChoice) {
            InfoWindowClose(m_window);
            PlayMenuSe2();
            m_step = kStepQuantity;
        }
        return;
    }
    if (answer == CInfoWindow::kCancelled || answer == CInfoWindow::kSecondChoice) {
        InfoWindowClose(m_window);
        PlayMenuSeCancel();
        m_step = kStepQuantity;
    } else if (answer == CInfoWindow::kFirstChoice) {
        // Exchange checks again and changes nothing when it no longer holds.
        if (const Entry* entry = CursorEntry())
            if (CExplosiveExchange::Exchange(CExplosiveExchange::GetRowAt(entry->rowIndex), m_spinner.GetValue()))
                m_produced = 1;
        InfoWindowClose(m_window);
        PlayMenuSeDecide();
        m_step = kStepClose;
    }
}

void CExplosiveShopMenu::StepClose(float)
{
    InfoWindowClose(m_window);
    m_picture.Release();
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kProductionLayout, 1, true);
    UiFlagSet(kFlag, 0);
    // Triggered after the layout is closed and the flag cleared, and only when something was
    // produced.
    if (m_produced != 0)
        GetTalkWorld().TriggerVillageEvent(kEventId);
    // One past the last index of kSteps.
    m_step = kStepClose + 1;
}
