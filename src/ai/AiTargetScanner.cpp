/*
 * Rebuilds the party's target list from nothing at each Update: characters are added first, spots
 * after them, and Evaluate then turns the listed handles into an opponent total and per-kind sums
 * and flags. The list and totals of the update before are kept, since the listing test and
 * IsNewlySighted compare against them. The sum and flag queries read what the last Update left,
 * while FindNearestForSuggestion and the rank counts go back to the live objects through the
 * stored handles.
 */
#include "ai/AiTargetScanner.h"

#include "ai/AiCharacters.h"
#include "ai/AiCommandManager.h"
#include "ai/AiMemberSuggestions.h"
#include "ai/AiPartyStats.h"
#include "ai/AiSuggestionControl.h"
#include "foundation/memory/HeapAlloc.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr uint32_t kRankOffset = 2;
constexpr uint32_t kCultureShockOffset = 84;
constexpr int32_t kCultureShockTable = 1;
// A character of this class stays in the visible list but is not counted as an opponent and gets
// no culture shock stimulus.
constexpr int32_t kUnnoticedClass = 30;
constexpr int32_t kCompanionTargetClass = 31;

CAiTargetScanner* s_scanner = nullptr;

}  // namespace

CAiTargetScanner* CAiTargetScanner::Create()
{
    if (s_scanner == nullptr)
        s_scanner = NewInHeap<CAiTargetScanner>(kHeapGameResource);
    return s_scanner;
}

void CAiTargetScanner::Destroy()
{
    DeleteInHeap(s_scanner);
    // Cleared so that Get reports null and a later Create makes a new scanner instead of returning
    // the deleted one.
    s_scanner = nullptr;
}

CAiTargetScanner* CAiTargetScanner::Get() { return s_scanner; }

// The two previous totals need no clearing here. The next Update overwrites them with the zeros
// set below, and until then IsNewlySighted is false because the current totals are zero.
void CAiTargetScanner::Reset()
{
    m_visibleCount = 0;
    m_seenCount = 0;
    m_previousCount = 0;
    std::fill(std::begin(m_kindSums), std::end(m_kindSums), 0);
    std::fill(std::begin(m_kindFlags), std::end(m_kindFlags), uint8_t{0});
    m_opponents = 0;
    m_spots = 0;
}

void CAiTargetScanner::Update(float)
{
    m_previousOpponents = m_opponents;
    m_previousSpots = m_spots;
    // The old list has to be saved before the scans, because Listed asks WasVisible about it while
    // the new list is being filled.
    std::copy(m_visible, m_visible + m_visibleCount, m_previous);
    m_previousCount = m_visibleCount;

    m_visibleCount = 0;
    m_seenCount = 0;
    std::fill(std::begin(m_kindSums), std::end(m_kindSums), 0);
    std::fill(std::begin(m_kindFlags), std::end(m_kindFlags), uint8_t{0});
    m_opponents = 0;
    m_spots = 0;

    ScanCharacters();
    ScanSpots();
    Evaluate();
}

bool CAiTargetScanner::Listed(int32_t handle) const
{
    // A target once seen stays listed while it is in the wider view.
    return IsTargetInView1(handle) && (IsTargetInView0(handle) || WasVisible(handle));
}

void CAiTargetScanner::AddVisible(int32_t handle)
{
    // A handle already listed, or one that finds the list full, is dropped without telling the
    // caller.
    if (std::find(m_visible, m_visible + m_visibleCount, handle) == m_visible + m_visibleCount &&
        m_visibleCount < kCapacity)
        m_visible[m_visibleCount++] = handle;
}

void CAiTargetScanner::ScanCharacters()
{
    IAiCharacters* characters = GetAiCharacters();
    if (characters == nullptr)
        return;
    const CAiCommandManager* commander = CAiCommandManager::Get();
    int32_t considered = 0;
    for (uint32_t i = 0; i < characters->GetSlotCount() && considered < kCapacity; ++i) {
        CActor* c = characters->GetSlot(i);
        if (c == nullptr || (characters->GetStatusFlags(c) & kAiStatusFriendly) != 0)
            continue;
        // Counted before the remaining tests, so defeated, disabled and out-of-view characters use
        // up the limit too: with 64 of them in the first slots, a live one in a later slot is not
        // looked at in this update.
        ++considered;
        if (characters->GetHitPoints(c) <= 0 || (characters->GetStatusFlags(c) & kAiStatusDisabled) != 0 ||
            characters->TestLoaderFlag4(c))
            continue;
        if (characters->IsNoticeArmed(c) && characters->IsNoticeBlocked(c))
            continue;
        const int32_t handle = characters->GetHandle(c);
        if (!Listed(handle))
            continue;
        if (commander != nullptr && commander->IsCharacterWindowOpen() && characters->IsNoticeArmed(c))
            characters->TriggerNotice(c);
        AddVisible(handle);
    }
}

