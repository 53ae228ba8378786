#include "platform/display/GeWorkers.h"

namespace plat::ge {

WorkerPool::WorkerPool(uint32_t threads)
{
    for (uint32_t i = 1; i < threads; ++i)
        m_threads.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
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
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        job = {m_job.generation + 1, count, task, context};
        m_job = job;
        m_done.store(0, std::memory_order_relaxed);
        m_cursor.store(uint64_t(job.generation) << 32, std::memory_order_release);
    }
    m_wake.notify_all();
    Drain(job);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_finished.wait(lock, [&] { return m_done.load(std::memory_order_acquire) == count; });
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
            m_finished.notify_one();
        }
        cursor = m_cursor.load(std::memory_order_acquire);
    }
}

void WorkerPool::Work()
{
    uint32_t seen = 0;
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || m_job.generation != seen; });
            if (m_stop)
                return;
            job = m_job;
            seen = job.generation;
        }
        Drain(job);
    }
}

}  // namespace plat::ge
