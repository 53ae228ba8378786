/*
 * Checks the pages of the pamphlet booklet against a village card written byte by byte. Each test
 * fills album card 0, opens the menu with OpenAt, which turns to the wanted page with R, and reads
 * texts, visibility and rectangles back from the page's layout. The card has to be filled before
 * that, because a page takes its contents when it is opened. The expected texts come from the few
 * messages loaded in SetUp.
 */
#include "ShopTestSupport.h"

#include "gamedata/records/VillageCard.h"
#include "gamedata/records/VillageCardAlbum.h"
#include "screens/village/PamphletCatRankPages.h"
#include "screens/village/PamphletExhibitionPage.h"
#include "screens/village/PamphletFortunePage.h"
#include "screens/village/PamphletMenu.h"
#include "screens/village/PamphletRaceRecordPage.h"
#include "screens/village/PamphletStatisticsPages.h"

#include <cstring>
#include <string>

namespace {

constexpr uint32_t kDecide = 0x10, kCancel = 0x20;
constexpr int32_t kSeCursor = 6, kSeRefused = 7;

// The booklet of album card 0, filled by each test before it opens.
class PamphletBookletPagesTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        // Message 7512 is the ending put after every rank number, so the ranks below read "1th"
        // and "3th".
        m_texts0.insert(m_texts0.end(), {{5057, " village"},
                                         {7512, "th"},
                                         {7534, "'s fortune"},
                                         {7535, "Look"},
                                         {7537, "Growth"},
                                         {7538, "Lumber"},
                                         {7544, "MAX"},
                                         {7546, "---"},
                                         {7550, "Ranch"},
                                         {7556, "Not built"},
                                         {7557, "???"}});
        LoadMessages(5, {{6023, "No fortune."}});
        LoadMessages(100, {{1, "Tama"}, {2, "Kuro"}, {3, "Mike"}});
        // Fortune texts by number. Text 10 has three lines and text 11 has five, which the frame
        // test uses to see the frame grow.
        LoadMessages(109, {{10, "a\nb\nc"}, {11, "a\nb\nc\nd\ne"}, {20, "one"}});
        CParamWriter characters;
        for (uint32_t id : {11u, 12u, 13u})
            characters.AddRow(id, CParamRowBuilder(160).S16(2, int16_t(id - 10)).Bytes());
        m_params.Attach(2, characters);
        Boot();
        // The first 16 bytes decide whether the card counts as in use; the last test clears them
        // to get an unused card.
        Card().Bytes()[0] = 1;
        Card().Bytes()[15] = 0x5A;
        // Copies the three letters without a terminator; where each name ends is left to the bytes
        // already in the card.
        std::memcpy(Card().Bytes().data() + 32, "Ann", 3);
        std::memcpy(Card().Bytes().data() + 49, "Elm", 3);
    }
    void TearDown() override
    {
        // OpenAt sets these two values, and they would otherwise carry over into the next test.
        UiValueSet(111, 0);
        UiValueSet(112, -1);
        shoptest::ShopTest::TearDown();
    }
    // Valid only after Boot, since the album is part of the game data.
    static CVillageCard& Card() { return *GetGameData()->GetVillageCardAlbum().CardAt(0); }
    CPamphletMenu* Menu() const { return static_cast<CPamphletMenu*>(m_menu); }
    // Album card 0's booklet, turned with R to page id.
    template <typename Page>
    Page* OpenAt(int32_t id)
    {
        UiValueSet(111, 0);
        UiValueSet(112, -1);
        UiFlagSet(CPamphletMenu::kFlag, 1);
        m_menu = NewInHeap<CPamphletMenu>(kHeapGameResource);
        Menu()->OnAdd();
        m_menu->Update(kDt);
        // Decide opens the booklet. The empty frame after it releases the button, so that the next
        // press counts as a new one.
        Press(kDecide);
        Press(0);
        // Nine turns are enough for the highest page used here, and the limit lets a wrong page
        // fail the check below instead of looping forever.
        for (int32_t turns = 0; turns < 9 && Menu()->GetCurrentPageId() != id; ++turns) {
            Press(menupad::kR);
            Press(0);
        }
        EXPECT_EQ(Menu()->GetCurrentPageId(), id);
        // The page opened last is at the end of the list. The cast is unchecked, so the caller
        // must name the class that belongs to the id.
        return static_cast<Page*>(Menu()->GetPage(Menu()->GetPageCount() - 1));
    }
    static CLayoutDialog* Sub(CLayoutDialog* dialog, std::initializer_list<const char*> path)
    {
        // Goes down one level for each name; an empty path gives the dialog itself.
        for (const char* name : path)
            dialog = DialogFindSubDialog(dialog, name);
        return dialog;
    }
    static const char* Text(CLayoutDialog* dialog, const char* item)
    {
        return shoptest::TextOf(DialogFindItem(dialog, item));
    }
    static bool Shown(CLayoutDialog* dialog, const char* item)
    {
        // False for a missing item as well as for a hidden one.
        CLayoutControl* control = DialogFindItem(dialog, item);
        return control != nullptr && control->IsVisible();
    }
    static float Top(CLayoutDialog* dialog, const char* item)
    {
        // Stays 0 when the item is missing, so tests compare two tops or require a positive
        // distance.
        float rect[4] = {};
        if (CLayoutControl* control = DialogFindItem(dialog, item))
            control->GetRect(rect);
        return rect[1];
    }
};

