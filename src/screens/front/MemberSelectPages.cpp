/*
 * Runs the pages for choosing a saved party, departing with it or editing it, filling its slots on
 * a grid and picking a cat from a list, plus the detail panel that the grid and the cat list
 * share. The party edits, the cat list, its cursor and the panel switch live in the flow object,
 * so they outlast a single page. A page's Update does its setup first, stops there unless the page
 * is current, and only then reads the pad and reports through Select or Back. Layout items are
 * looked up by name at each use, and a cat id of -1 stands for an empty slot throughout.
 */
#include "screens/front/MemberSelectPages.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "multiplayer/NetSession.h"
#include "resource/CharacterRow.h"
#include "save/PlayerProfile.h"
#include "screens/front/MemberListPages.h"
#include "screens/front/MemberSelectMenu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kDecide = 0x10, kCancel = 0x20, kTriangle = 0x40, kSquare = 0x80;
constexpr uint32_t kUpDown = menupad::kUp | menupad::kDown;
constexpr int32_t kPlayerKind = 1;
constexpr int32_t kCaptionId = 5211;
// Left edges for the detail panel. It sits at 242 by default and moves to 7 when the selected
// plate is in the right column, so that it does not cover that plate.
constexpr float kPanelRight = 242.0f, kPanelLeft = 7.0f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Null while there is no menu manager. Callers pass that null straight on to the lookup helpers
// without testing it.
CLayoutDialog* SelectLayout()
{
    return g_menuManager != nullptr ? g_menuManager->FindLayout(kMemberSelectLayout) : nullptr;
}
CLayoutDialog* Expedition()
{
    return g_menuManager != nullptr ? g_menuManager->FindLayout(kExpeditionLayout) : nullptr;
}
CLayoutDialog* ExpeditionSub(const char* name) { return DialogFindSubDialog(Expedition(), name); }
CLayoutDialog* Panel() { return ExpeditionSub("tanken_member_detail_R"); }
CLayoutDialog* Plates() { return ExpeditionSub("tanken_member_list"); }

// Null without game data, without a current village, or for a negative id. Callers must test the
// result, since empty slots come through here as -1.
const CCatRecord* RosterCat(int32_t id)
{
    CGameData* data = GetGameData();
    const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
    return village != nullptr && id >= 0 ? village->GetRoster().FindByIdConst(id) : nullptr;
}

// The sign has to be tested before the cast, because -1 would turn into 4294967295 and be taken
// for an id. Negative ids give a default row instead.
CCharacterRow RowOf(int32_t id) { return id >= 0 ? CCharacterRow(uint32_t(id)) : CCharacterRow(); }

void Show(CLayoutDialog* dialog, const char* item, bool on) { LayoutShow(DialogFindItem(dialog, item), on); }

// Shows one item of a numbered set and hides its siblings in the same pass. A number outside first
// to last, such as 0, hides the whole set, and callers rely on that to clear icons.
void ShowNumbered(CLayoutDialog* dialog, const char* format, int32_t first, int32_t last, int32_t shown)
{
    for (int32_t k = first; k <= last; ++k) {
        char name[32];
        std::snprintf(name, sizeof(name), format, static_cast<int>(k));
        Show(dialog, name, k == shown);
    }
}

void SetGeneral(CLayoutDialog* dialog, const char* item, int32_t id)
{
    MenuSetTextOrEmpty(DialogFindItem(dialog, item), MenuGeneralText(id));
}

// Five bands of twenty: fatigue 0 gives icon 1, 45 gives 45 / 20 + 1 = 3. The clamp to 99 matters
// at the top, since 100 would give 6 and no such icon is in the set.
int32_t PatternIcon(const CCatRecord& cat) { return std::clamp(cat.GetFatigue(), 0, 99) / 20 + 1; }

// A gauge drawn over the rectangle of its base item.
void GaugeOver(CLayoutDialog* dialog, const char* gauge, const char* base, float ratio)
{
    // The rectangle comes from the base item on each call, so the gauge follows the base if the
    // layout moves. The gauge item is shown again here, which lets callers hide it first and draw
    // it only when there is a value. The ratio is passed on as given.
    CLayoutControl* baseItem = DialogFindItem(dialog, base);
    CLayoutControl* gaugeItem = DialogFindItem(dialog, gauge);
    if (baseItem == nullptr || gaugeItem == nullptr)
        return;
    float rect[4];
    baseItem->GetRect(rect);
    LayoutSetGauge(gaugeItem, rect, ratio);
    LayoutShow(gaugeItem, true);
}

