#include "app/GameSequence.h"

#include "app/GameApp.h"
#include "app/GameTalkWorld.h"

#include "app/InGameScene.h"
#include "foundation/util/PadFocus.h"
#include "app/TaskManager.h"
#include "app/TitleSequence.h"
#include "app/flow/GameFlowRequests.h"
#include "app/flow/SceneRequests.h"
#include "field/TalkManager.h"
#include "field/FieldInteraction.h"
#include "field/TalkWorld.h"
#include "field/ExperienceRewardRequest.h"
#include "field/VillageRequests.h"
#include "field/VillageNewsPresenter.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/util/LittleEndian.h"
#include "gamedata/SaveImage.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatRoster.h"
#include "gamedata/items/ItemId.h"
#include "gamedata/items/ItemStorage.h"
#include "gamedata/records/FeastSpaRecord.h"
#include "gamedata/progress/VillageProgress.h"
#include "graphics/FadeSet.h"
#include "menu/MenuPad.h"
#include "menu/UiSystem.h"
#include "multiplayer/NetSession.h"
#include "param/ParamWriter.h"
#include "platform/host/CallTrace.h"
#include "platform/kernel/Clock.h"
#include "platform/pad/Pad.h"
#include "resource/ParamFileBank.h"
#include "screens/front/StaffRollSequence.h"
#include "village/EveningCasts.h"
#include "village/VillageClock.h"
#include "village/VillageServices.h"
#include "village/WorkAssigner.h"
#include "village/rules/StatFormulas.h"
#include "world/SceneHolder.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr float kFrame = 1.0f / 30.0f;
constexpr uint64_t kFrameMicros = 33333;
constexpr int32_t kDinnerKey = 77;
constexpr int32_t kPartyKey = 36;

// A save run that runs until the test finishes it, with the given outcome.
class FakeSaveRun : public CGameSaveRun
{
public:
    void Update(float) override {}
    bool IsFinished() const override { return finished; }
    void End() override { finished = false; }
    void Start(std::span<uint8_t> image) override
    {
        ++starts;
        imageSize = image.size();
    }
    bool IsSuccess() const override { return success; }
    int32_t GetResult() const override { return result; }
    int32_t GetMessageId() const override { return message; }

    bool finished = false;
    bool success = false;
    int32_t result = 0;
    int32_t message = 0;
    int32_t starts = 0;
    size_t imageSize = 0;
};

// The game's field world, with the local player standing in the village
// whenever the village has none: without a disc the map area spawns no
// characters, and the interaction controller ends the day only for a player.
class VillageWithPlayer : public CGameTalkWorld
{
public:
    bool GetLocalPlayer(CFieldCharacterView* out) const override
    {
        if (CGameTalkWorld::GetLocalPlayer(out))
            return true;
        *out = CFieldCharacterView{};
        out->id = 0;
        out->statusFlags = 0x2;  // the player of this machine
        out->active = true;
        return true;
    }
};

