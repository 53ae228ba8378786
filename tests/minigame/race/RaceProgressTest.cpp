/*
 * Drives the race's phases through g_raceProgress and checks what comes out: the order of phases,
 * ranks, points, standings and prizes, and the computer entries and spectators picked for a race.
 * A race test usually sets a course, calls StartRace with a map, then steps frames until a phase
 * is reached or jumps there with SetPhase. Ranks give points, ComputeStandings turns them into the
 * final order, and phase 24 draws prizes by that order, so tests that skip the running phases make
 * these calls by hand in that sequence. Loops over cases reset the village word that the previous
 * case may have changed.
 */
#include "minigame/race/RaceProgress.h"

#include "RaceTestFixture.h"
#include "minigame/race/RaceCourseFrame.h"
#include "gamedata/progress/QuestProgress.h"
#include "gamedata/progress/QuestProgressEntry.h"
#include "gamedata/records/VillageCard.h"
#include "sound/GameSound.h"
#include "world/CameraManager.h"
#include "world/WorldServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class RaceProgressTest : public RaceTestFixture
{
protected:
    void SetCourseRow(int16_t id)
    {
        RaceCourseRecord course;
        course.courseId = id;
        // Id 1 gives a course of three sets and any other id a course of one. The count decides
        // whether phase 12 leads on to the set change at 13 or straight to the award scene at 21.
        course.setCount = id == 1 ? 3 : 1;
        course.setVariants[0] = 0;
        course.setVariants[1] = 1;
        course.setVariants[2] = 0;
        g_raceProgress->SetCourse(course);
    }

    // Runs the sets to the award scene: at each running phase every racer
    // crosses the line, at 16 the next set's map is handed over.
    std::vector<int32_t> RunCourse(CMsbMap* nextMap)
    {
        // The starting phase goes in first, since the loop notes only changes. A phase that is
        // entered and left within one frame does not show up in the trail.
        std::vector<int32_t> trail{g_raceProgress->GetPhase()};
        // The frame limit ends the loop if a phase never moves on; the caller's comparison then
        // fails on a trail that is too short.
        for (int32_t frame = 0; frame < 4000 && g_raceProgress->GetPhase() < 21; ++frame) {
            if (g_raceProgress->IsRacing())
                MoveAllTo(130.0f);
            if (g_raceProgress->WantsNextSetMap()) {
                // BeginSetMap leaves phase 16 at once, so the new phase is noted here, before the
                // frame below can move past it.
                g_raceProgress->BeginSetMap(nextMap);
                trail.push_back(g_raceProgress->GetPhase());
            }
            Frame();
            if (trail.back() != g_raceProgress->GetPhase())
                trail.push_back(g_raceProgress->GetPhase());
        }
        return trail;
    }
};

TEST_F(RaceProgressTest, AOneSetCourseGoesFromTheSetSignToTheAwardSceneWithoutTheSetChange)
{
    SetCourseRow(0);
    ASSERT_TRUE(g_raceProgress->StartRace(MakeMap()));
    const std::vector<int32_t> trail = RunCourse(nullptr);
    // Phase 6 does not appear because no session is running; in a session it is the wait for the
    // host's start.
    EXPECT_EQ(trail, (std::vector<int32_t>{1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 21}));
}

TEST_F(RaceProgressTest, AThreeSetCourseChangesItsMapTwiceAndKeepsTheFirstMapsLines)
{
    SetCourseRow(1);
    ASSERT_TRUE(g_raceProgress->StartRace(MakeMap()));
    EXPECT_EQ(g_raceProgress->GetGoalX(), 120.0f);
    CMsbMap* later = MakeMap("point goal2 type=10 pos=60,0,0 data=u8:5\n");
    const std::vector<int32_t> trail = RunCourse(later);
    const std::vector<int32_t> set = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12};
    const std::vector<int32_t> change = {13, 14, 16, 17, 18, 20};
    std::vector<int32_t> expected = set;
    // Three sets need two changes, so the trail has 11 phases, then twice 6 + 11, then the closing
    // 21: 46 entries.
    for (int32_t i = 0; i < 2; ++i) {
        expected.insert(expected.end(), change.begin(), change.end());
        expected.insert(expected.end(), set.begin(), set.end());
    }
    expected.push_back(21);
    EXPECT_EQ(trail, expected);
    EXPECT_EQ(g_raceProgress->GetSetIndex(), 2);
    // The second map's goal point is not read.
    EXPECT_EQ(g_raceProgress->GetGoalX(), 120.0f);
    EXPECT_EQ(later->GetLayerFilterA(), 0);
}