TEST_F(PamphletBookletPagesTest, TheProfilePagePrintsTheCardAndMarksAMissingJobCount)
{
    Card().PutS32(68, 12345);
    Card().PutS16(638, -1);
    Card().PutU8(67, 7);
    Card().PutU8(823, 0x00);
    // Targets gone below zero as a small village's fill stores them.
    Card().PutU8(632, uint8_t(-42));
    Card().PutU8(633, uint8_t(-7));
    Card().PutS16(668, -35);
    OpenAt<CPamphletProfilePage>(1);
    CLayoutDialog* page = Sub(g_menuManager->FindLayout("Layout_Pamphlet_P1"), {"page_1_Dialog"});
    for (const char* target : {"3num_2", "1num_01", "2num_1"})
        EXPECT_STREQ(Text(page, target), "0") << target;
    EXPECT_STREQ(Text(page, "txt_1"), "Elm village");
    EXPECT_STREQ(Text(page, "txt_2"), "Ann");
    EXPECT_STREQ(Text(page, "txt_4"), "12345");
    EXPECT_STREQ(Text(page, "3num_1"), "7");
    EXPECT_STREQ(Text(page, "1num_4"), "???");
    // Without flag 974 on the card the masters' box goes.
    EXPECT_FALSE(Shown(page, "page_1_plus"));
}

TEST_F(PamphletBookletPagesTest, TheCultureShockCountSkipsRowsWithoutOrderAndStopsAt512)
{
    CParamWriter shocks;
    // Row 3 has the order value -1 and is skipped; the other 599 are still more than the limit.
    for (uint32_t id = 0; id < 600; ++id)
        shocks.AddRow(id, CParamRowBuilder(20).S32(16, id == 3 ? -1 : 0).Bytes());
    shocks.AddRow(10000, CParamRowBuilder(20).Bytes());
    CParamWriter few;
    few.AddRow(5, CParamRowBuilder(20).Bytes());
    few.AddRow(6, CParamRowBuilder(20).S32(16, -1).Bytes());
    // Differs from the counted row 5 in nothing but its id, so it is the id that keeps it out.
    // With row 6 skipped for its -1, the count is 1.
    few.AddRow(20000, CParamRowBuilder(20).Bytes());
    m_params.Attach(15, few);
    EXPECT_EQ(CPamphletProfilePage::CountCultureShockEntries(), 1);
    // With both tables attached there are more than 512 rows to count, and the result stops at
    // 512.
    m_params.Attach(14, shocks);
    EXPECT_EQ(CPamphletProfilePage::CountCultureShockEntries(), 512);
}

