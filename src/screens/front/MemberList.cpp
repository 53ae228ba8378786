/*
 * Computes what a member list shows and sorts by: labels, level ranks, quest stats and sort keys.
 * MemberListSort asks MemberSortKey for one number per entry and then orders the entries by that
 * number alone, so the rules for ties and for the player live in the key. Kinds 0 to 6 pack a
 * value and the member number into the key, while kinds 7 to 16 rank by the score in one job.
 * Table lookups answer an index outside their range with a fallback value.
 */
#include "screens/front/MemberList.h"

#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "resource/CharacterRow.h"
#include "resource/JobRow.h"
#include "resource/ParamManager.h"
#include "village/rules/StatFormulas.h"

#include <algorithm>

namespace {

constexpr int32_t kQuestPlayerTable = 5;
constexpr int32_t kPlayerKind = 1;
constexpr int32_t kPlayerPattern = 99999;
constexpr int32_t kJobOfKind[kMemberJobSortKindCount] = {1, 2, 4, 3, 0, 6, 14, 13, 5, 10};
constexpr int32_t kJobLabel[kMemberJobSortKindCount] = {1172, 1173, 1174, 1168, 1171, 1170, 1176, 1169, 1167, 1175};

// A negative id gets an empty row, as the cast to unsigned would turn it into a huge id.
CCharacterRow RowOf(int32_t id) { return id >= 0 ? CCharacterRow(static_cast<uint32_t>(id)) : CCharacterRow(); }

bool IsDescending(int32_t kind) { return kind == 2 || kind == 5 || kind == 6 || kind >= kMemberFirstJobSortKind; }

bool IsPlayer(const CCatRecord& cat)
{
    return cat.GetId() == 0 || CCatRecord::EffectiveKind(RowOf(cat.GetId())) == kPlayerKind;
}

}  // namespace

int32_t JobTitleMessage(int32_t job)
{
    constexpr int32_t kTitles[CCatRecord::kJobCount] = {1134, 1135, 1136, 1131, 1137, 1130, 1133, 0,
                                                        0,    0,    1138, 0,    0,    1132, 1139};
    return job >= 0 && job < CCatRecord::kJobCount ? kTitles[job] : 0;
}

int32_t JobSortOrder(int32_t job)
{
    // The kind 4 sort is ascending, so 127 puts cats without a listed job last.
    constexpr int32_t kOrder[CCatRecord::kJobCount] = {4, 0, 1, 3, 2, 8, 5, 127, 127, 127, 9, 127, 10, 7, 6};
    return job >= 0 && job < CCatRecord::kJobCount ? kOrder[job] : 127;
}

int32_t JobOfSortKind(int32_t kind)
{
    const int32_t k = kind - kMemberFirstJobSortKind;
    return k >= 0 && k < kMemberJobSortKindCount ? kJobOfKind[k] : -1;
}

int32_t MemberSortLabel(int32_t kind)
{
    if (kind >= 0 && kind < kMemberFirstJobSortKind)
        return 1160 + kind;
    const int32_t k = kind - kMemberFirstJobSortKind;
    return k >= 0 && k < kMemberJobSortKindCount ? kJobLabel[k] : 0;
}

int32_t MemberLevelRank(int32_t level)
{
    constexpr int32_t kRanks[10] = {0, 0, 0, 1, 1, 1, 2, 2, 2, 3};
    // Levels outside 0..9 take the nearest end: level 5 gives rank 1, level 12 gives rank 3.
    return kRanks[std::clamp(level, 0, 9)];
}

MemberStats ComputeMemberStats(const CCatRecord& cat)
{
    MemberStats stats;
    const CCharacterRow row = RowOf(cat.GetId());
    CParamManager* params = GetParamManager();
    if (!row.IsValid() || params == nullptr)
        return stats;
    const int32_t questId = row.GetRow().S16(34);
    const CParamRowView questRow =
        questId >= 0 ? params->GetRowView(kQuestPlayerTable, uint32_t(questId)) : CParamRowView();
    // Set before the job check, so a cat with a quest row but no job reports true along with zero
    // stats.
    stats.hasQuestRow = questRow.IsValid();
    const int32_t job = cat.GetWorkplace();
    if (!stats.hasQuestRow || job < 0 || job >= CCatRecord::kJobCount)
        return stats;
    const CParamRowView jobRow = params->GetRowView(CJobRow::kTableKey, uint32_t(job));
    // A link of 0 becomes -1 here.
    const int32_t imported = row.GetImportedLink() - 1;
    stats.combat =
        ComputeCombatStatB(job, jobRow, questRow, cat.GetLevel(), cat.GetJobPoints(job), cat.IsMaster(), imported);
    stats.attack =
        ComputeAttackStat(job, jobRow, questRow, cat.GetLevel(), cat.GetJobPoints(job), cat.IsMaster(), imported);
    return stats;
}