// Every set sets the course frame up on its own map (a later map's start
// marker moves the band, while the race keeps the first map's lines), the
// START restarts the frame's focus, and each set start turns the follow
// camera back behind the local racer.
TEST_F(RaceProgressTest, EachSetTakesItsOwnMapsBandAndTurnsTheCameraBackToTheRacer)
{
    CreateRaceCourseFrame();
    ASSERT_NE(g_raceCourseFrame, nullptr);
    CreateCameraManager();
    ASSERT_NE(g_cameraManager, nullptr);
    CGameCamera* camera =
        g_cameraManager->CreateFollowCamera({0, 12, 14.5f, 0}, {0, 0, 0, 0}, 38.0f, 1.0f, 6000.0f, 15.0f);
    ASSERT_NE(camera, nullptr);
    g_cameraManager->ActivateCamera(camera);
    // The position callback below has no captures, so it can reach the local racer only through
    // something with static storage.
    static CRacerResource* s_local = nullptr;
    s_local = &Racer(0);
    WorldServices world = GetWorldServices();
    const WorldServices kept = world;
    world.localRacerPosition = [](float* xyz) {
        std::copy(s_local->position, s_local->position + 3, xyz);
        return true;
    };
    SetWorldServices(world);
    const auto turnedAway = [&] { camera->SetDirection(1.0f, 0.0f, 0.0f); };
    // Looking along negative z counts as behind the racer. The direction 1, 0, 0 set by turnedAway
    // fails both halves of the test, so a camera that was not turned back is noticed.
    const auto behindTheRacer = [&] { return camera->direction.z < -0.5f && std::fabs(camera->direction.x) < 0.1f; };

    SetCourseRow(1);
    turnedAway();
    ASSERT_TRUE(g_raceProgress->StartRace(MakeMap()));
    EXPECT_TRUE(behindTheRacer());
    EXPECT_EQ(g_raceCourseFrame->focus.z, 0.0f);
    ASSERT_TRUE(RunToPhase(7));
    // With the focus moved off and the phase set to done, the values checked after the frame can
    // only come from the restart that the START makes.
    g_raceCourseFrame->focus.x = 50.0f;
    g_raceCourseFrame->phase = CRaceCourseFrame::kPhaseDone;
    Frame();
    EXPECT_EQ(g_raceCourseFrame->phase, CRaceCourseFrame::kPhaseWaiting);
    EXPECT_EQ(g_raceCourseFrame->focus.x, g_raceCourseFrame->startLine.x);

    for (int32_t frame = 0; frame < 4000 && !g_raceProgress->WantsNextSetMap(); ++frame) {
        if (g_raceProgress->IsRacing())
            MoveAllTo(130.0f);
        Frame();
    }
    ASSERT_TRUE(g_raceProgress->WantsNextSetMap());
    turnedAway();
    g_raceProgress->BeginSetMap(MakeMap("point start2 type=10 pos=0,0,1.5 data=u8:4\n"));
    ASSERT_TRUE(RunToPhase(1));
    EXPECT_EQ(g_raceProgress->GetSetIndex(), 1);
    EXPECT_EQ(g_raceCourseFrame->focus.z, 1.5f);
    // Lanes measured from the new start marker at z 1.5 would put racer 3 at -0.3 instead.
    EXPECT_FLOAT_EQ(Racer(3).position[2], -1.8f);  // the first map's lanes
    EXPECT_TRUE(behindTheRacer());

    // The callback reads a pointer to this test's racer, so the kept services go back in before
    // the test ends.
    SetWorldServices(kept);
    DestroyCameraManager();
    DestroyRaceCourseFrame();
}

