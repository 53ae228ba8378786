/*
 * Defines the kernel layer's failure codes, a gapless run of distinct negative values from -0x101
 * down to -0x113, so a caller can test for failure by sign and for the cause by value.
 */
#pragma once

#include <cstdint>

namespace plat {

// Results of the kernel layer: 0 (or a non-negative value) is success, every
// failure is one of these negative codes.
inline constexpr int32_t kErrorIllegalArgument = -0x101;
inline constexpr int32_t kErrorNoThread = -0x102;
inline constexpr int32_t kErrorThreadNotDormant = -0x103;
inline constexpr int32_t kErrorThreadRunning = -0x104;
inline constexpr int32_t kErrorTimeout = -0x105;
inline constexpr int32_t kErrorHostRefused = -0x106;
// Also returned by NotifyCallback when the callback exists but its owner thread is gone.
inline constexpr int32_t kErrorNoCallback = -0x107;
inline constexpr int32_t kErrorNotCallbackOwner = -0x108;
inline constexpr int32_t kErrorLwMutexExists = -0x109;
inline constexpr int32_t kErrorNoLwMutex = -0x10A;
inline constexpr int32_t kErrorLwMutexLocked = -0x10B;
inline constexpr int32_t kErrorLwMutexNotOwner = -0x10C;
// The owner locked a non-recursive mutex again; it is told at once, since waiting for itself would
// never end.
inline constexpr int32_t kErrorLwMutexRecursion = -0x10D;
// For threads that were already waiting at the time of the delete; later callers get
// kErrorNoLwMutex.
inline constexpr int32_t kErrorLwMutexDeleted = -0x10E;
inline constexpr int32_t kErrorNoFreeSlot = -0x10F;
inline constexpr int32_t kErrorSlotInUse = -0x110;
inline constexpr int32_t kErrorSlotEmpty = -0x111;
inline constexpr int32_t kErrorVolatileMemHeld = -0x112;
inline constexpr int32_t kErrorVolatileMemNotHeld = -0x113;

}  // namespace plat
