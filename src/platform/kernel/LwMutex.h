#pragma once

#include <cstdint>

namespace plat {

// The caller's storage of a lightweight mutex. It must be zeroed before the
// first create and must not move or be copied while the mutex is alive; the
// host mutex itself lives outside it.
struct LwMutexWorkArea
{
    alignas(8) uint8_t bytes[32];
};
static_assert(sizeof(LwMutexWorkArea) == 32);

inline constexpr uint32_t kLwMutexAttrRecursive = 0x200;

struct LwMutexStatus
{
    int32_t owner;  // thread id, 0 when free
    int32_t count;  // lock count of the owner
};

// Creates a mutex in the work area, held by the caller initialCount times when
// that is above 0. Returns 0, kErrorLwMutexExists when the area already holds a
// live mutex, or kErrorIllegalArgument (null area, negative count, a count above
// 1 on a mutex that is not recursive).
int32_t CreateLwMutex(LwMutexWorkArea* workArea, const char* name, uint32_t attributes, int32_t initialCount,
                      const void* options);

// Deletes the mutex; threads waiting for it get kErrorLwMutexDeleted. Returns 0 or
// kErrorNoLwMutex.
int32_t DeleteLwMutex(LwMutexWorkArea* workArea);

// Takes the mutex count times, waiting while another thread holds it (null
// timeout: for ever). A recursive mutex held by the caller is taken again at
// once. Returns 0, kErrorNoLwMutex, kErrorLwMutexRecursion, kErrorTimeout,
// kErrorLwMutexDeleted or kErrorIllegalArgument (count below 1).
int32_t LockLwMutex(LwMutexWorkArea* workArea, int32_t count, const uint32_t* timeoutMicros);

// As LockLwMutex, but returns kErrorLwMutexLocked instead of waiting.
int32_t TryLockLwMutex(LwMutexWorkArea* workArea, int32_t count);

// Gives count of the caller's holds back. Returns 0, kErrorNoLwMutex,
// kErrorLwMutexNotOwner or kErrorIllegalArgument (count below 1 or above the
// held count).
int32_t UnlockLwMutex(LwMutexWorkArea* workArea, int32_t count);

// Returns 0 and the owner and count, or kErrorNoLwMutex.
int32_t GetLwMutexStatus(const LwMutexWorkArea* workArea, LwMutexStatus* status);

}  // namespace plat
