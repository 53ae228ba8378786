#include "village/FacilityShop.h"

#include "village/ItemSaleRecord.h"

#include "gamedata/VillageTestFixture.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/FacilityShopRecord.h"
#include "village/VillageServices.h"

#include <string>
#include <vector>

namespace {

class EventServices : public CVillageServices
{
public:
    bool TriggerVillageEvent(int32_t group, int32_t number) override
    {
        events.push_back(group * 100000 + number);
        return true;
    }
    std::vector<int32_t> events;
};

// FacilityShop rows (s32 8 price, u8 12 type, 13 new level, 14 required
// level, s32 16 event, s8 20/21 prerequisite types, u8 22/23 their levels, s8
// 24 days, u8 27 deferred, s16 32 flag): 1 the field to level 1 (event
// 2550/7, flag 30, 2 days); 2 the field to 2 after the mine at 3; 3 the
// village's first stage; 4 the ranch deferred, 3 days; 5 type 14. Exchange
// rows and a medal row over items 1600 and 1700.
class FacilityShopTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        Attach(73, "size 36\n"
                   "row 1\ns32 8 100\nu8 12 0 1 0\ns32 16 255000007\ns8 20 -1 -1\ns8 24 2\ns16 32 30\n"
                   "row 2\ns32 8 100\nu8 12 0 2 1\ns32 16 -1\ns8 20 4 -1\nu8 22 3 0\ns16 32 -1\n"
                   "row 3\ns32 8 100\nu8 12 5 1 0\ns32 16 -1\ns8 20 -1 -1\ns16 32 -1\n"
                   "row 4\ns32 8 100\nu8 12 1 1 0\ns32 16 -1\ns8 20 -1 -1\ns8 24 3\nu8 27 1\ns16 32 -1\n"
                   "row 5\ns32 8 100\nu8 12 14 1 0\ns32 16 -1\ns8 20 -1 -1\ns16 32 -1\n");
        Attach(kItemKey, "size 140\nrow 1600\ns32 44 30\nu8 123 99\nrow 1700\ns32 44 -1\nu8 123 99\n"
                         "row 4600\nu8 123 99\n");
        // Three 1600 and one 1700 make two 1700.
        Attach(75, "size 32\nrow 0\ns32 0 1700 1600 1700 -1 -1 -1\nu8 24 3 1 0 0 0 2\n");
        Attach(88, "size 20\nrow 0\ns16 2 1600 -1 -1 -1 -1\nu8 12 2\n");
        Boot();
        SetVillageServices(&m_services);
        GetGameData()->GetItemStorage().SetMoney(1000);
    }

    void TearDown() override
    {
        SetVillageServices(nullptr);
        VillageTestFixture::TearDown();
    }

    void Attach(int32_t key, const std::string& source)
    {
        CParamWriter writer;
        std::string error;
        ASSERT_TRUE(BuildParamFromSource(source, "t", &writer, &error)) << error;
        m_params.Attach(key, writer);
    }

    CFacilityShopRecord& Record() { return Village().GetFacilityShopRecord(); }
    CItemStorage& Storage() { return GetGameData()->GetItemStorage(); }

    EventServices m_services;
};

