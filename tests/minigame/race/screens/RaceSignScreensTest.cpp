/*
 * Runs the set-number, count-down and start signs through the overlay manager and checks what they
 * show, when they drop their UI flag and when the count-down calls its boost handler. Start raises
 * the flag, creates the sign and hands it to the manager; the test then steps frames and watches
 * the flag, the phase or the layout. The fixture's m_sign owns the running sign, so a test that
 * runs several in turn deletes each and nulls the pointer before the next.
 */
#include "minigame/race/screens/RaceSignScreens.h"

#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuTestSupport.h"

#include <string>

namespace {

using menutest::TestPad;

// CountBoost takes no argument that could lead to the fixture, so the count lives at file scope;
// SetUp zeroes it for each test.
int s_boosts = 0;
bool CountBoost()
{
    ++s_boosts;
    return true;
}

// The signs over the sample disc's "Race" set, added to the overlay
// manager's list as the race menu task would.
class RaceSignScreensTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        s_boosts = 0;
        CRaceCountDown::SetBoostHandler(&CountBoost);
    }
    void TearDown() override
    {
        // Still set only when a test ended with its sign alive. The sign leaves the manager's list
        // before it is freed, or the list would keep a dangling pointer.
        if (m_sign != nullptr) {
            g_overlayManager->RemoveNow(m_sign);
            DeleteInHeap(m_sign);
        }
        CRaceCountDown::SetBoostHandler(nullptr);
        MenuTest::TearDown();
    }
    void LoadRaceSet() { RegisterDiscLayout("Race", "Race.drb", 7); }
    template <typename T>
    T* Start(int32_t flag)
    {
        // The flag goes up before the sign exists, because its fall is what the tests take as the
        // sign's end.
        UiFlagSet(flag, 1);
        T* sign = NewInHeap<T>(kHeapGameResource);
        m_sign = sign;
        // EXPECT and not ASSERT: a failed ASSERT returns void, which a function returning the sign
        // cannot do.
        EXPECT_TRUE(g_overlayManager->Add(sign));
        return sign;
    }
    // False means hidden or not found, so expecting false does not prove that the control exists.
    static bool Shown(const char* layout, const char* item)
    {
        CLayoutControl* control = DialogFindItem(g_menuManager->FindLayout(layout), item);
        return control != nullptr && control->IsVisible();
    }
    // Frames of dt until the flag drops; the seconds that took (-1 past the limit).
    static float SecondsUntilClear(int32_t flag, float dt, int32_t limit = 600)
    {
        for (int32_t i = 1; i <= limit; ++i) {
            Frame(dt);
            if (UiFlagGet(flag) == 0)
                return float(i) * dt;
        }
        // A negative time fails the lower bound of the callers, so a flag that never falls is
        // reported there.
        return -1;
    }

    CSequence* m_sign = nullptr;
};

TEST_F(RaceSignScreensTest, SetShowsTheSetNumberDigitByDigitAndHidesAfterItsHold)
{
    LoadRaceSet();
    // Set 3 lights num_1_3 and num_2_0, so a single digit keeps its leading zero; set 12 lights
    // num_1_2 and num_2_1.
    for (const int32_t set : {3, 12}) {
        SCOPED_TRACE(set);
        UiValueSet(21, set);
        Start<CRaceSetSign>(CRaceSetSign::kFlag);
        Frames(2);
        for (int32_t d = 0; d < 10; ++d) {
            EXPECT_EQ(Shown("SET", ("num_1_" + std::to_string(d)).c_str()), d == set % 10) << d;
            EXPECT_EQ(Shown("SET", ("num_2_" + std::to_string(d)).c_str()), d == set / 10) << d;
        }
        // In (12 frames), the hold, out (10 frames).
        const float seconds = SecondsUntilClear(CRaceSetSign::kFlag, 1.0f / 30);
        // Two of the 22 animation frames have already run, which leaves 20 and the 2 s hold, about
        // 2.67 s. The upper bound of 3 s allows ten frames more.
        EXPECT_GE(seconds, 2.0f + 20.0f / 30);
        EXPECT_LE(seconds, 2.0f + 30.0f / 30);
        // At this point the layout is hidden but still found by name; it must be gone once the
        // sign is deleted.
        EXPECT_FALSE(g_menuManager->FindLayout("SET")->IsVisible());
        Frames(2);
        EXPECT_TRUE(m_sign->IsDone());
        DeleteInHeap(m_sign);
        m_sign = nullptr;
        EXPECT_EQ(g_menuManager->FindLayout("SET"), nullptr);
    }
}

