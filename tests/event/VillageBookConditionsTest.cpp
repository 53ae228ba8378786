/*
 * Checks event conditions one at a time: a test sets game state directly, builds the raw argument
 * bytes, and compares the condition's true or false answer with the expected one. The fixture's
 * Test() finds the condition by group and id in the village player's registry and hands it the
 * bytes through View(). The small byte builders fix the argument layout, so offsets and field
 * widths in the tests are part of what is checked. State must be set before the Test() call that
 * reads it, and several records keep a pending value that counts only after a commit.
 */
#include "EventTestSupport.h"
#include "event/EventCommands.h"
#include "event/EventRegistry.h"
#include "event/VillageDevelopment.h"
#include "gamedata/items/ItemStorage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using eventtest::PutU16;
using eventtest::PutU32;

// Borrows the vector's storage without copying, so the bytes must outlive the call that reads the
// result. An empty vector becomes a null pointer with size 0.
EvdArgs View(const std::vector<uint8_t>& bytes)
{
    EvdArgs args;
    args.data = bytes.empty() ? nullptr : bytes.data();
    args.size = uint32_t(bytes.size());
    return args;
}

// Builds the eight-byte block many conditions take: the comparison code at offset 0 and the value
// at offset 4. A negative value keeps its bit pattern, so -1 is stored as 0xFFFFFFFF.
std::vector<uint8_t> CodeValue(uint32_t code, int32_t value)
{
    std::vector<uint8_t> args;
    PutU32(args, 0, code);
    PutU32(args, 4, uint32_t(value));
    return args;
}

// The game's value is the left operand: with 500 in money, kAtLeast passes for 500 and fails for
// 501.
constexpr uint32_t kEqual = 0, kLess = 3, kAtLeast = 4;

class VillageBookConditionsTest : public eventtest::EventTest
{
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        m_data = &BootGameData();
        m_player = &Village();
    }

    // An unregistered condition is reported as a test failure as well as returning false, so an
    // EXPECT_FALSE cannot pass just because the id is missing. Only the low byte of the result
    // counts: a return of 0x100 reads as false.
    bool Test(uint32_t group, uint32_t id, const std::vector<uint8_t>& args = {})
    {
        const CEventConditionTable* table = m_player->GetConditionRegistry()->GetTable(group);
        const EventConditionTest test = table != nullptr ? table->GetTest(id) : nullptr;
        EXPECT_NE(test, nullptr) << group << "." << id;
        return test != nullptr && (test(nullptr, View(args), nullptr) & 0xFF) != 0;
    }

    // Dereferences the current village unchecked, so it is usable only while the game data exists.
    CVillageData& VillageData() { return *m_data->GetCurrentVillage(); }
    CVillageProgress& Progress() { return VillageData().GetProgress(); }

    CGameData* m_data = nullptr;
    CVillageEventPlayer* m_player = nullptr;
};

TEST_F(VillageBookConditionsTest, LevelsCompareAsSignedBytesAndCodeSixNeverPasses)
{
    // Facility 0 pending level -1; development record 100 (the profile's
    // stages) counter A 3.
    VillageData().GetFacility(0)->SavedArea()[CFacilityRecord::kLevelOffset] = 0xFF;
    // Requested but not committed, so in the rows below 32.1 reads 3 while 32.2 still reads 0.
    VillageData().GetProfile().SetRequestedStage(3);
    const struct
    {
        uint32_t group, id, code;
        int32_t value;
        bool expected;
    } rows[] = {
        {35, 1, kLess, 0, true},  {35, 1, 6, -1, false},    {35, 3, kEqual, 0, true},  {35, 2, kEqual, 0, false},
        {32, 1, kEqual, 3, true}, {32, 2, kEqual, 0, true}, {32, 1, 6, 3, false},      {130, 5, kEqual, 0, true},
        {34, 1, kEqual, 0, true}, {42, 3, kEqual, 0, true}, {135, 1, kEqual, 0, true}, {36, 2, kEqual, 0, true},
    };
    // The two rows with code 6 give the exact stored value, -1 and 3, and still expect false. The
    // kLess row holds only if 0xFF is read as -1; read as 255 it would not be below 0.
    for (const auto& row : rows)
        EXPECT_EQ(Test(row.group, row.id, CodeValue(row.code, row.value)), row.expected)
            << row.group << "." << row.id << " code " << row.code;
    // Short blocks are false even for a comparison that would pass.
    EXPECT_FALSE(Test(35, 1, {0x03, 0, 0, 0}));
    EXPECT_FALSE(Test(32, 41, {}));
}

