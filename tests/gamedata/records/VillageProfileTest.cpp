/*
 * Checks the village profile: its name, guide, daily condition, stages and representative cats,
 * and the save and system forms that carry them. Random results are predicted by a second
 * generator with the same seed, which must make the same draws in the same order. Applying a stage
 * shows in the decoration record handed to the profile, so the stage tests read their results
 * there.
 */
#include "gamedata/records/VillageProfile.h"

#include "foundation/util/RandomGenerator.h"
#include "gamedata/VillageTestFixture.h"

#include <array>
#include <cstring>
#include <set>

namespace {

constexpr uint32_t kSeed = 0x5EED07;
constexpr int32_t kGuides[] = {2300, 2330, 2340, 2350, 2360};

class VillageProfileTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
    }

    CVillageDecorationRecord m_decoration;
    CDecorationItemSet m_decorations;
};

TEST_F(VillageProfileTest, ClearNamesTheVillageInShiftJisAndDrawsTheGuideFromGenerator7)
{
    GetRandomGenerator(kRandomGame).SetSeed(kSeed);
    // The twin repeats the game generator's sequence, so the guide has to come from Clear's first
    // draw; an earlier draw would shift the pick.
    CRandomGenerator twin(kSeed);
    CVillageProfile profile;
    profile.Clear(m_decoration, m_decorations);
    EXPECT_EQ(profile.GetGuideId(), kGuides[twin.Next() % 5]);
    const uint8_t name[] = {0x82, 0xC5, 0x82, 0xD3, 0x82, 0xA5, 0x82, 0xE9, 0x82, 0xC6, 0x82, 0xDE, 0x82, 0xE7, 0};
    EXPECT_EQ(std::memcmp(profile.GetName(), name, sizeof(name)), 0);
    EXPECT_EQ(profile.GetRequestedStage(), 0);
    EXPECT_EQ(profile.GetAppliedStage(), 0);
    EXPECT_EQ(profile.GetDailyCondition(), 0);
    EXPECT_EQ(m_decoration.GetSlot(100), 9);
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(profile.GetRepresentativeCat(i), -1);
}

TEST_F(VillageProfileTest, SetNameKeepsSixteenBytesAndTheTerminator)
{
    CVillageProfile profile;
    profile.SetName("ABCDEFGHIJKLMNOPQRST");
    std::array<uint8_t, 64> form{};
    profile.WriteSave(form);
    EXPECT_EQ(std::memcmp(form.data(), "ABCDEFGHIJKLMNOP", 16), 0);
    EXPECT_EQ(form[16], 0);
    // The shorter name must clear the rest of the field, or letters of the longer one would go
    // into the save.
    profile.SetName("Oak");
    profile.WriteSave(form);
    for (uint32_t i = 3; i < 17; ++i)
        EXPECT_EQ(form[i], 0) << i;

    // A file's name without its terminator still ends at byte 16 once read.
    std::array<uint8_t, 64> unterminated;
    unterminated.fill('x');
    for (const bool system : {false, true}) {
        CVillageProfile read;
        if (system)
            read.ReadSystem(unterminated);
        else
            read.ReadSave(unterminated);
        EXPECT_EQ(std::strlen(read.GetName()), 16u) << system;
    }
}

TEST_F(VillageProfileTest, DailyConditionFollowsTheWeights)
{
    GetRandomGenerator(kRandomGame).SetSeed(kSeed);
    CRandomGenerator twin(kSeed);
    CVillageProfile profile;
    for (int32_t i = 0; i < 200; ++i) {
        profile.RollDailyCondition();
        const uint32_t r = twin.Next() % 100;
        // The weights are 10, 20, 40, 20 and 10 percent: a draw of 29 gives condition 1 and 30
        // gives 2. A roll takes exactly one number, or the twin would fall out of step.
        const int32_t expected = r < 10 ? 0 : r < 30 ? 1 : r < 70 ? 2 : r < 90 ? 3 : 4;
        ASSERT_EQ(profile.GetDailyCondition(), expected) << i;
    }
}

