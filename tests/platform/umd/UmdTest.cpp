/*
 * Exercises the disc drive layer: mounting a folder or an ISO image, activation, reads by name and
 * by raw sector, eject and insert, and installed data that needs a key. The fixture writes a small
 * disc folder into a fresh temporary directory and keeps the same bytes in m_files, so that what
 * the drive returns can be compared with what was written. A test mounts first and activates
 * second; before activation a raw open fails with a not-ready code. The drive is reached through
 * free functions and its state outlives a test, hence the resets before and after.
 */
#include "platform/io/FileIo.h"
#include "platform/kernel/Callback.h"
#include "platform/kernel/Clock.h"
#include "platform/kernel/KernelErrors.h"
#include "platform/umd/InstallKey.h"
#include "platform/umd/Umd.h"
#include "platform/umd/UmdIo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

// The i * 7 term repeats after 256 bytes, and 2048 is a multiple of 256, so without i >> 11 the
// sectors of a file would be identical and a read from the wrong one could pass. With it, seed 1
// gives 1 at offset 0 and 2 at offset 2048.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed + i * 7 + (i >> 11));
    return bytes;
}

// Parent folders are made first because an ofstream does not create them; an existing file is
// replaced.
void WriteFile(const stdfs::path& path, const std::vector<uint8_t>& bytes)
{
    stdfs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Global because RecordNotice is a plain function with no fixture to write to. Tests clear it
// before a step whose notices they compare exactly.
std::vector<uint32_t> g_notices;

int32_t RecordNotice(int32_t, uint32_t argument, void*)
{
    g_notices.push_back(argument);
    return 0;
}

// A disc folder with a few files of awkward sizes, and (when xorriso is
// installed) an ISO image of the same folder.
class UmdTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::UmdReset();
        plat::IoReset();
        // mkdtemp overwrites the X characters in place, so this has to be a writable array.
        char pattern[] = "/tmp/lumitara-umd-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_base = pattern;
        m_disc = m_base / "disc";
        // The sizes cover two sectors and a part (5000 = 2 * 2048 + 904), exactly one sector, a
        // single byte and a short file. Tests use LUMITARA.BND as m_files[0] and expect sector
        // numbers that follow from these sizes, so a change of order or length must be carried
        // into them.
        m_files = {
            {"PSP_GAME/USRDIR/LUMITARA.BND", Pattern(5000, 1)},
            {"PSP_GAME/USRDIR/movie/MOV07.pmf", Pattern(2048, 2)},
            {"PSP_GAME/USRDIR/font/jis2ucs.bin", Pattern(1, 3)},
            {"PSP_GAME/PARAM.SFO", Pattern(100, 4)},
        };
        for (const auto& [name, bytes] : m_files)
            WriteFile(m_disc / name, bytes);
        g_notices.clear();
    }

    void TearDown() override
    {
        // The drive is reset before the folder goes, so that no mounted disc refers to deleted
        // files.
        plat::UmdReset();
        plat::IoReset();
        stdfs::remove_all(m_base);
    }

    // Path of an image of the disc folder, or empty when no tool makes one.
    // Without extensions the image holds only upper-case ISO 9660 names.
    std::string MakeImage(bool withExtensions = true, const std::string& name = "disc")
    {
        if (std::system("command -v xorriso >/dev/null 2>&1") != 0)
            return {};
        // The two kinds get different file names, so making the plain image does not overwrite one
        // that is still mounted.
        std::string image = (m_base / (name + (withExtensions ? ".iso" : "-plain.iso"))).string();
        std::string command = std::string("xorriso -as mkisofs ") + (withExtensions ? "-R -J " : "") + "-quiet -o '" +
                              image + "' '" + (m_base / name).string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0)
            return {};
        return image;
    }

    // One read is enough because the 64 KiB buffer is larger than the fixture's files. A failed
    // open or read gives an empty vector, which cannot pass for a fixture file since none of them
    // is empty.
    static std::vector<uint8_t> ReadByName(const std::string& path)
    {
        int32_t handle = plat::UmdIoOpen(path.c_str(), plat::kIoReadOnly, 0);
        if (handle < 0)
            return {};
        std::vector<uint8_t> bytes(1 << 16);
        int32_t got = plat::UmdIoRead(handle, bytes.data(), static_cast<uint32_t>(bytes.size()));
        plat::UmdIoClose(handle);
        bytes.resize(got < 0 ? 0 : static_cast<size_t>(got));
        return bytes;
    }

    // The file's bytes read as raw sectors from the start sector its status gives.
    static std::vector<uint8_t> ReadBySectors(const std::string& path)
    {
        plat::IoStat status;
        if (plat::UmdIoGetStat(path.c_str(), &status) != 0)
            return {};
        // Round up to whole sectors: 5000 bytes need (5000 + 2047) / 2048 = 3, and 2048 bytes need
        // 1.
        uint32_t sectors = static_cast<uint32_t>((status.size + 2047) / 2048);
        std::vector<uint8_t> bytes(static_cast<size_t>(sectors) * 2048);
        int32_t raw = plat::UmdIoOpen("umd1:", plat::kIoReadOnly, 0);
        if (raw < 0)
            return {};
        // On umd1: the seek offset and the read length both count sectors, so the start sector is
        // passed unscaled and a full read returns the sector count.
        bool ok = plat::UmdIoLseek(raw, status.privateWords[0], plat::kIoSeekSet) == status.privateWords[0] &&
                  plat::UmdIoRead(raw, bytes.data(), sectors) == static_cast<int32_t>(sectors);
        plat::UmdIoClose(raw);
        if (!ok)
            return {};
        // Drop the padding behind the file's end: of the 6144 bytes read for a 5000-byte file,
        // 1144 go.
        bytes.resize(static_cast<size_t>(status.size));
        return bytes;
    }

    // Holding both routes against the same bytes ties the name lookup to the start sector in the
    // status. Needs a mounted and activated disc.
    void CheckEveryFile()
    {
        for (const auto& [name, bytes] : m_files) {
            SCOPED_TRACE(name);
            EXPECT_EQ(ReadByName("disc0:/" + name), bytes);
            EXPECT_EQ(ReadBySectors("disc0:/" + name), bytes);
        }
    }

    stdfs::path m_base;
    stdfs::path m_disc;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> m_files;
};

