/*
 * Runs blocking and per-frame loads against real folders mapped to ms0: and host0:, and checks
 * loading mode, the small-file cache and device shutdown around them. The fixture registers two
 * hooks that count into file-level globals, so a test can see how often a waiting load called back
 * and can run a step of its own inside that wait. Jobs need five polls by default, which gives a
 * blocking call something to wait for. The last fixture lowers that to zero for a load that
 * finishes at once.
 */
#include "FsTestSupport.h"

#include "foundation/memory/HeapBuffer.h"
#include "fs/AesCipher.h"
#include "fs/ArchiveDevice.h"
#include "fs/AsyncFileLoader.h"
#include "fs/FileDevice.h"
#include "fs/FileSync.h"

#include <functional>

#include <cstring>

namespace {

using fstest::FileSystemTest;
using fstest::LoadRecord;
namespace stdfs = std::filesystem;

int g_keepAlives = 0;
// Optional step run inside the wait, after the counter has been raised, so a test can act on a
// chosen call number. Empty means the hook only counts.
std::function<void()> g_onKeepAlive;
int g_pacingOn = 0;
int g_pacingOff = 0;

void CountingKeepAlive()
{
    ++g_keepAlives;
    if (g_onKeepAlive)
        g_onKeepAlive();
}

// The conditional yields one of the two counters itself, not a copy, so the increment lands in it:
// true raises g_pacingOn, false raises g_pacingOff.
void RecordPacing(bool loading) { ++(loading ? g_pacingOn : g_pacingOff); }

class FileSyncTest : public FileSystemTest
{
protected:
    int32_t PollsBeforeDone() const override { return 5; }
    // Makes the base SetUp add the file cache heap and create the cache that the caching tests
    // depend on.
    bool WithFileCache() const override { return true; }

