/*
 * Tests the screen on which the player spends a medal item by picking a cat. The menu is a set of
 * pages, and the tests find the list, question or message page by its id and press buttons to move
 * between them. A confirmed pick must leave two traces, the cat's id in the medal record's head
 * word and one reading sent to the village services; each other way out must leave neither. Page
 * changes take several frames, which is why idle presses stand between the inputs.
 */
#include "screens/village/MedalSelectMenu.h"

#include "ShopTestSupport.h"

#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/MedalRecord.h"
#include "menu/UiSystem.h"
#include "save/PlayerProfile.h"
#include "screens/front/MemberListPages.h"
#include "menu/MessagePages.h"
#include "village/VillageServices.h"

#include <vector>

namespace {

constexpr uint32_t kDown = menupad::kDown, kUp = menupad::kUp;
constexpr uint32_t kDecide = 0x10, kCancel = 0x20, kTriangle = 0x40;
constexpr int32_t kMedal = CMedalSelectMenu::kMedalItem;

// Stands in for the village services and keeps the cat ids in call order, so a reading sent twice
// would show up as two entries.
class RecordingServices : public CVillageServices
{
public:
    void SubmitAptitudeReading(int32_t catId) override { readings.push_back(catId); }
    std::vector<int32_t> readings;
};

// Cats 5 and 6 live in the village at job level 2 (numbers 2 and 1, so the
// list shows 6 first).
class MedalSelectMenuTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        SetVillageServices(&m_services);
        LoadMessages(5, {{100, "Yes"}, {101, "No"}, {6054, "This cat?"}, {6055, "No medal"}});
        CParamWriter cats;
        // The value at 50 is the number the list sorts by: 2 for cat 5 and 1 for cat 6.
        cats.AddRow(5, CParamRowBuilder(160).S16(50, 2).Bytes());
        cats.AddRow(6, CParamRowBuilder(160).S16(50, 1).Bytes());
        m_params.Attach(2, cats);
        // Job levels 1..9 from 100, 200, ... points.
        CParamWriter rules;
        // Rows 20 to 28 hold 100 to 900 points. The 250 points that Start gives lie between 200
        // and 300, which makes job level 2.
        for (int32_t i = 0; i < 9; ++i)
            rules.AddRow(uint32_t(20 + i), CParamRowBuilder(8).S32(0, 100 * (i + 1)).Bytes());
        m_params.Attach(80, rules);
        m_items.AddRow(kMedal, CParamRowBuilder(140).S32(0, kMedal).U8(121, 21).U8(123, 99).Bytes());
    }
    // The services object is a member of this fixture, so the global pointer has to be cleared
    // before the fixture is destroyed. That happens after the base teardown, which can still reach
    // it.
    void TearDown() override
    {
        shoptest::ShopTest::TearDown();
        SetVillageServices(nullptr);
    }
    // Boots, makes both cats residents with points in job 1 alone, and stocks the medals before
    // the menu opens. With 0 medals nothing is added, so the item is simply not held.
    void Start(uint32_t medals)
    {
        Boot();
        for (int32_t id : {5, 6}) {
            CCatRecord* cat = GetGameData()->GetCurrentVillage()->GetRoster().FindById(id);
            ASSERT_NE(cat, nullptr);
            cat->SetState(kCatResident);
            // Job level 2: a medal candidate.
            for (int32_t job = 0; job < CCatRecord::kJobCount; ++job)
                cat->SetJobPoints(job, job == 1 ? 250 : -1);
        }
        if (medals > 0) {
            ASSERT_TRUE(ItemStorageAdd(Storage(), CItemId(kMedal), medals, kItemPoolSpecial, false));
        }
        m_select = Open<CMedalSelectMenu>(CMedalSelectMenu::kFlag);
    }
    // Looks through the pages currently in the menu, skipping empty slots. A null result means
    // that no such page is up, and the tests rely on it to see that a page has closed.
    CMenuPageBase* PageOf(int32_t id) const
    {
        for (int32_t i = 0; i < m_select->GetPageCount(); ++i)
            if (m_select->GetPage(i) != nullptr && m_select->GetPage(i)->GetPageId() == id)
                return m_select->GetPage(i);
        return nullptr;
    }
    // From the list (cat 6 first, then 5) onto the question about cat 5.
    void PickCat5()
    {
        // The first idle frame brings up the list and the two at the end bring up the question.
        // Down is needed because cat 6 is listed first.
        Press(0);
        Press(kDown);
        Press(kDecide);
        Press(0);
        Press(0);
        ASSERT_NE(PageOf(CMedalSelectMenu::kQuestionPage), nullptr);
    }
    void Settle(int32_t frames = 4)
    {
        for (int32_t i = 0; i < frames; ++i)
            Press(0);
    }
    RecordingServices m_services;
    CMedalSelectMenu* m_select = nullptr;
};

