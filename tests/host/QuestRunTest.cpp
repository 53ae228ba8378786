// The sample quest in this process, started as --view-quest 1001 starts it
// and driven by quest_sections_script.txt: what the field's spawn shows.
#include "InProcessGame.h"
#include "ai/AiBrain.h"
#include "ai/AiLogic.h"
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
#include "event/EventPlayer.h"
#include "event/QuestGauge.h"
#include "host/HostRunner.h"
#include "menu/UiSystem.h"
#include "platform/kernel/Callback.h"
#include "world/GameCameraControl.h"
#include "world/HitBody.h"
#include "world/MapObject.h"
#include "world/MapPartInstance.h"
#include "world/MapStudioMap.h"
#include "world/ObjectManager.h"
#include "world/Stage.h"
#include "world/StageCast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

constexpr int32_t kSampleQuest = 1001;
// quest_sections_script.txt takes quest-begin.png after this frame.
constexpr uint64_t kBeginPicture = 80;

// Ends the child with its result: the tests want both the exit code 0 and the words "quest run ok"
// on stderr. It never returns, so callers can use a pointer or index right after the check that
// would have failed on it.
[[noreturn]] void Verdict(bool ok, const std::string& message)
{
    std::fprintf(stderr, "%s: %s\n", ok ? "quest run ok" : "quest run failed", message.c_str());
    std::fflush(stderr);
    std::_Exit(ok ? 0 : 1);
}

// Starts the host and the game and calls the hook in each frame until the hook ends the process.
// It changes the working directory and sets the frame hook, so it belongs in a death test's child.
// Exit code 3 is a failed setup and 4 a game that returned by itself; the tests accept neither.
void RunQuest(const char* script, void (*hook)(uint64_t))
{
    // Static, so that the lambda below reaches it without a capture and can still convert to a
    // plain function pointer.
    static void (*s_hook)(uint64_t) = nullptr;
    s_hook = hook;
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/lumitara-quest-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        std::_Exit(3);
    HostOptions options = InProcessHostOptions();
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
    // The host's own work for the frame comes first, because the hook may end the process and
    // would otherwise cut it off.
    plat::SetFrameHook(
        [](uint64_t frames, void*) {
            HostOnFrame(frames, nullptr);
            s_hook(frames);
        },
        nullptr);
    game::main();
    std::_Exit(4);
}

// Each x has a space before it, so the text can follow a message's last word: " 4.000000 6.500000"
// for two enemies, nothing for an empty list.
template <typename List>
std::string Xs(const List& list)
{
    std::string text;
    for (const CActor* actor : list)
        text += " " + std::to_string(actor->GetRef()->GetStatus()->position[0]);
    return text;
}

// In the first frame of play: the party's three cats at the left, just the first
// stretch's enemies at their points (give or take their first step) with
// their sensors and the map's floor code; at the first picture every one
// with its AI agent, and the gauge's three HUD values.
void WatchBegin(uint64_t frame)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    const CAiManager* ai = CAiManager::Get();
    if (manager == nullptr || manager->GetParty().Count() == 0 || ai == nullptr ||
        ai->GetMode() != CAiManager::kModeQuestField) {
        // Before frame 80 a field that is not up yet is waited for; from then on it fails the run.
        if (frame >= kBeginPicture)
            Verdict(false, "no quest field in play at frame " + std::to_string(frame));
        return;
    }
    if (g_questGauge == nullptr)
        Verdict(false, "no quest gauge");
    if (frame == kBeginPicture) {
        if (manager->GetOthers().Count() != 2)
            Verdict(false, "the first stretch's enemies went");
        for (const CActor* character : {manager->GetParty()[0], manager->GetParty()[1], manager->GetParty()[2],
                                        manager->GetOthers()[0], manager->GetOthers()[1]})
            if (ai->FindAgentByKey(int32_t(character->GetHandle())) == 0)
                Verdict(false, "character " + std::to_string(character->GetHandle()) +
                                   " without its AI agent at frame " + std::to_string(frame) + ", " +
                                   std::to_string(ai->GetUpdateListLength()) + " agents");
        const int32_t value = g_questGauge->GetValue();
        const int32_t maximum = g_questGauge->GetMaximum();
        const int32_t level = g_questGauge->GetLevel(value);
        if (UiValueGet(0) != value || UiValueGet(1) != maximum || UiValueGet(2) != level)
            Verdict(false, "HUD values " + std::to_string(UiValueGet(0)) + "/" + std::to_string(UiValueGet(1)) + "/" +
                               std::to_string(UiValueGet(2)) + " for the gauge's " + std::to_string(value) + "/" +
                               std::to_string(maximum) + "/" + std::to_string(level));
        Verdict(true, "party and first stretch in place");
    }
    // The starting positions are judged once, in the first frame of play, since the enemies may
    // walk off their points later.
    static bool s_checked = false;
    if (s_checked)
        return;
    s_checked = true;
    const auto& party = manager->GetParty();
    const auto& enemies = manager->GetOthers();
    if (party.Count() != 3)
        Verdict(false, "a party of " + std::to_string(party.Count()));
    for (const CActor* cat : party)
        if (cat->GetRef()->GetStatus()->position[0] > 1.0f || cat->GetComponents()->GetActionScriptPlayer() == nullptr)
            Verdict(false, "the party is not at the left with its action file:" + Xs(party));
    std::vector<float> xs;
    for (const CActor* enemy : enemies) {
        const CActorComponents* parts = enemy->GetComponents();
        if (parts->GetHitBody() == nullptr || parts->GetHitBody()->groundAttribute != 3 || !parts->HasPart(kSlotSensor))
            Verdict(false, "an enemy without the map's floor code or its sensor");
        xs.push_back(enemy->GetRef()->GetStatus()->position[0]);
    }
    // The size test guards the two indexes. The enemies are compared in list order: the first has
    // to stand within 3.8 to 4.2 and the second within 6.3 to 6.7, so the same two the other way
    // round would fail.
    if (xs.size() != 2 || std::fabs(xs[0] - 4.0f) > 0.2f || std::fabs(xs[1] - 6.5f) > 0.2f)
        Verdict(false, "the first stretch's enemies stand at" + Xs(enemies));
}

