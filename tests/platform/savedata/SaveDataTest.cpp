/*
 * Runs whole save and load dialogs frame by frame against a temporary folder that stands in for
 * the memory stick, then compares outcomes, buffers and the files left on disk. A run goes from a
 * start through updates, in which injected button presses steer the list and its questions, to the
 * quit status, after which the result is read and the dialog shut down. The write is spread over
 * numbered steps, one per update, and several tests cut it at a chosen step to check that a slot
 * holds either its old or its new save. File, pad and dialog state are global, so each fixture
 * resets them around a test.
 */
#include "platform/crypto/Sha1Context.h"
#include "platform/display/Display.h"
#include "platform/display/GeCommands.h"
#include "platform/display/GeMemory.h"
#include "platform/io/FileIo.h"
#include "platform/pad/Pad.h"
#include "platform/savedata/SaveData.h"
#include "platform/savedata/SaveDataInfo.h"
#include "saveslot/SaveSlotWriter.h"

#include <gtest/gtest.h>

#include <chrono>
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

// Builds a valid image and marks every 97th byte from offset 64 on with fill, so images with
// different fills compare unequal throughout. The first 64 bytes stay as built, which keeps the
// magic that AcceptMagic looks for.
std::vector<uint8_t> Image(uint8_t fill)
{
    saveslot::SlotSource source;
    std::vector<uint8_t> image = saveslot::BuildImage(source);
    for (size_t i = 64; i < image.size(); i += 97)
        image[i] = fill;
    return image;
}

// The game's check of its own saves in these tests: the first word is the
// image's magic.
bool AcceptMagic(std::span<const uint8_t> data)
{
    // The bytes 19 00 00 10 are the little-endian word 0x10000019. The length is tested first
    // because a span does not check its index.
    return data.size() >= 4 && data[0] == 0x19 && data[1] == 0 && data[2] == 0 && data[3] == 0x10;
}

// What the list shows for slot's data file under its record: the title it
// matches, "" for a slot the list marks damaged.
std::string ListedTitleOnDisk(const fs::path& folder)
{
    plat::SaveSlotInfo info;
    // A missing file reads as an empty vector, so a slot without a record ends here like one whose
    // record is malformed.
    if (!plat::ParseSaveSlotInfo(ReadHost(folder / "SLOTINFO.TXT"), &info))
        return "";
    const std::vector<uint8_t> data = ReadHost(folder / "SAVE.DAT");
    plat::Sha1Context sha;
    sha.Init();
    sha.Update(data.data(), data.size());
    uint8_t digest[20];
    sha.Final(digest);
    // The data is matched by size and digest against both the current and the previous entry of
    // the record. That is how a record already renamed can still describe data that is not.
    const plat::SaveSlotMatch match = plat::MatchSaveSlotInfo(info, uint32_t(data.size()), digest);
    return match == plat::SaveSlotMatch::None ? "" : plat::ListedTitle(info, match);
}

