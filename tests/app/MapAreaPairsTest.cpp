/*
 * Checks that RestoreMapPairs turns the character id and mode left in g_residentActivityList back
 * into a pair on the new map: mode 2 gives a hold, mode 1 a carry. Both fields are cleared
 * afterwards, whether or not a pair was made. The three restores run on one player, so each starts
 * from the state the one before it left.
 */
#include "app/MapAreaScene.h"
#include "chr/parts/CarriedPart.h"
#include "chr/parts/HeldItemPart.h"
#include "chr/parts/HoldablePart.h"
#include "chr/parts/PartsTestSupport.h"
#include "village/ResidentActivityList.h"

#include <gtest/gtest.h>

namespace {

using chrtest::PartsTest;

class MapAreaPairsTest : public PartsTest
{
protected:
    void SetUp() override
    {
        PartsTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // tested for here before going on.
        if (HasFatalFailure())
            return;
        CreateResidentActivityList();
        ASSERT_NE(g_residentActivityList, nullptr);
    }
    void TearDown() override
    {
        DestroyResidentActivityList();
        PartsTest::TearDown();
    }
};

TEST_F(MapAreaPairsTest, TheNextMapRestoresTheHoldOrTheCarryAndForgetsIt)
{
    CVillagePlayer* player = Player();
    CVillager* held = Villager(100);
    CVillager* carried = Villager(101, 2.0f);
    ASSERT_TRUE(player && held && carried);
    CActionScriptPlayer& script = *player->GetComponents()->GetActionScriptPlayer();

    g_residentActivityList->m_carriedCharacter = 100;
    g_residentActivityList->m_carryMode = 2;
    RestoreMapPairs(100);
    EXPECT_EQ(held->GetComponents()->GetHoldable()->GetState(), CHoldablePart::kLifted);
    EXPECT_NE(player->GetRef()->GetHeldItemHandle(), -1);
    EXPECT_EQ(script.GetCurrentState(), kHolding);
    EXPECT_EQ(g_residentActivityList->m_carriedCharacter, -1);
    EXPECT_EQ(g_residentActivityList->m_carryMode, 0);

    // Holding already, the player takes no carry; the fields are cleared.
    g_residentActivityList->m_carriedCharacter = 101;
    // The argument stays 100 while the list names 101, so the character to carry comes from the
    // list and not from the argument.
    g_residentActivityList->m_carryMode = 1;
    RestoreMapPairs(100);
    EXPECT_EQ(carried->GetComponents()->GetCarried()->GetState(), CCarriedPart::kFree);
    EXPECT_EQ(g_residentActivityList->m_carriedCharacter, -1);

    // With the hold dropped and the player idle, the request refused above is accepted.
    player->GetRef()->GetComponents()->GetHeldItem()->Drop(false);
    Enter(player, kIdle);
    g_residentActivityList->m_carriedCharacter = 101;
    g_residentActivityList->m_carryMode = 1;
    RestoreMapPairs(100);
    EXPECT_EQ(carried->GetComponents()->GetCarried()->GetState(), CCarriedPart::kCarried);
    EXPECT_EQ(script.GetCurrentState(), kCarrying);
    // The carried cat stands at the carrier's place in the same frame.
    EXPECT_FLOAT_EQ(carried->GetRef()->GetStatus()->position[0], player->GetRef()->GetStatus()->position[0]);
}

}  // namespace
