/*
 * Feeds button masks to the spinner, grid, list and tab cursors and checks the index, the returned
 * code and the sound count after each frame. The fixture installs a reader that returns g_mask, so
 * a test presses buttons by setting the mask and then calls Update, MoveInPage or FlipPage to have
 * them read. Code 0 stands for no change throughout; what the other codes mean differs between the
 * cursor kinds. Later steps of a test often start from the index an earlier step left behind, so
 * their order matters.
 */
#include "menu/MenuCursors.h"
#include "menu/MenuPad.h"
#include "sound/SePlayer.h"

#include <gtest/gtest.h>

namespace {

// At namespace scope, so the reader lambda can use it without a capture.
uint32_t g_mask = 0;

// Presses the buttons of one frame through the installed reader.
class CursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        menupad::SetRepeatReader([] { return g_mask; });
    }
    void TearDown() override
    {
        // The reader outlives the fixture object, so it is taken out here and the mask cleared;
        // otherwise buttons would carry over into the next test.
        menupad::SetRepeatReader(nullptr);
        g_mask = 0;
    }
    // The mask is held, not consumed: each later update sees the same buttons until the next
    // Press.
    static void Press(uint32_t mask) { g_mask = mask; }
};

using namespace menupad;

TEST_F(CursorTest, SpinnerWrapsAndClamps)
{
    struct Case
    {
        int32_t from;
        uint32_t button;
        int32_t to;
        int32_t code;
    };
    // The range is 1 to 10; left and right step by 1, up and down by 5. A step that overshoots
    // stops at the limit first (8 up gives 13, clamped to 10), and only a step from the limit
    // itself wraps (10 up gives 1). Code 1 is an increase, 2 a decrease, also when wrapping.
    const Case cases[] = {
        {10, kUp, 1, 1},   {8, kUp, 10, 1},    {3, kDown, 1, 2},  {1, kDown, 10, 2},
        {1, kLeft, 10, 2}, {10, kRight, 1, 1}, {4, kRight, 5, 1}, {4, 0, 4, 0},
    };
    for (const Case& c : cases) {
        CValueSpinner spinner;
        spinner.Set(c.from, 1, 10, 1, 5);
        Press(c.button);
        EXPECT_EQ(spinner.Update(), c.code) << c.from << " " << c.button;
        EXPECT_EQ(spinner.GetValue(), c.to) << c.from << " " << c.button;
    }
    CValueSpinner fixed;
    fixed.Set(7, 9, 3, 1, 5);  // the minimum is lowered to the maximum
    EXPECT_EQ(fixed.GetValue(), 3);
    // With both limits at 3 there is nowhere to wrap to, so a pressed button must report 0.
    for (uint32_t button : {kUp, kDown, kLeft, kRight}) {
        Press(button);
        EXPECT_EQ(fixed.Update(), 0);
        EXPECT_EQ(fixed.GetValue(), 3);
    }
}

TEST_F(CursorTest, GridWrapsWithinItsPage)
{
    struct Case
    {
        uint32_t button;
        int32_t to;
        int32_t code;
    };
    // Index 2 is the last column of the first row in a 3 by 2 page. Up and down both reach 2 + 3 =
    // 5, one by wrapping, so only the code tells them apart.
    for (const Case& c : {Case{kRight, 0, 2}, Case{kUp, 5, 4}, Case{kDown, 5, 3}, Case{kLeft, 1, 1}}) {
        CGridCursor grid;
        ASSERT_TRUE(grid.Init(6, 3, 2, 6));
        ASSERT_TRUE(grid.SetIndex(2));
        Press(c.button);
        CCursorMoveResult result;
        grid.Update(result);
        EXPECT_EQ(grid.GetIndex(), c.to);
        EXPECT_EQ(result.move, c.code);
        EXPECT_TRUE(result.moved);
        EXPECT_EQ(result.pageFlip, 0);
    }
    // One column: left and right sound although nothing moves.
    CGridCursor column;
    column.Init(4, 1, 4, 4);
    // Sounds are compared with a starting count, so those of earlier tests don't matter.
    const int32_t plays = GetSePlayCount();
    for (uint32_t button : {kLeft, kRight}) {
        Press(button);
        EXPECT_NE(column.MoveInPage(), 0);
        EXPECT_EQ(column.GetIndex(), 0);
    }
    EXPECT_EQ(GetSePlayCount(), plays + 2);
    EXPECT_EQ(GetLastSeId(), 6);
    EXPECT_EQ(GetLastSeVolume(), 127);
}

