/*
 * Prepares a village, opens the situation screen over it and reads the texts, visibility and
 * positions of its two pages back from the layout. The order matters: parameter tables are
 * attached before Boot, the village is changed after it, and the screen is opened last. The
 * facility helpers build a small economy whose numbers can be followed by hand. Page one shows the
 * village's overall figures, page two the facilities' expected production.
 */
#include "screens/village/VillageSituationMenu.h"

#include "ShopTestSupport.h"

#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "gamedata/records/CultureShockRecord.h"
#include "menu/UiSystem.h"

#include <string>

namespace {

using shoptest::TextOf;

constexpr uint32_t kCancel = 0x20, kL = 0x100, kR = 0x200;

class VillageSituationMenuTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        for (const auto& [id, text] : std::initializer_list<std::pair<int32_t, const char*>>{{5057, " Village"},
                                                                                             {7731, "Rank 0"},
                                                                                             {7732, "Rank 1"},
                                                                                             {7556, "Locked"},
                                                                                             {7546, "--"},
                                                                                             {7716, "Farm"},
                                                                                             {7736, "Mine"},
                                                                                             {7737, "Mill"}})
            m_texts0.push_back({id, text});
        // The village rank's first threshold (GameRule row 0): rank 0 below it.
        CParamWriter rules;
        // Text 7731 belongs to rank 0 and 7732 to rank 1, so the rank text tells which number the
        // screen used.
        rules.AddRow(0, CParamRowBuilder(8).S32(0, 1000).Bytes());
        m_params.Attach(80, rules);
    }
    CVillageSituationMenu* OpenScreen()
    {
        auto* menu = Open<CVillageSituationMenu>(CVillageSituationMenu::kFlag);
        // The screen must already be past its loading and on page one when Open returns, since the
        // tests read the layout straight away.
        EXPECT_EQ(menu->GetStep(), CVillageSituationMenu::kStepPage1);
        return menu;
    }
    static CVillageData* Village() { return GetGameData()->GetCurrentVillage(); }
    static CLayoutDialog* P1() { return Find(CVillageSituationMenu::kLayout, {"village_situation_P1"}); }
    static CLayoutDialog* P2() { return Find(CVillageSituationMenu::kLayout, {"village_situation_P2"}); }
    // Goes down from page two through the column and the plate to the item. Plates count from 1,
    // as in their layout names.
    static CLayoutControl* Plate(const char* column, int32_t plate, const char* item)
    {
        const std::string name = "village_situation_plate" + std::to_string(plate);
        return DialogFindItem(DialogFindSubDialog(DialogFindSubDialog(P2(), column), name.c_str()), item);
    }
    // Residents 3001, 3002 and chief 3003 of workplace 1, whose cats work
    // the field (type 0) and whose chief works type 5; each makes 8 units a
    // day. Every facility type has a row (worker limit 2 at level 1).
    void AttachWorkers()
    {
        CParamWriter cats;
        for (uint32_t id : {3001u, 3002u, 3003u})
            cats.AddRow(id, CParamRowBuilder(164).U8(19, 1).S8(66, 1).Bytes());
        m_params.Attach(2, cats);
        CParamWriter farms;
        for (uint32_t type = 0; type < 10; ++type)
            farms.AddRow(type, CParamRowBuilder(96).U8(0, 1).U8(1, 2).U8(65, uint8_t(type % 5)).Bytes());
        m_params.Attach(66, farms);
        CParamWriter jobs;
        for (uint32_t job = 0; job < 15; ++job) {
            CParamRowBuilder row(128);
            // The same 8 for all ten ranks of every job, so a cat's output does not depend on
            // which job or rank it has.
            for (uint32_t rank = 0; rank < 10; ++rank)
                row.U16(78 + 2 * rank, 8);
            jobs.AddRow(job, row.Bytes());
        }
        m_params.Attach(82, jobs);
    }
    // The workers set to work on the day after they joined.
    static void StartWork()
    {
        // The day has to move on first, since the residents do not work on the day they join.
        Village()->GetProgress().AdvanceDay();
        // k gives both the id and the place in the work order: 3001 is 0, 3002 is 1 and the chief,
        // 3003, is 2.
        for (int32_t k = 0; k < 3; ++k) {
            CCatRecord* cat = Village()->GetRoster().FindById(3001 + k);
            ASSERT_NE(cat, nullptr);
            cat->SetWorkplace(1);
            cat->SetWorkplaceOrder(k);
            cat->SetFatigue(0);
        }
        // The loop has already asserted that 3003 is in the roster, so this lookup is not checked
        // again.
        Village()->GetRoster().FindById(3003)->SetChief(true);
    }
    // Built at level 1 with loose production units, open today.
    static void Build(int32_t type, int32_t units)
    {
        CFacilityKind* facility = Village()->GetFacility(type);
        ASSERT_NE(facility, nullptr);
        facility->SetBonus(false);
        facility->SetLevel(1);
        facility->CommitLevel();
        facility->SetLooseUnits(units);
        facility->SetOpenToday(true);
    }
};

