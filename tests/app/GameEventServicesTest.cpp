/*
 * Runs village event commands through the handlers registered for their group and id, then reads
 * the results back from UI flags, UI values and scene parameters. The fixture boots the game data,
 * creates the UI system and installs the game's event services before each test, so a command's
 * effect passes through those services.
 */
#include "app/GameEventServices.h"
#include "event/EventRegistry.h"
#include "event/EventTestSupport.h"
#include "gamedata/VillageData.h"
#include "gamedata/facilities/FacilityKinds.h"
#include "menu/UiSystem.h"
#include "world/SceneHolder.h"

#include <gtest/gtest.h>

namespace {

// The village commands that ask the game's event services, with the
// game's services installed over a booted village.
class GameEventServicesTest : public eventtest::EventTest
{
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        m_data = &BootGameData();
        CUiSystem::Create();
        ASSERT_NE(g_uiSystem, nullptr);
        SetEventServices(&GetGameEventServices());
    }
    void TearDown() override
    {
        SetEventServices(nullptr);
        // Runs after each test, though only the featured-cat test creates a holder.
        DestroySceneHolder();
        CUiSystem::Destroy();
        EventTest::TearDown();
    }
    void Act(uint32_t group, uint32_t id)
    {
        // A failed assertion here returns from this helper only; the calling test carries on to
        // its own checks.
        const CEventCommandTable* table = Village().GetActionRegistry()->GetTable(group);
        ASSERT_NE(table, nullptr) << group;
        const EventActionHandler handler = table->Get(id);
        ASSERT_NE(handler, nullptr) << group << "." << id;
        handler(nullptr, EvdArgs{}, nullptr);
    }

    CGameData* m_data = nullptr;
};

// The product total opens only once a producing facility made something
// today; a count in another facility's list reports nothing.
TEST_F(GameEventServicesTest, TheProductTotalOpensForTodaysProducts)
{
    CVillageData& village = *m_data->GetCurrentVillage();
    village.GetFacility(2)->AddTodayEntry(3100, 4);
    Act(30, 46);
    EXPECT_EQ(UiFlagGet(16), 0);
    // Facility 2 keeps its 4 from above, so the expected total of 2, not 6, shows that only
    // facility 7 is counted.
    village.GetFacility(7)->AddTodayEntry(3100, 2);
    Act(30, 46);
    EXPECT_EQ(UiFlagGet(16), 1);
    EXPECT_EQ(UiValueGet(19), 2);
}

TEST_F(GameEventServicesTest, TheFeaturedCatBecomesTheCastScenesFirstParameter)
{
    CreateSceneHolder();
    CSceneHolder* holder = GetSceneHolder();
    ASSERT_NE(holder, nullptr);
    // The -7 cannot equal the featured id, which must be above 0, so a command that writes nothing
    // fails the last check.
    holder->SetParam(0, -7);
    const int32_t featured = m_data->GetCurrentVillage()->GetProfileCatId();
    ASSERT_GT(featured, 0);
    EXPECT_EQ(GetGameEventServices().GetFeaturedCatId(), featured);
    Act(29, 4);
    EXPECT_EQ(holder->GetParam(0), featured);
}

}  // namespace
