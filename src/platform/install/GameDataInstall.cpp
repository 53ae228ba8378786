/*
 * Copies one file to the memory stick in bounded steps, with the state of the run in g_run under
 * g_mutex. GameInstallUpdate calls Begin once and then Step until the last byte; success and
 * failure both end in Quit, which closes the files and stores the result. The order of changes on
 * the stick matters: the old record goes first, then the copy is written and synced, and the new
 * record comes last. A record beside the copy therefore vouches for a whole copy.
 */
#include "platform/install/GameDataInstall.h"

#include "platform/io/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace plat {
namespace {

constexpr uint32_t kSectorBytes = 2048;
constexpr uint32_t kMaxStepBytes = 0x80000;
constexpr const char* kRecordTemp = "PARAM.TMP";
// Room kept for the record beside the copy.
constexpr int64_t kRecordRoom = 4096;

struct Run
{
    int32_t status = kGameInstallNone;
    std::string source;
    std::string destination;
    std::string folder;  // the destination's folder, with its slash
    uint8_t key[kInstallKeyBytes] = {};
    int32_t sourceHandle = -1;
    int32_t copyHandle = -1;
    uint64_t size = 0;
    uint64_t done = 0;
    uint32_t stepBytes = 0;
    bool stopAsked = false;
    bool truncated = false;  // the copy's file was opened anew
    bool written = false;    // the record is in place
    std::vector<uint8_t> buffer;
    GameInstallResult result;
};

std::recursive_mutex g_mutex;
Run g_run;

bool IsStickPath(std::string_view path) { return path.starts_with("ms0:") || path.starts_with("fatms0:"); }

// Resets both handles to -1, so calling it again, as GameInstallReset may after Quit, closes
// nothing twice.
void CloseFiles()
{
    if (g_run.sourceHandle >= 0)
        IoClose(g_run.sourceHandle);
    if (g_run.copyHandle >= 0)
        IoClose(g_run.copyHandle);
    g_run.sourceHandle = -1;
    g_run.copyHandle = -1;
}

// What a failed change on the stick means.
GameInstallOutcome WriteOutcome(int32_t error)
{
    // The specific codes are tested before the stick's presence; a general error with the stick
    // gone is reported as a missing stick, not as a failed write.
    if (error == IoErrorFromErrno(EROFS))
        return GameInstallOutcome::WriteProtected;
    if (error == IoErrorFromErrno(ENOSPC) || error == IoErrorFromErrno(EDQUOT))
        return GameInstallOutcome::NoSpace;
    if (error == kIoErrorNoDevice || !IoIsMemoryStickInserted())
        return GameInstallOutcome::NoMemoryStick;
    return GameInstallOutcome::WriteFailed;
}

// Ends the run with an outcome; a copy begun and not ended whole goes again,
// where the stick allows it (an old copy refused before is left as it was).
void Quit(GameInstallOutcome outcome, int32_t errorCode)
{
    CloseFiles();
    // truncated is set once the destination has been opened for writing, so a run refused earlier,
    // for lack of space for instance, does not delete the old file.
    if (g_run.truncated && !g_run.written)
        IoRemove(g_run.destination.c_str());
    g_run.result.outcome = outcome;
    g_run.result.errorCode = errorCode;
    g_run.result.bytes = g_run.done;
    g_run.buffer.clear();
    g_run.buffer.shrink_to_fit();
    g_run.status = kGameInstallQuit;
}

// Each folder of the destination, from the stick's root down; one that
// exists already is fine.
int32_t MakeFolders()
{
    const size_t colon = g_run.folder.find(':');
    // The search starts past the root's slash. For "ms0:/A/B/" it finds the slashes after A and B
    // and makes "ms0:/A", then "ms0:/A/B"; the closing slash is what brings in the last folder.
    for (size_t at = g_run.folder.find('/', colon + 2); at != std::string::npos; at = g_run.folder.find('/', at + 1)) {
        const std::string folder = g_run.folder.substr(0, at);
        IoStat stat;
        if (IoGetStat(folder.c_str(), &stat) == 0 && (stat.mode & kIoModeDirectory) != 0)
            continue;
        const int32_t made = IoMkdir(folder.c_str(), 0777);
        if (made < 0 && made != IoErrorFromErrno(EEXIST))
            return made;
    }
    return 0;
}

// Makes the checks that leave the stick unchanged first, then the folders, the record's removal
// and the opening of the copy. Each early return passes through Quit, so one call moves the status
// on to running or quit.
void Begin()
{
    if (!IoIsMemoryStickInserted())
        return Quit(GameInstallOutcome::NoMemoryStick, kIoErrorNoDevice);
    const int32_t source = IoOpen(g_run.source.c_str(), kIoReadOnly, 0);
    if (source < 0)
        return Quit(GameInstallOutcome::ReadFailed, source);
    g_run.sourceHandle = source;
    const int64_t size = IoLseek(source, 0, kIoSeekEnd);
    // The length was found by seeking to the end, so the position has to go back to 0 before Step
    // reads. An empty source counts as a read failure, with kIoErrorIo as its code.
    if (size <= 0 || IoLseek(source, 0, kIoSeekSet) != 0)
        return Quit(GameInstallOutcome::ReadFailed, size < 0 ? static_cast<int32_t>(size) : kIoErrorIo);
    g_run.size = static_cast<uint64_t>(size);
    g_run.stepBytes = GameInstallStepBytes(g_run.size);

    // The old copy's bytes are freed by the copy that replaces it.
    const int64_t free = IoGetMemoryStickFreeBytes();
    if (free < 0)
        return Quit(GameInstallOutcome::NoMemoryStick, static_cast<int32_t>(free));
    IoStat old;
    const int64_t reusable = IoGetStat(g_run.destination.c_str(), &old) == 0 ? old.size : 0;
    // With 1,000,000 bytes free and an old copy of 500,000, a source of 1,400,000 needs 1,404,096
    // and passes; without the old copy it is refused.
    if (free + reusable < size + kRecordRoom)
        return Quit(GameInstallOutcome::NoSpace, IoErrorFromErrno(ENOSPC));

    if (const int32_t made = MakeFolders(); made < 0)
        return Quit(WriteOutcome(made), made);
    // From here the old copy is no longer whole.
    const std::string record = g_run.folder + kGameInstallRecordFile;
    // A missing record is normal on a first install. Another failure ends the run before the old
    // copy is truncated.
    if (const int32_t removed = IoRemove(record.c_str()); removed < 0 && removed != kIoErrorNotFound)
        return Quit(WriteOutcome(removed), removed);
    const int32_t copy = IoOpen(g_run.destination.c_str(), kIoWriteOnly | kIoCreate | kIoTruncate, 0666);
    if (copy < 0)
        return Quit(WriteOutcome(copy), copy);
    g_run.copyHandle = copy;
    g_run.truncated = true;
    g_run.buffer.resize(g_run.stepBytes);
    g_run.status = kGameInstallRunning;
}

// The record goes to a temporary file first and takes its name by a rename,
// so it is never read half written.
int32_t WriteRecord()
{
    const std::string text = MakeInstallRecord(g_run.key);
    const std::string temp = g_run.folder + kRecordTemp;
    const std::string record = g_run.folder + kGameInstallRecordFile;
    const int32_t handle = IoOpen(temp.c_str(), kIoWriteOnly | kIoCreate | kIoTruncate, 0666);
    if (handle < 0)
        return handle;
    const int32_t wrote = IoWrite(handle, text.data(), static_cast<uint32_t>(text.size()));
    IoClose(handle);
    int32_t result = wrote == static_cast<int32_t>(text.size()) ? 0 : (wrote < 0 ? wrote : kIoErrorIo);
    // Synced before the rename, so that the record's final name does not reach the stick ahead of
    // its contents.
    if (result == 0)
        result = IoSync(temp.c_str());
    if (result == 0)
        result = IoRename(temp.c_str(), record.c_str());
    if (result != 0) {
        IoRemove(temp.c_str());
        return result;
    }
    // The folder's path without its closing slash; syncing the folder is meant for the rename
    // itself. Its result does not change the outcome, as the record already has its name.
    const std::string folder = g_run.folder.substr(0, g_run.folder.size() - 1);
    IoSync(folder.c_str());
    return 0;
}

void Step()
{
    if (g_run.stopAsked)
        return Quit(GameInstallOutcome::Stopped, 0);
    if (!IoIsMemoryStickInserted())
        return Quit(GameInstallOutcome::NoMemoryStick, kIoErrorNoDevice);
    // The last step takes what is left: 5000 bytes in steps of 2048 are copied as 2048, 2048 and
    // 904.
    const uint32_t want = static_cast<uint32_t>(std::min<uint64_t>(g_run.stepBytes, g_run.size - g_run.done));
    const int32_t got = IoRead(g_run.sourceHandle, g_run.buffer.data(), want);
    if (got != static_cast<int32_t>(want))
        return Quit(GameInstallOutcome::ReadFailed, got < 0 ? got : kIoErrorIo);
    const int32_t wrote = IoWrite(g_run.copyHandle, g_run.buffer.data(), want);
    if (wrote != static_cast<int32_t>(want)) {
        // A short write carries no error code of its own and is treated as a full stick.
        const int32_t error = wrote < 0 ? wrote : IoErrorFromErrno(ENOSPC);
        return Quit(WriteOutcome(error), error);
    }
    g_run.done += want;
    if (g_run.done < g_run.size)
        return;
    // Closed before the sync by path, and marked -1 so that CloseFiles in Quit does not close it
    // again.
    IoClose(g_run.copyHandle);
    g_run.copyHandle = -1;
    int32_t error = IoSync(g_run.destination.c_str());
    if (error == 0)
        error = WriteRecord();
    if (error != 0)
        return Quit(WriteOutcome(error), error);
    // Has to be set before Quit, which would otherwise remove the finished copy.
    g_run.written = true;
    Quit(GameInstallOutcome::Ok, 0);
}

}  // namespace

