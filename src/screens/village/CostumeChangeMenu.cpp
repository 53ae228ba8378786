/*
 * Lets the player pick a costume from the village's set, with a 3D preview, and dresses the field
 * character in it. Opening builds the sorted list and the model views; two list steps, with and
 * without the description panel, share List and pass each other control. Choosing writes the
 * profile at once and stores the costume in m_chosen, and the actor is changed later by Redress,
 * from the apply step or from OnRemove. A base model fills the place of the preview while that
 * loads, governed by m_showBase, m_showPreview and m_previewLoading.
 */
#include "screens/village/CostumeChangeMenu.h"

#include "chr/actor/Actor.h"
#include "chr/kinds/CharacterKinds.h"
#include "chr/manager/CharacterManager.h"
#include "field/TalkWorld.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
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
#include "resource/CharacterRow.h"
#include "resource/MessageBank.h"
#include "resource/MessageTags.h"
#include "resource/ParamManager.h"
#include "save/PlayerProfile.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kItemTable = 7;
constexpr uint32_t kDescriptionOffset = 12, kCostumeOffset = 52, kNumberOffset = 128;
// Taken off the row's number field to get the number shown in the list: 153 is listed as 3.
constexpr int32_t kNumberBase = 150;
constexpr int32_t kTitle = 1110, kCaption = 5121;
constexpr uint32_t kDecide = 0x10, kCancel = 0x20, kSquare = 0x80;
// The view of a costume whose model never loads counts as loaded: the
// screen redresses anyway rather than wait for ever.
constexpr int32_t kLoadedState = 4;

CParamRowView ItemRow(int32_t item)
{
    CParamManager* params = GetParamManager();
    return item >= 0 && params != nullptr ? params->GetRowView(kItemTable, uint32_t(item)) : CParamRowView{};
}

CModelViewBase* View(int32_t handle)
{
    CMenuModelRegistry* registry = GetMenuModelRegistry();
    return registry != nullptr && handle >= 0 ? registry->GetView(handle) : nullptr;
}

// Resets the caller's handle to -1, so a second call has nothing left to remove and View gives
// null for it.
void RemoveView(int32_t& handle)
{
    if (CMenuModelRegistry* registry = GetMenuModelRegistry(); registry != nullptr && handle >= 0)
        registry->Remove(handle);
    handle = -1;
}

int32_t CoatId()
{
    const CPlayerProfile* profile = GameDataPlayer();
    return profile != nullptr ? profile->GetCoatId() : -1;
}

int32_t WornCostume()
{
    const CPlayerProfile* profile = GameDataPlayer();
    return profile != nullptr ? profile->GetCharacterRowId() : -1;
}

}  // namespace

// The order must follow the kStep values stored in m_step.
const CCostumeChangeMenu::StepFn CCostumeChangeMenu::kSteps[5] = {
    &CCostumeChangeMenu::StepOpen, &CCostumeChangeMenu::StepPanelShown, &CCostumeChangeMenu::StepPanelHidden,
    &CCostumeChangeMenu::StepApply, &CCostumeChangeMenu::StepClose};
const CCostumeChangeMenu::DrawFn CCostumeChangeMenu::kDraws[1] = {&CCostumeChangeMenu::DrawNothing};

CCostumeChangeMenu::CCostumeChangeMenu() : CStepSequence(kPriority, kSteps, kDraws) {}

// Looked up by name on each call instead of being cached. StepOpen uses a null result as the sign
// that the layout has yet to be opened.
CLayoutDialog* CCostumeChangeMenu::Layout() const
{
    return g_menuManager != nullptr ? g_menuManager->FindLayout(kLayout) : nullptr;
}

void CCostumeChangeMenu::OnRemove()
{
    // Closed before the apply step ran: redress here, so that profile and
    // field agree.
    if (m_chosen >= 0)
        Redress();
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayout, 1, true);
    UiFlagSet(kFlag, 0);
    RemoveView(m_baseView);
    RemoveView(m_previewView);
}

// Null when the cursor is on no item, as with an empty list; callers have to check for it.
const CCostumeChangeMenu::Entry* CCostumeChangeMenu::CursorEntry() const
{
    return m_cursor.IsOnItem() ? GetEntry(m_cursor.GetIndex()) : nullptr;
}

