/*
 * Checks the daily shop offers and the kitchen: drawing and buying offers, the rules for accepting
 * their saved forms, and cooking recipes for their effects. Each part has its own fixture, which
 * attaches small item and shop or recipe tables before booting. A bought offer goes into a village
 * set and takes its price from the storage's money, while cooking takes ingredients from the box,
 * acts on the selected cat and sends a notice through the village services.
 */
#include "village/ShopOffers.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/items/ItemStorage.h"
#include "resource/CharacterRow.h"
#include "village/VillageServices.h"

#include <set>
#include <vector>

namespace {

// ItemShop rows 0..3 offering decorations 7500..7503 (price 100 each; row 3
// weightless), so a bought offer joins the decoration set; row 4 offers the
// ordinary item 7600 (weightless), which no set keeps. Decorations 8000 ..
// 8299 can fill the decoration set.
class ShopOffersTest : public VillageTestFixture
{
protected:
    static constexpr int32_t kOrdinaryOffer = 4;
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        CParamWriter items;
        for (uint32_t id = 7500; id < 7504; ++id)
            AddItem(items, id, 0, 27, 9);
        AddItem(items, 7600, 0, 1, 20);
        for (uint32_t id = 8000; id < 8300; ++id)
            AddItem(items, id, 0, 30, 1);
        m_params.Attach(kItemKey, items);
        CParamWriter shop;
        for (uint32_t row = 0; row < 4; ++row)
            shop.AddRow(row, CParamRowBuilder(12)
                                 .S32(0, int32_t(7500 + row))
                                 .S32(4, 100)
                                 .U8(8, row == 3 ? 0 : uint8_t(row + 1))
                                 .Bytes());
        shop.AddRow(kOrdinaryOffer, CParamRowBuilder(12).S32(0, 7600).S32(4, 50).U8(8, 0).Bytes());
        m_params.Attach(CItemShopRow::kTableKey, shop);
        Boot();
    }
    CShopOfferList& Offers() { return Village().GetShopOffers(); }
    // The row ids of the five daily offers in place order, with -1 for an empty place.
    std::vector<int32_t> OfferIds()
    {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < CShopOfferList::kOfferCount; ++i)
            ids.push_back(Offers().GetOffer(i).GetId());
        return ids;
    }
};

TEST_F(ShopOffersTest, TheDrawPlacesEachWeightedRowOnceAndLeavesTheRestEmpty)
{
    for (int32_t round = 0; round < 20; ++round) {
        DrawDailyOffers();
        const std::vector<int32_t> ids = OfferIds();
        // The draw order is random, so the first three places are compared as a set. Three
        // distinct ids also show that no row was placed twice.
        EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.begin() + 3), (std::set<int32_t>{0, 1, 2}));
        EXPECT_EQ(ids[3], -1);
        EXPECT_EQ(ids[4], -1);
    }
}

TEST_F(ShopOffersTest, BuyingSpendsThePriceAndABoughtOfferIsNoLongerDrawn)
{
    CItemStorage& storage = GetGameData()->GetItemStorage();
    // Exactly the price of one offer, so the first purchase succeeds at the limit and leaves 0 for
    // the second.
    storage.SetMoney(100);
    const CItemShopRow offer(0);
    EXPECT_EQ(OfferState(offer), 0);
    EXPECT_TRUE(BuyOffer(offer));
    EXPECT_EQ(storage.GetMoney(), 0);
    // -99 marks an offer already bought. -100 stands both for one that can't be paid and, below,
    // for a row the table doesn't have.
    EXPECT_EQ(OfferState(offer), -99);
    EXPECT_EQ(OfferState(CItemShopRow(1)), -100);  // unaffordable, still drawn
    EXPECT_FALSE(BuyOffer(CItemShopRow(1)));
    EXPECT_EQ(OfferState(CItemShopRow(9)), -100);

    storage.SetMoney(1000);
    EXPECT_TRUE(BuyOffer(CItemShopRow(1)));
    EXPECT_TRUE(BuyOffer(CItemShopRow(2)));
    DrawDailyOffers();
    // All weighted rows are bought by now and the other two have weight 0, so nothing is left to
    // place.
    EXPECT_EQ(OfferIds(), std::vector<int32_t>(5, -1));
}

