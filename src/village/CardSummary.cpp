/*
 * Computes a village card's summary from live records and writes each value at a fixed byte offset
 * of the card. FillFromGameData first builds a FillContext with the companion row ids, because
 * counting a cat and choosing its card id both depend on them. One walk over the roster then makes
 * the tallies and a list of counted cats in roster order, which FillBestFriends and FillTopCats
 * rank. The targets, state flags, companions and exhibition bits follow from the parameter tables
 * and the village's progress.
 */
#include "village/CardSummary.h"

#include "gamedata/GameData.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/VillageCard.h"
#include "resource/CharacterRow.h"
#include "resource/ParamManager.h"
#include "save/PlayerProfile.h"
#include "village/rules/JobSlots.h"
#include "village/rules/StatFormulas.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Key of the first of nine tables; bit table t belongs to key 14 + t.
constexpr int32_t kCultureShockFirstKey = 14;
constexpr uint32_t kCultureShockValueOffset = 16;
constexpr int32_t kItemKey = 7;
constexpr uint32_t kItemCategoryOffset = 121;
constexpr int32_t kCostumeCategory = 21;
constexpr int32_t kQuestKey = 31;
// Rows of the character table are no longer read once this many pairs are stored.
constexpr int32_t kPairCapacity = 150;
constexpr int32_t kMaxCounted = CCatRoster::kRecordCount;
// The recency slot for experience. FillTopCats asks the same method with a job's culture index
// instead.
constexpr int32_t kRecencyExperience = 10;
constexpr uint32_t kProgressFlag974 = 974;
constexpr int32_t kJobCount = CCatRecord::kJobCount;

// Types of the card's two facility blocks, in card order.
constexpr int32_t kBlockA[5] = {0, 3, 4, 1, 2};
// Each type is the one at the same place in kBlockA plus 5, so the two blocks can be written in
// one loop.
constexpr int32_t kBlockB[5] = {5, 8, 9, 6, 7};

// What the helpers share during one fill. The pointers are borrowed, and companions holds one
// character row id per slot, negative where the slot is empty.
struct FillContext
{
    CGameData* data;
    CVillageData* village;
    CPlayerProfile* profile;
    int32_t companions[CVillageCard::kCompanionCount];
};

// The id is tested for being 0 or more so that a negative id does not match an empty slot, which
// is negative too.
int32_t CompanionSlotOf(const FillContext& context, int32_t id)
{
    for (int32_t i = 0; i < CVillageCard::kCompanionCount; ++i)
        if (id >= 0 && context.companions[i] == id)
            return i;
    return -1;
}

// A negative id gives an empty row rather than a look-up with a huge unsigned key, so callers can
// pass an empty companion slot straight in.
CCharacterRow RowOf(int32_t id) { return id >= 0 ? CCharacterRow(static_cast<uint32_t>(id)) : CCharacterRow(); }

bool IsImportedRow(const CCharacterRow& row) { return row.GetImportedLink() > 0; }

// An imported cat in companion slot 2 goes on the card as 50 + 5 * 2 = 60, the same number
// FillCompanions writes at the head of that slot's entry. Other cats, and imported ones without a
// slot, keep their own id.
int32_t CardIdOf(const FillContext& context, const CCatRecord& cat)
{
    const int32_t slot = CompanionSlotOf(context, cat.GetId());
    return slot >= 0 && IsImportedRow(RowOf(cat.GetId())) ? 50 + 5 * slot : cat.GetId();
}

// Decides who enters the counted list: residents of kind 0 or 1, and imported ones just when they
// fill a companion slot of the current player.
bool IsCounted(const FillContext& context, const CCatRecord& cat)
{
    if (cat.GetState() != kCatResident)
        return false;
    const CCharacterRow row = RowOf(cat.GetId());
    const int32_t kind = CCatRecord::EffectiveKind(row);
    if (kind != 0 && kind != 1)
        return false;
    return !IsImportedRow(row) || CompanionSlotOf(context, cat.GetId()) >= 0;
}

