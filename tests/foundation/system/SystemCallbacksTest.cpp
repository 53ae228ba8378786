/*
 * Sends power and exit notices through the system callbacks and records which listeners hear them,
 * in which order and with which flags. Tests either dispatch directly or go the full way: Install
 * registers with the platform, an injected event waits there, and PollSystemCallbacks delivers it.
 * Listeners live in the system heap, so the heap manager must be built before one is made. The
 * last tests join this to the volatile memory, whose lock listens for power notices and empties or
 * refills the heaps that lie in it.
 */
#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/VolatileMemLock.h"
#include "foundation/system/MemberPowerListener.h"
#include "foundation/system/SystemCallbacks.h"
#include "foundation/memory/FixedVector.h"
#include "platform/kernel/Callback.h"
#include "platform/kernel/Power.h"
#include "platform/kernel/ScriptEvents.h"
#include "platform/kernel/System.h"
#include "platform/kernel/VolatileMem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>
#include <vector>

namespace {

struct Notice
{
    int tag;
    uint32_t flags;
    bool operator==(const Notice&) const = default;
};

struct Log
{
    std::vector<Notice> notices;
    int destroyed = 0;
};

// Writes what it hears to a log that the fixture owns, and counts its own destruction there; the
// count is how the tests see that a listener was freed.
class CRecordingListener : public CSystemListener
{
public:
    CRecordingListener(uint8_t kind, uint8_t priority, Log* log, int tag)
        : CSystemListener(kind, priority), m_log(log), m_tag(tag)
    {
    }
    ~CRecordingListener() override { ++m_log->destroyed; }
    void Notify(int32_t, uint32_t flags, void*) override { m_log->notices.push_back({m_tag, flags}); }

private:
    Log* m_log;
    int m_tag;
};

constexpr HeapId kTestVolatileHeap = 1;
constexpr HeapId kTestFileCacheHeap = 2;

// A system heap for the listener items and two volatile heaps that fill the
// volatile memory, as the game's heap table has them.
class SystemCallbacksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_entries.Attach(m_storage, 8);
        m_config.AttachEntries(&m_entries);
        m_config.AddTypedHeap(255, kHeapTypeRoot, 1 << 20, 16, "root", 1);
        m_config.AddHeap(kHeapSystem, 262144, 16, "system", 1);
        m_config.AddTypedHeap(kTestVolatileHeap, kHeapTypeVolatile, 851968, 128, "volatile", 1);
        m_config.AddTypedHeap(kTestFileCacheHeap, kHeapTypeVolatile, 3342336, 128, "file cache", 1);
        ASSERT_NE(CreateHeapManager(), nullptr);
    }

    // Shutdown comes first because it deletes the listeners: they live in the system heap and
    // count into m_log, so both must still exist. The heaps go before their manager.
    void TearDown() override
    {
        m_callbacks.Shutdown();
        if (CHeapManager* manager = GetHeapManager()) {
            manager->DestroyAll();
        }
        DestroyHeapManager();
        GetVolatileMemoryLock().Unlock();
        plat::CheckCallbacks();
    }

    // Kept apart from SetUp so that a test can call Install first; the volatile memory lock gets
    // its power listeners during the build.
    void Build() { ASSERT_TRUE(GetHeapManager()->Build(m_config)); }

    // The caller owns the result until it passes it to an Add call; from then on the list does,
    // even if it refuses the listener.
    CRecordingListener* Make(uint8_t kind, uint8_t priority, int tag)
    {
        return NewInHeap<CRecordingListener>(kHeapSystem, kind, priority, &m_log, tag);
    }

    HeapConfigEntry m_storage[8] = {};
    CFixedVector<HeapConfigEntry> m_entries;
    HeapConfig m_config{kHeapTypeStandard};
    CSystemCallbacks m_callbacks;
    Log m_log;
};

