#pragma once

#include "gamedata/SavedFormStandIn.h"
#include "resource/ParamRowView.h"

#include <cstdint>

// Eight entries, one per row of a parameter table, each {s32 row id (-1
// empty), u8 state (1 pending), u8 marked (shown), 2 reserved}, kept in their
// 64-byte save form. The dinner and celebration records; their other fields
// come with the records' own work.
class CPendingEntryRecord : public CSavedFormStandIn<64>
{
public:
    static constexpr int32_t kCapacity = 8;
    static constexpr uint32_t kEntrySize = 8;

    // min(table rows, 8); 0 without the table.
    int32_t GetCount() const;
    // Index of the first used entry with that id; -1 when none.
    int32_t FindById(int32_t id) const;
    // The pending entry of highest row priority (the first among equals);
    // -1 when none.
    int32_t FindTopPending() const;
    // Entry fields by index; an index outside 0..7 reads -1 / 0 and is not
    // written.
    int32_t GetId(int32_t index) const;
    uint8_t GetState(int32_t index) const;
    void SetState(int32_t index, uint8_t state);
    uint8_t GetMarked(int32_t index) const;
    void SetMarked(int32_t index, uint8_t marked);
    // The row of entry index's id; empty when the id has no row.
    CParamRowView GetRow(int32_t index) const;

    void BootInit() { Empty(); }
    void Shutdown() { Empty(); }
    // Entry i takes the id of the table's i-th row, not pending, not marked.
    void Clear();

protected:
    CPendingEntryRecord(int32_t tableKey, uint32_t priorityOffset, int32_t remarkOffset)
        : m_tableKey(tableKey), m_priorityOffset(priorityOffset), m_remarkOffset(remarkOffset)
    {
        Empty();
    }

private:
    void Empty();
    uint8_t* Entry(int32_t index);
    const uint8_t* Entry(int32_t index) const;

    int32_t m_tableKey;
    uint32_t m_priorityOffset;
    // A marked entry stays eligible when its row's u8 here is 1 (-1: never).
    int32_t m_remarkOffset;
};

// The row of id in table key, or empty; ids whose low 16 bits read as a
// negative int16 have no row.
CParamRowView LookUpRecordRow(int32_t key, int32_t id);
