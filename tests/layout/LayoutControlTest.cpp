/*
 * Checks how controls take commands, focus and draw order. Every dialog comes from a test factory
 * and logs each command it is offered, accepting those in its handled list, so a test sets the
 * answers beforehand and reads afterwards what a button reported. Pad input to a focused button
 * follows its links, goes to the dialog as check and decide commands, or passes to a child dialog.
 */
#include "layout/LayoutControl.h"

#include "LayoutTestSupport.h"
#include "layout/LayoutShape.h"

namespace {

using namespace layouttest;

// A dialog that logs the commands it is offered and handles those listed.
class CCommandDialog : public CLayoutDialog
{
public:
    using CLayoutDialog::CLayoutDialog;
    bool OnCommand(int32_t command, int32_t value, int32_t) override
    {
        // Logged before the lookup, so refused commands are recorded too.
        log.push_back({command, value});
        for (int32_t c : handled)
            if (c == command)
                return true;
        return false;
    }
    std::vector<std::pair<int32_t, int32_t>> log;
    // Empty unless a test fills it, and then the dialog refuses every command.
    std::vector<int32_t> handled;
};

class CCommandDialogFactory : public CDialogFactory
{
public:
    explicit CCommandDialogFactory(CHeap* heap) : m_heap(heap) {}
    CLayoutDialog* Create(const char*, int32_t index) override { return NewInHeap<CCommandDialog>(m_heap, index); }

private:
    CHeap* m_heap;
};

class CCommandLayout : public CLayout
{
public:
    CCommandLayout(CHeap* heap, CLayoutManager* owner) : CLayout(heap, owner), m_factory(heap) {}
    CDialogFactory* DialogFactoryHook() override { return &m_factory; }

private:
    CCommandDialogFactory m_factory;
};

class LayoutControlTest : public LayoutTest
{
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        // Set before a test opens anything, so that the sets made carry the factory of the logging
        // dialog.
        manager->makeSet = [](CHeap* heap, CLayoutManager* owner) -> CLayout* {
            return NewInHeap<CCommandLayout>(heap, heap, owner);
        };
    }
    CCommandDialog* Open(const std::string& source, const char* name = "D")
    {
        Register("Set", source);
        manager->OpenLayout(name, name, 0);
        // A static cast is enough because the factory makes no other class; a null result stays
        // null for the caller's assertion.
        return static_cast<CCommandDialog*>(manager->FindLayout(name));
    }
};

// Button a links up to 2, down to 3 and right to 4, an id that no item has; its left link is 0.
// The check parameter is set on a alone.
constexpr const char* kButtons = R"(dialog D rect=0,0,480,272
  item a
    shape Null rect=0,0,10,10
    control Button id=1 group=0 up=2 down=3 left=0 right=4 check=1
  item b
    shape Null rect=0,20,10,30
    control Button id=2
  item c
    control Button id=3
  item plain
    control Static
  item lower
    control button
  item cursor
    control Cursor group=2
)";

TEST_F(LayoutControlTest, TypeNamesAreExactAndButtonsReadTheirParameters)
{
    CCommandDialog* d = Open(kButtons);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->FindItem("lower"), nullptr);  // "button" makes nothing
    ASSERT_NE(dynamic_cast<CLayoutCursorControl*>(d->FindItem("cursor")), nullptr);
    auto* a = static_cast<CLayoutButton*>(d->FindItem("a"));
    EXPECT_EQ(a->GetId(), 1);
    // Links are numbered in the order up, down, left, right.
    EXPECT_EQ(a->GetLink(0), 2);
    EXPECT_EQ(a->GetLink(3), 4);
    EXPECT_TRUE(a->GetDecideCheck());
    EXPECT_STREQ(a->GetName(), "a");
    EXPECT_NE(a->GetParameters(), nullptr);
    float r[4];
    d->FindItem("b")->GetRect(r);
    EXPECT_EQ(r[3], 30);
    // No child dialog: commands are unhandled.
    EXPECT_EQ(d->FindItem("c")->GetChildDialog(), nullptr);
    EXPECT_FALSE(d->FindItem("c")->HandleCommand(0x180, 1));
    // Visibility gates focus.
    EXPECT_TRUE(a->IsFocusable());
    // SetVisible returns the state before the call: true when the visible control is hidden, false
    // when the hidden one is shown again.
    EXPECT_TRUE(a->SetVisible(false));
    EXPECT_FALSE(a->IsFocusable());
    EXPECT_FALSE(a->SetVisible(true));
}

// One pad press on button a. The handled list fixes the dialog's answers in advance, and offered
// gives the commands it must see, in order.
struct PadCase
{
    const char* name;
    int32_t value;
    std::vector<int32_t> handled;  // commands the dialog takes
    bool result;
    int32_t focusAfter;
    std::vector<int32_t> offered;  // commands offered to the dialog
};

class LayoutButtonPadTest : public LayoutControlTest, public ::testing::WithParamInterface<PadCase>
{};

