/*
 * Steers the village menu with button presses and checks the page, screen or sound that results. A
 * plate on a list page leads to another list or raises the UI flag of a screen; no real screen
 * runs here, so a test plays its part by clearing that flag. The button pressed before the flag
 * falls tells the menu whether to take the screen's choice or go back. The fixture holds one menu
 * at a time in m_menu, so a test that opens several removes and deletes each before the next. A
 * small flow with a launcher as its only page covers refused rows.
 */
#include "screens/village/VillageMenu.h"

#include "ShopTestSupport.h"

#include "app/flow/SceneRequests.h"
#include "gamedata/VillageData.h"
#include "multiplayer/AdhocRequests.h"
#include "save/PlayerProfile.h"
#include "screens/front/ScreenLauncherPage.h"
#include "screens/village/VillageMenuListPage.h"

namespace {

using menutest::TestPad;

constexpr uint32_t kDecide = 0x10, kCancel = 0x20, kTriangle = 0x40;
constexpr int32_t kSeOpen = 1, kSeRefused = 7;

class VillageMenuTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        LoadMessages(5,
                     {{100, "Yes"}, {101, "No"}, {90000, "Leave?"}, {90001, "Yes"}, {90002, "No"}, {90003, "Title?"}});
        m_texts0.push_back({1200, "Village menu"});
        m_texts0.push_back({1230, "Items"});
        m_texts0.push_back({5915, "Warp"});
        Boot();
        // One visited map gives the warp plate an open area; without it the plate is disabled and
        // refuses.
        GetGameData()->GetCurrentVillage()->AddVisitedMap(301);
        g_mapAreaSaveRequest = 0;
    }
    void TearDown() override
    {
        AdhocLocal().multiplayerActive = false;
        g_mapAreaSaveRequest = 0;
        shoptest::ShopTest::TearDown();
    }
    CVillageMenu* OpenMenu()
    {
        auto* menu = Open<CVillageMenu>(CVillageMenu::kFlag);
        g_uiSystem->Update(kDt);
        return menu;
    }
    CVillageMenu* Menu() const { return static_cast<CVillageMenu*>(m_menu); }
    // The list in front is the flow's last page. The cast gives null when a page of another kind
    // is there, and Decide asserts on that.
    CVillageMenuListPage* ListPage() const
    {
        return dynamic_cast<CVillageMenuListPage*>(Menu()->GetPage(Menu()->GetPageCount() - 1));
    }
    // Moves the layout focus to the plate and decides it.
    void Decide(int32_t plate)
    {
        // In a helper the assert leaves only Decide, not the test, so the checks after the call
        // still run.
        ASSERT_NE(ListPage(), nullptr);
        // Focus is set directly instead of with the direction buttons, so a disabled plate can be
        // decided too.
        ListPage()->Focus(plate);
        Press(kDecide);
    }
    void Frames(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            Press(0);
    }
};

struct EntryCase
{
    std::vector<int32_t> plates;  // decided in turn from the main list
    int32_t page;
    int32_t flag;  // -1: a page, no screen
    std::vector<std::pair<int32_t, int32_t>> values;
    int32_t backTo;  // the page after the screen is left by cancel
};

TEST_F(VillageMenuTest, EachEntryOpensItsPageOrScreenAndCancelReturnsToItsList)
{
    // Read {2, 1} like this: plate 2 of the main list opens list page 3, and plate 1 there opens
    // page 13, which raises flag 44 with value 57 at 4 and value 54 at 0. Cancel then leads back
    // to page 3, not to the main list. In rows with flag -1 there is no screen to leave, so backTo
    // is not checked.
    const EntryCase cases[] = {
        {{0}, 1, 41, {}, 0},
        {{1}, 2, 67, {}, 0},
        {{2, 0}, 12, 44, {{57, 2}, {54, 0}}, 3},
        {{2, 1}, 13, 44, {{57, 4}, {54, 0}}, 3},
        {{3}, 4, 47, {}, 0},
        {{4}, 5, -1, {}, 0},
        {{5, 0}, 14, 62, {{111, 1}, {112, -1}}, 6},
        {{5, 1}, 15, 62, {{111, 0}}, 6},
        {{6}, 7, -1, {}, 0},
        {{7, 0}, 9, 5, {{113, 0}}, 8},
        {{7, 1}, 10, -1, {}, 8},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.page);
        OpenMenu();
        for (int32_t plate : c.plates)
            Decide(plate);
        Frames(1);
        EXPECT_EQ(Menu()->GetCurrentPageId(), c.page);
        for (const auto& [index, value] : c.values)
            EXPECT_EQ(UiValueGet(index), value) << index;
        if (c.flag >= 0) {
            EXPECT_EQ(UiFlagGet(c.flag), 1);
            // The screen is left with cancel.
            Press(kCancel);
            // The cancel must come before the flag falls, since the menu judges by the press how
            // the screen was left.
            UiFlagSet(c.flag, 0);
            Frames(2);
            EXPECT_EQ(Menu()->GetCurrentPageId(), c.backTo);
            // Back on the list the "Village_menu" dialog shows again.
            EXPECT_TRUE(g_menuManager->FindLayout("Village_menu")->IsVisible());
        }
        // Each case needs a menu that starts on the main list, so this one is removed and freed,
        // and the pointer is cleared so that the freed menu is not used again.
        m_menu->OnRemove();
        DeleteInHeap(m_menu);
        m_menu = nullptr;
    }
}

