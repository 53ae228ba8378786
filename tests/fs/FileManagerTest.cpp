/*
 * Covers the file manager from path clean-up and device routing to synchronous reads, raw file
 * access, Memory Stick notices and the table that holds the devices. A path is normalised, matched
 * by its prefix against the devices of one table and handed to the device found, or to a null
 * device when none matches. Test files are written to host folders that the "host0:" and "ms0:"
 * devices read. Stick changes become visible when callbacks are processed, so the order of those
 * calls matters in the watcher tests.
 */
#include "FsTestSupport.h"

#include "foundation/memory/HeapBuffer.h"
#include "fs/FolderDevice.h"
#include "fs/IoDevice.h"
#include "fs/MemoryStickWatcher.h"
#include "fs/NullDevice.h"
#include "fs/RawFile.h"
#include "fs/FileSync.h"
#include "foundation/memory/HeapRegistry.h"

#include <algorithm>
#include <cstring>

namespace {

using fstest::FileSystemTest;
namespace stdfs = std::filesystem;

struct NormalizeCase
{
    const char* path;
    const char* expected;
};

class NormalizePathTest : public FileSystemTest, public ::testing::WithParamInterface<NormalizeCase>
{};

TEST_P(NormalizePathTest, SeparatorsAndParentReferences)
{
    char out[CFileManager::kPathCapacity];
    GetFileManager().NormalizePath(out, GetParam().path, sizeof(out));
    EXPECT_STREQ(out, GetParam().expected);
}

// The expected values follow one rule: the two dots are cut together with the component before
// them and its leading slash. From "game:/a/../b.bin" this removes "/a/.." and leaves
// "game:/b.bin". With "..x" the same cut leaves the x behind, joined to the device name.
INSTANTIATE_TEST_SUITE_P(Paths, NormalizePathTest,
                         ::testing::Values(NormalizeCase{"game:\\a\\..\\b.bin", "game:/b.bin"},
                                           NormalizeCase{"game:/a/b/../../c", "game:/a/../c"},  // the second ".." stays
                                           NormalizeCase{"game:/a/..x/b", "game:x/b"},  // any component starting ".."
                                           NormalizeCase{"ms0:\\PSP\\SAVEDATA\\x", "ms0:/PSP/SAVEDATA/x"},
                                           NormalizeCase{"game:/model/chr/c1000.bnd", "game:/model/chr/c1000.bnd"},
                                           NormalizeCase{"game:/../etc",
                                                         "/etc"}));  // eats the device: matches no device

TEST_F(FileSystemTest, NormalizeKeepsAtMost259CharactersAndReportsTheLength)
{
    // 306 characters with the prefix, so the path has to be cut.
    std::string longPath = "game:/" + std::string(300, 'a');
    char out[CFileManager::kPathCapacity];
    int32_t length = GetFileManager().NormalizePath(out, longPath.c_str(), sizeof(out));
    EXPECT_EQ(std::strlen(out), 255u);  // the working copy holds 255
    EXPECT_EQ(length, 255);
    std::string hostPath = "host0:/" + std::string(300, 'b');
    GetFileManager().NormalizePath(out, hostPath.c_str(), sizeof(out));
    EXPECT_EQ(std::strlen(out), 255u);
    char small[8];
    // The result is the path's length of 13, not the 7 characters that fit beside the terminator.
    // A result not below the capacity therefore tells the caller that the output was cut.
    EXPECT_EQ(GetFileManager().NormalizePath(small, "ms0:/abcdefgh", sizeof(small)), 13);
    EXPECT_STREQ(small, "ms0:/ab");
    // 11 is the length of the path as passed in, before the parent reference is taken out; the
    // text written may be shorter than the result.
    EXPECT_EQ(GetFileManager().NormalizePath(out, "game:a/../b", sizeof(out)), 11);
}

TEST_F(FileSystemTest, RoutesByCaseSensitiveDevicePrefix)
{
    CFileManager& files = GetFileManager();
    CFileDevice* ms = files.FindDevice("ms0:/PSP", 0);
    EXPECT_STREQ(ms->Name().Data(), "ms0:");
    EXPECT_STREQ(files.FindDevice("host0:/x", 0)->Name().Data(), "host0:");
    // An unmatched prefix yields the null device and not a null pointer, so the name can be read
    // without a check.
    EXPECT_STREQ(files.FindDevice("MS0:/PSP", 0)->Name().Data(), "null:");
    EXPECT_STREQ(files.FindDevice("Binder(App):x", 0)->Name().Data(), "null:");
    // There is no table 2, as the refused AddDevice below also shows, while table 1 exists but has
    // no "ms0:" entry. Both lookups end at the null device.
    EXPECT_STREQ(files.FindDevice("ms0:/PSP", 2)->Name().Data(), "null:");
    EXPECT_STREQ(files.FindDevice("ms0:/PSP", 1)->Name().Data(), "null:");
    EXPECT_FALSE(files.FileExists("Binder(App):x"));
    // The null device reports size 0, unlike the -1 that "ms0:" gives for a missing file.
    EXPECT_EQ(files.GetFileSize("Binder(App):x"), 0);
    EXPECT_FALSE(files.AddDevice(nullptr, 0));
    EXPECT_FALSE(files.AddDevice(ms, 2));
}

TEST_F(FileSystemTest, SeventeenthDeviceIsDroppedButReported)
{
    CFileManager& files = GetFileManager();
    // The fixture starts with two devices, so the 14 added below fill the table to 16.
    ASSERT_EQ(files.Table(0).Size(), 2);
    char names[15][16];
    for (int i = 0; i < 14; ++i) {
        std::snprintf(names[i], sizeof(names[i]), "dev%02d:", i);
        EXPECT_TRUE(files.AddDevice(NewInHeap<CFolderDevice>(kHeapSystem, names[i], "/x"), 0));
    }
    EXPECT_EQ(files.Table(0).Size(), 16);
    // True is returned even though the table is full and the device cannot be found afterwards.
    // The return value alone does not prove that a device was added.
    EXPECT_TRUE(files.AddDevice(NewInHeap<CFolderDevice>(kHeapSystem, "extra:", "/x"), 0));
    EXPECT_EQ(files.Table(0).Size(), 16);
    EXPECT_STREQ(files.FindDevice("extra:/a", 0)->Name().Data(), "null:");
    EXPECT_STREQ(files.FindDevice("dev13:/a", 0)->Name().Data(), "dev13:");
}

TEST_F(FileSystemTest, FolderDevicesResolveNothing)
{
    CFileManager& files = GetFileManager();
    files.AddDevice(NewInHeap<CFolderDevice>(kHeapSystem, "event:", "/event"), 0);
    // The file really exists under the host folder, so the failures below come from the folder
    // device and not from a missing file.
    WriteFile("host/event/e1.evd", Pattern(100));
    EXPECT_FALSE(files.FileExists("event:/e1.evd"));
    EXPECT_EQ(files.GetFileSize("event:/e1.evd"), -1);
    CSystemHeapBuffer buffer;
    EXPECT_EQ(files.LoadFile(buffer, "event:/e1.evd"), 0);
    // Request id 0 means that no load was started.
    EXPECT_EQ(files.BeginLoad(buffer, "event:/e1.evd", nullptr), 0u);
}

TEST_F(FileSystemTest, MakeFullPathReplacesTheNameByTheRoot)
{
    CFileManager& files = GetFileManager();
    files.AddDevice(NewInHeap<CIoDevice>(kHeapSystem, "movie:", "disc0:/PSP_GAME/USRDIR/movie"), 0);
    CString256 out;
    // The root takes the place of "movie:" and the rest, "/MOV01.pmf", is appended unchanged.
    files.MakeFullPath(out, "movie:/MOV01.pmf");
    EXPECT_STREQ(out.Data(), "disc0:/PSP_GAME/USRDIR/movie/MOV01.pmf");
    files.MakeFullPath(out, "ms0:\\PSP\\GAME");
    EXPECT_STREQ(out.Data(), "ms0:/PSP/GAME");
}

TEST_F(FileSystemTest, SynchronousReadsOnTheStick)
{
    std::vector<uint8_t> bytes = Pattern(3000);
    WriteFile("stick/PSP/a.bin", bytes);
    WriteFile("stick/PSP/empty.bin", {});
    CFileManager& files = GetFileManager();

    CSystemHeapBuffer whole;
    // 3000 bytes need two units, so the result is 4096; it is not the file's exact length, which
    // GetFileSize gives.
    EXPECT_EQ(files.LoadFile(whole, "ms0:\\PSP\\a.bin"), 4096);  // rounded to whole 2048-byte units
    ASSERT_NE(whole.GetData(), nullptr);
    EXPECT_EQ(std::memcmp(whole.GetData(), bytes.data(), bytes.size()), 0);
    const uint8_t* tail = static_cast<const uint8_t*>(whole.GetData()) + 3000;
    EXPECT_EQ(std::count(tail, tail + 1096, 0), 1096);  // the rounding holds zeros

    EXPECT_TRUE(files.FileExists("ms0:/PSP/a.bin"));
    EXPECT_FALSE(files.FileExists("ms0:/PSP/empty.bin"));  // empty counts as missing
    EXPECT_FALSE(files.FileExists("ms0:/PSP/missing.bin"));
    EXPECT_EQ(files.GetFileSize("ms0:/PSP/a.bin"), 3000);
    EXPECT_EQ(files.GetFileSize("ms0:/PSP/missing.bin"), -1);

    CSystemHeapBuffer part;
    ASSERT_NE(part.Allocate(100), nullptr);
    // Part reads return the exact byte count without rounding: from 2950 there are 50 bytes left
    // of the 100 asked for.
    EXPECT_EQ(files.LoadFilePart(part, "ms0:/PSP/a.bin", 2950, 100, -1), 50);
    EXPECT_EQ(std::memcmp(part.GetData(), bytes.data() + 2950, 50), 0);
    EXPECT_EQ(files.LoadFilePart(part, "ms0:/PSP/a.bin", 3000, 100, -1), 0);  // at the end
    EXPECT_EQ(files.LoadFilePart(part, "ms0:/PSP/a.bin", 5000, 100, -1), 0);  // past the end
    EXPECT_EQ(files.LoadFilePart(part, "ms0:/PSP/a.bin", 0, 0, -1), 0);
    EXPECT_EQ(files.LoadFilePart(part, "ms0:/PSP/a.bin", 0, 101, -1), 0);  // buffer too small

    // The pointer starts as a non-null marker, so finding null after the failed load proves that
    // the call cleared it.
    void* data = reinterpret_cast<void*>(1);
    EXPECT_EQ(files.LoadFileToMemory(&data, "ms0:/PSP/missing.bin", kHeapGameResource), 0);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(files.LoadFileToMemory(&data, "ms0:/PSP/a.bin", kHeapGameResource), 4096);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(FindOwnerHeap(data), GetHeap(kHeapGameResource));
    EXPECT_EQ(std::memcmp(data, bytes.data(), bytes.size()), 0);
    // The loaded block belongs to the caller, who must give it back to the heap it came from.
    FreeToOwnerHeap(data);
}

TEST_F(FileSystemTest, IoDeviceWritesWithoutTruncating)
{
    // The cast relies on the fixture having registered "ms0:" as a CIoDevice.
    CIoDevice* ms = static_cast<CIoDevice*>(GetFileManager().FindDevice("ms0:", 0));
    std::vector<uint8_t> longer = Pattern(64, 1);
    std::vector<uint8_t> shorter = Pattern(16, 2);
    EXPECT_TRUE(ms->Write("ms0:/PSP/save.bin", longer.data(), 64));
    EXPECT_TRUE(ms->Write("ms0:/PSP/save.bin", shorter.data(), 16));
    // The second write replaced the first 16 bytes and left the other 48, so a shorter save does
    // not shrink the file.
    EXPECT_EQ(stdfs::file_size(m_base / "stick/PSP/save.bin"), 64u);  // the tail of the old file stays
    // Write creates a missing file but not a missing folder.
    EXPECT_FALSE(ms->Write("ms0:/NOFOLDER/save.bin", shorter.data(), 16));
    EXPECT_FALSE(ms->Write("ms0:/../save.bin", shorter.data(), 16));
}

TEST_F(FileSystemTest, RawFileSizeKeepsThePosition)
{
    WriteFile("host/raw.bin", Pattern(500));
    CRawFile file;
    EXPECT_FALSE(file.IsOpen());
    ASSERT_TRUE(file.Open("host0:/raw.bin", CRawFile::kOpenRead));
    EXPECT_TRUE(file.IsOpen());
    // The position is moved off zero so that a size query which seeks and does not return would be
    // noticed.
    EXPECT_EQ(file.Seek(123, 0), 123);
    EXPECT_EQ(file.GetSize(), 500);
    EXPECT_EQ(file.Tell(), 123);
    uint8_t bytes[10];
    EXPECT_EQ(file.Read(bytes, 10), 10);
    // Origin 2 is the end of the file, so the result equals its size and the next read gets
    // nothing.
    EXPECT_EQ(file.Seek(0, 2), 500);
    EXPECT_EQ(file.Read(bytes, 10), 0);
    // Starting the read succeeds even at the end of the file; the byte count comes from WaitAsync.
    // The buffer has to stay valid until then.
    ASSERT_TRUE(file.ReadAsync(bytes, 10));
    EXPECT_EQ(file.WaitAsync(), 0);  // at the end: nothing read
    file.Close();
    // Closing a file that is already closed must do no harm.
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(file.Open("host0:/missing.bin", CRawFile::kOpenRead));
    // A failed Open leaves the handle at -1, the same as a closed file.
    EXPECT_EQ(file.Handle(), -1);
    EXPECT_EQ(CRawFile::QueryFileSize("host0:/raw.bin"), 500);
    EXPECT_EQ(CRawFile::QueryFileSize("host0:/missing.bin"), -1);
}

TEST_F(FileSystemTest, MemoryStickNotices)
{
    EXPECT_TRUE(IsMemoryStickInserted());
    // Later counts are compared with this starting value, so the test does not depend on notices
    // counted before it.
    const uint32_t changes = GetMemoryStickChangeCount();
    plat::IoRemoveMemoryStick();
    EXPECT_TRUE(IsMemoryStickInserted());  // the notice runs only where callbacks are processed
    EXPECT_EQ(GetMemoryStickChangeCount(), changes);
    plat::CheckCallbacks();
    EXPECT_FALSE(IsMemoryStickInserted());
    EXPECT_EQ(GetMemoryStickChangeCount(), changes + 1);
    EXPECT_FALSE(GetFileManager().FileExists("ms0:/PSP/a.bin"));
    plat::IoInsertMemoryStick();
    // This sleep processes callbacks too, so the insert is noticed without a CheckCallbacks call.
    GetFileManager().SleepWithCallbacks(1);
    EXPECT_TRUE(IsMemoryStickInserted());
    // Removal and insertion each add one to the count.
    EXPECT_EQ(GetMemoryStickChangeCount(), changes + 2);
}

TEST_F(FileSystemTest, WatcherStartedWithoutStickWaitsForTheInsertNotice)
{
    plat::IoRemoveMemoryStick();
    // The removal notice is delivered before the watcher is started again, so it starts with an
    // empty slot and must learn of the stick from the next notice.
    plat::CheckCallbacks();
    CMemoryStickWatcher* watcher = GetFileManager().GetMemoryStickWatcher();
    ASSERT_NE(watcher, nullptr);
    ASSERT_TRUE(watcher->Start());
    EXPECT_FALSE(watcher->IsInserted());
    plat::IoInsertMemoryStick();
    plat::CheckCallbacks();
    EXPECT_TRUE(watcher->IsInserted());
    plat::IoRemoveMemoryStick();
    plat::CheckCallbacks();
    EXPECT_FALSE(watcher->IsInserted());
    watcher->Stop();
    plat::IoInsertMemoryStick();
    plat::CheckCallbacks();
    // The stick is back in, but a stopped watcher keeps its last known answer.
    EXPECT_FALSE(watcher->IsInserted());  // stopped: no more notices
}

TEST_F(FileSystemTest, SectorReadsBelowTheFirstSectorFail)
{
    CSystemHeapBuffer buffer;
    ASSERT_NE(buffer.Allocate(2048), nullptr);
    CFileManager& files = GetFileManager();
    // Sector 0 is refused by the whole, part and asynchronous loads alike; each reports it as 0.
    EXPECT_EQ(files.LoadSectors(buffer, "disc0:", 0, 2048, -1), 0);
    EXPECT_EQ(files.LoadSectorsPart(buffer, "disc0:", 0, 2048, -1), 0);
    fstest::LoadRecord record;
    EXPECT_EQ(files.BeginLoadSectors(buffer, "disc0:", 0, 2048, fstest::NewRecorder(&record), -1), 0u);
    // The recorder is deleted although no request was made. BeginLoadSectors takes it over even on
    // failure, so the caller must not delete it.
    EXPECT_TRUE(record.deleted);
}

TEST_F(FileSystemTest, DeviceTableKeepsAddressOrderAndReplacesKeys)
{
    CDeviceTable table;
    // The names sit in one array, so their addresses rise with the index and the expected order is
    // certain. Separate string literals would give no such order.
    static const char names[3][8] = {"a:", "b:", "c:"};
    CNullDevice devices[3];
    // Inserted as 2, 0, 1, so that the order checked below has to come from the table and not from
    // the calls.
    table.Insert({names[2], &devices[2]});
    table.Insert({names[0], &devices[0]});
    table.Insert({names[1], &devices[1]});
    ASSERT_EQ(table.Size(), 3);
    EXPECT_EQ(table.At(0).name, names[0]);
    EXPECT_EQ(table.At(2).name, names[2]);
    // A key already in the table gets the new device in place of the old one, and the size stays
    // at 3.
    table.Insert({names[1], &devices[0]});
    EXPECT_EQ(table.Size(), 3);
    ASSERT_NE(table.Find(names[1]), nullptr);
    EXPECT_EQ(table.Find(names[1])->device, &devices[0]);
    // Erase takes a position, not a key; position 0 holds the lowest address, names[0].
    table.Erase(0);
    EXPECT_EQ(table.Find(names[0]), nullptr);
    // A position past the end is ignored, so the two remaining entries stay.
    table.Erase(7);
    EXPECT_EQ(table.Size(), 2);
}

}  // namespace
