/*
 * Most tests here ask for the cost of a single state over the fake world, where FLT_MAX means that
 * the state cannot be chosen; scoring also leaves the target it found in the brain's data. Others
 * let the brain choose and enter a state, then check the input it gives. The limits are tested
 * from both sides, with distances counted from the racer's place at x 10, z 0. The last two tests
 * run on a real course instead, with the live world and with brains made by the spawn.
 */
#include "minigame/race/RaceAiStates.h"

#include "chr/actor/KindDataHolder.h"
#include "minigame/race/RacerKinds.h"

#include "minigame/race/RaceAiTestWorld.h"
#include "minigame/race/RaceCourseFixture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace {

// Differs from the number 0x02000001 that the fixture gives the brain and from -1, which stands
// for no target.
constexpr int32_t kRival = 0x02000005;

TEST_F(RaceAiTest, BumpTakesARivalCloserThanTwoBesideTheRacer)
{
    // The chance is 100, so the draw cannot decide a case; 3.0 is the cost that comes back when a
    // bump is possible.
    UseRow(Row().U8(0, 100).F32(16, 3.0f));
    // Two results are checked apart, because a rival can become the target and still cost FLT_MAX.
    // In the first case 1.0 + 0.9 = 1.9 is below 2, so the target is set, but the rival is too far
    // ahead to bump. In the fourth the rival is near, but only 0.2 to the side.
    const struct
    {
        const char* name;
        float dx, dz;
        bool candidate;
        float cost;
    } cases[] = {
        {"squared 1.9 is a candidate, beyond the window", 1.0f, std::sqrt(0.9f), true, FLT_MAX},
        {"squared 2.0 is none", 1.0f, 1.0f, false, FLT_MAX},
        {"beside and a little ahead", 0.3f, 1.0f, true, 3.0f},
        {"straight ahead within 0.3", 0.3f, 0.2f, true, FLT_MAX},
        {"just behind", -0.2f, -0.5f, true, 3.0f},
    };
    for (const auto& c : cases) {
        m_world->rivals = {{kRival, 10.0f + c.dx, c.dz}};
        // Cleared so that a target left by the case before cannot pass for this one's.
        Data().target = -1;
        EXPECT_EQ(Score(9), c.cost) << c.name;
        EXPECT_EQ(Data().target, c.candidate ? kRival : -1) << c.name;
    }
    // The rival stands where the third case cost 3.0, so the cooldown alone rules the bump out.
    Data().cooldownA = 0.5f;  // after a bump
    m_world->rivals = {{kRival, 10.3f, 1.0f}};
    EXPECT_EQ(Score(9), FLT_MAX);
}

TEST_F(RaceAiTest, SwerveTakesTheLowerSlotWithinOne)
{
    // The rivals are 0.6 and 0.2 ahead. The cost of 0.36 is 0.6 squared, so the first in the list
    // wins although the second is nearer.
    m_world->rivals = {{kRival, 10.6f, 0.0f}, {kRival + 1, 10.2f, 0.0f}};
    EXPECT_NEAR(Score(10), 0.36f, 1e-5f);
    EXPECT_EQ(Data().target, kRival);
    EXPECT_EQ(Data().swerve[0], 1.0f);
    EXPECT_GE(Data().swerve[2], -1.0f);
    EXPECT_LE(Data().swerve[2], 1.0f);
    // Exactly 1.0 ahead is already out of range.
    m_world->rivals = {{kRival, 11.0f, 0.0f}};
    EXPECT_EQ(Score(10), FLT_MAX);
}

TEST_F(RaceAiTest, ItemsStrictlyAheadObjectsFromTheRacersX)
{
    UseRow(Row().U8(2, 100).U8(4, 100));
    // Level with the racer at x 10 an item does not count as ahead; half a unit further on it
    // does. The object below stands at the same x 10 and is taken.
    m_world->items = {{1, 10.0f, 0.0f, 0.25f, 6, true, true}};
    EXPECT_EQ(Score(6), FLT_MAX);
    m_world->items[0].x = 10.5f;
    EXPECT_LT(Score(6), FLT_MAX);
    EXPECT_EQ(Score(5), FLT_MAX);  // kind 6 is no good item
    m_world->items[0].kind = 19;
    EXPECT_LT(Score(5), FLT_MAX);
    // The fake world hands out only visible targets, so the state finds nothing to score.
    m_world->items[0].visible = false;
    EXPECT_EQ(Score(5), FLT_MAX);
    m_world->objects = {{3, 10.0f, 0.5f, 0.4f, 0, true, true}};
    EXPECT_FLOAT_EQ(Score(13), 1.0f);  // 4 × 0.5²
    EXPECT_EQ(Data().target, 3);
}

