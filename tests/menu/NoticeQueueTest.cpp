#include "menu/NoticeQueue.h"

#include "MenuTestSupport.h"

namespace {

using menutest::MenuTest;
using menutest::TestPad;

// The queue driven as the overlay manager drives it, with a message box that
// exists while flag 7 is set and is deleted one frame after it clears.
class NoticeQueueTest : public MenuTest
{
protected:
    void Step()
    {
        g_noticeQueue->Update(m_box);
        // The overlay creates the box in the update that sets flag 7 and
        // deletes it in the next pass once flag 7 is clear.
        if (UiFlagGet(7) != 0) {
            if (!m_box)
                UiValueSet(92, -1);
            m_box = true;
        } else if (m_box) {
            m_box = false;
            UiValueSet(92, -1);
        }
    }
    void Steps(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i)
            Step();
    }
    static void Post(CNoticeHandle& handle, int32_t id, int32_t priority, int32_t kind = 1, int32_t sound = 1)
    {
        NoticeQueuePost(g_noticeQueue, handle, id, 5, kind, priority, 0, sound);
    }

    bool m_box = false;
};

TEST_F(NoticeQueueTest, EntriesFillInOrderAndTheShownOneIsNotReused)
{
    CNoticeHandle first, second;
    Post(first, 3103, 2);
    EXPECT_EQ(first.GetIndex(), 0);
    EXPECT_EQ(TestPad::Get().enabled[menupad::kMessageLayer], 1);
    Step();
    EXPECT_EQ(g_noticeQueue->GetCurrent(), 0);
    EXPECT_EQ(UiFlagGet(7), 1);
    EXPECT_EQ(UiValueGet(94), 3103);
    EXPECT_EQ(UiValueGet(95), 5);
    // Entry 0 is shown: a release frees it, yet the next post still skips it.
    first.Release();
    Post(second, 3104, 2);
    EXPECT_EQ(second.GetIndex(), 1);
    EXPECT_EQ(NoticeQueueIsBusy(g_noticeQueue), 1);
}

TEST_F(NoticeQueueTest, TheMostUrgentShowsFirstPreemptsAndTheOtherReturns)
{
    CNoticeHandle low, urgent;
    Post(low, 1, 2);
    Post(urgent, 2, 0);
    Step();
    EXPECT_EQ(UiValueGet(94), 2);
    urgent.Release();
    Steps(3);
    EXPECT_EQ(UiFlagGet(7), 1);
    EXPECT_EQ(UiValueGet(94), 1);

    // A priority-0 notice posted while the priority-2 one is up closes it at
    // once; once the box is gone the urgent one shows, then the first returns
    // unanswered.
    CNoticeHandle later;
    Post(later, 3, 0);
    Step();
    EXPECT_EQ(UiFlagGet(7), 0);
    EXPECT_EQ(g_noticeQueue->GetCurrent(), -1);
    Steps(2);
    EXPECT_EQ(UiFlagGet(7), 1);
    EXPECT_EQ(UiValueGet(94), 3);
    later.Release();
    Steps(3);
    EXPECT_EQ(UiValueGet(94), 1);
    EXPECT_EQ(low.IsAnswered(), 0);
}

TEST_F(NoticeQueueTest, PriorityFiveIsNeverShownButKeepsTheQueueBusy)
{
    CNoticeHandle hidden;
    Post(hidden, 9, 5);
    Steps(3);
    EXPECT_EQ(UiFlagGet(7), 0);
    EXPECT_EQ(g_noticeQueue->GetCurrent(), -1);
    EXPECT_EQ(NoticeQueueIsBusy(g_noticeQueue), 1);
    EXPECT_LE(TestPad::Get().enabled[menupad::kMessageLayer], 0);
    hidden.Release();
    EXPECT_EQ(NoticeQueueIsBusy(g_noticeQueue), 0);
}

