/*
 * Checks the sorting behind the member list without opening a screen: the key built from a cat's
 * value and number, the orders these keys give, and the tables between sort kinds, jobs and
 * messages. The fixture writes the cats' rows before Boot and then clears their job points, so a
 * test sets just the values it sorts by. It sets them on the roster's records, not on the entries,
 * since MemberListSort gets the roster along with the list.
 */
#include "screens/front/MemberList.h"

#include "screens/village/ShopTestSupport.h"

#include "gamedata/VillageData.h"
#include "gamedata/cats/CatRecord.h"
#include "gamedata/cats/CatRoster.h"
#include "resource/CharacterRow.h"

#include <vector>

namespace {

// The player (cat 0, Character kind 1) and cats 5 to 8, numbered 40, 10,
// 30 and 20.
class MemberListTest : public shoptest::ShopTest
{
protected:
    void SetUp() override
    {
        shoptest::ShopTest::SetUp();
        CParamWriter cats;
        // The two arrays go together by index: cat 5 has number 40, cat 6 has 10, cat 7 has 30 and
        // cat 8 has 20.
        const int16_t numbers[] = {0, 40, 10, 30, 20};
        const uint32_t ids[] = {0, 5, 6, 7, 8};
        for (int32_t i = 0; i < 5; ++i)
            cats.AddRow(ids[i], CParamRowBuilder(160).U8(0, i == 0 ? 1 : 0).S16(50, numbers[i]).Bytes());
        m_params.Attach(2, cats);
        Boot();
        for (uint32_t id : ids) {
            CCatRecord* cat = Cat(int32_t(id));
            ASSERT_NE(cat, nullptr) << id;
            for (int32_t job = 0; job < CCatRecord::kJobCount; ++job)
                cat->SetJobPoints(job, -1);
        }
    }
    static CCatRoster& Roster() { return GetGameData()->GetCurrentVillage()->GetRoster(); }
    static CCatRecord* Cat(int32_t id) { return Roster().FindById(id); }
    static std::vector<MemberEntry> List(std::initializer_list<int32_t> ids)
    {
        std::vector<MemberEntry> list;
        // The number is copied from the cat's param row into the entry, so an entry can still be
        // sorted by number when the roster has no such cat.
        for (int32_t id : ids)
            list.push_back({id, nullptr, CCharacterRow(uint32_t(id)).GetRow().S16(50), 0, 0});
        return list;
    }
    // Takes the list by value, so the caller's order is left alone.
    static std::vector<int32_t> Sorted(std::vector<MemberEntry> list, int32_t kind,
                                       MemberSortRules rules = MemberSortRules::Expedition)
    {
        MemberListSort(list.data(), int32_t(list.size()), kind, Roster(), rules);
        std::vector<int32_t> ids;
        for (const MemberEntry& e : list)
            ids.push_back(e.catId);
        return ids;
    }
};

TEST_F(MemberListTest, KeysScaleThePrimaryValueAndClampTheNumber)
{
    // A key is (value + 1) * 150 plus a lower part of number + 1, held to 0 to 149. Kind 0 sorts
    // by the number itself: 3 gives 4 * 150 + 4 = 604, and 200 keeps 201 above but 149 below. Kind
    // 2 uses 150 minus the lower part: 150 - 4 = 146, and 150 - 149 = 1.
    struct Case
    {
        int32_t kind, number, experience, points;
        MemberSortRules rules;
        uint64_t key;
    } cases[] = {
        {0, 3, 0, -1, MemberSortRules::Expedition, 4 * 150 + 4},
        {0, 200, 0, -1, MemberSortRules::Expedition, 201 * 150 + 149},
        {0, -5, 0, -1, MemberSortRules::Expedition, 0},
        // Descending kinds reverse the number so that the smaller one wins.
        {2, 3, 10, -1, MemberSortRules::Expedition, 11 * 150 + 146},
        {2, 200, 10, -1, MemberSortRules::Expedition, 11 * 150 + 1},
        // A job kind without points: last on the expedition list, just above
        // the player on the others.
        {7, 3, 0, -1, MemberSortRules::Expedition, 0},
        {7, 3, 0, -1, MemberSortRules::WithPlayer, 1},
    };
    CCatRecord& cat = *Cat(5);
    for (const Case& c : cases) {
        cat.SetExperience(c.experience);
        cat.SetJobPoints(1, c.points);
        EXPECT_EQ(MemberSortKey(cat, c.number, c.kind, c.rules), c.key) << c.kind << " " << c.number;
    }
    cat.SetJobPoints(1, 100);
    // Keys 0 and 1 are taken by cats without points, so a cat with points starts at 2 and sorts
    // ahead of them.
    EXPECT_GE(MemberSortKey(cat, 3, 7, MemberSortRules::Expedition), 2u);
}

TEST_F(MemberListTest, OrdersAndTieBreaks)
{
    // Kind 0 by number.
    EXPECT_EQ(Sorted(List({5, 6, 7, 8}), 0), (std::vector<int32_t>{6, 8, 7, 5}));
    // Kind 2: equal experience keeps the smaller number first.
    Cat(5)->SetExperience(50);
    Cat(7)->SetExperience(50);
    Cat(8)->SetExperience(10);
    // Cats 7 and 5 tie at 50, and number 30 goes before 40.
    EXPECT_EQ(Sorted(List({5, 6, 7, 8}), 2), (std::vector<int32_t>{7, 5, 8, 6}));
    // Kind 3: the smallest pattern first.
    Cat(5)->SetFatigue(3);
    Cat(6)->SetFatigue(90);
    Cat(7)->SetFatigue(40);
    Cat(8)->SetFatigue(3);
    // Cats 8 and 5 tie at 3, so number 20 goes before 40; then come 40 and 90.
    EXPECT_EQ(Sorted(List({5, 6, 7, 8}), 3), (std::vector<int32_t>{8, 5, 7, 6}));
    // A job kind: cats with points by score, those without last by number.
    Cat(5)->SetJobPoints(1, 10);
    Cat(7)->SetJobPoints(1, 500);
    // Kind 7 reads job 1. Cats 6 and 8 have no points there and follow with numbers 10 and 20.
    EXPECT_EQ(Sorted(List({5, 6, 7, 8}), 7), (std::vector<int32_t>{7, 5, 6, 8}));
    // Cats gone from the roster keep their place in the order of their key.
    std::vector<MemberEntry> list = List({5, 6});
    list.push_back({4242, nullptr, 1, 0, 0});
    // No cat 4242 is in the roster, yet its number 1 still puts it ahead of 10 and 40.
    EXPECT_EQ(Sorted(list, 0), (std::vector<int32_t>{4242, 6, 5}));
}

TEST_F(MemberListTest, ThePlayerComesLastByPatternAndJobs)
{
    // Fatigue 0 and 9000 points would put the player first in both orders; the WithPlayer rules
    // must still place it last.
    Cat(0)->SetFatigue(0);
    Cat(5)->SetFatigue(99);
    Cat(0)->SetJobPoints(1, 9000);
    EXPECT_EQ(Sorted(List({0, 5, 6}), 3, MemberSortRules::WithPlayer), (std::vector<int32_t>{6, 5, 0}));
    EXPECT_EQ(Sorted(List({0, 5, 6}), 7, MemberSortRules::WithPlayer), (std::vector<int32_t>{6, 5, 0}));
    // The expedition rules know no player.
    EXPECT_EQ(Sorted(List({0, 5, 6}), 3), (std::vector<int32_t>{0, 6, 5}));
}

TEST_F(MemberListTest, JobTables)
{
    for (int32_t kind = kMemberFirstJobSortKind; kind < kMemberSortKindCount; ++kind) {
        // Goes from kind to job and back, so the tables must agree for every job kind.
        const int32_t job = JobOfSortKind(kind);
        EXPECT_EQ(JobSortOrder(job), kind - kMemberFirstJobSortKind) << kind;
        EXPECT_EQ(JobTitleMessage(job), kJobSortEntryMessage[kind - kMemberFirstJobSortKind]) << kind;
    }
    // A job outside the sort kinds, such as -1 or 7, gets 127. Job 12 has an order but no title
    // message, and the last label belongs to kind 16.
    EXPECT_EQ(JobSortOrder(-1), 127);
    EXPECT_EQ(JobSortOrder(7), 127);
    EXPECT_EQ(JobSortOrder(12), 10);
    EXPECT_EQ(JobTitleMessage(12), 0);
    EXPECT_EQ(MemberSortLabel(3), 1163);
    EXPECT_EQ(MemberSortLabel(16), 1175);
    EXPECT_EQ(MemberSortLabel(17), 0);
}

}  // namespace
