#include "village/DrawPool.h"

#include "foundation/util/RandomGenerator.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/facilities/FacilityKinds.h"

#include <vector>

namespace {

// The pre-drawn pool over a collect-point lottery of table 23 named by
// facility 4's first slot.
class DrawPoolTest : public VillageTestFixture
{
protected:
    static constexpr uint32_t kRow = 900;

    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        GetRandomGenerator(7).SetSeed(5);
    }

    // Ids 1..20 with their weights.
    void BootWithWeights(const std::vector<uint8_t>& weights)
    {
        CParamWriter table;
        CParamRowBuilder row(60);
        for (uint32_t i = 0; i < 20; ++i)
            row.S16(2 * i, static_cast<int16_t>(1 + i)).U8(40 + i, i < weights.size() ? weights[i] : 0);
        table.AddRow(kRow, row.Bytes());
        m_params.Attach(23, table);
        Boot();
        Village().GetFacility(4)->SetSlotValue(0, kRow);
    }

    static std::vector<int16_t> Ring(const CDrawPool& pool)
    {
        std::vector<int16_t> ids;
        for (int32_t i = 0; i < pool.GetCount(); ++i)
            ids.push_back(pool.PeekAt(i));
        return ids;
    }
};

TEST_F(DrawPoolTest, TheRingRefillsTo100WhenFewerThan25AreLeft)
{
    BootWithWeights({50, 50});
    CDrawPool pool;
    pool.Init(0, 4, 0, 0, true, 10);
    ASSERT_EQ(pool.GetRowId(), int32_t(kRow));
    EXPECT_EQ(pool.GetCount(), 100);
    EXPECT_EQ(pool.GetProbabilities().Size(), 2);
    EXPECT_FLOAT_EQ(pool.GetProbabilities().At(0).value, 0.5f);
    for (int32_t i = 0; i < 75; ++i) {
        const int16_t id = pool.Next();
        EXPECT_TRUE(id == 1 || id == 2) << id;
    }
    EXPECT_EQ(pool.GetCount(), 25);
    const int16_t front = pool.PeekAt(0);
    EXPECT_EQ(pool.Next(), front);
    EXPECT_EQ(pool.GetCount(), 100);  // 24 left, then refilled

    // Init again on a used pool: its lottery is replaced, not leaked (the
    // sanitizers would tell).
    pool.Init(0, 4, 0, 0, true, 10);
    EXPECT_EQ(pool.GetCount(), 100);
}

TEST_F(DrawPoolTest, WithoutWeightThePoolGivesMinusOne)
{
    BootWithWeights({});
    CDrawPool pool;
    pool.Init(0, 4, 0, 0, true, 10);
    EXPECT_TRUE(pool.GetProbabilities().IsEmpty());
    for (int32_t i = 0; i < 120; ++i)
        ASSERT_EQ(pool.Next(), -1);
}

TEST_F(DrawPoolTest, RareIdsAreSpreadByAGapFromAQuarterToTheirMeanSpacing)
{
    BootWithWeights({});
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        GetRandomGenerator(7).SetSeed(seed);
        CDrawPool pool;
        pool.SetThresholdForTest(10);
        pool.SetProbabilityForTest(7, 0.04f);
        pool.SetProbabilityForTest(8, 0.10f);
        // Four 7s together at the front, two 8s together after them.
        for (int32_t i = 0; i < 100; ++i)
            pool.PushForTest(i < 4 ? 7 : (i == 10 || i == 11) ? 8 : 0);
        pool.Spread();
        const std::vector<int16_t> ring = Ring(pool);
        ASSERT_EQ(ring.size(), 100u);
        std::vector<int32_t> sevens;
        std::vector<int32_t> eights;
        for (int32_t i = 0; i < 100; ++i) {
            if (ring[i] == 7)
                sevens.push_back(i);
            if (ring[i] == 8)
                eights.push_back(i);
        }
        ASSERT_EQ(sevens.size(), 4u);
        for (size_t k = 1; k < sevens.size(); ++k) {
            const int32_t gap = sevens[k] - sevens[k - 1];
            EXPECT_GE(gap, 6) << "seed " << seed;
            // The node lands just before its target, one past the gap.
            EXPECT_LE(gap, 26) << "seed " << seed;
        }
        // A 10 % id is at the threshold: left as drawn (a moved 7 may come
        // between them).
        ASSERT_EQ(eights.size(), 2u);
        for (int32_t i = eights[0] + 1; i < eights[1]; ++i)
            EXPECT_EQ(ring[i], 7) << "seed " << seed;
    }
}

TEST_F(DrawPoolTest, TwoRareIdsTogetherAtTheEndPutTheSecondLast)
{
    BootWithWeights({});
    CDrawPool pool;
    pool.SetThresholdForTest(10);
    pool.SetProbabilityForTest(5, 0.02f);
    for (int32_t i = 0; i < 100; ++i)
        pool.PushForTest(i == 97 || i == 98 ? 5 : 0);
    pool.Spread();
    const std::vector<int16_t> ring = Ring(pool);
    EXPECT_EQ(ring[97], 5);
    EXPECT_EQ(ring[98], 0);
    EXPECT_EQ(ring[99], 5);
}

}  // namespace
