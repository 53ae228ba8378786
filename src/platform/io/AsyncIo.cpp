/*
 * Runs file jobs in the background, one per handle, and hands over each result by polling or
 * waiting. Calls for a backend's path or handle go to the backend; the others fill the handle's
 * job, which goes from Pending through Running to Done and is cleared when collected. StartJob
 * queues it for a single worker thread or, with a poll count set, leaves it for IoPollAsync to
 * perform. The state's mutex guards handles and queue but is released during the host call, so
 * Perform works on copies.
 */
#include "platform/io/FileIo.h"

#include "platform/io/IoInternal.h"
#include "platform/kernel/Clock.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace plat {
namespace io {

namespace {

// Upper limit of the spin before sleeping, used by the worker and by IoDelayUntilAsyncDone.
constexpr uint32_t kSpinMicros = 50;

struct JobOutcome
{
    int64_t result = 0;
    int hostFd = -1;
};

// Runs one job; no lock held.
JobOutcome Perform(const AsyncJob& job, int hostFd)
{
    JobOutcome outcome;
    outcome.hostFd = hostFd;
    switch (job.kind) {
    case JobKind::Open: {
        DeviceKind kind;
        // One value serves as descriptor and as error: Complete takes a negative one as the
        // failure. The kind is not passed on, since IoOpenAsync has already set it on the entry.
        int32_t fd = OpenHostFile(job.path, job.flags, &kind);
        outcome.result = fd;
        outcome.hostFd = fd;
        break;
    }
    case JobKind::Close:
        outcome.result = close(hostFd) == 0 ? 0 : kIoErrorIo;
        break;
    case JobKind::Read:
        outcome.result = HostRead(hostFd, job.data, job.size);
        break;
    case JobKind::Write:
        outcome.result = HostWrite(hostFd, job.data, job.size);
        break;
    case JobKind::Seek:
        outcome.result = HostSeek(hostFd, job.offset, job.whence);
        break;
    }
    return outcome;
}

// Stores a finished job's outcome; caller holds the mutex.
void Complete(int32_t handle, HandleEntry& entry, const JobOutcome& outcome)
{
    AsyncJob& job = entry.job;
    job.state = JobState::Done;
    if (job.kind == JobKind::Open) {
        if (outcome.result >= 0) {
            entry.hostFd = outcome.hostFd;
            // The caller gets the handle it already holds as the result of the open; the host
            // descriptor stays inside the entry.
            job.result = handle;
        } else {
            job.result = outcome.result;
            // The handle outlives the failed open so that its error can still be polled;
            // collecting the result then frees it.
            job.releaseOnCollect = true;
        }
    } else {
        job.result = outcome.result;
        if (job.kind == JobKind::Close) {
            // Cleared even when the close reported an error, so IoReset does not close the same
            // number again after the host may have given it to another file.
            entry.hostFd = -1;
            job.releaseOnCollect = true;
        }
    }
}

void WorkerLoop()
{
    IoState& state = State();
    std::unique_lock<std::mutex> lock(state.mutex);
    while (true) {
        // A loader issues its next call right after collecting a result: a
        // short spin saves the sleep and wake-up of each hand-off.
        auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(kSpinMicros);
        while (!state.workerStop && state.queueCount == 0 && std::chrono::steady_clock::now() < spinUntil) {
            lock.unlock();
            std::this_thread::yield();
            lock.lock();
        }
        state.jobQueued.wait(lock, [&] { return state.workerStop || state.queueCount > 0; });
        // Tested on the queue and not on workerStop, so a stop lets the jobs already queued run
        // first.
        if (state.queueCount == 0)
            return;  // stopping, nothing left
        int32_t handle = state.queue[state.queueHead];
        state.queueHead = (state.queueHead + 1) % kIoMaxHandles;
        --state.queueCount;
        HandleEntry& entry = state.handles[handle];
        entry.job.state = JobState::Running;
        // The job and its descriptor are copied under the lock, because Perform runs without it
        // and other threads may use the state meanwhile.
        AsyncJob job = entry.job;
        int hostFd = entry.hostFd;
        lock.unlock();
        JobOutcome outcome = Perform(job, hostFd);
        lock.lock();
        Complete(handle, entry, outcome);
        state.jobDone.notify_all();
    }
}

// Queues the entry's job; caller holds the mutex.
void StartJob(int32_t handle, HandleEntry& entry)
{
    IoState& state = State();
    entry.job.state = JobState::Pending;
    entry.job.result = 0;
    entry.job.releaseOnCollect = false;
    // Poll-driven mode: with a count of 2, two polls return 1 and the third performs the job and
    // returns 0. The worker is not involved.
    if (state.pollsBeforeDone >= 0) {
        entry.job.pollsLeft = state.pollsBeforeDone;
        return;
    }
    entry.job.pollsLeft = -1;  // the worker's
    // The worker starts with the first queued job, and again after StopWorker, which leaves the
    // thread object empty.
    if (!state.worker.joinable()) {
        state.workerStop = false;
        state.worker = std::thread(WorkerLoop);
    }
    // The free slot follows from head and count: with head 3 and count 2 the handle goes into slot
    // 5, wrapped at kIoMaxHandles.
    state.queue[(state.queueHead + state.queueCount) % kIoMaxHandles] = handle;
    ++state.queueCount;
    state.jobQueued.notify_one();
}

int32_t StartOnOpenHandle(int32_t handle, JobKind kind, void* data, uint32_t size, int64_t offset, int32_t whence)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    HandleEntry* entry = FindHandle(handle);
    if (int32_t error = CheckUsable(entry); error < 0)
        return error;
    AsyncJob& job = entry->job;
    job.kind = kind;
    // The pointer is stored, not the bytes, so the caller's buffer has to stay valid and untouched
    // until the job is done.
    job.data = data;
    job.size = size;
    job.offset = offset;
    job.whence = whence;
    StartJob(handle, *entry);
    return 0;
}

}  // namespace

