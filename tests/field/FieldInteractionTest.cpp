#include "field/FieldInteraction.h"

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
        g_dayEnds = 0;
        Boot();
        CreateVillageClock();
        CreateFieldInteraction();
        ASSERT_NE(g_fieldInteraction, nullptr);
    }

    void TearDown() override
    {
        DestroyFieldInteraction();
        DestroyVillageClock();
        CFieldInteraction::SetDayEndRequest(nullptr);
        SetVillageServices(nullptr);
        VillageTestFixture::TearDown();
    }

    CFieldVillageServices m_services;
};

TEST_F(FieldInteractionTest, AsksForTheDayEndOnceTheDayIsUp)
{
    CFieldInteraction& field = *g_fieldInteraction;
    field.SetActivityCount(1);
    field.SetStartOfDayPending(1);
    EXPECT_FALSE(IsDayTimeRunning());
    field.StartDay();
    EXPECT_TRUE(IsPhase0());
    EXPECT_TRUE(IsDayTimeRunning());

    field.Update(true);
    EXPECT_EQ(g_dayEnds, 0);
    Village().GetProgress().AddDayTime(GetDayLengthMs());
    field.Update(false);
    EXPECT_EQ(g_dayEnds, 0);
    field.Update(true);
    field.Update(true);
    EXPECT_EQ(g_dayEnds, 1);
    EXPECT_TRUE(g_villageClock->IsDayEndRequested());
    EXPECT_FALSE(CanEndDay());
}

TEST_F(FieldInteractionTest, TakesTheJobChangeNoticesAndAnswersTheClock)
{
    Roster().FindById(1)->SetJobPoints(5, 400);
    CVillageWorkAssigner(Roster(), true);
    ASSERT_EQ(g_fieldInteraction->GetJobChangeCount(), 1u);
    EXPECT_EQ(g_fieldInteraction->GetJobChange(0), 1);
    for (int32_t i = 0; i < 70; ++i)
        g_fieldInteraction->NoticeJobChange(i);
    EXPECT_EQ(g_fieldInteraction->GetJobChangeCount(), CFieldInteraction::kJobChangeCapacity);

    // Off the field layer: time runs while a talk is busy or fishing counts.
    SetPhaseDay();
    EXPECT_FALSE(IsDayTimeRunning());
    g_fieldInteraction->SetTalkBusy(true);
    EXPECT_TRUE(IsDayTimeRunning());
    g_fieldInteraction->SetTalkBusy(false);
    g_fieldInteraction->SetActivityCount(1);
    EXPECT_TRUE(IsDayTimeRunning());
}

}  // namespace
