#pragma once

#include <cstdint>

class CCatRecord;
class CCatRoster;
class CCharacterRow;

// One cat of a member list: the sort writes its key.
struct MemberEntry
{
    int32_t catId = -1;
    const char* name = nullptr;
    int32_t number = -1;
    int32_t levelRank = -1;
    uint64_t sortKey = 0;
};

constexpr int32_t kMemberSortKindCount = 17;
constexpr int32_t kMemberFirstJobSortKind = 7;
constexpr int32_t kMemberJobSortKindCount = 10;

// The icon order of the list rows: job of "job_icon%02d" k is entry k - 1.
constexpr int32_t kJobIconJob[11] = {5, 3, 4, 0, 1, 2, 14, 10, 6, 13, 12};
// MenuTitle text of a job's title; 0 for jobs without one.
int32_t JobTitleMessage(int32_t job);
// The order the job sort menus list jobs in; 127 for other jobs and none.
int32_t JobSortOrder(int32_t job);
// The job a job sort kind (7..16) ranks by; -1 for other kinds.
int32_t JobOfSortKind(int32_t kind);
// The job sort menu's entry texts, in entry order.
constexpr int32_t kJobSortEntryMessage[kMemberJobSortKindCount] = {1135, 1136, 1137, 1131, 1134,
                                                                   1133, 1139, 1132, 1130, 1138};
// The MenuTitle label of a sort kind; 0 outside 0..16.
int32_t MemberSortLabel(int32_t kind);
// 0..3 by experience level; the player's own character has none (-1).
int32_t MemberLevelRank(int32_t level);

// The two quest stats of a cat: 0 when it has no job, no Character row or
// no QuestPlayerParam row.
struct MemberStats
{
    int32_t combat = 0;
    int32_t attack = 0;
    bool hasQuestRow = false;
};
MemberStats ComputeMemberStats(const CCatRecord& cat);

// How the pages that list the player differ: the player (Character kind 1
// or cat 0) gets no stats, the last pattern value and the lowest job key.
enum class MemberSortRules { Expedition, WithPlayer };

// Writes every listed roster cat's key for kind and orders the list by it,
// stably, ties by the smaller number. Entries whose cat is not in the roster
// keep their key.
void MemberListSort(MemberEntry* entries, int32_t count, int32_t kind, const CCatRoster& roster, MemberSortRules rules);
// The key of one cat (exposed for its table of cases).
uint64_t MemberSortKey(const CCatRecord& cat, int32_t number, int32_t kind, MemberSortRules rules);
