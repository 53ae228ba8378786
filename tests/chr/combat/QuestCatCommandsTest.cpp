/*
 * Runs quest event commands and conditions by id, straight from their tables, and checks the
 * effect on a live enemy or cat. The fixture fills one condition table and two command tables
 * after the base set-up. Run, RunIn and Holds pack their arguments into a raw parameter block,
 * look the id up and call the function found there. The tests then read the result from the
 * actor's status, its parts or the character manager, so a command counts as working only when the
 * actor it names by key has changed.
 */
#include "CombatTestSupport.h"
#include "chr/actor/ActionScriptPlayer.h"
#include "chr/combat/TimerParts.h"
#include "chr/parts/CharacterEventListener.h"
#include "chr/parts/EventSlotsPart.h"
#include "event/EventCommands.h"
#include "sound/SePlayer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

namespace {

using combattest::CombatTest;

// KeyedEnemy gives both numbers to the enemy it makes. The tests use kKey + 1 and kGroup + 1 as
// the neighbours that must not match.
constexpr uint16_t kKey = 7;
constexpr int32_t kGroup = 3;

// The quest event script's roster-cat commands on an enemy of the field,
// found by its roster key: the key of the arrangement part it was made for.
// The stage, condition and cat tables of the quest registry beside them.
class QuestCatCommandsTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        FillQuestCatCommands(m_table);
        FillQuestCatConditions(m_conditions);
        FillQuestStageCommands(m_stage);
    }
    // Runs command id with a block of the given little-endian fields.
    template <typename... T>
    void Run(uint32_t id, T... fields)
    {
        RunIn(m_table, id, fields...);
    }
    // Fields are packed in order without padding, and the argument's type sets its width: kKey,
    // uint16_t(2), 0.0f makes 2 + 2 + 4 = 8 bytes. A plain 2 would add four bytes and shift what
    // follows, hence the casts at the calls.
    template <typename... T>
    void RunIn(const CEventCommandTable& table, uint32_t id, T... fields)
    {
        std::vector<uint8_t> block;
        (Append(&block, fields), ...);
        const EventActionHandler handler = table.Get(id);
        // This assertion leaves only the helper, and it needs a void function. The calling test
        // goes on after it.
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
    // Returns a value, so it cannot use ASSERT: a missing condition is recorded as a failure and
    // then reads as false. Only the low byte of the condition's result decides.
    template <typename... T>
    bool Holds(uint32_t id, T... fields)
    {
        std::vector<uint8_t> block;
        (Append(&block, fields), ...);
        const EventConditionTest test = m_conditions.GetTest(id);
        EXPECT_NE(test, nullptr) << id;
        EvdArgs args;
        args.data = block.empty() ? nullptr : block.data();
        args.size = static_cast<uint32_t>(block.size());
        return test != nullptr && (test(nullptr, args, nullptr) & 0xFF) != 0;
    }
    CEnemy* KeyedEnemy(int32_t respawns = 0, uint16_t key = kKey)
    {
        return Enemy(200, 2.0f, respawns, 5.0f, kGroup, key);
    }

    CEventCommandTable m_table;
    CEventConditionTable m_conditions;
    CEventCommandTable m_stage;
};

TEST_F(QuestCatCommandsTest, ActionModeTakesTheLowByteOfRosterCatsOnly)
{
    CEnemy* enemy = KeyedEnemy();
    ASSERT_NE(enemy, nullptr);
    // 0x103 keeps its low byte 3, and 0x1FF keeps 0xFF. The upper byte of the field is dropped.
    Run(11, kKey, int16_t(0x103));
    EXPECT_EQ(enemy->GetRef()->GetActionMode(), 3);
    Run(11, kKey, int16_t(0x1FF));
    EXPECT_EQ(enemy->GetRef()->GetActionMode(), 0xFF) << "-1 as a byte";
    // Another key, a short block, or a cat without flag 0x40: nothing.
    Run(11, uint16_t(kKey + 1), int16_t(4));
    Run(11, kKey);
    EXPECT_EQ(enemy->GetRef()->GetActionMode(), 0xFF);
    // The flag is off for this one command only. A mode still at 0xFF afterwards shows that the 4
    // was not taken.
    StatusOf(enemy).flags &= ~uint16_t(0x40);
    Run(11, kKey, int16_t(4));
    StatusOf(enemy).flags |= 0x40;
    EXPECT_EQ(enemy->GetRef()->GetActionMode(), 0xFF);
}

