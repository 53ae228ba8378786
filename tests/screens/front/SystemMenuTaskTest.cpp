/*
 * Tests the host of the system screens, which watches UI flags and creates or removes the loading
 * screen, options, tutorial and popup, and turns file errors into messages. SetUp registers makers
 * for the host and the message box, so raising flag 0 and running a frame is enough to bring the
 * host up. Error codes come from a queue in this file through a plain function, and the number of
 * reads is counted. That count lets the tests tell an error that was held back from one that was
 * taken and lost.
 */
#include "screens/front/SystemMenuTask.h"

#include "ScreensTestSupport.h"
#include "field/TalkManager.h"
#include "field/TalkTestScripts.h"
#include "fs/FileSync.h"
#include "screens/front/InfoDialog.h"
#include "screens/front/LoadingScreen.h"

#include <deque>

namespace {

using menutest::TestPad;
using screenstest::ScreensTest;

// These are globals because the error source is a plain function with no access to the fixture;
// SetUp resets them for every test.
std::deque<int32_t> s_errors;
int32_t s_errorReads = 0;

// Reading removes the code, so a caller that cannot use it yet must not read. An empty queue
// returns 0, meaning no error, and still counts as a read.
int32_t TakeQueuedError()
{
    ++s_errorReads;
    if (s_errors.empty())
        return 0;
    const int32_t code = s_errors.front();
    s_errors.pop_front();
    return code;
}

CSequence* MakeSystemHost(int32_t) { return NewInHeap<CSystemMenuTask>(kHeapGameResource); }
CSequence* MakeInfoDialog(int32_t) { return NewInHeap<CInfoDialog>(kHeapGameResource); }

class SystemMenuTaskTest : public ScreensTest
{
protected:
    void SetUp() override
    {
        ScreensTest::SetUp();
        COverlayManager::SetScreenMaker(COverlayManager::kSystemSlot, &MakeSystemHost);
        COverlayManager::SetScreenMaker(COverlayManager::kMessageBoxSlot, &MakeInfoDialog);
        s_errors.clear();
        s_errorReads = 0;
        CSystemMenuTask::SetErrorSource(&TakeQueuedError);
        LoadMessages(5, {{3103, "Read error"}, {3104, "Disc out"}, {3114, "Wait"}});
    }
    // The error source is taken away before the base recreates the menu systems.
    void TearDown() override
    {
        CSystemMenuTask::SetErrorSource(nullptr);
        DestroyTalkManager();
        ScreensTest::TearDown();
    }
    // Looked up afresh on each call, so a host that has been removed reads as null instead of
    // leaving a stale pointer.
    static CSystemMenuTask* Host()
    {
        return dynamic_cast<CSystemMenuTask*>(g_overlayManager->GetScreen(COverlayManager::kSystemSlot));
    }
    // The parameter is a plain function pointer, so a lambda passed here cannot capture anything.
    static int32_t CountTasks(bool (*match)(CSequence*))
    {
        int32_t n = 0;
        for (uint32_t i = 0; i < g_overlayManager->Count(); ++i)
            n += match(g_overlayManager->TaskAt(i)) ? 1 : 0;
        return n;
    }
    // This is a count of enables rather than an on/off state, so several owners can add up to 2 or
    // 3.
    static int32_t WindowLayer() { return TestPad::Get().enabled[menupad::kWindowLayer]; }
};

TEST_F(SystemMenuTaskTest, ALoadingScreenAskedForAtStartUpIsMadeOnce)
{
    // Both flags are up before the first frame, so the host and its loading screen have to appear
    // in that same frame.
    UiFlagSet(0, 1);
    UiFlagSet(17, 1);
    Frame();
    ASSERT_NE(Host(), nullptr);
    EXPECT_NE(Host()->GetLoadingScreen(), nullptr);
    EXPECT_NE(g_menuManager->FindSet("System"), nullptr);
    EXPECT_TRUE(IsLoadingMode());
    Frames(3);
    // Flag 17 stays set over these frames, so a host that answered it every frame would have made
    // more than one screen.
    EXPECT_EQ(CountTasks([](CSequence* t) { return dynamic_cast<CLoadingScreen*>(t) != nullptr; }), 1);
    EXPECT_NE(g_menuManager->FindLayout("Layout_Load_02"), nullptr);
    UiFlagSet(17, 0);
    Frame();
    EXPECT_EQ(Host()->GetLoadingScreen(), nullptr);
    EXPECT_FALSE(IsLoadingMode());
    EXPECT_EQ(g_menuManager->FindLayout("Layout_Load_02"), nullptr);
}

TEST_F(SystemMenuTaskTest, TheWindowLayerFollowsThePopupAndTheTutorialNotTheOptions)
{
    UiFlagSet(0, 1);
    Frame();
    UiFlagSet(5, 1);
    UiFlagSet(16, 1);
    Frame();
    EXPECT_NE(Host()->GetOptionMenu(), nullptr);
    EXPECT_NE(Host()->GetProductTotalPopup(), nullptr);
    // The options and the popup are both open, yet the count is 1, because the popup alone enables
    // the layer.
    EXPECT_EQ(WindowLayer(), 1);
    // Once the popup is gone, without a talk the layer goes off.
    UiFlagSet(16, 0);
    Frames(2);
    EXPECT_EQ(Host()->GetProductTotalPopup(), nullptr);
    EXPECT_EQ(WindowLayer(), 0);

    // A talk keeps it on for its window.
    CreateTalkManager();
    g_talkManager->CreateWindows();
    const std::vector<uint8_t> talks = EndingTalkImage(900, {1350});
    ASSERT_TRUE(g_talkManager->AttachScript(GetHeap(kHeapGameResource), 900, talks.data(),
                                            static_cast<uint32_t>(talks.size())));
    // The talk number joins the script and the talk: 900 * 100000 + 1350 = 90001350.
    g_talkManager->StartTalk(90001350, 0, -1);
    ASSERT_TRUE(g_talkManager->IsBusy());
    EXPECT_EQ(WindowLayer(), 1);  // the talk window's own
    UiFlagSet(16, 1);
    Frame();
    UiFlagSet(16, 0);
    Frames(2);
    EXPECT_EQ(Host()->GetProductTotalPopup(), nullptr);
    // The talk window holds one enable and the popup added another. Closing the popup during a
    // talk leaves its enable on, so 2 remain.
    EXPECT_EQ(WindowLayer(), 2);

    // The village tutorial list (value 30 = 1) keeps the layer itself.
    UiValueSet(30, 1);
    UiFlagSet(6, 1);
    Frame();
    EXPECT_NE(Host()->GetTutorialMenu(), nullptr);
    EXPECT_EQ(WindowLayer(), 2);
    Frames(2);
    EXPECT_EQ(Host()->GetTutorialMenu(), nullptr);
    EXPECT_EQ(WindowLayer(), 2);
    UiValueSet(30, 0);
    UiFlagSet(6, 1);
    Frame();
    // With value 30 at 0 the tutorial adds its own enable, 2 + 1 = 3, and takes it back when it
    // closes.
    EXPECT_EQ(WindowLayer(), 3);
    Frames(2);
    EXPECT_EQ(WindowLayer(), 2);
}

TEST_F(SystemMenuTaskTest, ADiscErrorIsShownOnceUntilItIsAnsweredWithDecide)
{
    UiFlagSet(0, 1);
    Frame();
    // The codes are taken from the front: -2 shows message 3104 first, and -1 shows 3103 once that
    // has been answered.
    s_errors = {-2, -1};
    EXPECT_EQ(g_overlayManager->PollFileError(), 1);
    EXPECT_EQ(g_overlayManager->IsFileErrorShown(), 1);
    Frame();
    EXPECT_EQ(UiFlagGet(7), 1);
    EXPECT_EQ(UiValueGet(94), 3104);
    EXPECT_EQ(UiValueGet(95), 5);
    const int32_t reads = s_errorReads;
    EXPECT_EQ(g_overlayManager->PollFileError(), 1);
    EXPECT_EQ(s_errorReads, reads);  // not read while the message is up

    // Cancel keeps it; decide lets the next error through.
    TestPad::Get().pressed[menupad::kMessageLayer] = menupad::kCancel;
    Frames(3);
    EXPECT_EQ(g_overlayManager->IsFileErrorShown(), 1);
    TestPad::Get().pressed[menupad::kMessageLayer] = menupad::kDecide;
    Frames(3);
    EXPECT_EQ(g_overlayManager->IsFileErrorShown(), 0);
    Frames(2);
    EXPECT_EQ(g_overlayManager->PollFileError(), 1);
    // The poll only posts the notice; a frame has to run before its message id reaches UI value
    // 94.
    Frame();
    EXPECT_EQ(UiValueGet(94), 3103);
}

TEST_F(SystemMenuTaskTest, OtherCodesComeBackAsTheyAreAndPostNothing)
{
    UiFlagSet(0, 1);
    Frame();
    // 0 and 7 have no message, so the poll hands them back and the notice queue stays idle.
    s_errors = {0, 7};
    EXPECT_EQ(g_overlayManager->PollFileError(), 0);
    EXPECT_EQ(g_overlayManager->PollFileError(), 7);
    EXPECT_EQ(g_overlayManager->IsFileErrorShown(), 0);
    EXPECT_EQ(NoticeQueueIsBusy(g_noticeQueue), 0);
}

TEST_F(SystemMenuTaskTest, AHoldDelaysThePollAndAFullQueueLosesNoError)
{
    UiFlagSet(0, 1);
    Frame();
    // The hold counts down once a frame, from 2 to 0 over the two frames below. Until then the
    // poll returns 0 without touching the source.
    g_overlayManager->HoldFileErrors(2);
    s_errors = {-3};
    EXPECT_EQ(g_overlayManager->PollFileError(), 0);
    Frame();
    EXPECT_EQ(g_overlayManager->PollFileError(), 0);
    EXPECT_EQ(s_errorReads, 0);
    Frame();
    EXPECT_EQ(Host()->GetErrorHold(), 0);

    // Eight notices fill the queue: the error waits in the file system.
    CNoticeHandle held[CNoticeQueue::kEntryCount];
    // Each handle keeps its entry until it is released, so the queue stays full while the array
    // holds them.
    for (CNoticeHandle& handle : held)
        NoticeQueuePost(g_noticeQueue, handle, 1, 5, 1, 4, 0, 1);
    EXPECT_EQ(g_overlayManager->PollFileError(), 0);
    EXPECT_EQ(s_errorReads, 0);
    // Freeing entry 3 makes room, so the next poll reads the waiting -3 once and posts message
    // 3114 in that very entry.
    held[3].Release();
    EXPECT_EQ(g_overlayManager->PollFileError(), 1);
    EXPECT_EQ(s_errorReads, 1);
    EXPECT_EQ(g_noticeQueue->EntryAt(3).messageId, 3114);
}

TEST_F(SystemMenuTaskTest, RemovingTheHostDeletesItsChildrenAndReleasesTheSet)
{
    UiFlagSet(0, 1);
    UiFlagSet(17, 1);
    Frame();
    // Together with the loading screen from flag 17 these open all four children, so the removal
    // has something of each kind to delete.
    for (int32_t flag : {5, 6, 16})
        UiFlagSet(flag, 1);
    Frame();
    ASSERT_NE(Host()->GetOptionMenu(), nullptr);
    ASSERT_NE(Host()->GetTutorialMenu(), nullptr);
    ASSERT_NE(Host()->GetProductTotalPopup(), nullptr);
    ASSERT_NE(Host()->GetLoadingScreen(), nullptr);
    const uint32_t before = g_overlayManager->Count();
    EXPECT_GE(before, 1u);
    g_overlayManager->RemoveNow(Host());
    // Only the host's own removal: the four children went with it.
    EXPECT_EQ(g_overlayManager->Count() + g_overlayManager->PendingAdditions(), 0u);
    EXPECT_EQ(g_menuManager->FindSet("System"), nullptr);
    EXPECT_EQ(g_menuManager->GetDrbSlot(0), nullptr);
    // Flag 17 is still set, so loading mode was ended by the removal itself and not by the flag.
    EXPECT_FALSE(IsLoadingMode());
}

TEST_F(SystemMenuTaskTest, ClearingFlagZeroEndsTheHost)
{
    UiFlagSet(0, 1);
    Frame();
    ASSERT_NE(Host(), nullptr);
    // The ordinary way out, in contrast to RemoveNow: the host notices the cleared flag and leaves
    // within a few frames, releasing its set.
    UiFlagSet(0, 0);
    Frames(3);
    EXPECT_EQ(Host(), nullptr);
    EXPECT_EQ(g_menuManager->FindSet("System"), nullptr);
}

}  // namespace
