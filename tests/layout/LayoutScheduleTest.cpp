/*
 * Drives schedule 0 frame by frame over a test dialog and checks what its keys do to item
 * animations and to the schedule slot of an embedded dialog. Open writes the key under test into a
 * template, and Run feeds chosen frames to it, so a test can stop between any two frames. Tests of
 * nested schedules call Embed after Open to put a dialog inside item inner, and TearDown undoes
 * that swap. Animation and schedule times are in seconds, at 30 frames each.
 */
#include "layout/LayoutSchedule.h"

#include "LayoutTestSupport.h"
#include "layout/LayoutAnimation.h"

namespace {

using namespace layouttest;

// The members below stay null unless a test calls Embed, and TearDown relies on that.
class LayoutScheduleTest : public LayoutTest
{
protected:
    // A dialog with item x and, in item inner, an embedded dialog whose
    // schedule slot the nested keys drive; schedule 0 holds key.
    CTestDialog* Open(const std::string& key, int32_t length = 40)
    {
        // key is pasted right after "target ", so it must begin with an item name and carry its
        // own key lines, indented. The schedule s gets index 0 and nested gets index 1; a10 is the
        // one animation.
        Register("Set", "dialog D\n  item x\n    control Static\n  item inner\n    control Static\n"
                        "dialog Inner\nanimation a10 length=10\n"
                        "schedule s length=" +
                            std::to_string(length) + "\n  target " + key + "\nschedule nested length=60\n");
        manager->OpenLayout("D", "D", 0);
        return static_cast<CTestDialog*>(manager->FindLayout("D"));
    }
    CLayoutSchedule* Schedule(int32_t i) { return manager->FindSet("Set")->GetSchedule(i); }

    // Swaps item "inner" of d for a control embedding a dialog of template
    // "Inner"; TearDown swaps it back.
    CLayoutDialog* Embed(CTestDialog* d)
    {
        CLayout* set = manager->FindSet("Set");
        m_embedded = NewInHeap<CLayoutDialog>(heap, 0);
        EXPECT_TRUE(m_embedded->BuildUnnamed(set->FindTemplate("Inner"), set, manager));
        m_holder = NewInHeap<CEmbedding>(heap);
        m_holder->child = m_embedded;
        m_dialog = d;
        m_original = d->FindItem("inner");
        // Inserting the holder before removing the original keeps its place in the item order.
        // From the removal on, the dialog no longer holds the original, so the fixture keeps the
        // pointer.
        d->InsertItemAfter(m_original, m_holder);
        d->RemoveItem(m_original);
        // Uses the original item's record, so the holder stands in for the item that the keys
        // target.
        m_holder->Build(m_original->GetItemRecord(), set, d);
        return m_embedded;
    }
    void TearDown() override
    {
        if (m_dialog != nullptr) {
            // The holder leaves the dialog before it is deleted, and the original goes back in so
            // that it is freed with the dialog. All of this has to happen before the base
            // TearDown.
            m_dialog->RemoveItem(m_holder);
            m_dialog->AddItem(m_original);
            DeleteInHeap(m_holder);
            DeleteInHeap(m_embedded);
        }
        LayoutTest::TearDown();
    }

