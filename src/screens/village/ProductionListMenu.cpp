/*
 * Drives a list screen whose contents come from virtual hooks. StepOpen prepares the layout from
 * GetLook, has the deriving class build its list and then draws; StepList handles the pad, and
 * StepConfirm waits for the answer to a question. RefreshList redraws the rows and DrawView the
 * page beside them, both from m_cursor, so they belong after each cursor change. The picture
 * arrives separately: DrawView requests it, and UpdatePicture polls it on later frames until it
 * can be shown.
 */
#include "screens/village/ProductionListMenu.h"

#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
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

// Looked up anew on each call, so no pointer is kept across a close; the result is null without a
// manager.
CLayoutDialog* Layout() { return g_menuManager != nullptr ? g_menuManager->FindLayout(kProductionLayout) : nullptr; }

}  // namespace

const CProductionListMenu::StepFn CProductionListMenu::kSteps[4] = {
    &CProductionListMenu::StepOpen, &CProductionListMenu::StepList, &CProductionListMenu::StepConfirm,
    &CProductionListMenu::StepClose};
const CProductionListMenu::DrawFn CProductionListMenu::kDraws[1] = {&CProductionListMenu::DrawNothing};

CProductionListMenu::CProductionListMenu(int32_t flag) : CStepSequence(kPriority, kSteps, kDraws), m_flag(flag) {}

// Does the same teardown as StepClose but leaves m_step alone, so a resource added to one belongs
// in the other as well.
void CProductionListMenu::OnRemove()
{
    InfoWindowClose(m_window);
    m_picture.Release();
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kProductionLayout, 1, true);
    UiFlagSet(m_flag, 0);
}

// Copies the visible page into m_rows. Row i stands for entry page top + i, so with a page top of
// 10 row 2 shows entry 12. Rows past the end of the page get a null name and are marked
// unavailable, and the hooks are not called for them.
void CProductionListMenu::RefreshList()
{
    const int32_t onPage = m_cursor.GetItemsOnPage();
    for (int32_t i = 0; i < kProductionRows; ++i) {
        const bool on = i < onPage;
        m_rows.name[i] = on ? GetEntryName(m_cursor.GetPageTop() + i) : nullptr;
        m_rows.available[i] = on && IsEntryAvailable(m_cursor.GetPageTop() + i) ? 1 : 0;
    }
    ProductionFillList(m_cursor, m_rows);
    ProductionColourList(m_cursor, m_rows);
}

// Only opens the window. Neither this nor StepList sets m_step to kStepConfirm, so the deriving
// class has to do that in OnDecide; otherwise InfoWindowUpdate is not run for the question.
void CProductionListMenu::OpenQuestion(int32_t messageId)
{
    CString256 text;
    ExpandMessageTags(text, MenuMessage(5, messageId), -1);
    InfoWindowOpen(m_window, text.Data(), MenuMessage(5, 100), MenuMessage(5, 101), 1);
}

// Has to run every frame while a picture may be pending: "Kemi" appears only once the picture is
// bound, the picture view is on and the cursor is on an entry.
void CProductionListMenu::UpdatePicture()
{
    m_picture.Poll();
    LayoutShow(DialogFindItem(Layout(), "Kemi"), m_viewMode == 1 && CursorEntry() >= 0 && m_picture.IsBound());
}

void CProductionListMenu::DrawView()
{
    CLayoutDialog* layout = Layout();
    const int32_t entry = CursorEntry();
    // In the details view the picture is normally neither requested nor released, so one already
    // loaded stays held, merely hidden, when the player switches back. A class that answers true
    // to the hook has it requested in both views.
    if (m_viewMode == 1 || RequestsPictureInBothViews()) {
        char path[96];
        // Preset because GetPicturePath may return true without writing the options.
        int32_t option1 = -1, option2 = 0;
        if (entry >= 0 && GetPicturePath(entry, path, sizeof(path), &option1, &option2))
            m_picture.Request(path, option1, option2);
        else
            m_picture.Release();
    }
    if (m_viewMode == 0) {
        // The hook is called with -1 as well when the cursor is off the list, so it must handle
        // that index.
        ProductionDetails details;
        FillEntryDetails(entry, details);
        ProductionFillDetails(m_cursor, details, nullptr);
    } else {
        ProductionShowPicture(entry >= 0);
    }
    UpdatePicture();
    (void)layout;
}