// Record 100 is the village profile's stages: the event raise moves the
// requested stage (never past the last stage, which the save check
// refuses), the commit the applied one; neither is the growth record.
TEST_F(VillageBookConditionsTest, DevelopmentRecord100IsTheProfilesStages)
{
    CVillageCore& core = VillageData();
    CVillageProfile& profile = core.GetProfile();
    for (int32_t i = 0; i < 5; ++i)
        RaiseDevelopmentCounter(core, 100, DevelopmentCounter::kA);
    // Two of the five raises have no effect: the stage stops at 3, the value the commit below
    // applies.
    EXPECT_EQ(profile.GetRequestedStage(), CVillageProfile::kMaxStage);
    EXPECT_EQ(profile.GetAppliedStage(), 0);
    EXPECT_EQ(core.GetGrowthRecord().GetLevel(), 0);
    // The applied stage cannot be set through the counter interface; the refused call leaves it at
    // 0.
    EXPECT_FALSE(SetDevelopmentCounter(core, 100, DevelopmentCounter::kB, 2));
    EXPECT_TRUE(Test(32, 2, CodeValue(kEqual, 0)));
    m_data->CommitPendingLevels();
    EXPECT_TRUE(Test(32, 2, CodeValue(kEqual, 3)));
    EXPECT_TRUE(Test(32, 1, CodeValue(kEqual, 3)));
}

// 32.10 reads the day state record's signed first byte; the record's
// pending state does not count until the commit.
TEST_F(VillageBookConditionsTest, TheVillageStatusByteIsTheDayStatesState)
{
    CDayStateRecord& state = VillageData().GetDayStateRecord();
    EXPECT_TRUE(Test(32, 10, CodeValue(kEqual, 0)));
    state.SetPendingState(1);
    EXPECT_TRUE(Test(32, 10, CodeValue(kEqual, 0)));
    state.Commit();
    EXPECT_TRUE(Test(32, 10, CodeValue(kEqual, 1)));
    EXPECT_FALSE(Test(32, 10, CodeValue(kLess, 1)));
    EXPECT_FALSE(Test(32, 10, {}));
}

TEST_F(VillageBookConditionsTest, StockCountWithoutPartsComparesZeroAndCountsTheUpgradeList)
{
    // CodeValue supplies the first eight bytes, and writing at offset 8 grows the block to the
    // twelve bytes used here.
    std::vector<uint8_t> args = CodeValue(kEqual, 0);
    PutU32(args, 4, 0);
    PutU32(args, 8, 0);
    EXPECT_TRUE(Test(38, 3, args));
    CFacility3& stock = VillageData().GetFacility3();
    stock.SetUpgrade(0, 3000);
    stock.SetUpgrade(1, CFacility3::kUpgradeB);
    PutU32(args, 4, 2);
    PutU32(args, 8, 1);  // two listed, one of them 3010
    EXPECT_TRUE(Test(38, 3, args));
    EXPECT_TRUE(Test(38, 4));
}

TEST_F(VillageBookConditionsTest, DevelopmentScoreCountsCurrentLevelsAndStopsCountersAtTheirRange)
{
    EXPECT_TRUE(Test(32, 41, CodeValue(kEqual, 0)));
    VillageData().GetProfile().SetRequestedStage(1);
    m_data->CommitPendingLevels();  // record 100's B: the applied stage
    // Written straight into the committed byte after the commit above, so that commit cannot
    // overwrite it.
    VillageData().GetFacility(4)->SavedArea()[CFacilityRecord::kCommittedOffset] = 2;
    VillageData().GetFacility(5)->SavedArea()[CFacilityRecord::kCommittedOffset] = 1;  // not scored
    // The score is not a plain sum: stage 1 and level 2 would already make 3 without facility 5.
    EXPECT_TRUE(Test(32, 41, CodeValue(kEqual, 2)));

    // A raise never runs past the record's range, so the signed counter
    // cannot wrap.
    CVillageCore& core = VillageData();
    // 200 raises go well past 127, where a signed byte would wrap to a negative number.
    for (int32_t i = 0; i < 200; ++i)
        RaiseDevelopmentCounter(core, 200, DevelopmentCounter::kA);
    EXPECT_EQ(GetDevelopmentCounter(core, 200, DevelopmentCounter::kA), CEventLevelRecord::kMaxLevel);
    EXPECT_FALSE(RaiseDevelopmentCounter(core, 999, DevelopmentCounter::kA));
}

