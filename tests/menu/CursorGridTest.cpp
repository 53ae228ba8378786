/*
 * Tests choosing the next button from its position, first on a bare grid of centres and sizes and
 * then on grids gathered from real layouts. The layout tests replace the pad reader with one that
 * returns g_mask, so setting that variable before Update acts as pressing a direction.
 */
#include "menu/CursorGrid.h"
#include "menu/LayoutCursorNav.h"
#include "menu/MenuPad.h"

#include "layout/LayoutTestSupport.h"
#include "sound/SePlayer.h"

#include <memory>
#include <string>

namespace {

TEST(CursorGridTest, RowsWrapAndConesDecide)
{
    CCursorGrid grid;
    for (int32_t x : {100, 200, 300})
        grid.Add(x, 100, 40, 20);
    EXPECT_EQ(grid.GetSelection(), 0);
    EXPECT_EQ(grid.Step(CCursorGrid::kRight), 1);
    EXPECT_EQ(grid.GetSelection(), 1);
    grid.SetSelection(2);
    EXPECT_EQ(grid.Step(CCursorGrid::kRight), 1);  // wraps from x = -50
    EXPECT_EQ(grid.GetSelection(), 0);

    struct Case
    {
        int32_t x, y;
        bool taken;
    };
    // From (200, 100) down: 26.6 degrees off axis is inside the cone, 31 is
    // not, so the farther button straight below is chosen instead.
    for (const Case& c : {Case{250, 200, true}, Case{260, 200, false}}) {
        CCursorGrid cone;
        cone.Add(200, 100, 10, 10);
        cone.Add(c.x, c.y, 10, 10);
        cone.Add(200, 400, 10, 10);
        EXPECT_EQ(cone.Step(CCursorGrid::kDown), 1);
        // Entry 1 is the slanted button and entry 2 the farther one straight below, so the index
        // shows whether the cone let the nearer one in.
        EXPECT_EQ(cone.GetSelection(), c.taken ? 1 : 2) << c.x << "," << c.y;
    }
}

TEST(CursorGridTest, BackTracksAndTiesGoToTheEarlierEntry)
{
    CCursorGrid grid;
    grid.Add(100, 100, 10, 10);  // 0
    grid.Add(300, 100, 10, 10);  // 1
    grid.Add(250, 110, 10, 10);  // 2: nearer to 1 going left than 0
    grid.SetSelection(0);
    // Entry 2 is about 150 away and entry 1 is 200 away, so the nearer one wins although it lies
    // 10 lower.
    grid.Step(CCursorGrid::kRight);
    EXPECT_EQ(grid.GetSelection(), 2);
    grid.Step(CCursorGrid::kRight);
    EXPECT_EQ(grid.GetSelection(), 1);
    grid.Step(CCursorGrid::kLeft);  // back to where it came from
    EXPECT_EQ(grid.GetSelection(), 2);

    CCursorGrid ties;
    ties.Add(200, 200, 10, 10);
    ties.Add(200, 100, 10, 10);
    ties.Add(200, 300, 10, 10);
    ties.Add(100, 200, 10, 10);
    ties.Add(300, 200, 10, 10);
    ties.Add(200, 100, 10, 10);  // same place as 1, added later
    // Entries 1 and 5 are both 100 above the start, and the lower index is taken.
    ties.Step(CCursorGrid::kUp);
    EXPECT_EQ(ties.GetSelection(), 1);

    // Refused selections keep the current entry.
    ties.SetSelection(-1);
    // Six entries make 0 to 5 the valid range, so 6 is the first index past the end.
    ties.SetSelection(6);
    EXPECT_EQ(ties.GetSelection(), 1);
    EXPECT_EQ(ties.Step(7), 0);
}

using namespace layouttest;

// Being at namespace scope, it can be read by the reader lambda without a capture.
uint32_t g_mask = 0;

class LayoutCursorNavTest : public LayoutTest
{
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        menupad::SetRepeatReader([] { return g_mask; });
    }
    void TearDown() override
    {
        menupad::SetRepeatReader(nullptr);
        // Cleared along with the reader, so the next test does not start with a direction still
        // pressed.
        g_mask = 0;
        LayoutTest::TearDown();
    }
};

