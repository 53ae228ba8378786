/*
 * Turns experience, job points, parameter rows and imported-cat inputs into levels and work stats.
 * The three stat functions differ only in the stat number they hand to ComputeStat, which takes a
 * base from the job row or the imported cat, adds the job-points bonus and the master bonus, and
 * truncates the sum last. Experience levels come from a constant table, job levels from threshold
 * rows looked up at every call. Nothing is cached here, so results follow whatever rows and cats
 * the services return at that moment.
 */
#include "village/rules/StatFormulas.h"

#include "resource/ParamRowHelpers.h"
#include "resource/ParamRowServices.h"
#include "save/ImportedCat.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kExpThresholds[9] = {50, 115, 200, 295, 400, 515, 645, 805, 999};
constexpr int32_t kJobLevelRow = 20;
constexpr int32_t kImportedCount = 20;
constexpr int32_t kNoSlot = -1;

// Workplace 0..14 -> stat slot; 7, 8, 9 and 11 have none.
constexpr int32_t kStatSlots[15] = {0, 1, 2, 3, 4, 5, 6, kNoSlot, kNoSlot, kNoSlot, 7, kNoSlot, 8, 9, 10};

// Both arrays are indexed by stat 0..2. The cap limits the scaled base before the bonuses are
// added, so a finished stat can exceed it.
struct SlotRule
{
    float multiplier[3];
    float cap[3];
};

constexpr SlotRule kSlotRules[11] = {
    {{0.6f, 1.0f, 0.9f}, {60, 40, 900}},          {{0.6f, 0.625f, 0.75f}, {60, 25, 750}},
    {{0.6f, 0.625f, 0.75f}, {60, 25, 750}},       {{0.75f, 0.625f, 0.9f}, {75, 25, 900}},
    {{0.8f, 0.75f, 0.75f}, {60, 30, 750}},        {{1.0f, 1.0f, 1.0f}, {120, 50, 1000}},
    {{0.6f, 0.75f, 1.0f}, {60, 30, 1000}},        {{0.1625f, 0.625f, 0.95f}, {13, 25, 950}},
    {{0.625f, 0.75f, 0.6451613f}, {50, 30, 600}}, {{0.55f, 0.575f, 0.6f}, {55, 23, 600}},
    {{0.75f, 1.0f, 0.9f}, {75, 40, 900}},
};

// Imported-cat base by level 0..9 of stats 0, 1, 2.
constexpr int32_t kImportedBase[10][3] = {{5, 8, 60},    {8, 12, 155},  {10, 12, 250}, {12, 13, 310}, {14, 13, 370},
                                          {17, 14, 410}, {21, 14, 460}, {26, 15, 520}, {33, 18, 620}, {42, 21, 707}};

// min and max are percentages. The factor climbs from min at level 0 to max at levelCap and stays
// there for higher levels.
struct Growth
{
    float min;
    float max;
    int32_t levelCap;
    float exponent;
};

constexpr Growth kGrowth[3] = {{10, 50, 7, 1.2f}, {10, 65, 7, 1.7f}, {30, 90, 7, 1.7f}};

// stat1Limit splits one input between two stats: above it, stat 1 uses the fixed stat1AboveLimit
// and the excess, divided by stat2, goes to stat 2.
struct Divisors
{
    float stat0;
    float stat1;
    int32_t stat1Limit;
    int32_t stat1AboveLimit;
    int32_t stat2Offset;
    float stat2;
};

constexpr Divisors kKindA = {3.0f, 4.0f, 180, 45, 100, 1.0f};
constexpr Divisors kKindB = {3.9342856f, 4.977778f, 170, 45, 100, 1.2444445f};

// JobParam rows' stat base and master bonus offsets, QuestPlayerParam's scale.
constexpr uint32_t kScaleOffset[3] = {16, 20, 24};
constexpr int32_t kBonusRows[3][2] = {{100, 101}, {110, 111}, {120, 121}};

// A bad index, a null pointer and an invalid cat all come back as null, so callers need one test
// only.
const CImportedCat* ImportedCatAt(int32_t index)
{
    if (index < 0 || index >= kImportedCount)
        return nullptr;
    const CImportedCat* cat = GetParamRowServices().GetImportedCat(index);
    return cat != nullptr && cat->IsValid() ? cat : nullptr;
}