// Record 650 is the kitchen's two grades; 210 and 220 raise their applied
// stage (B) as well as the requested one, each within its record's range.
TEST_F(VillageBookConditionsTest, KitchenRaceAndLookCountersRaiseWithinTheirRanges)
{
    // Here id names the action that raises and conditionId the condition that reads the result
    // back; both are looked up under the same group number.
    const struct
    {
        uint32_t group, id, conditionId;
        int32_t top;
    } rows[] = {
        {135, 1, 1, CKitchenRecord::kGradeMax},
        {135, 50, 2, CKitchenRecord::kGradeMax},
        {136, 2, 2, CRaceCourseRecord::kMaxStage},
        {137, 2, 2, CVillageLookRecord::kMaxStage},
    };
    for (const auto& row : rows) {
        const EventActionHandler raise = m_player->GetActionRegistry()->GetTable(row.group)->Get(row.id);
        ASSERT_NE(raise, nullptr) << row.group << "." << row.id;
        // The second row also proves the two kitchen grades are separate: the first row has
        // already driven its grade to the top, yet this one must still start at 0.
        EXPECT_TRUE(Test(row.group, row.conditionId, CodeValue(kEqual, 0))) << row.group << "." << row.id;
        raise(nullptr, View({}), nullptr);
        EXPECT_TRUE(Test(row.group, row.conditionId, CodeValue(kEqual, 1))) << row.group << "." << row.id;
        // Together with the raise above this makes eleven, and the counter must rest exactly on
        // its top value.
        for (int32_t i = 0; i < 10; ++i)
            raise(nullptr, View({}), nullptr);
        EXPECT_TRUE(Test(row.group, row.conditionId, CodeValue(kEqual, row.top))) << row.group << "." << row.id;
    }
    EXPECT_EQ(VillageData().GetKitchenRecord().GetGrade(), CKitchenRecord::kGradeMax);
    EXPECT_EQ(VillageData().GetKitchenRecord().GetSecondGrade(), CKitchenRecord::kGradeMax);
}

TEST_F(VillageBookConditionsTest, CalendarTestsFollowTheFiveDayCycleAndTheDayTime)
{
    // A new village is on day 1.
    auto cycle = [&](int16_t day) { return Test(6, 1, {uint8_t(day), uint8_t(uint16_t(day) >> 8)}); };
    EXPECT_FALSE(cycle(0));
    // Day 1 plus four is day 5, whose remainder by five is 0. The argument itself is not reduced,
    // so 5 does not match on the same day.
    for (int32_t i = 0; i < 4; ++i)
        Progress().AdvanceDay();
    EXPECT_EQ(VillageData().GetDayCounter(), 5);
    EXPECT_TRUE(cycle(0));
    EXPECT_FALSE(cycle(5));
    for (int32_t i = 0; i < 5; ++i)
        Progress().AdvanceDay();
    EXPECT_TRUE(cycle(0));

    std::vector<uint8_t> seconds;
    PutU16(seconds, 0, uint16_t(kEqual));
    PutU16(seconds, 2, 0);
    Progress().ResetDayTime();
    // Day time counts in thousandths and is cut down to whole seconds: 999 compares as 0, and one
    // more makes 1. Rounding would break the first check.
    Progress().AddDayTime(999);
    EXPECT_TRUE(Test(6, 5, seconds));
    Progress().AddDayTime(1);
    PutU16(seconds, 2, 1);
    EXPECT_TRUE(Test(6, 5, seconds));

    // Stamp 16 reads 0, so it measures the whole day time; a NaN passes.
    auto older = [&](int32_t stamp, float s) {
        std::vector<uint8_t> args;
        PutU32(args, 0, uint32_t(stamp));
        uint32_t bits;
        // Copies the float's bits unchanged; a numeric conversion would lose the fraction and the
        // NaN.
        std::memcpy(&bits, &s, 4);
        PutU32(args, 4, bits);
        return Test(6, 6, args);
    };
    // Day time is 1000 here, so a stamp of 600 is 0.4 seconds old. The age must be strictly
    // greater than the limit: 0.3 passes, 0.4 does not. NaN passing means the condition rejects on
    // "age <= limit" instead of accepting on "age > limit", which would be false.
    Progress().GetFlags().SetDailyValue(15, 600);
    EXPECT_TRUE(older(16, 0.999f));
    EXPECT_FALSE(older(16, 1.0f));
    EXPECT_FALSE(older(15, 0.4f));
    EXPECT_TRUE(older(15, 0.3f));
    EXPECT_TRUE(older(15, std::numeric_limits<float>::quiet_NaN()));
}

