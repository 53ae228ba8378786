#include "village/ShopOffers.h"

#include "foundation/util/LittleEndian.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/items/ItemStorage.h"

#include <set>
#include <vector>

namespace {

// ItemShop rows 0..3 offering decorations 7500..7503 (price 100 each; row 3
// weightless), so a bought offer joins the decoration set.
class ShopOffersTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        CParamWriter items;
        for (uint32_t id = 7500; id < 7504; ++id)
            AddItem(items, id, 0, 27, 9);
        m_params.Attach(kItemKey, items);
        CParamWriter shop;
        for (uint32_t row = 0; row < 4; ++row)
            shop.AddRow(row, CParamRowBuilder(12)
                                 .S32(0, int32_t(7500 + row))
                                 .S32(4, 100)
                                 .U8(8, row == 3 ? 0 : uint8_t(row + 1))
                                 .Bytes());
        m_params.Attach(CItemShopRow::kTableKey, shop);
        Boot();
    }
    CShopOfferList& Offers() { return Village().GetShopOffers(); }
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
        EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.begin() + 3), (std::set<int32_t>{0, 1, 2}));
        EXPECT_EQ(ids[3], -1);
        EXPECT_EQ(ids[4], -1);
    }
}

TEST_F(ShopOffersTest, BuyingSpendsThePriceAndABoughtOfferIsNoLongerDrawn)
{
    CItemStorage& storage = GetGameData()->GetItemStorage();
    storage.SetMoney(100);
    const CItemShopRow offer(0);
    EXPECT_EQ(OfferState(offer), 0);
    EXPECT_TRUE(BuyOffer(offer));
    EXPECT_EQ(storage.GetMoney(), 0);
    EXPECT_EQ(OfferState(offer), -99);
    EXPECT_EQ(OfferState(CItemShopRow(1)), -100);  // unaffordable, still drawn
    EXPECT_FALSE(BuyOffer(CItemShopRow(1)));
    EXPECT_EQ(OfferState(CItemShopRow(9)), -100);

    storage.SetMoney(1000);
    EXPECT_TRUE(BuyOffer(CItemShopRow(1)));
    EXPECT_TRUE(BuyOffer(CItemShopRow(2)));
    DrawDailyOffers();
    EXPECT_EQ(OfferIds(), std::vector<int32_t>(5, -1));
}

TEST_F(ShopOffersTest, TheOfferAndKitchenFormsAreChecked)
{
    std::vector<uint8_t> offers(CShopOfferList::kSaveSize, 0xFF);
    const CShopOfferList::SaveSource source(offers.data(), offers.size());
    EXPECT_TRUE(CShopOfferList::IsValidSaved(source));
    Offers().ReadSave(source);
    EXPECT_EQ(OfferIds(), std::vector<int32_t>(5, -1));
    StoreLe32(offers.data() + 8, 2);
    EXPECT_TRUE(CShopOfferList::IsValidSaved(source));
    StoreLe32(offers.data() + 8, 44);
    EXPECT_FALSE(CShopOfferList::IsValidSaved(source));

    std::vector<uint8_t> kitchen(CKitchenRecord::kSaveSize, 0);
    const CKitchenRecord::SaveSource form(kitchen.data(), kitchen.size());
    kitchen[0] = 2;
    kitchen[1] = 2;
    EXPECT_TRUE(CKitchenRecord::IsValidSaved(form));
    kitchen[1] = 3;
    EXPECT_FALSE(CKitchenRecord::IsValidSaved(form));
    kitchen[1] = 0xFF;
    EXPECT_FALSE(CKitchenRecord::IsValidSaved(form));

    // The day's commit starts the kitchen's grades: 2, 0, 1 become 2, 2, 2.
    kitchen = {2, 0, 1};
    kitchen.resize(CKitchenRecord::kSaveSize);
    CKitchenRecord& record = Village().GetKitchenRecord();
    record.ReadSave(form);
    GetGameData()->CommitPendingLevels();
    EXPECT_EQ(record.GetGrade(), 2);
    EXPECT_EQ(record.GetSecondGrade(), 2);
    EXPECT_EQ(record.GetHighestGrade(), 2);
}

}  // namespace
