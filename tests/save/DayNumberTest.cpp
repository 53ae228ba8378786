/*
 * Checks the day count that stands for a calendar date, where day 1 is 1 January of year 1 and 0
 * stands for no date. Dates are turned into numbers and back, so an error in either direction
 * shows as a mismatch. The edit test changes one part of a date and reads the result through
 * ToDate. The last test derives today from the platform clock, which it pins first and releases
 * afterwards.
 */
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
    // 400 divides 2000, so 29 February lies between the two dates and the difference is 2; it does
    // not divide 2100, which gives 1.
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
    // A marker: both refused conversions below must leave the outputs alone, so y still holds 7 at
    // the end.
    y = 7;
    EXPECT_FALSE(CDayNumber(0).ToDate(&y, &m, &d));
    EXPECT_FALSE(CDayNumber(CDayNumber::FromDate(9999, 12, 31).Get() + 1).ToDate(&y, &m, &d));
    EXPECT_EQ(y, 7);
    const CDayNumber leapDay = CDayNumber::FromDate(2024, 2, 29);
    EXPECT_EQ(leapDay.GetYear() * 10000 + leapDay.GetMonth() * 100 + leapDay.GetDayOfMonth(), 20240229);
    EXPECT_EQ(CDayNumber(0).GetYear() + CDayNumber(0).GetMonth() + CDayNumber(0).GetDayOfMonth(), 0);
}

// The date edits of the birthday entry, and the lengths they clamp to.
TEST(DayNumberTest, DateEditsClampTheDayToTheMonth)
{
    // Month and year edits shorten a day that no longer fits, but a value out of range is refused
    // and changes nothing: day 31 set on 12 April leaves the 12th, not the 30th.
    struct Case
    {
        int32_t y, m, d;
        char edit;  // 'y' year, 'm' month, 'd' day
        int32_t value;
        int32_t expected;  // yyyymmdd
    } cases[] = {
        {2020, 1, 31, 'm', 4, 20200430},     {2020, 3, 31, 'm', 2, 20200229},    {2019, 3, 31, 'm', 2, 20190228},
        {2020, 2, 29, 'y', 2021, 20210228},  {2020, 2, 29, 'y', 2024, 20240229}, {2020, 5, 12, 'd', 31, 20200531},
        {2020, 4, 12, 'd', 31, 20200412},    {2020, 4, 12, 'm', 13, 20200412},   {2020, 4, 12, 'd', 0, 20200412},
        {2020, 4, 12, 'y', 10000, 20200412},
    };
    for (const Case& c : cases) {
        CDayNumber day = CDayNumber::FromDate(c.y, c.m, c.d);
        if (c.edit == 'y')
            day.SetYear(c.value);
        else if (c.edit == 'm')
            day.SetMonth(c.value);
        else
            day.SetDayOfMonth(c.value);
        int32_t y = 0, m = 0, d = 0;
        ASSERT_TRUE(day.ToDate(&y, &m, &d));
        EXPECT_EQ(y * 10000 + m * 100 + d, c.expected) << c.y << "-" << c.m << "-" << c.d << " " << c.edit;
    }
    CDayNumber none;
    none.SetMonth(3);
    EXPECT_EQ(none.Get(), 0);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2021, 12), 31);
    EXPECT_EQ(DaysInMonth(2021, 0), 0);
    EXPECT_EQ(DaysInMonth(2021, 13), 0);
}

TEST(DayNumberTest, TodayFollowsThePinnedClock)
{
    plat::UseVirtualClock(0);
    plat::PinRtcTick(plat::kRtcTickAtUnixEpoch);
    const CDayNumber today = GetTodayDayNumber();
    EXPECT_EQ(today.Get(), CDayNumber::FromDate(1970, 1, 1).Get());
    // One day in microseconds; the pinned RTC moves on with the virtual clock.
    plat::AdvanceVirtualClock(86400ull * 1000000ull);
    EXPECT_EQ(CDayNumber::Difference(GetTodayDayNumber(), today), 1);
    // The clock settings are process-wide, so they are undone here for the tests that follow.
    plat::UnpinRtc();
    plat::UseRealClock();
    EXPECT_GT(GetTodayDayNumber().Get(), today.Get());
}

}  // namespace
