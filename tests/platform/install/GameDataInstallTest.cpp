/*
 * Runs the data install against temporary host folders that play the disc and the memory stick,
 * then looks at what is left on the stick. Start begins a run, each GameInstallUpdate moves it one
 * step, and the status goes from initialising through running to quit, then to finished after a
 * shutdown. The rule behind the tests is that the record PARAM.SFO exists only beside a whole
 * copy: it goes before the old bytes do and comes back after the last new one. Install, disc and
 * file modules keep their state between calls, so the fixture resets all three around every test.
 */
#include "platform/install/GameDataInstall.h"

#include "platform/io/FileIo.h"
#include "platform/umd/Umd.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

constexpr const char* kSource = "disc0:/PSP_GAME/USRDIR/LUMITARA.BND";
constexpr const char* kCopy = "ms0:/PSP/SAVEDATA/QVRT17302DATAINSTALL/LUMITARA.DBN";
// 300000 / 2048 is 146.5, so 147 sectors. A hundredth of the file is 3000 bytes, which rounds up
// to two sectors, or 4096 bytes a step.
constexpr uint32_t kDataBytes = 300000;  // 147 sectors: 2 a step

// The same size and seed give the same bytes, so a test can rebuild the expected content instead
// of keeping it. Seed 9 is the disc's file and seed 3 the older copy, which keeps the two apart.
std::vector<uint8_t> Pattern(size_t size, uint32_t seed)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = seed;
    for (uint8_t& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 16);
    }
    return bytes;
}

// Creates missing parent folders and replaces a file that is already there.
void WriteFile(const stdfs::path& path, const std::vector<uint8_t>& bytes)
{
    stdfs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as empty, so comparing it with a non-empty pattern fails as
// it should.
std::vector<uint8_t> ReadFile(const stdfs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A disc folder holding the archive's data file in the drive, ready, and an
// empty stick.
class GameDataInstallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::GameInstallReset();
        plat::UmdReset();
        plat::IoReset();
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a string literal.
        char pattern[] = "/tmp/lumitara-install-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_base = pattern;
        m_data = Pattern(kDataBytes, 9);
        WriteFile(m_base / "disc/PSP_GAME/USRDIR/LUMITARA.BND", m_data);
        stdfs::create_directories(m_base / "stick");
        ASSERT_TRUE(plat::IoMapDevice("ms0:", (m_base / "stick").string()));
        ASSERT_TRUE(plat::UmdMountDisc((m_base / "disc").string()));
        // Mounting puts the disc in the drive; activating it is a separate step that the setup
        // also needs before a run can read from disc0:.
        ASSERT_EQ(plat::UmdActivate(1, "disc0:"), 0);
    }
    void TearDown() override
    {
        plat::GameInstallReset();
        plat::UmdReset();
        plat::IoReset();
        stdfs::remove_all(m_base);
    }
    stdfs::path Folder() const { return m_base / "stick/PSP/SAVEDATA/QVRT17302DATAINSTALL"; }
    bool HasRecord() const { return stdfs::exists(Folder() / "PARAM.SFO"); }
    // The defaults are a valid run, so a test passes only the argument it wants to be wrong. The
    // parameter block is a local and is gone once this returns, while the run goes on over later
    // updates.
    static int32_t Start(const char* source = kSource, const char* destination = kCopy)
    {
        plat::GameInstallParams params;
        params.source = source;
        params.destination = destination;
        params.key = plat::kSampleInstallKey;
        return plat::GameInstallInitStart(params);
    }
    // Updates until the run quits (bounded); the updates it took.
    static int32_t RunToQuit(int32_t limit = 1000)
    {
        int32_t updates = 0;
        // The limit keeps a run that never quits from hanging the tests; the caller's check of the
        // outcome then shows the failure. A run that has already quit takes 0 updates.
        while (plat::GameInstallGetStatus() != plat::kGameInstallQuit && updates < limit) {
            plat::GameInstallUpdate();
            ++updates;
        }
        return updates;
    }
    // An older whole copy of other bytes with its record.
    void WriteOldCopy()
    {
        // The old copy differs from the new one in both length and content, so a mix of the two
        // cannot pass for either. Its record is made with the same key a new run uses.
        WriteFile(Folder() / "LUMITARA.DBN", Pattern(5000, 3));
        const std::string record = plat::MakeInstallRecord(plat::kSampleInstallKey);
        WriteFile(Folder() / "PARAM.SFO", std::vector<uint8_t>(record.begin(), record.end()));
    }

    stdfs::path m_base;
    std::vector<uint8_t> m_data;
};