TEST_F(VillageProfileTest, StagesRiseToThreeAndAnAppliedStageRunsItsAction)
{
    CVillageProfile profile;
    profile.Clear(m_decoration, m_decorations);
    profile.RaiseRequestedStage();
    // Stage 1 brings house 8, stage 2 house 1 with object 1009 in slot 0, and stage 3 object 2009
    // there.
    profile.ApplyStage(m_decoration, m_decorations);
    EXPECT_EQ(profile.GetAppliedStage(), 1);
    EXPECT_EQ(m_decoration.GetSlot(100), 8);
    profile.RaiseRequestedStage();
    profile.ApplyStage(m_decoration, m_decorations);
    EXPECT_EQ(m_decoration.GetSlot(100), 1);
    EXPECT_EQ(m_decoration.GetSlot(0), 1009);
    for (int32_t i = 0; i < 200; ++i)
        profile.RaiseRequestedStage();
    EXPECT_EQ(profile.GetRequestedStage(), 3);
    profile.ApplyStage(m_decoration, m_decorations);
    EXPECT_EQ(m_decoration.GetSlot(0), 2009);

    // A loaded stage 4 is taken as it is and runs nothing.
    std::array<uint8_t, 64> form{};
    profile.WriteSave(form);
    form[18] = 4;
    profile.ReadSave(form);
    // House index 0 is slot 100; object 55 is a marker that shows whether a preset ran.
    m_decoration.SetHouseSlot(0, 55);
    profile.ApplyStage(m_decoration, m_decorations);
    EXPECT_EQ(profile.GetAppliedStage(), 4);
    EXPECT_EQ(m_decoration.GetSlot(100), 55);
}

TEST_F(VillageProfileTest, SavedCheckRefusesBadNamesConditionsAndStages)
{
    CVillageProfile profile;
    profile.SetName("Oak");
    std::array<uint8_t, 64> good{};
    profile.WriteSave(good);
    EXPECT_TRUE(CVillageProfile::IsValidSaved(good));
    struct Case
    {
        uint32_t offset;
        uint8_t value;
    };
    // A zero in byte 0 is an empty name, byte 17 is the condition (0 to 4), and bytes 18 and 19
    // are the requested and applied stage (0 to 3). 0xFF and 0x80 are out of range whether read as
    // signed or unsigned.
    for (const Case& c : {Case{0, 0}, Case{17, 5}, Case{18, 4}, Case{19, 0xFF}, Case{18, 0x80}}) {
        std::array<uint8_t, 64> form = good;
        form[c.offset] = c.value;
        EXPECT_FALSE(CVillageProfile::IsValidSaved(form)) << c.offset;
    }
    std::array<uint8_t, 64> unterminated = good;
    // Seventeen bytes also overwrite the terminator at byte 16.
    std::memset(unterminated.data(), 'A', 17);
    EXPECT_FALSE(CVillageProfile::IsValidSaved(unterminated));

    // The system form brings only the first 21 bytes.
    std::array<uint8_t, 64> other = good;
    // The guide number starts at byte 24, past the bytes taken, so it stays 0 while the applied
    // stage from byte 19 arrives.
    other[24] = 0x12;
    other[19] = 2;
    CVillageProfile read;
    read.ReadSystem(other);
    EXPECT_EQ(read.GetAppliedStage(), 2);
    EXPECT_EQ(read.GetGuideId(), 0);
}

TEST_F(VillageProfileTest, RepresentativesAreTheEligibleResidentsInRandomOrder)
{
    // Cat 3003 differs from the picked ones in its second value and 3004 in its last; either
    // difference is enough to be left out.
    AttachCats({{3000, 3, true}, {3001, 3, true}, {3002, 3, true}, {3003, 1, true}, {3004, 3, false}});
    Boot();
    CVillageProfile& profile = Village().GetProfile();
    profile.PickRepresentativeCats(Roster());
    // A set ignores the random order, and a cat picked twice would leave it one short.
    std::set<int32_t> picked;
    for (int32_t i = 0; i < 3; ++i)
        picked.insert(profile.GetRepresentativeCat(i));
    EXPECT_EQ(picked, (std::set<int32_t>{3000, 3001, 3002}));
    EXPECT_EQ(profile.GetRepresentativeCat(3), -1);
}

}  // namespace
