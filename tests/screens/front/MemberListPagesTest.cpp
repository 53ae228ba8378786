/*
 * Runs the member list as a page inside a small parent flow, so that its outcome can be read from
 * the flow. Param rows, items and messages are added before Boot; then the cats get their states
 * and points, the variant is chosen, and the flow gets its tables. Two steps without a button
 * bring up the host page and its list. From there Step feeds one press per frame and returns the
 * sound it made, and the tests compare the entries, the rows and the detail pages.
 */
#include "screens/front/MemberListPages.h"

#include "screens/village/ShopTestSupport.h"

#include "foundation/memory/HeapAlloc.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/ShopOfferRecords.h"
#include "save/PlayerProfile.h"

#include <memory>
#include <string>

namespace {

using menutest::TestPad;
using shoptest::TextOf;

constexpr uint32_t kDecide = 0x10, kCancel = 0x20, kTriangle = 0x40, kSquare = 0x80;
constexpr uint32_t kDown = menupad::kDown;

// A parent whose only page is the host: Back and choice 0 both end it.
class ParentFlow : public CMenuPageFlow
{
public:
    CMenuPageBase* CreatePage(int32_t id) override
    {
        return id == 0 ? NewInHeap<CMemberListHostPage>(kHeapGameResource, this, 0, -1, variant) : nullptr;
    }
    // Handed to the host page when that page is created, so it is set before the flow gets its
    // tables. In the tests 0 lists the player too, 1 leaves the player out and 2 lists medal
    // candidates.
    int32_t variant = 1;
};

// The flow ends on row 1 when a cat is taken and on row 0 for a cancel, so GetLastRow tells the
// two apart.
const MenuPageRow kParentRows[] = {{-1, 0}, {-1, 0}};
const MenuPageRow* const kParentTable[] = {kParentRows};
const int32_t kParentLimits[] = {2};

// The player (cat 0) and cats 5 to 7 numbered 3, 1 and 2, all resident.
class MemberListPagesTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        m_texts0.push_back({1160, "By number"});
        m_texts0.push_back({1163, "By pattern"});
        m_texts0.push_back({5211, "Pick a cat"});
        for (int32_t level = 0; level < 10; ++level)
            m_texts0.push_back({900 + level, "Lv" + std::to_string(level)});
        CParamWriter cats;
        cats.AddRow(0, CParamRowBuilder(160).U8(0, 1).S16(50, 0).Bytes());
        // By index, cat 5 gets number 3, cat 6 number 1 and cat 7 number 2, which is why lists by
        // number read 6, 7, 5. The 50 at offset 84 goes to cat 6 alone; the job page test relies
        // on it to bring job 5 to the top.
        const int16_t numbers[] = {3, 1, 2};
        for (int32_t i = 0; i < 3; ++i)
            cats.AddRow(uint32_t(5 + i), CParamRowBuilder(160).S16(50, numbers[i]).S16(84, i == 1 ? 50 : 0).Bytes());
        m_params.Attach(2, cats);
        // Job levels 1..9 from 100, 200, ... points.
        CParamWriter rules;
        // Row 20 + i holds 100 * (i + 1), so 150 points make level 1 and 250 points level 2.
        for (int32_t i = 0; i < 9; ++i)
            rules.AddRow(uint32_t(20 + i), CParamRowBuilder(8).S32(0, 100 * (i + 1)).Bytes());
        m_params.Attach(80, rules);
        // The medal is a special item (kind 21): it lands in pool 4.
        m_items.AddRow(4600, CParamRowBuilder(140).S32(0, 4600).U8(123, 99).U8(121, 21).Bytes());
    }
    void TearDown() override
    {
        // The flow and its pages are destroyed before the base takes down the menu they were built
        // on.
        m_flow.reset();
        shoptest::ShopTest::TearDown();
    }
    void Start(int32_t variant)
    {
        Boot();
        // Points of -1 stand for a job the cat has none in, so a test gives points to just the
        // jobs it looks at.
        for (int32_t id : {0, 5, 6, 7}) {
            ASSERT_NE(Cat(id), nullptr) << id;
            Cat(id)->SetState(kCatResident);
            for (int32_t job = 0; job < CCatRecord::kJobCount; ++job)
                Cat(id)->SetJobPoints(job, -1);
        }
        GameDataPlayer()->SetName("Mia");
        m_flow->variant = variant;
        ASSERT_TRUE(m_flow->SetTables(kParentTable, kParentLimits, 1));
        // Two frames without a button: the list page is there only after them.
        Step(0);
        Step(0);
    }
    static CCatRecord* Cat(int32_t id) { return GetGameData()->GetCurrentVillage()->GetRoster().FindById(id); }
    // Page 0 can only be the host, since CreatePage builds nothing else. The result is null when
    // the flow has no such page, and List passes that null on.
    CMemberListHostPage* Host() const { return static_cast<CMemberListHostPage*>(m_flow->GetPage(0)); }
    CMemberListPage* List() const { return Host() != nullptr ? Host()->GetListPage() : nullptr; }
    int32_t Step(uint32_t button)
    {
        // The press goes into the pressed and the repeat mask alike, so it is seen whichever of
        // them a page reads.
        TestPad::Get().pressed[menupad::kWindowLayer] = button;
        TestPad::Get().repeat[menupad::kWindowLayer] = button;
        const int32_t before = GetSePlayCount();
        m_flow->Update(kDt);
        TestPad::Get().Release();
        // Gives the id of the frame's last sound, or -1 for a silent frame.
        return GetSePlayCount() != before ? GetLastSeId() : -1;
    }
    std::vector<int32_t> Listed() const
    {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < List()->GetEntryCount(); ++i)
            ids.push_back(List()->GetEntry(i).catId);
        return ids;
    }
    static CLayoutDialog* Row(int32_t i)
    {
        // Row names count from 0 with two digits, so row 3 is L_member_03.
        char name[16];
        std::snprintf(name, sizeof(name), "L_member_%02d", i);
        return Find(kMemberListLayout, {"menu_L", name});
    }
    static bool Shown(CLayoutDialog* dialog, const char* item)
    {
        // A missing item counts as hidden, the same as one that is there but not visible.
        CLayoutControl* control = DialogFindItem(dialog, item);
        return control != nullptr && control->IsVisible();
    }
    static bool ShownItem(const char* item) { return Shown(g_menuManager->FindLayout(kMemberListLayout), item); }
    static float Width(CLayoutDialog* dialog, const char* item)
    {
        float r[4] = {};
        DialogFindItem(dialog, item)->GetRect(r);
        return r[2] - r[0];
    }

    std::unique_ptr<ParentFlow> m_flow = std::make_unique<ParentFlow>();
};

