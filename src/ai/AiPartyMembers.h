#pragma once

#include "foundation/memory/FixedVector.h"

#include <cstdint>

class CAiLogicBrain;

// The group itself when logic actions may put it into an action code
// (group * 16 + variant), else 0.
int32_t AiCheckActionGroup(int32_t group);

// The members taking part in one suggestion cycle, at most three.
class CAiPartyMemberList
{
public:
    struct Entry
    {
        CAiLogicBrain* brain = nullptr;
        int32_t place = 0;       // 2 for the largest x after ranking, then 1, then 0
        int32_t suggestion = 0;  // the suggestion id the member picked
        int32_t support = 0;     // how many members favour it
        int32_t group = 0;       // place in descending support, ties share the smaller
    };

    static constexpr uint32_t kCapacity = 3;

    // Appends a copy; dropped when three are listed.
    void Add(const Entry& entry);
    void Clear();
    bool ContainsSuggestion(int32_t suggestion) const;
    bool ContainsBrain(const CAiLogicBrain* brain) const;
    bool GetEntry(uint32_t index, Entry* out) const;
    uint32_t GetCount() const { return m_entries.Count(); }
    bool IsRanked() const { return m_ranked != 0; }
    // Places along the stage by x, groups by support; false when empty.
    bool Rank();

private:
    CInlineFixedVector<Entry, kCapacity> m_entries;
    uint8_t m_ranked = 0;
};
