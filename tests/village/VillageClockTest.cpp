/*
 * Ticks the village clock with a system time, pad state and neighbours that the tests set, and
 * checks how much day time each frame adds. SetUp installs the fake, boots the game data, creates
 * the clock and spends one tick on taking the time, so that later ticks measure real differences.
 * Most tests go through Runs, which moves the system time, ticks and returns the day time gained;
 * 0 means that time stood still. The phases, the day's end, the pause notice and the idle stop are
 * checked through the same fake and the sound hold mask.
 */
#include "village/VillageClock.h"

#include "gamedata/VillageTestFixture.h"
#include "multiplayer/NetSession.h"
#include "village/HoldMask.h"
#include "village/VillageServices.h"

#include <vector>

namespace {

// Time, pad and the neighbours around the clock, set by each test.
class FakeServices : public CVillageServices
{
public:
    uint32_t GetSystemTimeMs() const override { return now; }
    // Pad state is kept for four layers and the index is not checked, so layer must be 0 to 3.
    uint32_t GetPadHeld(int32_t layer) const override { return held[layer]; }
    uint32_t GetPadPressed(int32_t layer) const override { return pressed[layer]; }
    int32_t GetPadAnalogX(int32_t layer) const override { return analogX[layer]; }
    bool IsFieldLayerEnabled() const override { return fieldLayer; }
    uint32_t GetStartOfDayPending() const override { return startOfDay; }
    bool HasTalkManager() const override { return talkManager; }
    bool IsTalkBusy() const override { return talkBusy; }
    bool HasInteractionController() const override { return controller; }
    int32_t GetActivityCount() const override { return activity; }
    int32_t GetFieldTargetBusyCount() const override { return targetBusy; }
    bool HasSceneContext() const override { return sceneContext; }
    bool StageAllowsPause() const override { return stageAllows; }
    bool HasPigRace() const override { return race; }
    bool PigRaceCanPause() const override { return raceCanPause; }
    // The post is recorded even when the queue is full; only the box stays shut and the invalid
    // handle is returned. Counts of posts therefore include refused ones.
    int32_t PostNotice(int32_t id, int32_t slot, int32_t kind, int32_t priority, int32_t a, int32_t b) override
    {
        posts.push_back({id, slot, kind, priority, a, b});
        noticeOpen = !queueFull;
        return queueFull ? kInvalidNotice : 7;
    }
    bool IsNoticeValid(int32_t handle) const override { return handle == 7 && noticeOpen; }
    int32_t GetNoticeAnswer(int32_t handle) const override { return IsNoticeValid(handle) ? answer : -1; }
    // The answer goes back to -1 along with the box, so the next notice does not start with the
    // answer to the last one.
    void ReleaseNotice(int32_t) override
    {
        noticeOpen = false;
        answer = -1;
    }
    bool HasVillageEventPlayer() const override { return eventPlayer; }
    void SetEventTimeSlot(int32_t slot) override { timeSlot = slot; }
    // Each attempt is recorded, but only the numbers 60 and 61 succeed; this lets a test see what
    // was asked for when the trigger fails.
    bool TriggerVillageEvent(int32_t group, int32_t number) override
    {
        triggers.push_back({group, number});
        return number == 60 || number == 61;
    }
    // Bits are added to those already set and never cleared, so status shows everything a test has
    // raised so far.
    void SetLocalPlayerStatusFlags(uint16_t bits) override { status |= bits; }
    bool IsNetworkPlayDay() const override { return networkDay; }
    bool ApplyDayEndProduction() override
    {
        productions += facilities ? 1 : 0;
        return facilities;
    }

