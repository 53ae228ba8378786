/*
 * Reads files from the disc as runs of 2048-byte sectors on the raw "umd1:" device instead of
 * opening them by name. Read and ReadAsync both get the length from GetSize and the position from
 * the start-sector cache, and give up if either fails. Read then opens, seeks and reads at once,
 * while ReadAsync describes the read in a CLoadRequest and queues it with the file manager.
 * PrepareRetry later settles whether a failed request may run again.
 */
#include "fs/DiscDevice.h"

#include "foundation/memory/HeapBuffer.h"
#include "fs/FileManager.h"
#include "fs/LoadRequest.h"
#include "fs/LoadSlot.h"
#include "fs/UmdRetry.h"

#include <algorithm>

namespace {

constexpr int32_t kSector = 2048;

// Works in 64 bits so that adding 2047 cannot overflow. 1 gives 2048, 2049 gives 4096, and a
// result too large for int32_t becomes 2147481600, the largest whole-sector value.
int32_t RoundUpToSector(int64_t bytes)
{
    int64_t rounded = (bytes + kSector - 1) / kSector * kSector;
    return rounded > INT32_MAX ? INT32_MAX / kSector * kSector : static_cast<int32_t>(rounded);
}

}  // namespace

int32_t CDiscDevice::GetSize(const char* path)
{
    plat::IoStat status;
    if (umdretry::StatWithRetry(path, &status) < 0 || status.size < 0)
        return -1;
    return RoundUpToSector(status.size);
}

int32_t CDiscDevice::GetStartSector(const char* path) { return m_startSectors.GetStartSector(path); }

int32_t CDiscDevice::Read(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size, int32_t /*storedSize*/)
{
    // A remainder of the offset would silently shift the data: refused.
    if (offset < 0 || offset % kSector != 0)
        return 0;
    const int32_t fileSize = GetSize(path);
    if (fileSize < 0)
        return 0;
    int32_t length;
    if (size < 0) {
        length = RoundUpToSector(static_cast<int64_t>(fileSize) - offset);
        if (length <= 0 || buffer.Allocate(static_cast<uint32_t>(length)) == nullptr)
            return 0;
    } else {
        // For a 5000-byte file GetSize gives 6144. Size 3000 at offset 2048 is then min(3000,
        // 4096), rounded up to 4096: two sectors, and the buffer must hold all 4096 bytes.
        length = RoundUpToSector(std::min<int64_t>(size, static_cast<int64_t>(fileSize) - offset));
        if (length <= 0)
            return 0;
    }
    const int32_t sector = GetStartSector(path);
    if (sector <= 0)
        return 0;
    const int32_t handle = umdretry::OpenWithRetry("umd1:", plat::kIoReadOnly, 0);
    if (handle < 0)
        return 0;
    int32_t count = 0;
    // This handle is positioned in sectors, not bytes, so the byte offset is divided by 2048.
    if (umdretry::SeekWithRetry(handle, static_cast<int64_t>(sector) + offset / kSector, plat::kIoSeekSet) >= 0 &&
        buffer.GetData() != nullptr && buffer.GetSize() >= static_cast<uint32_t>(length)) {
        int32_t sectors = umdretry::ReadWithRetry(handle, buffer.GetData(), length / kSector, kSector);
        count = sectors > 0 ? sectors * kSector : 0;
    }
    plat::IoClose(handle);
    return count;
}

// Where this returns 0 the callback is left alone; CFileDevice::BeginLoadRange deletes it.
uint32_t CDiscDevice::ReadAsync(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size,
                                CLoadCallback* callback, int32_t /*storedSize*/, int32_t /*ring*/)
{
    if (offset < 0 || offset % kSector != 0)
        return 0;
    const int32_t fileSize = GetSize(path);
    if (fileSize < 0)
        return 0;
    const int32_t available = fileSize - offset;
    if (size < 0) {
        if (available < 1 || buffer.Allocate(static_cast<uint32_t>(available)) == nullptr)
            return 0;
        size = available;
    } else {
        size = std::min(size, available);
        if (size < 1)
            return 0;
    }
    // A failed lookup would read from the disc's first sectors.
    const int32_t sector = GetStartSector(path);
    // The upper bound keeps offset + sector * kSector within int32_t.
    if (sector <= 0 || sector > (INT32_MAX - offset) / kSector)
        return 0;
    CLoadRequest request = LoadRequestInto(buffer, size, this, callback);
    request.offset = offset + sector * kSector;
    request.flags = kLoadRetry;
    request.handle = -1;
    request.ring = 1;
    request.storedSize = -1;
    return GetFileManager().Enqueue("umd1:", request);
}

void CDiscDevice::PrepareRetry(CLoadSlot& slot)
{
    const bool ready = umdretry::IsDriveReady();
    if (ready && slot.retryCount >= umdretry::kMaxReadyRetries)
        slot.request.flags &= ~kLoadRetry;
}
