#include "village/rules/SharedRules.h"

#include "village/rules/MapTables.h"
#include "village/rules/VoiceSe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SharedRulesTest, VoiceIds)
{
    EXPECT_EQ(VoiceSeId(0, 1), 1000);
    EXPECT_EQ(VoiceSeId(3, 6), 1181);
    EXPECT_EQ(VoiceSeId(2, 6), VoiceSeId(2, 3));
    EXPECT_EQ(VoiceSeId(11, 5), 1042);
    EXPECT_EQ(VoiceSeId(15, 6), 1285);
    EXPECT_EQ(VoiceSeId(8, 0), -1);
    EXPECT_EQ(VoiceSeId(8, 7), -1);
    EXPECT_EQ(VoiceSeId(16, 1), -1);
    EXPECT_EQ(VoiceSeId(-1, 1), -1);
}

TEST(SharedRulesTest, MapsAndEnumerations)
{
    EXPECT_EQ(VillageMapIdForType(-1), 110);
    EXPECT_EQ(VillageMapIdForType(0), 100);
    EXPECT_EQ(VillageMapIdForType(3), 130);
    EXPECT_EQ(VillageMapIdForType(4), 110);
    EXPECT_EQ(MapEventScriptNumber(110, false), 1501);
    EXPECT_EQ(MapEventScriptNumber(110, true), 1601);
    EXPECT_EQ(MapEventScriptNumber(454, false), 1521);
    EXPECT_EQ(MapEventScriptNumber(120, true), 0);
    EXPECT_EQ(GetMapIdOfList17(1), 301);
    EXPECT_EQ(GetMapIdOfList17(2), 301);
    EXPECT_EQ(GetMarkColor(17), 0xFFFFFFFFu);
    EXPECT_EQ(GetMarkColor(-1), 0xFFFFFFFFu);
    EXPECT_EQ(GetMarkColor(16), 0xFFC058A8u);
    EXPECT_EQ(MapKindToSlot(5), 4);
    EXPECT_EQ(MapKindToSlot(8), 10);
    EXPECT_EQ(TitleKindToIndex(8), 5);
    EXPECT_EQ(TitleKindToIndex(1), 0);
    EXPECT_EQ(JobToTalkIndex(14), 9);
    EXPECT_EQ(JobToTalkIndex(12), -1);
    EXPECT_EQ(CollectPointTypeGroup(6), 2);
    EXPECT_EQ(CollectPointTypeGroup(9), -1);
    EXPECT_EQ(QuestMarkId(4), 131);
    EXPECT_EQ(QuestMarkId(5), -1);
    EXPECT_TRUE(IsVoiceTypeGroupA(15));
    EXPECT_FALSE(IsVoiceTypeGroupA(3));
}

TEST(SharedRulesTest, PlayerModelVariant)
{
    SetPlayerModelVariant(false);
    EXPECT_EQ(ResolvePlayerCharacterId(0), 0);
    EXPECT_EQ(ResolvePlayerCharacterId(0x10000), 0x10000);
    EXPECT_STREQ(GetPlayerModelName(), "c0000");
    SetPlayerModelVariant(true);
    EXPECT_EQ(ResolvePlayerCharacterId(0), 1);
    EXPECT_EQ(ResolvePlayerCharacterId(0x10000), 0x10000);
    EXPECT_EQ(ResolvePlayerCharacterId(2130), 2130);
    EXPECT_EQ(AddPlayerModelVariant(32767), -32768);  // as signed 16-bit
    EXPECT_STREQ(GetPlayerModelName(), "c0001");
    EXPECT_STREQ(MapPlayerModelName("c0000"), "c0001");
    EXPECT_EQ(std::string(MapPlayerModelName("c0100")), "c0100");
    SetPlayerModelVariant(false);
    EXPECT_STREQ(MapPlayerModelName("c0000"), "c0000");
}

}  // namespace