// The game master over a new game on the sample disc's tables, the task
// manager, the fades, the UI flags, the village clock and the pad, one frame
// at a time on the virtual clock.
class GameSequenceTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        plat::PadReset();
        g_gameFlowRequests = GameFlowRequests{};
        g_sceneRequests = SceneRequests{};
        SetTalkWorld(&m_field);
    }

    void TearDown() override
    {
        // A test that stopped while capturing shows what it captured.
        if (m_capturing)
            std::fputs(TakeCapturedOutput().c_str(), stderr);
        SetGameSaveRun(nullptr);
        if (g_taskManager != nullptr)
            for (CSequence* task : {static_cast<CSequence*>(m_title), static_cast<CSequence*>(m_game)})
                if (task != nullptr)
                    g_taskManager->RemoveNow(task);
        DeleteInHeap(m_title);
        DeleteInHeap(m_game);
        // A test may stop inside the village, before its cast gives the talk
        // manager back.
        DestroyTalkManager();
        CVillageNewsPresenter::Destroy();
        DestroySceneHolder();
        CFieldInteraction::SetDayEndRequest(nullptr);
        SetTalkWorld(nullptr);
        DestroyVillageClock();
        g_netSession = nullptr;
        CUiSystem::Destroy();
        DestroyFadeSet();
        CTaskManager::Destroy();
        CCatRoster::SetAssignHook(nullptr);
        CParamFileBank::Destroy();
        menupad::SetLayerHooks({});
        menupad::SetRepeatReader(nullptr);
        plat::PadReset();
        VillageTestFixture::TearDown();
    }

    void AttachSample(int32_t key, const char* name)
    {
        const std::filesystem::path path =
            std::filesystem::path(LUMITARA_TEST_DATA_DIR) / "../data/disc/Param/Resident" / name;
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(BuildParamFromFile(path.string(), &image, &error)) << error;
        m_params.AttachImage(key, std::move(image));
    }

    // The sample tables, with or without the story's dinner and party rows.
    void StartSystems(bool storyRows = true)
    {
        AttachSample(kCharacterKey, "Character.param.txt");
        AttachSample(kGameRuleKey, "GameRule.param.txt");
        AttachSample(kQuestPlayerParamKey, "QuestPlayerParam.param.txt");
        AttachSample(82, "JobParam.param.txt");
        if (storyRows) {
            AttachSample(kDinnerKey, "Dinner.param.txt");
            AttachSample(kPartyKey, "EveningPartyParam.param.txt");
        }
        InstallWorkAssignmentHook();
        Boot();
        CTaskManager::Create();
        ASSERT_NE(CreateFadeSet(), nullptr);
        CUiSystem::Create();
        CreateVillageClock();
        g_netSession = &m_session;
        GetPadFocus().Init();
        InstallMenuPadHooks();
    }

    void StartGame(bool storyRows = true)
    {
        StartSystems(storyRows);
        m_game = NewInHeap<CGameSequence>(kHeapGameResource);
        ASSERT_NE(m_game, nullptr);
        g_taskManager->Add(m_game);
    }

    void Frame()
    {
        plat::AdvanceVirtualClock(kFrameMicros);
        GetPadFocus().Update();
        // The system task's part, before the tasks: the scene holder starts
        // the scene asked for in the frame before and ends a finished one.
        if (CSceneHolder* holder = GetSceneHolder())
            holder->Update(kFrame);
        g_taskManager->Update(kFrame);
        GetFadeSet()->Update(kFrame);
    }

    // Frames until the game master is at step (false after limit frames).
    bool RunUntil(int32_t step, int32_t limit = 2000)
    {
        for (int32_t i = 0; i < limit; ++i) {
            if (m_game->Step() == step)
                return true;
            Frame();
        }
        return m_game->Step() == step;
    }

    // The steps the game master passes through in frames frames, each once
    // when it stays.
    std::vector<int32_t> StepsOver(int32_t frames)
    {
        std::vector<int32_t> steps{m_game->Step()};
        for (int32_t i = 0; i < frames; ++i) {
            Frame();
            if (m_game->Step() != steps.back())
                steps.push_back(m_game->Step());
        }
        return steps;
    }

    // One frame with the button pressed anew, then one with it released.
    void Press(uint32_t button)
    {
        plat::PadInjectPress(button);
        Frame();
        plat::PadInjectRelease(button);
        Frame();
    }

    // Answers the open question with its choice (0 first, 1 second): moves
    // the cursor there, then decides.
    void Choose(int32_t choice)
    {
        if (m_game->GetInfoWindow().cursor != choice)
            Press(plat::kPadButtonDown);
        Press(plat::kPadButtonCircle);
    }

    void EndDayNow() { g_gameFlowRequests.dayEndRequest = 0; }

    // From the save prompt (just reached): no save, play on, into the next
    // day.
    void PlayOnWithoutSaving()
    {
        Frame();
        Choose(1);
        Frame();
        Press(plat::kPadButtonCircle);
        ASSERT_TRUE(RunUntil(CGameSequence::kStepRunDay, 100));
    }

    void CaptureOutput()
    {
        testing::internal::CaptureStdout();
        m_capturing = true;
    }

    std::string TakeCapturedOutput()
    {
        m_capturing = false;
        return testing::internal::GetCapturedStdout();
    }

    // The maps the in-game scenes opened ("map area M, parameter P" a line,
    // in order) in the host's view of the scene changes.
    static std::vector<std::string> MapsOpened(const std::string& out)
    {
        std::vector<std::string> maps;
        const std::string key = "in-game scene: ";
        for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at + 1)) {
            const size_t end = out.find(", cat", at);
            maps.push_back(out.substr(at + key.size(), end - at - key.size()));
        }
        return maps;
    }

    // Frames for the scene to open and build the map the day asked for.
    void OpenTheDaysMap()
    {
        for (int i = 0; i < 30; ++i)
            Frame();
    }

    CVillageProgress& Progress() { return *GetGameData()->GetVillageProgress(); }

    CNetSession m_session;
    bool m_capturing = false;
    VillageWithPlayer m_field;
    CTitleSequence* m_title = nullptr;
    CGameSequence* m_game = nullptr;
};

