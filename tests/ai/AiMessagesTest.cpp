/*
 * Checks where PostAiMessage sends a message and what it answers. Depending on its kind, a message
 * goes to agents' mailboxes, goes to the message board's inbox, or is only answered as a question.
 * The fixture creates the file data manager and its buckets before the AI manager and takes them
 * down in the opposite order. Tests add fake characters, give some of them an agent, and compare
 * both the answer and the mailbox counts.
 */
#include "ai/AiMailbox.h"
#include "ai/AiManager.h"
#include "ai/AiMessageBoard.h"
#include "ai/AiMessages.h"
#include "ai/AiTestSupport.h"
#include "resource/FileDataManager.h"
#include "resource/ParamTestSupport.h"

#include <gtest/gtest.h>

namespace {

using aitest::FakeCharacters;

constexpr uint16_t kCombatPlayer = kAiStatusCombatant | kAiStatusLocalPlayer;

class AiMessagesTest : public paramtest::ParamTest
{
protected:
    void SetUp() override
    {
        paramtest::ParamTest::SetUp();
        CFileDataManager::Create();
        ASSERT_TRUE(g_fileDataManager->AllocateBuckets());
        ASSERT_TRUE(CAiManager::Create());
        manager = CAiManager::Get();
    }
    void TearDown() override
    {
        // Agents go first, while the manager that holds them still exists. The board's Destroy
        // also runs in tests that never created one.
        manager->RemoveAllAgents();
        manager->Shutdown();
        CAiManager::Destroy();
        CAiMessageBoard::Destroy();
        CFileDataManager::Destroy();
        paramtest::ParamTest::TearDown();
    }
    // A character with an agent; its handle.
    int32_t WithAgent(uint16_t flags)
    {
        CActor* actor = chars.Add(flags, 1);
        // EXPECT, not ASSERT, because a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_NE(manager->RegisterAgent(-1, actor, 1, 0), kNullAiHandle);
        return chars.Of(actor).handle;
    }
    // Goes from character handle to agent to mailbox and dereferences the result, so the character
    // must have come from WithAgent.
    const CAiMailbox& MailboxOf(int32_t handle)
    {
        return *manager->ResolveAgent(manager->FindAgentByKey(handle))->GetMailbox();
    }
    static CAiMessage Message(int32_t kind, int32_t target)
    {
        CAiMessage message;
        // Clearing comes before the two assignments, since it would set the target back to -1. The
        // source stays -1.
        ClearAiMessage(&message);
        message.kind = kind;
        message.target = target;
        return message;
    }

