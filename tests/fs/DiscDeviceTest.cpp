/*
 * Mounts a folder as a disc, brings the drive to the ready state through its callback and then
 * exercises file reads, raw sector reads, the start sector cache and the drive watcher. File reads
 * go through a device in table 0 and raw sector reads through one in table 1. Sizes are chosen
 * around the 2048-byte sector, because reads are rounded up to whole sectors. Drive changes reach
 * the file manager when callbacks are processed, so tests call CheckCallbacks after changing the
 * drive.
 */
#include "FsTestSupport.h"

#include "foundation/memory/HeapBuffer.h"
#include "fs/DiscDevice.h"
#include "fs/IndexedHeapBuffer.h"
#include "fs/StartSectorCache.h"
#include "fs/UmdDevice.h"
#include "fs/UmdWatcher.h"
#include "platform/umd/Umd.h"

#include <cstring>

namespace {

using fstest::FileSystemTest;
using fstest::LoadRecord;
using fstest::NewRecorder;
namespace stdfs = std::filesystem;

// A folder disc in the drive, activated, with the disc devices mounted.
class DiscDeviceTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        m_small = Pattern(3000, 1);
        // 10257 bytes, so the file fills five sectors and puts 17 bytes into a sixth.
        m_large = Pattern(2048 * 5 + 17, 2);
        WriteFile("disc/PSP_GAME/USRDIR/small.bin", m_small);
        WriteFile("disc/PSP_GAME/USRDIR/large.bin", m_large);
        // Nine files, one more than the start sector cache holds, so that a path can be pushed
        // out.
        for (int i = 0; i < 9; ++i)
            WriteFile("disc/PSP_GAME/USRDIR/f" + std::to_string(i) + ".bin", Pattern(10, 3));
        ASSERT_TRUE(plat::UmdMountDisc((m_base / "disc").string()));
        CFileManager& files = GetFileManager();
        // The callback is registered before activation, so the CheckCallbacks call below can
        // deliver the notice that makes the state ready.
        RegisterUmdCallback(files);
        ASSERT_TRUE(ActivateUmd());
        plat::CheckCallbacks();
        ASSERT_EQ(files.GetUmdDriveState(), CFileManager::kUmdReady);
        AddDiscDevices(files);
    }

    void TearDown() override
    {
        UnregisterUmdCallback();
        FileSystemTest::TearDown();
        plat::UmdReset();
    }

    // The second argument picks the device table. The unchecked casts here and below rely on SetUp
    // having registered these device types under "disc0:".
    CDiscDevice* Disc() { return static_cast<CDiscDevice*>(GetFileManager().FindDevice("disc0:/", 0)); }
    CUmdDevice* Umd() { return static_cast<CUmdDevice*>(GetFileManager().FindDevice("disc0:", 1)); }

    std::vector<uint8_t> m_small, m_large;
};

TEST_F(DiscDeviceTest, ReadsWholeSectorsOfAFileAndRefusesWhatItCannotHold)
{
    CDiscDevice* disc = Disc();
    ASSERT_NE(disc, nullptr);
    const char* path = "disc0:/PSP_GAME/USRDIR/small.bin";
    // 3000 bytes take two sectors, so the size reported is 4096 and not the exact length.
    EXPECT_EQ(disc->GetSize(path), 4096);
    EXPECT_EQ(disc->GetSize("disc0:/PSP_GAME/USRDIR/missing.bin"), -1);

    CIndexedHeapBuffer roomy(kHeapGameResource);
    ASSERT_NE(roomy.Allocate(2048), nullptr);
    EXPECT_EQ(disc->Read(roomy, path, 0, 100, -1), 2048);
    EXPECT_EQ(std::memcmp(roomy.GetData(), m_small.data(), 100), 0);
    CIndexedHeapBuffer tight(kHeapGameResource);
    ASSERT_NE(tight.Allocate(1000), nullptr);
    // The 100 bytes asked for would fit, but the read is rounded up to a 2048-byte sector, which
    // does not fit in 1000 bytes.
    EXPECT_EQ(disc->Read(tight, path, 0, 100, -1), 0);
    EXPECT_EQ(disc->Read(roomy, path, 100, 100, -1), 0);  // not on a sector boundary

    CIndexedHeapBuffer whole(kHeapGameResource);
    // A length of -1 reads to the end of the file. Skipping the first of six sectors leaves five,
    // and the comparison below covers just the 8209 real bytes in them.
    EXPECT_EQ(disc->Read(whole, "disc0:/PSP_GAME/USRDIR/large.bin", 2048, -1, -1), 2048 * 5);
    EXPECT_EQ(std::memcmp(whole.GetData(), m_large.data() + 2048, m_large.size() - 2048), 0);
    CIndexedHeapBuffer none(kHeapGameResource);
    EXPECT_EQ(disc->Read(none, "disc0:/PSP_GAME/USRDIR/missing.bin", 0, -1, -1), 0);

    // Through the file manager and the loader.
    CIndexedHeapBuffer loaded(kHeapGameResource);
    EXPECT_EQ(GetFileManager().LoadFile(loaded, "disc0:/PSP_GAME/USRDIR/large.bin"), 2048 * 6);
    EXPECT_EQ(std::memcmp(loaded.GetData(), m_large.data(), m_large.size()), 0);
    EXPECT_FALSE(GetFileManager().FileExists("disc0:/PSP_GAME/USRDIR/missing.bin"));
}