// The field is cleared first and at most kNameSize - 1 bytes are copied, so the last byte stays 0
// and a longer name is cut. A null name leaves an empty field.
void PutName(CVillageCard& card, uint32_t offset, const char* name)
{
    uint8_t* field = card.Bytes().data() + offset;
    std::memset(field, 0, CVillageCard::kNameSize);
    if (name != nullptr)
        std::memcpy(field, name, strnlen(name, CVillageCard::kNameSize - 1));
}

void FillFacilities(CVillageCard& card, const CVillageData& village)
{
    for (int32_t i = 0; i < 5; ++i) {
        const CFacilityKind* a = village.GetFacility(kBlockA[i]);
        int32_t level = a->GetLevel();
        // Types 2 and 3 at level 1 with nothing committed go on the card as level 0; the other
        // types show their level as it is.
        if ((kBlockA[i] == 2 || kBlockA[i] == 3) && level == 1 && a->GetCommittedLevel() == 0)
            level = 0;
        // Levels take one byte per place and sums four, hence the steps of i and 4 * i.
        card.PutU8(CVillageCard::kFacilityLevelsAOffset + i, level);
        card.PutS32(CVillageCard::kFacilitySumsAOffset + 4 * i, a->SumListCounts());
        const CFacilityKind* b = village.GetFacility(kBlockB[i]);
        card.PutU8(CVillageCard::kFacilityLevelsBOffset + i, b->GetLevel());
        card.PutS32(CVillageCard::kFacilitySumsBOffset + 4 * i, b->SumListCounts());
    }
}

// The counted cats but the first, ranked by experience, then by how early
// the experience was reached, then by join order.
void FillBestFriends(CVillageCard& card, const FillContext& context, const CCatRecord* const* counted, int32_t count)
{
    // The first counted cat is left out. With no cats the start must not move, or it would pass
    // the end of the range.
    std::vector<const CCatRecord*> ranked(counted + (count > 0 ? 1 : 0), counted + count);
    std::stable_sort(ranked.begin(), ranked.end(), [](const CCatRecord* a, const CCatRecord* b) {
        if (a->GetExperience() != b->GetExperience())
            return a->GetExperience() > b->GetExperience();
        // The higher recency rank goes first; cats equal in all three tests keep their roster
        // order through the stable sort.
        if (a->GetRecencyRank(kRecencyExperience) != b->GetRecencyRank(kRecencyExperience))
            return a->GetRecencyRank(kRecencyExperience) > b->GetRecencyRank(kRecencyExperience);
        return a->GetJoinOrder() < b->GetJoinOrder();
    });
    // Every place is written, so a card filled earlier keeps no old entries: with two ranked cats,
    // the third place on gets id -1 and experience 0.
    for (int32_t i = 0; i < CVillageCard::kPlaceCount; ++i) {
        const bool held = i < static_cast<int32_t>(ranked.size());
        card.PutS16(CVillageCard::kBestCatOffset + 2 * i, held ? CardIdOf(context, *ranked[i]) : -1);
        card.PutS16(CVillageCard::kBestExperienceOffset + 2 * i, held ? ranked[i]->GetExperience() : 0);
    }
}