TEST_F(CursorTest, GridPagesFlipToTheSameSlot)
{
    CGridCursor grid;
    // Pages hold 3 * 2 = 6 slots, so 14 items fill 0..5 and 6..11 and leave 12 and 13 on the third
    // page.
    grid.Init(14, 3, 2, 14);
    EXPECT_EQ(grid.GetPageCount(), 3);
    grid.SetIndex(13);
    EXPECT_EQ(grid.GetItemsOnPage(), 2);
    Press(kR);
    CCursorMoveResult result;
    // Index 13 is slot 1 of the last page; R wraps to slot 1 of the first page, index 1, and L
    // goes back.
    grid.Update(result);
    EXPECT_EQ(result.pageFlip, 2);
    EXPECT_FALSE(result.moved);
    EXPECT_EQ(grid.GetIndex(), 1);
    Press(kL);
    grid.Update(result);
    EXPECT_EQ(result.pageFlip, 1);
    EXPECT_EQ(grid.GetIndex(), 13);
    EXPECT_EQ(grid.GetColumn(), 1);
    EXPECT_EQ(grid.GetRow(), 0);
    EXPECT_EQ(grid.GetPageTop(), 12);

    // A move wins over a flip in the same frame.
    Press(kR | kLeft);
    grid.Update(result);
    EXPECT_EQ(result.move, 1);
    // The result object still held a flip of 1 from the previous update, so this also shows that
    // Update resets it.
    EXPECT_EQ(result.pageFlip, 0);

    CGridCursor empty;
    empty.Init(0, 3, 2, 12);
    for (int32_t i = 0; i < 12; ++i) {
        empty.SetIndex(i);
        EXPECT_FALSE(empty.IsOnItem()) << i;
        EXPECT_EQ(empty.GetItemsOnPage(), 0);
    }
    CGridCursor onePage;
    onePage.Init(6, 3, 2, 6);
    for (uint32_t button : {kL, kR}) {
        Press(button);
        EXPECT_EQ(onePage.FlipPage(), 0);
    }
}

TEST_F(CursorTest, ListMovesWrapWithinThePage)
{
    CListCursor list;
    // Seven items at five a page: the second page has slots 5..9, but only 5 and 6 hold items.
    // Wrapping goes over slots, so up from 5 lands on the empty slot 9, and IsOnItem has to be
    // asked before the index is used for an item.
    list.Init(7, 5, 7, false, false);
    list.SetIndex(5);
    EXPECT_EQ(list.GetItemsOnPage(), 2);
    Press(kUp);
    CCursorMoveResult result;
    list.Update(result);
    EXPECT_EQ(result.move, 2);
    EXPECT_EQ(list.GetIndex(), 9);
    EXPECT_FALSE(list.IsOnItem());
    Press(kDown);
    EXPECT_EQ(list.MoveInPage(), 1);
    EXPECT_EQ(list.GetIndex(), 5);
    // Both: the previous-item button wins.
    Press(kUp | kDown);
    EXPECT_EQ(list.MoveInPage(), 2);

    CListCursor horizontal;
    // With both flags set, right steps back (2 to 1) and left steps on (1 to 2).
    horizontal.Init(5, 5, 5, true, true);
    horizontal.SetIndex(2);
    const int32_t plays = GetSePlayCount();
    Press(kRight);
    EXPECT_EQ(horizontal.MoveInPage(), 2);
    EXPECT_EQ(horizontal.GetIndex(), 1);
    Press(kLeft);
    EXPECT_EQ(horizontal.MoveInPage(), 1);
    EXPECT_EQ(horizontal.GetIndex(), 2);
    EXPECT_EQ(GetSePlayCount(), plays);  // silent

    CListCursor onePage;
    onePage.Init(4, 5, 5, false, false);
    Press(kR);
    EXPECT_EQ(onePage.FlipPage(), 0);
    CListCursor paged;
    paged.Init(7, 5, 7, false, false);
    Press(kL);
    EXPECT_EQ(paged.FlipPage(), 1);
    EXPECT_EQ(paged.GetIndex(), 5);
}

