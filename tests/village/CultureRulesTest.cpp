/*
 * Runs village cultures through a small set of cats and cultures. Tests push a culture into the
 * record, call SpreadCultures once for each village day and read the culture ids and stages back
 * from the roster, so record and cats are checked together. The record gives the days left, while
 * the cats give the dominant culture and its music. Adoption sits in front of the record: it
 * spends points and then fills the last entry.
 */
#include "village/CultureRules.h"

#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/records/VillageCultureRecord.h"

#include <vector>

namespace {

using Entry = CVillageCultureRecord::Entry;

// Cats 100..105 residents of kind 0 that always take a culture, 106 a
// resident that never does, 107 not resident, 108 of kind 2; cultures 1
// (the removing one), 2 and 4 (chance 200, cost 30, duration 2), 3 (chance
// 0), 5 (chance 101, duration 1).
class CultureRulesTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        CParamWriter cats;
        for (uint32_t id = 100; id < 106; ++id)
            cats.AddRow(id, CatRow({.id = id, .resident = true}).U8(68, 255).Bytes());
        cats.AddRow(106, CatRow({.id = 106, .resident = true}).Bytes());
        cats.AddRow(107, CatRow({.id = 107}).U8(68, 255).Bytes());
        cats.AddRow(108, CatRow({.id = 108, .kind = 2, .resident = true}).U8(68, 255).Bytes());
        m_params.Attach(kCharacterKey, cats);
        CParamWriter cultures;
        // The value at 42 is 900 plus the id, so the 902 that GetCultureMusic returns later can
        // only stand for culture 2.
        for (const auto& [id, chance, duration] : {std::tuple{1, 200, 2}, std::tuple{2, 200, 2}, std::tuple{3, 0, 2},
                                                   std::tuple{4, 200, 2}, std::tuple{5, 101, 1}})
            cultures.AddRow(uint32_t(id), CParamRowBuilder(44)
                                              .S16(2, 30)
                                              .U8(4, uint8_t(chance))
                                              .U8(5, uint8_t(duration))
                                              .S16(42, int16_t(900 + id))
                                              .Bytes());
        m_params.Attach(kCultureKey, cultures);
        Boot();
    }

    CVillageCultureRecord& Record() { return Village().GetCultureRecord(); }
    // ASSERT_TRUE in a helper leaves only the helper: after a refused push the calling test still
    // runs on.
    void Push(int32_t id) { ASSERT_TRUE(Record().Push(id, CCultureRow(id).GetRow())); }
    // The culture ids of cats 100 to 108 in order, so position 6 is cat 106. Each id needs a
    // roster entry, as the pointer is used unchecked; -1 is a cat without culture.
    std::vector<int32_t> Cultures()
    {
        std::vector<int32_t> ids;
        for (uint32_t id = 100; id < 109; ++id)
            ids.push_back(Roster().FindById(int32_t(id))->GetCultureId());
        return ids;
    }
};

TEST_F(CultureRulesTest, TheRecordKeepsRunningCulturesAtItsEnd)
{
    CVillageCultureRecord& record = Record();
    Push(2);
    EXPECT_EQ(record.At(7)->cultureId, 2);
    EXPECT_EQ(record.At(7)->daysLeft, 2);
    EXPECT_EQ(record.At(6)->cultureId, -1);
    // Id 77 has no row in the culture table, so there is nothing to push.
    EXPECT_FALSE(record.Push(77, CCultureRow(77).GetRow()));

    // {A, -, B, -, ..., C with no days left}: A and B to the end, C before
    // them with the empty entries.
    record.Clear();
    *record.At(0) = {2, 1};
    *record.At(2) = {4, 1};
    *record.At(7) = {5, 0};
    // The order among running cultures is kept: 2 stood before 4 and still does, at 6 and 7.
    // Culture 5 has no days left but keeps its id, just in front of them.
    record.Compact();
    EXPECT_EQ(record.At(0)->cultureId, -1);
    EXPECT_EQ(record.At(5)->cultureId, 5);
    EXPECT_EQ(record.At(6)->cultureId, 2);
    EXPECT_EQ(record.At(7)->cultureId, 4);
}

