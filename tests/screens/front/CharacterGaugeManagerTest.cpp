/*
 * Plays hits on fake characters through a gauge manager and checks which gauges show, fade or give
 * way. The targets live in a map that the installed reader looks up, so a test changes a character
 * by editing its entry between ticks. Time moves only when a test ticks the gauges, which makes
 * the durations exact frame counts.
 */
#include "screens/front/CharacterGaugeManager.h"

#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/MenuManager.h"
#include "menu/MenuTestSupport.h"

#include <map>

namespace {

// Both bars are 60 wide, so a width is hit points / maximum * 60: 80 of 100 gives 48.
constexpr const char* kGaugeLayout = R"(dialog Enemy_gage rect=0,0,60,8
  item gage_yellow
    shape MonoRect rect=0,0,60,8 colour=#FF00FFFF
    control Static
  item gage_red
    shape MonoRect rect=0,0,60,8 colour=#FF0000FF
    control Static
)";

std::map<int32_t, GaugeTarget> s_targets;

// An unknown handle still returns true, with a default GaugeTarget written over whatever the
// caller had.
bool ReadFake(int32_t handle, GaugeTarget* out)
{
    auto it = s_targets.find(handle);
    *out = it != s_targets.end() ? it->second : GaugeTarget{};
    return true;
}

GaugeTarget Enemy(int32_t hp, int32_t max = 100)
{
    GaugeTarget t;
    t.qualifies = true;
    t.statusFlags = 0x10;
    t.hitPoints = hp;
    t.maxHitPoints = max;
    t.hasNode = true;
    return t;
}

class CharacterGaugeManagerTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so the failure has
        // to be checked here before its results are used.
        if (HasFatalFailure())
            return;
        RegisterLayout("Quest", "Quest.drb", 2, kGaugeLayout);
        g_menuManager->SelectSet("Quest");
        s_targets.clear();
        CCharacterGauge::SetTargetReader(&ReadFake);
        CCharacterGaugeManager::Create();
        m_manager = CCharacterGaugeManager::Get();
        m_manager->Init();
        for (int32_t i = 0; i < CCharacterGaugeManager::kGaugeCount; ++i)
            m_manager->Register(i, &m_gauges[i]);
        m_manager->Register(6, &m_spare);
    }
    void TearDown() override
    {
        m_manager->CloseLayouts();
        CCharacterGaugeManager::Destroy();
        // The reader is static and would otherwise stay installed after this test.
        CCharacterGauge::SetTargetReader(nullptr);
        MenuTest::TearDown();
    }
    // Updates the gauges directly at 1/30 s a frame, so 30 ticks make one second.
    void Tick(int32_t frames = 1)
    {
        for (int32_t f = 0; f < frames; ++f)
            for (CCharacterGauge& g : m_gauges)
                g.Update(1.0f / 30);
    }
    int32_t Showing(int32_t handle) const
    {
        for (int32_t i = 0; i < CCharacterGaugeManager::kGaugeCount; ++i)
            if (m_gauges[i].GetCharacter() == handle)
                return i;
        return -1;
    }
    float RedWidth(int32_t i) const
    {
        float r[4];
        m_gauges[i].GetLayout()->FindItem("gage_red")->GetRect(r);
        return r[2] - r[0];
    }

    CCharacterGaugeManager* m_manager = nullptr;
    CCharacterGauge m_gauges[CCharacterGaugeManager::kGaugeCount];
    CCharacterGauge m_spare;
};