TEST_F(VillageBookConditionsTest, QuestCountsOfAnUnknownListCompareZeroAndPassWithoutGameData)
{
    // Byte 0 picks the list, byte 1 is the comparison code, and the count starts at byte 2.
    const std::vector<uint8_t> listTwo = {2, uint8_t(kEqual), 0, 0};
    EXPECT_TRUE(Test(6, 11, listTwo));
    EXPECT_TRUE(Test(6, 11, {0, uint8_t(kEqual), 0, 0}));
    EXPECT_FALSE(Test(6, 11, {0, uint8_t(kEqual), 1, 0}));
    EXPECT_FALSE(Test(18, 50));
    // From here on m_data and the helpers built on it must not be used; Test() still works because
    // it goes through m_player only.
    m_data->Shutdown();
    DestroyGameData();
    // A count of 9 passes, so the answer comes from the absent game data and not from a comparison
    // with zero. The two-byte block below still fails, as the length is checked regardless.
    EXPECT_TRUE(Test(6, 11, {0, uint8_t(kEqual), 9, 0}));
    EXPECT_FALSE(Test(6, 11, {0, uint8_t(kEqual)}));
}

TEST_F(VillageBookConditionsTest, ItemCountsPassOnZeroExceptTheKindCountWhichNeedsAMatchingStack)
{
    std::vector<uint8_t> five;
    for (int32_t i = 0; i < 5; ++i)
        PutU16(five, size_t(2 * i), 0xFFFF);
    // The count byte lands at offset 10, behind five 16-bit ids.
    five.push_back(0);
    EXPECT_TRUE(Test(20, 2, five));
    five[10] = 1;
    EXPECT_FALSE(Test(20, 2, five));

    EXPECT_FALSE(Test(20, 3, {7, 0, 0}));
    std::vector<uint8_t> count;
    PutU32(count, 0, 1234);
    count.push_back(0);
    EXPECT_TRUE(Test(20, 1, count));
    count[4] = 1;
    EXPECT_FALSE(Test(20, 1, count));

    // Tally index 50 is past the 50 kinds: it compares 0.
    std::vector<uint8_t> tally = {50, 0};
    PutU16(tally, 2, uint16_t(kEqual));
    PutU32(tally, 4, 0);
    EXPECT_TRUE(Test(20, 10, tally));
    // Selector 4 fails even for a count of zero, while selector 0 accepts it.
    EXPECT_FALSE(Test(20, 4, {4, 0, 0, 0}));
    EXPECT_TRUE(Test(20, 4, {0, 0, 0, 0}));
}

// Items 2101..2104 of kind 21 and 2401, 2402 of kind 24: one of each kind
// recorded in its list, one held in pool 4, one nowhere.
class KnownItemsTest : public VillageBookConditionsTest
{
protected:
    void SetUp() override
    {
        // Skips the parent fixture's SetUp on purpose, since that would boot the game data before
        // the item rows are attached. The rows must be in m_params by the time BootGameData runs.
        eventtest::EventTest::SetUp();
        CParamWriter items;
        // The byte at offset 121 is the item's kind, which decides the list the item is counted
        // for.
        for (const uint32_t id : {2101u, 2102u, 2103u, 2104u})
            items.AddRow(id, CParamRowBuilder(128).U8(121, 21).U8(123, 99).Bytes());
        for (const uint32_t id : {2401u, 2402u})
            items.AddRow(id, CParamRowBuilder(128).U8(121, 24).U8(123, 99).Bytes());
        m_params.Attach(7, items);
        m_data = &BootGameData();
        m_player = &Village();
    }
};