TEST_F(VillageMenuTest, CancelOnTheMainListEndsTheMenuAndItsFlag)
{
    OpenMenu();
    EXPECT_EQ(lastSound, -1);
    Press(kCancel);
    Frames(3);
    EXPECT_TRUE(m_menu->IsFinished());
    EXPECT_EQ(UiFlagGet(CVillageMenu::kFlag), 0);
    EXPECT_EQ(g_mapAreaSaveRequest, 0);
}

// The cat list's last sort kind goes into the player's profile when the
// menu is removed.
TEST_F(VillageMenuTest, TheCatListsSortKindIsKeptInTheProfile)
{
    OpenMenu();
    Decide(4);
    Frames(1);
    ASSERT_EQ(Menu()->GetCurrentPageId(), 5);
    Press(kTriangle);
    Frames(1);
    // One step down from the first sort kind, 0, selects kind 1, the number expected in the result
    // and later in the profile.
    Press(menupad::kDown);
    Press(kDecide);
    Frames(2);
    Press(kCancel);
    Frames(2);
    ASSERT_EQ(Menu()->GetCurrentPageId(), 0);
    EXPECT_EQ(Menu()->GetCatResult(1), 1);
    Press(kCancel);
    Frames(3);
    ASSERT_TRUE(m_menu->IsFinished());
    // Finishing alone does not save: the profile still has 0 here, and OnRemove writes the 1.
    EXPECT_EQ(GameDataPlayer()->GetMemberSortKind(), 0);
    m_menu->OnRemove();
    EXPECT_EQ(GameDataPlayer()->GetMemberSortKind(), 1);
    DeleteInHeap(m_menu);
    m_menu = nullptr;
}

TEST_F(VillageMenuTest, ASubMenuReturnPutsTheCursorOnItsEntryWithoutTheOpeningSound)
{
    const int32_t before = GetSePlayCount();
    OpenMenu();
    EXPECT_GT(GetSePlayCount(), before);
    Decide(2);
    Frames(1);
    ASSERT_EQ(Menu()->GetCurrentPageId(), 3);
    // Drops the sounds of the way in, so the count below covers only the return.
    sounds.clear();
    Press(kCancel);
    Frames(1);
    ASSERT_EQ(Menu()->GetCurrentPageId(), 0);
    EXPECT_EQ(sounds.count(kSeOpen), 0u);
    // Plates count from 0 but their layout names from 01, so entry 2 is "_03".
    EXPECT_STREQ(g_menuManager->GetFocusName("Village_menu"), "Vikkage_Plate_set_03");
}

TEST_F(VillageMenuTest, AScreenLeftByDecideTakesChoiceZeroOrGoesBackWhenRefused)
{
    // The warp's choice 0 ends the menu; the village situation refuses it
    // and goes back.
    OpenMenu();
    Decide(0);
    Frames(1);
    // Decide followed by the flag falling means choice 0 was taken in the screen.
    Press(kDecide);
    UiFlagSet(41, 0);
    Frames(3);
    EXPECT_TRUE(m_menu->IsFinished());

    m_menu->OnRemove();
    DeleteInHeap(m_menu);
    OpenMenu();
    Decide(1);
    Frames(1);
    Press(kDecide);
    UiFlagSet(67, 0);
    Frames(3);
    EXPECT_EQ(Menu()->GetCurrentPageId(), 0);
    EXPECT_FALSE(m_menu->IsFinished());
}

TEST_F(VillageMenuTest, AScreenThatClosesWithoutAPressGoesBack)
{
    OpenMenu();
    Decide(1);
    Frames(1);
    UiFlagSet(67, 0);
    Frames(2);
    EXPECT_EQ(Menu()->GetCurrentPageId(), 0);
}

// A flow whose only page is a launcher: its rows refuse choice 0, and with
// refusedBack the back row too.
class LauncherFlow : public CMenuPageFlow
{
public:
    // Row 0 is the way back and row 1 is choice 0. A target of -3 refuses, while -1 closes the
    // flow.
    explicit LauncherFlow(bool refusedBack) : m_rows{{refusedBack ? -3 : -1, 0}, {-3, 0}}
    {
        m_table[0] = m_rows;
        SetTables(m_table, m_limits, 1);
    }
    // The page id is ignored: whatever is asked for, the launcher that raises flag 67 is made.
    CMenuPageBase* CreatePage(int32_t) override { return NewInHeap<CScreenLauncherPage>(kHeapSystem, this, 2); }

private:
    // The tables are members, so they live as long as the flow that is given pointers to them.
    MenuPageRow m_rows[2];
    const MenuPageRow* m_table[1] = {};
    int32_t m_limits[1] = {2};
};

