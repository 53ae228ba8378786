#pragma once

#include <cstdint>

// Per-slot values of a shared game that multiplayer keeps in step between
// consoles: one value per party entry (4 players x 6 cats) and one pair per
// member {network key, member index}. Everything -1 at construction.
class CSessionSlotTable
{
public:
    static constexpr int32_t kEntryCount = 24;
    static constexpr int32_t kPairCount = 4;

    CSessionSlotTable();
    virtual ~CSessionSlotTable() = default;

    // Party slot value j, null for j outside 0..23.
    int32_t* EntryAt(int32_t j);
    // Value j = *source; nothing for a null source or j outside 0..23.
    void SetEntry(int32_t j, const int32_t* source);
    // Pair i = source[0], source[1]; nothing for a null source or i outside 0..3.
    void SetPair(int32_t i, const int32_t* source);
    // Word w (0 or 1) of pair i; -1 outside.
    int32_t GetPairWord(int32_t i, int32_t w) const;

private:
    int32_t m_entries[kEntryCount];
    int32_t m_pairs[kPairCount][2];
};
