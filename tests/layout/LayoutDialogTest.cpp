#include "layout/LayoutDialog.h"

#include "LayoutTestSupport.h"
#include "layout/LayoutAnimation.h"
#include "layout/LayoutSchedule.h"

#include <limits>

namespace {

using namespace layouttest;

class LayoutDialogTest : public LayoutTest
{
protected:
    CTestDialog* Open(const std::string& source, const char* name = "D")
    {
        Register("Set", source);
        manager->OpenLayout(name, name, 0);
        return static_cast<CTestDialog*>(manager->FindLayout(name));
    }
};

TEST_F(LayoutDialogTest, FocusWithOneGroupOrNoneGoesToTheFirstItemWithAnId)
{
    CTestDialog* d = Open(R"(dialog D
  item zero
    control Button id=0 group=1
  item first
    control Button id=4 group=1
  item second
    control Button id=5
)");
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->GetFocus()->GetName(), "first");
    EXPECT_EQ(d->GetGroupFocus(1), 4);
    // Setting the focused item again leaves the map alone.
    d->RememberGroupFocus(1, 99);
    EXPECT_TRUE(d->SetFocus(d->GetFocus()));
    EXPECT_EQ(d->GetGroupFocus(1), 99);
    EXPECT_FALSE(d->SetFocus(TestItem(d, "zero")));  // id 0 is not focusable
    EXPECT_TRUE(d->SetFocus(nullptr));
    EXPECT_EQ(d->GetFocus(), nullptr);
}

TEST_F(LayoutDialogTest, FocusWithGroupsEndsOnTheHighestGroupAndGroupIdsSelectTheirItem)
{
    CTestDialog* d = Open(R"(dialog D
  item a
    control Button id=1 group=2
  item b
    control Button id=2 group=7
  item c
    control Button id=3 group=2
  item c
    control Button id=9 group=3
)");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->GetFocusGroupCount(), 3u);
    EXPECT_EQ(d->GetFocus()->GetId(), 2);     // group 7, the highest
    EXPECT_EQ(d->FindItem("c")->GetId(), 3);  // the first of two names
    EXPECT_EQ(d->FindItemIndex("c"), 2);
    EXPECT_EQ(d->FindItem(nullptr), nullptr);
    EXPECT_EQ(d->FindItemById(-1), nullptr);
    // A group number selects that group's current item.
    EXPECT_TRUE(d->SetFocusById(3));
    EXPECT_EQ(d->GetFocus()->GetId(), 3);
    d->RememberGroupFocus(3, 9);
    EXPECT_TRUE(d->SetFocusById(1));
    EXPECT_TRUE(d->SetFocusById(2));
    EXPECT_EQ(d->GetFocus()->GetId(), 2);
    EXPECT_FALSE(d->SetFocusById(42));
}

TEST_F(LayoutDialogTest, CommandsReachTheFocusThenOtherGroupsThenUngroupedItems)
{
    CTestDialog* d = Open(R"(dialog D
  item loose
    control Static
  item a
    control Button id=1 group=1
  item b
    control Button id=2 group=2
  item a2
    control Button id=3 group=1
)");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->GetFocus()->GetId(), 2);
    EXPECT_FALSE(d->DispatchCommand(0x180, 1, 0));
    EXPECT_EQ(TestItem(d, "b")->commands.size(), 1u);
    EXPECT_EQ(TestItem(d, "a")->commands.size(), 1u);   // group 1's current item
    EXPECT_EQ(TestItem(d, "a2")->commands.size(), 0u);  // not its group's current item
    EXPECT_EQ(TestItem(d, "loose")->commands.size(), 1u);
    TestItem(d, "b")->handles = true;
    EXPECT_TRUE(d->DispatchCommand(0x180, 1, 0));
    EXPECT_EQ(TestItem(d, "a")->commands.size(), 1u);
}

const char* const kScheduled = R"(dialog D schedules=open,-,-,-,-
  item x
    control Static
animation move length=10
  track position
    key frame=0 value=0,0
    key frame=10 value=10,0
schedule open length=20
  target x
    key start=0 length=10 kind=animation play=repeat target=move
    key start=10 length=5 kind=animation play=repeat target=move
)";

TEST_F(LayoutDialogTest, MissingSecondReferencePlaysTheFirstReversed)
{
    CTestDialog* d = Open(kScheduled);
    ASSERT_NE(d, nullptr);
    bool reversed = false;
    EXPECT_EQ(d->GetScheduleReference(1, &reversed), d->GetScheduleReference(0, nullptr));
    EXPECT_TRUE(reversed);
    ASSERT_TRUE(d->PlayOpenAnimation(-1, 0));
    EXPECT_NEAR(d->GetScheduleTime(0), 20.0f / 30, 1e-6f);
    EXPECT_TRUE(d->IsAnimPlaying(0));
    EXPECT_TRUE(d->IsAnimPlaying(-1));
    // Variants without schedules, and slots or variants out of range, play nothing.
    EXPECT_FALSE(d->PlayVariantAnimation(0, 1));
    EXPECT_FALSE(d->PlayVariantAnimation(3, 1));
    EXPECT_FALSE(d->PlayPrimaryAnimation(8));
    EXPECT_FALSE(d->PlaySchedule(d->GetScheduleReference(0, nullptr), -1, 0, 1));
    EXPECT_FALSE(d->PlayOpenAnimation(5, 0));
}

