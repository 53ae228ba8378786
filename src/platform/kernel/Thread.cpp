/*
 * Runs the layer's threads on detached host threads and keeps one shared record for each, found by
 * id in a global table. CreateThread only fills in a record; StartThread claims it and launches
 * HostThreadBody, which runs the entry, stores the status and wakes the waiters. Host threads the
 * layer did not create get a record on first use. The table mutex guards the id map and each
 * record's mutex its state; the two are never held together here, so they need no lock order.
 */
#include "platform/kernel/Thread.h"

#include "platform/kernel/KernelErrors.h"
#include "platform/kernel/ThreadRecord.h"

#include <pthread.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace plat {
namespace {

using detail::ThreadRecord;

struct ThreadTable
{
    std::mutex mutex;
    std::map<ThreadId, std::shared_ptr<ThreadRecord>> threads;
    // Starts at 1 because FindThread reads 0 as the calling thread.
    ThreadId nextId = 1;
};

ThreadTable& Table()
{
    static ThreadTable* table = new ThreadTable;  // outlives every thread, never destroyed
    return *table;
}

// Thrown by ExitDeleteThread and caught by the host thread's body.
struct ThreadExit
{
    int32_t status;
};

// A plain pointer that owns nothing: the record is kept alive by HostThreadBody's local reference,
// by t_foreign, or by the table alone.
thread_local ThreadRecord* t_current = nullptr;
// Set once the thread's registration below is destroyed (trivially
// destructible, so it can still be read afterwards).
thread_local bool t_foreignGone = false;

// Keeps a foreign thread's record registered for as long as the host thread lives.
struct ForeignRegistration
{
    std::shared_ptr<ThreadRecord> record;
    // Erasing the table entry does not free the record yet, since the member still holds it until
    // this body has finished.
    ~ForeignRegistration()
    {
        if (record) {
            std::lock_guard lock(Table().mutex);
            Table().threads.erase(record->id);
        }
        // The main thread's thread-locals go before the static objects, whose
        // destructors may still lock: they must not find the freed record.
        if (t_current == record.get())
            t_current = nullptr;
        t_foreignGone = true;
    }
};

thread_local ForeignRegistration t_foreign;

void CopyName(ThreadInfo& info, const char* name)
{
    std::snprintf(info.name, sizeof(info.name), "%s", name != nullptr ? name : "");
}

// The id is written before the record enters the map, so a thread that finds the record sees its
// final id. Ids only count up and are not reused after a deletion.
ThreadId Register(const std::shared_ptr<ThreadRecord>& record)
{
    ThreadTable& table = Table();
    std::lock_guard lock(table.mutex);
    record->id = table.nextId++;
    table.threads.emplace(record->id, record);
    return record->id;
}

void Unregister(ThreadId id)
{
    ThreadTable& table = Table();
    std::lock_guard lock(table.mutex);
    table.threads.erase(id);
}

void* HostThreadBody(void* raw)
{
    // The host thread owns one reference to its record until it returns.
    std::shared_ptr<ThreadRecord> record(std::move(*static_cast<std::shared_ptr<ThreadRecord>*>(raw)));
    delete static_cast<std::shared_ptr<ThreadRecord>*>(raw);
    t_current = record.get();

    int32_t status = 0;
    bool deleteSelf = false;
    try {
        // ExitDeleteThread leaves the entry by throwing, so both ways of ending meet below with a
        // status.
        status = record->entry(record->argumentSize, record->argument);
    } catch (const ThreadExit& exit) {
        status = exit.status;
        deleteSelf = true;
    }

    // The id goes away before the end is announced, so a waiter that wakes can no longer find it.
    // Waiters already inside WaitThreadEnd hold their own reference and still read the status.
    if (deleteSelf) {
        Unregister(record->id);
    }
    {
        // State and status change under one lock, so whoever sees Ended also sees the matching
        // status.
        std::lock_guard lock(record->mutex);
        record->info.state = ThreadState::Ended;
        record->info.exitStatus = status;
    }
    record->changed.notify_all();
    t_current = nullptr;
    return nullptr;
}

}  // namespace

namespace detail {

ThreadRecord& CurrentThread()
{
    // Only the first call on a foreign thread registers it; threads started by StartThread had
    // t_current set before their entry ran.
    if (t_current == nullptr) {
        auto record = std::make_shared<ThreadRecord>();
        record->foreign = true;
        CopyName(record->info, "host thread");
        record->info.priority = record->info.initialPriority = 32;
        record->info.state = ThreadState::Running;
        Register(record);
        // After the registration is gone (code run by static destructors), the
        // thread table alone keeps the record.
        if (!t_foreignGone)
            t_foreign.record = record;
        t_current = record.get();
    }
    return *t_current;
}

std::shared_ptr<ThreadRecord> FindThread(ThreadId id)
{
    // CurrentThread is called for its side effect: it makes sure t_current is set, registering a
    // foreign thread if need be.
    if (id == 0) {
        CurrentThread();
        id = t_current->id;
    }
    ThreadTable& table = Table();
    std::lock_guard lock(table.mutex);
    auto found = table.threads.find(id);
    // The shared pointer is copied while the table is locked, so the record outlives a
    // DeleteThread that follows at once.
    return found == table.threads.end() ? nullptr : found->second;
}

}  // namespace detail

ThreadId CreateThread(const char* name, ThreadEntry entry, int32_t priority, int32_t stackSize, uint32_t attributes)
{
    if (entry == nullptr || priority < kThreadPriorityHighest || priority > kThreadPriorityLowest || stackSize < 0) {
        return kErrorIllegalArgument;
    }
    auto record = std::make_shared<ThreadRecord>();
    CopyName(record->info, name);
    record->entry = entry;
    record->info.priority = record->info.initialPriority = priority;
    record->info.stackSize = stackSize;
    record->info.attributes = attributes;
    // No host thread exists yet; that waits for StartThread.
    record->info.state = ThreadState::Dormant;
    return Register(record);
}

