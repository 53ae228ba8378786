/*
 * Converts between calendar dates and day counts, applying the Gregorian leap rule to the whole
 * range. The getters and setters build on ToDate and FromDate: a setter splits the day, changes
 * one part and stores the result only if FromDate accepts it. Day 0 stands for an invalid date
 * throughout.
 */
#include "save/DayNumber.h"

#include "platform/kernel/Rtc.h"

#include <algorithm>

namespace {

// 1900 is not a leap year, 2000 is.
bool IsLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

CDayNumber CDayNumber::FromDate(int32_t year, int32_t month, int32_t day)
{
    static constexpr int32_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    static constexpr int32_t kDaysInMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return CDayNumber(0);
    const bool leap = IsLeapYear(year);
    const int32_t monthDays = kDaysInMonth[month - 1] + (month == 2 && leap ? 1 : 0);
    if (day > monthDays)
        return CDayNumber(0);
    const int32_t before = year - 1;
    // For 2000-03-01 the 1999 full years give 729635 + 499 - 19 + 4 = 730119 days; 59 + 1 for the
    // months and 1 for the day make 730180.
    int32_t count = before * 365 + before / 4 - before / 100 + before / 400;
    count += kDaysBeforeMonth[month - 1] + (month > 2 && leap ? 1 : 0);
    return CDayNumber(count + day);
}

bool CDayNumber::ToDate(int32_t* year, int32_t* month, int32_t* day) const
{
    if (m_day < 1 || m_day > FromDate(9999, 12, 31).Get())
        return false;
    // Whole 400-, 100-, 4- and 1-year spans before the day, from 0001-01-01.
    int32_t left = m_day - 1;
    const int32_t q400 = left / 146097;
    left %= 146097;
    // A 400-year span is one day longer than four centuries, so its last day would divide to 4.
    // For 0400-12-31 left is 146096, and the cap at 3 keeps the date in year 400.
    const int32_t q100 = left / 36524 < 4 ? left / 36524 : 3;
    left -= q100 * 36524;
    const int32_t q4 = left / 1461;
    left %= 1461;
    // The same cap covers the 366th day of a leap year, where 1460 / 365 gives 4.
    const int32_t q1 = left / 365 < 4 ? left / 365 : 3;
    left -= q1 * 365;
    const int32_t y = q400 * 400 + q100 * 100 + q4 * 4 + q1 + 1;
    int32_t m = 1;
    // Stopping at 12 leaves December as the remainder and avoids asking FromDate for month 13.
    for (; m < 12; ++m) {
        const int32_t length = FromDate(y, m + 1, 1).Get() - FromDate(y, m, 1).Get();
        if (left < length)
            break;
        left -= length;
    }
    *year = y;
    *month = m;
    *day = left + 1;
    return true;
}

int32_t CDayNumber::GetYear() const
{
    // These zeros are the answer when ToDate fails, since it leaves them untouched.
    int32_t y = 0, m = 0, d = 0;
    ToDate(&y, &m, &d);
    return y;
}

int32_t CDayNumber::GetMonth() const
{
    int32_t y = 0, m = 0, d = 0;
    ToDate(&y, &m, &d);
    return m;
}

int32_t CDayNumber::GetDayOfMonth() const
{
    int32_t y = 0, m = 0, d = 0;
    ToDate(&y, &m, &d);
    return d;
}

CDayNumber GetTodayDayNumber()
{
    const plat::RtcDate date = plat::GetRtcLocalDate();
    return CDayNumber::FromDate(date.year, date.month, date.day);
}

int32_t DaysInMonth(int32_t year, int32_t month)
{
    static constexpr int32_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

void CDayNumber::SetYear(int32_t year)
{
    int32_t y = 0, m = 0, d = 0;
    if (!ToDate(&y, &m, &d))
        return;
    const CDayNumber moved = FromDate(year, m, std::min(d, DaysInMonth(year, m)));
    if (moved.m_day != 0)
        m_day = moved.m_day;
}

void CDayNumber::SetMonth(int32_t month)
{
    int32_t y = 0, m = 0, d = 0;
    if (!ToDate(&y, &m, &d) || month < 1 || month > 12)
        return;
    // The clamp turns 31 March into 30 April instead of a date that FromDate refuses.
    const CDayNumber moved = FromDate(y, month, std::min(d, DaysInMonth(y, month)));
    if (moved.m_day != 0)
        m_day = moved.m_day;
}

void CDayNumber::SetDayOfMonth(int32_t day)
{
    int32_t y = 0, m = 0, d = 0;
    if (!ToDate(&y, &m, &d))
        return;
    // No clamp here: day 31 in April yields 0, and the old day stays.
    const CDayNumber moved = FromDate(y, m, day);
    if (moved.m_day != 0)
        m_day = moved.m_day;
}
