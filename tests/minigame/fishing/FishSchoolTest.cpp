/*
 * Tests a school of fish from the draw to the catch. Populate draws kinds from a lottery and fills
 * the slots, ChooseBiters picks the fish for the bait, and GiveChosenFish puts its item into
 * storage, spends a bait and counts a use. A choice has to come before a catch; with none, nothing
 * is given. Facilities and flags belong to the whole game, which is how a catch in one school can
 * change what another holds.
 */
#include "minigame/fishing/FishSchool.h"

#include "FishingTestFixture.h"
#include "gamedata/items/ItemId.h"
#include "gamedata/items/ItemStorage.h"
#include "minigame/fishing/FishMath.h"
#include "village/FacilityStates.h"

#include <memory>

namespace {

constexpr float kDt = 1.0f / 30.0f;
const Vector4 kCentre = fishmath::Point(0.0f, 0.0f, 0.0f);

class FishSchoolTest : public FishingTestFixture
{
protected:
    std::unique_ptr<CFishSchool> Populated(int32_t spot = 0)
    {
        auto school = std::make_unique<CFishSchool>(spot, kCentre, 3.0f);
        school->Populate({}, 301);
        return school;
    }

    static int32_t CountItem(const CFishSchool& school, int32_t item)
    {
        int32_t n = 0;
        // Slots may be empty, so a null fish is skipped and the slot count is not the fish count.
        for (int32_t slot = 0; slot < school.GetSlotCount(); ++slot)
            if (const CFishEntity* fish = school.GetFishAt(slot))
                n += fish->GetRow().ItemId() == item ? 1 : 0;
        return n;
    }

