#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// The rasterizer's worker threads: runs numbered tasks on every worker and
// the calling thread until all are done.
namespace plat::ge {

class WorkerPool
{
public:
    using Task = void (*)(void* context, uint32_t index);

    // threads counts the calling thread: threads - 1 workers are started.
    explicit WorkerPool(uint32_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Runs task(context, i) for every i below count, each exactly once, and
    // returns when all have finished. Everything the tasks wrote is then
    // visible to the caller.
    void Run(uint32_t count, Task task, void* context);

private:
    void Work();
    void Drain();

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_finished;
    uint64_t m_generation = 0;
    uint32_t m_busy = 0;
    bool m_stop = false;
    uint32_t m_count = 0;
    Task m_task = nullptr;
    void* m_context = nullptr;
    std::atomic<uint32_t> m_next{0};
};

}  // namespace plat::ge