    uint32_t now = 0;
    uint32_t held[4] = {};
    uint32_t pressed[4] = {};
    int32_t analogX[4] = {};
    bool fieldLayer = true;
    uint32_t startOfDay = 0;
    bool talkManager = false;
    bool talkBusy = false;
    bool controller = false;
    int32_t activity = 0;
    int32_t targetBusy = 0;
    bool sceneContext = false;
    bool stageAllows = true;
    bool race = false;
    bool raceCanPause = false;
    bool queueFull = false;
    bool noticeOpen = false;
    int32_t answer = -1;  // the box's recorded answer
    bool eventPlayer = true;
    bool facilities = true;
    bool networkDay = false;
    int32_t timeSlot = -1;
    uint16_t status = 0;
    int32_t productions = 0;
    std::vector<std::vector<int32_t>> posts;
    std::vector<std::pair<int32_t, int32_t>> triggers;
};

// This lives outside the fixture and keeps its value from one test to the next, which is why SetUp
// sets it back to false.
bool g_sharedPlay = false;
bool SharedPlayQuery() { return g_sharedPlay; }

constexpr float kFrame = 1.0f / 30.0f;

class VillageClockTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        m_params.AttachWorkplaces();
        SetVillageServices(&m_services);
        SetNetPartyActiveQuery(&SharedPlayQuery);
        g_sharedPlay = false;
        SeHoldClear();
        Boot();
        CreateVillageClock();
        ASSERT_NE(g_villageClock, nullptr);
        SetPhaseDay();
        m_services.now = 50000;
        Tick();  // the first tick only takes the time
        // Clears whatever the first tick added, so each test begins at day time 0.
        Progress().ResetDayTime();
    }

    void TearDown() override
    {
        // The clock goes first, while the services and the game data it was created with are still
        // there.
        DestroyVillageClock();
        SeHoldClear();
        SetNetPartyActiveQuery(nullptr);
        SetVillageServices(nullptr);
        VillageTestFixture::TearDown();
    }

    CVillageProgress& Progress() { return Village().GetProgress(); }

    // One frame: the system time moves by ms, then the clock ticks.
    void Tick(uint32_t ms = 0, float dt = kFrame)
    {
        m_services.now += ms;
        VillageClockTick(g_villageClock, dt);
    }

    // Returns the milliseconds of day time gained by one frame. The default of 100 differs from
    // the 33 of a replaced frame step, so the result also tells which of the two was used.
    int32_t Runs(uint32_t ms = 100)
    {
        const int32_t before = Progress().GetDayTime();
        Tick(ms);
        return Progress().GetDayTime() - before;
    }

    FakeServices m_services;
};

TEST_F(VillageClockTest, FramesBecomeDayTimeAndLongGapsOneStep)
{
    EXPECT_EQ(Runs(33), 33);
    EXPECT_EQ(Runs(999), 999);
    // A gap of 5000 ms is not taken over as it is; the frame's own dt of 1/30 s is used instead,
    // cut to 33 ms.
    EXPECT_EQ(Runs(5000), 33);  // dt x 1000
    m_services.now -= 200;      // time ran backwards: a frame step
    EXPECT_EQ(Runs(0), 33);
    // After the next Tick has used up this jump, adding 0x200 wraps the time to 0x100. The
    // unsigned difference is still 0x200, so 512 ms are counted.
    m_services.now = 0xFFFFFF00u;  // across the 32-bit wrap
    Tick();
    EXPECT_EQ(Runs(0x200), 0x200);

    // Leaves 10 ms of the day. The 500 ms frame after it adds only those 10, because day time
    // stops at the day length of 1,800,000.
    Progress().AddDayTime(CVillageClock::kDayLengthMs - 10 - Progress().GetDayTime());
    EXPECT_FALSE(CanEndDay());
    EXPECT_EQ(Runs(500), 10);
    EXPECT_EQ(Progress().GetDayTime(), 1800000);
    EXPECT_TRUE(CanEndDay());
}

