/*
 * Follows the evening casts through their three steps: a draw writes cat ids from the roster into
 * the party or spa record, a layout turns the record's cast into scene places, and a post hands
 * the cast to the village services. The records are the only link between the steps, so the later
 * tests fill them by hand and need no cats. An id of -1 is an empty cast entry or place
 * throughout. The draws take their order from one random generator, which makes them repeatable by
 * seed.
 */
#include "village/EveningCasts.h"

#include "foundation/util/RandomGenerator.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/EveningPartyList.h"
#include "gamedata/records/FeastSpaRecord.h"
#include "village/VillageServices.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

// Tonight's party and spa casts from the roster's eligible cats, and their
// layout into the scene's 32 places.
class EveningCastsTest : public VillageTestFixture
{
protected:
    static constexpr uint32_t kGameRandom = 7;

    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        GetRandomGenerator(kGameRandom).SetSeed(77);
    }

    // Residents of kind 0; ids from 'ids'; the player's own cat 0 too.
    void BootWith(std::initializer_list<uint32_t> ids)
    {
        CParamWriter cats;
        cats.AddRow(0, CatRow({.id = 0, .resident = true}).Bytes());
        for (const uint32_t id : ids)
            cats.AddRow(id, CatRow({.id = id, .resident = true}).Bytes());
        m_params.Attach(kCharacterKey, cats);
        Boot();
        for (const uint32_t id : ids)
            Roster().FindById(static_cast<int32_t>(id))->SetState(3);
        // Cat 0 gets the same state as the others, so its absence from the expected casts is due
        // to its id and not to its state.
        Roster().FindById(0)->SetState(3);
    }

    // Copies the whole cast, empty entries included, so that two draws can be compared in order.
    static std::vector<int32_t> PartyCast(const CEveningPartyList& parties)
    {
        std::vector<int32_t> cast;
        for (int32_t i = 0; i < CEveningPartyList::kCastCount; ++i)
            cast.push_back(parties.GetCastId(i));
        return cast;
    }
};

TEST_F(EveningCastsTest, FiveEligibleCatsFillFivePartyPlaces)
{
    BootWith({2001, 2002, 2003, 2004, 2005, 2006});
    Roster().FindById(2006)->SetRequestByte(1);  // on an errand: not cast
    CEveningPartyList& parties = GetGameData()->GetEveningPartyList();
    // Seeded again right before the draw, so that nothing drawn during the boot can shift the
    // order compared below.
    GetRandomGenerator(kGameRandom).SetSeed(77);
    DrawPartyCast(parties);
    const std::vector<int32_t> cast = PartyCast(parties);
    // The order is random, hence the set; but the five cats must fill the first five entries,
    // which leaves 8 - 5 = 3 empty.
    EXPECT_EQ(std::set<int32_t>(cast.begin(), cast.begin() + 5), (std::set<int32_t>{2001, 2002, 2003, 2004, 2005}));
    EXPECT_EQ(std::count(cast.begin(), cast.end(), -1), 3);

    // The same draw again with the same generator state: the same order.
    GetRandomGenerator(kGameRandom).SetSeed(77);
    DrawPartyCast(parties);
    EXPECT_EQ(PartyCast(parties), cast);
    parties.SetSelection(1);
    DrawPartyCast(parties);
    // 1000 is not one of the booted cats: with this selection the first entry is set by rule, not
    // drawn.
    EXPECT_EQ(parties.GetCastId(0), 1000);
}

TEST_F(EveningCastsTest, SpaCastsNeverHold7480)
{
    BootWith({7480, 3001, 3002});
    CFeastSpaRecord& feasts = GetGameData()->GetFeastSpaRecord();
    // The generator is not seeded between rounds, so each round draws from a different state. Cat
    // 7480 is a resident like the other two and would turn up if only eligibility counted.
    for (int32_t round = 0; round < 8; ++round) {
        DrawSpaCast(feasts);
        std::set<int32_t> cast;
        for (int32_t i = 0; i < CFeastSpaRecord::kCastCount; ++i)
            cast.insert(feasts.GetCastId(i));
        EXPECT_EQ(cast, (std::set<int32_t>{-1, 3001, 3002}));
    }
}

TEST_F(EveningCastsTest, BestWorkersLeaveAJobWithoutWorkerEmptyInTheShuffle)
{
    BootWith({4001, 4002, 4003});
    // 4001 leads job 1 and job 2; it is picked once, for job 1.
    Roster().FindById(4001)->AddJobPoints(1, 50);
    // 4001 has the most points here too, 60 against 10, but is already taken for job 1, so job 2
    // falls to 4002.
    Roster().FindById(4001)->AddJobPoints(2, 60);
    Roster().FindById(4002)->AddJobPoints(2, 10);
    Roster().FindById(4003)->AddJobPoints(4, 5);
    CFeastSpaRecord& feasts = GetGameData()->GetFeastSpaRecord();
    DrawSpaBestWorkers(feasts);
    // The picks are shuffled within the first ten entries, so only how often an id occurs can be
    // checked, not where. Three picks leave 10 - 3 = 7 empty.
    std::multiset<int32_t> picks;
    for (int32_t i = 0; i < 10; ++i)
        picks.insert(feasts.GetCastId(i));
    EXPECT_EQ(picks.count(4001), 1u);
    EXPECT_EQ(picks.count(4002), 1u);
    EXPECT_EQ(picks.count(4003), 1u);
    EXPECT_EQ(picks.count(-1), 7u);  // job 14 and the others nobody works
    for (int32_t i = 10; i < CFeastSpaRecord::kCastCount; ++i)
        EXPECT_EQ(feasts.GetCastId(i), -1);
}