TEST_F(GameSequenceTest, ANewGameLivesItsFirstDayAndEndsItAtTheSavePrompt)
{
    testing::internal::CaptureStdout();
    StartGame();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepRunDay, 10));
    EXPECT_EQ(Progress().GetDayCounter(), 1);
    // A whole day of 1,800,000 ms, then the field's day-end ask and the
    // five-second fade. L held all day: the map stops village time for a
    // player who does nothing.
    plat::PadInjectPress(plat::kPadButtonL);
    ASSERT_TRUE(RunUntil(CGameSequence::kStepAskSave, 54000 + 400));
    plat::PadInjectRelease(plat::kPadButtonL);
    Frame();  // the prompt opens
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("in-game scene: map area 100, parameter 100076"), std::string::npos) << out;
    EXPECT_EQ(m_game->GetPromptQuestion(), 5103);

    std::vector<uint8_t> image(SaveImageSize());
    ASSERT_TRUE(SaveImageWrite(GetGameData(), image));
    EXPECT_EQ(LoadLe16(image.data() + 93860), 2);
    EXPECT_EQ(image[93862], 3);
    EXPECT_EQ(int32_t(LoadLe32(image.data() + 94120)), 1800000);
    // Resident 2140 (record 9, after the player, the five companions, cat
    // 100, 2130 and 2131) works at workplace 1.
    EXPECT_EQ(int32_t(LoadLe32(image.data() + 9760 + 192 * 9)), 2140);
    EXPECT_EQ(int8_t(image[9760 + 192 * 9 + 47]), 1);

    // No save, play on: the next day starts in the morning.
    Choose(1);
    ASSERT_EQ(m_game->Step(), CGameSequence::kStepAskContinue);
    Frame();  // the continue prompt opens
    Press(plat::kPadButtonCircle);
    ASSERT_TRUE(RunUntil(CGameSequence::kStepRunDay, 100));
    for (int i = 0; i < 30; ++i)
        Frame();
    ASSERT_TRUE(SaveImageWrite(GetGameData(), image));
    EXPECT_EQ(LoadLe16(image.data() + 93860), 2);
    EXPECT_EQ(image[93862], 0);
    const int32_t dayTime = int32_t(LoadLe32(image.data() + 94120));
    EXPECT_GT(dayTime, 0);
    EXPECT_LT(dayTime, 5000);
}

TEST_F(GameSequenceTest, StepOneWaitsForTheStoryDinnerAndParty)
{
    StartGame(false);
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(m_game->Step(), CGameSequence::kStepStartDay);
    EXPECT_EQ(m_game->GetScene(), nullptr);
}

TEST_F(GameSequenceTest, ACelebrationRequestSkipsTheFadeAndTheSceneEnd)
{
    StartGame();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepRunDay, 10));
    CSequence* scene = m_game->GetScene();
    g_gameFlowRequests.flowRequest = GameFlowRequests::kCelebration;
    Frame();
    EXPECT_EQ(m_game->Step(), CGameSequence::kStepCelebration);
    EXPECT_FALSE(IsFading(0));
    EXPECT_FALSE(scene->IsEndRequested());
    Frame();
    EXPECT_EQ(m_game->Step(), CGameSequence::kStepRunDay);
}

TEST_F(GameSequenceTest, AnEventsDayEndFadeIsUsedOnce)
{
    StartGame();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepRunDay, 10));
    g_gameFlowRequests.dayEndFadeTime = 2.0f;
    EndDayNow();
    Frame();
    EXPECT_FLOAT_EQ(GetFadeSet()->GetLayer(0)->timeLeft, 2.0f - kFrame);
    EXPECT_FLOAT_EQ(g_gameFlowRequests.dayEndFadeTime, -1.0f);
    ASSERT_TRUE(RunUntil(CGameSequence::kStepAskSave, 200));
    Frame();
    Choose(1);
    Frame();
    Press(plat::kPadButtonCircle);
    ASSERT_TRUE(RunUntil(CGameSequence::kStepRunDay, 100));
    EndDayNow();
    Frame();
    EXPECT_FLOAT_EQ(GetFadeSet()->GetLayer(0)->timeLeft, 5.0f - kFrame);
}

