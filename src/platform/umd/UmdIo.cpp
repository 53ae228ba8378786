/*
 * Serves disc files, raw sectors and installed data through one fixed table of handle slots. Most
 * calls copy the slot under the table's mutex, do their reading without it, then look the handle
 * up again to store the outcome, since it may have been closed meanwhile. Asynchronous calls do
 * their work at once and park the result in the slot; until UmdIoPollAsync collects it, other
 * operations on that handle report kIoErrorBusy. Installed data is passed on to an inner handle
 * once its key has been accepted.
 */
#include "platform/umd/UmdIo.h"

#include "platform/io/IoBackend.h"

#include "platform/umd/InstallKey.h"
#include "platform/umd/Umd.h"
#include "platform/umd/UmdInternal.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace plat {

using namespace umd;

namespace {

constexpr int32_t kMaxRecordBytes = 4096;
constexpr size_t kMaxPathBytes = 512;

enum class HandleKind : uint8_t { DiscFile, Raw, Installed };
// Decides what collecting the result does: after Result the handle stays open, after FailedOpen or
// Close its slot is freed.
enum class PendingKind : uint8_t { None, Result, FailedOpen, Close };

// A default-made value is a free slot, so assigning UmdHandle{} both frees the handle and drops
// its hold on the disc.
struct UmdHandle
{
    bool used = false;
    HandleKind kind = HandleKind::DiscFile;
    std::shared_ptr<const Disc> disc;  // the disc it was opened on
    DiscEntry entry;
    int64_t position = 0;  // bytes, or sectors on the raw disc
    int32_t inner = -1;    // installed data: the memory-stick handle
    // Set once UmdIoIoctl has accepted the key; until then reads and seeks on installed data fail
    // with kIoErrorInstallKey.
    bool keyed = false;
    // UmdIoIoctl uses it to find the key record beside the installed file.
    std::string path;
    PendingKind pending = PendingKind::None;
    int64_t result = 0;
};

struct HandleTable
{
    std::mutex mutex;
    UmdHandle handles[kUmdMaxHandles];
};

HandleTable& Table()
{
    static HandleTable table;
    return table;
}

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

bool IsRawPath(const char* path) { return StartsWith(path, "umd1:") || StartsWith(path, "umd0:"); }

// The handle's slot, or null; caller holds the table's mutex.
UmdHandle* Find(int32_t handle)
{
    // The range check must come before the indexing: kUmdFirstHandle + 3 is slot 3, and a number
    // outside the table has no slot.
    if (!UmdIoOwnsHandle(handle))
        return nullptr;
    UmdHandle& entry = Table().handles[handle - kUmdFirstHandle];
    return entry.used ? &entry : nullptr;
}

// Takes the lowest free slot, so the number of a closed handle can soon be given out again. It
// marks the slot used itself; callers leave that field alone.
int32_t Allocate(UmdHandle value)
{
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    for (int32_t i = 0; i < kUmdMaxHandles; ++i) {
        if (!table.handles[i].used) {
            value.used = true;
            table.handles[i] = std::move(value);
            return kUmdFirstHandle + i;
        }
    }
    return kIoErrorTooMany;
}

// The disc a handle reads: null and a code when the drive is not ready or
// holds another disc now.
std::shared_ptr<const Disc> UsableDisc(const UmdHandle& entry, int32_t* error)
{
    std::shared_ptr<const Disc> disc = ReadyDisc();
    if (!disc) {
        *error = kUmdErrorNotReady;
        return nullptr;
    }
    // Compares objects, not paths. Eject and insert keep the same Disc, so old handles work again
    // afterwards, while a handle from before another Disc was mounted is refused.
    if (disc != entry.disc) {
        *error = kIoErrorBadHandle;
        return nullptr;
    }
    return disc;
}

// Copy of the handle under the lock (the disc reads happen without it): 0,
// kIoErrorBadHandle, or kIoErrorBusy while a result waits to be collected.
int32_t Snapshot(int32_t handle, UmdHandle* out)
{
    std::lock_guard<std::mutex> lock(Table().mutex);
    UmdHandle* entry = Find(handle);
    if (entry == nullptr)
        return kIoErrorBadHandle;
    if (entry->pending != PendingKind::None)
        return kIoErrorBusy;
    *out = *entry;
    return 0;
}

void SetPosition(int32_t handle, int64_t position)
{
    std::lock_guard<std::mutex> lock(Table().mutex);
    // The handle may have been closed since the snapshot; the new position is then dropped.
    if (UmdHandle* entry = Find(handle))
        entry->position = position;
}

int32_t OpenInstalled(const char* path, int32_t flags, int32_t mode)
{
    if ((flags & kIoReadWrite) != kIoReadOnly)
        return kIoErrorDenied;
    // Opened without kIoInstalledData, so UmdIoClaimsPath does not claim the inner file by that
    // flag and lead back here.
    int32_t inner = IoOpen(path, kIoReadOnly, mode);
    if (inner < 0)
        return inner;
    UmdHandle value;
    value.kind = HandleKind::Installed;
    value.inner = inner;
    value.path = path;
    int32_t handle = Allocate(std::move(value));
    // With the table full no slot owns the inner handle, so it would stay open for good if not
    // closed here.
    if (handle < 0)
        IoClose(inner);
    return handle;
}

// The key recorded in the "PARAM.SFO" beside an installed-data file.
bool RecordedKey(const std::string& installedPath, uint8_t key[kInstallKeyBytes])
{
    std::string record = installedPath;
    for (char& c : record) {
        if (c == '\\')
            c = '/';
    }
    size_t slash = record.rfind('/');
    record.resize(slash == std::string::npos ? 0 : slash + 1);
    if (record.empty()) {
        size_t colon = installedPath.find(':');
        if (colon == std::string::npos)
            return false;
        record = installedPath.substr(0, colon + 1);
    }
    record += "PARAM.SFO";
    int32_t handle = IoOpen(record.c_str(), kIoReadOnly, 0);
    if (handle < 0)
        return false;
    char text[kMaxRecordBytes];
    int32_t length = IoRead(handle, text, sizeof(text));
    IoClose(handle);
    return length > 0 && ReadInstallRecord(text, length, key);
}

}  // namespace

