/*
 * Serves the console's file calls from host folders. Calls such as IoOpen and IoRead first offer
 * the path or handle to an installed backend; otherwise ResolvePath turns a path into an open
 * parent folder plus a final name, and the host call works relative to that folder. An opened
 * descriptor is stored in the handle table inside State(), and later calls turn the handle back
 * into a descriptor through UsableHostFd. One mutex guards the mappings, the handle table and the
 * stick flags, and it is released before the host opens, reads and writes. AllocateHandle,
 * FreeHandle, FindHandle and CheckUsable take no lock themselves, so their caller must hold it.
 */
#include "platform/io/FileIo.h"

#include "platform/io/IoInternal.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace plat {
namespace io {

// The state is built on the first call, and C++ makes that construction happen once even when
// several threads arrive together.
IoState& State()
{
    static IoState state;
    return state;
}

namespace {
std::atomic<const IoBackend*> g_backend{nullptr};
}

const IoBackend* Backend() { return g_backend.load(std::memory_order_acquire); }

namespace {

constexpr const char* kStickProbePath = "msstor0p1:/";

int32_t ErrorFromErrno(int error)
{
    switch (error) {
    case ENOENT:
        return kIoErrorNotFound;
    // openat with O_NOFOLLOW reports ELOOP when the final name is a symbolic link, so a link is
    // answered as a refused path rather than with the raw errno.
    case ELOOP:
        return kIoErrorDenied;
    default:
        return IoErrorFromErrno(error);
    }
}

// The write-protect switch refuses every change on the stick.
bool StickWriteRefused(DeviceKind kind)
{
    if (kind != DeviceKind::MemoryStick)
        return false;
    IoState& state = State();
    // The mutex is not recursive, so this must not be called by code that already holds it.
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.stickReadOnly;
}

// Creating, truncating or appending counts as a change even with read-only access: 0x0401 (read,
// truncate) gives true, plain 0x0001 gives false.
bool OpensForChange(int32_t flags)
{
    return (flags & kIoReadWrite) != kIoReadOnly || (flags & (kIoCreate | kIoTruncate | kIoAppend)) != 0;
}

// The access mode is a two-bit field and is compared as a whole, because read-write (3) contains
// the bits of both other modes. For example 0x0602 becomes O_WRONLY, O_CREAT and O_TRUNC, plus the
// two flags added to every open.
int HostOpenFlags(int32_t flags)
{
    int host = 0;
    switch (flags & kIoReadWrite) {
    case kIoWriteOnly:
        host = O_WRONLY;
        break;
    case kIoReadWrite:
        host = O_RDWR;
        break;
    default:
        host = O_RDONLY;
        break;
    }
    if (flags & kIoAppend)
        host |= O_APPEND;
    if (flags & kIoCreate)
        host |= O_CREAT;
    if (flags & kIoTruncate)
        host |= O_TRUNC;
    if (flags & kIoExclusive)
        host |= O_EXCL;
    // O_NOFOLLOW keeps a link in the last component from leading out of the device folder;
    // O_CLOEXEC keeps the descriptor from leaking into programs the process starts.
    return host | O_CLOEXEC | O_NOFOLLOW;
}

// Finds the entry named `name` in the open folder `dirFd`; on a
// case-insensitive device a differently cased entry matches too. Writes the
// stored name into `found` (capacity kMaxComponent). False when absent.
bool FindEntry(int dirFd, const char* name, bool caseInsensitive, char* found)
{
    struct stat st;
    // The exact spelling is tried first, which saves a folder scan and makes it win over entries
    // that differ only in case. A link counts as present here; the later open or stat refuses it.
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        std::strncpy(found, name, kMaxComponent - 1);
        found[kMaxComponent - 1] = '\0';
        return true;
    }
    if (!caseInsensitive)
        return false;
    // The scan reads through its own descriptor, since closedir closes the one it was given and
    // dirFd must stay open for the caller.
    int listFd = openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0)
        return false;
    DIR* dir = fdopendir(listFd);
    if (dir == nullptr) {
        close(listFd);
        return false;
    }
    bool matched = false;
    while (dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name) == 0 && std::strlen(entry->d_name) < kMaxComponent) {
            std::strcpy(found, entry->d_name);
            matched = true;
            break;
        }
    }
    closedir(dir);
    return matched;
}

}  // namespace