// The next stretch: the party walks right by its logic until the camera's
// section flow has changed stretches once; then the first stretch's enemies
// and agents are gone, the second's stand in it with theirs, the party
// stands at its left edge facing +x, and for the rest of the stretch no
// second change follows.
struct SectionRun
{
    // Handles and not actor pointers: the actors should be gone after the change, and a handle can
    // still be looked up to prove it.
    std::vector<uint32_t> firstEnemies;
    // 0 means no change yet; a change is noted at frame 80 at the earliest, so the two can't be
    // confused.
    uint64_t changedAt = 0;
    float startX = 0.0f;
    float furthestX = 0.0f;
    // By character handle: the runner left its first state / wrote a code.
    std::map<uint32_t, std::pair<bool, bool>> runners;
};
SectionRun s_run;

// Samples each runner once a frame. State and action code may fall back to 0 between samples, so
// the flags are raised and never cleared. A slot without an actor, an agent, a CAiBrain or a
// runner is passed over.
void WatchRunners(const CCharacterManager& manager, const CAiManager& ai)
{
    for (uint32_t i = 0; i < manager.GetSlotCount(); ++i) {
        const CActor* actor = manager.GetSlot(i);
        const CAiAgent* agent =
            actor != nullptr ? ai.ResolveAgent(ai.FindAgentByKey(int32_t(actor->GetHandle()))) : nullptr;
        const auto* brain = agent != nullptr ? dynamic_cast<const CAiBrain*>(agent->GetBrain()) : nullptr;
        const CAiLogicRunner* runner = brain != nullptr ? brain->GetRunner() : nullptr;
        if (runner == nullptr)
            continue;
        // The lookup makes the entry with both flags false, so a runner that does nothing is still
        // counted and named in the final check.
        auto& seen = s_run.runners[actor->GetHandle()];
        seen.first = seen.first || runner->GetStateNumber() != 0;
        seen.second = seen.second || runner->GetActionCode() != 0;
    }
}

// Runs once, in the frame where the section count is first seen at 1, so the old enemies have to
// be gone and the new ones placed by the end of that frame.
void CheckSecondStretch(const CCharacterManager& manager, const CAiManager& ai)
{
    for (uint32_t handle : s_run.firstEnemies)
        if (manager.Resolve(handle) != nullptr || ai.FindAgentByKey(int32_t(handle)) != 0)
            Verdict(false, "a first stretch's enemy or its agent is left");
    if (manager.GetOthers().Count() != 2)
        Verdict(false, std::to_string(manager.GetOthers().Count()) + " enemies in the second stretch");
    for (const CActor* enemy : manager.GetOthers()) {
        const float x = enemy->GetRef()->GetStatus()->position[0];
        if (x < 21.0f || x > 40.0f || ai.FindAgentByKey(int32_t(enemy->GetHandle())) == 0)
            Verdict(false, "the second stretch's enemies stand at" + Xs(manager.GetOthers()));
    }
    for (const CActor* cat : manager.GetParty())
        if (ai.FindAgentByKey(int32_t(cat->GetHandle())) == 0)
            Verdict(false, "a party cat without its agent in the second stretch");
    // Three cats and two enemies. The lookups above ask for known handles; the length also shows
    // an agent left over under another key.
    if (ai.GetUpdateListLength() != 5)
        Verdict(false, std::to_string(ai.GetUpdateListLength()) + " agents for the party and the second stretch");
    // The party at the stretch's resume part (x 22), facing +x, the player
    // leading the others by up to two units.
    const CCharacterStatus* status = manager.GetParty()[0]->GetRef()->GetStatus();
    // The negated comparison also rejects a rotation that is not a number, which a test for <= 0
    // would let pass.
    if (status->position[0] < 21.0f || status->position[0] > 25.0f || !(status->rotation[1] > 0.0f))
        Verdict(false, "the player stands at " + std::to_string(status->position[0]) + " facing " +
                           std::to_string(status->rotation[1]));
}

