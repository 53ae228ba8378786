#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// The rasterizer's worker threads. The calling thread opens a stream, pushes
// numbered tasks while the workers already run the earlier ones, and closes
// it, helping until every pushed task has finished.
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

    // Opens a stream whose tasks are task(context, index); no-op when open.
    void Begin(Task task, void* context);
    bool IsOpen() const { return m_open; }
    // Queues task(context, index) of the open stream; it runs once, on any
    // thread, with everything the caller wrote before the push visible.
    // Sleeping workers learn of it at the next Wake (or Finish).
    void Push(uint32_t index);
    // Wakes the sleeping workers for what was pushed: one wake-up for a
    // batch of pushes rather than one a push.
    void Wake();
    // Runs queued tasks on the calling thread too and returns when every
    // pushed task has finished; their writes are then visible. Closes the
    // stream. It never waits for a worker with nothing left to do (a busy
    // machine may be slow to wake one).
    void Finish();

private:
    void Work();
    // Takes the next queued task; false when none is queued.
    bool Take(uint32_t* index, Task* task, void** context);
    void RunTaken(uint32_t index, Task task, void* context);

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_finished;
    // Under m_mutex.
    Task m_task = nullptr;
    void* m_context = nullptr;
    std::vector<uint32_t> m_queue;
    size_t m_head = 0;
    uint32_t m_sleeping = 0;
    bool m_stop = false;
    // The caller's own view: only it opens and closes.
    bool m_open = false;
    std::atomic<uint32_t> m_queued{0};  // pushed, not yet taken
    std::atomic<uint32_t> m_pushed{0};  // in this stream
    std::atomic<uint32_t> m_done{0};    // finished in this stream
};

}  // namespace plat::ge
