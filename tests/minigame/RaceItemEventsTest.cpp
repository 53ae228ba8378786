/*
 * Drives the per-player queues of gain pop-ups with three racers and a hand-made camera, so that
 * screen positions can be worked out on paper. Changes enter through PushGain or a racer's
 * SetPoints, Update moves or drops the oldest entry of a queue, and Peek reads that entry without
 * taking it. A push needs both a racer in view and the camera manager. Entries already queued are
 * dropped when the racer is lost, but stand still when the camera manager is. Beside the queues, a
 * counter and an item are mirrored for each player.
 */
#include "minigame/RaceItemEvents.h"

#include "minigame/race/RaceCourseFixture.h"
#include "world/CameraManager.h"

namespace {

constexpr float kFrame = 1.0f / 30;

// Three pigs (players 0 to 2) seen through a camera whose view is the
// identity and whose w is z + 2: a pig at the origin is projected to
// (240, 136) and its pop-up stands at x 216; a pig at z below -2 is behind
// the eye.
class RaceItemEventsTest : public RaceCourseTest
{
protected:
    void SetUp() override
    {
        RaceCourseTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so the failure has to be
        // noticed here before the camera is built on a broken course.
        if (HasFatalFailure())
            return;
        CreateCameraManager();
        ASSERT_NE(g_cameraManager, nullptr);
        CGameCamera* camera = g_cameraManager->CreateSceneCamera(1, 100);
        ASSERT_NE(camera, nullptr);
        ASSERT_EQ(g_cameraManager->GetActiveCamera(), camera);
        camera->view = Matrix44{};
        camera->projection = Matrix44{};
        // This element adds z to w and the next one adds the constant 2. A pig at z -3 gets w =
        // -1, behind the eye, and one at z -1 gets w = 1, in view.
        camera->projection(2, 3) = 1;
        camera->projection(3, 3) = 2;
        for (int32_t n = 0; n < 3; ++n)
            Place(n, 0, 0);
    }
    void TearDown() override
    {
        DestroyCameraManager();
        RaceCourseTest::TearDown();
    }
    // Expects a queue that is not empty; otherwise the check fails and the event comes back as it
    // was constructed. The entry stays queued, so repeated calls return the same one.
    static RaceItemEvent Oldest(uint16_t player)
    {
        RaceItemEvent event;
        EXPECT_TRUE(g_raceItemEvents->Peek(player, &event));
        return event;
    }
};

TEST_F(RaceItemEventsTest, APushQueuesTheSizeAndSignOfTheChangeOverTheRacer)
{
    CRaceItemEvents& events = *g_raceItemEvents;
    struct Case
    {
        uint16_t player;
        int16_t change;
        bool queued;
    };
    // Player 3 has no racer; 4 is no player.
    const Case cases[] = {{1, 0, false}, {1, -5, true}, {2, 12, true}, {3, 7, false}, {4, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player << " " << c.change);
        EXPECT_EQ(events.PushGain(c.player, c.change), c.queued);
        EXPECT_EQ(events.GetQueuedCount(c.player), c.queued ? 1u : 0u);
    }
    const RaceItemEvent loss = Oldest(1);
    // The change of -5 is stored as amount 5 with positive 0, so size and sign are read
    // separately.
    EXPECT_EQ(loss.amount, 5);
    EXPECT_EQ(loss.positive, 0);
    EXPECT_EQ(loss.player, 1);
    EXPECT_EQ(loss.rise, 0.0f);
    EXPECT_FLOAT_EQ(loss.screenX, 216.0f);
    EXPECT_FLOAT_EQ(loss.screenY, 136.0f);
    EXPECT_EQ(Oldest(2).positive, 1);

    // The marker 77 shows that a Peek that finds nothing leaves the caller's event alone, both for
    // an empty queue and for a player out of range.
    RaceItemEvent untouched;
    untouched.amount = 77;
    EXPECT_FALSE(events.Peek(0, &untouched));
    EXPECT_FALSE(events.Peek(4, &untouched));
    EXPECT_EQ(untouched.amount, 77);
}

TEST_F(RaceItemEventsTest, AFullQueueRefusesTheSeventeenthAndKeepsItsOldest)
{
    CRaceItemEvents& events = *g_raceItemEvents;
    for (int16_t i = 1; i <= 16; ++i)
        ASSERT_TRUE(events.PushGain(0, i));
    EXPECT_FALSE(events.PushGain(0, 99));
    EXPECT_EQ(events.GetQueuedCount(0), 16u);
    // Still the first amount pushed: the refused 99 has not overwritten it.
    EXPECT_EQ(Oldest(0).amount, 1);
    // Emptied by the rise, the queue takes as many again from its own pool.
    for (int32_t frame = 0; frame < 16 * 17 && events.GetQueuedCount(0) != 0; ++frame)
        events.Update(kFrame);
    // A pop-up takes 15 updates to rise and one more to be dropped, so sixteen of them need 16 *
    // 16 = 256. The limit of 272 leaves some room and keeps a stuck queue from looping for ever.
    EXPECT_EQ(events.GetQueuedCount(0), 0u);
    for (int16_t i = 1; i <= 16; ++i)
        EXPECT_TRUE(events.PushGain(0, i));
}

TEST_F(RaceItemEventsTest, PopUpsOfOneFrameRiseOneAfterAnotherFollowingTheRacer)
{
    CRaceItemEvents& events = *g_raceItemEvents;
    for (int16_t amount : {3, 4, 5})
        ASSERT_TRUE(events.PushGain(1, amount));
    for (const int16_t amount : {3, 4, 5}) {
        SCOPED_TRACE(amount);
        ASSERT_EQ(Oldest(1).amount, amount);
        for (int32_t frame = 1; frame <= 15; ++frame) {
            // The racer runs on: the pop-up goes with it.
            Place(1, 0.01f * float(frame), 0);
            events.Update(kFrame);
            const RaceItemEvent event = Oldest(1);
            ASSERT_EQ(event.amount, amount) << frame;
            // An update of a thirtieth of a second lifts the pop-up by 3.2, which makes 48 after
            // fifteen.
            EXPECT_NEAR(event.rise, 3.2f * float(frame), 1e-3f);
            EXPECT_NEAR(event.screenY, 136.0f - event.rise, 1e-3f);
            // With w = 2 the racer's x of 0.01 * frame is halved by the projection. At frame 15
            // that is 0.075, and (0.075 * 0.5 + 0.5) * 480 - 24 gives 234.
            EXPECT_NEAR(event.screenX, (0.005f * float(frame) * 0.5f + 0.5f) * 480.0f - 24.0f, 1e-3f);
        }
        EXPECT_NEAR(Oldest(1).rise, 48.0f, 1e-3f);
        // The next update drops it; the one behind waited where it was pushed.
        events.Update(kFrame);
        RaceItemEvent next;
        // After amount 5 the queue is empty and Peek returns false, so the last round skips these
        // checks.
        if (events.Peek(1, &next)) {
            EXPECT_EQ(next.amount, amount + 1);
            // The update that drops one pop-up does not move the next, which therefore gets its
            // own full fifteen steps.
            EXPECT_EQ(next.rise, 0.0f);
        }
    }
    EXPECT_EQ(events.GetQueuedCount(1), 0u);
}

TEST_F(RaceItemEventsTest, APopUpIsDroppedWhenItsRacerGoesOrFallsBehindTheEye)
{
    CRaceItemEvents& events = *g_raceItemEvents;
    ASSERT_TRUE(events.PushGain(1, 10));
    ASSERT_TRUE(events.PushGain(2, 10));
    // Two ways to lose the place on screen: player 1 loses its character, while player 2 keeps its
    // own but moves behind the eye.
    CCharacterManager::Get()->RemoveCharacter(Player(1));
    Place(2, 0, -3);
    events.Update(kFrame);
    EXPECT_EQ(events.GetQueuedCount(1), 0u);
    EXPECT_EQ(events.GetQueuedCount(2), 0u);
    // Behind the eye a racer has no place for a new one either.
    EXPECT_FALSE(events.PushGain(2, 10));
    // The same racer is accepted again once in view, so the refusal leaves no lasting mark.
    Place(2, 0, -1);
    EXPECT_TRUE(events.PushGain(2, 10));
}

TEST_F(RaceItemEventsTest, WithoutTheCameraManagerQueuesNeitherMoveNorShrink)
{
    CRaceItemEvents& events = *g_raceItemEvents;
    ASSERT_TRUE(events.PushGain(0, 8));
    // TearDown destroys the manager a second time, so DestroyCameraManager has to cope with there
    // being none.
    DestroyCameraManager();
    EXPECT_FALSE(events.PushGain(0, 8));
    // Forty updates are well beyond the sixteen a pop-up normally lasts, so a queue that still
    // moved would be empty by the end.
    for (int32_t frame = 0; frame < 40; ++frame)
        events.Update(kFrame);
    EXPECT_EQ(events.GetQueuedCount(0), 1u);
    EXPECT_EQ(Oldest(0).rise, 0.0f);
}

TEST_F(RaceItemEventsTest, ResetCopiesEachRacersCounterAndItemAndEmptiesTheQueues)
{
    CRaceItemEvents& events = *g_raceItemEvents;
    Racer(0)->points = 305;
    Racer(0)->itemType = 16;
    Racer(0)->itemUses = 3;
    Racer(2)->itemType = 19;
    Racer(2)->itemUses = 1;
    // Player 3 is filled by hand although it has no racer, so the zeros after Reset prove that its
    // entries were cleared and not merely skipped.
    events.SetCounter(3, 50);
    events.SetItem(3, 7, 1);
    ASSERT_TRUE(events.PushGain(1, 4));
    // Reset has to turn this back to 1.
    events.panelsShown = 0;
    events.Reset();
    EXPECT_EQ(events.GetCounter(0), 305);
    EXPECT_EQ(events.GetItemType(0), 16);
    EXPECT_EQ(events.GetItemUses(0), 3);
    EXPECT_EQ(events.GetItemType(2), 19);
    // Player 3 has no racer: nothing is left of what it held.
    EXPECT_EQ(events.GetCounter(3), 0);
    EXPECT_EQ(events.GetItemType(3), 0);
    EXPECT_EQ(events.GetItemUses(3), 0);
    EXPECT_EQ(events.GetQueuedCount(1), 0u);
    EXPECT_EQ(events.panelsShown, 1);

    EXPECT_FALSE(events.SetItem(4, 5, 1));
    EXPECT_FALSE(events.SetCounter(4, 5));
    EXPECT_EQ(events.GetCounter(4), 0);
    EXPECT_EQ(events.GetItemType(4), 0);
    EXPECT_EQ(events.GetItemUses(4), 0);
}

TEST_F(RaceItemEventsTest, ARacersCounterReachesTheMirrorAndOnlyItsGainsPopUp)
{
    CRacerResource* racer = Racer(1);
    racer->SetPoints(40, 15, true);
    EXPECT_EQ(g_raceItemEvents->GetCounter(1), 40);
    EXPECT_EQ(Oldest(1).amount, 15);
    // Neither of these two calls adds a pop-up: the first is a loss and the second a gain passed
    // with false. PushGain itself accepts losses, so it is the racer that holds them back. The
    // counter follows both calls and ends at 35.
    racer->SetPoints(30, -10, true);
    racer->SetPoints(35, 5, false);
    EXPECT_EQ(g_raceItemEvents->GetCounter(1), 35);
    EXPECT_EQ(g_raceItemEvents->GetQueuedCount(1), 1u);
    EXPECT_TRUE(racer->SetItem(17, false));
    EXPECT_EQ(g_raceItemEvents->GetItemType(1), 17);
    // The test passes no number of uses; SetItem supplies the 3 for this item.
    EXPECT_EQ(g_raceItemEvents->GetItemUses(1), 3);
}

}  // namespace
