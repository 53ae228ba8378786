/*
 * Runs the game's real start-up over a small disc built in a temporary folder and checks what the
 * boot has loaded, created or torn down after a given number of frames. A test first collects
 * archive files, then Start writes and mounts the disc and initializes the game, and Frames drives
 * the updates. The boot moves through its steps to the title and waits there, so the frame counts
 * matter. The game, the devices and the managers are global, which is why the fixture resets them
 * around each test.
 */
#include "app/BootSequence.h"

#include "app/GameApp.h"
#include "app/GameTagSources.h"
#include "app/TaskManager.h"
#include "app/TitleSequence.h"
#include "binder/BinderWriter.h"
#include "discarchive/DiscArchive.h"
#include "fmg/FmgWriter.h"
#include "foundation/memory/VolatileMemLock.h"
#include "fs/BinderFile.h"
#include "gamedata/GameData.h"
#include "menu/UiSystem.h"
#include "param/ParamWriter.h"
#include "platform/display/Display.h"
#include "platform/io/FileIo.h"
#include "platform/umd/Umd.h"
#include "resource/MessageBank.h"
#include "resource/ParamFileBank.h"
#include "resource/ParamManager.h"
#include "sfx/SfxManager.h"
#include "village/VillageClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace stdfs = std::filesystem;

const stdfs::path kDiscSources = stdfs::path(LUMITARA_TEST_DATA_DIR) / "../data/disc";
// Keys that must stay without a table even when the binder on the disc holds one for them.
constexpr int32_t kNeverResident[] = {33, 57, 58, 59, 60, 61, 62, 63, 64, 65, 72, 81};
// Slot 0 is left out because it is filled earlier, in the first frame, and is checked on its own.
constexpr int32_t kMessageSlots[] = {2, 3, 4, 5, 6, 7, 18, 19};

// std::find returns the end pointer when the key is missing, so any other result means it is
// resident.
bool IsResident(int32_t key)
{
    const int32_t* keys = CBootSequence::ResidentParamKeys;
    return std::find(keys, keys + CBootSequence::kResidentParamKeyCount, key) !=
           keys + CBootSequence::kResidentParamKeyCount;
}

// Builds a table of one row whose first four bytes hold the value, so a test can tell from that
// value which table it reads.
std::vector<uint8_t> TableWithRow(uint32_t id, uint32_t value)
{
    CParamWriter writer;
    writer.AddRow(id, CParamRowBuilder().U32(0, value).Bytes());
    return writer.Build();
}

