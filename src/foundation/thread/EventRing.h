#pragma once

#include <cstdint>

// One record of an event ring, as handed to CRunnable::HandleEvent.
struct SEventRecord
{
    uint32_t id;
    const uint32_t* piece1;  // payload start; may be the buffer's end when count1 is 0
    uint32_t count1;
    const uint32_t* piece2;  // the wrapped rest at the buffer start, null when count2 is 0
    uint32_t count2;
};

// A circular buffer of 32-bit words holding records {id, length L, L payload
// words}; any word of a record, the length word included, may continue at the
// buffer's start. The ring does not own its buffer.
class CEventRing
{
public:
    CEventRing(uint32_t* buffer, uint32_t capacityWords);

    // The record at the read pointer; false when the ring is empty or holds less
    // than a whole record.
    bool Peek(SEventRecord& record) const;
    // Drops the record at the read pointer. False when empty; a ring holding less
    // than a whole record is reset and false returned.
    bool Pop();
    void Reset();

    // Appends a record; false (nothing written) when it does not fit.
    bool Push(uint32_t id, const uint32_t* payload, uint32_t count);

    uint32_t GetUsed() const { return m_used; }
    uint32_t GetCapacity() const { return m_capacity; }
    uint32_t GetReadIndex() const { return static_cast<uint32_t>(m_read - m_buffer); }

    // Places the read pointer (index below the capacity) with used words after
    // it, as left by earlier traffic; for tests and for restoring a ring.
    void SetState(uint32_t readIndex, uint32_t usedWords);

private:
    // The length word of the record at the read pointer.
    uint32_t LengthWord() const;

    uint32_t* m_buffer;
    uint32_t* m_read;
    uint32_t m_capacity;
    uint32_t m_used = 0;
};
