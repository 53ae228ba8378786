/*
 * Covers two menus that share one list-and-confirm flow, the kitchen and the cat shop. A common
 * fixture supplies two cats, one resident and one outside, and two ingredient items; each derived
 * fixture adds its own table of recipes or offers and then boots. The tests check which rows are
 * listed, which of them can be chosen, and what a confirmed choice spends. Both menus are also
 * tested with the items removed while the question is open, where the answer must have no effect.
 */
#include "screens/village/KitchenMenu.h"
#include "screens/village/MewlinShopMenu.h"

#include "ShopTestSupport.h"

#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "menu/UiSystem.h"

namespace {

using shoptest::ColourOf;
using shoptest::TextOf;

constexpr uint32_t kDown = menupad::kDown, kUp = menupad::kUp;
constexpr uint32_t kDecide = 0x10, kCancel = 0x20;

// Cats 5 (resident) and 6 (outside) in Character.param; ingredient items
// 300 and 301.
class KitchenAndCatShopTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        LoadMessages(5, {{100, "Yes"}, {101, "No"}, {6019, "Hire?"}, {6020, "Cook?"}});
        CParamWriter cats;
        for (uint32_t id : {5u, 6u})
            cats.AddRow(id, CParamRowBuilder(160).S16(50, -1).Bytes());
        // The cat table has to be attached before the boot, after which BootWithCats looks both
        // cats up in the roster.
        m_params.Attach(2, cats);
        AddItem(300);
        AddItem(301);
    }
    // The states are set after booting, because the roster belongs to the current village of the
    // booted game data. They decide what the menus list, so this has to run before a menu is
    // opened.
    void BootWithCats()
    {
        Boot();
        CCatRoster& roster = GetGameData()->GetCurrentVillage()->GetRoster();
        ASSERT_NE(roster.FindById(5), nullptr);
        roster.FindById(5)->SetState(kCatResident);
        roster.FindById(6)->SetState(kCatOutside);
    }
    // Rows count from 0, so row 0 is "Itme_00". The spelling is the node name in the layout and
    // has to stay as it is for the lookup to work.
    static CLayoutControl* RowItem(int32_t row, const char* item)
    {
        char name[16];
        std::snprintf(name, sizeof(name), "Itme_%02d", row);
        return DialogFindItem(Find(kProductionLayout, {"Item_L3", name}), item);
    }
};

// Recipes: 1 (cook 5, 2 of item 300), 2 (cook 6, not resident), 3 (no cook,
// 1 of item 301), 4 (category 5: never listed). Names 900 + id.
class KitchenTest : public KitchenAndCatShopTest
{
protected:
    // Writes the four standard recipes, optionally followed by filler rows, then boots. Tests must
    // call this before giving items, since the storage they fill comes with the booted data.
    void AttachRecipes(int32_t extraRows = 0)
    {
        CParamWriter recipes;
        // A recipe row has 32 bytes: five ingredient ids from 0, counts from 10, the category at
        // 15, name and explanation text ids at 16 and 20, and the cook at 28. Just the first
        // ingredient slot is used; the others stay -1. For id 1 the texts are 901 and 951.
        const auto recipe = [](uint32_t id, int32_t cook, int32_t item, int32_t count, int32_t kind) {
            CParamRowBuilder b(32);
            for (uint32_t i = 0; i < 5; ++i)
                b.S16(2 * i, -1);
            b.S16(0, int16_t(item)).U8(10, uint8_t(count)).U8(15, uint8_t(kind));
            b.S32(16, 900 + int32_t(id)).S32(20, 950 + int32_t(id)).S16(28, int16_t(cook)).U8(30, 1);
            return b.Bytes();
        };
        recipes.AddRow(1, recipe(1, 5, 300, 2, 0));
        recipes.AddRow(2, recipe(2, 6, 300, 1, 0));
        recipes.AddRow(3, recipe(3, -1, 301, 1, 0));
        recipes.AddRow(4, recipe(4, -1, 301, 1, 5));
        // Filler rows get ids from 100 up, so they cannot replace recipes 1 to 4. They have no
        // cook and would therefore not be dropped for a missing one.
        for (int32_t i = 0; i < extraRows; ++i)
            recipes.AddRow(uint32_t(100 + i), recipe(1, -1, 301, 1, 0));
        m_params.Attach(37, recipes);
        for (int32_t id = 1; id <= 4; ++id)
            m_texts0.push_back({900 + id, "Dish " + std::to_string(id)});
        m_texts0.push_back({951, "A hearty stew"});
        BootWithCats();
    }
    CKitchenMenu* OpenKitchen() { return Open<CKitchenMenu>(CKitchenMenu::kFlag); }
};