TEST_F(KnownItemsTest, KnownItemsCountRecordedAndHeldItemsOfTheListsKind)
{
    CVillageData& village = VillageData();
    ASSERT_TRUE(village.GetSpecialSetA().Add(2101));
    ASSERT_TRUE(village.GetSpecialSetA().Add(2103));
    ASSERT_TRUE(village.GetSpecialSetC().Add(2402));
    CItemStack& special = m_data->GetItemStorage().GetStackAt(0, kItemPoolSpecial);
    special.Set(CItemId(2102), 1);
    auto known = [&](uint16_t which, uint16_t n) {
        std::vector<uint8_t> args;
        PutU16(args, 0, which);
        PutU16(args, 2, n);
        return Test(20, 4, args);
    };
    // Kind 21 in list A: 2101, 2103 listed, 2102 held.
    EXPECT_TRUE(known(0, 3));
    // The fourth item of the kind, 2104, is neither recorded nor held, so it must not be counted.
    EXPECT_FALSE(known(0, 4));
    // Kind 24 in the list of a hundred (set C): 2402.
    EXPECT_TRUE(known(1, 1));
    EXPECT_FALSE(known(1, 2));
    EXPECT_FALSE(known(4, 0));
}

TEST_F(KnownItemsTest, TheTradeOfferIsPaidOnlyWithItsWantedItemsHeld)
{
    CBarterOfferRecord& offer = m_data->GetBarterOffer();
    // No wanted item: false however much is held.
    offer.SetWanted(0, 0);
    EXPECT_FALSE(Test(20, 31));
    offer.SetWanted(2101, 3);
    // Two of the three wanted are not enough; the single item added next reaches the amount.
    ASSERT_TRUE(ItemStorageAdd(m_data->GetItemStorage(), CItemId(2101), 2, kItemPoolBox, false));
    EXPECT_FALSE(Test(20, 31));
    ASSERT_TRUE(ItemStorageAdd(m_data->GetItemStorage(), CItemId(2101), 1, kItemPoolBox, false));
    EXPECT_TRUE(Test(20, 31));
    EXPECT_TRUE(Test(20, 32));
    // The fallback flag turns 20.32 off although all three items are still held. 20.30 ignores the
    // goods and waits for the done flag.
    offer.SetFallback(true);
    EXPECT_FALSE(Test(20, 32));
    EXPECT_FALSE(Test(20, 30));
    offer.SetDone(true);
    EXPECT_TRUE(Test(20, 30));
}

TEST_F(VillageBookConditionsTest, MoneyCultureAndEveningTotalsCompareTheirRecords)
{
    m_data->GetItemStorage().SetMoney(500);
    EXPECT_TRUE(Test(19, 1, CodeValue(kAtLeast, 500)));
    EXPECT_FALSE(Test(19, 1, CodeValue(kAtLeast, 501)));

    // Table 7 is looked up as table 0.
    m_data->GetCultureShockRecord().Set(0, 12, true, false);
    std::vector<uint8_t> shock;
    PutU16(shock, 0, 7);
    PutU16(shock, 2, 12);
    EXPECT_TRUE(Test(40, 2, shock));
    // Table 1 is a real table of its own, so it is not redirected and does not see the entry made
    // in table 0.
    PutU16(shock, 0, 1);
    EXPECT_FALSE(Test(40, 2, shock));
    // The expected points are read from the record itself, so this holds whatever entry 12 is
    // worth.
    EXPECT_TRUE(Test(40, 1, CodeValue(kEqual, m_data->GetCultureShockRecord().GetPoints())));
    EXPECT_FALSE(Test(40, 10));

    std::vector<uint8_t> total;
    PutU16(total, 0, uint16_t(kEqual));
    PutU16(total, 2, 0);
    EXPECT_TRUE(Test(10, 10, total));
}

}  // namespace
