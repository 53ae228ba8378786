#pragma once

#include "platform/io/FileIo.h"

#include <cstdint>

// The file calls of the disc ("disc0:", "umd0:", "umd1:") and of installed-data
// files (opened with kIoInstalledData), with the file calls' conventions
// (FileIo.h). The file calls hand these paths and handles here; tests may call
// them directly.
//
// "disc0:"/"umd0:" are the disc's files: positions and counts in bytes.
// "umd1:" is the raw disc: positions and counts in 2048-byte sectors, reads
// deliver count x 2048 bytes. Asynchronous calls are done by the time they
// return; the poll collects the result.
namespace plat {

constexpr int32_t kUmdFirstHandle = 0x1000;
constexpr int32_t kUmdMaxHandles = 64;

bool UmdIoClaimsPath(const char* path, int32_t flags);
bool UmdIoOwnsHandle(int32_t handle);

int32_t UmdIoOpen(const char* path, int32_t flags, int32_t mode);
int32_t UmdIoClose(int32_t handle);
int32_t UmdIoRead(int32_t handle, void* data, uint32_t size);
int64_t UmdIoLseek(int32_t handle, int64_t offset, int32_t whence);
// privateWords[0] is the start sector of a disc file.
int32_t UmdIoGetStat(const char* path, IoStat* status);
// kIoctlSetInstallKey on an installed-data handle: 0 when the key is the one
// the copy was made with; kIoErrorInstallKey otherwise.
int32_t UmdIoIoctl(int32_t handle, uint32_t command, const void* input, int32_t inputLength, void* output,
                   int32_t outputLength);

int32_t UmdIoOpenAsync(const char* path, int32_t flags, int32_t mode);
int32_t UmdIoCloseAsync(int32_t handle);
int32_t UmdIoReadAsync(int32_t handle, void* data, uint32_t size);
int32_t UmdIoLseekAsync(int32_t handle, int64_t offset, int32_t whence);
int32_t UmdIoPollAsync(int32_t handle, int64_t* result);
int32_t UmdIoWaitAsync(int32_t handle, int64_t* result, bool runCallbacks);

}  // namespace plat
