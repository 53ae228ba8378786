/*
 * Checks that mounting the game's devices makes its path prefixes lead to the right bytes. The
 * fixture builds a disc folder with a packed archive and a loose movie file, plus a folder mapped
 * as the memory stick. A test chooses a disc, or none, then calls MountDevices and compares what
 * it loads with the patterns that went in. The disc and an installed copy are put in place before
 * the mount call.
 */
#include "app/DeviceMounts.h"

#include "app/core/HeapTable.h"
#include "discarchive/DiscArchive.h"
#include "foundation/memory/Heap.h"
#include "foundation/memory/HeapManager.h"
#include "foundation/memory/VolatileMemLock.h"
#include "fs/ArchiveDevice.h"
#include "fs/DeviceSetup.h"
#include "fs/FileManager.h"
#include "fs/FileSync.h"
#include "fs/IndexedHeapBuffer.h"
#include "platform/io/FileIo.h"
#include "platform/kernel/Callback.h"
#include "platform/umd/InstallKey.h"
#include "platform/umd/Umd.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace stdfs = std::filesystem;

std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> bytes(size);
    // The step of 13 repeats after 256 bytes; the shifted term moves the values on by one every
    // 512, so swapped or repeated 512-byte blocks show up. With seed 1, byte 0 is 31 and byte 512
    // is 32.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(seed * 31 + i * 13 + (i >> 9));
    return bytes;
}

void WriteFile(const stdfs::path& path, const std::vector<uint8_t>& bytes)
{
    stdfs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The heap table, a disc folder with the archive and a movie, a memory stick,
// and the mount step on top.
class DeviceMountsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::IoReset();
        plat::UmdReset();
        ASSERT_NE(CreateHeapManager(), nullptr);
        ASSERT_TRUE(SetupHeaps());
        // mkdtemp writes the chosen name over the X letters, so the template has to be a writable
        // array.
        char pattern[] = "/tmp/lumitara-mount-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_base = pattern;
        m_disc = m_base / "disc";
        m_font = Pattern(65536, 1);
        m_param = Pattern(3000, 2);
        m_movie = Pattern(5000, 3);
        std::vector<discarchive::ArchiveFile> files = {
            {"font/jis2ucs.bin", 1, {m_font}, true},
            {"Param/Cast/Cast100.param", 2, {m_param}, false},
        };
        std::string error;
        ASSERT_TRUE(discarchive::Build(files, {}, &m_archive, &error)) << error;
        ASSERT_TRUE(discarchive::WriteArchive(m_archive, (m_disc / "PSP_GAME/USRDIR").string(), &error)) << error;
        // The movie lies beside the archive as a plain file, since "movie:" leads to a path on the
        // disc and not to an archive entry.
        WriteFile(m_disc / "PSP_GAME/USRDIR/movie/MOV07.pmf", m_movie);
        stdfs::create_directories(m_base / "stick/PSP");
        ASSERT_TRUE(plat::IoMapDevice("ms0:", (m_base / "stick").string()));
    }

    void TearDown() override
    {
        // The devices are unmounted while the heaps that hold their buffers still exist; the
        // folder is deleted last, after the I/O layer has been reset.
        UnmountDevices(GetDeviceSetup());
        plat::CheckCallbacks();
        ShutdownHeaps();
        GetVolatileMemoryLock().Unlock();
        plat::UmdReset();
        plat::IoReset();
        stdfs::remove_all(m_base);
    }

    static std::vector<uint8_t> Load(const char* path)
    {
        CIndexedHeapBuffer buffer(kHeapGameResource);
        // A failed load and an empty file both come back as an empty vector. The bytes are copied
        // out because the buffer object ends with this call.
        int32_t got = LoadFileSync(buffer, path, false);
        if (got <= 0 || buffer.GetData() == nullptr)
            return {};
        const uint8_t* data = static_cast<const uint8_t*>(buffer.GetData());
        return std::vector<uint8_t>(data, data + got);
    }

    std::string MakeImage()
    {
        if (std::system("command -v xorriso >/dev/null 2>&1") != 0)
            return {};
        // The image lies beside the disc folder, not in it, so it cannot be packed into itself. An
        // empty result means that xorriso is missing or failed, and the caller then skips its
        // test.
        std::string image = (m_base / "disc.iso").string();
        std::string command =
            "xorriso -as mkisofs -R -J -quiet -o '" + image + "' '" + m_disc.string() + "' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0 ? image : std::string();
    }

    stdfs::path m_base, m_disc;
    discarchive::Archive m_archive;
    std::vector<uint8_t> m_font, m_param, m_movie;
};

