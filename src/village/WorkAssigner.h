#pragma once

#include <cstdint>

class CCatRoster;

// Places every cat of the roster at one of the 15 workplaces (JobParam rows
// 0..14; 7, 8, 9 and 11 disabled, 12 the default), with its workplace order,
// master and chief flags. Residents compete by job score for the capacity of
// each workplace (u8 at 76 of its row); the best remaining score anywhere is
// placed first, the higher workplace winning equal scores. With announce, the
// residents that moved to a workplace other than 12 are queued on the field
// interaction's job-change notices. Always 0.
//
// Differences from a plain reading of the rules, on purpose:
// - candidates of equal score keep roster order (a stable sort);
// - placements, not the 16-entry assigned list, are counted against the
//   capacity, so a capacity above 16 still closes once reached;
// - scores are compared clamped at 0, so a negative score (starting points
//   below -10,000) never ranks first.
int32_t CVillageWorkAssigner(CCatRoster& roster, bool announce);
// The current village's roster; nothing without one.
int32_t CVillageWorkAssigner(bool announce);

// Installs the assignment without announcements that runs after a new
// game's roster fill and after a roster read from a save.
void InstallWorkAssignmentHook();
