/*
 * Applies one casting condition, a kind byte with a parameter p, to the list of cats that may
 * still play a role. Some kinds filter the list and usually answer kGoOn even when it ends up
 * empty; others are gates that look at the village and answer kNoCat when they fail; kinds 29 to
 * 32 can cast the player instead. ApplyCastCondition tries the ranges of kinds first, then the two
 * gate tables, then a switch. The group kinds share marks in the context's grid, so their result
 * depends on the calls before them.
 */
#include "village/CastConditions.h"

#include "gamedata/GameData.h"
#include "gamedata/records/PartyRecord.h"
#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "multiplayer/NetSession.h"
#include "resource/CharacterRow.h"
#include "gamedata/cats/CastRoleTable.h"
#include "village/Lottery.h"

namespace {

using Result = CastConditionResult;

// The workplaces of the free-cat kinds 39..48 (and, 17 kinds on, of the
// chief kinds 56..65 but 61).
constexpr int32_t kFreeCatWorkplaces[10] = {1, 2, 4, 3, 0, 6, 14, 13, 5, 10};
constexpr int32_t kFirstFreeCatKind = 39;
constexpr int32_t kFirstChiefKind = 56;
// Lies inside the chief range 56 to 65, so it has to be tested before that range.
constexpr int32_t kBusyFreeCatKind = 61;
constexpr int32_t kBusyFreeCatWorkplace = 6;
// Kinds 98 to 123 stand for groups 1 to 26.
constexpr int32_t kFirstGroupKind = 98;
constexpr int32_t kLastGroupKind = 123;
constexpr int32_t kRankedWorkplaceA = 13;
constexpr int32_t kRankedWorkplaceB = 10;
constexpr uint32_t kRankedListSize = 10;

// A facility that is not there counts as level 0, so it fails a gate of at least 1 and passes one
// of at most 0.
int32_t FacilityCommittedLevel(const CVillageData& village, int32_t type)
{
    const CFacilityRecord* facility = village.GetFacility(type);
    return facility != nullptr ? facility->GetCommittedLevel() : 0;
}

// A facility that is not there counts as closed, so the closed gates let it pass.
bool FacilityOpenToday(const CVillageData& village, int32_t type)
{
    const CFacilityRecord* facility = village.GetFacility(type);
    return facility != nullptr && facility->IsOpenToday();
}

int32_t KitchenSecondGrade(const CVillageData& village) { return village.GetKitchenRecord().GetSecondGrade(); }
bool IsTradeKind5Unlocked(const CVillageData& village) { return village.GetTradeRecord().IsKind5Unlocked(); }

// Without game data no cat is marked, which empties the list for kind 96.
bool IsCatMarked(int32_t id)
{
    const CGameData* data = GetGameData();
    return data != nullptr && data->GetSpecialCatMarks().IsCatMarked(id);
}

// The cat of a party table place; -1 without game data, outside the table
// or for an empty place.
int32_t PartyPlaceCat(int32_t place)
{
    CGameData* data = GetGameData();
    const PartyEntry* entry = data != nullptr ? data->GetPartyRecord().GetStock().PartyEntryAt(place) : nullptr;
    return entry != nullptr ? entry->catId : -1;
}

// A village quest without an entry counts as not done.
bool IsVillageQuestDone(const CVillageData& village, int32_t questId)
{
    // The entry may be null; kind 52, which asks for a quest not done, therefore passes for a
    // quest the village does not have.
    const auto entry = village.GetProgress().GetQuestProgress().FindVillageQuest(questId);
    return entry != nullptr && entry->IsDone();
}

// The village value that gate pair (first, first + 1) compares, first asking
// for at least P and the second at most P; false for other kinds.
bool GateValue(const CVillageData& village, int32_t kind, int32_t* value, bool* atLeast)
{
    // One row serves two neighbouring kinds: first asks for at least P, first + 1 for at most P.
    // Kind 22 belongs to {21, 1} and so asks for facility type 1 at level P or lower. The ranges
    // of two rows must not overlap, as the first match wins.
    struct Pair
    {
        int32_t first;
        int32_t facilityType;  // -1: another village value
    };
    static constexpr Pair kPairs[] = {{8, 0},   {21, 1},  {35, 2},  {17, 4},  {66, 5},  {70, 6},
                                      {68, 7},  {72, 8},  {74, 9},  {19, -1}, {10, -1}, {12, -1},
                                      {23, -1}, {27, -1}, {37, -1}, {78, -1}, {90, -1}, {92, -1}};
    for (const Pair& pair : kPairs) {
        if (kind != pair.first && kind != pair.first + 1)
            continue;
        *atLeast = kind == pair.first;
        if (pair.facilityType >= 0) {
            *value = FacilityCommittedLevel(village, pair.facilityType);
            return true;
        }
        // Handles the rows with facility type -1. A new row of that sort needs its own case, or
        // the default would compare the shop building's level.
        switch (pair.first) {
        case 19:
            *value = village.GetFacility3().GetUpgradeCount();
            break;
        case 10:
            *value = village.GetLookRecord().GetAppliedStage();
            break;
        case 12:
            *value = village.GetVillageType();
            break;
        case 23:
            *value = village.GetGrowthRecord().GetCommittedLevel();
            break;
        case 27:
            *value = village.GetProgress().DaysSince(0);
            break;
        case 37:
            *value = village.GetRaceCourseRecord().GetAppliedStage();
            break;
        case 78:
            *value = KitchenSecondGrade(village);
            break;
        case 90:
            *value = village.GetEventLevelRecord().GetCommittedLevel();
            break;
        default:
            *value = village.GetShopBuildingRecord().GetCommittedLevel();
            break;
        }
        return true;
    }
    // Tells ApplyCastCondition that the kind is no gate of this table, so that it goes on
    // searching.
    return false;
}

// Open-today gates 80..89: (not 0, is 0) pairs of facility types 5, 7, 6, 9, 8.
bool OpenTodayGate(const CVillageData& village, int32_t kind, bool* passes)
{
    if (kind < 80 || kind > 89)
        return false;
    // One type per two kinds: kind 83 gives (83 - 80) / 2 = 1, type 7, and being odd it passes
    // when that facility is closed.
    static constexpr int32_t kTypes[5] = {5, 7, 6, 9, 8};
    const bool open = FacilityOpenToday(village, kTypes[(kind - 80) / 2]);
    *passes = (kind % 2 == 0) == open;
    return true;
}

Result Gate(bool passes) { return passes ? Result::kGoOn : Result::kNoCat; }

// Kinds 30..32: the player's own character for the session's player of that
// index; nobody outside a session.
Result PlayerEnding(int32_t kind)
{
    const int32_t index = GameDataPlayerIndex();
    // Kind 29 also stands for a player outside a session; within one it needs index 0.
    if (kind == 29)
        return !IsMultiplayerActive() || index == 0 ? Result::kPlayerCast : Result::kNoCat;
    // Kind 31 asks for player index 31 - 29 = 2.
    return IsMultiplayerActive() && index == kind - 29 ? Result::kPlayerCast : Result::kNoCat;
}

// Keeps the candidates whose row names the given group and member, provided the grid has several
// marks for that group. Marking happens once, until the grid's marks are made invalid again.
void GroupFilter(const CastConditionContext& context, int32_t kind, int32_t member, CCastCandidates& candidates)
{
    CCatGroupGrid& grid = context.grid;
    if (!grid.AreMarksValid()) {
        // The first group kind of a selection only marks the candidates'
        // groups; its role stays without a cat.
        for (uint32_t i = 0; i < candidates.Count(); ++i) {
            const CParamRowView row = CandidateRow(*candidates.At(i)).GetRow();
            // Group 0 means the cat belongs to none, which is why the kinds start at group 1.
            if (row.S32(CCatGroupGrid::kGroupOffset) != 0)
                grid.SetMark(row.S32(CCatGroupGrid::kGroupOffset), row.S32(CCatGroupGrid::kMemberOffset));
        }
        // With the list empty the filter below has nothing to keep. The marks are declared valid
        // last, so that the next group kind goes straight to filtering.
        candidates.Clear();
        grid.SetMarksValid();
    }
    const int32_t group = kind - (kFirstGroupKind - 1);
    // Read after the marking step, since it depends on the marks. A group without several marks
    // gives no cat at all.
    const bool several = grid.HasSeveralMarks(group);
    candidates.Filter([&](const CCatRecord& cat) {
        const CParamRowView row = CandidateRow(cat).GetRow();
        return several && row.IsValid() && row.S32(CCatGroupGrid::kGroupOffset) == group &&
               row.S32(CCatGroupGrid::kMemberOffset) == member;
    });
}

// An id that no candidate has, such as the answer of a search that found nobody, empties the list.
void KeepOnly(CCastCandidates& candidates, int32_t catId)
{
    candidates.Filter([catId](const CCatRecord& cat) { return cat.GetId() == catId; });
}

// Narrows the list to the cat at a party place and fails when the place is empty or its cat is not
// in the roster.
Result PartyCat(CCatRoster& roster, int32_t place, CCastCandidates& candidates)
{
    const int32_t catId = PartyPlaceCat(place);
    // Ids below 1 count as an empty place, which covers the -1 of PartyPlaceCat.
    if (catId < 1)
        return Result::kNoCat;
    KeepOnly(candidates, catId);
    if (candidates.Count() == 0) {
        // The party's cat plays even when an earlier condition removed it.
        CCatRecord* record = roster.FindById(catId);
        if (record == nullptr)
            return Result::kNoCat;
        candidates.Push(record);
    }
    return Result::kGoOn;
}

}  // namespace