// Collects the wearable entries of the current village's set. Without game data or a village the
// list is simply empty.
void CCostumeChangeMenu::BuildList()
{
    m_count = 0;
    CGameData* data = GetGameData();
    CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    if (village != nullptr) {
        const auto& set = village->GetSpecialSetA();
        for (uint32_t i = 0; i < set.GetCapacity() && m_count < kCapacity; ++i) {
            const int32_t item = set.At(i);
            // A negative item ends the set, whereas an item without a row or a valid character is
            // skipped and the search goes on.
            if (item < 0)
                break;
            const CParamRowView row = ItemRow(item);
            if (!row)
                continue;
            const int32_t costume = row.S32(kCostumeOffset);
            if (costume == -1 || costume < 0 || !CCharacterRow(uint32_t(costume)).IsValid())
                continue;
            Entry& entry = m_entries[m_count++];
            entry.item = item;
            entry.name = MenuMessage(4, row.S32(0));
            entry.number = row.S32(kNumberOffset) - kNumberBase;
            entry.costume = costume;
        }
    }
    // Order follows the displayed number, not the order in the set. Entries with equal numbers may
    // come out in either order.
    std::sort(m_entries, m_entries + m_count, [](const Entry& a, const Entry& b) { return a.number < b.number; });
    // Done last, since the cursor's pages depend on the final count.
    m_cursor.Init(m_count, kPageSize, m_count, false, false);
}

// Rewrites all rows of the visible page, the caption and the page counter. It must run after each
// cursor move, because the highlight and colours are set here too.
void CCostumeChangeMenu::FillRows()
{
    CLayoutDialog* list = DialogFindSubDialog(Layout(), "menu_L");
    const int32_t worn = WornCostume();
    const int32_t onPage = m_cursor.GetItemsOnPage();
    for (int32_t i = 0; i < kPageSize; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "L_member_%02d", static_cast<int>(i));
        CLayoutDialog* row = DialogFindSubDialog(list, name);
        // Rows past the end of the page have no entry and get the common filler texts. With a page
        // top of 10 and three items on the page, rows 0 to 2 show entries 10 to 12.
        const Entry* entry = i < onPage ? GetEntry(m_cursor.GetPageTop() + i) : nullptr;
        CLayoutControl* number = DialogFindItem(row, "member_name");
        CLayoutControl* text = DialogFindItem(row, "member_Character");
        if (entry != nullptr) {
            std::snprintf(m_numbers[i], sizeof(m_numbers[i]), "%d", static_cast<int>(entry->number));
            LayoutSetText(number, m_numbers[i]);
            LayoutSetText(text, entry->name);
        } else {
            LayoutSetText(number, GetCommonText5110());
            LayoutSetText(text, GetCommonText5111());
        }
        for (int32_t h = 1; h <= 4; ++h) {
            std::snprintf(name, sizeof(name), "Hert_Icon_%d", static_cast<int>(h));
            LayoutShow(DialogFindItem(row, name), false);
        }
        const bool cursor = entry != nullptr && i == m_cursor.GetIndexInPage();
        LayoutShow(DialogFindItem(row, "paper_red"), cursor);
        // The cursor's colour 1 wins over the worn costume's colour 2, so the worn mark appears
        // once the cursor leaves that row. Others, empty rows included, get 0.
        const int32_t colour = cursor ? 1 : (entry != nullptr && entry->costume == worn ? 2 : 0);
        LayoutSetTextColor(number, colour);
        LayoutSetTextColor(text, colour);
    }
    const char* caption = MenuMessage(0, kCaption);
    LayoutSetText(DialogFindItem(list, "txt1"), caption != nullptr ? caption : "");
    CLayoutDialog* pages = DialogFindSubDialog(list, "select_number_set");
    // The two buffers after the row numbers hold the page and the page count. The cursor counts
    // pages from zero, hence the + 1.
    std::snprintf(m_numbers[kPageSize], sizeof(m_numbers[0]), "%d", static_cast<int>(m_cursor.GetPage() + 1));
    std::snprintf(m_numbers[kPageSize + 1], sizeof(m_numbers[0]), "%d", static_cast<int>(m_cursor.GetPageCount()));
    LayoutSetText(DialogFindItem(pages, "num_01"), m_numbers[kPageSize]);
    LayoutSetText(DialogFindItem(pages, "num_02"), m_numbers[kPageSize + 1]);
    const bool paged = m_cursor.GetPageCount() > 1;
    for (const char* item : {"arrow_L", "arrow_R", "L_key", "R_key"})
        LayoutShow(DialogFindItem(pages, item), paged);
}

// Writes the description of the entry under the cursor, or the common filler text when there is no
// entry or row. It does not change whether the panel is visible.
void CCostumeChangeMenu::FillPanel()
{
    CLayoutControl* text = DialogFindItem(Layout(), "nyan_power_txt");
    const Entry* entry = CursorEntry();
    const CParamRowView row = entry != nullptr ? ItemRow(entry->item) : CParamRowView{};
    if (!row) {
        LayoutSetText(text, GetCommonText5110());
        return;
    }
    CString256 expanded;
    ExpandMessageTags(expanded, MenuMessage(4, row.S32(kDescriptionOffset)), -1);
    LayoutSetText(text, expanded.Data());
}