TEST_F(PamphletBookletPagesTest, FacilityPlatesRankTheGrowthAndFoldTheRightColumn)
{
    struct Case
    {
        uint8_t growth;
        const char* title;
        const char* value;
    };
    // Covers a value in the middle, the top of the scale and a facility not built, which changes
    // the title as well as the value.
    for (const Case c : {Case{11, "Growth", "4"}, Case{12, "Growth", "MAX"}, Case{0, "Not built", "---"}}) {
        Card().PutU8(77, c.growth);
        Card().PutU8(823, 0x00);
        OpenAt<CPamphletFacilityPage>(2);
        CLayoutDialog* page = Sub(g_menuManager->FindLayout("Layout_Pamphlet_P2"), {"page_2_Dialog"});
        CLayoutDialog* plate = Sub(page, {"page_2_left1", "page_2_plate3"});
        EXPECT_STREQ(Text(plate, "title_txt_1"), c.title) << int(c.growth);
        EXPECT_STREQ(Text(plate, "txt_1"), c.value) << int(c.growth);
        // Story not cleared: only the left column, at the marker's left edge.
        EXPECT_FALSE(DialogFindSubDialog(page, "page_2_right")->IsVisible());
        float left[4], marker[4];
        DialogFindItem(page, "page_2_left1")->GetRect(left);
        DialogFindItem(page, "page_2_left2")->GetRect(marker);
        // The left column moves to where the marker stands and keeps its width of 210, so it is
        // shifted and not stretched.
        EXPECT_EQ(left[0], marker[0]);
        EXPECT_EQ(left[2] - left[0], 210.0f);
        // Closed by hand, because the next case opens a whole new booklet.
        m_menu->OnRemove();
        DeleteInHeap(m_menu);
        m_menu = nullptr;
    }
}

TEST_F(PamphletBookletPagesTest, TotalsAreCappedAndGatedByTheirFacilitysLevel)
{
    Card().PutU8(78, 1);
    // Above the largest number the page prints, so 999999 is expected.
    Card().PutS32(84, 1234567);
    Card().PutU8(643, 2);
    Card().PutS32(648, 4321);
    // No level is written for this total's facility, so the stored 50 must not appear and the
    // plate shows "---".
    Card().PutS32(92, 50);
    // This bit makes the right column visible; with 0 in the previous test it was hidden.
    Card().PutU8(823, 0x01);
    OpenAt<CPamphletFacilityStockPage>(3);
    CLayoutDialog* page = Sub(g_menuManager->FindLayout("Layout_Pamphlet_P2_2"), {"page_2_Dialog"});
    EXPECT_STREQ(Text(Sub(page, {"page_2_left1", "page_2_plate1"}), "txt_1"), "999999");
    EXPECT_STREQ(Text(Sub(page, {"page_2_left1", "page_2_plate1"}), "title_txt_1"), "Lumber");
    EXPECT_STREQ(Text(Sub(page, {"page_2_left1", "page_2_plate2"}), "txt_1"), "---");
    EXPECT_STREQ(Text(Sub(page, {"page_2_right", "page_2_plate1"}), "txt_1"), "4321");
    EXPECT_TRUE(DialogFindSubDialog(page, "page_2_right")->IsVisible());
}