// Works in two passes. The first ranks the counted cats for each job and writes ids and points;
// the second reads the ids back from the card and sets one skilled bit per place.
void FillTopCats(CVillageCard& card, const CCatRoster& roster, const CCatRecord* const* counted, int32_t count)
{
    // Clears from the top-cat ids up to the skilled words, since the loop below writes no more
    // places than it has cats for.
    std::memset(card.Bytes().data() + CVillageCard::kTopCatOffset, 0,
                CVillageCard::kTopSkilledOffset - CVillageCard::kTopCatOffset);
    std::vector<const CCatRecord*> ranked;
    ranked.reserve(static_cast<size_t>(count));
    for (int32_t job = 0; job < kJobCount; ++job) {
        // Jobs are converted to the card's column number; a job without a column on the card is
        // skipped.
        const int32_t g = JobToCultureIndex(job);
        if (g < 0 || g >= CVillageCard::kRankedSlotCount)
            continue;
        ranked.clear();
        // Starts at 1 to leave out the first counted cat, as FillBestFriends does. Cats without
        // points in the job are not ranked at all.
        for (int32_t i = 1; i < count; ++i)
            if (counted[i]->GetJobPoints(job) > 0)
                ranked.push_back(counted[i]);
        std::stable_sort(ranked.begin(), ranked.end(), [job, g](const CCatRecord* a, const CCatRecord* b) {
            if (a->GetJobPoints(job) != b->GetJobPoints(job))
                return a->GetJobPoints(job) > b->GetJobPoints(job);
            // Recency is kept by culture index g while points are kept by job, so the two calls
            // take different numbers.
            if (a->GetRecencyRank(g) != b->GetRecencyRank(g))
                return a->GetRecencyRank(g) > b->GetRecencyRank(g);
            return a->GetJoinOrder() < b->GetJoinOrder();
        });
        for (int32_t r = 0; r < CVillageCard::kRankCount && r < static_cast<int32_t>(ranked.size()); ++r) {
            // Places run in rows of ten per rank: rank 1, column 3 is index 13, 26 bytes in. The
            // roster's own id is stored, not the CardIdOf number, because the second pass looks
            // these ids up in the roster.
            card.PutS16(CVillageCard::kTopCatOffset + 2 * (r * 10 + g), ranked[r]->GetId());
            card.PutS16(CVillageCard::kTopPointsOffset + 2 * (r * 10 + g), ranked[r]->GetJobPoints(job));
        }
    }
    // One bit per place, numbered like the ids above. Three words hold 48 bits, so r * 10 + g must
    // stay below 48.
    uint16_t words[3] = {};
    for (int32_t r = 0; r < CVillageCard::kRankCount; ++r) {
        for (int32_t g = 0; g < CVillageCard::kRankedSlotCount; ++g) {
            const CCatRecord* cat = roster.FindByIdConst(card.GetTopCatId(g, r));
            // Places without a cat in the roster, and cats of a kind other than 0, keep a 0 bit.
            if (cat == nullptr || CCatRecord::EffectiveKind(RowOf(cat->GetId())) != 0)
                continue;
            bool skilled = false;
            // One job at level 2 or more is enough, whichever it is; it need not be the job of
            // this column. Negative points rule a job out.
            for (int32_t job = 0; job < kJobCount && !skilled; ++job)
                skilled = cat->GetJobLevel(job) >= 2 && cat->GetJobPoints(job) >= 0;
            const int32_t bit = r * 10 + g;
            // Rank 2, column 5 is bit 25, which is bit 9 of words[1].
            if (skilled)
                words[bit / 16] = static_cast<uint16_t>(words[bit / 16] | (1u << (bit % 16)));
        }
    }
    for (int32_t w = 0; w < 3; ++w)
        card.PutS16(CVillageCard::kTopSkilledOffset + 2 * w, words[w]);
}

// Tells whether a catalogue slot stands for a quest in the loaded table; a slot without a quest id
// answers false before any look-up.
bool HasQuestRow(CParamManager& params, int32_t slot)
{
    const int32_t id = DlcQuestIdOfSlot(slot);
    return id >= 0 && params.GetRowView(kQuestKey, static_cast<uint32_t>(id)).IsValid();
}