TEST_F(GameDataInstallTest, ACopyGoesInStepsAndItsRecordComesLast)
{
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(plat::GameInstallGetStatus(), plat::kGameInstallInitialising);
    EXPECT_EQ(Start(), plat::kGameInstallErrorBusy);
    // The first update copies no data, which is why the progress is still 0 after it and the steps
    // are counted from the next one.
    ASSERT_EQ(plat::GameInstallUpdate(), 0);  // the checks, the folders, the empty copy
    ASSERT_EQ(plat::GameInstallGetStatus(), plat::kGameInstallRunning);
    EXPECT_EQ(plat::GameInstallGetProgress(), 0);
    int32_t steps = 0, last = 0;
    while (plat::GameInstallGetStatus() == plat::kGameInstallRunning && steps < 200) {
        // Checked before each step: if the run were cut off here, no record may vouch for the
        // partial copy.
        EXPECT_FALSE(HasRecord()) << steps;
        plat::GameInstallUpdate();
        ++steps;
        const int32_t percent = plat::GameInstallGetProgress();
        EXPECT_GE(percent, last);
        last = percent;
    }
    // 73 full steps of 4096 bytes make 299008, and the 74th copies the last 992. That same update
    // also finishes the run, since no further one is made before the status reads quit.
    EXPECT_EQ(steps, 74);  // 147 sectors, two a step
    ASSERT_EQ(plat::GameInstallGetStatus(), plat::kGameInstallQuit);
    EXPECT_EQ(plat::GameInstallGetProgress(), 100);
    const plat::GameInstallResult result = plat::GameInstallGetResult();
    EXPECT_EQ(result.outcome, plat::GameInstallOutcome::Ok);
    EXPECT_EQ(result.bytes, kDataBytes);
    EXPECT_EQ(ReadFile(Folder() / "LUMITARA.DBN"), m_data);
    EXPECT_FALSE(stdfs::exists(Folder() / "PARAM.TMP"));

    // The copy reads through the installed data's key, as the game reads it.
    const int32_t handle = plat::IoOpen(kCopy, plat::kIoInstalledData | plat::kIoReadOnly, 0);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(plat::IoIoctl(handle, plat::kIoctlSetInstallKey, plat::kSampleInstallKey, 16, nullptr, 0), 0);
    std::vector<uint8_t> bytes(64);
    // 100000 is not a sector boundary (48 * 2048 + 1696), so the read starts in the middle of a
    // sector.
    ASSERT_EQ(plat::IoLseek(handle, 100000, plat::kIoSeekSet), 100000);
    ASSERT_EQ(plat::IoRead(handle, bytes.data(), 64), 64);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), m_data.begin() + 100000));
    plat::IoClose(handle);

    // The busy error also answers calls made in the wrong state: an update after the run has quit,
    // and a second shutdown.
    EXPECT_EQ(plat::GameInstallUpdate(), plat::kGameInstallErrorBusy);
    ASSERT_EQ(plat::GameInstallShutdownStart(), 0);
    EXPECT_EQ(plat::GameInstallGetStatus(), plat::kGameInstallFinished);
    EXPECT_EQ(plat::GameInstallShutdownStart(), plat::kGameInstallErrorBusy);
    EXPECT_EQ(Start(), 0);  // a finished run makes room for the next
}

