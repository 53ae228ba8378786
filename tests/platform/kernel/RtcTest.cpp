/*
 * Checks the conversion of ticks to calendar dates, a clock pinned to a chosen tick, and the
 * console id. Ticks are microseconds counted from 1 January of year 1. Pinned values are process
 * settings, so the tests undo them and then check that the host's own values are back.
 */
#include "platform/kernel/Clock.h"
#include "platform/kernel/ConsoleId.h"
#include "platform/kernel/Rtc.h"

#include <gtest/gtest.h>

namespace {

// The ull suffixes force 64-bit arithmetic: the product, 86,400,000,000, does not fit in 32 bits.
constexpr uint64_t kMicrosPerDay = 86400ull * 1000000ull;

struct DateCase
{
    uint64_t tick;
    plat::RtcDate date;
};

class RtcDateTest : public ::testing::TestWithParam<DateCase>
{};

TEST_P(RtcDateTest, TickGivesItsCalendarDate)
{
    const plat::RtcDate date = plat::RtcTickToDate(GetParam().tick);
    EXPECT_EQ(date.year, GetParam().date.year);
    EXPECT_EQ(date.month, GetParam().date.month);
    EXPECT_EQ(date.day, GetParam().date.day);
}

// The cases sit on boundaries. One tick before the Unix epoch must fall on the previous day, and
// day 47540 after it is 28 February 2100 with 1 March directly following. The largest tick lies
// far beyond year 9999, so the date is held at the last day of that year.
INSTANTIATE_TEST_SUITE_P(Dates, RtcDateTest,
                         ::testing::Values(DateCase{0, {1, 1, 1}}, DateCase{kMicrosPerDay * 31, {1, 2, 1}},
                                           DateCase{plat::kRtcTickAtUnixEpoch, {1970, 1, 1}},
                                           DateCase{plat::kRtcTickAtUnixEpoch - 1, {1969, 12, 31}},
                                           // 2000 is a leap year, 2100 is not.
                                           DateCase{plat::kRtcTickAtUnixEpoch + 11016 * kMicrosPerDay, {2000, 2, 29}},
                                           DateCase{plat::kRtcTickAtUnixEpoch + 47541 * kMicrosPerDay, {2100, 3, 1}},
                                           DateCase{plat::kRtcTickAtUnixEpoch + 47540 * kMicrosPerDay, {2100, 2, 28}},
                                           DateCase{~0ull, {9999, 12, 31}}));

TEST(RtcTest, PinnedTickFollowsTheVirtualClock)
{
    plat::UseVirtualClock(5000);
    // Ten microseconds before midnight, so the advance of 25 ends 15 microseconds into the next
    // day.
    const uint64_t start = plat::kRtcTickAtUnixEpoch + 20000 * kMicrosPerDay - 10;
    plat::PinRtcTick(start);
    EXPECT_TRUE(plat::IsRtcPinned());
    // The pinned tick counts from the moment of pinning: the 5000 already on the virtual clock is
    // not added.
    EXPECT_EQ(plat::GetRtcCurrentTick(), start);
    plat::AdvanceVirtualClock(25);
    EXPECT_EQ(plat::GetRtcCurrentTick(), start + 25);
    // The pinned local date is the UTC date: the advance crossed midnight.
    const plat::RtcDate date = plat::GetRtcLocalDate();
    const plat::RtcDate expected = plat::RtcTickToDate(start + 25);
    EXPECT_EQ(date.day, expected.day);
    EXPECT_NE(plat::RtcTickToDate(start).day, expected.day);
    plat::UnpinRtc();
    plat::UseRealClock();
    EXPECT_FALSE(plat::IsRtcPinned());
    EXPECT_GT(plat::GetRtcCurrentTick(), plat::kRtcTickAtUnixEpoch);
}

TEST(ConsoleIdTest, PinnedIdComesBackAndHostIdIsStable)
{
    uint8_t first[plat::kConsoleIdSize] = {};
    uint8_t second[plat::kConsoleIdSize] = {};
    EXPECT_EQ(plat::GetConsoleId(first), 0);
    EXPECT_EQ(plat::GetConsoleId(second), 0);
    EXPECT_EQ(0, memcmp(first, second, sizeof(first)));

    const uint8_t pinned[plat::kConsoleIdSize] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    plat::SetConsoleId(pinned);
    EXPECT_EQ(plat::GetConsoleId(second), 0);
    EXPECT_EQ(0, memcmp(pinned, second, sizeof(pinned)));
    // Null removes the pinned id, so the next read must match the one taken at the start.
    plat::SetConsoleId(nullptr);
    EXPECT_EQ(plat::GetConsoleId(second), 0);
    EXPECT_EQ(0, memcmp(first, second, sizeof(first)));
    EXPECT_NE(plat::GetConsoleId(nullptr), 0);
}

}  // namespace
