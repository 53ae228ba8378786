#include "app/InGameScene.h"
#include "app/MapAreaScene.h"
#include "app/QuestScene.h"
#include "app/TaskManager.h"
#include "app/flow/GameFlowRequests.h"
#include "app/flow/SceneRequests.h"
#include "world/MapEntryPoint.h"
#include "event/EventTestSupport.h"
#include "field/RequestQueue.h"
#include "fs/SmallFileCache.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/records/CelebrationRecord.h"
#include "graphics/FadeSet.h"
#include "menu/UiSystem.h"
#include "minigame/race/PigRaceScene.h"
#include "minigame/race/RaceSelectionAnswers.h"
#include "multiplayer/AdhocRequests.h"
#include "param/ParamWriter.h"
#include "resource/QuestRow.h"

#include "sound/GameSound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr float kFrame = 1.0f / 30.0f;

std::string s_trace;

void Trace(const char* what)
{
    if (!s_trace.empty())
        s_trace += ' ';
    s_trace += what;
}

// A field scene that runs until it is asked to end (or ends by itself when
// told to), standing in for the scenes the in-game scene makes.
class CFakeChild final : public CSequence
{
public:
    explicit CFakeChild(int32_t kind) : CSequence(127), kind(kind) {}
    void Update(float) override { ++frames; }
    bool IsFinished() override { return IsEndRequested() || endsAlone; }

    int32_t kind;
    int32_t frames = 0;
    bool endsAlone = false;
};

InGameSceneHooks TracingHooks()
{
    InGameSceneHooks hooks;
    hooks.loadVillageCast = [] { Trace("load-village"); };
    hooks.releaseVillageCast = [] { Trace("release-village"); };
    hooks.releaseVillageTalkSet = [] { Trace("release-talk"); };
    hooks.loadQuestCast = [] { Trace("load-quest"); };
    hooks.releaseQuestCast = [] { Trace("release-quest"); };
    hooks.loadRaceSounds = [] { Trace("load-race"); };
    hooks.releaseRaceSounds = [] { Trace("release-race"); };
    hooks.makeMapAreaScene = [](int32_t, int32_t, int32_t) -> CSequence* {
        return NewInHeap<CFakeChild>(kHeapGameResource, CInGameScene::kChildMapArea);
    };
    return hooks;
}

class InGameSceneTest : public eventtest::EventTest
{
protected:
    void SetUp() override
    {
        eventtest::EventTest::SetUp();
        BootGameData();
        CTaskManager::Create();
        ASSERT_NE(CreateFadeSet(), nullptr);
        CUiSystem::Create();
        CreateFileCache();
        g_sceneRequests = SceneRequests{};
        s_trace.clear();
        SetInGameSceneHooks(TracingHooks());
    }

    void TearDown() override
    {
        if (m_scene != nullptr) {
            g_taskManager->RemoveNow(m_scene);
            DeleteInHeap(m_scene);
        }
        SetInGameSceneHooks({});
        // The village services a scene change brought up.
        CRequestQueue::Destroy();
        AdhocLocal() = {};
        g_sceneRequests = SceneRequests{};
        DestroyFileCache();
        CUiSystem::Destroy();
        DestroyFadeSet();
        CTaskManager::Destroy();
        eventtest::EventTest::TearDown();
    }

    void Start()
    {
        m_scene = NewInHeap<CInGameScene>(kHeapGameResource);
        ASSERT_NE(m_scene, nullptr);
        g_taskManager->Add(m_scene);
    }

    void Frame()
    {
        racetest::AnswerSelections();
        g_taskManager->Update(kFrame);
        GetFadeSet()->Update(kFrame);
    }

    // Frames until the scene runs a child of the kind (false after limit).
    bool RunUntilChild(int32_t kind, int32_t limit = 200)
    {
        for (int32_t i = 0; i < limit; ++i) {
            if (m_scene->GetChildKind() == kind && m_scene->GetChild() != nullptr && m_scene->Step() == 1)
                return true;
            Frame();
        }
        return false;
    }

    // Writes the request that leads to a child of the kind.
    static void Request(int32_t kind)
    {
        SceneRequests& r = g_sceneRequests;
        switch (kind) {
        case CInGameScene::kChildMapArea:
            r.mapAreaRequest = 100;
            break;
        case CInGameScene::kChildQuestField:
            r.questFieldRequest = 700;
            break;
        case CInGameScene::kChildPigRace:
            r.pigRaceRequest = 9777;
            break;
        case CInGameScene::kChildMovie:
            r.movieRequest = 3;
            break;
        default:
            break;
        }
    }

