/*
 * Runs the data install from start to closing notice against a host folder that stands for the
 * disc and another for the memory stick. The fixture builds a small archive, opens it as the
 * "game:" device with an installed path, and gives the install screen hooks that read and write
 * one global record in place of the real screens. A test starts the install, calls
 * UpdateDataInstall once per frame, and plays the user by changing that record. Reading the same
 * game file before and after shows that the game gets the right bytes, whether from the disc or
 * the copy.
 */
#include "save/DataInstall.h"

#include "discarchive/DiscArchive.h"
#include "fs/ArchiveDevice.h"
#include "fs/DeviceSetup.h"
#include "fs/FileSync.h"
#include "fs/FsTestSupport.h"
#include "fs/IndexedHeapBuffer.h"
#include "platform/install/GameDataInstall.h"
#include "platform/umd/InstallKey.h"

#include <cstring>
#include <map>

namespace {

using fstest::FileSystemTest;
namespace stdfs = std::filesystem;

// The folder part must agree with Folder(), which names the same place on the host: "ms0:" is the
// "stick" folder below m_base.
constexpr const char* kInstalledPath = "ms0:/PSP/SAVEDATA/QVRT17302DATAINSTALL/LUMITARA.DBN";

// What the install reaches above itself, recorded: the UI values, its
// question (answered by the test) and the closing notices.
struct Screens
{
    // Reading an index that was not set creates it with the value 0, so the tests need not fill in
    // the values first.
    std::map<int32_t, int32_t> values;
    bool asking = false;
    int32_t questions = 0;
    int32_t answer = CDataInstallScreen::kAnswerOpen;
    std::vector<int32_t> notices;
    bool noticeAnswered = false;
};
// Global because the hooks below capture nothing and have no other way to reach it.
Screens g_screens;

const CDataInstallScreen::Hooks kHooks{
    [](int32_t index) { return g_screens.values[index]; },
    [](int32_t index, int32_t value) { g_screens.values[index] = value; },
    [](int32_t messageId) {
        EXPECT_EQ(messageId, CDataInstallScreen::kStopQuestion);
        g_screens.asking = true;
        ++g_screens.questions;
    },
    [] { return g_screens.answer; },
    [] { g_screens.asking = false; },
    [](int32_t messageId) { g_screens.notices.push_back(messageId); },
    [] { return g_screens.noticeAnswered; },
    [](bool on) { return SetInstalledEnabled(on); },
};

// The "game:" archive on the host folder with its installed path on the
// stick, the program's key, and the install object.
class DataInstallTest : public FileSystemTest
{
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        // Clears the platform's install status, so a result left by an earlier test is not read as
        // this one's.
        plat::GameInstallReset();
        g_screens = Screens{};
        // Large enough that the copy takes many frames; the whole install is expected to need more
        // than 50.
        m_piece = Pattern(200000, 5);
        std::string error;
        ASSERT_TRUE(discarchive::Build({{"Param/a.bin", 10, {m_piece}, false}}, {}, &m_archive, &error)) << error;
        ASSERT_TRUE(discarchive::WriteArchive(m_archive, (m_base / "host").string(), &error)) << error;
        CDeviceSetup& setup = GetDeviceSetup();
        // The key record points into the setup's own storage, so the bytes are copied there before
        // the record is made.
        std::memcpy(setup.installKeyStorage, plat::kSampleInstallKey, 16);
        setup.installKey = KeyRecord{setup.installKeyStorage, 16};
        m_device = NewInHeap<CArchiveDevice>(kHeapSystem, "game:", "");
        ASSERT_TRUE(
            m_device->Open("host0:/LUMITARA.BHD", "host0:/LUMITARA.BND", kInstalledPath, "host0:/LUMITARA.FAT"));
        m_device->SetInstallKey(&setup.installKey);
        ASSERT_TRUE(GetFileManager().AddDevice(m_device, 0));
        setup.gameDevice = m_device;
        CDataInstallScreen::SetHooks(kHooks);
        ASSERT_NE(CreateDataInstall(), nullptr);
    }
    void TearDown() override
    {
        // The install goes first, while its hooks and the device setup still exist, because
        // destroying it may stop a copy that is under way.
        DestroyDataInstall();
        CDataInstallScreen::SetHooks({});
        GetDeviceSetup() = CDeviceSetup{};
        plat::GameInstallReset();
        FileSystemTest::TearDown();
    }
    stdfs::path Folder() const { return m_base / "stick/PSP/SAVEDATA/QVRT17302DATAINSTALL"; }
    static int32_t Value(int32_t index) { return g_screens.values[index]; }
    // 0 or more during a copy, and -1 once the install has ended.
    static int32_t Percent() { return Value(CDataInstallScreen::kPercentValue); }
    // Frames until the install has told its end (bounded).
    static int32_t RunToNotice(int32_t limit = 500)
    {
        int32_t frames = 0;
        while (g_screens.notices.empty() && frames < limit) {
            UpdateDataInstall();
            ++frames;
        }
        return frames;
    }
    // Copies the bytes out because the buffer ends with this function. A failed load gives an
    // empty vector, which cannot equal m_piece.
    std::vector<uint8_t> ReadGameFile()
    {
        CIndexedHeapBuffer buffer(kHeapGameResource);
        const int32_t got = GetFileManager().LoadFile(buffer, "game:/Param/a.bin");
        const uint8_t* bytes = static_cast<const uint8_t*>(buffer.GetData());
        return got > 0 && bytes != nullptr ? std::vector<uint8_t>(bytes, bytes + got) : std::vector<uint8_t>{};
    }