// The whole start-up of the game over a disc folder whose "game:" archive is
// written here with the tools, then frames; the boot is the record's first task.
class BootSequenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::IoReset();
        plat::UmdReset();
        plat::DisplaySetHeadless(true);
        // mkdtemp writes the unique name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/lumitara-boot-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_base = pattern;
        stdfs::create_directories(m_base / "stick/PSP");
        ASSERT_TRUE(plat::IoMapDevice("ms0:", (m_base / "stick").string()));
    }

    // The game is finalized while its devices are still mapped, and the folder goes last because
    // the disc and the memory stick live in it.
    void TearDown() override
    {
        if (m_started)
            GameAppFinalize(g_gameApp);
        GetVolatileMemoryLock().Unlock();
        plat::UmdReset();
        plat::IoReset();
        stdfs::remove_all(m_base);
    }

    // Only collects the file; nothing reaches the disc until Start, so add files before calling
    // it. Ids count up from 1 in the order of adding.
    void AddFile(const std::string& path, std::vector<uint8_t> bytes)
    {
        discarchive::ArchiveFile file;
        file.path = path;
        file.id = static_cast<uint32_t>(m_files.size() + 1);
        file.pieces.push_back(std::move(bytes));
        m_files.push_back(std::move(file));
    }

    // The sample disc's message files and test cast.
    void AddSampleMessagesAndCast()
    {
        for (const auto& entry : stdfs::directory_iterator(kDiscSources / "msg")) {
            std::vector<uint8_t> image;
            std::string error;
            ASSERT_TRUE(fmg::BuildFromSourceFile(entry.path().string(), false, &image, &error)) << error;
            // stem drops only the last extension, and .fmg takes its place.
            AddFile("msg/" + entry.path().stem().string() + ".fmg", std::move(image));
        }
        std::vector<uint8_t> cast;
        std::string error;
        ASSERT_TRUE(BuildParamFromFile((kDiscSources / "Param/Cast/Test001.param.txt").string(), &cast, &error))
            << error;
        AddFile("Param/Cast/Test001.param", std::move(cast));
    }

    // Writes the archive, puts the disc in and runs the start-up.
    void Start()
    {
        discarchive::Archive archive;
        std::string error;
        ASSERT_TRUE(discarchive::Build(m_files, {}, &archive, &error)) << error;
        ASSERT_TRUE(discarchive::WriteArchive(archive, (m_base / "disc/PSP_GAME/USRDIR").string(), &error)) << error;
        ASSERT_TRUE(plat::UmdMountDisc((m_base / "disc").string()));
        GameAppInitialize(g_gameApp);
        // Set before the check below, so that TearDown still finalizes the game if there is no
        // boot task.
        m_started = true;
        ASSERT_NE(Boot(), nullptr);
    }

    // Reads the task from the game record, so it is of use only after Start and before the game is
    // finalized.
    static CBootSequence* Boot() { return static_cast<CBootSequence*>(g_gameApp.m_bootSequence); }
    static void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            GameAppUpdate(g_gameApp);
    }

    stdfs::path m_base;
    std::vector<discarchive::ArchiveFile> m_files;
    // True while the game still has to be finalized by TearDown.
    bool m_started = false;
};

TEST_F(BootSequenceTest, SampleDataIsResidentAndTheTitleStartsOnTheEighthUpdate)
{
    CBinderWriter binder;
    uint16_t id = 0;
    for (const auto& entry : stdfs::directory_iterator(kDiscSources / "Param/Resident")) {
        std::vector<uint8_t> image;
        std::string error;
        ASSERT_TRUE(BuildParamFromFile(entry.path().string(), &image, &error)) << error;
        // The entry name keeps the inner extension: a source called Test001.param.txt would be
        // entered as Param/Test001.param.
        binder.AddEntry(id++, ("Param/" + entry.path().stem().string()).c_str(), image);
    }
    AddFile("Param/ResidentParam.bnd", binder.Build());
    AddSampleMessagesAndCast();
    Start();

    // OnAdd runs in the first frame's pass, before the boot's first update.
    Frames(1);
    EXPECT_TRUE(GetMessageBank()->IsLoaded(0));
    Frames(5);
    // After six frames the load step is current but its tables are not there yet. The seventh
    // frame moves on to starting the title, and the eighth creates it.
    EXPECT_EQ(Boot()->Step(), CBootSequence::kStepLoadResident);
    EXPECT_EQ(GetParamManager()->GetTable(2), nullptr);
    Frames(1);
    EXPECT_EQ(Boot()->Step(), CBootSequence::kStepStartTitle);
    EXPECT_EQ(Boot()->GetTitleSequence(), nullptr);
    // Game data and the title both appear in the eighth frame, so neither may exist after the
    // seventh. Flag 17 is 1 up to here and 0 once the title has been started.
    EXPECT_EQ(GetGameData(), nullptr);
    EXPECT_EQ(UiFlagGet(17), 1);
    Frames(1);
    ASSERT_NE(Boot()->GetTitleSequence(), nullptr);
    EXPECT_EQ(Boot()->Step(), CBootSequence::kStepWaitTitle);

    CParamManager& params = *GetParamManager();
    int32_t attached = 0;
    // Goes through all keys to check both directions: a resident key has a table with an image,
    // and any other key has no table at all.
    for (int32_t key = 0; key < kParamTableCount; ++key) {
        if (!IsResident(key)) {
            EXPECT_EQ(params.GetTable(key), nullptr) << key;
            continue;
        }
        ASSERT_NE(params.GetTable(key), nullptr) << key;
        EXPECT_TRUE(params.GetTable(key)->HasImage()) << FindParamTableName(key).name;
        ++attached;
    }
    // Guards the loop above, which would also pass if the resident list had lost some of its keys.
    EXPECT_EQ(attached, 80);
    for (int32_t slot : kMessageSlots)
        EXPECT_TRUE(GetMessageBank()->IsLoaded(slot)) << slot;
    // The table and its image are checked separately, because the slot has a table even when the
    // disc lacks the cast file.
    ASSERT_NE(GetParamFileBank()->GetTable(CBootSequence::kTestCastSlot), nullptr);
    EXPECT_TRUE(GetParamFileBank()->GetTable(CBootSequence::kTestCastSlot)->HasImage());
    EXPECT_NE(GetSfxManager(), nullptr);
    ASSERT_NE(GetGameData(), nullptr);
    EXPECT_NE(GetGameData()->GetPlayerAt(0), nullptr);
    // The message tags read the game through the game's own sources.
    EXPECT_NE(dynamic_cast<const CGameTagSources*>(&GetMessageTagSources()), nullptr);
    EXPECT_NE(g_villageClock, nullptr);
    EXPECT_EQ(UiFlagGet(0), 1);
    EXPECT_EQ(UiFlagGet(17), 0);

    // The title takes the task manager's next pass; the boot then waits on it.
    Frames(30);
    // The boot hands the title to the task manager but keeps its own pointer, through which it is
    // found in the task list here.
    EXPECT_TRUE(g_taskManager->Contains(Boot()->GetTitleSequence()));
    EXPECT_EQ(Boot()->Step(), CBootSequence::kStepWaitTitle);
}

