#pragma once

#include <cstdint>

namespace plat {

// A thread id is above 0. Calls that take an id accept 0 for the calling thread
// where they say so.
using ThreadId = int32_t;

// The body of a thread: it receives the size and address of its own copy of the
// argument block given to StartThread. Its result is the thread's exit status.
using ThreadEntry = int32_t (*)(uint32_t argumentSize, void* argument);

inline constexpr uint32_t kThreadAttrVfpu = 0x4000;
inline constexpr uint32_t kThreadAttrClearStack = 0x200000;

inline constexpr int32_t kThreadPriorityHighest = 1;
inline constexpr int32_t kThreadPriorityLowest = 127;
inline constexpr uint32_t kThreadArgumentMax = 256;
inline constexpr uint32_t kThreadNameMax = 31;

enum class ThreadState : uint8_t { Dormant, Running, Ended };

struct ThreadInfo
{
    char name[kThreadNameMax + 1];
    int32_t priority;
    int32_t initialPriority;
    int32_t stackSize;
    uint32_t attributes;
    ThreadState state;
    int32_t exitStatus;
};

// Creates a dormant thread and records its name (cut to kThreadNameMax), priority,
// stack size and attributes. Priorities are recorded, never enforced: host
// threads run in parallel. Returns the new id, or kErrorIllegalArgument for a
// null entry, a priority outside 1..127 or a negative stack size.
ThreadId CreateThread(const char* name, ThreadEntry entry, int32_t priority, int32_t stackSize, uint32_t attributes);

// Starts a dormant thread. The argument block (at most kThreadArgumentMax bytes)
// is copied, so the caller's block may go away at once. Returns 0, kErrorNoThread,
// kErrorThreadNotDormant, kErrorIllegalArgument or kErrorHostRefused.
int32_t StartThread(ThreadId id, uint32_t argumentSize, const void* argument);

// Waits until the thread has ended (null timeout: for ever). Returns its exit
// status, kErrorNoThread when there is no such thread (also when it already
// ended and deleted itself), kErrorTimeout, or kErrorIllegalArgument when a
// thread waits for itself.
int32_t WaitThreadEnd(ThreadId id, const uint32_t* timeoutMicros);

// Deletes a dormant or ended thread. Returns 0, kErrorNoThread or
// kErrorThreadRunning.
int32_t DeleteThread(ThreadId id);

// Ends the calling thread, which must have been created by CreateThread, and
// deletes it; waiters receive the status.
[[noreturn]] void ExitDeleteThread(int32_t status);

// The calling thread's id. Threads the layer did not create (the process's main
// thread, test threads) receive an id on their first call.
ThreadId GetThreadId();

// Records a new priority (0 = the calling thread). Returns 0, kErrorNoThread or
// kErrorIllegalArgument.
int32_t ChangeThreadPriority(ThreadId id, int32_t priority);

// Clears, then sets attribute bits of the calling thread (recorded only).
// Returns 0.
int32_t ChangeCurrentThreadAttr(uint32_t clearBits, uint32_t setBits);

// Fills info for a thread (0 = the calling thread). Returns 0 or kErrorNoThread.
int32_t GetThreadInfo(ThreadId id, ThreadInfo* info);

}  // namespace plat
