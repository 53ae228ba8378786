/*
 * Reads byte ranges of the disc through one handle on "umd1:", leaving the transfers to the file
 * manager's queue. ReadAsync only fills in a request and queues it; Read queues one with a status
 * callback and blocks until the manager is idle. PrepareRetry reopens the device and gives the
 * waiting slot the new handle.
 */
#include "fs/UmdDevice.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapBuffer.h"
#include "fs/FileManager.h"
#include "fs/LoadRequest.h"
#include "fs/LoadSlot.h"
#include "fs/LastStatusCallback.h"
#include "fs/UmdRetry.h"
#include "platform/umd/Umd.h"

CUmdDevice::CUmdDevice() { m_lock.Create(kDefaultCriticalSectionName); }

CUmdDevice::~CUmdDevice() { CloseDevice(); }

bool CUmdDevice::OpenDevice()
{
    m_handle = umdretry::OpenWithRetry("umd1:", plat::kIoReadOnly, 0);
    return m_handle >= 0;
}

bool CUmdDevice::CloseDevice()
{
    if (m_handle < 0)
        return false;
    plat::IoClose(m_handle);
    m_handle = -1;
    return true;
}

uint32_t CUmdDevice::ReadAsync(CHeapBuffer& buffer, const char* /*path*/, int32_t offset, int32_t size,
                               CLoadCallback* callback, int32_t storedSize, int32_t ring)
{
    if (size < 0 || offset < 0)
        return 0;
    // A buffer that already has a size is used as it is; only an empty one is allocated here, and
    // that needs at least one byte.
    if (buffer.GetSize() == 0) {
        if (size < 1 || buffer.Allocate(static_cast<uint32_t>(size)) == nullptr)
            return 0;
    }
    CLoadRequest request = LoadRequestInto(buffer, size, this, callback);
    request.offset = offset;
    request.flags = kLoadRetry | kLoadHandleGiven;
    request.handle = m_handle;
    request.ring = ring < 0 ? 1 : ring;
    request.storedSize = storedSize;
    return GetFileManager().Enqueue("umd1:", request);
}

int32_t CUmdDevice::Read(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size, int32_t storedSize)
{
    CScopedLock lock(m_lock);
    // Cleared so that a success left by an earlier Read cannot pass for this one; the lock keeps
    // other Read calls off the shared status.
    m_lastStatus = 0;
    CLastStatusCallback* callback = NewInHeap<CLastStatusCallback>(kHeapSystem, &m_lastStatus);
    // An id of 0 means nothing was queued, so the callback is deleted here.
    if (ReadAsync(buffer, path, offset, size, callback, storedSize, 0) == 0)
        DeleteInHeap(callback);
    CFileManager& fileManager = GetFileManager();
    // Waits for the manager's whole queue, so other pending loads lengthen this call too.
    while (!fileManager.IsIdle()) {
        fileManager.KeepAlive();
        fileManager.SleepWithCallbacks(1);
    }
    if (m_lastStatus != kLoadStatusLoaded || buffer.GetData() == nullptr || size < 0 ||
        buffer.GetSize() < static_cast<uint32_t>(size))
        return 0;
    return size;
}

void CUmdDevice::PrepareRetry(CLoadSlot& slot)
{
    // Sampled before the wait, so failures while the drive was not ready never use up the retry
    // limit.
    const bool wasReady = umdretry::IsDriveReady();
    plat::UmdWaitDriveStatCB(plat::kUmdReady, 0);
    CloseDevice();
    OpenDevice();
    // The slot still holds the handle just closed, so it needs the new one before it runs again.
    slot.request.handle = m_handle;
    // The first request carries no handle yet: that failure does not count.
    if (wasReady && slot.retryCount >= umdretry::kMaxReadyRetries + 1)
        slot.request.flags &= ~kLoadRetry;
}
