/*
 * Plays talks through the global talk manager with scripts built in memory, and checks queueing,
 * partner and camera handover, page moves, choices and a cat's culture motion. The fixture boots
 * the village, then creates the UI system, the clock and the manager with its windows. A test
 * attaches a script and starts talks by id, then steps Update by a thirtieth of a second or lets
 * RunTalksToEnd do the stepping. The culture tests put the set-up off to a call of their own,
 * because their tables have to be attached before the boot.
 */
#include "field/TalkManager.h"

#include "field/TalkLock.h"
#include "field/TalkStaging.h"
#include "field/TalkTestScripts.h"
#include "field/TalkWindow.h"
#include "gamedata/VillageTestFixture.h"
#include "gamedata/cats/CatCharacterLink.h"
#include "gamedata/cats/CatRecord.h"
#include "resource/ParamFileBank.h"
#include "menu/UiSystem.h"
#include "village/VillageClock.h"

namespace {

constexpr int32_t kFile = 900;
// A talk id holds the file and the entry in one number, so the same entry number in another file
// gives another id.
constexpr int32_t Talk(int32_t entry) { return kFile * CTalkManager::kTalkIdFactor + entry; }

class TalkManagerTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        Boot();
        CUiSystem::Create();
        CreateVillageClock();
        ASSERT_NE(CreateTalkManager(), nullptr);
        g_talkManager->CreateWindows();
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse, so the manager goes while the clock and the UI system still
        // exist.
        DestroyTalkManager();
        DestroyVillageClock();
        CUiSystem::Destroy();
        VillageTestFixture::TearDown();
    }

    void Attach(const std::vector<uint8_t>& image)
    {
        // AttachScript gets a pointer and a size, so the bytes are held in the fixture and not in
        // the caller's temporary.
        m_image = image;
        ASSERT_TRUE(g_talkManager->AttachScript(GetHeap(kHeapGameResource), kFile, m_image.data(),
                                                static_cast<uint32_t>(m_image.size())));
    }

    // Entry 1 leads to 2; 2, 3 and 4 end; 5 offers three choices.
    static std::vector<uint8_t> Pages()
    {
        tks::Script script;
        script.talkFile = kFile;
        for (int32_t id = 1; id <= 9; ++id) {
            tks::Entry entry;
            entry.id = id;
            entry.nextId = id == 1 ? 2 : -1;
            // The second number of a row is its next entry: taking the first row opens entry 2,
            // the second entry 3, and the third ends the talk.
            if (id == 5)
                entry.choices = {{1, 2, -1}, {1, 3, -1}, {1, -1, -1}};
            // One placeholder row, which rows added by the caller take the place of.
            if (id == 6)
                entry.choices = {{99999, -1, -1}};
            script.entries.push_back(entry);
        }
        std::vector<uint8_t> image;
        std::string error;
        EXPECT_TRUE(tks::Write(script, &image, &error)) << error;
        return image;
    }

    std::vector<uint8_t> m_image;
};

TEST_F(TalkManagerTest, StartsDuringATalkWaitForItsEndAndAFifthIsDropped)
{
    Attach(EndingTalkImage(kFile, {1, 2, 3, 4, 5, 6}));
    g_talkManager->StartTalkWithPartner(Talk(1), -1, -1, 0);
    EXPECT_EQ(g_talkManager->GetOpenCount(), 1u);
    // Five more starts while the first talk is open: entries 2 to 5 take the four waiting places
    // and entry 6 finds none, so it is missing from the list at the end.
    for (int32_t entry = 2; entry <= 6; ++entry)
        g_talkManager->StartTalkWithPartner(Talk(entry), -1, -1, 0);
    EXPECT_EQ(g_talkManager->GetOpenCount(), 1u);
    EXPECT_TRUE(g_talkManager->IsTalkFollowing());

    // Each queued start opens on the first update after every window is done.
    std::vector<int32_t> opened;
    DecidingPad pad;
    // The limit of 200 frames ends the loop even if a talk hangs; the comparison below then fails
    // instead of the test running on.
    for (int32_t frame = 0; frame < 200 && g_talkManager->IsBusy(); ++frame) {
        // Comparing the count around Update records an id just on the frames that opened a talk.
        const uint32_t before = g_talkManager->GetOpenCount();
        g_talkManager->Update(1.0f / 30);
        if (g_talkManager->GetOpenCount() != before) {
            EXPECT_EQ(g_talkManager->GetActiveWindowCount(), 1u);
            opened.push_back(g_talkManager->GetLastOpenedTalkId());
        }
    }
    EXPECT_EQ(opened, (std::vector<int32_t>{Talk(2), Talk(3), Talk(4), Talk(5)}));
}

