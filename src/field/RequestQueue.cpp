/*
 * Runs the village's queued tasks from a linked list, with a second list for tasks marked for
 * removal; both draw nodes from fixed pools inside the queue. Cancel only records a mark. The next
 * Update first unlinks and destroys the marked tasks, then updates the remaining ones. Since its
 * walk follows the links of live nodes, a task must not be deleted directly, nor the queue
 * cleared, from inside a task's Update.
 */
#include "field/RequestQueue.h"

#include "foundation/memory/HeapAlloc.h"

namespace {

CRequestQueue* g_requestQueue = nullptr;

void DestroyEntry(CQueuedTask* entry)
{
    // The entry is already unlinked but still whole, so OnRemove can use its state while Contains
    // no longer finds it.
    entry->OnRemove();
    DeleteInHeap(entry);
}

}  // namespace

CRequestQueue* GetRequestQueue() { return g_requestQueue; }

int CRequest::Submit(CRequest* request)
{
    if (request == nullptr)
        return 0;
    CRequestQueue* queue = g_requestQueue;
    // This needs its own test ahead of Add, because the refusal path below deletes the request and
    // the list would keep a dangling pointer.
    if (queue != nullptr && queue->Contains(request))
        return 0;
    if (queue == nullptr || queue->Add(request) == 0) {
        DeleteInHeap(static_cast<CQueuedTask*>(request));
        return 0;
    }
    request->Update(0.0f);
    return 1;
}

void CRequest::Start(int8_t step)
{
    // The new step runs nested inside the caller's own Update, so a step should return right after
    // Start.
    m_step = step;
    Update(0.0f);
}

int CRequest::Cancel()
{
    CRequestQueue* queue = g_requestQueue;
    return queue != nullptr ? queue->MarkRemoved(this) : 0;
}

// The nodes lie in the list's own storage array, so a list cannot be copied or moved bytewise.
CRequestQueue::List::List() { pool.Init(storage, sizeof(storage), sizeof(Node)); }

bool CRequestQueue::List::Append(CQueuedTask* entry)
{
    Node* node = static_cast<Node*>(pool.Alloc());
    if (node == nullptr)
        return false;
    *node = Node{entry, tail, nullptr};
    if (tail != nullptr)
        tail->next = node;
    else
        head = node;
    tail = node;
    ++count;
    return true;
}

void CRequestQueue::List::Unlink(Node* node)
{
    if (node->previous != nullptr)
        node->previous->next = node->next;
    else
        head = node->next;
    if (node->next != nullptr)
        node->next->previous = node->previous;
    else
        tail = node->previous;
    --count;
    pool.Free(node);
}

void CRequestQueue::List::FreeAll()
{
    head = nullptr;
    tail = nullptr;
    count = 0;
    pool.Reset();
}

CRequestQueue* CRequestQueue::Create()
{
    if (g_requestQueue == nullptr)
        g_requestQueue = NewInHeap<CRequestQueue>(kHeapGameResource);
    return g_requestQueue;
}

void CRequestQueue::ClearAll()
{
    if (g_requestQueue != nullptr)
        g_requestQueue->Clear();
}

void CRequestQueue::Destroy()
{
    CRequestQueue* queue = g_requestQueue;
    if (queue == nullptr)
        return;
    // Entries destroyed by the clear see no queue to submit to.
    g_requestQueue = nullptr;
    queue->Clear();
    DeleteInHeap(queue);
}

CRequestQueue::CRequestQueue() = default;

CRequestQueue::~CRequestQueue() = default;

void CRequestQueue::PreUpdate(float dt)
{
    for (Node* node = m_active.head; node != nullptr; node = node->next)
        node->entry->PreUpdate(dt);
}

void CRequestQueue::Update(float dt)
{
    // Removals marked while this runs (from OnRemove or a destructor) are
    // taken in the same walk.
    for (Node* pending = m_removals.head; pending != nullptr; pending = pending->next) {
        // Only pointers are compared, so a second mark for an entry already destroyed finds no
        // match and is not dereferenced.
        for (Node* node = m_active.head; node != nullptr; node = node->next) {
            if (node->entry == pending->entry) {
                // Read before Unlink, which returns the node to the pool; for the same reason the
                // walk stops after the match.
                CQueuedTask* entry = node->entry;
                m_active.Unlink(node);
                DestroyEntry(entry);
                break;
            }
        }
    }
    // Freed in one go after the walk, so the links it follows stay valid while new marks are
    // appended.
    m_removals.FreeAll();
    // Entries cannot leave the list during the walk, so each next link holds.
    for (Node* node = m_active.head; node != nullptr; node = node->next)
        node->entry->Update(dt);
}

int CRequestQueue::Add(CQueuedTask* entry)
{
    if (entry == nullptr || Contains(entry))
        return 0;
    return m_active.Append(entry) ? 1 : 0;
}

int CRequestQueue::MarkRemoved(CQueuedTask* entry)
{
    if (entry == nullptr)
        return 0;
    return m_removals.Append(entry) ? 1 : 0;
}

void CRequestQueue::Clear()
{
    // The head is read afresh each time because OnRemove or a destructor may change the list;
    // entries added meanwhile are destroyed too.
    while (Node* node = m_active.head) {
        CQueuedTask* entry = node->entry;
        m_active.Unlink(node);
        DestroyEntry(entry);
    }
    m_removals.FreeAll();
}

bool CRequestQueue::Contains(const CQueuedTask* entry) const
{
    for (const Node* node = m_active.head; node != nullptr; node = node->next) {
        if (node->entry == entry)
            return true;
    }
    return false;
}
