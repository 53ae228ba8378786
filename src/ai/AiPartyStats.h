#pragma once

#include "ai/AiPartyJobSet.h"

#include <cstdint>

// The quest party's shared statistics. So far it carries the party's job set
// and its flag word; the suggestion statistics and their decay come with the
// suggestion cycle.
class CAiPartyStats
{
public:
    // The flag bit that lets used-up spots stay listed as targets.
    static constexpr uint32_t kListUsedUpSpots = 0x2000;

    // On the game-resource heap; an existing instance is kept. Null without
    // room.
    static CAiPartyStats* Create();
    static void Destroy();
    static CAiPartyStats* Get();

    CAiPartyJobSet& GetJobSet() { return m_jobs; }
    const CAiPartyJobSet& GetJobSet() const { return m_jobs; }
    uint32_t GetFlags() const { return m_flags; }
    void SetFlags(uint32_t flags) { m_flags = flags; }

private:
    CAiPartyJobSet m_jobs;
    uint32_t m_flags = 0;
};