// Gives each test an empty memory stick and the helpers that play a user going through the dialog.
// The helpers count updates exactly, so a change in the number of frames a screen takes has to be
// followed here.
class SaveDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plat::IoReset();
        plat::PadReset();
        plat::SaveDataReset();
        // mkdtemp writes the folder's final name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/lumitara-savedata-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_stick = pattern;
        ASSERT_TRUE(plat::IoMapDevice("ms0:", m_stick.string()));
    }
    // The dialog is reset before the file layer it works through, and the folder goes last, when
    // nothing is mapped to it any more.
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
        // Two digits with a leading zero: slot 3 gives SAVESLOT03.
        std::snprintf(name, sizeof name, "SAVESLOT%02d", slot);
        return m_stick / "PSP" / "SAVEDATA" / name;
    }
    // Starts a run and takes it to the first frame that can react to a button. The run keeps a
    // plain pointer to buffer and a load fills it during later updates, so the caller's vector
    // must stay alive and keep its size until RunOut returns. A failed ASSERT here leaves just
    // this helper, not the test that called it.
    void Start(SaveDataMode mode, std::vector<uint8_t>& buffer, int32_t slot = -1, int32_t kind = 6)
    {
        plat::SaveDataParams params;
        params.mode = mode;
        params.kind = kind;
        params.slot = slot;
        params.title = m_title;
        params.buffer = buffer.data();
        params.size = uint32_t(buffer.size());
        params.accept = m_accept;
        ASSERT_EQ(plat::SaveDataInitStart(params), 0);
        plat::SaveDataUpdate();  // visible
        plat::SaveDataUpdate();  // the pad's first sample
    }
    // Takes two updates, one with the button down and one with it up. The second lets a following
    // Press of the same button count as a new press, as when circle is pressed on the list and
    // again on a question.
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
        // The limit turns a run that waits for a button nobody presses into a failed check instead
        // of an endless loop.
        for (int i = 0; i < n && plat::SaveDataGetStatus() == plat::kSaveDataVisible; ++i)
            plat::SaveDataUpdate();
        EXPECT_EQ(plat::SaveDataGetStatus(), plat::kSaveDataQuit);
        // The result is fetched before the shutdown, and the run has to reach the finished status
        // so that the test can start the next one.
        plat::SaveDataResult result = plat::SaveDataGetResult();
        EXPECT_EQ(plat::SaveDataShutdownStart(), 0);
        EXPECT_EQ(plat::SaveDataGetStatus(), plat::kSaveDataFinished);
        return result;
    }
    // Saves image into slot under the title in m_title and expects success. It works on a copy
    // because the dialog takes a writable buffer. The overwrite question appears just for a slot
    // that already has a data file, so the answer to it is sent under the same condition.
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
    // A save over slot's save whose stick is pulled out before write step
    // stopAt; the stick goes back in afterwards.
    plat::SaveDataResult CutSave(std::vector<uint8_t> image, int32_t slot, int32_t stopAt)
    {
        Start(SaveDataMode::ListSave, image, slot);
        Press(plat::kPadButtonCircle);
        Press(plat::kPadButtonLeft);
        // Press is not used for this answer: its second update would already run the first write
        // step and shift the count by one.
        plat::PadInjectPress(plat::kPadButtonCircle);
        plat::SaveDataUpdate();  // yes: the write starts at the next update
        for (int32_t step = 0; step < stopAt; ++step)
            plat::SaveDataUpdate();
        plat::IoRemoveMemoryStick();
        // No further button is pressed, so a cut save has to end by itself.
        const plat::SaveDataResult result = RunOut();
        plat::PadInjectRelease(plat::kPadButtonCircle);
        plat::IoInsertMemoryStick();
        return result;
    }
    // Picks the slot under the cursor with a single circle. A slot of -1 leaves the choice of the
    // starting position to the dialog.
    plat::SaveDataResult Load(std::vector<uint8_t>& buffer, int32_t slot)
    {
        Start(SaveDataMode::ListLoad, buffer, slot);
        Press(plat::kPadButtonCircle);
        plat::SaveDataResult result = RunOut();
        return result;
    }
    fs::path m_stick;
    // Both fields are read by Start: a test changes the title to tell saves apart in the list, and
    // sets m_accept when the game's own check should take part. Null means that no such check is
    // made.
    std::string m_title = "Village day 1";
    bool (*m_accept)(std::span<const uint8_t>) = nullptr;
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
    // The slot was empty before, so there is no older data for the record to describe.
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
    // Cross works here because answering "no" led back to the list and did not end the run. The
    // untouched file then shows that neither step wrote anything.
    Press(plat::kPadButtonCross);
    EXPECT_EQ(RunOut().outcome, SaveDataOutcome::Cancelled);
    EXPECT_EQ(ReadHost(SlotFolder(0) / "SAVE.DAT"), first);
}

