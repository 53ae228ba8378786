#pragma once

#include "ai/AiPartyJobSet.h"

#include <cstdint>

// What the quest party as a whole thinks of each suggestion (the members'
// positive weights and bonuses summed), how long a suggestion just used
// weighs less, and the party's job set. Quest fields only.
class CAiPartyStats
{
public:
    static constexpr int32_t kGroupCapacity = 100;
    static constexpr int32_t kTotalCapacity = 64;
    // The flag bit that lets used-up spots stay listed as targets.
    static constexpr uint32_t kListUsedUpSpots = 0x2000;

    struct Total
    {
        int32_t id = 0;
        int32_t weights[3] = {};
        int32_t bonus = 0;
        float decayTimer = 0.0f;
    };

    // On the game-resource heap; an existing instance is kept. Null without
    // room.
    static CAiPartyStats* Create();
    static void Destroy();
    static CAiPartyStats* Get();

    // The group-0 suggestions (SuggestParam byte 14 = 0), then the job set.
    void Fill();
    void Shutdown() { m_jobs.Clear(); }
    // One zeroed total per suggestion row; the commander then adds its
    // members' weights.
    void Refill();
    // Only positive weights and bonuses count.
    void AddMemberWeights(int32_t id, const int32_t weights[3], int32_t bonus);

    static int32_t RowCount();
    static int32_t RowId(int32_t n);
    Total* Find(int32_t id);
    const Total* Find(int32_t id) const;
    int32_t GetTotal(int32_t set, int32_t id) const;
    // 1 without a timer, 1/3 right after MarkUsed, back to 1 as it runs out.
    float Decay(int32_t id) const;
    void MarkUsed(int32_t id);
    void Tick(float dt);
    // 36 s at mean rank 0 down to 9 s at 1,000; the rank is held to 0-1,000.
    static float DecayLength(float meanRank);

    bool IsGroupZero(int32_t id) const;
    int32_t GetGroupZeroCount() const { return m_groupCount; }
    int32_t GetTotalCount() const { return m_totalCount; }

    CAiPartyJobSet& GetJobSet() { return m_jobs; }
    const CAiPartyJobSet& GetJobSet() const { return m_jobs; }
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }

private:
    int32_t m_group[kGroupCapacity] = {};
    int32_t m_groupCount = 0;
    Total m_totals[kTotalCapacity];
    int32_t m_totalCount = 0;
    CAiPartyJobSet m_jobs;
    uint32_t m_flags = 0;
};