// Copies the rectangle of the layout's model place into the view, so the model appears where the
// layout puts it. Without a view or a place nothing changes.
void CCostumeChangeMenu::PlaceView(int32_t handle)
{
    CModelViewBase* view = View(handle);
    CLayoutControl* place = DialogFindItem(Layout(), "Kemi_Model");
    if (view == nullptr || place == nullptr)
        return;
    float rect[4];
    place->GetRect(rect);
    for (int32_t i = 0; i < 4; ++i)
        view->rect[i] = rect[i];
}

// Replaces the preview with the costume under the cursor and shows the base model until the new
// one has loaded.
void CCostumeChangeMenu::StartPreview()
{
    const Entry* entry = CursorEntry();
    if (entry == nullptr || entry->costume < 0) {
        m_showBase = m_showPreview = 0;
        return;
    }
    // The base takes over the old preview's motion before that view is removed; afterwards there
    // would be nothing to sync with.
    if (CModelViewBase* base = View(m_baseView); base != nullptr && View(m_previewView) != nullptr)
        base->SyncMotion(m_previewView);
    m_showBase = 1;
    m_showPreview = 0;
    RemoveView(m_previewView);
    if (CMenuModelRegistry* registry = GetMenuModelRegistry())
        m_previewView = registry->AddCharacter(entry->costume);
    if (CModelViewBase* view = View(m_previewView)) {
        view->SetFurPattern(CoatId());
        view->PlayMotion(kMotion, true);
        PlaceView(m_previewView);
    }
    // Set even if no view could be made. CheckPreview counts a missing view as loaded and clears
    // it, so StepApply is not left waiting.
    m_previewLoading = 1;
}

void CCostumeChangeMenu::CheckPreview()
{
    if (m_previewLoading == 0)
        return;
    CModelViewBase* view = View(m_previewView);
    const bool loaded = view == nullptr || view->GetLoadState() == kLoadedState;
    if (!loaded)
        return;
    m_previewLoading = 0;
    // With no preview to show, the base model set by StartPreview stays visible.
    if (view == nullptr)
        return;
    m_showPreview = 1;
    m_showBase = 0;
    // The new preview takes up the base's motion at the moment it replaces it, the reverse of the
    // sync in StartPreview.
    view->SyncMotion(m_baseView);
}

// Passes the two flags on to the views. Changing a flag has no effect on screen until this runs,
// which is why List and StepApply call it after CheckPreview.
void CCostumeChangeMenu::ShowViews()
{
    if (CModelViewBase* base = View(m_baseView))
        base->shown = m_showBase;
    if (CModelViewBase* preview = View(m_previewView))
        preview->shown = m_showPreview;
}

void CCostumeChangeMenu::Redress()
{
    const int32_t costume = m_chosen;
    // Cleared before the actor is changed, so that OnRemove does not redress again after the apply
    // step. Without a local player the choice remains in the profile alone.
    m_chosen = -1;
    CCharacterManager* characters = CCharacterManager::Get();
    CActor* player = characters != nullptr ? characters->GetLocalPlayer() : nullptr;
    if (auto* actor = dynamic_cast<CCharacterActor*>(player))
        actor->ChangeAppearance(costume);
}

