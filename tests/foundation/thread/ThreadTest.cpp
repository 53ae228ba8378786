/*
 * Tests CThread, which calls a CRunnable repeatedly on its own thread, and CThreadEventQueue,
 * which hands events to that runnable through two rings. A counting runnable records runs and
 * events in members that outlive the thread, and the tests poll those with a bounded wait before
 * asserting. The last test calls Drain itself, without a thread, so that the swapping of the rings
 * can be followed step by step.
 */
#include "foundation/thread/Runnable.h"
#include "foundation/thread/Thread.h"
#include "foundation/thread/ThreadEventQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class CCountingRunnable : public CRunnable
{
public:
    void Run(void* argument) override
    {
        // Stored before the run is counted, so a test that has seen m_runs rise also finds the
        // argument in place.
        m_lastArgument.store(argument);
        m_runs.fetch_add(1);
        std::this_thread::yield();
    }
    // The payload may arrive in two pieces when it wraps at the end of a ring. Both are joined
    // behind the id, so event 5 with words 50 and 51 is recorded as {5, 50, 51} wherever the split
    // fell.
    void HandleEvent(uint32_t id, const uint32_t* piece1, uint32_t count1, const uint32_t* piece2,
                     uint32_t count2) override
    {
        std::lock_guard lock(m_mutex);
        std::vector<uint32_t> record{id};
        record.insert(record.end(), piece1, piece1 + count1);
        if (count2 > 0) {
            record.insert(record.end(), piece2, piece2 + count2);
        }
        m_events.push_back(record);
        // Counted after the record is stored, so a reader that sees the count and then takes the
        // mutex finds at least that many records.
        m_eventCount.fetch_add(1);
    }

    std::atomic<int> m_runs{0};
    std::atomic<void*> m_lastArgument{nullptr};
    std::atomic<int> m_eventCount{0};
    std::mutex m_mutex;
    std::vector<std::vector<uint32_t>> m_events;
};

// Gives up after 200000 yields and does not report whether the condition was met, so a broken
// thread leads to a failed assertion instead of a hang. Callers have to check the result
// themselves.
void WaitUntil(const std::function<bool()>& condition)
{
    for (int i = 0; i < 200000 && !condition(); ++i) {
        std::this_thread::yield();
    }
}

TEST(CThread, RunsTheRunnableWithItsArgumentUntilJoined)
{
    CCountingRunnable runnable;
    int userData = 0;
    CThread thread(&runnable, 16, 0x4000, &userData, nullptr);
    EXPECT_EQ(thread.Join(), 0);  // never started
    ASSERT_EQ(thread.Start(), 1);
    EXPECT_GT(thread.GetThreadId(), 0);
    EXPECT_EQ(thread.Start(), 0);  // already running
    // Run returns after a single pass, so reaching three shows that the thread keeps calling it.
    WaitUntil([&] { return runnable.m_runs.load() >= 3; });
    EXPECT_EQ(thread.Join(), 1);
    EXPECT_EQ(thread.GetThreadId(), -1);
    const int runs = runnable.m_runs.load();
    EXPECT_GE(runs, 3);
    EXPECT_EQ(runnable.m_lastArgument.load(), &userData);
    EXPECT_EQ(thread.Join(), 0);

    // Startable again after a join; the destructor joins.
    ASSERT_EQ(thread.Start(), 1);
    WaitUntil([&] { return runnable.m_runs.load() > runs; });
    EXPECT_GT(runnable.m_runs.load(), runs);
}

TEST(CThread, JoinRightAfterStartStillRunsOnce)
{
    for (int i = 0; i < 20; ++i) {
        // Declared outside the inner block so that it outlives the thread and its count can be
        // read after the join.
        CCountingRunnable runnable;
        {
            CThread thread(&runnable, 16, 0x4000, nullptr, nullptr);
            ASSERT_EQ(thread.Start(), 1);
        }  // the destructor joins at once
        EXPECT_GE(runnable.m_runs.load(), 1);
    }
}

