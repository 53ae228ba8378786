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
#include <fstream>
#include <string>

namespace {

namespace stdfs = std::filesystem;

constexpr int32_t kSwingDamage = 10;  // DamageParam row 1
constexpr int32_t kDefence = 3;       // EnemyParam row 200
constexpr int32_t kReward = 10;
constexpr float kSpawnX = 4.0f;
// Action numbers of the sample enemy's knockout and switched-off states.
constexpr int32_t kKnockoutNumber = 32;
constexpr int32_t kSwitchedOffNumber = 33;

[[noreturn]] void Verdict(bool ok, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", ok ? "quest combat ok" : "quest combat failed", message.c_str());
    std::fflush(stderr);
    std::_Exit(ok ? 0 : 1);
}

// The frames quest_combat_script.txt takes its pictures at, so that each is
// checked for what its picture must show.
struct Shots
{
    uint64_t before = 0, knockout = 0, respawn = 0;
};
Shots s_shots;

Shots ReadShots(const std::string& path)
{
    Shots shots;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        unsigned long long frame = 0;
        char name[64] = {};
        if (std::sscanf(line.c_str(), "%llu screenshot %63s", &frame, name) != 2)
            continue;
        const std::string picture = name;
        if (picture == "combat-before.png")
            shots.before = frame;
        else if (picture == "combat-knockout.png")
            shots.knockout = frame;
        else if (picture == "combat-respawn.png")
            shots.respawn = frame;
    }
    return shots;
}

bool Standing(const CActor* enemy)
{
    const CCharacterStatus* status = enemy->GetRef()->GetStatus();
    const int32_t number = enemy->GetRef()->GetActionState();
    return enemy->GetRef()->IsActive() && status->stamina == status->maxStamina && number != kKnockoutNumber &&
           number != kSwitchedOffNumber;
}

struct Fight
{
    uint32_t enemy = 0;
    int32_t hitPoints = 0;
    uint64_t lastDrop = 0;
    uint64_t knockedOutAt = 0;
    uint64_t backAt = 0;
    int32_t tally = 0;
    int32_t gauge = 0;
    CAiHandle agent = kNullAiHandle;
};
Fight s_fight;

// From frame 80 on, the first enemy: each drop of its hit points is the
// swing's damage × the cat's attack less its defence, at most one in a
// swing; at 0 the tally counts it and the gauge gains its reward; once its
// period has run it stands at its spawn point, hit points full, with a new
// agent. At each picture's frame it is what the picture must show: standing
// right of the party, lying in its knockout motion, on its feet again at its
// spawn point.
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
        if (frame == s_shots.before &&
            (!Standing(enemy) || cat->GetRef()->GetStatus()->position[0] >= enemy->GetRef()->GetStatus()->position[0]))
            Verdict(false, "the picture before the fight shows no standing enemy right of the party");
        return;
    }
    const CActor* enemy = manager->Resolve(s_fight.enemy);
    if (enemy == nullptr)
        Verdict(false, "the first enemy went at frame " + std::to_string(frame));
    const CCharacterStatus* status = enemy->GetRef()->GetStatus();
    if (frame == s_shots.knockout && (status->stamina != 0 || enemy->GetRef()->GetActionState() != kKnockoutNumber))
        Verdict(false, "the knockout's picture shows the enemy with " + std::to_string(status->stamina) +
                           " hit points in action " + std::to_string(enemy->GetRef()->GetActionState()));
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
    if (s_fight.backAt == 0 && status->stamina >= 1) {
        const CAiHandle agent = ai->FindAgentByKey(int32_t(s_fight.enemy));
        if (status->stamina != status->maxStamina || std::fabs(status->position[0] - kSpawnX) > 0.01f ||
            !enemy->GetRef()->IsActive() || agent == kNullAiHandle || agent == s_fight.agent)
            Verdict(false, "the enemy came back with " + std::to_string(status->stamina) + " hit points at " +
                               std::to_string(status->position[0]));
        if (frame - s_fight.knockedOutAt < 150)
            Verdict(false, "the enemy came back after " + std::to_string(frame - s_fight.knockedOutAt) + " frames");
        s_fight.backAt = frame;
    }
    if (frame == s_shots.respawn) {
        if (s_fight.backAt == 0 || !Standing(enemy) || std::fabs(status->position[0] - kSpawnX) > 0.01f)
            Verdict(false, "the respawn's picture shows the enemy with " + std::to_string(status->stamina) +
                               " hit points in action " + std::to_string(enemy->GetRef()->GetActionState()) + " at " +
                               std::to_string(status->position[0]));
        Verdict(true, "knocked out at frame " + std::to_string(s_fight.knockedOutAt) + ", back at frame " +
                          std::to_string(s_fight.backAt));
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
    s_shots = ReadShots(options.script);
    if (s_shots.before < 80 || s_shots.knockout <= s_shots.before || s_shots.respawn <= s_shots.knockout)
        std::_Exit(5);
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
