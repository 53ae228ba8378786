#include "minigame/race/PigRaceScene.h"

#include "app/GameApp.h"
#include "foundation/util/PadFocus.h"
#include "foundation/util/RandomGenerator.h"
#include "menu/NoticeQueue.h"
#include "app/TaskManager.h"
#include "app/flow/SceneRequests.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "menu/UiSystem.h"
#include "chr/actor/Actor.h"
#include "chr/actor/ActorRef.h"
#include "chr/kinds/RacerResource.h"
#include "minigame/RaceCourse.h"
#include "minigame/race/RaceAiBrain.h"
#include "minigame/race/RaceHitBody.h"
#include "minigame/race/RaceProgress.h"
#include "world/MapObject.h"
#include "world/MapStudioMap.h"
#include "world/MsbMap.h"
#include "world/ObjectManager.h"
#include "platform/display/Display.h"
#include "platform/display/GeExecute.h"
#include "platform/kernel/Clock.h"
#include "platform/pad/Pad.h"
#include "platform/umd/Umd.h"
#include "resource/MessageBank.h"
#include "resource/ParamManager.h"
#include "resource/ResourceManagers.h"
#include "resource/cache/ResourceManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <span>
#include <vector>

namespace {

constexpr int32_t kRaceTables[] = {57, 58, 59, 60, 61, 62, 63, 64};
constexpr int32_t kRaceMessages[] = {16, 112};

// What a race must leave as it found it: the race tables and messages, the
// entries of every resource cache and the game-resource heap's use.
struct GameState
{
    std::vector<int32_t> tableRows;
    std::vector<bool> messages;
    std::vector<uint32_t> cacheEntries;
    uint32_t heapUsed = 0;

