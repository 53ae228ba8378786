/*
 * Feeds the small-file cache from a queue of names, one read at a time. Update starts an
 * asynchronous load of the head name, the callback only records the outcome, and a later Update
 * stores the bytes and hands the string back to the free ring. The head name must stay queued
 * while its load runs, because the finished bytes are stored under whatever name is at the head.
 */
#include "fs/PreloadList.h"

#include "foundation/memory/HeapAlloc.h"
#include "fs/FileSync.h"
#include "fs/LoadCallback.h"
#include "fs/SmallFileCache.h"

namespace {

class CPreloadCallback final : public CLoadCallback
{
public:
    explicit CPreloadCallback(CPreloadList* list) : m_list(list) {}
    void OnLoaded(int32_t status, const CLoadSlot&) override { m_list->OnLoaded(status); }

private:
    CPreloadList* m_list;
};

}  // namespace

bool CPreloadList::Ring::Push(CString128* name)
{
    if (count >= kRingSlots)
        return false;
    // After slot 64 the index wraps, (64 + 1) % 65 = 0; count, not head against tail, tells full
    // from empty.
    slots[tail] = name;
    tail = (tail + 1) % kRingSlots;
    ++count;
    return true;
}

void CPreloadList::Ring::Pop()
{
    if (count == 0)
        return;
    head = (head + 1) % kRingSlots;
    --count;
}

void CPreloadList::Reset()
{
    m_queue.Empty();
    m_free.Empty();
    for (CString128& name : m_names)
        m_free.Push(&name);
}

void CPreloadList::Clear()
{
    // The load fills m_buffer, so it is cancelled before that buffer is released.
    if (m_requestId != 0)
        CancelLoad(m_requestId);
    m_requestId = 0;
    m_loadState = kNone;
    m_buffer.Release();
    m_queue.Empty();
    m_free.Empty();
}

bool CPreloadList::Add(const char* name)
{
    if (name == nullptr || m_queue.count >= kRingSlots || m_free.count == 0)
        return false;
    CString128* slot = m_free.Head();
    slot->Assign(name);
    m_queue.Push(slot);
    m_free.Pop();
    return true;
}

void CPreloadList::FreeHead()
{
    if (m_queue.count == 0)
        return;
    m_free.Push(m_queue.Head());
    m_queue.Pop();
}

void CPreloadList::OnLoaded(int32_t status) { m_loadState = status == kLoadStatusLoaded ? kLoaded : kFailed; }

void CPreloadList::Update()
{
    // Above kRunning means kLoaded or kFailed; a failed load skips the cache but still gives up
    // its name.
    if (m_requestId != 0 && m_loadState > kRunning) {
        // While the cache refuses files (frozen, no volatile memory) the
        // bytes are dropped: the later load reads the disc again.
        if (m_loadState == kLoaded && m_queue.count > 0)
            FileCacheAdd(m_queue.Head()->Data(), m_buffer.GetData(), static_cast<int32_t>(m_buffer.GetSize()));
        m_buffer.Release();
        m_loadState = kNone;
        FreeHead();
        m_requestId = 0;
    }
    if (m_requestId != 0 || m_queue.count == 0)
        return;
    const char* name = m_queue.Head()->Data();
    const uint8_t* cached = nullptr;
    if (FileCacheFind(name, &cached) > 0) {
        FreeHead();
        return;
    }
    CPreloadCallback* callback = NewInHeap<CPreloadCallback>(kHeapSystem, this);
    const uint32_t id = callback != nullptr ? LoadFileAsync(m_buffer, name, callback) : 0;
    // A load that cannot start drops its name, so one bad file does not block the queue.
    if (id == 0) {
        FreeHead();
        m_loadState = kNone;
        return;
    }
    m_requestId = id;
    m_loadState = kRunning;
}