TEST_F(SaveDataTest, StickRemovedBetweenWriteStepsKeepsTheOldSaveByteIdenticalAndListedAsItIs)
{
    const std::vector<uint8_t> first = Image(1);
    const std::vector<uint8_t> second = Image(2);
    // Each round cuts the write one step later. Step 4 renames the data file, so cuts at 0 to 4
    // must leave the old save and cuts at 5 to 7 the new one, though the run reports the missing
    // stick in both cases.
    for (int32_t stopAt = 0; stopAt <= 7; ++stopAt) {
        SCOPED_TRACE(stopAt);
        m_title = "Day 2";
        // Puts the slot back to a complete "Day 2" save, whatever the previous round left in it.
        Save(first, 0);
        m_title = "Day 5";
        const plat::SaveDataResult result = CutSave(second, 0, stopAt);
        EXPECT_EQ(result.outcome, SaveDataOutcome::NoMemoryStick);
        EXPECT_FALSE(result.errorShown);
        EXPECT_EQ(plat::SaveDataGetLastError(), plat::kIoErrorNoDevice);
        // Whatever the step, the slot reads back whole and is listed under
        // its own title: the old save or, once the data rename is done, the
        // new one.
        const bool renamed = stopAt > 4;
        EXPECT_EQ(ListedTitleOnDisk(SlotFolder(0)), renamed ? "Day 5" : "Day 2");
        std::vector<uint8_t> buffer(first.size(), 0);
        EXPECT_EQ(Load(buffer, 0).outcome, SaveDataOutcome::Ok);
        EXPECT_EQ(buffer, renamed ? second : first);
        if (!renamed) {
            EXPECT_EQ(ReadHost(SlotFolder(0) / "SAVE.DAT"), first);
        }
        // A save cut between its two renames over that slot keeps the data
        // there listed under that data's title, not the record's newest.
        m_title = "Day 6";
        // The slot may now hold old data under a record whose newest title is "Day 5". The "Day 6"
        // save must carry over as previous the entry that fits the data on disk. If it took the
        // record's newest entry instead, the data would match neither entry and the slot would be
        // listed as damaged.
        CutSave(Image(3), 0, 4);
        EXPECT_EQ(ListedTitleOnDisk(SlotFolder(0)), renamed ? "Day 5" : "Day 2");
        EXPECT_EQ(Load(buffer, 0).outcome, SaveDataOutcome::Ok);
        EXPECT_EQ(buffer, renamed ? second : first);
    }
}

// A step hook returning false halts the run at that step. Step 4 is the rename of the data file,
// so the temporary file is complete by then but not yet in place.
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
    // Twelve updates are more than the write needs, so a run still visible afterwards has really
    // stopped. RunOut cannot be used, as it expects the run to quit.
    for (int i = 0; i < 12; ++i)
        plat::SaveDataUpdate();
    EXPECT_EQ(plat::SaveDataGetStatus(), plat::kSaveDataVisible);  // dead, as a killed process
    EXPECT_TRUE(fs::exists(SlotFolder(5) / "SAVE.TMP"));
    EXPECT_EQ(ReadHost(SlotFolder(5) / "SAVE.DAT"), first);

    // The reset drops the halted run and the step hook with it. If the hook stayed, the Save at
    // the end of this test would stop at step 4 again.
    plat::SaveDataReset();  // the next start of the program
    std::vector<uint8_t> buffer(first.size(), 0);
    EXPECT_EQ(Load(buffer, 5).outcome, SaveDataOutcome::Ok);
    EXPECT_EQ(buffer, first);
    // The load took the old save and removed the leftover of the slot.
    EXPECT_FALSE(fs::exists(SlotFolder(5) / "SAVE.TMP"));
    EXPECT_EQ(ReadHost(SlotFolder(5) / "SAVE.DAT"), first);
    // Only slot 5 is listed: the cursor moves from it to slot 6, which is empty.
    Start(SaveDataMode::ListLoad, buffer, 6);
    // Circle on an empty slot does nothing in a load list, so the run stays visible until cross
    // cancels it.
    Press(plat::kPadButtonCircle);
    EXPECT_EQ(plat::SaveDataGetStatus(), plat::kSaveDataVisible);
    Press(plat::kPadButtonCross);
    EXPECT_EQ(RunOut().outcome, SaveDataOutcome::Cancelled);

    // A later save replaces the leftover temporary file and the save.
    Save(second, 5);
    EXPECT_EQ(ReadHost(SlotFolder(5) / "SAVE.DAT"), second);
}

// One way to spoil a save. What value counts depends on the damage: the Truncate cases pass the
// length to leave, such as 32, while the Extend case passes the number of bytes to add.
struct Refusal
{
    const char* name;
    saveslot::Damage damage;
    uint32_t value;
    bool gameRefuses = false;  // whole and listed, but not an image the game reads
};

// Runs the same test once for each Refusal, on top of the usual stick and helpers.
class SaveDataRefusalTest : public SaveDataTest, public ::testing::WithParamInterface<Refusal>
{};

