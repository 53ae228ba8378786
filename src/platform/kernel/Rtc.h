#pragma once

#include <cstdint>

namespace plat {

// Microseconds from 0001-01-01 00:00:00 UTC to 1970-01-01 00:00:00 UTC.
inline constexpr uint64_t kRtcTickAtUnixEpoch = 62135596800ull * 1000000ull;

// A calendar date of the real-time clock.
struct RtcDate
{
    int32_t year;   // 1..9999
    int32_t month;  // 1..12
    int32_t day;    // 1..31
};

// The real-time clock's current tick: microseconds since 0001-01-01 00:00
// UTC. Normally the host's wall clock; after PinRtcTick it is the pinned tick
// plus the system time (GetSystemTimeWide) that passed since the pin, so a
// virtual clock makes it repeatable.
uint64_t GetRtcCurrentTick();

// The local calendar date of the current tick. While pinned the local time
// is UTC, so the date does not depend on the host's time zone.
RtcDate GetRtcLocalDate();

// The calendar date of a tick, in UTC. Ticks past 9999-12-31 give that day.
RtcDate RtcTickToDate(uint64_t tick);

// Pins the clock to tick (see GetRtcCurrentTick); UnpinRtc returns to the
// host's wall clock.
void PinRtcTick(uint64_t tick);
void UnpinRtc();
bool IsRtcPinned();

}  // namespace plat