    static GameState Take()
    {
        GameState state;
        for (int32_t key : kRaceTables)
            state.tableRows.push_back(GetParamManager() != nullptr ? GetParamManager()->GetRowCount(key) : -1);
        for (int32_t slot : kRaceMessages)
            state.messages.push_back(GetMessageBank() != nullptr && GetMessageBank()->IsLoaded(slot));
        const ResourceManagerRow* rows = GetResourceManagerRows();
        for (int32_t i = 0; i < kResourceManagerRowCount; ++i) {
            CResourceManager* manager = rows[i].manager != nullptr ? rows[i].manager() : nullptr;
            state.cacheEntries.push_back(manager != nullptr ? manager->CountEntries() : 0);
        }
        state.heapUsed = GetHeap(kHeapGameResource)->GetUsedSize();
        return state;
    }
};

// The game booted on the sample disc to its title, then a race run as the
// in-game scene runs it: a task of its own until it is finished. No test
// reads a picture, so the graphics engine runs the lists without drawing.
class PigRaceSampleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::UseVirtualClock(1000000);
        // The generators were seeded from the host clock; seeded from the
        // virtual one, every run races the same.
        for (int32_t i = 0; i < kRandomGeneratorCount; ++i)
            GetRandomGenerator(i).SetSeed(RandomTimeSeed(static_cast<uint32_t>(i)));
        plat::DisplayReset();
        plat::DisplaySetHeadless(true);
        // No picture is read here: the engine runs every list but draws none
        // (the game runs the same).
        plat::GeSetDrawing(false);
        plat::PadReset();
        ASSERT_TRUE(plat::UmdMountDisc(LUMITARA_SAMPLE_DISC));
        GameAppInitialize(g_gameApp);
        m_started = true;
        for (int32_t frame = 0; frame < 300; ++frame)
            GameAppUpdate(g_gameApp);
    }
    void TearDown() override
    {
        if (m_started)
            GameAppFinalize(g_gameApp);
        plat::GeSetDrawing(true);
        plat::UmdReset();
        plat::PadReset();
        plat::UseRealClock();
    }

    bool m_started = false;

    // How the race's screens are answered: pressed through on the pad as a
    // player would, or their UI values written as the screens write them.
    enum class Answer { kByPad, kByValues };

    // One race from its start to its end, deleted as the in-game scene
    // deletes it, and the frames the race menu takes to close; eachFrame
    // sees the scene after every frame.
    void RunRace(Answer answer, const std::function<void(CPigRaceScene&)>& eachFrame = {}, int32_t frames = 4000)
    {
        auto* race = NewInHeap<CPigRaceScene>(kHeapGameResource);
        ASSERT_NE(race, nullptr);
        g_taskManager->Add(race);
        m_brains = 0;
        m_tablesLoaded = false;
        m_player = {};
        for (int32_t frame = 0; frame < frames && !race->IsFinished(); ++frame) {
            if (answer == Answer::kByPad)
                PressThroughScreens();
            GameAppUpdate(g_gameApp);
            if (eachFrame)
                eachFrame(*race);
            if (g_raceAiBrainManager != nullptr)
                m_brains = std::max(m_brains, g_raceAiBrainManager->GetBrainCount());
            m_tablesLoaded = m_tablesLoaded || GetParamManager()->GetRowCount(57) > 0;
            if (answer == Answer::kByValues)
                AnswerScreens();
        }
        plat::PadInjectRelease(m_player.held);
        EXPECT_TRUE(race->IsFinished());
        m_steps = race->GetStepsRun();
        g_taskManager->RemoveNow(race);
        DeleteInHeap(race);
        EXPECT_EQ(g_raceProgress, nullptr);
        EXPECT_EQ(g_raceAiBrainManager, nullptr);
        for (int32_t frame = 0; frame < 5; ++frame)
            GameAppUpdate(g_gameApp);
    }

    // The first racer (2030) and the no-food plate, each on its screen's
    // first plate; the sample's course row 0 (course 0, distance 0, one
    // set) from the first option of every row, down to the decision row and
    // yes; decide on the set result and the prize popup; no to another race.
    void PressThroughScreens()
    {
        static constexpr uint32_t kCircle = plat::kPadButtonCircle, kUp = plat::kPadButtonUp,
                                  kDown = plat::kPadButtonDown;
        static constexpr uint32_t kDecide[] = {kCircle};
        static constexpr uint32_t kCourse[] = {kDown, kDown, kDown, kCircle, kUp, kCircle};
        static constexpr uint32_t kNo[] = {kDown, kCircle};
        struct Screen
        {
            bool waiting;
            std::span<const uint32_t> presses;
            bool repeats;
        };
        const Screen screens[] = {
            {UiFlagGet(28) != 0 && UiValueGet(22) == -1, kDecide, true},
            {UiFlagGet(29) != 0 && UiValueGet(23) == -1, kDecide, true},
            {UiFlagGet(30) != 0 && UiValueGet(24) == -1, kCourse, false},
            {UiFlagGet(31) != 0, kDecide, true},
            {UiFlagGet(16) != 0, kDecide, true},
            {UiFlagGet(32) != 0 && UiValueGet(25) == -1, kNo, false},
        };
        int32_t waiting = -1;
        for (int32_t i = 0; i < int32_t(std::size(screens)) && waiting < 0; ++i)
            if (screens[i].waiting)
                waiting = i;
        if (m_player.held != 0) {
            plat::PadInjectRelease(m_player.held);
            m_player.held = 0;
        }
        if (waiting != m_player.screen) {
            m_player = {waiting, 0, 0, 0};
            return;
        }
        // Every press some frames apart, the first once the screen is open,
        // and none while a load holds the buttons.
        const CPadFocus& focus = GetPadFocus();
        if (waiting < 0 || ++m_player.frames < kPressGap || focus.GetSuspendCount() != 0 || focus.GetWaitFrames() != 0)
            return;
        const Screen& screen = screens[waiting];
        if (m_player.next >= screen.presses.size()) {
            if (!screen.repeats)
                return;
            m_player.next = 0;
        }
        m_player.held = screen.presses[m_player.next++];
        m_player.frames = 0;
        plat::PadInjectPress(m_player.held);
    }

    // The values the screens answer with: racer 2030, no food, course row 0,
    // the set result and the prize popup done, no to another race.
    static void AnswerScreens()
    {
        if (UiFlagGet(28) != 0 && UiValueGet(22) == -1)
            UiValueSet(22, 2030);
        if (UiFlagGet(29) != 0 && UiValueGet(23) == -1)
            UiValueSet(23, 0);
        if (UiFlagGet(30) != 0 && UiValueGet(24) == -1)
            UiValueSet(24, 0);
        if (UiFlagGet(16) != 0)
            UiFlagSet(16, 0);
        if (UiFlagGet(31) != 0)
            UiValueSet(27, 1);
        if (UiFlagGet(32) != 0 && UiValueGet(25) == -1)
            UiValueSet(25, 0);
    }

    static constexpr int32_t kPressGap = 12;
    struct Player
    {
        int32_t screen = -1;
        size_t next = 0;
        int32_t frames = 0;
        uint32_t held = 0;
    };
    Player m_player;

    // The boot's notices at the title (no memory stick, saving at the day's
    // end) read and closed as a player would, and the title settled after
    // them, so that every race starts from the same game.
    void CloseBootNotices()
    {
        // One notice may follow another a few frames after it closed.
        int32_t quiet = 0;
        for (int32_t frame = 0; frame < 1200 && quiet < 60; ++frame) {
            const bool shown = g_noticeQueue != nullptr && g_noticeQueue->GetCurrent() >= 0;
            quiet = shown ? 0 : quiet + 1;
            if (shown && frame % kPressGap == kPressGap - 1)
                plat::PadInjectPress(plat::kPadButtonCircle);
            GameAppUpdate(g_gameApp);
            plat::PadInjectRelease(plat::kPadButtonCircle);
        }
        ASSERT_EQ(quiet, 60);
        for (int32_t frame = 0; frame < 60; ++frame)
            GameAppUpdate(g_gameApp);
    }

    static uint32_t SinglePlaySteps()
    {
        uint32_t steps = 0;
        for (int32_t step : {0, 2, 3, 4, 6, 9, 10, 12, 13})
            steps |= 1u << uint32_t(step);
        return steps;
    }

    int32_t m_brains = 0;
    bool m_tablesLoaded = false;
    uint32_t m_steps = 0;
};