TEST_F(PamphletBookletPagesTest, TheJobPageMarksMissingCountsAndDropsTheMastersWithoutFlag974)
{
    Card().PutS16(638, -1);
    Card().PutU8(674 + 9, 4);
    Card().PutU8(685 + 9, 2);
    Card().PutU8(823, 0x00);
    float before[4];
    OpenAt<CPamphletJobPage>(4);
    CLayoutDialog* page = Sub(g_menuManager->FindLayout("Layout_Pamphlet_P2_3"), {"page_2_Dialog"});
    // Plate 7 shows job column 9.
    CLayoutDialog* plate = DialogFindSubDialog(page, "paper7");
    EXPECT_STREQ(Text(plate, "num_txt_1"), "???");
    // The masters' count is still written into its item, though the item itself is hidden, as the
    // check below shows.
    EXPECT_STREQ(Text(plate, "num_txt_2"), "2");
    EXPECT_STREQ(Text(page, "num_txt_3"), "???");
    EXPECT_FALSE(Shown(plate, "num_txt_2"));
    EXPECT_FALSE(Shown(page, "G_mark_3"));
    EXPECT_FALSE(Shown(page, "sort_icon10_G"));
    DialogFindItem(plate, "num_txt_1")->GetRect(before);
    // The box starts at 158, and its left and right edges are the same, so it has no width.
    EXPECT_EQ(before[0], 110.0f + 48.0f);
    EXPECT_EQ(before[2], before[0]);
}

TEST_F(PamphletBookletPagesTest, TopCatsShareRanksAndTheDetailCapsTheStars)
{
    // Three cats with a Character row, an empty entry and a key without a row. The last two must
    // look the same: "--" and "----".
    const int16_t keys[5] = {11, 12, 13, -1, 99};
    const int16_t experience[5] = {12345, 12345, 3, 0, 0};
    for (int32_t i = 0; i < 5; ++i) {
        Card().PutS16(104 + 2 * i, keys[i]);
        Card().PutS16(114 + 2 * i, experience[i]);
    }
    auto* page = OpenAt<CPamphletTopCatsPage>(5);
    CLayoutDialog* list = Sub(g_menuManager->FindLayout("Layout_Pamphlet_P3"), {"page_3_L"});
    CLayoutDialog* detail = Sub(g_menuManager->FindLayout("Layout_Pamphlet_P3"), {"page_3_R"});
    // Equal experience shares a rank and the next rank is skipped: 1, 1, 3.
    const char* numbers[5] = {"1th", "1th", "3th", "--", "--"};
    const char* names[5] = {"Tama", "Kuro", "Mike", "----", "----"};
    for (int32_t i = 0; i < 5; ++i) {
        CLayoutDialog* entry = DialogFindSubDialog(list, ("Friend_Kemis_" + std::to_string(i + 1)).c_str());
        EXPECT_STREQ(Text(entry, "No"), numbers[i]) << i;
        EXPECT_STREQ(Text(entry, "txt"), names[i]) << i;
        EXPECT_EQ(Shown(entry, "paper_red"), i == 0) << i;
    }
    // The number is printed in full; the cap applies to the stars and the bar.
    EXPECT_STREQ(Text(detail, "txt_04"), "12345");
    EXPECT_TRUE(Shown(detail, "star_Icon_10"));
    // The bar uses 9,999: 999 / 999 of its 120 pixels.
    float bar[4];
    DialogFindItem(detail, "Friend_gage")->GetRect(bar);
    EXPECT_FLOAT_EQ(bar[2] - bar[0], 120.0f);
    // Up on the first entry wraps to the fifth, whose key has no cat, so the detail side is
    // emptied. The booklet stays on the same page.
    Press(menupad::kUp);
    Press(0);
    EXPECT_EQ(page->GetCursor(), 4);
    EXPECT_STREQ(Text(detail, "txt_04"), "--");
    EXPECT_FALSE(Shown(detail, "star_Icon_1"));
    EXPECT_EQ(Menu()->GetCurrentPageId(), 5);
}

