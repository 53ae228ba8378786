#include "platform/display/GeWorkers.h"

#include <chrono>

namespace plat::ge {

namespace {

// A worker that finds the queue empty looks again for this long before it
// sleeps: the caller pushes the next batch within microseconds, and waking a
// sleeping thread costs more than that.
constexpr auto kSpin = std::chrono::microseconds(40);

}  // namespace

WorkerPool::WorkerPool(uint32_t threads)
{
    for (uint32_t i = 1; i < threads; ++i)
        m_threads.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool()
{
    if (m_open)
        Finish();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void WorkerPool::Begin(Task task, void* context)
{
    if (m_open)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_task = task;
    m_context = context;
    m_queue.clear();
    m_head = 0;
    m_pushed.store(0);
    m_done.store(0);
    m_open = true;
}

void WorkerPool::Push(uint32_t index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(index);
    m_pushed.fetch_add(1);
    m_queued.fetch_add(1, std::memory_order_release);
}

void WorkerPool::Wake()
{
    bool sleeping;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        sleeping = m_sleeping > 0 && m_head != m_queue.size();
    }
    if (sleeping)
        m_wake.notify_all();
}

bool WorkerPool::Take(uint32_t* index, Task* task, void** context)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_head == m_queue.size())
        return false;
    *index = m_queue[m_head++];
    *task = m_task;
    *context = m_context;
    m_queued.fetch_sub(1, std::memory_order_relaxed);
    return true;
}

void WorkerPool::RunTaken(uint32_t index, Task task, void* context)
{
    task(context, index);
    // Only the last one can end the caller's wait.
    if (m_done.fetch_add(1) + 1 == m_pushed.load()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_finished.notify_one();
    }
}

void WorkerPool::Finish()
{
    if (!m_open)
        return;
    Wake();
    uint32_t index;
    Task task;
    void* context;
    while (Take(&index, &task, &context))
        RunTaken(index, task, context);
    std::unique_lock<std::mutex> lock(m_mutex);
    m_finished.wait(lock, [&] { return m_done.load() == m_pushed.load(); });
    m_open = false;
}

void WorkerPool::Work()
{
    for (;;) {
        uint32_t index;
        Task task;
        void* context;
        if (Take(&index, &task, &context)) {
            RunTaken(index, task, context);
            continue;
        }
        auto until = std::chrono::steady_clock::now() + kSpin;
        while (m_queued.load(std::memory_order_acquire) == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        if (m_queued.load(std::memory_order_acquire) != 0)
            continue;
        std::unique_lock<std::mutex> lock(m_mutex);
        ++m_sleeping;
        m_wake.wait(lock, [&] { return m_stop || m_head != m_queue.size(); });
        --m_sleeping;
        if (m_stop)
            return;
    }
}

}  // namespace plat::ge
