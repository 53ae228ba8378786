#include "field/FieldInteraction.h"

#include "field/TalkManager.h"
#include "field/TalkTestScripts.h"
#include "field/VillageNewsPresenter.h"
#include "gamedata/VillageTestFixture.h"
#include "village/VillageClock.h"
#include "village/WorkAssigner.h"

namespace {

int32_t g_dayEnds = 0;
void CountDayEnd() { ++g_dayEnds; }

class FieldInteractionTest : public VillageTestFixture
{
protected:
    void SetUp() override
    {
        VillageTestFixture::SetUp();
        CParamWriter jobs;
        for (uint32_t job = 0; job < 15; ++job)
            jobs.AddRow(job, CParamRowBuilder(128).U8(76, 2).Bytes());
        m_params.Attach(82, jobs);
        AttachCats({{.id = 1, .resident = true, .workplace = 12}});
        SetVillageServices(&m_services);
        CFieldInteraction::SetDayEndRequest(&CountDayEnd);
        CFieldInteraction::ResetDayEndAsk();
        g_dayEnds = 0;
        Boot();
        CreateVillageClock();
        CVillageNewsPresenter::Create();
        ASSERT_NE(g_villageNewsPresenter, nullptr);
    }

    void TearDown() override
    {
        CFieldInteraction::Destroy();
        DestroyTalkManager();
        CVillageNewsPresenter::Destroy();
        DestroyVillageClock();
        CFieldInteraction::SetDayEndRequest(nullptr);
        SetVillageServices(nullptr);
        VillageTestFixture::TearDown();
    }

    CFieldVillageServices m_services;
};

TEST_F(FieldInteractionTest, AsksForTheDayEndOncePerDay)
{
    CFieldInteraction::AskDayEnd();
    CFieldInteraction::AskDayEnd();
    EXPECT_EQ(g_dayEnds, 1);
    EXPECT_TRUE(g_villageClock->IsDayEndRequested());
    EXPECT_FALSE(CanEndDay());
    g_villageNewsPresenter->StartMorning();
    EXPECT_TRUE(IsPhase0());
    CFieldInteraction::AskDayEnd();
    EXPECT_EQ(g_dayEnds, 2);
}

TEST_F(FieldInteractionTest, JobChangesGoToTheNewsAndTheClockHearsTalkAndActivities)
{
    Roster().FindById(1)->SetJobPoints(5, 400);
    CVillageWorkAssigner(Roster(), true);
    ASSERT_EQ(g_villageNewsPresenter->GetJobChanges().Count(), 1);
    EXPECT_EQ(g_villageNewsPresenter->GetJobChanges().Front(), 1);
    for (int32_t i = 0; i < 70; ++i)
        m_services.NoticeJobChange(i);
    EXPECT_EQ(g_villageNewsPresenter->GetJobChanges().Count(), CVillageNewsPresenter::kRingCapacity);

    g_villageNewsPresenter->SetStartOfDayPending(1);
    EXPECT_FALSE(IsDayTimeRunning());
    g_villageNewsPresenter->SetStartOfDayPending(0);

    // Off the field layer: time runs while a talk is busy or an activity holds
    // the controller.
    SetPhaseDay();
    CreateTalkManager();
    g_talkManager->CreateWindows();
    CFieldInteraction::Create();
    EXPECT_FALSE(IsDayTimeRunning());
    const std::vector<uint8_t> talks = EndingTalkImage(900, {1});
    ASSERT_TRUE(g_talkManager->AttachScript(GetHeap(kHeapGameResource), 900, talks.data(),
                                            static_cast<uint32_t>(talks.size())));
    g_talkManager->StartTalk(90000001, 0, -1);
    EXPECT_TRUE(IsDayTimeRunning());
    ASSERT_TRUE(RunTalksToEnd());
    EXPECT_FALSE(IsDayTimeRunning());
    g_fieldInteraction->AddSuspend();
    EXPECT_TRUE(IsDayTimeRunning());
}

}  // namespace