    // Reports child as its embedded dialog, which is how a schedule key on this item reaches it.
    // It does not own child; the fixture deletes both.
    class CEmbedding : public CTestControl
    {
    public:
        CLayoutDialog* child = nullptr;
        CLayoutDialog* GetChildDialog() const override { return child; }
    };
    CLayoutDialog* m_embedded = nullptr;
    CEmbedding* m_holder = nullptr;
    CTestDialog* m_dialog = nullptr;
    CLayoutControl* m_original = nullptr;
    // Runs frames from..to of schedule 0 on the dialog, forwards.
    void Run(CLayoutDialog* d, int32_t from, int32_t to, bool backwards = false)
    {
        // Both ends are included, so Run(d, 10, 10) runs one frame. Going backwards, from must not
        // be below to, or nothing runs.
        for (int32_t f = from; backwards ? f >= to : f <= to; f += backwards ? -1 : 1)
            Schedule(0)->RunFrame(d, f, backwards, 0, 1.0f);
    }
};

// One play type and what it should do with a key from frame 10 to 29 over an animation of 10
// frames.
struct SpanCase
{
    const char* play;
    float lastFrame;       // frame the animation is left at after frame 29
    bool playingAfter;     // after frame 29
    int32_t restartFrame;  // frame at which the animation was set back to 0 (-1 none)
};

class ScheduleSpanTest : public LayoutScheduleTest, public ::testing::WithParamInterface<SpanCase>
{};

TEST_P(ScheduleSpanTest, SpanOfTwentyOverAnAnimationOfTen)
{
    const SpanCase& c = GetParam();
    CTestDialog* d = Open(std::string("x\n    key start=10 length=20 kind=animation target=a10 play=") + c.play);
    CLayoutControl* x = d->FindItem("x");
    Run(d, 0, 9);
    EXPECT_EQ(x->GetItemAnimation(0), nullptr);
    Run(d, 10, 10);
    ASSERT_NE(x->GetItemAnimation(0), nullptr);
    EXPECT_FLOAT_EQ(x->GetItemAnimationTime(0), 0);
    for (int32_t f = 11; f <= 29; ++f) {
        // Parks the animation at frame 5 before every step. A restart then shows as 0, and an
        // untouched animation still reads 5/30.
        x->SetItemAnimationFrame(5, 0);  // somewhere inside, to see restarts
        Run(d, f, f);
        // With -1 this never matches, so any restart fails the check below. Frame 29 is left to
        // the checks after the loop, because the span's end may move the time.
        if (f == c.restartFrame) {
            EXPECT_FLOAT_EQ(x->GetItemAnimationTime(0), 0) << f;
        } else if (f < 29) {
            EXPECT_FLOAT_EQ(x->GetItemAnimationTime(0), 5.0f / 30) << f;
        }
    }
    EXPECT_NEAR(x->GetItemAnimationTime(0) * 30, c.lastFrame, 1e-4f);
    EXPECT_EQ(x->IsAnimating(), c.playingAfter);
}

// The last frame is 19 steps into the span. Repeat restarts at 10 + 10 = 20 and is left at 19 mod
// 10 = 9, stretch ends at 10, and loop keeps the parked 5 and plays on.
INSTANTIATE_TEST_SUITE_P(PlayTypes, ScheduleSpanTest,
                         ::testing::Values(SpanCase{"repeat", 9, false, 20}, SpanCase{"stretch", 10, false, -1},
                                           SpanCase{"loop", 5, true, 20}),
                         [](const auto& info) { return std::string(info.param.play); });

TEST_F(LayoutScheduleTest, StretchScalesTheSpeedAndAOneFrameSpanKeepsIt)
{
    CTestDialog* d = Open("x\n    key start=10 length=20 kind=animation target=a10 play=stretch\n"
                          "    key start=35 length=1 kind=animation target=a10 play=stretch");
    CLayoutControl* x = d->FindItem("x");
    Run(d, 10, 10);
    // From first to last frame a span of 20 has 19 steps, and in that time the animation must
    // cover all its 10 frames.
    x->Update(19.0f / 30);  // the whole span at the stretched speed reaches the end
    EXPECT_NEAR(x->GetItemAnimationTime(0), 10.0f / 30, 1e-5f);
    Run(d, 35, 35);
    EXPECT_TRUE(x->IsItemAnimationStopped(0));
    EXPECT_FLOAT_EQ(x->GetItemAnimationTime(0), 10.0f / 30);  // stretched one frame: at its end
}

TEST_F(LayoutScheduleTest, AReversedAnimationKeyStartsAtTheEndRunningBackwards)
{
    // A length of 31 gives 30 steps, three whole passes of the animation, so the end position
    // falls on the same frame as the start.
    CTestDialog* d = Open("x\n    key start=0 length=31 kind=animation target=a10 play=repeat reversed=1");
    CLayoutControl* x = d->FindItem("x");
    Run(d, 0, 0);
    ASSERT_NE(x->GetItemAnimation(0), nullptr);
    EXPECT_FLOAT_EQ(x->GetItemAnimationTime(0), 10.0f / 30);  // 30 frames, at most the length
    x->Update(1.0f / 30);
    EXPECT_NEAR(x->GetItemAnimationTime(0), 9.0f / 30, 1e-6f);
    // Span end: left at L − (30 mod 10) = 10.
    Run(d, 30, 30);
    EXPECT_FLOAT_EQ(x->GetItemAnimationTime(0), 10.0f / 30);
}

TEST_F(LayoutScheduleTest, ANestedStretchedScheduleRunsAtTwiceTheSpeed)
{
    CTestDialog* d = Open("inner\n    key start=0 length=30 kind=schedule target=nested play=stretch");
    CLayoutDialog* embedded = Embed(d);
    Run(d, 0, 0);
    EXPECT_TRUE(embedded->IsAnimPlaying(0));
    embedded->AdvanceSchedule(0, 1.0f / 30);
    // The nested schedule has 60 frames to fit in a span of 30, so one frame of time advances it
    // by two.
    EXPECT_NEAR(embedded->GetScheduleTime(0), 2.0f / 30, 1e-6f);
    Run(d, 29, 29);
    EXPECT_FALSE(embedded->IsAnimPlaying(0));
}

TEST_F(LayoutScheduleTest, AReversedScheduleKeyMetForwardsStopsFirstAndStartsLast)
{
    CTestDialog* d = Open("inner\n    key start=0 length=10 kind=schedule target=nested play=repeat reversed=1");
    CLayoutDialog* embedded = Embed(d);
    // Slot 0 is already playing before the key is met, otherwise the stop at frame 0 could not be
    // seen.
    embedded->PlaySchedule(Schedule(1), 0, 0, 1);
    Run(d, 0, 0);
    EXPECT_FALSE(embedded->IsAnimPlaying(0));
    // Frame 9 is the last of the 10-frame span, and there the reversed key starts the schedule.
    Run(d, 9, 9);
    EXPECT_TRUE(embedded->IsAnimPlaying(0));
    EXPECT_NEAR(embedded->GetScheduleTime(0), 2.0f, 1e-6f);  // 60 frames: from the end
    embedded->AdvanceSchedule(0, 1.0f / 30);
    EXPECT_NEAR(embedded->GetScheduleTime(0), 59.0f / 30, 1e-5f);
}

TEST_F(LayoutScheduleTest, KeysWithoutTargetsOrSpansPlayNothing)
{
    // Four keys that must do nothing: a zero length, an animation index past the one defined, a
    // kind given as 7, and a target item the dialog lacks.
    CTestDialog* d = Open("x\n    key start=0 length=0 kind=animation target=a10\n"
                          "    key start=0 length=5 kind=animation target=9\n"
                          "    key start=0 length=5 kind=7\n"
                          "  target missing\n    key start=0 length=5 kind=animation target=a10");
    Run(d, 0, 6);
    EXPECT_EQ(d->FindItem("x")->GetItemAnimation(0), nullptr);
    EXPECT_FALSE(Schedule(0)->HasLoopingKey());
}

}  // namespace