// Files take whole sectors one after another: PARAM.SFO 1 from 32, LUMITARA.BND 3 from 33, the
// font 1 from 36, the movie 1 from 37. The order goes by byte value, so capital L precedes the
// small f of font; a case-folding sort would swap them. The link is made before mounting because,
// if it counted, it would sort ahead of PARAM.SFO.
TEST_F(UmdTest, FolderDiscLaysFilesOutInSortedOrderFromSector32)
{
    // Links lead outside the disc: they are not part of it.
    stdfs::create_symlink("/etc/hostname", m_disc / "PSP_GAME/LINK.BIN");
    ASSERT_TRUE(plat::UmdMountDisc(m_disc.string()));
    ASSERT_EQ(plat::UmdActivate(1, "disc0:"), 0);
    // Sorted: PSP_GAME/PARAM.SFO, .../LUMITARA.BND, .../font/..., .../movie/...
    const std::pair<const char*, uint32_t> expected[] = {
        {"disc0:/PSP_GAME/PARAM.SFO", 32},
        {"disc0:/PSP_GAME/USRDIR/LUMITARA.BND", 33},
        {"disc0:/PSP_GAME/USRDIR/font/jis2ucs.bin", 36},
        {"disc0:/PSP_GAME/USRDIR/movie/MOV07.pmf", 37},
    };
    for (const auto& [path, sector] : expected) {
        plat::IoStat status;
        ASSERT_EQ(plat::UmdIoGetStat(path, &status), 0) << path;
        EXPECT_EQ(status.privateWords[0], sector) << path;
    }
    CheckEveryFile();
    // Names are found case-insensitively, with either separator.
    EXPECT_EQ(ReadByName("disc0:\\psp_game\\usrdir\\lumitara.bnd"), m_files[0].second);
    EXPECT_EQ(plat::UmdIoOpen("disc0:/PSP_GAME/missing.bin", plat::kIoReadOnly, 0), plat::kIoErrorNotFound);
    EXPECT_LT(plat::UmdIoOpen("disc0:/PSP_GAME/../x", plat::kIoReadOnly, 0), 0);
    EXPECT_EQ(plat::UmdIoOpen("disc0:/PSP_GAME/LINK.BIN", plat::kIoReadOnly, 0), plat::kIoErrorNotFound);
    EXPECT_LT(plat::UmdIoOpen("disc0:/PSP_GAME/PARAM.SFO", plat::kIoWriteOnly | plat::kIoCreate, 0), 0);
}

