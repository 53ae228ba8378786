// The sample quest in this process, started as --view-quest 1001 starts it
// and driven by quest_sections_script.txt: what the field's spawn shows.
#include "ai/AiManager.h"
#include "app/GameMain.h"
#include "app/QuestScene.h"
#include "app/TaskManager.h"
#include "chr/actor/ActionScriptPlayer.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorComponents.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/CharacterStatus.h"
#include "chr/manager/CharacterManager.h"
#include "event/QuestGauge.h"
#include "host/HostRunner.h"
#include "menu/UiSystem.h"
#include "platform/kernel/Callback.h"
#include "world/GameCameraControl.h"
#include "world/HitBody.h"
#include "world/Stage.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    if (party.Count() != 1 || party[0]->GetRef()->GetStatus()->position[0] > 1.0f ||
        party[0]->GetComponents()->GetActionScriptPlayer() == nullptr)
        Verdict(false, "party of " + std::to_string(party.Count()) + " not at the left with its action file");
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

// The next stretch: the player pushed right as the stick would (the quest
// player's own walk comes with its logic) until the camera's section flow
// has changed stretches once; then the first stretch's enemies and agents
// are gone, the second's stand with theirs, and for the rest of the
// stretch no second change follows.
struct SectionRun
{
    std::vector<uint32_t> firstEnemies;
    uint64_t changedAt = 0;
    float x = 0.0f;
};
SectionRun s_run;

void WatchSections(uint64_t frame)
{
    CCharacterManager* manager = CCharacterManager::Get();
    const CAiManager* ai = CAiManager::Get();
    const CStage* stage = CStage::Get();
    if (frame < kBeginPicture)
        return;
    if (manager == nullptr || ai == nullptr || stage == nullptr || manager->GetParty().Count() != 1)
        Verdict(false, "no quest field with its party at frame " + std::to_string(frame));
    CActorRef* player = manager->GetParty()[0]->GetRef();
    CCharacterStatus* status = player->GetStatus();
    const CGameCameraControl& control = stage->GetCameraControl();
    if (frame == kBeginPicture) {
        for (const CActor* enemy : manager->GetOthers())
            s_run.firstEnemies.push_back(enemy->GetHandle());
        s_run.x = status->position[0];
        if (s_run.firstEnemies.size() != 2)
            Verdict(false, "the first stretch has " + std::to_string(s_run.firstEnemies.size()) + " enemies");
    }
    if (manager->GetSectionChangeCount() > 1)
        Verdict(false, "a second section change at frame " + std::to_string(frame));
    if (s_run.changedAt == 0 && manager->GetSectionChangeCount() == 1)
        s_run.changedAt = frame;
    if (s_run.changedAt == 0) {
        if (frame > kBeginPicture + 1500)
            Verdict(false, "no section change by frame " + std::to_string(frame));
        if (!control.IsChangingSection() && !control.IsScrollLocked()) {
            s_run.x = std::max(s_run.x, status->position[0]) + 0.1f;
            player->SetPosition({s_run.x, status->position[1], status->position[2], 1.0f}, status->rotation[1]);
        }
        return;
    }
    if (frame < s_run.changedAt + 120)
        return;
    for (uint32_t handle : s_run.firstEnemies)
        if (manager->Resolve(handle) != nullptr || ai->FindAgentByKey(int32_t(handle)) != 0)
            Verdict(false, "a first stretch's enemy or its agent is left");
    std::vector<float> xs;
    for (const CActor* enemy : manager->GetOthers()) {
        xs.push_back(enemy->GetRef()->GetStatus()->position[0]);
        if (ai->FindAgentByKey(int32_t(enemy->GetHandle())) == 0)
            Verdict(false, "a second stretch's enemy without its agent");
    }
    if (xs != std::vector<float>{26.0f, 28.5f})
        Verdict(false, "the second stretch's enemies stand at" + Xs(manager->GetOthers()));
    if (ai->FindAgentByKey(int32_t(manager->GetParty()[0]->GetHandle())) == 0 || ai->GetUpdateListLength() != 3)
        Verdict(false, std::to_string(ai->GetUpdateListLength()) + " agents for the party and the second stretch");
    // The party at the stretch's resume part (x 22), facing +x.
    if (status->position[0] < 21.0f || status->position[0] > 25.0f || !(status->rotation[1] > 0.0f))
        Verdict(false, "the player stands at " + std::to_string(status->position[0]) + " facing " +
                           std::to_string(status->rotation[1]));
    Verdict(true, "one section change at frame " + std::to_string(s_run.changedAt));
}

TEST(QuestRunTest, TheNextStretchTakesTheFirstStretchsEnemiesAwayAndStandsItsOwn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunQuest("quest_sections_script.txt", &WatchSections), testing::ExitedWithCode(0), "quest run ok");
}

TEST(QuestRunTest, TheFieldOpensWithThePartyAtTheLeftAndOnlyTheFirstStretchsEnemies)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunQuest("quest_sections_script.txt", &WatchBegin), testing::ExitedWithCode(0), "quest run ok");
}

}  // namespace