// Goes through phases kept in s_run: frame 80 records the start, later frames wait for the section
// change, the frame of the change checks the new stretch, and 120 frames on the runners are
// judged. The waiting phases return early, so the success at the end needs all the earlier checks
// to have passed.
void WatchSections(uint64_t frame)
{
    const CCharacterManager* manager = CCharacterManager::Get();
    const CAiManager* ai = CAiManager::Get();
    if (frame < kBeginPicture)
        return;
    // Tested in each frame from 80 on, which lets the code below take party member 0 without
    // asking again.
    if (manager == nullptr || ai == nullptr || manager->GetParty().Count() != 3)
        Verdict(false, "no quest field with its party at frame " + std::to_string(frame));
    if (frame == kBeginPicture) {
        for (const CActor* enemy : manager->GetOthers())
            s_run.firstEnemies.push_back(enemy->GetHandle());
        s_run.startX = manager->GetParty()[0]->GetRef()->GetStatus()->position[0];
        if (s_run.firstEnemies.size() != 2)
            Verdict(false, "the first stretch has " + std::to_string(s_run.firstEnemies.size()) + " enemies");
    }
    // Stands before the test for exactly 1, so a count that jumps from 0 to 2 fails here and is
    // not taken for no change.
    if (manager->GetSectionChangeCount() > 1)
        Verdict(false, "a second section change at frame " + std::to_string(frame));
    // Has to run before the change too: the first enemies can be sampled only while they exist,
    // and their entries stay in the map afterwards.
    WatchRunners(*manager, *ai);
    if (s_run.changedAt == 0)
        s_run.furthestX = std::max(s_run.furthestX, manager->GetParty()[0]->GetRef()->GetStatus()->position[0]);
    if (s_run.changedAt == 0 && manager->GetSectionChangeCount() == 1) {
        s_run.changedAt = frame;
        CheckSecondStretch(*manager, *ai);
    }
    if (s_run.changedAt == 0) {
        // Frame 3080 is still allowed and 3081 fails, so a party that is stuck ends the wait.
        if (frame > kBeginPicture + 3000)
            Verdict(false, "no section change by frame " + std::to_string(frame) + ", the player at " +
                               std::to_string(manager->GetParty()[0]->GetRef()->GetStatus()->position[0]));
        return;
    }
    // Gives the new enemies time to act and a second change time to show: a change at frame 900 is
    // judged at 1020.
    if (frame < s_run.changedAt + 120)
        return;
    // Two stretches' enemies and the party's three cats, each moved by its
    // logic.
    if (s_run.runners.size() != 7)
        Verdict(false, std::to_string(s_run.runners.size()) + " runners seen");
    // The 7 above needs the cats to keep their handles across the change; new ones would make it
    // 10. A runner with neither flag is reported as having taken no transition.
    for (const auto& [handle, seen] : s_run.runners)
        if (!seen.first || !seen.second)
            Verdict(false, "the runner of character " + std::to_string(handle) +
                               (seen.first ? " wrote no code" : " took no transition"));
    if (s_run.furthestX < s_run.startX + 15.0f)
        Verdict(false, "the party walked from " + std::to_string(s_run.startX) + " to " +
                           std::to_string(s_run.furthestX) + " only");
    Verdict(true, "one section change at frame " + std::to_string(s_run.changedAt));
}