TEST_F(RaceProgressTest, AMissingMapIsRefusedAndTheLanesStandOnTheStartPointApart)
{
    // A refused start leaves the phase at 0, and the same object can be started with a proper map
    // right after.
    EXPECT_FALSE(g_raceProgress->StartRace(nullptr));
    EXPECT_EQ(g_raceProgress->GetPhase(), 0);
    ASSERT_TRUE(g_raceProgress->StartRace(MakeMap()));
    for (int32_t n = 0; n < 4; ++n) {
        EXPECT_FLOAT_EQ(Racer(n).position[0], 0.0f);
        // The lanes step down by 1.2 from 1.8: 1.8, 0.6, -0.6 and -1.8, which centres the four
        // racers on z 0. Each racer is also given a quarter turn.
        EXPECT_FLOAT_EQ(Racer(n).position[2], 1.8f - 1.2f * float(n));
        EXPECT_FLOAT_EQ(Racer(n).rotation[1], 1.5707964f);
    }
}

TEST_F(RaceProgressTest, FourRacersOverTheLineInOneFrameRankInPlayerOrderWithTheirPoints)
{
    ASSERT_TRUE(g_raceProgress->StartRace(MakeMap()));
    ASSERT_TRUE(RunToPhase(8));
    // 121 is just past the goal line at 120. All four arrive in the same frame, so only the slot
    // order can separate them.
    MoveAllTo(121.0f);
    Frame();
    for (int32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(Racer(n).finishRank, n);
        EXPECT_EQ(g_raceProgress->GetSetPoints(n), 100 - 20 * n);
    }
    EXPECT_EQ(g_raceProgress->GetPhase(), 9);
    EXPECT_EQ(g_raceProgress->GetLocalPlace(), 0);
    EXPECT_EQ(g_raceProgress->PlaceMusic(), 31);
}

TEST_F(RaceProgressTest, RanksAreRefusedTwiceOrFromFourAndTheMusicFollowsThePlace)
{
    ASSERT_TRUE(g_raceProgress->StartRace(MakeMap()));
    // Ranks run from 0 to 3, so 4 is refused, as is a null racer. A rank of -1 asks for the next
    // free one, which is 0 here. Racer 1 then holds a rank, so its request for 2 gets -1 and the
    // next free rank stays 1.
    EXPECT_EQ(g_raceProgress->AssignRank(&Racer(1), 4), -1);
    EXPECT_EQ(g_raceProgress->AssignRank(nullptr, 0), -1);
    EXPECT_EQ(g_raceProgress->AssignRank(&Racer(1), -1), 0);
    EXPECT_EQ(g_raceProgress->AssignRank(&Racer(1), 2), -1);
    EXPECT_EQ(g_raceProgress->NextFreeRank(), 1);
    // A one-set course is its own last set: the standing chooses.
    const int32_t music[] = {31, 40, 41, 42};
    for (int32_t rank = 0; rank < 4; ++rank) {
        // Writing secondRank directly takes the place of ComputeStandings, so each standing can be
        // tried without finishing a race.
        Racer(0).secondRank = int8_t(rank);
        EXPECT_EQ(g_raceProgress->PlaceMusic(), music[rank]);
    }
    // With slot 0 unbound there is no local racer, and the music is the same as for the last
    // place.
    g_raceProgress->BindRacer(0, RaceRacerSlot{});
    EXPECT_EQ(g_raceProgress->PlaceMusic(), 42);
}

TEST_F(RaceProgressTest, EqualTotalsAreOrderedByTheLastSetsRanks)
{
    SetCourseRow(1);
    ASSERT_TRUE(g_raceProgress->StartRace(MakeMap()));
    // Set 1: 0, 1, 2, 3; set 2: 1, 0, 3, 2 gives racers 0 and 1 180 each.
    for (int32_t n = 0; n < 4; ++n)
        g_raceProgress->AssignRank(&Racer(n), n);
    FadeOut(0, 0.0f);
    g_raceProgress->SetPhase(13);
    ASSERT_TRUE(RunToPhase(16));
    // The change of set has to clear the finish ranks, since AssignRank refuses a racer that
    // already has one, but it must keep the totals: racer 0 ends with 100 + 80 and racer 1 with 80
    // + 100.
    g_raceProgress->BeginSetMap(MakeMap());
    ASSERT_TRUE(RunToPhase(8));
    const int32_t ranks[] = {1, 0, 3, 2};
    for (int32_t n = 0; n < 4; ++n)
        g_raceProgress->AssignRank(&Racer(n), ranks[n]);
    // Racers 2 and 3 tie as well, with 60 + 40 and 40 + 60. Both ties go to the better rank of the
    // second set, which gives the order 1, 0, 3, 2.
    g_raceProgress->ComputeStandings();
    EXPECT_EQ(g_raceProgress->GetTotalPoints(0), 180);
    EXPECT_EQ(g_raceProgress->GetTotalPoints(1), 180);
    EXPECT_EQ(Racer(1).secondRank, 0);
    EXPECT_EQ(Racer(0).secondRank, 1);
    EXPECT_EQ(Racer(3).secondRank, 2);
    EXPECT_EQ(Racer(2).secondRank, 3);
}

