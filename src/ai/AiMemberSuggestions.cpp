/*
 * Keeps one companion's weighted list of suggestions, draws from it and shows the chosen one in a
 * balloon. Setting the owner fills the list from the table of its character's job. A draw then
 * takes two steps: BuildRanges lays the acceptable weights end to end on a number line, and Pick
 * turns a number on that line back into an id. The caller stores its choice with SetChosen before
 * ShowBalloon, which reads it. Update follows the gauge and ages the balloon, but closing it is
 * left to HideBalloon.
 */
#include "ai/AiMemberSuggestions.h"

#include "ai/AiCharacters.h"
#include "ai/AiCommandManager.h"
#include "ai/AiLogic.h"
#include "ai/AiPartyStats.h"
#include "ai/AiSuggestionControl.h"
#include "ai/AiTargetScanner.h"
#include "resource/AiLogicBank.h"
#include "resource/ParamManager.h"

#include <cmath>

namespace {

constexpr int32_t kFirstJobTable = 38;
constexpr int32_t kJobCount = 15;
constexpr uint32_t kTextOffset = 4;
constexpr uint32_t kMarkedTextOffset = 6;
constexpr uint32_t kPairOffset = 10;
constexpr uint32_t kAvailabilityOffset = 12;
constexpr uint32_t kNeverDrawnOffset = 16;
constexpr uint32_t kSpecialOffset = 20;
constexpr int32_t kSizes[3] = {100, 50, 25};

// Borrowed, not owned: nothing here deletes it, and it is null until SetAiBalloons is called, so
// each use checks it.
IAiBalloons* s_balloons = nullptr;

// The suggestion a special cycle looks for in a member of the job.
int32_t JobSuggestion(int32_t job)
{
    switch (job) {
    case 0:
        return 11440;
    case 1:
        return 19950;
    case 2:
        return 11420;
    case 3:
        return 19969;
    case 4:
        return 11560;
    case 5:
        return 11570;
    case 6:
        return 11650;
    case 10:
        return 11080;
    case 13:
        return 11580;
    case 14:
        return 11640;
    default:
        return -1;
    }
}

CParamRowView SuggestRow(int32_t id)
{
    const CAiLogicBank* bank = GetAiLogicBank();
    const AiSuggestEntry* entry = bank != nullptr ? bank->GetSuggestEntry(id) : nullptr;
    return entry != nullptr ? entry->row : CParamRowView{};
}

// Signed, so a stored 255 reads as -1. The flags read through it are only tested against zero,
// where the sign makes no difference.
int8_t RowByte(const CParamRowView& row, uint32_t offset) { return static_cast<int8_t>(row.U8(offset)); }

}  // namespace

void SetAiBalloons(IAiBalloons* balloons) { s_balloons = balloons; }
IAiBalloons* GetAiBalloons() { return s_balloons; }
int32_t GetQuestGaugeBand()
{
    const IAiQuestServices* services = GetAiQuestServices();
    return services != nullptr ? services->GetGaugeBand() : -1;
}

bool IsSuggestionAvailable(int32_t id)
{
    const CParamRowView row = SuggestRow(id);
    if (RowByte(row, kAvailabilityOffset) == 0)
        return true;
    const CAiTargetScanner* scanner = CAiTargetScanner::Get();
    if (scanner == nullptr || !scanner->IsKindFlagged(id))
        return false;
    const int16_t pair = row.S16(kPairOffset);
    // A pair of -1 or 0 means there is no second kind to look for. With any other pair, both the
    // id and the pair must be flagged.
    return pair == -1 || pair == 0 || scanner->IsKindFlagged(pair);
}

// The job comes from the owner's character, so a new owner needs a new list. A null owner gives
// job -1 and leaves the list empty.
void CAiMemberSuggestions::SetOwner(CAiLogicContext* owner)
{
    m_owner = owner;
    Rebuild();
}

int32_t CAiMemberSuggestions::Job() const
{
    IAiCharacters* characters = GetAiCharacters();
    const CActor* character = m_owner != nullptr ? m_owner->GetCharacter() : nullptr;
    int32_t job = -1;
    if (characters == nullptr || character == nullptr || !characters->GetJob(character, &job))
        return -1;
    return job;
}

