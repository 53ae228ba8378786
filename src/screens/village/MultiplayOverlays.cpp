/*
 * Runs the shared-play overlays on one life cycle: the first Update opens the layout and calls
 * OnOpen, later ones call Run for as long as IsUp holds, and OnRemove closes the layout. The
 * derived classes add their layout names, the UI flags they live by and the work of one pass.
 * Answers such as a cancel are left in UI values; writing one does not end the overlay, which
 * waits for its flag to go down.
 */
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuItemTrade.h"
#include "menu/MenuManager.h"
#include "menu/MenuPad.h"
#include "menu/MenuPartyMembers.h"
#include "menu/MenuSound.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocRequests.h"
#include "screens/village/ItemTradeScreen.h"
#include "screens/village/MultiplayDetailsScreen.h"
#include "screens/village/MultiplayExchangeScreen.h"
#include "screens/village/MultiplayMenuScreen.h"
#include "screens/village/MultiplayStatusScreen.h"

namespace {

constexpr uint32_t kTriangle = 0x40;
constexpr int32_t kTitleSlot = 0;

bool Pressed(uint32_t button) { return menupad::Has(menupad::GetPressed(menupad::kWindowLayer), button); }

// Null both without a local member and for a member without a sync record, so callers need a
// single test.
const CNetPlayerSync* SelfSync()
{
    const CNetMember* self = NetGetSelfMember();
    return self != nullptr ? self->sync : nullptr;
}

}  // namespace

CSharedPlayOverlay::CSharedPlayOverlay(const char* setName, const char* layoutName, const char* widgetItem)
    : CSequence(kPriority), m_setName(setName), m_layoutName(layoutName), m_widgetItem(widgetItem)
{
}

void CSharedPlayOverlay::Update(float dt)
{
    // Step 0 opens, 1 runs and 2 is over. The opening pass returns early, so Run gets its first
    // call on the next Update.
    if (m_step == 0) {
        if (g_menuManager != nullptr) {
            g_menuManager->SelectSet(m_setName);
            g_menuManager->OpenLayout(m_layoutName, m_layoutName, 0);
            m_layout = g_menuManager->FindLayout(m_layoutName);
        }
        // Without a widget item m_widget is not looked up, and Run has to work on m_layout itself,
        // as CMultiplayOverlay does.
        if (m_widgetItem != nullptr) {
            LayoutSetVisible(m_layout, true);
            m_widget = DialogFindSubDialog(m_layout, m_widgetItem);
        }
        OnOpen();
        m_step = 1;
        return;
    }
    if (m_step != 1)
        return;
    // Tested before Run, so a pass that finds the flag down does no input handling.
    if (!IsUp()) {
        m_step = 2;
        return;
    }
    Run(dt);
}

void CSharedPlayOverlay::OnRemove()
{
    if (g_menuManager != nullptr)
        g_menuManager->CloseLayout(m_layoutName, 1, true);
    // The widget was found inside the layout just closed, so both pointers are dropped together.
    m_layout = nullptr;
    m_widget = nullptr;
}

void CSharedPlayOverlay::SetKeyHelp(int32_t messageId)
{
    KeyHelpSetHelpText(m_layout, messageId);
    KeyHelpSetKeyText(m_layout, messageId);
}

// The menu: the layout itself is the menu widget.
CMultiplayOverlay::CMultiplayOverlay() : CSharedPlayOverlay("System", "Layout_Multiplay", nullptr) {}

void CMultiplayOverlay::OnAdd()
{
    // Clears what an earlier visit left behind; -1 is the result that stands for no answer yet.
    UiValueSet(kChoiceValue, 0);
    UiValueSet(kResultValue, -1);
}

bool CMultiplayOverlay::IsUp() const { return UiFlagGet(kFlag) != 0; }

void CMultiplayOverlay::Run(float)
{
    // Returning here keeps a cancel press from also being fed to the menu in the same pass.
    if (Pressed(menupad::kCancel)) {
        PlayMenuSeCancel();
        UiValueSet(kResultValue, 1);
        return;
    }
    LayoutDialogFeedPad(m_layout);
}

// The rooms.
CMultiplayMenuOverlay::CMultiplayMenuOverlay()
    : CSharedPlayOverlay("System", "Layout_Multi_Play_Menu", "Multi_Play_Menu")
{
}

void CMultiplayMenuOverlay::OnOpen() { SetKeyHelp(2701); }

bool CMultiplayMenuOverlay::IsUp() const { return UiFlagGet(kFlag) != 0; }

void CMultiplayMenuOverlay::Run(float)
{
    // Cancel is tested first, so it wins when both buttons are pressed in one pass, and the list
    // is fed only when neither is.
    if (Pressed(menupad::kCancel)) {
        PlayMenuSeCancel();
        UiValueSet(kResultValue, 1);
    } else if (Pressed(kTriangle)) {
        PlayMenuSeDecide();
        UiValueSet(kResultValue, 2);
    } else {
        LayoutDialogFeedPad(m_widget);
    }
}