    // Chooses again until the item's fish holds the bait; false when none
    // does within a hundred casts.
    static bool ChooseItem(CFishSchool& school, int32_t item)
    {
        for (int32_t i = 0; i < 100; ++i) {
            // Withdraws the choice of the previous cast before a new one is made.
            school.CancelAll();
            school.ChooseBiters(kCentre);
            if (school.GetChosenItemId() == item)
                return true;
        }
        return false;
    }
};

TEST_F(FishSchoolTest, ASpotDrawsFromFacilityFourAtTheSpotsStep)
{
    BootWith({FishKind{}});
    const auto school = Populated(3);
    // Spot 3 is expected at step 4, one above its own number.
    EXPECT_EQ(school->GetKindDraw().GetRowId(), FacilityLotteryRowId(4, 4));
    EXPECT_EQ(school->GetKindDraw().GetTableKind(), 3);
    EXPECT_EQ(school->GetFishCount(), 5);
}

TEST_F(FishSchoolTest, TheFirstSpecialCatchSendsEverySpecialOfItsKindAway)
{
    BootWith({FishKind{.row = 0}, FishKind{.row = 1, .item = 4500}}, {{4500, 100.0f}});
    Flags().Set(923, true);
    Facility(4).SetLooseUnits(5);
    const auto a = Populated(0);
    const auto b = Populated(1);
    // At chance 100 a single draw gives the special, as the next test shows with 50 out of 50. The
    // count of 1 therefore comes from a limit kept while the school is filled.
    ASSERT_EQ(CountItem(*a, 4500), 1);  // never a second one in a school
    ASSERT_EQ(CountItem(*b, 4500), 1);
    ASSERT_TRUE(ChooseItem(*a, 4500));
    EXPECT_EQ(a->GiveChosenFish(), 1);
    EXPECT_TRUE(Flags().Test(890));
    // Each school removes its own special fish, so both are asked. School b goes from five fish to
    // four although the catch was made in a.
    a->PruneSpecialFish();
    b->PruneSpecialFish();
    EXPECT_EQ(CountItem(*b, 4500), 0);
    EXPECT_EQ(b->GetFishCount(), 4);
    // Even at chance 100 the draw now falls back to kind 0.
    EXPECT_EQ(b->DrawFishKind(), 0);
}

TEST_F(FishSchoolTest, TheSpecialChanceMustBeatTheDrawnNumber)
{
    struct Case
    {
        float chance;
        int32_t specials;
    };
    // The draws are random, but the two ends are exact: chance 0 loses to every drawn number, even
    // 0, and chance 100 beats them all.
    for (const Case c : {Case{0.0f, 0}, Case{100.0f, 50}}) {
        BootWith({FishKind{.row = 0}, FishKind{.row = 1, .item = 4500}}, {{4500, c.chance}});
        Flags().Set(923, true);
        {
            // The inner block destroys the school before TearDown removes the game data it works
            // on.
            CFishSchool school(0, kCentre, 3.0f);
            int32_t specials = 0;
            for (int32_t i = 0; i < 50; ++i)
                specials += school.DrawFishKind() == 1 ? 1 : 0;
            EXPECT_EQ(specials, c.specials) << c.chance;
        }
        // Each case needs a fresh boot. The framework runs its own TearDown after the test, so
        // every one called here is paired with a SetUp.
        TearDown();
        SetUp();
    }
}

TEST_F(FishSchoolTest, AMissingFishComesBackInvisibleAfterNinetyFrames)
{
    BootWith({FishKind{}});
    const auto school = Populated();
    // Starting the counter from 0 makes the number of frames below exact.
    school->SetRespawnCounter(0);
    school->RemoveFish(school->GetFishAt(2));
    // These 91 updates leave the school at four fish; the one after them, the 92nd, brings back
    // the fifth.
    for (int32_t frame = 0; frame < 91; ++frame)
        school->Update(kDt);
    EXPECT_EQ(school->GetFishCount(), 4);
    school->Update(kDt);
    ASSERT_EQ(school->GetFishCount(), 5);
    int32_t hidden = 0;
    for (int32_t slot = 0; slot < school->GetSlotCount(); ++slot)
        if (const CFishEntity* fish = school->GetFishAt(slot))
            hidden += fish->GetAppear() == 0 ? 1 : 0;
    // Only the newcomer starts at 0, so the fish made by Populate are not waiting to appear.
    EXPECT_EQ(hidden, 1);
}

TEST_F(FishSchoolTest, ALoneFishApproachesAndNoneLooks)
{
    BootWith({FishKind{}});
    const auto school = Populated();
    // Starts at slot 1 so that the fish in slot 0 is the one left.
    for (int32_t slot = 1; slot < school->GetSlotCount(); ++slot)
        school->RemoveFish(school->GetFishAt(slot));
    ASSERT_EQ(school->GetFishCount(), 1);
    school->ChooseBiters(kCentre);
    EXPECT_EQ(school->GetFishAt(0)->GetRequestedMode(), CFishEntity::kModeApproach);
    EXPECT_EQ(school->GetChosenRowId(), 0);
}

TEST_F(FishSchoolTest, TheCatchGoesToStorageWithAUseAndABaitSpent)
{
    BootWith({FishKind{}});
    Facility(4).SetLooseUnits(5);
    const auto school = Populated();
    school->ChooseBiters(kCentre);
    EXPECT_EQ(school->GiveChosenFish(), 1);
    EXPECT_EQ(ItemStorageCount(GetGameData()->GetItemStorage(), CItemId(1800), kItemPoolBox), 1u);
    EXPECT_EQ(Facility(4).GetTotalUnits(), 4);
    EXPECT_EQ(Facility(4).GetUseCount(), 1);
    EXPECT_EQ(Facility(4).GetUseCountToday(), 1);
    // The caught fish leaves the school and the choice is cleared with it, so the same fish cannot
    // be given twice.
    EXPECT_EQ(school->GetFishCount(), 4);
    EXPECT_EQ(school->GetChosenRowId(), -1);
}

TEST_F(FishSchoolTest, Map610CountsTheUseOnFacilityNineAndSpendsFacilityFoursBait)
{
    BootWith({FishKind{}});
    Facility(4).SetLooseUnits(5);
    {
        // Map 610's lottery has no rows here: one fish is added by hand.
        CFishSchool school(0, kCentre, 3.0f);
        school.Populate({}, 610);
        ASSERT_NE(school.AddFish(0), nullptr);
        // With a single fish in the school the choice can only fall on that one.
        school.ChooseBiters(kCentre);
        EXPECT_EQ(school.GiveChosenFish(), 1);
    }
    EXPECT_EQ(Facility(9).GetUseCount(), 1);
    EXPECT_EQ(Facility(4).GetUseCount(), 0);
    EXPECT_EQ(Facility(4).GetTotalUnits(), 4);
}

TEST_F(FishSchoolTest, FishThatCannotBeMadeAreLeftOut)
{
    // Item 1900 has no fish kind; the fish objects refuse null parts.
    struct Case
    {
        int16_t item;
        bool refuse;
    };
    // The two cases fail at different points: item 1900 when its kind is looked up, item 1800 only
    // when its object is made.
    for (const Case c : {Case{1900, false}, Case{1800, true}}) {
        // Five equal items leave the lottery no other result.
        BootWith({FishKind{}}, {}, {c.item, c.item, c.item, c.item, c.item});
        m_objects.refuseNullParts = c.refuse;
        {
            const auto school = Populated();
            EXPECT_EQ(school->GetFishCount(), 0);
            // A hundred updates go past the 92 after which a missing fish returns, so the attempts
            // to refill the school are covered as well.
            for (int32_t frame = 0; frame < 100; ++frame)
                school->Update(kDt);
            EXPECT_EQ(school->GetFishCount(), 0);
            school->ChooseBiters(kCentre);
            EXPECT_EQ(school->GiveChosenFish(), 0);
        }
        TearDown();
        SetUp();
    }
}

}  // namespace
