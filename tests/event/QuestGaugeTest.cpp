/*
 * Exercises the quest gauge and its periodic drain against a fake party of three. The fixture
 * creates the global gauge afresh for each test, and Gauge() sets its maximum and fills it, so a
 * test starts from a known full value. Results are read from the gauge's getters, the fake's
 * feedback counts, the message board, the UI values or the network event counter. Those services
 * are global: a test creates just the ones it needs, and TearDown destroys them.
 */
#include "ai/AiMessageBoard.h"
#include "chr/manager/QuestGaugeCharacters.h"
#include "event/QuestGauge.h"
#include "menu/UiSystem.h"
#include "multiplayer/AdhocRequests.h"
#include "multiplayer/NetEventSync.h"
#include "multiplayer/NetSession.h"
#include "resource/ResourceTestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Handles 0..2 are party members; a gain feedback is counted per handle.
class FakeParty final : public IQuestGaugeCharacters
{
public:
    bool IsPartyMember(int32_t handle) const override { return handle >= 0 && handle < members; }
    // The handle is used as an index unchecked, so the gauge must ask IsPartyMember first; the
    // feedback test sends handle 7 to show that it does.
    void PlayGainFeedback(int32_t handle) override { ++feedback[handle]; }
    uint8_t GetEventNumber(int32_t handle) const override { return static_cast<uint8_t>(handle); }
    int32_t GetPartyCount() const override { return members; }

    int32_t members = 3;
    int32_t feedback[3] = {};
};

class QuestGaugeTest : public restest::ResourceTest
{
protected:
    void SetUp() override
    {
        restest::ResourceTest::SetUp();
        SetQuestGaugeCharacters(&m_party);
        CreateQuestGauge();
        ASSERT_NE(g_questGauge, nullptr);
    }
    void TearDown() override
    {
        DestroyQuestGauge();
        CAiMessageBoard::Destroy();
        CUiSystem::Destroy();
        CNetEventSync::Destroy();
        NetSessionDestroy();
        // The guest test leaves a pointer to a local CNetMember here, which is gone by now.
        AdhocLocal() = {};
        // m_party dies with the fixture, so the global pointer to it must not outlive the test.
        SetQuestGaugeCharacters(nullptr);
        restest::ResourceTest::TearDown();
    }
    // The maximum is reset first because AddMaximum adds to it. Without that, a second call in one
    // test, as in the clamp table, would build on the old maximum: 100 + 100 = 200.
    CQuestGauge& Gauge(int32_t maximum)
    {
        g_questGauge->ResetMaximum();
        g_questGauge->AddMaximum(maximum);
        g_questGauge->Fill();
        return *g_questGauge;
    }

    FakeParty m_party;
};

// A third of 100 is cut to 33 and two thirds to 66. Each threshold belongs to the level above it:
// 32 is level 0, 33 is level 1, 66 is level 2.
TEST_F(QuestGaugeTest, FillSetsThresholdsAndLevels)
{
    CQuestGauge& gauge = Gauge(100);
    EXPECT_EQ(gauge.GetValue(), 100);
    EXPECT_EQ(gauge.GetOneThird(), 33);
    EXPECT_EQ(gauge.GetTwoThirds(), 66);
    EXPECT_EQ(gauge.GetLevel(32), 0);
    EXPECT_EQ(gauge.GetLevel(33), 1);
    EXPECT_EQ(gauge.GetLevel(65), 1);
    EXPECT_EQ(gauge.GetLevel(66), 2);
}

// start value, operation, expected value (maximum 100 unless noted).
TEST_F(QuestGaugeTest, ChangesClampAtTheEnds)
{
    struct Case
    {
        const char* name;
        int32_t maximum;
        int32_t start;
        void (*op)(CQuestGauge&);
        int32_t expected;
    };
    // An empty gauge ignores Add but takes Set. A fraction is of the maximum, not of the value:
    // 0.25 of 30 is 7.5, and 10 becomes 17, where a quarter of the value would give 12. The INT32
    // rows guard the arithmetic itself, since 50 + INT32_MAX and the negation of INT32_MIN do not
    // fit in 32 bits.
    const Case cases[] = {
        {"+50 at 80", 100, 80, [](CQuestGauge& g) { g.Add(50, -1, false); }, 100},
        {"-200", 100, 80, [](CQuestGauge& g) { g.Add(-200, -1, false); }, 0},
        {"-200 floor", 100, 80, [](CQuestGauge& g) { g.Add(-200, -1, true); }, 1},
        {"+5 at 0", 100, 0, [](CQuestGauge& g) { g.Add(5, -1, false); }, 0},
        {"Set 5 at 0", 100, 0, [](CQuestGauge& g) { g.Set(5, false, -1); }, 5},
        {"fraction 0.25 of 30", 30, 10, [](CQuestGauge& g) { g.AddFraction(0.25f, -1, false); }, 17},
        {"fraction NaN", 30, 10, [](CQuestGauge& g) { g.AddFraction(__builtin_nanf(""), -1, false); }, 10},
        {"kind 4", 100, 50, [](CQuestGauge& g) { g.AddByKind(4, -1); }, 60},
        {"kind 5", 100, 50, [](CQuestGauge& g) { g.AddByKind(5, -1); }, 50},
        {"INT32_MAX", 100, 50, [](CQuestGauge& g) { g.Add(INT32_MAX, -1, false); }, 100},
        {"INT32_MIN", 100, 50, [](CQuestGauge& g) { g.Add(INT32_MIN, -1, false); }, 0},
        {"Subtract INT32_MIN", 100, 50, [](CQuestGauge& g) { g.Subtract(INT32_MIN, -1); }, 100},
        {"Reset", 100, 50, [](CQuestGauge& g) { g.Reset(); }, 0},
    };
    for (const Case& c : cases) {
        CQuestGauge& gauge = Gauge(c.maximum);
        gauge.Set(c.start, false, -1);
        c.op(gauge);
        EXPECT_EQ(gauge.GetValue(), c.expected) << c.name;
    }
}

