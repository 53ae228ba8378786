/*
 * Stores variable-length messages in a fixed ring of words and gives them back oldest first. Push
 * writes behind the m_used words that start at m_read, Peek exposes the oldest message in place,
 * and Pop steps m_read past it, so a consumer finishes with its view before calling Pop. With
 * capacity 0 m_used stays 0, and each path returns before Advance could divide by zero.
 */
#include "foundation/memory/CommandQueue.h"

#include <algorithm>

// The heap is used through its interface only: this library sits below the
// heaps' (they lock with its critical sections).
#include "foundation/memory/Heap.h"

CCommandQueue::CCommandQueue(uint32_t bytes, CHeap* heap) : m_heap(heap)
{
    // Rounded up in 64 bits so that a byte count near the 32-bit limit cannot wrap; 5 bytes give 2
    // words.
    const uint32_t words = static_cast<uint32_t>((uint64_t{bytes} + 3) / 4);
    if (heap != nullptr && words > 0 && words <= INT32_MAX / 4) {
        m_storage = static_cast<uint32_t*>(heap->Alloc(words * 4));
    }
    if (m_storage != nullptr)
        m_capacity = static_cast<int32_t>(words);
}

CCommandQueue::~CCommandQueue()
{
    if (m_storage != nullptr)
        m_heap->Free(m_storage);
    m_storage = nullptr;
}

uint32_t CCommandQueue::Advance(uint32_t index, uint32_t steps) const
{
    const uint64_t next = uint64_t{index} + steps;
    return static_cast<uint32_t>(next % static_cast<uint32_t>(m_capacity));
}

bool CCommandQueue::Push(uint32_t kind, uint32_t count, const uint32_t* words)
{
    // Summed in 64 bits, so a huge count is refused instead of wrapping into a small one.
    if (int64_t{m_used} + count + 2 > m_capacity)
        return false;
    if (count > 0 && words == nullptr)
        return false;
    uint32_t write = Advance(m_read, static_cast<uint32_t>(m_used));
    m_storage[write] = kind;
    write = Advance(write, 1);
    m_storage[write] = count;
    write = Advance(write, 1);
    // With capacity 8 and a payload of 4 starting at slot 7, one word goes there and three go to
    // slots 0 to 2.
    const uint32_t beforeEnd = std::min(count, static_cast<uint32_t>(m_capacity) - write);
    std::copy(words, words + beforeEnd, m_storage + write);
    std::copy(words + beforeEnd, words + count, m_storage);
    m_used += static_cast<int32_t>(count + 2);
    return true;
}

bool CCommandQueue::ReadCount(uint32_t* count) const
{
    *count = m_storage[Advance(m_read, 1)];
    return int64_t{*count} + 2 <= m_used;
}

bool CCommandQueue::Peek(CCommandView* out) const
{
    if (m_used == 0)
        return false;
    uint32_t count = 0;
    if (!ReadCount(&count))
        return false;
    // Not wrapped: a count word in the last slot leaves an empty first run at
    // the end and the whole payload in the second.
    const uint32_t payload = Advance(m_read, 1) + 1;
    const uint32_t beforeEnd = std::min(count, static_cast<uint32_t>(m_capacity) - payload);
    out->kind = m_storage[m_read];
    out->firstRun = m_storage + payload;
    out->firstLength = static_cast<int32_t>(beforeEnd);
    out->secondLength = static_cast<int32_t>(count - beforeEnd);
    out->secondRun = out->secondLength > 0 ? m_storage : nullptr;
    return true;
}

bool CCommandQueue::Pop()
{
    if (m_used == 0)
        return false;
    uint32_t count = 0;
    // A bad count leaves no way to find the next message, so the whole ring is dropped.
    if (!ReadCount(&count)) {
        Clear();
        return false;
    }
    m_read = Advance(m_read, count + 2);
    m_used -= static_cast<int32_t>(count + 2);
    return true;
}

void CCommandQueue::Clear()
{
    m_used = 0;
    m_read = 0;
}
