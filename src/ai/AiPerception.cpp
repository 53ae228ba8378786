/*
 * Finds what one AI character can aim at: the nearest character of the other side, the nearest
 * gathering spots and the scanner's answers for its orders. Candidate lists are built on first
 * need in a cache shared by all perceptions, and each perception then searches them from its own
 * x. Attach or SetSelf chooses the character, Refresh stores the nearest handles, and the target
 * queries read those handles by kind number. Handles are turned into positions only when asked
 * for, so a position is current even if the choice of target dates from the last Refresh.
 */
#include "ai/AiAnchorSearch.h"
#include "ai/AiCandidateCache.h"
#include "ai/AiCharacters.h"
#include "ai/AiLogic.h"
#include "ai/AiTargetEvaluation.h"
#include "ai/AiTargetScanner.h"
#include "foundation/memory/HeapAlloc.h"

#include <cmath>

namespace {

CAiCandidateCache* s_cache = nullptr;
IAiQuestField* s_field = nullptr;

// Starting value of the nearest searches, so a candidate this far away or farther is never chosen.
// GetTargetDistance also returns it when there is no opposing character.
constexpr float kFarAway = 9999.0f;

bool IsGroup1Kind(int32_t kind) { return kind == 1160 || kind == 1161 || kind == 1400 || kind == 1401; }
bool IsGroup2Kind(int32_t kind) { return kind == 1100 || kind == 1101; }

// Search groups of the spot lists: all usable spots, then the two kinds.
constexpr int32_t kAllSpots = 0;
constexpr int32_t kSpotGroup1 = 1;
constexpr int32_t kSpotGroup2 = 2;

// The nearest spot of a group; the first listed wins a tie.
int32_t NearestSpot(CAiCandidateCache& cache, int32_t group, float x)
{
    // The field supplies both the stage x and the handle of a spot, so without one the search ends
    // with -1, the mark for "none" in all stored handles.
    IAiQuestField* field = GetAiQuestField();
    if (field == nullptr)
        return -1;
    float best = kFarAway;
    int32_t handle = -1;
    for (uint32_t i = 0; i < cache.GetSpotCount(group); ++i) {
        const CCollectSpot* spot = cache.GetSpot(group, i);
        const float d = std::fabs(field->GetSpotStageX(spot) - x);
        if (d < best) {
            best = d;
            handle = field->GetSpotHandle(spot);
        }
    }
    return handle;
}

}  // namespace

void SetAiQuestField(IAiQuestField* field) { s_field = field; }
IAiQuestField* GetAiQuestField() { return s_field; }

bool CAiCandidateCache::Create()
{
    if (s_cache == nullptr)
        s_cache = NewInHeap<CAiCandidateCache>(kHeapGameResource);
    return s_cache != nullptr;
}

void CAiCandidateCache::Destroy()
{
    DeleteInHeap(s_cache);
    s_cache = nullptr;
}

CAiCandidateCache* CAiCandidateCache::Get() { return s_cache; }

uint32_t CAiCandidateCache::GetSpotCount(int32_t group) const
{
    return group >= 0 && group < 3 ? m_spotCounts[group] : 0;
}

CCollectSpot* CAiCandidateCache::GetSpot(int32_t group, uint32_t i) const
{
    // GetSpotCount answers 0 for a group outside 0..2, so this one test covers a bad group as well
    // as a bad index.
    return i < GetSpotCount(group) ? m_spots[group][i] : nullptr;
}

void CAiCandidateCache::BuildCharacters()
{
    m_opponentCount = 0;
    m_companionCount = 0;
    if (IAiCharacters* characters = GetAiCharacters()) {
        for (uint32_t i = 0; i < characters->GetSlotCount(); ++i) {
            CActor* c = characters->GetSlot(i);
            // Characters without hit points and disabled ones go into neither list.
            if (c == nullptr || characters->GetHitPoints(c) <= 0 ||
                (characters->GetStatusFlags(c) & kAiStatusDisabled) != 0)
                continue;
            if ((characters->GetStatusFlags(c) & kAiStatusFriendly) != 0) {
                // Kept as an inner test: a friendly character that is not listed, or finds the
                // list full, must not fall through to the opponent branch.
                if (m_companionCount < kCompanionCapacity && (characters->GetViewFlags(c) & kAiViewListed) != 0)
                    m_companions[m_companionCount++] = c;
            } else if (m_opponentCount < kOpponentCapacity && IsCharacterInView1(c)) {
                m_opponents[m_opponentCount++] = c;
            }
        }
    }
    // Set even when there was no character table, so the empty lists count as built and later
    // searches do not try again while the flag stands.
    m_charactersBuilt = 1;
}

