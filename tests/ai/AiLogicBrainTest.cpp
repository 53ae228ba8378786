/*
 * Drives one companion's logic brain over a faked character and checks which program it picks,
 * read from the index its runner ends up on. The fixture packs empty programs and two order rows
 * into files and tables, lets the manager build the agent, and keeps the brain it finds for the
 * cat. The tests then feed that brain orders, calls, status bits and the separated flag, and step
 * it by hand. Orders, emotes and forced programs compete inside Update, so the sequence of calls
 * within a test matters.
 */
#include "ai/AiBrain.h"
#include "ai/AiCommandManager.h"
#include "ai/AiLogic.h"
#include "ai/AiMailbox.h"
#include "ai/AiManager.h"
#include "ai/AiTestSupport.h"
#include "binder/BinderWriter.h"
#include "foundation/util/LittleEndian.h"
#include "resource/AiLogicBank.h"
#include "resource/FileDataManager.h"
#include "resource/ParamTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using aitest::FakeCharacters;

// A logic program of one empty state.
std::vector<uint8_t> Program()
{
    std::vector<uint8_t> image(24 + 16, 0);
    StoreLe32(image.data() + 8, 1);
    StoreLe16(image.data() + 16, 1);
    // The 24 stored here is an offset: the 16 zero bytes of the state start right after the first
    // 24 bytes.
    StoreLe32(image.data() + 20, 24);
    return image;
}

// A quest field of companions running empty programs: what the brain
// chooses shows in the runner's logic index.
class AiLogicBrainTest : public paramtest::ParamTest
{
protected:
    void SetUp() override
    {
        paramtest::ParamTest::SetUp();
        CFileDataManager::Create();
        ASSERT_TRUE(g_fileDataManager->AllocateBuckets());
        ResetAiHandleGenerations();
        CBinderWriter companions;
        int entry = 0;
        // The number in the name is the logic index, so 31 becomes com0031.stm. An index a test
        // expects from Running has to be in this list.
        for (const int32_t n : {10, 11, 25, 30, 31, 41, 42, 52, 1000, 1001, 1002}) {
            char name[16];
            std::snprintf(name, sizeof(name), "com%04d.stm", n);
            companions.AddEntry(entry++, name, Program());
        }
        WriteFile("host/AI/mewlin_logic.bnd", companions.Build());
        // Order 1400 runs 1000 (1001 for who prefers it); 1410 runs 1002
        // and answers call kind 1.
        CParamWriter suggest;
        suggest.AddRow(1400, CParamRowBuilder(24).S16(0, 1000).S16(2, 1001).S16(10, 1440).Bytes());
        suggest.AddRow(1410, CParamRowBuilder(24).S16(0, 1002).U8(19, 1).Bytes());
        // Held in a member so that the bytes handed to AttachTable outlive SetUp.
        m_suggest = suggest.Build();
        ASSERT_TRUE(Params().AttachTable(GameHeap(), 30, m_suggest.data(), static_cast<uint32_t>(m_suggest.size())));

        ASSERT_TRUE(CAiManager::Create());
        manager = CAiManager::Get();
        // The cat is not registered by hand, so it must stand in chars before AiManagerSetup and
        // BeginMode for the lookup by its handle below to find an agent.
        cat = chars.Add(kAiStatusFriendly, 1);
        chars.Of(cat).hasRow = true;
        chars.Of(cat).rowLogicIndex = 4;
        chars.Of(cat).job = 2;
        AiManagerSetup(manager, CAiManager::kModeQuestField);
        manager->BeginMode(CAiManager::kModeQuestField);
        brain = manager->ResolveAgent(manager->FindAgentByKey(chars.Of(cat).handle))->GetLogicBrain();
        ASSERT_NE(brain, nullptr);
    }
    void TearDown() override
    {
        manager->RemoveAllAgents();
        manager->Shutdown();
        CAiManager::Destroy();
        CFileDataManager::Destroy();
        paramtest::ParamTest::TearDown();
    }
    int32_t Running() const { return brain->GetRunner()->GetLogicIndex(); }
    CAiMailbox* Mailbox() { return manager->ResolveAgent(manager->FindAgentByKey(chars.Of(cat).handle))->GetMailbox(); }

    std::vector<uint8_t> m_suggest;
    FakeCharacters chars;
    CAiManager* manager = nullptr;
    CActor* cat = nullptr;
    CAiLogicBrain* brain = nullptr;
};

TEST_F(AiLogicBrainTest, OrdersRunTheirProgramsAndTheIdleChoiceFollowsTheFlag)
{
    // 31 is the idle choice while the follow flag is untouched; with the flag at 0 it becomes 30
    // further down.
    EXPECT_EQ(Running(), 31);
    EXPECT_EQ(CAiCommandManager::Get()->GetMemberCount(), 1);
    brain->ReceiveOrder(1400, 0);
    EXPECT_EQ(Running(), 1000);
    EXPECT_TRUE(brain->IsOnOrderProgram());
    EXPECT_EQ(brain->GetContext()->GetOrderParamA(), 1400);
    // Row 1400 holds 1440 at byte 10, so parameter B comes from the table while A is the order
    // number itself.
    EXPECT_EQ(brain->GetContext()->GetOrderParamB(), 1440);
    EXPECT_FALSE(brain->IsAvailable()) << "not interruptible while the order runs";
    EXPECT_TRUE(brain->IsAvailableSpecial());

    // Once the reaction has played and the order's program is done, the
    // idle choice takes over.
    brain->Update(0.1f);
    brain->Update(0.1f);
    EXPECT_EQ(brain->GetEmote().GetState(), CAiEmoteRequest::kDone);
    // The order's program is one empty state with no step that could end it, so the test marks the
    // runner interruptible itself.
    brain->GetRunner()->SetInterruptible(true);
    brain->followFlag = 0;
    brain->Update(0.1f);
    EXPECT_EQ(Running(), 30);
    EXPECT_EQ(brain->currentOrder, -1);

    brain->CancelOrder();
    EXPECT_EQ(Running(), 52) << "50 + job 2";
    brain->OnStageEnd(true);
    EXPECT_EQ(Running(), 42);
}

