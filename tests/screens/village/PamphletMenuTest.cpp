/*
 * Drives the pamphlet screen with pad presses and checks its booklet pages, its album list and the
 * card records behind them. The fixture writes card bytes straight into the album of the game
 * data, sets UI values 111 and 112 to choose the first page and the display spot, then creates the
 * menu and runs one update. Each test presses buttons and reads the result back from layout texts,
 * the last sound and the menu's own getters. Cards and spots must be set up before the menu opens,
 * as the tests do, because the first checks read what that first update built.
 */
#include "screens/village/PamphletMenu.h"

#include "ShopTestSupport.h"

#include "gamedata/VillageData.h"
#include "gamedata/records/VillageCard.h"
#include "gamedata/records/VillageCardAlbum.h"
#include "gamedata/records/VillageCardSet5.h"
#include "save/DayNumber.h"
#include "screens/village/PamphletAlbumPage.h"

#include <cstring>

namespace {

constexpr uint32_t kDecide = 0x10, kCancel = 0x20, kSquare = 0x80, kTriangle = 0x40;
constexpr int32_t kSeRefused = 7;

// Writes the value lowest byte first, whatever the byte order of the host. The cast to unsigned
// comes before the shift, so negative values shift as plain bits; 1500 (0x5DC) is stored as DC 05
// 00 00.
void StoreLe32(uint8_t* p, int32_t v)
{
    for (int32_t i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(uint32_t(v) >> (8 * i));
}

class PamphletMenuTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        LoadMessages(5, {{100, "Yes"}, {101, "No"}, {8010, "Delete?"}, {8021, "Put up?"}, {8022, "Take down?"}});
        Boot();
    }
    // Puts the two opening values back to page 0 and no spot before the base class tears down, so
    // a later test doesn't inherit this test's page or spot.
    void TearDown() override
    {
        UiValueSet(111, 0);
        UiValueSet(112, -1);
        shoptest::ShopTest::TearDown();
    }
    static CVillageCardAlbum& Album() { return GetGameData()->GetVillageCardAlbum(); }
    static CVillageCardSet5& DisplaySet() { return GetGameData()->GetCurrentVillage()->GetCardSet(); }
    // Album card i: a used identity, the name, receive count, day and flags.
    static void MakeCard(int32_t i, const char* name, int32_t count, int32_t day, uint8_t flags = 0)
    {
        // The record is edited in place, by byte offset, so these offsets must follow any change
        // of the card layout.
        uint8_t* bytes = Album().CardAt(i)->Bytes().data();
        // i + 1 keeps the identity byte different from zero and distinct for each small index.
        bytes[0] = static_cast<uint8_t>(i + 1);
        bytes[15] = 0x5A;
        // Clears 17 bytes first, so a shorter name leaves no tail of an older one and a name of up
        // to 16 characters keeps its terminating zero.
        std::memset(bytes + 32, 0, 17);
        std::memcpy(bytes + 32, name, std::strlen(name));
        StoreLe32(bytes + 584, count);
        StoreLe32(bytes + 588, day);
        bytes[823] = flags;
    }
    // Opens the screen on the album for ownPage 0 or on the own booklet for 1; a spot of -1 means
    // no display spot. The values and the flag are set before OnAdd, and the single Update
    // afterwards brings up the first page, so callers can check it at once. The menu is also kept
    // in m_menu, through which the fixture updates and removes it.
    CPamphletMenu* OpenPamphlet(int32_t ownPage, int32_t spot = -1)
    {
        UiValueSet(111, ownPage);
        UiValueSet(112, spot);
        UiFlagSet(CPamphletMenu::kFlag, 1);
        auto* menu = NewInHeap<CPamphletMenu>(kHeapGameResource);
        m_menu = menu;
        menu->OnAdd();
        m_menu->Update(kDt);
        return menu;
    }
    CPamphletMenu* Menu() const { return static_cast<CPamphletMenu*>(m_menu); }
    // The cast holds because page 0 is the album page; the pointer is fetched anew on each call.
    CPamphletAlbumPage* AlbumPage() const { return static_cast<CPamphletAlbumPage*>(Menu()->GetPage(0)); }
    static const char* FrameText(const char* item)
    {
        return shoptest::TextOf(LayoutFindSubElement("Layout_Pamphlet_set", "Page_Dialog", item));
    }
    static CLayoutDialog* Plate(int32_t n)
    {
        // The temporary string lives until the end of the full expression, so c_str() stays valid
        // during the lookup.
        return LayoutFindSubDialog("Layout_Pamphlet", ("Pamphlet_plate_" + std::to_string(n)).c_str());
    }
    static const char* PlateText(int32_t n, const char* item)
    {
        return shoptest::TextOf(DialogFindItem(Plate(n), item));
    }
    // The album indexes shown on plates 1..5 ("No" - 1, -1 for none).
    static std::vector<int32_t> Shown()
    {
        std::vector<int32_t> out;
        for (int32_t n = 1; n <= 5; ++n) {
            const char* text = PlateText(n, "No");
            out.push_back(text != nullptr && text[0] >= '0' && text[0] <= '9' ? std::atoi(text) - 1 : -1);
        }
        return out;
    }
    void CloseMenu()
    {
        m_menu->OnRemove();
        DeleteInHeap(m_menu);
        m_menu = nullptr;
    }
};