void CAiTargetScanner::ScanSpots()
{
    IAiQuestField* field = GetAiQuestField();
    if (field == nullptr)
        return;
    const CAiCommandManager* commander = CAiCommandManager::Get();
    const CAiPartyStats* stats = CAiPartyStats::Get();
    for (uint32_t i = 0; i < field->GetSpotCount(); ++i) {
        CCollectSpot* spot = field->GetSpot(i);
        if (spot == nullptr || !field->IsSpotGatherable(spot))
            continue;
        const int32_t handle = field->GetSpotHandle(spot);
        if (!Listed(handle))
            continue;
        const int32_t flags = field->GetSpotStateFlags(spot);
        // State 1 reveals the spot, state 3 does not, as bit 1 is then set as well. This comes
        // before the used-up test, so it applies to used-up spots too.
        if (commander != nullptr && commander->IsQuickSpotWindowOpen() && (flags & 1) != 0 && (flags & 2) == 0)
            field->RevealSpot(spot);
        if (!field->IsSpotUsedUp(spot)) {
            // Counts before AddVisible, so the total includes spots that no longer fit into the
            // list. Used-up spots can be listed below but are not part of it.
            ++m_spots;
        } else {
            if (stats == nullptr || (stats->GetFlags() & CAiPartyStats::kListUsedUpSpots) == 0)
                continue;
            if (commander != nullptr && commander->IsSpotWindowOpen())
                field->SetSpotSecondMark(spot);
        }
        AddVisible(handle);
    }
}

void CAiTargetScanner::Evaluate()
{
    IAiCharacters* characters = GetAiCharacters();
    IAiQuestField* field = GetAiQuestField();
    const CAiSuggestionControl* control = CAiSuggestionControl::Get();
    for (int32_t v = 0; v < m_visibleCount; ++v) {
        const int32_t handle = m_visible[v];
        CAiTargetRecord record;
        int32_t state = 0;
        if (!EvaluateTarget(record, &state, handle))
            continue;
        const int32_t cls = AiTargetClass(record);
        if (AiHandleKind(handle) == kAiHandleKindCharacter && characters != nullptr) {
            CActor* c = characters->Resolve(handle);
            // The opponent total takes in only listed characters that could be evaluated, so it
            // can be lower than the number of characters in the list.
            if (c != nullptr && (characters->GetStatusFlags(c) & kAiStatusFriendly) == 0 && cls != kUnnoticedClass) {
                ++m_opponents;
                int32_t shock = -1;
                const bool ended = field != nullptr && (field->IsStageCleared() || field->IsStageLost());
                // A shock value of 0 still posts; a negative one, or a row without the word, does
                // not. The stimulus is posted again at each update while the target stays listed
                // and the stage is neither cleared nor lost.
                if (characters->GetRowWord(c, kCultureShockOffset, &shock) && shock >= 0 && !ended)
                    characters->PostCultureShockStimulus(handle, kCultureShockTable, shock);
            }
        }
        // Targets are grouped by class: three of the same class add to the sums once, through the
        // first of them. Class 31 is the exception, as each such target still goes through the
        // loop below, where it can raise flags but not add to the sums again.
        const bool seen = std::find(m_seen, m_seen + m_seenCount, cls) != m_seen + m_seenCount;
        if (seen && cls != kCompanionTargetClass)
            continue;
        if (m_seenCount < kCapacity)
            m_seen[m_seenCount++] = cls;
        for (int32_t j = 0; j < kKindCount; ++j) {
            if (control != nullptr && control->IsKindBlocked(j))
                continue;
            if (!seen)
                m_kindSums[j] += KindValue(record, j, state);
            if (KindBit(record, j, state) && SuggestionAppliesToKind(j, handle, record, state))
                m_kindFlags[j] = 1;
        }
    }
}

