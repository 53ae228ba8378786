/*
 * Checks the file calls on device paths such as "ms0:/PSP" against real files in a temporary
 * folder. Plain calls answer at once; an async call is only queued, and its result is collected by
 * a poll or a wait before the same handle takes another. Paths must stay inside the folder their
 * device is mapped to, and an installed backend gets the paths and handles it claims first. The
 * module's mappings, handles and settings outlive a single call, so the fixture resets them before
 * and after each test.
 */
#include "platform/io/FileIo.h"
#include "platform/io/IoBackend.h"
#include "platform/kernel/Callback.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class FileIoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::IoReset();
        char pattern[] = "/tmp/lumitara-io-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_base = pattern;
        fs::create_directories(m_base / "stick" / "PSP" / "SAVEDATA");
        fs::create_directories(m_base / "host");
        // This folder is beside the two device folders and is mapped to none, so no device path
        // may reach it. The confinement tests aim at the file in it.
        fs::create_directories(m_base / "outside");
        WriteHostFile(m_base / "outside" / "secret.bin", "secret");
        ASSERT_TRUE(plat::IoMapDevice("ms0:", (m_base / "stick").string()));
        ASSERT_TRUE(plat::IoMapDevice("host0:", (m_base / "host").string()));
    }
    void TearDown() override
    {
        plat::IoReset();
        fs::remove_all(m_base);
    }
    static void WriteHostFile(const fs::path& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    fs::path m_base;
};

TEST_F(FileIoTest, WritesReadsAndSeeksThroughTheDeviceFolder)
{
    int32_t handle = plat::IoOpen("ms0:/PSP/SAVEDATA/data.bin", plat::kIoWriteOnly | plat::kIoCreate, 0777);
    ASSERT_GE(handle, 3);
    EXPECT_EQ(plat::IoWrite(handle, "0123456789", 10), 10);
    EXPECT_EQ(plat::IoClose(handle), 0);
    EXPECT_TRUE(fs::exists(m_base / "stick" / "PSP" / "SAVEDATA" / "data.bin"));

    // Backslashes separate folders as slashes do.
    handle = plat::IoOpen("ms0:\\PSP\\SAVEDATA\\data.bin", plat::kIoReadOnly, 0);
    ASSERT_GE(handle, 3);
    EXPECT_EQ(plat::IoLseek(handle, 0, plat::kIoSeekEnd), 10);
    EXPECT_EQ(plat::IoLseek(handle, 4, plat::kIoSeekSet), 4);
    char bytes[16] = {};
    // From offset 4 only six of the ten bytes remain, so asking for 16 gives a short count and no
    // error. The zeroed buffer supplies the terminator that the string comparison needs.
    EXPECT_EQ(plat::IoRead(handle, bytes, sizeof(bytes)), 6);
    EXPECT_STREQ(bytes, "456789");
    // The read left the position at 10, so two back is 8.
    EXPECT_EQ(plat::IoLseek(handle, -2, plat::kIoSeekCur), 8);
    EXPECT_EQ(plat::IoRead(handle, bytes, 0), 0);
    EXPECT_EQ(plat::IoClose(handle), 0);

    plat::IoStat status;
    ASSERT_EQ(plat::IoGetStat("ms0:/PSP/SAVEDATA/data.bin", &status), 0);
    EXPECT_EQ(status.size, 10);
    // The mode can carry other bits too, so only the file bit is compared.
    EXPECT_EQ(status.mode & plat::kIoModeFile, plat::kIoModeFile);
    ASSERT_EQ(plat::IoGetStat("ms0:/PSP", &status), 0);
    EXPECT_EQ(status.mode & plat::kIoModeDirectory, plat::kIoModeDirectory);

    EXPECT_EQ(plat::IoMkdir("ms0:/PSP/NEW", 0777), 0);
    // Creating a folder that already exists is an error, not a silent success.
    EXPECT_LT(plat::IoMkdir("ms0:/PSP/NEW", 0777), 0);
    EXPECT_EQ(plat::IoRemove("ms0:/PSP/SAVEDATA/data.bin"), 0);
    EXPECT_EQ(plat::IoRemove("ms0:/PSP/SAVEDATA/data.bin"), plat::kIoErrorNotFound);
}

