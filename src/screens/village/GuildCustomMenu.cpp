/*
 * Lets the player swap the parts in the village's decoration record, writing each choice to the
 * record at once. Turning to a page snapshots the record values of its slots and lists the owned
 * parts that fit; moving a category's cursor then writes the chosen part, and undoing writes the
 * snapshot back. The main step never leaves by itself on cancel or a page turn: it notes what is
 * pending and hands over to the question step, which acts on the answer, or acts as if on a yes
 * when no question was opened. Rows, camera and models are redrawn from the cursors, so the
 * categories must be built first.
 */
#include "screens/village/GuildCustomMenu.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/records/VillageDecorationRecord.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuModelRegistry.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "resource/MessageBank.h"
#include "resource/ParamManager.h"
#include "world/CameraManager.h"
#include "world/GameCamera.h"
#include "world/MotionCamera.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kItemTable = 7;
constexpr uint32_t kAppearanceOffset = 40, kPartKindOffset = 118, kMarkOffset = 121;
constexpr int32_t kNoneText = 7101, kRowTexts = 7110, kTitleTexts = 2401, kPageTexts = 7169, kKeyHelps = 2801;
constexpr int32_t kAskConfirm = 6110, kAskExit = 6101, kAskPage = 6100;
constexpr uint32_t kDecide = 0x10, kCancel = 0x20, kL = 0x100, kR = 0x200;
// Unused entries are -1 and must stay at the end of a row, because GetUsedCategories stops
// counting at the first negative slot.
constexpr int32_t kPageSlots[CGuildCustomMenu::kPages][CGuildCustomMenu::kCategories] = {
    {100, 101, 102, 103, -1}, {16, 14, 17, -1, -1}, {0, 2, 3, 1, 12},
    {4, 6, 7, 5, -1},         {8, 10, 11, 9, 13},   {23, 24, 25, 26, -1}};
// Slot 16's mark bytes and what they put into slots 18..22.
constexpr int32_t kMarkedSlots[5] = {18, 19, 20, 21, 22};
// Both part tables run parallel to kMarkedSlots: entry 0 goes into slot 18, entry 4 into slot 22.
constexpr int32_t kStarParts[5] = {1002, 1003, 1004, 1005, 1020};
constexpr int32_t kPlusParts[5] = {2002, 2003, 2004, 2005, 2023};

// Yields an empty view for a negative item or without a parameter manager, so callers that may
// hold no part test the view before reading it.
CParamRowView ItemRow(int32_t item)
{
    CParamManager* params = GetParamManager();
    return item >= 0 && params != nullptr ? params->GetRowView(kItemTable, uint32_t(item)) : CParamRowView{};
}

CVillageData* Village()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

// Without a village this gives -1, the same value that BuildCategories takes for an empty slot.
int32_t RecordValue(int32_t slot)
{
    CVillageData* village = Village();
    return village != nullptr ? village->GetDecorationRecord().GetSlot(slot) : -1;
}

void WriteObject(int32_t value, int32_t slot)
{
    if (CVillageData* village = Village())
        village->GetDecorationRecord().PlaceObject(value, slot);
}

// These slots may be left empty; on the others the player can only exchange one part for another.
bool HasNoneChoice(int32_t page, int32_t slot)
{
    return page == 5 || slot == 1 || slot == 5 || slot == 9 || slot == 103;
}

// The handle is reset even when there is no registry, so a stale one is not used again.
void RemoveView(int32_t& handle)
{
    if (CMenuModelRegistry* registry = GetMenuModelRegistry(); registry != nullptr && handle >= 0)
        registry->Remove(handle);
    handle = -1;
}

void PlayArrow(CLayoutDialog* parent, bool left)
{
    if (CLayoutDialog* arrow = DialogFindSubDialog(parent, left ? "Aroow_L" : "Aroow_R"))
        arrow->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, 0);
}

}  // namespace

// The entries must keep the order of the Step enum, whose values are assigned to m_step.
const CGuildCustomMenu::StepFn CGuildCustomMenu::kSteps[3] = {&CGuildCustomMenu::StepOpen, &CGuildCustomMenu::StepMain,
                                                              &CGuildCustomMenu::StepQuestion};
const CGuildCustomMenu::DrawFn CGuildCustomMenu::kDraws[1] = {&CGuildCustomMenu::DrawNothing};

CGuildCustomMenu::CGuildCustomMenu() : CStepSequence(kPriority, kSteps, kDraws) {}