// Compares only the start of the path, so "ms0:/PSP" matches "ms0:" and leaves rest at "/PSP".
// Both outputs are written only on success.
bool LookupDevice(const char* path, DeviceKind* kind, const char** rest)
{
    for (const DeviceName& device : kDeviceNames) {
        size_t length = std::strlen(device.name);
        if (std::strncmp(path, device.name, length) == 0) {
            *kind = device.kind;
            *rest = path + length;
            return true;
        }
    }
    return false;
}

// Walks the path one folder at a time and returns the parent folder open in out->dirFd with the
// last component in out->leaf. On 0 the caller owns dirFd and must close it; on an error nothing
// is left open. An empty leaf means the device folder itself, as for "ms0:/". A missing last
// component is not an error, only leafExists = false, so that callers can create it.
int32_t ResolvePath(const char* path, ResolvedPath* out)
{
    if (path == nullptr)
        return kIoErrorInvalid;
    DeviceKind kind;
    const char* rest = nullptr;
    if (!LookupDevice(path, &kind, &rest))
        return kIoErrorNoDevice;
    IoState& state = State();
    std::string root;
    {
        // The root is copied under the lock so that the host calls below can run without it, even
        // if the device is remapped meanwhile.
        std::lock_guard<std::mutex> lock(state.mutex);
        root = state.roots[static_cast<int>(kind)];
        if (kind == DeviceKind::MemoryStick && state.stickRemoved)
            return kIoErrorNoDevice;
    }
    if (root.empty())
        return kIoErrorNoDevice;

    int dirFd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return kIoErrorNoDevice;
    const bool caseInsensitive = kind != DeviceKind::Host;

    // Split into components; ".." is refused rather than resolved, so that
    // nothing can climb out of the device folder.
    char components[kMaxComponents][kMaxComponent];
    int count = 0;
    const char* cursor = rest;
    // Repeated, leading and trailing separators are skipped, and "." is dropped:
    // "/PSP//SAVEDATA/./x.bin" gives PSP, SAVEDATA and x.bin.
    while (*cursor != '\0') {
        while (*cursor == '/' || *cursor == '\\')
            ++cursor;
        if (*cursor == '\0')
            break;
        const char* end = cursor;
        while (*end != '\0' && *end != '/' && *end != '\\')
            ++end;
        size_t length = static_cast<size_t>(end - cursor);
        // A length equal to kMaxComponent is already too long, because the copy needs one byte for
        // the terminator.
        if (length >= kMaxComponent || count == kMaxComponents) {
            close(dirFd);
            return IoErrorFromErrno(ENAMETOOLONG);
        }
        if (!(length == 1 && cursor[0] == '.')) {
            if (length == 2 && cursor[0] == '.' && cursor[1] == '.') {
                close(dirFd);
                return kIoErrorDenied;
            }
            std::memcpy(components[count], cursor, length);
            components[count][length] = '\0';
            ++count;
        }
        cursor = end;
    }

    // Every component but the last must be an existing folder. Each step opens it relative to the
    // previous descriptor and without following links, so the walk stays below the root.
    for (int i = 0; i + 1 < count; ++i) {
        char found[kMaxComponent];
        if (!FindEntry(dirFd, components[i], caseInsensitive, found)) {
            close(dirFd);
            return kIoErrorNotFound;
        }
        int next = openat(dirFd, found, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // errno is saved before close, which may overwrite it. The other calls here that clean up
        // before reporting keep the same order.
        int error = errno;
        close(dirFd);
        if (next < 0)
            return ErrorFromErrno(error);
        dirFd = next;
    }
    out->dirFd = dirFd;
    out->kind = kind;
    out->leaf[0] = '\0';
    if (count > 0) {
        char found[kMaxComponent];
        // An existing entry is used under its stored spelling, so opening "SAVE.BIN" for creation
        // reuses "save.bin" instead of adding a second file. A new name keeps the caller's
        // spelling.
        if (FindEntry(dirFd, components[count - 1], caseInsensitive, found)) {
            std::strcpy(out->leaf, found);
            out->leafExists = true;
        } else {
            std::strcpy(out->leaf, components[count - 1]);
            out->leafExists = false;
        }
    } else {
        out->leafExists = true;
    }
    return 0;
}

// Returns a host descriptor owned by the caller, or a negative code.
int32_t OpenHostFile(const char* path, int32_t flags, DeviceKind* kind)
{
    ResolvedPath resolved;
    int32_t result = ResolvePath(path, &resolved);
    if (result < 0)
        return result;
    *kind = resolved.kind;
    if (resolved.leaf[0] == '\0') {
        close(resolved.dirFd);
        return IoErrorFromErrno(EISDIR);
    }
    // The switch is tested before openat, because creating or truncating would already have
    // altered the stick.
    if (OpensForChange(flags) && StickWriteRefused(resolved.kind)) {
        close(resolved.dirFd);
        return IoErrorFromErrno(EROFS);
    }
    int fd = openat(resolved.dirFd, resolved.leaf, HostOpenFlags(flags), 0644);
    int error = errno;
    close(resolved.dirFd);
    if (fd < 0)
        return ErrorFromErrno(error);
    struct stat st;
    // The type is checked on the opened descriptor, not on the name, so the answer concerns the
    // very file that will be used. Folders and special files are turned away.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return IoErrorFromErrno(EISDIR);
    }
    return fd;
}

