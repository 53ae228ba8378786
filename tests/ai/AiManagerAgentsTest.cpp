/*
 * Tests the manager's agents from registration to removal, with fake characters that record
 * updates and action codes. Agents are made either directly through RegisterAgent or by BeginMode,
 * which goes through the characters itself and picks a brain to suit the mode. AiManagerSetup
 * loads the program binders and drops existing agents, so it has to come before BeginMode. Tests
 * then reach an agent by turning a character's key into a handle and resolving it, or measure heap
 * use and update counts from outside.
 */
#include "ai/AiActorBrain.h"
#include "ai/AiBrain.h"
#include "ai/AiLogic.h"
#include "ai/AiMailbox.h"
#include "ai/AiManager.h"
#include "ai/AiTestSupport.h"
#include "binder/BinderWriter.h"
#include "foundation/util/LittleEndian.h"
#include "resource/FileDataManager.h"
#include "resource/ParamTestSupport.h"

#include <cstring>
#include <string>

namespace {

using aitest::FakeCharacters;

// A logic program of one empty state.
std::vector<uint8_t> Program()
{
    std::vector<uint8_t> image(24 + 16, 0);
    StoreLe32(image.data() + 8, 1);
    StoreLe16(image.data() + 16, 1);
    StoreLe32(image.data() + 20, 24);
    return image;
}

class AiAgentsTest : public paramtest::ParamTest
{
protected:
    void SetUp() override
    {
        paramtest::ParamTest::SetUp();
        CFileDataManager::Create();
        ASSERT_TRUE(g_fileDataManager->AllocateBuckets());
        // Handle generations are reset separately from the manager, so without this the tests that
        // expect generation 1 would depend on which tests ran before them.
        ResetAiHandleGenerations();
        ASSERT_TRUE(CAiManager::Create());
        manager = CAiManager::Get();
    }
    // Agents go first, while the manager and the characters they refer to still exist; the file
    // data manager goes after the AI manager.
    void TearDown() override
    {
        manager->RemoveAllAgents();
        manager->Shutdown();
        CAiManager::Destroy();
        CFileDataManager::Destroy();
        paramtest::ParamTest::TearDown();
    }
    // Adds a new fake character for each call, even when the id repeats, so several calls give
    // separate agents.
    CAiHandle Actor(int32_t id = 1) { return manager->RegisterAgent(-1, chars.Add(0, id), id, 0); }