TEST_F(KitchenTest, LeavesOutANonResidentCookAndGreysAShortRecipe)
{
    AttachRecipes();
    // One of item 300 is half of what recipe 1 needs, so it is listed but short. It would be
    // enough for recipe 2, which shows that the cook alone keeps that one out.
    Give(300, 1);
    Give(301, 1);
    CKitchenMenu* kitchen = OpenKitchen();
    ASSERT_EQ(kitchen->GetStep(), CProductionListMenu::kStepList);
    ASSERT_EQ(kitchen->GetEntryCount(), 2);
    EXPECT_EQ(kitchen->GetEntry(0)->rowId, 1);
    EXPECT_EQ(kitchen->GetEntry(1)->rowId, 3);
    EXPECT_STREQ(TextOf(RowItem(0, "Item_name")), "Dish 1");
    EXPECT_TRUE(RowItem(0, "paper_red")->IsVisible());
    // The cursor moves off row 0 before the colour of its name is read.
    Press(kDown);
    EXPECT_EQ(ColourOf(RowItem(0, "Item_name")), 2);
    // Back on the short recipe, so that the page shows its explanation and the decide below is
    // tried on it.
    Press(kUp);
    EXPECT_STREQ(TextOf(DialogFindItem(Find(kProductionLayout, {"Kemis_shop_page_1"}), "Item_Explanation")),
                 "A hearty stew");
    Press(kDecide);
    EXPECT_EQ(lastSound, 7);
    EXPECT_EQ(kitchen->GetStep(), CProductionListMenu::kStepList);
}

TEST_F(KitchenTest, CookingSpendsTheIngredientsAndCloses)
{
    AttachRecipes();
    Give(300, 3);
    CKitchenMenu* kitchen = OpenKitchen();
    Press(kDecide);
    ASSERT_EQ(kitchen->GetStep(), CProductionListMenu::kStepConfirm);
    EXPECT_EQ(UiValueGet(32), 1);
    Press(kUp);
    Press(kDecide);
    // A frame without a button lets the menu close after the answer.
    Press(0);
    // 3 held less the 2 that recipe 1 uses.
    EXPECT_EQ(Held(300), 1u);
    EXPECT_EQ(UiFlagGet(CKitchenMenu::kFlag), 0);
}

TEST_F(KitchenTest, IngredientsGoneBeforeTheAnswerCookNothing)
{
    AttachRecipes();
    // Exactly enough to get as far as the question; removing one below makes recipe 1 short again
    // before the answer.
    Give(300, 2);
    CKitchenMenu* kitchen = OpenKitchen();
    Press(kDecide);
    ASSERT_EQ(kitchen->GetStep(), CProductionListMenu::kStepConfirm);
    ASSERT_TRUE(ItemStorageRemove(Storage(), CItemId(300), 1, kItemPoolBox));
    Press(kUp);
    Press(kDecide);
    Press(0);
    EXPECT_EQ(Held(300), 1u);
}

TEST_F(KitchenTest, ALongRecipeTableListsNothingAndDecideRefuses)
{
    // 4 + 28 = 32 rows. The list comes out empty even though recipe 1 has a resident cook and
    // would appear in a shorter table. Decide then has no entry to act on and is refused, while
    // cancel still closes the menu.
    AttachRecipes(28);
    CKitchenMenu* kitchen = OpenKitchen();
    EXPECT_EQ(kitchen->GetEntryCount(), 0);
    Press(kDecide);
    EXPECT_EQ(lastSound, 7);
    Press(kCancel);
    Press(0);
    EXPECT_EQ(UiFlagGet(CKitchenMenu::kFlag), 0);
}

