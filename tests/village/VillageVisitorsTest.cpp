/*
 * Exercises the daily choice of visiting cards and what the visitors say, on a game booted with a
 * small roster. Cards are built from short text, put in the album, and drawn into three slots,
 * each tied to one roster cat; a history of past days steers both how many come and which. Topic
 * talks then compare a visitor's card with the player's own card, which tests overwrite in place.
 * Draws come from the field generator, so its fixed seed keeps the statistical checks repeatable.
 * Talk rules are shared static state: a test that installs them removes them at its end.
 */
#include "village/VillageVisitors.h"

#include "foundation/util/RandomGenerator.h"
#include "gamedata/SaveImage.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/records/TripleSlotRecord.h"
#include "save/DayNumber.h"
#include "villagecard/VillageCardWriter.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Owner n gets id n + 1, so owner 0 still has a non-zero id, and two calls with the same owner
// give cards with equal ids. The extra lines follow the head, which lets a test give a key such as
// tick a second time.
CVillageCard Card(int32_t owner, const std::string& lines = "")
{
    char head[96];
    std::snprintf(head, sizeof(head), "id %032x\ntick %d\nplayer P\nvillage V\n", owner + 1,
                  static_cast<int>(100 + owner));
    std::vector<uint8_t> bytes;
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT_TRUE returns without a value and cannot be used in
    // a function that returns a card.
    EXPECT_TRUE(BuildVillageCardFromSource(head + lines, "card", &bytes, &error)) << error;
    CVillageCard card;
    // The smaller of the two sizes bounds the copy, so neither the built bytes nor the card is
    // overrun.
    std::memcpy(card.Bytes().data(), bytes.data(), std::min(bytes.size(), size_t{CVillageCard::kSize}));
    return card;
}

// Visitors 8100..8102 in the roster; the field generator seeded per test.
class VillageVisitorsTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        AttachCats({{1}, {8100}, {8101}, {8102}});
        Boot();
        // Seeding comes last so that draws made during the boot cannot shift the sequence a test
        // sees.
        GetRandomGenerator(kRandomField).SetSeed(4242);
    }

    CVillageCardAlbum& Album() { return GetGameData()->GetVillageCardAlbum(); }
    CTripleSlotRecord& Visitors() { return GetGameData()->GetVisitorSlots(); }
    CVillageCard& Own() { return Album().GetOwnCard(); }

    // Writes only the history entry; the slots and the album stay as they are. Row 0 is the latest
    // day, and the card need not be in the album.
    void MarkVisited(int32_t daysAgo, int32_t slot, const CVillageCard& card)
    {
        std::memcpy(Visitors().HistoryEntry(daysAgo, slot), card.IdBytes(), CTripleSlotRecord::kEntrySize);
    }
};

TEST_F(VillageVisitorsTest, TheNumberOfVisitorsFollowsYesterdaysCount)
{
    // Five candidates for three slots, so the number of visitors is never held down by a short
    // album.
    for (int32_t owner = 0; owner < 5; ++owner)
        Album().AddOrReplace(Card(owner));
    constexpr int32_t kDraws = 20000;
    struct Row
    {
        int32_t yesterday;
        double chances[4];
    };
    // chances[n] is the share of days with n visitors. After a day with three, half the days stay
    // empty; after an empty day at least one visitor always comes.
    for (const Row& row : {Row{3, {0.5, 0.3, 0.15, 0.05}}, Row{0, {0.0, 0.4, 0.3, 0.3}}}) {
        int32_t seen[4] = {};
        for (int32_t i = 0; i < kDraws; ++i) {
            // ChooseVisitors writes its own picks into the history, so without this reset each
            // draw would count the visitors of the draw before it. The ids marked below belong to
            // no album card, which keeps the recent-visit penalty out of the result.
            std::memset(Visitors().HistoryEntry(0, 0), 0, CTripleSlotRecord::kHistorySize);
            for (int32_t k = 0; k < row.yesterday; ++k)
                MarkVisited(0, k, Card(10 + k));
            ChooseVisitors(Visitors());
            int32_t n = 0;
            for (int32_t k = 0; k < 3; ++k)
                n += Visitors().GetAlbumIndex(k) >= 0 ? 1 : 0;
            ++seen[n];
        }
        // For a chance of 0.5 the standard deviation over 20000 draws is about 0.0035, so 0.01
        // leaves nearly three of them.
        for (int32_t n = 0; n < 4; ++n)
            EXPECT_NEAR(seen[n] / double(kDraws), row.chances[n], 0.01) << row.yesterday << " yesterday, " << n;
    }
}