TEST_F(NoticeQueueTest, AnswersAreRecordedAndReleaseClosesEvenWithoutOne)
{
    CNoticeHandle handle;
    Post(handle, 1, 1);
    Step();
    UiValueSet(92, 1);
    Step();
    EXPECT_EQ(handle.IsAnswered(), 1);
    EXPECT_EQ(handle.GetResult(), 1);
    UiValueSet(92, 0);
    Step();
    EXPECT_EQ(handle.GetResult(), 0);

    CNoticeHandle unanswered;
    handle.Release();
    Steps(2);
    Post(unanswered, 2, 1);
    Step();
    ASSERT_EQ(UiFlagGet(7), 1);
    unanswered.Release();
    Step();
    EXPECT_EQ(UiFlagGet(7), 0);
}

TEST_F(NoticeQueueTest, CopiesShareTheNoticeUntilTheLastIsReleased)
{
    CNoticeHandle handle;
    Post(handle, 1, 1);
    {
        CNoticeHandle copy(handle);
        EXPECT_EQ(g_noticeQueue->EntryAt(0).references, 2);
        CNoticeHandle assigned;
        assigned = copy;
        EXPECT_EQ(g_noticeQueue->EntryAt(0).references, 3);
        assigned = assigned;
        EXPECT_EQ(g_noticeQueue->EntryAt(0).references, 3);
        handle.Release();
        EXPECT_EQ(g_noticeQueue->EntryAt(0).free, 0);
    }
    EXPECT_EQ(g_noticeQueue->EntryAt(0).free, 1);
    EXPECT_EQ(g_noticeQueue->EntryAt(0).closed, 1);
    // An invalid handle answers -1 and releases nothing.
    EXPECT_EQ(handle.IsAnswered(), -1);
    EXPECT_EQ(handle.GetResult(), -1);
    EXPECT_FALSE(handle.Release());
}

TEST_F(NoticeQueueTest, AFullQueueGivesAnInvalidHandleAndDestructionInvalidatesAll)
{
    CNoticeHandle handles[CNoticeQueue::kEntryCount];
    for (CNoticeHandle& handle : handles)
        Post(handle, 1, 2);
    CNoticeHandle refused;
    Post(refused, 2, 2);
    EXPECT_FALSE(refused.IsValid());
    for (int32_t i = 0; i < CNoticeQueue::kEntryCount; ++i)
        g_noticeQueue->PostAndForget(3, 5, 1, 2, 0, 1);  // nothing: no entry free

    CNoticeQueue::Destroy();
    for (const CNoticeHandle& handle : handles) {
        EXPECT_FALSE(handle.IsValid());
        EXPECT_EQ(handle.IsAnswered(), -1);
    }
    CNoticeQueue::Create();  // the overlay manager destroys one at tear-down
}

TEST_F(NoticeQueueTest, PostAndForgetStaysUpUntilDecideThenLetsGo)
{
    g_noticeQueue->PostAndForget(7, 5, 1, 1, 0, 1);
    EXPECT_EQ(g_noticeQueue->EntryAt(0).references, 1);
    Step();
    UiValueSet(92, 1);
    Steps(3);
    EXPECT_EQ(UiFlagGet(7), 1);  // cancel keeps it up
    UiValueSet(92, 0);
    Steps(2);
    EXPECT_EQ(g_noticeQueue->EntryAt(0).free, 1);
    Steps(2);
    EXPECT_EQ(UiFlagGet(7), 0);
    EXPECT_EQ(NoticeQueueIsBusy(g_noticeQueue), 0);
}

TEST_F(NoticeQueueTest, SilentSoundPublishesKindTwo)
{
    CNoticeHandle handle;
    NoticeQueuePost(g_noticeQueue, handle, 1, 5, 1, 1, 1, 0);
    Step();
    EXPECT_EQ(UiValueGet(93), 2);
    EXPECT_EQ(UiValueGet(96), 1);
}

TEST_F(NoticeQueueTest, AnExistingMessageBoxHoldsBackTheNextNotice)
{
    CNoticeHandle handle;
    Post(handle, 1, 1);
    g_noticeQueue->Update(true);
    EXPECT_EQ(UiFlagGet(7), 0);
    EXPECT_EQ(g_noticeQueue->GetCurrent(), -1);
    g_noticeQueue->Update(false);
    EXPECT_EQ(UiFlagGet(7), 1);
}

}  // namespace
