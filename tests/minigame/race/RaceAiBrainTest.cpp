/*
 * These tests lay out a fake race, give the brain a parameter row where one is needed, and read
 * its input, state and working data after an update. A choice and its switch are two steps: the
 * update that chooses leaves the switch pending, and the next update enters the new state. Many
 * tests therefore follow a choice with an update of length 0, which enters the state without
 * letting time pass. The last test leaves the fake world aside and checks the manager's places
 * with bare racers.
 */
#include "minigame/race/RaceAiBrain.h"

#include "chr/actor/Actor.h"
#include "chr/kinds/CharacterStatus.h"
#include "minigame/race/RaceAiTestWorld.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

// A racer no factory made: only its address matters to the manager.
class CBareRacer final : public CActor
{
public:
    bool Create(const char*, CHeap*, const CCharacterSpawnParams&) override { return true; }
};

TEST_F(RaceAiTest, NothingAdvancesBeforeTheRaceOrInAFreezingAction)
{
    // Each case freezes for one reason: the first by the phase with an action that runs, the
    // others by the action while the race is on.
    const struct
    {
        bool racing;
        int32_t action;
    } frozen[] = {{false, 201}, {true, 209}, {true, 218}, {true, 226}};
    for (const auto& c : frozen) {
        m_world->racing = c.racing;
        m_world->action = c.action;
        // The input pattern and the cooldown of 1.0 are marks: a frozen update of a full second
        // must leave both as they are.
        m_brain->SetInput(0x55);
        Data().cooldownA = 1.0f;
        m_brain->Update(1.0f);
        EXPECT_EQ(m_brain->GetInput(), 0x55u) << c.action;
        EXPECT_EQ(Data().time, 0.0f) << c.action;
        EXPECT_EQ(Data().cooldownA, 1.0f) << c.action;
        EXPECT_FALSE(m_brain->IsSwitchPending());
    }
    // With both reasons lifted the same brain moves again: a step of 0.05 takes the cooldown from
    // 1.0 to about 0.95.
    m_world->racing = true;
    m_world->action = 201;
    m_brain->Update(0.05f);
    EXPECT_GT(Data().cooldownA, 0.9f);
    EXPECT_LT(Data().cooldownA, 1.0f);
}

TEST_F(RaceAiTest, WithoutARowCruiseWinsEveryChoice)
{
    // Something for every state to work on, the start state's first second
    // included.
    m_world->raceTime = 0.5f;
    m_world->goalX = 11.0f;
    m_world->heldItem = 5;
    m_world->rivals = {{7, 10.3f, 0.5f}};
    m_world->items = {{1, 11.0f, 0.0f, 0.25f, 5, true, true}, {2, 11.0f, 0.0f, 0.25f, 6, true, true}};
    m_world->objects = {{3, 11.0f, 0.0f, 0.4f, 0, true, true}};
    for (auto& zones : m_world->zones)
        zones = {{11.0f, 0.0f, 2.0f, 2.0f, 0, 0}};
    // State 10, the swerve, is left out because it is scored from a rival's distance and needs no
    // row.
    for (int32_t state : {2, 5, 6, 7, 8, 9, 11, 13})
        EXPECT_EQ(Score(state), FLT_MAX) << state;
    // Cruise and the start state both cost 0 here, and the choice below expects the tie to go to
    // cruise.
    EXPECT_EQ(Score(1), 0.0f);
    EXPECT_EQ(Score(12), 0.0f);
    m_brain->Update(0.25f);  // the start state's duration is at most 0.2 without a row
    EXPECT_TRUE(m_brain->IsSwitchPending());
    EXPECT_EQ(m_brain->GetNextState(), 1);
    m_brain->Update(0.0f);
    EXPECT_EQ(m_brain->GetCurrentState(), 1);
}

TEST_F(RaceAiTest, TheStartStateHoldsTheFirstSecondAndIsEnteredAnew)
{
    UseRow(Row().F32(12, 5.0f).U8(6, 100));  // cruise costs 5; jump on every enter
    m_world->raceTime = 0.5f;
    m_brain->Update(0.25f);
    ASSERT_TRUE(m_brain->IsSwitchPending());
    EXPECT_EQ(m_brain->GetNextState(), 12);
    // Cleared so that the input read below holds just what entering the state wrote.
    m_brain->SetInput(0);
    m_brain->Update(0.0f);  // left and entered again: forward cleared (chance 0), jump
    EXPECT_EQ(m_brain->GetCurrentState(), 12);
    EXPECT_EQ(m_brain->GetInput(), kAiJump);
    // The limit itself is outside the start state's time: at exactly 1.0 cruise wins although it
    // still costs 5.
    m_world->raceTime = 1.0f;
    m_brain->Update(0.25f);
    EXPECT_EQ(m_brain->GetNextState(), 1);
}

