#pragma once

#include "resource/ParamRowView.h"

#include <cstdint>

// The cats' levels and work stats, from parameter rows and constant tables
// (and, for imported cats, the imported cat's own inputs). Pure functions.
//
// Rows: GameRule (key 80) rows 20..28 hold the job-level thresholds (s32 at
// 0), rows 100/101, 110/111, 120/121 the bonus cap and slope of stats 0, 1, 2
// (f32 at 4). JobParam (key 82) holds the stat bases by level (u8 32 + L,
// u8 42 + L, u16 52 + 2L), the master bonus (u16 104, u8 106, u8 107) and
// the partner values (s16 8, 10, 122, 124). QuestPlayerParam (key 5) holds
// the stat scales (f32 16, 20, 24).

constexpr int32_t kGameRuleKey = 80;
constexpr int32_t kQuestPlayerParamKey = 5;
constexpr int32_t kJobLevelMax = 10;
constexpr int32_t kJobPointsMax = 9999;

// Threshold i of the experience table; 999 beyond index 8.
int32_t GetExpLevelThreshold(int32_t i);
// The first i in 0..8 with experience < threshold i, else 9.
int32_t GetExpLevel(int32_t experience);
// GameRule row 20 + i's threshold for i 0..8 (-1 for a missing row), 9999
// beyond 8.
int32_t GetJobLevelThreshold(int32_t i);
// The first i in 0..9 with points below threshold i, else 10; compared as
// unsigned numbers, so a missing row (-1) never stops the search.
int32_t GetJobLevelOfPoints(int32_t points);
// Percent of the way from the points' job level to the next, 100 at the top.
// Kept within 0..100: a missing threshold row would make the span negative.
int32_t ExpPercentToNextLevel(int32_t points);
// trunc(min(cap, slope x (points - threshold 0))) from GameRule rows capRow
// and slopeRow; 0 at or below threshold 0 or when a row is missing.
int32_t ComputeJobBonus(int32_t points, int32_t capRow, int32_t slopeRow);

// Stats 0, 1 and 2 of a cat at workplace (-1..14), from its JobParam and
// QuestPlayerParam rows, experience level 0..9, job points, master flag and
// imported-cat index (0..19; -1 for an ordinary cat). 0 when a row is empty.
int32_t ComputeAttackStat(int32_t workplace, const CParamRowView& jobRow, const CParamRowView& questRow, int32_t level,
                          int32_t points, bool isMaster, int32_t importedIndex);
int32_t ComputeCombatStatA(int32_t workplace, const CParamRowView& jobRow, const CParamRowView& questRow, int32_t level,
                           int32_t points, bool isMaster, int32_t importedIndex);
int32_t ComputeCombatStatB(int32_t workplace, const CParamRowView& jobRow, const CParamRowView& questRow, int32_t level,
                           int32_t points, bool isMaster, int32_t importedIndex);

// The partner stat: an ordinary cat reads the JobParam row (master: s16 124
// or 10, else s16 122 or 8; the first of each pair for the alternative). An
// imported cat gives -1 for an empty slot, else s16 10 (master) or 8, or its
// own partner input for the alternative.
int32_t GetPartnerStatValue(bool alternative, const CParamRowView& jobRow, bool isMaster, int32_t importedIndex);
// The imported cat's two further values; 0 for a negative index or a slot
// without a valid cat.
int32_t GetImportedValueA(int32_t importedIndex);
int32_t GetImportedValueB(int32_t importedIndex);
// Character row id of imported slot 0..4 of player 0..3; -1 outside.
int32_t ImportedCatRowId(int32_t slot, int32_t player);
// 4 above 7, 3 above 5, 2 above 3, 1 above 1, else 0.
int32_t LevelTier(int32_t level);

// Clamps of the behaviour code. The products are truncated toward zero and
// kept at 0 or more; a product beyond the int range gives the int maximum and
// a non-finite one 0.
int32_t ScaleAtLeastZero(float a, float b, float x);
int32_t ScaleAtLeastZero(float a, float x);
int32_t AtLeastZero(int32_t a);
// max(a - b, 0), the difference taken without overflow.
int32_t DifferenceAtLeastZero(int32_t a, int32_t b);
// a + b when b is 0..49, else a (the sum kept within the int range).
int32_t AddIfBelow50(int32_t a, int32_t b);
