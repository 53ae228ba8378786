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
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_count = count;
        m_task = task;
        m_context = context;
        m_next.store(0, std::memory_order_relaxed);
        m_busy = uint32_t(m_threads.size());
        ++m_generation;
    }
    m_wake.notify_all();
    Drain();
    std::unique_lock<std::mutex> lock(m_mutex);
    m_finished.wait(lock, [this] { return m_busy == 0; });
}

void WorkerPool::Drain()
{
    for (uint32_t i = m_next.fetch_add(1, std::memory_order_relaxed); i < m_count;
         i = m_next.fetch_add(1, std::memory_order_relaxed))
        m_task(m_context, i);
}

void WorkerPool::Work()
{
    uint64_t seen = 0;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
            if (m_stop)
                return;
            seen = m_generation;
        }
        Drain();
        std::lock_guard<std::mutex> lock(m_mutex);
        if (--m_busy == 0)
            m_finished.notify_one();
    }
}

}  // namespace plat::ge
