/*
 * Plays the race scene's prompts frame by frame: the window opened during a race, the one before a
 * racer is chosen, and the notices of a session that ends. Presses reach the scene by two roads,
 * pad 0's pressed word and the window layer's hooks over s_windowPressed, and a helper sets both
 * for one scene update. The outcome is read from the hold mask, the fade, the scene's step and the
 * map request in g_sceneRequests.
 */
#include "RaceSessionFixture.h"

#include "foundation/util/PadFocus.h"
#include "app/flow/SceneRequests.h"
#include "menu/MenuPad.h"
#include "menu/NoticeQueue.h"
#include "minigame/race/PigRaceScene.h"
#include "minigame/race/RaceNetEvents.h"
#include "multiplayer/AdhocMemberWatch.h"
#include "village/HoldMask.h"

namespace {

// The layer hooks are lambdas without captures, so the word they hand out has to live outside the
// test object.
uint32_t s_windowPressed = 0;

// The race windows over a running race: pad 0's word for START and cancel,
// the window layer's presses for the answers.
class RacePromptsTest : public RaceSessionFixture
{
protected:
    void SetUp() override
    {
        RaceSessionFixture::SetUp();
        menupad::LayerHooks hooks;
        hooks.pressed = [](int32_t layer) { return layer == menupad::kWindowLayer ? s_windowPressed : 0u; };
        hooks.repeat = [](int32_t layer) { return layer == menupad::kWindowLayer ? s_windowPressed : 0u; };
        menupad::SetLayerHooks(hooks);
        CNoticeQueue::Create();
        ASSERT_TRUE(CreateRaceNetEvents());
        g_raceProgress->SetPhase(CRaceProgress::kStateRunning);
        SeHoldClear();
        // g_sceneRequests is global; a 500 left by an earlier test would let a later map check
        // pass by itself.
        g_sceneRequests = SceneRequests{};
    }
    void TearDown() override
    {
        menupad::SetLayerHooks({});
        DestroyRaceNetEvents();
        CNoticeQueue::Destroy();
        SeHoldClear();
        RaceSessionFixture::TearDown();
    }

    // One frame of the race window with these presses.
    static void Window(CPigRaceScene& scene, uint32_t pad, uint32_t window = 0)
    {
        GetPadManager().GetState(0).pressed = pad;
        s_windowPressed = window;
        scene.UpdateRaceWindow(1.0f / 30);
        s_windowPressed = 0;
    }

    static int32_t StepOf(const CPigRaceScene& scene) { return static_cast<const CSequence&>(scene).Step(); }

    static constexpr uint32_t kStart = 0x800, kCancel = 0x20, kDecide = 0x10, kUp = 0x1001;
};

TEST_F(RacePromptsTest, StartInSinglePlayStopsTheWorldUntilAnAnswer)
{
    *Village().GetProgress().GetFlags().ValueAt(897) = 3;
    CPigRaceScene scene;
    Window(scene, kStart);
    ASSERT_TRUE(scene.IsRaceWindowOpen());
    EXPECT_EQ(GetSeHoldMask() & kHoldScene, kHoldScene);
    // Cancel inside the window does nothing; no resumes the world.
    Window(scene, 0, kCancel);
    EXPECT_TRUE(scene.IsRaceWindowOpen());
    // START arrives in the same frame as the answer. The window still closes and the pressed word
    // reads 0 afterwards, so that START is not left over to open it again.
    Window(scene, kStart, kDecide);
    EXPECT_FALSE(scene.IsRaceWindowOpen());
    EXPECT_EQ(GetSeHoldMask(), 0u);
    EXPECT_EQ(GetPadPressed(), 0u);
    EXPECT_FALSE(scene.IsQuitting());

    // Yes fades out and then tears the race down, a left challenge.
    Window(scene, kStart);
    // The cursor starts on no, as the plain decide above showed; one up moves it to yes.
    Window(scene, 0, kUp);
    Window(scene, 0, kDecide);
    ASSERT_TRUE(scene.IsQuitting());
    EXPECT_TRUE(IsFading(0));
    Window(scene, 0);
    EXPECT_NE(StepOf(scene), CPigRaceScene::kStepTeardown);
    // Window() does not advance fades, so the test runs the fade itself, for at most one second
    // (30 frames).
    for (int32_t i = 0; i < 30 && IsFading(0); ++i)
        GetFadeSet()->Update(1.0f / 30);
    Window(scene, 0);
    ASSERT_EQ(StepOf(scene), CPigRaceScene::kStepTeardown);
    EXPECT_EQ(GetSeHoldMask(), 0u);
    EXPECT_EQ(UiFlagGet(17), 1);
    scene.Update(1.0f / 30);
    EXPECT_TRUE(scene.IsFinished());
    EXPECT_EQ(*Village().GetProgress().GetFlags().ValueAt(894), 1);
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, 500);
}