TEST_F(FileIoTest, FailuresAreNegativeCodes)
{
    EXPECT_EQ(plat::IoOpen("ms0:/missing.bin", plat::kIoReadOnly, 0), plat::kIoErrorNotFound);
    EXPECT_EQ(plat::IoOpen("ms0:/NOFOLDER/missing.bin", plat::kIoReadOnly, 0), plat::kIoErrorNotFound);
    plat::IoStat status;
    EXPECT_EQ(plat::IoGetStat("host0:/missing.bin", &status), plat::kIoErrorNotFound);
    // 3 is the lowest handle the tests expect to be given out; nothing is open here, so closing it
    // must fail.
    EXPECT_NE(plat::IoClose(3), 0);
    EXPECT_NE(plat::IoClose(-1), 0);
    EXPECT_LT(plat::IoRead(40, nullptr, 0), 0);
    EXPECT_EQ(plat::IoOpen("disc0:/PSP_GAME/x", plat::kIoReadOnly, 0), plat::kIoErrorNoDevice);  // not mapped
    EXPECT_LT(plat::IoOpen("ms0:/PSP", plat::kIoReadOnly, 0), 0);  // a folder is not a file
}

TEST_F(FileIoTest, StickAndDiscMatchCaseInsensitivelyHostDoesNot)
{
    WriteHostFile(m_base / "stick" / "PSP" / "SAVEDATA" / "Save.DAT", "abc");
    WriteHostFile(m_base / "host" / "Save.DAT", "abc");
    // The folder names differ in case as well as the file name, so each part of the path has to be
    // matched this way.
    int32_t handle = plat::IoOpen("ms0:/psp/savedata/SAVE.dat", plat::kIoReadOnly, 0);
    EXPECT_GE(handle, 0);
    plat::IoClose(handle);
    EXPECT_EQ(plat::IoOpen("host0:/save.dat", plat::kIoReadOnly, 0), plat::kIoErrorNotFound);
    handle = plat::IoOpen("host0:/Save.DAT", plat::kIoReadOnly, 0);
    EXPECT_GE(handle, 0);
    plat::IoClose(handle);
}

class FileIoConfinementTest : public FileIoTest, public ::testing::WithParamInterface<const char*>
{};

TEST_P(FileIoConfinementTest, PathsLeavingTheDeviceFolderFail)
{
    // A link inside the stick folder has a path that looks contained, so the check must follow
    // where it leads. One link goes to a file and one to a folder.
    fs::create_symlink(m_base / "outside" / "secret.bin", m_base / "stick" / "link.bin");
    fs::create_directory_symlink(m_base / "outside", m_base / "stick" / "linkdir");
    const char* path = GetParam();
    EXPECT_LT(plat::IoOpen(path, plat::kIoReadOnly, 0), 0) << path;
    // Opening to create is tried as well, since it could make a new file outside even where there
    // is nothing to read.
    EXPECT_LT(plat::IoOpen(path, plat::kIoWriteOnly | plat::kIoCreate, 0), 0) << path;
    plat::IoStat status;
    EXPECT_LT(plat::IoGetStat(path, &status), 0) << path;
    EXPECT_TRUE(fs::exists(m_base / "outside" / "secret.bin"));
    EXPECT_FALSE(fs::exists(m_base / "escaped.bin"));
}

// "ms0:/../escaped.bin" would land beside the stick folder, where the test looks for it.
// "ms0:/PSP/.." leads only back to the stick's own folder and is expected to fail all the same.
// The two /etc/passwd paths have no device or an unmapped one.
INSTANTIATE_TEST_SUITE_P(Escapes, FileIoConfinementTest,
                         ::testing::Values("ms0:/../outside/secret.bin", "ms0:/PSP/../../outside/secret.bin",
                                           "ms0:\\..\\outside\\secret.bin", "ms0:/../escaped.bin", "ms0:/link.bin",
                                           "ms0:/linkdir/secret.bin", "/etc/passwd", "nodev:/etc/passwd",
                                           "ms0:/PSP/.."));