TEST_F(DiscDeviceTest, StartSectorCacheKeepsTheEightMostRecentPaths)
{
    CStartSectorCache cache;
    auto name = [](int i) { return "disc0:/PSP_GAME/USRDIR/f" + std::to_string(i) + ".bin"; };
    int32_t sectors[9];
    for (int i = 0; i < 8; ++i)
        sectors[i] = cache.GetStartSector(name(i).c_str());
    EXPECT_EQ(cache.Count(), 8);
    // This hit makes f0 the most recent path and leaves f1 the oldest, so f1 is the one to go when
    // f8 comes in.
    EXPECT_EQ(cache.GetStartSector(name(0).c_str()), sectors[0]);  // to the front
    sectors[8] = cache.GetStartSector(name(8).c_str());            // drops f1
    EXPECT_EQ(cache.Count(), 8);
    EXPECT_EQ(cache.GetStartSector("disc0:/PSP_GAME/USRDIR/none.bin"), -1);

    // Another disc where every file starts one sector later: cached paths
    // keep their old answer (no platform call), the dropped one is asked anew.
    WriteFile("disc/PSP_GAME/USRDIR/Aaa.bin", Pattern(10, 4));
    ASSERT_TRUE(plat::UmdMountDisc((m_base / "disc").string()));
    EXPECT_EQ(cache.GetStartSector(name(0).c_str()), sectors[0]);
    EXPECT_EQ(cache.GetStartSector(name(8).c_str()), sectors[8]);
    // Aaa.bin holds 10 bytes and takes one sector ahead of the f files, hence the shift by one.
    EXPECT_EQ(cache.GetStartSector(name(1).c_str()), sectors[1] + 1);

    CStartSectorCache archiveCache(true);
    EXPECT_EQ(archiveCache.GetStartSector("host0:/x.bin"), -1);
    // The second cache shares no entries with the first, so f2 is looked up on the disc now
    // mounted.
    EXPECT_EQ(archiveCache.GetStartSector(name(2).c_str()), sectors[2] + 1);
}

TEST_F(DiscDeviceTest, RawSectorLoadsOpenTheirHandleOnTheFirstRetry)
{
    CUmdDevice* umd = Umd();
    ASSERT_NE(umd, nullptr);
    EXPECT_EQ(umd->Handle(), -1);
    const int32_t sector = Disc()->GetStartSector("disc0:/PSP_GAME/USRDIR/large.bin");
    ASSERT_GT(sector, 0);
    CIndexedHeapBuffer buffer(kHeapGameResource);
    ASSERT_NE(buffer.Allocate(4096), nullptr);
    // Starting one sector into the file skips its first 2048 bytes, which is why the comparison
    // begins at that offset.
    EXPECT_EQ(GetFileManager().LoadSectors(buffer, "disc0:", sector + 1, 4096, -1), 4096);
    EXPECT_EQ(std::memcmp(buffer.GetData(), m_large.data() + 2048, 4096), 0);
    EXPECT_GE(umd->Handle(), 0);
    // The result is 4096, equal to the buffer's allocated size, although 2048 bytes were asked
    // for; the comparison covers the requested part.
    EXPECT_EQ(GetFileManager().LoadSectors(buffer, "disc0:", sector, 2048, -1), 4096);
    EXPECT_EQ(std::memcmp(buffer.GetData(), m_large.data(), 2048), 0);
    EXPECT_EQ(GetFileManager().LoadSectorsPart(buffer, "disc0:", 0, 2048, -1), 0);
}

TEST_F(DiscDeviceTest, DiscReadThatKeepsFailingEndsInsteadOfRetryingForEver)
{
    CIndexedHeapBuffer buffer(kHeapGameResource);
    LoadRecord record;
    ASSERT_NE(Disc()->ReadAsync(buffer, "disc0:/PSP_GAME/USRDIR/large.bin", 0, -1, NewRecorder(&record), -1, 1), 0u);
    // The request now points past the end of the disc in the drive.
    stdfs::remove_all(m_base / "disc2");
    WriteFile("disc2/PSP_GAME/USRDIR/x.bin", Pattern(10, 5));
    ASSERT_TRUE(plat::UmdMountDisc((m_base / "disc2").string()));
    // RunLoader returning less than its limit of 1000 shows that the loader came to rest by
    // itself.
    EXPECT_LT(RunLoader(1000), 1000);
    // A failed request still reports once and its recorder is then deleted, so a caller waiting
    // for the notice is not left hanging.
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.status, kLoadStatusFailed);
    EXPECT_TRUE(record.deleted);
}

TEST_F(DiscDeviceTest, WatcherFollowsTheDriveAndReadsItDirectlyAfterASuspendedWatch)
{
    CFileManager& files = GetFileManager();
    plat::UmdEject();
    plat::CheckCallbacks();
    EXPECT_EQ(files.GetUmdDriveState(), CFileManager::kUmdNone);
    plat::UmdInsert();
    plat::CheckCallbacks();
    EXPECT_EQ(files.GetUmdDriveState(), CFileManager::kUmdReady);

    SuspendUmdWatch();
    plat::UmdEject();
    plat::CheckCallbacks();
    // Callbacks were processed, but the suspended watch ignores the eject and the state stays out
    // of date.
    EXPECT_EQ(files.GetUmdDriveState(), CFileManager::kUmdReady);
    ResumeUmdWatch(files);
    // No CheckCallbacks call lies between the resume and this check: resuming reads the drive
    // itself, which recovers the eject missed above.
    EXPECT_EQ(files.GetUmdDriveState(), CFileManager::kUmdNone);
    plat::UmdInsert();
    plat::CheckCallbacks();
    EXPECT_EQ(files.GetUmdDriveState(), CFileManager::kUmdReady);
}

}  // namespace
