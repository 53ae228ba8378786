/*
 * Plays the village news through a real talk manager, fade set and clock, and checks which talks
 * open, how long the run takes and which music follows. News goes into the presenter's rings, a
 * Start call picks the mode, and RunToIdle steps presenter, talks and fades together until
 * presenting ends. The fixture creates the presenter last, after the objects it works with, and
 * tears everything down in reverse order.
 */
#include "field/VillageNewsPresenter.h"

#include "app/flow/SceneRequests.h"

#include "field/TalkManager.h"
#include "field/TalkTestScripts.h"
#include "gamedata/VillageTestFixture.h"
#include "graphics/FadeSet.h"
#include "sound/GameSound.h"

namespace {

class VillageNewsPresenterTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        // The rows cover cats 11, 12 and 13, the ids the tests push as news, and are attached
        // before Boot.
        CParamWriter cats;
        for (uint32_t id : {11u, 12u, 13u})
            cats.AddRow(id, CParamRowBuilder(164).Bytes());
        m_params.Attach(2, cats);
        Boot();
        CreateVillageClock();
        ASSERT_NE(CreateFadeSet(), nullptr);
        ASSERT_NE(CreateTalkManager(), nullptr);
        g_talkManager->CreateWindows();
        ASSERT_TRUE(g_talkManager->AttachScript(GetHeap(kHeapGameResource), 900, m_talks.data(),
                                                static_cast<uint32_t>(m_talks.size())));
        CVillageNewsPresenter::Create();
        ASSERT_NE(g_villageNewsPresenter, nullptr);
        // Starting from -1 lets a test tell the cases apart: 35 later on means the presenter
        // started the music, and -1 means it did not.
        PlayBgmNow(-1, 0);  // no music yet
    }

    void TearDown() override
    {
        CVillageNewsPresenter::Destroy();
        DestroyTalkManager();
        DestroyFadeSet();
        DestroyVillageClock();
        VillageTestFixture::TearDown();
    }

    // Runs the presenter (and the talks it starts, decided at once) until
    // idle; the talk ids in the order they opened.
    std::vector<int32_t> RunToIdle(float* seconds = nullptr)
    {
        std::vector<int32_t> talks;
        DecidingPad pad;
        float time = 0.0f;
        // 2000 frames are about 67 seconds, a bound for a presenter that never becomes idle.
        for (int32_t frame = 0; frame < 2000 && g_villageNewsPresenter->IsPresenting(); ++frame) {
            // The open count is compared, not the talk id, so the same talk opened twice in a row
            // is listed twice. Two talks opened within one frame would add just the last id.
            const uint32_t before = g_talkManager->GetOpenCount();
            g_villageNewsPresenter->Update(1.0f / 30);
            g_talkManager->Update(1.0f / 30);
            GetFadeSet()->Update(1.0f / 30);
            time += 1.0f / 30;
            if (g_talkManager->GetOpenCount() != before)
                talks.push_back(g_talkManager->GetLastOpenedTalkId());
        }
        if (seconds != nullptr)
            *seconds = time;
        return talks;
    }

    // This initialiser runs before SetUp attaches the bytes, and as a member the image lives until
    // after TearDown.
    std::vector<uint8_t> m_talks = EndingTalkImage(900, {700, 1810});
};

TEST_F(VillageNewsPresenterTest, EmptyRingsGiveTheBlackScreenThenTheMusic)
{
    g_villageNewsPresenter->StartMorning();
    EXPECT_EQ(g_sceneRequests.mapAreaRequest, 100);
    EXPECT_EQ(g_sceneRequests.mapAreaParameter, 100076);
    // One step is taken by hand to see the covered screen and the held clock before the run ends
    // them. Its thirtieth of a second is not part of the time measured below.
    g_villageNewsPresenter->Update(1.0f / 30);
    EXPECT_TRUE(IsFadeCovered(0));
    EXPECT_EQ(g_villageClock->GetHoldCount(), 1);
    float seconds = 0.0f;
    EXPECT_TRUE(RunToIdle(&seconds).empty());
    EXPECT_GT(seconds, 1.8f);
    EXPECT_LT(seconds, 2.0f);
    EXPECT_EQ(GetCurrentBgmNumber(), 35);
    EXPECT_EQ(g_villageClock->GetHoldCount(), 0);
    EXPECT_TRUE(g_villageNewsPresenter->HasStarted());
}

TEST_F(VillageNewsPresenterTest, ArrivalsComeBeforeImportedArrivalsAndThoseBeforeJobs)
{
    // The pushes come in the reverse of the expected order, so the order of the talks must come
    // from the presenter and not from the calls. Both kinds of arrival open kArrivalTalk, hence
    // the same id twice.
    g_villageNewsPresenter->PushJobChange(13);
    g_villageNewsPresenter->PushImportedArrival(12);
    g_villageNewsPresenter->PushArrival(11);
    g_villageNewsPresenter->StartMorning();
    const std::vector<int32_t> talks = RunToIdle();
    EXPECT_EQ(talks, (std::vector<int32_t>{CVillageNewsPresenter::kArrivalTalk, CVillageNewsPresenter::kArrivalTalk,
                                           CVillageNewsPresenter::kJobChangeTalk}));
    EXPECT_TRUE(g_villageNewsPresenter->GetArrivals().IsEmpty());
    EXPECT_TRUE(g_villageNewsPresenter->GetJobChanges().IsEmpty());
}

TEST_F(VillageNewsPresenterTest, ImportedModeShowsOnlyImportedArrivals)
{
    g_villageNewsPresenter->PushArrival(11);
    g_villageNewsPresenter->PushJobChange(13);
    g_villageNewsPresenter->StartImported();
    EXPECT_TRUE(RunToIdle().empty());
    EXPECT_EQ(g_villageNewsPresenter->GetArrivals().Count(), 1);
    EXPECT_EQ(GetCurrentBgmNumber(), -1);  // no imported arrival was shown

    // Cat 11 still waits in the arrival ring here. The single talk in the result shows that a
    // second imported run leaves it alone too.
    g_villageNewsPresenter->PushImportedArrival(12);
    g_villageNewsPresenter->StartImported();
    EXPECT_EQ(RunToIdle(), (std::vector<int32_t>{CVillageNewsPresenter::kArrivalTalk}));
    EXPECT_EQ(GetCurrentBgmNumber(), 35);
}

TEST(VillageNewsRing, DropsTheSixtyFifthAndPopsEmptyQuietly)
{
    CVillageNewsPresenter::Ring ring;
    ring.Pop();
    EXPECT_TRUE(ring.IsEmpty());
    // Of the values 0 to 69 the first 64 stay and 64 to 69 are dropped. If new values replaced the
    // oldest, the front would start at 6.
    for (int32_t i = 0; i < 70; ++i)
        ring.Push(i);
    EXPECT_EQ(ring.Count(), 64);
    for (int32_t i = 0; i < 64; ++i) {
        EXPECT_EQ(ring.Front(), i);
        ring.Pop();
    }
    EXPECT_TRUE(ring.IsEmpty());
}

}  // namespace
