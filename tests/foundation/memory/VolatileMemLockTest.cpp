/*
 * Follows the lock on the platform's volatile memory from Lock through Carve to Unlock, and
 * through the times when it has to give the memory up. Release and Reacquire bracket a loan to the
 * utility, OnPowerSuspend and OnPowerResume a suspend. The two may overlap, and the memory returns
 * when the later of them ends.
 */
#include "foundation/memory/VolatileMemLock.h"
#include "platform/kernel/VolatileMem.h"

#include <gtest/gtest.h>

namespace {

// Each test drives its own lock; the platform block is one for the process.
class VolatileMemLockTest : public testing::Test
{
protected:
    void TearDown() override { m_lock.Unlock(); }
    CVolatileMemoryLock m_lock;
};

TEST_F(VolatileMemLockTest, CarveUpToTheGrantedSize)
{
    EXPECT_EQ(m_lock.Carve(16), nullptr);  // not held
    m_lock.Lock();
    ASSERT_TRUE(m_lock.IsHeld());
    EXPECT_EQ(m_lock.GetSize(), 4194304);
    uint8_t* start = m_lock.GetAddress();
    // The volatile-memory heap and the file-cache heap fill the grant exactly.
    EXPECT_EQ(m_lock.Carve(851968), start);
    EXPECT_EQ(m_lock.Carve(3342336), start + 851968);
    EXPECT_EQ(m_lock.Carve(1), nullptr);
    // The refused request above moved nothing, and a request of 0 bytes still succeeds at the very
    // end of the grant.
    EXPECT_EQ(m_lock.Carve(0), start + 4194304);
    m_lock.ResetCarve();
    EXPECT_EQ(m_lock.Carve(4194305), nullptr);
    EXPECT_EQ(m_lock.Carve(4194304), start);
    m_lock.Unlock();
    EXPECT_FALSE(m_lock.IsHeld());
    EXPECT_FALSE(plat::IsVolatileMemLocked());
    EXPECT_EQ(m_lock.Carve(1), nullptr);
}

TEST_F(VolatileMemLockTest, WhenThePlatformGrantsNothingTheLockStaysEmpty)
{
    void* other = nullptr;
    int32_t size = 0;
    ASSERT_EQ(plat::VolatileMemLock(0, &other, &size), 0);  // someone else holds it
    // Lock reports no failure here, so a caller has to ask IsHeld afterwards.
    m_lock.Lock();
    EXPECT_FALSE(m_lock.IsHeld());
    EXPECT_EQ(m_lock.Carve(1), nullptr);
    ASSERT_EQ(plat::VolatileMemUnlock(0), 0);
}

TEST_F(VolatileMemLockTest, UtilityFirstThenPowerTakesTheMemoryBackAtReacquire)
{
    m_lock.Lock();
    m_lock.Release();
    EXPECT_FALSE(plat::IsVolatileMemLocked());
    m_lock.OnPowerSuspend();
    m_lock.OnPowerResume();
    EXPECT_FALSE(m_lock.IsHeld());  // the utility still has it
    // Both reasons for being without the memory are tracked separately; the resume cleared one,
    // and this clears the other and locks again.
    m_lock.Reacquire();
    EXPECT_TRUE(m_lock.IsHeld());
    EXPECT_FALSE(m_lock.IsLentToUtility());
    EXPECT_FALSE(m_lock.IsReleasedForPower());
}

TEST_F(VolatileMemLockTest, PowerFirstThenUtilityTakesTheMemoryBackAtResume)
{
    m_lock.Lock();
    m_lock.OnPowerSuspend();
    m_lock.Release();
    m_lock.Reacquire();
    EXPECT_FALSE(m_lock.IsHeld());  // still suspended
    m_lock.OnPowerResume();
    EXPECT_TRUE(m_lock.IsHeld());
    EXPECT_FALSE(m_lock.IsLentToUtility());
    EXPECT_FALSE(m_lock.IsReleasedForPower());
}

}  // namespace
