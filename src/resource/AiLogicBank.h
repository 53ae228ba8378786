#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

class CAffordanceBank;

constexpr int32_t kAiLogicKindCount = 39;
// Affordance tables 1..29 are built into table records; 30..34 are not.
constexpr int32_t kAiLogicTableCount = 29;
constexpr int32_t kAiPointValueCount = 25;
constexpr int32_t kAiTableValueCount = 13;

// The logic ids of the 39 kinds, in kind order.
extern const int32_t AiLogicKindIds[kAiLogicKindCount];

// Kind index 0..38 of a logic id, -1 for any other id.
int32_t AiLogicKindIndex(int32_t logicId);

// A kind's row of the "_Point" table: bits 0..21 and 28..30 set for the set
// entries of those numbers (bits 22..27 and 31 always clear); the values of
// entries 0..21, then 28..30.
struct AiPointRecord
{
    uint32_t flags = 0;
    int16_t values[kAiPointValueCount] = {};
};

// A kind's row of one of the tables 1..29: bit i set for a set entry i
// (0..12); the values of entries 0..12.
struct AiTableRecord
{
    uint16_t flags = 0;
    int16_t values[kAiTableValueCount] = {};
};

// A kind's SuggestParam row (table key 30) with its logic id.
struct AiSuggestEntry
{
    CParamRowView row;
    int32_t logicId = -1;
};

// The compact image of the affordance tables that the AI reads during play,
// built once at its set-up. Game thread only.
class CAiLogicBank
{
public:
    // Allocates the instance from the game-resource heap, every suggest entry
    // {none, -1}; false when that fails. An existing instance is kept.
    static bool Create();
    static void Destroy();

    CAiLogicBank() = default;
    virtual ~CAiLogicBank() = default;

    // Entry k = the SuggestParam row of kind k's logic id (none when absent).
    void FillSuggestEntries();
    // Fills the records from the rows of each kind's logic id in tables 0..29.
    // A missing table or row leaves its records as they were (zero after
    // Create).
    void Build(const CAffordanceBank& affordances);
    // The AI's shutdown hook; the bank holds nothing to release.
    void Release() {}

    const AiPointRecord* GetPointRecords() const { return m_points; }
    // The 39 records of table n + 1 (n = 0..28); null outside.
    const AiTableRecord* GetTableRecords(int32_t n) const;
    // The entry of the id's kind; null for an id without kind.
    const AiSuggestEntry* GetSuggestEntry(int32_t logicId) const;

    // Replaces one kind's records (tests and tools shaping a bank by hand).
    void SetPointRecord(int32_t kind, const AiPointRecord& record)
    {
        if (kind >= 0 && kind < kAiLogicKindCount)
            m_points[kind] = record;
    }
    void SetTableRecord(int32_t n, int32_t kind, const AiTableRecord& record)
    {
        if (n >= 0 && n < kAiLogicTableCount && kind >= 0 && kind < kAiLogicKindCount)
            m_tables[n][kind] = record;
    }

    // Packing of one row (entry i: int16 flag, int16 value at 4i; set when
    // the flag is not 0). Fields past a short row count as unset.
    static AiPointRecord PackPointRecord(const CParamRowView& row);
    static AiTableRecord PackTableRecord(const CParamRowView& row);

private:
    AiPointRecord m_points[kAiLogicKindCount];
    AiTableRecord m_tables[kAiLogicTableCount][kAiLogicKindCount];
    AiSuggestEntry m_suggest[kAiLogicKindCount];
};

// The instance, null before Create and after Destroy.
CAiLogicBank* GetAiLogicBank();