TEST_F(EveningCastsTest, SpecialCharactersTakeTheirScenePlaces)
{
    BootWith({});
    CEveningPartyList& parties = GetGameData()->GetEveningPartyList();
    struct Case
    {
        const char* name;
        std::vector<int32_t> cast;
        std::vector<std::pair<int32_t, int32_t>> places;  // place, id
    };
    // Cast entry i starts at place i + 1, with id 0 at place 0. In the first case 1210 is entry 2,
    // so it starts at place 3 and trades with 17, which started at 7.
    for (const Case& c :
         {Case{"1210 at place 3 goes to 7", {11, 12, 1210, 14, 15, 16, 17, 18}, {{0, 0}, {3, 17}, {7, 1210}, {8, -1}}},
          Case{"1210 absent takes 7", {11, 12, 13, 14, 15, 16, 17, 18}, {{7, 1210}, {6, 16}}},
          Case{"1300 at place 1 goes to 9", {1300, 12, 13, 14, 15, 16, 17, 18}, {{9, 1300}, {1, 13}, {3, -1}}},
          Case{"a chain of specials", {1230, 1300, 13, 14, 15, 16, 17, 18}, {{8, 1230}, {9, 1300}}}}) {
        for (int32_t i = 0; i < 8; ++i)
            parties.SetCastId(i, c.cast[i]);
        int32_t places[kEveningScenePlaces];
        LayOutPartyScene(parties, places);
        for (const auto& [place, id] : c.places)
            EXPECT_EQ(places[place], id) << c.name << ", place " << place;
        // Id 0 and eight cast ids make at least nine candidates for eight filled places, so
        // someone is always left out.
        EXPECT_EQ(std::count(std::begin(places), std::end(places), -1), kEveningScenePlaces - 8) << c.name;
    }

    CFeastSpaRecord& feasts = GetGameData()->GetFeastSpaRecord();
    for (int32_t i = 0; i < CFeastSpaRecord::kCastCount; ++i)
        feasts.SetCastId(i, 500 + i);
    // Entry 0 would stand at place 1, but id 100 goes to 19. The gap is filled from place 14,
    // where entry 13 (id 513) stood, and 14 becomes empty. Entry 15 stays at its usual place 16.
    feasts.SetCastId(0, 100);
    int32_t places[kEveningScenePlaces];
    LayOutSpaScene(feasts, CParamRowView{}, places);
    EXPECT_EQ(places[19], 100);
    EXPECT_EQ(places[1], 513);  // what place 14 held
    EXPECT_EQ(places[14], -1);
    EXPECT_EQ(places[16], 515);
}

// Stands in for the field's request queue: keeps what was posted, queues
// while it has room.
struct CastQueue final : CVillageServices
{
    struct Posted
    {
        std::vector<int16_t> ids;
        int16_t first;
        int16_t second;
    };
    std::vector<Posted> posted;
    bool room = true;
    bool SubmitCastRequest(const int16_t* ids, int32_t count, int16_t first, int16_t second) override
    {
        // Refuses before anything is stored, so a refused request does not change the count.
        if (!room)
            return false;
        // The ids are copied, since the caller's array need not outlive the call.
        posted.push_back({std::vector<int16_t>(ids, ids + count), first, second});
        return true;
    }
    // Nothing is ever taken out of the queue, so one accepted request keeps the evening's requests
    // from being done.
    int32_t CountCastRequests() const override { return static_cast<int32_t>(posted.size()); }
};

TEST_F(EveningCastsTest, CastRequestsCarryTheCastAndTheRowsValues)
{
    BootWith({});
    CastQueue queue;
    SetVillageServices(&queue);
    EXPECT_TRUE(AreEveningRequestsDone());
    CEveningPartyList& parties = GetGameData()->GetEveningPartyList();
    parties.SetCastId(2, 2130);
    CFeastSpaRecord& feasts = GetGameData()->GetFeastSpaRecord();
    feasts.SetCastId(15, 2140);
    // Row values at 6 and 8; the byte between them must not leak in.
    const std::vector<uint8_t> row = CParamRowBuilder(16).S16(4, 40).S16(6, 5001).S16(8, -7).U8(10, 1).Bytes();
    // The view holds only a pointer to the bytes, so the row must stay alive as long as the view
    // is used.
    const CParamRowView view{row.data(), uint32_t(row.size())};
    EXPECT_TRUE(PostPartyCastRequest(parties, view));
    EXPECT_TRUE(PostSpaCastRequest(feasts, view));
    EXPECT_FALSE(AreEveningRequestsDone());
    ASSERT_EQ(queue.posted.size(), 2u);
    // The whole cast is sent, empty entries as -1: eight ids for the party, sixteen for the spa.
    EXPECT_EQ(queue.posted[0].ids.size(), 8u);
    EXPECT_EQ(queue.posted[0].ids[2], 2130);
    EXPECT_EQ(queue.posted[0].ids[0], -1);
    EXPECT_EQ(queue.posted[0].first, 5001);
    // The party sends 0 as its second value, although the row holds -7 at 8; only the spa request
    // passes that value on.
    EXPECT_EQ(queue.posted[0].second, 0);
    EXPECT_EQ(queue.posted[1].ids.size(), 16u);
    EXPECT_EQ(queue.posted[1].ids[15], 2140);
    EXPECT_EQ(queue.posted[1].first, 5001);
    EXPECT_EQ(queue.posted[1].second, -7);
    // A full queue refuses: the post says so.
    queue.room = false;
    EXPECT_FALSE(PostPartyCastRequest(parties, view));
    // The queue is a local object, so it is taken out before it goes out of scope. Without
    // services the requests count as done, even though the queue still holds two.
    SetVillageServices(nullptr);
    EXPECT_TRUE(AreEveningRequestsDone());
}

}  // namespace