TEST_F(VillageMenuTest, ARefusedBackOfALauncherClosesTheVillageMenu)
{
    for (const bool refusedBack : {false, true}) {
        UiFlagSet(CVillageMenu::kFlag, 1);
        LauncherFlow flow(refusedBack);
        flow.Update(kDt);
        ASSERT_EQ(UiFlagGet(67), 1);
        // The flow is a local and not the fixture's menu, so the press is put on the pad by hand
        // and released after one update.
        TestPad::Get().pressed[menupad::kWindowLayer] = kDecide;
        flow.Update(kDt);
        TestPad::Get().Release();
        UiFlagSet(67, 0);
        flow.Update(kDt);  // choice 0 refused: decide turns to cancel
        flow.Update(kDt);  // back
        flow.Update(kDt);
        // With a usable back row the flow closes itself and leaves the menu's flag alone. With
        // both rows refused it has nowhere to go, so the menu's flag is cleared instead and the
        // flow does not close.
        EXPECT_EQ(UiFlagGet(CVillageMenu::kFlag), refusedBack ? 0 : 1) << refusedBack;
        EXPECT_EQ(flow.IsClosing(), !refusedBack) << refusedBack;
    }
}

// Both cases end the menu; only the second yes also sets the request to 2. The request must come
// late, so it is checked twice: still 0 after the first frames, set after ten more.
TEST_F(VillageMenuTest, YesTwiceLeavesForTheTitleAfterAThirdOfASecond)
{
    struct Case
    {
        bool secondYes;
        int32_t request;
    };
    for (const Case c : {Case{true, 2}, Case{false, 0}}) {
        OpenMenu();
        Decide(7);
        Decide(1);
        Frames(1);
        ASSERT_EQ(Menu()->GetCurrentPageId(), 10);
        // The cursor starts on no, so each yes takes an up first. Leaving the up out at the second
        // question answers no.
        Press(menupad::kUp);
        Press(kDecide);  // yes: the second question
        Frames(1);
        ASSERT_EQ(Menu()->GetCurrentPageId(), 11);
        if (c.secondYes)
            Press(menupad::kUp);
        Press(kDecide);
        Frames(5);  // the flow closes its pages, then 0.3 s pass
        EXPECT_EQ(g_mapAreaSaveRequest, 0);
        Frames(10);
        EXPECT_EQ(g_mapAreaSaveRequest, c.request) << c.secondYes;
        EXPECT_TRUE(m_menu->IsFinished());
        m_menu->OnRemove();
        DeleteInHeap(m_menu);
        m_menu = nullptr;
        g_mapAreaSaveRequest = 0;
    }
}

TEST_F(VillageMenuTest, InSharedPlayTheQuestBoardPlateIsGreyAndRefused)
{
    AdhocLocal().multiplayerActive = true;
    OpenMenu();
    CVillageMenuListPage* page = ListPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->IsEnabled(3));
    // Plate 3 of the list is "_04" in the layout.
    CLayoutControl* text = LayoutFindSubElement("Village_menu", "Vikkage_Plate_set_04", "txt");
    EXPECT_EQ(shoptest::ColourOf(text), 2);
    Decide(3);
    EXPECT_EQ(lastSound, kSeRefused);
    EXPECT_EQ(Menu()->GetCurrentPageId(), 0);
    // Focused, it is not greyed.
    EXPECT_NE(shoptest::ColourOf(text), 2);
}

// The cursor wraps over the plates in use, not over those in the layout: the third plate still
// exists there but is hidden, so up from the first must land on the second.
TEST_F(VillageMenuTest, UpOnTheFirstPlateOfATwoPlateMenuFocusesTheSecond)
{
    OpenMenu();
    Decide(2);
    Frames(1);
    ASSERT_EQ(Menu()->GetCurrentPageId(), 3);
    EXPECT_FALSE(g_menuManager->FindLayout("Village_menu")->FindItem("Vikkage_Plate_set_03")->IsVisible());
    Press(menupad::kUp);
    EXPECT_STREQ(g_menuManager->GetFocusName("Village_menu"), "Vikkage_Plate_set_02");
    Press(menupad::kDown);
    EXPECT_STREQ(g_menuManager->GetFocusName("Village_menu"), "Vikkage_Plate_set_01");
}

TEST_F(VillageMenuTest, WithoutAnOpenAreaTheWarpPlateRefuses)
{
    // Starting the game data afresh drops the visited map that SetUp added.
    GetGameData()->Shutdown();
    ASSERT_TRUE(GetGameData()->BootInit());
    OpenMenu();
    EXPECT_FALSE(ListPage()->IsEnabled(0));
    Decide(0);
    EXPECT_EQ(lastSound, kSeRefused);
}

// The village's special flag shuts the warp plate though an area is open.
TEST_F(VillageMenuTest, TheVillagesSpecialFlagShutsTheWarpPlate)
{
    // The visited map from SetUp is still there, so the refusal can only come from this flag.
    GetGameData()->GetCurrentVillage()->SetSpecialFlag(true);
    OpenMenu();
    EXPECT_FALSE(ListPage()->IsEnabled(0));
    Decide(0);
    EXPECT_EQ(lastSound, kSeRefused);
    EXPECT_EQ(Menu()->GetCurrentPageId(), 0);
}

}  // namespace
