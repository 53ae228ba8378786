/*
 * Checks a mutex that is reached through a work area owned by the caller: lock counts, ownership,
 * timeouts, deletion under a waiter, argument checks and use late in a thread's exit. Calls answer
 * 0 on success and a specific error code otherwise, and the tests go on using the mutex after a
 * refused call to show that it kept its state. Fixture tests begin with a zeroed area, create the
 * mutex in it and leave the final delete to TearDown. Contention comes from real host threads,
 * which are joined before the area goes away.
 */
#include "platform/kernel/KernelErrors.h"
#include "platform/kernel/LwMutex.h"
#include "platform/kernel/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class LwMutex : public testing::Test
{
protected:
    // The result is ignored because a test may already have deleted the mutex, in which case this
    // only returns an error.
    void TearDown() override { plat::DeleteLwMutex(&m_area); }
    // Zeroed bytes count as an area without a mutex, so it must go through CreateLwMutex before it
    // can be locked.
    plat::LwMutexWorkArea m_area{};
};

TEST_F(LwMutex, RecursiveLockCountsAndOwner)
{
    ASSERT_EQ(plat::CreateLwMutex(&m_area, "m", plat::kLwMutexAttrRecursive, 0, nullptr), 0);
    ASSERT_EQ(plat::LockLwMutex(&m_area, 1, nullptr), 0);
    // Counts add up: 1 + 2 = 3. The unlock by 4 below is refused and takes nothing off, so
    // unlocking 2 and then 1 brings the count exactly to zero.
    ASSERT_EQ(plat::LockLwMutex(&m_area, 2, nullptr), 0);
    plat::LwMutexStatus status{};
    ASSERT_EQ(plat::GetLwMutexStatus(&m_area, &status), 0);
    EXPECT_EQ(status.owner, plat::GetThreadId());
    EXPECT_EQ(status.count, 3);
    EXPECT_EQ(plat::UnlockLwMutex(&m_area, 4), plat::kErrorIllegalArgument);
    EXPECT_EQ(plat::UnlockLwMutex(&m_area, 2), 0);
    EXPECT_EQ(plat::UnlockLwMutex(&m_area, 1), 0);
    ASSERT_EQ(plat::GetLwMutexStatus(&m_area, &status), 0);
    // Owner 0 means that nobody holds it. A further unlock therefore fails for lack of ownership,
    // not because of its count.
    EXPECT_EQ(status.owner, 0);
    EXPECT_EQ(plat::UnlockLwMutex(&m_area, 1), plat::kErrorLwMutexNotOwner);
}

TEST_F(LwMutex, TryLockFromAnotherThreadFailsWhileHeldAndUnlockByOtherIsRefused)
{
    // The initial count of 1 means the mutex is created already held by this thread.
    ASSERT_EQ(plat::CreateLwMutex(&m_area, "m", plat::kLwMutexAttrRecursive, 1, nullptr), 0);
    std::thread other([&] {
        EXPECT_EQ(plat::TryLockLwMutex(&m_area, 1), plat::kErrorLwMutexLocked);
        EXPECT_EQ(plat::UnlockLwMutex(&m_area, 1), plat::kErrorLwMutexNotOwner);
        const uint32_t timeout = 1000;
        // The timeout is essential: the owner is blocked in join, so an unlimited wait would
        // deadlock the test.
        EXPECT_EQ(plat::LockLwMutex(&m_area, 1, &timeout), plat::kErrorTimeout);
    });
    other.join();
    ASSERT_EQ(plat::UnlockLwMutex(&m_area, 1), 0);
    std::thread again([&] {
        EXPECT_EQ(plat::TryLockLwMutex(&m_area, 1), 0);
        EXPECT_EQ(plat::UnlockLwMutex(&m_area, 1), 0);
    });
    again.join();
}

