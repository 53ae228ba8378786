/*
 * Cultures are bought with culture-shock points, spread from cat to cat by random draws, and read
 * back as a dominant culture and its music. Adoption pushes an entry into the village's culture
 * record; the daily spread reads the running entries and writes a culture id and stage onto the
 * cats. The dominant culture and the music are worked out from those cat fields on each call, not
 * from the record. One eligibility test decides both which cats the spread reaches and which cats
 * are counted.
 */
#include "village/CultureRules.h"

#include "foundation/util/RandomGenerator.h"
#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/records/VillageCultureRecord.h"
#include "resource/CharacterRow.h"
#include "resource/ParamManager.h"
#include "resource/ParamRowHelpers.h"
#include "village/Lottery.h"
#include "village/rules/StatFormulas.h"

#include <algorithm>

namespace {

constexpr uint32_t kSusceptibilityOffset = 68;
// Size of both pointer arrays in SpreadCultures. Candidates are picked at most once per eligible
// cat, so the second array cannot outgrow the first.
constexpr int32_t kMaxEligible = 300;
constexpr int32_t kCountedCultures = 8;
constexpr int32_t kLocalImportedCats = 5;
constexpr int32_t kLastStage = 2;

CVillageData* Village()
{
    CGameData* data = GetGameData();
    return data != nullptr ? data->GetCurrentVillage() : nullptr;
}

CRandomGenerator& GameRandom() { return GetRandomGenerator(kRandomGame); }

// A negative id yields an empty view instead of being cast to a huge unsigned row number.
CParamRowView CharacterRowOf(int32_t id)
{
    return id >= 0 ? CCharacterRow(static_cast<uint32_t>(id)).GetRow() : CParamRowView{};
}

// The eligible cats in roster order, at most 300.
int32_t CollectEligible(CCatRoster& roster, CCatRecord** cats)
{
    int32_t count = 0;
    // The count test keeps the writes inside the caller's array. Eligible cats after the 300th are
    // left out of that day's spread.
    for (uint32_t i = 0; i < roster.GetUsedCount() && count < kMaxEligible; ++i) {
        CCatRecord* cat = roster.GetByIndex(static_cast<int32_t>(i));
        if (IsCultureEligible(cat))
            cats[count++] = cat;
    }
    return count;
}

}  // namespace

int32_t CCultureAdoption::GetCultureCount()
{
    const CParamManager* params = GetParamManager();
    return params != nullptr ? params->GetRowCount(CCultureRow::kTableKey) : 0;
}

CCultureRow CCultureAdoption::GetCultureAt(int32_t index)
{
    const CParamManager* params = GetParamManager();
    if (params == nullptr || index < 0 || index >= params->GetRowCount(CCultureRow::kTableKey))
        return CCultureRow(-1);
    return CCultureRow(static_cast<int32_t>(params->GetRowId(CCultureRow::kTableKey, index)),
                       params->GetRowViewByIndex(CCultureRow::kTableKey, index));
}

// The points are tested before the running culture, so a culture that costs too much gives 0 even
// while another one runs.
int32_t CCultureAdoption::GetAdoptState(const CCultureRow& culture)
{
    CGameData* data = GetGameData();
    const CVillageData* village = Village();
    if (!culture.IsValid() || data == nullptr || village == nullptr)
        return 0;
    if (data->GetCultureShockRecord().GetPoints() < culture.GetValue2())
        return 0;
    return village->GetCultureRecord().LastEntry().cultureId >= 0 ? 1 : 2;
}

bool CCultureAdoption::Adopt(const CCultureRow& culture)
{
    if (GetAdoptState(culture) != 2)
        return false;
    CCultureShockRecord& shocks = GetGameData()->GetCultureShockRecord();
    // State 2 has already shown that the points cover the cost, so the difference cannot fall
    // below 0: 120 points and a cost of 100 leave 20.
    shocks.SetPoints(int64_t(shocks.GetPoints()) - culture.GetValue2());
    return Village()->GetCultureRecord().Push(culture.GetId(), culture.GetRow());
}

bool IsCultureEligible(const CCatRecord* cat)
{
    if (cat == nullptr || !cat->IsOrdinaryKind() || !cat->IsResident() || cat->GetId() == -1)
        return false;
    const CCharacterRow row(CharacterRowOf(cat->GetId()));
    if (!row.IsValid() || row.GetRow().U8(kSusceptibilityOffset) == 0)
        return false;
    // An imported cat is settled entirely in this branch: its row id must match one of the local
    // player's five slots and its own kind must be 0. Kind 1 is accepted only for the other cats
    // below.
    if (row.GetImportedLink() > 0) {
        const CGameData* data = GetGameData();
        const int32_t player = data != nullptr ? data->GetPlayerIndex() : 0;
        bool local = false;
        for (int32_t slot = 0; slot < kLocalImportedCats; ++slot)
            local = local || ImportedCatRowId(slot, player) == cat->GetId();
        return local && row.GetKindIfImported() == 0;
    }
    // A guest-linked row takes its kind from the link; the rest take it from the row's first byte.
    const int32_t kind = row.GetGuestLink() > 0 ? row.GetKindIfGuestLinked() : row.GetRow().U8(0);
    return kind == 0 || kind == 1;
}