// The passes of the day change and the day end in their order, two days of
// single play and a day end into a shared-play day: shared play skips the
// work assignment, the barter offer's reset, the daily condition, the item
// counters and the shop countdowns, and at the day end the upgrade
// countdown and the levels' commit.
TEST_F(GameSequenceTest, TheDaysPassesRunInTheirOrder)
{
    static const std::set<std::string> kPasses = {
        "ClearMapCounts",        "ResetDayTime",          "TickArrivals",        "AssignWork",
        "ResetBarterOffer",      "BeginCatDays",          "ClearFacilityToday",  "ClearProfileDay",
        "RollDailyCondition",    "ClearItemCounts",       "TickShopCountdowns",  "MarkResidentStamps",
        "UpdateHolders",         "ClearQuestDailyCounts", "RollFacilityOpening", "FestivalDisplays",
        "ApplyDayEndProduction", "TickFacilityUpgrade",   "CommitPendingLevels", "AdvanceDay",
        "SpreadCultures",        "DrawDailyOffers",       "TradeDayUpdate",      "CheckMedals",
        "CommitViewedShocks",    "MarkCatsInState3",      "DrawPartyCast",       "DrawSpaCast"};
    static std::vector<std::string> trace;
    trace.clear();
    plat::SetCallTrace(
        [](const char* call, void*) {
            if (kPasses.count(call) != 0)
                trace.push_back(call);
        },
        nullptr);
    const std::vector<std::string> soloDay = {
        "MarkCatsInState3",      "ClearMapCounts",      "ResetDayTime",       "TickArrivals",       "AssignWork",
        "ResetBarterOffer",      "BeginCatDays",        "ClearFacilityToday", "ClearProfileDay",    "SpreadCultures",
        "DrawDailyOffers",       "DrawPartyCast",       "DrawSpaCast",        "RollDailyCondition", "TradeDayUpdate",
        "ClearItemCounts",       "TickShopCountdowns",  "MarkResidentStamps", "CheckMedals",        "UpdateHolders",
        "ClearQuestDailyCounts", "RollFacilityOpening", "FestivalDisplays"};
    const std::vector<std::string> sharedDay = {
        "MarkCatsInState3",      "ClearMapCounts",      "ResetDayTime",       "TickArrivals", "BeginCatDays",
        "ClearFacilityToday",    "ClearProfileDay",     "MarkResidentStamps", "CheckMedals",  "UpdateHolders",
        "ClearQuestDailyCounts", "RollFacilityOpening", "FestivalDisplays"};
    const std::vector<std::string> soloEnd = {"ApplyDayEndProduction", "CommitViewedShocks", "TickFacilityUpgrade",
                                              "CommitPendingLevels", "AdvanceDay"};

    StartGame();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepRunDay, 10));
    EXPECT_EQ(trace, soloDay);
    trace.clear();
    // The field asks for the day's end as its interaction does.
    RequestDayEndEvent(0);
    RequestDayEndEvent(0);  // asked again: no second production
    EndDayNow();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepAskSave, 300));
    EXPECT_EQ(trace, soloEnd);
    trace.clear();
    PlayOnWithoutSaving();
    EXPECT_EQ(trace, soloDay);
    trace.clear();

    g_netSession->SetPlayStarted(true);
    EndDayNow();
    EXPECT_EQ(StepsOver(200).back(), CGameSequence::kStepRunDay);
    std::vector<std::string> shared = {"AdvanceDay"};
    shared.insert(shared.end(), sharedDay.begin(), sharedDay.end());
    EXPECT_EQ(trace, shared);
    plat::SetCallTrace(nullptr, nullptr);
}

TEST_F(GameSequenceTest, SharedPlayGoesFromTheDayEndStraightToTheNextDay)
{
    StartGame();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepRunDay, 10));
    g_netSession->SetPlayStarted(true);
    EndDayNow();
    const std::vector<int32_t> steps = StepsOver(200);
    EXPECT_EQ(steps, (std::vector<int32_t>{2, 3, 4, 8, 1, 2})) << steps.size();
    EXPECT_TRUE(IsNetworkPlayDay());
    EXPECT_EQ(Progress().GetDayCounter(), 2);
}

TEST_F(GameSequenceTest, NoPromptAfterTheStoryDinnerNorOnTheDayAfter)
{
    StartGame();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepRunDay, 10));
    GetGameData()->GetDinnerRecord().SetState(GetGameData()->GetDinnerRecord().FindById(5), 1);
    EndDayNow();
    // The dinner runs in its own scene until its event asks for the day end.
    EXPECT_EQ(StepsOver(200), (std::vector<int32_t>{2, 3, 4, 5, 6}));
    EndDayNow();
    EXPECT_EQ(StepsOver(200), (std::vector<int32_t>{6, 7, 8, 1, 2}));
    EXPECT_EQ(Progress().DaysSince(55), 0);
    EXPECT_EQ(GetGameData()->GetDinnerRecord().GetMarked(GetGameData()->GetDinnerRecord().FindById(5)), 1);
    EndDayNow();
    EXPECT_EQ(StepsOver(200), (std::vector<int32_t>{2, 3, 4, 8, 1, 2}));
    EXPECT_EQ(Progress().DaysSince(55), 1);
    EndDayNow();
    const std::vector<int32_t> third = StepsOver(200);
    EXPECT_EQ(third.back(), CGameSequence::kStepAskSave);
}

// After the story's end, the day of the fixed dinner and the day after open
// the ending maps; the day after those two is an ordinary day again, with its
// cast files and the morning on the news map.
TEST_F(GameSequenceTest, TheEndingDaysEndOnTheSecondDayAfterTheStoryDinner)
{
    CaptureOutput();
    StartSystems();
    ASSERT_TRUE(CParamFileBank::Create());
    m_game = NewInHeap<CGameSequence>(kHeapGameResource);
    g_taskManager->Add(m_game);
    Progress().SetStoryCleared();
    Progress().MarkDay(55);  // the dinner was held today
    ASSERT_TRUE(RunUntil(CGameSequence::kStepRunDay, 10));
    OpenTheDaysMap();
    EXPECT_FALSE(Progress().IsEndingDaysOver());
    EndDayNow();
    Frame();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepRunDay, 200));  // no prompt on the day after the dinner
    OpenTheDaysMap();
    EXPECT_TRUE(Progress().IsEndingDaysOver());
    EXPECT_FALSE(Progress().IsInEndingDays());
    EndDayNow();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepAskSave, 200));
    PlayOnWithoutSaving();
    EXPECT_NE(GetParamFileBank()->GetTable(0), nullptr);
    EXPECT_NE(GetParamFileBank()->GetTable(2), nullptr);
    OpenTheDaysMap();
    EXPECT_EQ(MapsOpened(TakeCapturedOutput()),
              (std::vector<std::string>{"map area 200, parameter 200072", "map area 200, parameter 200306",
                                        "map area 100, parameter 100076"}));
}

