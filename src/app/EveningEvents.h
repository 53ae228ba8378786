#pragma once

#include "foundation/memory/FixedVector.h"

#include <cstdint>

// The evening between two days and the loading of the village's event files
// at each day start: what the game master calls around its evening steps.

// The event groups of the roster cats' current job-list entries, sorted
// ascending without repeats (at most 32; an insertion into a full list is
// dropped). Rebuilt at every day start outside network play.
extern CInlineFixedVector<int32_t, 32> ExtraVillageEvents;
bool IsExtraVillageEvent(int32_t group);
// False when the group is already there or the list is full.
bool InsertExtraVillageEvent(int32_t group);
// Empties the list, then inserts entry / 100000 of every used roster record
// with a cat id whose current job-list entry is >= 0. A cat's job list is
// its ring of five event talks: the entry is the talk id at its cursor (or
// the next one held), negative while the cat follows its cast row.
void RebuildExtraVillageEvents();
// Lets the village event player skip the extra groups' sets when asked.
// Also the cat shop's start of an offer's event. Installed at start-up.
void InstallExtraVillageEventTest();

// A party is scheduled and its EveningPartyParam row exists; else a spa
// feast is requested, its FeastSpaParam row exists and is not the final
// feast (held in a scene of its own). A missing feast row answers false.
bool IsEveningEventPending();
// Loads each group of ExtraVillageEvents into list 0 of the village event
// player; nothing without the player or in multiplayer play.
void LoadExtraVillageEvents();
// The day start's village event files: the resident groups (and, outside
// network play, the day's quest and notice groups), sorted and loaded into
// list 0; outside network play, on a new day group 4000 runs once and goes;
// the village quests kept open or done today are reopened and their events
// run once (closed ones stay closed); the day's counter groups run (a second
// pass while their quest kind is below its limit) and go; the extra list is
// rebuilt and its groups loaded.
void LoadVillageEvents(bool newDay, bool networkPlay);

// The story's fixed dinner: dinner 5 pending, the story marked complete.
void ApplyForcedDinner();
// The story completion the last party or feast and the fixed dinner apply
// (the game data's party milestone and its flags).
void ApplyStoryCompletion();

// Row fields the evening steps read.
struct DinnerRowFields
{
    int32_t mapNumber = -1;
    int32_t castFile = -1;
    int32_t eventNumber = -1;
};
// False when the entry has no Dinner.param row.
bool ReadDinnerRow(int32_t dinnerIndex, DinnerRowFields* fields);
// The cast table of a dinner or a celebration: "game:/Param/Cast/dinner%03d.param".
void FormatDinnerCastPath(int32_t castFile, char* path, uint32_t capacity);
void FormatCelebrationCastPath(int32_t castFile, char* path, uint32_t capacity);
