#include "app/GameApp.h"
#include "app/task/Sequence.h"
#include "app/TaskManager.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/system/SystemCallbacks.h"
#include "foundation/text/TextCodec.h"
#include "fs/DeviceSetup.h"
#include "fs/FileSync.h"
#include "fs/SmallFileCache.h"
#include "graphics/MaterialManager.h"
#include "menu/UiSystem.h"
#include "multiplayer/NetSession.h"
#include "platform/host/CallTrace.h"
#include "platform/kernel/Callback.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/Power.h"
#include "platform/kernel/System.h"
#include "sound/GameSound.h"
#include "village/ResidentActivityList.h"
#include "world/CameraManager.h"
#include "app/SceneKind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Trace = std::vector<std::string>;

void Record(const char* call, void* user) { static_cast<Trace*>(user)->push_back(call); }

// A task that counts what the frame does to it.
class Probe : public CSequence
{
public:
    Probe() : CSequence(0) {}
    void Update(float dt) override
    {
        ++updates;
        lastStep = dt;
    }
    void Draw() override { ++draws; }
    bool IsFinished() override { return false; }

    int updates = 0;
    int draws = 0;
    float lastStep = 0.0f;
};

// Runs the application record's start-up (which builds the heap table) and
// tears it down again, recording what the silent pieces (sound, shared play) are asked to do.
class GameAppTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::SetCallTrace(&Record, &trace);
        GameAppInitialize(g_gameApp);
    }

    void TearDown() override
    {
        if (probeAdded && g_taskManager != nullptr)
            g_taskManager->RemoveNow(&probe);
        DestroyCameraManager();
        GameAppFinalize(g_gameApp);
        plat::SetCallTrace(nullptr, nullptr);
        plat::UseRealClock();
    }

    // Adds the probe ahead of every other task and runs the frame that takes it in.
    void AddProbe()
    {
        // No boot runs here to end the start-up loading screen, whose loading
        // mode would keep every frame from drawing.
        UiFlagSet(17, 0);
        ASSERT_TRUE(g_taskManager->Add(&probe));
        probeAdded = true;
        GameAppUpdate(g_gameApp);
        probe.updates = probe.draws = 0;
        trace.clear();
    }

    size_t Calls(const char* call) const { return static_cast<size_t>(std::count(trace.begin(), trace.end(), call)); }

    Trace trace;
    Probe probe;
    bool probeAdded = false;
};

TEST_F(GameAppTest, StartUpCallsItsStepsInOrderAndTearsDownInTheMirrorOrder)
{
    EXPECT_EQ(trace,
              (Trace{"MountDevices", "CUiSystem::Create", "CUiSystem::CreateMenuSystems", "CreateResourceManagers",
                     "CGameSound::Init", "CGameSound::SetMasterVolume", "CGameSound::PostInit", "CSceneKind::Create",
                     "NetSessionCreate", "CreateResidentActivityList"}));

    // What the steps leave behind.
    EXPECT_NE(GetHeap(kHeapSystem), nullptr);
    EXPECT_NE(GetHeap(kHeapGameResource), nullptr);
    EXPECT_EQ(GetHeap(kHeapAnimationUnpack), nullptr);
    EXPECT_EQ(GetSjisReplacementChar(), '?');
    EXPECT_EQ(plat::GetLanguage(), 0);
    EXPECT_EQ(plat::GetButtonMode(), 0);
    EXPECT_EQ(UiFlagGet(0), 1);
    EXPECT_EQ(UiFlagGet(17), 1);
    EXPECT_EQ(CGameSound::GetMasterVolume(), 127);
    EXPECT_NE(GetMaterialManager(), nullptr);
    ASSERT_NE(g_sceneKind, nullptr);
    EXPECT_EQ(g_sceneKind->GetKind(), CSceneKind::kNone);
    EXPECT_NE(g_netSession, nullptr);
    EXPECT_NE(g_residentActivityList, nullptr);
    EXPECT_EQ(GetSystemCallbacks().GetExitListenerCount(), 1u);

    // The two power listeners: suspend then resume completed, priority 200.
    ASSERT_NE(g_gameApp.m_suspendListener, nullptr);
    ASSERT_NE(g_gameApp.m_resumeListener, nullptr);
    EXPECT_EQ(g_gameApp.m_suspendListener->GetKind(), kListenerSuspend);
    EXPECT_EQ(g_gameApp.m_resumeListener->GetKind(), kListenerResumeComplete);
    EXPECT_EQ(g_gameApp.m_suspendListener->GetPriority(), 200);
    int registered = 0;
    for (uint32_t i = 0; i < GetSystemCallbacks().GetPowerListenerCount(); ++i) {
        CSystemListener* item = GetSystemCallbacks().GetPowerListener(i);
        registered += item == g_gameApp.m_suspendListener || item == g_gameApp.m_resumeListener;
    }
    EXPECT_EQ(registered, 2);
    // A second registration is refused while both are held.
    CGameApp::PowerListener* before = g_gameApp.m_suspendListener;
    g_gameApp.AddPowerListeners();
    EXPECT_EQ(g_gameApp.m_suspendListener, before);

    // The boot sequence and the system task wait for the first frame.
    ASSERT_NE(g_taskManager, nullptr);
    EXPECT_EQ(g_taskManager->Count(), 0u);
    EXPECT_EQ(g_taskManager->PendingAdditions(), 2u);
    trace.clear();
    EXPECT_TRUE(GameAppUpdate(g_gameApp));
    ASSERT_EQ(g_taskManager->Count(), 2u);
    EXPECT_EQ(g_taskManager->TaskAt(0), g_gameApp.m_bootSequence);
    EXPECT_EQ(g_taskManager->TaskAt(1), g_gameApp.m_systemTask);
    // The loading screen asked for at start-up holds the loading mode from
    // its first frame on: that frame updates but draws nothing.
    EXPECT_EQ(trace, (Trace{"CUiSystem::Update", "UpdateSePlayer", "CGameSound::Update"}));
    EXPECT_TRUE(IsLoadingMode());

    trace.clear();
    GameAppFinalize(g_gameApp);
    EXPECT_EQ(trace, (Trace{"DestroyResidentActivityList", "CUiSystem::DestroyMenuSystems", "CUiSystem::Destroy",
                            "NetSessionDestroy", "CSceneKind::Destroy", "CGameSound::PreShutdown",
                            "CGameSound::Shutdown", "DestroyResourceManagers"}));
    EXPECT_EQ(g_taskManager, nullptr);
    EXPECT_EQ(g_gameApp.m_bootSequence, nullptr);
    EXPECT_EQ(g_gameApp.m_suspendListener, nullptr);
    EXPECT_EQ(GetSystemCallbacks().GetPowerListenerCount(), 0u);
    EXPECT_EQ(GetHeapManager(), nullptr);
    // TearDown finalises again: every step must tolerate that.
}