TEST_F(FileIoTest, AsyncOperationsAnswerBusyForTheSetNumberOfPolls)
{
    WriteHostFile(m_base / "host" / "data.bin", "abcdefghij");
    // With a set number of polls the outcome does not depend on timing: two polls answer 1 (busy),
    // and the third answers 0 and hands over the result.
    plat::IoSetAsyncPollsBeforeDone(2);
    int64_t result = -100;
    int32_t handle = plat::IoOpenAsync("host0:/data.bin", plat::kIoReadOnly, 0777);
    ASSERT_GE(handle, 3);
    EXPECT_EQ(plat::IoPollAsync(handle, &result), 1);
    EXPECT_EQ(plat::IoPollAsync(handle, &result), 1);
    EXPECT_EQ(plat::IoPollAsync(handle, &result), 0);
    // The handle is given out before the open is done, and the open's own result is that handle
    // again.
    EXPECT_EQ(result, handle);
    EXPECT_LT(plat::IoPollAsync(handle, &result), 0);  // nothing pending any more

    ASSERT_EQ(plat::IoLseekAsync(handle, 0, plat::kIoSeekEnd), 0);
    EXPECT_EQ(plat::IoReadAsync(handle, nullptr, 0), plat::kIoErrorBusy);  // one operation at a time
    // A wait completes the operation without using up the polls first. It also collects the
    // result, which frees the handle for the next operation.
    EXPECT_EQ(plat::IoWaitAsyncCB(handle, &result), 0);
    EXPECT_EQ(result, 10);
    ASSERT_EQ(plat::IoLseekAsync(handle, 3, plat::kIoSeekSet), 0);
    EXPECT_EQ(plat::IoWaitAsync(handle, &result), 0);
    EXPECT_EQ(result, 3);
    char bytes[8] = {};
    ASSERT_EQ(plat::IoReadAsync(handle, bytes, 4), 0);
    // The buffer is filled only when the operation is performed, so it has to stay alive until a
    // poll or wait has collected the result.
    EXPECT_EQ(bytes[0], 0);  // not performed before its polls
    EXPECT_EQ(plat::IoWaitAsync(handle, &result), 0);
    EXPECT_EQ(result, 4);
    EXPECT_STREQ(bytes, "defg");
    ASSERT_EQ(plat::IoCloseAsync(handle), 0);
    // The handle stays valid for this one wait, so the result of the close can still be collected.
    EXPECT_EQ(plat::IoWaitAsync(handle, &result), 0);
    EXPECT_EQ(result, 0);
    EXPECT_NE(plat::IoClose(handle), 0);  // released by the close
}

TEST_F(FileIoTest, FailedAsyncOpenReportsTheCodeAndReleasesTheHandle)
{
    plat::IoSetAsyncPollsBeforeDone(0);
    int32_t handle = plat::IoOpenAsync("host0:/missing.bin", plat::kIoReadOnly, 0777);
    ASSERT_GE(handle, 3);
    int64_t result = 0;
    // The poll itself succeeds; the failure is in the result. Collecting it releases the handle,
    // so the next poll finds a bad one.
    EXPECT_EQ(plat::IoPollAsync(handle, &result), 0);
    EXPECT_EQ(result, plat::kIoErrorNotFound);
    EXPECT_EQ(plat::IoPollAsync(handle, &result), plat::kIoErrorBadHandle);
    int32_t again = plat::IoOpenAsync("host0:/missing.bin", plat::kIoReadOnly, 0777);
    EXPECT_EQ(again, handle);  // the slot was given back
    // Collects the second failure too, so that no operation is left pending.
    EXPECT_EQ(plat::IoWaitAsync(again, &result), 0);
}

// The last argument is the pointer given to CreateCallback, here the test's own counter.
int32_t CountCallback(int32_t, uint32_t, void* counter)
{
    ++*static_cast<int*>(counter);
    return 0;
}

TEST_F(FileIoTest, WaitingWithCallbacksRunsThem)
{
    WriteHostFile(m_base / "host" / "data.bin", "abc");
    int ran = 0;
    plat::CallbackId id = plat::CreateCallback("test", CountCallback, &ran);
    ASSERT_GT(id, 0);
    plat::IoSetAsyncPollsBeforeDone(3);
    int32_t handle = plat::IoOpenAsync("host0:/data.bin", plat::kIoReadOnly, 0777);
    // The notice stays pending until a wait that runs callbacks. IoWaitAsync is not one, so the
    // count is still 0 after it.
    plat::NotifyCallback(id, 1);
    int64_t result = 0;
    EXPECT_EQ(plat::IoWaitAsync(handle, &result), 0);
    EXPECT_EQ(ran, 0);
    ASSERT_EQ(plat::IoLseekAsync(handle, 0, plat::kIoSeekEnd), 0);
    // The delay leaves the result in place, so the wait after it still gets 3. One notice gives
    // one run across the two calls; which of them runs it is not pinned down.
    EXPECT_EQ(plat::IoDelayUntilAsyncDone(handle, 10), 0);
    EXPECT_EQ(plat::IoWaitAsyncCB(handle, &result), 0);
    EXPECT_EQ(result, 3);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(plat::IoClose(handle), 0);
    EXPECT_LT(plat::IoDelayUntilAsyncDone(handle, 10), 0);
    // The callback holds a pointer to the local counter, so it has to go before the test returns.
    plat::DeleteCallback(id);
}

