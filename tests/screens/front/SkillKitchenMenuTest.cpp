/*
 * Drives the skill kitchen screen by button presses: a cat is picked from the member list, then a
 * dish, then the question is confirmed or cancelled, and the tests check what was spent and
 * earned. The fixture builds cat, recipe and message tables in memory, boots the game data and
 * opens the menu through its UI flag. A test calls Start first, because that fills the recipes,
 * resets the cats and sets m_kitchen; job points and held items are adjusted afterwards. Results
 * are read back from layout controls, UI values and the village data.
 */
#include "screens/front/SkillKitchenMenu.h"

#include "screens/front/MemberListPages.h"
#include "screens/front/SkillKitchenPage.h"
#include "screens/village/ShopTestSupport.h"

#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/ShopOfferRecords.h"
#include "menu/UiSystem.h"
#include "save/PlayerProfile.h"
#include "village/VillageServices.h"

#include <string>

namespace {

using shoptest::ColourOf;
using shoptest::TextOf;

constexpr uint32_t kDown = menupad::kDown, kUp = menupad::kUp;
constexpr uint32_t kDecide = 0x10, kCancel = 0x20, kTriangle = 0x40;

// The cooking rules read their cat from UI value 72, as the game's do.
class KitchenServices : public CVillageServices
{
public:
    int32_t GetSelectedCatId() const override { return UiValueGet(72); }
};

// Cats 5 and 6 live in the village (numbers 2 and 1, so the list shows 6
// first); recipe kinds 5..14 are the skill dishes, byte 5 being job 5 and
// byte 9 job 0. Ingredients are items 300 and 301.
class SkillKitchenTest : public shoptest::ShopTest
{
protected:
    // Cat 5 gets number 2 at offset 50, aptitude 30 for job 5 at offset 84 and aptitude 10 for job
    // 0 at offset 92. Cat 6 gets number 1 and no aptitudes.
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        SetVillageServices(&m_services);
        LoadMessages(5, {{100, "Yes"}, {101, "No"}, {6020, "Cook?"}});
        CParamWriter cats;
        cats.AddRow(5, CParamRowBuilder(160).S16(50, 2).S16(84, 30).S16(92, 10).Bytes());
        cats.AddRow(6, CParamRowBuilder(160).S16(50, 1).Bytes());
        m_params.Attach(2, cats);
        AddItem(300);
        AddItem(301);
        LoadMessages(4, {{300, "Fish"}, {301, "Herb"}});
    }
    // m_services belongs to this fixture, so the global pointer to it has to be cleared before the
    // fixture is destroyed. It stays set until the base has torn down.
    void TearDown() override
    {
        shoptest::ShopTest::TearDown();
        SetVillageServices(nullptr);
    }
    // The counts are of items 300 and 301, and a zero herb count leaves that slot empty. For
    // example {3, 5, 1, 0, 2} is recipe 3 of kind 5, needing one fish, no herb and kitchen level
    // 2.
    struct Recipe
    {
        uint32_t id;
        int32_t kind;
        int32_t count300;
        int32_t count301 = 0;
        int32_t level = 0;
    };
    // Recipes and their texts are handed over before Boot, the cats are changed after it, and the
    // menu opens last with everything in place. Recipe 2 takes text 902, "Dish 2", as its name.
    void Start(std::initializer_list<Recipe> list)
    {
        CParamWriter recipes;
        for (const Recipe& r : list) {
            CParamRowBuilder b(40);
            // All five ingredient slots start empty at -1, so the writes below fill just those the
            // recipe uses.
            for (uint32_t i = 0; i < 5; ++i)
                b.S16(2 * i, -1);
            b.S16(0, 300).U8(10, uint8_t(r.count300));
            if (r.count301 > 0)
                b.S16(2, 301).U8(11, uint8_t(r.count301));
            b.U8(15, uint8_t(r.kind)).S32(16, int32_t(900 + r.id)).S32(20, int32_t(950 + r.id));
            // Byte 30 holds the job points a cooked dish earns, 25 for every recipe here.
            b.S16(28, -1).U8(30, 25).U8(31, uint8_t(r.level));
            recipes.AddRow(r.id, b.Bytes());
            m_texts0.push_back({int32_t(900 + r.id), "Dish " + std::to_string(r.id)});
        }
        m_params.Attach(37, recipes);
        Boot();
        // Both cats become residents with every job at -1, which offers no dishes. A test opens a
        // job by setting its points to 0 or more.
        for (int32_t id : {5, 6}) {
            CCatRecord* cat = Cat(id);
            ASSERT_NE(cat, nullptr);
            cat->SetState(kCatResident);
            for (int32_t job = 0; job < CCatRecord::kJobCount; ++job)
                cat->SetJobPoints(job, -1);
        }
        UiValueSet(72, 0);
        m_kitchen = Open<CSkillKitchenMenu>(CSkillKitchenMenu::kFlag);
    }
    static CCatRecord* Cat(int32_t id) { return GetGameData()->GetCurrentVillage()->GetRoster().FindById(id); }
    // The cast is unchecked, so this relies on page 0 being the member list. It gives null when
    // the menu has no pages.
    CMemberListHostPage* Host() const
    {
        return static_cast<CMemberListHostPage*>(m_kitchen->GetPageCount() > 0 ? m_kitchen->GetPage(0) : nullptr);
    }
    // Searches by page id because the position is not fixed. Null means the dish page is not
    // there, which the tests use to see that the menu has gone back.
    CSkillKitchenPage* Dishes() const
    {
        for (int32_t i = 0; i < m_kitchen->GetPageCount(); ++i)
            if (m_kitchen->GetPage(i) != nullptr && m_kitchen->GetPage(i)->GetPageId() == 1)
                return static_cast<CSkillKitchenPage*>(m_kitchen->GetPage(i));
        return nullptr;
    }
    // From the cat list (cat 6 first, then 5) onto the dishes of cat 5.
    void PickCat5()
    {
        // Press(0) lets the screen advance with no button held. Down moves from cat 6 to cat 5,
        // and the two empty presses after decide give the page time to change.
        Press(0);
        Press(kDown);
        Press(kDecide);
        Press(0);
        Press(0);
        ASSERT_NE(Dishes(), nullptr);
    }
    // The row name is a lookup key, so its spelling must match the layout's. Row 1 becomes
    // "Itme_01".
    static CLayoutControl* RowItem(int32_t row, const char* item)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "Itme_%02d", row);
        return DialogFindItem(Find(kSkillKitchenLayout, {"skill_kitchen_01", "skill_kitchen_02", name}), item);
    }
    // The format must take exactly one integer: "sozai_%02d" with 1 finds "sozai_01".
    static CLayoutControl* Ingredient(const char* format, int32_t i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), format, i);
        return DialogFindItem(Find(kSkillKitchenLayout, {"Kemis_shop_page_2"}), name);
    }

    KitchenServices m_services;
    CSkillKitchenMenu* m_kitchen = nullptr;
};