// Issues the lowest free handle. When the table is full the descriptor still belongs to the
// caller, which has to close it.
int32_t AllocateHandle(int hostFd, DeviceKind kind)
{
    IoState& state = State();
    for (int32_t handle = kFirstHandle; handle < kIoMaxHandles; ++handle) {
        HandleEntry& entry = state.handles[handle];
        if (!entry.used) {
            // Resetting the whole entry clears anything a previous user of the slot left, its job
            // included.
            entry = HandleEntry{};
            entry.used = true;
            entry.hostFd = hostFd;
            entry.kind = kind;
            return handle;
        }
    }
    return kIoErrorTooMany;
}

// Clears the slot without closing the host file, so the caller must save hostFd first. The handle
// is not range-checked; it must come from a successful FindHandle.
void FreeHandle(int32_t handle)
{
    HandleEntry& entry = State().handles[handle];
    entry = HandleEntry{};
}

// The pointer leads into the shared table and is meaningful only while the mutex is held.
HandleEntry* FindHandle(int32_t handle)
{
    if (handle < kFirstHandle || handle >= kIoMaxHandles)
        return nullptr;
    HandleEntry& entry = State().handles[handle];
    return entry.used ? &entry : nullptr;
}

// A null entry is accepted and reported as a bad handle, so FindHandle's result can be passed
// straight in. Any job state other than None makes the handle busy.
int32_t CheckUsable(const HandleEntry* entry)
{
    if (entry == nullptr || entry->hostFd < 0)
        return kIoErrorBadHandle;
    if (entry->job.state != JobState::None)
        return kIoErrorBusy;
    if (entry->kind == DeviceKind::MemoryStick && State().stickRemoved)
        return kIoErrorNoDevice;
    return 0;
}

// The host file of a usable handle (CheckUsable), looked up under the lock;
// the error otherwise.
int32_t UsableHostFd(int32_t handle, int* fd)
{
    std::lock_guard<std::mutex> lock(State().mutex);
    const HandleEntry* entry = FindHandle(handle);
    if (int32_t error = CheckUsable(entry); error < 0)
        return error;
    *fd = entry->hostFd;
    return 0;
}