// An image brings its own layout, so no fixed sector numbers are expected here; ReadBySectors
// takes them from the status.
TEST_F(UmdTest, ImageDiscGivesTheSameBytesByNameAndBySector)
{
    std::string image = MakeImage();
    if (image.empty())
        GTEST_SKIP() << "xorriso is not installed: no ISO 9660 image to read";
    ASSERT_TRUE(plat::UmdMountDisc(image));
    ASSERT_EQ(plat::UmdActivate(1, "disc0:"), 0);
    CheckEveryFile();
    plat::IoStat status;
    ASSERT_EQ(plat::UmdIoGetStat("disc0:/PSP_GAME/USRDIR", &status), 0);
    EXPECT_EQ(status.mode & plat::kIoModeDirectory, plat::kIoModeDirectory);

    // Mounted over the first image without a second activation: the drive stays activated across
    // the change. The lower-case names in m_files are upper case on this image, so the lookups
    // depend on case being ignored.
    ASSERT_TRUE(plat::UmdMountDisc(MakeImage(false)));
    CheckEveryFile();
}

TEST_F(UmdTest, NeitherFolderNorImageIsRefused)
{
    // 40000 bytes reach past sector 16 (offset 32768), where ISO 9660 volume descriptors begin, so
    // the content and not the length rules the file out.
    WriteFile(m_base / "not-an-image.bin", Pattern(40000, 9));
    EXPECT_FALSE(plat::UmdMountDisc((m_base / "not-an-image.bin").string()));
    EXPECT_FALSE(plat::UmdMountDisc((m_base / "absent").string()));
    EXPECT_EQ(plat::UmdCheckMedium(), 0);
}

// A folder or image without PSP_GAME/USRDIR is not a game disc: it is refused
// like a missing one, and the disc in the drive stays.
TEST_F(UmdTest, DiscWithoutTheGameFolderIsRefused)
{
    ASSERT_TRUE(plat::UmdMountDisc(m_disc.string()));
    stdfs::create_directories(m_base / "empty");
    // The folders fail at different depths: nothing at all, PSP_GAME without USRDIR, and USRDIR
    // present but as a file.
    WriteFile(m_base / "nousrdir/PSP_GAME/PARAM.SFO", Pattern(10, 1));
    WriteFile(m_base / "usrdirfile/PSP_GAME/USRDIR", Pattern(10, 2));
    for (const char* folder : {"empty", "nousrdir", "usrdirfile"}) {
        EXPECT_FALSE(plat::UmdMountDisc((m_base / folder).string())) << folder;
    }
    const std::string image = MakeImage(true, "nousrdir");
    if (!image.empty()) {
        EXPECT_FALSE(plat::UmdMountDisc(image));
    }
    EXPECT_EQ(plat::UmdCheckMedium(), 1);
    ASSERT_EQ(plat::UmdActivate(1, "disc0:"), 0);
    CheckEveryFile();
}