TEST_P(SaveDataRefusalTest, DamagedSaveIsMarkedRefusedAndKept)
{
    m_accept = &AcceptMagic;
    const std::vector<uint8_t> good = Image(4);
    saveslot::SlotSource source;
    source.slot = 4;
    source.image = good;
    // Slot 4 is written without a system slot and slot 2 with one, so the automatic load below is
    // sent to the damaged slot. It must then report the damage and not turn to the good save in
    // slot 4.
    source.systemSlot = false;
    std::string error;
    ASSERT_TRUE(saveslot::WriteSlot(m_stick.string(), source, error)) << error;
    source.slot = 2;
    source.image = Image(9);
    source.damage = GetParam().damage;
    source.damageValue = GetParam().value;
    source.systemSlot = true;
    // Zeroes the first four bytes, so AcceptMagic refuses an image that is otherwise whole. This
    // case shows that the game's check is asked in addition to the size and digest.
    if (GetParam().gameRefuses)
        source.patches.push_back({0, {0, 0, 0, 0}});
    ASSERT_TRUE(saveslot::WriteSlot(m_stick.string(), source, error)) << error;
    const std::vector<uint8_t> written = ReadHost(SlotFolder(2) / "SAVE.DAT");

    // The 0x5A filling shows later that neither refused load wrote even a part of the damaged data
    // into the caller's buffer.
    std::vector<uint8_t> buffer(saveslot::kImageSize, 0x5A);
    Start(SaveDataMode::ListLoad, buffer, 2);
    Press(plat::kPadButtonCircle);  // the damaged screen
    EXPECT_EQ(plat::SaveDataGetStatus(), plat::kSaveDataVisible);
    Press(plat::kPadButtonCircle);
    plat::SaveDataResult result = RunOut();
    EXPECT_EQ(result.outcome, SaveDataOutcome::BrokenData);
    EXPECT_TRUE(result.errorShown);

    // The same save through the automatic load: no button is pressed, and the failure is reported
    // without a screen, so errorShown is false here and true above.
    Start(SaveDataMode::AutoLoad, buffer);
    result = RunOut();
    EXPECT_EQ(result.outcome, SaveDataOutcome::BrokenData);
    EXPECT_FALSE(result.errorShown);

    EXPECT_EQ(buffer, std::vector<uint8_t>(saveslot::kImageSize, 0x5A));
    // A refusal must not delete or repair the file, which the player may still want to rescue.
    EXPECT_EQ(ReadHost(SlotFolder(2) / "SAVE.DAT"), written);
    // The other slot still loads.
    EXPECT_EQ(Load(buffer, 4).outcome, SaveDataOutcome::Ok);
    EXPECT_EQ(buffer, good);
}