TEST_F(MemberListPagesTest, ListsResidentsWithTheirRowsAndTakesTheChosenCat)
{
    Start(1);
    ASSERT_NE(List(), nullptr);
    ASSERT_TRUE(List()->IsBuilt());
    EXPECT_EQ(Listed(), (std::vector<int32_t>{6, 7, 5}));
    EXPECT_STREQ(TextOf(DialogFindItem(Row(0), "member_name")), "1");
    EXPECT_TRUE(Shown(Row(0), "paper_red"));
    EXPECT_TRUE(Shown(Row(0), "Hert_Icon_1"));
    // Three cats fill rows 0 to 2, so row 3 is the first blank one.
    EXPECT_STREQ(TextOf(DialogFindItem(Row(3), "member_name")), "--");
    EXPECT_STREQ(TextOf(DialogFindItem(Find(kMemberListLayout, {"menu_L"}), "txt")), "By number");
    EXPECT_STREQ(TextOf(DialogFindItem(Find(kMemberListLayout, {"menu_L", "select_number_set"}), "num_02")), "1");
    // Down moves to the second entry and decide takes it. The frame after that lets the flow
    // finish, and the layout must be closed with it.
    Step(kDown);
    Step(kDecide);
    Step(0);
    EXPECT_TRUE(m_flow->IsDone());
    EXPECT_EQ(m_flow->GetLastRow(), 1);
    EXPECT_EQ(g_menuManager->FindLayout(kMemberListLayout), nullptr);
}

TEST_F(MemberListPagesTest, AnEmptyListRefusesDecide)
{
    Boot();
    // Boots without Start, which would make these cats resident. With all of them outside, the
    // variant left at 1 finds nobody to list.
    for (int32_t id : {0, 5, 6, 7})
        Cat(id)->SetState(kCatOutside);
    ASSERT_TRUE(m_flow->SetTables(kParentTable, kParentLimits, 1));
    Step(0);
    Step(0);
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(List()->GetEntryCount(), 0);
    for (int32_t i = 0; i < kMemberListRows; ++i) {
        EXPECT_STREQ(TextOf(DialogFindItem(Row(i), "member_name")), "--");
        EXPECT_STREQ(TextOf(DialogFindItem(Row(i), "member_Character")), "----");
    }
    CLayoutDialog* numbers = Find(kMemberListLayout, {"menu_L", "select_number_set"});
    // An empty list still counts as page 1 of 1, and there is no arrow to a next page.
    EXPECT_STREQ(TextOf(DialogFindItem(numbers, "num_01")), "1");
    EXPECT_STREQ(TextOf(DialogFindItem(numbers, "num_02")), "1");
    EXPECT_FALSE(Shown(numbers, "arrow_R"));
    // Sound 7 is the refusal; the flow must stay open after it.
    EXPECT_EQ(Step(kDecide), 7);
    EXPECT_FALSE(m_flow->IsClosing());
}

