#include "gamedata/records/PartyRecord.h"

void CPartyStock::ClearPartyEntries()
{
    for (PartyEntry& entry : m_entries)
        entry = PartyEntry{};
    m_questId = -1;
    m_questValueA = 0;
    m_questValueB = 0;
}

bool CPartyStock::SetPartyEntry(int32_t index, const PartyEntry& entry)
{
    if (index < 0 || index >= kEntryCount)
        return false;
    m_entries[index] = entry;
    return true;
}

const PartyEntry* CPartyStock::PartyEntryAt(int32_t index) const
{
    return index >= 0 && index < kEntryCount ? &m_entries[index] : nullptr;
}