// Keeps the level inside the ten-entry tables and row blocks. Without it, level 10 of stat 0 would
// read offset 42, which is level 0 of stat 1.
int32_t BoundedLevel(int32_t level) { return std::clamp(level, 0, 9); }

float JobBase(const CParamRowView& jobRow, int32_t stat, int32_t level)
{
    const auto l = static_cast<uint32_t>(BoundedLevel(level));
    switch (stat) {
    case 0:
        return jobRow.U8(32 + l);
    case 1:
        return jobRow.U8(42 + l);
    default:
        // Entries are two bytes wide, so level 3 reads offset 58.
        return jobRow.U16(52 + 2 * l);
    }
}

int32_t MasterBonus(const CParamRowView& jobRow, int32_t stat)
{
    switch (stat) {
    case 0:
        return jobRow.U8(106);
    case 1:
        return jobRow.U8(107);
    default:
        return jobRow.U16(104);
    }
}

float GrowthFactor(int32_t stat, int32_t level)
{
    const Growth& g = kGrowth[stat];
    // The level must not be negative, as a negative base with these fractional exponents makes pow
    // return NaN; ImportedStat passes a bounded one. For stat 0, level 0 gives 0.1 and level 7 or
    // more gives (40 + 10) / 100 = 0.5.
    const float step = static_cast<float>(std::min(level, g.levelCap)) / static_cast<float>(g.levelCap);
    const float curve = std::pow(step, g.exponent);
    const float span = g.max - g.min;
    const float grown = span * curve;
    return (grown + g.min) / 100.0f;
}

// The imported cat's formula value of stat before the slot rules.
float ImportedStat(const CImportedCat& cat, bool kindA, bool kindB, int32_t stat, int32_t level)
{
    if (!kindA && !kindB)
        return 0.0f;
    const Divisors& d = kindA ? kKindA : kKindB;
    const int32_t l = BoundedLevel(level);
    const int32_t x = cat.GetFormulaInput(CImportedCat::kInputX);
    const int32_t y = cat.GetFormulaInput(CImportedCat::kInputY);
    const int32_t h = cat.GetFormulaInput(CImportedCat::kInputH);
    const float g = GrowthFactor(stat, l);
    int32_t grown = 0;
    if (stat == 0) {
        // The quotient is truncated before the growth factor and the product again after it. Kind
        // A with x = 100 at level 7: 33, then 16, and with the base of 26 the result is 42.
        const auto u = static_cast<int32_t>(static_cast<float>(x) / d.stat0);
        grown = static_cast<int32_t>(static_cast<float>(u) * g);
    } else if (stat == 1) {
        const int32_t u = y > d.stat1Limit ? d.stat1AboveLimit : static_cast<int32_t>(static_cast<float>(y) / d.stat1);
        grown = static_cast<int32_t>(static_cast<float>(u) * g);
    } else {
        // Kind A with h = 300 and y = 200 gives 200 + 20 = 220 before growth. An h below 100 can
        // make z negative, which may pull the result under the level's base.
        int32_t z = h - d.stat2Offset;
        if (y > d.stat1Limit)
            z += static_cast<int32_t>(static_cast<float>(y - d.stat1Limit) / d.stat2);
        grown = static_cast<int32_t>(static_cast<float>(z) * g);
    }
    return static_cast<float>(kImportedBase[l][stat] + grown);
}

int32_t ComputeStat(int32_t stat, int32_t workplace, const CParamRowView& jobRow, const CParamRowView& questRow,
                    int32_t level, int32_t points, bool isMaster, int32_t importedIndex)
{
    // An imported cat needs both rows too, although the quest row's scale is not applied to it.
    if (!jobRow.IsValid() || !questRow.IsValid())
        return 0;
    float r = 0.0f;
    if (importedIndex < 0) {
        r = JobBase(jobRow, stat, level) * questRow.F32(kScaleOffset[stat]);
    } else {
        // Without a valid cat r stays 0, and the bonuses further down are still added.
        if (const CImportedCat* cat = ImportedCatAt(importedIndex)) {
            // Positions 0 and 1 of each player's five are of kind A, 2..4 of kind B.
            const int32_t position = importedIndex % 5;
            // Index 7 is position 2 and therefore of kind B.
            r = ImportedStat(*cat, position < 2, position >= 2, stat, level);
        }
        const int32_t slot = workplace >= 0 && workplace < 15 ? kStatSlots[workplace] : kNoSlot;
        // Only imported cats pass through the slot rules, scaled first and capped second: at
        // workplace 0, a stat 0 of 42 becomes 25.2, below the cap of 60. A workplace without a
        // slot leaves the value as it is.
        if (slot != kNoSlot) {
            r = r * kSlotRules[slot].multiplier[stat];
            r = std::min(r, kSlotRules[slot].cap[stat]);
        }
    }
    r += static_cast<float>(ComputeJobBonus(points, kBonusRows[stat][0], kBonusRows[stat][1]));
    if (isMaster)
        r += static_cast<float>(MasterBonus(jobRow, stat));
    // The fraction is kept until here, so the bonuses are added to the unrounded base.
    return static_cast<int32_t>(r);
}

