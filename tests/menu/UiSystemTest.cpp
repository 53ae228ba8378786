#include "menu/UiSystem.h"

#include "MenuTestSupport.h"
#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "menu/ScreenStandIn.h"

#include <gtest/gtest.h>

namespace {

TEST(UiSystemTest, FreshTablesHoldTheirDefaults)
{
    CUiSystem ui;
    for (int32_t i = 0; i < CUiSystem::kValueCount; ++i) {
        int32_t expected = 0;
        switch (i) {
        case 8:
            expected = 1;
            break;
        case 15:
            expected = 8000;
            break;
        case 48:
        case 49:
            expected = 3;
            break;
        case 92:
            expected = -1;
            break;
        }
        EXPECT_EQ(ui.ValueAt(i), expected) << i;
    }
    for (int32_t f = 0; f < CUiSystem::kFlagCount; ++f)
        EXPECT_EQ(ui.FlagAt(f), 0) << f;
}

TEST(UiSystemTest, FlagsKeepTheLowByteAndIndicesOutsideTheTablesAreIgnored)
{
    CUiSystem ui;
    ui.SetFlagAt(5, 0x101);
    EXPECT_EQ(ui.FlagAt(5), 1);
    ui.SetFlagAt(5, 0x100);
    EXPECT_EQ(ui.FlagAt(5), 0);
    ui.SetFlagAt(39, 200);
    EXPECT_EQ(ui.FlagAt(39), 200);

    ui.SetFlagAt(93, 1);
    ui.SetFlagAt(-1, 1);
    ui.SetValueAt(114, 7);
    EXPECT_EQ(ui.FlagAt(93), 0);
    EXPECT_EQ(ui.FlagAt(-1), 0);
    EXPECT_EQ(ui.ValueAt(114), 0);
    EXPECT_EQ(ui.ValueAt(113), 0);

    // Without the singleton the free functions read 0 and write nothing.
    ASSERT_EQ(g_uiSystem, nullptr);
    UiFlagSet(0, 1);
    EXPECT_EQ(UiFlagGet(0), 0);
    EXPECT_EQ(UiValueGet(92), 0);
}

}  // namespace

namespace {

using menutest::MenuTest;

constexpr const char* kWalker = R"(dialog Walk rect=0,0,480,272 schedules=walk,-,-,-,-
  item walker
    shape MonoRect rect=10,10,30,30 colour=#FFFFFFFF
    control Static
animation move length=30
  track position
    key frame=0 mode=1 curve=linear value=0,0
    key frame=30 mode=1 curve=linear value=100,0
schedule walk length=30
  target walker
    key start=0 length=30 kind=animation play=loop target=move
)";

CSequence* MakeTutorial(int32_t) { return NewInHeap<CScreenStandIn>(kHeapGameResource, 84, false); }

TEST_F(MenuTest, AHoldMaskStillMakesScreensButFreezesLayouts)
{
    RegisterLayout("Test", "Walk.drb", 3, kWalker);
    g_menuManager->SelectSet("Test");
    g_menuManager->OpenLayout("Walk", "Walk", 0);
    CLayoutDialog* dialog = g_menuManager->FindLayout("Walk");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->PlayPrimaryAnimation(0));
    CLayoutControl* walker = dialog->FindItem("walker");
    ASSERT_NE(walker, nullptr);
    Frames(15);
    float moving[4];
    walker->GetAnimatedRect(moving);
    EXPECT_NEAR(moving[0], 60, 1);

    COverlayManager::SetScreenMaker(6, &MakeTutorial);
    SeHoldAdd(kHoldPause);
    UiFlagSet(84, 1);
    Frames(10);
    float held[4];
    walker->GetAnimatedRect(held);
    EXPECT_EQ(held[0], moving[0]);
    EXPECT_NE(g_overlayManager->GetScreen(6), nullptr);

    SeHoldRemove(kHoldPause);
    Frames(3);
    walker->GetAnimatedRect(held);
    EXPECT_GT(held[0], moving[0]);
}

}  // namespace