TEST_F(LayoutDialogTest, AdvancingRunsEveryFramePassedOnceAndStopsPastTheEnd)
{
    CTestDialog* d = Open(kScheduled);
    CLayoutControl* x = d->FindItem("x");
    ASSERT_TRUE(d->PlayPrimaryAnimation(0));
    const CLayoutAnimation* move = x->GetItemAnimation(0);
    ASSERT_NE(move, nullptr);
    // A big step runs frames 1..12 in order: frame 10 starts the second key,
    // which plays the animation again from 0.
    x->SetItemAnimationFrame(3, 0);
    d->AdvanceSchedule(0, 12.0f / 30);
    EXPECT_FLOAT_EQ(x->GetItemAnimationTime(0), 0);
    EXPECT_TRUE(d->IsAnimPlaying(0));
    // Past the end without a looping key: nothing runs, the slot stops.
    x->SetItemAnimationFrame(3, 0);
    d->AdvanceSchedule(0, 1.0f);
    EXPECT_FALSE(d->IsAnimPlaying(0));
    EXPECT_FLOAT_EQ(x->GetItemAnimationTime(0), 3.0f / 30);
    d->AdvanceSchedule(9, 0.1f);  // refused slot
}

TEST_F(LayoutDialogTest, AdvancingBackwardsRunsEachFrameOnce)
{
    CTestDialog* d = Open(R"(dialog D
  item x
    control Static
  item y
    control Static
animation move length=10
schedule s length=30
  target x
    key start=5 length=1 kind=animation play=repeat target=move
    key start=4 length=1 kind=animation play=repeat target=move reversed=1
  target y
    key start=8 length=1 kind=animation play=repeat target=move
)");
    CLayoutControl* x = d->FindItem("x");
    CLayoutSchedule* s = manager->FindSet("Set")->GetSchedule(0);
    // Started at frame 7 (which runs it) and stepped back to 4: frames 6, 5
    // and 4 run; 7 is not run again and 8 never.
    ASSERT_TRUE(d->PlaySchedule(s, 0, 7.0f / 30, -1));
    EXPECT_EQ(x->GetItemAnimation(0), nullptr);
    d->AdvanceSchedule(0, 3.0f / 30);
    EXPECT_EQ(d->FindItem("y")->GetItemAnimation(0), nullptr);
    ASSERT_NE(x->GetItemAnimation(0), nullptr);
    // Frame 4 ran last: its key (reversed, met backwards) played forwards,
    // and its one-frame span ended at once, left at frame 0.
    EXPECT_TRUE(x->IsItemAnimationStopped(0));
    EXPECT_FLOAT_EQ(x->GetItemAnimationTime(0), 0);
}

TEST_F(LayoutDialogTest, AStepAtAnExtremeSpeedRunsOnlyItsLastFrames)
{
    CTestDialog* d = Open(R"(dialog D
  item x
    control Static
animation move length=10
schedule s length=20
  target x
    key start=10 length=1 kind=animation play=loop target=move
)");
    CLayoutSchedule* s = manager->FindSet("Set")->GetSchedule(0);
    ASSERT_TRUE(d->PlaySchedule(s, 0, 0, 1e6f));
    d->AdvanceSchedule(0, 1.0f / 30);  // a million frames: the last 4,096 run
    EXPECT_EQ(d->FindItem("x")->GetItemAnimation(0), nullptr);
    EXPECT_TRUE(d->IsAnimPlaying(0));
    d->AdvanceSchedule(0, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(d->IsAnimPlaying(0));
}

TEST_F(LayoutDialogTest, ItemsAndTheScheduleTableAreGivenBack)
{
    CTestDialog* d = Open(kScheduled);
    ASSERT_TRUE(d->PlayPrimaryAnimation(3));
    d->StopSchedule(3);
    EXPECT_FALSE(d->IsAnimPlaying(3));
    EXPECT_FALSE(d->IsBlockingSchedulePlaying());
    d->SeekSchedule(15, 3);
    EXPECT_NEAR(d->GetScheduleTime(3), 0.5f, 1e-6f);
    // Teardown closes the layout with the table and item animations held; the
    // fixture checks the heap comes back whole.
    float r[4] = {10, 20, 30, 40};
    d->SetRect(r);
    d->MoveTo(0, 0);
    d->GetRect(r);
    EXPECT_EQ(r[2], 20);
    EXPECT_EQ(r[3], 20);
}

}  // namespace