TEST_F(CursorTest, TabsWrapAndKeepACursorEach)
{
    CTabCursor tabs;
    tabs.SetTabCount(3);
    tabs.SetItemCount(0, 4);
    Press(kUp);
    std::pair<int32_t, int32_t> codes;
    tabs.Update(codes);
    EXPECT_EQ(tabs.GetTab(), 2);
    EXPECT_EQ(codes.first, 2);
    // The tab moves before the item cursor: down wraps from tab 2 to 0, then left acts on tab 0
    // with its four items.
    Press(kDown | kLeft);
    tabs.Update(codes);
    EXPECT_EQ(tabs.GetTab(), 0);
    EXPECT_EQ(codes.first, 1);
    EXPECT_EQ(codes.second, 2);  // item 0 wraps to the last of tab 0
    EXPECT_EQ(tabs.GetItemCursor(0), 3);
    // Tab 1 has no items: left keeps 0.
    Press(kDown);
    tabs.Update(codes);
    Press(kLeft);
    tabs.Update(codes);
    EXPECT_EQ(codes.second, 0);
    EXPECT_EQ(tabs.GetItemCursor(1), 0);
}

TEST_F(CursorTest, RefusedUses)
{
    CGridCursor grid;
    // After a refused Init the grid must still answer queries, as one page with the cursor at 0.
    EXPECT_FALSE(grid.Init(5, 0, 2, 5));
    EXPECT_FALSE(grid.Init(5, 3, 0, 5));
    Press(kLeft | kR);
    CCursorMoveResult result;
    grid.Update(result);
    EXPECT_FALSE(result.moved);
    EXPECT_EQ(result.pageFlip, 0);
    EXPECT_EQ(grid.GetColumn(), 0);
    EXPECT_EQ(grid.GetPageCount(), 1);
    EXPECT_FALSE(grid.SetIndex(-1));
    EXPECT_EQ(grid.GetIndex(), 0);

    CListCursor before;  // used before Init: one page, no moves
    before.Update(result);
    EXPECT_FALSE(result.moved);
    EXPECT_EQ(before.GetPageCount(), 1);
    EXPECT_FALSE(before.IsOnItem());
    EXPECT_FALSE(before.SetIndex(-1));

    CTabCursor none;
    none.SetTabCount(0);
    Press(kUp | kLeft);
    // Starts at 9 so that the zeros below must have been written by Update.
    std::pair<int32_t, int32_t> codes{9, 9};
    none.Update(codes);
    EXPECT_EQ(codes, std::make_pair(0, 0));
    EXPECT_EQ(none.GetTab(), 0);
    CTabCursor six;
    six.SetTabCount(6);  // clamped to five
    Press(kUp);
    six.Update(codes);
    // Up from tab 0 wraps to the last tab: 4 with five tabs, where six would give 5.
    EXPECT_EQ(six.GetTab(), 4);
    six.SetItemCount(-1, 3);
    six.SetItemCount(5, 3);
    EXPECT_EQ(six.GetItemCursor(-1), 0);
    EXPECT_EQ(six.GetItemCursor(5), 0);
}

}  // namespace
