#pragma once

#include <cstdint>

// A calendar day as a count of days: 0001-01-01 is day 1, each later day one
// more. Stored in saved records as a signed 32-bit word.
class CDayNumber
{
public:
    CDayNumber() = default;
    explicit CDayNumber(int32_t day) : m_day(day) {}

    // The day number of a calendar date; 0 for a date outside 0001-01-01 ..
    // 9999-12-31 or a month or day that does not exist.
    static CDayNumber FromDate(int32_t year, int32_t month, int32_t day);

    int32_t Get() const { return m_day; }
    // The calendar date of this day; false (outputs untouched) outside
    // 0001-01-01 .. 9999-12-31.
    bool ToDate(int32_t* year, int32_t* month, int32_t* day) const;
    // The parts of ToDate; 0 outside its range.
    int32_t GetYear() const;
    int32_t GetMonth() const;
    int32_t GetDayOfMonth() const;

    // The days from b to a (negative when a is earlier).
    static int32_t Difference(CDayNumber a, CDayNumber b) { return a.m_day - b.m_day; }

    // Date edits of a day inside 0001-01-01 .. 9999-12-31 (others, and a
    // result outside that range, leave the day as it is). SetYear keeps the
    // month and day, a 29 February the new year lacks becoming the 28th;
    // SetMonth (1..12) clamps the day to the new month's length;
    // SetDayOfMonth takes 1 up to the month's length.
    void SetYear(int32_t year);
    void SetMonth(int32_t month);
    void SetDayOfMonth(int32_t day);

private:
    int32_t m_day = 0;
};

// 28 to 31 days (29 for February of a leap year); 0 for a month outside
// 1..12.
int32_t DaysInMonth(int32_t year, int32_t month);

// The day number of the real-time clock's local date (pinnable with the
// platform's clock, so tests get a fixed day).
CDayNumber GetTodayDayNumber();