// Follows one dish to the end: 3 fish less the 2 needed leaves 1, and 0 job points plus 25 gives
// 25. The chosen cat must also reach UI value 72 and the kitchen record.
TEST_F(SkillKitchenTest, CooksTheConfirmedDishForTheChosenCat)
{
    Start({{1, 5, 2}});
    Cat(5)->SetJobPoints(5, 0);
    Give(300, 3);
    // The member list opens on kind 0, whatever was stored before.
    ASSERT_NE(Host(), nullptr);
    EXPECT_EQ(Host()->GetSortKind(), 0);
    PickCat5();
    EXPECT_EQ(m_kitchen->GetChosenCat(), 5);
    ASSERT_EQ(Dishes()->GetDishCount(), 1);
    Press(kDecide);
    EXPECT_EQ(UiValueGet(32), 1);
    Press(0);
    Press(kUp);
    Press(kDecide);
    // Closing may take several frames. The limit of four makes a screen that stays open fail the
    // check below instead of looping forever.
    for (int32_t i = 0; i < 4 && UiFlagGet(CSkillKitchenMenu::kFlag) != 0; ++i)
        Press(0);
    EXPECT_EQ(UiFlagGet(CSkillKitchenMenu::kFlag), 0);
    EXPECT_EQ(Held(300), 1u);
    EXPECT_EQ(Cat(5)->GetJobPoints(5), 25);
    EXPECT_EQ(UiValueGet(72), 5);
    EXPECT_EQ(GetGameData()->GetCurrentVillage()->GetKitchenRecord().GetLastCat(), 5);
}

