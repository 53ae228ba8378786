#pragma once

#include <cstdint>

// Stands in for the party record of the current outing (stock and bag) until
// its fields are built: only the quest id, -1 when none. Never saved.
class CPartyRecord
{
public:
    // The cleared state: no quest.
    void Clear() { m_questId = -1; }

    int32_t GetQuestId() const { return m_questId; }
    void SetQuestId(int32_t id) { m_questId = id; }

private:
    int32_t m_questId = -1;
};