TEST_F(QuestCatCommandsTest, DelayedSpawnStartsAndStops)
{
    // KeyedEnemy asks for 0 respawns by default, so the count of 2 below comes from command 32 and
    // not from the enemy's own set-up.
    CEnemy* enemy = KeyedEnemy();
    ASSERT_NE(enemy, nullptr);
    CDelayedSpawnPart* respawn = enemy->GetComponents()->GetDelayedSpawn();
    ASSERT_NE(respawn, nullptr);
    StatusOf(enemy).stamina = 0;
    enemy->GetRef()->SetActive(false);
    // A delay of 0 fires on the part's next update.
    Run(32, kKey, uint16_t(2), 0.0f);
    EXPECT_EQ(respawn->count, 2);
    // A timer of 0 is what a stopped part shows, so a delay of 0 has to be held as something above
    // it to fire at all.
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
    // The value 2 switches muting on just as 1 switches silencing on; 0 switches either off again.
    Run(41, kKey, int16_t(2));
    Run(42, kKey, int16_t(1));
    EXPECT_TRUE(enemy->GetRef()->IsCueMuted());
    EXPECT_EQ(cue->silenced, 1);
    Run(41, kKey, int16_t(0));
    Run(42, kKey, int16_t(0));
    EXPECT_FALSE(enemy->GetRef()->IsCueMuted());
    EXPECT_EQ(cue->silenced, 0);

    // Choose hands back the number it was given until an override stands. The override is cleared
    // by -1, because 0 is itself a number that can be chosen.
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
    // A key that no cat has comes first, to show that the command removes by key and not simply
    // the cat that is there.
    Run(21, uint16_t(kKey + 1));
    ASSERT_EQ(CCharacterManager::Get()->GetOthers().Count(), 1u);
    Run(21, kKey);
    EXPECT_TRUE(CCharacterManager::Get()->GetOthers().IsEmpty());
}

TEST_F(QuestCatCommandsTest, CatConditionsFindTheCatsByTheirArrangementKeys)
{
    CEnemy* first = KeyedEnemy();
    // Both enemies share group 3 but have keys 7 and 8. Condition 1 can then turn true for one of
    // them while condition 2 still waits for the other.
    CEnemy* second = KeyedEnemy(0, kKey + 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(Holds(1, kKey));
    EXPECT_FALSE(Holds(2, uint16_t(kGroup)));
    StatusOf(first).stamina = 0;
    EXPECT_TRUE(Holds(1, kKey));
    EXPECT_FALSE(Holds(1, uint16_t(kKey + 1)));
    EXPECT_FALSE(Holds(2, uint16_t(kGroup))) << "one of the group still stands";
    StatusOf(second).stamina = 0;
    EXPECT_TRUE(Holds(2, uint16_t(kGroup)));
    EXPECT_FALSE(Holds(2, uint16_t(kGroup + 1))) << "a group nobody is in";
}

// The quest's end with its gauge up silences the enemies' motion sounds
// (the animation events' sound kind) and leaves the party's.
TEST_F(QuestCatCommandsTest, TheQuestsEndSilencesTheEnemiesMotionSounds)
{
    CEnemy* enemy = KeyedEnemy();
    CQuestPlayer* cat = Cat();
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(cat, nullptr);
    std::optional<CCharacterEventListener> enemyEvents, catEvents;
    enemyEvents.emplace(enemy->GetHandle(), nullptr, enemy->GetComponents(), enemy->GetLoader());
    catEvents.emplace(cat->GetHandle(), nullptr, cat->GetComponents(), cat->GetLoader());
    // A sound event in slot 0 starting in this frame.
    const auto sound = [](CCharacterEventListener& listener, int32_t id) {
        // The words live on this lambda's stack, so the listener can count on them only during the
        // OnEvent call below.
        const int32_t words[4] = {0, 0, id, 0};
        AnimEventInfo info;
        info.type = 128;
        info.params = reinterpret_cast<const uint8_t*>(words);
        info.paramBytes = sizeof words;
        info.from = 0.0f;
        info.to = 0.1f;
        info.began = 1;
        listener.OnEvent(info);
    };
    CEventSlotsPart& enemySlots = *enemy->GetComponents()->GetEventSlots();
    CEventSlotsPart& catSlots = *cat->GetComponents()->GetEventSlots();

    // Ended with the gauge empty, the quest changes nothing.
    g_questGauge->Set(0, false, -1);
    RunIn(m_stage, 22);
    sound(*enemyEvents, 300);
    EXPECT_EQ(enemySlots.GetSoundBits(), 1);
    // The handle is kept so that the later checks can tell a stopped sound left in the slot from a
    // new one put in its place.
    const int32_t playing = enemySlots.GetSoundHandle(0);
    EXPECT_TRUE(IsSePlaying(playing));

    // The gauge is filled before the command runs again, since its level at that moment decides
    // whether the enemies fall silent.
    g_questGauge->Fill();
    RunIn(m_stage, 22);
    EXPECT_FALSE(IsSePlaying(playing)) << "the sounds playing stop";
    // Another sound would take the slot over; none starts.
    sound(*enemyEvents, 301);
    EXPECT_EQ(enemySlots.GetSoundHandle(0), playing);
    EXPECT_FALSE(IsSePlaying(enemySlots.GetSoundHandle(0)));
    sound(*catEvents, 301);
    EXPECT_EQ(catSlots.GetSoundBits(), 1);
    EXPECT_TRUE(IsSePlaying(catSlots.GetSoundHandle(0)));
}

}  // namespace
