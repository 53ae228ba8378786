/*
 * Checks the overlays shown while playing together: the party, the two menus, the session and the
 * item trade. The fixture builds a two-player party out of its own members and hangs it on the
 * global ad hoc state, from which the overlays read readiness and the host role. Each overlay
 * lives as long as its UI flag is up, and reports a button as a number in a UI value. The tests
 * therefore raise a flag, run frames, read titles, key help and values, and lower the flag to end
 * the overlay.
 */
#include "ShopTestSupport.h"
#include "menu/MenuPartyMembers.h"
#include "multiplayer/AdhocRequests.h"
#include "screens/village/ItemTradeScreen.h"
#include "screens/village/MultiplayDetailsScreen.h"
#include "screens/village/MultiplayExchangeScreen.h"
#include "screens/village/MultiplayMenuScreen.h"
#include "screens/village/MultiplayStatusScreen.h"

namespace {

using shoptest::TextOf;

// Has the form of a screen maker, so that the overlay manager can create the party overlay itself
// and choose the mode from the flags.
CSequence* MakeParty(int32_t mode) { return NewInHeap<CMultiplayPartyOverlay>(kHeapGameResource, mode); }

// A party of the host (slot 0) and the local player (slot 1), both with
// synchronised states.
class MultiplayOverlaysTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        ShopTest::SetUp();
        m_texts0.push_back({7008, "Exchange"});
        m_texts0.push_back({7009, "Transfer"});
        m_texts0.push_back({7020, "Play together"});
        m_texts0.push_back({7028, "Trade together"});
        Boot();
        std::vector<fmg::Message> help;
        for (int32_t id = 2701; id <= 2706; ++id)
            help.push_back({id, "help " + std::to_string(id)});
        LoadMessages(2, help);
        // Starts from an empty state, then points host and self at two different members; the
        // local player is thus a guest.
        AdhocLocal() = {};
        m_host.slot = 0;
        m_host.connected = true;
        m_host.sync = &m_hostSync;
        m_self.slot = 1;
        m_self.connected = true;
        m_self.sync = &m_selfSync;
        AdhocLocal().host = &m_host;
        AdhocLocal().self = &m_self;
        AdhocLocal().hasParty = true;
    }
    // The ad hoc state holds pointers into this fixture, so it is emptied before the members go
    // away, but only after the base teardown has finished.
    void TearDown() override
    {
        ShopTest::TearDown();
        AdhocLocal() = {};
    }
    // Raises the flag first, since an overlay finishes once its flag is down. Two idle frames then
    // let it open and fill its texts before the caller reads them.
    template <typename Overlay, typename... Args>
    Overlay* Show(int32_t flag, Args... args)
    {
        UiFlagSet(flag, 1);
        auto* overlay = NewInHeap<Overlay>(kHeapGameResource, args...);
        m_menu = overlay;
        overlay->OnAdd();
        Press(0);
        Press(0);
        return overlay;
    }
    // A missing text becomes an empty string, because a std::string cannot be built from a null
    // pointer.
    static std::string Help(const CSharedPlayOverlay* overlay)
    {
        const char* text =
            TextOf(DialogFindItem(DialogFindSubDialog(overlay->GetLayout(), "key_Help_window"), "Help_txt"));
        return text != nullptr ? text : "";
    }
    static std::string Title(const CSharedPlayOverlay* overlay)
    {
        const char* text = TextOf(DialogFindItem(overlay->GetLayout(), "title_txt"));
        return text != nullptr ? text : "";
    }

    CNetMember m_host, m_self;
    // The members point to these, so a test changes what the overlay sees by writing m_selfSync
    // and running an update.
    CNetPlayerSync m_hostSync, m_selfSync;
};