TEST_F(TalkManagerTest, AMessageOverABalloonTakesItsPartnerAndCamera)
{
    Attach(EndingTalkImage(kFile, {1, 2}));
    g_talkManager->StartTalkWithPartner(Talk(1), -1, 1, 0);
    // The message is given 0 and 77, yet the checks below expect the -1 and 1 that the balloon was
    // started with.
    g_talkManager->StartTalk(Talk(2), 0, 77);
    ASSERT_EQ(g_talkManager->GetActiveWindowCount(), 2u);
    const CTalkWindow* message = g_talkManager->GetActiveWindow(1);
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->IsMessageWindow());
    EXPECT_EQ(message->GetPartnerId(), -1);
    EXPECT_EQ(message->GetCameraMode(), 1);
    EXPECT_EQ(UiFlagGet(14), 1);
}

TEST_F(TalkManagerTest, AMissingEntryOpensNothingAndTheHoldGoesNextUpdate)
{
    Attach(EndingTalkImage(kFile, {1}));
    g_talkManager->StartTalk(Talk(42), 0, -1);
    g_talkManager->StartTalkWithPartner(Talk(43), -1, 0, 0);
    EXPECT_EQ(g_talkManager->GetActiveWindowCount(), 0u);
    EXPECT_FALSE(g_talkManager->IsBusy());
    // Two failed starts leave a single hold on the clock, not two, and it outlives them until the
    // next Update.
    EXPECT_EQ(g_villageClock->GetHoldCount(), 1);
    g_talkManager->Update(1.0f / 30);
    EXPECT_EQ(g_villageClock->GetHoldCount(), 0);
}

TEST_F(TalkManagerTest, ABalloonForACatOutsideTheRosterGivesEverythingBack)
{
    Attach(EndingTalkImage(kFile, {1}));
    g_talkManager->StartTalkWithPartner(Talk(1), 4321, 0, 0);
    EXPECT_EQ(g_talkManager->GetActiveWindowCount(), 0u);
    EXPECT_FALSE(g_talkManager->IsBusy());
    // The window is given back, but the manager still reports the partner id of the failed start.
    EXPECT_EQ(g_talkManager->GetPartnerId(), 4321);
}

TEST_F(TalkManagerTest, ReadyOnlyAfterTheReadyTimeAndWithoutTalkLocks)
{
    EXPECT_TRUE(g_talkManager->IsReady());
    g_talkManager->ResetReadyTimer();
    // After the reset 0.5 seconds are too few and 0.75 are enough, so the ready time lies between
    // them.
    g_talkManager->Update(0.5f);
    EXPECT_FALSE(g_talkManager->IsReady());
    g_talkManager->Update(0.25f);
    EXPECT_TRUE(g_talkManager->IsReady());
    {
        // The lock works by its lifetime: readiness comes back at the closing brace, with no
        // Update in between.
        CTalkLock lock;
        EXPECT_FALSE(g_talkManager->IsReady());
    }
    EXPECT_TRUE(g_talkManager->IsReady());
}