// Repeats short reads until size bytes have arrived or the file ends, and restarts a read
// interrupted by a signal. A failure after some progress yields the count so far: 60 of 100 bytes
// followed by an error returns 60.
int64_t HostRead(int fd, void* data, uint32_t size)
{
    uint8_t* bytes = static_cast<uint8_t*>(data);
    uint32_t done = 0;
    while (done < size) {
        ssize_t got = read(fd, bytes + done, size - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return done > 0 ? done : ErrorFromErrno(errno);
        }
        if (got == 0)
            break;
        done += static_cast<uint32_t>(got);
    }
    return done;
}

int64_t HostWrite(int fd, const void* data, uint32_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    uint32_t done = 0;
    while (done < size) {
        ssize_t put = write(fd, bytes + done, size - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return done > 0 ? done : ErrorFromErrno(errno);
        }
        done += static_cast<uint32_t>(put);
    }
    return done;
}

int64_t HostSeek(int fd, int64_t offset, int32_t whence)
{
    int hostWhence = whence == kIoSeekCur ? SEEK_CUR : whence == kIoSeekEnd ? SEEK_END : SEEK_SET;
    // An unknown origin was mapped to SEEK_SET above, but is rejected here before lseek can move
    // the file position.
    if (whence < kIoSeekSet || whence > kIoSeekEnd)
        return kIoErrorInvalid;
    off_t position = lseek(fd, static_cast<off_t>(offset), hostWhence);
    if (position < 0)
        return ErrorFromErrno(errno);
    return position;
}

}  // namespace io

using namespace io;

// The release store pairs with the acquire load in Backend(), so a thread that sees the pointer
// also sees what was written to the backend before this call. Only the pointer is kept; the
// backend must outlive its use.
void IoSetBackend(const IoBackend* backend) { g_backend.store(backend, std::memory_order_release); }

int32_t IoIoctl(int32_t handle, uint32_t command, const void* input, int32_t inputLength, void* output,
                int32_t outputLength)
{
    if (const IoBackend* backend = BackendForHandle(handle))
        return backend->ioctl(handle, command, input, inputLength, output, outputLength);
    return kIoErrorInvalid;
}

// Names of the same device kind share one root, so mapping either replaces the folder for both.
// The folder is not checked here; one that cannot be opened shows up later as kIoErrorNoDevice.
bool IoMapDevice(std::string_view device, std::string_view hostFolder)
{
    for (const DeviceName& known : kDeviceNames) {
        if (device == known.name) {
            IoState& state = State();
            std::lock_guard<std::mutex> lock(state.mutex);
            state.roots[static_cast<int>(known.kind)] = std::string(hostFolder);
            return true;
        }
    }
    return false;
}

int32_t IoOpen(const char* path, int32_t flags, int32_t mode)
{
    if (path == nullptr)
        return kIoErrorInvalid;
    if (const IoBackend* backend = BackendForPath(path, flags))
        return backend->open(path, flags, mode);
    IoState& state = State();
    // The probe path is handled apart from the mapped devices: its handle holds the stick's root
    // folder itself, which OpenHostFile would refuse as a directory. The flags are not looked at.
    if (std::strcmp(path, kStickProbePath) == 0) {
        if (!IoIsMemoryStickInserted())
            return kIoErrorNoDevice;
        std::string root;
        {
            std::lock_guard<std::mutex> lock(state.mutex);
            root = state.roots[static_cast<int>(DeviceKind::MemoryStick)];
        }
        int fd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return kIoErrorNoDevice;
        std::lock_guard<std::mutex> lock(state.mutex);
        int32_t handle = AllocateHandle(fd, DeviceKind::MemoryStick);
        if (handle < 0)
            close(fd);
        return handle;
    }
    DeviceKind kind;
    int32_t fd = OpenHostFile(path, flags, &kind);
    if (fd < 0)
        return fd;
    std::lock_guard<std::mutex> lock(state.mutex);
    int32_t handle = AllocateHandle(fd, kind);
    // With no handle issued nobody else would ever close the descriptor.
    if (handle < 0)
        close(fd);
    return handle;
}

