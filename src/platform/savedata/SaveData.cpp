/*
 * Runs the save and load dialog as a state machine over one shared run, g_run. SaveDataInitStart
 * fills it, the first SaveDataUpdate checks the stick and picks a screen, and later updates each
 * handle the pad or do one piece of file work. Finish records the result and asks for the shutdown
 * that SaveDataShutdownStart performs. DrawScreen, installed as the display overlay, paints from
 * the same state under the same mutex. Saves go through temporary files and renames, so that a
 * save cut short leaves a readable one in the slot.
 */
#include "platform/savedata/SaveData.h"

#include "platform/crypto/Sha1Context.h"
#include "platform/display/Display.h"
#include "platform/io/FileIo.h"
#include "platform/kernel/Rtc.h"
#include "platform/pad/Pad.h"
#include "platform/savedata/SaveDataInfo.h"
#include "platform/savedata/UtilityText.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace plat {
namespace {

using savedata::DrawText;
using savedata::FillRect;
using savedata::kLineHeight;

constexpr const char* kDefaultPrefix = "SAVESLOT";
// The temporary files sit in the same folder as the files they replace, so putting them in place
// is a rename and not a copy.
constexpr const char* kTempData = "SAVE.TMP";
constexpr const char* kTempInfo = "SLOTINFO.TMP";
constexpr const char* kTempSystem = "KVXSYS.TMP";
constexpr uint32_t kSystemMagic = 0x5358564Bu;  // "KVXS"
constexpr uint32_t kSystemVersion = 1;
constexpr uint32_t kSystemRecordSize = kSaveDataSystemRecordSize;
// DrawScreen's window arithmetic needs at least this many slots.
constexpr int32_t kVisibleRows = 10;

// List and Overwrite take choices, Progress does the file work, and the last four are messages
// that wait for a button before the run finishes.
enum class Screen : uint8_t { None, List, Overwrite, Progress, NoStick, NoSpace, Damaged, NoData };
// For own saves Ok means the file passed the full check of ReadSlot; for siblings it means a
// plausible size.
enum class SlotState : uint8_t { Empty, Ok, Damaged };

struct SlotEntry
{
    SlotState state = SlotState::Empty;
    std::string title;
    std::string date;
};

struct Sibling
{
    std::string prefix;
    std::string fileName;
};

// State of one dialog run, replaced whole by the next start, an abort or a reset. The buffer in
// params belongs to the caller and is used across many updates, so it must stay valid until the
// run has finished, and a save's content must not change meanwhile: WriteStep digests it again
// after writing it.
struct Run
{
    SaveDataParams params;
    std::string title;
    int32_t status = kSaveDataNone;
    Screen screen = Screen::None;
    int32_t cursor = 0;
    bool overwriteYes = true;
    SlotEntry slots[kSaveDataSlotCount];
    int32_t chosen = -1;
    int32_t step = 0;
    bool dead = false;  // stopped by the step hook
    uint32_t heldButtons = 0;
    bool padPrimed = false;
    SaveDataResult result;
};

// Outlives the runs; SaveDataReset alone puts it all back. An empty sibling prefix means that kind
// is not set up.
struct Settings
{
    std::string prefix = kDefaultPrefix;
    Sibling siblings[3];  // kinds 3, 4, 5
    std::string fontPath;
    SaveDataStepHook stepHook = nullptr;
};

// Recursive because the accept check and the step hook are called with it held; on the same thread
// they can still call the public functions.
std::recursive_mutex g_mutex;
Run g_run;
Settings g_settings;
// Kept across runs and successes until another error replaces it or SaveDataReset clears it.
int32_t g_lastError = 0;

// Null doubles as the sign for an own save: the callers then use the own prefix, the slot record
// and the temporary files.
const Sibling* SiblingOf(int32_t kind)
{
    if (kind < 3 || kind > 5 || g_settings.siblings[kind - 3].prefix.empty())
        return nullptr;
    return &g_settings.siblings[kind - 3];
}

// Depends on the kind of the current run, so the same slot number names another folder in a
// sibling's list.
std::string FolderOf(int32_t slot)
{
    const Sibling* sibling = SiblingOf(g_run.params.kind);
    return SaveDataSlotFolder(sibling != nullptr ? sibling->prefix : g_settings.prefix, slot);
}

std::string DataPathOf(int32_t slot)
{
    const Sibling* sibling = SiblingOf(g_run.params.kind);
    return FolderOf(slot) + "/" + (sibling != nullptr ? sibling->fileName : std::string(kSaveDataFile));
}

std::string SystemFolder() { return std::string(kSaveDataRoot) + kSaveDataSystemFolder; }

// The whole file at path, at most limit bytes (more: false with tooLong).
int32_t ReadFile(const std::string& path, uint32_t limit, std::vector<uint8_t>& out, bool& tooLong)
{
    tooLong = false;
    out.clear();
    int32_t handle = IoOpen(path.c_str(), kIoReadOnly, 0);
    if (handle < 0)
        return handle;
    int64_t size = IoLseek(handle, 0, kIoSeekEnd);
    int32_t result = 0;
    if (size < 0) {
        result = int32_t(size);
    } else if (uint64_t(size) > limit) {
        // The result stays 0 and out stays empty here, so callers have to test tooLong as well as
        // the return value.
        tooLong = true;
    } else {
        out.resize(size_t(size));
        IoLseek(handle, 0, kIoSeekSet);
        uint32_t done = 0;
        while (done < out.size()) {
            int32_t got = IoRead(handle, out.data() + done, uint32_t(out.size() - done));
            // Short reads are continued. A read of 0 before the measured size means the file ended
            // early and counts as an error, so a partial file is never reported as success.
            if (got <= 0) {
                result = got < 0 ? got : kIoErrorIo;
                break;
            }
            done += uint32_t(got);
        }
    }
    IoClose(handle);
    return result;
}

// Writes data to path (created or truncated) and flushes it to the medium.
int32_t WriteFlushed(const std::string& path, std::span<const uint8_t> data)
{
    int32_t handle = IoOpen(path.c_str(), kIoWriteOnly | kIoCreate | kIoTruncate, 0644);
    if (handle < 0)
        return handle;
    int32_t result = 0;
    uint32_t done = 0;
    while (done < data.size()) {
        int32_t wrote = IoWrite(handle, data.data() + done, uint32_t(data.size() - done));
        // A write of 0 bytes is an error too; otherwise the loop would not end.
        if (wrote <= 0) {
            result = wrote < 0 ? wrote : kIoErrorIo;
            break;
        }
        done += uint32_t(wrote);
    }
    // Closing can be the first place a write failure shows. It counts unless an earlier error is
    // already held, and the sync runs just when all before it went well.
    int32_t closed = IoClose(handle);
    if (result == 0 && closed < 0)
        result = closed;
    if (result == 0)
        result = IoSync(path.c_str());
    return result;
}

int32_t EnsureFolder(const std::string& path)
{
    IoStat status;
    if (IoGetStat(path.c_str(), &status) == 0)
        return 0;
    int32_t result = IoMkdir(path.c_str(), 0777);
    // The folder may appear between the two calls; that is as good as having made it.
    return result == IoErrorFromErrno(EEXIST) ? 0 : result;
}

// The save data folder and folder inside it, made as needed from the top.
int32_t EnsureSaveFolder(const std::string& folder)
{
    int32_t result = EnsureFolder("ms0:/PSP");
    if (result == 0)
        result = EnsureFolder("ms0:/PSP/SAVEDATA");
    if (result == 0)
        result = EnsureFolder(folder);
    return result;
}

void Digest(std::span<const uint8_t> data, uint8_t (&out)[20])
{
    Sha1Context sha;
    sha.Init();
    sha.Update(data.data(), data.size());
    sha.Final(out);
}

// The slot's record, when it exists and parses.
bool ReadInfo(int32_t slot, SaveSlotInfo& info)
{
    std::vector<uint8_t> text;
    bool tooLong = false;
    if (ReadFile(FolderOf(slot) + "/" + kSaveDataInfoFile, SaveSlotInfo::kMaxText, text, tooLong) != 0 || tooLong)
        return false;
    return ParseSaveSlotInfo(text, &info);
}

// Reads a slot's data file and checks it against its record and the
// caller's check (own saves) or its size (siblings). Returns the outcome;
// data holds the bytes when Ok, and for own saves info the record and match
// which of its entries the data is.
SaveDataOutcome ReadSlot(int32_t slot, uint32_t capacity, std::vector<uint8_t>& data, int32_t& error,
                         SaveSlotInfo* info = nullptr, SaveSlotMatch* match = nullptr)
{
    bool tooLong = false;
    // The capacity caps the read, so data can never outgrow the caller's buffer.
    error = ReadFile(DataPathOf(slot), capacity, data, tooLong);
    if (error == kIoErrorNoDevice)
        return SaveDataOutcome::NoMemoryStick;
    if (error == kIoErrorNotFound) {
        // An empty slot is an ordinary outcome, so it leaves no error code.
        error = 0;
        return SaveDataOutcome::NoData;
    }
    if (error < 0)
        return SaveDataOutcome::BrokenData;
    if (tooLong)
        return SaveDataOutcome::BrokenData;
    // Siblings have no record checked here: any non-empty file that fits passes. With a capacity
    // of 1000, a sibling's 600-byte file is Ok while an own one of 600 is broken, since own saves
    // must have exactly the expected size.
    if (SiblingOf(g_run.params.kind) != nullptr)
        return data.empty() ? SaveDataOutcome::BrokenData : SaveDataOutcome::Ok;
    SaveSlotInfo record;
    if (!ReadInfo(slot, record) || data.size() != capacity)
        return SaveDataOutcome::BrokenData;
    uint8_t digest[20];
    Digest(data, digest);
    // The record may list two saves, the new one and the previous one. Matching either is enough,
    // which is what keeps a slot loadable when a save stopped between its renames.
    const SaveSlotMatch found = MatchSaveSlotInfo(record, uint32_t(data.size()), digest);
    // Filled in before the verdict, so they can hold values on a failure as well; use them when
    // the outcome is Ok.
    if (info != nullptr)
        *info = record;
    if (match != nullptr)
        *match = found;
    if (found == SaveSlotMatch::None)
        return SaveDataOutcome::BrokenData;
    // The caller's check runs last and so sees just bytes that already match the record.
    if (g_run.params.accept != nullptr && !g_run.params.accept(data))
        return SaveDataOutcome::BrokenData;
    return SaveDataOutcome::Ok;
}

// A save killed before its renames leaves its temporary files behind; the
// slot's record and data file never depend on them, so the next run over the
// slot removes them.
void RemoveStaleTemporaryFiles(int32_t slot)
{
    // A sibling's folder is read and never cleaned up.
    if (SiblingOf(g_run.params.kind) != nullptr)
        return;
    const std::string folder = FolderOf(slot);
    // Results are ignored: normally there is nothing to remove.
    IoRemove((folder + "/" + kTempData).c_str());
    IoRemove((folder + "/" + kTempInfo).c_str());
}

// Fills the list in one go. For own saves it reads and digests every data file present, so the
// cost grows with the number of saves; a slot whose data file cannot be found stays Empty.
void ScanSlots()
{
    for (int32_t slot = 0; slot < kSaveDataSlotCount; ++slot) {
        SlotEntry& entry = g_run.slots[slot];
        entry = SlotEntry{};
        RemoveStaleTemporaryFiles(slot);
        IoStat status;
        if (IoGetStat(DataPathOf(slot).c_str(), &status) != 0)
            continue;
        if (SiblingOf(g_run.params.kind) != nullptr) {
            entry.state =
                status.size > 0 && uint64_t(status.size) <= g_run.params.size ? SlotState::Ok : SlotState::Damaged;
            // With no record to take a title from, a sibling is listed by its folder name without
            // the root.
            entry.title = FolderOf(slot).substr(std::strlen(kSaveDataRoot));
            continue;
        }
        std::vector<uint8_t> data;
        int32_t error = 0;
        SaveSlotInfo info;
        SaveSlotMatch match = SaveSlotMatch::None;
        // Every failure of a file that exists shows as damaged, whatever its cause.
        entry.state = ReadSlot(slot, g_run.params.size, data, error, &info, &match) == SaveDataOutcome::Ok
                          ? SlotState::Ok
                          : SlotState::Damaged;
        // Listed under the title of the save the slot holds now.
        if (entry.state == SlotState::Ok) {
            entry.title = ListedTitle(info, match);
            entry.date = ListedDate(info, match);
        }
    }
}

// The single way a run ends by itself. Leaving the visible status stops both the drawing and
// further update work; the result stays in g_run for the caller to fetch.
void Finish(SaveDataOutcome outcome, int32_t error, bool shown)
{
    g_run.result.outcome = outcome;
    g_run.result.errorCode = error;
    g_run.result.errorShown = shown;
    // Success does not wipe an older error.
    if (error != 0)
        g_lastError = error;
    g_run.screen = Screen::None;
    g_run.status = kSaveDataQuit;
}

// A failed write: the stick gone, no space, or any other failure.
void FailWrite(int32_t error)
{
    // The stick is asked for as well because pulling it mid-write may surface as some other error.
    if (error == kIoErrorNoDevice || !IoIsMemoryStickInserted()) {
        Finish(SaveDataOutcome::NoMemoryStick, error, false);
    } else if (error == IoErrorFromErrno(ENOSPC) || error == IoErrorFromErrno(EDQUOT)) {
        // This case stays on screen: the code is kept in the result, and UpdateVisible passes it
        // to Finish once the player confirms.
        g_lastError = error;
        g_run.result.errorCode = error;
        g_run.screen = Screen::NoSpace;
    } else {
        Finish(SaveDataOutcome::WriteFailed, error, false);
    }
}

std::string NowText()
{
    // Date and time come from one tick, so passing midnight cannot pair the old date with the new
    // time. The tick counts microseconds: whole minutes modulo 1440 give the minute of the day,
    // and 785 prints as 13:05.
    const uint64_t tick = GetRtcCurrentTick();
    const RtcDate date = RtcTickToDate(tick);
    const uint64_t minuteOfDay = tick / 60000000ull % 1440;
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", int(date.year), int(date.month), int(date.day),
                  int(minuteOfDay / 60), int(minuteOfDay % 60));
    return text;
}

