/*
 * Works out one x position for the party to gather at and keeps it until it is invalidated.
 * GetAnchor runs Compute when the cache is stale and hands out the stored copy otherwise. Compute
 * averages the members' positions, backs off from one opponent picked among those the scanner
 * sees, then clamps to the view, so the clamp has the last word over the keep-off distance. The
 * commander supplies the members and the scanner the opponents, and both may be absent.
 */
#include "ai/AiAnchorSearch.h"

#include "ai/AiCharacters.h"
#include "ai/AiCommandManager.h"
#include "ai/AiTargetScanner.h"
#include "foundation/memory/HeapAlloc.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr uint32_t kRankOffset = 2;
// A rank's own distance plus the spread of the members' side-offset draw
// (1.0) less its centre (0.0).
constexpr float kSideSpread = 1.0f;
constexpr float kSideCentre = 0.0f;
constexpr int32_t kFarAway = 999999;

CAiAnchorSearch* s_search = nullptr;

// Truncates toward zero before taking the size, so 3.9 and -3.9 both count as 3.
int32_t WholeDistance(float x, float anchor) { return std::abs(static_cast<int32_t>(std::trunc(x - anchor))); }

struct Candidate
{
    float x = 0.0f;
    int32_t rank = -1;
};

// The visible opponents with a parameter row, in the scanner's order.
int32_t GatherCandidates(Candidate* out, int32_t capacity)
{
    const CAiTargetScanner* scanner = CAiTargetScanner::Get();
    IAiCharacters* characters = GetAiCharacters();
    int32_t count = 0;
    if (scanner == nullptr || characters == nullptr)
        return 0;
    for (int32_t i = 0; i < scanner->GetVisibleCount() && count < capacity; ++i) {
        const int32_t handle = scanner->GetVisible(i);
        if (AiHandleKind(handle) != kAiHandleKindCharacter)
            continue;
        const CActor* c = characters->Resolve(handle);
        int32_t rank = -1;
        // The null test comes first because the later calls use the character. GetRowField fills
        // rank, and a character without that field is left out.
        if (c == nullptr || (characters->GetStatusFlags(c) & kAiStatusFriendly) != 0 ||
            !characters->GetRowField(c, kRankOffset, &rank))
            continue;
        out[count++] = Candidate{characters->GetStageX(c), rank};
    }
    return count;
}

// The nearest candidate passing the rank test: the nearest one at or ahead
// of the anchor when there are several and some stand on each side.
const Candidate* PickTarget(const Candidate* all, int32_t count, float anchor, bool rankTwo, int32_t seen)
{
    auto matches = [rankTwo](const Candidate& c) { return rankTwo ? c.rank == 2 : c.rank == 0 || c.rank == 1; };
    bool ahead = false;
    bool behind = false;
    for (int32_t i = 0; i < count; ++i) {
        if (!matches(all[i]))
            continue;
        (all[i].x >= anchor ? ahead : behind) = true;
    }
    // With the anchor at 10, seen at 2 and matches at 9 and 15, the one at 15 is picked although 9
    // is nearer.
    const bool aheadOnly = seen > 1 && ahead && behind;
    const Candidate* best = nullptr;
    int32_t bestDistance = kFarAway;
    for (int32_t i = 0; i < count; ++i) {
        if (!matches(all[i]) || (aheadOnly && all[i].x < anchor))
            continue;
        const int32_t d = WholeDistance(all[i].x, anchor);
        // The strict comparison lets the earlier candidate win a tie in whole distance.
        if (d < bestDistance) {
            bestDistance = d;
            best = &all[i];
        }
    }
    return best;
}

}  // namespace

CAiAnchorSearch* CAiAnchorSearch::Create()
{
    if (s_search == nullptr)
        s_search = NewInHeap<CAiAnchorSearch>(kHeapGameResource);
    return s_search;
}

void CAiAnchorSearch::Destroy()
{
    DeleteInHeap(s_search);
    s_search = nullptr;
}

CAiAnchorSearch* CAiAnchorSearch::Get() { return s_search; }

float CAiAnchorSearch::KeepOffOf(int32_t rank)
{
    // The sums give 3.0 for rank 0, 2.2 for rank 1 and 4.0 for rank 2.
    switch (rank) {
    case 0:
        return 2.0f + kSideSpread - kSideCentre;
    case 1:
        return 1.2f + kSideSpread - kSideCentre;
    case 2:
        return 3.0f + kSideSpread - kSideCentre;
    default:
        return 0.0f;
    }
}

bool CAiAnchorSearch::GetAnchor(float out[3])
{
    // The flag is set even when Compute fell back to the reference x, so that result also stays
    // until Invalidate.
    if (m_cached == 0) {
        Compute();
        m_cached = 1;
    }
    for (int i = 0; i < 3; ++i)
        out[i] = m_anchor[i];
    return true;
}

void CAiAnchorSearch::Compute()
{
    IAiCharacters* characters = GetAiCharacters();
    IAiQuestField* field = GetAiQuestField();
    const CAiCommandManager* commander = CAiCommandManager::Get();
    float sum = 0.0f;
    int32_t present = 0;
    for (int32_t i = 0; commander != nullptr && characters != nullptr && i < commander->GetMemberCount(); ++i) {
        const CAiCommandManager::Member* member = commander->GetMember(i);
        const CActor* c = characters->Resolve(member->handle);
        if (c == nullptr || !characters->IsInField(c))
            continue;
        // Taking out the side offset keeps a member's own spread from shifting the mean: x 10 with
        // offset 1 and x 6 with offset -1 give 9 and 7, so the anchor is 8.
        sum += characters->GetStageX(c) - member->sideOffset;
        ++present;
    }
    m_anchor[1] = m_anchor[2] = 0.0f;
    // Guards the division below; this fallback skips both the keep-off and the view clamp.
    if (present == 0) {
        m_anchor[0] = field != nullptr ? field->GetReferenceX() : 0.0f;
        return;
    }
    float anchor = sum / static_cast<float>(present);

    Candidate candidates[CAiTargetScanner::kCapacity];
    const int32_t count = GatherCandidates(candidates, CAiTargetScanner::kCapacity);
    // Ranks other than 0 to 2 have a keep-off of 0, which no distance is below, so they cannot
    // trigger the shift.
    bool near = false;
    for (int32_t i = 0; i < count && !near; ++i)
        near = static_cast<float>(WholeDistance(candidates[i].x, anchor)) < KeepOffOf(candidates[i].rank);
    if (near) {
        // Not null here, since near needs a candidate and GatherCandidates returns none without a
        // scanner.
        const CAiTargetScanner* scanner = CAiTargetScanner::Get();
        const bool rankTwo = scanner->HasRankTwoOpponent();
        const int32_t seen = rankTwo ? scanner->CountRankTwoOpponents() : scanner->CountLowRankOpponents();
        // The target may differ from the opponent that set near, and without a match the mean
        // stands.
        if (const Candidate* target = PickTarget(candidates, count, anchor, rankTwo, seen)) {
            const float keepOff = KeepOffOf(target->rank);
            // Not above the keep-off, where nearness asks for below it.
            if (static_cast<float>(WholeDistance(target->x, anchor)) <= keepOff)
                anchor = target->x >= anchor ? target->x - keepOff : target->x + keepOff;
        }
    }
    // The view's edge margin is 0, so a clamped anchor stays on the edge.
    if (field != nullptr && !field->IsInView(2, anchor))
        anchor = field->ClampToView(anchor);
    m_anchor[0] = anchor;
}
