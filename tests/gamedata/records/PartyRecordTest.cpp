#include "gamedata/records/PartyRecord.h"

#include <gtest/gtest.h>

namespace {

TEST(PartyRecordTest, EntriesOutsideTheTableAreRefusedAndClearingEmptiesEverything)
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

}  // namespace