TEST_F(GameAppTest, FrameUpdatesWithTheFixedStepThenDrawsThenServices)
{
    AddProbe();
    CreateCameraManager();
    const uint64_t framesBefore = plat::GetCompletedFrames();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(GameAppUpdate(g_gameApp));
    EXPECT_EQ(probe.updates, 3);
    EXPECT_EQ(probe.draws, 3);
    EXPECT_EQ(probe.lastStep, 0.033333335f);
    EXPECT_EQ(plat::GetCompletedFrames() - framesBefore, 3u);
    EXPECT_EQ(trace.back(), "CCameraManager::FlushDeletedCameras");
    EXPECT_EQ(trace[trace.size() - 2], "CGameSound::Update");
}

TEST_F(GameAppTest, BootTurnsTheLoadingScreenOffOnItsEighthUpdate)
{
    for (int frame = 1; frame <= 7; ++frame)
        GameAppUpdate(g_gameApp);
    EXPECT_EQ(UiFlagGet(17), 1);
    GameAppUpdate(g_gameApp);
    EXPECT_EQ(UiFlagGet(17), 0);
    EXPECT_EQ(UiFlagGet(0), 1);
    EXPECT_FALSE(g_gameApp.m_bootSequence->IsDone());
}

TEST_F(GameAppTest, WhileResumingFramesDrawAndServiceButUpdateNoTask)
{
    AddProbe();
    GetSystemCallbacks().DispatchPower(1, plat::kPowerResuming, nullptr);
    ASSERT_EQ(GetSystemCallbacks().GetPowerState(), kPowerStateResuming);
    EXPECT_FALSE(IsUpdateAllowedByPowerState());
    const uint64_t framesBefore = plat::GetCompletedFrames();
    GameAppUpdate(g_gameApp);
    EXPECT_EQ(probe.updates, 0);
    EXPECT_EQ(probe.draws, 1);
    EXPECT_EQ(Calls("CGameSound::Update"), 1u);
    EXPECT_EQ(Calls("CUiSystem::Update"), 0u);
    EXPECT_EQ(plat::GetCompletedFrames() - framesBefore, 1u);

    GetSystemCallbacks().DispatchPower(1, plat::kPowerResumeComplete, nullptr);
    GameAppUpdate(g_gameApp);
    EXPECT_EQ(probe.updates, 1);
}