TEST_F(SystemCallbacksTest, HigherPriorityFirstAndNewestFirstAmongEquals)
{
    Build();
    ASSERT_TRUE(m_callbacks.AddPowerListener(Make(kListenerAll, 50, 1)));
    ASSERT_TRUE(m_callbacks.AddPowerListener(Make(kListenerAll, 80, 2)));
    ASSERT_TRUE(m_callbacks.AddPowerListener(Make(kListenerAll, 50, 3)));
    // Tags 1 and 3 share priority 50, and tag 3 came later, so the order is 2, 3, 1.
    m_callbacks.DispatchPower(1, plat::kPowerStandby, nullptr);
    EXPECT_EQ(m_log.notices,
              (std::vector<Notice>{{2, plat::kPowerStandby}, {3, plat::kPowerStandby}, {1, plat::kPowerStandby}}));
}

struct KindCase
{
    const char* name;
    uint32_t flags;
    std::vector<int> kinds;  // kinds notified, in registration (= priority) order
    int32_t state;           // power state afterwards, from normal
};

class SystemCallbacksKinds : public SystemCallbacksTest, public testing::WithParamInterface<KindCase>
{};

TEST_P(SystemCallbacksKinds, ReachTheListenersOfMatchingKindAndSetTheState)
{
    Build();
    // One listener of each kind; kind k has priority 100 - k, so order is by kind.
    for (int kind = 1; kind <= 7; ++kind) {
        ASSERT_TRUE(
            m_callbacks.AddPowerListener(Make(static_cast<uint8_t>(kind), static_cast<uint8_t>(100 - kind), kind)));
    }
    const KindCase& c = GetParam();
    // A listener is called once even if two bits match its kind: 0x90000 reaches kind 1 a single
    // time, since that kind takes standby as well as suspending. Kind 7 hears everything, even a
    // notice with no bits.
    m_callbacks.DispatchPower(1, c.flags, nullptr);
    std::vector<int> heard;
    for (const Notice& notice : m_log.notices) {
        heard.push_back(notice.tag);
    }
    EXPECT_EQ(heard, c.kinds);
    // The battery bits leave the state alone. Where two bits disagree, suspending wins over
    // standby, and complete wins over resuming.
    EXPECT_EQ(m_callbacks.GetPowerState(), c.state);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemCallbacksKinds,
    testing::Values(KindCase{"Suspending", 0x10000, {1, 7}, kPowerStateSuspending},
                    KindCase{"Standby", 0x80000, {1, 4, 7}, kPowerStateStandby},
                    KindCase{"Resuming", 0x20000, {2, 7}, kPowerStateResuming},
                    KindCase{"ResumeComplete", 0x40000, {3, 7}, kPowerStateNormal},
                    KindCase{"BatteryLow", 0x100, {5, 7}, kPowerStateNormal},
                    KindCase{"BatteryPresent", 0x80, {6, 7}, kPowerStateNormal},
                    KindCase{"NoBits", 0, {7}, kPowerStateNormal},
                    KindCase{"StandbyAndSuspendingGiveSuspending", 0x90000, {1, 4, 7}, kPowerStateSuspending},
                    KindCase{"ResumingAndCompleteGiveNormal", 0x60000, {2, 3, 7}, kPowerStateNormal}),
    [](const testing::TestParamInfo<KindCase>& info) { return info.param.name; });

TEST_F(SystemCallbacksTest, NoticeWithSuspendAndResumeEndsNormalSuspendHeardFirst)
{
    Build();
    m_callbacks.Install(false);
    ASSERT_TRUE(m_callbacks.AddPowerListener(Make(kListenerSuspend, 10, 1)));
    ASSERT_TRUE(m_callbacks.AddPowerListener(Make(kListenerResumeComplete, 10, 3)));
    const uint32_t both = plat::kPowerSuspending | plat::kPowerResumeComplete | plat::kPowerBatteryPresent;
    ASSERT_EQ(plat::InjectPowerEvent(both), 1);
    EXPECT_TRUE(m_log.notices.empty());  // nothing runs before the poll
    PollSystemCallbacks();
    // The one notice is dispatched twice, each time without the other half's bit, while the
    // battery bit stays in both. At equal priority a single dispatch would call the newest
    // listener first, tag 3; the split is what lets the suspend listener go before it.
    EXPECT_EQ(m_log.notices,
              (std::vector<Notice>{{1, both & ~plat::kPowerResumeComplete}, {3, both & ~plat::kPowerSuspending}}));
    // The loader halts while the state is not normal: the state must not stay at suspending.
    EXPECT_EQ(m_callbacks.GetPowerState(), kPowerStateNormal);
}