TEST_F(BootSequenceTest, AttachesOnlyTheResidentKeysFindingEntriesByFileName)
{
    // Every table of the database is in the binder, under a path of its own,
    // except "Fog.Param" (key 1).
    CBinderWriter binder;
    for (const ParamTableRecord& table : ParamTableNames) {
        if (table.key == 1)
            continue;
        // Key 2 gets a different folder and backslashes, so it is found only if the lookup ignores
        // the path and compares the file name.
        const std::string name =
            table.key == 2 ? std::string("N:\\data\\Other\\") + table.name : std::string("Param/") + table.name;
        // The tables share row id 7, so the value tells them apart: key 5 holds 1005. A table
        // attached under the wrong key would show another number.
        binder.AddEntry(static_cast<uint16_t>(table.key), name.c_str(), TableWithRow(7, 1000 + table.key));
    }
    AddFile("Param/ResidentParam.bnd", binder.Build());
    Start();
    Frames(8);
    ASSERT_NE(Boot()->GetTitleSequence(), nullptr);

    CParamManager& params = *GetParamManager();
    // These tables are in the binder, so their absence shows that the boot picks by its own key
    // list and not by what the binder offers.
    for (int32_t key : kNeverResident)
        EXPECT_EQ(params.GetTable(key), nullptr) << key;
    // A resident table the binder lacks is there, without rows.
    ASSERT_NE(params.GetTable(1), nullptr);
    // A resident table without an entry is an object with no image and 0 rows, which differs from
    // the null of a key that is not resident.
    EXPECT_FALSE(params.GetTable(1)->HasImage());
    EXPECT_EQ(params.GetRowCount(1), 0);
    for (int32_t key : CBootSequence::ResidentParamKeys) {
        if (key == 1)
            continue;
        const CParamRowView row = params.GetRowView(key, 7);
        EXPECT_EQ(row.U32(0), static_cast<uint32_t>(1000 + key)) << key;
    }

    // The disc holds no message file and no test cast: their slots stay empty
    // and the game goes on.
    for (int32_t slot : kMessageSlots)
        EXPECT_FALSE(GetMessageBank()->IsLoaded(slot)) << slot;
    EXPECT_FALSE(GetMessageBank()->IsLoaded(0));
    // The cast slot behaves like a resident table: the table object is made even though there is
    // no file to fill it.
    ASSERT_NE(GetParamFileBank()->GetTable(CBootSequence::kTestCastSlot), nullptr);
    EXPECT_FALSE(GetParamFileBank()->GetTable(CBootSequence::kTestCastSlot)->HasImage());
    EXPECT_NE(GetGameData(), nullptr);
}

