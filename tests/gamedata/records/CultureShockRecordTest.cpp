/*
 * Tests the record of culture shocks: one bit per table and id, a points total, a list of viewed
 * entries and the medal for a complete set. Each test attaches just the shock tables it needs and
 * then boots, so that the clear made by the boot sees them. Setting a bit, recording a shock and
 * marking it viewed are separate steps with their own rules, and the tests read the results back
 * through the getters or through the save form.
 */
#include "gamedata/VillageTestFixture.h"
#include "chr/items/CultureShockRecord.h"
#include "foundation/util/LittleEndian.h"
#include "gamedata/records/CultureShockRecord.h"

#include <vector>

namespace {

struct ShockRow
{
    uint32_t id;
    int32_t points = 0;
    // A negative value hides the row from the list, and hidden rows are not needed for the
    // complete set.
    int32_t listOrder = 0;
    uint8_t atStart = 0;
    uint8_t repeatable = 0;
};

// Culture-shock tables over a booted game: each test attaches the tables it
// needs before the boot's clear.
class CultureShockRecordTest : public VillageTestFixture
{
protected:
    // Builds a table of 28-byte rows; the tables have consecutive keys, so the table number is
    // simply added to the first key.
    void AttachTable(int32_t table, std::initializer_list<ShockRow> rows)
    {
        CParamWriter writer;
        for (const ShockRow& row : rows)
            writer.AddRow(row.id, CParamRowBuilder(28)
                                      .S32(0, row.points)
                                      .S32(16, row.listOrder)
                                      .U8(25, row.atStart)
                                      .U8(26, row.repeatable)
                                      .Bytes());
        m_params.Attach(CCultureShockRecord::kFirstTableKey + table, writer);
    }
    // GMedal row 0 of the complete-set key.
    void AttachCompleteSetMedal()
    {
        CParamWriter medals;
        medals.AddRow(0, CParamRowBuilder(16).U8(5, 33).Bytes());
        m_params.Attach(87, medals);
    }
    CCultureShockRecord& Shocks() { return GetGameData()->GetCultureShockRecord(); }
};

// The pass over the start rows stops at the first table that is not loaded, so the start row of
// table 2 has no effect. Shock 5 is bit 5 of byte 0, counted from the lowest bit.
TEST_F(CultureShockRecordTest, TheClearSetsTheStartRowsUpToTheFirstMissingTable)
{
    AttachTable(0, {{5, 0, 0, 1}, {6}});
    AttachTable(2, {{7, 0, 0, 1}});  // after the missing table 1: no start bits
    Boot();
    EXPECT_TRUE(Shocks().IsSet(0, 5));
    EXPECT_FALSE(Shocks().IsSet(0, 6));
    EXPECT_FALSE(Shocks().IsSet(2, 7));
    EXPECT_EQ(Shocks().GetByte(0, 0), 1 << 5);
    EXPECT_EQ(Shocks().GetPoints(), 0);
}

// There are nine tables, 0 to 8, with ids 0 to 9999. Comparing the whole save form before and
// after also catches a stray write into a neighbouring table, which the getters would not show.
TEST_F(CultureShockRecordTest, OutOfRangeShocksReadFalseAndAreNeverWritten)
{
    Boot();
    std::vector<uint8_t> before(CCultureShockRecord::kSaveSize), after(CCultureShockRecord::kSaveSize);
    Shocks().WriteSave(CCultureShockRecord::SaveDest(before.data(), before.size()));
    for (const auto& [table, id] : {std::pair{9, 0}, std::pair{0, 10000}, std::pair{-1, 3}, std::pair{0, -1}}) {
        Shocks().Set(table, id, true, false);
        EXPECT_FALSE(Shocks().IsSet(table, id)) << table << " " << id;
    }
    Shocks().WriteSave(CCultureShockRecord::SaveDest(after.data(), after.size()));
    EXPECT_EQ(before, after);
    // The last valid id must still work, so the range check may not be one too strict.
    EXPECT_TRUE((Shocks().Set(0, 9999, true, false), Shocks().IsSet(0, 9999)));
}

// Row 1 earns its 40 points once, and the repeatable row 2 earns them twice: 40 + 80 = 120. Row 3
// would bring the total above the limit and is clamped to 999999, and row 4 would bring it below
// zero and is clamped to 0.
TEST_F(CultureShockRecordTest, RecordingEarnsPointsOnceUnlessRepeatableAndKeepsThemInRange)
{
    AttachTable(1, {{1, 40}, {2, 40, 0, 0, 1}, {3, 999990, 0, 0, 1}, {4, -2000000, 0, 0, 1}});
    Boot();
    EXPECT_TRUE(Shocks().Record(1, 1));
    EXPECT_FALSE(Shocks().Record(1, 1));
    EXPECT_EQ(Shocks().GetPoints(), 40);
    EXPECT_TRUE(Shocks().Record(1, 2));
    EXPECT_TRUE(Shocks().Record(1, 2));
    EXPECT_EQ(Shocks().GetPoints(), 120);
    Shocks().Record(1, 3);
    EXPECT_EQ(Shocks().GetPoints(), 999999);
    Shocks().Record(1, 4);
    EXPECT_EQ(Shocks().GetPoints(), 0);
    EXPECT_FALSE(Shocks().Record(1, 99));  // no row
    EXPECT_FALSE(Shocks().Record(9, 1));
}

// A handle of no character records nothing; the call is still kept for the
// callers' checks.
TEST_F(CultureShockRecordTest, AShockOfNoCharacterIsKeptButNotRecorded)
{
    AttachTable(3, {{12, 25}});
    Boot();
    // The kept calls are reached through free functions and not through the record, so the list is
    // emptied before it is counted.
    ClearRecordedCultureShocks();
    RecordCultureShock(7, 3, 12);
    EXPECT_FALSE(Shocks().IsSet(3, 12));
    EXPECT_EQ(Shocks().GetPoints(), 0);
    EXPECT_EQ(GetRecordedCultureShockCount(), 1);
    EXPECT_EQ(GetRecordedCultureShock(0).id, 12);
}

// The complete set: listed rows of every loaded table; hidden rows and
// tables of hidden rows do not count. Setting a bit already set runs no
// check again.
TEST_F(CultureShockRecordTest, TheCompleteSetMedalComesWithTheLastListedShock)
{
    // Shock 2 and the only row of table 3 have a negative list order, so shock 1 alone completes
    // the set.
    AttachTable(0, {{1}, {2, 0, -1}});
    AttachTable(3, {{8, 0, -5}});
    AttachCompleteSetMedal();
    Boot();
    CMedalRecord& medals = GetGameData()->GetMedalRecord();
    EXPECT_FALSE(Shocks().IsComplete());
    Shocks().Set(0, 1, true, true);
    EXPECT_TRUE(Shocks().IsComplete());
    EXPECT_EQ(medals.GetState(0), 1);
    // The medal is put back to 0 so that a second run of the check would show.
    medals.SetState(0, 0);
    Shocks().Set(0, 1, true, true);
    EXPECT_EQ(medals.GetState(0), 0);
}

TEST_F(CultureShockRecordTest, TheViewedListKeepsEachEntryOnceAndDropsThe151st)
{
    Boot();
    Shocks().MarkViewed(2, 7);
    Shocks().MarkViewed(2, 7);
    Shocks().MarkViewed(3, 7);
    EXPECT_TRUE(Shocks().IsViewed(2, 7));
    EXPECT_TRUE(Shocks().IsViewed(3, 7));
    EXPECT_FALSE(Shocks().WasViewedBefore(2, 7));
    // Two distinct entries are already held, since table 2 and table 3 with the same id count
    // separately. The loop's first 148 ids, 100 to 247, bring the list to 150, and 248 and 249 are
    // dropped.
    for (int32_t id = 100; id < 250; ++id)
        Shocks().MarkViewed(0, id);
    EXPECT_TRUE(Shocks().IsViewed(0, 247));  // the 150th distinct mark
    EXPECT_FALSE(Shocks().IsViewed(0, 248));
    Shocks().MarkViewed(0, 0);  // id 0 marks a free entry
    EXPECT_FALSE(Shocks().IsViewed(0, 0));
    // Until this call WasViewedBefore does not see the new marks; afterwards the list counts as
    // seen earlier.
    Shocks().CommitViewed();
    EXPECT_TRUE(Shocks().WasViewedBefore(2, 7));
    EXPECT_FALSE(Shocks().WasViewedBefore(0, 248));
}

TEST_F(CultureShockRecordTest, TheSystemFormTakesTablesZeroToFiveAndTheStartRows)
{
    AttachTable(0, {{1}});
    // All nine tables are attached because a missing one would end the pass over the start rows
    // before it reached table 7.
    for (int32_t table = 1; table < 9; ++table)
        AttachTable(table, {{3, 0, 0, table == 7 ? uint8_t(1) : uint8_t(0)}});
    Boot();
    std::vector<uint8_t> form(CCultureShockRecord::kSystemSize, 0xFF);
    // Six tables of 10000 bits take 6 * 1250 = 7500 bytes, so the points follow at this offset.
    // The 5000000 is clamped to 999999 on reading.
    StoreLe32(form.data() + 7500, 5000000);
    Shocks().ClearAll();
    Shocks().ReadSystem(CCultureShockRecord::SystemSource(form.data(), form.size()));
    EXPECT_TRUE(Shocks().IsSet(5, 9999));
    EXPECT_FALSE(Shocks().IsSet(6, 3));
    EXPECT_TRUE(Shocks().IsSet(7, 3));
    EXPECT_EQ(Shocks().GetByte(8, 0), 0);
    EXPECT_EQ(Shocks().GetPoints(), 999999);
}

}  // namespace
