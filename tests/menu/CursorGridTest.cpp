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
    ties.Step(CCursorGrid::kUp);
    EXPECT_EQ(ties.GetSelection(), 1);

    // Refused selections keep the current entry.
    ties.SetSelection(-1);
    ties.SetSelection(6);
    EXPECT_EQ(ties.GetSelection(), 1);
    EXPECT_EQ(ties.Step(7), 0);
}

using namespace layouttest;

uint32_t g_mask = 0;

// A button whose shape holds another dialog.
class CNestingControl : public CTestControl
{
public:
    CLayoutDialog* GetChildDialog() const override { return child; }
    CLayoutDialog* child = nullptr;
};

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
        g_mask = 0;
        LayoutTest::TearDown();
    }

    static void Place(CLayoutDialog* dialog, const char* name, float l, float t, float r, float b)
    {
        const float rect[4] = {l, t, r, b};
        dialog->FindItem(name)->SetRect(rect);
    }
};

TEST_F(LayoutCursorNavTest, CollectsButtonsDepthFirstAndNavigates)
{
    Register("Set", R"(dialog Outer
  item a
    shape Dialog rect=0,0,10,10
    control Button id=1
  item holder
    shape Dialog rect=0,0,10,10
    control Button id=2
  item label
    shape Text rect=0,0,10,10 source=text text="x"
    control Static
  item b
    shape Dialog rect=0,0,10,10
    control Button id=3
dialog Inner
  item inner
    shape Dialog rect=0,0,10,10
    control Button id=4
  item plain
    shape Sprite rect=0,0,10,10
    control Button id=5
dialog Plain
  item label
    shape Text rect=0,0,10,10 source=text text="y"
    control Static
)");
    manager->OpenLayout("Outer", "Outer", 0);
    manager->OpenLayout("Inner", "Inner", 0);
    CLayoutDialog* outer = manager->FindLayout("Outer");
    CLayoutDialog* inner = manager->FindLayout("Inner");
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    Place(outer, "a", 80, 90, 121, 110);  // centre (100, 100), width 41 truncates the half
    Place(outer, "holder", 180, 90, 220, 110);
    Place(outer, "b", 280, 90, 320, 110);
    Place(inner, "inner", 180, 190, 220, 210);

    // Swap "holder" for a control that embeds Inner.
    CLayoutControl* holder = outer->FindItem("holder");
    auto* nesting = NewInHeap<CNestingControl>(heap);
    nesting->Build(holder->GetItemRecord(), manager->FindSet("Set"), outer);
    const float rect[4] = {180, 90, 220, 110};
    nesting->SetRect(rect);
    nesting->child = inner;
    ASSERT_TRUE(outer->InsertItemAfter(holder, nesting));
    outer->RemoveItem(holder);
    DeleteInHeap(holder);

    auto nav = std::make_unique<CLayoutCursorNav>();
    EXPECT_EQ(nav->Build(outer), 4);
    EXPECT_EQ(nav->GetGrid().GetEntry(0).x, 100);
    EXPECT_EQ(nav->GetGrid().GetEntry(0).width, 41);
    EXPECT_STREQ(nav->GetSelectedName(), "a");
    EXPECT_EQ(nav->Update(), 1);  // the first report
    EXPECT_EQ(nav->Update(), 0);
    const int32_t plays = GetSePlayCount();
    g_mask = menupad::kRight;
    EXPECT_EQ(nav->Update(), 1);
    EXPECT_STREQ(nav->GetSelectedName(), "holder");
    g_mask = menupad::kDown;
    EXPECT_EQ(nav->Update(), 1);
    EXPECT_STREQ(nav->GetSelectedName(), "inner");
    EXPECT_EQ(GetSePlayCount(), plays + 2);
    nav->GetGrid().SetSelection(3);
    EXPECT_STREQ(nav->GetSelectedName(), "b");

    auto empty = std::make_unique<CLayoutCursorNav>();
    manager->OpenLayout("Plain", "Plain", 0);
    ASSERT_NE(manager->FindLayout("Plain"), nullptr);
    EXPECT_EQ(empty->Build(manager->FindLayout("Plain")), 0);
    EXPECT_EQ(empty->GetSelection(), 0);
    g_mask = menupad::kLeft;
    empty->Update();
    EXPECT_EQ(empty->GetSelection(), 0);
    EXPECT_STREQ(empty->GetSelectedName(), "");
}

TEST_F(LayoutCursorNavTest, AtMostSixtyFourButtons)
{
    std::string source = "dialog Many\n";
    for (int32_t i = 0; i < 70; ++i)
        source += "  item b" + std::to_string(i) + "\n    shape Dialog rect=0,0,10,10\n    control Button id=1\n";
    Register("Set", source);
    manager->OpenLayout("Many", "Many", 0);
    ASSERT_NE(manager->FindLayout("Many"), nullptr);
    auto nav = std::make_unique<CLayoutCursorNav>();
    EXPECT_EQ(nav->Build(manager->FindLayout("Many")), CLayoutCursorNav::kMaxButtons);
    EXPECT_EQ(nav->GetGrid().GetCount(), CLayoutCursorNav::kMaxButtons);
    nav->GetGrid().SetSelection(63);
    EXPECT_STREQ(nav->GetSelectedName(), "b63");
}

}  // namespace
