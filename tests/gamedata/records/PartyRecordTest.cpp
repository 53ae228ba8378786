/*
 * Exercises the party's member table, item lists and quest state from preparation to the end of a
 * quest. PartyBagTest attaches its tables before Boot, and its tests then work on the game's own
 * bag and stock. Consumables go from the storage box to the carried list, are used up there and go
 * back with ReturnItems, while finds gather in a collected list with limits of its own.
 * FinishQuest closes the run and passes the outcome to quest progress, race courses and cats,
 * depending on the cleared flag, the multiplayer argument and the player index.
 */
#include "gamedata/records/PartyRecord.h"

#include "gamedata/VillageTestFixture.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/progress/QuestProgress.h"
#include "gamedata/progress/QuestProgressEntry.h"
#include "save/PlayerProfile.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t kQuestKey = 31;
constexpr int32_t kItem99 = 100;  // maximum 99, kind 7 at 116
constexpr int32_t kOther99 = 101;
// SetUp attaches no item row for this id, so neither a maximum nor a kind can be looked up for it.
constexpr int32_t kNoRow = 7777;
constexpr int32_t kQuest = 501;
constexpr int32_t kNextQuest = 502;
constexpr int32_t kCourse = 3;
constexpr int8_t kTiring = 30;
constexpr int32_t kCatA = 3001;
constexpr int32_t kCatB = 3002;

TEST(PartyStockTest, EntriesOutsideTheTableAreRefusedAndClearingEmptiesEverything)
{
    CPartyRecord record;
    CPartyStock& stock = record.GetStock();
    const PartyEntry cat{2130, 0x4000 | 120, 4, 2};
    EXPECT_TRUE(stock.SetPartyEntry(23, cat));
    for (int32_t index : {24, -1}) {
        EXPECT_FALSE(stock.SetPartyEntry(index, PartyEntry{7, 1, 1, 1})) << index;
        EXPECT_EQ(stock.PartyEntryAt(index), nullptr) << index;
    }
    EXPECT_EQ(*stock.PartyEntryAt(23), cat);
    // An empty place reads {-1, 0, 0, 255}, not zeros throughout. Place 22 also shows that writing
    // its neighbour 23 did not spill over.
    EXPECT_EQ(*stock.PartyEntryAt(22), (PartyEntry{-1, 0, 0, 255}));
    stock.SetQuestId(101);
    stock.SetQuestValues(55, -9);

    record.Clear();
    EXPECT_EQ(stock.GetQuestId(), -1);
    EXPECT_EQ(stock.GetQuestValueA(), 0);
    EXPECT_EQ(stock.GetQuestValueB(), 0);
    for (int32_t index = 0; index < CPartyStock::kEntryCount; ++index)
        EXPECT_EQ(*stock.PartyEntryAt(index), (PartyEntry{-1, 0, 0, 255})) << index;
}

class PartyBagTest : public VillageTestFixture
{
protected:
    // The base SetUp has to run first and Boot last, so that the game starts with these tables
    // already attached. The items share a maximum of 99 at offset 123, but only kItem99 has kind
    // 7; the others have kind 0, which lets counts by kind be told apart.
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        CParamWriter items;
        for (int32_t id : {kItem99, kOther99, 4800, 4801, 4802, 3300})
            items.AddRow(uint32_t(id), CParamRowBuilder(140).U16(116, id == kItem99 ? 7 : 0).U8(123, 99).Bytes());
        m_params.Attach(kItemKey, items);
        CParamWriter quests;
        // 501 and 502: one group of kind 0, in order; 501 opens course 3 and
        // tires the party by 30.
        quests.AddRow(kQuest,
                      CParamRowBuilder(48).U8(37, 1).U8(38, 1).S8(39, 0).S8(40, kCourse).S8(42, kTiring).Bytes());
        quests.AddRow(kNextQuest, CParamRowBuilder(48).U8(37, 1).U8(38, 2).S8(39, 0).Bytes());
        m_params.Attach(kQuestKey, quests);
        AttachCats({{.id = kCatA, .resident = true}, {.id = kCatB, .resident = true}});
        m_params.AttachWorkplaces();
        Boot();
    }

    CPartyRecord& Party() { return GetGameData()->GetPartyRecord(); }
    CPartyBag& Bag() { return Party().GetBag(); }
    CQuestProgress& Quests() { return Village().GetProgress().GetQuestProgress(); }

    // Lists stack sizes in list order, so a test sees how an amount was split. Stacks that have
    // dropped to 0 but kept their place show up too.
    static std::vector<uint32_t> Counts(const CPartyBag& bag, bool carried)
    {
        std::vector<uint32_t> counts;
        const int32_t n = carried ? bag.GetCarriedCount() : bag.GetCollectedCount();
        for (int32_t i = 0; i < n; ++i)
            counts.push_back((carried ? bag.CarriedAt(i) : bag.CollectedAt(i))->GetCount());
        return counts;
    }

    // Party places 0 and 7 hold the two cats; the quest taken.
    void SendOut()
    {
        // Places 1 to 6 stay empty, so a walk over the party has to pass over gaps. With a tiring
        // of 30, fatigue 80 runs into the upper limit and fatigue 10 does not, which gives one cat
        // for each case.
        CPartyStock& stock = Party().GetStock();
        stock.SetQuestId(kQuest);
        stock.SetPartyEntry(0, PartyEntry{kCatA, 0, 1, 255});
        stock.SetPartyEntry(7, PartyEntry{kCatB, 0, 1, 255});
        Roster().FindById(kCatA)->SetFatigue(80);
        Roster().FindById(kCatB)->SetFatigue(10);
    }
};