void CAiCandidateCache::BuildSpots()
{
    for (uint32_t& count : m_spotCounts)
        count = 0;
    if (IAiQuestField* field = GetAiQuestField()) {
        // Ending on the full group 0 list is enough, since every spot in groups 1 and 2 is also in
        // group 0 and those lists can't be longer.
        for (uint32_t i = 0; i < field->GetSpotCount() && m_spotCounts[kAllSpots] < kSpotCapacity; ++i) {
            CCollectSpot* spot = field->GetSpot(i);
            if (spot == nullptr || !field->IsSpotGatherable(spot) ||
                (field->GetSpotViewFlags(spot) & kAiSpotOnStage) == 0)
                continue;
            m_spots[kAllSpots][m_spotCounts[kAllSpots]++] = spot;
            const int32_t kind = field->GetSpotKind(spot);
            // Kind 1100 goes to group 2 and kind 1400 to group 1; any other kind gets -1 and stays
            // in the list of all spots only.
            const int32_t group = IsGroup2Kind(kind) ? kSpotGroup2 : (IsGroup1Kind(kind) ? kSpotGroup1 : -1);
            if (group > 0 && m_spotCounts[group] < kSpotCapacity)
                m_spots[group][m_spotCounts[group]++] = spot;
        }
    }
    m_spotsBuilt = 1;
}

CActor* CAiPerception::Attach(CAiLogicContext* context, int32_t handle)
{
    m_context = context;
    return SetSelf(handle);
}

CActor* CAiPerception::SetSelf(int32_t handle)
{
    m_handle = handle;
    IAiCharacters* characters = GetAiCharacters();
    // The pointer is resolved here and not again in Refresh, so SetSelf has to be called anew when
    // the handle comes to name another character. The handle is kept even if it resolves to
    // nothing.
    m_self = characters != nullptr ? characters->Resolve(handle) : nullptr;
    return m_self;
}

void CAiPerception::Refresh()
{
    IAiCharacters* characters = GetAiCharacters();
    // Without a character both x and flags are 0. The two searches still run, because they are
    // what resets the stored handles to -1.
    const float x = m_self != nullptr && characters != nullptr ? characters->GetStageX(m_self) : 0.0f;
    const uint16_t flags = m_self != nullptr && characters != nullptr ? characters->GetStatusFlags(m_self) : 0;
    FindOpposing(x, flags);
    FindSpots(x, flags);
}

void CAiPerception::FindOpposing(float selfX, uint16_t selfFlags)
{
    // Cleared first so that a target from the last refresh does not outlive a search that is
    // skipped or finds nothing.
    m_opposing = -1;
    IAiCharacters* characters = GetAiCharacters();
    CAiCandidateCache* cache = CAiCandidateCache::Get();
    if (m_self != nullptr && characters != nullptr && cache != nullptr) {
        // The first perception to get here pays for the build; the others reuse the lists.
        if (!cache->AreCharactersBuilt())
            cache->BuildCharacters();
        // A companion looks for opponents, anyone else for companions.
        const bool companion = (selfFlags & kAiStatusFriendly) != 0;
        const uint32_t count = companion ? cache->GetOpponentCount() : cache->GetCompanionCount();
        float best = kFarAway;
        for (uint32_t i = 0; i < count; ++i) {
            const CActor* c = companion ? cache->GetOpponent(i) : cache->GetCompanion(i);
            // Only the distance along the stage counts. Candidates at x 10 and x -4 seen from x 2
            // are 8 and 6 away, so the second wins.
            const float d = std::fabs(characters->GetStageX(c) - selfX);
            if (d < best) {
                best = d;
                m_opposing = characters->GetHandle(c);
            }
        }
    }
    SetFound(0, m_opposing != -1);
}

void CAiPerception::FindSpots(float selfX, uint16_t selfFlags)
{
    m_spot = -1;
    m_spotGroup1 = -1;
    m_spotGroup2 = -1;
    CAiCandidateCache* cache = CAiCandidateCache::Get();
    // The nearest spot of any kind is looked up for the local player only; for everyone else
    // m_spot stays -1.
    if (m_self != nullptr && cache != nullptr && (selfFlags & kAiStatusLocalPlayer) != 0) {
        if (!cache->AreSpotsBuilt())
            cache->BuildSpots();
        m_spot = NearestSpot(*cache, kAllSpots, selfX);
    }
    // Has to come before the early return below, or characters that skip the group searches would
    // keep an old found mark.
    SetFound(1, m_spot != -1);
    // The group searches are the companions' (the context's character and
    // the driven one both).
    IAiCharacters* characters = GetAiCharacters();
    CActor* owner = m_context != nullptr ? m_context->GetCharacter() : nullptr;
    if (cache == nullptr || owner == nullptr || characters == nullptr ||
        (characters->GetStatusFlags(owner) & kAiStatusFriendly) == 0 || (selfFlags & kAiStatusFriendly) == 0)
        return;
    // Tested again because a companion that is not the local player skipped the build above.
    if (!cache->AreSpotsBuilt())
        cache->BuildSpots();
    m_spotGroup1 = NearestSpot(*cache, kSpotGroup1, selfX);
    m_spotGroup2 = NearestSpot(*cache, kSpotGroup2, selfX);
}