// Offers: 1 hires cat 6 for two of item 300 (needs resident 5), 2 would
// hire cat 5 (already resident: not offered), 3 hires cat 7 for item 301
// (not held).
class CatShopTest : public KitchenAndCatShopTest
{
protected:
    void SetUp() override
    {
        KitchenAndCatShopTest::SetUp();
        CParamWriter offers;
        // An offer row has 48 bytes: the cat at 0, five item ids from 2, counts from 12, and the
        // cat that must already live in the village at 26, or -1 for none. Unused item slots hold
        // 0 here, where the recipe rows use -1.
        const auto offer = [](int32_t cat, int32_t item, int32_t count, int32_t needed) {
            CParamRowBuilder b(48);
            b.S16(0, int16_t(cat));
            for (uint32_t i = 0; i < 5; ++i)
                b.S16(2 + 2 * i, 0);
            b.S16(2, int16_t(item)).U8(12, uint8_t(count)).S16(24, -1).S16(26, int16_t(needed)).S32(28, 700);
            return b.Bytes();
        };
        offers.AddRow(1, offer(6, 300, 2, 5));
        offers.AddRow(2, offer(5, 300, 1, -1));
        offers.AddRow(3, offer(7, 301, 1, -1));
        m_params.Attach(56, offers);
        // Booting comes last, once the cat and offer tables are attached.
        BootWithCats();
    }
    CMewlinShopMenu* OpenShop() { return Open<CMewlinShopMenu>(CMewlinShopMenu::kFlag); }
};

TEST_F(CatShopTest, ListsOpenOffersAndAHireRebuildsTheListBeforeClosing)
{
    Give(300, 3);
    CMewlinShopMenu* shop = OpenShop();
    ASSERT_EQ(shop->GetStep(), CProductionListMenu::kStepList);
    ASSERT_EQ(shop->GetEntryCount(), 2);
    EXPECT_EQ(shop->GetEntry(0)->catId, 6);
    // Cat 7 has no row in the cat table set up here, yet its offer is still listed, with available
    // at 0.
    EXPECT_EQ(shop->GetEntry(1)->catId, 7);
    EXPECT_EQ(shop->GetEntry(1)->available, 0);
    EXPECT_EQ(UiValueGet(57), 2);
    // Offer 3 is tried first to show that an unavailable entry is refused; Up then returns to
    // offer 1.
    Press(kDown);
    Press(kDecide);
    EXPECT_EQ(lastSound, 7);
    Press(kUp);
    Press(kDecide);
    ASSERT_EQ(shop->GetStep(), CProductionListMenu::kStepConfirm);
    EXPECT_EQ(UiValueGet(32), 1);
    Press(kUp);
    Press(kDecide);
    // Cat 6 is on its way: no longer offered.
    EXPECT_EQ(shop->GetEntryCount(), 1);
    // Checked before the closing frame below, so the list must have been rebuilt within the update
    // that took the answer.
    EXPECT_EQ(shop->GetEntry(0)->catId, 7);
    EXPECT_EQ(Held(300), 1u);
    Press(0);
    EXPECT_EQ(UiFlagGet(CMewlinShopMenu::kFlag), 0);
}

TEST_F(CatShopTest, AnOfferGoneBeforeTheAnswerHiresNothing)
{
    Give(300, 3);
    CMewlinShopMenu* shop = OpenShop();
    Press(kDecide);
    ASSERT_EQ(shop->GetStep(), CProductionListMenu::kStepConfirm);
    // Leaves 1 of item 300 where offer 1 asks for 2, so the hire has to be checked again when the
    // answer comes.
    ASSERT_TRUE(ItemStorageRemove(Storage(), CItemId(300), 2, kItemPoolBox));
    Press(kUp);
    Press(kDecide);
    Press(0);
    EXPECT_EQ(UiFlagGet(CMewlinShopMenu::kFlag), 0);
    // A hired cat would be counted among the arrivals, so 0 shows that none was sent for.
    EXPECT_EQ(GetGameData()->GetCurrentVillage()->GetRoster().GetArrivalCount(), 0u);
}

}  // namespace