// Adds up how many costumes can be had: costume items that a character's pair names, a fixed
// correction, items of owned downloadable quests, ten single slots and the companions. The story
// flag changes the pair rule, the correction and the bonus. Without parameters the target is 0.
int32_t CostumeTarget(const FillContext& context, bool story)
{
    CParamManager* params = GetParamManager();
    if (params == nullptr)
        return 0;
    int32_t pairs[kPairCapacity][2];
    int32_t pairCount = 0;
    const int32_t rows = params->GetRowCount(CCharacterRow::kTableKey);
    for (int32_t i = 0; i < rows && pairCount < kPairCapacity; ++i) {
        const CCharacterRow row(params->GetRowViewByIndex(CCharacterRow::kTableKey, i));
        const int32_t kind = CCatRecord::EffectiveKind(row);
        if (IsImportedRow(row) || (kind != 0 && kind != 1))
            continue;
        const int32_t first = row.GetPairValue(0);
        const int32_t second = row.GetPairValue(1);
        // A negative value means no item. One of the two is enough for the pair to be kept.
        if (first < 0 && second < 0)
            continue;
        pairs[pairCount][0] = first;
        pairs[pairCount][1] = second;
        ++pairCount;
    }
    int32_t target = 0;
    const int32_t items = params->GetRowCount(kItemKey);
    for (int32_t i = 0; i < items; ++i) {
        if (params->GetRowViewByIndex(kItemKey, i).U8(kItemCategoryOffset) != kCostumeCategory)
            continue;
        const int32_t id = static_cast<int32_t>(params->GetRowId(kItemKey, i));
        for (int32_t p = 0; p < pairCount; ++p) {
            if (pairs[p][0] == id || pairs[p][1] == id) {
                // An item that is a pair's first value counts in any case, one that is its second
                // value just with the story cleared. The break lets the first matching pair
                // decide, so an item adds 1 at most.
                target += pairs[p][0] == id || story ? 1 : 0;
                break;
            }
        }
    }
    target += story ? 17 : -35;
    const CDlcCatalog& catalog = context.data->GetDlcCatalog();
    for (int32_t slot = CDlcCatalog::kQuestSlotFirst;
         slot < CDlcCatalog::kQuestSlotFirst + CDlcCatalog::kQuestSlotCount; ++slot) {
        // The row test must come first: the quest row read below exists for these slots alone.
        if (!HasQuestRow(*params, slot) || catalog.GetFlag(slot) == 0)
            continue;
        const CParamRowView quest = params->GetRowView(kQuestKey, static_cast<uint32_t>(DlcQuestIdOfSlot(slot)));
        for (uint32_t e = 0; e < 20; ++e) {
            // Twenty 16-bit item ids from offset 48 on; 0 and negative entries are empty. An item
            // named by two quests is counted for each.
            const int32_t item = quest.S16(48 + 2 * e);
            if (item > 0 && params->GetRowView(kItemKey, static_cast<uint32_t>(item)).S32(52) > 0)
                ++target;
        }
    }
    for (int32_t slot = 160; slot < 170; ++slot)
        target += catalog.GetFlag(slot) != 0 ? 1 : 0;
    // Given at most twice, once for slots 0 and 1 together and once for the later slots. With the
    // story cleared, companions in slots 0 and 1 add 6, in slots 0 and 2 they add 12.
    const int32_t bonus = story ? 6 : 3;
    bool firstKind = false;
    bool secondKind = false;
    for (int32_t i = 0; i < CVillageCard::kCompanionCount; ++i) {
        const CCharacterRow row = RowOf(context.companions[i]);
        const bool present = row.IsValid() && CCatRecord::EffectiveKind(row) != 2;
        (i < 2 ? firstKind : secondKind) |= present;
    }
    return target + (firstKind ? bonus : 0) + (secondKind ? bonus : 0);
}

// Counts the quest rows by group and corrects the sum for downloadable quests, which are in the
// table whether owned or not.
int32_t ExpeditionTarget(const FillContext& context, bool story)
{
    CParamManager* params = GetParamManager();
    if (params == nullptr)
        return 0;
    int32_t groups[4] = {};
    const int32_t rows = params->GetRowCount(kQuestKey);
    for (int32_t i = 0; i < rows; ++i) {
        const CParamRowView row = params->GetRowViewByIndex(kQuestKey, i);
        const int32_t group = row.U8(CQuestProgress::kGroupOffset);
        // Rows of order 0 are left out, and the group test keeps the index inside the four
        // counters.
        if (row.U8(CQuestProgress::kOrderOffset) > 0 && group < 4)
            ++groups[group];
    }
    int32_t downloadable = 0;
    int32_t owned = 0;
    for (int32_t slot = CDlcCatalog::kQuestSlotFirst;
         slot < CDlcCatalog::kQuestSlotFirst + CDlcCatalog::kQuestSlotCount; ++slot) {
        if (!HasQuestRow(*params, slot))
            continue;
        ++downloadable;
        owned += context.data->GetDlcCatalog().GetFlag(slot) != 0 ? 1 : 0;
    }
    // Groups of 20, 30, 40 and 10 with 12 downloadable quests, 5 of them owned, give 100 - (12 -
    // 5) = 93.
    if (story)
        return groups[0] + groups[1] + groups[2] + groups[3] - (downloadable - owned);
    // Group 3 is left out before the story is cleared: the same numbers give 90 - 7 + 5 = 88.
    return groups[0] + groups[1] + groups[2] - 7 + owned;
}

