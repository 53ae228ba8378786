/*
 * Checks that power notices and exit requests reach registered callbacks by way of the callback
 * queue. Injecting an event only queues it and returns how many callbacks were notified; Record
 * appends the flags to a vector once the thread calls CheckCallbacks. The fixture occupies one
 * power slot throughout, which the slot counts have to allow for.
 */
#include "platform/kernel/Callback.h"
#include "platform/kernel/KernelErrors.h"
#include "platform/kernel/Power.h"
#include "platform/kernel/ScriptEvents.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

int32_t Record(int32_t, uint32_t flags, void* common)
{
    // The user pointer must be a vector of uint32_t, as both CreateCallback calls here pass.
    static_cast<std::vector<uint32_t>*>(common)->push_back(flags);
    return 0;
}

class Power : public testing::Test
{
protected:
    void SetUp() override
    {
        m_callback = plat::CreateCallback("POWER", Record, &m_flags);
        // Slot -1 asks for any free slot, and the result is the slot chosen.
        m_slot = plat::RegisterPowerCallback(-1, m_callback);
        ASSERT_GE(m_slot, 0);
    }
    void TearDown() override
    {
        // Unregistered first, so that no slot still names a deleted callback.
        plat::UnregisterPowerCallback(m_slot);
        plat::DeleteCallback(m_callback);
    }

    std::vector<uint32_t> m_flags;
    plat::CallbackId m_callback = 0;
    int32_t m_slot = -1;
};

TEST_F(Power, InjectedNoticesArriveThroughTheCallbackQueue)
{
    EXPECT_EQ(plat::InjectPowerEvent(plat::kPowerSuspending | plat::kPowerResumeComplete), 1);
    EXPECT_TRUE(m_flags.empty());
    plat::CheckCallbacks();
    // Flags injected together arrive as one notice with the bits combined.
    EXPECT_EQ(m_flags, (std::vector<uint32_t>{plat::kPowerSuspending | plat::kPowerResumeComplete}));
}

TEST_F(Power, ScriptVerbs)
{
    const std::vector<std::string_view> none;
    EXPECT_TRUE(plat::KernelHandleScriptEvent("suspend", none));
    EXPECT_TRUE(plat::KernelHandleScriptEvent("standby", none));
    EXPECT_TRUE(plat::KernelHandleScriptEvent("resume", none));
    EXPECT_FALSE(plat::KernelHandleScriptEvent("press", none));
    plat::CheckCallbacks();
    // Three verbs give four notices, because "resume" sends resuming and then resume complete. The
    // unknown "press" adds none.
    EXPECT_EQ(m_flags, (std::vector<uint32_t>{plat::kPowerSuspending, plat::kPowerStandby, plat::kPowerResuming,
                                              plat::kPowerResumeComplete}));
}

TEST_F(Power, Slots)
{
    EXPECT_EQ(plat::RegisterPowerCallback(m_slot, m_callback), plat::kErrorSlotInUse);
    // Slots are numbered from 0, so the count itself is the first index out of range.
    EXPECT_EQ(plat::RegisterPowerCallback(plat::kPowerSlotCount, m_callback), plat::kErrorIllegalArgument);
    std::vector<int32_t> taken;
    for (int32_t slot; (slot = plat::RegisterPowerCallback(-1, m_callback)) >= 0;) {
        taken.push_back(slot);
    }
    // One less than the total, since the fixture already holds a slot.
    EXPECT_EQ(taken.size(), static_cast<size_t>(plat::kPowerSlotCount - 1));
    EXPECT_EQ(plat::RegisterPowerCallback(-1, m_callback), plat::kErrorNoFreeSlot);
    for (int32_t slot : taken) {
        EXPECT_EQ(plat::UnregisterPowerCallback(slot), 0);
    }
    EXPECT_EQ(plat::UnregisterPowerCallback(taken.front()), plat::kErrorSlotEmpty);
    // After an unregister the slot no longer hears notices.
    ASSERT_EQ(plat::UnregisterPowerCallback(m_slot), 0);
    EXPECT_EQ(plat::InjectPowerEvent(plat::kPowerStandby), 0);
    // Takes a slot again so that TearDown has a registered one to release.
    m_slot = plat::RegisterPowerCallback(-1, m_callback);
}

TEST(Exit, RequestReachesTheRegisteredCallback)
{
    std::vector<uint32_t> flags;
    const plat::CallbackId id = plat::CreateCallback("exit", Record, &flags);
    EXPECT_EQ(plat::InjectExitRequest(), 0);
    ASSERT_EQ(plat::RegisterExitCallback(id), 0);
    EXPECT_EQ(plat::InjectExitRequest(), 1);
    plat::CheckCallbacks();
    EXPECT_EQ(flags.size(), 1u);
    // Registering 0 replaces the id before its callback is deleted and flags goes out of scope.
    plat::RegisterExitCallback(0);
    plat::DeleteCallback(id);
}

}  // namespace