TEST_F(AiLogicBrainTest, StatusesAndSeparationForceTheirPrograms)
{
    // Two disabling statuses: the first whose program is not running wins,
    // so they alternate.
    chars.Of(cat).statusBits = (1u << 1) | (1u << 2);
    // With 31 running, 10 is the first candidate; with 10 running it is passed over for 11; with
    // 11 running, 10 comes first again.
    brain->Update(0.1f);
    EXPECT_EQ(Running(), 10);
    brain->Update(0.1f);
    EXPECT_EQ(Running(), 11);
    brain->Update(0.1f);
    EXPECT_EQ(Running(), 10);
    EXPECT_EQ(brain->orderOrigin, CAiLogicBrain::kOriginForced);
    EXPECT_FALSE(brain->IsAvailableSpecial());
    chars.Of(cat).statusBits = 0;

    // Separated: an order only closes the balloon; the catch-up program
    // stays. Caught up with an urgent order in the party, it joins.
    brain->GetContext()->SetSeparated(true);
    brain->Update(0.1f);
    EXPECT_EQ(Running(), 25);
    brain->ReceiveOrder(1400, 0);
    EXPECT_EQ(Running(), 25);
    EXPECT_EQ(brain->currentOrder, -1);

    CActor* other = chars.Add(kAiStatusFriendly, 2);
    chars.Of(other).hasRow = true;
    manager->RegisterAgent(10, other, 2, CAiManager::kAgentKindLogic);
    CAiLogicBrain* leader = manager->ResolveAgent(manager->FindAgentByKey(chars.Of(other).handle))->GetLogicBrain();
    leader->ReceiveOrder(1400, 0);
    // The brains are stepped directly and the manager is not, so the scan that makes the leader's
    // order 1400 the party's urgent one is called by hand.
    CAiCommandManager::Get()->ScanParty();
    ASSERT_EQ(CAiCommandManager::Get()->GetUrgentOrder(), 1400);
    brain->GetContext()->SetSeparated(false);
    brain->GetRunner()->SetInterruptible(true);
    brain->Update(0.1f);
    EXPECT_EQ(brain->currentOrder, 1400);
    EXPECT_EQ(brain->orderOrigin, CAiLogicBrain::kOriginJoinedUrgent);
    EXPECT_EQ(Running(), 1000);
}

TEST_F(AiLogicBrainTest, EmotesHoldTheLogicAndTheMailboxStillEmpties)
{
    chars.Of(cat).actionCode = 77;
    brain->Update(0.1f);
    // Kept for comparison: an unchanged output beside a new action code of 7424 shows that the
    // emote wrote the code and not the runner.
    const int32_t output = brain->GetOutput();
    // Band 3 plays reaction 4; -1 (no candidate) reaction 2.
    brain->ReceiveOrder(1410, 0);
    EXPECT_EQ(brain->GetEmote().GetMode(), CAiEmoteRequest::kReaction);
    EXPECT_EQ(brain->GetEmote().GetValue(), 2);
    CAiMessage message{};
    message.kind = 4;
    ASSERT_TRUE(Mailbox()->Post(message));
    brain->Update(0.1f);
    EXPECT_EQ(brain->GetOutput(), output) << "the runner did not run";
    EXPECT_EQ(chars.Of(cat).actionCode, 7424) << "reaction 2's code";
    EXPECT_EQ(Mailbox()->GetCount(), 0u);

    // Calls: kind 0 always answers, kind 1 only as the order's row says.
    CAiLogicBrain& b = *brain;
    b.ReceiveCall(0);
    EXPECT_EQ(b.GetEmote().GetMode(), CAiEmoteRequest::kResponse);
    EXPECT_EQ(b.GetEmote().GetValue(), 3);
    // Row 1410 has a 1 at byte 19, so with that order current, call kind 1 gets an answer.
    b.ReceiveCall(1);
    EXPECT_EQ(b.GetEmote().GetValue(), 2);
    b.ReceiveCall(3);
    EXPECT_EQ(b.GetEmote().GetValue(), 5);
    b.ReceiveCall(0);
    EXPECT_EQ(b.GetEmote().GetValue(), 5) << "nothing replaces the fifth response";

    // A character gone keeps its mailbox: the agent holds at most 64.
    chars.Of(cat).gone = true;
    brain->Update(0.1f);
    brain->Update(0.1f);  // the response ends: its character is gone
    ASSERT_FALSE(brain->GetEmote().IsActive());
    // Seventy posts are six more than fit, and a count still at capacity after the update shows
    // that the mailbox was not drained.
    for (int i = 0; i < 70; ++i)
        Mailbox()->Post(message);
    brain->Update(0.1f);
    EXPECT_EQ(Mailbox()->GetCount(), CAiMailbox::kCapacity);
}

}  // namespace