namespace umd {

// Inner handles are gathered under the lock and closed after it, because IoClose may come back
// into this module, which would lock the table again. A slot has at most one inner handle, so the
// array cannot overflow.
void CloseAllHandles()
{
    HandleTable& table = Table();
    int32_t inner[kUmdMaxHandles];
    int count = 0;
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        for (UmdHandle& entry : table.handles) {
            if (entry.used && entry.inner >= 0)
                inner[count++] = entry.inner;
            entry = UmdHandle{};
        }
    }
    for (int i = 0; i < count; ++i)
        IoClose(inner[i]);
}

}  // namespace umd

bool UmdIoClaimsPath(const char* path, int32_t flags)
{
    if (path == nullptr)
        return false;
    // The flag alone is enough, whatever device the path names.
    if (flags & kIoInstalledData)
        return true;
    return StartsWith(path, "disc0:") || IsRawPath(path);
}

bool UmdIoOwnsHandle(int32_t handle) { return handle >= kUmdFirstHandle && handle < kUmdFirstHandle + kUmdMaxHandles; }

int32_t UmdIoOpen(const char* path, int32_t flags, int32_t mode)
{
    if (path == nullptr || std::strlen(path) >= kMaxPathBytes)
        return kIoErrorInvalid;
    if (flags & kIoInstalledData)
        return OpenInstalled(path, flags & ~kIoInstalledData, mode);
    // The disc is read-only, so write access and the create, truncate and append flags are refused
    // before the drive is even asked for a disc.
    if ((flags & kIoReadWrite) != kIoReadOnly || (flags & (kIoCreate | kIoTruncate | kIoAppend))) {
        return IoErrorFromErrno(EROFS);
    }
    std::shared_ptr<const Disc> disc = ReadyDisc();
    if (!disc)
        return kUmdErrorNotReady;
    UmdHandle value;
    value.disc = disc;
    value.path = path;
    if (IsRawPath(path)) {
        value.kind = HandleKind::Raw;
    } else {
        // Only the prefix is cut off: "disc0:/PSP_GAME" is looked up as "/PSP_GAME".
        if (!disc->Find(path + std::strlen("disc0:"), &value.entry))
            return kIoErrorNotFound;
        if (value.entry.directory)
            return IoErrorFromErrno(EISDIR);
        value.kind = HandleKind::DiscFile;
    }
    return Allocate(std::move(value));
}