TEST_F(SystemCallbacksTest, RefusedItemsAreFreed)
{
    Build();
    CHeap* system = GetHeap(kHeapSystem);
    const uint32_t usedBefore = system->GetUsedSize();
    EXPECT_FALSE(m_callbacks.AddPowerListener(Make(kListenerExit, 10, 0)));
    EXPECT_FALSE(m_callbacks.AddPowerListener(Make(8, 10, 0)));
    EXPECT_FALSE(m_callbacks.AddExitListener(Make(kListenerSuspend, 10, 0)));
    EXPECT_FALSE(m_callbacks.AddPowerListener(nullptr));
    EXPECT_FALSE(m_callbacks.AddExitListener(nullptr));
    // Three listeners were refused: an exit kind and the kind 8 on the power list, and a suspend
    // kind on the exit list. The list deletes each of them, so the caller must not touch a refused
    // pointer again. Null is refused with nothing to free.
    EXPECT_EQ(m_log.destroyed, 3);
    EXPECT_EQ(system->GetUsedSize(), usedBefore);
    EXPECT_TRUE(m_callbacks.AddExitListener(Make(kListenerExit, 50, 1)));
    EXPECT_TRUE(m_callbacks.AddExitListener(Make(kListenerAll, 60, 2)));
    m_callbacks.DispatchExit(1, 0, nullptr);
    EXPECT_EQ(m_log.notices, (std::vector<Notice>{{2, 0}, {1, 0}}));

    for (uint32_t i = 0; i < CSystemCallbacks::kMaxListeners; ++i) {
        ASSERT_TRUE(m_callbacks.AddPowerListener(Make(kListenerSuspend, 1, 0)));
    }
    // A full list refuses even priority 255: nothing already registered is pushed out. The two
    // exit listeners do not count towards this limit.
    EXPECT_FALSE(m_callbacks.AddPowerListener(Make(kListenerSuspend, 255, 0)));
    EXPECT_EQ(m_log.destroyed, 4);
    EXPECT_EQ(m_callbacks.GetPowerListenerCount(), CSystemCallbacks::kMaxListeners);

    m_callbacks.Shutdown();
    // 4 refused, 2 from the exit list and 32 from the power list make 38.
    EXPECT_EQ(m_log.destroyed, 4 + 2 + 32);
    EXPECT_EQ(system->GetUsedSize(), usedBefore);
}

TEST_F(SystemCallbacksTest, RemovePowerListener)
{
    Build();
    CRecordingListener* registered = Make(kListenerSuspend, 10, 1);
    ASSERT_TRUE(m_callbacks.AddPowerListener(registered));
    CRecordingListener* stranger = Make(kListenerSuspend, 10, 2);
    // The search goes by pointer: kind and priority are equal here, and still it finds nothing.
    // The result is what the caller still has to free, so an unknown listener comes back, while a
    // found one is deleted and gives null.
    EXPECT_EQ(m_callbacks.RemovePowerListener(stranger), stranger);
    EXPECT_EQ(m_log.destroyed, 0);
    EXPECT_EQ(m_callbacks.RemovePowerListener(registered), nullptr);
    EXPECT_EQ(m_log.destroyed, 1);
    EXPECT_EQ(m_callbacks.GetPowerListenerCount(), 0u);
    EXPECT_EQ(m_callbacks.RemovePowerListener(nullptr), nullptr);
    DeleteInHeap(stranger);
}

