/*
 * Draws a list screen with a details panel, and runs the steps that the shop screens built on it
 * share. The free functions write rows, details and colours into kEnhancingLayout and keep no
 * state, while CEnhancingMenu calls them with what hooks such as GetEntryName and GetEntryCost
 * return. Control passes from StepOpen to StepList, from there to a question or a notice, and ends
 * in StepClose. The steps share m_cursor, whose entry is the one the hooks are asked about, and
 * m_window for the question and the notice.
 */
#include "screens/village/EnhancingPanel.h"

#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"
#include "resource/MessageTags.h"

#include <cstdio>

namespace {

constexpr uint32_t kDecide = 0x10, kCancel = 0x20, kSquare = 0x80;
constexpr const char* kPanelItemNames[6] = {"txt_1", "num_1", "LP_1", "txt_2", "num_2", "LP_2"};

CLayoutDialog* FindLayout() { return g_menuManager != nullptr ? g_menuManager->FindLayout(kEnhancingLayout) : nullptr; }
CLayoutDialog* List() { return DialogFindSubDialog(FindLayout(), "Facilities_Enhancing_L"); }

void Colour(CLayoutControl* control, int32_t index)
{
    if (control != nullptr)
        LayoutSetTextColor(control, index);
}

}  // namespace

CLayoutDialog* EnhancingFindRow(int32_t row)
{
    char name[16];
    // The spelling has to match the name in the layout. Rows count from 0 with two digits, so row
    // 3 is "Itme_03".
    std::snprintf(name, sizeof(name), "Itme_%02d", static_cast<int>(row));
    return DialogFindSubDialog(List(), name);
}

void EnhancingFillList(const CListCursor& cursor, const EnhancingPageRecord& page)
{
    CLayoutDialog* list = List();
    if (list == nullptr)
        return;
    const int32_t onPage = cursor.GetItemsOnPage();
    for (int32_t i = 0; i < kEnhancingRows; ++i) {
        CLayoutDialog* row = EnhancingFindRow(i);
        if (row == nullptr)
            break;
        CLayoutControl* rank = DialogFindItem(row, "Rank");
        CLayoutControl* rankText = DialogFindItem(row, "Rank_num");
        // Only the first onPage slots of the page record are read; the rows after them get filler
        // texts, so no name stays from a fuller page.
        if (i < onPage) {
            LayoutSetText(DialogFindItem(row, "Item_name"), page.name[i]);
            LayoutShow(rank, page.rankMode == 1);
            LayoutShow(rankText, page.rankMode == 1);
            if (page.rankMode == 1)
                LayoutSetText(rankText, page.rank[i]);
        } else {
            LayoutSetText(DialogFindItem(row, "Item_name"), GetCommonText5111());
            LayoutShow(rank, false);
            // With rankMode 1 an empty row keeps its rank text, set to a filler, while the rank
            // label beside it is hidden.
            LayoutShow(rankText, page.rankMode == 1);
            if (page.rankMode == 1)
                LayoutSetText(rankText, GetCommonText5110());
        }
    }
    CLayoutDialog* control = DialogFindSubDialog(list, "Page_Dialog");
    MenuSetNumber(DialogFindItem(control, "num_1"), cursor.GetPage() + 1);
    MenuSetNumber(DialogFindItem(control, "num_2"), cursor.GetPageCount());
    const bool paged = cursor.GetPageCount() > 1;
    for (const char* name : {"Aroow_L", "Aroow_R", "L_key", "R_key"})
        LayoutShow(DialogFindItem(control, name), paged);
}

void EnhancingFillDetails(const char* text, const char* value1, const char* value2)
{
    CLayoutDialog* layout = FindLayout();
    CLayoutDialog* description = DialogFindSubDialog(layout, "Facilities_Enhancing_R2");
    CLayoutDialog* price = DialogFindSubDialog(layout, "Facilities_Enhancing_R1");
    // Nothing is written unless both panels are there, so a description never appears without its
    // figures.
    if (description == nullptr || price == nullptr)
        return;
    LayoutSetText(DialogFindItem(description, "ItemDetails_txt"), text);
    LayoutSetText(DialogFindItem(price, "num_1"), value1);
    LayoutSetText(DialogFindItem(price, "num_2"), value2);
}

void EnhancingColourRow(CLayoutDialog* row, bool onCursor, bool greyed)
{
    if (row == nullptr)
        return;
    LayoutShow(DialogFindItem(row, "paper_red"), onCursor);
    // The cursor wins over greying: a greyed row under the cursor gets colour 1, and 2 once the
    // cursor has left it.
    const int32_t colour = onCursor ? 1 : greyed ? 2 : 0;
    for (const char* name : {"Item_name", "Rank", "Rank_num"})
        Colour(DialogFindItem(row, name), colour);
}

void EnhancingPlayPageArrow(bool left)
{
    CLayoutDialog* control = DialogFindSubDialog(List(), "Page_Dialog");
    if (CLayoutDialog* arrow = DialogFindSubDialog(control, left ? "Aroow_L" : "Aroow_R"))
        arrow->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, 0);
}

