/*
 * Stores variable-length records in a caller's word buffer, using a read pointer and a count of
 * used words; the write position is derived from both. Push appends, Peek describes the oldest
 * record as one or two pieces inside the buffer without copying, and Pop drops it. The ring takes
 * no lock itself.
 */
#include "foundation/thread/EventRing.h"

CEventRing::CEventRing(uint32_t* buffer, uint32_t capacityWords)
    : m_buffer(buffer), m_read(buffer), m_capacity(buffer != nullptr ? capacityWords : 0)
{
}

uint32_t CEventRing::LengthWord() const
{
    const uint32_t* length = m_read + 1;
    if (length == m_buffer + m_capacity) {
        length = m_buffer;
    }
    return *length;
}

bool CEventRing::Peek(SEventRecord& record) const
{
    // A record needs its id and length words; a length beyond what is stored
    // (also a corrupt one) means the record is not complete.
    if (m_used < 2) {
        return false;
    }
    const uint32_t length = LengthWord();
    if (length > m_used - 2) {
        return false;
    }
    const uint32_t readIndex = GetReadIndex();
    // With capacity 8 and read index 7, the length word is at 0 and the payload at 7 + 2 - 8 = 1.
    // From read index 6 the payload index is 8, so count1 is 0 and the whole payload is piece 2.
    const uint32_t payloadIndex = (readIndex + 2 <= m_capacity) ? readIndex + 2 : readIndex + 2 - m_capacity;
    const uint32_t toEnd = m_capacity - payloadIndex;
    record.id = *m_read;
    record.piece1 = m_buffer + payloadIndex;
    record.count1 = length < toEnd ? length : toEnd;
    record.count2 = length - record.count1;
    record.piece2 = record.count2 > 0 ? m_buffer : nullptr;
    return true;
}

bool CEventRing::Pop()
{
    if (m_used == 0) {
        return false;
    }
    SEventRecord record;
    if (!Peek(record)) {
        // Without a usable length the next record's start is unknown, so everything stored is
        // dropped.
        Reset();
        return false;
    }
    const uint32_t* next = record.count2 > 0 ? m_buffer + record.count2 : record.piece1 + record.count1;
    m_read = const_cast<uint32_t*>(next == m_buffer + m_capacity ? m_buffer : next);
    m_used -= record.count1 + record.count2 + 2;
    return true;
}

void CEventRing::Reset()
{
    m_used = 0;
    m_read = m_buffer;
}

bool CEventRing::Push(uint32_t id, const uint32_t* payload, uint32_t count)
{
    // The tests run in this order so that neither unsigned subtraction can wrap below zero.
    if (m_capacity < 2 || count > m_capacity - 2 || m_used > m_capacity - 2 - count ||
        (count > 0 && payload == nullptr)) {
        return false;
    }
    uint32_t write = (GetReadIndex() + m_used) % m_capacity;
    auto put = [&](uint32_t word) {
        m_buffer[write] = word;
        write = write + 1 == m_capacity ? 0 : write + 1;
    };
    put(id);
    put(count);
    for (uint32_t i = 0; i < count; ++i) {
        put(payload[i]);
    }
    m_used += count + 2;
    return true;
}

void CEventRing::SetState(uint32_t readIndex, uint32_t usedWords)
{
    if (m_capacity == 0) {
        return;
    }
    m_read = m_buffer + (readIndex % m_capacity);
    m_used = usedWords <= m_capacity ? usedWords : m_capacity;
}
