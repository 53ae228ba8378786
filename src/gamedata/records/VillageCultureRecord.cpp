/*
 * Keeps a village's running cultures in a fixed row of eight entries, where Push adds at the end,
 * Compact gathers the running ones there, and the save form stores each entry as two little-endian
 * 16-bit values.
 */
#include "gamedata/records/VillageCultureRecord.h"

#include "foundation/util/LittleEndian.h"

#include <algorithm>

void CVillageCultureRecord::Clear()
{
    for (Entry& entry : m_entries)
        entry = Entry{};
}

bool CVillageCultureRecord::Push(int32_t cultureId, const CParamRowView& row)
{
    if (!row)
        return false;
    // The rotation brings old entry 0 to index 7, where the new culture overwrites it.
    std::rotate(m_entries, m_entries + 1, m_entries + kEntryCount);
    LastEntry() = {static_cast<int16_t>(cultureId), static_cast<int16_t>(row.U8(kDurationOffset))};
    return true;
}

void CVillageCultureRecord::Compact()
{
    // Each pass moves a running entry at most one place towards the end, so passes repeat until
    // one swaps nothing.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int32_t p = kEntryCount - 1; p >= 1; --p) {
            if (!IsRunning(m_entries[p]) && IsRunning(m_entries[p - 1])) {
                std::swap(m_entries[p], m_entries[p - 1]);
                swapped = true;
            }
        }
    }
}

void CVillageCultureRecord::WriteSave(SaveDest destination) const
{
    for (int32_t i = 0; i < kEntryCount; ++i) {
        StoreLe16(destination.data() + 4 * i, static_cast<uint16_t>(m_entries[i].cultureId));
        StoreLe16(destination.data() + 4 * i + 2, static_cast<uint16_t>(m_entries[i].daysLeft));
    }
}

void CVillageCultureRecord::ReadSave(SaveSource source)
{
    for (int32_t i = 0; i < kEntryCount; ++i) {
        m_entries[i].cultureId = static_cast<int16_t>(LoadLe16(source.data() + 4 * i));
        m_entries[i].daysLeft = static_cast<int16_t>(LoadLe16(source.data() + 4 * i + 2));
    }
}
