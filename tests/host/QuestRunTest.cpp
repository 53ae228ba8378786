// The sample quest in this process, started as --view-quest 1001 starts it
// and driven by quest_sections_script.txt: what the field's spawn shows.
#include "ai/AiManager.h"
#include "app/GameMain.h"
#include "app/QuestScene.h"
#include "app/TaskManager.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "event/QuestGauge.h"
#include "host/HostRunner.h"
#include "menu/UiSystem.h"
#include "platform/kernel/Callback.h"
#include "world/HitBody.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

constexpr int32_t kSampleQuest = 1001;
// quest_sections_script.txt takes quest-begin.png after this frame.
constexpr uint64_t kBeginPicture = 110;

[[noreturn]] void Verdict(bool ok, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", ok ? "quest run ok" : "quest run failed", message.c_str());
    std::fflush(stderr);
    std::_Exit(ok ? 0 : 1);
}

void RunQuest(const char* script, void (*hook)(uint64_t))
{
    static void (*s_hook)(uint64_t) = nullptr;
    s_hook = hook;
    char pattern[] = "/tmp/lumitara-quest-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::_Exit(3);
    HostOptions options;
    options.headless = true;
    options.virtualClock = 0;
    options.viewQuest = kSampleQuest;
    options.memStick = (stdfs::path(pattern) / "ms0").string();
    options.script = (stdfs::path(LUMITARA_TEST_DATA_DIR) / "host" / script).string();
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
            s_hook(frames);
        },
        nullptr);
    game::main();
    std::_Exit(4);
}

std::string Xs(const CInlineFixedVector<CActor*, CCharacterManager::kOtherCapacity>& list)
{
    std::string text;
    for (const CActor* actor : list)
        text += " " + std::to_string(actor->GetRef()->GetStatus()->position[0]);
    return text;
}

// At the first picture: the party at the left with its agents, exactly the
// first stretch's enemies at their points with theirs and the map's floor
// code, and the gauge's three HUD values.
void WatchBegin(uint64_t frame)
{
    if (frame != kBeginPicture)
        return;
    const CCharacterManager* manager = CCharacterManager::Get();
    const CAiManager* ai = CAiManager::Get();
    if (manager == nullptr || ai == nullptr || g_questGauge == nullptr)
        Verdict(false, "no quest field at frame " + std::to_string(frame));
    const auto& party = manager->GetParty();
    const auto& enemies = manager->GetOthers();
    if (party.Count() != 1 || party[0]->GetRef()->GetStatus()->position[0] > 1.0f)
        Verdict(false, "party of " + std::to_string(party.Count()) + " not at the left");
    std::vector<float> xs;
    for (const CActor* enemy : enemies) {
        const CActorComponents* parts = enemy->GetComponents();
        if (parts->GetHitBody() == nullptr || parts->GetHitBody()->groundAttribute != 3 || !parts->HasPart(kSlotSensor))
            Verdict(false, "an enemy without the map's floor code or its sensor");
        xs.push_back(enemy->GetRef()->GetStatus()->position[0]);
    }
    if (xs != std::vector<float>{4.0f, 6.5f})
        Verdict(false, "the first stretch's enemies stand at" + Xs(enemies));
    for (const CActor* character : {party[0], enemies[0], enemies[1]})
        if (ai->FindAgentByKey(int32_t(character->GetHandle())) == 0)
            Verdict(false, "a character without its AI agent");
    const int32_t value = g_questGauge->GetValue();
    const int32_t maximum = g_questGauge->GetMaximum();
    const int32_t level = g_questGauge->GetLevel(value);
    if (UiValueGet(0) != value || UiValueGet(1) != maximum || UiValueGet(2) != level)
        Verdict(false, "HUD values " + std::to_string(UiValueGet(0)) + "/" + std::to_string(UiValueGet(1)) + "/" +
                           std::to_string(UiValueGet(2)) + " for the gauge's " + std::to_string(value) + "/" +
                           std::to_string(maximum) + "/" + std::to_string(level));
    Verdict(true, "party and first stretch in place");
}

TEST(QuestRunTest, TheFieldOpensWithThePartyAtTheLeftAndOnlyTheFirstStretchsEnemies)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunQuest("quest_sections_script.txt", &WatchBegin), testing::ExitedWithCode(0), "quest run ok");
}

}  // namespace
