/*
 * Keeps one queue object on the game-resource heap that hands out item ids oldest first from a
 * ring, and separately ages a small set of timed entries.
 */
#include "menu/PickupNoticeQueue.h"

#include "foundation/memory/HeapAlloc.h"

#include <algorithm>

namespace {

CPickupNoticeQueue* s_queue = nullptr;

}  // namespace

void CPickupNoticeQueue::Create()
{
    if (s_queue == nullptr)
        s_queue = NewInHeap<CPickupNoticeQueue>(kHeapGameResource);
}

void CPickupNoticeQueue::Destroy()
{
    if (s_queue == nullptr)
        return;
    DeleteInHeap(s_queue);
    s_queue = nullptr;
}

CPickupNoticeQueue* CPickupNoticeQueue::Get() { return s_queue; }

void CPickupNoticeQueue::Push(int32_t itemId)
{
    if (m_count >= kPendingMax)
        return;
    // The write place is derived: head 14 with 3 waiting gives 17 % 16 = 1.
    m_pending[(m_head + m_count) % kPendingMax] = itemId;
    ++m_count;
}

int32_t CPickupNoticeQueue::Pop()
{
    if (m_count == 0)
        return -1;
    const int32_t id = m_pending[m_head];
    m_head = (m_head + 1) % kPendingMax;
    --m_count;
    return id;
}

void CPickupNoticeQueue::Update(float dt)
{
    for (Entry& e : m_entries) {
        if (e.itemId <= 0)
            continue;
        // Tested before the time is reduced, so an entry that runs out is reset on the following
        // update.
        if (e.time <= 0.0f) {
            e = Entry{-1, -1.0f, 0.0f};
            continue;
        }
        e.time -= dt;
        // Alpha falls by 2 per second, so 1 reaches 0 in the last half second.
        if (e.time <= 0.5f)
            e.alpha = std::clamp(e.alpha - 2.0f * dt, 0.0f, 1.0f);
    }
}
