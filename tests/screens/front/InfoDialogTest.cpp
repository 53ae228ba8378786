/*
 * Drives the message box through the overlay manager instead of building it by hand: a test posts
 * a notice under a handle, runs frames, and looks at the screen that turned up in the message box
 * slot. SetUp loads the text, registers the System set and installs the maker before any test
 * posts. The answer comes back through the handle, and once a test has released it the slot is
 * expected to be empty again.
 */
#include "screens/front/InfoDialog.h"

#include "layout/LayoutControl.h"
#include "layout/LayoutDialog.h"
#include "layout/LayoutShape.h"
#include "menu/LayoutUtil.h"
#include "menu/MenuTestSupport.h"
#include "menu/MenuWoodFrame.h"

namespace {

using menutest::MenuTest;
using menutest::TestPad;

// The argument is unused; it is there to fit the signature SetScreenMaker takes.
CSequence* MakeInfoDialog(int32_t) { return NewInHeap<CInfoDialog>(kHeapGameResource); }

class InfoDialogTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        LoadMessages(5, {{3103, "Disc error"}});
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(drbtool::WriteFromFile(
            std::string(LUMITARA_TEST_DATA_DIR) + "/../data/disc/menu/Drb/System.drb.txt", &image, &error))
            << error;
        Register(image);
        COverlayManager::SetScreenMaker(COverlayManager::kMessageBoxSlot, &MakeInfoDialog);
    }
    // The file is written and loaded into slot 0 before the set that names it is registered. One
    // test calls this again with its own image, after giving back the set and the slot.
    void Register(const std::vector<uint8_t>& image)
    {
        WriteHostFile("menu/System.drb", image);
        ASSERT_EQ(g_menuManager->LoadDrbSlot(0, "host0:/menu/System.drb"), 1);
        ASSERT_EQ(g_menuManager->RegisterSet("System", "System.drb", nullptr), 1);
    }
    static CInfoDialog* Screen()
    {
        return static_cast<CInfoDialog*>(g_overlayManager->GetScreen(COverlayManager::kMessageBoxSlot));
    }
    static void Press(uint32_t buttons) { TestPad::Get().pressed[menupad::kMessageLayer] = buttons; }
};

TEST_F(InfoDialogTest, DecideAnswersTheWaitingPosterAndTheScreenCloses)
{
    CNoticeHandle handle;
    // Message 3103 of file 5 is the text SetUp loaded. The seventh argument is 0 here and 1 in the
    // test that expects the standby icon.
    NoticeQueuePost(g_noticeQueue, handle, 3103, 5, 1, 2, 0, 1);
    Frame();
    ASSERT_NE(Screen(), nullptr);
    ASSERT_NE(Screen()->GetWidget(), nullptr);
    EXPECT_FALSE(DialogFindItem(Screen()->GetDialog(), "Infomation_01")->IsVisible());
    EXPECT_STREQ(Screen()->GetWidget()->FindItem("txt")->GetShape()->GetDisplayText(), "Disc error");

    // Cancel: the answer is 1 and the box stays for a poster that waits for 0.
    Press(menupad::kCancel);
    Frames(2);
    EXPECT_EQ(handle.IsAnswered(), 1);
    EXPECT_EQ(handle.GetResult(), 1);
    Frames(3);
    EXPECT_NE(Screen(), nullptr);
    // A later decide changes the answer to 0; the poster lets go.
    Press(menupad::kDecide);
    Frames(2);
    EXPECT_EQ(handle.GetResult(), 0);
    handle.Release();
    Frames(4);
    EXPECT_EQ(UiFlagGet(7), 0);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(g_menuManager->FindLayout(CInfoDialog::kLayoutName), nullptr);
    EXPECT_EQ(UiValueGet(92), -1);
}

TEST_F(InfoDialogTest, TheBoxKeepsAnimatingWhileTheSoundEffectsAreHeld)
{
    CNoticeHandle handle;
    NoticeQueuePost(g_noticeQueue, handle, 3103, 5, 1, 2, 1, 1);
    Frame();
    ASSERT_NE(Screen(), nullptr);
    CLayoutControl* standby = Screen()->GetWidget()->FindItem("Standby_icon");
    ASSERT_TRUE(standby->IsVisible());
    CLayoutControl* dot = standby->GetChildDialog()->FindItem("dot");
    ASSERT_NE(dot, nullptr);
    SeHoldAdd(kHoldPause);
    // Sampled once the hold is on, so a new colour five frames later must come from an animation
    // that runs during the hold.
    const uint32_t before = dot->EvaluateAnimations().color;
    Frames(5);
    EXPECT_NE(dot->EvaluateAnimations().color, before);
    SeHoldRemove(kHoldPause);
}

TEST_F(InfoDialogTest, WithoutItsBoxTheScreenRunsButTakesNoInput)
{
    g_menuManager->ReleaseSet("System", true);
    g_menuManager->UnloadDrbSlot(0);
    // This dialog has a rectangle and no items, so the screen opens but has no widget to show.
    Register(menutest::Layout("dialog Layout_Dialpg_Info_b2 rect=0,0,480,272\n"));
    CNoticeHandle handle;
    NoticeQueuePost(g_noticeQueue, handle, 3103, 5, 1, 2, 0, 1);
    Frame();
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->GetWidget(), nullptr);
    Press(menupad::kDecide);
    Frames(3);
    EXPECT_EQ(handle.IsAnswered(), 0);
    handle.Release();
    Frames(3);
    EXPECT_EQ(UiFlagGet(7), 0);
    EXPECT_EQ(Screen(), nullptr);
}

}  // namespace