TEST_F(TalkManagerTest, APageMovesOnInTheOtherBalloonAndEnds)
{
    Attach(Pages());
    DecidingPad pad;
    // Cleared first, so that the 1 found after the page move was set by this talk.
    UiFlagSet(10, 0);
    g_talkManager->StartTalkWithPartner(Talk(1), -1, -1, 0);
    const CTalkWindow* first = g_talkManager->GetActiveWindow(0);
    ASSERT_NE(first, nullptr);
    // Open, wait for the partner, reveal (decide shows all), wait (decide
    // moves on): the next page runs in the second balloon.
    for (int32_t frame = 0; frame < 3; ++frame)
        g_talkManager->Update(1.0f / 30);
    EXPECT_EQ(first->GetState(), 4);
    // The fourth update does both steps at once: it frees the first window and opens entry 2.
    g_talkManager->Update(1.0f / 30);
    EXPECT_EQ(UiFlagGet(10), 1);
    EXPECT_TRUE(first->IsFree());
    EXPECT_EQ(g_talkManager->GetLastOpenedTalkId(), Talk(2));
    ASSERT_TRUE(RunTalksToEnd());
    EXPECT_EQ(UiFlagGet(9), 0);
}

TEST_F(TalkManagerTest, AChoiceIsRecordedAndKeptByTalksWithoutChoices)
{
    Attach(Pages());
    g_talkManager->StartTalkWithPartner(Talk(5), -1, -1, 0);
    {
        // The pad lives for these three frames only, so no decide press is left over when the
        // choice list has opened.
        DecidingPad pad;
        for (int32_t frame = 0; frame < 3; ++frame)
            g_talkManager->Update(1.0f / 30);
    }
    ASSERT_TRUE(g_talkManager->IsChoiceOpen());
    EXPECT_EQ(g_talkManager->GetOpenChoiceCount(), 3);
    EXPECT_TRUE(g_talkManager->IsChoiceInputDelayed());
    // The half-second delay swallows decide; then the first row is taken.
    ASSERT_TRUE(RunTalksToEnd());
    EXPECT_EQ(g_talkManager->GetChoiceResult(), 0);
    // Row 0 of entry 5 leads to entry 2, which runs as a further page before the talk ends.
    EXPECT_EQ(g_talkManager->GetLastOpenedTalkId(), Talk(2));

    g_talkManager->StartTalkWithPartner(Talk(3), -1, -1, 0);
    ASSERT_TRUE(RunTalksToEnd());
    // Entry 3 has no choices and leaves the earlier result standing, so a result of 0 doesn't
    // prove that the latest talk asked anything.
    EXPECT_EQ(g_talkManager->GetChoiceResult(), 0);
}

TEST_F(TalkManagerTest, CallerRowsReplaceListNinetyNineThousandNineHundredNinetyNine)
{
    Attach(Pages());
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(g_talkManager->AddExtraChoice(Talk(1), Talk(3 + i), -1));
    // With the three rows above these two make five, the most that are held; the sixth is refused.
    EXPECT_TRUE(g_talkManager->AddExtraChoice(Talk(1), -1, -1));
    EXPECT_TRUE(g_talkManager->AddExtraChoice(Talk(1), -1, -1));
    EXPECT_FALSE(g_talkManager->AddExtraChoice(Talk(1), -1, -1));
    EXPECT_EQ(g_talkManager->GetExtraChoice(3).entry, -1);
    g_talkManager->ClearExtraChoices();
    for (int32_t i = 0; i < 3; ++i)
        g_talkManager->AddExtraChoice(Talk(1), Talk(3 + i), -1);
    g_talkManager->StartTalkWithPartner(Talk(6), -1, -1, 0);
    EXPECT_EQ(g_talkManager->GetOpenChoiceCount(), 3);
    // Starting the talk used the rows up, so a later talk doesn't inherit them.
    EXPECT_EQ(g_talkManager->GetExtraChoiceCount(), 0u);
}

// C++ remainders keep the sign of the dividend: 4 gives 1 and entry 90110, -3 gives 0 and 90100,
// but -1 gives -1, for which there is no greeting.
TEST(GreetingEntryForDay, FollowsTheSignedRemainderOfThree)
{
    EXPECT_EQ(GreetingEntryForDay(4), 90110);
    EXPECT_EQ(GreetingEntryForDay(-1), -1);
    EXPECT_EQ(GreetingEntryForDay(-3), 90100);
    EXPECT_EQ(GreetingEntryForDay(5), 90120);
}

}  // namespace