TEST_F(GameDataInstallTest, ReplacingACopyTakesItsRecordAwayFirst)
{
    WriteOldCopy();
    ASSERT_EQ(Start(), 0);
    plat::GameInstallUpdate();
    EXPECT_FALSE(HasRecord());
    // One update has removed the record and emptied the old file, so the old record is gone before
    // new bytes arrive.
    EXPECT_EQ(stdfs::file_size(Folder() / "LUMITARA.DBN"), 0u);
    RunToQuit();
    EXPECT_EQ(plat::GameInstallGetResult().outcome, plat::GameInstallOutcome::Ok);
    EXPECT_TRUE(HasRecord());
    EXPECT_EQ(ReadFile(Folder() / "LUMITARA.DBN"), m_data);
}

// Every way a run ends short: its outcome, and what is left on the stick. A
// run refused before its first byte leaves an older copy whole; one cut
// short after it leaves neither the part nor a record.
struct ShortRun
{
    const char* name;
    int32_t cutAfter;  // copy steps before the cut; -1: before the start
    // A plain function pointer, so the lambdas below cannot capture anything and act only on the
    // modules' shared state.
    void (*cut)();
    plat::GameInstallOutcome outcome;
    bool oldCopyKept;
    bool partLeft;  // the stick was gone, so the part could not go
};

class GameDataInstallShortRunTest : public GameDataInstallTest, public ::testing::WithParamInterface<ShortRun>
{};

TEST_P(GameDataInstallShortRunTest, EndsWithItsOutcomeAndNoCopyTakenForWhole)
{
    const ShortRun& c = GetParam();
    WriteOldCopy();
    if (c.cutAfter < 0)
        c.cut();
    ASSERT_EQ(Start(), 0);
    // With cutAfter 10 this makes 11 updates: one to prepare and ten that copy 40960 of the 300000
    // bytes, about 13 percent. With -1 the loop does not run, as the cut was made before the
    // start.
    for (int32_t step = 0; step <= c.cutAfter; ++step)
        plat::GameInstallUpdate();
    if (c.cutAfter >= 0) {
        ASSERT_EQ(plat::GameInstallGetStatus(), plat::kGameInstallRunning);
        EXPECT_GT(plat::GameInstallGetProgress(), 0);
        c.cut();
    }
    RunToQuit();
    const plat::GameInstallResult result = plat::GameInstallGetResult();
    EXPECT_EQ(result.outcome, c.outcome);
    // Stopping on request is the one ending without an error code; the other outcomes must carry
    // one.
    EXPECT_EQ(result.errorCode != 0, c.outcome != plat::GameInstallOutcome::Stopped);
    // The stick comes back only after the result is taken. No update follows, so a part left by a
    // pulled stick stays where it is.
    plat::IoInsertMemoryStick();
    plat::IoSetMemoryStickReadOnly(false);
    if (c.oldCopyKept) {
        EXPECT_TRUE(HasRecord());
        EXPECT_EQ(ReadFile(Folder() / "LUMITARA.DBN"), Pattern(5000, 3));
    } else {
        EXPECT_FALSE(HasRecord());
        EXPECT_EQ(stdfs::exists(Folder() / "LUMITARA.DBN"), c.partLeft);
    }
}

