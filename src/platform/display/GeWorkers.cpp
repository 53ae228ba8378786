#include "platform/display/GeWorkers.h"

#include <chrono>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat::ge {
namespace {

// A list hands work over several times in a row (the clear's tiles, a
// call's set-up, the flush's tiles): workers wait this long for the next job
// before they sleep, and the caller this long for the last tasks, so neither
// pays a wake-up each time. After a short spin they yield, so a busy machine
// runs its other threads meanwhile.
constexpr auto kSpin = std::chrono::microseconds(100);
constexpr int kPauses = 256;

inline void Pause()
{
#if defined(__SSE2__)
    _mm_pause();
#endif
}

// Waits until done() holds or kSpin has passed; whether it holds.
template <typename Done>
bool SpinUntil(Done done)
{
    for (int i = 0; i < kPauses; ++i) {
        if (done())
            return true;
        Pause();
    }
    auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::steady_clock::now() - start > kSpin)
            return false;
        std::this_thread::yield();
    }
    return true;
}

}  // namespace

WorkerPool::WorkerPool(uint32_t threads)
{
    for (uint32_t i = 1; i < threads; ++i)
        m_threads.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop.store(true, std::memory_order_relaxed);
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void WorkerPool::Run(uint32_t count, Task task, void* context)
{
    if (count == 0)
        return;
    Job job;
    bool sleeping = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        job = {m_job.generation + 1, count, task, context};
        m_job = job;
        m_done.store(0, std::memory_order_relaxed);
        m_cursor.store(uint64_t(job.generation) << 32, std::memory_order_release);
        sleeping = m_sleeping != 0;
    }
    // A job of many tasks wakes every sleeper at once (one call; woken one
    // after another, the last ones came too late to take a share); a small
    // one wakes one sleeper, and each woken worker wakes the next while
    // tasks are left.
    if (sleeping && count >= uint32_t(m_threads.size()))
        m_wake.notify_all();
    else if (sleeping)
        m_wake.notify_one();
    Drain(job);
    auto finished = [&] { return m_done.load(std::memory_order_acquire) == count; };
    if (SpinUntil(finished))
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_waiting = true;
    m_finished.wait(lock, finished);
    m_waiting = false;
}

void WorkerPool::Drain(const Job& job)
{
    uint64_t cursor = m_cursor.load(std::memory_order_acquire);
    for (;;) {
        if (uint32_t(cursor >> 32) != job.generation || uint32_t(cursor) >= job.count)
            return;
        if (!m_cursor.compare_exchange_weak(cursor, cursor + 1, std::memory_order_acq_rel))
            continue;
        job.task(job.context, uint32_t(cursor));
        if (m_done.fetch_add(1, std::memory_order_acq_rel) + 1 == job.count) {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_waiting)
                m_finished.notify_one();
        }
        cursor = m_cursor.load(std::memory_order_acquire);
    }
}

void WorkerPool::Work()
{
    uint32_t seen = 0;
    for (;;) {
        // A new job shows first in the cursor's generation.
        SpinUntil([&] {
            return uint32_t(m_cursor.load(std::memory_order_acquire) >> 32) != seen ||
                   m_stop.load(std::memory_order_relaxed);
        });
        Job job;
        bool wakeNext = false;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_job.generation == seen && !m_stop.load(std::memory_order_relaxed)) {
                ++m_sleeping;
                m_wake.wait(lock, [&] { return m_stop.load(std::memory_order_relaxed) || m_job.generation != seen; });
                --m_sleeping;
            }
            if (m_stop.load(std::memory_order_relaxed))
                return;
            job = m_job;
            seen = job.generation;
            uint64_t cursor = m_cursor.load(std::memory_order_relaxed);
            wakeNext = m_sleeping != 0 && uint32_t(cursor >> 32) == job.generation && uint32_t(cursor) + 1 < job.count;
        }
        if (wakeNext)
            m_wake.notify_one();
        Drain(job);
    }
}

}  // namespace plat::ge