float GameRuleFloat(int32_t row, bool& found)
{
    const CParamRowView view = LookUpParamRow(kGameRuleKey, static_cast<uint32_t>(row));
    // The flag is only ever cleared, so one variable started at true can cover several lookups.
    // Callers must test it before using the values.
    found = found && view.IsValid();
    return view.F32(4);
}

}  // namespace

// A negative index gives 999 as well.
int32_t GetExpLevelThreshold(int32_t i) { return i >= 0 && i <= 8 ? kExpThresholds[i] : 999; }

int32_t GetExpLevel(int32_t experience)
{
    // Reaching a threshold already counts as the next level: 49 gives 0, 50 gives 1, 805 gives 8
    // and 999 gives 9.
    for (int32_t i = 0; i < 9; ++i)
        if (experience < kExpThresholds[i])
            return i;
    return 9;
}

int32_t GetJobLevelThreshold(int32_t i)
{
    // Index 9 has no row and gets the points maximum, so level 10 begins at 9999 points.
    if (i > 8)
        return kJobPointsMax;
    if (i < 0)
        return -1;
    const CParamRowView row = LookUpParamRow(kGameRuleKey, static_cast<uint32_t>(kJobLevelRow + i));
    return row.IsValid() ? row.S32(0) : -1;
}

int32_t GetJobLevelOfPoints(int32_t points)
{
    // As an unsigned number, the -1 of a missing row is the largest value, so points from 0 up
    // compare below it and the search ends at that index. Negative points become huge and pass
    // ordinary thresholds.
    for (int32_t i = 0; i < kJobLevelMax; ++i)
        if (static_cast<uint32_t>(points) < static_cast<uint32_t>(GetJobLevelThreshold(i)))
            return i;
    return kJobLevelMax;
}

int32_t ExpPercentToNextLevel(int32_t points)
{
    const int32_t i = GetJobLevelOfPoints(points);
    // The top level has no next threshold to measure against.
    if (i >= kJobLevelMax)
        return 100;
    const float high = static_cast<float>(GetJobLevelThreshold(i));
    const float low = i == 0 ? 0.0f : static_cast<float>(GetJobLevelThreshold(i - 1));
    const float part = static_cast<float>(points) - low;
    const float span = high - low;
    // With thresholds of 100 and 300, 150 points give 50 / 200, or 25 percent.
    const float percent = part / span * 100.0f;
    // A zero span would yield infinity or NaN. NaN would pass through the clamp, and converting it
    // to an integer is undefined.
    if (!std::isfinite(percent))
        return 0;
    return static_cast<int32_t>(std::clamp(percent, 0.0f, 100.0f));
}

int32_t ComputeJobBonus(int32_t points, int32_t capRow, int32_t slopeRow)
{
    const int32_t base = GetJobLevelThreshold(0);
    // Only points beyond the first job threshold earn a bonus. With a threshold of 100, a slope of
    // 0.5 and a cap of 90, 250 points give 75, while 500 points would give 200 and are held at 90.
    if (points <= base)
        return 0;
    bool found = true;
    const float cap = GameRuleFloat(capRow, found);
    const float slope = GameRuleFloat(slopeRow, found);
    if (!found)
        return 0;
    const float grown = slope * static_cast<float>(points - base);
    return static_cast<int32_t>(std::min(cap, grown));
}