// A step's place in this table is its number, so the order must follow the kStep values that are
// assigned to m_step.
const CEnhancingMenu::StepFn CEnhancingMenu::kSteps[5] = {&CEnhancingMenu::StepOpen, &CEnhancingMenu::StepList,
                                                          &CEnhancingMenu::StepQuestion, &CEnhancingMenu::StepNotice,
                                                          &CEnhancingMenu::StepClose};
const CEnhancingMenu::DrawFn CEnhancingMenu::kDraws[1] = {&CEnhancingMenu::DrawNothing};

CEnhancingMenu::CEnhancingMenu(int32_t flag) : CStepSequence(kPriority, kSteps, kDraws), m_flag(flag) {}

CLayoutDialog* CEnhancingMenu::Layout() const { return FindLayout(); }

void CEnhancingMenu::OnRemove()
{
    // Comes first, so the hook runs while the window and the layout are still open. Unlike
    // StepClose this does not call OnClosed, so a screen removed from outside does not report its
    // result.
    OnRemoving();
    InfoWindowClose(m_window);
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kEnhancingLayout, 1, true);
    UiFlagSet(m_flag, 0);
}

void CEnhancingMenu::ColourPanel()
{
    const int32_t entry = CursorEntry();
    // With no entry under the cursor the panel gets the same colour as for one that cannot be
    // bought.
    const int32_t colour = entry >= 0 && IsEntryBuyable(entry) ? 1 : 2;
    for (CLayoutControl* item : m_panelItems)
        Colour(item, colour);
}

void CEnhancingMenu::ColourRows()
{
    const int32_t onPage = m_cursor.GetItemsOnPage();
    for (int32_t i = 0; i < kEnhancingRows; ++i) {
        // The onPage test must come first: it keeps indices past the end of the list from
        // IsEntryGreyed, whose overrides may read their array unchecked.
        const bool greyed = i < onPage && IsEntryGreyed(m_cursor.GetPageTop() + i);
        EnhancingColourRow(EnhancingFindRow(i), i == m_cursor.GetIndexInPage(), greyed);
    }
}

void CEnhancingMenu::FillList()
{
    EnhancingPageRecord page;
    page.rankMode = GetLook().rankMode;
    const int32_t onPage = m_cursor.GetItemsOnPage();
    for (int32_t i = 0; i < onPage && i < kEnhancingRows; ++i) {
        page.name[i] = GetEntryName(m_cursor.GetPageTop() + i);
        page.rank[i] = GetEntryRank(m_cursor.GetPageTop() + i);
    }
    EnhancingFillList(m_cursor, page);
}

void CEnhancingMenu::FillDetails()
{
    // Sixteen characters hold any 32-bit number: the longest, -2147483648, takes 11 and the
    // terminator one more.
    char funds[16];
    std::snprintf(funds, sizeof(funds), "%d", GetFunds());
    const int32_t entry = CursorEntry();
    if (entry >= 0) {
        char cost[16];
        std::snprintf(cost, sizeof(cost), "%d", GetEntryCost(entry));
        EnhancingFillDetails(GetEntryText(entry), cost, funds);
    } else {
        // The funds are shown even when there is no entry to price.
        EnhancingFillDetails(GetCommonText5111(), GetCommonText5110(), funds);
    }
    OnDetailsRefreshed();
}

void CEnhancingMenu::OpenQuestion(int32_t messageId, bool expandTags)
{
    CString256 text;
    if (expandTags)
        ExpandMessageTags(text, MenuMessage(5, messageId), -1);
    else
        text.Assign(MenuMessage(5, messageId));
    InfoWindowOpen(m_window, text.Data(), MenuMessage(5, 100), MenuMessage(5, 101), 1);
}

void CEnhancingMenu::OpenNotice(int32_t messageId) { InfoWindowOpenText(m_window, MenuMessage(5, messageId)); }

void CEnhancingMenu::OpenRefusal(int32_t messageId)
{
    OpenNotice(messageId);
    PlayMenuSe7();
    m_refusalNotice = messageId;
    // Makes StepNotice go back to the list; a notice opened through OpenNotice alone leaves this
    // flag as it is.
    m_noticeBackToList = 1;
    m_step = kStepNotice;
}