// One write step of a save into the chosen slot; the replace keeps a
// readable save at every step (SaveDataInfo.h).
void WriteStep()
{
    const int32_t slot = g_run.chosen;
    const std::string folder = FolderOf(slot);
    const std::span<const uint8_t> data(g_run.params.buffer, g_run.params.size);
    int32_t result = 0;
    // The order carries the guarantee. Until step 4 the data file is the old save, which the
    // record of step 3 still lists as previous; from step 4 on it is the new save, which that
    // record lists as current. Renaming the data before the record would leave a file that no
    // record matches.
    switch (g_run.step) {
    case 0:
        RemoveStaleTemporaryFiles(slot);
        result = EnsureSaveFolder(folder);
        break;
    case 1:
        result = WriteFlushed(folder + "/" + kTempData, data);
        break;
    case 2:
    case 5: {
        // Step 2 lists the new file beside the save the slot holds now; step 5
        // (after the data rename) lists the new file alone.
        SaveSlotInfo info;
        info.title = g_run.title;
        info.date = NowText();
        info.size = g_run.params.size;
        // Digests the caller's buffer and not the written file, in step 2 and again in step 5; a
        // buffer altered in between would give a record that does not fit the data.
        Digest(data, info.sha1);
        std::vector<uint8_t> old;
        int32_t error = 0;
        SaveSlotInfo oldInfo;
        SaveSlotMatch oldMatch = SaveSlotMatch::None;
        // Tested for step 2 because by step 5 the slot already holds the new file, which would
        // then be listed as its own predecessor. A slot that is empty or unreadable adds no
        // previous entry.
        if (g_run.step == 2 &&
            ReadSlot(slot, g_run.params.size, old, error, &oldInfo, &oldMatch) == SaveDataOutcome::Ok) {
            info.hasPrevious = true;
            info.previousSize = uint32_t(old.size());
            Digest(old, info.previousSha1);
            // The old save may itself match the previous entry of its record, so title and date
            // are taken by match and not straight from the record.
            info.previousTitle = ListedTitle(oldInfo, oldMatch);
            info.previousDate = ListedDate(oldInfo, oldMatch);
        }
        std::string text = FormatSaveSlotInfo(info);
        result = WriteFlushed(folder + "/" + kTempInfo,
                              std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
        break;
    }
    case 3:
    case 6:
        result = IoRename((folder + "/" + kTempInfo).c_str(), (folder + "/" + kSaveDataInfoFile).c_str());
        break;
    case 4:
        result = IoRename((folder + "/" + kTempData).c_str(), (folder + "/" + kSaveDataFile).c_str());
        break;
    case 7:
        // The renames count as a finished save once the folder itself is flushed.
        result = IoSync(folder.c_str());
        if (result == 0) {
            g_run.result.slot = slot;
            Finish(SaveDataOutcome::Ok, 0, false);
            return;
        }
        break;
    default:
        break;
    }
    // The step is not advanced and the temporary files stay; the next run over the slot removes
    // them.
    if (result < 0) {
        FailWrite(result);
        return;
    }
    // One step per update lets the screen be redrawn, and the step hook be asked, between any two
    // of them.
    ++g_run.step;
}

// The same write, rename and flush for the small file that names a slot. It has no record beside
// it, so one rename replaces it. Failures end the run at once, without the message screen a slot
// save shows for a full stick.
void SystemWriteStep()
{
    const std::string folder = SystemFolder();
    int32_t result = 0;
    switch (g_run.step) {
    case 0:
        IoRemove((folder + "/" + kTempSystem).c_str());
        result = EnsureSaveFolder(folder);
        break;
    case 1:
        result = WriteFlushed(folder + "/" + kTempSystem, SaveDataSystemRecord(g_run.params.slot));
        break;
    case 2:
        result = IoRename((folder + "/" + kTempSystem).c_str(), (folder + "/" + kSaveDataSystemFile).c_str());
        break;
    case 3:
        result = IoSync(folder.c_str());
        if (result == 0) {
            g_run.result.slot = g_run.params.slot;
            Finish(SaveDataOutcome::Ok, 0, false);
            return;
        }
        break;
    default:
        break;
    }
    if (result < 0) {
        if (result == kIoErrorNoDevice || !IoIsMemoryStickInserted())
            Finish(SaveDataOutcome::NoMemoryStick, result, false);
        else
            Finish(result == IoErrorFromErrno(ENOSPC) ? SaveDataOutcome::NoSpace : SaveDataOutcome::WriteFailed, result,
                   false);
        return;
    }
    ++g_run.step;
}

// Loads slot into the caller's buffer; Ok, or the outcome of the failure.
void LoadInto(int32_t slot, bool showDamage)
{
    RemoveStaleTemporaryFiles(slot);
    std::vector<uint8_t> data;
    int32_t error = 0;
    SaveDataOutcome outcome = ReadSlot(slot, g_run.params.size, data, error);
    if (outcome == SaveDataOutcome::Ok) {
        // Copied after all checks have passed, so a failed load leaves the caller's buffer as it
        // was. The size fits because ReadSlot was given the buffer's size as its limit.
        std::memcpy(g_run.params.buffer, data.data(), data.size());
        g_run.result.bytes = uint32_t(data.size());
        g_run.result.slot = slot;
        Finish(outcome, 0, false);
    } else if (showDamage && (outcome == SaveDataOutcome::BrokenData || outcome == SaveDataOutcome::NoData)) {
        // A save picked on the list that does not load says why on screen.
        g_run.result.errorCode = error;
        // The run goes on until the player confirms; Finish then gets the code stored above.
        g_run.screen = outcome == SaveDataOutcome::NoData ? Screen::NoData : Screen::Damaged;
    } else {
        Finish(outcome, error, false);
    }
}

// The slot the system slot names; −1 when its file is missing or damaged.
int32_t SystemSlotNamed(int32_t& error)
{
    std::vector<uint8_t> record;
    bool tooLong = false;
    // The error goes out separately from the −1, so that AutoLoad can tell a missing stick from a
    // missing file.
    error = ReadFile(SystemFolder() + "/" + kSaveDataSystemFile, kSystemRecordSize, record, tooLong);
    if (error < 0 || tooLong || record.size() != kSystemRecordSize)
        return -1;
    // Words are stored low byte first whatever the host's order: the bytes 05 00 00 00 read as 5.
    auto word = [&](int index) {
        uint32_t value = 0;
        for (int b = 0; b < 4; ++b)
            value |= uint32_t(record[size_t(index * 4 + b)]) << (8 * b);
        return value;
    };
    // Compared unsigned, so a stored −1 is a huge number and is refused like any slot past the
    // end.
    if (word(0) != kSystemMagic || word(1) != kSystemVersion || word(2) >= uint32_t(kSaveDataSlotCount))
        return -1;
    return int32_t(word(2));
}

bool HasDataFile(int32_t slot)
{
    IoStat status;
    return IoGetStat(DataPathOf(slot).c_str(), &status) == 0;
}

// Later modification first (microseconds since year 0, near enough to order).
int64_t ModifiedOrder(int32_t slot)
{
    // A file that cannot be examined gets −1 and sorts behind the dated ones.
    IoStat status;
    if (IoGetStat(DataPathOf(slot).c_str(), &status) != 0)
        return -1;
    const IoDateTime& t = status.modified;
    // Months count as 31 days and years as 12 × 31 = 372, which is no real calendar but keeps the
    // order: January 31 gives 31 + 31 = 62 and February 1 gives 62 + 1 = 63. Use the value for
    // comparing, not as a time.
    const int64_t days = int64_t(t.year) * 372 + int64_t(t.month) * 31 + t.day;
    const int64_t seconds = ((days * 24 + t.hour) * 60 + t.minute) * 60 + t.second;
    return seconds * 1000000 + t.microsecond;
}

// Without a usable system slot: the newest slot whose save loads, else the
// newest one holding a data file (which then fails as damaged); −1 when no
// slot holds one.
int32_t NewestSave()
{
    int32_t order[kSaveDataSlotCount];
    int32_t count = 0;
    for (int32_t slot = 0; slot < kSaveDataSlotCount; ++slot) {
        RemoveStaleTemporaryFiles(slot);
        if (HasDataFile(slot))
            order[count++] = slot;
    }
    // Indexed by slot number and not by position in order, because the sort compares slot numbers.
    // Times are fetched beforehand, so the comparison touches no files and stays consistent.
    int64_t modified[kSaveDataSlotCount] = {};
    for (int32_t i = 0; i < count; ++i)
        modified[order[i]] = ModifiedOrder(order[i]);
    // Newest first; the lower slot first between two of one time.
    std::stable_sort(order, order + count, [&](int32_t a, int32_t b) { return modified[a] > modified[b]; });
    // Stops at the first save that loads, so older files are not read without need.
    for (int32_t i = 0; i < count; ++i) {
        std::vector<uint8_t> data;
        int32_t error = 0;
        if (ReadSlot(order[i], g_run.params.size, data, error) == SaveDataOutcome::Ok)
            return order[i];
    }
    return count > 0 ? order[0] : -1;
}

void AutoLoad()
{
    int32_t error = 0;
    int32_t slot = SystemSlotNamed(error);
    // Checked before the search, which would otherwise find nothing and report NoData for a
    // missing stick.
    if (error == kIoErrorNoDevice) {
        Finish(SaveDataOutcome::NoMemoryStick, error, false);
        return;
    }
    // A missing or damaged system slot, or one naming an empty slot, does
    // not hide the saves on the stick.
    if (slot < 0 || !HasDataFile(slot))
        slot = NewestSave();
    if (slot < 0) {
        Finish(SaveDataOutcome::NoData, 0, false);
        return;
    }
    // Set before loading, so the caller can tell a save that was found and failed from no save at
    // all.
    g_run.result.reachedSlot = true;
    // No message screen: a failure goes straight to the result. A slot named by the system file is
    // kept even if its save turns out broken; the search above does not run again.
    LoadInto(slot, false);
}

// Buttons pressed since the last update (the first update only records).
uint32_t PressedButtons()
{
    PadSample sample;
    // Without a sample the held buttons stay as they were, so a press made during the gap still
    // counts at the next sample.
    if (!PadPeekLatest(&sample))
        return 0;
    // Just the bits that are new count: held 0x20 and now 0x60 gives 0x40. The priming keeps the
    // button that opened the dialog, if still down, from acting in it.
    uint32_t pressed = g_run.padPrimed ? sample.buttons & ~g_run.heldButtons : 0;
    g_run.heldButtons = sample.buttons;
    g_run.padPrimed = true;
    return pressed;
}

void UpdateList(uint32_t pressed)
{
    // Cancel wins over anything pressed in the same sample.
    if (pressed & kPadButtonCross) {
        Finish(SaveDataOutcome::Cancelled, 0, false);
        return;
    }
    // Adding the count before subtracting keeps the remainder from going negative: from slot 0 the
    // cursor wraps to the last one.
    if (pressed & kPadButtonUp)
        g_run.cursor = (g_run.cursor + kSaveDataSlotCount - 1) % kSaveDataSlotCount;
    if (pressed & kPadButtonDown)
        g_run.cursor = (g_run.cursor + 1) % kSaveDataSlotCount;
    // Movement has been applied already, so Down and Circle in one sample choose the row moved to.
    if (!(pressed & kPadButtonCircle))
        return;
    const SlotEntry& entry = g_run.slots[g_run.cursor];
    g_run.chosen = g_run.cursor;
    if (g_run.params.mode == SaveDataMode::ListSave) {
        g_run.step = 0;
        // The question opens on No, so a second Circle by mistake returns to the list.
        g_run.overwriteYes = false;
        // A damaged slot asks as well; an empty one is written without a question.
        g_run.screen = entry.state == SlotState::Empty ? Screen::Progress : Screen::Overwrite;
    } else if (entry.state == SlotState::Damaged) {
        // An empty slot matches neither branch when loading, and the press does nothing.
        g_run.screen = Screen::Damaged;
    } else if (entry.state == SlotState::Ok) {
        g_run.screen = Screen::Progress;
    }
}

void UpdateVisible()
{
    // Sampled on every screen, Progress included, so a button held through the work is not taken
    // for a new press on the screen after it. Progress itself ignores the buttons: running work
    // cannot be cancelled.
    uint32_t pressed = PressedButtons();
    switch (g_run.screen) {
    case Screen::List:
        UpdateList(pressed);
        break;
    case Screen::Overwrite:
        // With two choices any direction means the other one; several in one sample still toggle
        // once.
        if (pressed & (kPadButtonLeft | kPadButtonRight | kPadButtonUp | kPadButtonDown))
            g_run.overwriteYes = !g_run.overwriteYes;
        if (pressed & kPadButtonCross)
            g_run.screen = Screen::List;
        else if (pressed & kPadButtonCircle)
            g_run.screen = g_run.overwriteYes ? Screen::Progress : Screen::List;
        break;
    case Screen::Progress:
        if (g_run.params.mode == SaveDataMode::ListSave) {
            // The hook gets the step about to run. When it returns false the run freezes with its
            // status still visible: updates do nothing, a new start is refused, and SaveDataAbort
            // or SaveDataReset is the way out.
            if (g_settings.stepHook != nullptr && !g_settings.stepHook(g_run.step)) {
                g_run.dead = true;
                return;
            }
            WriteStep();
        } else if (g_run.params.mode == SaveDataMode::SystemSave) {
            SystemWriteStep();
        } else if (g_run.params.mode == SaveDataMode::AutoLoad) {
            AutoLoad();
        } else {
            LoadInto(g_run.chosen, true);
        }
        break;
    case Screen::NoStick:
    case Screen::NoSpace:
    case Screen::Damaged:
    case Screen::NoData:
        if (pressed & (kPadButtonCircle | kPadButtonCross)) {
            const SaveDataOutcome outcome = g_run.screen == Screen::NoStick   ? SaveDataOutcome::NoMemoryStick
                                            : g_run.screen == Screen::NoSpace ? SaveDataOutcome::NoSpace
                                            : g_run.screen == Screen::Damaged ? SaveDataOutcome::BrokenData
                                                                              : SaveDataOutcome::NoData;
            // The last argument tells the game that the player has already seen the message.
            Finish(outcome, g_run.result.errorCode, true);
        }
        break;
    case Screen::None:
        break;
    }
}

void StartVisible()
{
    // Set first because Finish below may replace it with the quit status.
    g_run.status = kSaveDataVisible;
    const bool list = g_run.params.mode == SaveDataMode::ListSave || g_run.params.mode == SaveDataMode::ListLoad;
    if (!IoIsMemoryStickInserted()) {
        // The save screen says so itself; a load leaves it to the game.
        if (g_run.params.mode == SaveDataMode::ListSave)
            g_run.screen = Screen::NoStick;
        else
            Finish(SaveDataOutcome::NoMemoryStick, kIoErrorNoDevice, false);
        return;
    }
    // Modes without a list do no work yet; it starts with the next update, so the progress message
    // can be drawn before it.
    if (!list) {
        g_run.step = 0;
        g_run.screen = Screen::Progress;
        return;
    }
    ScanSlots();
    // −1 means no preferred slot.
    g_run.cursor = g_run.params.slot >= 0 ? g_run.params.slot : 0;
    if (g_run.params.mode == SaveDataMode::ListLoad) {
        bool any = false;
        // Damaged slots count as filled, so a stick with nothing but damaged saves still shows its
        // list.
        for (const SlotEntry& entry : g_run.slots)
            any = any || entry.state != SlotState::Empty;
        // The game's own list says it is empty and waits for the player; a
        // sibling's empty list is left to the game, which says so itself.
        if (!any && g_run.params.kind == kSaveKindOwn) {
            g_run.screen = Screen::NoData;
            return;
        }
        if (!any) {
            Finish(SaveDataOutcome::NoData, 0, false);
            return;
        }
        // Walks downwards so the last assignment is the lowest filled slot: with 3 and 7 filled
        // the cursor goes to 7 and then rests on 3.
        if (g_run.params.slot < 0)
            for (int32_t slot = kSaveDataSlotCount - 1; slot >= 0; --slot)
                if (g_run.slots[slot].state != SlotState::Empty)
                    g_run.cursor = slot;
    }
    g_run.screen = Screen::List;
}

void DrawPanel(uint32_t* pixels, const char* line1, const char* line2)
{
    FillRect(pixels, 60, 96, 360, 80, 0xE0302010u);
    DrawText(pixels, 76, 126, line1, 0xFFFFFFFFu);
    if (line2 != nullptr)
        DrawText(pixels, 76, 150, line2, 0xFFC0E0FFu);
}

// Called by the display and not by the update, hence its own lock. It reads the run and changes
// nothing in it.
void DrawScreen(uint32_t* pixels)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (g_run.status != kSaveDataVisible)
        return;
    // The system slot's write is the end of a save and says so.
    const bool save = g_run.params.mode == SaveDataMode::ListSave || g_run.params.mode == SaveDataMode::SystemSave;
    switch (g_run.screen) {
    case Screen::List:
    case Screen::Overwrite: {
        FillRect(pixels, 0, 0, savedata::kPictureWidth, savedata::kPictureHeight, 0xC0402000u);
        DrawText(pixels, 16, 22, save ? "Save: choose a slot" : "Load: choose a save", 0xFFFFFFFFu);
        // Centres the window on the cursor and then clamps it to the list: cursor 12 shows slots 7
        // to 16 if that many exist, and cursor 3 would start at −2 and so starts at 0.
        int32_t first = g_run.cursor - kVisibleRows / 2;
        first = first < 0 ? 0 : first > kSaveDataSlotCount - kVisibleRows ? kSaveDataSlotCount - kVisibleRows : first;
        for (int32_t row = 0; row < kVisibleRows; ++row) {
            const int32_t slot = first + row;
            const SlotEntry& entry = g_run.slots[slot];
            const int32_t y = 48 + row * (kLineHeight + 4);
            if (slot == g_run.cursor)
                FillRect(pixels, 12, y - 13, 456, kLineHeight + 2, 0x80FFC060u);
            char number[8];
            std::snprintf(number, sizeof number, "%02d", int(slot));
            DrawText(pixels, 20, y, number, 0xFFFFFFFFu);
            const char* state = entry.state == SlotState::Empty     ? "No data"
                                : entry.state == SlotState::Damaged ? "Damaged data"
                                                                    : "";
            DrawText(pixels, 52, y, entry.state == SlotState::Ok ? std::string_view(entry.title) : state,
                     entry.state == SlotState::Damaged ? 0xFF6060FFu : 0xFFFFFFFFu);
            DrawText(pixels, 340, y, entry.date, 0xFFE0E0E0u);
        }
        DrawText(pixels, 16, 262, "O Decide   X Back", 0xFFFFFFFFu);
        // Drawn after the rows so that the question lies on top of the list.
        if (g_run.screen == Screen::Overwrite)
            DrawPanel(pixels, "Overwrite this save?", g_run.overwriteYes ? "> Yes     No" : "  Yes   > No");
        break;
    }
    case Screen::Progress:
        DrawPanel(pixels, save ? "Saving. Do not remove the memory stick." : "Loading.", nullptr);
        break;
    case Screen::NoStick:
        DrawPanel(pixels, "No memory stick is inserted.", "O OK");
        break;
    case Screen::NoSpace:
        DrawPanel(pixels, "There is not enough free space on the memory stick.", "O OK");
        break;
    case Screen::Damaged:
        DrawPanel(pixels, "This save data is damaged and cannot be loaded.", "O OK");
        break;
    case Screen::NoData:
        DrawPanel(pixels, "There is no save data.", "O OK");
        break;
    case Screen::None:
        break;
    }
}

}  // namespace

