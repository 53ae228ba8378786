/*
 * Keeps the entries sorted by key address, so that Insert and both Find overloads can share one
 * binary search, LowerBound.
 */
#include "fs/DeviceTable.h"

#include <functional>

int32_t CDeviceTable::LowerBound(const char* key) const
{
    int32_t low = 0;
    int32_t high = m_count;
    while (low < high) {
        int32_t middle = (low + high) / 2;
        // std::less orders pointers into unrelated objects, for which the built-in < promises no
        // order.
        if (std::less<const char*>()(m_entries[middle].name, key))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void CDeviceTable::Erase(int32_t position)
{
    if (position < 0 || position >= m_count)
        return;
    for (int32_t i = position; i + 1 < m_count; ++i)
        m_entries[i] = m_entries[i + 1];
    --m_count;
}

void CDeviceTable::Insert(const Entry& entry)
{
    int32_t position = LowerBound(entry.name);
    // Tested before IsFull, so a full table still takes a new device for a key it already holds.
    if (position < m_count && m_entries[position].name == entry.name) {
        m_entries[position].device = entry.device;
        return;
    }
    if (IsFull())
        return;
    // Shifts from the end downwards, so no entry is overwritten before it has been copied.
    for (int32_t i = m_count; i > position; --i)
        m_entries[i] = m_entries[i - 1];
    m_entries[position] = entry;
    ++m_count;
}

CDeviceTable::Entry* CDeviceTable::Find(const char* key)
{
    int32_t position = LowerBound(key);
    return (position < m_count && m_entries[position].name == key) ? &m_entries[position] : nullptr;
}

const CDeviceTable::Entry* CDeviceTable::Find(const char* key) const
{
    int32_t position = LowerBound(key);
    return (position < m_count && m_entries[position].name == key) ? &m_entries[position] : nullptr;
}