// Moves a dialog item's left edge, keeping its width.
void PlaceLeft(CLayoutDialog* dialog, const char* item, float left)
{
    CLayoutControl* control = DialogFindItem(dialog, item);
    if (control == nullptr)
        return;
    // The current top edge, rect[1], is handed back to MoveTo so that only the horizontal position
    // changes.
    float rect[4];
    control->GetRect(rect);
    control->MoveTo(left, rect[1]);
}

bool InSession() { return IsMultiplayerActive(); }

}  // namespace

// Numbers the job icon items from 1 to 10. Any other job gives 0, which ShowNumbered turns into no
// icon at all; the party grid swaps that 0 for icon 11.
int32_t JobIconNumber(int32_t job)
{
    switch (job) {
    case 5:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    case 0:
        return 4;
    case 1:
        return 5;
    case 2:
        return 6;
    case 14:
        return 7;
    case 10:
        return 8;
    case 6:
        return 9;
    case 13:
        return 10;
    default:
        return 0;
    }
}

// Covers the same ten jobs as JobIconNumber but in another order, so the two results can't be
// interchanged: job 5 has icon 1 but column 8. Jobs outside the ten share column 10.
int32_t JobStatColumn(int32_t job)
{
    switch (job) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    case 3:
        return 3;
    case 0:
        return 4;
    case 6:
        return 5;
    case 14:
        return 6;
    case 13:
        return 7;
    case 5:
        return 8;
    case 10:
        return 9;
    default:
        return 10;
    }
}

// One id picks the title, the help text and the key text together, so a page changes all three
// with a single call.
void MemberSelectSetTitle(int32_t id)
{
    CLayoutDialog* layout = SelectLayout();
    SetGeneral(DialogFindSubDialog(layout, "menu_L"), "Title_txt", id);
    KeyHelpSetHelpText(layout, id);
    KeyHelpSetKeyText(layout, id);
}

// ---- detail panel --------------------------------------------------------------

namespace {
CLayoutControl* Thumbnail() { return DialogFindItem(Panel(), "Kemi_Thumbnail"); }
}  // namespace

void CMemberDetailPanel::Bind()
{
    // The picture is loaded into the texture slot that the layout's own thumbnail shape uses, so
    // this must run before the first RequestThumbnail. The item stays hidden until PollThumbnail
    // sees a picture bound.
    CLayoutControl* item = Thumbnail();
    if (item != nullptr && item->GetShape() != nullptr)
        m_picture.SetSlot(item->GetShape()->GetTextureIndex());
    LayoutShow(item, false);
}

void CMemberDetailPanel::RequestThumbnail(int32_t catId)
{
    // The old picture is dropped and its item hidden before the id is tested, so moving to an
    // empty slot also clears the thumbnail.
    Release();
    LayoutShow(Thumbnail(), false);
    if (catId < 0)
        return;
    const CCharacterRow row = RowOf(catId);
    char path[96];
    // Id 0 takes its file from the player's model variant: variant 3 gives c0000_003.gim. A cat
    // with an imported link uses its imported model and value in the same two-part form, and the
    // rest use the id alone, so cat 27 gives c0027.gim.
    if (catId == 0) {
        const int32_t variant = GameDataPlayer() != nullptr ? GameDataPlayer()->GetModelVariant() : 0;
        std::snprintf(path, sizeof(path), "game:/menu/TexBnd/character/c%04d_%03d.gim", 0, static_cast<int>(variant));
    } else if (row.IsValid() && row.GetImportedLink() != 0) {
        std::snprintf(path, sizeof(path), "game:/menu/TexBnd/character/c%04d_%03d.gim",
                      static_cast<int>(row.GetImportedModelId()), static_cast<int>(row.GetImportedValue32()));
    } else {
        std::snprintf(path, sizeof(path), "game:/menu/TexBnd/character/c%04d.gim", static_cast<int>(catId));
    }
    m_picture.Request(path, 100, 0);
}