void CAiMemberSuggestions::Rebuild()
{
    // Cleared before the checks, so a failure leaves an empty list and not the previous job's.
    m_count = 0;
    CParamManager* params = GetParamManager();
    const int32_t job = Job();
    if (params == nullptr || job < 0 || job >= kJobCount)
        return;
    const int32_t rows = CAiPartyStats::RowCount();
    for (int32_t i = 0; i < rows && m_count < kCapacity; ++i) {
        const int32_t id = CAiPartyStats::RowId(i);
        const CParamRowView row = params->GetRowView(kFirstJobTable + job, static_cast<uint32_t>(id));
        // Rows the job lacks are skipped, so a candidate's index need not match its row index.
        if (!row.IsValid())
            continue;
        Candidate& c = m_candidates[m_count++];
        // Bonus and kindSum go back to 0 here, and Weight uses both, so whatever was filled in
        // before a rebuild is lost.
        c = Candidate{};
        c.id = id;
        // The three weights are signed 16-bit values at offsets 0, 2 and 4 of the job row. The
        // text offset of 4 belongs to the suggestion row, a different table.
        for (int w = 0; w < 3; ++w)
            c.weights[w] = row.S16(static_cast<uint32_t>(2 * w));
    }
}

CAiMemberSuggestions::Candidate* CAiMemberSuggestions::Find(int32_t id)
{
    for (int32_t i = 0; i < m_count; ++i)
        if (m_candidates[i].id == id)
            return &m_candidates[i];
    return nullptr;
}

// Example: factor 0.5, weight 80 and bonus 20 give 50, which is the result while the set's total
// for the id is 0 or less. Above that, a kindSum of 60 and a decay of 0.5 give (50 + 0.5 * 60) *
// 0.5 = 40. At factor 1 the kindSum drops out.
int32_t CAiMemberSuggestions::Weight(int32_t set, const Candidate& entry, int32_t id) const
{
    // SetWeightSet stores its value unchecked, so this keeps the array index in range.
    if (set < 0 || set > 2)
        set = 0;
    const CAiCommandManager* commander = CAiCommandManager::Get();
    const float f = commander != nullptr ? commander->GetCallFactor() : 1.0f;
    const float v = f * static_cast<float>(entry.weights[set] + entry.bonus);
    const CAiPartyStats* stats = CAiPartyStats::Get();
    if (stats == nullptr || stats->GetTotal(set, id) <= 0)
        return static_cast<int32_t>(std::trunc(v));
    return static_cast<int32_t>(std::trunc((v + (1.0f - f) * static_cast<float>(entry.kindSum)) * stats->Decay(id)));
}

int32_t CAiMemberSuggestions::GetWeight(int32_t id)
{
    const Candidate* entry = Find(id);
    // An id that is not in the list weighs 0, which BandOf places in band 1. The control's bonus
    // is not included here; only BuildRanges adds it.
    return entry != nullptr ? Weight(m_weightSet, *entry, id) : 0;
}

// The edges matter: 100 is band 0, 99 and 0 are band 1, -1 and -100 are band 2, and -101 is band
// 3.
int32_t CAiMemberSuggestions::BandOf(int32_t w)
{
    if (w >= 100 && w < 99999)
        return 0;
    if (w >= 0 && w < 100)
        return 1;
    if (w >= -100 && w < 0)
        return 2;
    if (w >= -99999 && w < -100)
        return 3;
    return -1;
}

bool CAiMemberSuggestions::Accepts(int32_t mode, int32_t id, int32_t special) const
{
    const CAiSuggestionControl* control = CAiSuggestionControl::Get();
    switch (mode) {
    case 0:
        return special == 0;
    case 1:
        return special == 0 && control != nullptr && control->IsPermitted(id);
    case 2:
        return special == 0 &&
               (control == nullptr || control->NoRequestAvailable() || control->IsRequestedUnblocked(id));
    case 3: {
        const int32_t job = Job();
        // Job 10 has two special suggestions, 11080 and 19952.
        return special != 0 && (id == JobSuggestion(job) || (job == 10 && id == 19952));
    }
    case 4:
        // Both tests hold only for job 1, whose suggestion is 19950.
        return special != 0 && id == JobSuggestion(Job()) && id == 19950;
    default:
        return false;
    }
}

// Ranges are half-open and touch. From start 0, weights 30, 0 and 50 give [0, 30), no range and
// [30, 80), and 80 is returned; number 30 then picks the third candidate.
int32_t CAiMemberSuggestions::BuildRanges(int32_t start, int32_t mode)
{
    m_drawStart = m_drawEnd = start;
    const CAiSuggestionControl* control = CAiSuggestionControl::Get();
    const CAiCommandManager* commander = CAiCommandManager::Get();
    for (int32_t i = 0; i < m_count; ++i) {
        Candidate& c = m_candidates[i];
        // Reset before any skip, so a candidate left out now cannot be picked through a range from
        // an earlier draw.
        c.rangeStart = c.rangeEnd = -1;
        const CParamRowView row = SuggestRow(c.id);
        if (!row.IsValid())
            continue;
        // Mode 2 gives each candidate the same 100 and no bonus, so the draw is even. The blocked,
        // ranked and availability checks still apply.
        int32_t weight = mode == 2 ? 100 : Weight(m_weightSet, c, c.id);
        if (mode != 2 && control != nullptr)
            weight += control->GetBonus(c.id);
        // A weight below 1 must not reach the sums below: a negative one would pull the end back
        // and make ranges overlap.
        if (weight < 1 || (control != nullptr && control->IsBlocked(c.id)) ||
            (commander != nullptr && commander->IsRanked(c.id)) || !IsSuggestionAvailable(c.id) ||
            RowByte(row, kNeverDrawnOffset) != 0 || !Accepts(mode, c.id, RowByte(row, kSpecialOffset)))
            continue;
        c.rangeStart = m_drawEnd;
        c.rangeEnd = m_drawEnd + weight;
        m_drawEnd += weight;
    }
    return m_drawEnd;
}