// A loaded game resumes its day where the player's own record stands.
TEST_F(GameSequenceTest, AResumedDayOpensThePlayersOwnMapAndPlace)
{
    CaptureOutput();
    StartGame();
    Progress().SetPhase(0);
    Roster().FindById(0)->SetLocation(110, 110052, false);
    ASSERT_TRUE(RunUntil(CGameSequence::kStepRunDay, 10));
    OpenTheDaysMap();
    EXPECT_EQ(MapsOpened(TakeCapturedOutput()), std::vector<std::string>{"map area 110, parameter 110052"});
    EXPECT_FALSE(g_villageNewsPresenter->IsPresenting());
}

// What the day records in the village and what the night resets: the map
// entered, the stage raised by day, the items gathered today, the cats'
// fatigue.
TEST_F(GameSequenceTest, TheDayEndCommitsTheDayAndTheNightResetsItsCounts)
{
    CParamWriter items;
    AddItem(items, 101, 0, 5, 99);
    m_params.Attach(kItemKey, items);
    StartGame();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepRunDay, 10));
    OpenTheDaysMap();
    EXPECT_TRUE(Village().HasVisitedMap(100));

    Village().GetProfile().RaiseRequestedStage();
    CItemStorage& storage = GetGameData()->GetItemStorage();
    ASSERT_TRUE(ItemStorageAdd(storage, CItemId(101), 3, 2, true));
    ASSERT_EQ(storage.GetTodayCount(5), 3u);
    struct Rest
    {
        int32_t id, before, after;
    };
    const Rest rests[] = {{2130, 50, 35}, {2140, 10, 0}, {3012, 120, 99}};
    for (const Rest& r : rests)
        Roster().FindById(r.id)->SetFatigue(r.before);
    EndDayNow();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepAskSave, 200));
    EXPECT_EQ(Village().GetProfile().GetAppliedStage(), 1);
    EXPECT_EQ(Progress().GetStamp(1), 1);  // the day it was raised
    for (const Rest& r : rests)
        EXPECT_EQ(Roster().FindById(r.id)->GetFatigue(), r.after) << r.id;
    PlayOnWithoutSaving();
    EXPECT_EQ(storage.GetTodayCount(5), 0u);
    EXPECT_EQ(storage.GetTotalCount(5), 3u);
}

// The day change's news reaches the morning's presenter: cat 2131 hired
// yesterday arrives, and resident 2140 moves from workplace 1 to 0.
TEST_F(GameSequenceTest, TheMorningNewsHasTheDaysArrivalsAndJobChanges)
{
    StartGame();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepRunDay, 10));
    ASSERT_TRUE(Roster().AddArrival(2131));
    CCatRecord& mover = *Roster().FindById(2140);
    ASSERT_EQ(mover.GetWorkplace(), 1);
    mover.SetJobPoints(1, 0);
    mover.SetJobPoints(3, 0);
    mover.SetJobPoints(0, 400);
    EndDayNow();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepAskSave, 200));
    PlayOnWithoutSaving();
    const CVillageNewsPresenter& news = *g_villageNewsPresenter;
    ASSERT_EQ(news.GetArrivals().Count(), 1);
    EXPECT_EQ(news.GetArrivals().Front(), 2131);
    ASSERT_EQ(news.GetJobChanges().Count(), 1);
    EXPECT_EQ(news.GetJobChanges().Front(), 2140);
    EXPECT_EQ(Roster().FindById(2131)->GetState(), kCatResident);
}

TEST_F(GameSequenceTest, QuittingUnsavedAsksAndItsSecondChoiceSaves)
{
    FakeSaveRun run;
    SetGameSaveRun(&run);
    StartGame();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepRunDay, 10));
    EndDayNow();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepAskSave, 200));
    Frame();
    Choose(1);  // no save
    Frame();
    Choose(1);  // "stop" on the continue prompt
    ASSERT_EQ(m_game->Step(), CGameSequence::kStepConfirmQuit);
    Frame();
    EXPECT_EQ(m_game->GetPromptQuestion(), 5004);
    EXPECT_EQ(m_game->GetInfoWindow().cursor, 1);
    Choose(1);  // second choice: save after all
    EXPECT_EQ(m_game->Step(), CGameSequence::kStepSave);
    run.success = true;
    run.finished = true;
    Frame();
    EXPECT_EQ(run.starts, 1);
    EXPECT_EQ(run.imageSize, SaveImageSize());
    EXPECT_TRUE(m_game->IsSaved());
    EXPECT_EQ(m_game->Step(), CGameSequence::kStepAskContinue);
    // Saved: stopping now ends the game without asking again.
    Frame();
    Choose(1);
    EXPECT_EQ(m_game->Step(), CGameSequence::kStepWaitFade);
    ASSERT_TRUE(RunUntil(CGameSequence::kStepCount, 100));
    EXPECT_EQ(g_gameFlowRequests.returnedToTitle, 1);
    EXPECT_EQ(g_villageNewsPresenter, nullptr);
    EXPECT_EQ(m_game->GetScene(), nullptr);
}

