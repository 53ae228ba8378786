/*
 * Checks how cats are chosen to bring a gift, kept ready for it and released once it is given.
 * ChooseGiftCats fills the single or multiplayer list of the gift record and flags the chosen
 * cats, RearmGiftCats sets those flags again from the list, and GiveGift stores the item, raises
 * the counter and takes the cat off the list. Start builds the cats, their gift table and the
 * tuning rules; a test that needs another tuning overrides it in the record after Start.
 */
#include "village/CatGifts.h"

#include "foundation/util/RandomGenerator.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/CatGiftRecord.h"

#include <set>
#include <vector>

namespace {

constexpr int32_t kGiftTableKey = 28;
constexpr uint32_t kGift = 1602;

// Resident cats 1..n (kind 0) whose own gift table is row 7 of
// TableGeneralItem, which always gives item 1602.
class CatGiftsTest : public VillageTestFixture
{
protected:
    void Start(int32_t cats, bool withRules = true)
    {
        m_params.AttachWorkplaces();
        CParamWriter characters;
        for (int32_t id = 1; id <= cats; ++id)
            characters.AddRow(static_cast<uint32_t>(id),
                              CatRow({static_cast<uint32_t>(id), 0, true}).S32(140, 7).Bytes());
        m_params.Attach(kCharacterKey, characters);
        CParamWriter items;
        AddItem(items, kGift, 0, 1, 99);
        m_params.Attach(kItemKey, items);
        CParamWriter table;
        table.AddRow(7, CParamRowBuilder(60).S16(0, kGift).U8(40, 1).Bytes());
        m_params.Attach(kGiftTableKey, table);
        // Without these rows the chance reads -1 after the boot and nobody is chosen, which one
        // test relies on.
        if (withRules) {
            // Rows 31 and 32 hold the counts and 33 and 34 the chances, one of each pair for
            // either mode. A chance of 100 turns no cat down, so the number chosen depends on the
            // count alone.
            CParamWriter rules;
            // Minimum experience 0, count 2, chance 100, day gap 1 (both kinds).
            for (const auto& [row, value] : {std::pair{30, 0}, std::pair{31, 2}, std::pair{32, 2}, std::pair{33, 100},
                                             std::pair{34, 100}, std::pair{35, 1}})
                rules.AddRow(static_cast<uint32_t>(row), CParamRowBuilder(4).S32(0, value).Bytes());
            m_params.Attach(kGameRuleKey, rules);
        }
        Boot();
        // Seeding comes last, so a test's draws do not depend on any made during the boot.
        GetRandomGenerator(kRandomGame).SetSeed(99);
    }

    CCatGiftRecord& Gifts() { return Village().GetCatGiftRecord(); }

    std::vector<int32_t> Chosen(bool multiplayer = false)
    {
        std::vector<int32_t> ids;
        // Negative entries are empty places and are skipped, so a cat taken from the middle leaves
        // no gap in the result.
        for (int32_t i = 0; i < CCatGiftRecord::kListSize; ++i)
            if (Gifts().GetChosen(multiplayer, i) >= 0)
                ids.push_back(Gifts().GetChosen(multiplayer, i));
        return ids;
    }

    // Counts the flags over the whole roster rather than the list, so a cat flagged without being
    // chosen would show.
    int32_t ReadyCount()
    {
        int32_t ready = 0;
        for (uint32_t i = 0; i < Roster().GetUsedCount(); ++i)
            ready += Roster().GetByIndex(static_cast<int32_t>(i))->IsGiftReady() ? 1 : 0;
        return ready;
    }
};

TEST_F(CatGiftsTest, FewerCandidatesThanTheCountAreAllChosenInOrder)
{
    Start(3);
    Gifts().SetTuning(CCatGiftRecord::kSingleCount, 5);
    ChooseGiftCats(Gifts(), false);
    EXPECT_EQ(Chosen(), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(ReadyCount(), 3);
    // The two modes have separate lists, and a choice for one leaves the other as it was.
    EXPECT_TRUE(Chosen(true).empty());
}

TEST_F(CatGiftsTest, ManyCandidatesGiveDistinctCatsUpToTheListsSize)
{
    Start(40);
    ChooseGiftCats(Gifts(), false);
    const std::vector<int32_t> two = Chosen();
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0], two[1]);
    // A count past the list's ten places chooses ten.
    Gifts().SetTuning(CCatGiftRecord::kMultiCount, 25);
    ChooseGiftCats(Gifts(), true);
    const std::vector<int32_t> ten = Chosen(true);
    EXPECT_EQ(ten.size(), 10u);
    EXPECT_EQ(std::set<int32_t>(ten.begin(), ten.end()).size(), 10u);
    EXPECT_EQ(Chosen().size(), 2u);
}