TEST_F(LayoutCursorNavTest, CollectsButtonsDepthFirstAndNavigates)
{
    // Buttons are "Dialog" shapes: each embeds the button-less Face, and
    // "holder" embeds Inner, whose own button is collected after it.
    Register("Set", R"(dialog Outer
  item a
    shape Dialog rect=80,90,121,110 dialog=Face
    control Button id=1
  item holder
    shape Dialog rect=180,90,220,110 dialog=Inner
    control Button id=2
  item label
    shape Text rect=0,0,10,10 source=text text="x"
    control Static
  item b
    shape Dialog rect=280,90,320,110 dialog=Face
    control Button id=3
dialog Inner
  item inner
    shape Dialog rect=180,190,220,210 dialog=Face
    control Button id=4
  item plain
    shape Sprite rect=0,0,10,10
    control Button id=5
dialog Face
  item label
    shape Text rect=0,0,10,10 source=text text="y"
    control Static
)");
    manager->OpenLayout("Outer", "Outer", 0);
    CLayoutDialog* outer = manager->FindLayout("Outer");
    ASSERT_NE(outer, nullptr);

    auto nav = std::make_unique<CLayoutCursorNav>();
    // The four are a, holder, inner and b, in that order. "plain" has a Button control but a
    // Sprite shape, so it is left out, as are the labels.
    EXPECT_EQ(nav->Build(outer), 4);
    // Centre (100, 100): the odd width's half truncates.
    EXPECT_EQ(nav->GetGrid().GetEntry(0).x, 100);
    EXPECT_EQ(nav->GetGrid().GetEntry(0).width, 41);
    EXPECT_STREQ(nav->GetSelectedName(), "a");
    // The first Update reports a change although nothing was pressed; the second, with the
    // selection unmoved, reports none.
    EXPECT_EQ(nav->Update(), 1);  // the first report
    EXPECT_EQ(nav->Update(), 0);
    const int32_t plays = GetSePlayCount();
    g_mask = menupad::kRight;
    EXPECT_EQ(nav->Update(), 1);
    EXPECT_STREQ(nav->GetSelectedName(), "holder");
    g_mask = menupad::kDown;
    EXPECT_EQ(nav->Update(), 1);
    EXPECT_STREQ(nav->GetSelectedName(), "inner");
    // Each of the two moves played one sound.
    EXPECT_EQ(GetSePlayCount(), plays + 2);
    nav->GetGrid().SetSelection(3);
    EXPECT_STREQ(nav->GetSelectedName(), "b");

    manager->OpenLayout("Face", "Face", 0);
    ASSERT_NE(manager->FindLayout("Face"), nullptr);
    auto empty = std::make_unique<CLayoutCursorNav>();
    // Face holds only a label, so the grid is empty. The selection then stays at 0, a direction
    // changes nothing, and the name is an empty string and not null.
    EXPECT_EQ(empty->Build(manager->FindLayout("Face")), 0);
    EXPECT_EQ(empty->GetSelection(), 0);
    g_mask = menupad::kLeft;
    empty->Update();
    EXPECT_EQ(empty->GetSelection(), 0);
    EXPECT_STREQ(empty->GetSelectedName(), "");
}

TEST_F(LayoutCursorNavTest, AtMostSixtyFourButtons)
{
    std::string source = "dialog Many\n";
    // Six more buttons than the limit, all with the same rectangle, so only their order decides
    // which are kept.
    for (int32_t i = 0; i < 70; ++i)
        source +=
            "  item b" + std::to_string(i) + "\n    shape Dialog rect=0,0,10,10 dialog=Face\n    control Button id=1\n";
    source += "dialog Face\n  item label\n    shape Text rect=0,0,10,10 source=text text=\"y\"\n    control Static\n";
    Register("Set", source);
    manager->OpenLayout("Many", "Many", 0);
    ASSERT_NE(manager->FindLayout("Many"), nullptr);
    auto nav = std::make_unique<CLayoutCursorNav>();
    EXPECT_EQ(nav->Build(manager->FindLayout("Many")), CLayoutCursorNav::kMaxButtons);
    EXPECT_EQ(nav->GetGrid().GetCount(), CLayoutCursorNav::kMaxButtons);
    // The last valid index leads to "b63": the first 64 buttons are kept and the rest are ignored.
    nav->GetGrid().SetSelection(63);
    EXPECT_STREQ(nav->GetSelectedName(), "b63");
}

}  // namespace
