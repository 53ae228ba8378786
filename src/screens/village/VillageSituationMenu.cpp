/*
 * Runs a two-page status screen as a four-step sequence: the first step fills both pages from the
 * own village card and the game data, the next two wait for input, and the last closes the layout.
 * The texts are written once, so later changes to the game data do not show until the screen is
 * opened again; flipping only swaps which page is visible. The number texts live in m_numbers,
 * which the two fill methods share by separate slot ranges. StepOpen checks the game data pointer
 * before calling them, because they use it unchecked.
 */
#include "screens/village/VillageSituationMenu.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/CultureShockRecord.h"
#include "gamedata/records/VillageCard.h"
#include "gamedata/records/VillageCardAlbum.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutMenuDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "multiplayer/NetSession.h"
#include "resource/MessageBank.h"
#include "village/CardSummary.h"
#include "village/VillageProduction.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int32_t kNameSuffix = 5057, kRankMessage = 7731;
constexpr int32_t kLockedTitle = 7556, kLockedValue = 7546;
constexpr int32_t kKeyHelp = 3500;
constexpr int32_t kNumberCap = 999999;
constexpr uint32_t kCancel = 0x20, kL = 0x100, kR = 0x200;
// The right column's facilities (types 5, 8, 9, 6, 7) count only while
// their facility's stored "open today" byte is set.
constexpr int32_t kRightColumnTypes[5] = {5, 8, 9, 6, 7};

// Looks the layout up by name on each call instead of keeping a pointer; null without a menu
// manager, which callers must expect.
CLayoutDialog* Layout()
{
    return g_menuManager != nullptr ? g_menuManager->FindLayout(CVillageSituationMenu::kLayout) : nullptr;
}

void PlayArrow(CLayoutDialog* page, bool left)
{
    if (CLayoutDialog* arrow = DialogFindSubDialog(page, left ? "Aroow_L" : "Aroow_R"))
        arrow->DispatchCommand(CLayoutMenuDialog::kPlayPrimary, -1, 0);
}

}  // namespace

// Rows 0 to 4 fill the left column and rows 5 to 9 the right, in plate order. The count index does
// not follow the row: row 1 has title 7718, is locked while card byte 80 is zero, and otherwise
// shows counts[4].
const CVillageSituationMenu::Plate CVillageSituationMenu::kPlateTable[kPlates] = {
    {7716, 78, 0},  {7718, 80, 4},  {7717, 79, 3},  {7719, 81, 1},  {7720, 82, 2},
    {7736, 643, 5}, {7738, 645, 9}, {7737, 644, 8}, {7739, 646, 6}, {7740, 647, 7},
};

// Kept in the order of the Step enum, because the steps assign those values to m_step.
const CVillageSituationMenu::StepFn CVillageSituationMenu::kSteps[4] = {
    &CVillageSituationMenu::StepOpen, &CVillageSituationMenu::StepPage1, &CVillageSituationMenu::StepPage2,
    &CVillageSituationMenu::StepClose};
const CVillageSituationMenu::DrawFn CVillageSituationMenu::kDraws[1] = {&CVillageSituationMenu::DrawNothing};

CVillageSituationMenu::CVillageSituationMenu() : CStepSequence(kPriority, kSteps, kDraws) {}

// Repeats the cleanup of StepClose, so the flag and the layout are also released when the task is
// removed while a page is still open.
void CVillageSituationMenu::OnRemove()
{
    UiFlagSet(kFlag, 0);
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayout, 0, true);
}

