/*
 * Queues load slots in a fixed circular array, first in, first out, with removal from the tail as
 * well. Equal head and tail indices can mean full or empty, so a separate count decides.
 */
#pragma once

#include "fs/LoadSlot.h"

#include <cstdint>

// A fixed queue of 24 slots.
class CLoadRing
{
public:
    static constexpr uint32_t kCapacity = 24;

    // Copies slot to the tail; false when full.
    bool Push(const CLoadSlot& slot)
    {
        if (m_count >= kCapacity)
            return false;
        m_slots[m_tail] = slot;
        m_tail = (m_tail + 1) % kCapacity;
        ++m_count;
        return true;
    }
    void PopFront()
    {
        if (m_count == 0)
            return;
        // Only the index moves; the slot's contents stay until a later Push overwrites them.
        m_head = (m_head + 1) % kCapacity;
        --m_count;
    }
    void PopBack()
    {
        if (m_count == 0)
            return;
        // Adding kCapacity - 1 steps back without unsigned underflow: tail 0 becomes 23.
        m_tail = (m_tail + kCapacity - 1) % kCapacity;
        --m_count;
    }
    // Slot i counted from the head; i < Count().
    CLoadSlot& At(uint32_t i) { return m_slots[(m_head + i) % kCapacity]; }
    const CLoadSlot& At(uint32_t i) const { return m_slots[(m_head + i) % kCapacity]; }
    uint32_t Count() const { return m_count; }
    bool IsFull() const { return m_count >= kCapacity; }
    bool IsEmpty() const { return m_count == 0; }

private:
    uint32_t m_head = 0;
    uint32_t m_tail = 0;
    uint32_t m_count = 0;
    CLoadSlot m_slots[kCapacity];
};