void CMemberDetailPanel::PollThumbnail()
{
    // The item is shown only in the call where the picture goes from unbound to bound. Pages call
    // this on each update, also while they are not current, so a load can finish behind another
    // page.
    const bool wasBound = m_picture.IsBound();
    m_picture.Poll();
    if (!wasBound && m_picture.IsBound())
        LayoutShow(Thumbnail(), true);
}

void CMemberDetailPanel::Release() { m_picture.Release(); }

void CMemberDetailPanel::Place(float left) { PlaceLeft(Expedition(), "tanken_member_detail_R", left); }

void CMemberDetailPanel::ShowCat(int32_t catId)
{
    CLayoutDialog* panel = Panel();
    const CCatRecord* cat = RosterCat(catId);
    // A negative id draws the empty look: text 5111, no icons and no gauges. The test comes before
    // the null check because RosterCat gives null for these ids too.
    if (catId < 0) {
        LayoutShow(Thumbnail(), false);
        SetGeneral(panel, "txt_04", 5111);
        ShowNumbered(panel, "paturn_%d", 1, 5, 0);
        ShowNumbered(panel, "job_icon%02d", 1, 10, 0);
        Show(panel, "yaruki_gage", false);
        Show(panel, "Attack_gage", false);
        Show(panel, "G_mark_1", false);
        return;
    }
    // An id of 0 or more without a roster record leaves the texts, icons and gauges as the
    // previous call set them.
    if (cat == nullptr)
        return;
    MenuSetTextOrEmpty(DialogFindItem(panel, "txt_04"), cat->GetLevelTitle());
    const CCharacterRow row = RowOf(catId);
    // Cats of the player kind get no pattern icon; the 0 passed below hides all five.
    const bool player = CCatRecord::EffectiveKind(row) == kPlayerKind;
    ShowNumbered(panel, "paturn_%d", 1, 5, player ? 0 : PatternIcon(*cat));
    // Both gauges are hidden first because they are redrawn only for a cat other than 0 that has a
    // valid row and a quest row. Otherwise the previous cat's gauges would stay on screen.
    Show(panel, "yaruki_gage", false);
    Show(panel, "Attack_gage", false);
    if (catId != 0 && row.IsValid()) {
        const MemberStats stats = ComputeMemberStats(*cat);
        if (stats.hasQuestRow) {
            // Full scale for a single cat is 1500 combat and 400 attack. The values are capped
            // before dividing, so combat 750 fills half and combat 2000 fills the gauge without
            // running past it.
            GaugeOver(panel, "yaruki_gage", "gage_base_in_1", float(std::min(stats.combat, 1500)) / 1500.0f);
            GaugeOver(panel, "Attack_gage", "gage_base_in_2", float(std::min(stats.attack, 400)) / 400.0f);
        }
    }
    // The set ends at 10 here, so a workplace that JobIconNumber doesn't list shows no icon,
    // unlike the grid plates with their icon 11.
    ShowNumbered(panel, "job_icon%02d", 1, 10, JobIconNumber(cat->GetWorkplace()));
    Show(panel, "G_mark_1", cat->IsMaster());
}

// ---- party list ----------------------------------------------------------------

CMemberPartyPage::CMemberPartyPage(CMemberSelectFlow* flow, int32_t party) : CMenuPage(flow), m_owner(flow)
{
    m_cursor.Init(kSavedPartyCount, kSavedPartyCount, kSavedPartyCount, false, true);
    // The clamp keeps the cursor on a real row even if the party passed in is -1.
    m_cursor.SetIndex(std::clamp(party, 0, kSavedPartyCount - 1));
}

void CMemberPartyPage::Display()
{
    CLayoutDialog* layout = SelectLayout();
    LayoutSetVisible(layout, true);
    // The index is read before Init and set again afterwards, so the selected row survives setting
    // the cursor up again.
    const int32_t index = m_cursor.GetIndex();
    m_cursor.Init(kSavedPartyCount, kSavedPartyCount, kSavedPartyCount, false, true);
    m_cursor.SetIndex(index);
    CLayoutDialog* menu = DialogFindSubDialog(layout, "menu_L");
    for (int32_t t = 0; t < kSavedPartyCount; ++t) {
        char name[16];
        std::snprintf(name, sizeof(name), "L_member_%02d", static_cast<int>(t));
        CLayoutDialog* row = DialogFindSubDialog(menu, name);
        MenuSetTextOrEmpty(DialogFindItem(row, "name"), m_owner->GetHeader(t).title);
        MenuSetNumber(DialogFindItem(row, "num_2"), m_owner->CountCats(t));
        MenuSetNumber(DialogFindItem(row, "num_1"), kPartySlotCount);
    }
    Highlight();
}

