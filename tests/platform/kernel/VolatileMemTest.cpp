/*
 * Checks a single memory block that is lent out by lock and unlock, the language and button
 * settings, and the exit code of the process. The block has one holder at a time, and every
 * successful lock needs an unlock before the next can succeed.
 */
#include "platform/kernel/KernelErrors.h"
#include "platform/kernel/System.h"
#include "platform/kernel/VolatileMem.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(VolatileMem, LockGrantsTheOneBlockAndUnlockTakesItBack)
{
    void* address = nullptr;
    int32_t size = 0;
    ASSERT_EQ(plat::VolatileMemLock(0, &address, &size), 0);
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(size, 4194304);
    std::memset(address, 0x5A, static_cast<size_t>(size));  // the whole block is usable
    void* second = nullptr;
    int32_t secondSize = 0;
    EXPECT_EQ(plat::VolatileMemLock(0, &second, &secondSize), plat::kErrorVolatileMemHeld);
    // A refused lock leaves the caller's pointer untouched.
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(plat::IsVolatileMemLocked());
    EXPECT_EQ(plat::VolatileMemUnlock(0), 0);
    EXPECT_EQ(plat::VolatileMemUnlock(0), plat::kErrorVolatileMemNotHeld);
    EXPECT_FALSE(plat::IsVolatileMemLocked());

    ASSERT_EQ(plat::VolatileMemLock(0, &second, &secondSize), 0);
    EXPECT_EQ(second, address);
    // Byte 100 was filled with 0x5A under the previous lock, although the address is the same.
    EXPECT_NE(static_cast<uint8_t*>(second)[100], 0x5A);  // contents do not survive
    EXPECT_EQ(plat::VolatileMemUnlock(0), 0);
    EXPECT_EQ(plat::VolatileMemLock(1, &second, &secondSize), plat::kErrorIllegalArgument);
}

#ifdef LUMITARA_SANITIZE
TEST(VolatileMemDeathTest, UseWhileNotHeldFaults)
{
    // In this style the child process runs the test again from its start, so it makes its own lock
    // and unlock.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    void* address = nullptr;
    int32_t size = 0;
    ASSERT_EQ(plat::VolatileMemLock(0, &address, &size), 0);
    // Volatile keeps the compiler from dropping the write, whose result is never read.
    volatile uint8_t* stale = static_cast<uint8_t*>(address);
    ASSERT_EQ(plat::VolatileMemUnlock(0), 0);
    EXPECT_DEATH(stale[64] = 1, "");
}
#endif

TEST(Language, SetAndRead)
{
    EXPECT_EQ(plat::SetLanguageMode(11, 1), 0);
    EXPECT_EQ(plat::GetLanguage(), 11);
    EXPECT_EQ(plat::GetButtonMode(), 1);
    EXPECT_EQ(plat::SetLanguageMode(12, 0), plat::kErrorIllegalArgument);
    EXPECT_EQ(plat::SetLanguageMode(0, 2), plat::kErrorIllegalArgument);
    // The refused calls must leave the earlier language in place.
    EXPECT_EQ(plat::GetLanguage(), 11);
    // Leaves both settings at 0 for whatever runs next.
    EXPECT_EQ(plat::SetLanguageMode(0, 0), 0);
}

TEST(ExitGameDeathTest, EndsTheProcessWithTheCode)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(plat::ExitGame(3), testing::ExitedWithCode(3), "");
}

}  // namespace
