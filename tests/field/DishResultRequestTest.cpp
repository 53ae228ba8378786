/*
 * Checks whom the dish result scene casts when no particular cat is given. Slot 0 holds 1080 and
 * slot 5 holds 0; slots 1 to 4 are for the work group, and 6 and 7 for two others.
 */
#include "field/VillageRequests.h"

#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatRoster.h"

#include <algorithm>

namespace {

// Residents 10..13 of work group 6 (10 and 11 on map 110, 12 on map 200,
// 13 on map 130), residents 20..22 elsewhere, the excluded 1300, an
// outsider 30 and a kind-3 resident 40.
class DishResultRequestTest : public VillageTestFixture
{
protected:
    // Doesn't boot: a test attaches its own cats first and boots afterwards.
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
    }

    // Taking the array by reference fixes its length at compile time.
    void Cast(int32_t (&cast)[CDishResultRequest::kCastSlots]) { CDishResultRequest::CastWithoutCat(cast); }
};

TEST_F(DishResultRequestTest, WithoutEligibleCatsTheCookIsCastAlone)
{
    AttachCats({{.id = 0, .resident = true}, {.id = 30}, {.id = 40, .kind = 3, .resident = true}});
    Boot();
    int32_t cast[CDishResultRequest::kCastSlots];
    Cast(cast);
    // Nobody here qualifies: 30 is no resident and 40 is of kind 3, so the free slots stay at -1.
    const int32_t expected[] = {1080, -1, -1, -1, -1, 0, -1, -1};
    EXPECT_TRUE(std::equal(std::begin(cast), std::end(cast), std::begin(expected)));
}

TEST_F(DishResultRequestTest, TheGroupOnItsMapsComesFirstAndTwoOthersFollow)
{
    AttachCats({{.id = 0, .resident = true},
                {.id = 10, .resident = true, .workplace = 6},
                {.id = 11, .resident = true, .workplace = 6},
                {.id = 12, .resident = true, .workplace = 6},
                {.id = 13, .resident = true, .workplace = 6},
                {.id = 20, .resident = true},
                {.id = 21, .resident = true},
                {.id = 30},
                {.id = 1300, .resident = true}});
    Boot();
    const struct
    {
        // Maps 110 and 130 count for the group and 200 does not, so 12 drops out of it.
        int32_t id, map;
    } places[] = {{10, 110}, {11, 110}, {12, 200}, {13, 130}};
    for (const auto& place : places) {
        CCatRecord* record = Roster().FindById(place.id);
        ASSERT_NE(record, nullptr);
        record->SetWorkplace(6);
        record->SetLocation(place.map, place.map * 1000, false);
    }
    int32_t cast[CDishResultRequest::kCastSlots];
    Cast(cast);
    EXPECT_EQ(cast[0], 1080);
    std::vector<int32_t> group(cast + 1, cast + 5);
    // The order within the group is left open, so it is sorted first; the unfilled fourth slot,
    // -1, then leads.
    std::sort(group.begin(), group.end());
    EXPECT_EQ(group, (std::vector<int32_t>{-1, 10, 11, 13}));
    EXPECT_EQ(cast[5], 0);
    // The rest: the eligible ones not cast yet, never the excluded or the
    // outsider.
    std::vector<int32_t> rest(cast + 6, cast + 8);
    std::sort(rest.begin(), rest.end());
    // Cats 12, 20 and 21 compete for two slots. Which two win is left open, but they must differ.
    for (int32_t id : rest)
        EXPECT_TRUE(id == 12 || id == 20 || id == 21) << id;
    EXPECT_NE(rest[0], rest[1]);
}

}  // namespace
