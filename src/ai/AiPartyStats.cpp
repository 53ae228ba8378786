/*
 * Sums the members' wishes per suggestion and lowers the weight of a suggestion for a while after
 * its use. Refill has to run before AddMemberWeights and MarkUsed, because both work only on ids
 * that already have a total. MarkUsed starts a timer, Tick runs it down and Decay turns what is
 * left into a factor. The list of group-0 suggestions and the job set are filled separately by
 * Fill.
 */
#include "ai/AiPartyStats.h"

#include "ai/AiCommandManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "resource/ParamManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr int32_t kSuggestTable = 30;
constexpr uint32_t kGroupOffset = 14;
constexpr float kDecayBase = 36.0f;
constexpr float kDecaySlope = -27.0f;
// Floor and span add up to 1, so the factor returns to exactly 1 when the timer ends; changing one
// means changing the other.
constexpr float kDecayFloor = 1.0f / 3.0f;
constexpr float kDecaySpan = 2.0f / 3.0f;

CAiPartyStats* s_stats = nullptr;

float MeanRank()
{
    const CAiCommandManager* commander = CAiCommandManager::Get();
    return commander != nullptr ? commander->GetMeanRank() : 0.0f;
}

}  // namespace

CAiPartyStats* CAiPartyStats::Create()
{
    if (s_stats == nullptr)
        s_stats = NewInHeap<CAiPartyStats>(kHeapGameResource);
    return s_stats;
}

void CAiPartyStats::Destroy()
{
    DeleteInHeap(s_stats);
    s_stats = nullptr;
}

CAiPartyStats* CAiPartyStats::Get() { return s_stats; }

int32_t CAiPartyStats::RowCount()
{
    const CParamManager* params = GetParamManager();
    return params != nullptr ? params->GetRowCount(kSuggestTable) : -1;
}

int32_t CAiPartyStats::RowId(int32_t n)
{
    const CParamManager* params = GetParamManager();
    return params != nullptr ? static_cast<int32_t>(params->GetRowId(kSuggestTable, n)) : -1;
}

void CAiPartyStats::Fill()
{
    // Starting from 0 lets Fill run again without listing an id twice.
    m_groupCount = 0;
    CParamManager* params = GetParamManager();
    const int32_t rows = RowCount();
    for (int32_t i = 0; params != nullptr && i < rows; ++i) {
        const int32_t id = RowId(i);
        const CParamRowView row = params->GetRowView(kSuggestTable, static_cast<uint32_t>(id));
        if (static_cast<int8_t>(row.U8(kGroupOffset)) == 0 && m_groupCount < kGroupCapacity)
            m_group[m_groupCount++] = id;
    }
    m_jobs.Rebuild();
}

void CAiPartyStats::Refill()
{
    m_totalCount = 0;
    const int32_t rows = RowCount();
    for (int32_t i = 0; i < rows && m_totalCount < kTotalCapacity; ++i) {
        // The fresh total also has a zero decay timer, so a refill ends any decay still running.
        m_totals[m_totalCount] = Total{};
        m_totals[m_totalCount].id = RowId(i);
        ++m_totalCount;
    }
}

void CAiPartyStats::AddMemberWeights(int32_t id, const int32_t weights[3], int32_t bonus)
{
    Total* total = Find(id);
    if (total == nullptr)
        return;
    // Negative weights are skipped rather than subtracted, so one member cannot cancel another's
    // wish. Weights 3, -1, 0 and 2, 4, 0 sum to 5, 4, 0.
    for (int i = 0; i < 3; ++i)
        if (weights[i] > 0)
            total->weights[i] += weights[i];
    if (bonus > 0)
        total->bonus += bonus;
}

CAiPartyStats::Total* CAiPartyStats::Find(int32_t id)
{
    for (int32_t i = 0; i < m_totalCount; ++i)
        if (m_totals[i].id == id)
            return &m_totals[i];
    return nullptr;
}

const CAiPartyStats::Total* CAiPartyStats::Find(int32_t id) const { return const_cast<CAiPartyStats*>(this)->Find(id); }

int32_t CAiPartyStats::GetTotal(int32_t set, int32_t id) const
{
    const Total* total = Find(id);
    // The bonus counts in full for whichever set is asked for: weight 5 and bonus 1 give 6. An
    // unknown id or a set outside 0..2 gives 0.
    return total != nullptr && set >= 0 && set < 3 ? total->weights[set] + total->bonus : 0;
}

// Falls linearly with the rank: at 500 it is 36 - 27 * 0.5 = 22.5 s.
float CAiPartyStats::DecayLength(float meanRank)
{
    // Above 1,333 the length would reach 0 and below: held to the table's
    // ranks.
    return kDecayBase + kDecaySlope * (std::clamp(meanRank, 0.0f, 1000.0f) / 1000.0f);
}

float CAiPartyStats::Decay(int32_t id) const
{
    const Total* total = Find(id);
    const float t = total != nullptr ? total->decayTimer : 0.0f;
    if (t <= 0.0f)
        return 1.0f;
    // A rank change while the timer runs could put t / L above 1; held so
    // the factor never falls below its floor.
    const float ratio = std::clamp(t / DecayLength(MeanRank()), 0.0f, 1.0f);
    // A quarter cosine over the time left: ratio 1 gives 1/3, 0.5 gives about 0.80 and 0 gives 1,
    // so the weight recovers quickly at first and levels off near the end.
    return kDecayFloor + kDecaySpan * std::cos(ratio * std::numbers::pi_v<float> / 2.0f);
}

void CAiPartyStats::MarkUsed(int32_t id)
{
    if (id < 0)
        return;
    // Sets the full length instead of adding to it, so repeated use restarts the timer and never
    // stacks.
    if (Total* total = Find(id))
        total->decayTimer = DecayLength(MeanRank());
}

void CAiPartyStats::Tick(float dt)
{
    // A timer may end slightly below 0; Decay treats that the same as 0.
    for (int32_t i = 0; i < m_totalCount; ++i)
        if (m_totals[i].decayTimer > 0.0f)
            m_totals[i].decayTimer -= dt;
}

bool CAiPartyStats::IsGroupZero(int32_t id) const
{
    return std::find(m_group, m_group + m_groupCount, id) != m_group + m_groupCount;
}
