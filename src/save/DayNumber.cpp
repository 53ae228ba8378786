#include "save/DayNumber.h"

#include "platform/kernel/Rtc.h"

namespace {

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
    int32_t count = before * 365 + before / 4 - before / 100 + before / 400;
    count += kDaysBeforeMonth[month - 1] + (month > 2 && leap ? 1 : 0);
    return CDayNumber(count + day);
}

CDayNumber GetTodayDayNumber()
{
    const plat::RtcDate date = plat::GetRtcLocalDate();
    return CDayNumber::FromDate(date.year, date.month, date.day);
}