TEST_F(LwMutex, CreateFailsWhileTheAreaHoldsALiveMutex)
{
    ASSERT_EQ(plat::CreateLwMutex(&m_area, "m", plat::kLwMutexAttrRecursive, 0, nullptr), 0);
    // A refused create must not disturb the existing mutex, which the lock and unlock after it
    // confirm.
    EXPECT_EQ(plat::CreateLwMutex(&m_area, "m", plat::kLwMutexAttrRecursive, 0, nullptr), plat::kErrorLwMutexExists);
    EXPECT_EQ(plat::LockLwMutex(&m_area, 1, nullptr), 0);  // still usable
    EXPECT_EQ(plat::UnlockLwMutex(&m_area, 1), 0);
    ASSERT_EQ(plat::DeleteLwMutex(&m_area), 0);
    EXPECT_EQ(plat::DeleteLwMutex(&m_area), plat::kErrorNoLwMutex);
    EXPECT_EQ(plat::LockLwMutex(&m_area, 1, nullptr), plat::kErrorNoLwMutex);
    // Once its mutex is deleted, the same area can be used for a new one.
    EXPECT_EQ(plat::CreateLwMutex(&m_area, "m", plat::kLwMutexAttrRecursive, 0, nullptr), 0);
}

TEST_F(LwMutex, StaleBytesOfADeletedMutexDoNotCountAsLive)
{
    ASSERT_EQ(plat::CreateLwMutex(&m_area, "m", 0, 0, nullptr), 0);
    // The bytes are copied while the mutex is live and outlast it, so the create below succeeds
    // only if liveness is not judged from the bytes alone.
    plat::LwMutexWorkArea copy = m_area;
    ASSERT_EQ(plat::DeleteLwMutex(&m_area), 0);
    EXPECT_EQ(plat::CreateLwMutex(&copy, "m", 0, 0, nullptr), 0);
    // A copy of a live area is not live either: it gets a mutex of its own.
    plat::LwMutexWorkArea second = copy;
    EXPECT_EQ(plat::CreateLwMutex(&second, "m", 0, 0, nullptr), 0);
    EXPECT_EQ(plat::LockLwMutex(&copy, 1, nullptr), 0);
    // Shows that the two areas have separate mutexes: if they shared one, this thread would
    // already hold it, and the non-recursive attribute would turn the try into a recursion error.
    EXPECT_EQ(plat::TryLockLwMutex(&second, 1), 0);
    EXPECT_EQ(plat::UnlockLwMutex(&second, 1), 0);
    EXPECT_EQ(plat::UnlockLwMutex(&copy, 1), 0);
    EXPECT_EQ(plat::DeleteLwMutex(&second), 0);
    EXPECT_EQ(plat::DeleteLwMutex(&copy), 0);
}

TEST_F(LwMutex, NonRecursiveRelockIsRefused)
{
    ASSERT_EQ(plat::CreateLwMutex(&m_area, "m", 0, 0, nullptr), 0);
    ASSERT_EQ(plat::LockLwMutex(&m_area, 1, nullptr), 0);
    // A relock by the owner returns an error at once, where waiting would block the thread on
    // itself. The refused attempts add no count, so one unlock is enough at the end.
    EXPECT_EQ(plat::LockLwMutex(&m_area, 1, nullptr), plat::kErrorLwMutexRecursion);
    EXPECT_EQ(plat::TryLockLwMutex(&m_area, 1), plat::kErrorLwMutexRecursion);
    EXPECT_EQ(plat::UnlockLwMutex(&m_area, 1), 0);
}

