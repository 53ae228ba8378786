#pragma once

#include "foundation/memory/FixedVector.h"

#include <cstdint>

// One cat placed by today's cast or as an applicant.
struct CResidentEntry
{
    int16_t catId = 0;
    int16_t castFileSlot = 0;  // 0 for applicants
    int16_t castRowId = 0;     // the place key the activity list searches by; 0 for applicants
    int16_t mapId = 0;         // spot / 1000; 110 for applicants
    int32_t spot = 0;          // 110052 for applicants
    int32_t mood = 0;          // 200 for applicants
    uint8_t castByte95 = 0;
    int8_t castByte58 = -1;  // -1 when the cast row is missing
    uint8_t reserved[2] = {};
};
static_assert(sizeof(CResidentEntry) == 20);

// Up to 300 resident entries in inline storage.
class CResidentEntryList
{
public:
    static constexpr uint32_t kCapacity = 300;

    void Clear() { m_entries.Clear(); }
    // Appends a copy below the capacity; otherwise nothing.
    void Push(const CResidentEntry& entry) { m_entries.PushBack(entry); }
    // Unchecked: index below Count().
    const CResidentEntry& At(uint32_t index) const { return m_entries[index]; }
    uint32_t Count() const { return m_entries.Count(); }
    // Some entry's cat id equals catId.
    bool Contains(int32_t catId) const;

private:
    CInlineFixedVector<CResidentEntry, kCapacity> m_entries;
};