TEST_F(BootSequenceTest, WithoutTheResidentBinderEveryResidentTableIsEmpty)
{
    AddSampleMessagesAndCast();
    Start();
    Frames(8);
    ASSERT_NE(Boot()->GetTitleSequence(), nullptr);
    ASSERT_NE(Boot()->GetResidentBinder(), nullptr);
    // The binder object is still created when its file is missing; it just never counts as loaded,
    // and the boot goes on to the title.
    EXPECT_FALSE(Boot()->GetResidentBinder()->IsLoaded());
    for (int32_t key : CBootSequence::ResidentParamKeys) {
        ASSERT_NE(GetParamManager()->GetTable(key), nullptr) << key;
        EXPECT_FALSE(GetParamManager()->GetTable(key)->HasImage()) << key;
    }
    // The message files load independently of the binder, so its absence does not affect them.
    for (int32_t slot : kMessageSlots)
        EXPECT_TRUE(GetMessageBank()->IsLoaded(slot)) << slot;
}

TEST_F(BootSequenceTest, ATitleThatEndsTearsTheGameStateAndTheResidentDataDown)
{
    AddSampleMessagesAndCast();
    Start();
    Frames(8);
    CTitleSequence* title = Boot()->GetTitleSequence();
    ASSERT_NE(title, nullptr);
    // The title never ends by itself; taken out of the task list it counts as
    // ended.
    g_taskManager->RemoveNow(title);
    // The teardown takes several updates at most; the limit of 20 frames makes a boot that never
    // finishes fail the test instead of hanging it.
    for (int frame = 0; frame < 20 && !Boot()->IsDone(); ++frame)
        Frames(1);
    ASSERT_TRUE(Boot()->IsDone());
    EXPECT_EQ(Boot()->GetTitleSequence(), nullptr);
    EXPECT_EQ(GetGameData(), nullptr);
    EXPECT_EQ(g_villageClock, nullptr);
    EXPECT_EQ(GetSfxManager(), nullptr);
    EXPECT_EQ(UiFlagGet(0), 0);
    // After the teardown the tables are gone altogether, not merely without an image as they are
    // when a file is missing.
    for (int32_t key : CBootSequence::ResidentParamKeys)
        EXPECT_EQ(GetParamManager()->GetTable(key), nullptr) << key;
    // Slot 0 is included here: the teardown also unloads the messages that were read in the first
    // frame.
    for (int32_t slot : {0, 2, 3, 4, 5, 6, 7, 18, 19})
        EXPECT_FALSE(GetMessageBank()->IsLoaded(slot)) << slot;
    EXPECT_EQ(GetParamFileBank()->GetTable(CBootSequence::kTestCastSlot), nullptr);
}

TEST_F(BootSequenceTest, TheGamesTeardownWhileTheTitleRunsLeavesNoGameDataBehind)
{
    AddSampleMessagesAndCast();
    Start();
    Frames(8);
    ASSERT_NE(GetGameData(), nullptr);
    // Finalizes with the boot still waiting on the title, so the game state has to be released
    // without the boot's own closing steps having run over further frames.
    GameAppFinalize(g_gameApp);
    // Keeps TearDown from finalizing the game a second time.
    m_started = false;
    EXPECT_EQ(GetGameData(), nullptr);
    EXPECT_EQ(g_villageClock, nullptr);
    EXPECT_EQ(GetSfxManager(), nullptr);
}

}  // namespace