TEST_F(CultureRulesTest, ACultureSpreadsOverTheEligibleCatsForItsDays)
{
    const std::vector<int32_t> none(9, -1);
    Push(2);
    // One call is one day: new followers start at stage 0 and the entry goes from 2 days to 1.
    SpreadCultures(Record());
    EXPECT_EQ(Cultures(), (std::vector<int32_t>{2, 2, 2, 2, 2, 2, -1, -1, -1}));
    EXPECT_EQ(Roster().FindById(100)->GetCultureStage(), 0);
    EXPECT_EQ(Record().At(7)->daysLeft, 1);
    // Raised by hand to show the cap on the next day, when cat 100 goes from 0 to 1. It also gives
    // the music below a follower at stage 2.
    Roster().FindById(101)->SetCultureStage(2);
    SpreadCultures(Record());
    EXPECT_EQ(Roster().FindById(100)->GetCultureStage(), 1);
    EXPECT_EQ(Roster().FindById(101)->GetCultureStage(), 2);  // capped
    EXPECT_EQ(Record().At(7)->cultureId, -1);                 // two days: gone
    // The cats are counted, not the record: the entry is gone, yet its followers remain.
    EXPECT_EQ(FindDominantCulture(), 2);
    EXPECT_EQ(GetCultureMusic(), 902);

    // The removing culture clears every eligible cat while it runs.
    Push(1);
    SpreadCultures(Record());
    EXPECT_EQ(Cultures(), none);
    // Nobody follows a culture now, and the answer is 1 rather than -1.
    EXPECT_EQ(FindDominantCulture(), 1);

    // Chance 0: nobody; chance 101: everybody, and duration 1 ends the same day.
    Push(3);
    SpreadCultures(Record());
    EXPECT_EQ(Cultures(), none);
    // Drops whatever still runs, so that culture 5 spreads alone.
    Record().Clear();
    Push(5);
    SpreadCultures(Record());
    EXPECT_EQ(Cultures(), (std::vector<int32_t>{5, 5, 5, 5, 5, 5, -1, -1, -1}));
    EXPECT_EQ(Record().At(7)->cultureId, -1);
}

TEST_F(CultureRulesTest, TheDominantCultureIsTheLowestOfTheMostFollowed)
{
    for (uint32_t id = 100; id < 106; ++id)
        Roster().FindById(int32_t(id))->SetCultureId(id < 103 ? 4 : 2);
    // Cultures 4 and 2 have three followers each, and the lower id wins the tie. Were cat 108
    // counted, 4 would lead by four to three.
    Roster().FindById(108)->SetCultureId(4);  // not eligible: not counted
    EXPECT_EQ(FindDominantCulture(), 2);
    EXPECT_EQ(GetCultureMusic(), -1);  // no cat at stage 2
}

TEST_F(CultureRulesTest, AdoptionSpendsThePointsUnlessItIsRefused)
{
    CCultureShockRecord& shocks = GetGameData()->GetCultureShockRecord();
    const CCultureRow culture(2);
    // One point below the cost of 30: state 0 and no adoption. At exactly 30 the state is 2 and
    // all points are spent.
    shocks.SetPoints(29);
    EXPECT_EQ(CCultureAdoption::GetAdoptState(culture), 0);
    EXPECT_FALSE(CCultureAdoption::Adopt(culture));
    shocks.SetPoints(30);
    EXPECT_EQ(CCultureAdoption::GetAdoptState(culture), 2);
    EXPECT_TRUE(CCultureAdoption::Adopt(culture));
    EXPECT_EQ(shocks.GetPoints(), 0);
    EXPECT_EQ(Record().LastEntry().cultureId, 2);
    shocks.SetPoints(100);
    // There are points enough, but culture 2 was just adopted and still runs: state 1, and the
    // refusal leaves both points and record alone.
    EXPECT_EQ(CCultureAdoption::GetAdoptState(CCultureRow(4)), 1);
    EXPECT_FALSE(CCultureAdoption::Adopt(CCultureRow(4)));
    EXPECT_EQ(shocks.GetPoints(), 100);
    EXPECT_EQ(Record().LastEntry().cultureId, 2);
    EXPECT_EQ(CCultureAdoption::GetAdoptState(CCultureRow(77)), 0);
}

}  // namespace