// Needs no ready drive, so handles can be closed while the disc is out. A waiting result has to be
// collected first.
int32_t UmdIoClose(int32_t handle)
{
    int32_t inner = -1;
    {
        std::lock_guard<std::mutex> lock(Table().mutex);
        UmdHandle* entry = Find(handle);
        if (entry == nullptr)
            return kIoErrorBadHandle;
        if (entry->pending != PendingKind::None)
            return kIoErrorBusy;
        inner = entry->inner;
        *entry = UmdHandle{};
    }
    if (inner >= 0)
        IoClose(inner);
    return 0;
}

// The size and the return value count bytes for files and installed data, but sectors on the raw
// disc. The position moves by what was really read, and stays put on an error.
int32_t UmdIoRead(int32_t handle, void* data, uint32_t size)
{
    UmdHandle entry;
    if (int32_t error = Snapshot(handle, &entry); error < 0)
        return error;
    if (data == nullptr && size > 0)
        return kIoErrorInvalid;
    if (entry.kind == HandleKind::Installed) {
        if (!entry.keyed)
            return kIoErrorInstallKey;
        return IoRead(entry.inner, data, size);
    }
    int32_t error = 0;
    std::shared_ptr<const Disc> disc = UsableDisc(entry, &error);
    if (!disc)
        return error;
    if (entry.position < 0)
        return 0;
    int64_t got;
    if (entry.kind == HandleKind::Raw) {
        // A 32-bit result counts sectors; keep the byte count addressable too.
        uint32_t sectors = size > 0x7FFFFu ? 0x7FFFFu : size;
        // Cast to 32 bits, a larger position would wrap round to a low sector.
        if (entry.position > UINT32_MAX)
            return 0;
        got = disc->ReadSectors(static_cast<uint32_t>(entry.position), sectors, data);
    } else {
        // Capped so that the count read fits the signed 32-bit return value, whose negative range
        // carries error codes.
        uint32_t bytes = size > 0x7FFFFFFFu ? 0x7FFFFFFFu : size;
        got = disc->ReadFile(entry.entry, static_cast<uint64_t>(entry.position), data, bytes);
    }
    if (got < 0)
        return static_cast<int32_t>(got);
    SetPosition(handle, entry.position + got);
    return static_cast<int32_t>(got);
}

int64_t UmdIoLseek(int32_t handle, int64_t offset, int32_t whence)
{
    UmdHandle entry;
    if (int32_t error = Snapshot(handle, &entry); error < 0)
        return error;
    if (entry.kind == HandleKind::Installed) {
        if (!entry.keyed)
            return kIoErrorInstallKey;
        return IoLseek(entry.inner, offset, whence);
    }
    int32_t error = 0;
    std::shared_ptr<const Disc> disc = UsableDisc(entry, &error);
    if (!disc)
        return error;
    // Raw offsets are in sectors, so seeking to 32 there means byte 65536.
    int64_t end = entry.kind == HandleKind::Raw ? static_cast<int64_t>(disc->SectorCount())
                                                : static_cast<int64_t>(entry.entry.size);
    int64_t base;
    switch (whence) {
    case kIoSeekSet:
        base = 0;
        break;
    case kIoSeekCur:
        base = entry.position;
        break;
    case kIoSeekEnd:
        base = end;
        break;
    default:
        return kIoErrorInvalid;
    }
    // The first test keeps the sum from overflowing before the second computes it. With an end of
    // 1000, an offset of -200 from the end gives 800 and -1200 is refused. Positions past the end
    // are allowed.
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0)
        return kIoErrorInvalid;
    SetPosition(handle, base + offset);
    return base + offset;
}

