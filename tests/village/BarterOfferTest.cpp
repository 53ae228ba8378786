#include "village/BarterOffer.h"

#include "gamedata/VillageTestFixture.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/BarterOfferRecord.h"

#include <set>
#include <string>

namespace {

TEST(BarterOfferRecordTest, TheDaysResetKeepsTheOfferTableRow)
{
    CBarterOfferRecord record;
    record.SetWanted(1600, 5);
    record.SetOffered(1601, 8);
    record.SetDone(true);
    record.SetFallback(true);
    record.SetOfferTableRow(10);
    record.ResetForDay();
    EXPECT_EQ(record.GetWantedItem(), 0);
    EXPECT_EQ(record.GetOfferedCount(), 0);
    EXPECT_FALSE(record.IsDone());
    EXPECT_TRUE(record.IsNotFallback());
    EXPECT_EQ(record.GetOfferTableRow(), 10);
}

// The five fixed materials (no barter weight of their own) and items 1700
// (weight 5) and 1701 (none); the general-item row 10 offers 1701.
class BarterOfferTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        std::string items = "size 140\n";
        for (int32_t item = 1600; item <= 1604; ++item)
            items += "row " + std::to_string(item) + "\nu8 123 99\n";
        items += "row 1700\nu8 123 99\nu16 80 5\nrow 1701\nu8 123 99\n";
        Attach(kItemKey, items);
        Attach(28, "size 60\nrow 10\ns16 0 1701\nu8 40 10\n");
        Boot();
        Offer().SetOfferTableRow(10);
    }

    void Attach(int32_t key, const std::string& source)
    {
        CParamWriter writer;
        std::string error;
        ASSERT_TRUE(BuildParamFromSource(source, "t", &writer, &error)) << error;
        m_params.Attach(key, writer);
    }

    CBarterOfferRecord& Offer() { return GetGameData()->GetBarterOffer(); }
    CItemStorage& Storage() { return GetGameData()->GetItemStorage(); }
    uint32_t Held(int32_t item) { return ItemStorageCount(Storage(), CItemId(item), kItemPoolBox); }
};

// Four of every fixed material (one short of the five asked) leaves the
// first way without a candidate: the wanted item is drawn from the barter
// weights, held or not. The offer always names an item of its own.
TEST_F(BarterOfferTest, WithTooFewOfTheFixedMaterialsTheFallbackIsUsed)
{
    for (int32_t item = 1600; item <= 1604; ++item)
        ItemStorageAdd(Storage(), CItemId(item), 4, kItemPoolBox, false);
    std::set<int32_t> offered;
    for (int32_t round = 0; round < 40; ++round) {
        Offer().ResetForDay();
        ASSERT_TRUE(GenerateBarterOffer(Offer()));
        EXPECT_EQ(Offer().GetWantedItem(), 1700);
        EXPECT_EQ(Offer().GetWantedCount(), 5);
        EXPECT_TRUE(Offer().IsFallback());
        EXPECT_EQ(Offer().GetOfferedCount(), 8);
        offered.insert(Offer().GetOfferedItem());
    }
    // Every material can be offered, and row 10's item when the chance draw
    // fails.
    EXPECT_GE(offered.size(), 3u);
    for (const int32_t item : offered)
        EXPECT_TRUE((item >= 1600 && item <= 1604) || item == 1701) << item;

    // An offer already made is kept.
    Offer().SetWanted(1602, 5);
    EXPECT_TRUE(GenerateBarterOffer(Offer()));
    EXPECT_EQ(Offer().GetWantedItem(), 1602);
}

TEST_F(BarterOfferTest, FiveOfAFixedMaterialMakeItTheWantedOne)
{
    ItemStorageAdd(Storage(), CItemId(1603), 5, kItemPoolBox, false);
    int32_t fixed = 0;
    for (int32_t round = 0; round < 30; ++round) {
        Offer().ResetForDay();
        ASSERT_TRUE(GenerateBarterOffer(Offer()));
        if (Offer().GetWantedItem() != 1603)
            continue;
        ++fixed;
        EXPECT_TRUE(Offer().IsNotFallback());
        EXPECT_NE(Offer().GetOfferedItem(), 1603);
    }
    EXPECT_GT(fixed, 0);
}

TEST_F(BarterOfferTest, WithoutAnyWeightedItemThereIsNoOffer)
{
    m_params.Destroy();
    m_params.Create();
    Attach(kItemKey, "size 140\nrow 1700\nu8 123 99\n");
    Offer().ResetForDay();
    EXPECT_FALSE(GenerateBarterOffer(Offer()));
    EXPECT_EQ(Offer().GetWantedItem(), 0);
    EXPECT_EQ(DrawBarterItem(false), -1);
}

// The room for the offered items is tested before the wanted ones are
// taken: without it nothing changes.
TEST_F(BarterOfferTest, ATradeWithoutRoomTakesNothing)
{
    Offer().SetWanted(1600, 5);
    Offer().SetOffered(1700, 8);
    ItemStorageAdd(Storage(), CItemId(1600), 4, kItemPoolBox, false);
    EXPECT_FALSE(CanTradeBarterOffer(Offer()));
    EXPECT_FALSE(TradeBarterOffer(Offer()));
    ItemStorageAdd(Storage(), CItemId(1600), 1, kItemPoolBox, false);
    EXPECT_TRUE(CanTradeBarterOffer(Offer()));

    for (uint32_t i = 1; i < CItemStorage::GetCapacity(kItemPoolBox); ++i)
        Storage().GetStackAt(i, kItemPoolBox).Set(CItemId(1701), 99);
    EXPECT_FALSE(TradeBarterOffer(Offer()));
    EXPECT_EQ(Held(1600), 5u);
    EXPECT_FALSE(Offer().IsDone());

    Storage().ClearPools(kItemPoolBox);
    ItemStorageAdd(Storage(), CItemId(1600), 5, kItemPoolBox, false);
    ASSERT_TRUE(TradeBarterOffer(Offer()));
    EXPECT_EQ(Held(1600), 0u);
    EXPECT_EQ(Held(1700), 8u);
    EXPECT_TRUE(Offer().IsDone());

    Offer().SetOffered(0, 0);
    EXPECT_FALSE(TradeBarterOffer(Offer()));
}

}  // namespace