    std::vector<uint8_t> m_piece;
    discarchive::Archive m_archive;
    CArchiveDevice* m_device = nullptr;
};

TEST_F(DataInstallTest, AWholeInstallShowsItsProgressTellsItsEndAndSwitchesTheGameToTheCopy)
{
    // A cancel request left over from before must be cleared by the start, or the install would
    // ask its stop question at once.
    g_screens.values[CDataInstallScreen::kCancelValue] = 1;  // from a screen before
    ASSERT_TRUE(StartDataInstall());
    EXPECT_FALSE(StartDataInstall());  // one at a time
    CDataInstallScreen* install = GetDataInstall();
    EXPECT_TRUE(install->IsRunning());
    EXPECT_EQ(Value(CDataInstallScreen::kCancelValue), 0);
    EXPECT_EQ(Value(CDataInstallScreen::kRestartValue), 1);
    int32_t last = 0, frames = 0;
    while (g_screens.notices.empty() && frames < 500) {
        UpdateDataInstall();
        ++frames;
        // The frame that brings the notice also sets the percent to -1 and has written PARAM.SFO,
        // so the checks below hold only for the frames before it.
        if (!g_screens.notices.empty())
            break;
        EXPECT_GE(Percent(), last);
        last = Percent();
        // PARAM.SFO comes last. Its absence marks a copy as incomplete, so it must not appear
        // while data is still being written.
        EXPECT_FALSE(stdfs::exists(Folder() / "PARAM.SFO"));
    }
    EXPECT_GT(frames, 50);  // in steps, one a frame
    EXPECT_EQ(g_screens.notices, std::vector<int32_t>{CDataInstallScreen::kDoneNotice});
    EXPECT_EQ(Percent(), -1);
    EXPECT_EQ(install->GetClosingNotice(), CDataInstallScreen::kDoneNotice);
    EXPECT_TRUE(stdfs::exists(Folder() / "PARAM.SFO"));
    EXPECT_TRUE(IsInstalledInUse());
    EXPECT_EQ(ReadGameFile(), m_piece);
    EXPECT_EQ(g_screens.questions, 0);

    // Running until the player has answered the notice.
    UpdateDataInstall();
    EXPECT_TRUE(install->IsRunning());
    g_screens.noticeAnswered = true;
    UpdateDataInstall();
    EXPECT_FALSE(install->IsRunning());
}

// Plays both answers in one install: first No, after which the copy goes on, then Yes, which ends
// it and removes the part already written.
TEST_F(DataInstallTest, TheStopQuestionHoldsTheCopyNoGoesOnAndYesLeavesNoCopy)
{
    ASSERT_TRUE(StartDataInstall());
    // Asked before the copy has begun: no question until it has.
    g_screens.values[CDataInstallScreen::kCancelValue] = 1;
    UpdateDataInstall();
    EXPECT_EQ(g_screens.questions, 0);
    // The second frame begins the copy, and the cancel request that was waiting now opens the
    // question.
    UpdateDataInstall();
    ASSERT_GT(Percent(), 0);
    EXPECT_EQ(g_screens.questions, 1);
    EXPECT_EQ(Value(CDataInstallScreen::kQuestionValue), 1);
    // The copy waits for the answer.
    const int32_t held = Percent();
    for (int32_t i = 0; i < 5; ++i)
        UpdateDataInstall();
    EXPECT_EQ(Percent(), held);
    g_screens.answer = CDataInstallScreen::kAnswerNo;
    // One update closes the question, clears the request and moves the copy on.
    UpdateDataInstall();
    EXPECT_FALSE(g_screens.asking);
    EXPECT_EQ(Value(CDataInstallScreen::kQuestionValue), 0);
    EXPECT_EQ(Value(CDataInstallScreen::kCancelValue), 0);
    EXPECT_GT(Percent(), held);

    // The earlier No is taken back before asking again; otherwise the second question would be
    // answered as soon as it opened.
    g_screens.answer = CDataInstallScreen::kAnswerOpen;
    g_screens.values[CDataInstallScreen::kCancelValue] = 1;
    UpdateDataInstall();
    ASSERT_EQ(g_screens.questions, 2);
    g_screens.answer = CDataInstallScreen::kAnswerYes;
    RunToNotice();
    EXPECT_EQ(g_screens.notices, std::vector<int32_t>{CDataInstallScreen::kStoppedNotice});
    EXPECT_EQ(Percent(), -1);
    EXPECT_FALSE(stdfs::exists(Folder() / "LUMITARA.DBN"));
    EXPECT_FALSE(stdfs::exists(Folder() / "PARAM.SFO"));
    EXPECT_FALSE(IsInstalledInUse());
    EXPECT_FALSE(IsInstalledDataAvailable());
    EXPECT_EQ(ReadGameFile(), m_piece);  // from the disc
}