// The single-play path over the sample disc: the session steps never run, the three computer racers have their
// brains, and once the race is over its tables and messages are gone; a
// second race leaves every resource cache and the game-resource heap as the
// first one left them.
TEST_F(PigRaceSampleTest, TheRaceRunsItsSinglePlayStepsAndLeavesTheGameAsItFoundIt)
{
    const GameState before = GameState::Take();
    for (size_t i = 0; i < before.tableRows.size(); ++i)
        EXPECT_EQ(before.tableRows[i], 0) << "table " << kRaceTables[i];
    // The course object at x 90 (a type-11 part) takes a hit body.
    std::vector<float> courseObjects;
    RunRace(Answer::kByValues, [&](CPigRaceScene&) {
        if (g_raceHitBodyManager == nullptr || !courseObjects.empty())
            return;
        for (int32_t i = 0; i < g_raceHitBodyManager->GetBodyCount(); ++i)
            if (const CRaceHitBody* body = g_raceHitBodyManager->GetBodyAt(i); body->GetKind() == CRaceHitObject::kTrap)
                courseObjects.push_back(body->GetPosition().x);
    });
    EXPECT_EQ(courseObjects, std::vector<float>{90.0f});
    EXPECT_TRUE(m_tablesLoaded);
    EXPECT_EQ(m_brains, 3);
    const uint32_t expected = SinglePlaySteps();
    EXPECT_EQ(m_steps, expected);
    const GameState first = GameState::Take();
    EXPECT_EQ(first.tableRows, before.tableRows);
    EXPECT_EQ(first.messages, before.messages);
    EXPECT_EQ(first.cacheEntries, before.cacheEntries);

    RunRace(Answer::kByValues);
    EXPECT_EQ(m_steps, expected);
    const GameState second = GameState::Take();
    EXPECT_EQ(second.tableRows, before.tableRows);
    EXPECT_EQ(second.messages, before.messages);
    EXPECT_EQ(second.cacheEntries, first.cacheEntries);
    EXPECT_EQ(second.heapUsed, first.heapUsed);
}