int32_t CAiPerception::OrderTarget(int32_t suggestion) const
{
    const CAiTargetScanner* scanner = CAiTargetScanner::Get();
    IAiCharacters* characters = GetAiCharacters();
    float p[3] = {0.0f, 0.0f, 0.0f};
    // -1 is the order parameter for "no suggestion". The character's position is required too, as
    // the scanner measures its nearest target from it.
    if (suggestion == -1 || scanner == nullptr || m_self == nullptr || characters == nullptr ||
        !characters->GetPosition(m_self, p))
        return -1;
    return scanner->FindNearestForSuggestion(suggestion, p);
}

// Kinds 0 and 1 are worked out on each call, the others return what Refresh stored. For a
// character that is not friendly, kind 0 is the nearest companion and kind 1 has no target.
int32_t CAiPerception::GetTargetHandle(int32_t kind) const
{
    IAiCharacters* characters = GetAiCharacters();
    const bool companion =
        m_self != nullptr && characters != nullptr && (characters->GetStatusFlags(m_self) & kAiStatusFriendly) != 0;
    switch (kind) {
    case 0:
        // A companion's kinds 0 and 1 are the scanner's nearest targets for
        // its order's parameters.
        return companion ? OrderTarget(m_context != nullptr ? m_context->GetOrderParamA() : -1) : m_opposing;
    case 1:
        return companion ? OrderTarget(m_context != nullptr ? m_context->GetOrderParamB() : -1) : -1;
    case 2:
        return m_opposing;
    case 3:
        return m_spot;
    case 8:
        return m_spotGroup2;
    case 9:
        return m_spotGroup1;
    default:
        return -1;
    }
}

bool CAiPerception::HasTarget(int32_t kind) const
{
    // Kinds 6 and 10 are points without a handle, so the only way to know whether they exist is to
    // ask for the position; the point itself is thrown away.
    if (kind == 6) {
        float point[3];
        return GetTargetPosition(kind, point);
    }
    if (kind == 10) {
        float point[3];
        return GetTargetPosition(kind, point);
    }
    if (kind == 100 || kind == 110 || kind == 200 || kind == 210)
        return false;
    return GetTargetHandle(kind) != -1;
}

bool CAiPerception::GetTargetPosition(int32_t kind, float out[3]) const
{
    IAiQuestField* field = GetAiQuestField();
    if (kind == 6) {
        CAiAnchorSearch* search = CAiAnchorSearch::Get();
        if (search == nullptr || !search->GetAnchor(out))
            return false;
        // Only x is shifted by the offset; the other two coordinates stay those of the anchor.
        out[0] += GetOffset(1);
        return true;
    }
    if (kind == 10)
        return field != nullptr && field->GetKeptPoint(out);
    if (kind == 100 || kind == 110 || kind == 200 || kind == 210)
        return false;
    const int32_t handle = GetTargetHandle(kind);
    if (handle == -1)
        return false;
    // The handle's own kind says what it names: the scanner's answers for
    // an order (kinds 0 and 1) are characters or spots.
    if (AiHandleKind(handle) == kAiHandleKindSpot)
        return field != nullptr && field->GetSpotPosition(handle, out);
    IAiCharacters* characters = GetAiCharacters();
    const CActor* target = characters != nullptr ? characters->Resolve(handle) : nullptr;
    // A character that has gone since the last Refresh no longer resolves, and the answer is then
    // false although the stored handle is not -1.
    return target != nullptr && characters->GetPosition(target, out);
}

float CAiPerception::GetTargetDistance() const
{
    IAiCharacters* characters = GetAiCharacters();
    // A real distance is never negative, so -1 tells "no character of its own" apart from
    // kFarAway, which means no opposing one.
    if (m_self == nullptr || characters == nullptr)
        return -1.0f;
    const CActor* target = characters->Resolve(m_opposing);
    if (target == nullptr)
        return kFarAway;
    float a[3] = {0.0f, 0.0f, 0.0f};
    float b[3] = {0.0f, 0.0f, 0.0f};
    characters->GetPosition(target, a);
    characters->GetPosition(m_self, b);
    // Uses the x of the world position, whereas the search that chose the target compared stage x.
    return std::fabs(a[0] - b[0]);
}

// Reads the position afresh on each call instead of the x used by the last Refresh.
float CAiPerception::GetSelfX() const
{
    IAiCharacters* characters = GetAiCharacters();
    if (m_self == nullptr || characters == nullptr)
        return -1.0f;
    float p[3] = {0.0f, 0.0f, 0.0f};
    characters->GetPosition(m_self, p);
    return p[0];
}
