/*
 * Checks the level and stat formulas against parameter tables built in memory, so each expected
 * number can be worked out from the rows below. The last argument of the stat functions picks the
 * path: -1 is an ordinary cat, computed from the job and quest rows, while an entry from 0 up
 * reads an imported cat through the registered services. Job bonus and master bonus are added
 * after the base on the ordinary path. The last group covers the clamping helpers and needs no
 * tables.
 */
#include "village/rules/StatFormulas.h"

#include "gamedata/GameDataTestHeaps.h"
#include "gamedata/GameDataTestParams.h"
#include "resource/ParamRowServices.h"
#include "save/ImportedCat.h"

#include <cstdint>
#include <limits>

namespace {

// Imported cats 0 (kind A) and 2 (kind B) of player 0.
class TestServices : public CParamRowServices
{
public:
    // The returned pointer refers to the fixture's own array and is valid only as long as the
    // fixture. Entries outside 0 to 19 give null; an entry no test has filled is a valid but empty
    // cat.
    const CImportedCat* GetImportedCat(int32_t entry) const override
    {
        return entry >= 0 && entry < 20 ? &cats[entry] : nullptr;
    }
    CImportedCat cats[20];
};

class StatFormulasTest : public GameDataTestHeaps
{
protected:
    static constexpr int32_t kJobKey = 82;

    void SetUp() override
    {
        // The base class sets up the heaps first, before the tables are created.
        GameDataTestHeaps::SetUp();
        m_params.Create();
        CParamWriter rules;
        // Job-level thresholds 100, 200, .., 900 (rows 20..28); bonus rows.
        for (uint32_t i = 0; i < 9; ++i)
            rules.AddRow(20 + i, CParamRowBuilder(8).S32(0, static_cast<int32_t>(100 * (i + 1))).Bytes());
        // Row 100 holds the upper limit of the job bonus and row 101 the bonus for each point
        // above the first threshold.
        rules.AddRow(100, CParamRowBuilder(8).F32(4, 10.0f).Bytes());
        rules.AddRow(101, CParamRowBuilder(8).F32(4, 0.01f).Bytes());
        m_params.Attach(kGameRuleKey, rules);
        SetParamRowServices(&m_services);
    }

    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the services pointer is cleared before the object
        // it refers to goes away with the fixture.
        SetParamRowServices(nullptr);
        m_params.Destroy();
        GameDataTestHeaps::TearDown();
    }

    // Every column has its own values, so a read from the wrong offset changes the result. Level l
    // gives 10 + l, 20 + l and 100 + 10 * l for the three stats; the single fields at 104, 106 and
    // 107 are the master bonuses.
    static CParamRowBuilder JobRow()
    {
        CParamRowBuilder row(128);
        for (uint32_t l = 0; l < 10; ++l)
            row.U8(32 + l, static_cast<uint8_t>(10 + l)).U8(42 + l, static_cast<uint8_t>(20 + l));
        for (uint32_t l = 0; l < 10; ++l)
            row.U16(52 + 2 * l, static_cast<uint16_t>(100 + 10 * l));
        row.S16(8, 81).S16(10, 101).S16(122, 1221).S16(124, 1241);
        row.U16(104, 40).U8(106, 4).U8(107, 5);
        return row;
    }

    static constexpr int32_t kGameRuleKey = 80;
    GameDataTestParams m_params;
    TestServices m_services;
};

TEST_F(StatFormulasTest, LevelTables)
{
    // A threshold belongs to the level it opens: 49 is still level 0 and 50 is level 1.
    EXPECT_EQ(GetExpLevel(49), 0);
    EXPECT_EQ(GetExpLevel(50), 1);
    EXPECT_EQ(GetExpLevel(998), 8);
    EXPECT_EQ(GetExpLevel(999), 9);
    EXPECT_EQ(GetExpLevelThreshold(9), 999);

    EXPECT_EQ(GetJobLevelOfPoints(0), 0);
    EXPECT_EQ(GetJobLevelOfPoints(100), 1);  // equal to threshold 0
    EXPECT_EQ(GetJobLevelOfPoints(899), 8);
    EXPECT_EQ(GetJobLevelOfPoints(9998), 9);
    // The table supplies nine thresholds, rows 20 to 28; the tenth, 9999, holds without a row of
    // its own.
    EXPECT_EQ(GetJobLevelOfPoints(9999), 10);
    EXPECT_EQ(GetJobLevelThreshold(9), 9999);

    EXPECT_EQ(ExpPercentToNextLevel(50), 50);
    // The percentage runs between the job thresholds: 150 lies halfway from 100 to 200. At the top
    // level it stays at 100.
    EXPECT_EQ(ExpPercentToNextLevel(150), 50);
    EXPECT_EQ(ExpPercentToNextLevel(9999), 100);

    EXPECT_EQ(ComputeJobBonus(100, 100, 101), 0);  // at threshold 0
    // (600 - 100) * 0.01 = 5. For 5000 points the same sum gives 49, which the limit of 10 cuts
    // down.
    EXPECT_EQ(ComputeJobBonus(600, 100, 101), 5);
    EXPECT_EQ(ComputeJobBonus(5000, 100, 101), 10);  // capped
    EXPECT_EQ(ComputeJobBonus(5000, 110, 111), 0);   // missing rows

    EXPECT_EQ(LevelTier(8), 4);
    EXPECT_EQ(LevelTier(6), 3);
    EXPECT_EQ(LevelTier(4), 2);
    EXPECT_EQ(LevelTier(2), 1);
    EXPECT_EQ(LevelTier(1), 0);
    EXPECT_EQ(ImportedCatRowId(4, 0), 70);
    EXPECT_EQ(ImportedCatRowId(0, 1), 6100);
    EXPECT_EQ(ImportedCatRowId(4, 3), 6114);
    EXPECT_EQ(ImportedCatRowId(5, 0), -1);
}

