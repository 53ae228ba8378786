/*
 * Checks which action group numbers pass unchanged and which give 0, and how a party member list
 * places and groups its entries. The ranking tests put fake characters behind logic brains, add
 * one entry for each brain, call Rank and read the results back by index.
 */
#include "ai/AiBrain.h"
#include "ai/AiPartyMembers.h"
#include "ai/AiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using aitest::FakeCharacters;
using Entry = CAiPartyMemberList::Entry;

TEST(AiPartyMembersTest, KnownGroupsPassAndOthersGiveZero)
{
    // The cases sit on the range ends: 27 passes and 28 gives 0, 549 gives 0 and 550 passes, 579
    // passes and 580 gives 0.
    const struct
    {
        int32_t group;
        int32_t expected;
    } cases[] = {{5, 0},   {575, 575}, {1, 1},     {20, 20}, {27, 27},   {28, 0}, {55, 55}, {56, 0},
                 {549, 0}, {550, 550}, {579, 579}, {580, 0}, {700, 700}, {0, 0},  {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(AiCheckActionGroup(c.group), c.expected) << c.group;
}

class AiPartyRankTest : public ::testing::Test
{
protected:
    // Takes the next brain of the four, so a test may call this four times before it sets used
    // back to 0.
    CAiLogicBrain* Member(float x)
    {
        CActor* actor = chars.Add(0, 1);
        chars.Of(actor).position[0] = x;
        brains[used].SetCharacter(actor);
        return &brains[used++];
    }
    FakeCharacters chars;
    CAiLogicBrain brains[4];
    int used = 0;
};

TEST_F(AiPartyRankTest, PlacesFollowXLargestFirst)
{
    CAiPartyMemberList list;
    EXPECT_FALSE(list.Rank());
    CAiLogicBrain* a = Member(5.0f);
    CAiLogicBrain* b = Member(9.0f);
    CAiLogicBrain* c = Member(1.0f);
    list.Add({a, 0, 1, 1, 0});
    list.Add({b, 0, 2, 1, 0});
    list.Add({c, 0, 3, 1, 0});
    // The list holds three entries. This fourth one is dropped, so the count stays 3 and
    // suggestion 4 is not found.
    list.Add({Member(4.0f), 0, 4, 1, 0});
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_FALSE(list.ContainsSuggestion(4));
    ASSERT_TRUE(list.Rank());
    EXPECT_TRUE(list.IsRanked());
    for (uint32_t i = 0; i < 3; ++i) {
        Entry e;
        ASSERT_TRUE(list.GetEntry(i, &e));
        // The place counts up with x: 1 gives 0, 5 gives 1 and 9 gives 2.
        const int32_t expected = e.brain == a ? 1 : e.brain == b ? 2 : 0;
        EXPECT_EQ(e.place, expected);
    }
    Entry none;
    EXPECT_FALSE(list.GetEntry(3, &none));
    list.Clear();
    EXPECT_FALSE(list.IsRanked());
    EXPECT_FALSE(list.ContainsBrain(a));
}

TEST_F(AiPartyRankTest, GroupsFollowSupportAndSharedSuggestions)
{
    // In these cases the group is 3 minus the support: supports 3, 2, 2 give groups 0, 1, 1.
    const struct
    {
        int32_t support[3];
        int32_t suggestion[3];
        int32_t groups[3];  // in support order
    } cases[] = {
        {{3, 2, 2}, {7, 8, 9}, {0, 1, 1}},
        {{2, 2, 1}, {7, 7, 9}, {1, 1, 2}},
        {{1, 2, 3}, {7, 8, 9}, {0, 1, 2}},
    };
    for (const auto& c : cases) {
        CAiPartyMemberList list;
        for (int i = 0; i < 3; ++i)
            list.Add({Member(static_cast<float>(3 - i)), 0, c.suggestion[i], c.support[i], 0});
        ASSERT_TRUE(list.Rank());
        // Rank also reorders the entries: the last case is added with supports 1, 2, 3 and read
        // back as 3, 2, 1.
        for (uint32_t i = 0; i < 3; ++i) {
            Entry e;
            ASSERT_TRUE(list.GetEntry(i, &e));
            EXPECT_EQ(e.group, c.groups[i]) << c.support[0] << c.support[1] << c.support[2] << " at " << i;
        }
        // Three cases of three members would run past the four brains, so each case starts again
        // at the first.
        used = 0;
    }
}

}  // namespace
