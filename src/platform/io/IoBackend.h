#pragma once

#include "platform/io/FileIo.h"

#include <cstdint>

namespace plat {

// Another platform module that serves some paths (the disc, installed data)
// and every handle it opened. The file calls ask it first; it may call the
// file calls itself (no lock is held while it runs). Its handles never
// collide with this module's (they start at 0x1000).
struct IoBackend
{
    // Asked by IoOpen, IoOpenAsync (with their flags) and IoGetStat (flags 0).
    bool (*claimsPath)(const char* path, int32_t flags);
    bool (*ownsHandle)(int32_t handle);
    int32_t (*open)(const char* path, int32_t flags, int32_t mode);
    int32_t (*close)(int32_t handle);
    int32_t (*read)(int32_t handle, void* data, uint32_t size);
    int64_t (*lseek)(int32_t handle, int64_t offset, int32_t whence);
    int32_t (*getStat)(const char* path, IoStat* status);
    int32_t (*ioctl)(int32_t handle, uint32_t command, const void* input, int32_t inputLength, void* output,
                     int32_t outputLength);
    int32_t (*openAsync)(const char* path, int32_t flags, int32_t mode);
    int32_t (*closeAsync)(int32_t handle);
    int32_t (*readAsync)(int32_t handle, void* data, uint32_t size);
    int32_t (*lseekAsync)(int32_t handle, int64_t offset, int32_t whence);
    int32_t (*pollAsync)(int32_t handle, int64_t* result);
    int32_t (*waitAsync)(int32_t handle, int64_t* result, bool runCallbacks);
};

// Installs the backend (null removes it); the record must outlive its use.
// Set before the game starts. IoReset leaves it alone.
void IoSetBackend(const IoBackend* backend);

}  // namespace plat