// The handles are those of the last Update, but each is evaluated anew, so a target whose state
// has changed since then can drop out here.
int32_t CAiTargetScanner::FindNearestForSuggestion(int32_t id, const float position[3]) const
{
    IAiCharacters* characters = GetAiCharacters();
    IAiQuestField* field = GetAiQuestField();
    float best = 99999.0f;
    int32_t result = -1;
    for (int32_t v = 0; v < m_visibleCount; ++v) {
        const int32_t handle = m_visible[v];
        CAiTargetRecord record;
        int32_t state = 0;
        if (!EvaluateTarget(record, &state, handle) || !SuggestionApplies(id, handle, record, state))
            continue;
        float p[3] = {0.0f, 0.0f, 0.0f};
        bool placed = false;
        if (AiHandleKind(handle) == kAiHandleKindSpot) {
            placed = field != nullptr && field->GetSpotPosition(handle, p);
        } else if (characters != nullptr) {
            const CActor* c = characters->Resolve(handle);
            placed = c != nullptr && characters->GetPosition(c, p);
        }
        if (!placed)
            continue;
        // Cutting off the fraction makes distances of 3.2 and 3.9 both 3, and the strict
        // comparison then keeps the earlier one. Characters are listed before spots, so a
        // character wins such a tie against a spot.
        const float d = std::trunc(std::fabs(p[0] - position[0]));
        if (d < best) {
            best = d;
            result = handle;
        }
    }
    return result;
}

int32_t CAiTargetScanner::GetKindSum(int32_t id) const
{
    // An id that belongs to no kind gives a negative index and so a sum of 0.
    const int32_t kind = SuggestionKindOf(id);
    return kind >= 0 ? m_kindSums[kind] : 0;
}

void CAiTargetScanner::FillKindSums(CAiMemberSuggestions& suggestions) const
{
    for (int32_t i = 0; i < suggestions.GetCount(); ++i)
        suggestions.GetCandidate(i)->kindSum = GetKindSum(suggestions.GetCandidate(i)->id);
}

bool CAiTargetScanner::IsKindFlagged(int32_t id) const
{
    const int32_t kind = SuggestionKindOf(id);
    return kind >= 0 && m_kindFlags[kind] != 0;
}

bool CAiTargetScanner::IsNewlySighted(int32_t which) const
{
    // Going from 0 opponents to 2 is a new sighting, going from 2 to 3 is not. The answer holds
    // until the next Update moves the totals on.
    if (which == 0)
        return m_opponents > 0 && m_previousOpponents <= 0;
    if (which == 1)
        return m_spots > 0 && m_previousSpots <= 0;
    return false;
}

bool CAiTargetScanner::WasVisible(int32_t handle) const
{
    // During the scans this is the list of the last update; once Update has returned, it is the
    // one before the current list.
    return std::find(m_previous, m_previous + m_previousCount, handle) != m_previous + m_previousCount;
}

// Resolves each handle at the time of the call and passes the rank to the test; a character that
// no longer resolves or has no rank field is left out. Unlike m_opponents, this does not leave out
// class 30.
template <typename F>
int32_t CAiTargetScanner::CountRanks(F&& test) const
{
    IAiCharacters* characters = GetAiCharacters();
    if (characters == nullptr)
        return 0;
    int32_t count = 0;
    for (int32_t v = 0; v < m_visibleCount; ++v) {
        if (AiHandleKind(m_visible[v]) != kAiHandleKindCharacter)
            continue;
        const CActor* c = characters->Resolve(m_visible[v]);
        int32_t rank = 0;
        if (c != nullptr && (characters->GetStatusFlags(c) & kAiStatusFriendly) == 0 &&
            characters->GetRowField(c, kRankOffset, &rank) && test(rank))
            ++count;
    }
    return count;
}

int32_t CAiTargetScanner::CountRankTwoOpponents() const
{
    return CountRanks([](int32_t rank) { return rank == 2; });
}

int32_t CAiTargetScanner::CountLowRankOpponents() const
{
    return CountRanks([](int32_t rank) { return rank == 0 || rank == 1; });
}