// In TooLittleRoom the old copy's 5000 bytes and the 100000 free ones give 105000, short of the
// 300000 needed. The last three cases cut after ten steps; only the pulled stick leaves the part,
// because there was nothing to delete it from. The names become test names, so they must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cuts, GameDataInstallShortRunTest,
                         ::testing::Values(ShortRun{"NoStick", -1, [] { plat::IoRemoveMemoryStick(); },
                                                    plat::GameInstallOutcome::NoMemoryStick, true, false},
                                           ShortRun{"WriteProtected", -1, [] { plat::IoSetMemoryStickReadOnly(true); },
                                                    plat::GameInstallOutcome::WriteProtected, true, false},
                                           ShortRun{"TooLittleRoom", -1,
                                                    [] { plat::IoPinMemoryStickFreeBytes(100000); },
                                                    plat::GameInstallOutcome::NoSpace, true, false},
                                           ShortRun{"Stopped", 10, [] { plat::GameInstallStop(); },
                                                    plat::GameInstallOutcome::Stopped, false, false},
                                           ShortRun{"DiscTakenOut", 10, [] { plat::UmdEject(); },
                                                    plat::GameInstallOutcome::ReadFailed, false, false},
                                           ShortRun{"StickPulled", 10, [] { plat::IoRemoveMemoryStick(); },
                                                    plat::GameInstallOutcome::NoMemoryStick, false, true}),
                         [](const ::testing::TestParamInfo<ShortRun>& info) { return std::string(info.param.name); });

TEST_F(GameDataInstallTest, TheOldCopysRoomCountsAndAMissingFileIsAReadFailure)
{
    // Just room for the new copy once the old one's bytes are freed.
    WriteFile(Folder() / "LUMITARA.DBN", std::vector<uint8_t>(kDataBytes, 1));
    // 4096 free bytes alone are far too few, but with the 300000 of the old copy there are 304096.
    plat::IoPinMemoryStickFreeBytes(4096);
    ASSERT_EQ(Start(), 0);
    RunToQuit();
    EXPECT_EQ(plat::GameInstallGetResult().outcome, plat::GameInstallOutcome::Ok);
    // Moves the first run from quit to finished, from where another can start.
    plat::GameInstallShutdownStart();

    ASSERT_EQ(Start("disc0:/PSP_GAME/USRDIR/NONE.BND"), 0);
    RunToQuit();
    EXPECT_EQ(plat::GameInstallGetResult().outcome, plat::GameInstallOutcome::ReadFailed);
    EXPECT_EQ(plat::GameInstallGetResult().errorCode, plat::kIoErrorNotFound);
    EXPECT_TRUE(HasRecord());  // the whole copy before stays
}

TEST_F(GameDataInstallTest, BadParametersAreRefused)
{
    // Refused in turn: no source, a destination that is not on the stick, and a destination that
    // ends in a folder without a file name.
    EXPECT_EQ(Start("", kCopy), plat::kGameInstallErrorBadParams);
    EXPECT_EQ(Start(kSource, "host0:/LUMITARA.DBN"), plat::kGameInstallErrorBadParams);
    EXPECT_EQ(Start(kSource, "ms0:/PSP/SAVEDATA/QVRT17302DATAINSTALL/"), plat::kGameInstallErrorBadParams);
    plat::GameInstallParams params;
    params.source = kSource;
    params.destination = kCopy;
    EXPECT_EQ(plat::GameInstallInitStart(params), plat::kGameInstallErrorBadParams);  // no key
    // A refused start leaves no run behind, so the update that follows has nothing to work on.
    EXPECT_EQ(plat::GameInstallGetStatus(), plat::kGameInstallNone);
    EXPECT_EQ(plat::GameInstallUpdate(), plat::kGameInstallErrorBusy);
}

TEST(GameInstallStepBytesTest, AHundredthInWholeSectorsBetweenOneSectorAndHalfAMebibyte)
{
    // 204800 / 100 is exactly one sector, and one byte more rounds up to two. 571392 is 279
    // sectors, so 2.79 becomes 3, or 6144 bytes. 52428800 / 100 is 524288, just at the upper
    // limit, and 1 GiB is held to it.
    const std::pair<uint64_t, uint32_t> cases[] = {
        {1, 2048}, {204800, 2048}, {204801, 4096}, {571392, 6144}, {52428800, 524288}, {1u << 30, 524288},
    };
    for (const auto& [size, bytes] : cases)
        EXPECT_EQ(plat::GameInstallStepBytes(size), bytes) << size;
}

}  // namespace