TEST_F(MultiplayOverlaysTest, BothPartyFlagsMakeModeZeroAndTheTitleFollowsTheActivity)
{
    COverlayManager::SetScreenMaker(COverlayManager::kDetailsSlot, &MakeParty);
    UiFlagSet(85, 1);
    UiFlagSet(86, 1);
    UiValueSet(77, 20);
    // The first update makes the manager create the screen; the title is read after the second.
    g_uiSystem->Update(kDt);
    auto* party = dynamic_cast<CMultiplayPartyOverlay*>(g_overlayManager->GetScreen(COverlayManager::kDetailsSlot));
    ASSERT_NE(party, nullptr);
    EXPECT_EQ(party->GetMode(), 0);
    g_uiSystem->Update(kDt);
    EXPECT_EQ(Title(party), "Play together");
    EXPECT_EQ(CMultiplayPartyOverlay::TitleMessage(1), 7028);
    EXPECT_EQ(CMultiplayPartyOverlay::TitleMessage(-1), 7020);

    // Mode 0's key help follows the local member's ready byte.
    m_selfSync.partyReady = 1;
    g_uiSystem->Update(kDt);
    EXPECT_EQ(Help(party), "help 2704");
    // Either flag is enough to keep the screen, so it has to survive this one going down.
    UiFlagSet(86, 0);
    g_uiSystem->Update(kDt);
    EXPECT_NE(g_overlayManager->GetScreen(COverlayManager::kDetailsSlot), nullptr);  // 85 still up
    UiFlagSet(85, 0);
    g_uiSystem->Update(kDt);
    g_uiSystem->Update(kDt);
    EXPECT_EQ(g_overlayManager->GetScreen(COverlayManager::kDetailsSlot), nullptr);
}

TEST_F(MultiplayOverlaysTest, CancelAndTriangleGiveTheMenusResults)
{
    auto* menu = Show<CMultiplayOverlay>(83);
    EXPECT_EQ(UiValueGet(77), 0);
    EXPECT_EQ(UiValueGet(78), -1);
    Press(menupad::kCancel);
    // Cancel only writes the result. The overlay stays until its flag is lowered below.
    EXPECT_EQ(UiValueGet(78), 1);
    UiFlagSet(83, 0);
    Press(0);
    EXPECT_TRUE(menu->IsFinished());
    // Freed by hand, because the next Show overwrites m_menu.
    menu->OnRemove();
    DeleteInHeap(m_menu);

    auto* rooms = Show<CMultiplayMenuOverlay>(84);
    EXPECT_EQ(Help(rooms), "help 2701");
    // Triangle gives 2, and the overlay still takes input afterwards, so cancel replaces it with
    // 1.
    Press(0x40);
    EXPECT_EQ(UiValueGet(80), 2);
    Press(menupad::kCancel);
    EXPECT_EQ(UiValueGet(80), 1);
}

TEST_F(MultiplayOverlaysTest, AGuestsSessionKeyHelpSaysWhetherItIsReady)
{
    struct Case
    {
        int32_t session;
        uint8_t ready;
        uint16_t status;
        const char* title;
        const char* help;
    };
    // Session 0 goes by the ready byte and session 1 by bit 0x8 of the status. The two are set
    // against each other in every row, so reading the wrong one would swap the help: in the first
    // row the bit is set, yet ready is 0 and the help is 2705.
    const Case cases[] = {
        {0, 0, 0x8, "Exchange", "help 2705"},
        {0, 1, 0, "Exchange", "help 2706"},
        {1, 1, 0, "Transfer", "help 2705"},
        {1, 0, 0x8, "Transfer", "help 2706"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.help);
        UiValueSet(84, c.session);
        m_selfSync.sessionReady = c.ready;
        m_selfSync.status = c.status;
        auto* session = Show<CMultiplaySessionOverlay>(87);
        EXPECT_FALSE(session->IsHost());
        EXPECT_EQ(Title(session), c.title);
        EXPECT_EQ(Help(session), c.help);
        m_menu->OnRemove();
        DeleteInHeap(m_menu);
        m_menu = nullptr;
    }
}

TEST_F(MultiplayOverlaysTest, TheTradeHidesUnderTheGiftListAndCancelAsksToStop)
{
    UiValueSet(87, -1);
    auto* trade = Show<CItemTradeOverlay>(89, 1);
    ASSERT_NE(trade->GetLayout(), nullptr);
    EXPECT_TRUE(trade->GetLayout()->IsVisible());
    UiFlagSet(44, 1);
    // While flag 44 is up the trade is hidden and ignores the button, so the value keeps its -1.
    Press(menupad::kCancel);
    EXPECT_FALSE(trade->GetLayout()->IsVisible());
    EXPECT_EQ(UiValueGet(87), -1);
    UiFlagSet(44, 0);
    // With the flag down again, the same frame shows the layout and accepts the cancel, which
    // gives 2.
    Press(menupad::kCancel);
    EXPECT_TRUE(trade->GetLayout()->IsVisible());
    EXPECT_EQ(UiValueGet(87), 2);
    UiFlagSet(89, 0);
    Press(0);
    EXPECT_TRUE(trade->IsFinished());
}

}  // namespace
