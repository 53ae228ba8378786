/*
 * Builds fishing schools from a small map written as text and checks how they are chosen and how a
 * bite runs from its start to the landing. Each school test calls BootWith, Load and Build in this
 * order, as Build reads the map that Load attached and fills the global g_fishingState, which the
 * base fixture destroys. The last test needs no map and follows the reference count of a shared
 * fish model instead.
 */
#include "minigame/fishing/FishingState.h"

#include "FishingTestFixture.h"
#include "minigame/fishing/FishMath.h"
#include "minigame/fishing/models/FishModels.h"
#include "msb/MsbWriter.h"
#include "resource/ObjModelManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "village/FacilityStates.h"
#include "world/MsbMap.h"

#include <string>
#include <vector>

namespace {

// A map with fishing points of the given spot ids (each at x = its id,
// radius 3) and fish parts (type 1, fish byte set) enough for every school.
class FishingStateTest : public FishingTestFixture
{
protected:
    // The default of 25 fish parts fills five schools of five. A failed assertion in here leaves
    // only Load, not the test that called it.
    void Load(const std::vector<int32_t>& spotIds, int32_t fishParts = 25)
    {
        std::string source = "section MODEL_PARAM_ST\nmodel o300 type=1\nsection POINT_PARAM_ST\n";
        for (const int32_t id : spotIds)
            source += "point spot_" + std::to_string(id) + " type=16 shape=1 pos=" + std::to_string(id) +
                      ",0,0 shapedata=3 data=u8:" + std::to_string(id) + "\n";
        source += "section PARTS_PARAM_ST\n";
        for (int32_t i = 0; i < fishParts; ++i)
            source +=
                "part fish_" + std::to_string(i) + " type=1 model=o300 data=f32:0,u8:1,u8:0,u8:0,u8:0,f32:0,f32:0\n";
        // The one part whose fish byte is 0, so the map also holds a part that is no fish.
        source += "part rock type=1 model=o300 data=f32:0,u8:0,u8:0,u8:0,u8:0,f32:0,f32:0\n";
        std::string error;
        ASSERT_TRUE(msbtool::WriteFromText(source, &m_image, &error)) << error;
        ASSERT_TRUE(m_map.Attach(m_image.data(), static_cast<uint32_t>(m_image.size())));
    }

    CFishingState& Build(int32_t mapId)
    {
        CFishingState::Create();
        // The id goes in before the schools are built because they depend on it: the tests get up
        // to five schools on map 301 and one on map 610.
        g_fishingState->SetMapId(mapId);
        g_fishingState->BuildSchools(&m_map);
        return *g_fishingState;
    }