TEST_F(FacilityShopTest, APurchaseSetsTheLevelMarksTheRowAndStartsItsEvent)
{
    const CFacilityShopRow first(1);
    ASSERT_TRUE(CanAffordFacilityUpgrade(Record(), first));
    ASSERT_TRUE(BuyFacilityUpgrade(Record(), first));
    EXPECT_EQ(Storage().GetMoney(), 900);
    EXPECT_EQ(FacilityLevelOfType(0), 1);
    EXPECT_TRUE(IsFacilityUpgradeBought(Record(), 1));
    EXPECT_EQ(Record().GetDaysLeft(0), 2);
    EXPECT_EQ(Record().GetTargetLevel(0), 1);
    EXPECT_TRUE(Village().GetProgress().GetFlags().Test(30));
    EXPECT_EQ(m_services.events, std::vector<int32_t>{255000007});
    EXPECT_FALSE(CanBuyFacilityUpgrade(Record(), first));  // bought once

    // Row 2 needs level 1 (held), no days left for type 0 and the mine at 3.
    const CFacilityShopRow second(2);
    EXPECT_FALSE(CanBuyFacilityUpgrade(Record(), second));
    Record().SetDaysLeft(0, 0);
    Village().GetFacility(1)->SetLevel(2);
    EXPECT_FALSE(CanBuyFacilityUpgrade(Record(), second));
    Village().GetFacility(1)->SetLevel(3);
    EXPECT_TRUE(CanBuyFacilityUpgrade(Record(), second));
    Storage().SetMoney(99);
    EXPECT_FALSE(CanAffordFacilityUpgrade(Record(), second));
    EXPECT_FALSE(BuyFacilityUpgrade(Record(), second));
    EXPECT_EQ(FacilityLevelOfType(0), 1);
}

TEST_F(FacilityShopTest, TheFirstStageAsksTheEventFlagAndDeferredLevelsWait)
{
    const CFacilityShopRow stage(3);
    EXPECT_FALSE(CanBuyFacilityUpgrade(Record(), stage));
    Village().GetProfile().SetEventFlag(true);
    ASSERT_TRUE(BuyFacilityUpgrade(Record(), stage));
    EXPECT_EQ(Village().GetProfile().GetRequestedStage(), 1);
    EXPECT_EQ(FacilityLevelOfType(5), 0);  // applied at the day's commit

    // Byte 27: the ranch's level is left; its countdown waits for the level.
    const CFacilityShopRow ranch(4);
    ASSERT_TRUE(BuyFacilityUpgrade(Record(), ranch));
    EXPECT_EQ(Village().GetFacility3().GetLevelByte(), 0);
    Record().TickCountdowns(&FacilityLevelOfType);
    EXPECT_EQ(Record().GetDaysLeft(1), 3);
    Village().GetFacility3().ForceUpgradeA();
    Village().GetFacility3().SetCountdown(0);
    Village().GetFacility3().FinishUpgrade();
    Record().TickCountdowns(&FacilityLevelOfType);
    EXPECT_EQ(Record().GetDaysLeft(1), 2);

    EXPECT_FALSE(CanBuyFacilityUpgrade(Record(), CFacilityShopRow(5)));  // type 14
    EXPECT_FALSE(CanBuyFacilityUpgrade(Record(), CFacilityShopRow(9)));  // no row
    EXPECT_EQ(FacilityLevelOfType(14), -1);
    EXPECT_EQ(FacilityLevelOfType(13), 0);
    SetFacilityLevelOfType(7, 4);
    EXPECT_EQ(Village().GetGrowthRecord().GetLevel(), 4);
    EXPECT_EQ(FacilityLevelOfType(7), 0);  // the committed level
}

// Three units: nine 1600 and three 1700 for six 1700; five 1600 are too few.
TEST_F(FacilityShopTest, AnExchangeNeedsEveryMaterialTimesTheUnits)
{
    const CExplosiveShopRow row = CExplosiveExchange::GetRowAt(0);
    ItemStorageAdd(Storage(), CItemId(1600), 9, kItemPoolBox, false);
    ItemStorageAdd(Storage(), CItemId(1700), 3, kItemPoolBox, false);
    EXPECT_EQ(CExplosiveExchange::GetState(row, 3), 0);
    ASSERT_TRUE(CExplosiveExchange::Exchange(row, 3));
    EXPECT_EQ(ItemStorageCount(Storage(), CItemId(1600), kItemPoolBox), 0u);
    EXPECT_EQ(ItemStorageCount(Storage(), CItemId(1700), kItemPoolBox), 6u);
    ItemStorageAdd(Storage(), CItemId(1600), 5, kItemPoolBox, false);
    EXPECT_EQ(CExplosiveExchange::GetState(row, 3), CExplosiveExchange::kMaterialsMissing);
    EXPECT_FALSE(CExplosiveExchange::Exchange(row, 3));
    EXPECT_EQ(ItemStorageCount(Storage(), CItemId(1600), kItemPoolBox), 5u);

    // The medal shop takes what it finds and always gives the medals.
    EXPECT_TRUE(ExchangeMedalShopRow(0, 2));
    EXPECT_EQ(ItemStorageCount(Storage(), CItemId(1600), kItemPoolBox), 1u);
    EXPECT_TRUE(ExchangeMedalShopRow(0, 1));
    EXPECT_EQ(ItemStorageCount(Storage(), CItemId(4600), kItemPoolBox), 3u);
}