// An offer that no set would keep is refused before the money moves,
// whatever the money: an item of no set's group, or a decoration new to a
// full decoration set (which still takes one it holds).
TEST_F(ShopOffersTest, AnOfferNoSetKeepsIsRefusedBeforeTheMoneyMoves)
{
    CItemStorage& storage = GetGameData()->GetItemStorage();
    storage.SetMoney(1000);
    EXPECT_EQ(OfferState(CItemShopRow(kOrdinaryOffer)), kOfferNoRoom);
    EXPECT_FALSE(BuyOffer(CItemShopRow(kOrdinaryOffer)));
    EXPECT_EQ(storage.GetMoney(), 1000);
    // The bought check takes the item id, whereas the state and the purchase go by the shop row.
    EXPECT_FALSE(IsOfferBought(7600));

    CDecorationItemSet& set = Village().GetDecorationSet();
    // Adds 299 decorations, one short of the 300 the set holds, to test both sides of the limit.
    for (int32_t id = 8000; id < 8299; ++id)
        ASSERT_TRUE(set.Add(id));
    EXPECT_EQ(OfferState(CItemShopRow(0)), kOfferBuyable) << "the 300th place is free";
    ASSERT_TRUE(set.Add(8299));
    EXPECT_EQ(OfferState(CItemShopRow(0)), kOfferNoRoom);
    EXPECT_FALSE(BuyOffer(CItemShopRow(0)));
    EXPECT_EQ(storage.GetMoney(), 1000);
    EXPECT_FALSE(IsOfferBought(7500));
    EXPECT_TRUE(set.CanTake(8000)) << "held already";
    EXPECT_FALSE(set.CanTake(7600)) << "not a decoration";
}

TEST_F(ShopOffersTest, TheOfferAndKitchenFormsAreChecked)
{
    // Bytes of 0xFF read as -1 in every place, the form of a list with no offers.
    std::vector<uint8_t> offers(CShopOfferList::kSaveSize, 0xFF);
    const CShopOfferList::SaveSource source(offers.data(), offers.size());
    EXPECT_TRUE(CShopOfferList::IsValidSaved(source));
    Offers().ReadSave(source);
    EXPECT_EQ(OfferIds(), std::vector<int32_t>(5, -1));
    // Offset 8 is the third 4-byte id. Row 2 exists in the shop table; 44, tried next, does not.
    // The source only looks at the vector's bytes, so the change shows through without building it
    // again.
    StoreLe32(offers.data() + 8, 2);
    EXPECT_TRUE(CShopOfferList::IsValidSaved(source));
    StoreLe32(offers.data() + 8, 44);
    EXPECT_FALSE(CShopOfferList::IsValidSaved(source));

    std::vector<uint8_t> kitchen(CKitchenRecord::kSaveSize, 0);
    const CKitchenRecord::SaveSource form(kitchen.data(), kitchen.size());
    // With 2 in the first byte, the second is accepted at 2 and refused at 3 and at 0xFF.
    kitchen[0] = 2;
    kitchen[1] = 2;
    EXPECT_TRUE(CKitchenRecord::IsValidSaved(form));
    kitchen[1] = 3;
    EXPECT_FALSE(CKitchenRecord::IsValidSaved(form));
    kitchen[1] = 0xFF;
    EXPECT_FALSE(CKitchenRecord::IsValidSaved(form));

    // The day's commit starts the kitchen's grades: 2, 0, 1 become 2, 2, 2.
    kitchen = {2, 0, 1};
    // The assignment shrank the vector to three bytes, so it is brought back to full size. The
    // form still points at this buffer, so the vector must not outgrow its first capacity.
    kitchen.resize(CKitchenRecord::kSaveSize);
    CKitchenRecord& record = Village().GetKitchenRecord();
    record.ReadSave(form);
    GetGameData()->CommitPendingLevels();
    EXPECT_EQ(record.GetGrade(), 2);
    EXPECT_EQ(record.GetSecondGrade(), 2);
    EXPECT_EQ(record.GetHighestGrade(), 2);
}

}  // namespace

