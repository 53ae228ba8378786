#pragma once

#include <cstdint>

namespace plat {

using CallbackId = int32_t;

// A callback runs on the thread that created it, and only inside CheckCallbacks,
// PollCallbacks and the waits that process callbacks (DelayThreadCB). count is the
// number of notifications it stands for (always 1: notifications are queued one
// by one and never merged) and argument the one given by the notifier.
using CallbackFunction = int32_t (*)(int32_t count, uint32_t argument, void* common);

// Creates a callback owned by the calling thread. Returns its id (> 0) or
// kErrorIllegalArgument for a null function.
CallbackId CreateCallback(const char* name, CallbackFunction function, void* common);

// Deletes a callback; notifications still queued for it are dropped. Returns 0 or
// kErrorNoCallback.
int32_t DeleteCallback(CallbackId id);

// Queues one notification of the callback to its owner thread. Any thread may
// notify. Returns 0 or kErrorNoCallback.
int32_t NotifyCallback(CallbackId id, uint32_t argument);

// Runs the notifications queued for the calling thread so far, in the order
// they were queued; notifications queued while they run wait for the next
// check. Returns how many callbacks ran.
int32_t CheckCallbacks();

// Sleeps like DelayThread, running the calling thread's callbacks as they arrive.
// Returns 0.
int32_t DelayThreadCB(uint32_t micros);

// The host's frame hook: called at the end of every PollCallbacks with the number
// of frames completed so far (1 after the first frame). Null removes it.
using FrameHook = void (*)(uint64_t frameIndex, void* user);
void SetFrameHook(FrameHook hook, void* user);

// The host's wait hook: called at the start of every DelayThreadCB, on the
// waiting thread, before its callbacks run (the game's blocking waits, in
// which no frame ends). Null removes it.
using WaitHook = void (*)(void* user);
void SetWaitHook(WaitHook hook, void* user);

// The frame's callback service, called once per frame by the game: CheckCallbacks,
// then the frame hook. Returns how many callbacks ran.
int32_t PollCallbacks();

// Frames completed so far (calls of PollCallbacks since the process started).
uint64_t GetCompletedFrames();

}  // namespace plat