TEST_F(GameAppTest, SuspendFreezesTheSmallFileCacheAndResumeGivesBackItsState)
{
    CFileCache* cache = GetFileCache();
    ASSERT_NE(cache, nullptr);
    cache->SetFrozen(false);
    // Notices reach the listeners inside the frame's callback service.
    plat::InjectPowerEvent(plat::kPowerSuspending);
    EXPECT_FALSE(cache->IsFrozen());
    GameAppUpdate(g_gameApp);
    EXPECT_TRUE(cache->IsFrozen());
    plat::InjectPowerEvent(plat::kPowerResuming);
    plat::InjectPowerEvent(plat::kPowerResumeComplete);
    GameAppUpdate(g_gameApp);
    EXPECT_FALSE(cache->IsFrozen());

    // A cache that was frozen before the suspend stays frozen after it.
    cache->SetFrozen(true);
    GetSystemCallbacks().DispatchPower(1, plat::kPowerStandby, nullptr);
    GetSystemCallbacks().DispatchPower(1, plat::kPowerResumeComplete, nullptr);
    EXPECT_TRUE(cache->IsFrozen());
}

TEST_F(GameAppTest, ConversionsWriteTheReplacementCharacterStartUpSet)
{
    // A table that maps only 'A'.
    std::vector<uint8_t> ucs2jis(kUcs2JisTableBytes);
    ucs2jis['A' * 2] = 'A';
    InstallCodecTables(nullptr, ucs2jis.data());
    char out[8] = {};
    EXPECT_EQ(Utf16ToSjis(out, sizeof(out), u"A\u3042A"), 3);
    InstallCodecTables(nullptr, nullptr);
    EXPECT_STREQ(out, "A?A");

    EXPECT_EQ(SetTextReplacementChar('*'), '?');
    EXPECT_EQ(SetTextReplacementChar('?'), '*');
}

TEST_F(GameAppTest, PowerStatesThatAllowUpdates)
{
    struct Case
    {
        uint32_t flags;
        bool allowed;
    };
    for (Case c : {Case{plat::kPowerResumeComplete, true}, Case{plat::kPowerStandby, true},
                   Case{plat::kPowerSuspending, true}, Case{plat::kPowerResuming, false}}) {
        GetSystemCallbacks().DispatchPower(1, c.flags, nullptr);
        EXPECT_EQ(IsUpdateAllowedByPowerState(), c.allowed) << std::hex << c.flags;
    }
    GetSystemCallbacks().DispatchPower(1, plat::kPowerResumeComplete, nullptr);
}

TEST_F(GameAppTest, WhileLoadingFramesUpdateButDrawNothing)
{
    AddProbe();
    SetLoadingMode(true);
    ASSERT_EQ(GetDeviceSetup().loading, 1);
    GameAppUpdate(g_gameApp);
    SetLoadingMode(false);
    EXPECT_EQ(probe.updates, 1);
    EXPECT_EQ(probe.draws, 0);
    EXPECT_EQ(Calls("CUiSystem::Submit"), 0u);
    EXPECT_EQ(Calls("CGameSound::Update"), 1u);
}

TEST_F(GameAppTest, KeepAliveRunsAReducedFrameAtMostEveryTenMilliseconds)
{
    AddProbe();
    // Calls at t0, t0 + 9,999 and t0 + 10,000 microseconds. A reduced frame
    // itself waits for the vertical blank, so each call sets the clock. The
    // frame pacer was set up on the host clock: t0 lies ahead of it, or the
    // first wait would count vertical blanks until the clock caught up.
    const uint64_t t0 = plat::GetSystemTimeWide() + 1'000'000ull;
    for (uint64_t at : {t0, t0 + 9'999, t0 + 10'000}) {
        plat::UseVirtualClock(at);
        LoadingKeepAlive();
    }

    EXPECT_EQ(Calls("CUiSystem::Submit"), 2u);
    EXPECT_EQ(Calls("CUiSystem::Update"), 2u);
    EXPECT_EQ(Calls("CGameSound::Update"), 2u);
    // Reduced frames leave the task list alone.
    EXPECT_EQ(probe.updates, 0);
    EXPECT_EQ(probe.draws, 0);
}

TEST_F(GameAppTest, ReducedFrameRunsTheSessionOnlyInAdhocModeAndTheUiOnlyWhenAllowed)
{
    GameAppUpdateFast(g_gameApp);
    EXPECT_EQ(Calls("CNetSession::Update"), 0u);
    EXPECT_EQ(Calls("CUiSystem::Update"), 1u);

    trace.clear();
    g_netSession->SetAdhocMode(true);
    EXPECT_TRUE(GameAppUpdateFast(g_gameApp));
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[0], "CNetSession::Update");
    EXPECT_EQ(trace[1], "CNetSession::PostUpdate");
    g_netSession->SetAdhocMode(false);

    trace.clear();
    GetSystemCallbacks().DispatchPower(1, plat::kPowerResuming, nullptr);
    GameAppUpdateFast(g_gameApp);
    EXPECT_EQ(Calls("CUiSystem::Update"), 0u);
    EXPECT_EQ(Calls("CUiSystem::Submit"), 1u);
    GetSystemCallbacks().DispatchPower(1, plat::kPowerResumeComplete, nullptr);
}

}  // namespace
