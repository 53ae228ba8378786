/*
 * Checks a scrolling list in two layers. The scroll window by itself turns moves into a cursor,
 * the first shown entry (top) and a result code; the dialog built on it clones a template item
 * into rows, places them and focuses the row under the cursor. The dialog tests open layouts from
 * one text set through a factory that picks the dialog class by name, send pad commands and step
 * time until the rows stop sliding.
 */
#include "layout/LayoutButtonList.h"

#include "LayoutTestSupport.h"

namespace {

using namespace layouttest;

TEST(ScrollWindowTest, MovesScrollsWrapsAndClampsTop)
{
    struct Step
    {
        int32_t delta, result, cursor, top;
    };
    // Five entries, three rows: down four times (two inside, two scrolls),
    // the fifth wraps; up from the first entry wraps to the last page.
    CScrollWindow w;
    w.Init(5, 3);
    // Results are 0 for a move inside the window, 1 for a scroll and 2 for a wrap. Going up from
    // entry 0 lands on entry 4 with top at 5 − 3 = 2, and top changes again when the cursor would
    // rise above it.
    for (const Step& s : {Step{1, 0, 1, 0}, Step{1, 0, 2, 0}, Step{1, 1, 3, 1}, Step{1, 1, 4, 2}, Step{1, 2, 0, 0},
                          Step{-1, 2, 4, 2}, Step{-1, 0, 3, 2}, Step{-1, 0, 2, 2}, Step{-1, 1, 1, 1}}) {
        EXPECT_EQ(w.Move(s.delta), s.result) << s.cursor;
        EXPECT_EQ(w.GetCursor(), s.cursor);
        EXPECT_EQ(w.GetTop(), s.top);
    }
    // The walk ended at top 1, so entry 0 is hidden above and entry 4 below: both ways are open.
    EXPECT_TRUE(w.CanScrollBack());
    EXPECT_TRUE(w.CanScroll(true));

    // Fewer entries than rows: the wrap keeps top at 0.
    CScrollWindow shortList;
    shortList.Init(2, 4);
    EXPECT_EQ(shortList.Move(-1), CScrollWindow::kWrapped);
    EXPECT_EQ(shortList.GetCursor(), 1);
    EXPECT_EQ(shortList.GetTop(), 0);
    CScrollWindow empty;
    empty.Init(0, 3);
    EXPECT_EQ(empty.Move(-1), CScrollWindow::kInside);
    EXPECT_EQ(empty.GetCursor(), 0);

    // Without centring the cursor may lie below the window.
    CScrollWindow far;
    far.Init(10, 3);
    EXPECT_EQ(far.SetCursor(5, false), CScrollWindow::kWrapped);
    EXPECT_EQ(far.GetTop(), 2);
    // The last page starts at 10 − 3 = 7, so top stops there even though centring entry 9 would
    // ask for more.
    EXPECT_EQ(far.SetCursor(9, true), CScrollWindow::kWrapped);
    EXPECT_EQ(far.GetTop(), 7);
    EXPECT_EQ(far.SetCursor(-1, true), CScrollWindow::kInside);
    EXPECT_EQ(far.GetCursor(), 9);
    far.SetCursor(10, true);
    EXPECT_EQ(far.GetCursor(), 0);
    EXPECT_EQ(far.GetTop(), 0);
}

// Rows whose dialog plays a ten-frame schedule for every animation.
constexpr const char* kRoster = R"(dialog Row rect=0,0,100,20 schedules=move,move,move,move,-
  item label
    shape MonoRect rect=0,0,100,20 colour=#FFFFFFFF
    control Static

dialog Roster rect=10,50,110,70
  control List rows=3 entries=5 orientation=1
  item button
    shape Dialog rect=0,0,100,20 dialog=Row
    control Static

dialog Flat rect=0,0,40,20
  control List rows=2 entries=4 orientation=0
  item button
    shape MonoRect rect=0,0,40,20 colour=#FFFFFFFF
    control Static

dialog Huge rect=0,0,40,20
  control List rows=100000 entries=4 orientation=1
  item button
    shape MonoRect rect=0,0,40,20 colour=#FFFFFFFF
    control Static

dialog Bare rect=0,0,40,20
  item other
    shape MonoRect rect=0,0,40,20 colour=#FFFFFFFF
    control Static

schedule move length=10
)";

class CListLayout : public CLayout
{
public:
    class Factory : public CDialogFactory
    {
    public:
        explicit Factory(CHeap* heap) : m_heap(heap) {}
        CLayoutDialog* Create(const char* name, int32_t) override
        {
            // Row is the dialog embedded in each cloned item of Roster; the other names in the set
            // are lists themselves.
            if (std::strcmp(name, "Row") == 0)
                return NewInHeap<CLayoutMenuDialog>(m_heap);
            return NewInHeap<CLayoutButtonListDialog>(m_heap);
        }

    private:
        CHeap* m_heap;
    };
    CListLayout(CHeap* heap, CLayoutManager* owner) : CLayout(heap, owner), m_factory(heap) {}
    // The layout holds the factory by value, so this pointer is good for as long as the layout
    // exists.
    CDialogFactory* DialogFactoryHook() override { return &m_factory; }

private:
    Factory m_factory;
};