TEST_F(GameSequenceTest, FailedSavesShowTheirMessageAndOfferARetry)
{
    FakeSaveRun run;
    SetGameSaveRun(&run);
    StartGame();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepRunDay, 10));
    EndDayNow();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepAskSave, 200));
    struct Case
    {
        int32_t result, message;
        int32_t step, shown;
    };
    const Case cases[] = {
        {-9300, 0, CGameSequence::kStepSaveError, 5009},
        {-8500, 0, CGameSequence::kStepSaveError, 5009},
        {-8600, 0, CGameSequence::kStepSaveError, 5007},
        {-8600, 3, CGameSequence::kStepAskContinue, 0},  // the manager told the player itself
        {-1, 0, CGameSequence::kStepAskContinue, 0},
    };
    Frame();
    Press(plat::kPadButtonCircle);  // save
    for (const Case& c : cases) {
        ASSERT_EQ(m_game->Step(), CGameSequence::kStepSave) << c.result;
        run.result = c.result;
        run.message = c.message;
        run.finished = true;
        Frame();
        ASSERT_EQ(m_game->Step(), c.step) << c.result;
        EXPECT_FALSE(m_game->IsSaved());
        Frame();
        if (c.step == CGameSequence::kStepSaveError) {
            EXPECT_EQ(m_game->GetPromptQuestion(), c.shown);
            Press(plat::kPadButtonCircle);  // retry
        } else {
            EXPECT_EQ(m_game->GetPromptQuestion(), 5003);
            Choose(1);  // stop: unsaved, so the confirmation
            Frame();
            Choose(1);  // save again
        }
    }
}

TEST_F(GameSequenceTest, TheTitleStartsTheGameMasterAndPreparesAgainWhenItEnds)
{
    StartSystems();
    m_title = NewInHeap<CTitleSequence>(kHeapGameResource);
    g_taskManager->Add(m_title);
    Frame();
    EXPECT_EQ(m_title->Step(), CTitleSequence::kStepRun);
    EXPECT_EQ(UiFlagGet(CTitleSequence::kTopLevelFlag), 1);
    EXPECT_EQ(UiFlagGet(CTitleSequence::kLogoFlag), 1);
    Frame();
    EXPECT_EQ(m_title->Step(), CTitleSequence::kStepRun);
    UiFlagSet(CTitleSequence::kStartChosenFlag, 1);
    UiValueSet(CTitleSequence::kChoiceValue, 7);  // ignored
    Frame();
    EXPECT_EQ(m_title->Step(), CTitleSequence::kStepStartGame);
    Frame();
    EXPECT_EQ(m_title->Step(), CTitleSequence::kStepWaitGame);
    m_game = m_title->GetGameSequence();
    ASSERT_NE(m_game, nullptr);
    for (int32_t flag : {4, 76, 77, 78})
        EXPECT_EQ(UiFlagGet(flag), 0) << flag;

    // The game ends by itself: its scene finishes with nothing asked.
    ASSERT_TRUE(RunUntil(CGameSequence::kStepRunDay, 10));
    m_game->GetScene()->RequestEnd();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepCount, 300));
    m_game = nullptr;  // the title deletes it
    Frame();
    EXPECT_EQ(m_title->GetGameSequence(), nullptr);
    EXPECT_EQ(m_title->Step(), CTitleSequence::kStepPrepare);
    Frame();
    EXPECT_EQ(m_title->Step(), CTitleSequence::kStepRun);
    EXPECT_EQ(UiFlagGet(CTitleSequence::kTopLevelFlag), 1);
}

// Dinner 5 (map 310, cast 8, event 4750) and party 3 (scene 40, 30
// experience for its cast; final when asked) in place of the sample rows.
class GameSequenceEveningTest : public GameSequenceTest
{
protected:
    static constexpr int16_t kPartyExperience = 30;
    void StartEveningGame(bool finalParty)
    {
        CParamWriter dinners;
        dinners.AddRow(5, CParamRowBuilder(16).S32(0, 310).S16(4, 8).S16(6, 4750).S16(8, 1).Bytes());
        m_params.Attach(kDinnerKey, dinners);
        CParamWriter parties;
        parties.AddRow(3, CParamRowBuilder(16).S16(4, 40).S16(6, kPartyExperience).U8(8, finalParty ? 1 : 0).Bytes());
        m_params.Attach(kPartyKey, parties);
        // The in-game scene's holder, made here until the scene makes its own.
        ASSERT_TRUE(CreateSceneHolder());
        StartGame(false);
        ASSERT_TRUE(RunUntil(CGameSequence::kStepRunDay, 10));
        // The day's map stands: the holder may start the evening's scene.
        GetSceneHolder()->SetStartFlags(1);
    }
};