TEST_F(MedalSelectMenuTest, WithoutTheItemOnlyTheMessageShowsAndNothingIsRecorded)
{
    Start(0);
    Press(0);
    // Casting a null page gives null again, so the assertion below still catches a missing
    // message.
    const auto* message = static_cast<const CMessagePage*>(PageOf(CMedalSelectMenu::kMessagePage));
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->textId, 6055);
    EXPECT_EQ(PageOf(CMedalSelectMenu::kListPage), nullptr);
    Press(kDecide);
    Settle();
    EXPECT_EQ(UiFlagGet(CMedalSelectMenu::kFlag), 0);
    EXPECT_TRUE(m_services.readings.empty());
    EXPECT_EQ(GetGameData()->GetMedalRecord().GetHeadWord(), 0);
}

TEST_F(MedalSelectMenuTest, TheSecondAnswerReturnsToTheListAndTheFirstRecordsTheCatOnce)
{
    Start(5);
    PickCat5();
    EXPECT_EQ(m_select->GetPickedCat(), 5);
    // The question starts on the second answer: decide goes back to the list.
    Press(kDecide);
    Settle();
    EXPECT_EQ(PageOf(CMedalSelectMenu::kQuestionPage), nullptr);
    ASSERT_NE(PageOf(CMedalSelectMenu::kListPage), nullptr);
    // The menu stays open after the refusal; only the question page has gone.
    EXPECT_EQ(UiFlagGet(CMedalSelectMenu::kFlag), 1);
    EXPECT_TRUE(m_services.readings.empty());
    // Again, and the first answer.
    Press(kDecide);
    // Down was not pressed this time. That cat 5 is recorded below shows that the list came back
    // with the cursor still on it.
    Settle(2);
    ASSERT_NE(PageOf(CMedalSelectMenu::kQuestionPage), nullptr);
    Press(kUp);
    Press(kDecide);
    Settle();
    EXPECT_EQ(GetGameData()->GetMedalRecord().GetHeadWord(), 5);
    // Exactly one reading, although the question was shown twice.
    EXPECT_EQ(m_services.readings, std::vector<int32_t>{5});
    EXPECT_EQ(UiFlagGet(CMedalSelectMenu::kFlag), 0);
    // The medal record's entries are left as they were.
    EXPECT_EQ(GetGameData()->GetMedalRecord().GetId(0), -1);
}

TEST_F(MedalSelectMenuTest, CancelOnTheListRecordsNothing)
{
    Start(5);
    Press(0);
    // Medals are held here, so it is the cancel alone that leaves the record untouched.
    Press(kCancel);
    Settle();
    EXPECT_EQ(UiFlagGet(CMedalSelectMenu::kFlag), 0);
    EXPECT_TRUE(m_services.readings.empty());
    EXPECT_EQ(GetGameData()->GetMedalRecord().GetHeadWord(), 0);
}

// The list's sort kind, chosen on its sort menu, is kept in the player's
// profile as the list closes, though nothing was picked.
TEST_F(MedalSelectMenuTest, TheListsSortKindIsKeptInTheProfile)
{
    Start(5);
    Press(0);
    // Triangle opens the sort menu over the list; one step down and decide choose kind 1.
    Press(kTriangle);
    Press(0);
    Press(kDown);
    Press(kDecide);
    Settle(2);
    // The profile is read after this cancel, since the kind is stored as the list closes.
    Press(kCancel);
    Settle();
    EXPECT_EQ(UiFlagGet(CMedalSelectMenu::kFlag), 0);
    EXPECT_EQ(GameDataPlayer()->GetMemberSortKind(), 1);
}

}  // namespace