// Writes each companion slot as an entry of four 16-bit values: card id, name id, model id and
// sub-model or model number. Imported characters take the last three from their imported fields.
void FillCompanions(CVillageCard& card, const FillContext& context)
{
    for (int32_t i = 0; i < CVillageCard::kCompanionCount; ++i) {
        const uint32_t entry = CVillageCard::kCompanionOffset + 8 * static_cast<uint32_t>(i);
        // Written for an empty slot too; the three values after it are then -1.
        card.PutS16(entry, 50 + 5 * i);
        const CCharacterRow row = RowOf(context.companions[i]);
        const bool imported = IsImportedRow(row);
        card.PutS16(entry + 2, !row.IsValid() ? -1 : imported ? row.GetImportedNameId() : row.GetRow().S16(2));
        card.PutS16(entry + 4, !row.IsValid() ? -1 : imported ? row.GetImportedModelId() : row.GetModelId());
        card.PutS16(entry + 6, !row.IsValid() ? -1 : imported ? row.GetImportedModelNumber() : row.GetSubModelId());
        // Slots 0 and 1 never get a name written. For later slots an absent or empty name leaves
        // the card's name field as it was.
        const char* name = i >= 2 && row.IsValid() ? row.GetName() : nullptr;
        if (name == nullptr || name[0] == 0)
            continue;
        // The Character name may be shorter than the field: copy to its end
        // and zero the rest.
        uint8_t* field = card.Bytes().data() + CVillageCard::kCompanionNameBase +
                         CVillageCard::kCompanionNameSize * static_cast<uint32_t>(i);
        std::memset(field, 0, CVillageCard::kCompanionNameSize);
        // Unlike PutName this may use the whole field, so a name that fills it has no closing zero
        // and must be read with the field's size as its limit.
        std::memcpy(field, name, strnlen(name, CVillageCard::kCompanionNameSize));
    }
}

}  // namespace

// Tests each set bit against its parameter row, so bits of rows that the loaded tables lack add
// nothing.
int32_t CountCultureShocks(std::span<const uint8_t, kCultureShockTableBytes * kCultureShockTables> bits)
{
    CParamManager* params = GetParamManager();
    if (params == nullptr)
        return 0;
    int32_t count = 0;
    for (int32_t t = 0; t < kCultureShockTables; ++t) {
        const uint8_t* table = bits.data() + kCultureShockTableBytes * static_cast<uint32_t>(t);
        for (uint32_t byte = 0; byte < kCultureShockTableBytes; ++byte) {
            // Saves eight bit tests for an empty byte; the tables span 10,000 ids each.
            if (table[byte] == 0)
                continue;
            for (uint32_t bit = 0; bit < 8; ++bit) {
                if ((table[byte] & (1u << bit)) == 0)
                    continue;
                // Byte 3, bit 5 stands for row 3 * 8 + 5 = 29.
                const CParamRowView row = params->GetRowView(kCultureShockFirstKey + t, byte * 8 + bit);
                count += row.IsValid() && row.S32(kCultureShockValueOffset) >= 0 ? 1 : 0;
            }
        }
    }
    return count;
}

