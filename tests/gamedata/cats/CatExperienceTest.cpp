/*
 * Checks how a cat's experience, job points, recency ranks and job scores change, using small
 * tables whose numbers can be followed by hand. Ranks are shared state across the roster: adding
 * points to one cat can move the ranks of others, so the order of the calls in those tests
 * matters. Scores and levels are derived from the cat's own points and its table row.
 */
#include "gamedata/cats/CatRecord.h"

#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatRoster.h"

namespace {

constexpr int32_t kExperienceSlot = 10;

// 260 kind-0 cats (ids 1..260), JobParam rows 0..14 and thresholds 100..900.
class CatExperienceTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        CParamWriter cats;
        for (uint32_t id = 1; id <= 260; ++id) {
            CParamRowBuilder row = CatRow({.id = id, .resident = true, .workplace = -1});
            // The 77 at offset 26 is the work stat used without a workplace. The value at offset
            // 50 lowers a job score and is 5 for cat 2 only.
            row.S16(26, 77).S16(50, static_cast<int16_t>(id == 2 ? 5 : 0));
            if (id == 3)
                row.S16(94, 40);  // starting points in job 1
            cats.AddRow(id, row.Bytes());
        }
        m_params.Attach(kCharacterKey, cats);
        CParamWriter jobs;
        for (uint32_t job = 0; job < 15; ++job)
            jobs.AddRow(job, CParamRowBuilder(128).S16(8, static_cast<int16_t>(800 + job)).Bytes());
        m_params.Attach(82, jobs);
        CParamWriter rules;
        for (uint32_t i = 0; i < 9; ++i)
            rules.AddRow(20 + i, CParamRowBuilder(8).S32(0, static_cast<int32_t>(100 * (i + 1))).Bytes());
        m_params.Attach(kGameRuleKey, rules);
        Boot();
    }

    CCatRecord& Cat(int32_t id) { return *Roster().FindById(id); }
};

TEST_F(CatExperienceTest, ExperienceCapsAndLevels)
{
    CCatRecord& cat = Cat(1);
    cat.SetExperience(998);
    // Level 9 comes only with 999: 998 stays at 8 although the last threshold is 900. At the low
    // end, 50 is enough for level 1.
    EXPECT_EQ(cat.GetLevel(), 8);
    cat.AddExperience(5, false);
    EXPECT_EQ(cat.GetExperience(), 999);
    EXPECT_EQ(cat.GetLevel(), 9);
    cat.SetExperience(998);
    // Clearing the story lifts the cap of 999, so the same addition now gives 998 + 5 = 1003. The
    // next limit is 9999.
    Village().GetProgress().SetStoryCleared();
    cat.AddExperience(5, false);
    EXPECT_EQ(cat.GetExperience(), 1003);

    cat.SetExperience(49);
    EXPECT_EQ(cat.GetLevel(), 0);
    cat.SetExperience(50);
    EXPECT_EQ(cat.GetLevel(), 1);

    // A capped value keeps its rank.
    Cat(2).AddExperience(1, false);
    cat.SetExperience(9999);
    cat.AddExperience(1, false);
    EXPECT_EQ(cat.GetExperience(), 9999);
    EXPECT_EQ(cat.GetRecencyRank(kExperienceSlot), 255);  // touched before reaching the cap
    // Had the addition at the cap counted as a touch, cat 1 would have moved behind cat 2 and
    // their ranks would be swapped.
    EXPECT_EQ(Cat(2).GetRecencyRank(kExperienceSlot), 254);
}

TEST_F(CatExperienceTest, JobPointsStayInRange)
{
    CCatRecord& cat = Cat(1);
    cat.AddJobPoints(3, 10);
    cat.AddJobPoints(3, -20);
    EXPECT_EQ(cat.GetJobPoints(3), 0);
    cat.SetJobPoints(3, 9950);
    cat.AddJobPoints(3, 100);
    EXPECT_EQ(cat.GetJobPoints(3), 9999);
    EXPECT_EQ(cat.GetJobLevel(3), 10);
    EXPECT_EQ(cat.GetJobProgressPercent(3), 100);
    // Jobs run from 0 to 14, so 15 is ignored on writing and reads as 0.
    cat.AddJobPoints(15, 100);
    EXPECT_EQ(cat.GetJobPoints(15), 0);
    EXPECT_EQ(CCatRecord::JobLevelOfPoints(-5), 0);
    EXPECT_TRUE(CCatRecord::IsJobLevelAbove1(200));
    EXPECT_FALSE(CCatRecord::IsJobLevelAbove1(199));
}