TEST_F(PartyBagTest, AddsSplitByTheMaximumAndRefuseWhatTheListCannotHold)
{
    CPartyBag& bag = Bag();
    // An amount above the maximum is cut into full stacks and a rest: 150 = 99 + 51.
    EXPECT_TRUE(bag.AddCarried(CItemId(kItem99), 150));
    EXPECT_EQ(Counts(bag, true), (std::vector<uint32_t>{99, 51}));
    EXPECT_TRUE(bag.AddCarried(CItemId(kItem99), 48));  // tops the 51 up
    EXPECT_EQ(Counts(bag, true), (std::vector<uint32_t>{99, 99}));
    // The carried list refuses an item without a row, unlike the collected list, which takes it up
    // to 255.
    EXPECT_FALSE(bag.AddCarried(CItemId(kNoRow), 1));
    EXPECT_EQ(bag.GetCarriedCount(), 2);

    // 598 more stacks: the list is one short of full.
    for (int32_t i = 0; i < 597; ++i)
        ASSERT_TRUE(bag.AddCarried(CItemId(kOther99), 99));
    // The two kItem99 stacks and 597 full kOther99 stacks make 599, one under the limit of 600.
    ASSERT_EQ(bag.GetCarriedCount(), 599);
    // Two new stacks do not fit in the one place left: nothing is added
    // rather than the second one vanishing.
    EXPECT_FALSE(bag.AddCarried(CItemId(4800), 150));
    EXPECT_EQ(bag.GetCarriedCount(), 599);
    EXPECT_EQ(bag.CountCarried(CItemId(4800)), 0u);
    EXPECT_TRUE(bag.AddCarried(CItemId(4800), 10));
    EXPECT_EQ(bag.GetCarriedCount(), 600);
    // Full: refused even where the 4800 stack could take more.
    EXPECT_FALSE(bag.AddCarried(CItemId(4800), 1));
    EXPECT_EQ(bag.CountCarried(CItemId(4800)), 10u);

    CPartyStock& stock = Party().GetStock();
    // 59,400 items fill 600 places exactly in one call, so the prepared list has the same limit as
    // the carried one.
    ASSERT_TRUE(stock.AddPrepared(CItemId(kOther99), 99u * 600));
    EXPECT_EQ(stock.GetItemCount(), 600);
    EXPECT_FALSE(stock.AddPrepared(CItemId(kItem99), 1));
}

