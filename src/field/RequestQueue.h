#pragma once

#include "foundation/memory/BlockPool.h"

#include <cstdint>

// Everything the request queue holds: updated once a frame while the village
// map area runs, destroyed by the queue after it asks to be removed.
class CQueuedTask
{
public:
    CQueuedTask() = default;
    CQueuedTask(const CQueuedTask&) = delete;
    CQueuedTask& operator=(const CQueuedTask&) = delete;
    virtual ~CQueuedTask() = default;

    // dt: the frame step in seconds; 0 on the call a submit or a start makes
    // at once.
    virtual void Update(float dt) = 0;
    virtual void PreUpdate(float dt) { (void)dt; }
    // Just before the queue destroys the task.
    virtual void OnRemove() {}
};

// A multi-step village action: a step machine switching on its step inside
// Update. Its last step cancels it; requests never delete themselves.
class CRequest : public CQueuedTask
{
public:
    // Queues the request and runs its first update (dt 0) at once: 1. Without
    // a queue, or with the queue full, the request is destroyed: 0. A request
    // already queued is left as it is: 0.
    static int Submit(CRequest* request);

    // Stores the step and runs it at once (dt 0).
    virtual void Start(int8_t step);
    // Stores the step; it runs on the next update.
    void SetStep(int8_t step) { m_step = step; }
    // Asks the queue to destroy the request at its next update: 0 without a
    // queue or with its removal list full (ask again next update).
    virtual int Cancel();

    int8_t GetStep() const { return m_step; }

private:
    int8_t m_step = 0;
};

// The one queue of a village visit. Entries live from Add until the update
// after they are marked removed, or until Clear; the queue destroys them
// (DeleteInHeap: each comes from a registered heap). Game thread only.
class CRequestQueue
{
public:
    static constexpr uint32_t kCapacity = 128;

    // The queue in the game-resource heap, stored as the one queue. Null
    // (and no queue) when the heap has no room; an existing queue is kept.
    static CRequestQueue* Create();
    void OnOpen() {}
    // Clear, then the queue goes.
    static void ClearAll();
    static void Destroy();

    CRequestQueue();
    CRequestQueue(const CRequestQueue&) = delete;
    CRequestQueue& operator=(const CRequestQueue&) = delete;
    virtual ~CRequestQueue();

    void PreUpdate(float dt);
    // Destroys the entries marked since the last update (each once), then
    // updates every entry in list order, those added during the walk too.
    void Update(float dt);

    // Appends entry: 0 when null, already queued or 128 are queued.
    int Add(CQueuedTask* entry);
    // Asks for entry's removal at the next update: 0 when null or 128
    // removals are pending. An entry not queued then is ignored.
    int MarkRemoved(CQueuedTask* entry);
    // Destroys every entry in list order (OnRemove first); pending removals
    // are dropped.
    void Clear();

    bool Contains(const CQueuedTask* entry) const;
    uint32_t GetCount() const { return m_active.count; }
    uint32_t GetPendingRemovalCount() const { return m_removals.count; }

private:
    struct Node
    {
        CQueuedTask* entry;
        Node* previous;
        Node* next;
    };

    struct List
    {
        CBlockPool pool;
        Node storage[kCapacity];
        Node* head = nullptr;
        Node* tail = nullptr;
        uint32_t count = 0;

        List();
        bool Append(CQueuedTask* entry);
        void Unlink(Node* node);
        void FreeAll();
    };

    List m_active;
    List m_removals;
};

// The queue of the village visit; null outside one.
CRequestQueue* GetRequestQueue();