// libcdio's complaints about a file that is no image name the file in the
// host's log instead of reaching stderr bare.
TEST_F(UmdTest, LibraryWarningsNameTheImage)
{
    // Long enough to include offset 32768, so that there is a descriptor for libcdio to read and
    // complain about.
    std::vector<uint8_t> bytes(40000, 0);
    bytes[16 * 2048] = 0xFD;  // a volume descriptor of no known type
    const std::string path = (m_base / "odd.iso").string();
    WriteFile(path, bytes);
    ::testing::internal::CaptureStderr();
    // The capture is already running, so the host's log lines and anything the library prints by
    // itself land in the same string.
    EXPECT_FALSE(plat::UmdMountDisc(path));
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("umd: " + path + ": "), std::string::npos) << log;
    // libcdio's default handler starts its warnings with ++, so that mark would betray a message
    // that bypassed the host's log.
    EXPECT_EQ(log.find("++"), std::string::npos) << log;
}

TEST_F(UmdTest, ActivationAndStateBits)
{
    EXPECT_EQ(plat::UmdGetDriveStat(), static_cast<int32_t>(plat::kUmdNotPresent));
    // The arguments are valid, so the empty drive is what gets reported. The wrong unit and the
    // wrong name are tried further down with a disc in, to single out the argument check.
    EXPECT_EQ(plat::UmdActivate(1, "disc0:"), plat::kUmdErrorNoDisc);
    ASSERT_TRUE(plat::UmdMountDisc(m_disc.string()));
    EXPECT_EQ(plat::UmdCheckMedium(), 1);
    EXPECT_EQ(plat::UmdGetDriveStat(), static_cast<int32_t>(plat::kUmdPresent));
    // Not activated: the disc's files are not reachable yet.
    EXPECT_EQ(plat::UmdIoOpen("umd1:", plat::kIoReadOnly, 0), plat::kUmdErrorNotReady);
    EXPECT_EQ(plat::UmdActivate(2, "disc0:"), plat::kUmdErrorInvalid);
    EXPECT_EQ(plat::UmdActivate(1, "disc1:"), plat::kUmdErrorInvalid);
    ASSERT_EQ(plat::UmdActivate(1, "disc0:"), 0);
    EXPECT_EQ(plat::UmdActivate(1, "disc0:"), 0);
    // Mounting alone set just the present bit; the initialised and ready bits come with
    // activation, and activating a second time is not an error.
    EXPECT_EQ(plat::UmdGetDriveStat(),
              static_cast<int32_t>(plat::kUmdPresent | plat::kUmdInitialised | plat::kUmdReady));
    EXPECT_EQ(plat::UmdWaitDriveStat(plat::kUmdReady), 0);
}

