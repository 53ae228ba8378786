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

TEST(DayNumberTest, DayNumbersTurnBackIntoTheirDates)
{
    // Every day from 1896 to 2404 crosses the century and 400-year leap rules.
    for (int32_t day = CDayNumber::FromDate(1896, 1, 1).Get(); day <= CDayNumber::FromDate(2404, 12, 31).Get(); ++day) {
        int32_t y = 0, m = 0, d = 0;
        ASSERT_TRUE(CDayNumber(day).ToDate(&y, &m, &d));
        ASSERT_EQ(CDayNumber::FromDate(y, m, d).Get(), day) << y << "-" << m << "-" << d;
    }
    int32_t y = 0, m = 0, d = 0;
    ASSERT_TRUE(CDayNumber::FromDate(9999, 12, 31).ToDate(&y, &m, &d));
    EXPECT_EQ(y * 10000 + m * 100 + d, 99991231);
    ASSERT_TRUE(CDayNumber(1).ToDate(&y, &m, &d));
    EXPECT_EQ(y * 10000 + m * 100 + d, 10101);
    y = 7;
    EXPECT_FALSE(CDayNumber(0).ToDate(&y, &m, &d));
    EXPECT_FALSE(CDayNumber(CDayNumber::FromDate(9999, 12, 31).Get() + 1).ToDate(&y, &m, &d));
    EXPECT_EQ(y, 7);
    const CDayNumber leapDay = CDayNumber::FromDate(2024, 2, 29);
    EXPECT_EQ(leapDay.GetYear() * 10000 + leapDay.GetMonth() * 100 + leapDay.GetDayOfMonth(), 20240229);
    EXPECT_EQ(CDayNumber(0).GetYear() + CDayNumber(0).GetMonth() + CDayNumber(0).GetDayOfMonth(), 0);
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