TEST_F(VillageClockTest, TheDayEndsOnce)
{
    Progress().AddDayTime(CVillageClock::kDayLengthMs);
    ASSERT_TRUE(CanEndDay());
    Village().SetTimeStop(true);
    EXPECT_FALSE(CanEndDay());
    Village().SetTimeStop(false);

    // Without facilities the day-end production fails, and the request fails with it.
    m_services.facilities = false;
    EXPECT_FALSE(RequestDayEndEvent(0));
    m_services.facilities = true;
    EXPECT_TRUE(RequestDayEndEvent(0));
    EXPECT_EQ(m_services.triggers.back(), std::make_pair(2550, 60));
    EXPECT_TRUE(g_villageClock->IsDayEndRequested());
    EXPECT_EQ(m_services.status, 0x100);
    EXPECT_EQ(m_services.productions, 1);
    EXPECT_FALSE(CanEndDay());  // the request blocks a second one

    // Kind 2 has no event of its own: the number asked for is -1, which the fake refuses.
    EXPECT_FALSE(RequestDayEndEvent(2));
    EXPECT_EQ(m_services.triggers.back(), std::make_pair(2550, -1));
    // This succeeds although CanEndDay is false by now. The request itself does not look at the
    // pending one, so a caller has to ask CanEndDay first.
    EXPECT_TRUE(RequestDayEndEvent(1));
    EXPECT_EQ(m_services.triggers.back(), std::make_pair(2550, 61));
    m_services.eventPlayer = false;
    EXPECT_FALSE(RequestDayEndEvent(0));

    // Changing to dinner clears the request even while there is no event player; only the event
    // time slot needs one.
    SetPhaseDinner();
    EXPECT_TRUE(IsPhase1());
    EXPECT_FALSE(g_villageClock->IsDayEndRequested());
    EXPECT_FALSE(CanEndDay());
    m_services.eventPlayer = true;
    SetPhaseDinner();
    EXPECT_EQ(m_services.timeSlot, 3);
    SetPhaseDay();
    EXPECT_EQ(m_services.timeSlot, 0);
    EXPECT_TRUE(IsPhase0());
    // The phases leave the day time alone. It is still at the full length, so back in the day
    // phase the day can end again.
    EXPECT_TRUE(CanEndDay());
}

TEST_F(VillageClockTest, WhatStopsTimeAndWhatDoesNot)
{
    SetPhaseDinner();
    EXPECT_EQ(Runs(), 0);
    SetPhaseEvening();
    EXPECT_TRUE(IsPhase2());
    EXPECT_EQ(Runs(), 0);
    SetPhaseDay();
    EXPECT_EQ(Runs(), 100);

    g_sharedPlay = true;
    EXPECT_EQ(Runs(), 0);
    g_sharedPlay = false;
    // The session is a local object behind a global pointer, so the pointer has to be reset before
    // the test returns. The lobby request is withdrawn before play is marked as started, to show
    // that each stops time by itself.
    CNetSession session;
    g_netSession = &session;
    session.SetLobbyRequested(true);
    EXPECT_EQ(Runs(), 0);
    session.SetLobbyRequested(false);
    session.SetPlayStarted(true);
    EXPECT_EQ(Runs(), 0);
    g_netSession = nullptr;

    m_services.sceneContext = true;
    EXPECT_EQ(Runs(), 0);
    m_services.sceneContext = false;
    m_services.startOfDay = 1;
    EXPECT_EQ(Runs(), 0);
    m_services.startOfDay = 0;
    Village().SetTimeStop(true);
    EXPECT_EQ(Runs(), 0);
    Village().SetTimeStop(false);

    // Off the field layer: a busy talk or fishing lets time run, a menu not.
    m_services.fieldLayer = false;
    EXPECT_EQ(Runs(), 100);  // no talk manager
    m_services.talkManager = true;
    m_services.talkBusy = true;
    EXPECT_EQ(Runs(), 100);
    m_services.talkBusy = false;
    EXPECT_EQ(Runs(), 100);  // no interaction controller
    // With a talk manager that is not busy and a controller without activity, nothing is left to
    // let time run. One activity is enough to start it again.
    m_services.controller = true;
    EXPECT_EQ(Runs(), 0);
    m_services.activity = 1;
    EXPECT_EQ(Runs(), 100);
    // A fishing attempt's busy field target stops it on any layer.
    m_services.targetBusy = 1;
    EXPECT_EQ(Runs(), 0);
    m_services.fieldLayer = true;
    EXPECT_EQ(Runs(), 0);
    m_services.targetBusy = 0;

    // The hold count stops nothing.
    m_services.fieldLayer = true;
    CClockHold hold;
    // A holder counts once however often it acquires, so two calls give a count of 1 and a single
    // Release brings it back to 0.
    hold.Acquire();
    hold.Acquire();
    EXPECT_EQ(g_villageClock->GetHoldCount(), 1);
    EXPECT_FALSE(g_villageClock->IsUnheld());
    EXPECT_EQ(Runs(), 100);
    hold.Release();
    EXPECT_TRUE(g_villageClock->IsUnheld());
}