// Every negative id is looked up as the same key, 0xFFFFFFFF. Filters that depend on the row test
// IsValid first.
CCharacterRow CandidateRow(const CCatRecord& record)
{
    return CCharacterRow(record.GetId() >= 0 ? static_cast<uint32_t>(record.GetId()) : 0xFFFFFFFFu);
}

// Stores the pointer without taking ownership and does not look for duplicates. A null record or a
// full list is refused and leaves the list unchanged.
bool CCastCandidates::Push(CCatRecord* record)
{
    if (record == nullptr || m_count >= kCapacity)
        return false;
    m_records[m_count++] = record;
    return true;
}

// Runs one condition and tells the caller whether to go on, give up on a cat or cast the player.
// Conditions add up: each works on what the earlier ones left in the list.
CastConditionResult ApplyCastCondition(const CastConditionContext& context, uint8_t kindByte, int32_t p,
                                       CCastCandidates& candidates)
{
    const int32_t kind = kindByte;
    CVillageData& village = context.village;
    CCatRoster& roster = village.GetRoster();
    // Kind 0 is no condition and leaves the list as it is.
    if (kind == 0)
        return Result::kGoOn;
    if (kind >= kFirstGroupKind && kind <= kLastGroupKind) {
        GroupFilter(context, kind, p, candidates);
        return Result::kGoOn;
    }
    // Kind 41 is index 2, workplace 4: at most the first free cat found there stays, if it is
    // still a candidate.
    if (kind >= kFirstFreeCatKind && kind < kFirstFreeCatKind + 10) {
        KeepOnly(candidates,
                 roster.FindFirstFreeInWorkplace(kFreeCatWorkplaces[kind - kFirstFreeCatKind], false, false));
        return Result::kGoOn;
    }
    if (kind == kBusyFreeCatKind) {
        KeepOnly(candidates, roster.FindFirstFreeInWorkplace(kBusyFreeCatWorkplace, false, true));
        return Result::kGoOn;
    }
    if (kind >= kFirstChiefKind && kind < kFirstChiefKind + 10) {
        const int32_t id = roster.FindFirstFreeInWorkplace(kFreeCatWorkplaces[kind - kFirstChiefKind], true, false);
        // The chief test is made on the candidate as well, so an id that belongs to a cat who is
        // not chief leaves nobody.
        candidates.Filter([id](const CCatRecord& cat) { return cat.GetId() == id && cat.IsChief(); });
        return Result::kGoOn;
    }
    int32_t value = 0;
    bool atLeast = false;
    // The gates leave the candidates alone; their answer is the whole result.
    if (GateValue(village, kind, &value, &atLeast))
        return Gate(atLeast ? value >= p : value <= p);
    if (bool passes = false; OpenTodayGate(village, kind, &passes))
        return Gate(passes);

    switch (kind) {
    case 1:
        KeepOnly(candidates, p);
        return Result::kGoOn;
    case 4:
        // A p of 1 keeps the residents, any other value keeps the cats that are not.
        candidates.Filter([p](const CCatRecord& cat) { return (cat.GetState() == kCatResident) == (p == 1); });
        return Result::kGoOn;
    case 5:
        candidates.Filter([p](const CCatRecord& cat) { return cat.GetCultureId() == p; });
        return Result::kGoOn;
    case 6:
        candidates.Filter([p](const CCatRecord& cat) { return cat.GetFatigue() >= p; });
        return Result::kGoOn;
    case 7:
        candidates.Filter([p](const CCatRecord& cat) { return cat.GetFatigue() <= p; });
        return Result::kGoOn;
    case 25:
        candidates.Filter([p](const CCatRecord& cat) { return cat.GetLevel() >= p; });
        return Result::kGoOn;
    case 26:
        candidates.Filter([p](const CCatRecord& cat) { return cat.GetLevel() <= p; });
        return Result::kGoOn;
    case 34:
        candidates.Filter([p](const CCatRecord& cat) { return cat.GetWorkplace() == p; });
        return Result::kGoOn;
    case 49:
        // Upgrades are numbered from 1 in the condition and from 0 in the facility, so p = 1 reads
        // entry 0.
        KeepOnly(candidates, village.GetFacility3().GetUpgrade(p - 1));
        return Result::kGoOn;
    case 55:
        candidates.Filter([p](const CCatRecord& cat) {
            const CCharacterRow row = CandidateRow(cat);
            return row.IsValid() && CCatRecord::EffectiveKind(row) == p;
        });
        return Result::kGoOn;
    case 95:
        candidates.Filter([](const CCatRecord& cat) { return cat.IsGiftReady(); });
        return Result::kGoOn;
    case 96:
        // p must match the candidate's id and be marked; an unmarked p empties the list.
        candidates.Filter([p](const CCatRecord& cat) { return cat.GetId() == p && IsCatMarked(p); });
        return Result::kGoOn;
    case 97:
        KeepOnly(candidates, village.GetProfileCatId());
        return Result::kGoOn;
    case 124:
        KeepOnly(candidates, roster.GetRankedCatId(kRankedWorkplaceA, p, true));
        return Result::kGoOn;
    case 125:
        KeepOnly(candidates, roster.GetRankedCatId(kRankedWorkplaceB, p, true));
        return Result::kGoOn;
    // A place outside the profile's four names no cat.
    case 140:
        KeepOnly(candidates, village.GetProfile().GetRepresentativeCat(p));
        return Result::kGoOn;
    case 150: {
        CCatRecord* listed[kRankedListSize] = {};
        // p counts from 0 in this list, so p = 0 is the first cat in descending order and n is the
        // first place past the end.
        const uint32_t n = roster.ListGroupDescending(kRankedWorkplaceA, listed, kRankedListSize);
        // A negative place, like one past the list, leaves the candidates.
        if (p >= 0 && static_cast<uint32_t>(p) < n && listed[p] != nullptr)
            KeepOnly(candidates, listed[p]->GetId());
        return Result::kGoOn;
    }
    case 54:
        // In a session the list is left whole. The count test also keeps the remainder below from
        // dividing by 0.
        if (!IsMultiplayerActive() && candidates.Count() > 0) {
            const uint32_t chosen = RandomNextB() % candidates.Count();
            // Fetched before the list is cleared, as the place means nothing afterwards.
            CCatRecord* record = candidates.At(chosen);
            candidates.Clear();
            candidates.Push(record);
        }
        return Result::kGoOn;
    case 94:
        return PartyCat(roster, p, candidates);
    case 3:
        // The sign is tested first, since a negative p would turn into a huge flag number.
        return Gate(p >= 0 && village.GetProgress().GetFlags().Test(static_cast<uint32_t>(p)));
    case 51:
        return Gate(IsVillageQuestDone(village, p));
    case 52:
        return Gate(!IsVillageQuestDone(village, p));
    case 53:
        // A p of 1 asks for the kind to be unlocked, any other value for it to be locked.
        return Gate(IsTradeKind5Unlocked(village) == (p == 1));
    case 160:
        return Gate(village.GetProgress().IsStoryCleared());
    case 161:
        return Gate(!village.GetProgress().IsStoryCleared());
    case 50:
        // A countdown of 0 means no upgrade is under way; this ends the role at once instead of
        // going on with an empty list.
        if (village.GetFacility3().GetCountdown() == 0)
            return Result::kNoCat;
        KeepOnly(candidates, village.GetFacility3().GetUpgradeInProgress());
        return Result::kGoOn;
    case 29:
    case 30:
    case 31:
    case 32:
        // The list is not touched: the answer is the player's character or nobody.
        return PlayerEnding(kind);
    default:
        // 2, 14..16, 33, 76, 77, 126..139, 141..149, 151..159 and above 161.
        return Result::kNoCat;
    }
}