TEST_F(VillageSituationMenuTest, PageOneCapsTheBigFiguresAndHidesTheMedalsWithoutFlag974)
{
    Boot();
    // One above the highest figure shown, so 1000000 must come out as 999999; the same goes for
    // the points.
    GetGameData()->GetItemStorage().SetMoney(1000000);
    GetGameData()->GetCultureShockRecord().SetPoints(1000000);
    OpenScreen();
    ASSERT_NE(P1(), nullptr);
    EXPECT_STREQ(TextOf(DialogFindItem(P1(), "txt_4")), "999999");
    EXPECT_STREQ(TextOf(DialogFindItem(P1(), "txt_5")), "999999");
    const std::string name = TextOf(DialogFindItem(P1(), "txt_1"));
    // Only the ending is checked, because the village's own name comes before it.
    EXPECT_NE(name.find(" Village"), std::string::npos);
    EXPECT_STREQ(TextOf(DialogFindItem(P1(), "txt_2")), "Rank 0");
    // An empty village's targets fall below zero (50, 7 and 35 are taken off
    // before the story is cleared) and show as 0, not as their wrapped fields.
    for (const char* target : {"3num_1", "1num_01", "2num_01"})
        EXPECT_STREQ(TextOf(DialogFindItem(P1(), target)), "0") << target;
    // Flag 974 is not set here; the page-turning test sets it and finds the medals visible.
    EXPECT_FALSE(DialogFindItem(P1(), "village_situation_P1G")->IsVisible());
    EXPECT_FALSE(DialogFindItem(Find(CVillageSituationMenu::kLayout, {}), "village_situation_P2")->IsVisible());
}

// The rank text names the village's daily condition (condition 1 here),
// whatever rank the residents' experience gives the village (0 here).
TEST_F(VillageSituationMenuTest, TheRankTextIsTheDailyConditions)
{
    Boot();
    Village()->GetProfile().SetDailyCondition(1);
    OpenScreen();
    // Condition 1 picks text 7732. Had the screen used the village's rank, which is 0, it would
    // say "Rank 0".
    EXPECT_STREQ(TextOf(DialogFindItem(P1(), "txt_2")), "Rank 1");
}