TEST_F(VillageClockTest, NobodyPlayingStopsTheClockUntilInput)
{
    g_villageClock->SetIdleTimerEnabled(true);
    // 66 frames of 900 ms make 59,400 ms, still too short to stop the clock. The step stays below
    // one second so that the full gap is counted and not replaced by a frame step.
    for (int32_t i = 0; i < 66; ++i)
        Tick(900);
    EXPECT_FALSE(g_villageClock->IsIdleStopped());
    Tick(900);  // 60,300 ms idle
    Tick(900);
    EXPECT_TRUE(g_villageClock->IsIdleStopped());
    EXPECT_EQ(Runs(), 0);
    // Input on a layer other than the field's also counts, and it works in the same frame: the
    // stop ends, the idle time returns to 0 and the full 100 ms are added.
    m_services.held[2] = 0x10;  // a window-layer button
    EXPECT_EQ(Runs(), 100);
    EXPECT_FALSE(g_villageClock->IsIdleStopped());
    EXPECT_EQ(g_villageClock->GetIdleTimeMs(), 0u);
    m_services.held[2] = 0;
    Tick(900);
    EXPECT_EQ(g_villageClock->GetIdleTimeMs(), 900u);
    m_services.analogX[1] = 5;  // the field stick keeps it at 0
    Tick(900);
    EXPECT_EQ(g_villageClock->GetIdleTimeMs(), 0u);
}

TEST_F(VillageClockTest, SelectOpensAndClosesThePauseNotice)
{
    m_services.pressed[1] = CVillageClock::kSelectButton;
    // The frame that opens the notice already adds no time.
    EXPECT_EQ(Runs(), 0);
    // The fake does not release a button by itself; left set, it would count as a new press in the
    // next tick.
    m_services.pressed[1] = 0;
    ASSERT_EQ(m_services.posts.size(), 1u);
    EXPECT_EQ(m_services.posts[0], (std::vector<int32_t>{6031, 5, 0, 1, 0, 1}));
    EXPECT_EQ(GetSeHoldMask(), kHoldPause);
    EXPECT_EQ(Runs(), 0);  // paused
    // Select is read from layer 1 to open the pause, but from layer 3 to close it.
    m_services.pressed[3] = CVillageClock::kSelectButton;
    Tick();
    m_services.pressed[3] = 0;
    EXPECT_EQ(GetSeHoldMask(), 0u);
    EXPECT_FALSE(m_services.noticeOpen);
    EXPECT_EQ(Runs(), 100);

    // A full queue: the reason holds for one frame only.
    m_services.queueFull = true;
    m_services.pressed[1] = CVillageClock::kSelectButton;
    Tick();
    m_services.pressed[1] = 0;
    EXPECT_EQ(GetSeHoldMask(), kHoldPause);
    Tick();
    EXPECT_EQ(GetSeHoldMask(), 0u);

    // Suppressed or in multiplayer the notice stays closed.
    m_services.queueFull = false;
    g_villageClock->SetPauseSuppressed(true);
    m_services.pressed[1] = CVillageClock::kSelectButton;
    Tick();
    EXPECT_EQ(GetSeHoldMask(), 0u);
    g_villageClock->SetPauseSuppressed(false);
    g_sharedPlay = true;
    Tick();
    EXPECT_EQ(GetSeHoldMask(), 0u);
    // One post comes from the first pause and one from the full queue. The suppressed press and
    // the one in shared play never reached PostNotice.
    EXPECT_EQ(m_services.posts.size(), 2u);
}

