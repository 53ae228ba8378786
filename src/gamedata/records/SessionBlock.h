#pragma once

#include <cstdint>

class CSessionSlotTable;

// The game data's record of a running shared game: the members in session
// order (their network party slots, -1 none), their count and the slot table.
// It exists while village block 1 is in use and is never saved.
class CSessionBlock
{
public:
    static constexpr int32_t kMemberCount = 4;

    CSessionBlock();
    // Runs Reset.
    virtual ~CSessionBlock();

    // Count 0, member ids -1, the slot table destroyed and freed.
    void Reset();
    // False when a table exists or the game-resource heap has no room.
    bool CreateSlotTable();
    // Null until CreateSlotTable.
    CSessionSlotTable* GetSlotTable() const { return m_slotTable; }

    // False for k outside 0..3.
    bool SetMemberId(int32_t k, int32_t id);
    // -1 for k outside 0..3.
    int32_t GetMemberId(int32_t k) const;
    // The first k with that id, -1 when none.
    int32_t FindMember(int32_t id) const;

    int32_t GetMemberCount() const { return m_memberCount; }
    void SetMemberCount(int32_t count) { m_memberCount = count; }

private:
    int32_t m_memberIds[kMemberCount];
    int32_t m_memberCount = 0;
    CSessionSlotTable* m_slotTable = nullptr;
};
