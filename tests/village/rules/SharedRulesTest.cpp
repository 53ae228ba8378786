/*
 * Pins the values of small lookup functions for voices, maps, slots and tuning, mostly at the ends
 * of their ranges and just outside them. The result for an unknown input differs by function (-1,
 * 0 or a default value), and callers depend on which one it is. Most checks need no setup. The
 * exceptions use shared state: the field generator, the map origin and the player model variant,
 * of which the last two are put back at the end of their tests.
 */
#include "village/rules/SharedRules.h"

#include "foundation/util/RandomGenerator.h"
#include "village/rules/DefaultSlots.h"
#include "village/rules/MapTables.h"
#include "village/rules/TuningConstants.h"
#include "village/rules/VoiceSe.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SharedRulesTest, VoiceIds)
{
    EXPECT_EQ(VoiceSeId(0, 1), 1000);
    EXPECT_EQ(VoiceSeId(3, 6), 1181);
    // Two voice kinds may share one id, so an id cannot be turned back into a unique pair.
    EXPECT_EQ(VoiceSeId(2, 6), VoiceSeId(2, 3));
    EXPECT_EQ(VoiceSeId(11, 5), 1042);
    EXPECT_EQ(VoiceSeId(15, 6), 1285);
    // The second argument runs from 1 to 6, not from 0, while the first runs from 0 to 15;
    // anything else gives -1.
    EXPECT_EQ(VoiceSeId(8, 0), -1);
    EXPECT_EQ(VoiceSeId(8, 7), -1);
    EXPECT_EQ(VoiceSeId(16, 1), -1);
    EXPECT_EQ(VoiceSeId(-1, 1), -1);
}