TEST_F(RaceSignScreensTest, TheBoostComesOnlyFromADecideInsideTheWindowOfTheOne)
{
    LoadRaceSet();
    // dt 0.125 makes the window's ends exact: frame k of the "1" is at k/8 s;
    // the default window of 0.25 s opens after 0.5 s.
    struct Case
    {
        int32_t earlyPhase;  // a press during this phase first (0 none)
        int32_t frameOfOne;  // the press in the "1", 0 none
        int32_t boosts;
    };
    // Frame 4 falls at 0.5 s, exactly the opening, and earns nothing; 5 (0.625 s) and 6 (0.75 s)
    // earn the boost; 7 (0.875 s) is late. The cases with an early phase also press in frame 5, so
    // their 0 shows that the earlier press forfeits the boost.
    const Case cases[] = {{0, 4, 0}, {0, 5, 1}, {0, 6, 1}, {0, 7, 0}, {2, 5, 0}, {4, 5, 0}, {0, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.earlyPhase << " " << c.frameOfOne);
        s_boosts = 0;
        CRaceCountDown* count = Start<CRaceCountDown>(CRaceCountDown::kFlag);
        bool pressedEarly = false;
        for (int32_t i = 0; i < 200 && count->GetPhase() != 6; ++i) {
            if (!pressedEarly && c.earlyPhase != 0 && count->GetPhase() == c.earlyPhase) {
                TestPad::Get().pressed[menupad::kWindowLayer] = 0x10;
                pressedEarly = true;
            }
            Frame(0.125f);
        }
        // A failure here leaves the test with m_sign still set, and TearDown then removes and
        // frees the sign.
        ASSERT_EQ(count->GetPhase(), 6);
        EXPECT_TRUE(Shown("count_down_num", "count_num_1"));
        EXPECT_FALSE(Shown("count_down_num", "count_num_2"));
        for (int32_t k = 1; UiFlagGet(CRaceCountDown::kFlag) != 0 && k < 40; ++k) {
            if (k == c.frameOfOne)
                TestPad::Get().pressed[menupad::kWindowLayer] = 0x10;
            Frame(0.125f);
        }
        EXPECT_EQ(UiFlagGet(CRaceCountDown::kFlag), 0);
        EXPECT_EQ(s_boosts, c.boosts);
        Frame(0.125f);
        EXPECT_TRUE(count->IsDone());
        DeleteInHeap(m_sign);
        m_sign = nullptr;
        EXPECT_FALSE(TestPad::Get().on[menupad::kWindowLayer]);
    }
}

TEST_F(RaceSignScreensTest, ClearingTheFlagDuringTheTwoEndsTheCountDownWithoutABoost)
{
    LoadRaceSet();
    CRaceCountDown* count = Start<CRaceCountDown>(CRaceCountDown::kFlag);
    for (int32_t i = 0; i < 100 && count->GetPhase() != 4; ++i)
        Frame();
    ASSERT_EQ(count->GetPhase(), 4);
    // Here the flag falls from outside. The sign must finish within two frames and drop its layout
    // before it is deleted.
    UiFlagSet(CRaceCountDown::kFlag, 0);
    Frames(2);
    EXPECT_TRUE(count->IsDone());
    EXPECT_EQ(s_boosts, 0);
    EXPECT_EQ(g_menuManager->FindLayout("count_down_num"), nullptr);
}

TEST_F(RaceSignScreensTest, StartEndsAfterItsAnimation)
{
    LoadRaceSet();
    Start<CRaceStartSign>(CRaceStartSign::kFlag);
    const float seconds = SecondsUntilClear(CRaceStartSign::kFlag, 1.0f / 30);
    EXPECT_GE(seconds, 12.0f / 30);
    EXPECT_LE(seconds, 16.0f / 30);
}

TEST_F(RaceSignScreensTest, ASignWithoutItsLayoutClearsItsFlagAtOnce)
{
    // No "Race" set: nothing to show, and the race must not wait.
    for (const int32_t flag : {CRaceSetSign::kFlag, CRaceCountDown::kFlag, CRaceStartSign::kFlag}) {
        SCOPED_TRACE(flag);
        // The sign's type is a template argument fixed at compile time, so the run-time flag has
        // to choose it by branches.
        if (flag == CRaceSetSign::kFlag)
            Start<CRaceSetSign>(flag);
        else if (flag == CRaceCountDown::kFlag)
            Start<CRaceCountDown>(flag);
        else
            Start<CRaceStartSign>(flag);
        Frames(2);
        EXPECT_EQ(UiFlagGet(flag), 0);
        EXPECT_TRUE(m_sign->IsDone());
        DeleteInHeap(m_sign);
        m_sign = nullptr;
    }
    EXPECT_EQ(s_boosts, 0);
}

}  // namespace