TEST_F(SystemCallbacksTest, ShutdownUnregistersThePowerCallback)
{
    Build();
    m_callbacks.Install(false);
    EXPECT_GE(m_callbacks.GetPowerSlot(), 0);
    m_callbacks.Shutdown();
    EXPECT_EQ(m_callbacks.GetPowerSlot(), -1);
    // The platform has no callback left to reach, so the event counts 0; a late notice cannot call
    // into callbacks that were shut down.
    EXPECT_EQ(plat::InjectPowerEvent(plat::kPowerSuspending), 0);
}

class CSayingListener : public CSystemListener
{
public:
    CSayingListener() : CSystemListener(kListenerExit, 50) {}
    // Prints to stderr because it runs in the death test's child process. A log in memory would be
    // lost with the child, while googletest matches the child's stderr against the expected text.
    void Notify(int32_t, uint32_t, void*) override { std::fprintf(stderr, "exit listener heard\n"); }
};

using SystemCallbacksDeathTest = SystemCallbacksTest;

TEST_F(SystemCallbacksDeathTest, ExitRequestNotifiesTheExitListenersThenEndsTheGame)
{
    // In this style the child starts the test program anew and runs this test from the beginning,
    // fixture included, up to EXPECT_EXIT. The exit ends just the child, so the parent goes on to
    // TearDown.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Build();
    m_callbacks.Install(true);
    ASSERT_TRUE(m_callbacks.AddExitListener(NewInHeap<CSayingListener>(kHeapSystem)));
    ASSERT_EQ(plat::InjectExitRequest(), 1);
    EXPECT_EXIT(PollSystemCallbacks(), testing::ExitedWithCode(0), "exit listener heard");
}

struct LanguageCase
{
    int32_t language;
    int32_t buttonMode;
    int32_t expectedLanguage;
    int32_t expectedMode;
};

class SystemLanguage : public testing::TestWithParam<LanguageCase>
{};

// Each value is judged by itself: language 12 falls back to 0 while its button mode 1 is kept.
// Language 11 is still accepted, and mode 2 is not.
TEST_P(SystemLanguage, OutOfRangeValuesFallBackToZero)
{
    const LanguageCase& c = GetParam();
    SetSystemLanguage(c.language, c.buttonMode);
    EXPECT_EQ(plat::GetLanguage(), c.expectedLanguage);
    EXPECT_EQ(plat::GetButtonMode(), c.expectedMode);
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemLanguage,
                         testing::Values(LanguageCase{12, 1, 0, 1}, LanguageCase{11, 0, 11, 0},
                                         LanguageCase{-1, 2, 0, 0}, LanguageCase{5, 1, 5, 1},
                                         LanguageCase{0, 0, 0, 0}));

// Where the volatile memory stands when another listener hears a notice.
struct CMemoryWitness
{
    std::vector<bool> heldAtSuspend;
    std::vector<bool> heldAtResume;
    void OnSuspend() { heldAtSuspend.push_back(IsVolatileMemoryHeld()); }
    void OnResume() { heldAtResume.push_back(IsVolatileMemoryHeld()); }
};