// Only album card 0 can be chosen, so slots 1 and 2 must stay at -1 even on days when the draw
// asks for two or three visitors.
TEST_F(VillageVisitorsTest, ChosenCardsGoToTheSlotsAndTodaysHistory)
{
    Album().AddOrReplace(Card(0));
    Album().AddOrReplace(Card(1, "model_variant -1\n"));  // cannot appear as a guest
    Album().AddOrReplace(Card(2, "tick 0\n"));
    MarkVisited(8, 1, Card(7));
    int32_t visited = 0;
    for (int32_t day = 0; day < 50; ++day) {
        ChooseVisitorsForDay(Visitors());
        EXPECT_EQ(Visitors().GetAlbumIndex(1), -1);
        EXPECT_EQ(Visitors().GetAlbumIndex(2), -1);
        const int32_t index = Visitors().GetAlbumIndex(0);
        // An empty day is a valid result, since one visitor yesterday leaves a chance of none
        // today.
        if (index < 0)
            continue;
        ++visited;
        EXPECT_EQ(index, 0);
        EXPECT_EQ(0, std::memcmp(Visitors().HistoryEntry(0, 0), Album().CardAt(0)->IdBytes(), 32));
        EXPECT_EQ(0, std::memcmp(Visitors().SlotAt(0)->Bytes().data(), Album().CardAt(0)->Bytes().data(), 912));
        // The only candidate comes even after a visit two days ago.
        EXPECT_TRUE(IsRecentVisitor(Visitors(), Album().CardAt(0)->IdBytes()) || day < 2);
    }
    // Without this, a run in which nobody ever came would skip the checks above and still pass.
    EXPECT_GT(visited, 0);
    // The oldest row fell off the end: row 9 of day 8 ago is long gone.
    for (int32_t r = 0; r < 10; ++r)
        EXPECT_NE(0, std::memcmp(Visitors().HistoryEntry(r, 1), Card(7).IdBytes(), 24)) << r;
}

TEST_F(VillageVisitorsTest, RecentMeansOneToFourDaysAgo)
{
    const CVillageCard card = Card(3);
    // Both edges of the range are tried: rows 0 and 5 lie just outside it, rows 1 and 4 just
    // inside.
    for (const auto& [row, recent] :
         {std::pair{0, false}, std::pair{1, true}, std::pair{4, true}, std::pair{5, false}}) {
        std::memset(Visitors().HistoryEntry(0, 0), 0, CTripleSlotRecord::kHistorySize);
        MarkVisited(row, 2, card);
        EXPECT_EQ(IsRecentVisitor(Visitors(), card.IdBytes()), recent) << row;
    }
    // The download number is not part of the test.
    MarkVisited(1, 0, card);
    // A copy that differs in its download number alone must still be recognised. The mark left in
    // row 5 by the loop is too old to count, so the match comes from row 1.
    CVillageCard downloaded = card;
    downloaded.PutS32(CVillageCard::kDownloadOffset, 3001);
    EXPECT_TRUE(IsRecentVisitor(Visitors(), downloaded.IdBytes()));
}

// The first two arguments are the sizes of two groups, cards that have not visited lately and
// cards that have. The result is an index within the group reported through which, or -1 when both
// are empty.
TEST_F(VillageVisitorsTest, ACardThatVisitedLatelyIsTenTimesLessLikely)
{
    int32_t which = -1;
    EXPECT_EQ(PickVisitorCard(0, 0, which), -1);
    EXPECT_EQ(PickVisitorCard(0, 1, which), 0);
    EXPECT_EQ(which, 1);
    int32_t other = 0;
    constexpr int32_t kDraws = 22000;
    for (int32_t i = 0; i < kDraws; ++i) {
        ASSERT_EQ(PickVisitorCard(1, 1, which), 0);
        other += which == 0 ? 1 : 0;
    }
    // With one card in each group the weights are 100 and 10, so the first is expected in 100 of
    // 110 draws, about 20000 of the 22000.
    EXPECT_NEAR(other / double(kDraws), 100.0 / 110.0, 0.01);
}

TEST_F(VillageVisitorsTest, AVisitorStaysAwayOnceItsCardLeavesTheAlbum)
{
    Album().AddOrReplace(Card(0, "row_id 1\n"));
    // The album index and today's history entry are set together, the state a real choice leaves
    // behind; the refresh then fills in the card and the owner row.
    Visitors().SetAlbumIndex(0, 0);
    MarkVisited(0, 0, *Album().CardAt(0));
    RefreshVisitorCards(Visitors());
    ASSERT_NE(Visitors().SlotAt(0), nullptr);
    ASSERT_NE(Visitors().OwnerRowAt(0), nullptr);
    Album().RemoveAt(0);
    // The removal is followed by a second refresh, which must empty the slot instead of keeping an
    // index to a card that is gone.
    RefreshVisitorCards(Visitors());
    EXPECT_EQ(Visitors().GetAlbumIndex(0), -1);
    EXPECT_EQ(Visitors().SlotAt(0), nullptr);
}