TEST_F(PamphletMenuTest, TheOwnBookletOpensOnPageOneAndBackEndsTheScreen)
{
    CPamphletMenu* menu = OpenPamphlet(1);
    EXPECT_EQ(menu->GetCurrentPageId(), 1);
    EXPECT_TRUE(menu->IsFrameOpen());
    EXPECT_NE(g_menuManager->FindLayout("Layout_Pamphlet_P1"), nullptr);
    // The current page number is padded to two characters, the total isn't.
    EXPECT_STREQ(FrameText("num_1"), " 1");
    EXPECT_STREQ(FrameText("num_2"), "8");
    Press(kCancel);
    // Two updates without a button let the frame and the page finish closing before the checks.
    Press(0);
    Press(0);
    EXPECT_TRUE(m_menu->IsFinished());
    EXPECT_EQ(g_menuManager->FindLayout("Layout_Pamphlet_set"), nullptr);
    EXPECT_EQ(g_menuManager->FindLayout("Layout_Pamphlet_P1"), nullptr);
    // The flag is checked only after OnRemove; IsFinished alone doesn't show that it was cleared.
    m_menu->OnRemove();
    EXPECT_EQ(UiFlagGet(CPamphletMenu::kFlag), 0);
}

TEST_F(PamphletMenuTest, WithoutTheSkillPageTheRingSkipsPageSixAndWraps)
{
    CPamphletMenu* menu = OpenPamphlet(1);
    Press(menupad::kR);
    Press(0);
    EXPECT_STREQ(FrameText("num_1"), " 2");
    EXPECT_STREQ(FrameText("num_2"), "8");
    // The ids skip 6, and the step after 9 wraps to 1. The first press above already went from 1
    // to 2.
    const std::vector<int32_t> ring = {3, 4, 5, 7, 8, 9, 1};
    for (int32_t expected : ring) {
        Press(menupad::kR);
        Press(0);
        EXPECT_EQ(menu->GetCurrentPageId(), expected);
    }
    Press(menupad::kL);
    Press(0);
    EXPECT_EQ(menu->GetCurrentPageId(), 9);
    // The frame shows the position among the pages present, not the id: with 6 left out, id 9 is
    // the eighth page.
    EXPECT_STREQ(FrameText("num_1"), " 8");
}