TEST_P(LayoutButtonPadTest, FocusedButtonFollowsLinksAndReportsDecides)
{
    const PadCase& c = GetParam();
    CCommandDialog* d = Open(kButtons);
    ASSERT_NE(d, nullptr);
    auto* a = static_cast<CLayoutButton*>(d->FindItem("a"));
    // The button has to hold the focus, since an unfocused one ignores the pad.
    ASSERT_TRUE(d->SetFocus(a));
    d->handled = c.handled;
    // Drops anything logged while opening and focusing, so that the comparison covers this press
    // alone.
    d->log.clear();
    EXPECT_EQ(a->HandleCommand(CLayoutButton::kPadCommand, c.value), c.result);
    EXPECT_EQ(d->GetFocus()->GetId(), c.focusAfter);
    std::vector<int32_t> offered;
    for (const auto& [command, value] : d->log) {
        offered.push_back(command);
        EXPECT_EQ(value, 1);  // the button's id
    }
    EXPECT_EQ(offered, c.offered);
}

// Bits 0x01, 0x02, 0x04 and 0x08 pick up, down, left and right, and up wins over right in 0x09. On
// button a, 0x10 offers 0x8002 first; 0x8004 follows only if that was refused, so accepting the
// first ends the press.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutButtonPadTest,
                         ::testing::Values(PadCase{"Up", 0x01, {}, true, 2, {}},
                                           PadCase{"UpAndRightMovesUp", 0x09, {}, true, 2, {}},
                                           PadCase{"Down", 0x02, {}, true, 3, {}},
                                           // Link 0 (left) and a link to a missing id go to the child: there is none.
                                           PadCase{"NoLink", 0x04, {}, false, 1, {}},
                                           PadCase{"MissingTarget", 0x08, {}, false, 1, {}},
                                           PadCase{"NoDirection", 0x20, {}, false, 1, {}},
                                           PadCase{"HandledCheckHidesDecide", 0x10, {0x8002}, true, 1, {0x8002}},
                                           PadCase{"DecideAfterCheck", 0x10, {0x8004}, true, 1, {0x8002, 0x8004}},
                                           PadCase{"UnhandledDecide", 0x10, {}, false, 1, {0x8002, 0x8004}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutControlTest, UnfocusedButtonNeitherTakesNorForwardsPadInput)
{
    CCommandDialog* d = Open(kButtons);
    ASSERT_NE(d, nullptr);
    auto* b = static_cast<CLayoutButton*>(d->FindItem("b"));
    ASSERT_NE(d->GetFocus(), b);
    d->log.clear();
    // The first value would make a focused button report to the dialog and the second is a
    // direction; neither may leave a trace in the log.
    EXPECT_FALSE(b->HandleCommand(CLayoutButton::kPadCommand, 0x10));
    EXPECT_FALSE(b->HandleCommand(CLayoutButton::kPadCommand, 0x01));
    EXPECT_TRUE(d->log.empty());
}

TEST_F(LayoutControlTest, ButtonWithoutLinksForwardsDirectionsToItsChildDialog)
{
    CCommandDialog* d = Open(R"(dialog D
  item host
    shape Dialog rect=0,0,50,50 dialog=Inner
    control Button id=1
dialog Inner rect=0,0,50,50
  item x
    control Button id=5 down=6
  item y
    control Button id=6
)");
    ASSERT_NE(d, nullptr);
    CLayoutControl* host = d->FindItem("host");
    CLayoutDialog* inner = host->GetChildDialog();
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetEmbeddingItem(), host);
    // The inner dialog starts with its first button focused, which the next step relies on: the
    // link down from 5 leads to 6.
    ASSERT_EQ(inner->GetFocus()->GetId(), 5);
    // The host has no links, so the press goes on to the child dialog and moves the focus there.
    EXPECT_TRUE(host->HandleCommand(CLayoutButton::kPadCommand, 0x02));
    EXPECT_EQ(inner->GetFocus()->GetId(), 6);
}

TEST_F(LayoutControlTest, SendToBackMovesToTheHeadAndMasksStayPut)
{
    CCommandDialog* d = Open(R"(dialog D
  item mask
    shape Mask rect=0,0,1,1 target=b
    control Static
  item a
    control Static
  item b
    control Static
)");
    ASSERT_NE(d, nullptr);
    // Index 0 is the back. From mask, a, b the order becomes b, mask, a; bringing the mask to the
    // front changes nothing, and moving b to the end gives mask, a, b again.
    d->FindItem("b")->SendToBack();
    EXPECT_STREQ(d->GetItem(0)->GetName(), "b");
    EXPECT_EQ(d->GetItemCount(), 3);
    d->FindItem("mask")->BringToFront();
    EXPECT_STREQ(d->GetItem(1)->GetName(), "mask");
    d->FindItem("b")->BringToFront();
    EXPECT_STREQ(d->GetItem(2)->GetName(), "b");
}

}  // namespace
