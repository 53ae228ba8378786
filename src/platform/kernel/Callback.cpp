/*
 * Delivers notifications to callbacks on the thread that created them. A global table maps ids to
 * functions and owner threads; NotifyCallback looks up the owner and appends to the queue in its
 * thread record, and CheckCallbacks, run by the owner, empties that queue. DelayThreadCB and
 * PollCallbacks build on CheckCallbacks for waits and frames, each with a host hook. The table's
 * mutex and a thread's mutex are taken one after the other, not nested, and neither is held while
 * a callback runs.
 */
#include "platform/kernel/Callback.h"

#include "platform/kernel/Clock.h"
#include "platform/kernel/KernelErrors.h"
#include "platform/kernel/ThreadRecord.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>

namespace plat {
namespace {

struct CallbackRecord
{
    char name[32];
    CallbackFunction function;
    void* common;
    // Weak, so a registered callback does not keep the record of a finished thread alive.
    std::weak_ptr<detail::ThreadRecord> owner;
};

struct CallbackTable
{
    std::mutex mutex;
    std::map<CallbackId, CallbackRecord> callbacks;
    // Ids only count up, so a notice still queued for a deleted callback cannot reach a newer one.
    CallbackId nextId = 1;
};

CallbackTable& Table()
{
    static CallbackTable* table = new CallbackTable;  // outlives every thread, never destroyed
    return *table;
}

std::atomic<FrameHook> g_frameHook{nullptr};
std::atomic<void*> g_frameHookUser{nullptr};
std::atomic<uint64_t> g_completedFrames{0};
std::atomic<WaitHook> g_waitHook{nullptr};
std::atomic<void*> g_waitHookUser{nullptr};

}  // namespace

CallbackId CreateCallback(const char* name, CallbackFunction function, void* common)
{
    if (function == nullptr) {
        return kErrorIllegalArgument;
    }
    detail::ThreadRecord& owner = detail::CurrentThread();
    // The weak owner link needs the shared pointer, while CurrentThread gives a plain reference,
    // hence the lookup by id.
    std::shared_ptr<detail::ThreadRecord> ownerRecord = detail::FindThread(owner.id);
    CallbackRecord record{};
    // Names longer than 31 characters are cut; a null name is stored as empty.
    std::snprintf(record.name, sizeof(record.name), "%s", name != nullptr ? name : "");
    record.function = function;
    record.common = common;
    record.owner = ownerRecord;
    CallbackTable& table = Table();
    std::lock_guard lock(table.mutex);
    const CallbackId id = table.nextId++;
    table.callbacks.emplace(id, record);
    return id;
}

int32_t DeleteCallback(CallbackId id)
{
    CallbackTable& table = Table();
    std::lock_guard lock(table.mutex);
    return table.callbacks.erase(id) == 1 ? 0 : kErrorNoCallback;
}

int32_t NotifyCallback(CallbackId id, uint32_t argument)
{
    std::shared_ptr<detail::ThreadRecord> owner;
    {
        CallbackTable& table = Table();
        std::lock_guard lock(table.mutex);
        auto found = table.callbacks.find(id);
        if (found == table.callbacks.end()) {
            return kErrorNoCallback;
        }
        owner = found->second.owner.lock();
    }
    if (!owner) {
        return kErrorNoCallback;  // the owner thread is gone; nobody could run it
    }
    {
        std::lock_guard lock(owner->mutex);
        owner->callbacks.push_back({id, argument});
    }
    // Wakes the owner if it is waiting in DelayThreadCB; otherwise the notice stays queued until
    // its next check.
    owner->changed.notify_all();
    return 0;
}

int32_t CheckCallbacks()
{
    detail::ThreadRecord& self = detail::CurrentThread();
    std::deque<detail::PendingCallback> pending;
    {
        std::lock_guard lock(self.mutex);
        // Taking the whole queue at once frees the mutex for notifiers and bounds the loop: a
        // callback that notifies itself adds to the new queue, not to this one.
        pending.swap(self.callbacks);
    }
    int32_t ran = 0;
    for (const detail::PendingCallback& notice : pending) {
        CallbackFunction function = nullptr;
        void* common = nullptr;
        {
            CallbackTable& table = Table();
            std::lock_guard lock(table.mutex);
            auto found = table.callbacks.find(notice.id);
            if (found == table.callbacks.end()) {
                continue;  // deleted after it was notified
            }
            // Function and argument are copied out so the call runs unlocked; the callback may
            // then create, delete or notify callbacks without deadlock.
            function = found->second.function;
            common = found->second.common;
        }
        function(1, notice.argument, common);
        ++ran;
    }
    return ran;
}

void SetWaitHook(WaitHook hook, void* user)
{
    // The user pointer is stored before the hook, so a reader that sees the new hook through its
    // acquire load also sees the pointer.
    g_waitHookUser.store(user, std::memory_order_release);
    g_waitHook.store(hook, std::memory_order_release);
}

int32_t DelayThreadCB(uint32_t micros)
{
    if (WaitHook hook = g_waitHook.load(std::memory_order_acquire))
        hook(g_waitHookUser.load(std::memory_order_acquire));
    CheckCallbacks();
    if (IsVirtualClock()) {
        return DelayThread(micros);
    }
    detail::ThreadRecord& self = detail::CurrentThread();
    // Fixed once, so time spent in callbacks counts towards the delay instead of extending it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(micros);
    for (;;) {
        {
            std::unique_lock lock(self.mutex);
            // False means the deadline passed with an empty queue. Notices already queued at the
            // deadline make it true, so they run before the wait ends.
            if (!self.changed.wait_until(lock, deadline, [&] { return !self.callbacks.empty(); })) {
                return 0;
            }
        }
        CheckCallbacks();
    }
}

void SetFrameHook(FrameHook hook, void* user)
{
    g_frameHookUser.store(user, std::memory_order_release);
    g_frameHook.store(hook, std::memory_order_release);
}

int32_t PollCallbacks()
{
    const int32_t ran = CheckCallbacks();
    // Counted after the callbacks and before the hook: in the first frame a callback reads 0 from
    // GetCompletedFrames and the hook gets 1.
    const uint64_t frames = g_completedFrames.fetch_add(1, std::memory_order_acq_rel) + 1;
    if (FrameHook hook = g_frameHook.load(std::memory_order_acquire)) {
        hook(frames, g_frameHookUser.load(std::memory_order_acquire));
    }
    return ran;
}

uint64_t GetCompletedFrames() { return g_completedFrames.load(std::memory_order_acquire); }

}  // namespace plat