// Drive changes reach RecordNotice when CheckCallbacks runs, so the changes below are followed by
// that call before the notices are looked at.
TEST_F(UmdTest, EjectAndInsertNotifyTheCallbackAndReadsWaitForTheDrive)
{
    plat::CallbackId callback = plat::CreateCallback("UMD_Callback", RecordNotice, nullptr);
    ASSERT_GT(callback, 0);
    ASSERT_EQ(plat::UmdRegisterUmdCallBack(callback), 0);
    ASSERT_TRUE(plat::UmdMountDisc(m_disc.string()));
    ASSERT_EQ(plat::UmdActivate(1, "disc0:"), 0);
    plat::CheckCallbacks();
    // Mounting and activating may give several notices, so just the last one, with the final
    // state, is compared.
    ASSERT_FALSE(g_notices.empty());
    EXPECT_EQ(g_notices.back(), plat::kUmdPresent | plat::kUmdInitialised | plat::kUmdReady);

    int32_t raw = plat::UmdIoOpen("umd1:", plat::kIoReadOnly, 0);
    ASSERT_GE(raw, plat::kUmdFirstHandle);
    std::vector<uint8_t> sector(2048);
    const std::string_view eject[] = {"eject"};
    ASSERT_TRUE(plat::UmdHandleScriptEvent(eject[0], {}));
    // Cleared after the eject but before CheckCallbacks: a notice delivered straight from the
    // event would be lost here and the next comparison would fail.
    g_notices.clear();
    plat::CheckCallbacks();
    EXPECT_EQ(g_notices, (std::vector<uint32_t>{plat::kUmdNotPresent | plat::kUmdChanged}));
    EXPECT_EQ(plat::UmdGetDriveStat(), static_cast<int32_t>(plat::kUmdNotPresent | plat::kUmdChanged));
    // With the disc out, a read on an open handle, a new open and a status query return the
    // not-ready code instead of blocking.
    EXPECT_EQ(plat::UmdIoRead(raw, sector.data(), 1), plat::kUmdErrorNotReady);
    EXPECT_EQ(plat::UmdIoOpen("disc0:/PSP_GAME/PARAM.SFO", plat::kIoReadOnly, 0), plat::kUmdErrorNotReady);
    plat::IoStat status;
    EXPECT_EQ(plat::UmdIoGetStat("disc0:/PSP_GAME/PARAM.SFO", &status), plat::kUmdErrorNotReady);

    // The waits with a time-out give up; the clock moves on by the time-out.
    plat::UseVirtualClock(1000);
    // The virtual clock starts at 1000, so a time-out of 100 must bring it to at least 1100, with
    // no real waiting.
    EXPECT_EQ(plat::UmdWaitDriveStatWithTimer(plat::kUmdReady, 100), plat::kErrorTimeout);
    EXPECT_GE(plat::GetSystemTimeWide(), 1100u);
    EXPECT_EQ(plat::UmdWaitDriveStatCB(plat::kUmdReady, 300), plat::kErrorTimeout);
    // TearDown does not touch the clock, so a test that switches it has to switch it back.
    plat::UseRealClock();

    ASSERT_TRUE(plat::UmdHandleScriptEvent("insert", {}));
    g_notices.clear();
    plat::CheckCallbacks();
    // Insertion passes through an initialising state, and both steps must arrive, in this order.
    EXPECT_EQ(g_notices, (std::vector<uint32_t>{plat::kUmdPresent | plat::kUmdInitialising,
                                                plat::kUmdPresent | plat::kUmdInitialised | plat::kUmdReady}));
    EXPECT_EQ(plat::UmdWaitDriveStatWithTimer(plat::kUmdReady, 100), 0);
    // The handle opened before the eject reads again.
    EXPECT_EQ(plat::UmdIoRead(raw, sector.data(), 1), 1);
    EXPECT_EQ(plat::UmdIoClose(raw), 0);
    EXPECT_FALSE(plat::UmdHandleScriptEvent("press", {}));
    // Unregistered before it is deleted, so the drive does not keep the id of a deleted callback.
    // Removing it twice is an error.
    EXPECT_EQ(plat::UmdUnRegisterUmdCallBack(callback), 0);
    EXPECT_EQ(plat::UmdUnRegisterUmdCallBack(callback), plat::kUmdErrorInvalid);
    plat::DeleteCallback(callback);
}

TEST_F(UmdTest, DiscTakenOutForAWhileComesBackDuringAWait)
{
    ASSERT_TRUE(plat::UmdMountDisc(m_disc.string()));
    ASSERT_EQ(plat::UmdActivate(1, "disc0:"), 0);
    plat::UseVirtualClock(5000);
    const std::string_view args[] = {"20"};
    // The argument is how long the disc stays out, in thousands of clock units: from 5000, a value
    // of 20 puts its return at 5000 + 20 * 1000 = 25000.
    ASSERT_TRUE(plat::UmdHandleScriptEvent("eject", args));
    EXPECT_EQ(plat::UmdCheckMedium(), 0);
    // No one else can put it back: the wait itself lets the time pass.
    EXPECT_EQ(plat::UmdWaitDriveStatCB(plat::kUmdReady, 0), 0);
    EXPECT_GE(plat::GetSystemTimeWide(), 25000u);
    EXPECT_EQ(plat::UmdCheckMedium(), 1);
    plat::UseRealClock();

    const std::string_view bad[] = {"soon"};
    // A malformed or surplus argument still returns true, since the event name is known, but the
    // disc stays in, as the last check shows.
    EXPECT_TRUE(plat::UmdHandleScriptEvent("eject", bad));
    const std::string_view two[] = {"1", "2"};
    EXPECT_TRUE(plat::UmdHandleScriptEvent("eject", two));
    EXPECT_EQ(plat::UmdCheckMedium(), 1);
}