// Opens the layout and, once it can be found, sets up the models and texts. If the layout is not
// there yet the step returns unchanged and is tried again on the next update.
void CCostumeChangeMenu::StepOpen(float)
{
    if (GetGameData() == nullptr || g_menuManager == nullptr) {
        m_step = kStepClose;
        return;
    }
    if (Layout() == nullptr) {
        // Remembered before any choice, for StepClose to tell whether the costume has changed.
        m_costumeAtOpen = WornCostume();
        m_chosen = -1;
        BuildList();
        PlayMenuSeDecide();
        g_menuManager->SelectSet("Village");
        g_menuManager->OpenLayout(kLayout, kLayout, 0);
    }
    CLayoutDialog* layout = Layout();
    if (layout == nullptr)
        return;
    FillRows();
    if (CMenuModelRegistry* registry = GetMenuModelRegistry()) {
        m_baseView = registry->AddCharacter(kBaseRow);
        if (CModelViewBase* base = View(m_baseView)) {
            base->SetFurPattern(CoatId());
            base->PlayMotion(kMotion, true);
        }
        registry->SetCamera({0, 3.0f, 0}, {0, 0.5f, 0}, {0, 0, 0}, 1.3f);
        registry->CommitCamera();
    }
    PlaceView(m_baseView);
    m_showBase = m_showPreview = 0;
    FillPanel();
    // Needs the cursor from BuildList and comes after the base view's creation, since that model
    // stands in while the preview loads.
    StartPreview();
    LayoutSetMessage(DialogFindItem(DialogFindSubDialog(layout, "menu_L"), "Title_txt"), 0, kTitle);
    KeyHelpSetHelpText(layout, kTitle);
    KeyHelpSetKeyText(layout, kTitle);
    LayoutShow(DialogFindItem(DialogFindSubDialog(layout, "plate"), "non_wearable_message"), false);
    m_showBase = m_count > 0 ? 1 : 0;
    if (m_previewLoading == 0 && m_showBase != 0) {
        m_showPreview = 1;
        m_showBase = 0;
    }
    // The panel starts hidden, which must match the kStepPanelHidden step entered below.
    LayoutShow(DialogFindItem(layout, "nyan_power_bg"), false);
    LayoutShow(DialogFindItem(layout, "nyan_power_txt"), false);
    ShowViews();
    m_step = kStepPanelHidden;
}

// One frame of the list for both panel states. A cursor move comes first, then decide, square and
// cancel; one of them is handled per frame, so a decide pressed during a move is ignored.
void CCostumeChangeMenu::List(bool panelShown)
{
    CCursorMoveResult move;
    m_cursor.Update(move);
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if (move.pageFlip != 0 || move.moved) {
        // A flip value of 1 animates the left arrow, any other non-zero value the right one.
        if (move.pageFlip != 0)
            if (CLayoutDialog* arrow = DialogFindSubDialog(
                    DialogFindSubDialog(DialogFindSubDialog(Layout(), "menu_L"), "select_number_set"),
                    move.pageFlip == 1 ? "arrow_L" : "arrow_R"))
                arrow->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, 0);
        FillRows();
        // A hidden panel is not refilled on each move; the square button fills it when it is shown
        // again.
        if (panelShown)
            FillPanel();
        LayoutShow(DialogFindItem(DialogFindSubDialog(Layout(), "plate"), "non_wearable_message"), false);
        StartPreview();
    } else if ((pressed & kDecide) != 0) {
        const Entry* entry = CursorEntry();
        CPlayerProfile* profile = GameDataPlayer();
        // The costume already worn is refused with the same sound as an empty list or a missing
        // row or profile.
        if (entry != nullptr && ItemRow(entry->item) && entry->costume != WornCostume() && profile != nullptr) {
            profile->SetCharacterRowId(entry->costume);
            // Marks the field character as still to be changed. Profile and actor differ from here
            // until Redress runs.
            m_chosen = entry->costume;
            PlayMenuSeDecide();
            m_step = kStepApply;
        } else {
            PlayMenuSe7();
        }
    } else if ((pressed & kSquare) != 0) {
        const bool show = !panelShown;
        LayoutShow(DialogFindItem(Layout(), "nyan_power_bg"), show);
        LayoutShow(DialogFindItem(Layout(), "nyan_power_txt"), show);
        if (show)
            FillPanel();
        PlayMenuSePage();
        // The panel's state is kept in the step itself, so the next update calls List with the
        // matching argument.
        m_step = show ? kStepPanelShown : kStepPanelHidden;
    } else if ((pressed & kCancel) != 0) {
        PlayMenuSeCancel();
        m_step = kStepClose;
    }
    // Runs after the input, so a preview started in this frame that has no view to wait for is
    // settled at once.
    CheckPreview();
    ShowViews();
}

void CCostumeChangeMenu::StepPanelShown(float) { List(true); }
void CCostumeChangeMenu::StepPanelHidden(float) { List(false); }

void CCostumeChangeMenu::StepApply(float)
{
    if (m_chosen < 0) {
        m_step = kStepClose;
        return;
    }
    CheckPreview();
    ShowViews();
    // The apply step stays here until the preview has loaded or proved missing, and only then
    // changes the actor.
    if (m_previewLoading != 0)
        return;
    Redress();
    m_step = kStepClose;
}

void CCostumeChangeMenu::StepClose(float)
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayout, 1, true);
    UiFlagSet(kFlag, 0);
    // Compares the profile with the costume at opening, so leaving by cancel without a choice
    // triggers no village event.
    if (WornCostume() != m_costumeAtOpen)
        GetTalkWorld().TriggerVillageEvent(kEventId);
    // One past the last entry of kSteps, so the close step is not run again.
    m_step = kStepClose + 1;
}