namespace {

// The cooking notices the kitchen queued, and the screens' selected cat.
class CookingServices : public CVillageServices
{
public:
    int32_t GetSelectedCatId() const override { return selected; }
    // Keeps recipe, cat and the level-up flag as 0 or 1 and drops the unnamed second number, so
    // the tests make no statement about it.
    void SubmitCookingNotice(int32_t recipe, int32_t, int32_t catId, bool levelUp) override
    {
        notices.push_back({recipe, catId, levelUp ? 1 : 0});
    }
    // -1 means that no cat is selected.
    int32_t selected = -1;
    std::vector<std::vector<int32_t>> notices;
};

// Cats 100 (resident, fatigue set by the test) and 101 (not resident);
// recipes: 1 rest (kind 0, amount 30, two of item 1600), 2 the condition
// (kind 3), 3 job points (kind 9: workplace 0, amount 200), 4 tied to cat
// 101.
class CookingTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        CParamWriter cats;
        cats.AddRow(100, CatRow({.id = 100, .resident = true}).Bytes());
        cats.AddRow(101, CatRow({.id = 101}).Bytes());
        m_params.Attach(kCharacterKey, cats);
        CParamWriter items;
        AddItem(items, 1600, 0, 1, 99);
        m_params.Attach(kItemKey, items);
        CParamWriter recipes;
        // Builds a recipe with one ingredient, two of item 1600; the second ingredient place is -1
        // and thus unused. A cat of -1 ties the recipe to nobody. The amount is a single byte, so
        // 200 fits but nothing above 255 does.
        auto recipe = [](uint8_t kind, uint8_t amount, int16_t cat) {
            return CParamRowBuilder(40).S16(0, 1600).S16(2, -1).U8(10, 2).U8(15, kind).S16(28, cat).U8(30, amount);
        };
        recipes.AddRow(1, recipe(0, 30, -1).Bytes());
        recipes.AddRow(2, recipe(3, 0, -1).Bytes());
        recipes.AddRow(3, recipe(9, 200, -1).Bytes());
        recipes.AddRow(4, recipe(0, 1, 101).Bytes());
        m_params.Attach(CCookingRecipeRow::kTableKey, recipes);
        Boot();
        SetVillageServices(&m_services);
        // Twenty of the ingredient are enough for ten cookings, so only the end of the test runs
        // short.
        ItemStorageAdd(GetGameData()->GetItemStorage(), CItemId(1600), 20, kItemPoolBox, false);
    }
    // The services object belongs to the fixture, so the pointer to it is cleared before the
    // village is torn down.
    void TearDown() override
    {
        SetVillageServices(nullptr);
        VillageTestFixture::TearDown();
    }
    CookingServices m_services;
};

TEST_F(CookingTest, RecipesAreTestedCookedAndRewardedByTheirKind)
{
    EXPECT_EQ(CKitchenRecord::RecipeCount(), 4);
    EXPECT_EQ(CKitchenRecord::RecipeState(CCookingRecipeRow(4)), -100);  // its cat is not a resident
    EXPECT_EQ(CKitchenRecord::RecipeState(CCookingRecipeRow(9)), -100);

    CCatRecord& cat = *Roster().FindById(100);
    cat.SetFatigue(20);
    EXPECT_EQ(CKitchenRecord::CookRecipe(CCookingRecipeRow(1), 7), 1);
    // The recipe takes off 30 but the fatigue was only 20; it stops at 0.
    EXPECT_EQ(cat.GetFatigue(), 0);
    EXPECT_EQ(ItemStorageCount(GetGameData()->GetItemStorage(), CItemId(1600), kItemPoolBox), 18u);

    Village().GetProfile().SetDailyCondition(4);
    CKitchenRecord::CookRecipe(CCookingRecipeRow(2), 0);
    EXPECT_EQ(Village().GetProfile().GetDailyCondition(), 4);

    // Cooking with no cat selected still uses the ingredients and sends a notice, with -1 as the
    // cat.
    CKitchenRecord::CookRecipe(CCookingRecipeRow(3), 0);  // no cat selected
    m_services.selected = 100;
    CKitchenRecord::CookRecipe(CCookingRecipeRow(3), 0);
    // The points start from the cat's base stat and 200 was added just once, so the cooking
    // without a selected cat gave nothing.
    EXPECT_EQ(cat.GetJobPoints(0), 200 + CCharacterRow(100u).GetStat(0));
    EXPECT_EQ(m_services.notices.size(), 4u);
    EXPECT_EQ(m_services.notices[0], (std::vector<int32_t>{1, -1, 0}));
    EXPECT_EQ(m_services.notices[2], (std::vector<int32_t>{3, -1, 0}));
    EXPECT_EQ(m_services.notices[3][1], 100);

    // Four cookings took 8 of the 20: one left.
    ASSERT_TRUE(ItemStorageRemove(GetGameData()->GetItemStorage(), CItemId(1600), 11, kItemPoolBox));
    EXPECT_EQ(CKitchenRecord::RecipeState(CCookingRecipeRow(1)), -99);
    EXPECT_EQ(CKitchenRecord::CookRecipe(CCookingRecipeRow(1), 0), 0);
}

}  // namespace