    FakeCharacters chars;
    CAiManager* manager = nullptr;
};

// A freed slot is reused with a new generation, so the old handle for b keeps failing although its
// slot 1 is occupied again by d. This is what lets callers hold a handle without being told of a
// removal.
TEST_F(AiAgentsTest, HandlesCarrySlotAndGenerationAndGoStaleOnRemoval)
{
    const CAiHandle a = Actor();
    EXPECT_EQ(AiHandleSlot(a), 0u);
    EXPECT_EQ(AiHandleGeneration(a), 1u);
    const CAiHandle b = Actor();
    const CAiHandle c = Actor();
    EXPECT_EQ(AiHandleSlot(c), 2u);
    manager->RemoveAgent(b);
    EXPECT_EQ(manager->ResolveAgent(b), nullptr);
    const CAiHandle d = Actor();
    EXPECT_EQ(AiHandleSlot(d), 1u);
    EXPECT_NE(AiHandleGeneration(d), AiHandleGeneration(b));
    EXPECT_NE(manager->ResolveAgent(d), nullptr);
    EXPECT_EQ(manager->ResolveAgent(b), nullptr);

    // Last freed, first reused.
    manager->RemoveAgent(a);
    manager->RemoveAgent(c);
    // Slot 0 was freed before slot 2, so slot 2 is handed out first and slot 0 next.
    EXPECT_EQ(AiHandleSlot(Actor()), 2u);
    EXPECT_EQ(AiHandleSlot(Actor()), 0u);

    EXPECT_EQ(manager->ResolveAgent(kNullAiHandle), nullptr);
    // The generation sits in the upper 16 bits and the slot in the lower 16. This handle has a
    // plausible generation but names slot 7, which has never been used.
    EXPECT_EQ(manager->ResolveAgent((1u << 16) | 7u), nullptr);  // slot past the count
    EXPECT_EQ(manager->FindAgentByKey(12345), kNullAiHandle);
}

// Removing the agent at once makes every registration land in the same slot, so its generation
// climbs by one each time. After 65535 the next 16-bit value would be 0, and the count goes to 1
// instead.
TEST_F(AiAgentsTest, TheGenerationWrapsToOneNeverZero)
{
    CActor* character = chars.Add(0, 1);
    CAiHandle handle = kNullAiHandle;
    for (int i = 0; i < 65535; ++i) {
        handle = manager->RegisterAgent(-1, character, 1, 0);
        manager->RemoveAgent(handle);
    }
    EXPECT_EQ(AiHandleGeneration(handle), 65535u);
    handle = manager->RegisterAgent(-1, character, 1, 0);
    EXPECT_EQ(AiHandleGeneration(handle), 1u);
    EXPECT_NE(manager->ResolveAgent(handle), nullptr);
}

TEST_F(AiAgentsTest, RefusedRegistrationsMakeNothing)
{
    CActor* character = chars.Add(0, 1);
    // Measured after the character is added, so later differences come from the manager alone.
    const uint32_t used = GameHeap()->GetUsedSize();
    EXPECT_EQ(manager->RegisterAgent(-1, nullptr, 1, 0), kNullAiHandle);
    EXPECT_EQ(manager->RegisterAgent(-1, character, -1, 0), kNullAiHandle);
    // With -1 as the first argument a last argument of 1 is refused; the other tests pass 1
    // together with 0.
    EXPECT_EQ(manager->RegisterAgent(-1, character, 1, 1), kNullAiHandle);
    EXPECT_EQ(GameHeap()->GetUsedSize(), used);

    // One character may be registered many times, which fills the table without making more
    // characters. The attempt after the last slot must fail without allocating, and removing the
    // agents must bring heap use back to the starting figure.
    for (uint32_t i = 0; i < CAiManager::kAgentCapacity; ++i)
        ASSERT_NE(manager->RegisterAgent(-1, character, 1, 0), kNullAiHandle);
    const uint32_t full = GameHeap()->GetUsedSize();
    EXPECT_EQ(manager->RegisterAgent(-1, character, 1, 0), kNullAiHandle);
    EXPECT_EQ(GameHeap()->GetUsedSize(), full);
    manager->RemoveAllAgents();
    EXPECT_EQ(manager->GetUpdateListLength(), 0u);
    EXPECT_EQ(GameHeap()->GetUsedSize(), used);
}

TEST_F(AiAgentsTest, SetUpRemovesAgentsRegisteredBeforeIt)
{
    const CAiHandle a = Actor();
    const uint32_t withAgent = GameHeap()->GetUsedSize();
    // Setup starts from an empty list, so a handle taken before it no longer resolves and the
    // agent's memory is given back.
    AiManagerSetup(manager, CAiManager::kModeMapArea);
    EXPECT_EQ(manager->ResolveAgent(a), nullptr);
    EXPECT_EQ(manager->GetUpdateListLength(), 0u);
    EXPECT_LT(GameHeap()->GetUsedSize(), withAgent);
}

// The 65th message is refused rather than replacing an old one. BeginMode keeps the agent that is
// already registered, so the mailbox pointer stays valid through the update that drains it.
TEST_F(AiAgentsTest, MailboxHoldsSixtyFourAndTheBrainEmptiesIt)
{
    const CAiHandle a = Actor();
    CAiMailbox* mailbox = manager->ResolveAgent(a)->GetMailbox();
    CAiMessage message;
    for (int i = 0; i < 64; ++i)
        EXPECT_TRUE(mailbox->Post(message));
    EXPECT_FALSE(mailbox->Post(message));
    manager->BeginMode(CAiManager::kModeMapArea);
    AiManagerUpdate(manager, 0.016f);
    EXPECT_EQ(mailbox->GetCount(), 0u);
    EXPECT_TRUE(mailbox->Post(message));
}

// Counts of agents updated on frames 1-4 of a quest field.
struct RoundRobinCase
{
    // After frame f the running total is agents * f / 4, rounded down. Five agents give totals of
    // 1, 2, 3 and 5, so the frames update 1, 1, 1 and 2. Three agents give 0, 1, 2 and 3.
    int agents;
    int perFrame[4];
};

TEST_F(AiAgentsTest, QuestFieldsSpreadUpdatesOverFourFrames)
{
    for (const RoundRobinCase& c : {RoundRobinCase{5, {1, 1, 1, 2}}, RoundRobinCase{3, {0, 1, 1, 1}}}) {
        SCOPED_TRACE(c.agents);
        // Drops the previous case's agents, so the list length checked below counts this case
        // alone.
        manager->Shutdown();
        std::vector<CActor*> actors;
        for (int i = 0; i < c.agents; ++i) {
            actors.push_back(chars.Add(0, 10 + i));
            ASSERT_NE(manager->RegisterAgent(0, actors.back(), 10 + i, 1), kNullAiHandle);
        }
        manager->BeginMode(99);  // no mode: nothing registered, cursor untouched
        manager->BeginMode(CAiManager::kModeQuestField);
        EXPECT_EQ(manager->GetUpdateListLength(), static_cast<uint32_t>(c.agents));
        // The fakes count updates from the start, so a frame's share is the difference between two
        // totals.
        auto total = [&] {
            int sum = 0;
            for (CActor* actor : actors)
                sum += chars.Of(actor).updates;
            return sum;
        };
        for (int frame = 0; frame < 4; ++frame) {
            const int before = total();
            AiManagerUpdate(manager, 0.016f);
            EXPECT_EQ(total() - before, c.perFrame[frame]) << "frame " << frame + 1;
        }
        // The totals alone could hide one agent updated twice and another skipped; this shows that
        // the four frames reach each agent exactly once.
        for (CActor* actor : actors)
            EXPECT_EQ(chars.Of(actor).updates, 1);
    }
}

// Removing agent 1 moves the later ones down a place. The cursor must then stand for agent 2, or
// that agent would be passed over or the removed one touched.
TEST_F(AiAgentsTest, RemovingTheAgentUnderTheCursorMovesItOn)
{
    std::vector<CActor*> actors;
    std::vector<CAiHandle> handles;
    for (int i = 0; i < 4; ++i) {
        actors.push_back(chars.Add(0, i));
        handles.push_back(manager->RegisterAgent(0, actors.back(), i, 1));
    }
    manager->BeginMode(CAiManager::kModeQuestField);
    AiManagerUpdate(manager, 0.016f);  // updates agent 0; cursor on 1
    manager->RemoveAgent(handles[1]);
    AiManagerUpdate(manager, 0.016f);
    EXPECT_EQ(chars.Of(actors[1]).updates, 0);
    EXPECT_EQ(chars.Of(actors[2]).updates, 0);  // three agents: 3 div 4 = 0 this frame
    AiManagerUpdate(manager, 0.016f);
    EXPECT_EQ(chars.Of(actors[2]).updates, 1);
}

// Unlike a quest field, this mode does not spread the work. Two frames give two updates and not
// four, so BeginMode adds no second agent for a character that already has one.
TEST_F(AiAgentsTest, VillageAreasUpdateEveryAgentEveryFrame)
{
    CActor* a = chars.Add(0, 1);
    CActor* b = chars.Add(0, 2);
    manager->RegisterAgent(0, a, 1, 1);
    manager->RegisterAgent(0, b, 2, 1);
    manager->BeginMode(CAiManager::kModeMapArea);
    AiManagerUpdate(manager, 0.016f);
    AiManagerUpdate(manager, 0.016f);
    EXPECT_EQ(chars.Of(a).updates, 2);
    EXPECT_EQ(chars.Of(b).updates, 2);
}

TEST_F(AiAgentsTest, QuestRegistrationChoosesBrainsAndPrograms)
{
    CBinderWriter enemies;
    enemies.AddEntry(0, "com0010.stm", Program());
    // Two of the four entries count. The text file holds a valid program image but has no program
    // name, and com0008 has the right name but no content.
    enemies.AddEntry(1, "com0007.stm", Program());
    enemies.AddEntry(2, "notes.txt", Program());
    enemies.AddEntry(3, "com0008.stm", {});
    WriteFile("host/AI/enemy_logic.bnd", enemies.Build());
    CBinderWriter companions;
    companions.AddEntry(0, "com0031.stm", Program());
    WriteFile("host/AI/mewlin_logic.bnd", companions.Build());

    CActor* copy = chars.Add(kAiStatusNetworkCopy, 1);
    CActor* player = chars.Add(kAiStatusLocalPlayer, 2);
    chars.Of(player).hasRow = true;
    CActor* companion = chars.Add(kAiStatusFriendly, 3);
    chars.Of(companion).hasRow = true;
    // The companion binder has no program 4, so the companion ends up on 31, the one program it
    // does have.
    chars.Of(companion).rowLogicIndex = 4;
    CActor* enemy = chars.Add(0, 4);
    chars.Of(enemy).hasRow = true;
    chars.Of(enemy).rowLogicIndex = 7;
    CActor* rowless = chars.Add(0, 5);

    // The binder files must be on disk before this call, which loads them, and the characters must
    // exist before BeginMode goes through them.
    AiManagerSetup(manager, CAiManager::kModeQuestField);
    EXPECT_EQ(manager->GetEnemyProgramCount(), 2);
    EXPECT_EQ(manager->GetCompanionProgramCount(), 1);
    manager->BeginMode(CAiManager::kModeQuestField);
    // The player, the companion and the enemy get agents; the network copy and the enemy without a
    // row do not.
    EXPECT_EQ(manager->GetUpdateListLength(), 3u);
    EXPECT_EQ(manager->FindAgentByKey(chars.Of(copy).handle), kNullAiHandle);
    EXPECT_EQ(manager->FindAgentByKey(chars.Of(rowless).handle), kNullAiHandle);

    // Returns the agent, from which the caller asks for a kind of brain. An unregistered character
    // gives the null handle, which resolves to null.
    auto brainOf = [&](CActor* actor) {
        return manager->ResolveAgent(manager->FindAgentByKey(chars.Of(actor).handle));
    };
    ASSERT_NE(brainOf(player), nullptr);
    ASSERT_NE(brainOf(player)->GetSimpleBrain(), nullptr);
    // Program 10 is the first entry in the enemy binder although 7 is the lower number, so entry
    // order decides the default.
    EXPECT_EQ(brainOf(player)->GetSimpleBrain()->GetRunner()->GetProgram().logicIndex, 10);
    ASSERT_NE(brainOf(companion)->GetLogicBrain(), nullptr);
    EXPECT_EQ(brainOf(companion)->GetLogicBrain()->GetRunner()->GetProgram().logicIndex, 31);
    EXPECT_EQ(brainOf(companion)->GetLogicBrain()->GetRunner()->GetStateNumber(), 0);
    EXPECT_EQ(brainOf(enemy)->GetSimpleBrain()->GetRunner()->GetProgram().logicIndex, 7);
    EXPECT_EQ(brainOf(enemy)->GetActorBrain(), nullptr);

    // Program switches reach only their kind of brain.
    manager->SwitchOtherProgram(4, 10);
    EXPECT_EQ(brainOf(enemy)->GetSimpleBrain()->GetRunner()->GetProgram().logicIndex, 10);
    manager->SwitchCompanionProgram(4, 31);
    EXPECT_EQ(brainOf(enemy)->GetSimpleBrain()->GetRunner()->GetProgram().logicIndex, 10);
}

TEST_F(AiAgentsTest, ABinderStopsAtFiveHundredPrograms)
{
    CBinderWriter binder;
    char name[16];
    // The names are distinct and valid, so the limit of 500 is what stops the count, not a
    // duplicate or a bad entry.
    for (int i = 0; i < 510; ++i) {
        std::snprintf(name, sizeof name, "com%04d.stm", i);
        binder.AddEntry(static_cast<uint16_t>(i), name, Program());
    }
    WriteFile("host/AI/enemy_logic.bnd", binder.Build());
    AiManagerSetup(manager, CAiManager::kModeQuestField);
    EXPECT_EQ(manager->GetEnemyProgramCount(), 500);
    // No companion binder was written; a missing file gives a count of zero and does not stop the
    // enemy binder from loading.
    EXPECT_EQ(manager->GetCompanionProgramCount(), 0);
}

// In this mode the local player gets no agent, while other characters get an actor brain. Calls go
// by character id, not by handle. Suspending also clears a pending action code, so 16 becomes 0.
TEST_F(AiAgentsTest, VillageAgentsAreActorBrainsSuspendedAndStoppedById)
{
    CActor* player = chars.Add(kAiStatusLocalPlayer, 1);
    CActor* cat = chars.Add(0, 2);
    manager->BeginMode(CAiManager::kModeMapArea);
    EXPECT_EQ(manager->FindAgentByKey(chars.Of(player).handle), kNullAiHandle);
    CAiAgent* agent = manager->ResolveAgent(manager->FindAgentByKey(chars.Of(cat).handle));
    ASSERT_NE(agent, nullptr);
    CAiActorBrain* brain = agent->GetActorBrain();
    ASSERT_NE(brain, nullptr);
    chars.Of(cat).actionCode = 16;
    manager->SuspendCharacterAi(2);
    EXPECT_TRUE(brain->IsSuspended());
    EXPECT_EQ(chars.Of(cat).actionCode, 0);
    // Stopping and suspending are separate flags: the resume clears the suspension and leaves the
    // brain stopped.
    manager->StopCharacterAi(2);
    manager->ResumeCharacterAi(2);
    EXPECT_FALSE(brain->IsSuspended());
    EXPECT_TRUE(brain->IsStopped());
    manager->SuspendCharacterAi(99);  // no such character: nothing
}

TEST_F(AiAgentsTest, RestartingABehaviourMarksTheBrainAndClearsTheActionCode)
{
    CActor* cat = chars.Add(0, 2);
    CActor* other = chars.Add(0, 3);
    manager->BeginMode(CAiManager::kModeMapArea);
    CAiActorBrain* brain = manager->ResolveAgent(manager->FindAgentByKey(chars.Of(cat).handle))->GetActorBrain();
    CAiActorBrain* otherBrain = manager->ResolveAgent(manager->FindAgentByKey(chars.Of(other).handle))->GetActorBrain();
    chars.Of(cat).actionCode = 16;
    // Both characters start with the same pending code, so the untouched 16 on the second one
    // shows that the restart is confined to id 2.
    chars.Of(other).actionCode = 16;
    manager->RestartBehaviour(2);
    EXPECT_TRUE(brain->IsRestartRequested());
    EXPECT_EQ(chars.Of(cat).actionCode, 0);
    EXPECT_FALSE(otherBrain->IsRestartRequested());
    EXPECT_EQ(chars.Of(other).actionCode, 16);
    manager->RestartBehaviour(99);  // no such character: nothing
}

}  // namespace