TEST_F(CatExperienceTest, RecencyRanksStayABlockEndingAt255)
{
    // Job 1 owns slot 0.
    Cat(1).AddJobPoints(1, 1);
    Cat(2).AddJobPoints(1, 1);
    Cat(3).AddJobPoints(1, 1);
    EXPECT_EQ(Cat(1).GetRecencyRank(0), 255);
    EXPECT_EQ(Cat(2).GetRecencyRank(0), 254);
    EXPECT_EQ(Cat(3).GetRecencyRank(0), 253);
    // Rank 255 belongs to the cat touched longest ago. Touching cat 1 again moves it to the low
    // end at 253, and cats 2 and 3 each move up by one.
    Cat(1).AddJobPoints(1, 1);
    EXPECT_EQ(Cat(2).GetRecencyRank(0), 255);
    EXPECT_EQ(Cat(3).GetRecencyRank(0), 254);
    EXPECT_EQ(Cat(1).GetRecencyRank(0), 253);
    Cat(4).AddJobPoints(1, 1);
    EXPECT_EQ(Cat(4).GetRecencyRank(0), 252);

    // Job 12 and the jobs without a slot rank nothing.
    Cat(5).AddJobPoints(12, 1);
    Cat(5).AddJobPoints(7, 1);
    for (int32_t i = 0; i < 11; ++i)
        EXPECT_EQ(Cat(5).GetRecencyRank(i), 0) << i;
}

TEST_F(CatExperienceTest, AFullBlockDropsItsOldest)
{
    for (int32_t id = 1; id <= 255; ++id)
        Cat(id).AddJobPoints(1, 1);
    EXPECT_EQ(Cat(1).GetRecencyRank(0), 255);
    EXPECT_EQ(Cat(255).GetRecencyRank(0), 1);
    // Ranks 1 to 255 are all taken and 0 means no rank. The newcomer gets 1, the others move up,
    // and the cat that was at 255 drops out.
    Cat(256).AddJobPoints(1, 1);
    EXPECT_EQ(Cat(256).GetRecencyRank(0), 1);
    EXPECT_EQ(Cat(255).GetRecencyRank(0), 2);
    EXPECT_EQ(Cat(2).GetRecencyRank(0), 255);
    EXPECT_EQ(Cat(1).GetRecencyRank(0), 0);  // the oldest lost its rank
}

TEST_F(CatExperienceTest, JobScoresRankPointsThenAptitudeThenOrder)
{
    CCatRecord& cat = Cat(1);
    EXPECT_EQ(cat.GetBestJob(), -1);
    cat.SetJobPoints(0, 100);
    cat.SetJobPoints(1, 100);
    int64_t scores[15];
    cat.ComputeJobScores(scores);
    // A score is points * 10^10, then 15 minus the job's place * 10000, then 9999 minus the row's
    // value at offset 50. It needs 64 bits, as 100 points alone give 10^12.
    EXPECT_EQ(scores[0], 100 * 10000000000LL + 15 * 10000 + 9999);
    EXPECT_EQ(scores[1], 100 * 10000000000LL + 14 * 10000 + 9999);
    EXPECT_EQ(scores[2], 0);
    EXPECT_EQ(cat.GetBestJob(), 0);

    // Starting aptitude beats the order; the row's value at 50 comes last.
    Cat(3).SetJobPoints(0, 100);
    Cat(3).SetJobPoints(1, 100);
    // Points are equal, so the 40 starting points in job 1 decide over the lower job number.
    EXPECT_EQ(Cat(3).GetBestJob(), 1);
    Cat(2).SetJobPoints(4, 50);
    Cat(2).UpdateJobScores();
    // The place counts only jobs that have points, so job 4 still gets the full 15. The last part
    // is 9999 - 5 = 9994.
    EXPECT_EQ(Cat(2).GetJobScore(4), 50 * 10000000000LL + 15 * 10000 + 9994);
    EXPECT_EQ(Cat(2).GetJobScore(15), 0);
}

TEST_F(CatExperienceTest, WorkStatValue)
{
    CCatRecord& cat = Cat(1);
    EXPECT_EQ(cat.GetWorkStatValue(), 77);  // no workplace: the row's value
    cat.SetWorkplace(4);
    // With a workplace the value comes from the job row of the same number: 800 + 4.
    EXPECT_EQ(cat.GetWorkStatValue(), 804);
    // A record outside any roster, with no cat assigned, has no row to read and answers -1.
    CCatRecord loose;
    EXPECT_EQ(loose.GetWorkStatValue(), -1);
}

}  // namespace
