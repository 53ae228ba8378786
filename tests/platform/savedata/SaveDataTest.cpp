#include "platform/display/Display.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeMemory.h"
#include "platform/io/FileIo.h"
#include "platform/pad/Pad.h"
#include "platform/savedata/SaveData.h"
#include "platform/savedata/SaveDataInfo.h"
#include "saveslot/SaveSlotWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using plat::SaveDataMode;
using plat::SaveDataOutcome;

std::vector<uint8_t> ReadHost(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> Image(uint8_t fill)
{
    saveslot::SlotSource source;
    std::vector<uint8_t> image = saveslot::BuildImage(source);
    for (size_t i = 64; i < image.size(); i += 97)
        image[i] = fill;
    return image;
}

class SaveDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::IoReset();
        plat::PadReset();
        plat::SaveDataReset();
        char pattern[] = "/tmp/lumitara-savedata-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_stick = pattern;
        ASSERT_TRUE(plat::IoMapDevice("ms0:", m_stick.string()));
    }
    void TearDown() override
    {
        plat::SaveDataReset();
        plat::PadReset();
        plat::IoReset();
        fs::remove_all(m_stick);
    }
    fs::path SlotFolder(int slot) const
    {
        char name[16];
        std::snprintf(name, sizeof name, "SAVESLOT%02d", slot);
        return m_stick / "PSP" / "SAVEDATA" / name;
    }
    void Start(SaveDataMode mode, std::vector<uint8_t>& buffer, int32_t slot = -1, int32_t kind = 6)
    {
        plat::SaveDataParams params;
        params.mode = mode;
        params.kind = kind;
        params.slot = slot;
        params.title = "Village day 1";
        params.buffer = buffer.data();
        params.size = uint32_t(buffer.size());
        ASSERT_EQ(plat::SaveDataInitStart(params), 0);
        plat::SaveDataUpdate();  // visible
        plat::SaveDataUpdate();  // the pad's first sample
    }
    static void Press(uint32_t button)
    {
        plat::PadInjectPress(button);
        plat::SaveDataUpdate();
        plat::PadInjectRelease(button);
        plat::SaveDataUpdate();
    }
    // Updates until the run quits (at most n frames); the outcome.
    static plat::SaveDataResult RunOut(int n = 40)
    {
        for (int i = 0; i < n && plat::SaveDataGetStatus() == plat::kSaveDataVisible; ++i)
            plat::SaveDataUpdate();
        EXPECT_EQ(plat::SaveDataGetStatus(), plat::kSaveDataQuit);
        plat::SaveDataResult result = plat::SaveDataGetResult();
        EXPECT_EQ(plat::SaveDataShutdownStart(), 0);
        EXPECT_EQ(plat::SaveDataGetStatus(), plat::kSaveDataFinished);
        return result;
    }
    void Save(const std::vector<uint8_t>& image, int32_t slot)
    {
        std::vector<uint8_t> buffer = image;
        Start(SaveDataMode::ListSave, buffer, slot);
        Press(plat::kPadButtonCircle);
        if (fs::exists(SlotFolder(slot) / "SAVE.DAT")) {
            Press(plat::kPadButtonLeft);  // the question starts on "no"
            Press(plat::kPadButtonCircle);
        }
        EXPECT_EQ(RunOut().outcome, SaveDataOutcome::Ok);
    }
    plat::SaveDataResult Load(std::vector<uint8_t>& buffer, int32_t slot)
    {
        Start(SaveDataMode::ListLoad, buffer, slot);
        Press(plat::kPadButtonCircle);
        plat::SaveDataResult result = RunOut();
        return result;
    }
    fs::path m_stick;
};

TEST_F(SaveDataTest, ListSaveThenListLoadGivesTheSameBytesAndARecord)
{
    const std::vector<uint8_t> image = Image(7);
    Save(image, 3);
    EXPECT_EQ(ReadHost(SlotFolder(3) / "SAVE.DAT"), image);
    plat::SaveSlotInfo info;
    ASSERT_TRUE(plat::ParseSaveSlotInfo(ReadHost(SlotFolder(3) / "SLOTINFO.TXT"), &info));
    EXPECT_EQ(info.title, "Village day 1");
    EXPECT_EQ(info.size, image.size());
    EXPECT_FALSE(info.hasPrevious);
    EXPECT_FALSE(fs::exists(SlotFolder(3) / "SAVE.TMP"));
    EXPECT_FALSE(fs::exists(SlotFolder(3) / "SLOTINFO.TMP"));

    std::vector<uint8_t> buffer(image.size(), 0);
    plat::SaveDataResult result = Load(buffer, -1);  // the cursor starts on the first save
    EXPECT_EQ(result.outcome, SaveDataOutcome::Ok);
    EXPECT_EQ(result.slot, 3);
    EXPECT_EQ(buffer, image);
}

