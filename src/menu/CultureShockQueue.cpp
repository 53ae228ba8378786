/*
 * Ring buffer of notices behind one file-wide pointer. Push fills at the write index and Pop
 * drains at the read index; the count alone tells a full ring from an empty one, because the two
 * indices are equal in both cases.
 */
#include "menu/CultureShockQueue.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapConfig.h"

namespace {

CCultureShockQueue* g_cultureShockQueue = nullptr;

}  // namespace

void CCultureShockQueue::Push(int32_t table, int32_t rowId)
{
    if (m_count >= kCapacity)
        return;
    m_entries[m_write] = {table, rowId};
    // Wraps to slot 0 after slot 15: (15 + 1) % 16 = 0.
    m_write = (m_write + 1) % kCapacity;
    ++m_count;
}

CCultureShockQueue::Notice CCultureShockQueue::Pop()
{
    if (m_count == 0)
        return {};
    const Notice notice = m_entries[m_read];
    m_read = (m_read + 1) % kCapacity;
    --m_count;
    return notice;
}

bool CultureShockQueueCreate()
{
    if (g_cultureShockQueue == nullptr)
        g_cultureShockQueue = NewInHeap<CCultureShockQueue>(kHeapGameResource);
    return g_cultureShockQueue != nullptr;
}

void CultureShockQueueDestroy()
{
    DeleteInHeap(g_cultureShockQueue);
    // Cleared so that the getter answers null and a later create makes a new queue.
    g_cultureShockQueue = nullptr;
}

CCultureShockQueue* GetCultureShockQueue() { return g_cultureShockQueue; }