int32_t GameInstallInitStart(const GameInstallParams& params)
{
    std::lock_guard lock(g_mutex);
    // A run at kGameInstallQuit still counts as busy, so its result cannot be overwritten before
    // the caller shuts it down.
    if (g_run.status != kGameInstallNone && g_run.status != kGameInstallFinished)
        return kGameInstallErrorBusy;
    const size_t slash = params.destination.find_last_of('/');
    if (params.source.empty() || params.key == nullptr || !IsStickPath(params.destination) ||
        slash == std::string_view::npos || slash + 1 == params.destination.size())
        return kGameInstallErrorBadParams;
    // Drops the earlier run's result and progress. The paths and the key are copied, so the
    // caller's memory need not outlive this call.
    g_run = Run{};
    g_run.source = params.source;
    g_run.destination = params.destination;
    g_run.folder = std::string(params.destination.substr(0, slash + 1));
    std::memcpy(g_run.key, params.key, kInstallKeyBytes);
    g_run.status = kGameInstallInitialising;
    return 0;
}

int32_t GameInstallGetStatus()
{
    std::lock_guard lock(g_mutex);
    return g_run.status;
}

int32_t GameInstallUpdate()
{
    std::lock_guard lock(g_mutex);
    if (g_run.status == kGameInstallInitialising)
        Begin();
    else if (g_run.status == kGameInstallRunning)
        Step();
    else
        return kGameInstallErrorBusy;
    return 0;
}