TEST_F(SaveDataTest, OverwriteQuestionNoKeepsTheOldSaveAndCrossCancels)
{
    const std::vector<uint8_t> first = Image(1);
    Save(first, 0);
    std::vector<uint8_t> second = Image(2);
    Start(SaveDataMode::ListSave, second, 0);
    Press(plat::kPadButtonCircle);  // overwrite? cursor on "no"
    Press(plat::kPadButtonCircle);  // no: back to the list
    Press(plat::kPadButtonCross);
    EXPECT_EQ(RunOut().outcome, SaveDataOutcome::Cancelled);
    EXPECT_EQ(ReadHost(SlotFolder(0) / "SAVE.DAT"), first);
}

TEST_F(SaveDataTest, StickRemovedBetweenWriteStepsKeepsTheOldSaveByteIdentical)
{
    const std::vector<uint8_t> first = Image(1);
    for (int32_t stopAt = 0; stopAt <= 7; ++stopAt) {
        SCOPED_TRACE(stopAt);
        Save(first, 0);
        std::vector<uint8_t> second = Image(2);
        Start(SaveDataMode::ListSave, second, 0);
        Press(plat::kPadButtonCircle);
        Press(plat::kPadButtonLeft);
        plat::PadInjectPress(plat::kPadButtonCircle);
        plat::SaveDataUpdate();  // yes: the write starts at the next update
        for (int32_t step = 0; step < stopAt; ++step)
            plat::SaveDataUpdate();
        plat::IoRemoveMemoryStick();
        plat::SaveDataResult result = RunOut();
        plat::PadInjectRelease(plat::kPadButtonCircle);
        plat::IoInsertMemoryStick();
        EXPECT_EQ(result.outcome, SaveDataOutcome::NoMemoryStick);
        EXPECT_FALSE(result.errorShown);
        EXPECT_EQ(plat::SaveDataGetLastError(), plat::kIoErrorNoDevice);
        // Whatever the step, the slot reads back whole: the old save or, once
        // the data rename is done, the new one.
        std::vector<uint8_t> buffer(first.size(), 0);
        EXPECT_EQ(Load(buffer, 0).outcome, SaveDataOutcome::Ok);
        EXPECT_EQ(buffer, stopAt <= 4 ? first : second);
        if (stopAt <= 4) {
            EXPECT_EQ(ReadHost(SlotFolder(0) / "SAVE.DAT"), first);
        }
    }
}

bool StopBeforeRename(int32_t step) { return step != 4; }

TEST_F(SaveDataTest, ProcessStoppedBeforeTheRenameLeavesTheOldSaveAndListsNoTemporaryFile)
{
    const std::vector<uint8_t> first = Image(1);
    Save(first, 5);
    plat::SaveDataSetStepHook(&StopBeforeRename);
    std::vector<uint8_t> second = Image(2);
    Start(SaveDataMode::ListSave, second, 5);
    Press(plat::kPadButtonCircle);
    Press(plat::kPadButtonLeft);
    Press(plat::kPadButtonCircle);
    for (int i = 0; i < 12; ++i)
        plat::SaveDataUpdate();
    EXPECT_EQ(plat::SaveDataGetStatus(), plat::kSaveDataVisible);  // dead, as a killed process
    EXPECT_TRUE(fs::exists(SlotFolder(5) / "SAVE.TMP"));
    EXPECT_EQ(ReadHost(SlotFolder(5) / "SAVE.DAT"), first);

    plat::SaveDataReset();  // the next start of the program
    std::vector<uint8_t> buffer(first.size(), 0);
    EXPECT_EQ(Load(buffer, 5).outcome, SaveDataOutcome::Ok);
    EXPECT_EQ(buffer, first);
    // The load took the old save and removed the leftover of the slot.
    EXPECT_FALSE(fs::exists(SlotFolder(5) / "SAVE.TMP"));
    EXPECT_EQ(ReadHost(SlotFolder(5) / "SAVE.DAT"), first);
    // Only slot 5 is listed: the cursor moves from it to slot 6, which is empty.
    Start(SaveDataMode::ListLoad, buffer, 6);
    Press(plat::kPadButtonCircle);
    EXPECT_EQ(plat::SaveDataGetStatus(), plat::kSaveDataVisible);
    Press(plat::kPadButtonCross);
    EXPECT_EQ(RunOut().outcome, SaveDataOutcome::Cancelled);

    // A later save replaces the leftover temporary file and the save.
    Save(second, 5);
    EXPECT_EQ(ReadHost(SlotFolder(5) / "SAVE.DAT"), second);
}

struct Refusal
{
    const char* name;
    saveslot::Damage damage;
    uint32_t value;
};

