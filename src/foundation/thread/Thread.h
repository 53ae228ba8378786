#pragma once

#include "platform/kernel/Thread.h"

#include <atomic>
#include <cstdint>

class CRunnable;
class CThreadEventQueue;

// A platform thread that calls runnable->Run(user argument) until asked to stop,
// draining the optional event queue before each call. Run is called at least once
// after a successful Start, even when Join follows at once. A runnable whose Run
// never returns keeps the thread alive regardless of the stop request.
class CThread
{
public:
    static constexpr const char* kThreadName = "UNKNOWN GAME THREAD";
    static constexpr uint32_t kThreadAttributes = plat::kThreadAttrClearStack;

    CThread(CRunnable* runnable, int32_t priority, int32_t stackSize, void* userArgument,
            CThreadEventQueue* eventQueue);
    // Joins the thread.
    virtual ~CThread();

    CThread(const CThread&) = delete;
    CThread& operator=(const CThread&) = delete;

    // 1 when started; 0 when a thread already exists or the platform refuses one.
    // The object must stay in place while the thread runs.
    int32_t Start();
    // Asks the thread to stop and waits for its end: 1 when a thread existed, else 0.
    int32_t Join();

    plat::ThreadId GetThreadId() const { return m_threadId; }

private:
    static int32_t ThreadBody(uint32_t argumentSize, void* argument);

    std::atomic<bool> m_stop{false};
    void* m_userArgument;
    CRunnable* m_runnable;
    CThreadEventQueue* m_eventQueue;
    plat::ThreadId m_threadId = -1;
    int32_t m_priority;
    int32_t m_stackSize;
};