TEST_F(FileIoTest, WorkerThreadPerformsAsyncReads)
{
    // IoSetAsyncPollsBeforeDone is not called here, so the module works in the mode it has after a
    // reset. The different last byte shows that the read got to the end of the file.
    std::string bytes(300000, 'x');
    bytes[299999] = 'y';
    WriteHostFile(m_base / "host" / "big.bin", bytes);
    int32_t handle = plat::IoOpenAsync("host0:/big.bin", plat::kIoReadOnly, 0777);
    ASSERT_GE(handle, 3);
    int64_t result = 0;
    ASSERT_EQ(plat::IoWaitAsync(handle, &result), 0);
    ASSERT_EQ(result, handle);
    // Larger than the file, so the result must be the 300000 bytes read and not the 400000 asked
    // for.
    std::vector<char> buffer(400000);
    ASSERT_EQ(plat::IoReadAsync(handle, buffer.data(), static_cast<uint32_t>(buffer.size())), 0);
    int32_t polled;
    // An answer of 1 means the read may still be writing to the buffer, so the buffer is not
    // looked at before the loop ends.
    while ((polled = plat::IoPollAsync(handle, &result)) == 1) {
    }
    EXPECT_EQ(polled, 0);
    EXPECT_EQ(result, 300000);
    EXPECT_EQ(buffer[299999], 'y');
    EXPECT_EQ(plat::IoClose(handle), 0);
}

// A backend serving "fake0:" with one handle, 0x1000, that reads 'z's.
namespace fake {
// Counts the operations that reach the backend. ClaimsPath and OwnsHandle leave it alone, because
// they only decide where a call goes.
int calls = 0;
bool ClaimsPath(const char* path, int32_t) { return std::string_view(path).starts_with("fake0:"); }
bool OwnsHandle(int32_t handle) { return handle == 0x1000; }
// The comma operator counts the call first and then gives the value on its right; the functions
// below work the same way.
int32_t Open(const char*, int32_t, int32_t) { return ++calls, 0x1000; }
int32_t Close(int32_t) { return ++calls, 0; }
int32_t Read(int32_t, void* data, uint32_t size)
{
    return ++calls, std::memset(data, 'z', size), static_cast<int32_t>(size);
}
int64_t Lseek(int32_t, int64_t offset, int32_t) { return ++calls, offset; }
int32_t GetStat(const char*, plat::IoStat* status) { return ++calls, status->size = 77, 0; }
int32_t Ioctl(int32_t, uint32_t command, const void*, int32_t, void*, int32_t)
{
    return ++calls, static_cast<int32_t>(command);
}
int32_t PollAsync(int32_t, int64_t* result) { return ++calls, *result = 5, 0; }
// Assignment binds tighter than the comma, so 6 or 7 goes into the result and 0 is returned. The
// two values show whether the wait was asked to run callbacks.
int32_t WaitAsync(int32_t, int64_t* result, bool callbacks) { return ++calls, *result = callbacks ? 6 : 7, 0; }
int32_t ReadAsync(int32_t, void*, uint32_t) { return ++calls, 0; }
int32_t LseekAsync(int32_t, int64_t, int32_t) { return ++calls, 0; }
int32_t CloseAsync(int32_t) { return ++calls, 0; }
// The entries are matched by position. Open appears twice, for the plain and the async open, and
// none of the entries writes.
const plat::IoBackend kBackend = {ClaimsPath, OwnsHandle, Open,       Close,     Read,       Lseek,     GetStat,
                                  Ioctl,      Open,       CloseAsync, ReadAsync, LseekAsync, PollAsync, WaitAsync};
}  // namespace fake