TEST_F(RaceProgressTest, TheLastSetCountsTheLocalPlaceOnTheOwnCardOnce)
{
    SetCourseRow(0);
    ASSERT_TRUE(g_raceProgress->StartRace(MakeMap()));
    ASSERT_TRUE(RunToPhase(8));
    // Racer 1 crosses one frame early and takes rank 0. When the others cross together, the slot
    // order gives the local racer 0 rank 1.
    Racer(1).position[0] = 121.0f;
    Frame();
    MoveAllTo(121.0f);
    Frame();
    EXPECT_EQ(g_raceProgress->GetLocalPlace(), 1);
    const CVillageCard& card = GetGameData()->GetVillageCardAlbum().GetOwnCard();
    // The last argument selects the place: the race is counted under place 1, and the count for
    // place 0 stays at 0.
    EXPECT_EQ(card.GetRaceResult(0, 0, 1, 1), 1);
    EXPECT_EQ(card.GetRaceResult(0, 0, 1, 0), 0);
}

TEST_F(RaceProgressTest, AGuestsRacerWaitsForTheHostsRankAndARepeatedRankCountsOnce)
{
    CNetMember host, self;
    host.slot = 0;
    // The host sits in slot 0 and this console in slot 1, which makes the local player a guest.
    self.slot = 1;
    AdhocLocal().host = &host;
    AdhocLocal().self = &self;
    AdhocLocal().hasParty = true;
    AdhocLocal().multiplayerActive = true;
    ASSERT_TRUE(g_raceProgress->StartRace(MakeMap()));
    g_raceProgress->SetPhase(8);
    // Racers 1 to 3 are marked as network copies, which leaves racer 0 as this console's own.
    for (int32_t n = 1; n < 4; ++n)
        Racer(n).flags |= kStatusNetworkCopy;
    Racer(0).position[0] = 121.0f;
    Frame();
    // -2 marks a racer that is over the line but has no rank from the host yet. It does not count
    // as finished, and the second frame below must not send message 11 again.
    EXPECT_EQ(Racer(0).finishRank, -2);
    EXPECT_FALSE(g_raceProgress->AllRacersFinished());
    const CNetMessageChannel* channel = NetGetPlayerChannel();
    ASSERT_NE(channel, nullptr);
    ASSERT_EQ(channel->CountSent(11), 1);
    Frame();
    EXPECT_EQ(channel->CountSent(11), 1);

    // The arguments are the rank and then the racer, the same order as the two bytes of message
    // 12. Rank 2 is worth 60 points; counting the repeat would make 120.
    g_raceProgress->OnFinishRank(2, 0);
    g_raceProgress->OnFinishRank(2, 0);
    EXPECT_EQ(Racer(0).finishRank, 2);
    EXPECT_EQ(g_raceProgress->GetTotalPoints(0), 60);
}