TEST_F(RacePromptsTest, AHostsWindowClosesWhenItsRacerFinishesAndNeverStopsTheWorld)
{
    OpenSession(2, 0);
    CPigRaceScene scene;
    Window(scene, kStart);
    ASSERT_TRUE(scene.IsRaceWindowOpen());
    EXPECT_EQ(GetSeHoldMask(), 0u);
    // Rank 0 is the first place and already counts as finished; -1 stands for a racer still
    // running.
    Racer(0).finishRank = 0;
    Window(scene, 0);
    EXPECT_FALSE(scene.IsRaceWindowOpen());
    // A finished racer cannot open it again.
    Window(scene, kStart);
    EXPECT_FALSE(scene.IsRaceWindowOpen());
}

TEST_F(RacePromptsTest, AGuestFollowsItsHostsQuit91FramesAfterTheNotice)
{
    OpenSession(2, 1);
    CPigRaceScene scene;
    g_raceNetEvents->OnHostQuitRace();
    Window(scene, 0);
    EXPECT_EQ(GetSeHoldMask() & kHoldScene, kHoldScene);
    EXPECT_TRUE(scene.GetNotice().IsValid());
    int32_t frames = 0;
    // The notice is already up, so the count starts one frame after it; 91 frames of 1/30 s are
    // just over 3 seconds. The limit of 200 ends the loop if the quit never comes.
    while (!scene.IsQuitting() && frames < 200) {
        Window(scene, 0);
        ++frames;
    }
    EXPECT_EQ(frames, 91);
    EXPECT_FALSE(scene.GetNotice().IsValid());
}

TEST_F(RacePromptsTest, ALostSessionShowsTwoNoticesAndGoesBackToMap500)
{
    struct Case
    {
        int32_t self, report, first, second;
    };
    for (const Case& c : {Case{1, CAdhocMemberWatch::kReportMemberGone, 7401, 7405},
                          Case{1, CAdhocMemberWatch::kReportConnectionEnded, 7403, 7406},
                          Case{0, CAdhocMemberWatch::kReportConnectionEnded, 7402, 7407}}) {
        SCOPED_TRACE(c.first);
        OpenSession(2, c.self);
        GetGameData()->SetPlayerIndex(c.self);
        g_sceneRequests = SceneRequests{};
        // The scene starts from its first step here, so the fixture's progress is removed before
        // it and created again once the scene's scope has ended.
        CRaceProgress::Destroy();
        {
            CPigRaceScene scene;
            scene.Update(1.0f / 30);
            ASSERT_EQ(StepOf(scene), CPigRaceScene::kStepWaitReady);
            scene.GetMemberWatch()->SetReport(c.report);
            scene.Update(1.0f / 30);
            ASSERT_EQ(StepOf(scene), CPigRaceScene::kStepAbort);
            EXPECT_EQ(scene.GetNoticeId(), c.first);
            EXPECT_EQ(GetSeHoldMask() & kHoldScene, kHoldScene);
            int32_t frames = 0, second = 0;
            // The first notice is up before the loop. The second replaces it at frame 92 and the
            // step ends 92 frames later, at 184.
            while (StepOf(scene) == CPigRaceScene::kStepAbort && frames < 400) {
                scene.Update(1.0f / 30);
                ++frames;
                if (second == 0 && scene.GetNoticeId() == c.second)
                    second = frames;
            }
            EXPECT_EQ(second, 92);
            EXPECT_EQ(frames, 184);
            EXPECT_EQ(scene.GetQuitState(), 3);
            EXPECT_EQ(g_sceneRequests.mapAreaRequest, 500);
            // The entry point tells the consoles apart: 5001 for the host, 15001 for member 1.
            EXPECT_EQ(g_sceneRequests.entryPoint, 5001 + 10000 * c.self);
            EXPECT_EQ(GetSeHoldMask(), 0u);
        }
        GetGameData()->SetPlayerIndex(0);
        GetGameData()->LeaveSharedPlay();
        CRaceProgress::Create();
    }
}

TEST_F(RacePromptsTest, ThePreRaceWindowOpensOnlyBeforeARacerIsChosen)
{
    CPigRaceScene scene;
    const auto cancel = [&](bool allowed, uint32_t window = 0) {
        GetPadManager().GetState(0).pressed = kCancel;
        s_windowPressed = window;
        scene.UpdatePreRaceWindow(allowed, 1.0f / 30);
        s_windowPressed = 0;
    };
    // -1 in UI value 22 means no racer is chosen yet; the 2030 further down is a chosen one.
    UiValueSet(22, -1);
    cancel(false);
    EXPECT_FALSE(scene.IsPreRaceWindowOpen());
    cancel(true);
    ASSERT_TRUE(scene.IsPreRaceWindowOpen());
    // Cancel and decide together: the open window takes the decide as no and closes, leaving value
    // 22 at -1.
    cancel(true, kDecide);
    EXPECT_FALSE(scene.IsPreRaceWindowOpen());
    EXPECT_EQ(UiValueGet(22), -1);
    UiValueSet(22, 2030);
    cancel(true);
    EXPECT_FALSE(scene.IsPreRaceWindowOpen());
}

}  // namespace