void FillFromGameData(CVillageCard& card, bool full)
{
    CGameData* data = GetGameData();
    CVillageData* village = GameDataVillage();
    CPlayerProfile* profile = GameDataPlayer();
    // The profile may be null from here on: its fields then get an empty name, row id -1 and
    // zeros.
    if (data == nullptr || village == nullptr)
        return;
    FillContext context{data, village, profile, {}};
    // Must be complete before the roster walk, as IsCounted and CardIdOf search these ids.
    for (int32_t i = 0; i < CVillageCard::kCompanionCount; ++i)
        context.companions[i] = ImportedCatRowId(i, GameDataPlayerIndex());
    const CVillageProgress& progress = village->GetProgress();
    const CCatRoster& roster = village->GetRoster();

    PutName(card, CVillageCard::kPlayerNameOffset, profile != nullptr ? profile->GetName() : nullptr);
    // One byte longer than the field and zeroed, so the fixed-size copy is closed by a 0 even when
    // the village name uses every byte.
    char villageName[CVillageCard::kNameSize + 1] = {};
    std::memcpy(villageName, village->GetProfile().GetName(), CVillageCard::kNameSize);
    PutName(card, CVillageCard::kVillageNameOffset, villageName);
    card.PutS16(CVillageCard::kRowIdOffset, profile != nullptr ? profile->GetCharacterRowId() : -1);
    card.PutS16(CVillageCard::kModelVariantOffset, profile != nullptr ? profile->GetModelVariant() : 0);
    card.PutU8(CVillageCard::kBodyTypeOffset, profile != nullptr ? profile->GetVoiceType() : 0);
    // The village's dominant culture comes with the culture record; a
    // village without one has none.
    card.PutU8(CVillageCard::kTrendOffset, -1);
    card.PutS16(CVillageCard::kCostumesOffset, static_cast<int32_t>(village->GetSpecialSetA().GetCount()));
    card.PutU8(CVillageCard::kExpeditionsOffset, progress.GetQuestProgress().CountDoneQuests());

    card.PutU8(CVillageCard::kProfileStageOffset, village->GetProfile().GetAppliedStage());
    card.PutU8(CVillageCard::kLookStageOffset, village->GetLookRecord().GetAppliedStage());
    const CGrowthLevelRecord& growth = village->GetGrowthRecord();
    // A first level not yet committed is shown as 1 here, while FillFacilities shows it as 0 for
    // types 2 and 3. Otherwise the committed level counts.
    const bool growthPending = growth.GetLevel() == 1 && growth.GetCommittedLevel() == 0;
    card.PutU8(CVillageCard::kGrowthLevelOffset, growthPending ? 1 : growth.GetCommittedLevel());
    FillFacilities(card, *village);

    // Points into the roster, so the roster must not change until the ranking helpers have run.
    const CCatRecord* counted[kMaxCounted];
    int32_t countedCount = 0;
    int32_t level9 = 0;
    int32_t experience = 0;
    int32_t certified = 0;
    int32_t masters = 0;
    int32_t collected = 0;
    uint8_t slotResidents[CVillageCard::kJobSlotCount] = {};
    uint8_t slotMasters[CVillageCard::kJobSlotCount] = {};
    for (uint32_t i = 0; i < roster.GetUsedCount(); ++i) {
        const CCatRecord& cat = *roster.GetByIndexConst(static_cast<int32_t>(i));
        const CCharacterRow row = RowOf(cat.GetId());
        const int32_t kind = CCatRecord::EffectiveKind(row);
        const bool isCounted = IsCounted(context, cat);
        // A cat beyond the capacity is neither listed nor summed, which keeps the list and its
        // sums in step.
        if (isCounted && countedCount < kMaxCounted) {
            counted[countedCount++] = &cat;
            level9 += cat.GetLevel() >= 9 ? 1 : 0;
            experience += cat.GetExperience();
        }
        // From here on the tallies take in the whole roster, not just the counted cats. A pending
        // certification counts as certified, but a master needs the finished one.
        const bool isCertified = cat.IsCertified() || cat.IsCertificationPending();
        certified += isCertified ? 1 : 0;
        masters += cat.IsCertified() && cat.IsMaster() ? 1 : 0;
        // Cats of kind 0 without a guest link. One that is not imported counts whatever its state;
        // an imported one must be counted and hold a companion slot.
        if (kind == 0 && row.GetGuestLink() <= 0 &&
            (!IsImportedRow(row) || (CompanionSlotOf(context, cat.GetId()) >= 0 && isCounted)))
            ++collected;
        const int32_t slot = JobToCultureIndex(cat.GetWorkplace());
        // A cat whose workplace has no culture index gets -1 and is skipped. kJobSlotCount must
        // cover every index that JobToCultureIndex can return.
        if (cat.IsResident() && kind == 0 && slot >= 0) {
            // A master adds to the masters' tally alone, so a slot's full staff is the sum of both
            // arrays.
            uint8_t& into = cat.IsMaster() ? slotMasters[slot] : slotResidents[slot];
            into = static_cast<uint8_t>(into + 1);
        }
    }
    card.PutU8(CVillageCard::kCountedOffset, countedCount);
    card.PutU8(CVillageCard::kLevel9Offset, level9);
    card.PutS32(CVillageCard::kExperienceSumOffset, experience);
    FillBestFriends(card, context, counted, countedCount);
    card.PutU8(CVillageCard::kCertifiedOffset, certified);
    card.PutU8(CVillageCard::kMastersOffset, masters);
    card.PutU8(CVillageCard::kCollectedOffset, collected);
    card.PutU8(CVillageCard::kSmallLevelOffset, village->GetEventLevelRecord().GetCommittedLevel());
    if (full) {
        // The culture-shock record's save form starts with its bit tables.
        static uint8_t form[CCultureShockRecord::kSaveSize];
        // The buffer is static and shared by all full fills, so two of them must not overlap. The
        // count reads its first 9 * 1,250 = 11,250 bytes.
        data->GetCultureShockRecord().WriteSave(CCultureShockRecord::SaveDest(form, CCultureShockRecord::kSaveSize));
        card.PutS16(CVillageCard::kCultureShocksOffset,
                    CountCultureShocks(std::span<const uint8_t, kCultureShockTableBytes * kCultureShockTables>(
                        form, kCultureShockTableBytes * kCultureShockTables)));
    }
    std::memcpy(card.Bytes().data() + CVillageCard::kSlotResidentsOffset, slotResidents, sizeof(slotResidents));
    std::memcpy(card.Bytes().data() + CVillageCard::kSlotMastersOffset, slotMasters, sizeof(slotMasters));
    if (full)
        FillTopCats(card, roster, counted, countedCount);

    // The low four bits are rebuilt from nothing, so a condition that no longer holds is cleared;
    // the upper bits stay as the card had them.
    int32_t flags = card.GetStateFlags() & ~0x0f;
    const bool story = progress.IsStoryCleared();
    flags |= story ? 1 : 0;
    flags |= village->GetKitchenSecondGrade() > 0 ? 2 : 0;
    flags |= progress.GetFlags().Test(kProgressFlag974) ? 4 : 0;
    flags |= village->GetRaceCourseRecord().IsCourseOpen(4) != 0 ? 8 : 0;
    card.PutU8(CVillageCard::kStateFlagsOffset, flags);
    // Lowered by 50 until the story is cleared: a catalogue of 200 gives a target of 150.
    card.PutU8(CVillageCard::kCollectionTargetOffset, roster.CountVillageCatalogue() - (story ? 0 : 50));
    if (full)
        card.PutS16(CVillageCard::kCostumeTargetOffset, CostumeTarget(context, story));
    card.PutU8(CVillageCard::kExpeditionTargetOffset, ExpeditionTarget(context, story));
    FillCompanions(card, context);

    int32_t exhibition = 0;
    const CSpecialItemSetB& exhibits = village->GetSpecialSetB();
    // One look-up of the base a fill: a disc without exhibition items would
    // walk the item table for each of the ten.
    if (CVillageCard::GetExhibitionBase() > 0) {
        // Bit i stands for exhibition item i: holding items 0 and 3 gives 1 + 8 = 9.
        for (int32_t i = 0; i < CVillageCard::kExhibitionCount; ++i) {
            const int32_t item = CVillageCard::GetExhibitionItemId(i);
            if (item >= 0 && exhibits.Contains(item))
                exhibition |= 1 << i;
        }
    }
    // Written even when no item was looked up, so bits from an earlier fill do not remain.
    card.PutS16(CVillageCard::kExhibitionOffset, exhibition);
}