int32_t ComputeAttackStat(int32_t workplace, const CParamRowView& jobRow, const CParamRowView& questRow, int32_t level,
                          int32_t points, bool isMaster, int32_t importedIndex)
{
    return ComputeStat(0, workplace, jobRow, questRow, level, points, isMaster, importedIndex);
}

int32_t ComputeCombatStatA(int32_t workplace, const CParamRowView& jobRow, const CParamRowView& questRow, int32_t level,
                           int32_t points, bool isMaster, int32_t importedIndex)
{
    return ComputeStat(1, workplace, jobRow, questRow, level, points, isMaster, importedIndex);
}

int32_t ComputeCombatStatB(int32_t workplace, const CParamRowView& jobRow, const CParamRowView& questRow, int32_t level,
                           int32_t points, bool isMaster, int32_t importedIndex)
{
    return ComputeStat(2, workplace, jobRow, questRow, level, points, isMaster, importedIndex);
}

int32_t GetPartnerStatValue(bool alternative, const CParamRowView& jobRow, bool isMaster, int32_t importedIndex)
{
    if (importedIndex < 0) {
        if (isMaster)
            return alternative ? jobRow.S16(124) : jobRow.S16(10);
        return alternative ? jobRow.S16(122) : jobRow.S16(8);
    }
    const CImportedCat* cat = ImportedCatAt(importedIndex);
    // Tested before either kind of value is chosen, so an empty slot gives -1 even where the
    // answer would come from the job row.
    if (cat == nullptr)
        return -1;
    if (!alternative)
        return isMaster ? jobRow.S16(10) : jobRow.S16(8);
    // The master flag plays no part here. The cast brings the input to the same signed 16-bit
    // range as the row fields.
    return static_cast<int16_t>(cat->GetFormulaInput(CImportedCat::kInputPartner));
}

int32_t GetImportedValueA(int32_t importedIndex)
{
    const CImportedCat* cat = ImportedCatAt(importedIndex);
    return cat != nullptr ? cat->GetFormulaInput(CImportedCat::kInputA) : 0;
}

int32_t GetImportedValueB(int32_t importedIndex)
{
    const CImportedCat* cat = ImportedCatAt(importedIndex);
    return cat != nullptr ? cat->GetFormulaInput(CImportedCat::kInputB) : 0;
}

int32_t ImportedCatRowId(int32_t slot, int32_t player)
{
    if (slot < 0 || slot > 4 || player < 0 || player > 3)
        return -1;
    // Player 0's rows lie five apart, 50 to 70, while the other players' rows are consecutive from
    // 6100: slot 3 of player 2 is 6100 + 5 + 3 = 6108.
    if (player == 0)
        return 50 + 5 * slot;
    return 6100 + 5 * (player - 1) + slot;
}

int32_t LevelTier(int32_t level)
{
    // Tested from the top down, so the first hit decides: 6 and 7 give 3, 2 and 3 give 1.
    if (level > 7)
        return 4;
    if (level > 5)
        return 3;
    if (level > 3)
        return 2;
    return level > 1 ? 1 : 0;
}

namespace {

int32_t TruncAtLeastZero(float value)
{
    // Positive infinity is caught here and gives 0, not the maximum. Both range tests must come
    // before the cast, because converting a float that does not fit an int is undefined.
    if (!std::isfinite(value) || value <= 0.0f)
        return 0;
    // 2^31 as a float: the first value that no int holds.
    if (value >= 2147483648.0f)
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

int32_t SaturateToInt(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

int32_t ScaleAtLeastZero(float a, float b, float x) { return TruncAtLeastZero(a * b * x); }

int32_t ScaleAtLeastZero(float a, float x) { return TruncAtLeastZero(a * x); }

int32_t AtLeastZero(int32_t a) { return std::max(a, 0); }

int32_t DifferenceAtLeastZero(int32_t a, int32_t b)
{
    // Widening comes before the subtraction: INT32_MAX minus -1 does not fit 32 bits and is then
    // held at INT32_MAX.
    return SaturateToInt(std::max<int64_t>(int64_t{a} - int64_t{b}, 0));
}

// A b outside the range is ignored, not clamped: with a = 10, b = 49 gives 59 and b = 50 gives 10.
int32_t AddIfBelow50(int32_t a, int32_t b) { return b >= 0 && b <= 49 ? SaturateToInt(int64_t{a} + b) : a; }