CLayoutDialog* CGuildCustomMenu::Layout() const
{
    return g_menuManager != nullptr ? g_menuManager->FindLayout(kLayout) : nullptr;
}

CLayoutDialog* CGuildCustomMenu::Row(int32_t row) const
{
    char name[40];
    std::snprintf(name, sizeof(name), "Custom_Ｉｔｅｍ_set_%02d", static_cast<int>(row + 1));
    return DialogFindSubDialog(Layout(), name);
}

// Slots that take the same parts share a kind, which BuildCategories compares with the kind in the
// item row. On page 5, slots 23 to 26 all give 23, so one owned part is offered in all four
// categories.
int32_t CGuildCustomMenu::SlotKind(int32_t slot)
{
    if (slot == 4 || slot == 8)
        return 0;
    if (slot == 5 || slot == 9)
        return 1;
    if (slot >= 24 && slot <= 26)
        return 23;
    return slot;
}

int32_t CGuildCustomMenu::GetUsedCategories() const
{
    int32_t used = 0;
    while (used < kCategories && m_categories[used].slot >= 0)
        ++used;
    return used;
}

// The none choice sits one past the candidates: with 3 parts, indices 0 to 2 give a part and index
// 3 gives -1. An empty list gives -1 too.
int32_t CGuildCustomMenu::ChosenPart(int32_t i) const
{
    if (i < 0 || i >= kCategories || m_categories[i].slot < 0)
        return -1;
    const Category& c = m_categories[i];
    const int32_t index = c.cursor.GetIndex();
    return index >= 0 && index < c.count ? c.candidates[index] : -1;
}

bool CGuildCustomMenu::IsSplitChosen() const
{
    for (int32_t i = 0; i < GetUsedCategories(); ++i)
        if (ChosenPart(i) == kSplitItem)
            return true;
    return false;
}

// Compares the record, not the cursors, with the snapshot, so going back to the first choice
// counts as unchanged. Page 1 also checks slots 18 to 22, which a part placed in slot 16 may
// rewrite.
bool CGuildCustomMenu::IsChanged() const
{
    for (int32_t i = 0; i < GetUsedCategories(); ++i)
        if (RecordValue(m_categories[i].slot) != m_categories[i].valueAtOpen)
            return true;
    if (m_page == 1)
        for (int32_t i = 0; i < 5; ++i)
            if (RecordValue(kMarkedSlots[i]) != m_extraAtOpen[i])
                return true;
    return false;
}

void CGuildCustomMenu::OnRemove()
{
    // A layout can only be found through g_menuManager, so the pointer needs no test of its own
    // here.
    if (Layout() != nullptr) {
        UiFlagSet(kFlag, 0);
        g_menuManager->CloseLayout(kLayout, 1, true);
    }
    for (int32_t& view : m_views)
        RemoveView(view);
}

