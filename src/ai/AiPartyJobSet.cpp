/*
 * Collects the party's jobs as a bit mask and the ids from their parameter rows as a sorted array
 * without duplicates. Rebuild starts from Clear, fills both in one pass over the character slots
 * and sorts last, which Contains depends on.
 */
#include "ai/AiPartyJobSet.h"

#include "ai/AiCharacters.h"
#include "resource/ParamManager.h"

#include <algorithm>

namespace {

constexpr int32_t kJobTable = 82;
constexpr uint32_t kFirstIdOffset = 72;
constexpr uint32_t kSecondIdOffset = 74;
constexpr uint16_t kPartyFlag = 0x0002;

}  // namespace

bool CAiPartyJobSet::Clear()
{
    m_jobMask = 0;
    m_count = 0;
    for (int16_t& id : m_ids)
        id = -1;
    return true;
}

bool CAiPartyJobSet::Rebuild()
{
    Clear();
    IAiCharacters* characters = GetAiCharacters();
    if (characters == nullptr)
        return true;
    CParamManager* params = GetParamManager();
    for (uint32_t i = 0; i < characters->GetSlotCount(); ++i) {
        const CActor* c = characters->GetSlot(i);
        int32_t job = 0;
        if (c == nullptr)
            continue;
        const uint16_t flags = characters->GetStatusFlags(c);
        // Network copies are left out even when they carry the party flag.
        if ((flags & kAiStatusNetworkCopy) != 0 || (flags & kPartyFlag) == 0 || !characters->GetJob(c, &job))
            continue;
        // The & 31 keeps the shift inside the 32-bit mask; job 5 gives 0x20.
        const uint32_t bit = 1u << (static_cast<uint32_t>(job) & 31u);
        if ((m_jobMask & bit) != 0)
            continue;
        // Set before the row is looked up, so a job without a valid row still shows in the mask
        // and only adds no ids.
        m_jobMask |= bit;
        const CParamRowView row =
            params != nullptr && job >= 0 ? params->GetRowView(kJobTable, static_cast<uint32_t>(job)) : CParamRowView{};
        if (!row.IsValid())
            continue;
        if (const int16_t a = row.S16(kFirstIdOffset); a > 0)
            AddUnique(a);
        if (const int16_t b = row.S16(kSecondIdOffset); b > 0)
            AddUnique(b);
    }
    std::sort(m_ids, m_ids + m_count);
    return true;
}

// Binary search, so it holds only while the ids are sorted; an AddUnique after Rebuild can break
// that order.
bool CAiPartyJobSet::Contains(int32_t id) const { return std::binary_search(m_ids, m_ids + m_count, id); }

void CAiPartyJobSet::AddUnique(int32_t id)
{
    if (std::find(m_ids, m_ids + m_count, id) == m_ids + m_count && m_count < kCapacity)
        m_ids[m_count++] = static_cast<int16_t>(id);
}