uint64_t MemberSortKey(const CCatRecord& cat, int32_t number, int32_t kind, MemberSortRules rules)
{
    const bool player = rules == MemberSortRules::WithPlayer && IsPlayer(cat);
    const int32_t job = JobOfSortKind(kind);
    if (job >= 0) {
        // Negative points mean the job is not open to the cat. With the player listed, such cats
        // get 1, just above the player's 0.
        if (cat.GetJobPoints(job) < 0)
            return player ? 0 : (rules == MemberSortRules::WithPlayer ? 1 : 0);
        if (player)
            return 0;
        int64_t scores[CCatRecord::kJobCount] = {};
        cat.ComputeJobScores(scores);
        // The offset of 2 keeps a score of 0 above the reserved keys 0 and 1.
        return uint64_t(scores[job]) + 2;
    }
    int64_t g = 0;
    switch (kind) {
    case 0:
        g = number;
        break;
    case 1:
        g = RowOf(cat.GetId()).GetRow().S16(6);
        break;
    case 2:
        g = cat.GetExperience();
        break;
    case 3:
        // This kind sorts ascending, so the large value puts the player at the end.
        g = player ? kPlayerPattern : cat.GetFatigue();
        break;
    case 4:
        g = JobSortOrder(cat.GetWorkplace());
        break;
    case 5:
        g = player ? 0 : int64_t(ComputeMemberStats(cat).combat) * 10;
        break;
    case 6:
        g = player ? 0 : int64_t(ComputeMemberStats(cat).attack) * 10;
        break;
    default:
        return 0;
    }
    // Kept within 0..149 so that the number cannot spill into the value part. Number -1 gives 0,
    // and numbers from 148 up share 149.
    const int64_t n = std::clamp<int64_t>(int64_t(number) + 1, 0, 149);
    // Value in steps of 150, number as tie-break, reversed for descending kinds so the smaller
    // number still comes first. Experience 1200 gives 1201 * 150 + 142 = 180292 for number 7 and
    // 180290 for number 9.
    const int64_t wide = std::max<int64_t>(g + 1, 0) * 150 + (IsDescending(kind) ? 150 - n : n);
    // A 32-bit key, sign-extended: the stored values keep far below its range.
    return uint64_t(int64_t(static_cast<int32_t>(wide)));
}

void MemberListSort(MemberEntry* entries, int32_t count, int32_t kind, const CCatRoster& roster, MemberSortRules rules)
{
    if (entries == nullptr || count <= 0)
        return;
    bool any = false;
    for (int32_t i = 0; i < count; ++i) {
        if (const CCatRecord* cat = roster.FindByIdConst(entries[i].catId)) {
            entries[i].sortKey = MemberSortKey(*cat, entries[i].number, kind, rules);
            any = true;
        }
    }
    // If no entry was found in the roster, the old keys are ordered descending whatever the kind.
    const bool descending = !any || IsDescending(kind);
    MemberEntry* end = entries + count;
    // Job keys hold no number, so the list is put in number order first and the stable sort below
    // keeps that order among equal scores.
    if (JobOfSortKind(kind) >= 0)
        std::sort(entries, end, [](const MemberEntry& a, const MemberEntry& b) { return a.number < b.number; });
    if (descending)
        std::stable_sort(entries, end,
                         [](const MemberEntry& a, const MemberEntry& b) { return a.sortKey > b.sortKey; });
    else
        std::stable_sort(entries, end,
                         [](const MemberEntry& a, const MemberEntry& b) { return a.sortKey < b.sortKey; });
}