// Marks the cursor's row with the red paper and text colour 1, gives the others colour 0, and
// redraws the job table and gauges for that party. It has to run after any change of the cursor,
// or the figures would belong to another party.
void CMemberPartyPage::Highlight()
{
    CLayoutDialog* menu = DialogFindSubDialog(SelectLayout(), "menu_L");
    for (int32_t t = 0; t < kSavedPartyCount; ++t) {
        char name[16];
        std::snprintf(name, sizeof(name), "L_member_%02d", static_cast<int>(t));
        CLayoutDialog* row = DialogFindSubDialog(menu, name);
        const bool on = t == m_cursor.GetIndex();
        Show(row, "paper_red", on);
        for (const char* item : {"name", "num_2", "name1", "num_1"})
            LayoutSetTextColor(DialogFindItem(row, item), on ? 1 : 0);
    }
    m_owner->ShowPartyStats(m_cursor.GetIndex());
}

void CMemberPartyPage::Update(float)
{
    if (m_initialised == 0) {
        Display();
        m_initialised = 1;
    }
    if (!IsCurrent())
        return;
    CLayoutDialog* menu = DialogFindSubDialog(SelectLayout(), "menu_L");
    for (int32_t t = 0; t < kSavedPartyCount; ++t) {
        char name[16];
        std::snprintf(name, sizeof(name), "L_member_%02d", static_cast<int>(t));
        LayoutSetColor(DialogFindItem(menu, name), &kWhite);
    }
    // Set on each update while this page is current, since the depart window and the grid put
    // their own titles in the same place.
    MemberSelectSetTitle(1000);
    CCursorMoveResult move;
    m_cursor.Update(move);
    if (move.moved || move.pageFlip != 0)
        Highlight();
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if ((pressed & kDecide) != 0) {
        // All rows, the chosen one included, go to text colour 2 once a party is picked. Highlight
        // is what puts colours 0 and 1 back.
        for (int32_t t = 0; t < kSavedPartyCount; ++t) {
            char name[16];
            std::snprintf(name, sizeof(name), "L_member_%02d", static_cast<int>(t));
            CLayoutDialog* row = DialogFindSubDialog(menu, name);
            for (const char* item : {"name", "num_2", "name1", "num_1"})
                LayoutSetTextColor(DialogFindItem(row, item), 2);
        }
        Select(0);
    } else if ((pressed & kCancel) != 0) {
        Back();
    }
}

// ---- depart/edit window ----------------------------------------------------------

CMemberDepartPage::CMemberDepartPage(CMenuPageFlow* flow, int32_t party, bool partyHasCats)
    : CMenuPage(flow), m_party(party), m_partyHasCats(partyHasCats ? 1 : 0)
{
}

void CMemberDepartPage::Colour()
{
    CLayoutDialog* window = DialogFindSubDialog(SelectLayout(), "edit_window_posi_1");
    Show(window, "focus_1", m_windowCursor == 0);
    Show(window, "focus_2", m_windowCursor == 1);
    // The focused line has colour 1 whatever the party holds. Unfocused, the depart line takes
    // colour 2 when the party has no cats; the edit line needs no such case, as an empty party can
    // still be edited.
    LayoutSetTextColor(DialogFindItem(window, "txt_1"), m_windowCursor == 0 ? 1 : (m_partyHasCats != 0 ? 0 : 2));
    LayoutSetTextColor(DialogFindItem(window, "txt_2"), m_windowCursor == 1 ? 1 : 0);
}