    CInGameScene* m_scene = nullptr;
};

// Every (pending request, running child) pair of the choice table with a
// quest field that ends when asked and the game's race scene (which, with no
// course map to load, ends within a few frames): the casts released and loaded on the way and the kind of the child
// that follows. A request of kind 0 stands for none: the scene's own end
// request then ends it after releasing the running child's cast.
TEST_F(InGameSceneTest, TheChoiceTableFollowsEachRequestFromEachChild)
{
    InGameSceneHooks hooks = TracingHooks();
    hooks.makeQuestScene = [](int32_t) -> CSequence* {
        return NewInHeap<CFakeChild>(kHeapGameResource, CInGameScene::kChildQuestField);
    };
    SetInGameSceneHooks(hooks);
    struct Case
    {
        int32_t request;
        int32_t from;
        const char* trace;
        int32_t to;
    };
    const Case cases[] = {
        {2, 0, "load-quest", 2},
        {2, 1, "release-village load-quest", 2},
        {2, 2, "", 2},
        {2, 3, "load-quest", 2},
        {2, 4, "load-quest", 2},
        {3, 0, "load-race", 3},
        {3, 1, "release-village load-race", 3},
        {3, 2, "load-race", 3},
        {3, 3, "", 3},
        {3, 4, "load-race", 3},
        {1, 0, "load-village", 1},
        {1, 1, "", 1},
        {1, 2, "release-quest load-village", 1},
        {1, 3, "release-race load-village", 1},
        {1, 4, "", 1},
        {4, 0, "", 4},
        {4, 1, "", 4},
        {4, 2, "", 4},
        {4, 3, "", 4},
        {4, 4, "", 4},
        {0, 0, "", 0},
        {0, 1, "release-village", 0},
        {0, 2, "release-quest", 0},
        {0, 3, "release-race", 0},
        {0, 4, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "request " << c.request << " from child " << c.from);
        Start();
        if (c.from != 0) {
            Request(c.from);
            ASSERT_TRUE(RunUntilChild(c.from));
        } else {
            Frame();
        }
        s_trace.clear();
        g_sceneRequests.moviePlayed = 0;
        if (c.request == 0) {
            m_scene->RequestEnd();
            for (int32_t i = 0; i < 20 && !m_scene->IsDone(); ++i)
                Frame();
            EXPECT_TRUE(m_scene->IsDone());
            EXPECT_EQ(g_sceneRequests.moviePlayed, c.from == 4 ? 1 : 0);
        } else {
            // The scene leaves its watch step at once and comes back to it
            // with the new child.
            Request(c.request);
            Frame();
            EXPECT_NE(m_scene->Step(), 1);
            // The race runs its steps to its teardown before it is left.
            if (auto* race = dynamic_cast<CPigRaceScene*>(m_scene->GetChild()))
                for (int32_t i = 0; i < 60 && !race->IsFinished(); ++i)
                    Frame();
            // The race asks for its own map as it ends; only the table's
            // request stays.
            g_sceneRequests.mapAreaRequest = c.request == 1 ? 100 : -1;
            for (int32_t i = 0; i < 60 && (m_scene->GetChild() == nullptr || m_scene->Step() != 1); ++i)
                Frame();
            EXPECT_EQ(m_scene->GetChildKind(), c.to);
            ASSERT_NE(m_scene->GetChild(), nullptr);
            if (c.to == 1) {
                EXPECT_EQ(g_sceneRequests.currentMap, 100);
            }
            // A movie started clears the played flag; a map after one sets it.
            EXPECT_EQ(g_sceneRequests.moviePlayed, c.from == 4 && c.to == 1 ? 1 : 0);
        }
        EXPECT_EQ(s_trace, c.trace);
        g_taskManager->RemoveNow(m_scene);
        DeleteInHeap(m_scene);
        m_scene = nullptr;
        Frame();
        g_sceneRequests = SceneRequests{};
    }
}

