/*
 * Keeps submitted requests in a fixed array in order of submission, steps the unfinished ones on
 * each pass and then deletes the finished ones. Submit takes ownership whatever the outcome, so a
 * caller must not use the pointer after a refusal.
 */
#include "field/Request.h"

#include "foundation/memory/HeapAlloc.h"

namespace {

CRequestQueue* g_requestQueue = nullptr;

}  // namespace

CRequestQueue* GetRequestQueue() { return g_requestQueue; }
void SetRequestQueue(CRequestQueue* queue) { g_requestQueue = queue; }

bool CRequest::Submit(CRequest* request)
{
    if (request == nullptr)
        return false;
    if (g_requestQueue == nullptr || !g_requestQueue->Add(request)) {
        DeleteInHeap(request);
        return false;
    }
    request->Update();
    return true;
}

bool CRequestQueue::Add(CRequest* request)
{
    if (request == nullptr || m_count >= kCapacity)
        return false;
    m_requests[m_count++] = request;
    return true;
}

void CRequestQueue::Update()
{
    // Requests added during this pass wait for the next one.
    const uint32_t count = m_count;
    // A request that finished during its first update in Submit is still in the array; it is
    // skipped here and then purged.
    for (uint32_t i = 0; i < count; ++i)
        if (!m_requests[i]->IsFinished())
            m_requests[i]->Update();
    Purge();
}

void CRequestQueue::Purge()
{
    uint32_t kept = 0;
    for (uint32_t i = 0; i < m_count; ++i) {
        // Kept requests slide down over the gaps in order: with A, B, C and B finished, C moves to
        // index 1 and index 2 is nulled below.
        if (m_requests[i]->IsFinished())
            DeleteInHeap(m_requests[i]);
        else
            m_requests[kept++] = m_requests[i];
    }
    for (uint32_t i = kept; i < m_count; ++i)
        m_requests[i] = nullptr;
    m_count = kept;
}

void CRequestQueue::Clear()
{
    for (uint32_t i = 0; i < m_count; ++i) {
        DeleteInHeap(m_requests[i]);
        m_requests[i] = nullptr;
    }
    m_count = 0;
}
