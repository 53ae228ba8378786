#include "app/task/TaskList.h"

CTaskList::CTaskList(uint32_t capacity)
    : m_capacity(capacity < 1              ? 1
                 : capacity > kMaxCapacity ? kMaxCapacity
                                           : capacity)
{
    m_head.next = &m_tail;
    m_tail.prev = &m_head;
    m_pool.Init(m_nodeStorage, m_capacity * sizeof(Node), sizeof(Node));
}

CTaskList::~CTaskList()
{
    Node* node = m_head.next;
    while (node != &m_tail) {
        Node* next = node->next;
        m_pool.Free(node);
        node = next;
    }
    m_head.next = &m_tail;
    m_tail.prev = &m_head;
    m_count = 0;
}

bool CTaskList::Add(CSequence* task)
{
    if (task == nullptr || m_pendingAdds.IsFull())
        return false;
    // Refused here rather than dropped when applied: a parent polling the
    // done byte of an addition that never entered would wait for ever.
    if (m_count + m_pendingAdds.Count() >= m_capacity)
        return false;
    task->SetDone(false);
    m_pendingAdds.PushBack(task);
    return true;
}

bool CTaskList::Remove(CSequence* task)
{
    if (task == nullptr || m_pendingRemoves.IsFull())
        return false;
    m_pendingRemoves.PushBack(task);
    return true;
}

void CTaskList::RemoveNow(CSequence* task)
{
    if (task == nullptr)
        return;
    bool found = false;
    if (Node* node = Find(task)) {
        Unlink(node);
        found = true;
    }
    // Every queued entry goes, so that no stale pointer is applied after the
    // owner deletes the task; the task hears OnRemove once.
    found = EraseAll(m_pendingRemoves, task) || found;
    found = EraseAll(m_pendingAdds, task) || found;
    if (found) {
        task->OnRemove();
        task->SetDone(true);
    }
}

bool CTaskList::Update(float dt)
{
    // Each queue is taken from the front, so that a request made by an
    // OnRemove or OnAdd that runs here is applied in this pass too, rather
    // than dropped when the queue is emptied.
    bool removed = false;
    while (!m_pendingRemoves.IsEmpty()) {
        CSequence* task = m_pendingRemoves[0];
        m_pendingRemoves.EraseAt(0);
        Node* node = Find(task);
        if (node == nullptr)
            continue;
        Unlink(node);
        task->OnRemove();
        task->SetDone(true);
        removed = true;
    }

    while (!m_pendingAdds.IsEmpty()) {
        CSequence* task = m_pendingAdds[0];
        m_pendingAdds.EraseAt(0);
        // The list holds a task at most once.
        if (Find(task) != nullptr)
            continue;
        if (m_count >= m_capacity) {
            task->SetDone(true);
            continue;
        }
        Insert(task);
        // A removal applied just before may have set it; in the list it is 0.
        task->SetDone(false);
        task->OnAdd();
    }

    Walk([this, dt](CSequence* task) {
        task->Update(dt);
        if (task->IsFinished())
            Remove(task);
    });
    return removed;
}

void CTaskList::Draw()
{
    Walk([](CSequence* task) {
        if (!task->IsHidden())
            task->Draw();
    });
}

CSequence* CTaskList::TaskAt(uint32_t index) const
{
    for (Node* node = m_head.next; node != &m_tail; node = node->next) {
        if (index == 0)
            return node->task;
        --index;
    }
    return nullptr;
}

CTaskList::Node* CTaskList::Find(const CSequence* task) const
{
    for (Node* node = m_head.next; node != &m_tail; node = node->next)
        if (node->task == task)
            return node;
    return nullptr;
}

void CTaskList::Unlink(Node* node)
{
    if (node == m_walkCurrent)
        m_walkCurrent = nullptr;
    if (node == m_walkNext)
        m_walkNext = node->next;
    node->prev->next = node->next;
    node->next->prev = node->prev;
    m_pool.Free(node);
    --m_count;
}

void CTaskList::Insert(CSequence* task)
{
    Node* node = static_cast<Node*>(m_pool.Alloc());
    if (node == nullptr)
        return;
    Node* before = m_head.next;
    while (before != &m_tail && before->task->Priority() <= task->Priority())
        before = before->next;
    node->task = task;
    node->next = before;
    node->prev = before->prev;
    before->prev->next = node;
    before->prev = node;
    ++m_count;
}

bool CTaskList::EraseAll(CFixedVector<CSequence*>& queue, CSequence* task)
{
    bool erased = false;
    for (int32_t at = queue.IndexOf(task); at >= 0; at = queue.IndexOf(task)) {
        queue.EraseAt(static_cast<uint32_t>(at));
        erased = true;
    }
    return erased;
}

template <typename Visit>
void CTaskList::Walk(Visit visit)
{
    Node* savedCurrent = m_walkCurrent;
    Node* savedNext = m_walkNext;
    for (Node* node = m_head.next; node != &m_tail;) {
        m_walkCurrent = node;
        m_walkNext = node->next;
        visit(node->task);
        // The next node is read after the visit: a task unlinked meanwhile
        // (the one visited or the one after it) is not visited.
        node = m_walkCurrent != nullptr ? m_walkCurrent->next : m_walkNext;
    }
    m_walkCurrent = savedCurrent;
    m_walkNext = savedNext;
}