TEST_F(SystemCallbacksTest, VolatileMemoryGoesAwayAfterSuspendListenersAndComesBackBeforeResumeListeners)
{
    m_callbacks.Install(false);  // lets the heap build register the lock's listeners here
    Build();
    ASSERT_EQ(m_callbacks.GetPowerListenerCount(), 2u);
    AcquireVolatileMemory();
    ASSERT_TRUE(IsVolatileMemoryHeld());

    CMemoryWitness witness;
    using Witness = CMemberPowerListener<CMemoryWitness>;
    // Priority 200 tests the order from both sides. The lock's suspend listener must come after
    // this one, so that others can still use the memory while they suspend; its resume listener
    // must come before, so that they find it there again.
    ASSERT_TRUE(m_callbacks.AddPowerListener(
        NewInHeap<Witness>(kHeapSystem, kListenerSuspend, 200, &witness, &CMemoryWitness::OnSuspend)));
    ASSERT_TRUE(m_callbacks.AddPowerListener(
        NewInHeap<Witness>(kHeapSystem, kListenerResumeComplete, 200, &witness, &CMemoryWitness::OnResume)));

    CHeap* volatileHeap = GetHeap(kTestVolatileHeap);
    CHeap* fileCache = GetHeap(kTestFileCacheHeap);
    void* before = volatileHeap->Alloc(1000);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(fileCache->Alloc(1000), nullptr);

    const std::vector<std::string_view> none;
    ASSERT_TRUE(plat::KernelHandleScriptEvent("suspend", none));
    PollSystemCallbacks();
    EXPECT_EQ(m_callbacks.GetPowerState(), kPowerStateSuspending);
    EXPECT_FALSE(IsVolatileMemoryHeld());
    EXPECT_FALSE(plat::IsVolatileMemLocked());
    EXPECT_EQ(volatileHeap->Alloc(16), nullptr);
    EXPECT_EQ(volatileHeap->GetTotalSize(), 0u);

    ASSERT_TRUE(plat::KernelHandleScriptEvent("resume", none));
    PollSystemCallbacks();
    EXPECT_EQ(m_callbacks.GetPowerState(), kPowerStateNormal);
    EXPECT_TRUE(IsVolatileMemoryHeld());
    EXPECT_EQ(witness.heldAtSuspend, (std::vector<bool>{true}));
    EXPECT_EQ(witness.heldAtResume, (std::vector<bool>{true}));
    // Carved again in id order from the memory's start: the same, empty blocks.
    EXPECT_EQ(volatileHeap->Alloc(1000), before);
    EXPECT_NE(fileCache->Alloc(1000), nullptr);
}

TEST_F(SystemCallbacksTest, NoticeWithSuspendAndResumeLeavesTheVolatileMemoryHeld)
{
    m_callbacks.Install(false);
    Build();
    AcquireVolatileMemory();
    // The suspend half gives the memory up and the resume half takes it back; handled the other
    // way round, the notice would leave the heaps empty.
    plat::InjectPowerEvent(plat::kPowerSuspending | plat::kPowerResumeComplete);
    PollSystemCallbacks();
    EXPECT_TRUE(IsVolatileMemoryHeld());
    EXPECT_NE(GetHeap(kTestVolatileHeap)->Alloc(16), nullptr);
}

TEST_F(SystemCallbacksTest, UtilityHoldingTheMemoryAcrossASuspendAndResumeKeepsIt)
{
    m_callbacks.Install(false);
    Build();
    AcquireVolatileMemory();
    CVolatileMemoryLock& lock = GetVolatileMemoryLock();
    const std::vector<std::string_view> none;

    // Release lends the memory out, and a resume may not claim it during the loan. Reacquire ends
    // the loan and has to wait until the utility has unlocked, since the platform grants the block
    // to one holder at a time.
    lock.Release();
    void* utilityBlock = nullptr;
    int32_t utilitySize = 0;
    ASSERT_EQ(plat::VolatileMemLock(0, &utilityBlock, &utilitySize), 0);  // the utility takes it
    plat::KernelHandleScriptEvent("suspend", none);
    plat::KernelHandleScriptEvent("resume", none);
    PollSystemCallbacks();
    EXPECT_FALSE(IsVolatileMemoryHeld());  // the resume left it with the utility
    EXPECT_EQ(GetHeap(kTestVolatileHeap)->Alloc(16), nullptr);
    ASSERT_EQ(plat::VolatileMemUnlock(0), 0);
    lock.Reacquire();
    EXPECT_TRUE(IsVolatileMemoryHeld());
    EXPECT_NE(GetHeap(kTestVolatileHeap)->Alloc(16), nullptr);
}

}  // namespace