TEST_F(DeviceMountsTest, MountsTheGameMovieEventAndAiNamespacesAndTheLoaderKeys)
{
    ASSERT_TRUE(plat::UmdMountDisc(m_disc.string()));
    CDeviceSetup& setup = GetDeviceSetup();
    MountDevices(setup);
    CFileManager& files = GetFileManager();

    ASSERT_NE(setup.gameDevice, nullptr);
    EXPECT_EQ(files.FindDevice("game:/x", 0), setup.gameDevice);
    EXPECT_EQ(Load("game:/font/jis2ucs.bin"), m_font);
    // Backslashes lead to the same archive entry as forward slashes.
    EXPECT_EQ(Load("game:\\Param\\Cast\\Cast100.param"), m_param);

    CString256 full;
    files.MakeFullPath(full, "movie:/MOV07.pmf");
    EXPECT_STREQ(full.Data(), "disc0:/PSP_GAME/USRDIR/movie/MOV07.pmf");
    EXPECT_TRUE(FileExists("movie:/MOV07.pmf"));
    EXPECT_EQ(GetFileSizeSync("movie:/MOV07.pmf"), 5000);

    // Event and AI files are read through "game:"; their own mounts resolve nothing.
    for (const char* path : {"event:/ev0001.evt", "event:/font/jis2ucs.bin", "ai:/com0001.stm"}) {
        // The font is in the archive, so its failure under "event:" shows that this prefix does
        // not fall back to "game:".
        EXPECT_FALSE(FileExists(path)) << path;
        EXPECT_EQ(GetFileSizeSync(path), -1) << path;
    }

    EXPECT_NE(files.GetDecipher(), nullptr);
    ASSERT_NE(files.GetDigestKey(), nullptr);
    EXPECT_EQ(files.GetDigestKey()->length, 64);
    // The file manager's key points into the setup and is no copy, so the setup must live as long
    // as the key is in use.
    EXPECT_EQ(files.GetDigestKey()->data, setup.digestKeyStorage);
    ASSERT_NE(files.GetCheckValue(), nullptr);
    EXPECT_EQ(files.GetCheckValue()->length, 8);
    EXPECT_EQ(setup.installKey.length, 16);
    EXPECT_EQ(std::memcmp(setup.installKeyStorage, plat::GetInstallKey(), 16), 0);
    ASSERT_NE(setup.stagingA, nullptr);
    ASSERT_NE(setup.stagingB, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(setup.stagingA) % 64, 0u);
    EXPECT_EQ(files.GetStagingSize(), 0x20000);
    // The mount step is the system heap's first user: it must leave most of it.
    CHeap* system = GetHeap(kHeapSystem);
    std::printf("system heap after the mounts: %u of %u bytes used\n", system->GetUsedSize(), system->GetTotalSize());
    EXPECT_LT(system->GetUsedSize(), system->GetTotalSize() / 2);
}

TEST_F(DeviceMountsTest, InstalledCopyMadeWithTheProgramsKeyIsUsed)
{
    std::string error;
    const stdfs::path folder = m_base / "stick/PSP/SAVEDATA/QVRT17302DATAINSTALL";
    // The copy uses the key that the mount step also places in the setup, and it is on the stick
    // before MountDevices runs.
    ASSERT_TRUE(discarchive::WriteInstalledCopy(m_archive, plat::GetInstallKey(), folder.string(), &error));
    ASSERT_TRUE(plat::UmdMountDisc(m_disc.string()));
    MountDevices(GetDeviceSetup());
    CArchiveDevice* game = GetDeviceSetup().gameDevice;
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->IsInstalledAvailable());
    ASSERT_TRUE(game->SetInstalledEnabled(true));
    EXPECT_EQ(Load("game:/Param/Cast/Cast100.param"), m_param);
    EXPECT_EQ(Load("game:/font/jis2ucs.bin"), m_font);
}

TEST_F(DeviceMountsTest, WithoutADiscGameResolvesNothing)
{
    MountDevices(GetDeviceSetup());
    // The device object is created even with no disc, so a non-null pointer does not mean that
    // "game:" paths can be read.
    EXPECT_NE(GetDeviceSetup().gameDevice, nullptr);
    EXPECT_TRUE(Load("game:/font/jis2ucs.bin").empty());
    EXPECT_FALSE(FileExists("movie:/MOV07.pmf"));
}

TEST_F(DeviceMountsTest, ImageOfTheDiscFolderGivesTheSameBytes)
{
    std::string image = MakeImage();
    if (image.empty())
        GTEST_SKIP() << "xorriso is not installed: no ISO 9660 image of the disc folder";
    ASSERT_TRUE(plat::UmdMountDisc(image));
    MountDevices(GetDeviceSetup());
    EXPECT_EQ(Load("game:/font/jis2ucs.bin"), m_font);
    EXPECT_EQ(Load("game:/Param/Cast/Cast100.param"), m_param);
    EXPECT_EQ(GetFileSizeSync("movie:/MOV07.pmf"), 5000);
}

}  // namespace