TEST_F(QuestGaugeTest, LockedGaugeIgnoresChangesUntilReset)
{
    CQuestGauge& gauge = Gauge(100);
    gauge.Set(40, false, -1);
    gauge.Lock();
    gauge.Add(10, -1, false);
    gauge.Set(90, false, -1);
    EXPECT_EQ(gauge.GetValue(), 40);
    gauge.Reset();
    EXPECT_FALSE(gauge.IsLocked());
    EXPECT_EQ(gauge.GetValue(), 0);
}

// The value goes 50, 55, 50, 55, 60. Handle 1 raises it once, handle 2 lowers it, and the Set
// counts for handle 0 because 60 is above 55.
TEST_F(QuestGaugeTest, OnlyARisePlaysTheFeedbackOfAPartyMember)
{
    CQuestGauge& gauge = Gauge(100);
    gauge.Set(50, false, -1);
    gauge.Add(5, 1, false);
    gauge.Add(-5, 2, false);
    gauge.Add(5, 7, false);  // not in the party
    gauge.Set(60, true, 0);
    EXPECT_EQ(m_party.feedback[0], 1);
    EXPECT_EQ(m_party.feedback[1], 1);
    EXPECT_EQ(m_party.feedback[2], 0);
}

TEST_F(QuestGaugeTest, UpdatePublishesAndPostsOneMessagePerLevelChange)
{
    CUiSystem::Create();
    ASSERT_TRUE(CAiMessageBoard::Create());
    CQuestGauge& gauge = Gauge(100);
    gauge.Update(0.016f);  // made at level 2 (all thresholds 0), filled to level 2
    EXPECT_EQ(CAiMessageBoard::Get()->GetInboxCount(), 0u);
    gauge.Add(-50, -1, false);
    EXPECT_EQ(CAiMessageBoard::Get()->GetInboxCount(), 0u) << "posted at the next update, not at the change";
    gauge.Update(0.016f);
    ASSERT_EQ(CAiMessageBoard::Get()->GetInboxCount(), 1u);
    EXPECT_EQ(CAiMessageBoard::Get()->GetInbox().First()->value.kind, 2);
    gauge.Update(0.016f);
    EXPECT_EQ(CAiMessageBoard::Get()->GetInboxCount(), 1u);
    EXPECT_EQ(UiValueGet(CQuestGauge::kUiValue), 50);
    EXPECT_EQ(UiValueGet(CQuestGauge::kUiMaximum), 100);
    EXPECT_EQ(UiValueGet(CQuestGauge::kUiLevel), 1);
    EXPECT_EQ(gauge.GetStoredLevel(), 1);
}

// Two per member and three members make 6 a tick: 13 falls to 7, then to 1, and the last tick
// stops at 0 rather than at -5.
TEST_F(QuestGaugeTest, DrainTakesAmountPerMemberEachPeriodAndStopsAtZero)
{
    CQuestGauge& gauge = Gauge(100);
    gauge.Set(13, false, -1);
    CQuestGaugeDrain drain;
    drain.Setup(2, 5.0f);
    EXPECT_EQ(drain.GetDrainPerTick(), 6);
    drain.Update(4.9f);
    EXPECT_EQ(gauge.GetValue(), 13);
    drain.Update(0.1f);
    EXPECT_EQ(gauge.GetValue(), 7);
    EXPECT_FLOAT_EQ(drain.GetTimeLeft(), 5.0f);
    drain.Pause();
    drain.Update(10.0f);
    EXPECT_EQ(gauge.GetValue(), 7) << "a paused drain holds its countdown";
    drain.Resume();
    drain.Update(5.0f);
    drain.Update(5.0f);
    EXPECT_EQ(gauge.GetValue(), 0);
    drain.Clear();
    gauge.Set(10, false, -1);
    drain.Update(100.0f);
    EXPECT_EQ(gauge.GetValue(), 10);
}

TEST_F(QuestGaugeTest, AGuestSendsItsChangeToTheHostAndDrainsNothing)
{
    NetSessionCreate();
    ASSERT_NE(g_netSession, nullptr);
    g_netSession->SetPlayStarted(true);
    CNetEventSync::Create();
    ASSERT_NE(g_netEventSync, nullptr);
    // Slot 1 makes this machine a guest, slot 0 the host. The member is shared by pointer, so
    // changing its slot below switches the role at once.
    CNetMember member;
    member.slot = 1;
    AdhocLocal().self = &member;
    CNetMember* self = &member;
    CQuestGauge& gauge = Gauge(100);
    gauge.Add(-10, 1, false);
    EXPECT_EQ(gauge.GetValue(), 100);
    EXPECT_EQ(g_netEventSync->GetGameEventsSent(), 1);
    EXPECT_EQ(g_netEventSync->GetLastGameEvent(), CQuestGauge::kEventChange);
    CQuestGaugeDrain drain;
    drain.Setup(2, 1.0f);
    // Two seconds cover the period of 1 second, so a drain that ran here would lower the gauge.
    drain.Update(2.0f);
    EXPECT_EQ(gauge.GetValue(), 100);
    EXPECT_EQ(g_netEventSync->GetGameEventsSent(), 1);

    self->slot = 0;  // the host applies and tells everyone
    gauge.Add(-10, 1, false);
    EXPECT_EQ(gauge.GetValue(), 90);
    EXPECT_EQ(g_netEventSync->GetLastGameEvent(), CQuestGauge::kEventValue);
}

}  // namespace