TEST_F(FileIoTest, ABackendServesThePathsAndHandlesItClaims)
{
    plat::IoSetBackend(&fake::kBackend);
    fake::calls = 0;
    int32_t handle = plat::IoOpen("fake0:/x", plat::kIoReadOnly, 0);
    EXPECT_EQ(handle, 0x1000);
    char bytes[4] = {};
    EXPECT_EQ(plat::IoRead(handle, bytes, 3), 3);
    EXPECT_STREQ(bytes, "zzz");
    EXPECT_EQ(plat::IoLseek(handle, 9, plat::kIoSeekSet), 9);
    // Refused without reaching the backend, which has no function for writing.
    EXPECT_EQ(plat::IoWrite(handle, bytes, 3), plat::kIoErrorDenied);
    EXPECT_EQ(plat::IoIoctl(handle, 0x42, nullptr, 0, nullptr, 0), 0x42);
    // Handle 3 is not the backend's, so the call stays with the module and fails there.
    EXPECT_EQ(plat::IoIoctl(3, 0x42, nullptr, 0, nullptr, 0), plat::kIoErrorInvalid);
    plat::IoStat status;
    EXPECT_EQ(plat::IoGetStat("fake0:/x", &status), 0);
    EXPECT_EQ(status.size, 77);
    EXPECT_EQ(plat::IoOpenAsync("fake0:/y", plat::kIoReadOnly, 0), 0x1000);
    EXPECT_EQ(plat::IoReadAsync(handle, bytes, 1), 0);
    int64_t result = 0;
    EXPECT_EQ(plat::IoPollAsync(handle, &result), 0);
    EXPECT_EQ(result, 5);
    EXPECT_EQ(plat::IoWaitAsyncCB(handle, &result), 0);
    EXPECT_EQ(result, 6);
    // Answers 0 for the backend's handle without calling into the backend, as the count below
    // shows.
    EXPECT_EQ(plat::IoDelayUntilAsyncDone(handle, 1000), 0);
    EXPECT_EQ(plat::IoCloseAsync(handle), 0);
    EXPECT_EQ(plat::IoClose(handle), 0);
    // Open, read, seek, ioctl and stat make five; the async open, read, poll, wait and close make
    // ten; the plain close is the eleventh. The refused write, the ioctl on handle 3 and the delay
    // add nothing.
    EXPECT_EQ(fake::calls, 11);
    // Other paths stay this module's.
    EXPECT_EQ(plat::IoOpen("host0:/missing", plat::kIoReadOnly, 0), plat::kIoErrorNotFound);
    plat::IoSetBackend(nullptr);
    EXPECT_EQ(plat::IoOpen("fake0:/x", plat::kIoReadOnly, 0), plat::kIoErrorNoDevice);
}

TEST_F(FileIoTest, MemoryStickNoticesAndProbe)
{
    int32_t probe = plat::IoOpen("msstor0p1:/", 3, 0);
    EXPECT_GE(probe, 0);
    EXPECT_EQ(plat::IoClose(probe), 0);
    // Passed by address with its size, 4 bytes, as the input block. The number does not come from
    // CreateCallback; registering accepts it anyway.
    int32_t callbackId = 7;
    EXPECT_EQ(plat::IoDevctl("fatms0:", plat::kIoDevctlMsRegister, &callbackId, 4, nullptr, 0), 0);
    EXPECT_LT(plat::IoDevctl("ms1:", plat::kIoDevctlMsRegister, &callbackId, 4, nullptr, 0), 0);

    // C++ has no arrays of length zero, so one element is declared and the spans below take none
    // of it.
    std::string_view none[1];
    EXPECT_TRUE(plat::IoHandleScriptEvent("msremove", std::span<const std::string_view>(none, 0)));
    EXPECT_FALSE(plat::IoIsMemoryStickInserted());
    EXPECT_LT(plat::IoOpen("msstor0p1:/", 3, 0), 0);
    // Without a stick the answer is the missing device, even for a path that would create a file.
    EXPECT_EQ(plat::IoOpen("ms0:/PSP/x.bin", plat::kIoWriteOnly | plat::kIoCreate, 0), plat::kIoErrorNoDevice);
    EXPECT_TRUE(plat::IoHandleScriptEvent("msinsert", std::span<const std::string_view>(none, 0)));
    EXPECT_TRUE(plat::IoIsMemoryStickInserted());
    // False means the event is not one of this module's; the two stick events answer true.
    EXPECT_FALSE(plat::IoHandleScriptEvent("press", std::span<const std::string_view>(none, 0)));
    EXPECT_EQ(plat::IoDevctl("fatms0:", plat::kIoDevctlMsUnregister, &callbackId, 4, nullptr, 0), 0);
    // The first call has already taken the registration away, so a second one has nothing to
    // remove and fails.
    EXPECT_LT(plat::IoDevctl("fatms0:", plat::kIoDevctlMsUnregister, &callbackId, 4, nullptr, 0), 0);

    plat::IoMapDevice("ms0:", "");
    EXPECT_FALSE(plat::IoIsMemoryStickInserted());  // no stick folder, no stick
}

}  // namespace