// One row of the table: the card lines for each side and the expected talk id, with -1 for a topic
// that does not apply.
struct TopicCase
{
    int32_t kind;
    const char* visitor;
    const char* own;
    int32_t talk;
};

TEST_F(VillageVisitorsTest, EachTopicComparesTheVisitorWithTheOwnCard)
{
    const int32_t today = GetTodayDayNumber().Get();
    // The table keeps c_str() pointers into these four strings, so they have to outlive it. Taking
    // the days relative to today pins the step between 19 and 20 days on any date.
    const std::string day3 = "exchange_day " + std::to_string(today - 3) + "\n";
    const std::string day5 = "exchange_day " + std::to_string(today - 5) + "\n";
    const std::string day19 = "exchange_day " + std::to_string(today - 19) + "\n";
    const std::string day20 = "exchange_day " + std::to_string(today - 20) + "\n";
    const TopicCase cases[] = {
        {0, day3.c_str(), "", 60030},
        {0, day5.c_str(), "", 60020},
        {0, day19.c_str(), "", 60000},
        {0, day20.c_str(), "", 60010},
        {1, "", "", -1},
        {2, "", "", 63000},
        {3, "", "", 63010},
        {4, "experience 1000000\n", "", 63030},
        {4, "experience 500000\n", "", 63020},
        {4, "experience 499999\n", "", -1},
        {5, "level9 30\n", "", 63040},
        {5, "level9 29\n", "", -1},
        {6, "best_experience 1\n", "", 63050},
        {6, "", "", -1},
        {7, "exhibition 1023\n", "", 63060},
        {7, "exhibition 511\n", "", -1},
        {8, "expeditions 1\n", "expeditions 3\n", 64000},
        {8, "expeditions 0\n", "expeditions 3\n", -1},
        {8, "expeditions 4\n", "expeditions 3\n", 64010},
        {8, "expeditions 4\n", "expeditions 0\n", -1},
        {8, "", "", -1},
        {9, "costumes 2\n", "costumes 5\n", 64020},
        {9, "costumes 6\n", "costumes 5\n", 64030},
        {10, "counted 3\n", "counted 4\n", 64040},
        {10, "counted 4\n", "counted 4\n", -1},
        {12, "exhibition 1\n", "exhibition 3\n", 64190},
        {12, "", "exhibition 3\n", -1},
        {13, "masters 1\n", "masters 2\n", 64200},
        {13, "masters 3\n", "masters 2\n", 64210},
        {13, "masters 2\n", "masters 2\n", -1},
        {14, "", "", -1},
        {-1, "", "", -1},
    };
    for (const TopicCase& c : cases) {
        // Own() refers to the card inside the album, so it is overwritten in place. Each case
        // starts from a freshly built card and inherits no field from the case before.
        std::memcpy(Own().Bytes().data(), Card(50, c.own).Bytes().data(), CVillageCard::kSize);
        EXPECT_EQ(EvaluateVisitorTopic(c.kind, Card(1, c.visitor)), c.talk) << c.kind << ": " << c.visitor;
    }
    // Kind 1 asks the village's card set, then the exchange count's tier.
    const CVillageCard placed = Card(1, "exchanges 8\n");
    Village().GetCardSet().Put(&placed, 2);
    // The second card has the same id but no exchanges line. It is still found in the set and gets
    // the lowest talk, 61000, where 8 exchanges give 61040.
    EXPECT_EQ(EvaluateVisitorTopic(1, placed), 61040);
    EXPECT_EQ(EvaluateVisitorTopic(1, Card(1)), 61000);
}

TEST_F(VillageVisitorsTest, KindElevenDrawsAmongFourteenComparisons)
{
    // Each comparison passes alone when the visitor's field is below the
    // own card's.
    const char* fields[14] = {"profile_stage 1",
                              "look_stage 1",
                              "growth_level 1",
                              "small_level 1",
                              "facility_levels_a 1",
                              "facility_levels_a 0 0 1",
                              "facility_levels_a 0 0 0 0 1",
                              "facility_levels_a 0 0 0 1",
                              "facility_levels_a 0 1",
                              "facility_levels_b 1",
                              "facility_levels_b 0 0 1",
                              "facility_levels_b 0 0 0 0 1",
                              "facility_levels_b 0 0 0 1",
                              "facility_levels_b 0 1"};
    const CVillageCard visitor = Card(1);
    // The array order is the comparison index, so it must not be sorted: the facility levels go by
    // position 0, 2, 4, 3, 1. As one comparison passes at a time, the random draw of kind 11 has a
    // single possible outcome, for example 64050 + 10 * 4 = 64090 for the first facility level.
    for (int32_t i = 0; i < 14; ++i) {
        std::memcpy(Own().Bytes().data(), Card(50, std::string(fields[i]) + "\n").Bytes().data(), CVillageCard::kSize);
        EXPECT_EQ(EvaluateVisitorComparison(i, visitor), 64050 + 10 * i) << fields[i];
        EXPECT_EQ(EvaluateVisitorComparison(i, Own()), -1) << fields[i];
        EXPECT_EQ(EvaluateVisitorTopic(11, visitor), 64050 + 10 * i) << fields[i];
        for (int32_t j = 0; j < 14; ++j) {
            if (j != i) {
                ASSERT_EQ(EvaluateVisitorComparison(j, visitor), -1) << fields[i] << " " << j;
            }
        }
    }
    // With equal cards no comparison passes, and kind 11 must give -1 rather than some default
    // talk.
    std::memcpy(Own().Bytes().data(), visitor.Bytes().data(), CVillageCard::kSize);
    EXPECT_EQ(EvaluateVisitorTopic(11, visitor), -1);
}

