#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// The rasterizer's worker threads: runs numbered tasks on the workers and the
// calling thread until all are done.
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
    // returns when all have finished; everything the tasks wrote is then
    // visible to the caller. It never waits for a worker that has nothing
    // left to do (a busy machine may be slow to wake one).
    void Run(uint32_t count, Task task, void* context);

private:
    struct Job
    {
        uint32_t generation = 0, count = 0;
        Task task = nullptr;
        void* context = nullptr;
    };

    void Work();
    // Runs the job's tasks until none is left to claim.
    void Drain(const Job& job);

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_finished;
    Job m_job;                        // under m_mutex
    uint32_t m_sleeping = 0;          // workers waiting on m_wake, under m_mutex
    bool m_waiting = false;           // the caller waits on m_finished, under m_mutex
    std::atomic<bool> m_stop{false};  // set under m_mutex
    // The job's generation in the high half, the next unclaimed task in the
    // low: a worker still holding an old job can claim nothing from a new one.
    std::atomic<uint64_t> m_cursor{0};
    std::atomic<uint32_t> m_done{0};  // tasks of the current job finished
};

}  // namespace plat::ge
