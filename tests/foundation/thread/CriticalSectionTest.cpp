/*
 * Tests a recursive lock that must be created explicitly, and the scope guard that holds it for a
 * block. Exclusion is probed by TryLock on a second thread, since the owning thread would simply
 * enter again. Each probe is joined before its result is read, so no further synchronization is
 * needed.
 */
#include "foundation/thread/CriticalSection.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(CriticalSection, CreateTwiceKeepsTheFirstMutexUsable)
{
    CCriticalSection section;
    EXPECT_TRUE(section.Create(kDefaultCriticalSectionName));
    // The second call reports failure but must not disturb the mutex already in use.
    EXPECT_FALSE(section.Create(kDefaultCriticalSectionName));
    EXPECT_TRUE(section.IsCreated());
    EXPECT_TRUE(section.Lock());
    section.Unlock();
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads)
{
    CCriticalSection section;
    ASSERT_TRUE(section.Create("Test CS"));
    ASSERT_TRUE(section.Lock());
    ASSERT_TRUE(section.Lock());
    bool otherGotIt = true;
    std::thread([&] { otherGotIt = section.TryLock(); }).join();
    EXPECT_FALSE(otherGotIt);
    // Two locks need two unlocks; after this one the section is still owned.
    section.Unlock();
    std::thread([&] { otherGotIt = section.TryLock(); }).join();
    EXPECT_FALSE(otherGotIt);  // still held once
    section.Unlock();
    std::thread([&] {
        otherGotIt = section.TryLock();
        // The thread that acquired the section must also release it before it ends.
        section.Unlock();
    }).join();
    EXPECT_TRUE(otherGotIt);
}

TEST(CriticalSection, NeverCreatedProtectsNothing)
{
    CCriticalSection section;
    EXPECT_FALSE(section.Lock());
    EXPECT_FALSE(section.TryLock());
    section.Unlock();
    {
        CScopedLock guard(section);  // pairs the failed Lock with a harmless Unlock
    }
    // Deleting a section that was never created does nothing.
    section.Delete();
    EXPECT_FALSE(section.IsCreated());
}

TEST(CriticalSection, DeleteThenCreateAgain)
{
    CCriticalSection section;
    ASSERT_TRUE(section.Create("a"));
    section.Delete();
    EXPECT_FALSE(section.Lock());
    EXPECT_TRUE(section.Create("b"));
    EXPECT_TRUE(section.TryLock());
    section.Unlock();
}

TEST(ScopedLock, HoldsForTheBlock)
{
    CCriticalSection section;
    ASSERT_TRUE(section.Create("Scoped CS"));
    bool otherGotIt = true;
    {
        CScopedLock guard(&section);
        std::thread([&] { otherGotIt = section.TryLock(); }).join();
        EXPECT_FALSE(otherGotIt);
    }
    std::thread([&] {
        otherGotIt = section.TryLock();
        section.Unlock();
    }).join();
    EXPECT_TRUE(otherGotIt);
    // A guard built from a null pointer locks nothing and must also be destroyed without effect.
    CScopedLock none(static_cast<CLockable*>(nullptr));
}

}  // namespace
