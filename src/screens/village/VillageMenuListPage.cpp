/*
 * Shows a list of plates on a shared layout and turns pad input into a choice or a step back. The
 * constructor opens the layout, Setup fills the plates the list needs and works out which are
 * disabled, and Update moves the focus and then acts on it. The focus travels between these steps
 * as a name in m_focusName, which FocusedPlate turns back into an index, so that index is only as
 * fresh as the last read of the name.
 */
#include "screens/village/VillageMenuListPage.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuListText.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuSound.h"
#include "menu/OverlayManager.h"
#include "multiplayer/NetSession.h"
#include "screens/village/WarpMenu.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kLayoutName = "Village_menu";
constexpr int32_t kMenuSlot = 0;
constexpr int32_t kShopsSubMenuTitle = 1240;

// Index 0 gives "Vikkage_Plate_set_01". The result points into the caller's buffer and lasts only
// as long as that does.
const char* PlateName(int32_t index, char (&buffer)[32])
{
    std::snprintf(buffer, sizeof(buffer), "Vikkage_Plate_set_%02d", index + 1);
    return buffer;
}

}  // namespace

CVillageMenuListPage::CVillageMenuListPage(CMenuPageFlow* flow) : CMenuPage(flow)
{
    if (flow != nullptr && flow->GetOpeningSoundPlayed() == 0) {
        flow->SetOpeningSoundPlayed(1);
        PlayMenuSe1();
    }
    if (g_menuManager != nullptr) {
        g_menuManager->SelectSet("Village");
        g_menuManager->OpenLayout(kLayoutName, kLayoutName, 0);
        m_layout = g_menuManager->FindLayout(kLayoutName);
    }
    LayoutSetText(LayoutFindSubElement(kLayoutName, "Village_Title", "txt"), MenuMessage(kMenuSlot, kDefaultTitle));
    Grey();
}

CVillageMenuListPage::~CVillageMenuListPage()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(kLayoutName, 1, true);
}

void CVillageMenuListPage::Setup(int32_t titleId, const int32_t* plateIds, int32_t count)
{
    m_titleId = titleId;
    m_plateCount = count < 0 ? 0 : count > kPlateCount ? kPlateCount : count;
    if (titleId != 0)
        LayoutSetText(LayoutFindSubElement(kLayoutName, "Village_Title", "txt"), MenuMessage(kMenuSlot, titleId));
    for (int32_t i = 0; i < kPlateCount; ++i) {
        char name[32];
        CLayoutControl* plate = DialogFindItem(m_layout, PlateName(i, name));
        if (i < m_plateCount && plateIds != nullptr) {
            LayoutSetText(DialogFindItem(DialogFindSubDialog(m_layout, name), "txt"),
                          MenuMessage(kMenuSlot, plateIds[i]));
            LayoutShow(plate, true);
        } else {
            LayoutShow(plate, false);
        }
    }
    // Only plates 0 and 3 of the top menu and plate 1 of the list titled 1240 can be disabled; the
    // others keep the 1 they start with.
    if (titleId == 0) {
        const CGameData* data = GetGameData();
        const CVillageData* village = data != nullptr ? data->GetCurrentVillage() : nullptr;
        // The village's special flag (bit 39 of map flags A) shuts the warp.
        m_enabled[0] = village != nullptr && AnyWarpAreaOpen() && !village->GetSpecialFlag() ? 1 : 0;
        m_enabled[3] = IsMultiplayerActive() ? 0 : 1;
    } else if (titleId == kShopsSubMenuTitle) {
        m_enabled[1] = IsMultiplayerActive() ? 0 : 1;
    }
    Grey();
}

void CVillageMenuListPage::Focus(int32_t index)
{
    char name[32];
    if (m_layout == nullptr || index < 0 || index >= kPlateCount)
        return;
    if (CLayoutControl* plate = m_layout->FindItem(PlateName(index, name)))
        m_layout->SetFocus(plate);
}

// Reads the focus afresh and greys the text of disabled plates, except one that has the focus.
// Only plates 0, 3 and 1 are visited, the ones Setup can disable, so disabling a further plate
// means adding its index here.
void CVillageMenuListPage::Grey()
{
    m_focusName = g_menuManager != nullptr ? g_menuManager->GetFocusName(kLayoutName) : "";
    if (m_focusName == nullptr)
        m_focusName = "";
    for (int32_t index : {0, 3, 1}) {
        char name[32];
        CLayoutDialog* plate = DialogFindSubDialog(m_layout, PlateName(index, name));
        if (plate == nullptr)
            return;
        if (m_enabled[index] == 0 && std::strcmp(m_focusName, name) != 0)
            LayoutSetTextColorGrey(DialogFindItem(plate, "txt"));
    }
}

int32_t CVillageMenuListPage::FocusedPlate() const
{
    for (int32_t i = 0; i < kPlateCount; ++i) {
        char name[32];
        if (std::strcmp(m_focusName, PlateName(i, name)) == 0)
            return i;
    }
    return -1;
}

void CVillageMenuListPage::Update(float dt)
{
    // Input is ignored when the layout name now leads to a different layout than the one this page
    // opened.
    if (!IsCurrent() || m_layout == nullptr || g_menuManager == nullptr ||
        g_menuManager->FindLayout(kLayoutName) != m_layout)
        return;
    if (!IsMultiplayerActive() && g_overlayManager != nullptr)
        g_overlayManager->PollFileError();
    m_focusName = g_menuManager->GetFocusName(kLayoutName);
    if (m_focusName == nullptr)
        m_focusName = "";
    m_layout->Update(dt);
    LayoutDialogFeedPad(m_layout);
    // Wraps the focus in a two-plate list. m_focusName was read before the layout handled the pad,
    // so focused is where the cursor stood when the update began: up on plate 0 goes to 1, down on
    // plate 1 goes to 0. With a fresh name, a plain move down from 0 to 1 could look like a press
    // on plate 1 and bounce back.
    if (m_plateCount == 2) {
        const uint32_t repeat = menupad::GetRepeat();
        const int32_t focused = FocusedPlate();
        if ((repeat & menupad::kUp) != 0 && focused == 0)
            Focus(1);
        else if ((repeat & menupad::kDown) != 0 && focused == 1)
            Focus(0);
    }
    // Picks up the focus as it stands after the moves above, so that a decide in the same update
    // acts on the plate the cursor has reached.
    Grey();
    const uint32_t pressed = menupad::GetPressed(menupad::kWindowLayer);
    if ((pressed & menupad::kDecide) != 0) {
        const int32_t plate = FocusedPlate();
        // Without a focused plate the index is -1, and decide then neither selects nor plays the
        // refusal sound.
        if (plate >= 0 && m_enabled[plate] != 0)
            Select(plate);
        else if (plate >= 0)
            PlayMenuSe7();
    } else if ((pressed & (menupad::kCancel | 0x800)) != 0) {
        CMenuPageBase::Back();
        PlayMenuSe2();
    }
}