// The race scene fills the course's regions from the course map's zones
// (its region points) that the set's group filter keeps (the two of every
// variant and the set's own one): a racer inside the sound zone at x 72
// (a box 4 long) gets the course bonus there, the whole maximum (10) at its
// centre, and none beside the track; the course goes with the race.
TEST_F(PigRaceSampleTest, TheCourseRegionsOfTheRaceMapGiveARacerItsCourseBonus)
{
    int32_t regions = -1, inZone = -1, outside = -1;
    RunRace(Answer::kByValues, [&](CPigRaceScene&) {
        CRacerResource* racer = g_raceProgress != nullptr ? g_raceProgress->GetLocalRacer() : nullptr;
        if (inZone >= 0 || racer == nullptr || g_raceCourse == nullptr || g_raceCourse->GetRegionCount() == 0)
            return;
        regions = g_raceCourse->GetRegionCount();
        const float kept[3] = {racer->position[0], racer->position[1], racer->position[2]};
        racer->position[0] = 72.0f;
        racer->position[1] = 0.0f;
        racer->position[2] = 0.0f;
        inZone = racer->UpdateCourseBonus();
        racer->position[0] = 20.0f;
        outside = racer->UpdateCourseBonus();
        std::copy(std::begin(kept), std::end(kept), racer->position);
    });
    EXPECT_EQ(regions, 3);
    EXPECT_EQ(inZone, 10);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(g_raceCourse, nullptr);
}

// A player at the title reads the boot's notices, then takes the first
// racer and no food, goes down to the course select's decision row and says
// yes, goes on from the set result and the prizes and says no to another
// race: the race runs its single-play steps on those choices, its screens
// close and the game goes back to map 500. Two more such races leave the
// caches and the game-resource heap alike: only the first may leave more,
// as the layout matrix pool keeps its emptied blocks below one still in use
// (the pool's high-water mark).
TEST_F(PigRaceSampleTest, APlayerPressesThroughEveryRaceScreenBackToMap500)
{
    CloseBootNotices();
    RaceEntry chosen;
    int32_t course = -1, map = -1;
    RunRace(Answer::kByPad, [&](CPigRaceScene&) {
        if (g_sceneRequests.mapAreaRequest >= 0)
            map = g_sceneRequests.mapAreaRequest;
        if (g_raceProgress == nullptr || g_raceProgress->GetPhase() == 0)
            return;
        if (const RaceEntry* entry = g_raceProgress->GetEntry(0))
            chosen = *entry;
        course = g_raceProgress->GetCourse().courseId;
    });
    EXPECT_EQ(m_steps, SinglePlaySteps());
    EXPECT_EQ(chosen.catId, 2030);
    EXPECT_EQ(chosen.food, 0);
    EXPECT_EQ(course, 0);
    EXPECT_EQ(map, CPigRaceScene::kReturnMap);
    for (int32_t flag = 23; flag <= 33; ++flag)
        EXPECT_EQ(UiFlagGet(flag), 0) << flag;
    EXPECT_EQ(GetParamManager()->GetRowCount(57), 0);

    RunRace(Answer::kByPad);
    const GameState second = GameState::Take();
    RunRace(Answer::kByPad);
    EXPECT_EQ(m_steps, SinglePlaySteps());
    const GameState third = GameState::Take();
    EXPECT_EQ(third.cacheEntries, second.cacheEntries);
    EXPECT_EQ(third.heapUsed, second.heapUsed);
}

