#pragma once

#include "platform/umd/InstallKey.h"

#include <cstdint>
#include <string_view>

// The system's game-data install utility: it copies one file of the disc
// (the game's archive data) to the memory stick as the installed copy that
// umd/ reads (InstallKey.h), a step each update, and writes the "PARAM.SFO"
// record of the key beside it last. The record of an older copy is removed
// before the first byte is written, and a copy that does not end whole is
// removed again (where the stick is still in), so a copy stopped half way is
// never taken for whole, not even when the process dies during the copy.
//
// A run: GameInstallInitStart, then once a frame GameInstallUpdate while the
// status is kGameInstallInitialising or kGameInstallRunning; at
// kGameInstallQuit the caller reads the result and calls
// GameInstallShutdownStart, which brings the status to kGameInstallFinished.
// The utility draws nothing: the game shows the progress.
namespace plat {

constexpr int32_t kGameInstallNone = 0;
constexpr int32_t kGameInstallInitialising = 1;
constexpr int32_t kGameInstallRunning = 2;
constexpr int32_t kGameInstallQuit = 3;
constexpr int32_t kGameInstallFinished = 4;

enum class GameInstallOutcome : int32_t {
    None = 0,  // still running, or never run
    Ok,
    Stopped,         // GameInstallStop
    NoMemoryStick,   // none at the start, or removed during the copy
    NoSpace,         // the stick cannot take the copy (checked first) or filled up
    WriteProtected,  // the stick's write-protect switch is on
    WriteFailed,     // another failure writing the stick
    ReadFailed,      // the disc file cannot be opened or read whole
};

struct GameInstallParams
{
    std::string_view source;       // the disc file, "disc0:/..."
    std::string_view destination;  // the copy on the stick, "ms0:/..."; its folder gets the record
    const uint8_t* key = nullptr;  // kInstallKeyBytes, recorded beside the copy
};

struct GameInstallResult
{
    GameInstallOutcome outcome = GameInstallOutcome::None;
    int32_t errorCode = 0;  // the failing file call's code; 0 without one
    uint64_t bytes = 0;     // bytes copied
};

constexpr int32_t kGameInstallErrorBusy = static_cast<int32_t>(0x80110101u);
constexpr int32_t kGameInstallErrorBadParams = static_cast<int32_t>(0x80110102u);

// 0; kGameInstallErrorBusy while a run has not been shut down;
// kGameInstallErrorBadParams for an empty source or destination, a
// destination without a folder or not on the stick, or no key.
int32_t GameInstallInitStart(const GameInstallParams& params);
int32_t GameInstallGetStatus();
// The first update checks the stick and the disc file and opens the copy;
// each later one copies a step (GameInstallStepBytes) and the last writes
// the record. 0, or kGameInstallErrorBusy outside a running run.
int32_t GameInstallUpdate();
// The share of the file copied so far, 0 to 100 (100 only once the record
// is written).
int32_t GameInstallGetProgress();
// Asks a running run to stop: its next update removes what was copied and
// quits with Stopped. Nothing outside a running run.
void GameInstallStop();
// At kGameInstallQuit: ends the run (status kGameInstallFinished). 0, or
// kGameInstallErrorBusy in any other status.
int32_t GameInstallShutdownStart();
GameInstallResult GameInstallGetResult();
// The bytes a step copies of a file of size bytes: a hundredth of it, in
// whole 2048-byte sectors, from one sector up to 512 KiB.
uint32_t GameInstallStepBytes(uint64_t size);
// The record's file name beside the copy.
constexpr const char* kGameInstallRecordFile = "PARAM.SFO";

// Back to the start-up state (tests): no run; open files are closed.
void GameInstallReset();

}  // namespace plat
