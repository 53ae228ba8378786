#pragma once

#include <cstdint>

class CHeap;

// A message as the ring holds it: at most two contiguous runs of payload
// words (the second starts at the beginning of the storage when the payload
// wraps). The runs point into the queue and stay valid until the next Pop or Clear.
struct CCommandView
{
    uint32_t kind = 0;
    const uint32_t* firstRun = nullptr;
    const uint32_t* secondRun = nullptr;  // null when the payload does not wrap
    int32_t firstLength = 0;              // words
    int32_t secondLength = 0;             // words
};

// Ring of 32-bit words carrying variable-length messages: a kind word, a
// count word and count payload words, wrapping at the end of the storage.
// No lock of its own: users hold theirs around pushes and around swapping
// the queue they fill with the one they drain.
class CCommandQueue
{
public:
    // Storage for (bytes + 3) / 4 words from heap (the command thread passes
    // the system heap); a queue whose storage cannot be had has capacity 0 and
    // refuses every push. The heap must outlive the queue.
    CCommandQueue(uint32_t bytes, CHeap* heap);
    ~CCommandQueue();
    CCommandQueue(const CCommandQueue&) = delete;
    CCommandQueue& operator=(const CCommandQueue&) = delete;

    // Appends one message. False, with nothing written, when the kind, count
    // and payload words do not all fit or words is null with a non-zero count.
    bool Push(uint32_t kind, uint32_t count, const uint32_t* words);
    // The oldest message, copied nowhere. False when the queue is empty.
    bool Peek(CCommandView* out) const;
    // Drops the oldest message. False when the queue is empty; a queue whose
    // oldest message claims more words than it holds is cleared (false too).
    bool Pop();
    void Clear();

    int32_t GetCapacity() const { return m_capacity; }
    // Words in use, two header words of every message included.
    int32_t GetUsed() const { return m_used; }
    bool IsEmpty() const { return m_used == 0; }

private:
    // Index of the word `steps` after index, wrapping.
    uint32_t Advance(uint32_t index, uint32_t steps) const;
    // Count word of the oldest message; false when it claims more than is there.
    bool ReadCount(uint32_t* count) const;

    CHeap* m_heap = nullptr;
    uint32_t* m_storage = nullptr;
    uint32_t m_read = 0;  // index of the oldest message's kind word
    int32_t m_capacity = 0;
    int32_t m_used = 0;
};