    // Declared before m_map, so the bytes outlive the map attached to them.
    std::vector<uint8_t> m_image;
    CMsbMap m_map;
};

TEST_F(FishingStateTest, TheFacilityLevelMovesOneSpotToItsOtherPoint)
{
    BootWith({FishKind{}});
    Facility(4).SetLevel(2);
    Load({0, 1, 2, 3, 4, 6, 7, 8, 9});
    CFishingState& state = Build(301);
    ASSERT_EQ(state.GetSchoolCount(), 5);
    // A point's x is its id, so these values tell which point each spot took: at level 2 spot 2
    // stands at point 7 instead of point 2, yet its spot number stays 2.
    const float expected[] = {0, 1, 7, 3, 4};
    for (int32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(state.GetSchool(i)->GetSpotNumber(), i);
        EXPECT_EQ(state.GetSchool(i)->GetCentre().x, expected[i]);
        EXPECT_EQ(state.GetSchool(i)->GetFishCount(), 5);
    }
}

TEST_F(FishingStateTest, ASpotWithoutItsPointMovesTheLaterSchoolsUp)
{
    BootWith({FishKind{}});
    Load({0, 2, 3, 4});
    CFishingState& state = Build(301);
    ASSERT_EQ(state.GetSchoolCount(), 4);
    EXPECT_EQ(state.GetSchool(1)->GetSpotNumber(), 2);
    // The bite finds the school by its spot, not by its place in the list.
    state.StartBite(2, fishmath::Point(2.0f, 0.0f, 0.0f));
    EXPECT_EQ(state.GetSchoolIndex(), 1);
    EXPECT_EQ(state.GetBiteState(), CFishingState::kBiteComing);
    // The bite at spot 2 is cancelled first, so that kBiteNone afterwards shows that spot 1, which
    // has no school, started nothing.
    state.CancelBite();
    state.StartBite(1, fishmath::Point(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(state.GetBiteState(), CFishingState::kBiteNone);
}

TEST_F(FishingStateTest, Map610AtLevelZeroFishesAsLevelOne)
{
    BootWith({FishKind{}});
    Load({5, 6}, 10);
    CFishingState& state = Build(610);
    // Two points give a single school here, with room for ten fish.
    ASSERT_EQ(state.GetSchoolCount(), 1);
    EXPECT_EQ(state.GetSchool(0)->GetSpotNumber(), 0);
    EXPECT_EQ(state.GetSchool(0)->GetCapacity(), 10);
    EXPECT_EQ(state.GetSchool(0)->GetKindDraw().GetRowId(), FacilityLotteryRowId(9, 1));
}

TEST_F(FishingStateTest, TheBiteStateMovesOnlyForward)
{
    BootWith({FishKind{}});
    Load({0});
    CFishingState& state = Build(301);
    // Letting go counts only once the fish has bitten: with no bite, and again while one is still
    // coming, the call changes nothing.
    state.OnFishLetGo();
    EXPECT_EQ(state.GetBiteState(), CFishingState::kBiteNone);
    state.StartBite(0, fishmath::Point(0.0f, 0.0f, 0.0f));
    state.OnFishLetGo();
    EXPECT_EQ(state.GetBiteState(), CFishingState::kBiteComing);
    state.OnFishBite();
    // A repeated bite leaves the state at kBiteHooked.
    state.OnFishBite();
    EXPECT_EQ(state.GetBiteState(), CFishingState::kBiteHooked);
    state.OnFishLetGo();
    EXPECT_EQ(state.GetBiteState(), CFishingState::kBiteLetGo);
}

TEST_F(FishingStateTest, LandingGivesTheHookedFishAndKeepsItsMotion)
{
    BootWith({FishKind{.motion = 77}});
    Facility(4).SetLooseUnits(5);
    Load({0});
    CFishingState& state = Build(301);
    state.StartBite(0, fishmath::Point(0.0f, 0.0f, 0.0f));
    // StartBite alone settles the fish: row and item are known, and LandCatch succeeds, without a
    // call to OnFishBite.
    EXPECT_EQ(state.GetHookedRowId(), 0);
    EXPECT_EQ(state.GetHookedItemId(), 1800);
    EXPECT_EQ(state.LandCatch(true), 1);
    // The motion id can still be read after landing, although the bite state is back to kBiteNone.
    // The school goes from 5 fish to 4, and the facility from 5 units to 4.
    EXPECT_EQ(state.GetCatchMotionId(), 77);
    EXPECT_EQ(state.GetBiteState(), CFishingState::kBiteNone);
    EXPECT_EQ(state.GetSchool(0)->GetFishCount(), 4);
    EXPECT_EQ(Facility(4).GetTotalUnits(), 4);
}

TEST_F(FishingStateTest, AnUnhookedSchoolIndexLandsNothing)
{
    BootWith({FishKind{}});
    Load({0});
    CFishingState& state = Build(301);
    // Without any bite the row id is also 0, the same value as for a hooked fish of row 0. That
    // nothing was hooked shows in LandCatch giving 0 and the school keeping its 5 fish.
    EXPECT_EQ(state.GetHookedRowId(), 0);
    EXPECT_EQ(state.LandCatch(true), 0);
    EXPECT_EQ(state.GetSchool(0)->GetFishCount(), 5);
}

TEST_F(FishingStateTest, TheFishModelsAreHeldOnceAndReleasedOnce)
{
    BootWith({FishKind{}, FishKind{.row = 1}});
    CObjModelManager::Create();
    ASSERT_NE(g_objModelManager, nullptr);
    ASSERT_TRUE(g_objModelManager->AllocateBuckets());
    CResource* model = g_objModelManager->InsertAndAddRef(NewInHeap<CResource>(kHeapGameResource), "o000300");
    ASSERT_NE(model, nullptr);
    // A release with no preload before it must not take the test's own reference, so the count
    // stays 1.
    ReleaseFishModels();
    EXPECT_EQ(model->GetRefCount(), 1);
    PreloadFishModels();
    // The second preload adds nothing: 1 own reference + 2 kinds = 3, not 5.
    PreloadFishModels();
    // Two fish kinds share the model: one reference each.
    EXPECT_EQ(model->GetRefCount(), 3);
    ReleaseFishModels();
    // The second release finds nothing held, so the count stops at the test's own reference, which
    // is given back before the manager is destroyed.
    ReleaseFishModels();
    EXPECT_EQ(model->GetRefCount(), 1);
    g_objModelManager->Release(model);
    CObjModelManager::Destroy();
}

}  // namespace
