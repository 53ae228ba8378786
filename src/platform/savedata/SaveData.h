#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The system's save-data utility: it lists the saves on the memory stick,
// lets the player pick one on its own screens (drawn over the game's picture,
// driven by the pad) and reads or writes it.
//
// On the stick ("ms0:/PSP/SAVEDATA/"): the game's saves in 32 folders
// "<prefix>00".."<prefix>31" (prefix "SAVESLOT" unless the host sets
// another), each holding "SAVE.DAT" and the layer's own "SLOTINFO.TXT"
// (SaveDataInfo.h: title, date, size and SHA-1 of SAVE.DAT); the system slot
// "SYSDSLOT00/KVXSYS.DAT". A write lands in temporary files first, is flushed
// and takes the old file's place only by a rename, one step a frame, so a
// stick pulled out or a process stopped between two steps leaves the old
// save readable.
//
// The order of a save's steps, and why a cut anywhere leaves the list and
// the data agreeing:
//   0 remove a killed save's leftovers, make the folders
//   1 write SAVE.TMP (the new data)
//   2 write SLOTINFO.TMP: the new data's title, date, size and digest, and
//     the data the slot holds now with the title and date it is listed under
//   3 rename SLOTINFO.TMP over SLOTINFO.TXT
//   4 rename SAVE.TMP over SAVE.DAT
//   5 write SLOTINFO.TMP naming the new data alone
//   6 rename it over SLOTINFO.TXT
//   7 flush the folder
// The list shows a slot under the title of the record entry its data file
// matches, so up to step 4 the old save is listed as the old one, from the
// rename on the new one as the new one. A slot is listed, and loads, only
// when its data matches its record and passes the caller's check of the
// data (SaveDataParams::accept); any other slot is listed damaged.
//
// The automatic load reads the slot the system slot names. When the system
// slot is missing or damaged, or names a slot without data, it loads the
// newest good save instead (the data file written last), so a lost system
// slot never hides the game saves; with no good save it fails as the named
// slot would (damaged when a save is there, no data when none is).
//
// A run: SaveDataInitStart, then once a frame SaveDataUpdate while the status
// is kSaveDataVisible; at kSaveDataQuit the caller reads the outcome and calls
// SaveDataShutdownStart, which brings the status to kSaveDataFinished.
namespace plat {

// The utility statuses (the on-screen keyboard's values).
constexpr int32_t kSaveDataNone = 0;
constexpr int32_t kSaveDataInitialising = 1;
constexpr int32_t kSaveDataVisible = 2;
constexpr int32_t kSaveDataQuit = 3;
constexpr int32_t kSaveDataFinished = 4;

enum class SaveDataMode : int32_t {
    ListSave = 0,    // the player picks a slot; the buffer is written there
    ListLoad = 1,    // the player picks a save; it is read into the buffer
    AutoLoad = 2,    // the system slot's last slot is read, no screens but progress
    SystemSave = 3,  // the system slot's file is replaced by the buffer, no screens
};

// Save kinds: 6 the game's own saves, 3, 4 and 5 the sibling products' saves
// (their folders are host settings; none by default).
constexpr int32_t kSaveKindOwn = 6;

enum class SaveDataOutcome : int32_t {
    None = 0,  // still running, or never run
    Ok,
    Cancelled,
    NoMemoryStick,  // none at the start, or removed during the run
    NoSpace,
    WriteFailed,
    NoData,
    BrokenData,  // size, metadata or SHA-1 do not match; the files are kept
};

struct SaveDataParams
{
    SaveDataMode mode = SaveDataMode::ListLoad;
    int32_t kind = kSaveKindOwn;
    int32_t slot = -1;       // the cursor's first slot (0..31), −1 the first
    std::string_view title;  // UTF-8, shown in the list and kept in the slot record
    uint8_t* buffer = nullptr;
    uint32_t size = 0;  // bytes to write, or the buffer's capacity for a load
    // The game's own saves: true when a slot's data is one the game can read.
    // A slot it refuses is listed and loaded as damaged. Null: all pass.
    bool (*accept)(std::span<const uint8_t> data) = nullptr;
};

struct SaveDataResult
{
    SaveDataOutcome outcome = SaveDataOutcome::None;
    int32_t errorCode = 0;    // the failing file call's code; 0 without one
    int32_t slot = -1;        // slot saved or loaded
    uint32_t bytes = 0;       // bytes loaded
    bool errorShown = false;  // the utility's own screen told the player
    // An automatic load went on to a game save (the slot the system slot
    // names, or the newest good save without one), whatever it then held.
    bool reachedSlot = false;
};

constexpr int32_t kSaveDataErrorBusy = static_cast<int32_t>(0x80110001u);
constexpr int32_t kSaveDataErrorBadParams = static_cast<int32_t>(0x80110002u);

// 0, kSaveDataErrorBusy while a run has not been shut down, or
// kSaveDataErrorBadParams (null buffer, size 0, a kind without folders, a
// slot outside −1..31, a save of a sibling kind).
int32_t SaveDataInitStart(const SaveDataParams& params);
int32_t SaveDataGetStatus();
// Reads the pad and moves the run one step; draws the utility's screen.
int32_t SaveDataUpdate();
// At kSaveDataQuit: ends the run (status kSaveDataFinished). 0, or
// kSaveDataErrorBusy in any other status.
int32_t SaveDataShutdownStart();
SaveDataResult SaveDataGetResult();
// Drops a run in any status (its screen too) without a result: for a caller
// that goes away while its run is still on screen. Settings are kept.
void SaveDataAbort();
// The last failing file call's code (0 none), kept across runs.
int32_t SaveDataGetLastError();

// Host settings.
void SaveDataSetFolderPrefix(std::string_view prefix);
std::string SaveDataGetFolderPrefix();
// A sibling kind's folders "<prefix>00".."<prefix>31", each holding fileName;
// an empty prefix removes the kind. False for a kind other than 3, 4 or 5.
bool SaveDataSetSiblingFolder(int32_t kind, std::string_view prefix, std::string_view fileName);
// The font of the utility's screens (an empty path: the first of the host's
// usual Japanese and Latin fonts that exists).
void SaveDataSetFontPath(std::string_view path);

// Test hook: called before each write step (0 the first) of a save; false
// stops the run dead there, as a process killed at that point would: nothing
// is cleaned up, the status stays kSaveDataVisible until SaveDataReset.
using SaveDataStepHook = bool (*)(int32_t step);
void SaveDataSetStepHook(SaveDataStepHook hook);

// Back to the start-up state (tests): no run, default settings.
void SaveDataReset();

// The file names the layer uses, for tools and tests.
constexpr const char* kSaveDataRoot = "ms0:/PSP/SAVEDATA/";
constexpr const char* kSaveDataFile = "SAVE.DAT";
constexpr const char* kSaveDataInfoFile = "SLOTINFO.TXT";
constexpr const char* kSaveDataSystemFolder = "SYSDSLOT00";
constexpr const char* kSaveDataSystemFile = "KVXSYS.DAT";
constexpr int32_t kSaveDataSlotCount = 32;
// "<root><prefix>NN" of a slot.
std::string SaveDataSlotFolder(std::string_view prefix, int32_t slot);
// The system slot's file naming the slot saved last: "KVXS", version 1,
// the slot, a zero word (little-endian words).
constexpr uint32_t kSaveDataSystemRecordSize = 16;
std::array<uint8_t, kSaveDataSystemRecordSize> SaveDataSystemRecord(int32_t slot);

// Host script verbs are the memory stick's (msremove, msinsert): a removal
// between two write steps fails the save with NoMemoryStick.

}  // namespace plat