TEST_F(PartyBagTest, CollectedItemsTopUpThenTakeOneWholeStack)
{
    CPartyBag& bag = Bag();
    // One kItem99 and 47 full stacks of kOther99 occupy the 48 places. As 99 is the maximum, the
    // repeated adds cannot merge and each takes a new place.
    for (int32_t i = 0; i < CPartyBag::kCollectedRoom; ++i)
        ASSERT_TRUE(bag.AddCollected(CItemId(i == 0 ? kItem99 : kOther99 + 0), i == 0 ? 1 : 99)) << i;
    ASSERT_EQ(bag.GetCollectedCount(), 48);
    // A full collected list refuses a new item but still tops up a stack it holds, whereas a full
    // carried list refuses both.
    EXPECT_FALSE(bag.AddCollected(CItemId(3300), 1));
    EXPECT_TRUE(bag.AddCollected(CItemId(kItem99), 1));  // its stack takes it
    EXPECT_EQ(bag.CountItem(CItemId(kItem99)), 2u);
    EXPECT_EQ(bag.CountItemKind(7), 2u);
    EXPECT_EQ(bag.CountItemKind(0), 47u * 99);

    // One byte of count: 300 of a new item keeps 255 and says it lost some.
    bag.Reset();
    // False does not mean untouched here: 45 of the 300 are lost but the rest stays in the list,
    // while a refused AddCarried adds nothing.
    EXPECT_FALSE(bag.AddCollected(CItemId(kNoRow), 300));
    EXPECT_EQ(Counts(bag, false), (std::vector<uint32_t>{255}));
    // An item without a row counts by number, not by kind.
    EXPECT_EQ(bag.CountItem(CItemId(kNoRow)), 255u);
    EXPECT_EQ(bag.CountItemKind(0), 0u);
}

TEST_F(PartyBagTest, RemovingTakesInListOrderOnlyWhatIsThere)
{
    CPartyBag& bag = Bag();
    EXPECT_FALSE(bag.RemoveCarried(CItemId(4800), 0));  // empty list
    ASSERT_TRUE(bag.AddCarried(CItemId(4801), 150));
    EXPECT_FALSE(bag.RemoveCarried(CItemId(4800), 0));  // not carried
    // The whole amount must be there before any is taken, so 151 out of 150 fails and changes
    // nothing. The next call takes 99 from the first stack and 1 from the second, 51 - 1 = 50, and
    // the emptied stack keeps its place with count 0.
    EXPECT_FALSE(bag.RemoveCarried(CItemId(4801), 151));
    EXPECT_TRUE(bag.RemoveCarried(CItemId(4801), 100));
    EXPECT_EQ(Counts(bag, true), (std::vector<uint32_t>{0, 50}));
    // Consumable n is item 4800 + n, so 1 is the 4801 still carried. UseConsumable must pass over
    // the empty first stack to take one from the 50.
    EXPECT_TRUE(bag.HasConsumable(1));
    EXPECT_FALSE(bag.HasConsumable(0));
    EXPECT_FALSE(bag.HasConsumable(3));
    bag.UseConsumable(1);
    EXPECT_EQ(bag.CountCarried(CItemId(4801)), 49u);
}

TEST_F(PartyBagTest, BitTablesAreTheFourPreparedOnesWithinTheirBounds)
{
    CPartyBag& bag = Bag();
    bag.SetBit(0, 5, true);  // no tables yet
    EXPECT_FALSE(bag.TestBit(0, 5));
    bag.PrepareForQuest();
    for (int32_t table = 0; table < 9; ++table)
        EXPECT_EQ(bag.HasBitTable(table), table < 4) << table;
    // Bits run from 0 to 9999 within a table. Writes to bit 10000 or table 9 are dropped, and
    // reads there or at table -1 give false.
    bag.SetBit(3, 9999, true);
    bag.SetBit(0, 10000, true);
    bag.SetBit(9, 0, true);
    EXPECT_TRUE(bag.TestBit(3, 9999));
    EXPECT_FALSE(bag.TestBit(3, 9998));
    EXPECT_FALSE(bag.TestBit(0, 10000));
    EXPECT_FALSE(bag.TestBit(9, 0));
    EXPECT_FALSE(bag.TestBit(-1, 0));
    bag.SetBit(3, 9999, false);
    EXPECT_FALSE(bag.TestBit(3, 9999));
    // Reset gives up the tables, so bits can be stored again only after another PrepareForQuest.
    // It also leaves the gauge full.
    bag.Reset();
    EXPECT_FALSE(bag.HasBitTable(0));
    EXPECT_EQ(bag.GetGauge(), CPartyBag::kFullGauge);
}