TEST_F(GameSequenceEveningTest, TheDinnerRequestsItsMapInItsOwnScene)
{
    StartEveningGame(false);
    CDinnerRecord& dinners = GetGameData()->GetDinnerRecord();
    dinners.SetState(dinners.FindById(5), 1);
    EndDayNow();
    ASSERT_TRUE(RunUntil(6, 200));
    ASSERT_NE(m_game->GetScene(), nullptr);
    for (int32_t i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(g_sceneRequests.currentMap, 310);
    EXPECT_EQ(g_gameFlowRequests.dayEndRequest, -1);
    // The scene has entered the dinner's map and taken the loading screen down.
    EXPECT_EQ(UiFlagGet(17), 0);
    EndDayNow();
    EXPECT_EQ(StepsOver(200), (std::vector<int32_t>{6, 7, 8, 1, 2}));
    EXPECT_EQ(dinners.GetMarked(dinners.FindById(5)), 1);
}

TEST_F(GameSequenceEveningTest, AScheduledPartyRunsInTheRunningScene)
{
    StartEveningGame(false);
    const CSequence* dayScene = m_game->GetScene();
    CEveningPartyList& parties = GetGameData()->GetEveningPartyList();
    parties.SetScheduled(parties.FindById(3), true);
    EndDayNow();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepParty + 1, 400));
    EXPECT_EQ(m_game->GetScene(), dayScene);
    EXPECT_EQ(GetSceneHolder()->GetNextScene(), 40);
    EXPECT_FLOAT_EQ(GetSceneHolder()->GetPending().endFadeSeconds, 0.5f);
    EXPECT_EQ(g_gameFlowRequests.staffRollAfterParty, 0);
    // The party's steps end the day, which offers the save.
    EXPECT_EQ(StepsOver(400), (std::vector<int32_t>{10, 11, 12, 13, 14, 8, 26}));
    EXPECT_EQ(parties.GetTimesHeld(parties.FindById(3)), 1);
    EXPECT_FALSE(parties.IsScheduled(parties.FindById(3)));
}

// The party's cast leaves as its experience reward through the village's
// queue, which the running scene updates: the evening reaches its wait step
// with the reward alive and ends the scene only once the queue has let it
// go, each cast cat 30 experience richer.
TEST_F(GameSequenceEveningTest, TheEveningWaitsWhileThePartysRewardLives)
{
    StartEveningGame(false);
    ASSERT_NE(CRequestQueue::Create(), nullptr);
    CEveningPartyList& parties = GetGameData()->GetEveningPartyList();
    parties.SetScheduled(parties.FindById(3), true);
    CCatRoster& roster = GetGameData()->GetCurrentVillage()->GetRoster();
    std::vector<int32_t> before(CCatRoster::kRecordCount);
    for (int32_t i = 0; i < CCatRoster::kRecordCount; ++i)
        before[size_t(i)] = roster.GetByIndex(i) != nullptr ? roster.GetByIndex(i)->GetExperience() : 0;
    EndDayNow();
    const int32_t waiting = CGameSequence::kStepParty + 3;
    ASSERT_TRUE(RunUntil(waiting, 400));
    EXPECT_EQ(CExperienceRewardRequest::CountAlive(), 1);
    EXPECT_FALSE(AreEveningRequestsDone());
    while (m_game->Step() == waiting) {
        const int32_t alive = CExperienceRewardRequest::CountAlive();
        Frame();
        if (m_game->Step() != waiting) {
            EXPECT_EQ(alive, 0);
        }
    }
    EXPECT_EQ(m_game->Step(), waiting + 1);
    EXPECT_EQ(CExperienceRewardRequest::CountAlive(), 0);
    int32_t rewarded = 0;
    for (int32_t c = 0; c < CEveningPartyList::kCastCount; ++c) {
        const int32_t id = parties.GetCastId(c);
        for (int32_t i = 0; id > 0 && i < CCatRoster::kRecordCount; ++i)
            if (roster.GetByIndex(i) != nullptr && roster.GetByIndex(i)->GetId() == id) {
                EXPECT_EQ(roster.GetByIndex(i)->GetExperience(), before[size_t(i)] + kPartyExperience) << id;
                ++rewarded;
            }
    }
    EXPECT_GT(rewarded, 0);
    CRequestQueue::ClearAll();
    CRequestQueue::Destroy();
}

