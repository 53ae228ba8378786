#pragma once

#include <cstdint>

class CCatRecord;
class CCharacterRow;
class CCatGroupGrid;
class CVillageData;

// The cats that may still play one role, in roster order (at most the
// roster's 300 records).
class CCastCandidates
{
public:
    static constexpr uint32_t kCapacity = 300;

    bool Push(CCatRecord* record);
    uint32_t Count() const { return m_count; }
    CCatRecord* At(uint32_t index) const { return m_records[index]; }
    void Clear() { m_count = 0; }
    // Keeps the candidates for which keep(record) holds, in their order.
    template <typename Keep>
    void Filter(Keep keep)
    {
        uint32_t kept = 0;
        for (uint32_t i = 0; i < m_count; ++i)
            if (keep(*m_records[i]))
                m_records[kept++] = m_records[i];
        m_count = kept;
    }

private:
    CCatRecord* m_records[kCapacity] = {};
    uint32_t m_count = 0;
};

// The Character row of a candidate (none for a negative id).
CCharacterRow CandidateRow(const CCatRecord& record);

// What a condition asks of: the current village and its cat-group grid.
struct CastConditionContext
{
    CVillageData& village;
    CCatGroupGrid& grid;
};

// How one condition leaves the evaluation of a role.
enum class CastConditionResult : int8_t {
    kGoOn,        // the next condition follows (filters, passed gates)
    kNoCat,       // the evaluation ends with -1: nobody plays the role
    kPlayerCast,  // the evaluation ends with 0: the player's own character
};

// Applies condition kind (0 none) with parameter to candidates: a filter
// removes the candidates that fail it, a gate that fails and an undefined
// kind end with kNoCat, the player endings with kPlayerCast or kNoCat.
CastConditionResult ApplyCastCondition(const CastConditionContext& context, uint8_t kind, int32_t parameter,
                                       CCastCandidates& candidates);
