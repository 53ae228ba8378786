/*
 * Takes threads through create, start, wait and delete, and checks what each call refuses in the
 * wrong state. A created thread is dormant until started, its entry's return value becomes the
 * status that a wait returns, and its id stays valid until it is deleted. The entry functions
 * report back through that status and, in one case, through an atomic whose address is carried in
 * the argument block.
 */
#include "platform/kernel/KernelErrors.h"
#include "platform/kernel/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

namespace {

// Handed over as raw bytes, so it must stay trivially copyable. The atomic is held by pointer for
// that reason and belongs to the test.
struct Block
{
    uint64_t value;
    std::atomic<plat::ThreadId>* seenId;
};

int32_t CopyBody(uint32_t size, void* argument)
{
    // A wrong size shows up in the waiting test as status -1 instead of the block's value.
    if (size != sizeof(Block)) {
        return -1;
    }
    Block block;
    // Copying avoids relying on the alignment of the argument buffer.
    std::memcpy(&block, argument, sizeof(block));
    block.seenId->store(plat::GetThreadId());
    return static_cast<int32_t>(block.value);
}

// The call does not return, so no return statement is needed. 7 becomes the exit status.
int32_t ExitDeleteBody(uint32_t, void*) { plat::ExitDeleteThread(7); }

TEST(Thread, StartCopiesTheArgumentAndWaitGivesTheExitStatus)
{
    std::atomic<plat::ThreadId> seen{0};
    const plat::ThreadId id = plat::CreateThread("worker", CopyBody, 16, 0x4000, plat::kThreadAttrClearStack);
    ASSERT_GT(id, 0);
    {
        Block block{42, &seen};  // goes away before the thread reads it
        ASSERT_EQ(plat::StartThread(id, sizeof(block), &block), 0);
    }
    EXPECT_EQ(plat::WaitThreadEnd(id, nullptr), 42);
    EXPECT_EQ(seen.load(), id);
    // A thread that has ended does not become dormant again: it can be waited for or deleted, but
    // not restarted.
    EXPECT_EQ(plat::StartThread(id, 0, nullptr), plat::kErrorThreadNotDormant);
    EXPECT_EQ(plat::DeleteThread(id), 0);
    EXPECT_EQ(plat::WaitThreadEnd(id, nullptr), plat::kErrorNoThread);
}

TEST(Thread, ExitDeleteEndsAndRemovesTheThread)
{
    const plat::ThreadId id = plat::CreateThread("exiting", ExitDeleteBody, 16, 0, 0);
    ASSERT_EQ(plat::StartThread(id, 0, nullptr), 0);
    const int32_t status = plat::WaitThreadEnd(id, nullptr);
    // Either the waiter saw the end, or the thread had already deleted itself.
    EXPECT_TRUE(status == 7 || status == plat::kErrorNoThread) << status;
    // The thread leaves the table before its end is announced.
    plat::ThreadInfo info;
    // Holds for both outcomes of the wait, because removal comes before the announcement that a
    // waiter sees.
    EXPECT_EQ(plat::GetThreadInfo(id, &info), plat::kErrorNoThread);
    EXPECT_EQ(plat::DeleteThread(id), plat::kErrorNoThread);
}

TEST(Thread, RecordsNamePriorityStackAndAttributes)
{
    const plat::ThreadId id = plat::CreateThread("a name that is longer than thirty-one characters", CopyBody, 16,
                                                 0x20000, plat::kThreadAttrClearStack);
    plat::ThreadInfo info;
    ASSERT_EQ(plat::GetThreadInfo(id, &info), 0);
    // The name is cut to 31 characters plus the terminator.
    EXPECT_STREQ(info.name, "a name that is longer than thir");
    EXPECT_EQ(info.stackSize, 0x20000);
    EXPECT_EQ(info.attributes, plat::kThreadAttrClearStack);
    EXPECT_EQ(info.state, plat::ThreadState::Dormant);
    EXPECT_EQ(plat::ChangeThreadPriority(id, 40), 0);
    ASSERT_EQ(plat::GetThreadInfo(id, &info), 0);
    EXPECT_EQ(info.priority, 40);
    // Changing the priority leaves the initial one as it was at creation.
    EXPECT_EQ(info.initialPriority, 16);
    EXPECT_EQ(plat::DeleteThread(id), 0);
}

TEST(Thread, TheCallingThreadHasAnIdAndItsOwnAttributes)
{
    const plat::ThreadId self = plat::GetThreadId();
    // This thread was not made by CreateThread, yet it gets a positive id that stays the same on
    // later calls.
    EXPECT_GT(self, 0);
    EXPECT_EQ(plat::GetThreadId(), self);
    EXPECT_EQ(plat::ChangeCurrentThreadAttr(0, plat::kThreadAttrVfpu), 0);
    // Id 0 stands for the calling thread, here and in GetThreadInfo.
    EXPECT_EQ(plat::ChangeThreadPriority(0, 40), 0);
    plat::ThreadInfo info;
    ASSERT_EQ(plat::GetThreadInfo(0, &info), 0);
    EXPECT_EQ(info.attributes & plat::kThreadAttrVfpu, plat::kThreadAttrVfpu);
    EXPECT_EQ(info.priority, 40);
    EXPECT_EQ(plat::WaitThreadEnd(self, nullptr), plat::kErrorNoThread);  // not one of ours to wait for
}

struct BadCreate
{
    // Becomes part of the test's name, so it must be unique and use only letters, digits or
    // underscores.
    const char* name;
    plat::ThreadEntry entry;
    int32_t priority;
    int32_t stackSize;
};

class ThreadCreateRefused : public testing::TestWithParam<BadCreate>
{};

TEST_P(ThreadCreateRefused, WithIllegalArgument)
{
    const BadCreate& c = GetParam();
    EXPECT_EQ(plat::CreateThread("bad", c.entry, c.priority, c.stackSize, 0), plat::kErrorIllegalArgument);
}

// Each case breaks one argument and keeps the others valid. Priorities 0 and 128 are both refused,
// and a stack size of 0 is accepted elsewhere in these tests while -1 is not.
INSTANTIATE_TEST_SUITE_P(Cases, ThreadCreateRefused,
                         testing::Values(BadCreate{"NoEntry", nullptr, 16, 0},
                                         BadCreate{"PriorityZero", CopyBody, 0, 0},
                                         BadCreate{"Priority128", CopyBody, 128, 0},
                                         BadCreate{"NegativeStack", CopyBody, 16, -1}),
                         [](const testing::TestParamInfo<BadCreate>& info) { return info.param.name; });

TEST(Thread, StartRefusesAnOversizedArgumentAndUnknownIds)
{
    const plat::ThreadId id = plat::CreateThread("worker", CopyBody, 16, 0, 0);
    // One byte over the limit. The refused start leaves the thread dormant, so it can still be
    // deleted.
    uint8_t big[plat::kThreadArgumentMax + 1] = {};
    EXPECT_EQ(plat::StartThread(id, sizeof(big), big), plat::kErrorIllegalArgument);
    EXPECT_EQ(plat::DeleteThread(id), 0);
    EXPECT_EQ(plat::StartThread(id, 0, nullptr), plat::kErrorNoThread);
}

TEST(Thread, WaitWithTimeoutOnARunningThread)
{
    // Static so that the lambda can use it without a capture, as an entry function has no place
    // for one. It is reset on the next line because a static keeps its value if the test is
    // repeated.
    static std::atomic<bool> release;
    release.store(false);
    auto body = [](uint32_t, void*) -> int32_t {
        while (!release.load()) {
        }
        return 3;
    };
    const plat::ThreadId id = plat::CreateThread("spinner", body, 16, 0, 0);
    ASSERT_EQ(plat::StartThread(id, 0, nullptr), 0);
    const uint32_t timeout = 1000;
    // A wait that times out leaves the thread running, which is why the delete after it is
    // refused.
    EXPECT_EQ(plat::WaitThreadEnd(id, &timeout), plat::kErrorTimeout);
    EXPECT_EQ(plat::DeleteThread(id), plat::kErrorThreadRunning);
    // Must come before the unlimited wait, which would otherwise never return.
    release.store(true);
    EXPECT_EQ(plat::WaitThreadEnd(id, nullptr), 3);
    EXPECT_EQ(plat::DeleteThread(id), 0);
}

}  // namespace