void CMemberDepartPage::Update(float)
{
    CLayoutDialog* layout = SelectLayout();
    CLayoutControl* window = DialogFindItem(layout, "edit_window_posi_1");
    if (m_initialised == 0) {
        m_initialised = 1;
        // With party -1 the window is neither shown nor moved.
        if (m_party != -1 && window != nullptr) {
            LayoutShow(window, true);
            float rect[4];
            window->GetRect(rect);
            // The window lines up with the party's row, 25 units apart: party 0 gives 81, party 1
            // gives 106 and party 2 gives 131. Party 3 uses the position of party 0.
            window->MoveTo(rect[0], 81.0f + 25.0f * float(m_party == 3 ? 0 : m_party));
        }
        MemberSelectSetTitle(1003);
        Colour();
    }
    if (!IsCurrent())
        return;
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    // With two lines, up and down both come to the same switch, 1 - cursor. The return means a
    // decide or cancel press in the same update is not acted on.
    if ((menupad::GetRepeat(menupad::kWindowLayer) & kUpDown) != 0) {
        m_windowCursor = 1 - m_windowCursor;
        PlayMenuSeCursor();
        Colour();
        return;
    }
    if ((pressed & kDecide) != 0) {
        if (m_windowCursor == 1) {
            Select(1);
        } else if (m_partyHasCats == 0) {
            // An empty party can't depart. Returning here skips the hiding below, so the window
            // stays open for another choice.
            PlayMenuSe7();
            return;
        } else {
            Select(0);
        }
        LayoutShow(window, false);
    } else if ((pressed & kCancel) != 0) {
        Back();
        LayoutShow(window, false);
    }
}

// ---- party grid ------------------------------------------------------------------

CMemberPartyGridPage::CMemberPartyGridPage(CMemberSelectFlow* flow, int32_t slot) : CMenuPage(flow), m_owner(flow)
{
    // Stored before FirstUpdate builds the navigation, so the grid opens on the slot passed in,
    // held within the twelve plates.
    m_nav.SetInitialSelection(std::clamp(slot, 0, kPartySlotCount - 1));
}

// Turns the selected item's name into a slot index: "member_plate7" gives 6. A name without the
// prefix gives -1, and so does one without a number, because atoi then returns 0 and fails the
// range test. Callers must allow for -1.
int32_t CMemberPartyGridPage::GetSelection() const
{
    const char* name = m_nav.GetSelectedName();
    constexpr size_t kPrefix = sizeof("member_plate") - 1;
    if (std::strncmp(name, "member_plate", kPrefix) != 0)
        return -1;
    const int32_t plate = std::atoi(name + kPrefix);
    return plate >= 1 && plate <= kPartySlotCount ? plate - 1 : -1;
}

bool CMemberPartyGridPage::FirstUpdate()
{
    CLayoutDialog* expedition = Expedition();
    LayoutSetVisible(expedition, true);
    Show(expedition, "tanken_member_detail_R", false);
    Show(expedition, "menu_L", false);
    Show(SelectLayout(), "menu_L", false);
    Show(SelectLayout(), "member_select_job_list", false);
    Show(expedition, "tanken_member_list", true);
    // If the plates or the navigation aren't ready, Update leaves m_initialised at 0 and tries
    // again next time. The steps above only set visibility, so repeating them does no harm.
    if (Plates() == nullptr || m_nav.Build(Plates()) == 0)
        return false;
    // Run once before the drawing below, because ColourPlates and RefreshPanel both read the
    // selected name.
    m_nav.Update();
    m_panel.Bind();
    FillPlates();
    ColourPlates();
    ShowGauges();
    // The switch is kept in the flow, so a panel left open when a slot is chosen is open again
    // when a new grid page starts.
    if (m_owner->IsPanelOn()) {
        Show(expedition, "tanken_member_detail_R", true);
        RefreshPanel();
    }
    MemberSelectSetTitle(1001);
    return true;
}

