/*
 * Follows the players' race entries from the selection screens to the loaded course, in single
 * play and in a session seen from the host or a guest. Each console's choices travel as a
 * RaceSetupMessage; the host sends its own entry with the computer racers and the course, and
 * passes guest messages on to all guests, the sender included. Every receiver notes what came from
 * whom in a sync record per member, and the scene moves on when the records of all members are
 * complete. The records, the sent-message log and the race progress are shared state, so tests
 * that run several rounds clear them in between.
 */
#include "RaceSessionFixture.h"

#include "foundation/util/PadFocus.h"
#include "minigame/race/PigRaceScene.h"
#include "minigame/race/RaceNetEvents.h"

#include <array>
#include <vector>

namespace {

using RaceEntrySelectionTest = RaceSessionFixture;

// Pins the byte offsets and order that consoles must agree on. For example food 1101 is 0x044D, so
// byte 10 holds 0x4D and byte 11 holds 0x04; coat -3 is 0xFFFD and checks that the sign survives
// the trip.
TEST_F(RaceEntrySelectionTest, TheMessageTravelsAsItsLittleEndianImage)
{
    RaceSetupMessage message;
    message.address[0] = 0xA0;
    message.address[5] = 7;
    message.slot = 2;
    message.variant = 1;
    message.food = 1101;
    message.coat = -3;
    message.riderId = 2130;
    message.catId = 2040;
    message.courseId = 0x0102;
    message.setVariants[0] = 1;
    message.setVariants[2] = 255;
    message.retry = 1;
    message.computerCount = 2;
    message.computerSlots[0] = 2;
    message.computerSlots[1] = 3;
    message.computerRiders[1] = 0x0A0B;
    message.computerCats[0] = 0x0C0D;
    // Four different bytes, so a swapped order would show: the image holds 0x10 at 44, 0x20 at 45
    // and 0x80 at 47.
    message.sharedSeed = int32_t(0x80402010u);
    uint8_t image[RaceSetupMessage::kSize];
    message.Encode(image);
    const std::vector<std::pair<int, uint8_t>> bytes = {
        {0, 0xA0},  {5, 7},     {6, 0},     {8, 2},     {9, 1},     {10, 0x4D}, {11, 0x04}, {12, 0xFD},
        {13, 0xFF}, {18, 0x02}, {19, 0x01}, {20, 1},    {22, 255},  {24, 1},    {25, 2},    {26, 2},
        {27, 3},    {36, 0x0B}, {37, 0x0A}, {38, 0x0D}, {39, 0x0C}, {44, 0x10}, {45, 0x20}, {47, 0x80}};
    for (const auto& [offset, value] : bytes)
        EXPECT_EQ(image[offset], value) << "offset " << offset;
    RaceSetupMessage back;
    ASSERT_TRUE(back.Decode(image, sizeof image));
    EXPECT_EQ(back.food, 1101);
    EXPECT_EQ(back.coat, -3);
    EXPECT_EQ(back.computerCats[0], 0x0C0D);
    EXPECT_EQ(back.sharedSeed, message.sharedSeed);
    // Decode refuses a payload one byte short as well as a null one, whatever size is claimed for
    // it.
    EXPECT_FALSE(back.Decode(image, RaceSetupMessage::kSize - 1));
    EXPECT_FALSE(back.Decode(nullptr, RaceSetupMessage::kSize));
}

TEST_F(RaceEntrySelectionTest, TheHostFillsTheSlotsNoMemberHoldsAndListsThemInItsEntry)
{
    struct Case
    {
        int32_t members;
        // The slots from the member count up to 3. Three members leave slot 3, a full session
        // leaves none, and two members leave 2 and 3.
        std::vector<uint8_t> computerSlots;
    };
    for (const Case& c : {Case{3, {3}}, Case{4, {}}, Case{2, {2, 3}}}) {
        SCOPED_TRACE(c.members);
        OpenSession(c.members, 0);
        // The cases share one progress object, so the computer racers of the case before have to
        // go first.
        g_raceProgress->ResetEntries();
        RaceCourseRecord course;
        course.courseId = 1;
        course.setCount = 3;
        course.setVariants[1] = 1;
        course.sharedSeed = 99;
        g_raceProgress->SetCourse(course);
        {
            CPigRaceScene scene;
            scene.SendEntries();
            // The host counts its own entry as received when it sends it, as no message comes back
            // to it.
            EXPECT_EQ(Sync(0).entriesReceived, 1);
        }
        CNetMessageChannel* channel = NetGetRaceChannel();
        ASSERT_NE(channel, nullptr);
        // One message goes to each guest, addressed to slots 1 and up; the host's slot 0 gets
        // none.
        ASSERT_EQ(channel->GetSentCount(), c.members - 1);
        for (int32_t i = 0; i < channel->GetSentCount(); ++i) {
            EXPECT_EQ(channel->GetSent(i).type, kRaceMsgHostEntry);
            EXPECT_EQ(channel->GetSent(i).toSlot, i + 1);
        }
        const RaceSetupMessage sent = Sent(0);
        // The last address byte is the sender's slot plus one, so the host in slot 0 shows as 1.
        EXPECT_EQ(sent.address[5], 1);
        EXPECT_EQ(sent.courseId, 1);
        EXPECT_EQ(sent.setVariants[1], 1);
        EXPECT_EQ(sent.sharedSeed, 99);
        ASSERT_EQ(sent.computerCount, c.computerSlots.size());
        for (size_t k = 0; k < c.computerSlots.size(); ++k) {
            EXPECT_EQ(sent.computerSlots[k], c.computerSlots[k]);
            const RaceEntry* entry = g_raceProgress->GetEntry(c.computerSlots[k]);
            // A computer row other than 0 marks a computer racer; the slots held by members keep
            // 0, as checked below.
            EXPECT_NE(entry->computerRow, 0);
            EXPECT_EQ(sent.computerRiders[k], entry->riderId);
        }
        for (int32_t slot = 1; slot < c.members; ++slot)
            EXPECT_EQ(g_raceProgress->GetEntry(slot)->computerRow, 0) << slot;
        // Closes the session so that the next case can open one with another member count.
        GetGameData()->LeaveSharedPlay();
    }
}

TEST_F(RaceEntrySelectionTest, AGuestHasEveryEntryOnlyAfterTheHostsAndEachGuestsOwnIncluded)
{
    OpenSession(3, 1);
    CPigRaceScene scene;
    RaceSetupMessage host = From(0);
    host.courseId = 1;
    host.setVariants[0] = 1;
    host.setVariants[2] = 1;
    host.computerCount = 1;
    host.computerSlots[0] = 3;
    host.computerRiders[0] = 2130;
    host.computerCats[0] = 2030;
    host.sharedSeed = 4242;
    // A known seed that differs from the host's 4242 shows when the shared one is taken over.
    GetRandomGenerator(kRandomRace).SetSeed(1);

    ASSERT_TRUE(Deliver(kRaceMsgHostEntry, host));
    EXPECT_FALSE(scene.AllEntriesReceived());
    RaceSetupMessage other = From(2);
    other.food = 1101;
    ASSERT_TRUE(Deliver(kRaceMsgGuestEntry, other));
    EXPECT_FALSE(scene.AllEntriesReceived());
    // Two of the three entries are in, yet the generator is untouched: the shared seed arrives
    // only with the complete set, so that all consoles draw alike from the same point.
    EXPECT_EQ(GetRandomGenerator(kRandomRace).GetSeed(), 1u);
    // A short payload is refused and not counted.
    uint8_t image[RaceSetupMessage::kSize];
    From(1).Encode(image);
    EXPECT_FALSE(RaceReceiveSetupMessage(kRaceMsgGuestEntry, image, sizeof image - 1));
    EXPECT_FALSE(scene.AllEntriesReceived());
    // The guest's own entry counts when it comes back through the host, which closes the set of
    // members 0, 1 and 2.
    ASSERT_TRUE(Deliver(kRaceMsgGuestEntry, From(1)));
    EXPECT_TRUE(scene.AllEntriesReceived());
    EXPECT_EQ(GetRandomGenerator(kRandomRace).GetSeed(), 4242u);

    EXPECT_STREQ(g_raceProgress->GetEntry(0)->name, "P0");
    EXPECT_EQ(g_raceProgress->GetEntry(2)->food, 1101);
    EXPECT_STREQ(g_raceProgress->GetEntry(2)->name, "P2");
    EXPECT_EQ(g_raceProgress->GetEntry(3)->riderId, 2130);
    const RaceCourseRecord& course = g_raceProgress->GetCourse();
    EXPECT_EQ(course.courseId, 1);
    // The variants are 1, 0, 1: a zero in the middle is an ordinary variant and does not shorten
    // the course.
    EXPECT_EQ(course.setCount, 3);
    EXPECT_EQ(course.setVariants[0], 1);
    EXPECT_EQ(course.setVariants[1], 0);
    EXPECT_EQ(course.sharedSeed, 4242);
    // A guest passes nothing on.
    EXPECT_EQ(NetGetRaceChannel()->GetSentCount(), 0);
}

TEST_F(RaceEntrySelectionTest, TheHostPassesEachGuestMessageOnAndMarksItsSender)
{
    struct Case
    {
        // The type that arrives at the host and the type it sends on. Ready and retry go out under
        // another type than the guest's own, while an entry keeps its type.
        int32_t in, out;
        uint8_t retry;
        uint16_t flags;
    };
    OpenSession(3, 0);
    for (const Case& c :
         {Case{kRaceMsgGuestEntry, kRaceMsgGuestEntry, 0, 0},
          Case{kRaceMsgGuestReady, kRaceMsgReady, 0, CNetRaceSync::kReady},
          Case{kRaceMsgGuestRetry, kRaceMsgRetry, 1, uint16_t(CNetRaceSync::kRetryChosen | CNetRaceSync::kRetryWanted)},
          Case{kRaceMsgGuestRetry, kRaceMsgRetry, 0, CNetRaceSync::kRetryChosen}}) {
        SCOPED_TRACE(c.in);
        // Both the member records and the sent log carry over between cases, so each round starts
        // by clearing them.
        NetClearRaceSync();
        NetClearChannelLogs();
        RaceSetupMessage message = From(1);
        message.retry = c.retry;
        ASSERT_TRUE(Deliver(c.in, message));
        CNetMessageChannel* channel = NetGetRaceChannel();
        ASSERT_EQ(channel->GetSentCount(), 2);
        for (int32_t i = 0; i < 2; ++i) {
            EXPECT_EQ(channel->GetSent(i).type, c.out);
            // Both guests get the message, also slot 1 that sent it. The address still names the
            // sender, 1 + 1 = 2, not the host that passes it on.
            EXPECT_EQ(channel->GetSent(i).toSlot, i + 1);
            EXPECT_EQ(Sent(i).address[5], 2);
            EXPECT_EQ(Sent(i).retry, c.retry);
        }
        // A yes sets two flags and a no only the chosen one, so a refusal can be told from a
        // choice not made yet. Only the sender's record changes.
        EXPECT_EQ(Sync(1).flags, c.flags);
        EXPECT_EQ(Sync(2).flags, 0);
    }
    // Types outside the setup messages are refused, even with a well-formed payload.
    EXPECT_FALSE(Deliver(10, From(1)));
    EXPECT_FALSE(Deliver(17, From(1)));
}

TEST_F(RaceEntrySelectionTest, OneNoInTheRetryAgreementSendsEveryConsoleBack)
{
    OpenSession(3, 0);
    CPigRaceScene scene;
    bool retry = false;
    // The host marks itself ready by sending, so afterwards only the two guests are waited for.
    scene.SendReady();
    EXPECT_EQ(NetGetRaceChannel()->CountSent(kRaceMsgReady), 2);
    EXPECT_FALSE(scene.AllReady());
    Deliver(kRaceMsgGuestReady, From(1));
    EXPECT_FALSE(scene.AllReady());
    Deliver(kRaceMsgGuestReady, From(2));
    EXPECT_TRUE(scene.AllReady());

    for (const bool secondGuest : {false, true}) {
        SCOPED_TRACE(secondGuest);
        // Starts a new round: without it the choices of the round before would still count as
        // made.
        scene.ClearMemberSync();
        scene.SendRetryChoice(true);
        RaceSetupMessage yes = From(1);
        yes.retry = 1;
        Deliver(kRaceMsgGuestRetry, yes);
        EXPECT_FALSE(scene.AllRetryChosen(&retry));
        RaceSetupMessage last = From(2);
        last.retry = secondGuest ? 1 : 0;
        Deliver(kRaceMsgGuestRetry, last);
        // The answer is complete once all three have chosen, whatever they chose; the combined
        // choice comes back through the pointer. Yes, yes, no gives false, and three times yes
        // gives true.
        EXPECT_TRUE(scene.AllRetryChosen(&retry));
        EXPECT_EQ(retry, secondGuest);
    }
    scene.ClearMemberSync();
    EXPECT_EQ(Sync(0).flags, 0);
    EXPECT_EQ(Sync(1).flags, 0);
}

TEST_F(RaceEntrySelectionTest, TheSelectionTimeGivesSecondsRoundedUpAndPausesUnderMessages)
{
    ResetRaceSelectionTime();
    EXPECT_EQ(GetRaceSelectionSeconds(), 110);
    DecrementRaceSelectionTime();
    // The clock runs at 30 frames a second from 3300. After one frame 3299 are left, which still
    // rounds up to 110; after 30 frames 3270 are left, exactly 109.
    EXPECT_EQ(GetRaceSelectionSeconds(), 110);
    for (int32_t i = 0; i < 29; ++i)
        DecrementRaceSelectionTime();
    EXPECT_EQ(GetRaceSelectionSeconds(), 109);
    GetPadFocus().EnableMessageLayer();
    for (int32_t i = 0; i < 100; ++i)
        DecrementRaceSelectionTime();
    GetPadFocus().DisableMessageLayer();
    EXPECT_EQ(GetRaceSelectionSeconds(), 109);
    // 1 + 29 + 3270 makes the full 3300 frames, as the 100 under the message layer did not count.
    for (int32_t i = 0; i < 3270; ++i)
        DecrementRaceSelectionTime();
    EXPECT_EQ(GetRaceSelectionSeconds(), 0);
    // Single play never runs out; a session does one frame after zero.
    for (int32_t i = 0; i < 100; ++i)
        DecrementRaceSelectionTime();
    EXPECT_FALSE(IsRaceSelectionTimeOver());
    // The same run-out clock counts as over as soon as a session is open, without another
    // decrement.
    OpenSession(2, 1);
    EXPECT_TRUE(IsRaceSelectionTimeOver());
    ResetRaceSelectionTime();
    EXPECT_FALSE(IsRaceSelectionTimeOver());
}

// The scene over its own progress: the fixture's is given back so that the
// selection makes one.
class RaceSelectionStepsTest : public RaceSessionFixture
{
protected:
    void SetUp() override
    {
        RaceSessionFixture::SetUp();
        CRaceProgress::Destroy();
    }