// The party.
CMultiplayPartyOverlay::CMultiplayPartyOverlay(int32_t mode)
    : CSharedPlayOverlay("System", "Layout_Multi_Play_Details", "Multi_Play_Menu_Details"), m_mode(mode)
{
}

int32_t CMultiplayPartyOverlay::TitleMessage(int32_t activity)
{
    // Even activities map to 0..7 and odd ones to 8..15: activity 4 gives 7022 and activity 5
    // gives 7030. An activity of -1 or 16 uses entry 0.
    static constexpr int32_t kOffsets[16] = {0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15};
    return 7020 + kOffsets[activity >= 0 && activity < 16 ? activity : 0];
}

void CMultiplayPartyOverlay::OnOpen()
{
    if (auto* party = dynamic_cast<CMenuPartyMembers*>(m_widget))
        party->SetMode(m_mode != 0);
    LayoutSetMessage(DialogFindItem(m_layout, "title_txt"), kTitleSlot, TitleMessage(UiValueGet(kActivityValue)));
    SetKeyHelp(m_mode == 1 ? 2703 : 2702);
}

// Either flag keeps the overlay up whatever its mode, so a change from one flag to the other does
// not end it.
bool CMultiplayPartyOverlay::IsUp() const { return UiFlagGet(kFlag) != 0 || UiFlagGet(kGroupFlag) != 0; }

void CMultiplayPartyOverlay::Run(float)
{
    if (auto* party = dynamic_cast<CMenuPartyMembers*>(m_widget))
        party->RefreshBySlots();
    LayoutDialogFeedPad(m_widget);
    // Only mode 0 has key help that follows the player's ready state; mode 1 keeps the message set
    // in OnOpen.
    if (m_mode == 0)
        if (const CNetPlayerSync* sync = SelfSync())
            SetKeyHelp(sync->partyReady != 0 ? 2704 : 2702);
}

// The session. The widget registry gives "Multi_Play_Menu_Details" the party
// widget; here it runs from the game data's member list, keeping the host's
// colours.
CMultiplaySessionOverlay::CMultiplaySessionOverlay()
    : CSharedPlayOverlay("System", "Layout_Multi_Play_Details", "Multi_Play_Menu_Details")
{
}

void CMultiplaySessionOverlay::OnOpen()
{
    const CNetMember* self = NetGetSelfMember();
    // The member in slot 0 is the host. This is settled once on opening, and a missing local
    // member counts as a guest.
    m_host = self != nullptr && self->slot == 0 ? 1 : 0;
    if (auto* party = dynamic_cast<CMenuPartyMembers*>(m_widget))
        party->SetModeKeepColour(m_host != 0);
    LayoutSetMessage(DialogFindItem(m_layout, "title_txt"), kTitleSlot, UiValueGet(kSessionValue) == 1 ? 7009 : 7008);
    SetKeyHelp(m_host != 0 ? 2703 : 2705);
    LayoutShow(DialogFindItem(m_layout, "key_Help_window"), false);
}

bool CMultiplaySessionOverlay::IsUp() const { return UiFlagGet(kFlag) != 0; }

void CMultiplaySessionOverlay::Run(float)
{
    if (auto* party = dynamic_cast<CMenuPartyMembers*>(m_widget))
        party->RefreshByProfiles(m_layout);
    LayoutDialogFeedPad(m_widget);
    const CNetPlayerSync* sync = SelfSync();
    // The host's key help never changes after OnOpen, and a guest without a sync record keeps the
    // last one shown.
    if (m_host != 0 || sync == nullptr)
        return;
    // Each session kind has its own ready mark: a bit of status for the transfer, the sessionReady
    // field otherwise.
    const bool ready = UiValueGet(kSessionValue) == 1 ? (sync->status & CNetPlayerSync::kTransferReadyBit) != 0
                                                      : sync->sessionReady != 0;
    SetKeyHelp(ready ? 2706 : 2705);
}

// The trade.
CItemTradeOverlay::CItemTradeOverlay(int32_t) : CSharedPlayOverlay("Village", "Layout_ItemTrade", "ItemTrademenu") {}

bool CItemTradeOverlay::IsUp() const { return UiFlagGet(kFlag) != 0 || UiFlagGet(kGiftListFlag) != 0; }

void CItemTradeOverlay::Run(float)
{
    // The gift list hides the trade and takes its input, but IsUp accepts its flag too, so the
    // trade returns once that flag drops.
    if (UiFlagGet(kGiftListFlag) != 0) {
        LayoutSetVisible(m_layout, false);
        return;
    }
    LayoutSetVisible(m_layout, true);
    if (auto* trade = dynamic_cast<CMenuItemTrade*>(m_widget))
        trade->Refresh(m_layout);
    LayoutDialogFeedPad(m_widget);
    // Cancel counts only while the result is still -1, so it cannot replace an answer the widget
    // has just given in the feed above.
    if (Pressed(menupad::kCancel) && UiValueGet(kResultValue) == -1)
        UiValueSet(kResultValue, 2);
}