// The ends short of a whole copy, each with its notice; the game keeps
// reading the disc.
TEST_F(DataInstallTest, EachFailureEndsWithItsNoticeAndTheGameOnTheDisc)
{
    // "before" changes the stick ahead of the start and "during" after up to ten frames of
    // copying; a null pointer means no change at that point.
    struct Case
    {
        const char* what;
        void (*before)();
        void (*during)();
        int32_t notice;
    };
    const Case cases[] = {
        {"no memory stick", [] { plat::IoRemoveMemoryStick(); }, nullptr, CDataInstallScreen::kNoMemoryStickNotice},
        {"a write-protected stick", [] { plat::IoSetMemoryStickReadOnly(true); }, nullptr,
         CDataInstallScreen::kWriteProtectedNotice},
        {"a full stick", [] { plat::IoPinMemoryStickFreeBytes(1000); }, nullptr, CDataInstallScreen::kNoSpaceNotice},
        {"the stick pulled", nullptr, [] { plat::IoRemoveMemoryStick(); }, CDataInstallScreen::kNoMemoryStickNotice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_screens = Screens{};
        if (c.before != nullptr)
            c.before();
        // The start succeeds even with no stick in place. The failure is told later, through the
        // notice.
        ASSERT_TRUE(StartDataInstall());
        for (int32_t i = 0; i < 10 && g_screens.notices.empty(); ++i)
            UpdateDataInstall();
        if (c.during != nullptr)
            c.during();
        RunToNotice();
        EXPECT_EQ(g_screens.notices, std::vector<int32_t>{c.notice});
        EXPECT_EQ(Percent(), -1);
        EXPECT_FALSE(IsInstalledInUse());
        // Undoes all the conditions, whichever was set, so the next case starts with a normal
        // stick. The stick has to be back before the folder on it is examined.
        plat::IoInsertMemoryStick();
        plat::IoSetMemoryStickReadOnly(false);
        plat::IoPinMemoryStickFreeBytes(-1);
        EXPECT_FALSE(stdfs::exists(Folder() / "PARAM.SFO"));
        EXPECT_FALSE(SetInstalledEnabled(true));  // what is left is not taken for a copy
        EXPECT_EQ(ReadGameFile(), m_piece);
        // The install counts as running until its notice is answered, and StartDataInstall refuses
        // while one runs, so the next case depends on this.
        g_screens.noticeAnswered = true;
        UpdateDataInstall();
        ASSERT_FALSE(GetDataInstall()->IsRunning());
        plat::GameInstallReset();
    }
}

TEST_F(DataInstallTest, AnInstallOverTheCopyInUseReadsTheDiscMeanwhileAndDestroyStopsIt)
{
    std::string error;
    // Puts a complete copy on the stick directly, without running an install, so that the game can
    // be reading it when the new install begins.
    ASSERT_TRUE(discarchive::WriteInstalledCopy(m_archive, plat::kSampleInstallKey, Folder().string(), &error));
    ASSERT_TRUE(SetInstalledEnabled(true));
    ASSERT_TRUE(StartDataInstall());
    // The copy is given up as soon as the install starts, since its files are about to be
    // replaced. Reads go to the disc from here on.
    EXPECT_FALSE(IsInstalledInUse());
    for (int32_t i = 0; i < 10; ++i)
        UpdateDataInstall();
    ASSERT_GT(Percent(), 0);
    // The old copy had this file. Its removal keeps a half-replaced copy from being taken for a
    // whole one.
    EXPECT_FALSE(stdfs::exists(Folder() / "PARAM.SFO"));
    EXPECT_EQ(ReadGameFile(), m_piece);
    // Leaving the title mid-copy stops it; the part goes.
    DestroyDataInstall();
    EXPECT_EQ(GetDataInstall(), nullptr);
    EXPECT_FALSE(stdfs::exists(Folder() / "LUMITARA.DBN"));
    // Destroying the object also brings the platform's install to its finished state, so no copy
    // is left running behind it.
    EXPECT_EQ(plat::GameInstallGetStatus(), plat::kGameInstallFinished);
}

TEST_F(DataInstallTest, NothingStartsWithoutTheDeviceOrItsKey)
{
    // The key needs 16 bytes, so 8 is refused. The length is put back before the device is taken
    // away, so the second refusal has one cause.
    GetDeviceSetup().installKey.length = 8;
    EXPECT_FALSE(StartDataInstall());
    GetDeviceSetup().installKey.length = 16;
    GetDeviceSetup().gameDevice = nullptr;
    EXPECT_FALSE(StartDataInstall());
    EXPECT_FALSE(GetDataInstall()->IsRunning());
    // The refusals come before the platform install is touched: its status is still that of a
    // fresh reset.
    EXPECT_EQ(plat::GameInstallGetStatus(), plat::kGameInstallNone);
}

}  // namespace
