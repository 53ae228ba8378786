#include "gamedata/facilities/FacilityRecord.h"

#include "FacilityFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace {

class FacilityRecordTest : public FacilityFixture
{};

struct ConsumeCase
{
    const char* name;
    int32_t type;   // the paying record
    int32_t rowId;  // the used facility's row
    int32_t loose;
    int32_t counts[2];
    bool paid;
    int32_t looseAfter;
    int32_t countsAfter[2];
};

// Loose units first, then materials until the cost is covered; the loose
// units never wrap and a stock that cannot cover the cost spends nothing.
TEST_F(FacilityRecordTest, ConsumeUnitsPaysTheCostOfTheRowGiven)
{
    const ConsumeCase cases[] = {
        {"loose 3, cost 5, {2 x 4}", 0, 0, 3, {2, 0}, true, 2, {1, 0}},
        {"loose units cover it", 0, 0, 7, {2, 0}, true, 2, {2, 0}},
        {"materials worth 1 and 3, cost 5", 1, 1, 0, {4, 1}, true, 2, {0, 0}},
        {"too little: nothing spent", 1, 1, 1, {1, 0}, false, 1, {1, 0}},
        {"another facility's cost (1)", 0, 4, 3, {2, 0}, true, 2, {2, 0}},
        {"no row", 0, 20, 3, {2, 0}, false, 3, {2, 0}},
    };
    for (const ConsumeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CFacilityRecord& record = Facility(c.type);
        record.SetLooseUnits(c.loose);
        record.SetMaterial(0, record.GetMaterialItem(0), c.counts[0]);
        record.SetMaterial(1, record.GetMaterialItem(1), c.counts[1]);
        EXPECT_EQ(record.ConsumeUnits(c.rowId), c.paid);
        EXPECT_EQ(record.GetLooseUnits(), c.looseAfter);
        EXPECT_EQ(record.GetMaterialCount(0), c.countsAfter[0]);
        EXPECT_EQ(record.GetMaterialCount(1), c.countsAfter[1]);
    }
}

TEST_F(FacilityRecordTest, ConsumeProductionUnitsBreaksMaterialsWorthUnits)
{
    CFacilityRecord& field = Facility(0);
    field.SetLooseUnits(1);
    field.SetMaterial(0, 1602, 2);
    EXPECT_EQ(field.GetTotalProductionUnits(), 11);
    ASSERT_TRUE(field.ConsumeProductionUnits(3));
    EXPECT_EQ(field.GetLooseUnits(), 3);  // 1 -> 0, a material -> 4, -> 3
    EXPECT_EQ(field.GetMaterialCount(0), 1);
    EXPECT_FALSE(field.ConsumeProductionUnits(9));
    EXPECT_EQ(field.GetLooseUnits(), 3);

    // Material 1604 gives no production unit: it is passed over, not broken
    // into 255 loose units.
    CFacilityRecord& mine = Facility(1);
    mine.SetMaterial(0, 1604, 5);
    mine.SetMaterial(1, 1603, 1);
    ASSERT_TRUE(mine.ConsumeProductionUnits(2));
    EXPECT_EQ(mine.GetLooseUnits(), 0);
    EXPECT_EQ(mine.GetMaterialCount(0), 5);
    EXPECT_EQ(mine.GetMaterialCount(1), 0);

    mine.AddMaterial(1603, 50);
    EXPECT_EQ(mine.GetMaterialCount(1), 10);  // the row's limit
    mine.AddMaterial(1700, 5);                // not a material of the row
    EXPECT_EQ(mine.GetTotalUnits(), 5 + 30);
}

// Counts stop at 999,999, a first count too; today's list raises its
// overflow flag, the production list does not. With 100 items held a new
// one is dropped.
TEST_F(FacilityRecordTest, ListsCapTheirCountsAndDropItemsPastTheirEntries)
{
    CFacilityRecord& record = Facility(0);
    record.AddTodayEntry(1700, 999989);
    record.AddListEntry(1700, 999989);
    record.AddTodayEntry(1700, 20);
    record.AddListEntry(1700, 20);
    int32_t item = 0;
    int32_t count = 0;
    record.GetTodayEntry(0, &item, &count);
    EXPECT_EQ(count, 999999);
    EXPECT_TRUE(record.HasOverflow());
    record.GetListEntry(0, &item, &count);
    EXPECT_EQ(count, 999999);

    record.ClearToday();
    EXPECT_FALSE(record.HasOverflow());
    record.AddTodayEntry(1701, 2000000);
    record.GetTodayEntry(0, &item, &count);
    EXPECT_EQ(item, 1701);
    EXPECT_EQ(count, 999999);
    EXPECT_TRUE(record.HasOverflow());

    record.AddListEntry(1701, 0);
    record.AddListEntry(-1, 5);
    for (int32_t i = 0; i < 99; ++i)
        record.AddListEntry(2000 + i, 1);
    record.AddListEntry(3000, 1);
    EXPECT_EQ(record.SumListCounts(), 999999 + 99);
    record.GetListEntry(99, &item, &count);
    EXPECT_EQ(item, 2098);
    record.GetListEntry(100, &item, &count);  // no entry 100: nothing written
    EXPECT_EQ(item, 2098);
}