TEST_F(UmdTest, RawDiscSeeksAndReadsInSectors)
{
    ASSERT_TRUE(plat::UmdMountDisc(m_disc.string()));
    ASSERT_EQ(plat::UmdActivate(1, "disc0:"), 0);
    int32_t raw = plat::UmdIoOpen("umd1:", plat::kIoReadOnly, 0);
    ASSERT_GE(raw, 0);
    int64_t end = plat::UmdIoLseek(raw, 0, plat::kIoSeekEnd);
    EXPECT_EQ(end, 38);  // the last file (one sector at 37) ends the disc
    // Sectors before the first file and the tail of a file's last sector are zeros.
    std::vector<uint8_t> bytes(4 * 2048, 0xEE);
    // The buffer was filled with 0xEE, so zeros found in it were put there by the read.
    ASSERT_EQ(plat::UmdIoLseek(raw, 0, plat::kIoSeekSet), 0);
    ASSERT_EQ(plat::UmdIoRead(raw, bytes.data(), 1), 1);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[2047], 0);
    // Sector 35 is the third and last of LUMITARA.BND; with 36 and 37 that leaves three of the
    // four sectors asked for.
    ASSERT_EQ(plat::UmdIoLseek(raw, 35, plat::kIoSeekSet), 35);
    ASSERT_EQ(plat::UmdIoRead(raw, bytes.data(), 4), 3);  // short at the disc's end
    // 904 bytes of the file fall in its third sector, so index 903 is its last byte and index 904
    // the first of the padding.
    EXPECT_EQ(bytes[5000 - 2 * 2048 - 1], m_files[0].second[4999]);
    EXPECT_EQ(bytes[5000 - 2 * 2048], 0);
    EXPECT_EQ(plat::UmdIoRead(raw, bytes.data(), 1), 0);
    EXPECT_EQ(plat::UmdIoLseek(raw, -1, plat::kIoSeekSet), plat::kIoErrorInvalid);

    // The asynchronous calls report through the poll.
    int64_t result = -7;
    ASSERT_EQ(plat::UmdIoLseekAsync(raw, 33, plat::kIoSeekSet), 0);
    // The seek's result has not been collected yet, and until it is, the handle refuses another
    // request as busy.
    EXPECT_EQ(plat::UmdIoReadAsync(raw, bytes.data(), 1), plat::kIoErrorBusy);
    ASSERT_EQ(plat::UmdIoPollAsync(raw, &result), 0);
    EXPECT_EQ(result, 33);
    ASSERT_EQ(plat::UmdIoReadAsync(raw, bytes.data(), 2), 0);
    ASSERT_EQ(plat::UmdIoWaitAsync(raw, &result, true), 0);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4096),
              std::vector<uint8_t>(m_files[0].second.begin(), m_files[0].second.begin() + 4096));
    // After an asynchronous close the handle lives on until its result is collected; the next poll
    // no longer finds it.
    ASSERT_EQ(plat::UmdIoCloseAsync(raw), 0);
    ASSERT_EQ(plat::UmdIoPollAsync(raw, &result), 0);
    EXPECT_EQ(plat::UmdIoPollAsync(raw, &result), plat::kIoErrorBadHandle);

    // A failed asynchronous open reports its code once through the poll.
    int32_t missing = plat::UmdIoOpenAsync("disc0:/nothing", plat::kIoReadOnly, 0);
    ASSERT_GE(missing, plat::kUmdFirstHandle);
    ASSERT_EQ(plat::UmdIoPollAsync(missing, &result), 0);
    EXPECT_EQ(result, plat::kIoErrorNotFound);
    EXPECT_EQ(plat::UmdIoPollAsync(missing, &result), plat::kIoErrorBadHandle);
}