TEST_F(PartyBagTest, ConsumablesLeaveTheStorageWithThePartyAndComeBack)
{
    CItemStorage& storage = GetGameData()->GetItemStorage();
    ASSERT_TRUE(ItemStorageAdd(storage, CItemId(4800), 3, kItemPoolBox, false));
    ASSERT_TRUE(ItemStorageAdd(storage, CItemId(4802), 120, kItemPoolBox, false));
    // Empties the box of the consumables: 3 of 4800, none of 4801, and 120 of 4802, which the
    // maximum splits into 99 and 21.
    Party().MoveConsumables(storage);
    for (int32_t item : {4800, 4801, 4802})
        EXPECT_EQ(ItemStorageCount(storage, CItemId(item), kItemPoolBox), 0u) << item;
    EXPECT_EQ(Counts(Bag(), true), (std::vector<uint32_t>{3, 99, 21}));
    Bag().UseConsumable(0);
    // One 4800 was used, so 2 return; the two 4802 stacks add up to 120 again.
    Bag().ReturnItems();
    EXPECT_EQ(ItemStorageCount(storage, CItemId(4800), kItemPoolBox), 2u);
    EXPECT_EQ(ItemStorageCount(storage, CItemId(4802), kItemPoolBox), 120u);
}

// One way a quest can end, with what it must change. done covers the quest, its successor and the
// race course; catsCounted covers fatigue, quest counts and talk topics. They vary separately: a
// failed solo quest counts for the cats without being done, and a hosted session is done without
// counting for them.
struct FinishCase
{
    // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
    // letters, digits or underscores.
    const char* name;
    bool cleared;
    bool multiplayer;
    int32_t playerIndex;
    bool done;
    bool catsCounted;
};

class PartyBagFinishTest : public PartyBagTest, public testing::WithParamInterface<FinishCase>
{};

TEST_P(PartyBagFinishTest, FinishingMarksTheQuestAndTiresTheParty)
{
    const FinishCase& c = GetParam();
    SendOut();
    CPartyBag& bag = Bag();
    // Creates the bit tables, so the later HasBitTable check shows FinishQuest dropping them and
    // not just that there were none.
    bag.PrepareForQuest();
    bag.SetPoints(1234567);
    bag.SetCleared(c.cleared);
    bag.SetReturnHandled(true);
    ASSERT_TRUE(bag.AddCollected(CItemId(3300), 1));
    GetGameData()->SetPlayerIndex(c.playerIndex);
    // These values must be read before FinishQuest, because the cases that leave them alone
    // compare with the old ones. The player profile may be null, and its check is then left out.
    const int32_t today = Village().GetDayCounter();
    const int32_t topicBefore = Roster().FindById(kCatB)->GetTalkTopicValue();
    const int32_t questsBefore = GameDataPlayer() != nullptr ? GameDataPlayer()->GetQuestCount() : 0;

    bag.FinishQuest(c.multiplayer);
    EXPECT_FALSE(bag.HasBitTable(0));
    EXPECT_EQ(bag.GetPoints(), CPartyBag::kMaxPoints);
    EXPECT_FALSE(bag.IsReturnHandled());
    // The tag is expected whatever the outcome, even for a failure or a guest, unlike the done
    // mark, the next quest and the course.
    EXPECT_TRUE(Quests().IsQuestTagged(kQuest));
    EXPECT_EQ(Quests().FindQuest(kQuest)->IsDone(), c.done);
    EXPECT_EQ(Quests().FindQuest(kNextQuest)->IsOpen(), c.done);
    EXPECT_EQ(Village().GetRaceCourseRecord().IsCourseOpen(kCourse) != 0, c.done);
    const CCatRecord& a = *Roster().FindById(kCatA);
    const CCatRecord& b = *Roster().FindById(kCatB);
    // 80 + 30 = 110 stops at 99, while 10 + 30 = 40 is below the limit.
    EXPECT_EQ(a.GetFatigue(), c.catsCounted ? 99 : 80);
    EXPECT_EQ(b.GetFatigue(), c.catsCounted ? 40 : 10);
    EXPECT_EQ(a.GetQuestsJoined(), c.catsCounted ? 1 : 0);
    EXPECT_EQ(b.GetTalkTopicValue(), c.catsCounted ? today : topicBefore);
    if (GameDataPlayer() != nullptr) {
        EXPECT_EQ(GameDataPlayer()->GetQuestCount(), questsBefore + (c.catsCounted ? 1 : 0));
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, PartyBagFinishTest,
                         testing::Values(FinishCase{"cleared", true, false, 0, true, true},
                                         FinishCase{"failed", false, false, 0, false, true},
                                         FinishCase{"hostOfASession", true, true, 0, true, false},
                                         FinishCase{"guestOfASession", true, true, 1, false, false}),
                         [](const testing::TestParamInfo<FinishCase>& info) { return info.param.name; });

}  // namespace
