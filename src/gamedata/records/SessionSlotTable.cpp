/*
 * Stores 24 single values and four two-word pairs, checking each index before the arrays are
 * touched.
 */
#include "gamedata/records/SessionSlotTable.h"

CSessionSlotTable::CSessionSlotTable()
{
    for (int32_t& entry : m_entries)
        entry = -1;
    for (auto& pair : m_pairs)
        pair[0] = pair[1] = -1;
}

// The pointer leads into the table itself: writing through it changes the entry, and it is valid
// only while the table lives.
int32_t* CSessionSlotTable::EntryAt(int32_t j) { return j >= 0 && j < kEntryCount ? &m_entries[j] : nullptr; }

void CSessionSlotTable::SetEntry(int32_t j, const int32_t* source)
{
    if (source != nullptr && j >= 0 && j < kEntryCount)
        m_entries[j] = *source;
}

void CSessionSlotTable::SetPair(int32_t i, const int32_t* source)
{
    if (source == nullptr || i < 0 || i >= kPairCount)
        return;
    m_pairs[i][0] = source[0];
    m_pairs[i][1] = source[1];
}

int32_t CSessionSlotTable::GetPairWord(int32_t i, int32_t w) const
{
    if (i < 0 || i >= kPairCount || w < 0 || w > 1)
        return -1;
    return m_pairs[i][w];
}
