/*
 * Wraps open, read, seek and stat in one loop: wait until the drive is ready, make the call, then
 * let ShouldRetry decide whether the result is returned or the call is repeated. Each wrapper
 * keeps its own count of ready retries on its stack, so the calls share no state. The waits
 * process callbacks, so drive reports can run in the middle of any of these calls.
 */
#include "fs/UmdRetry.h"

#include "platform/umd/Umd.h"

namespace umdretry {

namespace {

constexpr uint32_t kRetryCodes[] = {
    0x80010002u, 0x80010013u, 0x80010074u, 0x80010087u, 0x8001B006u,
    0x80210001u, 0x80210003u, 0xC0210004u, 0xC0210005u, 0xC0210006u,
};
constexpr uint32_t kArchiveRetryCodes[] = {0x80210007u, 0x80210011u};

// Waits for the drive and says whether to try again; readyRetries counts the
// retries made while the drive was ready all along.
bool ShouldRetry(int32_t result, bool withArchiveCodes, int32_t* readyRetries)
{
    if (!IsRetryCode(result, withArchiveCodes))
        return false;
    // The count rises only when the drive is ready right after the failure, because the && stops
    // before the increment otherwise. Ready failures one to four are retried and the fifth is
    // returned; failures with the drive not ready are waited out without using up a try.
    if (IsDriveReady() && ++*readyRetries > kMaxReadyRetries)
        return false;
    plat::UmdWaitDriveStatCB(plat::kUmdReady, 0);
    return true;
}

}  // namespace

bool IsDriveReady() { return (static_cast<uint32_t>(plat::UmdGetDriveStat()) & plat::kUmdReady) != 0; }

bool IsRetryCode(int32_t result, bool withArchiveCodes)
{
    if (result >= 0)
        return false;
    const uint32_t code = static_cast<uint32_t>(result);
    for (uint32_t listed : kRetryCodes) {
        if (code == listed)
            return true;
    }
    if (withArchiveCodes) {
        for (uint32_t listed : kArchiveRetryCodes) {
            if (code == listed)
                return true;
        }
    }
    return false;
}

int32_t OpenWithRetry(const char* path, int32_t flags, int32_t mode)
{
    int32_t readyRetries = 0;
    while (true) {
        plat::UmdWaitDriveStatCB(plat::kUmdReady, 0);
        int32_t result = plat::IoOpen(path, flags, mode);
        if (!ShouldRetry(result, false, &readyRetries))
            return result;
    }
}

int32_t ReadWithRetry(int32_t handle, void* destination, int32_t count, int32_t unitBytes)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    int32_t total = 0;
    int32_t readyRetries = 0;
    while (total < count) {
        plat::UmdWaitDriveStatCB(plat::kUmdReady, 0);
        // total counts units, so the offset is scaled: after 3 sectors with unitBytes 2048 the
        // next read lands at byte 6144.
        int32_t result =
            plat::IoRead(handle, out + static_cast<int64_t>(total) * unitBytes, static_cast<uint32_t>(count - total));
        if (result < 0) {
            if (ShouldRetry(result, false, &readyRetries))
                continue;
            // A final failure drops the units already read: the caller gets the code, not a
            // partial total.
            return result;
        }
        if (result == 0)
            break;  // the end of the file or disc
        total += result;
    }
    return total;
}

int64_t SeekWithRetry(int32_t handle, int64_t position, int32_t whence)
{
    int32_t readyRetries = 0;
    while (true) {
        plat::UmdWaitDriveStatCB(plat::kUmdReady, 0);
        int64_t result = plat::IoLseek(handle, position, whence);
        // The sign is tested in 64 bits first: a valid position of 0x80010002 would turn into a
        // listed code once cut to 32 bits.
        if (result >= 0 || !ShouldRetry(static_cast<int32_t>(result), false, &readyRetries))
            return result;
    }
}

int32_t StatWithRetry(const char* path, plat::IoStat* status, bool withArchiveCodes)
{
    int32_t readyRetries = 0;
    while (true) {
        plat::UmdWaitDriveStatCB(plat::kUmdReady, 0);
        int32_t result = plat::IoGetStat(path, status);
        if (!ShouldRetry(result, withArchiveCodes, &readyRetries))
            return result;
    }
}

}  // namespace umdretry