TEST_F(VillageVisitorsTest, TopicsAreUsedOnceADayAndAFailureRecordsNothing)
{
    const CVillageCard visitor = Card(1);
    std::memcpy(Own().Bytes().data(), visitor.Bytes().data(), CVillageCard::kSize);
    // 0xff marks a free entry. A successful choice stores its kind in the first free one, so the
    // array must be kept for the whole day.
    uint8_t used[3] = {0xff, 0xff, 0xff};
    const int32_t first = ChooseVisitorTopic(used, visitor, 0);
    EXPECT_NE(first, -1);
    EXPECT_NE(used[0], 0xff);
    EXPECT_EQ(used[1], 0xff);
    // Kinds 0, 2 and 3 always pass; with them used, nothing else does for an
    // equal card.
    uint8_t full[3] = {0, 2, 3};
    EXPECT_EQ(ChooseVisitorTopic(full, visitor, 0), -1);
    EXPECT_EQ(full[0], 0);
    EXPECT_EQ(full[2], 3);
    // With 0 and 2 used, kind 3 is the only one left that passes, so the talk is certain whatever
    // the draw.
    uint8_t two[3] = {0, 2, 0xff};
    EXPECT_EQ(ChooseVisitorTopic(two, visitor, 0), 63010);
    EXPECT_EQ(two[2], 3);
}

TEST_F(VillageVisitorsTest, AGiftReadyVisitorOffersItsGiftTalk)
{
    InstallVisitorTalkRules();
    const CVillageCard card = Card(1, "exchanges 4\n");
    Album().AddOrReplace(card);
    Visitors().SetAlbumIndex(1, 0);
    MarkVisited(0, 1, card);
    RefreshVisitorCards(Visitors());
    // Slot n belongs to cat 8100 + n, so album card 0 in slot 1 speaks through 8101. Four
    // exchanges are not enough for a gift talk until the cat is also gift-ready.
    EXPECT_EQ(Visitors().GiftTalkFor(8101), -1);
    Roster().FindById(8101)->SetGiftReady();
    EXPECT_EQ(Visitors().GiftTalkFor(8101), 62020);
    EXPECT_EQ(Visitors().GiftTalkFor(8100), -1);
    EXPECT_NE(Visitors().TopicTalkFor(8101), -1);
    EXPECT_EQ(Visitors().TopicTalkFor(8103), -1);
    // The rules are static and would otherwise stay installed for later tests.
    CTripleSlotRecord::SetTalkRules(nullptr);
}

TEST_F(VillageVisitorsTest, ASavedAlbumCardVisitsOnTheDayAfterALoad)
{
    // The state of a saved day's end with one card at album card 0.
    Village().GetProgress().SetPhase(3);
    Album().AddOrReplace(Card(0, "counted 12\n"));
    std::vector<uint8_t> image(SaveImageSize());
    ASSERT_TRUE(SaveImageWrite(GetGameData(), image));
    ASSERT_EQ(SaveImageRead(GetGameData(), image), kSaveImageApplied);
    InstallVisitorTalkRules();
    ChooseVisitorsForDay(Visitors());
    RefreshVillageCardsForDay(true, false);
    // No visit is in the history, and an empty yesterday rules out an empty today, so slot 0 must
    // be filled whatever the draw gives.
    ASSERT_NE(Visitors().SlotAt(0), nullptr);
    EXPECT_EQ(0, std::memcmp(Visitors().SlotAt(0)->Bytes().data(), Album().CardAt(0)->Bytes().data(), 912));
    EXPECT_EQ(Visitors().TopicTalkFor(8103), -1);
    EXPECT_NE(Visitors().TopicTalkFor(8100), -1);
    CTripleSlotRecord::SetTalkRules(nullptr);
}

}  // namespace