TEST(SharedRulesTest, MapsAndEnumerations)
{
    // Types outside the table fall back to map 110, a real map, so the caller gets no sign of a
    // bad type.
    EXPECT_EQ(VillageMapIdForType(-1), 110);
    EXPECT_EQ(VillageMapIdForType(0), 100);
    EXPECT_EQ(VillageMapIdForType(3), 130);
    EXPECT_EQ(VillageMapIdForType(4), 110);
    EXPECT_EQ(MapEventScriptNumber(110, false), 1501);
    // The flag moves the script number up by 100, 1501 to 1601; a map without a script gives 0
    // either way the list is read.
    EXPECT_EQ(MapEventScriptNumber(110, true), 1601);
    EXPECT_EQ(MapEventScriptNumber(454, false), 1521);
    EXPECT_EQ(MapEventScriptNumber(120, true), 0);
    // Entries 1 and 2 hold the same map, so a position cannot be recovered from the map id.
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

TEST(SharedRulesTest, MapTests)
{
    struct Case
    {
        bool (*test)(int32_t);
        int32_t yes[2];
        int32_t no[2];
    };
    // A predicate for a single map repeats its id to fill both places. The rejected values are
    // mostly near neighbours or lookalikes such as 5001 for 500 and -650 for 650.
    const Case cases[] = {
        {IsMap100or120, {100, 120}, {110, 0}},   {IsMap110or130, {110, 130}, {100, 120}},
        {IsMap200or201, {200, 201}, {202, 210}}, {IsMap220, {220, 220}, {221, 200}},
        {IsMap301, {301, 301}, {300, 302}},      {IsMap302, {302, 302}, {301, 320}},
        {IsMap310, {310, 310}, {301, 320}},      {IsMap320, {320, 320}, {310, 302}},
        {IsMap500, {500, 500}, {5001, 0}},       {IsMap600, {600, 600}, {610, 60}},
        {IsMap610, {610, 610}, {600, 620}},      {IsMap640, {640, 640}, {650, 630}},
        {IsMap650, {650, 650}, {640, -650}},
    };
    for (const Case& c : cases) {
        for (const int32_t map : c.yes)
            EXPECT_TRUE(c.test(map)) << map;
        for (const int32_t map : c.no)
            EXPECT_FALSE(c.test(map)) << map;
    }

    for (const int32_t map : {110, 130, 140, 310, 410, 420, 430, 450, 451, 452, 454, 460, 461, 462, 470, 471})
        EXPECT_TRUE(IsMapInList16(map)) << map;
    // 453 is left out although 452 and 454 are in the list, so a range check could not replace it.
    for (const int32_t map : {100, 120, 453, 301, 500, 0, -1})
        EXPECT_FALSE(IsMapInList16(map)) << map;

    EXPECT_EQ(MapGoalCount(130), 23);
    EXPECT_EQ(MapGoalCount(120), -1);
    EXPECT_EQ(MapIndex(650), 30);
    EXPECT_EQ(GetMapIdOfList31(11), 454);
    // Positions run from 0 to 30; past the end the lists give 0, whereas MapGoalCount gives -1 for
    // a map it does not know.
    EXPECT_EQ(GetMapIdOfList31(31), 0);
    EXPECT_EQ(GetMapIdOfList17(17), 0);
}

TEST(SharedRulesTest, ChooseOfFour)
{
    struct Case
    {
        int32_t row;
        float u;
        int32_t choice;
    };
    // The draw is compared with the running sum of a row's chances. In row 0 the first chance is 0
    // and the second ends at 0.4, so 0.39 gives choice 1 and 0.41 gives choice 2.
    const Case cases[] = {
        {0, 0.0f, 1},  // a chance of 0 never takes
        {0, 0.39f, 1}, {0, 0.41f, 2}, {0, 0.99f, 3}, {1, 0.0f, 0}, {1, 0.5f, 2}, {2, 0.55f, 1},
        {2, 0.65f, 2}, {3, 0.49f, 0}, {3, 0.96f, 3}, {1, 1.0f, 0},  // nothing left for a draw of exactly 1
        {3, 1.0f, 3},  // single-precision sums leave a little for the last chance
        {-1, 0.1f, 0}, {4, 0.1f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseOfFourFor(c.row, c.u), c.choice) << c.row << " " << c.u;

    // The draw comes from the field generator.
    CRandomGenerator& field = GetRandomGenerator(kRandomField);
    field.SetSeed(1234);
    // The twin has the same seed and predicts every draw. ChooseOfFour must take exactly one float
    // a call, or the two sequences drift apart.
    CRandomGenerator twin(1234);
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(ChooseOfFour(3), ChooseOfFourFor(3, twin.NextFloatInRange(0.0f, 1.0f)));
    // A row outside draws nothing.
    const uint32_t next = twin.Next();
    EXPECT_EQ(ChooseOfFour(7), 0);
    // Equal raw values show that the call with row 7 left the generator untouched.
    EXPECT_EQ(field.Next(), next);
}

TEST(SharedRulesTest, DefaultSlotIds)
{
    EXPECT_EQ(DefaultSlotIdA(0), 1);
    EXPECT_EQ(DefaultSlotIdA(3), -1);
    EXPECT_EQ(DefaultSlotIdA(4), -1);
    EXPECT_EQ(DefaultSlotIdB(0), 1009);
    EXPECT_EQ(DefaultSlotIdB(22), 1020);
    // 0 is a real entry here, and IsDefaultSlotId accepts it below; only -1 means that there is no
    // id.
    EXPECT_EQ(DefaultSlotIdB(26), 0);
    EXPECT_EQ(DefaultSlotIdB(27), -1);
    EXPECT_EQ(DefaultSlotIdC(1), 2011);
    EXPECT_EQ(DefaultSlotIdC(22), 2023);
    EXPECT_EQ(DefaultSlotIdC(-1), -1);
    for (const int32_t id : {1, 3, 1000, 1020, 2000, 2023, 0})
        EXPECT_TRUE(IsDefaultSlotId(id)) << id;
    // -1 stands in the groups as "no id" and is never a default.
    for (const int32_t id : {-1, 4, 9, 1019, 2022, 3000})
        EXPECT_FALSE(IsDefaultSlotId(id)) << id;
}

TEST(SharedRulesTest, TuningValues)
{
    EXPECT_EQ(GetTuningValue(0), 100);
    EXPECT_EQ(GetTuningValue(2), 1111);
    EXPECT_EQ(GetTuningValue(3), 6000);
    // An unknown index reads as 0.
    EXPECT_EQ(GetTuningValue(4), 0);
    EXPECT_EQ(GetTuningValue(-1), 0);
}

TEST(SharedRulesTest, OffsetFromMapOriginXMovesOnlyX)
{
    SetMapOriginX(12.5f);
    float point[2] = {20.0f, -3.0f};
    // Source and target are the same array, so the function has to cope with aliasing: 20 - 12.5 =
    // 7.5 in x, and y is carried over.
    OffsetFromMapOriginX(point, point);  // in place
    EXPECT_FLOAT_EQ(point[0], 7.5f);
    EXPECT_FLOAT_EQ(point[1], -3.0f);
    SetMapOriginX(0.0f);
}

TEST(SharedRulesTest, PlayerModelVariant)
{
    SetPlayerModelVariant(false);
    EXPECT_EQ(ResolvePlayerCharacterId(0), 0);
    // The low 16 bits of 0x10000 are zero, yet it is not the player's id: the whole value has to
    // be compared.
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
    // Back to the plain model, since the variant outlives the test.
    SetPlayerModelVariant(false);
    EXPECT_STREQ(MapPlayerModelName("c0000"), "c0000");
}

}  // namespace