TEST_F(PamphletBookletPagesTest, SkillRanksNumberEqualPointsAlikeAndQueueOnlyRealCats)
{
    Card().PutU8(823, 0x02);
    const int16_t keys[3] = {11, 12, -1};
    const int16_t points[3] = {5, 5, 3};
    for (int32_t r = 0; r < 3; ++r) {
        // Each rank row has ten job columns, and job 0 comes first. Its keys are therefore at 696,
        // 716 and 736, and its points at 756, 776 and 796.
        Card().PutS16(696 + 2 * (r * 10), keys[r]);
        Card().PutS16(756 + 2 * (r * 10), points[r]);
    }
    auto* page = OpenAt<CPamphletSkillRankPage>(6);
    Press(0);
    CLayoutDialog* layout = g_menuManager->FindLayout("Layout_Pamphlet_P3_2");
    EXPECT_EQ(page->GetSelection(), 0);
    EXPECT_STREQ(Text(Sub(layout, {"skill_rank_top1"}), "No"), "1th");
    EXPECT_STREQ(Text(Sub(layout, {"skill_rank_top2"}), "No"), "1th");
    // The third entry has points but no cat: the rank number follows the points, while the name
    // depends on the key.
    EXPECT_STREQ(Text(Sub(layout, {"skill_rank_top3"}), "No"), "3th");
    EXPECT_STREQ(Text(Sub(layout, {"skill_rank_top3"}), "txt"), "----");
    // The selected job's marker only.
    CLayoutDialog* list = Sub(layout, {"skill_rank_joblist"});
    EXPECT_TRUE(Shown(Sub(list, {"sort_plate1"}), "paper_red"));
    EXPECT_FALSE(Shown(Sub(list, {"sort_plate2"}), "paper_red"));
    // Moving to a job without entries clears every slot.
    Press(menupad::kDown);
    Press(0);
    EXPECT_EQ(page->GetSelection(), 1);
    EXPECT_STREQ(Text(Sub(layout, {"skill_rank_top1"}), "txt"), "----");
    // A thumbnail already being loaded is no longer in the queue, so both are added up. Nothing
    // may be left over from the first job.
    EXPECT_EQ(page->GetThumbnails().GetQueueCount() + (page->GetThumbnails().GetCurrentRequest() >= 0 ? 1 : 0), 0);
}

TEST_F(PamphletBookletPagesTest, ExhibitCursorWrapsWithinItsRowAndRefusesWhatTheCardLacks)
{
    struct Case
    {
        int32_t cursor, step, expected;
    };
    // The ten exhibits form two rows, 0 to 4 and 5 to 9. A step past the end returns to the start
    // of the same row: 4 goes to 0, 9 to 5.
    for (const Case c : {Case{4, 1, 0}, Case{9, 1, 5}, Case{0, -1, 4}, Case{5, -1, 9}, Case{2, 1, 3}})
        EXPECT_EQ(CPamphletExhibitionPage::StepInRow(c.cursor, c.step), c.expected) << c.cursor;
    // The exhibit above or below is five away, in both directions.
    EXPECT_EQ(CPamphletExhibitionPage::OtherRow(3), 8);
    EXPECT_EQ(CPamphletExhibitionPage::OtherRow(8), 3);
    // Bit n stands for exhibit n, so the card has exhibit 1 and lacks exhibit 0, on which the
    // cursor starts.
    Card().PutS16(124, 0x0002);
    auto* page = OpenAt<CPamphletExhibitionPage>(7);
    CLayoutDialog* layout = g_menuManager->FindLayout("Layout_Pamphlet_P4");
    EXPECT_TRUE(Shown(layout, "Select_Flame_1"));
    EXPECT_FALSE(Shown(layout, "Exhibition_room_menu"));
    Press(kDecide);
    EXPECT_EQ(lastSound, kSeRefused);
    Press(menupad::kRight);
    Press(0);
    EXPECT_EQ(page->GetCursor(), 1);
    EXPECT_TRUE(Shown(layout, "Select_Flame_2"));
    EXPECT_FALSE(Shown(layout, "Select_Flame_1"));
    // Owned, but its picture never loaded: nothing opens, the cursor works.
    Press(kDecide);
    // -1 means that the press made no sound, neither an accepting nor a refusing one.
    EXPECT_EQ(lastSound, -1);
    EXPECT_TRUE(page->IsBrowsing());
    EXPECT_FALSE(Shown(layout, "Exhibition_room_menu"));
    Press(menupad::kDown);
    Press(0);
    EXPECT_EQ(page->GetCursor(), 6);
}

