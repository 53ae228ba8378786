/*
 * Implements lightweight mutexes on top of host mutexes that the caller's work area merely points
 * to. Create takes a host mutex from the spare list or allocates one, enters it in the live table
 * and writes its address into the area; lock and unlock follow that address and change owner and
 * count under the host's own mutex. Delete takes it out of the table, marks it deleted and wakes
 * the waiters, and it returns to the spare list once the last of them has left. Where both locks
 * are needed, the table's comes before the host's.
 */
#include "platform/kernel/LwMutex.h"

#include "platform/kernel/KernelErrors.h"
#include "platform/kernel/ThreadRecord.h"

#include <chrono>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace plat {
namespace {

// The work area holds a tag and the address of the host mutex; the host mutex
// lives outside it, and a table of live mutexes tells a real one from stale
// bytes that happen to carry the tag. Host mutexes are recycled, never freed, so
// a thread racing a delete meets a deleted mutex rather than freed memory.
constexpr uint32_t kLiveTag = 0x4C574D58;

struct HostMutex
{
    // Guards the bookkeeping below and is held only briefly; the lock the caller sees is owner and
    // count, so it can stay held between calls.
    std::mutex mutex;
    std::condition_variable released;
    const LwMutexWorkArea* area = nullptr;  // the work area it was created in
    bool recursive = false;
    bool deleted = false;
    // Threads inside the wait in Acquire. A deleted mutex may be recycled only when this is 0.
    int32_t waiters = 0;
    // 0 means free; count is then 0 as well.
    ThreadId owner = 0;
    int32_t count = 0;
};

// Layout of the first bytes of a work area, copied in and out with memcpy, so the raw byte array
// is never accessed through another type.
struct WorkAreaView
{
    uint32_t tag;
    uint32_t reserved;
    HostMutex* host;
};
static_assert(sizeof(WorkAreaView) <= sizeof(LwMutexWorkArea));

struct LiveTable
{
    std::mutex mutex;
    std::unordered_set<const HostMutex*> live;
    // Deleted host mutexes ready for reuse by CreateLwMutex.
    std::vector<HostMutex*> spare;
};

LiveTable& Live()
{
    static LiveTable* table = new LiveTable;  // outlives every thread, never destroyed
    return *table;
}

WorkAreaView Read(const LwMutexWorkArea* workArea)
{
    WorkAreaView view{};
    std::memcpy(&view, workArea->bytes, sizeof(view));
    return view;
}

void Write(LwMutexWorkArea* workArea, const WorkAreaView& view) { std::memcpy(workArea->bytes, &view, sizeof(view)); }

// Called once nobody waits on a deleted host mutex any more.
void Recycle(HostMutex* host)
{
    LiveTable& table = Live();
    std::lock_guard lock(table.mutex);
    table.spare.push_back(host);
}

bool IsLive(const HostMutex* host)
{
    LiveTable& table = Live();
    std::lock_guard lock(table.mutex);
    return table.live.count(host) == 1;
}

// Checks the tag only; whether the address belongs to a live mutex is for the caller to test
// against the table.
HostMutex* HostOf(const LwMutexWorkArea* workArea)
{
    if (workArea == nullptr) {
        return nullptr;
    }
    const WorkAreaView view = Read(workArea);
    return view.tag == kLiveTag ? view.host : nullptr;
}

// Shared body of the waiting and the trying lock. The owner's own case is handled first, then a
// mutex held by another thread, and whatever passes both takes a free mutex.
int32_t Acquire(LwMutexWorkArea* workArea, int32_t count, bool wait, const uint32_t* timeoutMicros)
{
    if (count < 1) {
        return kErrorIllegalArgument;
    }
    HostMutex* host = HostOf(workArea);
    if (host == nullptr) {
        return kErrorNoLwMutex;
    }
    const ThreadId self = detail::CurrentThread().id;
    std::unique_lock lock(host->mutex);
    if (host->deleted) {
        return kErrorNoLwMutex;
    }
    if (host->owner == self) {
        if (!host->recursive) {
            return kErrorLwMutexRecursion;
        }
        // Holds add up: a mutex held twice and locked with count 3 needs 5 given back.
        host->count += count;
        return 0;
    }
    if (host->owner != 0) {
        if (!wait) {
            return kErrorLwMutexLocked;
        }
        // Rechecked under the mutex after each wake-up, so spurious wake-ups and a third thread
        // taking the mutex first just lead to more waiting.
        auto freeOrGone = [&] { return host->owner == 0 || host->deleted; };
        ++host->waiters;
        bool timedOut = false;
        if (timeoutMicros == nullptr) {
            host->released.wait(lock, freeOrGone);
        } else {
            // wait_for returns the condition's final value, so a mutex that comes free right at
            // the timeout is still taken.
            timedOut = !host->released.wait_for(lock, std::chrono::microseconds(*timeoutMicros), freeOrGone);
        }
        --host->waiters;
        // Tested before the timeout, because a waiter that timed out during a delete may be the
        // last one and must then recycle the host mutex.
        if (host->deleted) {
            const bool last = host->waiters == 0;
            // Released before Recycle takes the table lock: CreateLwMutex locks the table first
            // and a host mutex second, and the opposite order here could deadlock.
            lock.unlock();
            if (last) {
                Recycle(host);
            }
            return kErrorLwMutexDeleted;
        }
        if (timedOut) {
            return kErrorTimeout;
        }
    }
    host->owner = self;
    host->count = count;
    return 0;
}

}  // namespace