TEST_F(RaceProgressTest, AHostAloneGivesTheStartAndTheNextSetInOneFrameAndAGuestNeverDoes)
{
    CNetMember host;
    host.slot = 0;
    AdhocLocal().host = &host;
    AdhocLocal().self = &host;
    AdhocLocal().hasParty = true;
    AdhocLocal().multiplayerActive = true;
    ASSERT_TRUE(g_raceProgress->StartRace(MakeMap()));
    // In a session, phase 6 holds the race until the host gives the start. A host with no other
    // players has nobody to wait for, so the next frame moves on and sends message 8.
    ASSERT_TRUE(RunToPhase(6));
    Frame();
    EXPECT_EQ(g_raceProgress->GetPhase(), 7);
    EXPECT_EQ(NetGetPlayerChannel()->CountSent(8), 1);

    CNetMember guest;
    guest.slot = 2;
    AdhocLocal().self = &guest;
    ASSERT_TRUE(g_raceProgress->StartRace(MakeMap()));
    // The log still holds the message 8 sent by the host half of this test, which would spoil the
    // count of 0 below.
    NetClearChannelLogs();
    ASSERT_TRUE(RunToPhase(6));
    for (int32_t i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(g_raceProgress->GetPhase(), 6);
    // Over all these frames the guest sends message 7 once and stays in phase 6. Only the start
    // signal moves it on.
    EXPECT_EQ(NetGetPlayerChannel()->CountSent(7), 1);
    EXPECT_EQ(NetGetPlayerChannel()->CountSent(8), 0);
    g_raceProgress->OnStartSignal();
    EXPECT_EQ(g_raceProgress->GetPhase(), 7);
}

TEST_F(RaceProgressTest, TheRaceTimeStopsAtTheFirstValuePastItsCap)
{
    ASSERT_TRUE(g_raceProgress->StartRace(MakeMap()));
    g_raceProgress->SetPhase(8);
    // 4095.9 + 0.5 is about 4096.4. The sum is not cut back to 4096, and the next frame adds
    // nothing because the time is already past the cap.
    g_raceProgress->SetRaceTime(4095.9f);
    Frame(0.5f);
    const float stopped = g_raceProgress->GetRaceTime();
    EXPECT_GE(stopped, 4096.0f);
    Frame(0.5f);
    EXPECT_EQ(g_raceProgress->GetRaceTime(), stopped);
}

class RaceRewardTest : public RaceProgressTest
{
protected:
    // From the award scene to the rewards of a finished one-set race.
    void Reward(int32_t place, int32_t challenge = 0)
    {
        SetCourseRow(0);
        ASSERT_TRUE(g_raceProgress->StartRace(MakeMap()));
        g_raceProgress->SetChallenge(challenge);
        // Row p gives the local racer 0 rank p and the others the ranks left over, in slot order.
        // Row 2, for example, gives racers 0 to 3 the ranks 2, 0, 1 and 3.
        const int32_t order[4][4] = {{0, 1, 2, 3}, {1, 0, 2, 3}, {2, 0, 1, 3}, {3, 0, 1, 2}};
        for (int32_t n = 0; n < 4; ++n)
            g_raceProgress->AssignRank(&Racer(n), order[place][n]);
        // Phase 24 draws by the final place, so the standings have to be computed before it runs.
        g_raceProgress->ComputeStandings();
        g_raceProgress->SetPhase(24);
        Frame();
    }
    const CPigRacePrizeList& Prizes() { return GetGameData()->GetPigRacePrizeList(); }
};

TEST_F(RaceRewardTest, ThePlaceChoosesTheDropRowAndTheRetryIsOffered)
{
    g_raceProgress->SetMode(true, false, true);
    Reward(0);
    ASSERT_EQ(Prizes().Count(), 2u);
    EXPECT_EQ(Prizes()[0].GetItem(), CItemId(kItemA));
    EXPECT_EQ(g_raceProgress->GetPhase(), 25);
    EXPECT_EQ(UiFlagGet(16), 1);
    EXPECT_EQ(UiValueGet(19), 3);
    // The retry comes one phase after the prizes: flag 32 is set on reaching phase 26, and the
    // frame after that leaves the race.
    Frame();
    EXPECT_EQ(g_raceProgress->GetPhase(), 26);
    EXPECT_EQ(UiFlagGet(32), 1);
    Frame();
    EXPECT_EQ(g_raceProgress->GetPhase(), CRaceProgress::kPhaseLeave);
}

TEST_F(RaceRewardTest, TheSpecialItemDropsOnlyForTheFirstPlaceOfAnOrdinaryRaceWhileUnknown)
{
    struct Case
    {
        int32_t place;
        int32_t challenge;
        bool session;
        bool drops;
    };
    // The first case meets every condition, and each of the others breaks one: second place, a
    // challenge, a session.
    const Case cases[] = {{0, 0, false, true}, {1, 0, false, false}, {0, 2, false, false}, {0, 0, true, false}};
    for (const Case& c : cases) {
        // A drop leaves this word at 4 and the item known. Without the reset, the later cases
        // would see no drop merely because the first one had it.
        SetVillageWord(894, 0);
        AdhocLocal().multiplayerActive = c.session;
        g_raceProgress->SetMode(true, c.session, false);
        Reward(c.place, c.challenge);
        bool found = false;
        for (uint32_t i = 0; i < Prizes().Count(); ++i)
            found = found || Prizes()[i].GetItem() == CItemId(kSpecialItem);
        EXPECT_EQ(found, c.drops) << "place " << c.place << " challenge " << c.challenge;
        EXPECT_EQ(VillageWord(894) == 4, c.drops);
        EXPECT_EQ(g_raceProgress->IsSpecialItemKnown(), c.drops);
    }
    // The last case leaves the session switched on.
    AdhocLocal().multiplayerActive = false;
}

TEST_F(RaceRewardTest, ThirdPlaceDrawsFromTheRowTwentyOnAndNoLocalRacerDrawsNothing)
{
    Reward(2);
    ASSERT_EQ(Prizes().Count(), 2u);
    EXPECT_EQ(Prizes()[0].GetItem(), CItemId(kItemB));

    // An empty slot 0 means no local racer, hence no place and no draw. The list goes from two
    // prizes to none, so those of the earlier race do not linger, and phase 25 is passed over.
    g_raceProgress->BindRacer(0, RaceRacerSlot{});
    ASSERT_TRUE(g_raceProgress->StartRace(MakeMap()));
    for (int32_t n = 1; n < 4; ++n)
        g_raceProgress->AssignRank(&Racer(n), -1);
    g_raceProgress->ComputeStandings();
    g_raceProgress->SetPhase(24);
    Frame();
    EXPECT_EQ(g_raceProgress->GetLocalPlace(), -1);
    EXPECT_EQ(Prizes().Count(), 0u);
    EXPECT_EQ(g_raceProgress->GetPhase(), 26);
}

TEST_F(RaceRewardTest, AChallengeRaceLeavesThroughTheLoadingScreenWithoutTheRetry)
{
    Reward(1, 3);
    EXPECT_EQ(VillageWord(894), 2);
    ASSERT_EQ(g_raceProgress->GetPhase(), 25);
    // Phase 25 leads straight to leaving, without phase 26 and its flag 32. The result is in
    // village word 894 before this frame, and the challenge number is back at 0 after it.
    Frame();
    EXPECT_EQ(g_raceProgress->GetPhase(), CRaceProgress::kPhaseLeave);
    EXPECT_EQ(UiFlagGet(17), 1);
    EXPECT_EQ(UiFlagGet(32), 0);
    EXPECT_EQ(g_raceProgress->GetChallenge(), 0);
}

TEST_F(RaceRewardTest, WithoutACourseRowNothingIsDrawn)
{
    g_raceProgress->SetMode(true, false, true);
    RaceCourseRecord course;
    // A race on course 9 still starts and ranks its racers. Only the draw comes up empty, and
    // phase 24 then goes on to 26 just as it does without a local racer.
    course.courseId = 9;
    g_raceProgress->SetCourse(course);
    ASSERT_TRUE(g_raceProgress->StartRace(MakeMap()));
    for (int32_t n = 0; n < 4; ++n)
        g_raceProgress->AssignRank(&Racer(n), n);
    g_raceProgress->ComputeStandings();
    g_raceProgress->SetPhase(24);
    Frame();
    EXPECT_EQ(Prizes().Count(), 0u);
    EXPECT_EQ(g_raceProgress->GetPhase(), 26);
}

TEST_F(RaceProgressTest, TheRivalDecidesAChallengesResult)
{
    struct Case
    {
        int32_t challenge;
        int32_t rivalKind;
        int32_t localRank;
        int32_t result;
    };
    // The rival has rank 1, so in challenge 5 a local rank of 0 gives result 2 and a rank of 2
    // gives 3. Place alone does not decide: challenge 9 with a racer of kind 5 gives 3 even for
    // first place, while challenge 7 with kind 0 gives 2 for last. Challenge 11 leaves the word at
    // 0.
    const Case cases[] = {
        {5, 5, 0, 2}, {5, 5, 2, 3}, {10, 10, 0, 2}, {9, 9, 0, 2}, {9, 5, 0, 3}, {7, 0, 3, 2}, {11, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SetVillageWord(894, 0);
        ASSERT_TRUE(g_raceProgress->StartRace(MakeMap()));
        g_raceProgress->SetChallenge(c.challenge);
        Racer(2).costumeKind = c.rivalKind;
        // The fixed ranks are given before the -1 requests, which take whatever is free and could
        // otherwise use up the ranks the case needs.
        g_raceProgress->AssignRank(&Racer(2), 1);
        g_raceProgress->AssignRank(&Racer(0), c.localRank);
        for (int32_t n : {1, 3})
            g_raceProgress->AssignRank(&Racer(n), -1);
        g_raceProgress->ComputeStandings();
        EXPECT_EQ(VillageWord(894), c.result) << "challenge " << c.challenge << " rank " << c.localRank;
    }
}

class RaceEntryTest : public RaceTestFixture
{};

TEST_F(RaceEntryTest, ComputerRacersComeFromTheSampleRowsAndNeverTwice)
{
    std::vector<int32_t> rows;
    for (int32_t slot = 1; slot < 4; ++slot) {
        RaceEntry entry;
        ASSERT_TRUE(g_raceProgress->MakeComputerEntry(slot, &entry));
        // Each entry is stored before the next one is made, because the rows already taken are
        // found in the stored entries. Three slots share the three rows 101 to 103, so all of them
        // get used.
        g_raceProgress->SetEntry(slot, entry);
        EXPECT_GE(entry.computerRow, 101);
        EXPECT_LE(entry.computerRow, 103);
        EXPECT_EQ(entry.catId, 2030);
        for (int32_t earlier : rows)
            EXPECT_NE(entry.computerRow, earlier);
        rows.push_back(entry.computerRow);
    }
    RaceEntry entry;
    // Slots end at 3, so slot 4 gets no entry.
    EXPECT_FALSE(g_raceProgress->MakeComputerEntry(4, &entry));
}

TEST_F(RaceEntryTest, RowTenIsNoCandidateBeforeItsVillageQuestIsDone)
{
    // Rows 101-103 taken by the other slots leave no candidate: row 10 is
    // none before village quest 2027, and the entry keeps what it held.
    for (int32_t slot = 1; slot < 4; ++slot) {
        RaceEntry taken;
        taken.computerRow = int16_t(100 + slot);
        g_raceProgress->SetEntry(slot, taken);
    }
    RaceEntry entry;
    // Slot 1 itself holds row 101, and that row is not offered to it again. Finding no candidate
    // still returns true; the caller can tell only by the row staying at 0.
    ASSERT_TRUE(g_raceProgress->MakeComputerEntry(1, &entry));
    EXPECT_EQ(entry.computerRow, 0);
}

// The village of row 10's racer: its rider 3022 and the pig's cat 2030
// live there, and village quest 2027 is in its list.
class RaceEntryRowTenTest : public RaceEntryTest
{
protected:
    void AttachRaceTables() override
    {
        RaceEntryTest::AttachRaceTables();
        AttachCats({{.id = 2030, .resident = true}, {.id = 3022, .resident = true}});
        CParamWriter quests;
        quests.AddRow(10, CParamRowBuilder(48).Bytes());
        m_params.Attach(CQuestProgress::kQuestTableKey, quests);
        CParamWriter villageQuests;
        villageQuests.AddRow(2027, CParamRowBuilder(64).Bytes());
        m_params.Attach(CQuestProgress::kVillageQuestTableKey, villageQuests);
    }
};

TEST_F(RaceEntryRowTenTest, RowTenIsTheCandidateLeftOnceItsVillageQuestIsDone)
{
    for (int32_t slot = 1; slot < 4; ++slot) {
        RaceEntry taken;
        taken.computerRow = int16_t(100 + slot);
        g_raceProgress->SetEntry(slot, taken);
    }
    // State 3 is also what the spectator test gives to the cats that live in its village.
    for (uint32_t cat : {2030u, 3022u})
        Roster().FindById(cat)->SetState(3);
    CQuestProgressEntry* quest = Village().GetProgress().GetQuestProgress().FindVillageQuest(2027);
    ASSERT_NE(quest, nullptr);
    RaceEntry before;
    ASSERT_TRUE(g_raceProgress->MakeComputerEntry(1, &before));
    EXPECT_EQ(before.computerRow, 0);
    // Nothing else changes between the two calls, so it was the unfinished quest that kept row 10
    // out while both cats were present.
    quest->SetDone(true);
    RaceEntry entry;
    ASSERT_TRUE(g_raceProgress->MakeComputerEntry(1, &entry));
    EXPECT_EQ(entry.computerRow, 10);
    EXPECT_EQ(entry.riderId, 3022);
    EXPECT_EQ(entry.catId, 2030);
}

TEST_F(RaceEntryTest, SlotThreeOfAChallengeHoldsTheForcedRacerAndSetFiveReadsSetZero)
{
    g_raceProgress->SetChallenge(6);
    RaceEntry entry;
    ASSERT_TRUE(g_raceProgress->MakeComputerEntry(3, &entry));
    EXPECT_EQ(entry.computerRow, 12);
    // Rows and riders run in step: row 12 has rider 3024, as row 10 has rider 3022.
    EXPECT_EQ(entry.riderId, 3012 + 12);
    EXPECT_EQ(entry.challenge, 6);
    RaceEntry other;
    // Slot 3's entry was never stored with SetEntry, so keeping row 12 away from slot 2 cannot
    // rest on the stored entries.
    ASSERT_TRUE(g_raceProgress->MakeComputerEntry(2, &other));
    EXPECT_NE(other.computerRow, 12);

    RaceCourseRecord course;
    course.setCount = 2;
    course.setVariants[0] = 4;
    course.setVariants[1] = 1;
    g_raceProgress->SetCourse(course);
    EXPECT_EQ(g_raceProgress->GetSetVariant(1), 1);
    // An index outside the course's sets, above or below, falls back to set 0, whose variant is 4.
    EXPECT_EQ(g_raceProgress->GetSetVariant(5), 4);
    EXPECT_EQ(g_raceProgress->GetSetVariant(-1), 4);
}

}  // namespace

namespace {

// A village of cats for the award scene's seats: the two challenge rivals,
// a cat of the scene's own cast, a racer's rider, residents of kinds 0, 1
// and 2, and one that does not live in the village.
class RaceSpectatorTest : public RaceTestFixture
{
protected:
    void AttachRaceTables() override
    {
        RaceTestFixture::AttachRaceTables();
        AttachCats({{.id = 100, .resident = true},
                    {.id = 1000, .resident = true},
                    {.id = 1040, .resident = true},
                    {.id = 2130, .resident = true},
                    {.id = 3001, .resident = true},
                    {.id = 3002, .kind = 1, .resident = true},
                    {.id = 3003, .kind = 2, .resident = true},
                    {.id = 3004}});
    }
    std::vector<int32_t> Spectators()
    {
        // The cats get state 3 except 3004, the one that does not live in the village and so must
        // not be collected.
        for (uint32_t i = 0; i < Roster().GetUsedCount(); ++i)
            if (CCatRecord* cat = Roster().GetByIndex(int32_t(i)); cat != nullptr && cat->GetId() != 3004)
                cat->SetState(3);
        int32_t out[CRaceProgress::kMaxSpectatorCandidates];
        // Only as many ids as CollectSpectators returns are read from the array. They are sorted
        // because their order is not part of the check.
        std::vector<int32_t> ids(out, out + g_raceProgress->CollectSpectators(out));
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(RaceSpectatorTest, ResidentCatsWatchButNeitherRacersNorTheCastNorTheChallengesRivals)
{
    RaceEntry rider;
    rider.riderId = 2130;
    g_raceProgress->SetEntry(1, rider);
    // Four cats are in none of the lists: 100 belongs to the cast, 2130 rides in slot 1, 3003 is
    // of kind 2 and 3004 is no resident. Challenge 2 also removes 1000 and challenge 7 both 1000
    // and 1040, while challenge 5 removes nobody.
    const struct
    {
        int32_t challenge;
        std::vector<int32_t> ids;
    } cases[] = {
        {0, {1000, 1040, 3001, 3002}},
        {2, {1040, 3001, 3002}},
        {5, {1000, 1040, 3001, 3002}},
        {7, {3001, 3002}},
    };
    for (const auto& c : cases) {
        g_raceProgress->SetChallenge(c.challenge);
        EXPECT_EQ(Spectators(), c.ids) << "challenge " << c.challenge;
    }
}

}  // namespace