TEST_F(LwMutex, LockWaitsForTheOwnerAndSerialisesThreads)
{
    ASSERT_EQ(plat::CreateLwMutex(&m_area, "m", plat::kLwMutexAttrRecursive, 0, nullptr), 0);
    int counter = 0;  // guarded by the mutex only
    auto work = [&] {
        for (int i = 0; i < 2000; ++i) {
            // A failed ASSERT returns from the lambda only, so it ends this thread's loop and not
            // the test.
            ASSERT_EQ(plat::LockLwMutex(&m_area, 1, nullptr), 0);
            ++counter;
            ASSERT_EQ(plat::UnlockLwMutex(&m_area, 1), 0);
        }
    };
    std::thread a(work), b(work), c(work);
    a.join();
    b.join();
    c.join();
    // 3 threads times 2000 increments. Any lost update would leave the total lower.
    EXPECT_EQ(counter, 6000);
}

TEST_F(LwMutex, DeleteWakesAWaiterWithAnError)
{
    // Created held by this thread and never unlocked, so the waiter, which has no timeout, can
    // only be released by the delete.
    ASSERT_EQ(plat::CreateLwMutex(&m_area, "m", plat::kLwMutexAttrRecursive, 1, nullptr), 0);
    std::atomic<int32_t> result{1};
    std::thread waiter([&] { result.store(plat::LockLwMutex(&m_area, 1, nullptr)); });
    // Give the waiter time to block; if it comes late it finds no mutex, which is
    // also an error and never a hang.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(plat::DeleteLwMutex(&m_area), 0);
    waiter.join();
    EXPECT_TRUE(result.load() == plat::kErrorLwMutexDeleted || result.load() == plat::kErrorNoLwMutex) << result.load();
}

TEST(LwMutexArguments, AreChecked)
{
    plat::LwMutexWorkArea area{};
    EXPECT_EQ(plat::CreateLwMutex(nullptr, "m", 0, 0, nullptr), plat::kErrorIllegalArgument);
    // Without the recursive attribute an initial count of 2 is out of range. A negative count is
    // refused as well.
    EXPECT_EQ(plat::CreateLwMutex(&area, "m", 0, 2, nullptr), plat::kErrorIllegalArgument);
    EXPECT_EQ(plat::CreateLwMutex(&area, "m", 0, -1, nullptr), plat::kErrorIllegalArgument);
    // The refused creates above left no mutex behind in the area.
    EXPECT_EQ(plat::TryLockLwMutex(&area, 1), plat::kErrorNoLwMutex);
    ASSERT_EQ(plat::CreateLwMutex(&area, "m", plat::kLwMutexAttrRecursive, 0, nullptr), 0);
    EXPECT_EQ(plat::LockLwMutex(&area, 0, nullptr), plat::kErrorIllegalArgument);
    EXPECT_EQ(plat::DeleteLwMutex(&area), 0);
}

}  // namespace

namespace {

// Runs at the end of a host thread, after the layer's own per-thread record
// is gone, as a static object's destructor does at exit.
struct LockAtThreadExit
{
    // Points into the test's frame, which outlives the thread because the test joins it.
    std::atomic<int32_t>* result;
    ~LockAtThreadExit()
    {
        plat::LwMutexWorkArea area{};
        int32_t created = plat::CreateLwMutex(&area, "late", 0x200, 0, nullptr);
        int32_t locked = plat::LockLwMutex(&area, 1, nullptr);
        int32_t unlocked = plat::UnlockLwMutex(&area, 1);
        plat::DeleteLwMutex(&area);
        *result = (created == 0 && locked == 0 && unlocked == 0) ? 1 : -1;
    }
};

TEST(LwMutexAtThreadEnd, LockingStillWorksAfterTheThreadRecordIsGone)
{
    // Three outcomes can be told apart: 0 if the destructor never ran, -1 if a call failed in it,
    // and 1 on success. The join returns only after the thread's thread_local objects are
    // destroyed, so the value is final when read.
    std::atomic<int32_t> result{0};
    std::thread thread([&result] {
        thread_local LockAtThreadExit late{&result};  // made first, so destroyed last
        (void)late;
        plat::GetThreadId();  // the layer's record of this thread, destroyed before `late`
    });
    thread.join();
    EXPECT_EQ(result.load(), 1);
}

}  // namespace
