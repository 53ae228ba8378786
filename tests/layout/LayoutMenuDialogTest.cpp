/*
 * Opens menu dialogs from text templates and checks how focus and schedule commands travel through
 * them. SetUp makes each set a CTestLayout, whose controls log the commands they receive, and
 * tests read those logs through Take. Changing the focus sends commands to the controls, and a
 * receiver may change the focus again from inside its handler. A last test, outside the fixture,
 * checks what the default manager answers for colour indices and messages.
 */
#include "layout/LayoutMenuDialog.h"

#include "LayoutTestSupport.h"
#include "RecordingDrawContext.h"
#include "layout/LayoutShape.h"

namespace {

using namespace layouttest;

// Menu dialogs (the default factory) over test controls that log commands.
class LayoutMenuDialogTest : public LayoutTest
{
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        // Replaced before Open registers anything, so that the sets made there come from this
        // factory.
        manager->makeSet = [](CHeap* heap, CLayoutManager* owner) -> CLayout* {
            return NewInHeap<CTestLayout>(heap, heap, owner);
        };
    }
    CLayoutMenuDialog* Open(const std::string& source)
    {
        Register("Set", source);
        manager->OpenLayout("D", "D", 0);
        // Gives null when D is missing or is not a menu dialog, which is why the tests assert on
        // the result first.
        return dynamic_cast<CLayoutMenuDialog*>(manager->FindLayout("D"));
    }
};

constexpr const char* kItems = R"(dialog D schedules=-,b,c,-,-
  item a
    control Button id=1 group=1
  item b
    control Button id=2 group=1
  item watcher
    control Static
schedule b length=10
schedule c length=40
)";

// Empties the log as it reads it, so each expectation sees just the commands sent since the
// previous Take.
std::vector<int32_t> Take(CTestControl* c)
{
    std::vector<int32_t> out = c->commands;
    c->commands.clear();
    return out;
}

TEST_F(LayoutMenuDialogTest, FocusChangesAnnounceLostBeforeGained)
{
    CLayoutMenuDialog* d = Open(kItems);
    ASSERT_NE(d, nullptr);
    CTestControl* a = TestItem(d, "a");
    CTestControl* b = TestItem(d, "b");
    CTestControl* watcher = TestItem(d, "watcher");
    ASSERT_EQ(d->GetFocus(), a);
    // Opening has already given a the focus, so whatever was logged on the way is dropped before
    // the change under test.
    Take(a);
    Take(b);
    Take(watcher);

    ASSERT_TRUE(d->SetFocus(b));
    // 8 goes to the old focus (still focused then), 7 to the new one; the
    // ungrouped watcher sees both, in that order.
    EXPECT_EQ(Take(a), std::vector<int32_t>{8});
    EXPECT_EQ(Take(b), std::vector<int32_t>{7});
    EXPECT_EQ(Take(watcher), (std::vector<int32_t>{8, 7}));
    EXPECT_EQ(d->GetGroupFocus(1), 2);

    EXPECT_TRUE(d->SetFocus(b));  // already focused: nothing
    EXPECT_TRUE(Take(watcher).empty());

    EXPECT_TRUE(d->SetFocus(nullptr));  // only 8
    EXPECT_EQ(Take(watcher), std::vector<int32_t>{8});
    EXPECT_EQ(d->GetFocus(), nullptr);
}

// A control that moves the focus again whenever it gains it.
class CBouncingControl : public CTestControl
{
public:
    // Being ungrouped, a control here may also hear focus news about others. Comparing value with
    // its own id makes just the control that gained the focus pass it on.
    bool HandleCommand(int32_t command, int32_t value) override
    {
        ++seen;
        if (command == CLayoutMenuDialog::kFocusGained && value == GetId())
            GetDialog()->SetFocus(other);
        return false;
    }
    CLayoutControl* other = nullptr;
    int32_t seen = 0;
};

TEST_F(LayoutMenuDialogTest, FocusBouncedByReceiversStopsAtTheNestingBound)
{
    CLayoutMenuDialog* d = Open(R"(dialog D
  item x
    control Static
)");
    ASSERT_NE(d, nullptr);
    CBouncingControl* one = NewInHeap<CBouncingControl>(heap);
    CBouncingControl* two = NewInHeap<CBouncingControl>(heap);
    // The qualified call runs the base class Build directly, bypassing any override, since there
    // is no item record or set to give it.
    one->CLayoutControl::Build(nullptr, nullptr, d);
    two->CLayoutControl::Build(nullptr, nullptr, d);
    one->SetId(5);
    two->SetId(6);
    // Each points at the other, so one SetFocus sets off nested calls: 5 gains and focuses 6,
    // which gains and focuses 5, and so on until the dialog refuses to go deeper.
    one->other = two;
    two->other = one;
    ASSERT_TRUE(d->AddItem(one));
    ASSERT_TRUE(d->AddItem(two));
    EXPECT_TRUE(d->SetFocus(one));  // bounces 4 deep, then ends
    EXPECT_NE(d->GetFocus(), nullptr);
    EXPECT_LT(one->seen + two->seen, 40);
}

TEST_F(LayoutMenuDialogTest, ScheduleCommandsPlayTheirReferences)
{
    CLayoutMenuDialog* d = Open(kItems);
    ASSERT_NE(d, nullptr);
    // Twenty updates of a thirtieth of a second fall between the two schedule lengths, 10 and 40
    // frames, so the playing flag tells which one was started. Slot 0 is stopped afterwards so the
    // next call starts from rest.
    const auto playingAfter20 = [&](int32_t command, int32_t value) {
        EXPECT_TRUE(d->OnCommand(command, value, 0));
        for (int32_t i = 0; i < 20; ++i)
            manager->UpdateLayouts(1.0f / 30);
        const bool playing = d->IsAnimPlaying(0);
        d->StopSchedule(0);
        return playing;
    };
    EXPECT_FALSE(playingAfter20(CLayoutMenuDialog::kPlayOpen, -1));    // reference 1: b, 10 frames
    EXPECT_TRUE(playingAfter20(CLayoutMenuDialog::kPlayOpen, 0));      // reference 2: c, 40 frames
    EXPECT_TRUE(d->OnCommand(CLayoutMenuDialog::kPlayPrimary, 0, 0));  // nothing to play, still true
    EXPECT_FALSE(d->OnCommand(0x8008, 0, 0));
}

TEST(DefaultLayoutManagerTest, IndicesAreMagentaAndMessagesEmpty)
{
    ASSERT_NE(CreateHeapManager(), nullptr);
    {
        // The inner scope destroys the manager before DestroyHeapManager runs.
        CDefaultLayoutManager manager(nullptr);
        uint32_t c = 0;
        manager.GetColorByIndex(&c, 5);
        EXPECT_EQ(c, 0xFFFF00FFu);
        EXPECT_STREQ(manager.GetMessageText(0, 1), "");
    }
    DestroyHeapManager();
}

}  // namespace