TEST_F(StatFormulasTest, MissingThresholdRowsKeepThePercentInRange)
{
    // The fixture's full table is dropped and replaced by one with a single threshold, to reach
    // the case where the next level has no row.
    m_params.Destroy();
    m_params.Create();
    CParamWriter rules;
    rules.AddRow(20, CParamRowBuilder(8).S32(0, 100).Bytes());
    m_params.Attach(kGameRuleKey, rules);
    // Row 21 is missing: -1 compares as the largest unsigned value.
    EXPECT_EQ(GetJobLevelOfPoints(5000), 1);
    const int32_t percent = ExpPercentToNextLevel(5000);
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
}

TEST_F(StatFormulasTest, OrdinaryCatsScaleTheBaseAndAreNeverCapped)
{
    const std::vector<uint8_t> job = JobRow().Bytes();
    // The view only points into the vector, so the vector is a named local that outlives it.
    const CParamRowView jobRow{job.data(), static_cast<uint32_t>(job.size())};
    const std::vector<uint8_t> quest = CParamRowBuilder(28).F32(16, 20.0f).F32(20, 0.5f).F32(24, 10.0f).Bytes();
    const CParamRowView questRow{quest.data(), static_cast<uint32_t>(quest.size())};

    EXPECT_EQ(ComputeAttackStat(5, jobRow, questRow, 3, 0, false, -1), 260);  // 13 x 20, above the slot cap
    // 600 points add a job bonus of 5, and being master adds the 4 from offset 106.
    EXPECT_EQ(ComputeAttackStat(5, jobRow, questRow, 3, 600, true, -1), 260 + 5 + 4);
    // Level 9 gives 29 * 0.5 = 14.5, cut to 14 before the master bonus of 5 is added.
    EXPECT_EQ(ComputeCombatStatA(5, jobRow, questRow, 9, 0, true, -1), 14 + 5);
    EXPECT_EQ(ComputeCombatStatB(5, jobRow, questRow, 2, 0, true, -1), 1200 + 40);
    // If either row is missing the stat is 0, not a partial result.
    EXPECT_EQ(ComputeAttackStat(5, CParamRowView{}, questRow, 3, 0, false, -1), 0);
    EXPECT_EQ(ComputeAttackStat(5, jobRow, CParamRowView{}, 3, 0, false, -1), 0);

    // The first flag chooses between the field pairs at 8 and 122, the other takes the second
    // field of the pair.
    EXPECT_EQ(GetPartnerStatValue(false, jobRow, false, -1), 81);
    EXPECT_EQ(GetPartnerStatValue(false, jobRow, true, -1), 101);
    EXPECT_EQ(GetPartnerStatValue(true, jobRow, false, -1), 1221);
    EXPECT_EQ(GetPartnerStatValue(true, jobRow, true, -1), 1241);
}