class LayoutButtonListTest : public LayoutTest
{
protected:
    void SetUp() override
    {
        // The base goes first because manager is used right after it, and makeSet has to be in
        // place before the set is selected.
        LayoutTest::SetUp();
        manager->makeSet = [](CHeap* h, CLayoutManager* owner) -> CLayout* {
            return NewInHeap<CListLayout>(h, h, owner);
        };
        Register("Set", kRoster);
        manager->SelectSet("Set");
    }
    CLayoutButtonListDialog* Open(const char* name)
    {
        manager->OpenLayout(name, name, 0);
        // Null for a layout that was not found and also for a dialog of another class, so callers
        // assert on it.
        return dynamic_cast<CLayoutButtonListDialog*>(manager->FindLayout(name));
    }
    // Index of the focused row, -1 for none.
    static int32_t FocusedRow(CLayoutButtonListDialog* d)
    {
        for (int32_t i = 0; i < d->GetRowCount(); ++i)
            if (d->Row(i) == d->GetFocus())
                return i;
        return -1;
    }
    static void Settle(CLayoutButtonListDialog* d)
    {
        // Bounded to 30 steps, one second in all, so a slide that never ends shows up in the
        // checks that follow instead of hanging the run.
        for (int32_t i = 0; i < 30 && d->GetSliding() != 0; ++i)
            d->Update(1.0f / 30);
    }
};

TEST_F(LayoutButtonListTest, RowsAreClonedLaidOutAndFocusedByTheCursor)
{
    CLayoutButtonListDialog* d = Open("Roster");
    ASSERT_NE(d, nullptr);
    // Three shown rows plus a spare at each end for sliding in. Row 1 sits at the dialog's top,
    // 50; row 0 is at 30 and row 4 at 110, both hidden.
    ASSERT_EQ(d->GetRowCount(), 5);
    float rect[4];
    for (int32_t i = 0; i < 5; ++i) {
        d->Row(i)->GetRect(rect);
        EXPECT_FLOAT_EQ(rect[1], 50 + 20 * (i - 1)) << i;
        EXPECT_EQ(d->Row(i)->IsVisible(), i != 0 && i != 4) << i;
        EXPECT_EQ(d->Row(i)->GetId(), d->Row(0)->GetId() + i);
    }
    d->GetDesignRect(rect);
    EXPECT_FLOAT_EQ(rect[3], 50 + 60);
    // The focused row is cursor − top + 1, the 1 being the spare row in front: 0 − 0 + 1 here, and
    // 2 − 0 + 1 = 3 after two moves.
    EXPECT_EQ(FocusedRow(d), 1);

    // Two moves inside the window, then a scroll that slides the rows and
    // swallows input until they stop.
    EXPECT_TRUE(d->OnCommand(0x180, 0x02, 0));
    EXPECT_TRUE(d->OnCommand(0x180, 0x02, 0));
    EXPECT_EQ(FocusedRow(d), 3);
    EXPECT_TRUE(d->OnCommand(0x180, 0x02, 0));
    EXPECT_EQ(d->GetSliding(), CLayoutButtonListDialog::kSlidingForward);
    // Taken but without effect: the call returns true while the cursor stays at 3.
    EXPECT_TRUE(d->OnCommand(0x180, 0x02, 0));
    EXPECT_EQ(d->GetScrollWindow()->GetCursor(), 3);
    Settle(d);
    EXPECT_EQ(d->GetSliding(), 0);
    EXPECT_TRUE(d->OnCommand(0x180, 0x02, 0));
    Settle(d);
    EXPECT_EQ(d->GetScrollWindow()->GetTop(), 2);
    // The fifth press wraps and lays the rows out again, entering.
    EXPECT_TRUE(d->OnCommand(0x180, 0x02, 0));
    EXPECT_EQ(d->GetScrollWindow()->GetCursor(), 0);
    EXPECT_EQ(d->GetSliding(), CLayoutButtonListDialog::kEntering);
    Settle(d);
    EXPECT_EQ(FocusedRow(d), 1);
    // Every pad input is the list's, also one without a direction.
    EXPECT_TRUE(d->OnCommand(0x180, 0x10, 0));
}

TEST_F(LayoutButtonListTest, HorizontalListsAndBoundedOrMissingTemplates)
{
    CLayoutButtonListDialog* flat = Open("Flat");
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(flat->GetRowCount(), 4);
    float rect[4];
    flat->Row(2)->GetRect(rect);
    // Rows are placed by width here: 40 · (2 − 1) = 40.
    EXPECT_FLOAT_EQ(rect[0], 40);
    // Left and right move it; up and down do not.
    flat->OnCommand(0x180, 0x02, 0);
    EXPECT_EQ(flat->GetScrollWindow()->GetCursor(), 0);
    flat->OnCommand(0x180, 0x08, 0);
    EXPECT_EQ(flat->GetScrollWindow()->GetCursor(), 1);
    // Without animations the scroll lays the rows out at once.
    flat->OnCommand(0x180, 0x08, 0);
    EXPECT_EQ(flat->GetSliding(), 0);
    EXPECT_EQ(flat->GetScrollWindow()->GetTop(), 1);
    // Cursor 2 with top 1 gives 2 − 1 + 1 = 2, the last shown row.
    EXPECT_EQ(FocusedRow(flat), 2);

    CLayoutButtonListDialog* huge = Open("Huge");
    ASSERT_NE(huge, nullptr);
    // The 100000 rows asked for are cut to kMaxRows, and that limit includes the spares.
    EXPECT_EQ(huge->GetRowCount(), CLayoutButtonListDialog::kMaxRows);

    CLayoutButtonListDialog* bare = Open("Bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->GetRowCount(), 0);
    // With no rows to move through, the pad command is still taken rather than reported as
    // unhandled.
    EXPECT_TRUE(bare->OnCommand(0x180, 0x02, 0));
}

}  // namespace