TEST_F(FacilityRecordTest, OutputStacksTakeOneItemEach)
{
    CFacilityRecord& record = Facility(0);
    for (const int32_t item : {1602, 1700, 1602, 1700, 1602, 1603, 1701, 1604})
        ASSERT_TRUE(record.AddOutputItem(item));
    EXPECT_EQ(record.GetStack(0)->GetCount(), 3u);
    EXPECT_EQ(record.GetStack(1)->GetCount(), 2u);
    EXPECT_FALSE(record.AddOutputItem(1800));  // five other items
    record.GetStack(0)->SetCount(99);
    EXPECT_TRUE(record.AddOutputItem(1602));  // full: the unit is lost
    EXPECT_EQ(record.GetStack(0)->GetCount(), 99u);
    EXPECT_EQ(record.GetStack(5), nullptr);
}

TEST_F(FacilityRecordTest, ResultEventsFollowTheOpenFlagAndTheScoresBracket)
{
    CFacilityRecord& record = Facility(0);
    record.SetOpenToday(true);
    EXPECT_EQ(record.GetResultEvent(), 111);
    for (int32_t i = 0; i < 20; ++i) {
        EXPECT_EQ(record.DrawResultEvent(9), 333);
        EXPECT_EQ(record.DrawResultEvent(255), 111);
    }
    record.SetOpenToday(false);
    EXPECT_EQ(record.DrawResultEvent(255), 444);
    EXPECT_EQ(record.GetResultEvent(), 444);
    EXPECT_EQ(Facility(2).DrawResultEvent(9), 0);  // its events are 0
}

TEST_F(FacilityRecordTest, TheHistoryLooksAtThreeDays)
{
    CFacilityRecord& record = Facility(0);
    record.SetSlotByte(3, 1);
    record.SetSlotByte(4, 1);  // no fifth day
    EXPECT_TRUE(record.IsHistoryIdle());
    record.SetSlotByte(0, 1);
    record.ShiftHistory();
    EXPECT_EQ(record.GetHistoryByte(1), 1);
    EXPECT_EQ(record.GetHistoryByte(3), 0);
    EXPECT_FALSE(record.IsHistoryIdle());
}

// The building's record: its stacks are written as held and all 20 come
// back; open shows objects one and three only, ids below 0 are skipped.
TEST(FacilityItemRecordTest, StacksAndDisplayFlags)
{
    CFacilityItemRecord record;
    std::vector<uint8_t> form(CFacilityItemRecord::kSaveSize, 0);
    record.WriteSave(CFacilityItemRecord::SaveDest(form.data(), form.size()));
    form[CFacilityItemRecord::kHeadSize + 4 * 19] = 16;  // slot 19: category 16
    form[CFacilityItemRecord::kHeadSize + 4 * 19 + 2] = 3;
    CFacilityItemRecord back;
    back.ReadSave(CFacilityItemRecord::SaveSource(form.data(), form.size()));
    ASSERT_EQ(back.GetStacks().Count(), 20u);
    EXPECT_TRUE(back.GetStacks()[0].IsEmpty());
    EXPECT_EQ(back.GetStacks()[19].GetItem().GetNumber(), 1600);
    EXPECT_EQ(back.GetStacks()[19].GetCount(), 3u);

    static std::vector<std::pair<int32_t, uint32_t>> set;
    set.clear();
    back.ClearWithObjects(-1, 12, -1);
    back.SetOpen(true);
    back.ApplyDisplay([](int32_t id, uint32_t flags) { set.push_back({id, flags}); });
    EXPECT_EQ(set, (std::vector<std::pair<int32_t, uint32_t>>{{12, 0}}));
    EXPECT_TRUE(back.GetStacks().Count() == 0);
}

}  // namespace
