/*
 * Checks the notice queue alone, without the popup: its order, its limit and when it counts as
 * busy.
 */
#include "menu/CultureShockQueue.h"

#include <gtest/gtest.h>

namespace {

TEST(CultureShockQueueTest, KeepsSixteenInOrderAndDropsTheRest)
{
    CCultureShockQueue queue;
    EXPECT_FALSE(queue.IsBusy());
    // The seventeenth push, row 116, finds the queue full and is dropped; the sixteen older
    // notices stay. The remainder keeps table numbers between 0 and 8.
    for (int32_t i = 0; i < 17; ++i)
        queue.Push(i % 9, 100 + i);
    EXPECT_EQ(queue.GetCount(), 16);
    EXPECT_TRUE(queue.IsBusy());
    for (int32_t i = 0; i < 16; ++i) {
        const CCultureShockQueue::Notice notice = queue.Pop();
        EXPECT_EQ(notice.table, i % 9);
        EXPECT_EQ(notice.rowId, 100 + i);
    }
    // Popping an empty queue gives a zeroed notice and leaves the count at 0.
    const CCultureShockQueue::Notice none = queue.Pop();
    EXPECT_EQ(none.table, 0);
    EXPECT_EQ(none.rowId, 0);
    EXPECT_EQ(queue.GetCount(), 0);
}

TEST(CultureShockQueueTest, WrapsAroundItsRing)
{
    CCultureShockQueue queue;
    // Thirty notices pass through sixteen places, with at most ten waiting at once.
    for (int32_t round = 0; round < 3; ++round) {
        for (int32_t i = 0; i < 10; ++i)
            queue.Push(3, round * 10 + i);
        for (int32_t i = 0; i < 10; ++i)
            EXPECT_EQ(queue.Pop().rowId, round * 10 + i);
    }
}

TEST(CultureShockQueueTest, IsBusyWhileDisabled)
{
    CCultureShockQueue queue;
    EXPECT_TRUE(queue.IsEnabled());
    queue.SetEnabled(0);
    EXPECT_TRUE(queue.IsBusy());
    queue.SetEnabled(1);
    EXPECT_FALSE(queue.IsBusy());
}

}  // namespace
