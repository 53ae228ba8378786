/*
 * Runs trades from their parameter rows through the slots to the result list and the storage box,
 * and checks the saved and system forms. Start is refused while the trade's kind is locked, its
 * slot is busy or the materials fall short. Once the days have passed, DayUpdate ends the trade
 * and leaves its yield as results, which reach the box through CollectResult. The tests move the
 * day counter with AdvanceDay and call DayUpdate themselves, in that order.
 */
#include "gamedata/VillageTestFixture.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/TradeRecord.h"

#include "foundation/util/LittleEndian.h"

#include <vector>

namespace {

constexpr int32_t kTradeKey = 35;

// Trade rows 1.. (kind 0, the given days, materials 1600 x 2 and 1601 x 1),
// ItemParam rows for the materials and results.
class TradeRecordTest : public VillageTestFixture
{
protected:
    // The amounts at 20 and 21 belong to the materials at 10 and 12 and apply per unit, so three
    // units need 6 of 1600 and 3 of 1601. With days = 0 a trade is over on the day it starts.
    void AttachTrades(int32_t rows, uint8_t days = 3)
    {
        CParamWriter trades;
        for (int32_t i = 0; i < rows; ++i)
            trades.AddRow(
                uint32_t(1 + i),
                CParamRowBuilder(28).U8(5, days).S16(6, -1).S16(10, 1600).S16(12, 1601).U8(20, 2).U8(21, 1).Bytes());
        m_params.Attach(kTradeKey, trades);
        CParamWriter items;
        for (uint32_t id : {1600u, 1601u, 1700u, 5603u})
            AddItem(items, id, 0, 1, 99);
        m_params.Attach(kItemKey, items);
    }
    CTradeRecord& Trades() { return Village().GetTradeRecord(); }
    CItemStorage& Storage() { return GetGameData()->GetItemStorage(); }
    uint32_t Held(int32_t item) { return ItemStorageCount(Storage(), CItemId(item), kItemPoolBox); }
};

TEST_F(TradeRecordTest, TheFirstFiveRowsOwnTheSlots)
{
    for (const auto& [rows, owned] : {std::pair{3, 3}, std::pair{7, 5}}) {
        AttachTrades(rows);
        Boot();
        // Row ids start at 1, so slot n belongs to row n + 1, and a slot without a row holds -1.
        // With seven rows, rows 6 and 7 get no slot.
        for (int32_t slot = 0; slot < CTradeRecord::kSlotCount; ++slot)
            EXPECT_EQ(Trades().GetSlot(slot)->rowId, slot < owned ? slot + 1 : -1) << rows << " rows";
        TearDown();
        SetUp();
    }
}

TEST_F(TradeRecordTest, ATradeRunsItsDaysAndItsResultsWaitToBeCollected)
{
    AttachTrades(2);
    Boot();
    const CTradeRecord::Row row = CTradeRecord::TradeRowById(1);
    // The locked kind is reported ahead of the missing materials, although the box is empty too.
    // Once the kind is unlocked the same empty box gives -98, and a running slot later gives -99.
    EXPECT_EQ(Trades().CanStart(row), -100);  // kind 0 not unlocked
    Trades().SetKindUnlocked(0, true);
    EXPECT_EQ(Trades().CanStart(row), -98);
    ItemStorageAdd(Storage(), CItemId(1600), 5, kItemPoolBox, false);
    ItemStorageAdd(Storage(), CItemId(1601), 1, kItemPoolBox, false);
    // Three units need 3 of 1601: refused, and nothing was taken.
    EXPECT_FALSE(Trades().Start(row, 0, 3));
    EXPECT_EQ(Held(1600), 5u);
    EXPECT_EQ(Held(1601), 1u);

    // Starting on day 10 with three days makes the trade due on day 13, so on day 12 DayUpdate
    // must leave it running.
    while (Village().GetDayCounter() < 10)
        Village().GetProgress().AdvanceDay();
    ASSERT_TRUE(Trades().Start(row, 1700, 0));  // one given item
    EXPECT_EQ(Held(1600), 5u);
    EXPECT_EQ(Trades().CanStart(row), -99);
    EXPECT_FALSE(Trades().Start(row, 1700, 0));
    CTradeRecord::Slot& slot = *Trades().GetSlot(0);
    Village().GetProgress().AdvanceDay();
    Village().GetProgress().AdvanceDay();
    EXPECT_FALSE(slot.IsDone());
    Trades().DayUpdate({});
    EXPECT_TRUE(slot.IsRunning());
    Village().GetProgress().AdvanceDay();  // day 13
    EXPECT_TRUE(slot.IsDone());
    Trades().DayUpdate({});
    EXPECT_FALSE(slot.IsRunning());
    EXPECT_EQ(slot.rowId, 1);
    EXPECT_TRUE(Trades().HasResultItem(1700));
    // The 0x8000 bit takes part in the comparison, so this is a different item from the plain 1700
    // that waits here.
    EXPECT_FALSE(Trades().HasResultItem(1700 | 0x8000));
    ASSERT_TRUE(Trades().CollectResult(0));
    EXPECT_EQ(Held(1700), 1u);
    EXPECT_FALSE(Trades().HasResultItem(1700));
}

TEST_F(TradeRecordTest, FailedDrawsAreRetriedUntilTwentyHaveFailed)
{
    AttachTrades(1, 0);
    Boot();
    Trades().SetKindUnlocked(0, true);
    ItemStorageAdd(Storage(), CItemId(1600), 8, kItemPoolBox, false);
    ItemStorageAdd(Storage(), CItemId(1601), 4, kItemPoolBox, false);
    ASSERT_TRUE(Trades().Start(CTradeRecord::TradeRowById(1), 0, 4));
    EXPECT_EQ(Held(1600), 0u);
    static int32_t attempts;
    // A static outlives the test body, so the count is set back to 0 in case the test runs again
    // in the same process.
    attempts = 0;
    CTradeRecord::Draws draws;
    draws.discover = [](int32_t key) { return key == 0 ? (++attempts, -1) : -1; };
    Trades().DayUpdate(draws);
    // The sum fits a limit shared by the four units: 20 failed draws for the first, then one for
    // each of the other three, 20 + 3 = 23. Twenty for each unit would give 80.
    EXPECT_EQ(attempts, 23);
    EXPECT_TRUE(Trades().GetResult(0)->IsEmpty());
}

TEST_F(TradeRecordTest, CollectingAMarkedItemSetsItsVillageFlag)
{
    AttachTrades(1);
    Boot();
    ASSERT_TRUE(Trades().AddResult(5603));
    ASSERT_TRUE(Trades().CollectResult(0));
    EXPECT_TRUE(Village().GetProgress().GetFlags().Test(701));
    EXPECT_FALSE(Trades().CollectResult(30));
}

TEST_F(TradeRecordTest, TheCheckRefusesBadSlotsAndResultsWithoutARow)
{
    AttachTrades(1);
    Boot();
    std::vector<uint8_t> form(CTradeRecord::kSaveSize);
    Trades().WriteSave(CTradeRecord::SaveDest(form.data(), form.size()));
    EXPECT_TRUE(CTradeRecord::IsValidSaved(CTradeRecord::SaveSource(form.data(), form.size())));
    std::vector<uint8_t> bad = form;
    // A saved slot takes 12 bytes with its count at offset 2; after five slots the results begin
    // at byte 60.
    StoreLe16(bad.data() + 12 + 2, 0xFFFF);  // slot 1's count -1
    EXPECT_FALSE(CTradeRecord::IsValidSaved(CTradeRecord::SaveSource(bad.data(), bad.size())));
    // Starts from the valid form again, so the refusal below is due to the result alone. The item
    // number is stored as hundreds and remainder: 19 * 100 + 0 = 1900.
    bad = form;
    bad[60] = 19;  // result 0: item 1900, no ItemParam row
    bad[61] = 0;
    bad[62] = 1;
    EXPECT_FALSE(CTradeRecord::IsValidSaved(CTradeRecord::SaveSource(bad.data(), bad.size())));
}

}  // namespace