TEST_F(MemberListPagesTest, ThePlayerIsListedByNameWithoutHeartsAndLastByPattern)
{
    Start(0);
    ASSERT_NE(List(), nullptr);
    // The player's number is 0, which puts it ahead of 1, 2 and 3 in the order by number.
    EXPECT_EQ(Listed(), (std::vector<int32_t>{0, 6, 7, 5}));
    EXPECT_STREQ(TextOf(DialogFindItem(Row(0), "member_Character")), "Mia");
    for (const char* heart : {"Hert_Icon_1", "Hert_Icon_2", "Hert_Icon_3", "Hert_Icon_4"})
        EXPECT_FALSE(Shown(Row(0), heart));
    // Triangle opens the sort menu; its fourth entry is kind 3.
    Step(kTriangle);
    Step(0);
    ASSERT_NE(g_menuManager->FindLayout("member_sort_menu1"), nullptr);
    // The cursor starts at the first entry, so three steps down reach index 3, which is kind 3.
    for (int32_t i = 0; i < 3; ++i)
        Step(kDown);
    Step(kDecide);
    Step(0);
    Step(0);
    EXPECT_EQ(g_menuManager->FindLayout("member_sort_menu1"), nullptr);
    EXPECT_EQ(List()->GetSortKind(), 3);
    // The player leads by number but closes the list by pattern, and the cursor must stand at the
    // top of the new order.
    EXPECT_EQ(Listed().back(), 0);
    EXPECT_EQ(List()->GetCursor().GetIndex(), 0);
}

TEST_F(MemberListPagesTest, MedalCandidatesLeaveOutMedalledCatsAndCountTheMedals)
{
    Boot();
    for (int32_t id : {0, 5, 6, 7}) {
        Cat(id)->SetState(kCatResident);
        for (int32_t job = 0; job < CCatRecord::kJobCount; ++job)
            Cat(id)->SetJobPoints(job, -1);
        // Cats 0, 5 and 6 reach level 2 with 250 points and cat 7 only level 1 with 150. The
        // certified cat 6 drops out and the player is not listed either, which leaves cat 5.
        Cat(id)->SetJobPoints(1, id == 7 ? 150 : 250);
    }
    Cat(6)->SetCertified(true);
    // Cat 7 stands at job level 1 only: not a candidate.
    ASSERT_TRUE(ItemStorageAdd(Storage(), CItemId(4600), 3, kItemPoolSpecial, false));
    m_flow->variant = 2;
    ASSERT_TRUE(m_flow->SetTables(kParentTable, kParentLimits, 1));
    Step(0);
    Step(0);
    ASSERT_NE(List(), nullptr);
    EXPECT_EQ(Listed(), (std::vector<int32_t>{5}));
    EXPECT_STREQ(
        TextOf(DialogFindItem(Find(kMemberListLayout, {"Kemis_Detail_Gmedal", "Gmedal_number"}), "txt_number")), "3");
    // The medal panel takes the place of the usual plate in this variant.
    EXPECT_TRUE(ShownItem("Kemis_Detail_Gmedal"));
    EXPECT_FALSE(ShownItem("plate"));
}

TEST_F(MemberListPagesTest, SquareCyclesTheDetailPages)
{
    Start(1);
    // Without the village's job pages: picture and first detail page only.
    EXPECT_EQ(List()->GetDetailPage(), CMemberListPage::kDetailPicture);
    // Two detail pages are counted while the job page is closed to the player.
    EXPECT_STREQ(TextOf(DialogFindItem(Find(kMemberListLayout, {"plate"}), "num_02")), "2");
    Step(kSquare);
    EXPECT_EQ(List()->GetDetailPage(), CMemberListPage::kDetailFirst);
    EXPECT_TRUE(ShownItem("Kemis_Detail_page1"));
    Step(kSquare);
    EXPECT_EQ(List()->GetDetailPage(), CMemberListPage::kDetailPicture);
    // With them the first detail page leads to the job page.
    GetGameData()->GetCurrentVillage()->GetKitchenRecord().SetSecondGrade(1);
    Step(kSquare);
    Step(kSquare);
    EXPECT_EQ(List()->GetDetailPage(), CMemberListPage::kDetailJobs);
    EXPECT_TRUE(ShownItem("Kemis_Detail_page4"));
    EXPECT_FALSE(ShownItem("plate"));
}