    static void Frame(CPigRaceScene& scene) { scene.Update(1.0f / 30); }
    static int32_t StepOf(const CPigRaceScene& scene) { return static_cast<const CSequence&>(scene).Step(); }
};

TEST_F(RaceSelectionStepsTest, LeavingTheFoodOrCourseScreenGoesBackOneScreen)
{
    CPigRaceScene scene;
    Frame(scene);
    // The first frame enters a selection step and the second opens its screen, which also resets
    // the answer to -1. An answer has to be set after that, or opening the screen would wipe it.
    Frame(scene);
    ASSERT_EQ(StepOf(scene), CPigRaceScene::kStepSelectCat);
    EXPECT_EQ(UiFlagGet(28), 1);
    EXPECT_EQ(UiFlagGet(3), 1);
    EXPECT_EQ(UiValueGet(22), -1);
    UiValueSet(22, 2030);
    Frame(scene);
    ASSERT_EQ(StepOf(scene), CPigRaceScene::kStepSelectFood);
    Frame(scene);
    EXPECT_EQ(UiFlagGet(28), 0);
    EXPECT_EQ(UiFlagGet(29), 1);
    EXPECT_EQ(g_raceProgress->GetEntry(0)->catId, 2030);
    // An answer of -2 leaves the screen, while -1 means none given yet and 0 is a valid row, as
    // used further down.
    UiValueSet(23, -2);
    Frame(scene);
    Frame(scene);
    ASSERT_EQ(StepOf(scene), CPigRaceScene::kStepSelectCat);
    EXPECT_EQ(UiFlagGet(29), 0);
    EXPECT_EQ(UiFlagGet(28), 1);
    EXPECT_EQ(UiValueGet(22), -1);

    UiValueSet(22, 2030);
    Frame(scene);
    Frame(scene);
    UiValueSet(23, 0);
    Frame(scene);
    Frame(scene);
    ASSERT_EQ(StepOf(scene), CPigRaceScene::kStepSelectCourse);
    EXPECT_EQ(UiFlagGet(30), 1);
    UiValueSet(24, -2);
    Frame(scene);
    Frame(scene);
    ASSERT_EQ(StepOf(scene), CPigRaceScene::kStepSelectFood);
    EXPECT_EQ(UiFlagGet(30), 0);
    EXPECT_EQ(UiFlagGet(29), 1);
    EXPECT_EQ(UiValueGet(23), -1);

    // A course row: the computer racers fill the other slots and the course
    // loads; nothing travels in single play.
    UiValueSet(23, 0);
    Frame(scene);
    Frame(scene);
    UiValueSet(24, 1);
    Frame(scene);
    ASSERT_EQ(StepOf(scene), CPigRaceScene::kStepLoadCourse);
    EXPECT_EQ(g_raceProgress->GetCourse().courseId, 1);
    EXPECT_EQ(g_raceProgress->GetCourse().setCount, 3);
    // Two variants over three sets: neighbours never share one.
    const int16_t* variants = g_raceProgress->GetCourse().setVariants;
    // With two variants to draw from, this makes the first and third set alike.
    EXPECT_NE(variants[0], variants[1]);
    EXPECT_NE(variants[1], variants[2]);
    EXPECT_EQ(scene.GetMapId(), 700);
    EXPECT_EQ(UiFlagGet(17), 1);
    for (int32_t slot = 1; slot < 4; ++slot)
        EXPECT_NE(g_raceProgress->GetEntry(slot)->computerRow, 0) << slot;
    EXPECT_EQ(NetGetRaceChannel(), nullptr);
    EXPECT_EQ(scene.GetMemberWatch(), nullptr);
}

TEST_F(RaceSelectionStepsTest, AHostWaitsForItsGuestBeforeTheSelectionAndForItsEntryAfter)
{
    OpenSession(2, 0);
    CPigRaceScene scene;
    Frame(scene);
    ASSERT_EQ(StepOf(scene), CPigRaceScene::kStepWaitReady);
    ASSERT_NE(scene.GetMemberWatch(), nullptr);
    Frame(scene);
    // Further frames neither pass the wait nor send the ready message again.
    Frame(scene);
    EXPECT_EQ(StepOf(scene), CPigRaceScene::kStepWaitReady);
    EXPECT_EQ(NetGetRaceChannel()->CountSent(kRaceMsgReady), 1);
    Deliver(kRaceMsgGuestReady, From(1));
    Frame(scene);
    ASSERT_EQ(StepOf(scene), CPigRaceScene::kStepSelectCat);
    // The ready flags are cleared on leaving the wait, so that they cannot stand in for a later
    // agreement.
    EXPECT_EQ(Sync(1).flags, 0);
    // Each turn opens one screen, checks its flag, gives the answer and takes the frame that moves
    // on. The triples hold flag, value index and answer.
    for (const auto& [flag, value, answer] : {std::array{28, 22, 2030}, {29, 23, 0}, {30, 24, 1}}) {
        Frame(scene);
        ASSERT_EQ(UiFlagGet(flag), 1) << flag;
        UiValueSet(value, answer);
        Frame(scene);
    }
    // In single play the course choice leads straight to loading; in a session the entries are
    // exchanged first.
    ASSERT_EQ(StepOf(scene), CPigRaceScene::kStepExchangeEntries);
    Frame(scene);
    EXPECT_EQ(UiFlagGet(35), 1);
    EXPECT_EQ(UiValueGet(28), 1);
    EXPECT_EQ(NetGetRaceChannel()->CountSent(kRaceMsgHostEntry), 1);
    Frame(scene);
    EXPECT_EQ(StepOf(scene), CPigRaceScene::kStepExchangeEntries);
    RaceSetupMessage guest = From(1);
    guest.catId = 2040;
    Deliver(kRaceMsgGuestEntry, guest);
    EXPECT_EQ(NetGetRaceChannel()->CountSent(kRaceMsgGuestEntry), 1);
    Frame(scene);
    EXPECT_EQ(StepOf(scene), CPigRaceScene::kStepLoadCourse);
    EXPECT_EQ(UiFlagGet(35), 0);
    // The guest's own cat stands in its entry, so the computer racers have not taken its slot.
    EXPECT_EQ(g_raceProgress->GetEntry(1)->catId, 2040);
}

}  // namespace