namespace {

TEST_F(TradeRecordTest, TheSystemFormWidensItsSlotsAndKeepsTheResults)
{
    AttachTrades(2);
    Boot();
    std::vector<uint8_t> form(CTradeRecord::kSystemSize, 0);
    // System slots take 8 bytes and have no count, which therefore reads 0 afterwards. The 16-bit
    // value must be widened with its sign, or 0xFFFE would become 65534. Five slots end at byte
    // 40, where the results begin.
    StoreLe16(form.data(), 2);           // slot 0: row 2
    StoreLe16(form.data() + 2, 0xFFFE);  // value -2, widened
    StoreLe32(form.data() + 4, 7);       // started on day 7
    form[40] = 17;                       // result 0: 3 of item 1700
    form[41] = 0;
    form[42] = 3;
    // Bit n of the first mask unlocks kind n, and bit n of the second makes kind n pending.
    StoreLe32(form.data() + 160, 1u << 3);
    StoreLe32(form.data() + 164, 1u << 4);
    Trades().ReadSystem(CTradeRecord::SystemSource(form.data(), form.size()));
    const CTradeRecord::Slot& slot = *Trades().GetSlot(0);
    EXPECT_EQ(slot.rowId, 2);
    EXPECT_EQ(slot.count, 0);
    EXPECT_EQ(slot.value, -2);
    EXPECT_EQ(slot.startDay, 7);
    EXPECT_EQ(Trades().GetResult(0)->GetCount(), 3u);
    EXPECT_TRUE(Trades().IsKindUnlocked(3));
    EXPECT_TRUE(Trades().IsKindPending(4));
}

}  // namespace