class SaveDataRefusalTest : public SaveDataTest, public ::testing::WithParamInterface<Refusal>
{};

TEST_P(SaveDataRefusalTest, DamagedSaveIsMarkedRefusedAndKept)
{
    saveslot::SlotSource source;
    source.slot = 2;
    source.image = Image(9);
    source.damage = GetParam().damage;
    source.damageValue = GetParam().value;
    std::string error;
    ASSERT_TRUE(saveslot::WriteSlot(m_stick.string(), source, error)) << error;
    const std::vector<uint8_t> written = ReadHost(SlotFolder(2) / "SAVE.DAT");

    std::vector<uint8_t> buffer(saveslot::kImageSize, 0x5A);
    Start(SaveDataMode::ListLoad, buffer, 2);
    Press(plat::kPadButtonCircle);  // the damaged screen
    EXPECT_EQ(plat::SaveDataGetStatus(), plat::kSaveDataVisible);
    Press(plat::kPadButtonCircle);
    plat::SaveDataResult result = RunOut();
    EXPECT_EQ(result.outcome, SaveDataOutcome::BrokenData);
    EXPECT_TRUE(result.errorShown);

    Start(SaveDataMode::AutoLoad, buffer);
    result = RunOut();
    EXPECT_EQ(result.outcome, SaveDataOutcome::BrokenData);
    EXPECT_FALSE(result.errorShown);

    EXPECT_EQ(buffer, std::vector<uint8_t>(saveslot::kImageSize, 0x5A));
    EXPECT_EQ(ReadHost(SlotFolder(2) / "SAVE.DAT"), written);
}

INSTANTIATE_TEST_SUITE_P(Damage, SaveDataRefusalTest,
                         ::testing::Values(Refusal{"Empty", saveslot::Damage::Truncate, 0},
                                           Refusal{"Bytes32", saveslot::Damage::Truncate, 32},
                                           Refusal{"OneShort", saveslot::Damage::Truncate, 265115},
                                           Refusal{"OneLong", saveslot::Damage::Extend, 1},
                                           Refusal{"WrongMagic", saveslot::Damage::WrongMagic, 0},
                                           Refusal{"SizeWord", saveslot::Damage::SizeWord, 265115},
                                           Refusal{"FlippedByte", saveslot::Damage::FlipByte, 100000},
                                           Refusal{"NoRecord", saveslot::Damage::NoInfo, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveDataTest, AutoLoadReadsTheSystemSlotsLastSlot)
{
    std::vector<uint8_t> buffer(saveslot::kImageSize, 0);
    Start(SaveDataMode::AutoLoad, buffer);
    EXPECT_EQ(RunOut().outcome, SaveDataOutcome::NoData);

    const std::vector<uint8_t> image = Image(4);
    Save(image, 7);
    std::vector<uint8_t> none;
    plat::SaveDataParams params;
    params.mode = SaveDataMode::SystemSave;
    params.slot = 7;
    ASSERT_EQ(plat::SaveDataInitStart(params), 0);
    plat::SaveDataUpdate();
    EXPECT_EQ(RunOut().outcome, SaveDataOutcome::Ok);

    Start(SaveDataMode::AutoLoad, buffer);
    plat::SaveDataResult result = RunOut();
    EXPECT_EQ(result.outcome, SaveDataOutcome::Ok);
    EXPECT_EQ(result.slot, 7);
    EXPECT_EQ(buffer, image);
}

TEST_F(SaveDataTest, NoStickAtTheStartShowsTheSaveScreenButLeavesALoadToTheGame)
{
    plat::IoRemoveMemoryStick();
    std::vector<uint8_t> buffer = Image(1);
    Start(SaveDataMode::ListSave, buffer);
    EXPECT_EQ(plat::SaveDataGetStatus(), plat::kSaveDataVisible);
    Press(plat::kPadButtonCircle);
    plat::SaveDataResult result = RunOut();
    EXPECT_EQ(result.outcome, SaveDataOutcome::NoMemoryStick);
    EXPECT_TRUE(result.errorShown);

    Start(SaveDataMode::ListLoad, buffer);
    result = RunOut();
    EXPECT_EQ(result.outcome, SaveDataOutcome::NoMemoryStick);
    EXPECT_FALSE(result.errorShown);
}

TEST_F(SaveDataTest, ListLoadWithoutSavesIsNoDataAndBadStartsAreRefused)
{
    std::vector<uint8_t> buffer(16, 0);
    Start(SaveDataMode::ListLoad, buffer);
    // The empty list says so and waits for circle.
    for (int i = 0; i < 5; ++i)
        plat::SaveDataUpdate();
    EXPECT_EQ(plat::SaveDataGetStatus(), plat::kSaveDataVisible);
    Press(plat::kPadButtonCircle);
    const plat::SaveDataResult empty = RunOut();
    EXPECT_EQ(empty.outcome, SaveDataOutcome::NoData);
    EXPECT_TRUE(empty.errorShown);

    plat::SaveDataParams params;
    params.buffer = buffer.data();
    params.size = 16;
    params.kind = 3;  // no sibling folders by default
    EXPECT_EQ(plat::SaveDataInitStart(params), plat::kSaveDataErrorBadParams);
    params.kind = 6;
    params.slot = 32;
    EXPECT_EQ(plat::SaveDataInitStart(params), plat::kSaveDataErrorBadParams);
    params.slot = -1;
    ASSERT_EQ(plat::SaveDataInitStart(params), 0);
    EXPECT_EQ(plat::SaveDataInitStart(params), plat::kSaveDataErrorBusy);
    EXPECT_EQ(plat::SaveDataShutdownStart(), plat::kSaveDataErrorBusy);
}

TEST_F(SaveDataTest, SiblingKindLoadsItsRawFile)
{
    ASSERT_TRUE(plat::SaveDataSetSiblingFolder(3, "OLDGAME", "DATA.BIN"));
    fs::create_directories(m_stick / "PSP" / "SAVEDATA" / "OLDGAME01");
    std::ofstream(m_stick / "PSP" / "SAVEDATA" / "OLDGAME01" / "DATA.BIN", std::ios::binary) << "sibling";
    std::vector<uint8_t> buffer(64, 0);
    Start(SaveDataMode::ListLoad, buffer, -1, 3);
    Press(plat::kPadButtonCircle);
    plat::SaveDataResult result = RunOut();
    EXPECT_EQ(result.outcome, SaveDataOutcome::Ok);
    EXPECT_EQ(result.slot, 1);
    EXPECT_EQ(result.bytes, 7u);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 7), "sibling");
}