// The quest stage keeps the pause closed in its opening and closing
// states; while a race exists its own test decides.
TEST_F(VillageClockTest, TheStageAndTheRaceDecideWhetherSelectPauses)
{
    const struct
    {
        // Without a race the stage's answer counts. With one, only raceCanPause does, so the last
        // case opens although the stage says no.
        bool stageAllows, race, raceCanPause, opens;
    } cases[] = {
        {false, false, false, false}, {true, true, false, false}, {true, true, true, true}, {false, true, true, false}};
    for (const auto& c : cases) {
        m_services.stageAllows = c.stageAllows;
        m_services.race = c.race;
        m_services.raceCanPause = c.raceCanPause;
        m_services.pressed[1] = CVillageClock::kSelectButton;
        Tick();
        m_services.pressed[1] = 0;
        EXPECT_EQ(GetSeHoldMask() == kHoldPause, c.opens) << c.stageAllows << c.race << c.raceCanPause;
        // Closes the pause if the case opened one, so that the next case starts unpaused; the
        // assertion below makes sure of it.
        m_services.pressed[3] = CVillageClock::kSelectButton;
        Tick();
        m_services.pressed[3] = 0;
        Tick();
        ASSERT_EQ(GetSeHoldMask(), 0u);
    }
}

// The notice says circle goes on: a decide on its box ends the pause; a
// cancel leaves it standing.
TEST_F(VillageClockTest, ADecideOnThePauseNoticeEndsThePause)
{
    m_services.pressed[1] = CVillageClock::kSelectButton;
    Tick();
    m_services.pressed[1] = 0;
    ASSERT_EQ(GetSeHoldMask(), kHoldPause);
    // An answer of 1 is the cancel and 0 the decide, while -1 means that nothing has been chosen
    // yet.
    m_services.answer = 1;
    Tick();
    EXPECT_EQ(GetSeHoldMask(), kHoldPause) << "cancel";
    EXPECT_TRUE(m_services.noticeOpen);
    m_services.answer = 0;
    Tick();
    EXPECT_EQ(GetSeHoldMask(), 0u);
    EXPECT_FALSE(m_services.noticeOpen);
    EXPECT_EQ(Runs(), 100);
}

TEST_F(VillageClockTest, MapScriptsOfANetworkDay)
{
    EXPECT_EQ(MapEventScriptId(110), 1501);
    m_services.networkDay = true;
    // Map 110 changes its script on a network day, while map 111 has none and gives 0.
    EXPECT_EQ(MapEventScriptId(110), 1601);
    EXPECT_EQ(MapEventScriptId(111), 0);
}

TEST_F(VillageClockTest, DuskAndTheEventTimer)
{
    EXPECT_EQ(DuskFraction(), 0.0f);
    Progress().AddDayTime(1500000);
    EXPECT_EQ(DuskFraction(), 0.0f);
    // Dusk takes the last 300,000 ms of the day: 1,650,000 is 150,000 past its start at 1,500,000,
    // which gives 0.5.
    Progress().AddDayTime(150000);
    EXPECT_FLOAT_EQ(DuskFraction(), 0.5f);
    Progress().AddDayTime(150000);
    EXPECT_FLOAT_EQ(DuskFraction(), 1.0f);

    // The timer runs every frame, also while time stands still.
    CEventTimer& timer = Progress().GetEventTimer();
    timer.Start(1, CEventTimer::kStopwatch, 0.0f);
    SetPhaseDinner();
    // The event timer adds the frame's dt and not the system time: 33 ms pass here, yet it gains
    // 0.5 seconds.
    Tick(33, 0.5f);
    EXPECT_FLOAT_EQ(timer.GetElapsed(), 0.5f);
    timer.StopByPlayer();
    Tick(33, 0.5f);
    EXPECT_FLOAT_EQ(timer.GetElapsed(), 0.5f);
}

}  // namespace