// A feast requested while dinner 5 waits: the evening is the feast, which
// settles the feast alone; the dinner comes on a later evening.
TEST_F(GameSequenceEveningTest, AFeastEveningSettlesTheFeastAndLeavesTheDinner)
{
    CParamWriter feasts;
    feasts.AddRow(0, CParamRowBuilder(16).S16(4, 41).Bytes());
    m_params.Attach(CFeastSpaRecord::kTableKey, feasts);
    StartEveningGame(false);
    CDinnerRecord& dinners = GetGameData()->GetDinnerRecord();
    const int32_t dinner = dinners.FindById(5);
    dinners.SetState(dinner, 1);
    CFeastSpaRecord& feast = GetGameData()->GetFeastSpaRecord();
    feast.SetRequest(0, true);
    EndDayNow();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepFeast + 1, 400));
    EXPECT_EQ(GetSceneHolder()->GetNextScene(), 41);
    EXPECT_EQ(StepsOver(400), (std::vector<int32_t>{16, 17, 18, 19, 20, 8, 26}));
    EXPECT_EQ(feast.FindRequest(), -1);
    EXPECT_EQ(dinners.GetMarked(dinner), 0);
    EXPECT_EQ(dinners.GetState(dinner), 1);
    EXPECT_EQ(Progress().DaysSince(55), -1);
    PlayOnWithoutSaving();
    EndDayNow();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepDinner, 400));
}

// Byte 10 of the feast's row makes it the final feast: the day's scene ends
// and a scene of its own opens the feast map 220 at the player's place; the
// feast is cast from the best workers (the drawn cast is gone, places 11..16
// stay empty), fades over 2.0 s, and the staff roll of kind 2 follows the day.
TEST_F(GameSequenceEveningTest, TheFinalFeastHasItsOwnSceneAndTheStaffRollAfterTheDay)
{
    CParamWriter feasts;
    feasts.AddRow(0, CParamRowBuilder(16).S16(4, 41).U8(10, 1).Bytes());
    m_params.Attach(CFeastSpaRecord::kTableKey, feasts);
    StartEveningGame(false);
    CFeastSpaRecord& feast = GetGameData()->GetFeastSpaRecord();
    for (int32_t i = 0; i < CFeastSpaRecord::kCastCount; ++i)
        feast.SetCastId(i, 700 + i);
    feast.SetRequest(0, true);
    const CSequence* dayScene = m_game->GetScene();
    ASSERT_NE(dayScene, nullptr);
    EndDayNow();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepFeast + 1, 400));
    EXPECT_EQ(g_gameFlowRequests.eveningEventPending, 0);
    ASSERT_NE(m_game->GetScene(), nullptr);
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, 220);
    const CCatRecord* own = GetGameData()->GetCurrentVillage()->GetRoster().FindById(0);
    EXPECT_EQ(g_sceneRequests.mapAreaParameter, own != nullptr ? own->GetSpot() : -1);
    const CSceneHolder* holder = GetSceneHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetNextScene(), 41);
    EXPECT_EQ(holder->GetParam(0), 0);
    int32_t picked = 0;
    for (int32_t i = 1; i <= CFeastSpaRecord::kCastCount; ++i) {
        const int32_t id = holder->GetParam(i);
        EXPECT_TRUE(id == -1 || id < 700 || id >= 700 + CFeastSpaRecord::kCastCount) << i;
        EXPECT_TRUE(i <= 10 || id == -1) << i;
        picked += id >= 0 ? 1 : 0;
    }
    EXPECT_GT(picked, 0);  // the sample's workers
    EXPECT_FLOAT_EQ(holder->GetPending().endFadeSeconds, 2.0f);
    EXPECT_EQ(g_gameFlowRequests.staffRollAfterFeast, 1);
    // Its scene waits for the feast map to allow scenes; until the holder
    // has taken it up and let it go, the evening stays in its scene step.
    for (int32_t i = 0; i < 30; ++i) {
        Frame();
        ASSERT_EQ(m_game->Step(), CGameSequence::kStepFeast + 1) << i;
    }
    EXPECT_EQ(holder->GetNextScene(), 41);
    GetSceneHolder()->SetStartFlags(1);

    ASSERT_TRUE(RunUntil(CGameSequence::kStepAfterStaffRoll, 800));
    EXPECT_EQ(feast.FindRequest(), -1);
    EXPECT_EQ(g_gameFlowRequests.staffRollAfterFeast, 0);
    const auto* roll = dynamic_cast<const CStaffRollSequence*>(m_game->GetScene());
    ASSERT_NE(roll, nullptr);
    EXPECT_EQ(roll->GetKind(), 2);
}

TEST_F(GameSequenceEveningTest, AFinalPartyFadesTwoSecondsAndAsksForTheStaffRoll)
{
    StartEveningGame(true);
    CEveningPartyList& parties = GetGameData()->GetEveningPartyList();
    parties.SetScheduled(parties.FindById(3), true);
    EndDayNow();
    ASSERT_TRUE(RunUntil(CGameSequence::kStepParty + 1, 400));
    EXPECT_FLOAT_EQ(GetSceneHolder()->GetPending().endFadeSeconds, 2.0f);
    EXPECT_EQ(g_gameFlowRequests.staffRollAfterParty, 1);
    EXPECT_TRUE(Progress().IsStoryCleared());
}

}  // namespace
