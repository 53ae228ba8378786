/*
 * Producers append under the lock to one ring while the consumer empties the other without it. The
 * swap that ends a drain hands the filled ring over, so an event posted during one drain is
 * delivered by the next.
 */
#include "foundation/thread/ThreadEventQueue.h"

#include "foundation/thread/Runnable.h"

CThreadEventQueue::CThreadEventQueue(CEventRing* ring0, CEventRing* ring1) : m_rings{ring0, ring1}
{
    m_lock.Create("CThreadEventQueue");
}

void CThreadEventQueue::Drain(CRunnable& runnable)
{
    CEventRing* ring = m_rings[1 - m_writeIndex];
    while (ring->GetUsed() != 0) {
        SEventRecord record;
        if (ring->Peek(record)) {
            runnable.HandleEvent(record.id, record.piece1, record.count1, record.piece2, record.count2);
        }
        ring->Pop();
    }
    CScopedLock lock(m_lock);
    m_writeIndex = 1 - m_writeIndex;
}

bool CThreadEventQueue::Post(uint32_t id, const uint32_t* payload, uint32_t count)
{
    CScopedLock lock(m_lock);
    return m_rings[m_writeIndex]->Push(id, payload, count);
}