// A second hit restarts the same gauge, a hit while it fades brings it back
// to full alpha, and a fourth character takes the place of the one shown
// longest, which vanishes without fading.
TEST_F(CharacterGaugeManagerTest, HitsRestartTheirGaugeAndAtMostThreeShow)
{
    EXPECT_EQ(m_spare.GetLayout(), nullptr) << "index 6 is ignored";
    s_targets = {{10, Enemy(80)}, {11, Enemy(80)}, {12, Enemy(80)}, {13, Enemy(80)}};
    GaugeTarget friendly = Enemy(80);
    friendly.qualifies = false;
    s_targets[14] = friendly;
    EXPECT_EQ(m_manager->ShowGauge(14), 0);
    EXPECT_EQ(m_manager->ShowGauge(-1), 0);

    ASSERT_EQ(m_manager->ShowGauge(10), 1);
    Tick(30);
    EXPECT_EQ(m_manager->ShowGauge(10), 1);
    EXPECT_EQ(m_gauges[1].GetStep(), CCharacterGauge::kFree) << "one gauge per character";
    // That makes 80 frames (2.67 s) since the first hit but only 50 (1.67 s) since the second, so
    // a timer that had not restarted would have run out.
    Tick(50);
    EXPECT_EQ(m_gauges[0].GetStep(), CCharacterGauge::kTracking) << "the 2 s restarted";
    // Now 65 frames (2.17 s) since the second hit: past the 2 s, not yet through the 0.5 s fade.
    Tick(15);
    ASSERT_EQ(m_gauges[0].GetStep(), CCharacterGauge::kFade);
    Tick(3);
    EXPECT_LT(m_gauges[0].GetLayout()->GetAlpha(), 255);
    m_manager->ShowGauge(10);
    EXPECT_EQ(m_gauges[0].GetLayout()->GetAlpha(), 255);
    EXPECT_EQ(m_gauges[0].GetStep(), CCharacterGauge::kTracking);

    // The ticks between the calls give the three gauges different ages, with 10 the oldest.
    m_manager->ShowGauge(11);
    Tick();
    m_manager->ShowGauge(12);
    Tick();
    ASSERT_EQ(m_manager->ShowGauge(13), 1);
    Tick();
    EXPECT_EQ(m_gauges[0].GetStep(), CCharacterGauge::kReset) << "no fade";
    Tick();
    EXPECT_EQ(Showing(10), -1) << "the longest shown vanished at once";
    EXPECT_EQ(m_gauges[0].GetStep(), CCharacterGauge::kFree);
    EXPECT_NE(Showing(13), -1);
}

// The trail falls one point a frame at 30 frames a second; 0 hit points
// fade over 0.5 s; a model without the tracked node keeps the gauge where
// it was with its bars unchanged, yet it still times out.
TEST_F(CharacterGaugeManagerTest, TrailFadeAndAMissingNode)
{
    s_targets[20] = Enemy(80);
    ASSERT_EQ(m_manager->ShowGauge(20), 1);
    Tick(2);
    EXPECT_EQ(m_gauges[0].GetTrail(), 80);
    EXPECT_FLOAT_EQ(RedWidth(0), 48.0f);
    // The red bar jumps to the new value while the trail follows: five ticks later the trail is
    // 75, yet the width is 70 / 100 * 60 = 42.
    s_targets[20].hitPoints = 70;
    Tick();
    EXPECT_EQ(m_gauges[0].GetTrail(), 79);
    Tick(4);
    EXPECT_EQ(m_gauges[0].GetTrail(), 75);
    EXPECT_FLOAT_EQ(RedWidth(0), 42.0f);

    s_targets[20].hasNode = false;
    // If these 10 points were read, the red bar would shrink to 6 and the trail would drop below
    // 75.
    s_targets[20].hitPoints = 10;
    m_gauges[0].GetLayout()->MoveTo(50, 60);
    Tick();
    float r[4];
    m_gauges[0].GetLayout()->GetRect(r);
    EXPECT_FLOAT_EQ(r[0], 50.0f);
    EXPECT_FLOAT_EQ(r[1], 60.0f);
    EXPECT_FLOAT_EQ(RedWidth(0), 42.0f);
    EXPECT_EQ(m_gauges[0].GetTrail(), 75);
    // With the 8 ticks before, this makes 68 frames, beyond the 60 of the 2 s display time.
    Tick(60);
    EXPECT_NE(m_gauges[0].GetStep(), CCharacterGauge::kTracking) << "it still times out";

    s_targets[21] = Enemy(0, 0);
    ASSERT_EQ(m_manager->ShowGauge(21), 1);
    // Gauge 0 may still be busy with handle 20, so the index is looked up.
    const int32_t i = Showing(21);
    Tick(2);
    EXPECT_EQ(m_gauges[i].GetStep(), CCharacterGauge::kFade) << "0 hit points fade";
    // A fade of 0.5 s is 15 frames: 16 ticks after the hit it still runs, at 18 it is over.
    Tick(14);
    EXPECT_EQ(m_gauges[i].GetStep(), CCharacterGauge::kFade);
    Tick(2);
    EXPECT_EQ(m_gauges[i].GetStep(), CCharacterGauge::kFree);
    EXPECT_FALSE(m_gauges[i].GetLayout()->IsVisible());
}

}  // namespace