// Rebuilds everything that depends on m_page: slots, snapshot, candidate lists and cursors.
// Calling it drops the previous snapshot, after which Revert can no longer undo earlier changes.
void CGuildCustomMenu::BuildCategories()
{
    // Read before Init below sets the cursor up for the new page, so that the selected row can be
    // carried over.
    const int32_t oldRows = m_main.GetPagingTotal();
    const int32_t oldIndex = m_main.GetIndex();
    const bool wasOk = oldRows > 1 && oldIndex == oldRows - 1;
    for (int32_t i = 0; i < kCategories; ++i) {
        Category& c = m_categories[i];
        c.slot = m_page >= 0 && m_page < kPages ? kPageSlots[m_page][i] : -1;
        c.hasNone = c.slot >= 0 && HasNoneChoice(m_page, c.slot);
        c.count = 0;
        // The baseline for IsChanged and Revert; it must be taken before Apply writes anything on
        // this page.
        c.valueAtOpen = c.slot >= 0 ? RecordValue(c.slot) : -1;
    }
    if (m_page == 1)
        for (int32_t i = 0; i < 5; ++i)
            m_extraAtOpen[i] = RecordValue(kMarkedSlots[i]);
    const int32_t used = GetUsedCategories();
    // One row more than the categories: index used is the OK row.
    m_main.Init(used + 1, used + 1, used + 1, false, false);
    if (CVillageData* village = Village()) {
        const auto& owned = village->GetDecorationSet();
        for (uint32_t e = 0; e < owned.GetCapacity(); ++e) {
            const int32_t item = owned.At(e);
            // The first negative entry ends the owned set; later entries are not looked at.
            if (item < 0)
                break;
            const CParamRowView row = ItemRow(item);
            const int32_t kind = row ? row.S16(kPartKindOffset) : -1;
            if (kind < 0)
                continue;
            for (int32_t i = 0; i < used; ++i) {
                Category& c = m_categories[i];
                // Parts beyond kCandidates are left out, which keeps the write inside the array.
                if (SlotKind(c.slot) == kind && c.count < kCandidates)
                    c.candidates[c.count++] = item;
            }
        }
    }
    for (int32_t i = 0; i < used; ++i) {
        Category& c = m_categories[i];
        const int32_t choices = c.count + (c.hasNone ? 1 : 0);
        c.cursor.Init(choices, std::max(1, choices), choices, true, false);
        // The record is matched against the appearance value in the item row, not the item number,
        // and the first match wins. Without a match, an empty slot selects the none choice if
        // there is one, and anything else falls back to index 0 without touching the record.
        int32_t index = -1;
        for (int32_t k = 0; k < c.count && index < 0; ++k)
            if (ItemRow(c.candidates[k]).S32(kAppearanceOffset) == c.valueAtOpen)
                index = k;
        if (index < 0)
            index = c.hasNone && c.valueAtOpen == -1 ? c.count : 0;
        c.cursor.SetIndex(index);
    }
    // OK stays on OK even if the row count differs; other rows are limited to the new page's last
    // category. Row 4 of a page with five categories becomes row 2 on a page with three.
    m_main.SetIndex(wasOk || oldIndex < 0 ? used : std::min(oldIndex, std::max(0, used - 1)));
}

// Draws from the cursors alone, so it can run before Apply has written the new choice.
void CGuildCustomMenu::RefreshRows()
{
    const int32_t used = GetUsedCategories();
    const bool split = IsSplitChosen();
    const int32_t cursor = m_main.GetIndex();
    for (int32_t r = 0; r < kCategories; ++r) {
        CLayoutDialog* row = Row(r);
        char name[40];
        std::snprintf(name, sizeof(name), "Custom_Ｉｔｅｍ_set_%02d", static_cast<int>(r + 1));
        LayoutShow(DialogFindItem(Layout(), name), r < used);
        if (r >= used)
            continue;
        LayoutShow(DialogFindItem(row, "paper_red"), r == cursor);
        CLayoutControl* label = DialogFindItem(row, "txt_item");
        // Colour 1 marks the cursor row, and colour 2 the rows below the first while the split
        // house is chosen, which StepMain passes over.
        LayoutSetTextColor(label, r == cursor ? 1 : (split && r > 0 ? 2 : 0));
        // Each page has a block of ten texts: page 2, row 3 gives 7110 + 20 + 3 = 7133.
        LayoutSetMessage(label, 0, kRowTexts + 10 * m_page + r);
        CLayoutControl* part = DialogFindItem(row, "txt_partsname");
        const int32_t chosen = ChosenPart(r);
        const CParamRowView item = ItemRow(chosen);
        if (chosen >= 0 && item)
            LayoutSetText(part, MenuMessage(4, item.S32(0)));
        else
            LayoutSetMessage(part, 0, kNoneText);
    }
    CLayoutDialog* ok = DialogFindSubDialog(Layout(), "plate_OK");
    LayoutShow(DialogFindItem(ok, "forcus"), cursor == used);
    LayoutSetTextColor(DialogFindItem(ok, "txt"), cursor == used ? 1 : 0);
}

void CGuildCustomMenu::PlayCamera()
{
    if (m_page < 1 || g_cameraManager == nullptr)
        return;
    const int32_t used = GetUsedCategories();
    const int32_t row = m_main.GetIndex();
    // Motions are numbered by page and row: page 2 gives 1101 for its first category and 1100 for
    // the OK row.
    const int32_t motion = 900 + 100 * m_page + (row < used ? row + 1 : 0);
    // A motion the map's binder lacks changes no camera.
    CGameCamera* before = g_cameraManager->GetActiveCamera();
    CGameCamera* camera = g_cameraManager->ActivateCameraKind(kCameraKindMotion);
    if (camera == nullptr)
        return;
    if (static_cast<CMotionCamera*>(camera)->PlayCameraMotion(motion, false))
        camera->Update(0.0f);
    else if (camera != before)
        g_cameraManager->PopCamera();
}