void SpreadCultures(CVillageCultureRecord& record)
{
    CVillageData* village = Village();
    if (village == nullptr)
        return;
    CCatRecord* eligible[kMaxEligible];
    const int32_t count = CollectEligible(village->GetRoster(), eligible);
    // Entries act in record order on the same cats, so a later culture can replace what an earlier
    // one set the same day.
    for (int32_t e = 0; e < CVillageCultureRecord::kEntryCount; ++e) {
        const CVillageCultureRecord::Entry& entry = *record.At(e);
        if (!CVillageCultureRecord::IsRunning(entry))
            continue;
        const CCultureRow culture(entry.cultureId);
        // The removing culture draws nothing: every collected cat loses its culture and goes back
        // to stage 0. An entry after it can still give a cat a new one.
        if (entry.cultureId == kRemovingCulture) {
            for (int32_t i = 0; i < count; ++i) {
                eligible[i]->SetCultureId(-1);
                eligible[i]->SetCultureStage(0);
            }
            continue;
        }
        const int32_t chance = culture.GetByte4();
        CCatRecord* candidates[kMaxEligible];
        int32_t candidateCount = 0;
        for (int32_t i = 0; i < count; ++i) {
            // First of two draws, against the culture's chance. With a chance of 40, a draw of 39
            // passes and 40 fails. These draws are all made before the second round starts, so
            // merging the loops would change the order in which the random source is used.
            if (int32_t(RandomRangeInt(GameRandom(), 0, 100)) < chance)
                candidates[candidateCount++] = eligible[i];
        }
        for (int32_t i = 0; i < candidateCount; ++i) {
            CCatRecord* cat = candidates[i];
            const CParamRowView row = CharacterRowOf(cat->GetId());
            const int32_t r = int32_t(RandomRangeInt(GameRandom(), 0, 100));
            // Second draw, against the cat's own susceptibility; both must pass for the culture to
            // take hold.
            if (!row || r >= row.U8(kSusceptibilityOffset))
                continue;
            if (cat->GetCultureId() == entry.cultureId) {
                // Catching the same culture again deepens it: 0, 1, 2, then it stays at 2. A
                // different culture starts over at stage 0.
                cat->SetCultureStage(std::min(cat->GetCultureStage() + 1, kLastStage));
            } else {
                cat->SetCultureId(entry.cultureId);
                cat->SetCultureStage(0);
            }
        }
    }
    // The countdown waits until every entry has spread, so a culture still acts on its last day.
    // An entry that stops running is reset to an empty one before the record is compacted.
    for (int32_t e = 0; e < CVillageCultureRecord::kEntryCount; ++e) {
        CVillageCultureRecord::Entry& entry = *record.At(e);
        if (!CVillageCultureRecord::IsRunning(entry))
            continue;
        --entry.daysLeft;
        if (!CVillageCultureRecord::IsRunning(entry))
            entry = CVillageCultureRecord::Entry{};
    }
    record.Compact();
}

int32_t FindDominantCulture()
{
    CVillageData* village = Village();
    int32_t counts[kCountedCultures] = {};
    bool any = false;
    CCatRoster* roster = village != nullptr ? &village->GetRoster() : nullptr;
    for (uint32_t i = 0; roster != nullptr && i < roster->GetUsedCount(); ++i) {
        const CCatRecord* cat = roster->GetByIndexConst(static_cast<int32_t>(i));
        const int32_t culture = cat != nullptr ? cat->GetCultureId() : -1;
        // The range test must come before the index is used: ids of 8 and above have no counter
        // and are not counted.
        if (culture >= 0 && culture < kCountedCultures && IsCultureEligible(cat)) {
            ++counts[culture];
            any = true;
        }
    }
    // With all counters at 0, max_element would point at id 0, so the case of no followers is
    // answered separately.
    if (!any)
        return kRemovingCulture;
    // max_element returns the first of equal maxima: three cats each for ids 2 and 5 give 2.
    return static_cast<int32_t>(std::max_element(counts, counts + kCountedCultures) - counts);
}

int32_t GetCultureMusic()
{
    const CCultureRow culture(FindDominantCulture());
    CVillageData* village = Village();
    if (!culture.IsValid() || village == nullptr)
        return -1;
    // Any cat at the last stage, whatever its culture: the dominant one's
    // music plays.
    const CCatRoster& roster = village->GetRoster();
    for (uint32_t i = 0; i < roster.GetUsedCount(); ++i) {
        const CCatRecord* cat = roster.GetByIndexConst(static_cast<int32_t>(i));
        if (cat != nullptr && cat->GetCultureStage() == kLastStage)
            return culture.GetValue42();
    }
    return -1;
}