// Unlike CheckUsable this does not ask whether the stick is still in, so handles left over from a
// removed stick can be released.
int32_t IoClose(int32_t handle)
{
    if (const IoBackend* backend = BackendForHandle(handle))
        return backend->close(handle);
    IoState& state = State();
    int fd;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        HandleEntry* entry = FindHandle(handle);
        if (entry == nullptr || entry->hostFd < 0)
            return kIoErrorBadHandle;
        if (entry->job.state != JobState::None)
            return kIoErrorBusy;
        fd = entry->hostFd;
        // The slot is freed before the descriptor is closed, so the table never offers a number
        // the host may already have given to another file. The handle is gone even if close
        // reports an error.
        FreeHandle(handle);
    }
    return close(fd) == 0 ? 0 : IoErrorFromErrno(errno);
}

int32_t IoRead(int32_t handle, void* data, uint32_t size)
{
    if (const IoBackend* backend = BackendForHandle(handle))
        return backend->read(handle, data, size);
    int fd = -1;
    if (int32_t error = UsableHostFd(handle, &fd); error < 0)
        return error;
    // A null buffer is accepted for a size of 0, which reads nothing and returns 0.
    if (data == nullptr && size > 0)
        return kIoErrorInvalid;
    return static_cast<int32_t>(HostRead(fd, data, size));
}

int32_t IoWrite(int32_t handle, const void* data, uint32_t size)
{
    if (BackendForHandle(handle) != nullptr)
        return kIoErrorDenied;  // the disc and installed data are read-only
    int fd = -1;
    if (int32_t error = UsableHostFd(handle, &fd); error < 0)
        return error;
    if (data == nullptr && size > 0)
        return kIoErrorInvalid;
    return static_cast<int32_t>(HostWrite(fd, data, size));
}

int64_t IoLseek(int32_t handle, int64_t offset, int32_t whence)
{
    if (const IoBackend* backend = BackendForHandle(handle))
        return backend->lseek(handle, offset, whence);
    int fd = -1;
    if (int32_t error = UsableHostFd(handle, &fd); error < 0)
        return error;
    return HostSeek(fd, offset, whence);
}

namespace {

// Converts to UTC. tm counts years from 1900 and months from 0, so January 2024 arrives as 124 and
// 0; nanoseconds are cut to whole microseconds, 1500999 becoming 1500.
IoDateTime ToDateTime(const timespec& time)
{
    tm parts{};
    time_t seconds = time.tv_sec;
    gmtime_r(&seconds, &parts);
    IoDateTime out;
    out.year = static_cast<uint16_t>(parts.tm_year + 1900);
    out.month = static_cast<uint16_t>(parts.tm_mon + 1);
    out.day = static_cast<uint16_t>(parts.tm_mday);
    out.hour = static_cast<uint16_t>(parts.tm_hour);
    out.minute = static_cast<uint16_t>(parts.tm_min);
    out.second = static_cast<uint16_t>(parts.tm_sec);
    out.microsecond = static_cast<uint32_t>(time.tv_nsec / 1000);
    return out;
}

}  // namespace

int32_t IoGetStat(const char* path, IoStat* status)
{
    if (status == nullptr)
        return kIoErrorInvalid;
    if (const IoBackend* backend = BackendForPath(path, 0))
        return backend->getStat(path, status);
    ResolvedPath resolved;
    int32_t result = ResolvePath(path, &resolved);
    if (result < 0)
        return result;
    struct stat st;
    // An empty leaf is the device folder, already open as dirFd. A missing leaf needs no test of
    // its own: fstatat fails with ENOENT.
    int rc = resolved.leaf[0] == '\0' ? fstat(resolved.dirFd, &st)
                                      : fstatat(resolved.dirFd, resolved.leaf, &st, AT_SYMLINK_NOFOLLOW);
    int error = errno;
    close(resolved.dirFd);
    if (rc != 0)
        return ErrorFromErrno(error);
    // The stat did not follow the link, so a link is recognised here and refused instead of
    // describing its target.
    if (S_ISLNK(st.st_mode))
        return kIoErrorDenied;
    *status = IoStat{};
    const bool directory = S_ISDIR(st.st_mode);
    // The type bits sit above the nine permission bits: a folder with 0755 gives 0x11ED, a file
    // with 0644 gives 0x21A4.
    status->mode = (directory ? kIoModeDirectory : kIoModeFile) | static_cast<int32_t>(st.st_mode & 0777);
    status->attributes = directory ? 0x10u : 0x20u;
    status->size = directory ? 0 : static_cast<int64_t>(st.st_size);
    status->created = ToDateTime(st.st_ctim);
    status->accessed = ToDateTime(st.st_atim);
    status->modified = ToDateTime(st.st_mtim);
    return 0;
}