// A new game over the player (cat 0) and resident 10, with celebration 1 in
// the table; every field scene is a test scene that runs until asked to end.
class InGameSceneVillageTest : public InGameSceneTest
{
protected:
    void SetUp() override
    {
        InGameSceneTest::SetUp();
        CParamWriter cats;
        for (const uint32_t id : {0u, 10u})
            cats.AddRow(id, CParamRowBuilder(164).U8(19, 1).Bytes());
        m_params.Attach(2, cats);
        CParamWriter celebrations;
        celebrations.AddRow(1, CParamRowBuilder(16).Bytes());
        m_params.Attach(CCelebrationRecord::kTableKey, celebrations);
        GetGameData()->ClearAll();
        g_gameFlowRequests = GameFlowRequests{};
        InGameSceneHooks hooks = TracingHooks();
        hooks.makeQuestScene = [](int32_t) -> CSequence* {
            return NewInHeap<CFakeChild>(kHeapGameResource, CInGameScene::kChildQuestField);
        };
        hooks.makePigRaceScene = [](int32_t) -> CSequence* {
            return NewInHeap<CFakeChild>(kHeapGameResource, CInGameScene::kChildPigRace);
        };
        SetInGameSceneHooks(hooks);
        Start();
        g_sceneRequests.mapAreaRequest = 100;
        ASSERT_TRUE(RunUntilChild(CInGameScene::kChildMapArea));
    }

    void TearDown() override
    {
        g_gameFlowRequests = GameFlowRequests{};
        InGameSceneTest::TearDown();
    }

    static CCatRecord& Cat(int32_t id) { return *CurrentCatRoster()->FindById(id); }
};

// The race keeps the village's status words: each record gets its own back
// on the return, the player's too (over the 200 of the village's return).
TEST_F(InGameSceneVillageTest, ARaceGivesTheVillageItsStatusWordsBack)
{
    Cat(0).SetMood(7);
    Cat(10).SetMood(55);
    g_sceneRequests.pigRaceRequest = 9777;
    ASSERT_TRUE(RunUntilChild(CInGameScene::kChildPigRace));
    Cat(0).SetMood(3);
    Cat(10).SetMood(99);
    g_sceneRequests.mapAreaRequest = 100;
    ASSERT_TRUE(RunUntilChild(CInGameScene::kChildMapArea));
    EXPECT_EQ(Cat(0).GetMood(), 7);
    EXPECT_EQ(Cat(10).GetMood(), 55);
    EXPECT_EQ(g_gameFlowRequests.flowRequest, 0);
}

// Back from a quest the player's record reads 200; a celebration the quest
// earned is asked of the game master.
TEST_F(InGameSceneVillageTest, BackFromAQuestThePlayerIsHomeAndACelebrationIsAsked)
{
    for (const bool pending : {false, true}) {
        SCOPED_TRACE(pending ? "celebration pending" : "none pending");
        GetGameData()->GetCelebrationRecord().SetState(0, pending ? 1 : 0);
        Cat(0).SetMood(7);
        g_sceneRequests.questFieldRequest = 700;
        ASSERT_TRUE(RunUntilChild(CInGameScene::kChildQuestField));
        g_sceneRequests.mapAreaRequest = 100;
        ASSERT_TRUE(RunUntilChild(CInGameScene::kChildMapArea));
        EXPECT_EQ(Cat(0).GetMood(), 200);
        EXPECT_EQ(g_gameFlowRequests.flowRequest, pending ? GameFlowRequests::kCelebration : 0);
    }
}

// The quest field takes its map, layer, arrangement and event from the
// words after the quest's name id and board order; a quest without a row
// gets the request as its map and the defaults.
TEST_F(InGameSceneTest, TheQuestFieldTakesItsNumbersFromTheQuestRow)
{
    CParamWriter quests;
    quests.AddRow(1001,
                  CParamRowBuilder(116).S32(0, 7).S32(4, -1).S32(8, 1001).S32(12, 2).S32(16, 5).S32(20, 1002).Bytes());
    m_params.Attach(CQuestRow::kTableKey, quests);
    struct Case
    {
        int32_t questId;
        int32_t map, layer, arrangement, event;
    };
    for (const Case& c : {Case{1001, 1001, 2, 5, 1002}, Case{999, 700, -1, 1, 9999}}) {
        SCOPED_TRACE(testing::Message() << "quest " << c.questId);
        GetGameData()->GetPartyRecord().GetStock().SetQuestId(c.questId);
        Start();
        Request(CInGameScene::kChildQuestField);
        ASSERT_TRUE(RunUntilChild(CInGameScene::kChildQuestField));
        const auto* quest = dynamic_cast<const CQuestScene*>(m_scene->GetChild());
        ASSERT_NE(quest, nullptr);
        EXPECT_EQ(quest->m_mapNumber, c.map);
        EXPECT_EQ(quest->m_mapLayer, c.layer);
        EXPECT_EQ(quest->m_arrangementNumber, c.arrangement);
        EXPECT_EQ(quest->m_eventNumber, c.event);
        g_taskManager->RemoveNow(m_scene);
        DeleteInHeap(m_scene);
        m_scene = nullptr;
        g_sceneRequests = SceneRequests{};
    }
}

