#pragma once

#include <cstdint>

namespace plat {

// System time in microseconds: a monotonic host clock, or, after UseVirtualClock,
// a virtual clock that only delays, waits and AdvanceVirtualClock move.
uint64_t GetSystemTimeWide();

// The low 32 bits of GetSystemTimeWide.
uint32_t GetSystemTimeLow();

// Switches to the virtual clock, starting at startMicros.
void UseVirtualClock(uint64_t startMicros);

// Switches back to the host clock.
void UseRealClock();

bool IsVirtualClock();

// Moves the virtual clock on; does nothing on the host clock.
void AdvanceVirtualClock(uint64_t micros);

// Sleeps without running callbacks. On the virtual clock it only advances the
// clock (and yields). Returns 0.
int32_t DelayThread(uint32_t micros);

}  // namespace plat