void CVillageSituationMenu::FillPage1(CLayoutDialog* page, const CVillageCard& card)
{
    int32_t slot = 0;
    // Each call takes the next slot of m_numbers, so no text overwrites another. With the medal
    // number below, this page uses slots 0 to 12; FillPage2 starts at 16, which leaves room for
    // three more. A slot's 16 bytes hold any 32-bit value, sign included.
    const auto number = [&](const char* item, int32_t value) {
        char* text = m_numbers[slot++];
        std::snprintf(text, sizeof(m_numbers[0]), "%d", static_cast<int>(value));
        LayoutSetText(DialogFindItem(page, item), text);
    };
    char name[CVillageCard::kNameSize];
    card.CopyVillageName(name);
    const char* suffix = MenuMessage(0, kNameSuffix);
    if (page != nullptr)
        page->SetTextF("txt_1", "%s%s", name, suffix != nullptr ? suffix : "");

    CGameData* data = GetGameData();
    CLayoutControl* rank = DialogFindItem(page, "txt_2");
    // In multiplayer the rank is not read from the current village; a common text in colour 1
    // takes its place.
    if (IsMultiplayerActive()) {
        LayoutSetText(rank, GetCommonText5111());
        LayoutSetTextColor(rank, 1);
    } else {
        const CVillageData* village = data->GetCurrentVillage();
        // The level is added to the first rank message, so level 3 shows message 7734. Without a
        // current village level 0 is used, which is message 7731.
        const int32_t level = village != nullptr ? village->GetProfile().GetDailyCondition() : 0;
        LayoutSetText(rank, MenuMessage(0, kRankMessage + level));
    }
    // Money and points are cut to six digits for display: 1200000 appears as 999999, while the
    // stored value stays as it is.
    number("txt_4", std::min(data->GetItemStorage().GetMoney(), kNumberCap));
    number("txt_5", std::min(data->GetCultureShockRecord().GetPoints(), kNumberCap));
    const std::span<const uint8_t, CVillageCard::kSize> bytes = card.Bytes();
    number("4num", card.S32(68));
    number("1num_02", bytes[74]);
    number("1num_01", card.GetShownExpeditionTarget());
    number("2num_02", card.U16(670));
    number("2num_01", card.GetShownCostumeTarget());
    number("2num_1", bytes[67]);
    number("3num_1", card.GetShownCollectionTarget());
    number("3num_2", bytes[72]);
    LayoutShow(DialogFindItem(page, "village_situation_P1G"), TestVillageMenuBit2(-1) != 0);
    number("num_1", 1);
    number("num_2", 2);
    // The number inside the P1G part is filled even when the part was hidden just above, so its
    // text never depends on that bit.
    char* medal = m_numbers[slot++];
    std::snprintf(medal, sizeof(m_numbers[0]), "%d", static_cast<int>(bytes[640]));
    LayoutSetText(DialogFindItem(DialogFindSubDialog(page, "village_situation_P1G"), "3num"), medal);
}

void CVillageSituationMenu::FillPage2(CLayoutDialog* page, const CVillageCard& card)
{
    int32_t counts[kVillageProductionTypes];
    CountVillageProduction(counts, 0);
    const CGameData* data = GetGameData();
    const CVillageData* village = data->GetCurrentVillage();
    // Row 5 + i of the plate table is paired with kRightColumnTypes[i] by position alone, so
    // neither list can be reordered without the other. A missing village or facility is treated
    // like a closed one, and its count becomes 0.
    for (int32_t i = 0; i < 5; ++i) {
        const CFacilityKind* facility = village != nullptr ? village->GetFacility(kRightColumnTypes[i]) : nullptr;
        if (facility == nullptr || !facility->IsOpenToday())
            counts[kPlateTable[5 + i].countIndex] = 0;
    }
    const std::span<const uint8_t, CVillageCard::kSize> bytes = card.Bytes();
    for (int32_t i = 0; i < kPlates; ++i) {
        CLayoutDialog* column = DialogFindSubDialog(page, i < 5 ? "village_situation_P2_L1" : "village_situation_P2_R");
        char name[32];
        std::snprintf(name, sizeof(name), "village_situation_plate%d", static_cast<int>(i % 5 + 1));
        CLayoutDialog* plate = DialogFindSubDialog(column, name);
        CLayoutControl* title = DialogFindItem(plate, "title_txt_1");
        CLayoutControl* value = DialogFindItem(plate, "Productionnum_1");
        const Plate& p = kPlateTable[i];
        // The card byte decides between locked and shown, not the count: an unlocked plate whose
        // facility is closed still has its title and shows 0.
        if (bytes[p.cardByte] == 0) {
            LayoutSetMessage(title, 0, kLockedTitle);
            LayoutSetMessage(value, 0, kLockedValue);
        } else {
            LayoutSetMessage(title, 0, p.title);
            // Plates own slots 18 to 27 and the two page numbers slots 16 and 17, clear of the
            // slots FillPage1 hands out.
            char* text = m_numbers[18 + i];
            std::snprintf(text, sizeof(m_numbers[0]), "%d", static_cast<int>(counts[p.countIndex]));
            LayoutSetText(value, text);
        }
    }
    char* one = m_numbers[16];
    char* two = m_numbers[17];
    std::snprintf(one, sizeof(m_numbers[0]), "2");
    std::snprintf(two, sizeof(m_numbers[0]), "2");
    LayoutSetText(DialogFindItem(page, "num_1"), one);
    LayoutSetText(DialogFindItem(page, "num_2"), two);
    // Without this bit the page has a single column: the right one is hidden and the left one
    // moves to where the P2_L2 item begins.
    if (TestVillageMenuBit0(-1) == 0) {
        LayoutShow(DialogFindItem(page, "village_situation_P2_R"), false);
        CLayoutControl* left = DialogFindItem(page, "village_situation_P2_L1");
        CLayoutControl* edge = DialogFindItem(page, "village_situation_P2_L2");
        if (left != nullptr && edge != nullptr) {
            float rect[4], to[4];
            left->GetRect(rect);
            edge->GetRect(to);
            // Only the horizontal position changes; the width is kept. A column from 100 to 400
            // with the target's left edge at 250 ends up from 250 to 550.
            const float width = rect[2] - rect[0];
            rect[0] = to[0];
            rect[2] = to[0] + width;
            left->SetRect(rect);
        }
    }
}

