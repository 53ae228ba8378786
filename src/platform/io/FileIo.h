#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// File I/O of the console's file system, served from host folders.
//
// A path begins with a device name and its colon ("ms0:/PSP/SAVEDATA/x.bin").
// Each device maps to one host folder set by the host runner; the rest of the
// path is resolved inside that folder only: a component "..", a symbolic link
// or a path naming no mapped device fails to open. The memory stick and the
// disc are looked up case-insensitively (their file systems are), "host0:"
// case-sensitively.
//
// Results follow the console's conventions: handles are non-negative (0, 1 and
// 2 are never issued), failures are negative codes 0x80010000 | errno.
namespace plat {

// Open flags.
constexpr int32_t kIoReadOnly = 0x0001;
constexpr int32_t kIoWriteOnly = 0x0002;
constexpr int32_t kIoReadWrite = 0x0003;
constexpr int32_t kIoAppend = 0x0100;
constexpr int32_t kIoCreate = 0x0200;
constexpr int32_t kIoTruncate = 0x0400;
constexpr int32_t kIoExclusive = 0x0800;

// Seek origins.
constexpr int32_t kIoSeekSet = 0;
constexpr int32_t kIoSeekCur = 1;
constexpr int32_t kIoSeekEnd = 2;

// Error codes (0x80010000 | errno).
constexpr int32_t IoErrorFromErrno(int error)
{
    return static_cast<int32_t>(0x80010000u | static_cast<uint32_t>(error & 0xFFFF));
}
constexpr int32_t kIoErrorNotFound = static_cast<int32_t>(0x80010002u);   // no such file
constexpr int32_t kIoErrorIo = static_cast<int32_t>(0x80010005u);         // host read or write failed
constexpr int32_t kIoErrorBadHandle = static_cast<int32_t>(0x80010009u);  // handle not open
constexpr int32_t kIoErrorDenied = static_cast<int32_t>(0x8001000Du);     // path leaves its device folder
constexpr int32_t kIoErrorBusy = static_cast<int32_t>(0x80010010u);       // an asynchronous operation is pending
constexpr int32_t kIoErrorNoDevice = static_cast<int32_t>(0x80010013u);   // no such device, or medium absent
constexpr int32_t kIoErrorInvalid = static_cast<int32_t>(0x80010016u);    // bad argument, nothing to poll
constexpr int32_t kIoErrorTooMany = static_cast<int32_t>(0x80010018u);    // handle table full

constexpr int32_t kIoMaxHandles = 64;

struct IoDateTime
{
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint32_t microsecond = 0;
};
static_assert(sizeof(IoDateTime) == 16);

// File status. privateWords[0] is the file's first 2048-byte sector on a disc
// device (0 where the device has no sectors).
struct IoStat
{
    int32_t mode = 0;         // 0x1000 directory, 0x2000 regular file, low 9 bits permissions
    uint32_t attributes = 0;  // 0x10 directory, 0x20 file
    int64_t size = 0;
    IoDateTime created;
    IoDateTime accessed;
    IoDateTime modified;
    uint32_t privateWords[6] = {};
};

constexpr int32_t kIoModeDirectory = 0x1000;
constexpr int32_t kIoModeFile = 0x2000;

// Maps a device name ("ms0:", "host0:", "disc0:") to a host folder; an empty
// folder unmaps it. "fatms0:" names the memory stick too, "umd0:" the disc.
// Returns false for an unknown device name.
bool IoMapDevice(std::string_view device, std::string_view hostFolder);

// Closes every handle, waits for the worker, forgets the mappings and the
// memory-stick state and returns the asynchronous mode to the worker thread.
// Tests call it to start clean.
void IoReset();

// Synchronous calls. IoOpen returns a handle or a negative code; the mode is
// accepted for the console's signature and ignored (files are created 0644).
int32_t IoOpen(const char* path, int32_t flags, int32_t mode);
// 0, or kIoErrorBadHandle for a handle that is not open.
int32_t IoClose(int32_t handle);
// Bytes transferred, or a negative code.
int32_t IoRead(int32_t handle, void* data, uint32_t size);
int32_t IoWrite(int32_t handle, const void* data, uint32_t size);
// The new position, or a negative code.
int64_t IoLseek(int32_t handle, int64_t offset, int32_t whence);
// 0 and the status filled, or a negative code.
int32_t IoGetStat(const char* path, IoStat* status);
// Creates a folder (the parent must exist). 0 or a negative code.
int32_t IoMkdir(const char* path, int32_t mode);
// Deletes a file. 0 or a negative code.
int32_t IoRemove(const char* path);
// Renames a file within one device folder, replacing a file of the new
// name in one step (the old one stays whole until the new one takes its
// name). 0, or a negative code; paths on two devices give kIoErrorInvalid.
int32_t IoRename(const char* from, const char* to);
// Flushes a file or a folder (its list of names) to the medium. 0 or a
// negative code.
int32_t IoSync(const char* path);
// Device control. Memory-stick commands on "fatms0:": kIoDevctlMsRegister and
// kIoDevctlMsUnregister take a pointer to a kernel callback id (4 bytes); the
// callback is notified with 1 when a stick is inserted and 2 when removed.
// 0, or a negative code for an unknown device or command.
int32_t IoDevctl(const char* device, uint32_t command, const void* input, int32_t inputLength, void* output,
                 int32_t outputLength);
constexpr uint32_t kIoDevctlMsRegister = 0x02415821u;
// Control of an open handle; served by the backend that owns it (IoBackend.h),
// kIoErrorInvalid for this module's own handles.
int32_t IoIoctl(int32_t handle, uint32_t command, const void* input, int32_t inputLength, void* output,
                int32_t outputLength);
constexpr uint32_t kIoDevctlMsUnregister = 0x02415822u;

// Asynchronous calls: each starts one operation on a handle and returns 0 (for
// IoOpenAsync, the new handle) or a negative code; a handle runs one operation
// at a time. IoPollAsync answers 1 while it runs, then 0 with the operation's
// 64-bit result (an open: the handle or a negative code; a read or write: the
// byte count; a seek: the position; a close: 0). A failed open and a close
// release the handle once their result has been collected.
int32_t IoOpenAsync(const char* path, int32_t flags, int32_t mode);
int32_t IoCloseAsync(int32_t handle);
int32_t IoReadAsync(int32_t handle, void* data, uint32_t size);
int32_t IoWriteAsync(int32_t handle, const void* data, uint32_t size);
int32_t IoLseekAsync(int32_t handle, int64_t offset, int32_t whence);
// 1 busy, 0 done (result stored), or a negative code (no operation pending).
int32_t IoPollAsync(int32_t handle, int64_t* result);
// Waits for the operation; 0 and the result, or a negative code.
int32_t IoWaitAsync(int32_t handle, int64_t* result);
// As IoWaitAsync, running the calling thread's queued kernel callbacks while
// it waits.
int32_t IoWaitAsyncCB(int32_t handle, int64_t* result);
// Sleeps up to micros, returning early once the handle's operation is done
// (its result is left for IoPollAsync). With the deterministic setting below
// it is a plain delay. 0, or a negative code for a handle that is not open.
int32_t IoDelayUntilAsyncDone(int32_t handle, uint32_t micros);

// Test setting for the asynchronous calls. pollsBeforeDone < 0 (the default):
// the worker thread performs each operation. pollsBeforeDone >= 0: no worker;
// an operation answers busy to that many polls and is performed by the next
// one, so a loader's busy paths run deterministically (0: done at the first
// poll).
void IoSetAsyncPollsBeforeDone(int32_t pollsBeforeDone);

// Memory stick. A stick counts as inserted while "ms0:" is mapped, until a
// remove notice; the probe opens "msstor0p1:/" (flags 3), which succeeds only
// while a stick is in. Insert and remove notify the callbacks registered
// through IoDevctl; while no stick is in, "ms0:" paths fail with
// kIoErrorNoDevice.
void IoInsertMemoryStick();
void IoRemoveMemoryStick();
bool IoIsMemoryStickInserted();
// The stick's write-protect switch: while it is on, every change on the
// stick (an open for writing, creating or truncating, a mkdir, a remove, a
// rename) fails with 0x80010000 | EROFS; reads go on.
void IoSetMemoryStickReadOnly(bool readOnly);
bool IoIsMemoryStickReadOnly();
// The bytes free on the stick (the host folder's file system), or
// kIoErrorNoDevice while no stick is in. A pinned value (tests; negative
// unpins) is answered instead of the host's.
int64_t IoGetMemoryStickFreeBytes();
void IoPinMemoryStickFreeBytes(int64_t bytes);

// Host script verbs of this module: "msinsert", "msremove" (no arguments).
// True when the verb is one of them.
bool IoHandleScriptEvent(std::string_view verb, std::span<const std::string_view> args);

}  // namespace plat