// Course row 1 in place of the first course: three sets on the two
// variants of map 700. Each set loads the map again with its set's group
// filter, which shows that variant's stone beside the track and hides the
// other's (the course object in the middle belongs to none); the first
// set's object resources stay with the scene over the later sets, and all
// of it is gone once the race is. Each running set holds the pigs in its
// own map's band (variant 1's start marker lies at z 1: [-1, 3]), and over
// the course the racers play the action file's kinds: they take items by
// touch and use them, gain points with the course bonus and bump.
TEST_F(PigRaceSampleTest, ACourseOfThreeSetsLoadsItsMapPerSetWithItsVariantAndKeepsTheFirstSetsObjects)
{
    const GameState before = GameState::Take();
    struct Load
    {
        int32_t filter;
        uint32_t kept;
        std::vector<float> stones;
    };
    std::vector<Load> loads;
    bool chosen = false;
    float lowestZ[3] = {10.0f, 10.0f, 10.0f}, highestZ[3] = {-10.0f, -10.0f, -10.0f};
    std::set<int32_t> kinds;
    bool held = false;
    int32_t points = 0;
    RunRace(
        Answer::kByValues,
        [&](CPigRaceScene& race) {
            if (g_raceProgress != nullptr && g_raceProgress->IsRacing()) {
                const int32_t set = std::clamp(g_raceProgress->GetSetIndex(), 0, 2);
                for (int32_t n = 0; n < 4; ++n) {
                    const RaceRacerSlot& slot = g_raceProgress->GetRacer(n);
                    if (slot.racer == nullptr || slot.actor == nullptr)
                        continue;
                    // A pig still at its start stands on its lane.
                    const int32_t kind = slot.actor->GetRef()->GetActionStateId();
                    if (kind != 0) {
                        lowestZ[set] = std::min(lowestZ[set], slot.racer->position[2]);
                        highestZ[set] = std::max(highestZ[set], slot.racer->position[2]);
                    }
                    kinds.insert(kind);
                    held = held || slot.racer->itemType != 0;
                    points = std::max<int32_t>(points, slot.racer->points);
                }
            }
            if (!chosen && race.CSequence::Step() == CPigRaceScene::kStepLoadCourse && g_raceProgress != nullptr) {
                RaceCourseRecord course;
                course.courseId = 1;
                course.setCount = 3;
                course.setVariants[0] = 0;
                course.setVariants[1] = 1;
                course.setVariants[2] = 0;
                g_raceProgress->SetCourse(course);
                chosen = true;
            }
            if (race.GetMapLoadCount() == int32_t(loads.size()))
                return;
            Load load{-2, race.GetKeptResourceCount(), {}};
            if (race.GetCourseMap() != nullptr && race.GetCourseMap()->GetMsbMap() != nullptr)
                load.filter = race.GetCourseMap()->GetMsbMap()->GetLayerFilterA();
            for (int32_t i = 0; g_objectManager != nullptr && i < g_objectManager->GetSlotCount(); ++i)
                if (const CMapObject* object = g_objectManager->GetAt(i))
                    if (object->GetPosition()[0] == 90.0f)
                        load.stones.push_back(object->GetPosition()[2]);
            std::sort(load.stones.begin(), load.stones.end());
            loads.push_back(load);
        },
        12000);
    ASSERT_TRUE(chosen);
    ASSERT_EQ(loads.size(), 3u);
    const int32_t filters[3] = {0, 1, 0};
    for (size_t i = 0; i < loads.size(); ++i) {
        EXPECT_EQ(loads[i].filter, filters[i]) << "set " << i;
        // The course object in the middle stands in every variant.
        const std::vector<float> stones =
            filters[i] == 0 ? std::vector<float>{0.0f, 3.2f} : std::vector<float>{-3.2f, 0.0f};
        EXPECT_EQ(loads[i].stones, stones) << "set " << i;
        EXPECT_EQ(loads[i].kept, loads[0].kept) << "set " << i;
    }
    EXPECT_GT(loads[0].kept, 0u);
    // The bodies' push may carry a pig a little past the band until its
    // next update holds it again.
    const float low[3] = {-2.0f, -1.0f, -2.0f}, slack = 0.2f;
    for (int32_t set = 0; set < 3; ++set) {
        EXPECT_GE(lowestZ[set], low[set] - slack) << "set " << set;
        EXPECT_LE(highestZ[set], low[set] + 4.0f + slack) << "set " << set;
    }
    EXPECT_LT(lowestZ[0], -1.5f);  // a pig on the low lane, outside variant 1's band
    EXPECT_TRUE(held);
    EXPECT_TRUE(kinds.count(204) != 0 || kinds.count(216) != 0);
    std::string played;
    for (int32_t kind : kinds)
        played += std::to_string(kind) + " ";
    for (int32_t kind : {205, 209, 215})
        EXPECT_EQ(kinds.count(kind), 1u) << kind << " not among " << played;
    EXPECT_GT(points, 0);
    const GameState after = GameState::Take();
    EXPECT_EQ(after.tableRows, before.tableRows);
    EXPECT_EQ(after.cacheEntries, before.cacheEntries);
}

}  // namespace

namespace {

// The race's windows and session notices read their texts from the
// resident Dialog file.
TEST_F(PigRaceSampleTest, TheRaceWindowsAndNoticesHaveTheirTexts)
{
    for (int32_t id : {100, 101, 6901, 7320, 7321, 7401, 7402, 7403, 7404, 7405, 7406, 7407, 7408, 7418, 7419}) {
        const char* text = GetMessageBank()->GetMessage(5, id);
        EXPECT_TRUE(text != nullptr && text[0] != '\0') << id;
    }
}

}  // namespace