// The open succeeds with or without a record beside the file. The key is enforced on the handle,
// by the read and by the ioctl that sets it.
TEST_F(UmdTest, InstalledDataOpensOnlyWithTheRecordedKey)
{
    const stdfs::path stick = m_base / "stick";
    const stdfs::path folder = stick / "PSP/SAVEDATA/QVRT17302DATAINSTALL";
    WriteFile(folder / "LUMITARA.DBN", Pattern(3000, 5));
    ASSERT_TRUE(plat::IoMapDevice("ms0:", stick.string()));
    const char* path = "ms0:/PSP/SAVEDATA/QVRT17302DATAINSTALL/LUMITARA.DBN";
    std::vector<uint8_t> bytes(3000);

    // No record beside it: no key opens it.
    int32_t handle = plat::UmdIoOpen(path, plat::kIoInstalledData | plat::kIoReadOnly, 0);
    ASSERT_GE(handle, plat::kUmdFirstHandle);
    EXPECT_EQ(plat::UmdIoRead(handle, bytes.data(), 16), plat::kIoErrorInstallKey);
    EXPECT_EQ(plat::UmdIoIoctl(handle, plat::kIoctlSetInstallKey, plat::kSampleInstallKey, 16, nullptr, 0),
              plat::kIoErrorInstallKey);
    plat::UmdIoClose(handle);

    std::string record = plat::MakeInstallRecord(plat::kSampleInstallKey);
    WriteFile(folder / "PARAM.SFO", std::vector<uint8_t>(record.begin(), record.end()));
    // Opened anew, so that this handle starts with the record in place.
    handle = plat::UmdIoOpen(path, plat::kIoInstalledData | plat::kIoReadOnly, 0);
    ASSERT_GE(handle, 0);
    uint8_t wrong[16] = {};
    EXPECT_EQ(plat::UmdIoIoctl(handle, plat::kIoctlSetInstallKey, wrong, 16, nullptr, 0), plat::kIoErrorInstallKey);
    // A wrong length is an invalid argument, told apart from a wrong key. Neither failure locks
    // the handle, as the correct key is accepted next.
    EXPECT_EQ(plat::UmdIoIoctl(handle, plat::kIoctlSetInstallKey, plat::kSampleInstallKey, 8, nullptr, 0),
              plat::kIoErrorInvalid);
    ASSERT_EQ(plat::UmdIoIoctl(handle, plat::kIoctlSetInstallKey, plat::kSampleInstallKey, 16, nullptr, 0), 0);
    // Offsets and lengths count bytes here, unlike on umd1: from 1000, 2000 of the 3000 bytes
    // remain, so the read comes back short.
    ASSERT_EQ(plat::UmdIoLseek(handle, 1000, plat::kIoSeekSet), 1000);
    ASSERT_EQ(plat::UmdIoRead(handle, bytes.data(), 3000), 2000);
    EXPECT_EQ(bytes[0], Pattern(3000, 5)[1000]);
    EXPECT_EQ(plat::UmdIoClose(handle), 0);

    EXPECT_EQ(plat::UmdIoOpen("ms0:/PSP/none.DBN", plat::kIoInstalledData | plat::kIoReadOnly, 0),
              plat::kIoErrorNotFound);
}

TEST(InstallKeyTest, RecordAndHexRoundTrip)
{
    uint8_t key[16];
    std::string record = plat::MakeInstallRecord(plat::kSampleInstallKey);
    ASSERT_TRUE(plat::ReadInstallRecord(record.data(), static_cast<int32_t>(record.size()), key));
    EXPECT_EQ(std::memcmp(key, plat::kSampleInstallKey, 16), 0);
    // A record cut by three bytes, and one that ends after its first four, must be refused rather
    // than read past the given size.
    EXPECT_FALSE(plat::ReadInstallRecord(record.data(), static_cast<int32_t>(record.size()) - 3, key));
    EXPECT_FALSE(plat::ReadInstallRecord("PSF\0", 4, key));
    // 32 hex digits make 16 bytes, two digits each, so the final ff lands in key[15]. Too few
    // digits or a non-hex character is refused.
    EXPECT_TRUE(plat::ParseInstallKey("00112233445566778899aabbccddeeff", key));
    EXPECT_EQ(key[15], 0xFF);
    EXPECT_FALSE(plat::ParseInstallKey("0011", key));
    EXPECT_FALSE(plat::ParseInstallKey("zz112233445566778899aabbccddeeff", key));
}

}  // namespace
