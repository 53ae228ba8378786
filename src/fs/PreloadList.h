#pragma once

#include "foundation/memory/HeapBuffer.h"
#include "foundation/text/String.h"

#include <cstdint>

// A queue of up to 64 file names read one at a time in the background and
// copied into the small-file cache, so that later synchronous loads find
// them there. Names come from a pool of 64 strings that cycle between the
// free ring and the queue. Game thread only.
class CPreloadList
{
public:
    static constexpr uint32_t kNameCapacity = 64;
    static constexpr uint32_t kRingSlots = kNameCapacity + 1;

    enum LoadState : int32_t { kNone = -1, kRunning = 0, kLoaded = 1, kFailed = 2 };

    CPreloadList() { Reset(); }
    CPreloadList(const CPreloadList&) = delete;
    CPreloadList& operator=(const CPreloadList&) = delete;
    // Cancels a running load, so that its callback never reaches a freed list.
    virtual ~CPreloadList() { Clear(); }

    // Empties the queue and frees every pool string; a running load goes on.
    virtual void Reset();
    // Cancels a running load and empties both rings: names can only be added
    // again after a Reset.
    virtual void Clear();
    // One frame: a finished load is stored in the cache (when it loaded) and
    // its name freed; then, when nothing runs, the head name starts. A name
    // the cache holds already is freed without a read and takes the frame.
    virtual void Update();

    // False for a null name, a full queue or no free pool string.
    bool Add(const char* name);
    // Completion of the running load: 1 loaded, anything else failed.
    void OnLoaded(int32_t status);

    uint32_t GetQueuedCount() const { return m_queue.count; }
    uint32_t GetFreeCount() const { return m_free.count; }
    // Null when the queue is empty.
    const char* GetHeadName() const { return m_queue.count > 0 ? m_queue.Head()->Data() : nullptr; }
    uint32_t GetRequestId() const { return m_requestId; }
    int32_t GetLoadState() const { return m_loadState; }

private:
    struct Ring
    {
        CString128* slots[kRingSlots] = {};
        uint32_t head = 0;
        uint32_t tail = 0;
        uint32_t count = 0;

        void Empty() { head = tail = count = 0; }
        bool Push(CString128* name);
        CString128* Head() const { return slots[head]; }
        void Pop();
    };

    void FreeHead();

    CString128 m_names[kNameCapacity];
    Ring m_queue;
    Ring m_free;
    uint32_t m_requestId = 0;
    int32_t m_loadState = kNone;
    CDefaultHeapBuffer m_buffer;
};