int32_t CreateLwMutex(LwMutexWorkArea* workArea, const char* /*name*/, uint32_t attributes, int32_t initialCount,
                      const void* /*options*/)
{
    const bool recursive = (attributes & kLwMutexAttrRecursive) != 0;
    if (workArea == nullptr || initialCount < 0 || (!recursive && initialCount > 1)) {
        return kErrorIllegalArgument;
    }
    // May be a leftover address in reused storage, so it is followed only after the table confirms
    // it, under the table lock.
    HostMutex* existing = HostOf(workArea);
    LiveTable& table = Live();
    std::lock_guard lock(table.mutex);
    // Bytes copied from another area do not make this one live.
    if (existing != nullptr && table.live.count(existing) == 1 && existing->area == workArea) {
        return kErrorLwMutexExists;
    }
    HostMutex* host = nullptr;
    if (!table.spare.empty()) {
        host = table.spare.back();
        table.spare.pop_back();
    } else {
        host = new HostMutex;
    }
    {
        // A recycled mutex still carries the deleted mark and its old owner and count, so each of
        // these is set anew. The waiter count is already 0, as recycling requires.
        std::lock_guard hostLock(host->mutex);
        host->area = workArea;
        host->recursive = recursive;
        host->deleted = false;
        host->owner = initialCount > 0 ? detail::CurrentThread().id : 0;
        host->count = initialCount;
    }
    table.live.insert(host);
    Write(workArea, WorkAreaView{kLiveTag, 0, host});
    return 0;
}

int32_t DeleteLwMutex(LwMutexWorkArea* workArea)
{
    HostMutex* host = HostOf(workArea);
    {
        LiveTable& table = Live();
        std::lock_guard lock(table.mutex);
        // Erasing decides between two threads deleting the same mutex: one succeeds and the other
        // gets the error. The owner is not consulted, so a held mutex can be deleted too.
        if (host == nullptr || table.live.erase(host) == 0) {
            return kErrorNoLwMutex;
        }
    }
    // Clears the tag, so later calls on this area find no mutex and a new one can be created in
    // it.
    std::memset(workArea->bytes, 0, sizeof(workArea->bytes));
    bool waitersLeft = false;
    {
        std::lock_guard lock(host->mutex);
        host->deleted = true;
        // Read in the same locked step that sets the mark, so exactly one side recycles: this
        // thread if nobody waits, otherwise the last waiter.
        waitersLeft = host->waiters > 0;
    }
    if (waitersLeft) {
        host->released.notify_all();  // the last waiter to leave recycles it
    } else {
        Recycle(host);
    }
    return 0;
}

int32_t LockLwMutex(LwMutexWorkArea* workArea, int32_t count, const uint32_t* timeoutMicros)
{
    return Acquire(workArea, count, true, timeoutMicros);
}

int32_t TryLockLwMutex(LwMutexWorkArea* workArea, int32_t count) { return Acquire(workArea, count, false, nullptr); }

int32_t UnlockLwMutex(LwMutexWorkArea* workArea, int32_t count)
{
    HostMutex* host = HostOf(workArea);
    if (host == nullptr) {
        return kErrorNoLwMutex;
    }
    const ThreadId self = detail::CurrentThread().id;
    bool freed = false;
    {
        std::lock_guard lock(host->mutex);
        if (host->deleted) {
            return kErrorNoLwMutex;
        }
        if (host->owner != self) {
            return kErrorLwMutexNotOwner;
        }
        if (count < 1 || count > host->count) {
            return kErrorIllegalArgument;
        }
        // A partial unlock keeps ownership: held 3 times, giving back 2 leaves 1, and giving back
        // 1 more frees it.
        host->count -= count;
        if (host->count == 0) {
            host->owner = 0;
            freed = true;
        }
    }
    if (freed) {
        // One waiter is enough, since only one thread can become the next owner.
        host->released.notify_one();
    }
    return 0;
}

int32_t GetLwMutexStatus(const LwMutexWorkArea* workArea, LwMutexStatus* status)
{
    HostMutex* host = HostOf(workArea);
    if (host == nullptr || status == nullptr || !IsLive(host)) {
        return kErrorNoLwMutex;
    }
    // Owner and count are read under one lock, so they match each other, though they may have
    // changed by the time the caller looks.
    std::lock_guard lock(host->mutex);
    status->owner = host->owner;
    status->count = host->count;
    return 0;
}

}  // namespace plat
