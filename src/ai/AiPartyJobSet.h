#pragma once

#include <cstdint>

// Which jobs the quest party's characters have and the suggestion ids those
// jobs support (two per job at most, so 64 entries always suffice).
class CAiPartyJobSet
{
public:
    static constexpr int32_t kCapacity = 64;

    CAiPartyJobSet() { Clear(); }
    ~CAiPartyJobSet() { Clear(); }

    bool Clear();
    // Over the character table: the first party character of each job adds
    // that job's bit and its row's ids; then the ids are sorted.
    bool Rebuild();
    bool Contains(int32_t id) const;
    void AddUnique(int32_t id);

    uint32_t GetJobMask() const { return m_jobMask; }
    int32_t GetCount() const { return m_count; }
    int16_t GetId(int32_t i) const { return i >= 0 && i < kCapacity ? m_ids[i] : int16_t{-1}; }

private:
    uint32_t m_jobMask = 0;
    int16_t m_ids[kCapacity] = {};
    int32_t m_count = 0;
};