// The lambda turns each case's name into the test's suffix. GoogleTest wants these suffixes unique
// and made of plain letters and digits, which a new case has to respect.
INSTANTIATE_TEST_SUITE_P(Damage, SaveDataRefusalTest,
                         ::testing::Values(Refusal{"Empty", saveslot::Damage::Truncate, 0},
                                           Refusal{"Bytes32", saveslot::Damage::Truncate, 32},
                                           Refusal{"OneShort", saveslot::Damage::Truncate, 265115},
                                           Refusal{"OneLong", saveslot::Damage::Extend, 1},
                                           Refusal{"WrongMagic", saveslot::Damage::WrongMagic, 0},
                                           Refusal{"SizeWord", saveslot::Damage::SizeWord, 265115},
                                           Refusal{"FlippedByte", saveslot::Damage::FlipByte, 100000},
                                           Refusal{"NoRecord", saveslot::Damage::NoInfo, 0},
                                           Refusal{"RefusedByTheGame", saveslot::Damage::None, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveDataTest, AutoLoadReadsTheSystemSlotsLastSlot)
{
    std::vector<uint8_t> buffer(saveslot::kImageSize, 0);
    // On an empty stick the automatic load ends with NoData by itself, without asking anything.
    Start(SaveDataMode::AutoLoad, buffer);
    EXPECT_EQ(RunOut().outcome, SaveDataOutcome::NoData);

    const std::vector<uint8_t> image = Image(4);
    Save(image, 7);
    std::vector<uint8_t> none;
    // A system save carries just the slot number, so no buffer or size is set. It has no list
    // either, which is why Start with its two updates is not used.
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

// The automatic load over slot 3 (good, oldest), slot 5 (good) and slot 6
// (damaged, newest), as far as a case lays them out: the system slot's slot,
// or without a usable system slot the newest good save.
struct AutoLoadCase
{
    const char* name;
    int32_t systemSlot;  // the slot it names; -1 no system slot, -2 a damaged one
    uint32_t slots;      // bit n: slot n laid out
    SaveDataOutcome outcome;
    int32_t slot;  // loaded when Ok
    bool reached;  // went on to a game save
};

// Combines the stick fixture with one AutoLoadCase per run.
class SaveDataAutoLoadTest : public SaveDataTest, public ::testing::WithParamInterface<AutoLoadCase>
{};

TEST_P(SaveDataAutoLoadTest, LoadsTheNamedSlotOrWithoutOneTheNewestGoodSave)
{
    const AutoLoadCase& c = GetParam();
    const auto now = fs::file_time_type::clock::now();
    for (int32_t slot : {3, 5, 6}) {
        if ((c.slots & (1u << slot)) == 0)
            continue;
        saveslot::SlotSource source;
        source.slot = slot;
        // The slot number is the fill value, so the loaded buffer itself tells which slot it came
        // from.
        source.image = Image(uint8_t(slot));
        source.systemSlot = false;
        // Slot 6 is the newest save but has a flipped byte, so a search by date alone would pick
        // the wrong one.
        if (slot == 6) {
            source.damage = saveslot::Damage::FlipByte;
            source.damageValue = 7000;
        }
        std::string error;
        ASSERT_TRUE(saveslot::WriteSlot(m_stick.string(), source, error)) << error;
        // Sets the ages outright, as files written one after another could share a time. Slot 3
        // becomes 7 hours old, slot 5 becomes 5 and slot 6 becomes 4.
        fs::last_write_time(SlotFolder(slot) / "SAVE.DAT", now - std::chrono::hours(10 - slot));
    }
    if (c.systemSlot != -1) {
        const fs::path folder = m_stick / "PSP" / "SAVEDATA" / "SYSDSLOT00";
        fs::create_directories(folder);
        // For -2 a valid record for slot 0 is built and just its first 6 bytes are written, which
        // makes it too short to be used.
        const auto record = plat::SaveDataSystemRecord(c.systemSlot < 0 ? 0 : c.systemSlot);
        std::ofstream(folder / "KVXSYS.DAT", std::ios::binary)
            .write(reinterpret_cast<const char*>(record.data()),
                   c.systemSlot == -2 ? 6 : std::streamsize(record.size()));
    }
    std::vector<uint8_t> buffer(saveslot::kImageSize, 0);
    Start(SaveDataMode::AutoLoad, buffer);
    const plat::SaveDataResult result = RunOut();
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.reachedSlot, c.reached);
    if (c.outcome == SaveDataOutcome::Ok) {
        EXPECT_EQ(result.slot, c.slot);
        EXPECT_EQ(buffer, Image(uint8_t(c.slot)));
    }
}

// 0x68 has bits 3, 5 and 6 set and lays out all three slots; 0x40 is slot 6 alone. A system slot
// that is missing, damaged or names an empty slot falls back to slot 5, the newest good save. One
// that names the damaged slot 6 gives BrokenData without a fallback.
INSTANTIATE_TEST_SUITE_P(
    SystemSlot, SaveDataAutoLoadTest,
    ::testing::Values(AutoLoadCase{"NamesTheOldestSave", 3, 0x68, SaveDataOutcome::Ok, 3, true},
                      AutoLoadCase{"Missing", -1, 0x68, SaveDataOutcome::Ok, 5, true},
                      AutoLoadCase{"Damaged", -2, 0x68, SaveDataOutcome::Ok, 5, true},
                      AutoLoadCase{"NamesAnEmptySlot", 9, 0x68, SaveDataOutcome::Ok, 5, true},
                      AutoLoadCase{"NamesTheDamagedSave", 6, 0x68, SaveDataOutcome::BrokenData, -1, true},
                      AutoLoadCase{"MissingWithOnlyADamagedSave", -1, 0x40, SaveDataOutcome::BrokenData, -1, true},
                      AutoLoadCase{"MissingOnAnEmptyStick", -1, 0, SaveDataOutcome::NoData, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveDataTest, NoStickAtTheStartShowsTheSaveScreenButLeavesALoadToTheGame)
{
    // A missing stick does not make the start fail: Start still expects 0, and the problem comes
    // out as the outcome of the run.
    plat::IoRemoveMemoryStick();
    std::vector<uint8_t> buffer = Image(1);
    Start(SaveDataMode::ListSave, buffer);
    EXPECT_EQ(plat::SaveDataGetStatus(), plat::kSaveDataVisible);
    Press(plat::kPadButtonCircle);
    plat::SaveDataResult result = RunOut();
    EXPECT_EQ(result.outcome, SaveDataOutcome::NoMemoryStick);
    EXPECT_TRUE(result.errorShown);

    // No button follows this time. The load has to quit without a screen of its own.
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

    // Each refused start changes one value of parameters that are otherwise accepted, as the start
    // with kind 6 and slot -1 shows. Slot 32 lies past the end of the range, while -1 means that
    // no slot is named.
    plat::SaveDataParams params;
    params.buffer = buffer.data();
    params.size = 16;
    params.kind = 3;  // no sibling folders by default
    EXPECT_EQ(plat::SaveDataInitStart(params), plat::kSaveDataErrorBadParams);
    params.kind = 6;
    params.slot = 32;
    EXPECT_EQ(plat::SaveDataInitStart(params), plat::kSaveDataErrorBadParams);
    params.slot = -1;
    // This run is deliberately left going: a second start and a shutdown must both be turned away
    // while it is active. TearDown's reset ends it.
    ASSERT_EQ(plat::SaveDataInitStart(params), 0);
    EXPECT_EQ(plat::SaveDataInitStart(params), plat::kSaveDataErrorBusy);
    EXPECT_EQ(plat::SaveDataShutdownStart(), plat::kSaveDataErrorBusy);
}

TEST_F(SaveDataTest, SiblingKindLoadsItsRawFile)
{
    // Kind 3 is refused until a folder and file name are registered for it. The slot number is
    // appended to the folder name in two digits, so slot 1 is OLDGAME01.
    ASSERT_TRUE(plat::SaveDataSetSiblingFolder(3, "OLDGAME", "DATA.BIN"));
    fs::create_directories(m_stick / "PSP" / "SAVEDATA" / "OLDGAME01");
    std::ofstream(m_stick / "PSP" / "SAVEDATA" / "OLDGAME01" / "DATA.BIN", std::ios::binary) << "sibling";
    std::vector<uint8_t> buffer(64, 0);
    Start(SaveDataMode::ListLoad, buffer, -1, 3);
    Press(plat::kPadButtonCircle);
    plat::SaveDataResult result = RunOut();
    EXPECT_EQ(result.outcome, SaveDataOutcome::Ok);
    EXPECT_EQ(result.slot, 1);
    // The file has no record beside it and is loaded as it is. The result gives its real length, 7
    // bytes, although the buffer has room for 64.
    EXPECT_EQ(result.bytes, 7u);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 7), "sibling");
}

TEST_F(SaveDataTest, ItsScreenIsDrawnOverThePictureOnlyWhileItRuns)
{
    plat::DisplaySetHeadless(true);
    // The frame buffer is 512 pixels wide in memory, of which 480 are shown, with 4 bytes per
    // pixel. Clearing it means that any lit pixel must come from the dialog.
    std::memset(plat::GeEdramGetAddr(), 0, 512 * 272 * 4);
    ASSERT_EQ(plat::DisplaySetFrameBuf(plat::GeEdramGetAddr(), 512, plat::kGePixel8888, 0), 0);
    std::vector<uint32_t> pixels(480 * 272);
    // Counts the pixels that are not black. The mask drops the top byte, so alpha alone does not
    // count as light.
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
    // The picture is black again although the frame buffer was not redrawn, so the dialog's screen
    // was laid over the picture and not painted into it.
    EXPECT_EQ(lit(), 0u);

    // The system slot's write at the end of a save shows the save's own
    // progress panel, never a load's.
    auto picture = [&] {
        EXPECT_TRUE(plat::DisplayReadPicture(pixels.data()));
        return pixels;
    };
    // Circle on the list: the next update shows the progress panel.
    auto progress = [&](SaveDataMode mode) {
        Start(mode, buffer, 0);
        // One update with the button held, not Press, whose second update would move the run past
        // the frame to be captured.
        plat::PadInjectPress(plat::kPadButtonCircle);
        plat::SaveDataUpdate();
        const std::vector<uint32_t> shown = picture();
        plat::PadInjectRelease(plat::kPadButtonCircle);
        RunOut();
        return shown;
    };
    // The order matters: slot 0 is empty, so the save asks no overwrite question, and it leaves
    // the file that the load after it needs to reach its own progress panel.
    const std::vector<uint32_t> saving = progress(SaveDataMode::ListSave);
    const std::vector<uint32_t> loading = progress(SaveDataMode::ListLoad);
    EXPECT_NE(saving, loading);
    plat::SaveDataParams params;
    params.mode = SaveDataMode::SystemSave;
    params.slot = 0;
    ASSERT_EQ(plat::SaveDataInitStart(params), 0);
    plat::SaveDataUpdate();
    EXPECT_EQ(picture(), saving);
    RunOut();
    // The fixture does not reset the display, so the test does it itself.
    plat::DisplayReset();
}

TEST_F(SaveDataTest, ASavePickedAfterItsFileWentSaysThereIsNoData)
{
    const std::vector<uint8_t> image = Image(1);
    Save(image, 1);
    std::vector<uint8_t> buffer(image.size(), 0);
    Start(SaveDataMode::ListLoad, buffer, 1);
    // The file goes after the list has been built, so the list still offers slot 1. The load must
    // notice the loss when it opens the file and report NoData, not damage.
    fs::remove(SlotFolder(1) / "SAVE.DAT");
    Press(plat::kPadButtonCircle);
    EXPECT_EQ(plat::SaveDataGetStatus(), plat::kSaveDataVisible);  // the screen says so
    Press(plat::kPadButtonCircle);
    const plat::SaveDataResult result = RunOut();
    EXPECT_EQ(result.outcome, SaveDataOutcome::NoData);
    EXPECT_TRUE(result.errorShown);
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
        "title=a\nsize=1\nsha1=0000000000000000000000000000000000000000\nprevsize=1\n"   // a previous
        "prevsha1=0000000000000000000000000000000000000000\n",                           // without its title
        "title=a\nsize=1\nsha1=0000000000000000000000000000000000000000\nprevdate=x\n",  // a date of none
        "title=a\nsize=1\nsha1=0000000000000000000000000000000000000000\nmore=1\n",      // unknown key
    };
    // Each text breaks one rule of the record format. The parser has to refuse the whole record,
    // since a half-read one could list a save under a wrong title.
    for (const char* text : bad) {
        plat::SaveSlotInfo info;
        std::string s(text);
        EXPECT_FALSE(plat::ParseSaveSlotInfo(std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size()), &info))
            << text;
    }
    plat::SaveSlotInfo info;
    // A line feed in a title would start a new line in the record and make it unreadable, so
    // formatting cuts the title there and "a" comes back.
    info.title = "a\nb";
    info.size = 5;
    info.hasPrevious = true;
    info.previousSize = 6;
    info.previousSha1[3] = 0xAB;
    info.previousTitle = "old";
    info.previousDate = "2026-01-02 03:04";
    std::string text = plat::FormatSaveSlotInfo(info);
    plat::SaveSlotInfo back;
    ASSERT_TRUE(plat::ParseSaveSlotInfo(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), &back));
    EXPECT_EQ(back.title, "a");
    // The previous data is listed under its own title and date.
    const plat::SaveSlotMatch previous = plat::MatchSaveSlotInfo(back, 6, info.previousSha1);
    EXPECT_EQ(previous, plat::SaveSlotMatch::Previous);
    EXPECT_EQ(plat::ListedTitle(back, previous), "old");
    EXPECT_EQ(plat::ListedDate(back, previous), "2026-01-02 03:04");
    EXPECT_EQ(plat::MatchSaveSlotInfo(back, 5, info.sha1), plat::SaveSlotMatch::Current);
    // Size and digest must fit the same entry: the current size 5 with the previous digest matches
    // neither.
    EXPECT_EQ(plat::MatchSaveSlotInfo(back, 5, info.previousSha1), plat::SaveSlotMatch::None);
}

}  // namespace