TEST_F(StatFormulasTest, ImportedCatsFollowTheirKind)
{
    // Both cats get the same stat inputs, so the differing results below come from their kind
    // alone.
    for (int32_t entry : {0, 2}) {
        CImportedCat& cat = m_services.cats[entry];
        cat.SetFormulaInput(CImportedCat::kInputX, 100);
        cat.SetFormulaInput(CImportedCat::kInputY, 190);
        cat.SetFormulaInput(CImportedCat::kInputH, 320);
        cat.SetFormulaInput(CImportedCat::kInputA, 7 + entry);
        cat.SetFormulaInput(CImportedCat::kInputPartner, 55);
    }
    const std::vector<uint8_t> job = JobRow().Bytes();
    const CParamRowView jobRow{job.data(), static_cast<uint32_t>(job.size())};
    // The quest row has no scales filled in, yet the imported cats still get their stats: they do
    // not depend on it.
    const std::vector<uint8_t> quest = CParamRowBuilder(28).Bytes();
    const CParamRowView questRow{quest.data(), static_cast<uint32_t>(quest.size())};

    // Single precision, no bonus, not master.
    EXPECT_EQ(ComputeAttackStat(3, jobRow, questRow, 3, 0, false, 0), 15);
    EXPECT_EQ(ComputeAttackStat(3, jobRow, questRow, 3, 0, false, 2), 13);
    EXPECT_EQ(ComputeCombatStatB(12, jobRow, questRow, 6, 0, false, 0), 409);
    EXPECT_EQ(ComputeCombatStatB(12, jobRow, questRow, 6, 0, false, 2), 412);
    // Workplace 5 multiplies by 1.0 but caps stat 0 at 120; 7 has no slot.
    m_services.cats[0].SetFormulaInput(CImportedCat::kInputX, 3000);
    // The raised input would go well past 120; workplace 7, without a slot, shows the uncapped sum
    // of 542.
    EXPECT_EQ(ComputeAttackStat(5, jobRow, questRow, 9, 0, false, 0), 120);
    EXPECT_EQ(ComputeAttackStat(7, jobRow, questRow, 9, 0, false, 0), 42 + 500);
    // An empty slot counts 0 but still takes the job bonus.
    EXPECT_EQ(ComputeAttackStat(3, jobRow, questRow, 3, 600, false, 1), 5);

    EXPECT_EQ(GetPartnerStatValue(true, jobRow, false, 0), 55);
    // Only the value behind the first flag comes from the import; with that flag false the job row
    // still answers, here 101. An empty import gives -1 and does not fall back to the job row.
    EXPECT_EQ(GetPartnerStatValue(false, jobRow, true, 0), 101);
    EXPECT_EQ(GetPartnerStatValue(true, jobRow, false, 1), -1);
    EXPECT_EQ(GetImportedValueA(2), 9);
    EXPECT_EQ(GetImportedValueA(1), 0);
    EXPECT_EQ(GetImportedValueB(-1), 0);
}

}  // namespace

namespace {

TEST(BehaviourClampsTest, Table)
{
    // 2 * 3 * 1.9 is 11.4, and the fraction is dropped, not rounded.
    EXPECT_EQ(ScaleAtLeastZero(2.0f, 3.0f, 1.9f), 11);
    EXPECT_EQ(ScaleAtLeastZero(-2.0f, 3.0f, 1.0f), 0);
    EXPECT_EQ(ScaleAtLeastZero(1.0f, 1.0f, 0.99f), 0);
    EXPECT_EQ(ScaleAtLeastZero(4.0f, 2.5f), 10);
    EXPECT_EQ(ScaleAtLeastZero(-4.0f, 2.5f), 0);
    // The product, 1e30, is finite but far beyond an int32_t, and converting it directly would be
    // undefined in C++, so the result stops at INT32_MAX. An infinite input, below, gives 0
    // instead.
    EXPECT_EQ(ScaleAtLeastZero(1e20f, 1e10f), INT32_MAX);
    EXPECT_EQ(ScaleAtLeastZero(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0);
    EXPECT_EQ(ScaleAtLeastZero(std::numeric_limits<float>::infinity(), 1.0f, 1.0f), 0);

    EXPECT_EQ(AtLeastZero(-5), 0);
    EXPECT_EQ(AtLeastZero(7), 7);
    EXPECT_EQ(DifferenceAtLeastZero(10, 3), 7);
    EXPECT_EQ(DifferenceAtLeastZero(3, 10), 0);
    // The true difference is 4294967295, which does not fit in 32 signed bits; it saturates
    // instead of wrapping to -1 and ending up as 0.
    EXPECT_EQ(DifferenceAtLeastZero(INT32_MAX, INT32_MIN), INT32_MAX);
    EXPECT_EQ(DifferenceAtLeastZero(INT32_MIN, 1), 0);

    // The second value is added only from 0 to 49; outside that range the first comes back
    // unchanged, and a sum that is too large stops at INT32_MAX.
    EXPECT_EQ(AddIfBelow50(10, 0), 10);
    EXPECT_EQ(AddIfBelow50(10, 49), 59);
    EXPECT_EQ(AddIfBelow50(10, 50), 10);
    EXPECT_EQ(AddIfBelow50(10, -1), 10);
    EXPECT_EQ(AddIfBelow50(INT32_MAX, 10), INT32_MAX);
}

}  // namespace
