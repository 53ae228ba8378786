#pragma once

#include "platform/io/FileIo.h"
#include "platform/io/IoBackend.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

// Shared state of the file I/O module (FileIo.cpp, AsyncIo.cpp, MemoryStick.cpp).
namespace plat::io {

enum class DeviceKind : int { MemoryStick = 0, Host = 1, Disc = 2, Count = 3 };

struct DeviceName
{
    const char* name;
    DeviceKind kind;
};

// "fatms0:" and "umd0:" are the console's second names of the stick and disc.
inline constexpr DeviceName kDeviceNames[] = {
    {"ms0:", DeviceKind::MemoryStick}, {"fatms0:", DeviceKind::MemoryStick}, {"host0:", DeviceKind::Host},
    {"disc0:", DeviceKind::Disc},      {"umd0:", DeviceKind::Disc},
};

constexpr int32_t kFirstHandle = 3;
constexpr size_t kMaxComponent = 256;
constexpr int kMaxComponents = 32;
constexpr size_t kMaxPath = 512;
constexpr int kMaxStickCallbacks = 8;

enum class JobKind : uint8_t { Open, Close, Read, Write, Seek };
enum class JobState : uint8_t { None, Pending, Running, Done };

struct AsyncJob
{
    JobKind kind = JobKind::Read;
    JobState state = JobState::None;
    void* data = nullptr;
    uint32_t size = 0;
    int64_t offset = 0;
    int32_t whence = 0;
    int32_t flags = 0;
    char path[kMaxPath] = {};
    int32_t pollsLeft = 0;
    int64_t result = 0;
    bool releaseOnCollect = false;  // a failed open or a close frees the handle
};

struct HandleEntry
{
    bool used = false;
    int hostFd = -1;  // -1 while an asynchronous open is in flight
    DeviceKind kind = DeviceKind::Host;
    AsyncJob job;
};

struct IoState
{
    std::mutex mutex;
    std::condition_variable jobDone;
    std::condition_variable jobQueued;
    std::string roots[static_cast<int>(DeviceKind::Count)];
    HandleEntry handles[kIoMaxHandles];
    int32_t pollsBeforeDone = -1;
    // Worker: a ring of handles with a pending job.
    std::thread worker;
    bool workerStop = false;
    int32_t queue[kIoMaxHandles] = {};
    int queueHead = 0;
    int queueCount = 0;
    // Memory stick.
    bool stickRemoved = false;
    bool stickReadOnly = false;
    int64_t stickFreeBytes = -1;  // -1: the host folder's
    int32_t stickCallbacks[kMaxStickCallbacks] = {};
    int stickCallbackCount = 0;

    ~IoState();
};

IoState& State();

struct ResolvedPath
{
    int dirFd = -1;  // the folder holding the leaf (owned by the caller)
    DeviceKind kind = DeviceKind::Host;
    char leaf[kMaxComponent] = {};  // empty: the path names the device folder itself
    bool leafExists = false;
};

// Maps a device path to its folder and leaf name without leaving the device
// folder. 0, or a negative code.
int32_t ResolvePath(const char* path, ResolvedPath* out);
bool LookupDevice(const char* path, DeviceKind* kind, const char** rest);
// Host descriptor, or a negative code.
int32_t OpenHostFile(const char* path, int32_t flags, DeviceKind* kind);

// Handle table; callers hold State().mutex.
int32_t AllocateHandle(int hostFd, DeviceKind kind);
void FreeHandle(int32_t handle);
HandleEntry* FindHandle(int32_t handle);
int32_t CheckUsable(const HandleEntry* entry);

int64_t HostRead(int fd, void* data, uint32_t size);
int64_t HostWrite(int fd, const void* data, uint32_t size);
int64_t HostSeek(int fd, int64_t offset, int32_t whence);

void StopWorker();

// The installed backend or null.
const IoBackend* Backend();
inline const IoBackend* BackendForPath(const char* path, int32_t flags)
{
    const IoBackend* backend = Backend();
    return (backend != nullptr && path != nullptr && backend->claimsPath(path, flags)) ? backend : nullptr;
}
inline const IoBackend* BackendForHandle(int32_t handle)
{
    const IoBackend* backend = Backend();
    return (backend != nullptr && backend->ownsHandle(handle)) ? backend : nullptr;
}

// Kernel services this module needs: running the calling thread's queued
// callbacks, and queuing a notice for a callback id.
void RunThreadCallbacks();
void NotifyKernelCallback(int32_t callbackId, int32_t argument);

}  // namespace plat::io
