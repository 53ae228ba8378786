/*
 * Follows the waiting notice through the whole chain: flag 35 makes the overlay manager create the
 * screen in slot 17, the screen posts message 7420, and the queue puts it into the box's flag and
 * values. Changes to the flag take effect only when frames run, so each step is followed by some.
 */
#include "minigame/RaceWaitNotice.h"

#include "menu/MenuTestSupport.h"

namespace {

constexpr int32_t kRaceSlot = 17, kBoxFlag = 7, kBoxIdValue = 94, kBoxKindValue = 93;

CSequence* MakeNotice(int32_t) { return NewInHeap<CRaceWaitNotice>(kHeapGameResource); }

class RaceWaitNoticeTest : public menutest::MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        COverlayManager::SetScreenMaker(kRaceSlot, &MakeNotice);
        LoadMessages(5, {{7420, "Waiting for the others"}, {1, "Other"}});
    }
    // Entries of the queue still holding message id.
    static int32_t Posted(int32_t messageId)
    {
        int32_t n = 0;
        for (int32_t i = 0; i < CNoticeQueue::kEntryCount; ++i) {
            // Closed entries are left out even while their place is not yet free.
            const NoticeEntry& entry = g_noticeQueue->EntryAt(i);
            n += entry.free == 0 && entry.closed == 0 && entry.messageId == messageId ? 1 : 0;
        }
        return n;
    }
};

TEST_F(RaceWaitNoticeTest, OneNoticeWhileTheFlagStaysUpAndItsKindFollowsValue28)
{
    for (const int32_t kind : {0, 1}) {
        SCOPED_TRACE(kind);
        UiValueSet(28, kind);
        UiFlagSet(35, 1);
        Frames(2);
        UiFlagSet(35, 1);  // raised again without a drop between
        Frames(2);
        EXPECT_EQ(Posted(7420), 1);
        EXPECT_EQ(UiFlagGet(kBoxFlag), 1);
        EXPECT_EQ(UiValueGet(kBoxIdValue), 7420);
        // The numbers do not match one to one: 0 in value 28 gives box kind 2, and 1 gives kind 0.
        EXPECT_EQ(UiValueGet(kBoxKindValue), kind == 0 ? 2 : 0);
        EXPECT_TRUE(menutest::TestPad::Get().on[menupad::kWindowLayer]);

        UiFlagSet(35, 0);
        Frames(2);
        EXPECT_EQ(Posted(7420), 0);
        EXPECT_EQ(g_overlayManager->GetScreen(kRaceSlot), nullptr);
        EXPECT_FALSE(menutest::TestPad::Get().on[menupad::kWindowLayer]);
        // Clears the box by hand and runs a frame, so that the second kind starts with none
        // showing.
        UiFlagSet(kBoxFlag, 0);
        Frame();
    }
}

TEST_F(RaceWaitNoticeTest, ANoticeWithdrawnWhileQueuedBehindAnotherIsNeverShown)
{
    CNoticeHandle other;
    // Posted first so that it takes the box and 7420 has to wait behind it.
    NoticeQueuePost(g_noticeQueue, other, 1, 5, 1, 1, 0, 1);
    Frame();
    ASSERT_EQ(UiValueGet(kBoxIdValue), 1);

    UiFlagSet(35, 1);
    Frames(3);
    // The notice is queued at this point but not shown, since the other message still has the box.
    EXPECT_EQ(Posted(7420), 1);
    UiFlagSet(35, 0);
    Frame();
    EXPECT_EQ(Posted(7420), 0);

    // The other box is answered: nothing is left to show.
    other.Release();
    UiFlagSet(kBoxFlag, 0);
    Frames(2);
    EXPECT_EQ(UiFlagGet(kBoxFlag), 0);
    EXPECT_NE(UiValueGet(kBoxIdValue), 7420);
}

}  // namespace
