/*
 * Keeps one shared set of pending commands in a pooled list, created on the game resource heap.
 * Push adds a command or refreshes it, Has and Remove find it by its number, and Update ages the
 * entries and drops those that have lived out their time.
 */
#include "ai/AiCommandQueue.h"

#include "foundation/memory/HeapAlloc.h"

namespace {

CAiCommandQueue* s_queue = nullptr;

}  // namespace

CAiCommandQueue* CAiCommandQueue::Create()
{
    if (s_queue == nullptr)
        s_queue = NewInHeap<CAiCommandQueue>(kHeapGameResource);
    return s_queue;
}

void CAiCommandQueue::Destroy()
{
    DeleteInHeap(s_queue);
    s_queue = nullptr;
}

CAiCommandQueue* CAiCommandQueue::Get() { return s_queue; }

void CAiCommandQueue::Push(int32_t command)
{
    bool queued = false;
    for (auto* node = m_entries.First(); node != m_entries.End(); node = node->next) {
        if (node->value.command == command) {
            node->value.age = 0.0f;
            queued = true;
        }
    }
    if (!queued)
        m_entries.PushBack(Entry{command, 0.0f});
}

bool CAiCommandQueue::Has(int32_t command) const
{
    for (const auto* node = m_entries.First(); node != m_entries.End(); node = node->next)
        if (node->value.command == command)
            return true;
    return false;
}

void CAiCommandQueue::Remove(int32_t command)
{
    for (auto* node = m_entries.First(); node != m_entries.End();)
        node = node->value.command == command ? m_entries.Erase(node) : node->next;
}

void CAiCommandQueue::Update(float dt)
{
    // The age is raised before the test, so a command with lifetime 0 goes at the first update.
    // Command 6 with steps of 0.25 s survives the first and goes at the second.
    for (auto* node = m_entries.First(); node != m_entries.End();) {
        node->value.age += dt;
        node = node->value.age >= LifetimeOf(node->value.command) ? m_entries.Erase(node) : node->next;
    }
}