int32_t UmdIoGetStat(const char* path, IoStat* status)
{
    if (path == nullptr || status == nullptr)
        return kIoErrorInvalid;
    std::shared_ptr<const Disc> disc = ReadyDisc();
    if (!disc)
        return kUmdErrorNotReady;
    *status = IoStat{};
    if (IsRawPath(path)) {
        status->mode = kIoModeFile | 0444;
        status->attributes = 0x20;
        // Widened before multiplying: 2^21 sectors of 2048 bytes already make 2^32 bytes.
        status->size = static_cast<int64_t>(disc->SectorCount()) * kSectorBytes;
        return 0;
    }
    DiscEntry entry;
    if (!disc->Find(path + std::strlen("disc0:"), &entry))
        return kIoErrorNotFound;
    status->mode = entry.directory ? (kIoModeDirectory | 0555) : (kIoModeFile | 0444);
    status->attributes = entry.directory ? 0x10u : 0x20u;
    status->size = static_cast<int64_t>(entry.size);
    status->privateWords[0] = entry.startSector;
    return 0;
}

int32_t UmdIoIoctl(int32_t handle, uint32_t command, const void* input, int32_t inputLength, void* /*output*/,
                   int32_t /*outputLength*/)
{
    UmdHandle entry;
    if (int32_t error = Snapshot(handle, &entry); error < 0)
        return error;
    if (entry.kind != HandleKind::Installed || command != kIoctlSetInstallKey)
        return kIoErrorInvalid;
    if (input == nullptr || inputLength != kInstallKeyBytes)
        return kIoErrorInvalid;
    uint8_t recorded[kInstallKeyBytes];
    // The record is read afresh on each call and without the table's mutex, as RecordedKey goes
    // through the file calls itself.
    if (!RecordedKey(entry.path, recorded) || std::memcmp(recorded, input, kInstallKeyBytes) != 0) {
        return kIoErrorInstallKey;
    }
    std::lock_guard<std::mutex> lock(Table().mutex);
    // Looked up again because the handle may have been closed while the record was being read.
    if (UmdHandle* slot = Find(handle))
        slot->keyed = true;
    return 0;
}

namespace {

// 0 for an open handle with no result waiting to be collected;
// kIoErrorBadHandle or kIoErrorBusy otherwise.
int32_t CheckIdle(int32_t handle)
{
    std::lock_guard<std::mutex> lock(Table().mutex);
    UmdHandle* entry = Find(handle);
    if (entry == nullptr)
        return kIoErrorBadHandle;
    return entry->pending != PendingKind::None ? kIoErrorBusy : 0;
}

// Stores a finished operation's result for the next poll.
int32_t Finish(int32_t handle, PendingKind kind, int64_t result)
{
    std::lock_guard<std::mutex> lock(Table().mutex);
    UmdHandle* entry = Find(handle);
    if (entry == nullptr)
        return kIoErrorBadHandle;
    entry->pending = kind;
    entry->result = result;
    return 0;
}

}  // namespace

