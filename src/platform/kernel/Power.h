#pragma once

#include "platform/kernel/Callback.h"

#include <cstdint>

namespace plat {

// Power notice bits, the argument of a power callback.
inline constexpr uint32_t kPowerBatteryPresent = 0x80;
inline constexpr uint32_t kPowerBatteryLow = 0x100;
inline constexpr uint32_t kPowerSuspending = 0x10000;
inline constexpr uint32_t kPowerResuming = 0x20000;
inline constexpr uint32_t kPowerResumeComplete = 0x40000;
inline constexpr uint32_t kPowerStandby = 0x80000;

inline constexpr int32_t kPowerSlotCount = 16;

// Registers a callback for power notices in a slot (-1: the first free one).
// Returns the slot, kErrorNoFreeSlot, kErrorSlotInUse, kErrorNoCallback or
// kErrorIllegalArgument.
int32_t RegisterPowerCallback(int32_t slot, CallbackId callback);

// Returns 0, kErrorSlotEmpty or kErrorIllegalArgument.
int32_t UnregisterPowerCallback(int32_t slot);

// Queues a power notice with these flags to every registered callback (on its
// owner thread). Any thread may inject. Returns how many callbacks were notified.
int32_t InjectPowerEvent(uint32_t flags);

// Registers the callback run when the user asks to quit (0 = none). Returns 0 or
// kErrorNoCallback.
int32_t RegisterExitCallback(CallbackId callback);

// Queues the quit request to the exit callback. Returns 1 when one was
// registered, else 0.
int32_t InjectExitRequest();

// The console's power tick: keeps it from dimming or sleeping (type 0: every
// idle timer). The host has no idle timer, so the tick is only counted.
// Returns 0.
int32_t PowerTick(int32_t type);
// Ticks since the process started.
uint64_t GetPowerTickCount();

}  // namespace plat