// Does nothing unless a motion camera is active, so another kind of camera is not popped.
void CGuildCustomMenu::EndCamera()
{
    CGameCamera* active = g_cameraManager != nullptr ? g_cameraManager->GetActiveCamera() : nullptr;
    if (active != nullptr && active->GetKind() == kCameraKindMotion)
        g_cameraManager->PopCamera();
}

// m_page is set first because all the later calls read it, and BuildCategories must precede
// RefreshRows and PlayCamera, which use its cursors. Calling this with the current page rebuilds
// it from the record, as StepQuestion does after Revert.
void CGuildCustomMenu::SetPage(int32_t page)
{
    m_page = page;
    UiValueSet(kPageValue, page);
    if (CLayoutDialog* layout = Layout()) {
        const bool paged = page >= 1 && page <= 5;
        LayoutShow(DialogFindItem(layout, "Custom_page"), paged);
        LayoutShow(DialogFindItem(layout, "model_posi"), !paged);
        LayoutShow(DialogFindItem(layout, "Guild_Custom_BG"), !paged);
        LayoutSetMessage(DialogFindItem(DialogFindSubDialog(layout, "Custom_title"), "title_txt"), 0,
                         kTitleTexts + page);
        if (paged)
            LayoutSetMessage(DialogFindItem(DialogFindSubDialog(layout, "Custom_page"), "txt"), 0, kPageTexts + page);
        KeyHelpSetHelpText(layout, kKeyHelps + page);
        KeyHelpSetKeyText(layout, kKeyHelps + page);
    }
    BuildCategories();
    RefreshRows();
    PlayCamera();
}

// On page 0 the argument does not matter, since every category is written again. Elsewhere only
// category i is written, plus slots 18 to 22 when slot 16 takes a marked part.
void CGuildCustomMenu::Apply(int32_t i)
{
    Category& c = m_categories[i];
    CVillageData* village = Village();
    if (village == nullptr)
        return;
    CVillageDecorationRecord& record = village->GetDecorationRecord();
    if (m_page == 0) {
        // All four at once: the house (100) empties 101..103, which are
        // written (and respawned) after it.
        for (int32_t j = 0; j < GetUsedCategories(); ++j) {
            const int32_t part = ChosenPart(j);
            if (part >= 0)
                record.PlaceItem(part, m_categories[j].slot);
            else
                record.PlaceObject(-1, m_categories[j].slot);
        }
    } else {
        const int32_t part = ChosenPart(i);
        if (part < 0) {
            record.PlaceObject(-1, c.slot);
        } else if (record.PlaceItem(part, c.slot) && c.slot == 16) {
            // Runs only after the part was placed. A part with neither mark leaves slots 18 to 22
            // as they are.
            const int32_t mark = ItemRow(part).U8(kMarkOffset);
            const int32_t* parts = mark == '*' ? kStarParts : (mark == '+' ? kPlusParts : nullptr);
            for (int32_t k = 0; parts != nullptr && k < 5; ++k)
                record.PlaceObject(parts[k], kMarkedSlots[k]);
        }
    }
    RefreshModels();
}

// Brings the page 0 model views in line with the chosen parts; on other pages it returns at once.
void CGuildCustomMenu::RefreshModels()
{
    CMenuModelRegistry* registry = GetMenuModelRegistry();
    if (m_page != 0 || registry == nullptr)
        return;
    float rect[4] = {};
    if (CLayoutControl* place = DialogFindItem(Layout(), "model_posi"))
        place->GetRect(rect);
    const bool splitHouse = ChosenPart(0) == kSplitItem;
    for (int32_t i = 0; i < GetUsedCategories(); ++i) {
        const int32_t part = ChosenPart(i);
        // The split house is shown alone, so the views of the other three categories are removed.
        if (part < 0 || (splitHouse && i > 0)) {
            RemoveView(m_views[i]);
            continue;
        }
        const int32_t appearance = ItemRow(part).S32(kAppearanceOffset);
        // A view is created anew only when it is gone or its appearance differs, so moving between
        // rows keeps the existing models.
        if (registry->GetView(m_views[i]) == nullptr || m_viewValues[i] != appearance) {
            RemoveView(m_views[i]);
            m_views[i] = registry->AddObject(appearance);
            m_viewValues[i] = appearance;
        }
        if (CModelViewBase* view = registry->GetView(m_views[i])) {
            for (int32_t k = 0; k < 4; ++k)
                view->rect[k] = rect[k];
            view->shown = 1;
            view->sortKey = i == 0 ? 1.0f : (i == 1 ? 2.0f : (i == 3 ? 3.0f : 0.0f));
            // Category 3 hangs on the house view. Category 0 comes earlier in the loop, so its
            // handle is already current here.
            view->attachTarget = i == 3 ? m_views[0] : -1;
        }
    }
}