namespace {

class PresentCats : public CCatCharacterLink
{
public:
    bool HasCharacter(int32_t) const override { return true; }
};

// Cat 2130 following culture 2, whose stage-0 entry has mood 50 (its
// Emotion row kept during talk or not, as the test asks) and motion 51.
class TalkCultureTest : public TalkManagerTest
{
protected:
    // The manager's set-up, with the tables attached before the boot.
    void SetUpCat(bool keptInTalk)
    {
        // Calls the village set-up directly, because TalkManagerTest's own would boot before the
        // tables below are attached.
        VillageTestFixture::SetUp();
        CParamWriter cats;
        cats.AddRow(2130, CatRow({.id = 2130, .resident = true}).Bytes());
        m_params.Attach(kCharacterKey, cats);
        CParamWriter cultures;
        cultures.AddRow(2, CParamRowBuilder(44).S16(6, 50).S16(8, -1).S16(10, -1).S16(12, 51).S16(14, -1).Bytes());
        m_params.Attach(kCultureKey, cultures);
        CParamWriter emotions;
        emotions.AddRow(50, CParamRowBuilder(32).U8(kEmotionKeptInTalkOffset, keptInTalk ? 1 : 0).Bytes());
        m_params.Attach(kEmotionKey, emotions);
        Boot();
        CUiSystem::Create();
        CreateVillageClock();
        ASSERT_NE(CreateTalkManager(), nullptr);
        g_talkManager->CreateWindows();
        ASSERT_TRUE(CParamFileBank::Create());
        CParamWriter cast;
        cast.AddRow(4, CParamRowBuilder(120).S32(4, -1).Bytes());
        m_cast = cast.Build();
        ASSERT_TRUE(
            GetParamFileBank()->AttachTable(GetHeap(kHeapGameResource), 0, m_cast.data(), uint32_t(m_cast.size())));
        SetCatCharacterLink(&m_link);
        CCatRecord& cat = *Roster().FindById(2130);
        // Slot 0 and row 4 name the cast table and row attached above.
        cat.SetCastFileSlot(0);
        cat.SetCastRowId(4);
        cat.SetCultureId(2);
        Village().GetProgress().SetPhase(0);
        // Arming comes last, once the culture id, the cast row, the link and the phase are in
        // place.
        ASSERT_TRUE(cat.ArmCulture());
        Attach(Pages());
    }
    // Left empty because the set-up needs an argument; a test here must call SetUpCat before
    // anything else, and TearDown counts on that too.
    void SetUp() override {}
    void TearDown() override
    {
        // The link points at a member of this fixture, so it is taken back before the fixture
        // goes.
        SetCatCharacterLink(nullptr);
        CParamFileBank::Destroy();
        TalkManagerTest::TearDown();
    }
    CCatRecord& Cat() { return *Roster().FindById(2130); }

    PresentCats m_link;
    std::vector<uint8_t> m_cast;
};

TEST_F(TalkCultureTest, AnArmedCultureShowsItsMotionBeforeThePage)
{
    SetUpCat(false);
    g_talkManager->StartTalkWithPartner(Talk(2), 2130, -1, 0);
    const CTalkWindow* window = g_talkManager->GetActiveWindow(0);
    ASSERT_NE(window, nullptr);
    g_talkManager->Update(1.0f / 30);
    EXPECT_EQ(window->GetState(), 1);
    EXPECT_TRUE(Cat().IsCulturePlaying());
    g_talkManager->Update(1.0f / 30);
    EXPECT_EQ(window->GetState(), 2);  // no character: the motion is over
}

// With the mood kept, the first update goes straight to state 2, where the test above passes
// through state 1. The culture is left armed, not used up.
TEST_F(TalkCultureTest, AMoodTheTalkKeepsSkipsTheMotion)
{
    SetUpCat(true);
    g_talkManager->StartTalkWithPartner(Talk(2), 2130, -1, 0);
    const CTalkWindow* window = g_talkManager->GetActiveWindow(0);
    ASSERT_NE(window, nullptr);
    g_talkManager->Update(1.0f / 30);
    EXPECT_EQ(window->GetState(), 2);
    EXPECT_FALSE(Cat().IsCulturePlaying());
    EXPECT_TRUE(Cat().IsCultureArmed());
}

}  // namespace
