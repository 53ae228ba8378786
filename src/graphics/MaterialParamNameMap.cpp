/*
 * Keeps name and index pairs in a fixed array ordered by strcmp, so that insertion and lookup
 * share one binary search. An entry stores the name pointer and not its text, so the characters
 * must outlive the map.
 */
#include "graphics/MaterialParamNameMap.h"

#include <cstring>

namespace {

// Position of the first entry that does not sort before `name`.
int32_t LowerBound(const MaterialParamName* entries, int32_t count, const char* name)
{
    int32_t low = 0;
    int32_t high = count;
    while (low < high) {
        int32_t mid = (low + high) / 2;
        if (std::strcmp(entries[mid].name, name) < 0)
            low = mid + 1;
        else
            high = mid;
    }
    return low;
}

}  // namespace

bool CMaterialParamNameMap::Insert(const char* name, int32_t index)
{
    if (name == nullptr)
        return false;
    int32_t at = LowerBound(m_entries, m_count, name);
    if (at < m_count && std::strcmp(m_entries[at].name, name) == 0) {
        m_entries[at].index = index;
        return true;
    }
    if (m_count == kCapacity)
        return false;
    // Move from the back so that no entry is overwritten before it is copied; m_count is below
    // kCapacity here, so slot m_count exists.
    for (int32_t i = m_count; i > at; --i)
        m_entries[i] = m_entries[i - 1];
    m_entries[at] = {name, index};
    ++m_count;
    return true;
}

int32_t CMaterialParamNameMap::Find(const char* name) const
{
    if (name == nullptr)
        return -1;
    int32_t at = LowerBound(m_entries, m_count, name);
    if (at < m_count && std::strcmp(m_entries[at].name, name) == 0)
        return m_entries[at].index;
    return -1;
}
