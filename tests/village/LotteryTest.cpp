/*
 * Checks the weighted lottery, the drop guarantee that hands out an item after enough misses, item
 * discovery and two small helpers for id sets and random ranges. The fixture attaches items and
 * lottery rows, boots, and gives the game's generator the same seed as a twin kept in the fixture.
 * Stepping the twin by hand predicts each draw and shows how many random numbers a lottery used
 * up. The scene kind comes through a hook, since it decides whether the guarantee applies.
 */
#include "village/Lottery.h"

#include "foundation/util/RandomGenerator.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/items/ItemStorage.h"

#include <initializer_list>
#include <utility>

namespace {

constexpr uint32_t kSeed = 0x10770;
constexpr int32_t kCollectKey = 23;
constexpr int32_t kTradeKey = 27;
constexpr int32_t kItemA = 4001;  // threshold 1
constexpr int32_t kItemB = 4002;  // threshold 5

// Kept at namespace scope because the hook is a lambda without captures.
int32_t g_scene = 0;

class LotteryTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        CParamWriter items;
        items.AddRow(kItemA, CParamRowBuilder(140).U8(123, 99).U32(136, 1).Bytes());
        items.AddRow(kItemB, CParamRowBuilder(140).U8(123, 99).U32(136, 5).Bytes());
        // Items 4100 to 4102 have the discovery keys 5, 6 and 7 with chances of 100, 0 and 100
        // percent, so no roll depends on luck.
        items.AddRow(4100, CParamRowBuilder(140).U8(123, 99).S8(62, 5).F32(64, 100.0f).Bytes());
        items.AddRow(4101, CParamRowBuilder(140).U8(123, 99).S8(62, 6).F32(64, 0.0f).Bytes());
        items.AddRow(4102, CParamRowBuilder(140).U8(123, 99).S8(62, 7).F32(64, 100.0f).Bytes());
        m_params.Attach(kItemKey, items);

        // Row id 0..: each a list of {entry, id, weight}.
        CParamWriter collect;
        collect.AddRow(0, Row({{0, 10, 3}, {1, 11, 0}, {2, 12, 5}}));
        collect.AddRow(1, Row({{16, 77, 9}}));
        collect.AddRow(2, Row({}));
        collect.AddRow(3, Row({{0, kItemB, 1}, {1, kItemA, 1}}));
        collect.AddRow(4, Row({{0, kItemA, 1}, {1, kItemB, 1}}));
        collect.AddRow(5, Row({{0, kItemB, 1}}));
        m_params.Attach(kCollectKey, collect);
        CParamWriter trade;
        trade.AddRow(0, Row({{0, kItemA, 1}}));
        m_params.Attach(kTradeKey, trade);

        g_scene = 0;
        SetLotterySceneKindHook([] { return g_scene; });
        Boot();
        // Seeding comes after Boot, so numbers drawn while booting can't put the game's generator
        // out of step with m_twin.
        GetRandomGenerator(kRandomGame).SetSeed(kSeed);
    }

    void TearDown() override
    {
        // The hook outlives the fixture unless it is taken out here.
        SetLotterySceneKindHook(nullptr);
        VillageTestFixture::TearDown();
    }

    struct Entry
    {
        int32_t index;
        int16_t id;
        uint8_t weight;
    };

    // Builds a 64-byte row with 16-bit ids from offset 0 and one-byte weights from offset 40. An
    // index must stay below 20, or its id would run into the weights. Entries not listed are zero.
    static std::vector<uint8_t> Row(std::initializer_list<Entry> entries)
    {
        CParamRowBuilder row(64);
        for (const Entry& e : entries)
            row.S16(2 * e.index, e.id).U8(40 + e.index, e.weight);
        return row.Bytes();
    }

    CDropGuaranteeTable& Guarantees() { return Village().GetDropGuaranteeTable(); }
    // Gives the misses counted for an item, or -1 if the guarantee table has no entry for it, so a
    // result of 0 also shows that the item is listed.
    int32_t Misses(int32_t item)
    {
        for (int32_t i = 0; i < CDropGuaranteeTable::kEntryCount; ++i)
            if (Guarantees().GetEntry(i).itemId == item)
                return Guarantees().GetEntry(i).misses;
        return -1;
    }

    CRandomGenerator m_twin{kSeed};
};

TEST_F(LotteryTest, WeightsPickEntriesInIndexOrder)
{
    const CLotteryTable lottery(0, 0);
    for (int32_t i = 0; i < 100; ++i) {
        // The weights 3, 0 and 5 add up to 8: remainders 0 to 2 pick id 10 and 3 to 7 pick id 12.
        // Id 11 with weight 0 is never picked.
        const uint32_t r = m_twin.Next() % 8;
        ASSERT_EQ(DrawWeightedLottery(lottery, false), r < 3 ? 10 : 12) << i;
    }
}

