// The sample quest's first fight in this process, started as --view-quest
// 1001 starts it and driven by quest_combat_script.txt.
#include "ai/AiManager.h"
#include "app/GameMain.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "event/EventPlayer.h"
#include "event/QuestGauge.h"
#include "host/HostRunner.h"
#include "platform/kernel/Callback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace stdfs = std::filesystem;

constexpr int32_t kSwingDamage = 10;  // DamageParam row 1
constexpr int32_t kDefence = 3;       // EnemyParam row 200
constexpr int32_t kReward = 10;
constexpr float kSpawnX = 4.0f;

[[noreturn]] void Verdict(bool ok, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", ok ? "quest combat ok" : "quest combat failed", message.c_str());
    std::fflush(stderr);
    std::_Exit(ok ? 0 : 1);
}

struct Fight
{
    uint32_t enemy = 0;
    int32_t hitPoints = 0;
    uint64_t lastDrop = 0;
    uint64_t knockedOutAt = 0;
    int32_t tally = 0;
    int32_t gauge = 0;
    CAiHandle agent = kNullAiHandle;
};
Fight s_fight;

// From frame 80 on, the first enemy: each drop of its hit points is the
// swing's damage × the cat's attack less its defence, at most one in a
// swing; at 0 the tally counts it and the gauge gains its reward; once its
// period has run it stands at its spawn point, hit points full, with a new
// agent.
void Watch(uint64_t frame)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    const CAiManager* ai = CAiManager::Get();
    if (frame < 80)
        return;
    if (manager == nullptr || ai == nullptr || manager->GetParty().Count() == 0 || g_questGauge == nullptr)
        Verdict(false, "no quest field at frame " + std::to_string(frame));
    const CActor* cat = manager->GetParty()[0];
    if (s_fight.enemy == 0) {
        for (const CActor* enemy : manager->GetOthers())
            if (std::fabs(enemy->GetRef()->GetStatus()->position[0] - kSpawnX) < 1.2f)
                s_fight.enemy = enemy->GetHandle();
        const CActor* enemy = manager->Resolve(s_fight.enemy);
        if (enemy == nullptr)
            Verdict(false, "no enemy near the first spawn point");
        s_fight.hitPoints = enemy->GetRef()->GetStatus()->stamina;
        s_fight.agent = ai->FindAgentByKey(int32_t(s_fight.enemy));
        s_fight.gauge = g_questGauge != nullptr ? g_questGauge->GetValue() : 0;
        s_fight.tally = g_questEventPlayer != nullptr
                            ? g_questEventPlayer->GetEnemyCount(enemy->GetRef()->GetStatus()->characterId)
                            : 0;
        return;
    }
    const CActor* enemy = manager->Resolve(s_fight.enemy);
    if (enemy == nullptr)
        Verdict(false, "the first enemy went at frame " + std::to_string(frame));
    const CCharacterStatus* status = enemy->GetRef()->GetStatus();
    if (s_fight.knockedOutAt == 0) {
        if (status->stamina < s_fight.hitPoints) {
            const auto* player = dynamic_cast<const CQuestPlayerStatus*>(cat->GetRef()->GetStatus());
            const int32_t attack = player != nullptr ? player->attack : 1;
            const int32_t expected = std::min(s_fight.hitPoints, std::max(0, kSwingDamage * attack - kDefence));
            if (s_fight.hitPoints - status->stamina != expected)
                Verdict(false, "a swing took " + std::to_string(s_fight.hitPoints - status->stamina) + ", not " +
                                   std::to_string(expected));
            if (s_fight.lastDrop != 0 && frame - s_fight.lastDrop < 20)
                Verdict(false, "two hits in one swing at frame " + std::to_string(frame));
            s_fight.lastDrop = frame;
            s_fight.hitPoints = status->stamina;
        }
        if (status->stamina < 1) {
            s_fight.knockedOutAt = frame;
            if (g_questEventPlayer == nullptr ||
                g_questEventPlayer->GetEnemyCount(status->characterId) != s_fight.tally + 1)
                Verdict(false, "the tally did not count the knockout");
            const int32_t full = g_questGauge->GetMaximum();
            if (g_questGauge->GetValue() < std::min(full, s_fight.gauge + kReward) - 1)
                Verdict(false, "the gauge went from " + std::to_string(s_fight.gauge) + " to " +
                                   std::to_string(g_questGauge->GetValue()) + " at the knockout");
        }
        s_fight.gauge = g_questGauge->GetValue();
        if (frame > 300 && s_fight.knockedOutAt == 0)
            Verdict(false, "the first enemy still stands at frame 300");
        return;
    }
    if (status->stamina >= 1) {
        const CAiHandle agent = ai->FindAgentByKey(int32_t(s_fight.enemy));
        if (status->stamina != status->maxStamina || std::fabs(status->position[0] - kSpawnX) > 0.01f ||
            !enemy->GetRef()->IsActive() || agent == kNullAiHandle || agent == s_fight.agent)
            Verdict(false, "the enemy came back with " + std::to_string(status->stamina) + " hit points at " +
                               std::to_string(status->position[0]));
        if (frame - s_fight.knockedOutAt < 150)
            Verdict(false, "the enemy came back after " + std::to_string(frame - s_fight.knockedOutAt) + " frames");
        Verdict(true, "knocked out at frame " + std::to_string(s_fight.knockedOutAt) + ", back at frame " +
                          std::to_string(frame));
    }
    if (frame > s_fight.knockedOutAt + 400)
        Verdict(false, "no respawn by frame " + std::to_string(frame));
}

void RunQuest()
{
    char pattern[] = "/tmp/lumitara-combat-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::_Exit(3);
    HostOptions options;
    options.headless = true;
    options.virtualClock = 0;
    options.viewQuest = 1001;
    options.memStick = (stdfs::path(pattern) / "ms0").string();
    options.script = (stdfs::path(LUMITARA_TEST_DATA_DIR) / "host" / "quest_combat_script.txt").string();
    stdfs::create_directories(options.memStick);
    stdfs::current_path(pattern);
    std::string error;
    if (!HostStart(options, error)) {
        std::fprintf(stderr, "host: %s\n", error.c_str());
        std::_Exit(3);
    }
    plat::SetFrameHook(
        [](uint64_t frames, void*) {
            HostOnFrame(frames, nullptr);
            Watch(frames);
        },
        nullptr);
    game::main();
    std::_Exit(4);
}

TEST(QuestCombatTest, TheFirstEnemyFallsToThePartysSwingsAndComesBackAtItsSpawnPoint)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunQuest(), testing::ExitedWithCode(0), "quest combat ok");
}

}  // namespace