// The counts are the day's expected production: type 5's chief is paid 8
// of the field's 20 units first, the field's two cats get the 12 left.
TEST_F(VillageSituationMenuTest, PlatesShowTheExpectedProductionOrTheLockedTexts)
{
    AttachWorkers();
    Boot();
    StartWork();
    // Without this the right column, which holds the plates of types 5 and 8, would be hidden.
    Village()->GetProgress().SetStoryCleared();
    Build(0, 20);
    Build(5, 0);
    Build(8, 0);
    OpenScreen();
    EXPECT_STREQ(TextOf(Plate("village_situation_P2_L1", 1, "title_txt_1")), "Farm");
    // The two cats could make 2 x 8 = 16, but the chief's 8 leave 20 - 8 = 12 units, so the supply
    // is the limit and not the workers.
    EXPECT_STREQ(TextOf(Plate("village_situation_P2_L1", 1, "Productionnum_1")), "12");
    EXPECT_STREQ(TextOf(Plate("village_situation_P2_L1", 2, "title_txt_1")), "Locked");
    // A facility that was not built shows dashes, not 0.
    EXPECT_STREQ(TextOf(Plate("village_situation_P2_L1", 2, "Productionnum_1")), "--");
    EXPECT_STREQ(TextOf(Plate("village_situation_P2_R", 1, "Productionnum_1")), "8");
    EXPECT_STREQ(TextOf(Plate("village_situation_P2_R", 3, "title_txt_1")), "Mill");
    // Type 8 is built but nobody works there, so it shows its name and a true 0.
    EXPECT_STREQ(TextOf(Plate("village_situation_P2_R", 3, "Productionnum_1")), "0");
    EXPECT_TRUE(DialogFindItem(P2(), "village_situation_P2_R")->IsVisible());
}

TEST_F(VillageSituationMenuTest, BeforeTheStoryEndsTheRightColumnHidesAndTheLeftMoves)
{
    Boot();
    float before[4];
    OpenScreen();
    CLayoutControl* left = DialogFindItem(P2(), "village_situation_P2_L1");
    // L2 serves only as a mark: the left column is moved so that its left edge matches this
    // item's.
    CLayoutControl* edge = DialogFindItem(P2(), "village_situation_P2_L2");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(edge, nullptr);
    EXPECT_FALSE(DialogFindItem(P2(), "village_situation_P2_R")->IsVisible());
    float rect[4], mark[4];
    left->GetRect(rect);
    edge->GetRect(mark);
    EXPECT_EQ(rect[0], mark[0]);
    // The source's width (210) is kept.
    before[0] = rect[0];
    // A rect holds left, top, right and bottom, so the difference is the width; the move must
    // shift the right edge along with the left.
    EXPECT_EQ(rect[2] - before[0], 210);
}

TEST_F(VillageSituationMenuTest, LAndRTurnThePagesAndCancelCloses)
{
    Boot();
    // Set after Boot, because it lives in the village's progress, and before the screen opens, so
    // the medals show from the start.
    Village()->GetProgress().GetFlags().Set(974, true);
    CVillageSituationMenu* menu = OpenScreen();
    EXPECT_TRUE(DialogFindItem(P1(), "village_situation_P1G")->IsVisible());
    CLayoutDialog* layout = Find(CVillageSituationMenu::kLayout, {});
    // With two pages, both directions lead to the other page. Each button is pressed twice, there
    // and back, so the second button also starts from page one.
    for (const uint32_t button : {kR, kL}) {
        Press(button);
        EXPECT_EQ(menu->GetStep(), CVillageSituationMenu::kStepPage2);
        EXPECT_TRUE(DialogFindItem(layout, "village_situation_P2")->IsVisible());
        EXPECT_FALSE(DialogFindItem(layout, "village_situation_P1")->IsVisible());
        EXPECT_EQ(lastSound, 6);
        Press(button);
        EXPECT_EQ(menu->GetStep(), CVillageSituationMenu::kStepPage1);
        EXPECT_TRUE(DialogFindItem(layout, "village_situation_P1")->IsVisible());
    }
    Press(kCancel);
    EXPECT_EQ(lastSound, 4);
    // The press only starts the close; the flag and the layout are gone after one more update.
    menu->Update(kDt);
    EXPECT_EQ(UiFlagGet(CVillageSituationMenu::kFlag), 0);
    EXPECT_EQ(g_menuManager->FindLayout(CVillageSituationMenu::kLayout), nullptr);
}

}  // namespace