void CMemberPartyGridPage::FillPlates()
{
    CLayoutDialog* plates = Plates();
    const int32_t party = m_owner->GetSelectedParty();
    for (int32_t slot = 0; slot < kPartySlotCount; ++slot) {
        std::snprintf(m_name, sizeof(m_name), "member_plate%d", static_cast<int>(slot + 1));
        CLayoutDialog* plate = DialogFindSubDialog(plates, m_name);
        // Each plate is first reset to its empty look. An empty slot, or a cat that is not in the
        // roster, then simply skips the rest and can't keep the icons of the cat shown there
        // before.
        SetGeneral(plate, "member_Character", 5111);
        Show(plate, "paper_red", false);
        LayoutSetTextColor(DialogFindItem(plate, "member_Character"), 0);
        Show(plate, "Gmedal_icon", false);
        ShowNumbered(plate, "Hert_Icon_%d", 1, 4, 0);
        ShowNumbered(plate, "job_icon%02d", 1, 11, 0);
        Show(plate, "G_mark_1", false);
        ShowNumbered(plate, "paturn_%d", 1, 5, 0);
        const MemberEntry& entry = m_owner->Slot(party, slot);
        const CCatRecord* cat = RosterCat(entry.catId);
        if (cat == nullptr)
            continue;
        MenuSetTextOrEmpty(DialogFindItem(plate, "member_Character"), entry.name);
        Show(plate, "Gmedal_icon", cat->IsCertified());
        // Ranks count from 0 and the icons from 1, so rank 0 shows heart 1 and rank 3 shows heart
        // 4.
        ShowNumbered(plate, "Hert_Icon_%d", 1, 4, entry.levelRank + 1);
        const int32_t icon = JobIconNumber(cat->GetWorkplace());
        // Here a job without an icon of its own shows number 11 instead of nothing.
        ShowNumbered(plate, "job_icon%02d", 1, 11, icon != 0 ? icon : 11);
        Show(plate, "G_mark_1", cat->IsMaster());
        ShowNumbered(plate, "paturn_%d", 1, 5, PatternIcon(*cat));
    }
}

void CMemberPartyGridPage::ColourPlates()
{
    CLayoutDialog* plates = Plates();
    const int32_t selected = GetSelection();
    for (int32_t slot = 0; slot < kPartySlotCount; ++slot) {
        std::snprintf(m_name, sizeof(m_name), "member_plate%d", static_cast<int>(slot + 1));
        CLayoutDialog* plate = DialogFindSubDialog(plates, m_name);
        const bool on = slot == selected;
        Show(plate, "paper_red", on);
        // A session's guests bring the right column's cats.
        const int32_t colour = on ? 1 : (slot >= 6 && InSession() ? 2 : 0);
        LayoutSetTextColor(DialogFindItem(plate, "member_Character"), colour);
    }
}

void CMemberPartyGridPage::ShowGauges()
{
    int64_t combat = 0, attack = 0;
    const int32_t party = m_owner->GetSelectedParty();
    for (int32_t slot = 0; slot < kPartySlotCount; ++slot) {
        const int32_t id = m_owner->Slot(party, slot).catId;
        // Id 0 is left out of the party totals, just as ShowCat draws no gauges for it.
        const CCatRecord* cat = id != 0 ? RosterCat(id) : nullptr;
        if (cat == nullptr)
            continue;
        const MemberStats stats = ComputeMemberStats(*cat);
        combat += stats.combat;
        attack += stats.attack;
    }
    // Full scale is twelve times that of a single cat: 12 x 1500 = 18000 combat and 12 x 400 =
    // 4800 attack. Twelve cats with 750 combat each add up to 9000 and fill half the gauge.
    GaugeOver(Plates(), "yaruki_gage", "gage_base_in_1", float(combat) / 18000.0f);
    GaugeOver(Plates(), "Attack_gage", "gage_base_in_2", float(attack) / 4800.0f);
}

void CMemberPartyGridPage::RefreshPanel()
{
    const int32_t slot = GetSelection();
    const int32_t cat = slot >= 0 ? m_owner->Slot(m_owner->GetSelectedParty(), slot).catId : -1;
    m_panel.RequestThumbnail(cat);
    m_panel.ShowCat(cat);
    // Slots 6 to 11 are the right column, so the panel goes to the left for them. With no plate
    // selected, slot is -1 and the panel stays on the right.
    CMemberDetailPanel::Place(slot >= 6 ? kPanelLeft : kPanelRight);
}