TEST(CThread, RecordsItsNamePriorityAndAttributes)
{
    CCountingRunnable runnable;
    CThread thread(&runnable, 16, 0x20000, nullptr, nullptr);
    ASSERT_EQ(thread.Start(), 1);
    plat::ThreadInfo info;
    ASSERT_EQ(plat::GetThreadInfo(thread.GetThreadId(), &info), 0);
    EXPECT_STREQ(info.name, "UNKNOWN GAME THREAD");
    EXPECT_EQ(info.priority, 16);
    EXPECT_EQ(info.stackSize, 0x20000);
    EXPECT_EQ(info.attributes, plat::kThreadAttrClearStack);
}

TEST(CThread, StartFailsWhenThePlatformRefuses)
{
    CCountingRunnable runnable;
    CThread thread(&runnable, 0, 0x4000, nullptr, nullptr);  // priority 0 is refused
    EXPECT_EQ(thread.Start(), 0);
    EXPECT_EQ(thread.GetThreadId(), -1);
}

TEST(CThread, DeliversQueuedEventsInOrderAcrossWrappingRings)
{
    // Rings of 7 words: records of 2 to 4 words land at every offset and wrap.
    uint32_t words0[7] = {};
    uint32_t words1[7] = {};
    CEventRing ring0(words0, 7);
    CEventRing ring1(words1, 7);
    CThreadEventQueue queue(&ring0, &ring1);
    CCountingRunnable runnable;
    CThread thread(&runnable, 16, 0x4000, nullptr, &queue);
    // The consumer has to be running before the first Post: 300 records do not fit into two rings
    // of 7 words, and the retry loop below has no limit.
    ASSERT_EQ(thread.Start(), 1);

    constexpr uint32_t kEvents = 300;
    std::vector<std::vector<uint32_t>> expected;
    for (uint32_t i = 0; i < kEvents; ++i) {
        const uint32_t payload[2] = {i * 10, i * 10 + 1};
        const uint32_t count = i % 3;
        // A refused event is offered again before the next one is built, so a full queue delays
        // events but does not reorder them.
        while (!queue.Post(i, payload, count)) {
            std::this_thread::yield();  // both rings busy: wait for the consumer
        }
        std::vector<uint32_t> record{i};
        record.insert(record.end(), payload, payload + count);
        expected.push_back(record);
    }
    // Waits for the deliveries before joining, so the comparison does not depend on what a join
    // does with events still queued.
    WaitUntil([&] { return runnable.m_eventCount.load() == static_cast<int>(kEvents); });
    thread.Join();
    std::lock_guard lock(runnable.m_mutex);
    EXPECT_EQ(runnable.m_events, expected);
}

TEST(ThreadEventQueue, DrainDeliversTheOtherRingThenSwaps)
{
    uint32_t words0[16] = {};
    uint32_t words1[16] = {};
    CEventRing ring0(words0, 16);
    CEventRing ring1(words1, 16);
    CThreadEventQueue queue(&ring0, &ring1);
    CCountingRunnable runnable;
    const uint32_t payload[1] = {42};
    ASSERT_TRUE(queue.Post(1, payload, 1));  // into ring 0
    queue.Drain(runnable);                   // drains ring 1 (empty), producers move to ring 1
    EXPECT_EQ(runnable.m_eventCount.load(), 0);
    EXPECT_EQ(queue.GetWriteIndex(), 1);
    queue.Drain(runnable);  // drains ring 0
    ASSERT_EQ(runnable.m_eventCount.load(), 1);
    // Reading element 0 relies on the ASSERT above, which ends the test when nothing was
    // delivered.
    EXPECT_EQ(runnable.m_events[0], (std::vector<uint32_t>{1, 42}));
    EXPECT_EQ(ring0.GetUsed(), 0u);
}

}  // namespace