void StopWorker()
{
    IoState& state = State();
    std::thread worker;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.workerStop = true;
        state.jobQueued.notify_all();
        // Moved out under the lock but joined after its release: the worker needs the mutex to
        // finish, and a join while holding it would deadlock.
        worker = std::move(state.worker);
    }
    if (worker.joinable())
        worker.join();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.workerStop = false;
}

IoState::~IoState()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        workerStop = true;
        jobQueued.notify_all();
    }
    // Joined before the descriptors are closed, so the worker's last jobs still have theirs.
    if (worker.joinable())
        worker.join();
    for (HandleEntry& entry : handles) {
        if (entry.used && entry.hostFd >= 0)
            close(entry.hostFd);
    }
}

}  // namespace io

using namespace io;

int32_t IoOpenAsync(const char* path, int32_t flags, int32_t mode)
{
    // The strcpy into the job's path further down relies on this length test.
    if (path == nullptr || std::strlen(path) >= kMaxPath)
        return kIoErrorInvalid;
    if (const IoBackend* backend = BackendForPath(path, flags))
        return backend->openAsync(path, flags, mode);
    std::lock_guard<std::mutex> lock(State().mutex);
    // The entry has no descriptor (-1) until the open completes, yet the handle is returned at
    // once for polling.
    int32_t handle = AllocateHandle(-1, DeviceKind::Host);
    if (handle < 0)
        return handle;
    HandleEntry& entry = State().handles[handle];
    entry.job.kind = JobKind::Open;
    entry.job.flags = flags;
    std::strcpy(entry.job.path, path);
    DeviceKind kind;
    const char* rest;
    // When the lookup fails the entry keeps DeviceKind::Host.
    if (LookupDevice(path, &kind, &rest))
        entry.kind = kind;
    StartJob(handle, entry);
    return handle;
}

int32_t IoCloseAsync(int32_t handle)
{
    if (const IoBackend* backend = BackendForHandle(handle))
        return backend->closeAsync(handle);
    return StartOnOpenHandle(handle, JobKind::Close, nullptr, 0, 0, 0);
}

int32_t IoReadAsync(int32_t handle, void* data, uint32_t size)
{
    if (data == nullptr && size > 0)
        return kIoErrorInvalid;
    if (const IoBackend* backend = BackendForHandle(handle))
        return backend->readAsync(handle, data, size);
    return StartOnOpenHandle(handle, JobKind::Read, data, size, 0, 0);
}

int32_t IoWriteAsync(int32_t handle, const void* data, uint32_t size)
{
    if (data == nullptr && size > 0)
        return kIoErrorInvalid;
    // Writing is the one call here that is refused for a backend's handle and not passed on.
    if (BackendForHandle(handle) != nullptr)
        return kIoErrorDenied;
    return StartOnOpenHandle(handle, JobKind::Write, const_cast<void*>(data), size, 0, 0);
}

int32_t IoLseekAsync(int32_t handle, int64_t offset, int32_t whence)
{
    if (whence < kIoSeekSet || whence > kIoSeekEnd)
        return kIoErrorInvalid;
    if (const IoBackend* backend = BackendForHandle(handle))
        return backend->lseekAsync(handle, offset, whence);
    return StartOnOpenHandle(handle, JobKind::Seek, nullptr, 0, offset, whence);
}