TEST_F(PamphletMenuTest, APickedCardChoosesTheBookletByItsOwnFlags)
{
    // The two cards differ in flag 0x02: with it the booklet has 9 pages and page 6 follows page
    // 5, without it there are 8 and page 7 follows.
    MakeCard(0, "Ann", 3, 700000, 0x02);
    MakeCard(1, "Bob", 4, 700001, 0x00);
    CPamphletMenu* menu = OpenPamphlet(0);
    ASSERT_EQ(menu->GetCurrentPageId(), 0);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{0, 1, -1, -1, -1}));
    struct Case
    {
        int32_t row;
        int32_t count;
        int32_t afterFive;
    };
    for (const Case c : {Case{0, 9, 6}, Case{1, 8, 7}}) {
        // Down wraps over the five plates, so the loop reaches the row from wherever the last case
        // left the cursor.
        while (AlbumPage()->GetRow() != c.row)
            Press(menupad::kDown);
        Press(kDecide);
        Press(0);
        ASSERT_EQ(menu->GetCurrentPageId(), 1);
        EXPECT_EQ(menu->GetCardIndex(), c.row);
        EXPECT_EQ(menu->GetBookletPageCount(), c.count);
        // Four steps lead from page 1 to page 5, and the fifth shows whether page 6 is there.
        for (int32_t i = 0; i < 4; ++i) {
            Press(menupad::kR);
            Press(0);
        }
        Press(menupad::kR);
        Press(0);
        EXPECT_EQ(menu->GetCurrentPageId(), c.afterFive);
        // Back returns to the album, which stayed open, and closes the frame.
        Press(kCancel);
        Press(0);
        EXPECT_EQ(menu->GetCurrentPageId(), 0);
        EXPECT_FALSE(menu->IsFrameOpen());
        EXPECT_EQ(g_menuManager->FindLayout("Layout_Pamphlet_set"), nullptr);
        EXPECT_NE(g_menuManager->FindLayout("Layout_Pamphlet"), nullptr);
    }
}

TEST_F(PamphletMenuTest, AnEmptyAlbumShowsEmptyPlatesAndRefuses)
{
    OpenPamphlet(0);
    EXPECT_EQ(Shown(), (std::vector<int32_t>(5, -1)));
    EXPECT_STREQ(PlateText(1, "name"), "----");
    EXPECT_STREQ(PlateText(1, "No"), "--");
    // With no second list page there is nothing to turn to, so the arrow is hidden.
    EXPECT_FALSE(LayoutFindSubElement("Layout_Pamphlet", "Pamplet_menu", "Aroow_L")->IsVisible());
    Press(kDecide);
    EXPECT_EQ(lastSound, kSeRefused);
    Press(kSquare);
    EXPECT_EQ(lastSound, kSeRefused);
}

TEST_F(PamphletMenuTest, SixCardsMakeTwoPagesWithWrappingRowsAndACappedCount)
{
    // The sixth card alone fills the second page, and its count of 1500 lies above the shown limit
    // of 999.
    for (int32_t i = 0; i < 6; ++i)
        MakeCard(i, "Cat", i == 5 ? 1500 : i, 700000 + i);
    OpenPamphlet(0);
    EXPECT_TRUE(LayoutFindSubElement("Layout_Pamphlet", "Pamplet_menu", "Aroow_L")->IsVisible());
    Press(menupad::kL);  // from the first page back to the last
    EXPECT_EQ(AlbumPage()->GetListPage(), 1);
    EXPECT_EQ(Shown(), (std::vector<int32_t>{5, -1, -1, -1, -1}));
    EXPECT_STREQ(PlateText(1, "Friend_num"), "999");
    float bar[4];
    DialogFindItem(Plate(1), "Friend_gage")->GetRect(bar);
    // A count over the limit fills the gauge to its full width and no further.
    EXPECT_FLOAT_EQ(bar[2] - bar[0], CPamphletAlbumPage::kGaugeWidth);
    // Builds the expected text from day 700000 + 5 with the same calendar class, so the test holds
    // no fixed date.
    const CDayNumber day(700005);
    char date[32];
    std::snprintf(date, sizeof(date), "%02d/%2d/%2d", day.GetYear(), day.GetMonth(), day.GetDayOfMonth());
    EXPECT_STREQ(PlateText(1, "day"), date);
    // Rows wrap over all five plates, also on the short page.
    Press(menupad::kUp);
    EXPECT_EQ(AlbumPage()->GetRow(), 4);
    // Row 4 of the last page holds no card, so decide is refused though the cursor may stand
    // there.
    Press(kDecide);
    EXPECT_EQ(lastSound, kSeRefused);
    Press(menupad::kDown);
    EXPECT_EQ(AlbumPage()->GetRow(), 0);
}