TEST_F(SaveDataTest, ItsScreenIsDrawnOverThePictureOnlyWhileItRuns)
{
    plat::DisplaySetHeadless(true);
    std::memset(plat::GeEdramGetAddr(), 0, 512 * 272 * 4);
    ASSERT_EQ(plat::DisplaySetFrameBuf(plat::GeEdramGetAddr(), 512, plat::kGePixel8888, 0), 0);
    std::vector<uint32_t> pixels(480 * 272);
    auto lit = [&] {
        EXPECT_TRUE(plat::DisplayReadPicture(pixels.data()));
        size_t count = 0;
        for (uint32_t pixel : pixels)
            count += (pixel & 0xFFFFFF) != 0;
        return count;
    };
    EXPECT_EQ(lit(), 0u);
    std::vector<uint8_t> buffer = Image(1);
    Start(SaveDataMode::ListSave, buffer);
    const size_t list = lit();
    EXPECT_GT(list, 480u * 272 / 2);  // the list's backdrop
    Press(plat::kPadButtonCross);
    RunOut();
    EXPECT_EQ(lit(), 0u);
    plat::DisplayReset();
}

TEST(SaveSlotInfoTest, RefusesMalformedRecords)
{
    const char* bad[] = {
        "title=a\nsize=1\n",                                                             // no digest
        "title=a\nsize=1\nsha1=00\n",                                                    // short digest
        "title=a\nsize=99999999999\nsha1=0000000000000000000000000000000000000000\n",    // size too big
        "title=a\ntitle=b\nsize=1\nsha1=0000000000000000000000000000000000000000\n",     // key twice
        "title=a\nsize=1\nsha1=0000000000000000000000000000000000000000",                // no final line feed
        "title=a\nsize=1\nsha1=0000000000000000000000000000000000000000\nprevsize=1\n",  // half a previous
        "title=a\nsize=1\nsha1=0000000000000000000000000000000000000000\nmore=1\n",      // unknown key
    };
    for (const char* text : bad) {
        plat::SaveSlotInfo info;
        std::string s(text);
        EXPECT_FALSE(plat::ParseSaveSlotInfo(std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size()), &info))
            << text;
    }
    plat::SaveSlotInfo info;
    info.title = "a\nb";
    info.size = 5;
    info.hasPrevious = true;
    info.previousSize = 6;
    info.previousSha1[3] = 0xAB;
    std::string text = plat::FormatSaveSlotInfo(info);
    plat::SaveSlotInfo back;
    ASSERT_TRUE(plat::ParseSaveSlotInfo(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), &back));
    EXPECT_EQ(back.title, "a");
    EXPECT_TRUE(plat::SaveSlotInfoAccepts(back, 6, info.previousSha1));
    EXPECT_FALSE(plat::SaveSlotInfoAccepts(back, 5, info.previousSha1));
}

}  // namespace