TEST_F(InGameSceneTest, AFinishedMovieReturnsToTheReturnMapWithMoviePlayedSet)
{
    Start();
    g_sceneRequests.mapAreaRequest = 120;
    ASSERT_TRUE(RunUntilChild(CInGameScene::kChildMapArea));
    EXPECT_EQ(g_sceneRequests.currentMap, 120);
    SetMapAreaEntryPoint(7);
    g_sceneRequests.movieRequest = 3;
    // No movie file: the movie ends at once, nothing else is requested.
    ASSERT_TRUE(RunUntilChild(CInGameScene::kChildMovie));
    EXPECT_EQ(g_sceneRequests.returnMap, 120);
    EXPECT_EQ(g_sceneRequests.moviePlayed, 0);
    ASSERT_TRUE(RunUntilChild(CInGameScene::kChildMapArea));
    EXPECT_EQ(g_sceneRequests.currentMap, 120);
    EXPECT_EQ(g_sceneRequests.entryPoint, 7);
    EXPECT_EQ(g_sceneRequests.moviePlayed, 1);
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, -1);
}

TEST_F(InGameSceneTest, AChildEndingByItselfEndsTheScene)
{
    InGameSceneHooks hooks = TracingHooks();
    hooks.makeQuestScene = [](int32_t) -> CSequence* {
        return NewInHeap<CFakeChild>(kHeapGameResource, CInGameScene::kChildQuestField);
    };
    SetInGameSceneHooks(hooks);
    Start();
    g_sceneRequests.questFieldRequest = 700;
    ASSERT_TRUE(RunUntilChild(CInGameScene::kChildQuestField));
    s_trace.clear();
    static_cast<CFakeChild*>(m_scene->GetChild())->endsAlone = true;
    for (int32_t i = 0; i < 10 && !m_scene->IsDone(); ++i)
        Frame();
    EXPECT_TRUE(m_scene->IsDone());
    EXPECT_EQ(s_trace, "release-quest");
}

TEST_F(InGameSceneTest, AChildThatCannotBeMadeEndsTheSceneAndReleasesItsCast)
{
    InGameSceneHooks hooks = TracingHooks();
    hooks.makePigRaceScene = [](int32_t) -> CSequence* { return nullptr; };
    SetInGameSceneHooks(hooks);
    Start();
    g_sceneRequests.pigRaceRequest = 9777;
    for (int32_t i = 0; i < 10 && !m_scene->IsDone(); ++i)
        Frame();
    EXPECT_TRUE(m_scene->IsDone());
    EXPECT_EQ(s_trace, "load-race release-race");
    EXPECT_EQ(g_sceneRequests.pigRaceRequest, -1);
}