// Down chooses the second dish, so finding the cursor at index 1 afterwards proves that it was
// kept and not reset to 0.
TEST_F(SkillKitchenTest, CancellingTheQuestionKeepsTheDishAndCooksNothing)
{
    Start({{1, 5, 1}, {2, 5, 1}});
    Cat(5)->SetJobPoints(5, 0);
    Give(300, 5);
    PickCat5();
    Press(kDown);
    Press(kDecide);
    Press(0);
    Press(kCancel);
    Press(0);
    Press(0);
    ASSERT_NE(Dishes(), nullptr);
    EXPECT_EQ(Dishes()->GetCursor().GetIndex(), 1);
    EXPECT_EQ(Held(300), 5u);
    EXPECT_EQ(Cat(5)->GetJobPoints(5), 0);
    // Back on the dishes returns to the cat list on the chosen cat.
    Press(kCancel);
    Press(0);
    Press(0);
    ASSERT_NE(Host(), nullptr);
    ASSERT_NE(Host()->GetListPage(), nullptr);
    EXPECT_EQ(Dishes(), nullptr);
}

// The sort kind the cat list was left with is kept in the player's profile
// when the screen is removed.
TEST_F(SkillKitchenTest, TheCatListsSortKindIsKeptInTheProfileOnClosing)
{
    Start({{1, 5, 2}});
    Press(0);
    // Triangle opens the sort choice. The list starts on kind 0, so one Down and decide select
    // kind 1.
    Press(kTriangle);
    Press(0);
    Press(kDown);
    Press(kDecide);
    Press(0);
    Press(0);
    Press(kCancel);
    for (int32_t i = 0; i < 4 && UiFlagGet(CSkillKitchenMenu::kFlag) != 0; ++i)
        Press(0);
    EXPECT_EQ(UiFlagGet(CSkillKitchenMenu::kFlag), 0);
    // The flag is already zero here but the menu object still exists, so its removal step is run
    // by hand before the profile is read.
    m_kitchen->OnRemove();
    EXPECT_EQ(GameDataPlayer()->GetMemberSortKind(), 1);
}

TEST_F(SkillKitchenTest, EndingFromTheCatListCooksNothing)
{
    Start({{1, 5, 1}});
    // Set after Start, which zeroes the value. 41 is neither cat's id, so finding it unchanged
    // shows that no choice was written.
    UiValueSet(72, 41);
    Press(0);
    Press(kCancel);
    for (int32_t i = 0; i < 4 && UiFlagGet(CSkillKitchenMenu::kFlag) != 0; ++i)
        Press(0);
    EXPECT_EQ(UiFlagGet(CSkillKitchenMenu::kFlag), 0);
    EXPECT_EQ(UiValueGet(72), 41);
    EXPECT_EQ(g_menuManager->FindLayout(kMemberListLayout), nullptr);
}