TEST_F(MemberListPagesTest, StarsAndTheExperienceGauge)
{
    Start(1);
    // Each full 1000 gives a star and the rest fills a gauge 130 wide over 999. So 500 gives no
    // star and 130 * 500 / 999 = 65.07. At 9999 the rest of 999 fills the gauge, and ten stars are
    // expected instead of nine.
    struct Case
    {
        int32_t experience, stars;
        float width;
    } cases[] = {{1000, 1, 0.0f}, {9999, 10, 130.0f}, {500, 0, 130.0f * 500 / 999}};
    // Cat 6 has the lowest number, so it is the first entry and the one whose details are drawn.
    CLayoutDialog* page = Find(kMemberListLayout, {"Kemis_Detail_page1"});
    for (const Case& c : cases) {
        // Square from the picture page draws the first detail page anew.
        Cat(6)->SetExperience(c.experience);
        Step(kSquare);
        ASSERT_EQ(List()->GetDetailPage(), CMemberListPage::kDetailFirst);
        int32_t stars = 0;
        for (int32_t k = 1; k <= 10; ++k)
            stars += Shown(page, ("star_Icon_" + std::to_string(k)).c_str()) ? 1 : 0;
        EXPECT_EQ(stars, c.stars) << c.experience;
        EXPECT_NEAR(Width(page, "yaruki_gage1"), c.width, 0.01f) << c.experience;
        // Back to the picture page; the next case needs its own press to redraw the first detail
        // page.
        Step(kSquare);
    }
}

TEST_F(MemberListPagesTest, TheJobPageShowsFiveJobsAndNeverJobTwelve)
{
    // Added before Start, because that boots the data. Job 13 gets a title as well, so it would
    // show up by name if it took one of the five rows.
    for (const auto& [job, title] :
         std::vector<std::pair<int32_t, int32_t>>{{0, 1134}, {2, 1136}, {3, 1131}, {4, 1137}, {5, 1130}, {13, 1132}})
        m_texts0.push_back({title, "J" + std::to_string(job)});
    Start(1);
    // Seven jobs with points: the first five by job number, 12 never (so 13
    // is left out), ordered by the row's aptitude (job 5 has 50), then by
    // the job sort order.
    for (int32_t job : {0, 2, 3, 4, 5, 12, 13})
        Cat(6)->SetJobPoints(job, 150);
    // Job 3 ends up in the fourth row, so that row alone must carry the mark for the cat's own
    // job.
    Cat(6)->SetWorkplace(3);
    GetGameData()->GetCurrentVillage()->GetKitchenRecord().SetSecondGrade(1);
    Step(kSquare);
    Step(kSquare);
    ASSERT_EQ(List()->GetDetailPage(), CMemberListPage::kDetailJobs);
    CLayoutDialog* page = Find(kMemberListLayout, {"Kemis_Detail_page4"});
    std::vector<std::string> titles;
    std::vector<bool> own;
    // Plates are numbered from 1 on the page, in the order the jobs are shown.
    for (int32_t r = 1; r <= 5; ++r) {
        CLayoutDialog* plate = DialogFindSubDialog(page, ("job_title_plate" + std::to_string(r)).c_str());
        titles.push_back(TextOf(DialogFindItem(plate, "job_txt_1")));
        own.push_back(Shown(plate, "job_title_yes"));
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"J5", "J2", "J4", "J3", "J0"}));
    EXPECT_EQ(own, (std::vector<bool>{false, false, false, true, false}));
    // Level 1 of 150 points: one star per row, no G mark.
    EXPECT_TRUE(Shown(page, "star_Icon_11"));
    EXPECT_FALSE(Shown(page, "star_Icon_12"));
    EXPECT_FALSE(Shown(page, "G_mark_2"));
}

// The sample's set with the member list layout renamed away.
class MissingMemberLayoutTest : public MemberListPagesTest
{
protected:
    std::string VillageSource() override
    {
        std::string source = shoptest::ReadSource("Village.drb.txt");
        // The trailing space keeps the search from matching a longer name that starts the same
        // way. If nothing matches, replace throws std::out_of_range, so the test cannot run on
        // with the layout still in place.
        const std::string name = "dialog new_member_select_menu_setZ2 ";
        source.replace(source.find(name), name.size(), "dialog renamed_member_list ");
        return source;
    }
};

TEST_F(MissingMemberLayoutTest, EndsTheFlowAsACancel)
{
    Start(1);
    // With no layout to show, the flow has to end by itself, without a press, on the row for a
    // cancel.
    Step(0);
    Step(0);
    EXPECT_TRUE(m_flow->IsDone());
    EXPECT_EQ(m_flow->GetLastRow(), 0);
}

}  // namespace
