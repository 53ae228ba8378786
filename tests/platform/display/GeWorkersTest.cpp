/*
 * Drives a worker pool through repeated streams, each opened with Begin, fed by Push and drained
 * by Finish. Count runs as the task and records into a shared Counts, which the test thread reads
 * only after the pool has finished.
 */
#include "platform/display/GeWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using plat::ge::WorkerPool;

namespace {

struct Counts
{
    std::vector<std::atomic<int>> runs = std::vector<std::atomic<int>>(4096);
    std::vector<int> written = std::vector<int>(4096);
    std::vector<int> seen = std::vector<int>(4096);
};

void Count(void* context, uint32_t index)
{
    auto& counts = *static_cast<Counts*>(context);
    // The increment is atomic so that a task run twice, even on two threads at once, shows up as
    // 2.
    counts.runs[index].fetch_add(1);
    counts.seen[index] = counts.written[index];
}

// Tasks pushed while earlier ones run each run once and see what was written
// before their push; Finish returns with all of them done, stream after stream.
TEST(GeWorkers, EveryPushedTaskRunsOnceAndSeesWritesBeforeItsPush)
{
    for (uint32_t threads : {1u, 2u, 7u}) {
        WorkerPool pool(threads);
        for (int stream = 0; stream < 20; ++stream) {
            Counts counts;
            // Grows from 64 to 64 + 19 * 190 = 3674 pushes, which must stay within the 4096 slots
            // of Counts.
            uint32_t pushes = 64u + uint32_t(stream) * 190u;
            pool.Begin(Count, &counts);
            EXPECT_TRUE(pool.IsOpen());
            for (uint32_t i = 0; i < pushes; ++i) {
                counts.written[i] = int(i) + 1;
                pool.Push(i);
            }
            pool.Finish();
            EXPECT_FALSE(pool.IsOpen());
            for (uint32_t i = 0; i < pushes; ++i) {
                ASSERT_EQ(counts.runs[i].load(), 1) << threads << " threads, stream " << stream << ", task " << i;
                ASSERT_EQ(counts.seen[i], int(i) + 1);
            }
        }
    }
}

TEST(GeWorkers, FinishWithoutTasksAndDestructionOfAnOpenStreamReturn)
{
    Counts counts;
    {
        WorkerPool pool(4);
        pool.Finish();
        pool.Begin(Count, &counts);
        pool.Finish();
        pool.Begin(Count, &counts);
        // Counts is declared outside this scope because the pool's destructor still has to run
        // task 3 against it.
        pool.Push(3);
    }
    EXPECT_EQ(counts.runs[3].load(), 1);
}

}  // namespace