void CMemberPartyGridPage::Update(float)
{
    if (m_initialised == 0) {
        if (!FirstUpdate())
            return;
        m_initialised = 1;
    }
    m_panel.PollThumbnail();
    if (!IsCurrent())
        return;
    if (m_nav.Update() != 0) {
        ColourPlates();
        ShowGauges();
        if (m_owner->IsPanelOn())
            RefreshPanel();
    }
    CLayoutDialog* expedition = Expedition();
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if ((pressed & kDecide) != 0) {
        // The member list shows this same panel but never places it. Without this step, choosing a
        // slot in the right column would leave the panel on the left, over that page's list.
        CMemberDetailPanel::Place(kPanelRight);
        Select(0);
        LayoutSetVisible(expedition, false);
        Show(SelectLayout(), "menu_L", false);
        Show(SelectLayout(), "member_select_job_list", false);
    } else if ((pressed & kCancel) != 0) {
        CMemberDetailPanel::Place(kPanelRight);
        // Leaving the grid switches the panel off for the next visit; choosing a slot above does
        // not.
        m_owner->SetPanelOn(false);
        Back();
        LayoutSetVisible(expedition, false);
        Show(SelectLayout(), "menu_L", true);
        Show(SelectLayout(), "member_select_job_list", true);
    } else if ((pressed & kSquare) != 0) {
        PlayMenuSeCursor();
        m_owner->SetPanelOn(!m_owner->IsPanelOn());
        Show(expedition, "tanken_member_detail_R", m_owner->IsPanelOn());
        RefreshPanel();
    } else if ((pressed & kTriangle) != 0) {
        const int32_t slot = GetSelection();
        if (slot < 0)
            return;
        MemberEntry& entry = m_owner->Slot(m_owner->GetSelectedParty(), slot);
        if (entry.catId < 0) {
            PlayMenuSe7();
        } else {
            // This edits the flow's party directly, so Back does not undo it. Only the id is
            // cleared; the name stays in the entry, but FillPlates goes by the id and shows the
            // empty text.
            entry.catId = -1;
            PlayMenuSeCancel();
            ShowGauges();
            RefreshPanel();
        }
        // FillPlates also clears the highlight, so ColourPlates has to follow it to mark the
        // selected plate again.
        FillPlates();
        ColourPlates();
    }
}

// ---- member list -----------------------------------------------------------------

CExpeditionListPage::CExpeditionListPage(CMemberSelectFlow* flow, int32_t catId)
    : CMenuPage(flow), m_owner(flow), m_catId(catId)
{
    CLayoutDialog* layout = Expedition();
    CLayoutDialog* menu = ExpeditionSub("menu_L");
    // Without the list or the panel the page can't work, so it asks the whole flow to finish and
    // skips the rest of its setup.
    if (menu == nullptr || Panel() == nullptr) {
        if (flow != nullptr)
            flow->RequestFinish();
        return;
    }
    SetGeneral(menu, "Title_txt", m_titleId);
    LayoutSetVisible(layout, true);
    Show(layout, "tanken_member_list", false);
    Show(layout, "menu_L", true);
    Show(layout, "tanken_member_detail_R", true);
    for (int32_t i = 0; i < kExpeditionListRows; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "L_member_%02d", static_cast<int>(i));
        CLayoutDialog* row = DialogFindSubDialog(menu, name);
        Show(row, "paper_red", false);
        LayoutSetTextColor(DialogFindItem(row, "member_name"), 0);
        LayoutSetTextColor(DialogFindItem(row, "member_Character"), 0);
    }
    MemberSelectSetTitle(m_helpId);
    m_panel.Bind();
}

void CExpeditionListPage::SetSortKind(int32_t kind)
{
    // Choosing the current kind again changes nothing, so the cursor stays where it is. A new kind
    // only marks the page, and the next Update does the sorting.
    if (kind == m_sortKind)
        return;
    m_sortKind = kind;
    m_marked = 1;
}

int32_t CExpeditionListPage::CursorCat() const
{
    // Gives -1 when the cursor is on no item or its index lies past the list, as with an empty
    // list. The panel then shows its empty look.
    const CListCursor& cursor = m_owner->GetMemberCursor();
    return cursor.IsOnItem() && cursor.GetIndex() < m_owner->GetMemberCount()
               ? m_owner->GetMemberList()[cursor.GetIndex()].catId
               : -1;
}

