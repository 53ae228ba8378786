#pragma once

#include "platform/io/FileIo.h"

#include <cstdint>

// Disc calls that wait for the drive and try again while it answers with a
// code of the drive's retry list. A retry is made only after the drive reports
// ready; "no such file" and the other listed codes from a drive that is
// already ready are tried kMaxReadyRetries times and then returned, so a file
// that is missing from the disc fails instead of being waited for.
namespace umdretry {

constexpr int32_t kMaxReadyRetries = 4;

// The drive reports a readable disc.
bool IsDriveReady();

// The retry list of the disc devices; withArchiveCodes adds the two codes the
// archive's start-sector lookup also retries.
bool IsRetryCode(int32_t result, bool withArchiveCodes = false);

int32_t OpenWithRetry(const char* path, int32_t flags, int32_t mode);
// Reads until count units were read (a unit is a 2048-byte sector on
// "umd1:", else a byte; unitBytes says which). The total, or the negative code.
int32_t ReadWithRetry(int32_t handle, void* destination, int32_t count, int32_t unitBytes);
int64_t SeekWithRetry(int32_t handle, int64_t position, int32_t whence);
int32_t StatWithRetry(const char* path, plat::IoStat* status, bool withArchiveCodes = false);

}  // namespace umdretry