    FakeCharacters chars;
    CAiManager* manager = nullptr;
};

TEST_F(AiMessagesTest, ClearedMessageHasNoSourceNoTargetAndZeroes)
{
    CAiMessage message;
    // Values other than zero are put in first, so the checks below show that clearing really
    // overwrites them.
    message.argA = 7;
    message.position[1] = 2.0f;
    ClearAiMessage(&message);
    EXPECT_EQ(message.source, -1);
    EXPECT_EQ(message.target, -1);
    EXPECT_EQ(message.argA, 0);
    EXPECT_EQ(message.position[1], 0.0f);
}

TEST_F(AiMessagesTest, RoutingAnswersByKind)
{
    const int32_t player = WithAgent(kCombatPlayer);
    const int32_t enemy = WithAgent(kAiStatusCombatant);
    // A combat player who cannot receive mail. It turns the answer of the kind 0 broadcast into 0,
    // although the other player still gets the message.
    const int32_t bystander = chars.Of(chars.Add(kCombatPlayer, 2)).handle;  // no agent
    struct Case
    {
        const char* name;
        int32_t kind;
        int32_t target;
        int32_t result;
        uint32_t playerMail;
        uint32_t enemyMail;
    };
    const Case cases[] = {
        {"kind 0 to a combat player", 0, player, 1, 1, 0},
        {"kind 0 to a combatant only", 0, enemy, 0, 0, 0},
        {"kind 0 to one without an agent", 0, bystander, 0, 0, 0},
        {"kind 0 broadcast, one without agent", 0, -1, 0, 1, 0},
        {"kind 1 asks a player", 1, player, 1, 0, 0},
        {"kind 1 asks a non-player", 1, enemy, 0, 0, 0},
        {"kind 1 asks anyone", 1, -1, 1, 0, 0},
        {"kind 2 without a board", 2, -1, 0, 0, 0},
        {"kind 3 with target -1", 3, -1, 0, 0, 0},
        {"kind 3 to a combatant", 3, enemy, 1, 0, 1},
        {"kind 5 to a combatant", 5, enemy, 1, 0, 1},
        {"kind 7", 7, enemy, 0, 0, 0},
        {"kind -1", -1, enemy, 0, 0, 0},
        {"kind 4 to a missing character", 4, 9999, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Mailboxes are not emptied between cases, so each case compares the growth of the count,
        // not the count itself.
        const uint32_t playerBefore = MailboxOf(player).GetCount();
        const uint32_t enemyBefore = MailboxOf(enemy).GetCount();
        const CAiMessage message = Message(c.kind, c.target);
        EXPECT_EQ(PostAiMessage(&message), c.result) << c.name;
        EXPECT_EQ(MailboxOf(player).GetCount() - playerBefore, c.playerMail) << c.name;
        EXPECT_EQ(MailboxOf(enemy).GetCount() - enemyBefore, c.enemyMail) << c.name;
    }
    EXPECT_EQ(PostAiMessage(nullptr), 0);
}

TEST_F(AiMessagesTest, BroadcastToNobodyAnswersOne)
{
    WithAgent(kAiStatusCombatant);
    const CAiMessage message = Message(0, -1);
    // The only agent is no player, so the broadcast has no receiver; with nobody to fail, the
    // answer is 1. In the routing table above it is 0, because one receiver there has no agent.
    EXPECT_EQ(PostAiMessage(&message), 1);
}

TEST_F(AiMessagesTest, AFullMailboxDropsThe65thButAnswersOneAndKeepsOrder)
{
    const int32_t enemy = WithAgent(kAiStatusCombatant);
    for (int32_t i = 0; i < 65; ++i) {
        CAiMessage message = Message(3, enemy);
        message.argA = i;
        EXPECT_EQ(PostAiMessage(&message), 1) << i;
    }
    const CAiMailbox& mailbox = MailboxOf(enemy);
    // An answer of 1 means the message was routed, not that it was stored. The last one, with argA
    // 64, is lost, and the oldest is not overwritten: argA 0 is still first.
    ASSERT_EQ(mailbox.GetCount(), CAiMailbox::kCapacity);
    EXPECT_EQ(mailbox.GetMessages().First()->value.argA, 0) << "read oldest first";
    EXPECT_EQ(mailbox.GetMessages().First()->next->value.argA, 1);
}

TEST_F(AiMessagesTest, BoardKindsReachTheInboxUntilItsUpdate)
{
    ASSERT_TRUE(CAiMessageBoard::Create());
    const CAiMessage gauge = Message(2, -1);
    const CAiMessage cue = Message(6, -1);
    EXPECT_EQ(PostAiMessage(&gauge), 1);
    EXPECT_EQ(PostAiMessage(&cue), 1);
    EXPECT_EQ(CAiMessageBoard::Get()->GetInboxCount(), 2u);
    // Two messages are already waiting, so this loop posts two more than fit. They too are
    // answered with 1, and the count stops at the capacity.
    for (uint32_t i = 0; i < CAiMessageBoard::kInboxCapacity; ++i)
        EXPECT_EQ(PostAiMessage(&gauge), 1);
    EXPECT_EQ(CAiMessageBoard::Get()->GetInboxCount(), CAiMessageBoard::kInboxCapacity);
    CAiMessageBoard::Get()->Update(0.016f);
    EXPECT_EQ(CAiMessageBoard::Get()->GetInboxCount(), 0u);
}

}  // namespace