// Each slot is compared right before its own write, not in advance, because writing the house can
// empty the slots after it. Going in page order puts slot 100 back first, then whichever of 101 to
// 103 differ by then.
void CGuildCustomMenu::Revert()
{
    for (int32_t i = 0; i < GetUsedCategories(); ++i) {
        const Category& c = m_categories[i];
        if (RecordValue(c.slot) != c.valueAtOpen)
            WriteObject(c.valueAtOpen, c.slot);
    }
    if (m_page == 1)
        for (int32_t i = 0; i < 5; ++i)
            if (RecordValue(kMarkedSlots[i]) != m_extraAtOpen[i])
                WriteObject(m_extraAtOpen[i], kMarkedSlots[i]);
}

// The first choice counts as yes in StepQuestion. m_questionOpen makes that step wait for the
// window; while it is 0, the step goes on without an answer.
void CGuildCustomMenu::Ask(int32_t messageId)
{
    InfoWindowOpen(m_window, MenuMessage(5, messageId), MenuMessage(5, 100), MenuMessage(5, 101), 1);
    m_questionOpen = 1;
}

// Leaves the record alone: changes stay unless the caller also calls Revert.
void CGuildCustomMenu::CloseScreen()
{
    EndCamera();
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayout, 1, true);
    UiFlagSet(kFlag, 0);
}

// Each early return leaves m_step at kStepOpen, so nothing is set up until the layout can be
// found.
void CGuildCustomMenu::StepOpen(float)
{
    if (g_menuManager == nullptr)
        return;
    g_menuManager->SelectSet("Village");
    if (Layout() == nullptr)
        g_menuManager->OpenLayout(kLayout, kLayout, 0);
    if (Layout() == nullptr)
        return;
    // An outside value is brought into range, for example 9 to page 5. SetPage must come before
    // RefreshModels, which reads the categories built there.
    SetPage(std::clamp(UiValueGet(kPageValue), 0, kPages - 1));
    PlayMenuSeDecide();
    if (CMenuModelRegistry* registry = GetMenuModelRegistry()) {
        registry->SetCamera({0, 1.8f, 0}, {-0.2f, 2.03f, 0}, {-0.252f, 0, 0}, 10.6f);
        registry->CommitCamera();
    }
    RefreshModels();
    m_step = kStepMain;
}