int32_t StartThread(ThreadId id, uint32_t argumentSize, const void* argument)
{
    if (argumentSize > kThreadArgumentMax || (argumentSize > 0 && argument == nullptr)) {
        return kErrorIllegalArgument;
    }
    std::shared_ptr<ThreadRecord> record = detail::FindThread(id);
    // Foreign records have no entry to run.
    if (!record || record->foreign) {
        return kErrorNoThread;
    }
    {
        std::lock_guard lock(record->mutex);
        // The check and the change to Running share one lock, so of two simultaneous starts only
        // one goes on and the other gets kErrorThreadNotDormant.
        if (record->info.state != ThreadState::Dormant) {
            return kErrorThreadNotDormant;
        }
        record->info.state = ThreadState::Running;
    }
    // Filled in only after the start has been claimed, so a refused call cannot overwrite a
    // running thread's argument. pthread_create makes these writes visible to the new thread.
    record->argumentSize = argumentSize;
    if (argumentSize > 0) {
        std::memcpy(record->argument, argument, argumentSize);
    }

    // The requested stack size is only recorded: host frames are larger than the
    // console's, so host threads keep the host's default stack unless asked for more.
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // Nobody joins the host thread; its end is announced through the record's condition variable
    // instead.
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    size_t hostStack = 0;
    pthread_attr_getstacksize(&attr, &hostStack);
    if (static_cast<size_t>(record->info.stackSize) > hostStack) {
        pthread_attr_setstacksize(&attr, static_cast<size_t>(record->info.stackSize));
    }
    // pthread_create passes only a raw pointer, so the reference travels in a heap object that
    // HostThreadBody moves from and deletes.
    auto* handover = new std::shared_ptr<ThreadRecord>(record);
    pthread_t handle;
    const int result = pthread_create(&handle, &attr, HostThreadBody, handover);
    pthread_attr_destroy(&attr);
    if (result != 0) {
        // The body never ran, so the handover is still owned here. Going back to Dormant lets the
        // caller try again.
        delete handover;
        std::lock_guard lock(record->mutex);
        record->info.state = ThreadState::Dormant;
        return kErrorHostRefused;
    }
    return 0;
}

int32_t WaitThreadEnd(ThreadId id, const uint32_t* timeoutMicros)
{
    std::shared_ptr<ThreadRecord> record = detail::FindThread(id);
    if (!record || record->foreign) {
        return kErrorNoThread;
    }
    // The calling thread is running, so waiting for its own end could not finish.
    if (record.get() == t_current) {
        return kErrorIllegalArgument;
    }
    std::unique_lock lock(record->mutex);
    // The condition variable also fires for queued callbacks, so every wake has to check the state
    // again.
    auto ended = [&] { return record->info.state != ThreadState::Running; };
    if (timeoutMicros == nullptr) {
        record->changed.wait(lock, ended);
    } else if (!record->changed.wait_for(lock, std::chrono::microseconds(*timeoutMicros), ended)) {
        return kErrorTimeout;
    }
    // Still under the record's lock, which wait and wait_for take again before returning.
    return record->info.exitStatus;
}

int32_t DeleteThread(ThreadId id)
{
    std::shared_ptr<ThreadRecord> record = detail::FindThread(id);
    if (!record || record->foreign) {
        return kErrorNoThread;
    }
    {
        std::lock_guard lock(record->mutex);
        if (record->info.state == ThreadState::Running) {
            return kErrorThreadRunning;
        }
    }
    // Removes only the table's reference; a waiter that already holds the record can go on reading
    // it.
    Unregister(record->id);
    return 0;
}

void ExitDeleteThread(int32_t status)
{
    // Reads t_current directly so that the check does not register a foreign thread. Such a thread
    // has no HostThreadBody below it to catch the exception.
    if (t_current == nullptr || t_current->foreign) {
        std::fprintf(stderr, "plat::ExitDeleteThread called on a thread the layer did not create\n");
        std::abort();
    }
    // Unwinding runs the destructors of the thread's frames on the way out. Thread code that
    // swallows this exception would keep the thread running.
    throw ThreadExit{status};
}

ThreadId GetThreadId() { return detail::CurrentThread().id; }

int32_t ChangeThreadPriority(ThreadId id, int32_t priority)
{
    if (priority < kThreadPriorityHighest || priority > kThreadPriorityLowest) {
        return kErrorIllegalArgument;
    }
    std::shared_ptr<ThreadRecord> record = detail::FindThread(id);
    if (!record) {
        return kErrorNoThread;
    }
    std::lock_guard lock(record->mutex);
    // initialPriority keeps the value given at creation.
    record->info.priority = priority;
    return 0;
}

int32_t ChangeCurrentThreadAttr(uint32_t clearBits, uint32_t setBits)
{
    ThreadRecord& record = detail::CurrentThread();
    std::lock_guard lock(record.mutex);
    // Clearing comes first, so a bit in both masks ends up set. 0x4000 with clear 0x4000 and set
    // 0x200000 becomes 0x200000.
    record.info.attributes = (record.info.attributes & ~clearBits) | setBits;
    return 0;
}

int32_t GetThreadInfo(ThreadId id, ThreadInfo* info)
{
    if (info == nullptr) {
        return kErrorIllegalArgument;
    }
    std::shared_ptr<ThreadRecord> record = detail::FindThread(id);
    if (!record) {
        return kErrorNoThread;
    }
    // Copying under the lock keeps the state and exit status in step.
    std::lock_guard lock(record->mutex);
    *info = record->info;
    return 0;
}

}  // namespace plat