void CVillageSituationMenu::StepOpen(float)
{
    CGameData* data = GetGameData();
    if (data == nullptr || g_menuManager == nullptr) {
        m_step = kStepClose;
        return;
    }
    // Held by reference, so the fill refreshes the album's own card itself and not a copy.
    CVillageCard& card = data->GetVillageCardAlbum().GetOwnCard();
    FillFromGameData(card, true);
    g_menuManager->SelectSet("Village");
    // This step can run more than once, so the layout is opened only if it is not there yet.
    if (Layout() == nullptr)
        g_menuManager->OpenLayout(kLayout, kLayout, 0);
    CLayoutDialog* layout = Layout();
    CLayoutDialog* p1 = DialogFindSubDialog(layout, "village_situation_P1");
    CLayoutDialog* p2 = DialogFindSubDialog(layout, "village_situation_P2");
    // Leaves m_step at kStepOpen, so the step is tried again until both pages can be found;
    // nothing has been written to them by then.
    if (p1 == nullptr || p2 == nullptr)
        return;
    FillPage1(p1, card);
    FillPage2(p2, card);
    KeyHelpSetHelpText(layout, kKeyHelp);
    KeyHelpSetKeyText(layout, kKeyHelp);
    LayoutShow(DialogFindItem(layout, "village_situation_P2"), false);
    m_step = kStepPage1;
}

// Returns true only when the page was switched, and the caller then sets the new step. Cancel sets
// m_step here and returns false, so the caller does not overwrite kStepClose. L or R wins over a
// cancel pressed in the same frame.
bool CVillageSituationMenu::FlipPage(CLayoutDialog* from, CLayoutDialog* to)
{
    (void)from;
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    CLayoutDialog* layout = Layout();
    if ((pressed & (kL | kR)) != 0) {
        PlayMenuSePage();
        // With just two pages, L and R both lead to the other one; the direction comes from the
        // target page, not from the button.
        const bool toP2 = to == DialogFindSubDialog(layout, "village_situation_P2");
        LayoutShow(DialogFindItem(layout, toP2 ? "village_situation_P1" : "village_situation_P2"), false);
        LayoutShow(DialogFindItem(layout, toP2 ? "village_situation_P2" : "village_situation_P1"), true);
        // The button only picks the arrow, L if both are pressed. It plays on the target page
        // because the page being left is already hidden.
        PlayArrow(to, (pressed & kL) != 0);
        return true;
    }
    if ((pressed & kCancel) != 0) {
        PlayMenuSeCancel();
        m_step = kStepClose;
    }
    return false;
}

void CVillageSituationMenu::StepPage1(float)
{
    CLayoutDialog* layout = Layout();
    if (FlipPage(DialogFindSubDialog(layout, "village_situation_P1"),
                 DialogFindSubDialog(layout, "village_situation_P2")))
        m_step = kStepPage2;
}

void CVillageSituationMenu::StepPage2(float)
{
    CLayoutDialog* layout = Layout();
    if (FlipPage(DialogFindSubDialog(layout, "village_situation_P2"),
                 DialogFindSubDialog(layout, "village_situation_P1")))
        m_step = kStepPage1;
}

void CVillageSituationMenu::StepClose(float)
{
    UiFlagSet(kFlag, 0);
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayout, 0, true);
    // Moves m_step to 4, one past the last entry of kSteps.
    m_step = kStepClose + 1;
}