TEST_F(RaceAiTest, ZoneDecisions)
{
    // Every draw lands on the jump band (byte 40 = 100 of 100).
    UseRow(Row().U8(40, 100));
    // Decision 4 is a jump, 0 and 1 are detours to either side, 2 and 3 are dashes. With rule 0
    // the jump needs a length below 1.8, so 1.79 jumps and 1.8 does not, even with the draw in the
    // jump band. Rule 3 jumps at length 9 too, and rule 2 dashes. A side of 0 leaves the direction
    // to the zone's z against the racer's.
    const struct
    {
        const char* name;
        float length, z;
        uint8_t passRule, side;
        int32_t decision;
    } cases[] = {
        {"short enough to jump", 1.79f, 0.0f, 0, 0, 4},
        {"1.8 is detoured", 1.8f, 0.0f, 0, 0, 0},
        {"detoured away from the high edge", 1.8f, 0.0f, 0, 1, 0},
        {"detoured away from the low edge", 1.8f, 0.0f, 0, 2, 1},
        {"always jumped", 9.0f, 0.0f, 3, 1, 4},
        {"dashed off the high edge", 9.0f, 0.0f, 2, 1, 2},
        {"dashed past a zone at lower z", 9.0f, -1.0f, 2, 0, 3},
    };
    for (const auto& c : cases) {
        const RaceAiZone zone{12.0f, c.z, c.length, 1.0f, c.passRule, c.side};
        EXPECT_EQ(RaceAiZoneDecision(Data(), *m_world, zone), c.decision) << c.name;
    }
}

TEST_F(RaceAiTest, SprintOnlyWithinReachOfTheGoal)
{
    UseRow(Row().U8(9, 100).F32(28, 1.5f));
    m_world->goalX = 100.0f;
    // With the goal at 100, x 98.01 is 1.99 away and may sprint, while 98.0 is exactly 2 away and
    // may not. The last case is near enough but lacks the stage view.
    const struct
    {
        float x;
        bool stageView;
        float cost;
    } cases[] = {{98.01f, true, 1.5f}, {98.0f, true, FLT_MAX}, {99.0f, false, FLT_MAX}};
    for (const auto& c : cases) {
        m_world->position.x = c.x;
        m_world->stageView = c.stageView;
        EXPECT_EQ(Score(8), c.cost) << c.x;
    }
}

TEST_F(RaceAiTest, AJumpedZoneJumpsAtItsLeadingEdge)
{
    // Cruise is made dear so that the zone state wins the choice.
    UseRow(Row().F32(12, 1000.0f).F32(52, 5.0f));
    // The edge is the centre less half the length, 11.0 - 0.8. The racer at x 10 is 0.2 short of
    // it and already jumps.
    m_world->zones[3] = {{11.0f, 0.0f, 1.6f, 2.0f, 3, 0}};  // leading edge 10.2
    m_brain->ChooseNext();
    ASSERT_EQ(m_brain->GetNextState(), 4);
    m_brain->Update(0.0f);
    EXPECT_EQ(Data().zoneDecision, 4);
    EXPECT_EQ(m_brain->GetInput(), kAiJump);
    // Past the edge by more than 0.2 the state is over.
    m_world->position.x = 10.5f;
    m_brain->Update(0.0f);
    EXPECT_TRUE(m_brain->IsSwitchPending());
}

TEST_F(RaceAiTest, ACourseObjectIsJumpedOnTheSignal)
{
    UseRow(Row().F32(12, 1000.0f).U8(4, 100).F32(80, 5.0f));
    // The object is 0.2 ahead. Entering the state only notes that a jump is due; the input waits
    // for the world's signal.
    m_world->objects = {{3, 10.2f, 0.0f, 0.4f, 0, true, true}};
    m_brain->ChooseNext();
    ASSERT_EQ(m_brain->GetNextState(), 13);
    m_brain->Update(0.0f);
    EXPECT_EQ(Data().jumpOnSignal, 1);
    EXPECT_EQ(m_brain->GetInput() & kAiJump, 0u);  // no signal yet
    m_world->signal = true;
    m_brain->Update(0.0f);
    EXPECT_NE(m_brain->GetInput() & kAiJump, 0u);
    EXPECT_EQ(Data().done, 0);  // chosen anew: the done mark is cleared
    EXPECT_TRUE(m_brain->IsSwitchPending());
}

TEST_F(RaceAiTest, UseItemNeedsARunningRacerWithAnItem)
{
    UseRow(Row().U8(4, 100).F32(20, 2.0f));
    // Actions 201 and 211 allow the item and 205 does not. The cooldown must have run down to 0 or
    // below: 0.0 passes, 0.1 does not. Item 0 is an empty hand.
    const struct
    {
        int32_t item, action;
        float cooldown, cost;
    } cases[] = {{7, 201, -1.0f, 2.0f},
                 {7, 211, 0.0f, 2.0f},
                 {7, 205, -1.0f, FLT_MAX},
                 {0, 201, -1.0f, FLT_MAX},
                 {7, 201, 0.1f, FLT_MAX}};
    for (const auto& c : cases) {
        m_world->heldItem = c.item;
        m_world->action = c.action;
        Data().cooldownC = c.cooldown;
        EXPECT_EQ(Score(11), c.cost) << c.item << " " << c.action << " " << c.cooldown;
    }
}