int32_t GameInstallGetProgress()
{
    std::lock_guard lock(g_mutex);
    // The copy alone stops at 99, even with its last byte written; 100 waits for the record. A
    // copy of 2048 out of 5000 bytes gives 40.
    if (g_run.written)
        return 100;
    // The size is 0 until Begin has measured the source; this also guards the division.
    if (g_run.size == 0)
        return 0;
    return static_cast<int32_t>(std::min<uint64_t>(99, g_run.done * 100 / g_run.size));
}

void GameInstallStop()
{
    std::lock_guard lock(g_mutex);
    if (g_run.status == kGameInstallInitialising || g_run.status == kGameInstallRunning)
        g_run.stopAsked = true;
}

int32_t GameInstallShutdownStart()
{
    std::lock_guard lock(g_mutex);
    if (g_run.status != kGameInstallQuit)
        return kGameInstallErrorBusy;
    g_run.status = kGameInstallFinished;
    return 0;
}

GameInstallResult GameInstallGetResult()
{
    std::lock_guard lock(g_mutex);
    return g_run.result;
}

uint32_t GameInstallStepBytes(uint64_t size)
{
    // Both divisions round up. For 10,000,000 bytes a hundredth is 100,000, which takes 49
    // sectors, so a step is 100,352 bytes. For 60,000,000 the 600,064 bytes of 293 sectors are cut
    // to 524,288, itself a whole number of sectors.
    const uint64_t hundredth = (size + 99) / 100;
    const uint64_t sectors = std::max<uint64_t>(1, (hundredth + kSectorBytes - 1) / kSectorBytes);
    return static_cast<uint32_t>(std::min<uint64_t>(sectors * kSectorBytes, kMaxStepBytes));
}

void GameInstallReset()
{
    // Unlike Quit, this deletes nothing on the stick.
    std::lock_guard lock(g_mutex);
    CloseFiles();
    g_run = Run{};
}

}  // namespace plat
