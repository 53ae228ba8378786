#pragma once

#include "app/task/Sequence.h"
#include "foundation/memory/BlockPool.h"
#include "foundation/memory/FixedVector.h"

#include <cstdint>

// The per-frame task list: running tasks in one list ordered by priority
// (lower first; equal priorities in the order their additions were applied),
// with additions and removals queued and applied at the start of the next
// Update so that the list never changes while it is walked (RemoveNow is the
// one exception). Holds at most its capacity of tasks (32 unless a list asks
// for more, up to 64); never deletes a task.
class CTaskList
{
public:
    static constexpr uint32_t kDefaultCapacity = 32;
    static constexpr uint32_t kMaxCapacity = 64;
    static constexpr uint32_t kQueueCapacity = 32;

    // capacity is clamped to 1..kMaxCapacity.
    explicit CTaskList(uint32_t capacity = kDefaultCapacity);
    // Unlinks every node without telling the tasks.
    virtual ~CTaskList();

    CTaskList(const CTaskList&) = delete;
    CTaskList& operator=(const CTaskList&) = delete;

    // Applies the queued removals (OnRemove, done byte 1), then the queued
    // additions (OnAdd), then updates every task in order and queues the
    // removal of those that report themselves finished. What an OnRemove
    // queues, and additions an OnAdd queues, are applied in the same pass (a
    // removal queued by an OnAdd waits for the next). True when a queued
    // removal was applied.
    virtual bool Update(float dt);
    // Draws every task that is not hidden, in order.
    virtual void Draw();
    // Queues an addition and clears the task's done byte. False (nothing
    // changes) for null, a full queue, or when the list and the queued
    // additions already fill the capacity.
    virtual bool Add(CSequence* task);
    // Queues a removal. False for null or a full queue. A queued removal of a
    // task that is not in the list is ignored when applied.
    virtual bool Remove(CSequence* task);
    // Takes the task out at once: out of the list and out of both queues,
    // calling its OnRemove once and setting its done byte. Null is ignored.
    virtual void RemoveNow(CSequence* task);

    // Tasks in the list (queued additions not counted).
    uint32_t Count() const { return m_count; }
    uint32_t Capacity() const { return m_capacity; }
    bool Contains(const CSequence* task) const { return Find(task) != nullptr; }
    uint32_t PendingAdditions() const { return m_pendingAdds.Count(); }
    uint32_t PendingRemovals() const { return m_pendingRemoves.Count(); }
    // The task at position index of the list, or null.
    CSequence* TaskAt(uint32_t index) const;

private:
    struct Node
    {
        CSequence* task;
        Node* prev;
        Node* next;
    };

    Node* Find(const CSequence* task) const;
    void Unlink(Node* node);
    void Insert(CSequence* task);
    static bool EraseAll(CFixedVector<CSequence*>& queue, CSequence* task);

    // Calls visit on every task from the head. A node unlinked during the
    // visit (RemoveNow from inside a task) is stepped over safely.
    template <typename Visit>
    void Walk(Visit visit);

    CBlockPool m_pool;
    Node m_head{};
    Node m_tail{};
    uint32_t m_count = 0;
    uint32_t m_capacity;
    // Walk cursor: the node being visited and the node to visit after it.
    Node* m_walkCurrent = nullptr;
    Node* m_walkNext = nullptr;
    alignas(Node) uint8_t m_nodeStorage[kMaxCapacity * sizeof(Node)];
    CInlineFixedVector<CSequence*, kQueueCapacity> m_pendingAdds;
    CInlineFixedVector<CSequence*, kQueueCapacity> m_pendingRemoves;
};