TEST_F(InGameSceneTest, TheTalkSetReleaseWaitsForAMapArea)
{
    InGameSceneHooks hooks = TracingHooks();
    hooks.makeQuestScene = [](int32_t) -> CSequence* {
        return NewInHeap<CFakeChild>(kHeapGameResource, CInGameScene::kChildQuestField);
    };
    SetInGameSceneHooks(hooks);
    Start();
    g_sceneRequests.questFieldRequest = 700;
    ASSERT_TRUE(RunUntilChild(CInGameScene::kChildQuestField));
    g_sceneRequests.talkSetRelease = 1;
    for (int32_t i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(g_sceneRequests.talkSetRelease, 1);
    s_trace.clear();
    g_sceneRequests.mapAreaRequest = 100;
    ASSERT_TRUE(RunUntilChild(CInGameScene::kChildMapArea));
    Frame();
    EXPECT_EQ(g_sceneRequests.talkSetRelease, 0);
    EXPECT_EQ(s_trace, "release-quest load-village release-talk");
}

TEST_F(InGameSceneTest, TheScenesLifetimeThawsTheSmallFileCache)
{
    ASSERT_NE(GetFileCache(), nullptr);
    GetFileCache()->SetFrozen(true);
    Start();
    EXPECT_FALSE(GetFileCache()->IsFrozen());
    g_taskManager->RemoveNow(m_scene);
    DeleteInHeap(m_scene);
    m_scene = nullptr;
    EXPECT_TRUE(GetFileCache()->IsFrozen());
}

// The real map area on a map without files: the map's own events and the
// common ones are loaded for it and the map's go with it.
TEST_F(InGameSceneTest, TheVillageMapRunsItsEventsAndTheCommonOnes)
{
    for (int32_t number : {1500, 3000}) {
        char name[32];
        std::snprintf(name, sizeof(name), "m%04d.evd.txt", number);
        const std::filesystem::path source =
            std::filesystem::path(LUMITARA_TEST_DATA_DIR) / ".." / "data" / "disc" / "event" / "village" / name;
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(evdtool::WriteFromFile(source.string(), &image, &error)) << error;
        WriteEvd("village", number, image);
    }
    InGameSceneHooks hooks = TracingHooks();
    hooks.makeMapAreaScene = nullptr;
    SetInGameSceneHooks(hooks);
    Start();
    ASSERT_NE(g_villageEventPlayer, nullptr);
    g_sceneRequests.mapAreaRequest = 100;
    ASSERT_TRUE(RunUntilChild(CInGameScene::kChildMapArea));
    for (int32_t frame = 0; frame < 12; ++frame)
        Frame();
    auto* map = static_cast<CMapAreaScene*>(m_scene->GetChild());
    EXPECT_STREQ(map->GetPath(), "game:\\model\\map\\m0100.bnd");
    EXPECT_EQ(UiFlagGet(17), 0);
    ASSERT_NE(g_villageEventPlayer->FindEventSet(0, 1500), nullptr);
    ASSERT_NE(g_villageEventPlayer->FindEventSet(0, 3000), nullptr);
    EXPECT_EQ(*g_villageEventPlayer->GetPlayerVariables().ValueAt(5), 77);
    EXPECT_TRUE(g_villageEventPlayer->GetPlayerFlags().Test(3));

    // A new map takes the old map's events away; the old map's end gives
    // the characters their full volume back.
    CGameSound::SetCharacterVolume(CGameSound::kQuietCharacterVolume);
    g_sceneRequests.mapAreaRequest = 110;
    for (int32_t i = 0; i < 60 && g_sceneRequests.currentMap != 110; ++i)
        Frame();
    EXPECT_EQ(CGameSound::GetCharacterVolume(), 127);
    EXPECT_EQ(g_villageEventPlayer->FindEventSet(0, 1500), nullptr);
    EXPECT_NE(g_villageEventPlayer->FindEventSet(0, 3000), nullptr);
}

}  // namespace

namespace {

TEST_F(InGameSceneTest, LeavingAMapFadesOutOverOneSecondAndBuildsItAgain)
{
    InGameSceneHooks hooks = TracingHooks();
    hooks.makeMapAreaScene = nullptr;
    SetInGameSceneHooks(hooks);
    Start();
    g_sceneRequests.mapAreaRequest = 100;
    ASSERT_TRUE(RunUntilChild(CInGameScene::kChildMapArea));
    const CSequence* first = m_scene->GetChild();
    for (int32_t i = 0; i < 30 && first->Step() != 6; ++i)
        Frame();
    ASSERT_EQ(first->Step(), 6);
    g_mapAreaSaveRequest = 2;
    g_sceneRequests.mapAreaRequest = 100;
    int32_t frames = 0;
    for (; frames < 100 && m_scene->GetChildKind() == 1 && m_scene->GetChild() == first; ++frames)
        Frame();
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 33);
    EXPECT_EQ(g_mapAreaSaveRequest, 0);
    // The next map is entered with the cache thawed again.
    for (int32_t i = 0; i < 30 && m_scene->GetChild() == nullptr; ++i)
        Frame();
    ASSERT_NE(m_scene->GetChild(), nullptr);
    EXPECT_FALSE(GetFileCache()->IsFrozen());
}

}  // namespace