TEST_F(PamphletBookletPagesTest, TheRaceChooserPrintsTheChosenCountersAndBacksOutToItsChoices)
{
    // The index is 45 * first choice + 15 * second + 5 * third + place. Choices 2, 0 and 2 give
    // 100 to 103, which is offsets 326 to 332 with the values 10 to 13.
    for (int32_t place = 0; place < 4; ++place)
        Card().PutS16(126 + 2 * (45 * 2 + 15 * 0 + 5 * 2 + place), 10 + place);
    // Overwrites place 1 with a four-digit value, so num_2 shows 9999 instead of 11.
    Card().PutS16(126 + 2 * (45 * 2 + 5 * 2 + 1), 9999);
    auto* page = OpenAt<CPamphletRaceRecordPage>(8);
    CLayoutDialog* layout = g_menuManager->FindLayout("Layout_Pamphlet_P5");
    EXPECT_FALSE(Shown(layout, "page_5_L1"));
    EXPECT_TRUE(Shown(layout, "page_5_L1-2"));
    EXPECT_EQ(DialogFindSubDialog(Sub(layout, {"page_5_L1-2"}), "snow_plate"), nullptr);
    // Two steps down select the third entry, the factor 2 in front of 45.
    Press(menupad::kDown);
    Press(0);
    Press(menupad::kDown);
    Press(0);
    Press(kDecide);
    Press(0);
    EXPECT_EQ(page->GetLevel(), 1);
    EXPECT_TRUE(Shown(layout, "page_5_L2"));
    // The space at the end belongs to the item's name; without it the lookup would not match.
    EXPECT_TRUE(Shown(Sub(layout, {"page_5_L2", "Short "}), "paper_red"));
    // Accepts the second choice at cursor 0. Up then wraps from 0 to 2, the third choice, and the
    // counters follow the cursor without another press.
    Press(kDecide);
    Press(0);
    Press(menupad::kUp);
    Press(0);
    EXPECT_EQ(page->GetCursor(), 2);
    EXPECT_TRUE(Shown(layout, "page_5_R"));
    CLayoutDialog* counts = Sub(layout, {"page_5_R"});
    EXPECT_STREQ(Text(counts, "num_1"), "10");
    EXPECT_STREQ(Text(counts, "num_2"), "9999");
    EXPECT_STREQ(Text(counts, "num_4"), "13");
    // The third choice is the deepest level, so Decide leads no further.
    Press(kDecide);
    Press(0);
    EXPECT_EQ(page->GetLevel(), 2);
    // Each cancel goes back one level and puts the cursor on the choice made there: 0, then 2. A
    // cancel on the first level leaves the page.
    Press(kCancel);
    Press(0);
    EXPECT_EQ(page->GetLevel(), 1);
    EXPECT_EQ(page->GetCursor(), 0);
    EXPECT_FALSE(Shown(layout, "page_5_R"));
    Press(kCancel);
    Press(0);
    EXPECT_EQ(page->GetLevel(), 0);
    EXPECT_EQ(page->GetCursor(), 2);
    Press(kCancel);
    Press(0);
    EXPECT_EQ(Menu()->GetCurrentPageId(), 0);
}

