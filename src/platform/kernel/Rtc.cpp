/*
 * Turns time into microsecond ticks and calendar dates, either from the host's wall clock or from
 * a pinned tick that advances with GetSystemTimeWide. Three atomics hold the pin: the flag decides
 * which source the readers use, and the other two matter only while it is set. Dates come from
 * ticks by plain day arithmetic, except the unpinned local date, which the C library works out.
 */
#include "platform/kernel/Rtc.h"

#include "platform/kernel/Clock.h"

#include <atomic>
#include <ctime>

namespace plat {
namespace {

std::atomic<bool> g_pinned{false};
std::atomic<uint64_t> g_pinnedTick{0};
std::atomic<uint64_t> g_systemTimeAtPin{0};

uint64_t WallClockTick()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return kRtcTickAtUnixEpoch + static_cast<uint64_t>(now.tv_sec) * 1000000u +
           static_cast<uint64_t>(now.tv_nsec) / 1000u;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
RtcDate DateFromUnixDays(int64_t days)
{
    // Moves day 0 to a 1 March, so a leap day falls at the end of a counted year. Day 0 becomes
    // 719468: era 4, year 369 of it, day 306, mp 10, which gives 1970-01-01.
    days += 719468;
    // Division truncates toward zero, so negative days are shifted first to round down.
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    // mp counts months from March; 10 and 11 are January and February of the next calendar year.
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return RtcDate{static_cast<int32_t>(year), static_cast<int32_t>(month), static_cast<int32_t>(day)};
}

}  // namespace

uint64_t GetRtcCurrentTick()
{
    if (!g_pinned.load(std::memory_order_acquire))
        return WallClockTick();
    return g_pinnedTick.load(std::memory_order_acquire) + (GetSystemTimeWide() - g_systemTimeAtPin.load());
}

RtcDate RtcTickToDate(uint64_t tick)
{
    constexpr uint64_t kMicrosPerDay = 86400ull * 1000000ull;
    constexpr uint64_t kLastTick = 315537897600ull * 1000000ull - 1;  // 9999-12-31 23:59:59.999999
    if (tick > kLastTick)
        tick = kLastTick;
    // Tick 0 gives -719162, hence the signed casts before subtracting.
    const int64_t unixDays =
        static_cast<int64_t>(tick / kMicrosPerDay) - static_cast<int64_t>(kRtcTickAtUnixEpoch / kMicrosPerDay);
    return DateFromUnixDays(unixDays);
}

RtcDate GetRtcLocalDate()
{
    if (g_pinned.load(std::memory_order_acquire))
        return RtcTickToDate(GetRtcCurrentTick());
    const time_t now = time(nullptr);
    tm local{};
    // If the conversion fails, the UTC date stands in.
    if (localtime_r(&now, &local) == nullptr)
        return RtcTickToDate(WallClockTick());
    return RtcDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void PinRtcTick(uint64_t tick)
{
    g_pinnedTick.store(tick, std::memory_order_release);
    g_systemTimeAtPin.store(GetSystemTimeWide(), std::memory_order_release);
    // Stored last: a reader that sees the flag set also sees the two values above.
    g_pinned.store(true, std::memory_order_release);
}

void UnpinRtc() { g_pinned.store(false, std::memory_order_release); }

bool IsRtcPinned() { return g_pinned.load(std::memory_order_acquire); }

}  // namespace plat