TEST_F(PamphletMenuTest, TheFourSortsAndTheirReversalOrderTheCards)
{
    MakeCard(0, "Cid", 5, 700002);
    MakeCard(1, "Ann", 9, 700001);
    MakeCard(2, "Bea", 5, 700003);
    OpenPamphlet(0);
    struct Case
    {
        uint32_t button;
        std::vector<int32_t> shown;
    };
    // The presses build on one another in one open menu, so the order of the cases matters.
    // Triangle reverses the current sort, and a step to another sort starts unreversed. With
    // counts 5, 9 and 5, cards 0 and 2 tie and keep index order in both directions: {1, 0, 2}
    // becomes {0, 2, 1}, not a plain mirror.
    const Case cases[] = {
        {kTriangle, {2, 1, 0, -1, -1}},        // album order reversed
        {menupad::kRight, {1, 2, 0, -1, -1}},  // names
        {kTriangle, {0, 2, 1, -1, -1}},        // names reversed
        {menupad::kRight, {1, 0, 2, -1, -1}},  // count, most first; ties by index
        {kTriangle, {0, 2, 1, -1, -1}},        // count, fewest first; ties by index
        {menupad::kRight, {2, 0, 1, -1, -1}},  // newest first
        {kTriangle, {1, 0, 2, -1, -1}},        // oldest first
        {menupad::kRight, {0, 1, 2, -1, -1}},  // back to album order
        {menupad::kLeft, {2, 0, 1, -1, -1}},   // left wraps to the date
    };
    for (const Case& c : cases) {
        Press(c.button);
        EXPECT_EQ(Shown(), c.shown) << AlbumPage()->GetSortMode() << " " << AlbumPage()->IsReversed();
    }
}

TEST_F(PamphletMenuTest, DeletingADisplayedCardTakesItOffItsSpotAndKeepsTheCursor)
{
    for (int32_t i = 0; i < 3; ++i)
        MakeCard(i, "Cat", 1, 700000);
    ASSERT_TRUE(DisplaySet().Put(Album().CardAt(1), 2));
    OpenPamphlet(0);
    EXPECT_TRUE(DialogFindItem(Plate(2), "icon_yashi")->IsVisible());
    Press(menupad::kDown);
    Press(kSquare);
    ASSERT_TRUE(AlbumPage()->IsQuestionOpen());
    // The question opens on its second choice, so Up is needed to reach the first one, which
    // confirms.
    Press(menupad::kUp);
    Press(kDecide);
    EXPECT_FALSE(AlbumPage()->IsQuestionOpen());
    EXPECT_FALSE(DisplaySet().CardAt(2)->IsUsed());
    EXPECT_EQ(Album().CountUsed(), 2);
    EXPECT_EQ(AlbumPage()->GetRow(), 1);
    // The album closes the gap: the former card 2 now has index 1, and the cursor on row 1 stands
    // on it.
    EXPECT_EQ(Shown(), (std::vector<int32_t>{0, 1, -1, -1, -1}));
}

TEST_F(PamphletMenuTest, DisplaySpotModeStartsOnTheSpotsCardAndAsksToTakeItDown)
{
    for (int32_t i = 0; i < 7; ++i)
        MakeCard(i, "Cat", 1, 700000);
    ASSERT_TRUE(DisplaySet().Put(Album().CardAt(6), 3));
    OpenPamphlet(0, 3);
    // Index 6 with five plates a page is page 1, row 1.
    EXPECT_EQ(AlbumPage()->GetListPage(), 1);
    EXPECT_EQ(AlbumPage()->GetRow(), 1);
    Press(kDecide);
    ASSERT_TRUE(AlbumPage()->IsQuestionOpen());
    EXPECT_EQ(AlbumPage()->GetPendingAction(), CPamphletAlbumPage::kTakeDown);
    Press(kCancel);
    EXPECT_FALSE(AlbumPage()->IsQuestionOpen());
    // Moves to index 5, which is on no spot, so the same button now asks to put the card up.
    Press(menupad::kUp);
    Press(kDecide);
    EXPECT_EQ(AlbumPage()->GetPendingAction(), CPamphletAlbumPage::kPutUp);
}

}  // namespace
