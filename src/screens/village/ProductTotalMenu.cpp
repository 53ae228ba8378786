/*
 * Shows a read-only, paged list of a facility's items and their counts. StepOpen reads the
 * facility type from a UI value, copies the named entries into m_entries, sizes the cursor from
 * them and fills the layout; StepList then turns pages until cancel. The list is a snapshot, so
 * later changes in the facility do not appear while the screen is open. Steps advance with
 * NextStep, which makes the order of kSteps the order of the screen.
 */
#include "screens/village/ProductTotalMenu.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"

namespace {

constexpr int32_t kTitleSlot = 0, kTitleBase = 3600, kHelpBase = 4200;
constexpr int32_t kListSize = 100;
// Indexed by facility type and added to both message bases. Type 1 maps to 3, so its title is
// message 3603 and its help 4203.
constexpr int32_t kOffsets[10] = {0, 3, 4, 1, 2, 5, 8, 9, 6, 7};

}  // namespace

const CProductTotalMenu::StepFn CProductTotalMenu::kSteps[3] = {
    &CProductTotalMenu::StepOpen, &CProductTotalMenu::StepList, &CProductTotalMenu::StepClose};
const CProductTotalMenu::DrawFn CProductTotalMenu::kDraws[1] = {nullptr};

CProductTotalMenu::CProductTotalMenu() : CStepSequence(127, kSteps, kDraws) {}

int32_t CProductTotalMenu::MessageOffset(int32_t type)
{
    // Types outside the table (10 and above, and negative ones, which name
    // no facility) are used unchanged.
    return type >= 0 && type < 10 ? kOffsets[type] : type;
}

void CProductTotalMenu::StepOpen(float)
{
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("System");
        g_menuManager->OpenLayout(kProductTotalLayout, kProductTotalLayout, 0);
    }
    const int32_t type = UiValueGet(kFacilityValue);
    // The returns further down leave this step current, so the body can run again; clearing first
    // keeps the entries from being added twice.
    m_entries.Clear();
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    // A negative type never reaches GetFacility. With no facility the loop below does not run and
    // the list stays empty.
    const CFacilityKind* facility = village != nullptr && type >= 0 ? village->GetFacility(type) : nullptr;
    for (int32_t i = 0; facility != nullptr && i < kListSize; ++i) {
        int32_t item = -1, count = 0;
        facility->GetListEntry(i, &item, &count);
        const char* name = nullptr;
        // Slots holding -1 and items without a name are skipped, so m_entries has no gaps and its
        // count may be smaller than the number of slots in use.
        if (item != -1 && ProductTotalItemName(item, &name))
            m_entries.Push(count, name);
    }
    // The cursor takes the entry count, so it can be set up only after the loop, and
    // ProductTotalFillList needs it ready.
    m_cursor.Init(m_entries.Count(), kProductTotalPageSize, m_entries.Count(), false, true);
    ProductTotalFillList(m_cursor, m_entries);

    CLayoutDialog* layout = g_menuManager != nullptr ? g_menuManager->FindLayout(kProductTotalLayout) : nullptr;
    if (layout == nullptr)
        return;
    const int32_t offset = MessageOffset(type);
    LayoutSetMessage(layout->FindItem("titel_txt"), kTitleSlot, kTitleBase + offset);
    KeyHelpSetHelpText(layout, kHelpBase + offset);
    KeyHelpSetKeyText(layout, kHelpBase + offset);
    // With seven entries or fewer everything fits on one page, so the page arrows and key icons
    // are hidden; the eighth entry brings them back.
    if (m_entries.Count() < kProductTotalPageSize + 1) {
        CLayoutDialog* list = LayoutFindSubDialog(kProductTotalLayout, "Product_Item_dialog");
        if (list == nullptr)
            return;
        for (const char* name : {"arrow_L", "arrow_R", "L_key", "R_key"})
            LayoutShow(list->FindItem(name), false);
    }
    LayoutShow(layout->FindItem("Key_Item_Window"), false);
    LayoutShow(layout->FindItem("time_plate"), false);
    PlayMenuSeDecide();
    NextStep();
}

void CProductTotalMenu::StepList(float)
{
    CCursorMoveResult moved;
    m_cursor.Update(moved);
    // Only a page flip changes what is drawn; a plain cursor move is ignored. The return means a
    // cancel pressed in the same frame as a flip is not acted on.
    if (moved.pageFlip != 0) {
        ProductTotalFillList(m_cursor, m_entries);
        ProductTotalPlayPageArrow(moved.pageFlip == 1);
        return;
    }
    if (menupad::Has(menupad::GetPressed(menupad::kWindowLayer), menupad::kCancel)) {
        PlayMenuSeCancel();
        NextStep();
    }
}

// Shared by StepClose and OnRemove. StepClose does not advance the step, so this may run more than
// once and has to stay harmless when repeated.
void CProductTotalMenu::CloseLayout()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kProductTotalLayout, 1, true);
    UiFlagSet(kFlag, 0);
}

void CProductTotalMenu::StepClose(float) { CloseLayout(); }

void CProductTotalMenu::OnRemove() { CloseLayout(); }
