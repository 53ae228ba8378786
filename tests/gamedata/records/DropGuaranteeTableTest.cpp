/*
 * Tests the table that counts how often an item was missed and reports an item as due once its
 * misses reach the threshold in its row. The fixture attaches item rows numbered from 100 with
 * given thresholds. Clear fills the entries from those rows, while a load takes them from the
 * saved bytes.
 */
#include "gamedata/records/DropGuaranteeTable.h"

#include "gamedata/GameDataTestHeaps.h"
#include "gamedata/GameDataTestParams.h"

#include <array>

namespace {

constexpr int32_t kItemKey = 7;

class DropGuaranteeTableTest : public GameDataTestHeaps
{
protected:
    void SetUp() override
    {
        GameDataTestHeaps::SetUp();
        m_params.Create();
    }
    void TearDown() override
    {
        // The parameters go before the heaps, the reverse of the set-up order.
        m_params.Destroy();
        GameDataTestHeaps::TearDown();
    }

    // Rows 100.. with the given thresholds (0: none), in file order.
    void AttachThresholds(std::initializer_list<uint32_t> thresholds)
    {
        CParamWriter items;
        uint32_t id = 100;
        for (const uint32_t threshold : thresholds)
            items.AddRow(id++, CParamRowBuilder(140).U32(136, threshold).Bytes());
        m_params.Attach(kItemKey, items);
    }

    GameDataTestParams m_params;
};

TEST_F(DropGuaranteeTableTest, ClearTakesTheFirstTenThresholdRowsInFileOrder)
{
    // Rows 100 and 107 have no threshold and are skipped. Entries 0 to 5 are items 101 to 106 and
    // entries 6 to 9 are items 108 to 111; 112 and 113 no longer fit.
    AttachThresholds({0, 5, 5, 5, 5, 5, 5, 0, 5, 5, 5, 5, 5, 5});
    CDropGuaranteeTable table;
    table.Clear();
    EXPECT_EQ(table.GetUsedCount(), 10);
    EXPECT_EQ(table.GetEntry(0).itemId, 101);
    EXPECT_EQ(table.GetEntry(6).itemId, 108);
    EXPECT_EQ(table.GetEntry(9).itemId, 111);
}

TEST_F(DropGuaranteeTableTest, MissesMakeAnItemDueAndResetEndsIt)
{
    AttachThresholds({3, 1});
    CDropGuaranteeTable table;
    table.Clear();
    EXPECT_EQ(table.LastDueId(), -1);
    for (int32_t i = 0; i < 3; ++i)
        table.CountMiss(100);
    EXPECT_EQ(table.LastDueId(), 100);
    table.CountMiss(101);
    EXPECT_EQ(table.LastDueId(), 101);  // the higher index of two due entries
    table.Reset(101);
    EXPECT_EQ(table.LastDueId(), 100);
    // An id that has no entry changes nothing, so the -1 from LastDueId can be passed on as it is.
    table.Reset(-1);
    EXPECT_EQ(table.LastDueId(), 100);
    table.Reset(100);
    EXPECT_EQ(table.LastDueId(), -1);
}

TEST_F(DropGuaranteeTableTest, MissesStopAt9999AndALoadKeepsTheSavedEntries)
{
    AttachThresholds({1});
    std::array<uint8_t, CDropGuaranteeTable::kSaveSize> form{};
    // Ids and misses are stored low byte first: 0x012C is 300 and 0x270F is 9999. The further miss
    // must not move the count, so writing gives back the same bytes.
    form[0] = 0x2C;  // item 300, no row now
    form[1] = 0x01;
    form[2] = 0x0F;  // 9,999 misses
    form[3] = 0x27;
    CDropGuaranteeTable table;
    table.ReadSave(form);
    table.CountMiss(300);
    EXPECT_EQ(table.GetEntry(0).itemId, 300);
    EXPECT_EQ(table.GetEntry(0).misses, 9999);
    EXPECT_EQ(table.LastDueId(), -1);  // no row, never due
    std::array<uint8_t, CDropGuaranteeTable::kSaveSize> back{};
    table.WriteSave(back);
    EXPECT_EQ(back, form);
}

}  // namespace