TEST_F(PamphletBookletPagesTest, TheFortuneFrameFollowsTheTextsLines)
{
    // The fortune has two parts, the given text and the one after it, here 10 and 11.
    Card().SetComment(10);
    auto* page = OpenAt<CPamphletFortunePage>(9);
    CLayoutDialog* set = Sub(g_menuManager->FindLayout("Layout_Pamphlet_P6"), {"Green_set"});
    EXPECT_STREQ(Text(set, "title_txt"), "Ann's fortune");
    EXPECT_STREQ(Text(set, "main_txt"), "a\nb\nc");
    EXPECT_STREQ(Text(set, "num_1"), "1");
    EXPECT_TRUE(Shown(set, "LC_04"));
    EXPECT_FALSE(Shown(set, "LC_05"));
    // The distance between two frame pieces is the height of one line. It is required to be
    // positive, or the comparisons below would hold for a frame that never moved.
    const float line = Top(set, "LC_02") - Top(set, "LC_01");
    ASSERT_GT(line, 0.0f);
    const float dl = Top(set, "DL");
    float frame[4];
    DialogFindItem(g_menuManager->FindLayout("Layout_Pamphlet_P6"), "Green_set")->GetRect(frame);
    Press(kDecide);
    EXPECT_EQ(lastSound, kSeCursor);
    EXPECT_EQ(page->GetPart(), 1);
    EXPECT_STREQ(Text(set, "num_1"), "2");
    EXPECT_TRUE(Shown(set, "LC_06"));
    // Five lines instead of three push the lower edge down by two line heights.
    EXPECT_FLOAT_EQ(Top(set, "DL") - dl, 2 * line);
    float moved[4];
    DialogFindItem(g_menuManager->FindLayout("Layout_Pamphlet_P6"), "Green_set")->GetRect(moved);
    // The whole set moves up by half of that growth, one line, which keeps the frame centred.
    EXPECT_FLOAT_EQ(frame[1] - moved[1], line);
    Press(0);
    // Decide on the second part goes back to the first, and the frame must return to its old size.
    Press(kDecide);
    EXPECT_EQ(page->GetPart(), 0);
    EXPECT_FLOAT_EQ(Top(set, "DL"), dl);
}

TEST_F(PamphletBookletPagesTest, AFortunelessCardShowsTheNoticeAndDecideOnlyRefills)
{
    // -1 means that the card has no fortune. The notice takes the text's place, and the part
    // number goes.
    Card().SetComment(-1);
    OpenAt<CPamphletFortunePage>(9);
    CLayoutDialog* set = Sub(g_menuManager->FindLayout("Layout_Pamphlet_P6"), {"Green_set"});
    EXPECT_STREQ(Text(set, "main_txt"), "No fortune.");
    EXPECT_FALSE(Shown(set, "num_1"));
    EXPECT_FALSE(Shown(set, "object3"));
    Press(kDecide);
    // There is no second part to turn to, so the press stays silent.
    EXPECT_EQ(lastSound, -1);
}

TEST_F(PamphletBookletPagesTest, ACardNotInUseOpensUnfilledWithItsPageNumber)
{
    std::memset(Card().Bytes().data(), 0, 16);
    // Byte 0 alone is enough for the booklet to open on this card.
    Card().Bytes()[0] = 1;
    OpenAt<CPamphletProfilePage>(1);
    // Page 1 is open already; clearing the card now affects the page that is opened next.
    std::memset(Card().Bytes().data(), 0, 16);
    Press(menupad::kR);
    Press(0);
    EXPECT_EQ(Menu()->GetCurrentPageId(), 2);
    CLayoutDialog* page = Sub(g_menuManager->FindLayout("Layout_Pamphlet_P2"), {"page_2_Dialog"});
    const char* value = Text(Sub(page, {"page_2_left1", "page_2_plate1"}), "txt_1");
    // Either no text at all or an empty one will do: what counts is that no value was printed.
    EXPECT_TRUE(value == nullptr || value[0] == 0);
    // The page number does not come from the card, so it is still shown, padded to two places.
    EXPECT_STREQ(shoptest::TextOf(LayoutFindSubElement("Layout_Pamphlet_set", "Page_Dialog", "num_1")), " 2");
}

}  // namespace