TEST_F(LotteryTest, ANarrowLotteryIgnoresTheLastFiveEntriesAndWeightZeroStillDraws)
{
    EXPECT_EQ(DrawWeightedLottery(CLotteryTable(0, 1), false), -1);
    EXPECT_EQ(DrawWeightedLottery(CLotteryTable(0, 2), false), -1);
    EXPECT_EQ(DrawWeightedLottery(CLotteryTable(9, 0), false), -1);  // no such table kind
    // Each of the three calls returned -1 yet used up one random number, so the twin takes three
    // steps to catch up.
    m_twin.Next();
    m_twin.Next();
    m_twin.Next();
    EXPECT_EQ(RandomNext(), m_twin.Next());
    // Entry 16 is among the last five of twenty and counts only when the lottery is wide.
    EXPECT_EQ(DrawWeightedLottery(CLotteryTable(0, 1), true), 77);
}

TEST_F(LotteryTest, ADueCandidateIsGivenWithoutADraw)
{
    ASSERT_EQ(Misses(kItemA), 0);
    // Item A has threshold 1, so a single miss makes it due.
    Guarantees().CountMiss(kItemA);
    EXPECT_EQ(DrawWeightedLottery(CLotteryTable(0, 3), true), kItemA);
    EXPECT_EQ(Misses(kItemA), 0);
    EXPECT_EQ(Misses(kItemB), 1);  // B comes before A
    // The generators still agree, so the guaranteed item cost no random number.
    EXPECT_EQ(RandomNext(), m_twin.Next());

    Guarantees().CountMiss(kItemA);
    EXPECT_EQ(DrawWeightedLottery(CLotteryTable(0, 4), true), kItemA);
    EXPECT_EQ(Misses(kItemB), 1);  // A came first: B was not counted
}

TEST_F(LotteryTest, NoGuaranteeInQuestFieldsButTheDrawnItemStartsAgain)
{
    Guarantees().CountMiss(kItemA);
    Guarantees().CountMiss(kItemB);
    // Scene kind 1 turns the guarantee off, but drawing B still resets its misses from 1 to 0,
    // while A, not in this row, keeps its own.
    g_scene = 1;
    EXPECT_EQ(DrawWeightedLottery(CLotteryTable(0, 5), true), kItemB);
    EXPECT_EQ(Misses(kItemB), 0);
    EXPECT_EQ(Misses(kItemA), 1);
    g_scene = 0;
    // Narrow lotteries check only for trades.
    EXPECT_EQ(DrawWeightedLottery(CLotteryTable(0, 5), false), kItemB);
    EXPECT_EQ(Misses(kItemA), 1);
    // Table kind 4 is the trade table. Here even a narrow lottery applies the guarantee: A, with 1
    // miss, is due and goes back to 0.
    EXPECT_EQ(DrawWeightedLottery(CLotteryTable(4, 0), false), kItemA);
    EXPECT_EQ(Misses(kItemA), 0);
}

TEST_F(LotteryTest, DiscoveryFollowsTheChanceAndNeverRepeatsAKnownItem)
{
    EXPECT_EQ(FindItemRowByKey(5), 4100);
    EXPECT_EQ(FindItemRowByKey(-1), -1);
    EXPECT_EQ(FindItemRowByKey(42), -1);
    for (int32_t i = 0; i < 20; ++i) {
        EXPECT_TRUE(RollItemDiscovery(5));
        EXPECT_FALSE(RollItemDiscovery(6));
    }
    EXPECT_TRUE(RollItemDiscovery(7));
    // Holding the item makes it known, and a known item is no longer discovered even at a chance
    // of 100.
    ASSERT_TRUE(ItemStorageAdd(GetGameData()->GetItemStorage(), CItemId(4102), 1, kItemPoolBox, false));
    EXPECT_TRUE(IsItemKnown(7));
    EXPECT_FALSE(RollItemDiscovery(7));
    EXPECT_FALSE(RollItemDiscovery(-3));
    EXPECT_FALSE(IsItemNoted(7));
    EXPECT_TRUE(IsKeyNineUnknown());
}

TEST(SortedIdSetTest, MembershipStopsAtTheFirstNegativeEntry)
{
    const int16_t set[10] = {3, 8, 20, -1, 40, 50, -1, -1, -1, -1};
    EXPECT_EQ(SortedIdSetCount(set), 3);
    EXPECT_TRUE(SortedIdSetContains(set, 8));
    EXPECT_FALSE(SortedIdSetContains(set, 40));
    EXPECT_FALSE(SortedIdSetContains(set, -1));
    // Reading by index ignores the end mark, so place 4 still gives 40 although the membership
    // test doesn't find it; an index past the ten places gives -1.
    EXPECT_EQ(SortedIdSetAt(set, 4), 40);
    EXPECT_EQ(SortedIdSetAt(set, 10), -1);
}

TEST(RandomRangeTest, TheFullRangeGivesTheRawDraw)
{
    CRandomGenerator a(5);
    CRandomGenerator b(5);
    // The full range has 2^32 values, a width that 32 bits can't hold, so it can't go through the
    // remainder that 10 to 12 (width 3) uses. Both generators share a seed and must be drawn from
    // in step.
    EXPECT_EQ(RandomRangeInt(a, 0, 0xFFFFFFFFu), b.Next());
    EXPECT_EQ(RandomRangeInt(a, 10, 12), 10 + b.Next() % 3);
    EXPECT_EQ(CRandomGenerator::UnitFloatFromDraw(0xFFFFFFFFu), 1.0f);
}

}  // namespace