int32_t CAiMemberSuggestions::Pick(int32_t number) const
{
    // After ResetRanges both bounds are -1 and every number fails here, although the candidates
    // still hold their old ranges.
    if (number < m_drawStart || number >= m_drawEnd)
        return -1;
    for (int32_t i = 0; i < m_count; ++i)
        if (number >= m_candidates[i].rangeStart && number < m_candidates[i].rangeEnd)
            return m_candidates[i].id;
    return -1;
}

// Takes the gauge's band one last time, then stops Update from changing the set until
// UnlockWeightSet.
void CAiMemberSuggestions::LockWeightSet()
{
    // Without a gauge the weight set stays as it was.
    if (const int32_t band = GetQuestGaugeBand(); band >= 0 && band <= 2)
        m_weightSet = band;
    m_locked = 1;
}

int32_t CAiMemberSuggestions::ShowBalloon(int32_t button, int32_t sizeIndex, int32_t mood)
{
    // One balloon at a time: HideBalloon has to run before another can open.
    if (m_balloon != -1)
        return -1;
    IAiCharacters* characters = GetAiCharacters();
    const CActor* character = m_owner != nullptr ? m_owner->GetCharacter() : nullptr;
    float position[3] = {0.0f, 0.0f, 0.0f};
    if (characters != nullptr && character != nullptr)
        characters->GetPosition(character, position);
    const CParamRowView row = SuggestRow(m_chosen);
    if (!row.IsValid() || s_balloons == nullptr)
        return -1;
    // Other moods have no colour of their own: they show colour 0.
    const int32_t colour = mood == 1 || mood == 2 ? 1 : 0;
    const CAiPartyStats* stats = CAiPartyStats::Get();
    // A suggestion in the stats' job set shows its other text and passes 1 as the sound argument.
    const bool marked = stats != nullptr && stats->GetJobSet().Contains(m_chosen);
    const int32_t text = row.S16(marked ? kMarkedTextOffset : kTextOffset);
    const int32_t handle = s_balloons->Open(button, text, position, colour, marked ? 1 : 0);
    if (handle == -1)
        return -1;
    m_balloon = handle;
    s_balloons->SetSize(handle, kSizes[sizeIndex >= 0 && sizeIndex < 3 ? sizeIndex : 0]);
    m_expired = 0;
    m_balloonTime = 0.0f;
    return m_chosen;
}

void CAiMemberSuggestions::HideBalloon(int32_t mode)
{
    if (m_balloon != -1 && s_balloons != nullptr)
        s_balloons->Close(m_balloon, mode);
    // Forgotten even when no balloon manager is installed, so a later ShowBalloon is not refused.
    // The chosen id is kept.
    m_balloon = -1;
    m_balloonTime = 0.0f;
    m_expired = 0;
}

void CAiMemberSuggestions::Update(float dt)
{
    if (m_locked == 0)
        if (const int32_t band = GetQuestGaugeBand(); band >= 0 && band <= 2)
            m_weightSet = band;
    // Comes after the gauge step, so the weight set follows the gauge with no balloon open.
    if (m_balloon == -1)
        return;
    m_balloonTime += dt;
    IAiCharacters* characters = GetAiCharacters();
    const CActor* character = m_owner != nullptr ? m_owner->GetCharacter() : nullptr;
    float position[3] = {0.0f, 0.0f, 0.0f};
    if (s_balloons != nullptr && characters != nullptr && character != nullptr &&
        characters->GetPosition(character, position))
        s_balloons->Move(m_balloon, position);
    const CAiCommandManager* commander = CAiCommandManager::Get();
    // Only raises the flag that IsBalloonExpired reports; the balloon stays open and keeps moving.
    // Without a command manager there is no time limit.
    if (commander != nullptr && m_balloonTime > commander->GetTimeLimit())
        m_expired = 1;
}

void CAiMemberSuggestions::NotifyScanner()
{
    if (const CAiTargetScanner* scanner = CAiTargetScanner::Get())
        scanner->FillKindSums(*this);
}
