#include "foundation/thread/Thread.h"

#include "foundation/thread/Runnable.h"
#include "foundation/thread/ThreadEventQueue.h"

#include <cstring>

CThread::CThread(CRunnable* runnable, int32_t priority, int32_t stackSize, void* userArgument,
                 CThreadEventQueue* eventQueue)
    : m_userArgument(userArgument), m_runnable(runnable), m_eventQueue(eventQueue), m_priority(priority),
      m_stackSize(stackSize)
{
}

CThread::~CThread() { Join(); }

int32_t CThread::Start()
{
    if (m_threadId > 0) {
        return 0;
    }
    m_stop.store(false);
    m_threadId = plat::CreateThread(kThreadName, ThreadBody, m_priority, m_stackSize, kThreadAttributes);
    if (m_threadId <= 0) {
        m_threadId = -1;
        return 0;
    }
    // The body receives the address of this object (the platform copies the block).
    CThread* self = this;
    if (plat::StartThread(m_threadId, sizeof(self), &self) != 0) {
        plat::DeleteThread(m_threadId);
        m_threadId = -1;
        return 0;
    }
    return 1;
}

int32_t CThread::Join()
{
    if (m_threadId <= 0) {
        return 0;
    }
    m_stop.store(true);
    plat::WaitThreadEnd(m_threadId, nullptr);
    m_threadId = -1;
    return 1;
}

int32_t CThread::ThreadBody(uint32_t argumentSize, void* argument)
{
    CThread* self = nullptr;
    if (argumentSize == sizeof(self)) {
        std::memcpy(&self, argument, sizeof(self));
    }
    if (self == nullptr) {
        plat::ExitDeleteThread(0);
    }
    // The first Run happens whatever the stop byte says: both users start a
    // thread of higher priority than their own, which on the console enters Run
    // before Start returns, and a Join right after Start must not skip it here.
    do {
        if (self->m_eventQueue != nullptr) {
            self->m_eventQueue->Drain(*self->m_runnable);
        }
        self->m_runnable->Run(self->m_userArgument);
    } while (!self->m_stop.load());
    plat::ExitDeleteThread(1);
}