TEST_F(RaceCourseTest, TheLiveWorldReadsTheRace)
{
    CRaceAiWorld* world = CreateRaceAiWorld(Player(1));
    ASSERT_NE(world, nullptr);
    // Seen from player 1 at x 10, both others are ahead. Rivals come in player order without the
    // racer itself, so entry 1 is player 2.
    Place(0, 12.0f, -1.0f);
    Place(1, 10.0f, 0.5f);
    Place(2, 11.0f, 1.0f);
    Racer(1)->itemType = 7;
    EXPECT_EQ(world->GetRacerPosition().x, 10.0f);
    EXPECT_EQ(world->GetRacerPosition().z, 0.5f);
    EXPECT_EQ(world->GetHeldItem(), 7);
    EXPECT_EQ(world->GetRacersAhead(), 2);
    RaceAiRival rivals[4];
    ASSERT_EQ(world->CollectRivals(rivals), 2);
    EXPECT_EQ(rivals[0].handle, int32_t(Player(0)->GetHandle()));
    EXPECT_EQ(rivals[1].x, 11.0f);
    RaceAiRival found;
    EXPECT_TRUE(world->FindRival(rivals[1].handle, &found));
    EXPECT_EQ(found.z, 1.0f);
    EXPECT_FALSE(world->FindRival(-1, &found));
    EXPECT_FALSE(world->IsRacingPhase());
    g_raceProgress->SetPhase(CRaceProgress::kStateRunning);
    EXPECT_TRUE(world->IsRacingPhase());
    EXPECT_EQ(world->GetReach(), 2.0f);
    // Items count once the manager has seen them in the window.
    ASSERT_TRUE(g_raceItemManager->SetUpSet(&m_map));
    RaceAiTarget items[4];
    EXPECT_EQ(world->CollectItems(items, 4), 0);
    // Player 0 at x 55 brings the items at 50 and 60 into the window. The frame is updated first,
    // since the item manager looks at the window it sets.
    Place(0, 55.0f, 0.0f);
    g_raceCourseFrame->Update(0.0f);
    g_raceItemManager->Update(0.0f);
    ASSERT_EQ(world->CollectItems(items, 4), 2);
    EXPECT_EQ(items[1].kind, 6);
    EXPECT_EQ(items[1].radius, 0.25f);
    RaceAiTarget item;
    EXPECT_TRUE(world->FindItem(items[0].id, &item));
    EXPECT_EQ(item.x, 50.0f);
    DeleteInHeap(world);
}

TEST_F(RaceCourseTest, AComputerPigRunsOnItsBrainsWord)
{
    CParamWriter ai;
    ai.AddRow(0, CParamRowBuilder(100).U8(11, 100).F32(48, 5.0f).Bytes());  // cruise, always forward
    AttachTable(kPigRaceAiKey, ai);
    ASSERT_TRUE(CRaceAiBrainManager::Create());
    // The fixture spawned its racers before there was a brain manager. They are made again now
    // that the manager and the AI table exist, so that the computer pigs get brains with a valid
    // row.
    CCharacterManager::Destroy();
    CCharacterManager::Create();
    CCharacterManager::Get()->Spawn(&m_map, 1, kSceneModePigRace, -1, -1);
    EXPECT_EQ(g_raceAiBrainManager->GetBrainCount(), 2);  // pigs 1 and 2; pig 0 is the player's
    auto* pig = dynamic_cast<CRaceAiRacer*>(Player(1));
    ASSERT_NE(pig, nullptr);
    ASSERT_NE(pig->GetBrain(), nullptr);
    EXPECT_EQ(pig->GetBrain()->GetPlayerNumber(), 1);
    EXPECT_TRUE(pig->GetBrain()->GetBrain()->GetData()->row.IsValid());
    g_raceProgress->SetPhase(CRaceProgress::kStateRunning);
    // Past the first second, so that the start state gives way to cruise; ten frames, a third of a
    // second, are enough for the switch.
    g_raceProgress->SetRaceTime(5.0f);
    g_raceAiBrainManager->ResetAll();
    for (int32_t frame = 0; frame < 10; ++frame)
        pig->Update(1.0f / 30);
    EXPECT_EQ(pig->GetBrain()->GetBrain()->GetCurrentState(), 1);
    // This step carries the brain's input over into the pig's command.
    pig->UpdateBehaviour(1.0f / 30);
    EXPECT_NE(pig->GetKindData()->Get()->command & kAiForward, 0u);
    // This must come before the brain manager goes. TearDown destroys the character manager once
    // more, so Destroy has to bear a second call.
    CCharacterManager::Destroy();  // the racers give their brains back
    EXPECT_EQ(g_raceAiBrainManager->GetBrainCount(), 0);
    CRaceAiBrainManager::Destroy();
}

}  // namespace