std::string SaveDataSlotFolder(std::string_view prefix, int32_t slot)
{
    char number[8];
    // Two digits at least: slot 7 with the default prefix ends in SAVESLOT07.
    std::snprintf(number, sizeof number, "%02d", int(slot));
    return std::string(kSaveDataRoot) + std::string(prefix) + number;
}

std::array<uint8_t, kSaveDataSystemRecordSize> SaveDataSystemRecord(int32_t slot)
{
    // Starts zeroed, so bytes after the three words are 0. SystemSlotNamed reads the same layout
    // back; change both together.
    std::array<uint8_t, kSaveDataSystemRecordSize> record{};
    const uint32_t words[3] = {kSystemMagic, kSystemVersion, uint32_t(slot)};
    for (int w = 0; w < 3; ++w)
        for (int b = 0; b < 4; ++b)
            record[size_t(w * 4 + b)] = uint8_t(words[w] >> (8 * b));
    return record;
}

int32_t SaveDataInitStart(const SaveDataParams& params)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (g_run.status != kSaveDataNone && g_run.status != kSaveDataFinished)
        return kSaveDataErrorBusy;
    const bool own = params.kind == kSaveKindOwn;
    const bool needsBuffer = params.mode != SaveDataMode::SystemSave;
    // A system save needs a slot but no buffer, and every other mode needs a buffer. Sibling kinds
    // must be set up and can just be loaded from the list. A refused call leaves the previous run
    // and its result untouched.
    if ((needsBuffer && (params.buffer == nullptr || params.size == 0)) || params.slot < -1 ||
        params.slot >= kSaveDataSlotCount || (!own && SiblingOf(params.kind) == nullptr) ||
        (!own && params.mode != SaveDataMode::ListLoad) || (params.mode == SaveDataMode::SystemSave && params.slot < 0))
        return kSaveDataErrorBadParams;
    g_run = Run{};
    g_run.params = params;
    // The title is copied and the view cleared, since the caller's text need not outlive this
    // call.
    g_run.title = std::string(params.title);
    g_run.params.title = {};
    g_run.status = kSaveDataInitialising;
    savedata::OpenUtilityFont(g_settings.fontPath);
    DisplaySetOverlay(&DrawScreen);
    return 0;
}