// With no room for the medals the medal shop takes no material.
TEST_F(FacilityShopTest, TheMedalShopTakesNothingWithoutRoomForTheMedals)
{
    ItemStorageAdd(Storage(), CItemId(1600), 4, kItemPoolBox, false);
    ASSERT_TRUE(ItemStorageAdd(Storage(), CItemId(1700), 99 * 599, kItemPoolBox, false));
    EXPECT_TRUE(HasRoomForMedals(0));
    EXPECT_FALSE(HasRoomForMedals(1)) << "the last slot holds 1600";
    EXPECT_FALSE(ExchangeMedalShopRow(0, 1));
    EXPECT_EQ(ItemStorageCount(Storage(), CItemId(1600), kItemPoolBox), 4u);
    EXPECT_EQ(ItemStorageCount(Storage(), CItemId(4600), kItemPoolBox), 0u);
}

// Items sell at their price (s32 at 44); a negative price refuses the sale.
TEST_F(FacilityShopTest, ItemsSellAtTheirPriceUnlessItIsNegative)
{
    ItemStorageAdd(Storage(), CItemId(1600), 3, kItemPoolBox, false);
    ItemStorageAdd(Storage(), CItemId(1700), 3, kItemPoolBox, false);
    EXPECT_FALSE(CItemSaleRecord::Sell(1600, 4, kItemPoolBox));
    ASSERT_TRUE(CItemSaleRecord::Sell(1600, 2, kItemPoolBox));
    EXPECT_EQ(Storage().GetMoney(), 1060);
    EXPECT_TRUE(Village().GetProgress().GetFlags().Test(600));
    EXPECT_FALSE(CItemSaleRecord::CanSell(1700, 1, kItemPoolBox));
    EXPECT_FALSE(CItemSaleRecord::Sell(1700, 1, kItemPoolBox));
    EXPECT_EQ(ItemStorageCount(Storage(), CItemId(1700), kItemPoolBox), 3u);
}

// A sale whose price the money cannot hold whole (it stops at 999,999) is
// refused and keeps the item; one that reaches the limit exactly is paid.
TEST_F(FacilityShopTest, ASaleTheMoneyCannotHoldKeepsTheItem)
{
    ItemStorageAdd(Storage(), CItemId(1600), 3, kItemPoolBox, false);
    const int32_t price = 30;  // item 1600's s32 at 44
    Storage().SetMoney(CItemStorage::kMoneyMax - price * 2 + 1);
    EXPECT_FALSE(CItemSaleRecord::CanBePaid(1600, 2));
    EXPECT_FALSE(CItemSaleRecord::Sell(1600, 2, kItemPoolBox));
    EXPECT_EQ(ItemStorageCount(Storage(), CItemId(1600), kItemPoolBox), 3u);
    EXPECT_EQ(Storage().GetMoney(), CItemStorage::kMoneyMax - price * 2 + 1);
    Storage().SetMoney(CItemStorage::kMoneyMax - price * 2);
    ASSERT_TRUE(CItemSaleRecord::Sell(1600, 2, kItemPoolBox));
    EXPECT_EQ(Storage().GetMoney(), CItemStorage::kMoneyMax);
    EXPECT_EQ(ItemStorageCount(Storage(), CItemId(1600), kItemPoolBox), 1u);
}

}  // namespace
