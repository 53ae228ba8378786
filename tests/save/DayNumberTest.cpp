#include "save/DayNumber.h"

#include "platform/kernel/Clock.h"
#include "platform/kernel/Rtc.h"

#include <gtest/gtest.h>

namespace {

TEST(DayNumberTest, DatesCountFromTheFirstDay)
{
    EXPECT_EQ(CDayNumber::FromDate(1, 1, 1).Get(), 1);
    EXPECT_EQ(CDayNumber::FromDate(1, 12, 31).Get(), 365);
    EXPECT_EQ(CDayNumber::FromDate(2, 1, 1).Get(), 366);
    EXPECT_EQ(CDayNumber::Difference(CDayNumber::FromDate(2000, 3, 1), CDayNumber::FromDate(2000, 2, 28)), 2);
    EXPECT_EQ(CDayNumber::Difference(CDayNumber::FromDate(2100, 3, 1), CDayNumber::FromDate(2100, 2, 28)), 1);
    EXPECT_EQ(CDayNumber::Difference(CDayNumber::FromDate(1970, 1, 1), CDayNumber::FromDate(1971, 1, 1)), -365);
    // Dates that do not exist give 0.
    EXPECT_EQ(CDayNumber::FromDate(2001, 2, 29).Get(), 0);
    EXPECT_EQ(CDayNumber::FromDate(2000, 13, 1).Get(), 0);
    EXPECT_EQ(CDayNumber::FromDate(0, 1, 1).Get(), 0);
    EXPECT_EQ(CDayNumber::FromDate(2000, 4, 31).Get(), 0);
}

TEST(DayNumberTest, TodayFollowsThePinnedClock)
{
    plat::UseVirtualClock(0);
    plat::PinRtcTick(plat::kRtcTickAtUnixEpoch);
    const CDayNumber today = GetTodayDayNumber();
    EXPECT_EQ(today.Get(), CDayNumber::FromDate(1970, 1, 1).Get());
    plat::AdvanceVirtualClock(86400ull * 1000000ull);
    EXPECT_EQ(CDayNumber::Difference(GetTodayDayNumber(), today), 1);
    plat::UnpinRtc();
    plat::UseRealClock();
    EXPECT_GT(GetTodayDayNumber().Get(), today.Get());
}

}  // namespace