TEST_F(SkillKitchenTest, DishesByAptitudeWithShortIngredientsGrey)
{
    // Cat 5: jobs 5 (aptitude 30) and 0 (aptitude 10). Recipe 3 needs a
    // higher kitchen, recipe 4 a job the cat lacks; six qualify, five stay.
    Start({{1, 9, 1}, {2, 5, 1, 1}, {3, 5, 1, 0, 2}, {4, 6, 1}, {5, 9, 1}, {6, 5, 1}, {7, 9, 1}, {8, 5, 1}});
    Cat(5)->SetJobPoints(5, 10);
    Cat(5)->SetJobPoints(0, 10);
    Give(300, 1500);
    PickCat5();
    const CSkillKitchenPage& page = *Dishes();
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < page.GetDishCount(); ++i)
        ids.push_back(page.GetDish(i).id);
    // The limit of five applies in id order before the sort: 1, 2, 5, 6 and 7 are taken and 8 is
    // left out. Sorting then puts 2 and 6 (aptitude 30) ahead of 1, 5 and 7 (aptitude 10), with
    // ids ascending among equals. Sorting first would have kept 8 and lost 7.
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 6, 1, 5, 7}));
    // Dish 2 lacks its herb: grey, and its herb line grey; 1,500 fish show 999.
    EXPECT_STREQ(TextOf(Ingredient("Possession_num_%02d", 0)), "999");
    EXPECT_EQ(ColourOf(Ingredient("sozai_%02d", 0)), 1);
    EXPECT_EQ(ColourOf(Ingredient("sozai_%02d", 1)), 2);
    EXPECT_EQ(ColourOf(Ingredient("Necessity_num_%02d", 1)), 2);
    EXPECT_STREQ(TextOf(Ingredient("sozai_%02d", 1)), "Herb");
    // Deciding on a dish that is short of an ingredient plays sound 7 and chooses nothing, so the
    // chosen dish stays -1.
    Press(kDecide);
    EXPECT_EQ(lastSound, 7);
    EXPECT_EQ(Dishes()->GetChosenDish(), -1);
    Press(kDown);
    // Row 0 is dish 2, which lacks its herb; row 1 is dish 6, which needs one fish and can be
    // cooked.
    EXPECT_EQ(ColourOf(RowItem(0, "Item_name")), 2);
    EXPECT_EQ(ColourOf(RowItem(1, "Item_name")), 1);
}

// Start leaves every job at -1 and this test gives no points. The page still opens, with dashes in
// place of names, and refuses decide with sound 7.
TEST_F(SkillKitchenTest, ACatWithoutPointsGetsNoDishes)
{
    Start({{1, 5, 1}});
    PickCat5();
    EXPECT_EQ(Dishes()->GetDishCount(), 0);
    EXPECT_STREQ(TextOf(RowItem(0, "Item_name")), "----");
    EXPECT_STREQ(
        TextOf(DialogFindItem(Find(kSkillKitchenLayout, {"skill_kitchen_01", "skill_kitchen_04"}), "job_txt_1")),
        "----");
    Press(kDecide);
    EXPECT_EQ(lastSound, 7);
}

// The sample's set without the kitchen's layout.
class MissingKitchenLayoutTest : public SkillKitchenTest
{
protected:
    std::string VillageSource() override
    {
        std::string source = shoptest::ReadSource("Village.drb.txt");
        // The trailing space keeps a longer name with the same beginning from matching. If the
        // dialog is absent from the source, replace throws, so the test cannot pass on an
        // unchanged layout.
        const std::string name = "dialog Layout_skill_kitchen ";
        source.replace(source.find(name), name.size(), "dialog renamed_kitchen ");
        return source;
    }
};

TEST_F(MissingKitchenLayoutTest, TheDishPageStillGoesBackAndNothingIsCooked)
{
    Start({{1, 5, 1}});
    Cat(5)->SetJobPoints(5, 0);
    Give(300, 2);
    PickCat5();
    // The dish list is built from the recipes and the cat, so it has its one entry even with no
    // layout to draw it.
    EXPECT_EQ(Dishes()->GetDishCount(), 1);
    Press(kCancel);
    Press(0);
    Press(0);
    EXPECT_EQ(Dishes(), nullptr);
    ASSERT_NE(Host(), nullptr);
    EXPECT_NE(Host()->GetListPage(), nullptr);
    EXPECT_EQ(Held(300), 2u);
}

}  // namespace