void CEnhancingMenu::StepOpen(float)
{
    const Look look = GetLook();
    // This step can run more than once before the screen opens, so BuildList has to start its list
    // afresh each time.
    BuildList();
    m_cursor.Init(GetEntryCount(), look.pageSize, GetEntryCount(), false, false);
    if (g_menuManager == nullptr)
        return;
    g_menuManager->SelectSet("Village");
    g_menuManager->OpenLayout(kEnhancingLayout, kEnhancingLayout, 0);
    CLayoutDialog* layout = Layout();
    CLayoutDialog* list = List();
    CLayoutDialog* price = DialogFindSubDialog(layout, "Facilities_Enhancing_R1");
    bool complete = layout != nullptr && list != nullptr && price != nullptr &&
                    DialogFindSubDialog(layout, "Facilities_Enhancing_R2") != nullptr &&
                    DialogFindSubDialog(layout, "Facilities_Enhancing_R3") != nullptr &&
                    DialogFindItem(layout, "Kemi") != nullptr;
    for (int32_t i = 0; complete && i < kEnhancingRows; ++i)
        complete = EnhancingFindRow(i) != nullptr;
    // Leaving with m_step unchanged makes the whole step run again. Without retriesOpen the screen
    // goes on with whatever parts were found.
    if (!complete && look.retriesOpen != 0)
        return;
    LayoutShow(DialogFindItem(layout, "Facilities_Enhancing_R3"), false);
    LayoutShow(DialogFindItem(layout, "Kemi"), false);
    // Hides just the last row, which fits a page one row shorter than kEnhancingRows.
    if (look.pageSize < kEnhancingRows) {
        char name[16];
        std::snprintf(name, sizeof(name), "Itme_%02d", static_cast<int>(kEnhancingRows - 1));
        LayoutShow(DialogFindItem(list, name), false);
    }
    LayoutSetMessage(DialogFindItem(list, "Titletxt"), 0, look.title);
    LayoutSetMessage(DialogFindItem(price, "title_txt"), 0, look.panelTitle);
    LayoutSetMessage(DialogFindItem(price, "txt_1"), 0, look.label1);
    LayoutSetMessage(DialogFindItem(price, "txt_2"), 0, look.label2);
    LayoutSetMessage(DialogFindItem(price, "LP_1"), 0, look.unit);
    LayoutSetMessage(DialogFindItem(price, "LP_2"), 0, look.unit);
    KeyHelpSetHelpText(layout, look.keyHelp);
    KeyHelpSetKeyText(layout, look.keyHelp);
    // ColourPanel uses these pointers, so they must be filled before its first call below.
    for (int32_t i = 0; i < 6; ++i)
        m_panelItems[i] = DialogFindItem(price, kPanelItemNames[i]);
    if (look.pageDialogShown == 0)
        LayoutShow(DialogFindItem(list, "Page_Dialog"), false);
    OnOpened();
    ColourPanel();
    ColourRows();
    FillList();
    FillDetails();
    PlayMenuSeDecide();
    m_step = kStepList;
}

void CEnhancingMenu::StepList(float)
{
    OnFrame();
    const Look look = GetLook();
    CCursorMoveResult move;
    m_cursor.Update(move);
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    // A page flip is tested before a plain move, and both before the buttons, so a frame that
    // moves the cursor ignores decide, cancel and square.
    if (move.pageFlip != 0) {
        if (look.recolourRowsOnFlip != 0)
            ColourRows();
        FillList();
        FillDetails();
        EnhancingPlayPageArrow(move.pageFlip == 1);
        ColourPanel();
    } else if (move.moved) {
        ColourRows();
        if (look.refillListOnMove != 0)
            FillList();
        FillDetails();
        ColourPanel();
    } else if ((pressed & kDecide) != 0) {
        const int32_t entry = CursorEntry();
        // An empty place and a refusal by OnDecide sound the same. When OnDecide accepts, it is
        // the hook that sets the next step.
        if (entry < 0 || !OnDecide(entry))
            PlayMenuSe7();
    } else if ((pressed & kCancel) != 0) {
        PlayMenuSeCancel();
        m_step = kStepClose;
    } else if ((pressed & kSquare) != 0) {
        OnSquare();
    }
}

void CEnhancingMenu::StepQuestion(float)
{
    OnFrame();
    const int32_t answer = InfoWindowUpdate(m_window);
    if (answer == CInfoWindow::kFirstChoice) {
        const int32_t entry = CursorEntry();
        if (entry >= 0)
            OnConfirm(entry);
        InfoWindowClose(m_window);
        // Written after OnConfirm, so the screen closes whatever that hook did; a step set or a
        // window opened by it would not last.
        m_step = kStepClose;
    } else if (answer == CInfoWindow::kSecondChoice || answer == CInfoWindow::kCancelled) {
        InfoWindowClose(m_window);
        PlayMenuSeCancel();
        m_step = kStepList;
    }
}

void CEnhancingMenu::StepNotice(float)
{
    const int32_t answer = InfoWindowUpdate(m_window);
    if (answer == CInfoWindow::kDecided || answer == CInfoWindow::kCancelled) {
        InfoWindowClose(m_window);
        PlayMenuSeCancel();
        // The flag is read and then cleared, so returning to the list holds for one notice and the
        // next one closes the screen unless it is set again.
        m_step = m_noticeBackToList != 0 ? kStepList : kStepClose;
        m_noticeBackToList = 0;
    }
}

void CEnhancingMenu::StepClose(float)
{
    OnRemoving();
    InfoWindowClose(m_window);
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kEnhancingLayout, 1, true);
    UiFlagSet(m_flag, 0);
    // Called last, when the layout is closed and the UI flag cleared, so what the hook triggers
    // does not start under an open screen.
    OnClosed();
    // One past the last entry of kSteps, so no step function belongs to this value.
    m_step = kStepClose + 1;
}