void CProductionListMenu::StepOpen(float)
{
    if (g_menuManager == nullptr)
        return;
    g_menuManager->SelectSet("Village");
    g_menuManager->OpenLayout(kProductionLayout, kProductionLayout, 0);
    CLayoutDialog* layout = Layout();
    CLayoutDialog* list = DialogFindSubDialog(layout, "Item_L3");
    CLayoutDialog* details = DialogFindSubDialog(layout, "Kemis_shop_page_1");
    // All needed dialogs are checked before any is changed. Returning here leaves m_step at
    // kStepOpen.
    if (layout == nullptr || list == nullptr || details == nullptr ||
        DialogFindSubDialog(layout, "Kemis_Detail_page3_c") == nullptr)
        return;
    const Look look = GetLook();
    LayoutShow(DialogFindItem(layout, "Kemis_shop_page_2"), false);
    LayoutShow(DialogFindItem(layout, "Kemis_Detail_page3_c"), false);
    LayoutShow(DialogFindItem(layout, "Item_Number"), false);
    if (look.hidesListItems != 0)
        for (const char* name : {"L_key", "R_key", "arrow_L", "arrow_R", "num_1", "num_2", "object2"})
            LayoutShow(DialogFindItem(list, name), false);
    for (int32_t i = 0; i < kProductionRows; ++i) {
        CLayoutDialog* row = ProductionFindRow(i);
        // Rows within the page size lose only their number and arrows, while the rest are hidden
        // whole. A page size of 3 keeps rows 0 to 2 and hides "Itme_03" onward.
        if (i < look.pageSize) {
            for (const char* name : {"num", "arrow_L", "arrow_R"})
                LayoutShow(DialogFindItem(row, name), false);
        } else {
            char name[16];
            std::snprintf(name, sizeof(name), "Itme_%02d", static_cast<int>(i));
            LayoutShow(DialogFindItem(list, name), false);
        }
    }
    LayoutSetMessage(DialogFindItem(list, "Titletxt"), 0, look.title);
    LayoutSetMessage(DialogFindItem(details, "txt_1"), 0, look.heading);
    KeyHelpSetHelpText(layout, look.keyHelp);
    KeyHelpSetKeyText(layout, look.keyHelp);
    CLayoutControl* kemi = DialogFindItem(layout, "Kemi");
    // The texture slot is taken from the control's shape once; a slot already set is kept.
    if (kemi != nullptr && kemi->GetShape() != nullptr && m_picture.GetSlot() < 0)
        m_picture.SetSlot(kemi->GetShape()->GetTextureIndex());
    LayoutShow(kemi, false);
    // The order matters: BuildList gives GetEntryCount its value, the cursor is sized from that
    // count, and RefreshList and DrawView read the cursor.
    BuildList();
    m_cursor.Init(GetEntryCount(), look.pageSize, GetEntryCount(), false, false);
    RefreshList();
    m_viewMode = 0;
    DrawView();
    PlayMenuSeDecide();
    m_step = kStepList;
}

void CProductionListMenu::StepList(float)
{
    UpdatePicture();
    CCursorMoveResult move;
    m_cursor.Update(move);
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    // One action is handled per frame, in the order cursor, decide, cancel, view switch. A decide
    // pressed while the cursor moves is therefore dropped, not applied to the new entry.
    if (move.pageFlip != 0 || move.moved) {
        RefreshList();
        DrawView();
    } else if ((pressed & kDecide) != 0) {
        const int32_t entry = CursorEntry();
        if (entry >= 0) {
            // False means the entry was turned down, and the sound for that is played here; on
            // true the hook plays its own part.
            if (!OnDecide(entry))
                PlayMenuSe7();
        } else if (RefusesOffTheList()) {
            PlayMenuSe7();
        }
    } else if ((pressed & kCancel) != 0) {
        PlayMenuSeCancel();
        m_step = kStepClose;
    } else if ((pressed & kSquare) != 0) {
        // Flips between 0, the details, and 1, the picture.
        m_viewMode = 1 - m_viewMode;
        PlayMenuSeCursor();
        DrawView();
    }
}

void CProductionListMenu::StepConfirm(float)
{
    UpdatePicture();
    const int32_t answer = InfoWindowUpdate(m_window);
    if (answer == CInfoWindow::kCancelled || answer == CInfoWindow::kSecondChoice) {
        InfoWindowClose(m_window);
        PlayMenuSeCancel();
        m_step = kStepList;
    } else if (answer == CInfoWindow::kFirstChoice) {
        // The entry is still the one decided on, as the cursor does not move during the question.
        // OnConfirm runs before the step changes, and the window stays open until StepClose closes
        // it.
        const int32_t entry = CursorEntry();
        if (entry >= 0)
            OnConfirm(entry);
        m_step = kStepClose;
    }
}

void CProductionListMenu::StepClose(float)
{
    InfoWindowClose(m_window);
    m_picture.Release();
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kProductionLayout, 1, true);
    UiFlagSet(m_flag, 0);
    m_step = kStepClose + 1;
}
