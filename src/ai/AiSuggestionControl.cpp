/*
 * Keeps one shared object that records what may be suggested and answers queries on it. Permitted
 * and requested ids sit in fixed int16 arrays, block flags are indexed by kind, and bonuses are
 * parallel arrays of ids and values. Ids reach the block flags through SuggestionKindOf, so an id
 * without a kind never counts as blocked. ResetBlocks, which Init calls, sets the flags from the
 * param table; Block and Unblock change single flags afterwards.
 */
#include "ai/AiSuggestionControl.h"

#include "ai/AiCommandManager.h"
#include "ai/AiMemberSuggestions.h"
#include "foundation/memory/HeapAlloc.h"
#include "multiplayer/NetSession.h"
#include "resource/AiLogicBank.h"
#include "resource/ParamManager.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int32_t kSuggestTable = 30;
constexpr uint32_t kBlockedOffset = 15;
constexpr uint32_t kPartyBlockedOffset = 17;

CAiSuggestionControl* s_control = nullptr;

bool FitsInt16(int32_t id)
{
    return id >= std::numeric_limits<int16_t>::min() && id <= std::numeric_limits<int16_t>::max();
}

}  // namespace

int32_t SuggestionKindOf(int32_t id) { return AiLogicKindIndex(id); }

bool IsUrgentOrder(int32_t id)
{
    switch (id) {
    case 1400:
    case 1410:
    case 1520:
    case 1530:
    case 1540:
    case 9954:
    case 9955:
    case 9961:
        return true;
    default:
        return false;
    }
}

CAiSuggestionControl* CAiSuggestionControl::Create()
{
    if (s_control == nullptr)
        s_control = NewInHeap<CAiSuggestionControl>(kHeapGameResource);
    return s_control;
}

void CAiSuggestionControl::Destroy()
{
    DeleteInHeap(s_control);
    s_control = nullptr;
}

CAiSuggestionControl* CAiSuggestionControl::Get() { return s_control; }

// The result says that the id is valid, not that it was stored: with 64 entries held, a valid id
// still returns true. Repeated ids take an entry each.
bool CAiSuggestionControl::Permit(int32_t id)
{
    if (id < 0 || !FitsInt16(id))
        return false;
    if (m_permittedCount < kListCapacity)
        m_permitted[m_permittedCount++] = static_cast<int16_t>(id);
    return true;
}

bool CAiSuggestionControl::IsPermitted(int32_t id) const
{
    return FitsInt16(id) &&
           std::find(m_permitted, m_permitted + m_permittedCount, id) != m_permitted + m_permittedCount;
}

void CAiSuggestionControl::Request(int32_t id)
{
    if (FitsInt16(id) && m_requestedCount < kListCapacity)
        m_requested[m_requestedCount++] = static_cast<int16_t>(id);
}

bool CAiSuggestionControl::IsRequestedUnblocked(int32_t id) const
{
    return FitsInt16(id) && !IsBlocked(id) &&
           std::find(m_requested, m_requested + m_requestedCount, id) != m_requested + m_requestedCount;
}

// Requests ranked by the commander are skipped; without a commander none counts as ranked. The
// first one that passes all three tests settles the answer.
bool CAiSuggestionControl::NoRequestAvailable() const
{
    const CAiCommandManager* commander = CAiCommandManager::Get();
    for (int32_t i = 0; i < m_requestedCount; ++i) {
        const int32_t id = m_requested[i];
        if ((commander != nullptr && commander->IsRanked(id)) || IsBlocked(id))
            continue;
        if (IsSuggestionAvailable(id))
            return false;
    }
    return true;
}

int32_t CAiSuggestionControl::Block(int32_t id)
{
    const int32_t kind = SuggestionKindOf(id);
    if (kind >= 0)
        m_blocked[kind] = 1;
    return kind;
}

int32_t CAiSuggestionControl::Unblock(int32_t id)
{
    const int32_t kind = SuggestionKindOf(id);
    if (kind >= 0)
        m_blocked[kind] = 0;
    return kind;
}

bool CAiSuggestionControl::IsBlocked(int32_t id) const { return IsKindBlocked(SuggestionKindOf(id)); }

// Overwrites earlier Block and Unblock calls for each kind that has a row. Without the param
// manager all flags stay as they are.
void CAiSuggestionControl::ResetBlocks()
{
    CParamManager* params = GetParamManager();
    if (params == nullptr)
        return;
    const bool party = IsMultiplayerActive();
    const int32_t rows = params->GetRowCount(kSuggestTable);
    for (int32_t i = 0; i < rows; ++i) {
        const uint32_t id = params->GetRowId(kSuggestTable, i);
        const int32_t kind = SuggestionKindOf(static_cast<int32_t>(id));
        if (kind < 0)
            continue;
        const CParamRowView row = params->GetRowView(kSuggestTable, id);
        const bool blocked = static_cast<int8_t>(row.U8(kBlockedOffset)) != 0 ||
                             (party && static_cast<int8_t>(row.U8(kPartyBlockedOffset)) != 0);
        m_blocked[kind] = blocked ? 1 : 0;
    }
}

void CAiSuggestionControl::SetBonus(int32_t id, int32_t bonus)
{
    if (!FitsInt16(id))
        return;
    // Clamped before narrowing, since int8 ends at 127: a bonus of 200 is stored as 120 instead of
    // wrapping to -56.
    const int8_t clamped = static_cast<int8_t>(std::clamp(bonus, -kBonusLimit, kBonusLimit));
    for (int32_t i = 0; i < m_bonusCount; ++i) {
        if (m_bonusIds[i] != id)
            continue;
        if (bonus != 0) {
            m_bonusValues[i] = clamped;
            return;
        }
        // Zero removes a listed id. Later entries move down one place in both arrays, which keeps
        // ids paired with their values and leaves no gap.
        for (int32_t j = i + 1; j < m_bonusCount; ++j) {
            m_bonusIds[j - 1] = m_bonusIds[j];
            m_bonusValues[j - 1] = m_bonusValues[j];
        }
        --m_bonusCount;
        return;
    }
    if (m_bonusCount < kListCapacity) {
        m_bonusIds[m_bonusCount] = static_cast<int16_t>(id);
        m_bonusValues[m_bonusCount] = clamped;
        ++m_bonusCount;
    }
}

// SetBonus changes a listed id in place, so an id has at most one entry and the first match is the
// answer.
int8_t CAiSuggestionControl::GetBonus(int32_t id) const
{
    for (int32_t i = 0; i < m_bonusCount; ++i)
        if (m_bonusIds[i] == id)
            return m_bonusValues[i];
    return 0;
}
