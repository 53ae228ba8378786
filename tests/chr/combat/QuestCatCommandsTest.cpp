#include "CombatTestSupport.h"
#include "chr/actor/ActionScriptPlayer.h"
#include "chr/combat/TimerParts.h"
#include "event/EventCommands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using combattest::CombatTest;

constexpr uint16_t kKey = 7;

// The quest event script's roster-cat commands on an enemy of the field,
// found by its roster key.
class QuestCatCommandsTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        FillQuestCatCommands(m_table);
    }
    // Runs command id with a block of the given little-endian fields.
    template <typename... T>
    void Run(uint32_t id, T... fields)
    {
        std::vector<uint8_t> block;
        (Append(&block, fields), ...);
        const EventActionHandler handler = m_table.Get(id);
        ASSERT_NE(handler, nullptr) << id;
        EvdArgs args;
        args.data = block.empty() ? nullptr : block.data();
        args.size = static_cast<uint32_t>(block.size());
        handler(nullptr, args, nullptr);
    }
    template <typename T>
    static void Append(std::vector<uint8_t>* block, T value)
    {
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        block->insert(block->end(), bytes, bytes + sizeof(T));
    }
    CEnemy* KeyedEnemy(int32_t respawns = 0)
    {
        CEnemy* enemy = Enemy(200, 2.0f, respawns, 5.0f);
        if (enemy != nullptr)
            StatusOf(enemy).rosterKey = kKey;
        return enemy;
    }

    CEventCommandTable m_table;
};

TEST_F(QuestCatCommandsTest, ActionModeTakesTheLowByteOfRosterCatsOnly)
{
    CEnemy* enemy = KeyedEnemy();
    ASSERT_NE(enemy, nullptr);
    Run(11, kKey, int16_t(0x103));
    EXPECT_EQ(enemy->GetRef()->GetActionMode(), 3);
    Run(11, kKey, int16_t(0x1FF));
    EXPECT_EQ(enemy->GetRef()->GetActionMode(), 0xFF) << "-1 as a byte";
    // Another key, a short block, or a cat without flag 0x40: nothing.
    Run(11, uint16_t(kKey + 1), int16_t(4));
    Run(11, kKey);
    EXPECT_EQ(enemy->GetRef()->GetActionMode(), 0xFF);
    StatusOf(enemy).flags &= ~uint16_t(0x40);
    Run(11, kKey, int16_t(4));
    StatusOf(enemy).flags |= 0x40;
    EXPECT_EQ(enemy->GetRef()->GetActionMode(), 0xFF);
}

TEST_F(QuestCatCommandsTest, DelayedSpawnStartsAndStops)
{
    CEnemy* enemy = KeyedEnemy();
    ASSERT_NE(enemy, nullptr);
    CDelayedSpawnPart* respawn = enemy->GetComponents()->GetDelayedSpawn();
    ASSERT_NE(respawn, nullptr);
    StatusOf(enemy).stamina = 0;
    enemy->GetRef()->SetActive(false);
    // A delay of 0 fires on the part's next update.
    Run(32, kKey, uint16_t(2), 0.0f);
    EXPECT_EQ(respawn->count, 2);
    EXPECT_GT(respawn->timer, 0.0f);
    respawn->Update(1.0f / 30.0f);
    EXPECT_EQ(StatusOf(enemy).stamina, 5);

    Run(32, kKey, uint16_t(3), 4.0f);
    EXPECT_FLOAT_EQ(respawn->timer, 4.0f);
    Run(31, kKey);
    EXPECT_EQ(respawn->count, 0);
    EXPECT_FLOAT_EQ(respawn->timer, 0.0f);
    // A short block starts nothing.
    Run(32, kKey, uint16_t(3));
    EXPECT_EQ(respawn->count, 0);
}

TEST_F(QuestCatCommandsTest, CueSwitchesAndTheChoiceOverride)
{
    CEnemy* enemy = KeyedEnemy();
    ASSERT_NE(enemy, nullptr);
    CCuePart* cue = enemy->GetComponents()->GetCue();
    ASSERT_NE(cue, nullptr);
    Run(41, kKey, int16_t(2));
    Run(42, kKey, int16_t(1));
    EXPECT_TRUE(enemy->GetRef()->IsCueMuted());
    EXPECT_EQ(cue->silenced, 1);
    Run(41, kKey, int16_t(0));
    Run(42, kKey, int16_t(0));
    EXPECT_FALSE(enemy->GetRef()->IsCueMuted());
    EXPECT_EQ(cue->silenced, 0);

    const CActorChoicePart& choice = enemy->GetComponents()->GetChoice();
    EXPECT_EQ(choice.Choose(4), 4);
    Run(43, kKey, int16_t(2));
    EXPECT_EQ(choice.Choose(4), 2);
    EXPECT_EQ(enemy->GetRef()->GetChoiceOverride(), 2);
    Run(43, kKey, int16_t(-1));
    EXPECT_EQ(choice.Choose(4), 4);
    Run(43, kKey, int16_t(0));
    EXPECT_EQ(choice.Choose(4), 0) << "0 is an override too";
}

TEST_F(QuestCatCommandsTest, RemoveCatTakesTheCatOutOfTheField)
{
    ASSERT_NE(KeyedEnemy(), nullptr);
    Run(21, uint16_t(kKey + 1));
    ASSERT_EQ(CCharacterManager::Get()->GetOthers().Count(), 1u);
    Run(21, kKey);
    EXPECT_TRUE(CCharacterManager::Get()->GetOthers().IsEmpty());
}

}  // namespace