// At the first picture the stage sees every character at the width of its
// world bounds (its body model's box about its position, not a fixed
// extent), and the map's parts and objects have their models' x extents
// (each ground 40 wide) that the stage's range culls by: the gathering spot
// of the first stretch (object 901) is updated and drawn, the second
// stretch's (902) is not.
void WatchView(uint64_t frame)
{
    if (frame < kBeginPicture)
        return;
    const CCharacterManager* manager = CCharacterManager::Get();
    const CStage* stage = CStage::Get();
    if (manager == nullptr || manager->GetParty().Count() == 0 || stage == nullptr || g_questEventPlayer == nullptr ||
        g_objectManager == nullptr)
        Verdict(false, "no quest field in play at frame " + std::to_string(frame));
    // Faults are gathered here, so one run can name several.
    std::string wrong;
    const auto look = [&](CActor* actor) {
        StageCharacter c;
        if (GetStageCastServices().find == nullptr || !GetStageCastServices().find(actor->GetHandle(), &c)) {
            wrong += " a character the stage does not find;";
            return;
        }
        // Corners far from any model's: a character without a box would
        // show them.
        Vector4 high{50.0f, 50.0f, 50.0f, 1.0f}, low{-50.0f, -50.0f, -50.0f, 1.0f};
        actor->GetRef()->GetWorldBounds(&high, &low);
        // The ends have to equal the bounds exactly. Corners left untouched would be 100 apart,
        // over the limit of 20, and a width within 0.001 of 1 counts as a fixed extent. At x 4, a
        // span of 3.2 to 4.9 passes and 3.5 to 4.5 does not.
        const float width = c.rightEnd[0] - c.leftEnd[0];
        if (c.leftEnd[0] != low.x || c.rightEnd[0] != high.x || !(width > 0.0f) || width > 20.0f ||
            std::fabs(width - 1.0f) < 1e-3f || c.leftEnd[0] > c.position[0] || c.rightEnd[0] < c.position[0])
            wrong += " character at x " + std::to_string(c.position[0]) + " spans " + std::to_string(c.leftEnd[0]) +
                     " to " + std::to_string(c.rightEnd[0]) + " (its bounds " + std::to_string(low.x) + " to " +
                     std::to_string(high.x) + ");";
    };
    for (CActor* actor : manager->GetParty())
        look(actor);
    for (CActor* actor : manager->GetOthers())
        look(actor);
    float left = 0.0f, right = 0.0f;
    stage->GetCameraControl().GetVisibleRange(&left, &right);
    const auto* map = static_cast<const CMapStudioMap*>(g_questEventPlayer->GetMapHolder());
    for (const int32_t id : {1, 6}) {
        const CMapPartInstance* ground = map != nullptr ? map->FindInstanceById(id) : nullptr;
        if (ground == nullptr || std::fabs(ground->GetMaxX() - ground->GetMinX() - 40.0f) > 0.01f)
            wrong += " ground part " + std::to_string(id) + " without its model's extent;";
    }
    // Whether the object's x extent overlaps the visible range widened by 5 on both sides. With a
    // view of 0 to 16, an object from 18 to 20 counts, as 18 is below 21, and one from 24 to 26
    // does not. An empty extent or an id without an object gives false.
    const auto seen = [&](int32_t id) {
        for (int32_t i = 0; i < g_objectManager->GetSlotCount(); ++i)
            if (const CMapObject* object = g_objectManager->GetAt(i); object != nullptr && object->GetObjectId() == id)
                return object->GetMinX() < object->GetMaxX() && object->GetMaxX() > left - 5.0f &&
                       object->GetMinX() < right + 5.0f;
        return false;
    };
    if (!seen(901) || seen(902))
        wrong += " the view " + std::to_string(left) + " to " + std::to_string(right) +
                 " does not take the near spot and leave the far one;";
    Verdict(wrong.empty(), wrong.empty() ? "the stage sees the field's real extents" : wrong);
}

// The threadsafe style starts the test program anew for the child, so s_run and the static hook
// begin at their initial values whatever ran before.
TEST(QuestRunTest, TheNextStretchTakesTheFirstStretchsEnemiesAwayAndStandsItsOwn)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunQuest("quest_sections_script.txt", &WatchSections), testing::ExitedWithCode(0), "quest run ok");
}

// Same quest and script as above; this hook gives its verdict at frame 80 and does not wait for a
// section change.
TEST(QuestRunTest, TheStageSeesTheCharactersAndTheMapAtTheirRealExtents)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunQuest("quest_sections_script.txt", &WatchView), testing::ExitedWithCode(0), "quest run ok");
}

// Its hook also looks at frames before 80, because the starting positions have to be read when the
// field comes up.
TEST(QuestRunTest, TheFieldOpensWithThePartyAtTheLeftAndOnlyTheFirstStretchsEnemies)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunQuest("quest_sections_script.txt", &WatchBegin), testing::ExitedWithCode(0), "quest run ok");
}

}  // namespace
