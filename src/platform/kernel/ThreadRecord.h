#pragma once

// Kernel-internal: the host's record of one thread, shared by the thread,
// callback and mutex code of this folder.

#include "platform/kernel/Callback.h"
#include "platform/kernel/Thread.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace plat::detail {

struct PendingCallback
{
    CallbackId id;
    uint32_t argument;
};

struct ThreadRecord
{
    ThreadId id = 0;
    ThreadInfo info{};
    ThreadEntry entry = nullptr;
    bool foreign = false;  // a host thread the layer did not create
    uint32_t argumentSize = 0;
    alignas(16) uint8_t argument[kThreadArgumentMax] = {};

    // Guards info.state, info.exitStatus and callbacks; changed is signalled when
    // the thread ends and when a callback is queued.
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<PendingCallback> callbacks;
};

// The calling thread's record (created for a foreign thread on first use).
ThreadRecord& CurrentThread();

// The record of a live thread, or null.
std::shared_ptr<ThreadRecord> FindThread(ThreadId id);

}  // namespace plat::detail