void CExpeditionListPage::ShowCursorCat()
{
    const int32_t cat = CursorCat();
    m_panel.RequestThumbnail(cat);
    m_panel.ShowCat(cat);
}

void CExpeditionListPage::Build()
{
    Show(Expedition(), "tanken_member_detail_R", true);
    CListCursor& cursor = m_owner->GetMemberCursor();
    MemberEntry* members = m_owner->GetMemberList();
    const int32_t count = m_owner->GetMemberCount();
    // The first build looks for the cat passed to the constructor. A later one, after a change of
    // sort kind, forgets that cat and goes back to the top of the list.
    if (m_built != 0) {
        m_catId = -1;
        cursor.SetIndex(0);
    }
    CGameData* data = GetGameData();
    // Sorting has to come before the search below, since it changes the indexes. Without a current
    // village the list keeps the order it has.
    if (const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr)
        MemberListSort(members, count, m_sortKind, village->GetRoster(), MemberSortRules::Expedition);
    SetGeneral(ExpeditionSub("menu_L"), "txt", MemberSortLabel(m_sortKind));
    // If the cat sits at index 9 after sorting, the cursor goes to 9. If it isn't in the list, the
    // cursor stays where it was.
    if (m_catId >= 0) {
        for (int32_t i = 0; i < count; ++i) {
            if (members[i].catId == m_catId) {
                cursor.SetIndex(i);
                break;
            }
        }
    }
    ShowCursorCat();
    ColourRows();
    FillRows();
    m_built = 1;
    m_marked = 0;
}

void CExpeditionListPage::ColourRows()
{
    CLayoutDialog* menu = ExpeditionSub("menu_L");
    // The row within the visible page, not the index in the whole list, because the layout has
    // items for one page only.
    const int32_t onCursor = m_owner->GetMemberCursor().GetIndexInPage();
    for (int32_t i = 0; i < kExpeditionListRows; ++i) {
        char name[16];
        std::snprintf(name, sizeof(name), "L_member_%02d", static_cast<int>(i));
        CLayoutDialog* row = DialogFindSubDialog(menu, name);
        Show(row, "paper_red", i == onCursor);
        LayoutSetTextColor(DialogFindItem(row, "member_name"), i == onCursor ? 1 : 0);
        LayoutSetTextColor(DialogFindItem(row, "member_Character"), i == onCursor ? 1 : 0);
    }
}

void CExpeditionListPage::FillRows()
{
    FillMemberListMenu(ExpeditionSub("menu_L"), m_owner->GetMemberList(), m_owner->GetMemberCount(),
                       m_owner->GetMemberCursor(), kExpeditionListRows);
}

void CExpeditionListPage::Update(float)
{
    // A first or marked build takes up the whole update, so pad input is read only from the next
    // one, against the new order.
    if (m_built == 0 || m_marked != 0) {
        Build();
        return;
    }
    const bool current = IsCurrent();
    if (current) {
        CCursorMoveResult move;
        m_owner->GetMemberCursor().Update(move);
        // A page flip changes which cats the rows show, so they are filled again. A move within
        // the page only needs new colours and a new panel.
        if (move.pageFlip != 0) {
            CLayoutDialog* numbers = DialogFindSubDialog(ExpeditionSub("menu_L"), "select_number_set");
            if (CLayoutDialog* arrow = DialogFindSubDialog(numbers, move.pageFlip == 1 ? "arrow_L" : "arrow_R"))
                arrow->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, 0);
            FillRows();
            ColourRows();
            ShowCursorCat();
        } else if (move.moved) {
            ColourRows();
            ShowCursorCat();
        }
    }
    m_panel.PollThumbnail();
    if (!current)
        return;
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    const int32_t cat = CursorCat();
    if ((pressed & kDecide) != 0) {
        if (cat >= 0) {
            // The id is stored before Select reports the choice, so it is already in place when
            // the choice is handled.
            m_catId = cat;
            Select(0);
        } else {
            PlayMenuSe7();
        }
    } else if ((pressed & kTriangle) != 0) {
        // Needs no cat under the cursor, so this choice also works on an empty list.
        Select(1);
    } else if ((pressed & kCancel) != 0) {
        // Backing out also records the cat under the cursor, or -1 if there is none.
        m_catId = cat;
        Back();
    }
}
