#include "menu/PickupNoticeQueue.h"

#include <gtest/gtest.h>

namespace {

// Seventeen pickups in one frame: the first sixteen wait in order, the last
// is dropped; the ring wraps once emptied and refilled.
TEST(PickupNoticeQueueTest, SixteenWaitInOrderAndTheSeventeenthIsDropped)
{
    CPickupNoticeQueue queue;
    for (int32_t id = 1; id <= 17; ++id)
        queue.Push(id);
    EXPECT_EQ(queue.GetCount(), 16);
    for (int32_t id = 1; id <= 10; ++id)
        EXPECT_EQ(queue.Pop(), id);
    for (int32_t id = 100; id < 110; ++id)
        queue.Push(id);
    EXPECT_EQ(queue.GetCount(), 16);
    for (int32_t id = 11; id <= 16; ++id)
        EXPECT_EQ(queue.Pop(), id);
    EXPECT_EQ(queue.Pop(), 100);
    while (queue.GetCount() > 0)
        queue.Pop();
    EXPECT_EQ(queue.Pop(), -1);
    // Nothing writes the notice entries, so ageing leaves them as made.
    queue.Update(1.0f);
    EXPECT_EQ(queue.GetEntry(0).itemId, -1);
    EXPECT_FLOAT_EQ(queue.GetEntry(4).alpha, 1.0f);
}

}  // namespace