// Handles one action per call: a row move returns first, then a part change, and the buttons count
// only when neither cursor moved.
void CGuildCustomMenu::StepMain(float)
{
    const int32_t used = GetUsedCategories();
    const int32_t before = m_main.GetIndex();
    CCursorMoveResult move;
    m_main.Update(move);
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if (move.moved) {
        // While the split house is chosen its three parts' rows are passed
        // over, one turn at most.
        if (IsSplitChosen()) {
            const int32_t rows = used + 1;
            // Tells the direction across the wrap: with 5 rows, 4 to 0 gives (0 - 4 + 5) % 5 = 1,
            // which is forward.
            const int32_t step = (m_main.GetIndex() - before + rows) % rows == 1 ? 1 : -1;
            int32_t index = m_main.GetIndex();
            // From the house row, a step down lands on 1 and goes on through 2 and 3 to 4, the OK
            // row. Testing index < used first keeps the OK row from indexing m_categories.
            for (int32_t turns = 0; turns < rows && index < used && m_categories[index].slot >= 101 &&
                                    m_categories[index].slot <= 103 && index != before;
                 ++turns)
                index = (index + step + rows) % rows;
            m_main.SetIndex(index);
        }
        RefreshRows();
        PlayCamera();
        RefreshModels();
        return;
    }
    const int32_t row = m_main.GetIndex();
    // The OK row has no category, and a category without choices has nothing to move; this also
    // keeps n below from being 0.
    if (row < used && m_categories[row].cursor.GetPagingTotal() > 0) {
        Category& c = m_categories[row];
        const int32_t was = c.cursor.GetIndex();
        CCursorMoveResult side;
        c.cursor.Update(side);
        if (c.cursor.GetIndex() != was) {
            RefreshRows();
            Apply(row);
            const int32_t n = c.cursor.GetPagingTotal();
            // A step left lowers the index by one, with wrap: from 0 to 3 among 4 choices gives (0
            // - 3 + 4) % 4 = 1.
            PlayArrow(Row(row), (was - c.cursor.GetIndex() + n) % n == 1);
            return;
        }
    }
    if ((pressed & kDecide) != 0 && row == used) {
        bool splitChanged = false;
        // OK asks only when the split house is chosen and its slot differs from the snapshot;
        // other changes are kept without a question.
        for (int32_t i = 0; i < used; ++i)
            splitChanged = splitChanged || (ChosenPart(i) == kSplitItem &&
                                            RecordValue(m_categories[i].slot) != m_categories[i].valueAtOpen);
        if (splitChanged) {
            Ask(kAskConfirm);
            PlayMenuSe1();
            m_confirmPending = 1;
            m_step = kStepQuestion;
        } else {
            CloseScreen();
            PlayMenuSeDecide();
            m_step = kStepQuestion + 1;
        }
    } else if ((pressed & kCancel) != 0) {
        // Set with or without a question, since StepQuestion uses it to tell an exit from the
        // other cases. Unchanged pages skip Ask and count as a yes.
        m_exitPending = 1;
        if (IsChanged()) {
            Ask(kAskExit);
            PlayMenuSe1();
        } else {
            PlayMenuSeCancel();
        }
        m_step = kStepQuestion;
    } else if ((pressed & (kL | kR)) != 0 && m_page >= 1) {
        const bool left = (pressed & kL) != 0;
        int32_t next = left ? m_page - 1 : m_page + 1;
        // Pages 1 to 5 form a ring that leaves out page 0: L on page 1 gives 0 and so 5, R on page
        // 5 gives 6 and so 1.
        next = next < 1 ? 5 : (next > 5 ? 1 : next);
        m_pendingPage = next;
        if (IsChanged()) {
            Ask(kAskPage);
            PlayMenuSe1();
        } else {
            PlayMenuSeCursor();
        }
        PlayArrow(DialogFindSubDialog(Layout(), "Custom_page"), left);
        m_step = kStepQuestion;
    }
}

// Carries out whichever pending action StepMain noted, and clears it so that the next visit starts
// fresh. StepMain sets just one per visit.
void CGuildCustomMenu::StepQuestion(float)
{
    int32_t answer = CInfoWindow::kFirstChoice;
    if (m_questionOpen != 0) {
        answer = InfoWindowUpdate(m_window);
        // Any other result means the window is still undecided. A cancelled window is handled like
        // the second choice.
        if (answer != CInfoWindow::kFirstChoice && answer != CInfoWindow::kSecondChoice &&
            answer != CInfoWindow::kCancelled)
            return;
        InfoWindowClose(m_window);
        m_questionOpen = 0;
    }
    const bool yes = answer == CInfoWindow::kFirstChoice;
    if (m_pendingPage >= 0) {
        const int32_t page = m_pendingPage;
        m_pendingPage = -1;
        PlayMenuSeDecide();
        // Yes turns the page and leaves the changes written, with the new page taking its own
        // snapshot. Otherwise the changes are undone and the same page is rebuilt, so its cursors
        // match the record again.
        if (yes) {
            SetPage(page);
        } else {
            Revert();
            SetPage(m_page);
        }
        m_step = kStepMain;
    } else if (m_exitPending != 0) {
        m_exitPending = 0;
        if (yes) {
            CloseScreen();
            PlayMenuSe2();
            // Works after the screen is closed because it needs only the categories and the
            // record, not the layout.
            Revert();
            PlayMenuSeDecide();
            m_step = kStepQuestion + 1;
        } else {
            PlayMenuSeCancel();
            m_step = kStepMain;
        }
    } else if (m_confirmPending != 0) {
        m_confirmPending = 0;
        // The record already holds the choice, so yes only closes the screen; no returns to the
        // page with the choice still in place.
        if (yes) {
            CloseScreen();
            PlayMenuSeDecide();
            m_step = kStepQuestion + 1;
        } else {
            PlayMenuSeCancel();
            m_step = kStepMain;
        }
    } else {
        m_step = kStepMain;
    }
}
