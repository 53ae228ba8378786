#pragma once

#include "foundation/thread/CriticalSection.h"
#include "foundation/thread/EventRing.h"

class CRunnable;

// A double-buffered event queue: producers fill the ring selected by the write
// index, the consumer thread drains the other one and then swaps them.
class CThreadEventQueue
{
public:
    // Both rings must outlive the queue. The queue's lock is created here.
    CThreadEventQueue(CEventRing* ring0, CEventRing* ring1);

    // Consumer side: delivers every whole record of the ring not being written to
    // runnable's HandleEvent (a broken tail is dropped), then, under the lock,
    // makes that ring the one producers fill.
    void Drain(CRunnable& runnable);

    // Producer side, any thread: appends a record to the ring being written. False
    // when it does not fit (nothing written).
    bool Post(uint32_t id, const uint32_t* payload, uint32_t count);

    int32_t GetWriteIndex() const { return m_writeIndex; }

private:
    CEventRing* m_rings[2];
    int32_t m_writeIndex = 0;
    CCriticalSection m_lock;
};