int32_t SaveDataGetStatus()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    return g_run.status;
}

int32_t SaveDataUpdate()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    // A run frozen by the step hook still answers 0.
    if (g_run.dead)
        return 0;
    // One stage per call: the first update after the start opens the dialog without reading the
    // pad.
    if (g_run.status == kSaveDataInitialising)
        StartVisible();
    else if (g_run.status == kSaveDataVisible)
        UpdateVisible();
    return 0;
}

int32_t SaveDataShutdownStart()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    // Accepted once per run, after the quit status. The result stays readable until the next
    // start, an abort or a reset.
    if (g_run.status != kSaveDataQuit)
        return kSaveDataErrorBusy;
    g_run.status = kSaveDataFinished;
    DisplaySetOverlay(nullptr);
    return 0;
}

// Drops the run in any state, a frozen one included, along with its result. Settings and the last
// error stay, and so do temporary files on the stick.
void SaveDataAbort()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    DisplaySetOverlay(nullptr);
    g_run = Run{};
}

SaveDataResult SaveDataGetResult()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    return g_run.result;
}

int32_t SaveDataGetLastError()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    return g_lastError;
}

void SaveDataSetFolderPrefix(std::string_view prefix)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    // An empty prefix restores the default one.
    g_settings.prefix = prefix.empty() ? std::string(kDefaultPrefix) : std::string(prefix);
}

std::string SaveDataGetFolderPrefix()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    return g_settings.prefix;
}

bool SaveDataSetSiblingFolder(int32_t kind, std::string_view prefix, std::string_view fileName)
{
    if (kind < 3 || kind > 5)
        return false;
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    // An empty prefix switches the kind off again, and SaveDataInitStart then refuses it.
    g_settings.siblings[kind - 3] = Sibling{std::string(prefix), std::string(fileName)};
    return true;
}

void SaveDataSetFontPath(std::string_view path)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    g_settings.fontPath = std::string(path);
    // Closed here so that the next start opens the font with the new path.
    savedata::CloseUtilityFont();
}

void SaveDataSetStepHook(SaveDataStepHook hook)
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    g_settings.stepHook = hook;
}

void SaveDataReset()
{
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    DisplaySetOverlay(nullptr);
    g_run = Run{};
    // Also drops the step hook and the sibling folders.
    g_settings = Settings{};
    g_lastError = 0;
}

}  // namespace plat