    void SetUp() override
    {
        FileSystemTest::SetUp();
        // gtest builds a new fixture object for each test, but these globals live on, so they are
        // set back here.
        g_keepAlives = 0;
        g_onKeepAlive = nullptr;
        g_pacingOn = 0;
        g_pacingOff = 0;
        SetLoadingModeHooks(CountingKeepAlive, RecordPacing);
    }
    void TearDown() override
    {
        // The mode is switched off while the hooks are still registered and before the base class
        // shuts the file manager down, so neither the mode nor a hook carries over to the next
        // test.
        SetLoadingMode(false);
        SetLoadingModeHooks(nullptr, nullptr);
        // A stored lambda may capture the fixture. Dropping it here keeps the global from pointing
        // at a destroyed object.
        g_onKeepAlive = nullptr;
        FileSystemTest::TearDown();
    }
};

TEST_F(FileSyncTest, ABlockingLoadRunsTheKeepAliveWhileItWaits)
{
    // 300000 bytes are more than both staging buffers hold together (2 * 131072 = 262144).
    std::vector<uint8_t> bytes = Pattern(300000);
    WriteFile("stick/PSP/data.bin", bytes);
    SetLoadingMode(true);
    EXPECT_TRUE(IsLoadingMode());
    EXPECT_EQ(g_pacingOn, 1);
    CGameResourceHeapBuffer buffer;
    EXPECT_EQ(LoadFileSync(buffer, "ms0:/PSP/data.bin", false), 300000);
    ASSERT_NE(buffer.GetData(), nullptr);
    EXPECT_EQ(std::memcmp(buffer.GetData(), bytes.data(), bytes.size()), 0);
    EXPECT_GT(g_keepAlives, 5);  // every wait of the loader kept the frame alive

    SetLoadingMode(false);
    EXPECT_FALSE(IsLoadingMode());
    EXPECT_EQ(g_pacingOff, 1);
    // Both loads pass false for caching, so this one has to read the file and wait again. An
    // unchanged count therefore shows that the mode, and not a cache hit, silenced the hook.
    int before = g_keepAlives;
    CGameResourceHeapBuffer again;
    EXPECT_EQ(LoadFileSync(again, "ms0:/PSP/data.bin", false), 300000);
    EXPECT_EQ(g_keepAlives, before);  // no keep-alive outside the loading mode
    EXPECT_TRUE(GetFileManager().KeepAlive());
}

TEST_F(FileSyncTest, TheSecondLoadOfASmallFileComesFromTheCache)
{
    std::vector<uint8_t> bytes = Pattern(5000);
    WriteFile("stick/PSP/small.bin", bytes);
    CGameResourceHeapBuffer first;
    EXPECT_EQ(LoadFileSync(first, "ms0:/PSP/small.bin", true), 5000);
    uint32_t lastId = GetFileManager().GetLoader()->LastIssuedId();
    // With the file gone a second read could not succeed, and the unchanged request id below shows
    // that none was issued.
    stdfs::remove(m_base / "stick/PSP/small.bin");
    CGameResourceHeapBuffer second;
    EXPECT_EQ(LoadFileSync(second, "ms0:/PSP/small.bin", true), 5000);
    EXPECT_EQ(GetFileManager().GetLoader()->LastIssuedId(), lastId);  // no request
    ASSERT_NE(second.GetData(), nullptr);
    EXPECT_EQ(std::memcmp(second.GetData(), bytes.data(), bytes.size()), 0);
    // The cache still holds these bytes, but passing false bypasses it, so the missing file
    // decides the result.
    CGameResourceHeapBuffer uncached;
    EXPECT_EQ(LoadFileSync(uncached, "ms0:/PSP/small.bin", false), 0);  // missing: no request at all
    EXPECT_EQ(GetFileManager().GetLoader()->LastIssuedId(), lastId);
}

TEST_F(FileSyncTest, AFailedLoadReportsZeroAndCachesNothing)
{
    WriteFile("stick/PSP/shrinks.bin", Pattern(5000));
    // The hook below runs only in loading mode; without it the file would keep its bytes and the
    // load would succeed.
    SetLoadingMode(true);
    // While the load waits, the file loses its bytes: the read comes back empty.
    g_onKeepAlive = [this] {
        // The counter is raised before this runs, so the first wait truncates the file and later
        // waits leave it alone.
        if (g_keepAlives == 1)
            stdfs::resize_file(m_base / "stick/PSP/shrinks.bin", 0);
    };
    CGameResourceHeapBuffer buffer;
    // Taken just before the load, so an equal figure afterwards shows that the failed load gave
    // its destination memory back.
    uint32_t usedBefore = GetHeap(kHeapGameResource)->GetUsedSize();
    EXPECT_EQ(LoadFileSync(buffer, "ms0:/PSP/shrinks.bin", true), 0);
    EXPECT_EQ(buffer.GetData(), nullptr);
    const uint8_t* cached = nullptr;
    // The load asked for caching, so a lookup result of 0 shows that the failed read was not
    // stored.
    EXPECT_EQ(FileCacheFind("ms0:/PSP/shrinks.bin", &cached), 0);
    EXPECT_EQ(GetHeap(kHeapGameResource)->GetUsedSize(), usedBefore);
}

TEST_F(FileSyncTest, TheBlockingWaitGoesOnThroughASuspend)
{
    WriteFile("stick/PSP/a.bin", Pattern(1000));
    SetLoadingMode(true);
    SetPowerSuspended();
    // The loader stands still until the keep-alive (the running game) sees the resume.
    g_onKeepAlive = [] {
        // Calls 1 to 19 only count; call 20 sends the resume from inside the wait. If the wait
        // stopped calling the hook during a suspend, nothing would end the suspend.
        if (g_keepAlives == 20)
            GetSystemCallbacks().DispatchPower(0, plat::kPowerResumeComplete, nullptr);
    };
    CGameResourceHeapBuffer buffer;
    EXPECT_EQ(LoadFileSync(buffer, "ms0:/PSP/a.bin", false), 1000);
    EXPECT_GE(g_keepAlives, 20);
}

TEST_F(FileSyncTest, LoadingModeWaitsForTheDriveOnce)
{
    SetLoadingMode(true);
    EXPECT_EQ(GetDeviceSetup().umdWait, 1);
    EXPECT_EQ(GetDeviceSetup().loading, 1);
    CGameResourceHeapBuffer buffer;
    // Even a load of a missing file uses up the wait: umdWait goes from 1 to 0 here, while loading
    // stays 1 until the mode ends.
    LoadFileSync(buffer, "ms0:/PSP/missing.bin", false);
    EXPECT_EQ(GetDeviceSetup().umdWait, 0);
    EXPECT_EQ(GetDeviceSetup().loading, 1);
    SetLoadingMode(false);
    EXPECT_EQ(GetDeviceSetup().loading, 0);
}

TEST_F(FileSyncTest, ServiceFilesAdvancesTheLoaderOncePerFrame)
{
    WriteFile("host/a.bin", Pattern(2000));
    LoadRecord record;
    CGameResourceHeapBuffer buffer;
    ASSERT_NE(LoadFileAsync(buffer, "host0:/a.bin", fstest::NewRecorder(&record)), 0u);
    int frames = 0;
    // The callback raises record.calls, which ends the loop. The bound of 100 turns a stuck loader
    // into a failed check instead of a hang.
    while (record.calls == 0 && frames < 100) {
        ServiceFiles();
        ++frames;
    }
    EXPECT_EQ(record.status, kLoadStatusLoaded);
    EXPECT_GT(frames, 1);
    EXPECT_TRUE(IsLoaderIdle());
    EXPECT_TRUE(FileExists("host0:/a.bin"));
    EXPECT_EQ(GetFileSizeSync("host0:/a.bin"), 2000);
    EXPECT_EQ(GetFileSizeSync("host0:/b.bin"), -1);
    uint32_t id = LoadFileAsync(buffer, "host0:/a.bin", nullptr);
    // No ServiceFiles call comes in between, so the load is still pending and the first cancel
    // finds it. The second finds the id gone.
    EXPECT_TRUE(CancelLoad(id));
    EXPECT_FALSE(CancelLoad(id));
}

TEST_F(FileSyncTest, WithoutAGameDeviceTheInstalledCopyIsOff)
{
    EXPECT_FALSE(IsInstalledInUse());
    EXPECT_FALSE(SetInstalledEnabled(true));
    EXPECT_FALSE(IsInstalledDataAvailable());
    EXPECT_EQ(TakeLastError(), 0);
    EXPECT_TRUE(IsMemoryStickInserted());

    // An archive without an installed copy answers the same through the wrappers.
    CArchiveDevice* game = NewInHeap<CArchiveDevice>(kHeapSystem, "game:", "");
    GetDeviceSetup().gameDevice = game;
    EXPECT_FALSE(IsInstalledInUse());
    EXPECT_FALSE(IsInstalledDataAvailable());
    EXPECT_EQ(TakeLastError(), 0);
    // The setup record lets go of the device before it is deleted, so no later query reaches freed
    // memory.
    GetDeviceSetup().gameDevice = nullptr;
    DeleteInHeap(game);
}

TEST_F(FileSyncTest, UnmountEmptiesTheSetupRecordAndShutsTheFilesDown)
{
    // A separate record with its own buffers, distinct from the two the fixture gave the file
    // manager and frees itself.
    CDeviceSetup setup;
    setup.stagingA = GetHeap(kHeapSystem)->AllocAligned(0x20000, 64);
    setup.stagingB = GetHeap(kHeapSystem)->AllocAligned(0x20000, 64);
    uint8_t key[16] = {1};
    GetFileManager().SetDecipher(NewInHeap<CAesCipher>(kHeapSystem, key));
    // Measured after the buffers and the cipher were allocated, so a lower figure later shows that
    // the unmount returned memory.
    uint32_t usedBefore = GetHeap(kHeapSystem)->GetUsedSize();
    UnmountDevices(setup);
    EXPECT_EQ(setup.stagingA, nullptr);
    EXPECT_EQ(setup.stagingB, nullptr);
    EXPECT_EQ(GetFileManager().GetDecipher(), nullptr);
    EXPECT_FALSE(GetFileManager().IsInitialised());
    EXPECT_LT(GetHeap(kHeapSystem)->GetUsedSize(), usedBefore);
    // A lookup still yields a device after the shutdown: the path that ms0: used to serve now
    // resolves to the null: device.
    EXPECT_STREQ(GetFileManager().FindDevice("ms0:/x", 0)->Name().Data(), "null:");
}

}  // namespace

namespace {

class InstantFileSyncTest : public FileSyncTest
{
protected:
    int32_t PollsBeforeDone() const override { return 0; }
};

// A load the loader finishes at its first service still blocked the frame:
// the loading screen gets its keep-alive frame all the same.
TEST_F(InstantFileSyncTest, ALoadThatFinishesAtOnceStillRunsTheKeepAlive)
{
    WriteFile("stick/PSP/small.bin", Pattern(64));
    SetLoadingMode(true);
    CGameResourceHeapBuffer buffer;
    EXPECT_EQ(LoadFileSync(buffer, "ms0:/PSP/small.bin", false), 64);
    // Exactly one: with no polls to wait for, the guaranteed call is the only one.
    EXPECT_EQ(g_keepAlives, 1);
}

}  // namespace
