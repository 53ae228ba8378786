/*
 * Exercises the queue of callback notices, the frame hook and the virtual clock. The fixture
 * registers Record with its own Log as the user pointer, so a notice appears in the log only once
 * it has been run, together with the thread that ran it. Tests post notices, then compare the log
 * before and after the owning thread checks, polls or waits with callbacks. The fixture starts on
 * a virtual clock, and the tests end by going back to the host clock.
 */
#include "platform/kernel/Callback.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/KernelErrors.h"
#include "platform/kernel/Thread.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct Log
{
    std::vector<uint32_t> arguments;
    std::vector<plat::ThreadId> threads;
};

int32_t Record(int32_t count, uint32_t argument, void* common)
{
    auto* log = static_cast<Log*>(common);
    // Each call must carry exactly one notice, so the log's length equals the number of notices
    // delivered.
    EXPECT_EQ(count, 1);
    log->arguments.push_back(argument);
    log->threads.push_back(plat::GetThreadId());
    return 0;
}

class Callbacks : public testing::Test
{
protected:
    void SetUp() override
    {
        plat::UseVirtualClock(1000);
        m_id = plat::CreateCallback("test", Record, &m_log);
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_GT(m_id, 0);
    }
    void TearDown() override
    {
        plat::DeleteCallback(m_id);
        // Deletion comes first, so a notice still pending is dropped instead of being run into
        // m_log.
        plat::CheckCallbacks();
        plat::UseRealClock();
    }

    Log m_log;
    plat::CallbackId m_id = 0;
};

TEST_F(Callbacks, RunOnlyInChecksPollsAndCallbackWaitsOfTheOwner)
{
    ASSERT_EQ(plat::NotifyCallback(m_id, 1), 0);
    plat::DelayThread(100);  // a plain delay runs nothing
    EXPECT_TRUE(m_log.arguments.empty());

    // Another thread's check does not run the owner's callbacks; its notices do arrive.
    std::thread other([&] {
        EXPECT_EQ(plat::CheckCallbacks(), 0);
        EXPECT_EQ(plat::NotifyCallback(m_id, 2), 0);
    });
    other.join();
    EXPECT_TRUE(m_log.arguments.empty());

    // The result is the number of notices run. They run in posting order, and the join above fixes
    // that order as 1, then 2.
    EXPECT_EQ(plat::CheckCallbacks(), 2);
    EXPECT_EQ(m_log.arguments, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(m_log.threads, (std::vector<plat::ThreadId>{plat::GetThreadId(), plat::GetThreadId()}));

    plat::NotifyCallback(m_id, 3);
    // This wait already runs 3, which leaves only 4 for the poll to count.
    plat::DelayThreadCB(10);
    plat::NotifyCallback(m_id, 4);
    EXPECT_EQ(plat::PollCallbacks(), 1);
    EXPECT_EQ(m_log.arguments, (std::vector<uint32_t>{1, 2, 3, 4}));
}

TEST_F(Callbacks, NoticesAreNotMergedAndADeletedCallbackIsDropped)
{
    plat::NotifyCallback(m_id, 5);
    plat::NotifyCallback(m_id, 5);
    EXPECT_EQ(plat::CheckCallbacks(), 2);
    plat::NotifyCallback(m_id, 6);
    ASSERT_EQ(plat::DeleteCallback(m_id), 0);
    EXPECT_EQ(plat::CheckCallbacks(), 0);
    EXPECT_EQ(plat::NotifyCallback(m_id, 7), plat::kErrorNoCallback);
    EXPECT_EQ(m_log.arguments, (std::vector<uint32_t>{5, 5}));
}

TEST_F(Callbacks, DelayThreadCBOnTheHostClockRunsACallbackThatArrivesDuringTheWait)
{
    // Replaces the virtual clock from SetUp, because the wait must last in real time: the notice
    // comes after about 2000 microseconds of a 200000 microsecond wait.
    plat::UseRealClock();
    std::thread notifier([&] {
        plat::DelayThread(2000);
        plat::NotifyCallback(m_id, 9);
    });
    // Long enough that the notice arrives inside the wait.
    plat::DelayThreadCB(200000);
    notifier.join();
    EXPECT_EQ(m_log.arguments, (std::vector<uint32_t>{9}));
}

struct HookLog
{
    std::vector<uint64_t> frames;
    int ranBefore = 0;
    Log* log = nullptr;
};

TEST_F(Callbacks, FrameHookRunsAfterTheCallbacksWithTheFramesCompleted)
{
    HookLog hookLog;
    hookLog.log = &m_log;
    // The lambda captures nothing, so its state travels through the user pointer.
    plat::SetFrameHook(
        [](uint64_t frame, void* user) {
            auto* h = static_cast<HookLog*>(user);
            h->frames.push_back(frame);
            h->ranBefore = static_cast<int>(h->log->arguments.size());
        },
        &hookLog);
    // Frames are compared relative to this value, since earlier polls may already have counted.
    // The two polls give start + 1 and start + 2.
    const uint64_t start = plat::GetCompletedFrames();
    plat::NotifyCallback(m_id, 1);
    plat::PollCallbacks();
    plat::CheckCallbacks();  // not a frame
    plat::PollCallbacks();
    // Cleared before hookLog goes out of scope, or a later poll would call the hook with a
    // dangling pointer.
    plat::SetFrameHook(nullptr, nullptr);
    EXPECT_EQ(hookLog.frames, (std::vector<uint64_t>{start + 1, start + 2}));
    EXPECT_EQ(hookLog.ranBefore, 1);
    EXPECT_EQ(plat::GetCompletedFrames(), start + 2);
}

TEST(Clock, VirtualClockMovesOnlyWithDelaysAndAdvances)
{
    plat::UseVirtualClock(5000);
    EXPECT_TRUE(plat::IsVirtualClock());
    EXPECT_EQ(plat::GetSystemTimeWide(), 5000u);
    EXPECT_EQ(plat::GetSystemTimeWide(), 5000u);
    plat::DelayThread(9999);
    EXPECT_EQ(plat::GetSystemTimeWide(), 14999u);
    plat::DelayThreadCB(1);
    plat::AdvanceVirtualClock(16667);
    // 14999 + 1 + 16667 = 31667: both kinds of delay and the advance add up exactly.
    EXPECT_EQ(plat::GetSystemTimeWide(), 31667u);
    // The value needs 33 bits. The low read keeps the bottom 32, which are 5.
    plat::UseVirtualClock(0x1'0000'0005ull);
    EXPECT_EQ(plat::GetSystemTimeLow(), 5u);
    plat::UseRealClock();
    plat::AdvanceVirtualClock(1000);  // no effect on the host clock
    const uint64_t a = plat::GetSystemTimeWide();
    plat::DelayThread(1000);
    EXPECT_GE(plat::GetSystemTimeWide(), a + 1000);
}

}  // namespace