// Returns 1 while the job is unfinished, 0 once when its result is collected, and a negative code
// when there is nothing to poll. A job that failed also returns 0; its error is in result.
int32_t IoPollAsync(int32_t handle, int64_t* result)
{
    if (const IoBackend* backend = BackendForHandle(handle))
        return backend->pollAsync(handle, result);
    IoState& state = State();
    std::unique_lock<std::mutex> lock(state.mutex);
    HandleEntry* entry = FindHandle(handle);
    if (entry == nullptr)
        return kIoErrorBadHandle;
    AsyncJob& job = entry->job;
    // Also the state after a result has been collected, so a second poll for the same job gives
    // this error.
    if (job.state == JobState::None)
        return kIoErrorInvalid;
    if (job.state == JobState::Pending && job.pollsLeft >= 0) {
        if (job.pollsLeft > 0) {
            --job.pollsLeft;
            return 1;
        }
        // Deterministic mode: this poll performs the job.
        job.state = JobState::Running;
        // As in the worker, copies are taken so that the host call runs without the lock; the
        // Running state makes other polls return 1 meanwhile.
        AsyncJob copy = job;
        int hostFd = entry->hostFd;
        lock.unlock();
        JobOutcome outcome = Perform(copy, hostFd);
        lock.lock();
        Complete(handle, *entry, outcome);
    }
    if (job.state != JobState::Done)
        return 1;
    if (result != nullptr)
        *result = job.result;
    // Read before the job is cleared, which would reset it. True after a close or a failed open,
    // where the handle ends with its last result.
    bool release = job.releaseOnCollect;
    job = AsyncJob{};
    if (release)
        FreeHandle(handle);
    return 0;
}

namespace {

int32_t Wait(int32_t handle, int64_t* result, bool runCallbacks)
{
    if (const IoBackend* backend = BackendForHandle(handle))
        return backend->waitAsync(handle, result, runCallbacks);
    IoState& state = State();
    while (true) {
        // The poll also collects the result, so a wait that returns 0 leaves nothing to poll. In
        // poll-driven mode the repeated polls are what bring the job to its end.
        int32_t polled = IoPollAsync(handle, result);
        if (polled != 1)
            return polled;
        // Called without the mutex, so a callback can itself start or poll file jobs.
        if (runCallbacks)
            RunThreadCallbacks();
        std::unique_lock<std::mutex> lock(state.mutex);
        // Looked up again, because a callback or another thread may have collected the result and
        // freed the handle since the poll.
        HandleEntry* entry = FindHandle(handle);
        if (entry == nullptr)
            return kIoErrorBadHandle;
        if (entry->job.pollsLeft < 0) {
            // The wait ends early when the job is done; the limit of 1 ms brings the loop back to
            // the callbacks during a long job.
            state.jobDone.wait_for(lock, std::chrono::milliseconds(1),
                                   [&] { return entry->job.state == JobState::Done; });
        }
    }
}

}  // namespace

int32_t IoWaitAsync(int32_t handle, int64_t* result) { return Wait(handle, result, false); }

int32_t IoDelayUntilAsyncDone(int32_t handle, uint32_t micros)
{
    if (BackendForHandle(handle) != nullptr)
        return 0;  // its calls are done when they return
    IoState& state = State();
    std::unique_lock<std::mutex> lock(state.mutex);
    HandleEntry* entry = FindHandle(handle);
    if (entry == nullptr)
        return kIoErrorBadHandle;
    // Passing time does not advance a poll-driven job, so this is a plain delay and the job stays
    // pending.
    if (entry->job.state == JobState::Pending && entry->job.pollsLeft >= 0) {
        lock.unlock();
        DelayThread(micros);
        return 0;
    }
    // None counts as done, so the wait also ends when there is no job or another thread collects
    // it.
    auto isDone = [&] { return entry->job.state == JobState::Done || entry->job.state == JobState::None; };
    auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(micros);
    // The deadline is taken before the spin, so spinning counts towards the delay: 1000 micros
    // spin for at most 50 and sleep for the rest, 20 spin for at most 20.
    auto spinUntil =
        std::chrono::steady_clock::now() + std::chrono::microseconds(std::min<uint32_t>(micros, kSpinMicros));
    while (!isDone() && std::chrono::steady_clock::now() < spinUntil) {
        lock.unlock();
        std::this_thread::yield();
        lock.lock();
    }
    // Time running out and a finished job both return 0, and the result stays uncollected; the
    // caller polls to tell them apart.
    state.jobDone.wait_until(lock, until, isDone);
    return 0;
}

int32_t IoWaitAsyncCB(int32_t handle, int64_t* result) { return Wait(handle, result, true); }

void IoSetAsyncPollsBeforeDone(int32_t pollsBeforeDone)
{
    IoState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Negative values become -1, which hands jobs to the worker. Jobs already started keep the
    // mode they were given.
    state.pollsBeforeDone = pollsBeforeDone < 0 ? -1 : pollsBeforeDone;
}

void IoReset()
{
    // The worker finishes its queue and ends before the descriptors below are closed. Poll-driven
    // jobs still pending are dropped without being run.
    StopWorker();
    IoState& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    for (int32_t handle = 0; handle < kIoMaxHandles; ++handle) {
        HandleEntry& entry = state.handles[handle];
        if (entry.used && entry.hostFd >= 0)
            close(entry.hostFd);
        entry = HandleEntry{};
    }
    for (std::string& root : state.roots)
        root.clear();
    state.pollsBeforeDone = -1;
    state.queueHead = 0;
    state.queueCount = 0;
    state.stickRemoved = false;
    state.stickReadOnly = false;
    state.stickFreeBytes = -1;
    state.stickCallbackCount = 0;
}

}  // namespace plat
