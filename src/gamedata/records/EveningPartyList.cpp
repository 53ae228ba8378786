#include "gamedata/records/EveningPartyList.h"

#include "resource/ParamManager.h"

void CEveningPartyList::ClearAll()
{
    ClearSavedForm();
    CParamManager* params = GetParamManager();
    for (int32_t id = 0; id < kEntryCount; ++id) {
        const bool hasRow = params != nullptr && params->GetRow(kParamKey, uint32_t(id)) != nullptr;
        m_entries[id] = Entry{hasRow ? id : -1, 0, 0};
    }
}

CEveningPartyList::Entry* CEveningPartyList::FindById(int32_t id)
{
    if (id < 0 || id >= kEntryCount || m_entries[id].id != id)
        return nullptr;
    return &m_entries[id];
}

CEveningPartyList::Entry* CEveningPartyList::GetPending()
{
    for (Entry& entry : m_entries)
        if (entry.id >= 0 && entry.pending == 1)
            return &entry;
    return nullptr;
}