int32_t IoMkdir(const char* path, int32_t /*mode*/)
{
    ResolvedPath resolved;
    int32_t result = ResolvePath(path, &resolved);
    if (result < 0)
        return result;
    if (StickWriteRefused(resolved.kind)) {
        close(resolved.dirFd);
        return IoErrorFromErrno(EROFS);
    }
    // The comma expression sets errno and yields -1, so the device folder takes the same error
    // path as a failed mkdirat. On a case-insensitive device "Save" resolves to an existing "SAVE"
    // and fails with EEXIST.
    int rc = resolved.leaf[0] == '\0' ? (errno = EEXIST, -1) : mkdirat(resolved.dirFd, resolved.leaf, 0755);
    int error = errno;
    close(resolved.dirFd);
    return rc == 0 ? 0 : ErrorFromErrno(error);
}

int32_t IoRemove(const char* path)
{
    ResolvedPath resolved;
    int32_t result = ResolvePath(path, &resolved);
    if (result < 0)
        return result;
    if (StickWriteRefused(resolved.kind)) {
        close(resolved.dirFd);
        return IoErrorFromErrno(EROFS);
    }
    // With flags 0 unlinkat refuses folders, and it removes a link itself rather than its target.
    int rc = resolved.leaf[0] == '\0' ? (errno = EISDIR, -1) : unlinkat(resolved.dirFd, resolved.leaf, 0);
    int error = errno;
    close(resolved.dirFd);
    return rc == 0 ? 0 : ErrorFromErrno(error);
}

// Keeps both parent folders open until the rename is done, and closes both on each path out. If
// the target exists in another case, its stored name is used, so that file is replaced.
int32_t IoRename(const char* from, const char* to)
{
    ResolvedPath source;
    int32_t result = ResolvePath(from, &source);
    if (result < 0)
        return result;
    ResolvedPath target;
    result = ResolvePath(to, &target);
    if (result < 0) {
        close(source.dirFd);
        return result;
    }
    int rc = -1;
    // The first failing test decides the code. A device folder as source counts as existing and
    // gives EISDIR, while a missing source gives ENOENT even if the target is a device folder.
    if (source.kind != target.kind)
        errno = EXDEV;
    else if (StickWriteRefused(source.kind))
        errno = EROFS;
    else if (source.leaf[0] == '\0' || target.leaf[0] == '\0' || !source.leafExists)
        errno = source.leafExists ? EISDIR : ENOENT;
    else
        rc = renameat(source.dirFd, source.leaf, target.dirFd, target.leaf);
    int error = errno;
    close(source.dirFd);
    close(target.dirFd);
    if (rc == 0)
        return 0;
    // EXDEV also comes from renameat when one device folder spans two host file systems, and gets
    // the same answer.
    return error == EXDEV ? kIoErrorInvalid : ErrorFromErrno(error);
}

int32_t IoSync(const char* path)
{
    ResolvedPath resolved;
    int32_t result = ResolvePath(path, &resolved);
    if (result < 0)
        return result;
    // dup gives the device folder a second descriptor, so dirFd can be closed right away in both
    // cases. Read-only access is enough for fsync and is the only way to open a folder.
    int fd = resolved.leaf[0] == '\0' ? dup(resolved.dirFd)
                                      : openat(resolved.dirFd, resolved.leaf, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    int error = errno;
    close(resolved.dirFd);
    if (fd < 0)
        return ErrorFromErrno(error);
    int rc = fsync(fd);
    error = errno;
    close(fd);
    return rc == 0 ? 0 : ErrorFromErrno(error);
}

}  // namespace plat