// An open that fails because of the drive or the path still returns a handle, and the error code
// arrives through the poll. A bad argument or a full table is returned directly. On success the
// result to collect is the handle number itself.
int32_t UmdIoOpenAsync(const char* path, int32_t flags, int32_t mode)
{
    int32_t handle = UmdIoOpen(path, flags, mode);
    if (handle >= 0)
        return Finish(handle, PendingKind::Result, handle) < 0 ? kIoErrorBadHandle : handle;
    if (handle == kIoErrorTooMany || handle == kIoErrorInvalid)
        return handle;
    // The failure is the open's result: the handle reports it once, then is freed.
    UmdHandle value;
    // This slot has no disc or inner file behind it. The pending state keeps other operations off
    // it until the poll frees it.
    value.pending = PendingKind::FailedOpen;
    value.result = handle;
    return Allocate(std::move(value));
}

// The slot stays taken until the result is collected, so its number cannot go to another open
// before then.
int32_t UmdIoCloseAsync(int32_t handle)
{
    UmdHandle entry;
    if (int32_t error = Snapshot(handle, &entry); error < 0)
        return error;
    if (entry.inner >= 0)
        IoClose(entry.inner);
    std::lock_guard<std::mutex> lock(Table().mutex);
    UmdHandle* slot = Find(handle);
    if (slot == nullptr)
        return kIoErrorBadHandle;
    // Already closed above; left in place, CloseAllHandles would close the same number a second
    // time.
    slot->inner = -1;
    slot->pending = PendingKind::Close;
    slot->result = 0;
    return 0;
}

int32_t UmdIoReadAsync(int32_t handle, void* data, uint32_t size)
{
    // Checked up front, because otherwise the busy code from UmdIoRead would be stored over the
    // result still waiting.
    if (int32_t error = CheckIdle(handle); error < 0)
        return error;
    int32_t result = UmdIoRead(handle, data, size);
    // A failed read is stored as well: this call returns 0 and the poll delivers the error code.
    return Finish(handle, PendingKind::Result, result);
}

int32_t UmdIoLseekAsync(int32_t handle, int64_t offset, int32_t whence)
{
    if (int32_t error = CheckIdle(handle); error < 0)
        return error;
    int64_t result = UmdIoLseek(handle, offset, whence);
    return Finish(handle, PendingKind::Result, result);
}

// A result can be collected once. A second poll gives kIoErrorInvalid after a read, seek or
// successful open, and kIoErrorBadHandle after a close or failed open, unless the slot has been
// given out again.
int32_t UmdIoPollAsync(int32_t handle, int64_t* result)
{
    std::lock_guard<std::mutex> lock(Table().mutex);
    UmdHandle* entry = Find(handle);
    if (entry == nullptr)
        return kIoErrorBadHandle;
    if (entry->pending == PendingKind::None)
        return kIoErrorInvalid;
    if (result != nullptr)
        *result = entry->result;
    if (entry->pending == PendingKind::FailedOpen || entry->pending == PendingKind::Close) {
        *entry = UmdHandle{};
    } else {
        entry->pending = PendingKind::None;
    }
    return 0;
}

// The work is finished before the asynchronous call returns, so there is nothing to wait for and
// no callbacks are run.
int32_t UmdIoWaitAsync(int32_t handle, int64_t* result, bool /*runCallbacks*/)
{
    return UmdIoPollAsync(handle, result);
}

namespace umd {

void AttachToFileCalls()
{
    // Static because IoSetBackend is handed its address. The entries are matched to IoBackend's
    // fields by position, so their order must follow that struct.
    static const IoBackend kBackend = {
        UmdIoClaimsPath, UmdIoOwnsHandle, UmdIoOpen,      UmdIoClose,     UmdIoRead,
        UmdIoLseek,      UmdIoGetStat,    UmdIoIoctl,     UmdIoOpenAsync, UmdIoCloseAsync,
        UmdIoReadAsync,  UmdIoLseekAsync, UmdIoPollAsync, UmdIoWaitAsync,
    };
    IoSetBackend(&kBackend);
}

}  // namespace umd

}  // namespace plat