TEST_F(CatGiftsTest, WithoutTheTuningRowsNobodyGetsAGift)
{
    Start(5, false);
    EXPECT_EQ(Gifts().GetTuning(CCatGiftRecord::kSingleChance), -1);
    ChooseGiftCats(Gifts(), false);
    EXPECT_TRUE(Chosen().empty());
    EXPECT_EQ(ReadyCount(), 0);
}

TEST_F(CatGiftsTest, TheDayGapAndTheChanceDecide)
{
    Start(2);
    Gifts().SetTuning(CCatGiftRecord::kDayGap, 3);
    const int32_t today = Village().GetProgress().GetDayCounter();
    // Cat 1 gave its gift one day ago, short of the gap of 3. The -1 of cat 2 does not hold it
    // back.
    Roster().FindById(1)->SetLastGiftDay(today - 1);
    Roster().FindById(2)->SetLastGiftDay(-1);
    ChooseGiftCats(Gifts(), false);
    EXPECT_EQ(Chosen(), std::vector<int32_t>{2});
}

TEST_F(CatGiftsTest, ChanceZeroStillLetsADrawOfZeroThrough)
{
    Start(300);
    Gifts().SetTuning(CCatGiftRecord::kSingleChance, 0);
    Gifts().SetTuning(CCatGiftRecord::kSingleCount, 10);
    int32_t chosen = 0;
    constexpr int32_t kDays = 20;
    for (int32_t day = 0; day < kDays; ++day) {
        // Each call starts the list afresh; otherwise the sum would count earlier cats again.
        ChooseGiftCats(Gifts(), false);
        chosen += static_cast<int32_t>(Chosen().size());
    }
    EXPECT_GT(chosen, 0);
    // A draw of 0 out of 100 values passes even at chance 0, so about one cat in 100 is chosen:
    // some 60 of 6000 draws, with 30 to 90 accepted. That is about three a day, so the count of 10
    // hardly ever cuts it short.
    EXPECT_NEAR(chosen / (300.0 * kDays), 0.01, 0.005);
}

TEST_F(CatGiftsTest, AGiftIsStoredCountedAndEndsTheCatsTurn)
{
    Start(3);
    Gifts().SetTuning(CCatGiftRecord::kSingleCount, 5);
    ChooseGiftCats(Gifts(), false);
    // Ready again after the day's flags were cleared.
    for (int32_t id = 1; id <= 3; ++id)
        Roster().FindById(id)->ClearGiftReady();
    // The flags come back from the stored list without a new draw, so the same three cats are
    // ready.
    RearmGiftCats(Gifts(), false);
    EXPECT_EQ(ReadyCount(), 3);

    // One below the limit: the first gift reaches it, and the two after it must leave the counter
    // there.
    Gifts().SetCounter(CCatGiftRecord::kMaxCounter - 1);
    GiveGift(Gifts(), 2, false);
    EXPECT_TRUE(Gifts().WasLastGiftStored());
    EXPECT_EQ(ItemStorageCount(GetGameData()->GetItemStorage(), CItemId(kGift), 3), 1u);
    EXPECT_EQ(Chosen(), (std::vector<int32_t>{1, 3}));
    EXPECT_FALSE(Roster().FindById(2)->IsGiftReady());
    // Today's date is what the day gap is measured from at the next choice.
    EXPECT_EQ(Roster().FindById(2)->GetLastGiftDay(), Village().GetProgress().GetDayCounter());
    GiveGift(Gifts(), 1, false);
    EXPECT_EQ(Gifts().GetCounter(), CCatGiftRecord::kMaxCounter);
    GiveGift(Gifts(), 3, false);
    EXPECT_EQ(Gifts().GetCounter(), CCatGiftRecord::kMaxCounter);
    // A cat that is not ready gives nothing.
    GiveGift(Gifts(), 2, false);
    EXPECT_EQ(ItemStorageCount(GetGameData()->GetItemStorage(), CItemId(kGift), 3), 3u);
}

}  // namespace