TEST_F(RaceAiTest, OnlyAnInterruptibleStateEndsOnAnEvent)
{
    // Ten seconds each, so that no state runs out by itself within these short updates and a
    // pending switch must come from the event.
    UseRow(Row().F32(76, 10.0f).F32(48, 10.0f));
    // The brain was set up before the row was given, so it has to start over to take the duration
    // from the row.
    m_brain->Reset();  // the start state with its long duration
    m_brain->OnEvent(7);
    m_brain->Update(0.1f);
    EXPECT_FALSE(m_brain->IsSwitchPending());
    m_world->raceTime = 5.0f;
    // The event did not end the start state, so the choice is forced; the race time of 5 rules the
    // start state out.
    m_brain->ChooseNext();
    m_brain->Update(0.1f);
    ASSERT_EQ(m_brain->GetCurrentState(), 1);  // cruise, interruptible once updated
    m_brain->Update(0.1f);
    // Event 3 leaves even an interruptible state running; event 7 ends it.
    m_brain->OnEvent(3);
    m_brain->Update(0.1f);
    EXPECT_FALSE(m_brain->IsSwitchPending());
    m_brain->OnEvent(7);
    m_brain->Update(0.1f);
    EXPECT_TRUE(m_brain->IsSwitchPending());
}

TEST_F(RaceAiTest, TheRowFollowsTheRacerKind)
{
    // Without a kind flag there is no row, -1. Effects 0 and 3 keep the given row 40, while 5, 9
    // and 10 replace it with 3095.
    const struct
    {
        uint16_t flags;
        int32_t effect;
        int32_t row;
    } cases[] = {
        {0, 0, -1},
        {kStatusPig, 0, 40},
        {kStatusRider, 3, 40},
        {kStatusPig, 5, 3095},
        {kStatusRacer, 9, 3095},
        {kStatusPig, 10, 3095},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CRaceAiBrain::SelectRowId(c.flags, c.effect, 40), c.row) << c.flags << " " << c.effect;
}

TEST_F(RaceAiTest, TheStartBoostByChanceAndRacerKind)
{
    // The call count tells two kinds of "no boost" apart: effect 1 never reaches the world, while
    // chance 0 makes one call that passes false.
    const struct
    {
        uint8_t chance;
        int32_t effect;
        int32_t calls;
        bool boost;
    } cases[] = {{100, 0, 1, true}, {100, 9, 1, true}, {100, 1, 0, false}, {0, 0, 1, false}};
    for (const auto& c : cases) {
        UseRow(Row().U8(8, c.chance));
        m_world->raceEffect = c.effect;
        m_world->boostCalls = 0;
        m_world->boost = false;
        m_brain->OnStartSignal();
        EXPECT_EQ(m_world->boostCalls, c.calls) << int(c.chance) << " " << c.effect;
        EXPECT_EQ(m_world->boost, c.boost) << int(c.chance) << " " << c.effect;
    }
}

TEST_F(RaceAiTest, AFifthRacerGetsNoBrain)
{
    ASSERT_TRUE(CRaceAiBrainManager::Create());
    CBareRacer racers[5];
    CRaceAiBrainSlot* slots[5] = {};
    for (int32_t i = 0; i < 5; ++i)
        slots[i] = g_raceAiBrainManager->AddBrain(&racers[i]);
    for (int32_t i = 0; i < 4; ++i) {
        ASSERT_NE(slots[i], nullptr);
        slots[i]->Bind(nullptr, i);
    }
    EXPECT_EQ(slots[4], nullptr);
    EXPECT_EQ(g_raceAiBrainManager->AddBrain(nullptr), nullptr);
    EXPECT_EQ(g_raceAiBrainManager->GetBrainCount(), 4);
    // Removing gives the place back but does not free the slot, which is still deleted below with
    // the others.
    g_raceAiBrainManager->RemoveBrain(slots[0]);
    EXPECT_EQ(g_raceAiBrainManager->GetBrainCount(), 3);
    CRaceAiBrainSlot* again = g_raceAiBrainManager->AddBrain(&racers[4]);
    EXPECT_NE(again, nullptr);
    for (CRaceAiBrainSlot* slot : {slots[0], slots[1], slots[2], slots[3], again})
        DeleteInHeap(slot);
    CRaceAiBrainManager::Destroy();
}

}  // namespace
