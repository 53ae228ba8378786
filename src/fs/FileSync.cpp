/*
 * Offers blocking, queued and per-frame file calls on top of the shared file manager. A blocking
 * load tries the small-file cache first, then queues a request whose callback writes the outcome
 * into a local of the waiting caller, and pumps the loader until it is idle. The set-up record
 * g_deviceSetup ties the parts together: switching loading mode on raises its umdWait flag, which
 * the next blocking load waits on and clears, and the installed-copy queries go through its
 * gameDevice. The loading hooks must be registered before the mode is switched on, since the
 * keep-alive is handed over at that moment.
 */
#include "fs/FileSync.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapBuffer.h"
#include "fs/ArchiveDevice.h"
#include "fs/Cipher.h"
#include "fs/FileManager.h"
#include "fs/LoadCallback.h"
#include "fs/LoadSlot.h"
#include "fs/MemoryStickWatcher.h"
#include "fs/SmallFileCache.h"
#include "foundation/text/String.h"

#include <cstring>

namespace {

CDeviceSetup g_deviceSetup;
void (*g_loadingKeepAlive)() = nullptr;
void (*g_framePacing)(bool) = nullptr;

// Records how the load ended into the waiting caller's variable.
class CStatusCallback : public CLoadCallback
{
public:
    explicit CStatusCallback(int32_t* status) : m_status(status) {}
    void OnLoaded(int32_t status, const CLoadSlot& /*slot*/) override { *m_status = status; }

private:
    int32_t* m_status;
};

}  // namespace

CDeviceSetup& GetDeviceSetup() { return g_deviceSetup; }

int32_t LoadFileSync(CHeapBuffer& buffer, const char* path, bool useCache)
{
    CFileManager& fileManager = GetFileManager();
    // SetLoadingMode(true) raises this flag, so only the first blocking load after it waits for
    // the drive. With no disc the loop ends at once and the flag is cleared all the same.
    if (g_deviceSetup.umdWait != 0) {
        // Only a disc that was activated can become ready.
        while (fileManager.HasDisc() && fileManager.GetUmdDriveState() != CFileManager::kUmdReady) {
            fileManager.KeepAlive();
            fileManager.SleepWithCallbacks(100);
        }
        g_deviceSetup.umdWait = 0;
    }
    // A hit returns without queuing a request. A miss, or a failed allocation inside
    // FileCacheLoad, gives 0 and falls through to a real load.
    if (useCache) {
        int32_t cached = FileCacheLoad(buffer, path);
        if (cached > 0)
            return cached;
    }
    int32_t status = 0;
    // The callback holds the address of the local status, so this function must not return while
    // the request can still finish.
    CStatusCallback* callback = NewInHeap<CStatusCallback>(kHeapSystem, &status);
    if (callback == nullptr)
        return 0;
    if (LoadFileAsync(buffer, path, callback) == 0)
        return 0;
    // The keep-alive runs at least once: a load the loader finishes at its
    // first service still blocks the frame it was asked in.
    do {
        fileManager.KeepAlive();
        // The wait is for the whole queue, not just this request: loads queued earlier are
        // finished here too.
        fileManager.SleepWithCallbacks(1);
    } while (!fileManager.IsIdle());
    // A failed load is reported, and its bytes (overwritten on a failed
    // check) are neither kept nor cached.
    if (status != kLoadStatusLoaded) {
        buffer.Release();
        return 0;
    }
    int32_t result = static_cast<int32_t>(buffer.GetSize());
    if (useCache)
        FileCacheStore(buffer, path);
    return result;
}

uint32_t LoadFileAsync(CHeapBuffer& buffer, const char* path, CLoadCallback* callback)
{
    return GetFileManager().BeginLoad(buffer, path, callback);
}

bool IsLoaderIdle() { return GetFileManager().IsIdle(); }

bool CancelLoad(uint32_t requestId) { return GetFileManager().CancelRequest(requestId); }

void ServiceFiles()
{
    CFileManager& fileManager = GetFileManager();
    fileManager.Service();
    fileManager.Sleep(1);
}

void PumpFileLoader() { GetFileManager().Service(); }

bool FileExists(const char* path)
{
    CString256 copy(path);
    return GetFileManager().FileExists(copy.Data());
}

int32_t GetFileSizeSync(const char* path)
{
    CString256 copy(path);
    return GetFileManager().GetFileSize(copy.Data());
}

// The installed copy belongs to the "game:" archive device; without one every
// answer is false or 0.
bool IsInstalledInUse()
{
    CArchiveDevice* device = g_deviceSetup.gameDevice;
    return device != nullptr && device->IsInstalledInUse();
}

bool SetInstalledEnabled(bool enabled)
{
    CArchiveDevice* device = g_deviceSetup.gameDevice;
    return device != nullptr && device->SetInstalledEnabled(enabled);
}

bool IsInstalledDataAvailable()
{
    CArchiveDevice* device = g_deviceSetup.gameDevice;
    return device != nullptr && device->IsInstalledAvailable();
}

bool IsMemoryStickInserted()
{
    CMemoryStickWatcher* watcher = GetFileManager().GetMemoryStickWatcher();
    return watcher != nullptr && watcher->IsInserted();
}

uint32_t GetMemoryStickChangeCount()
{
    CMemoryStickWatcher* watcher = GetFileManager().GetMemoryStickWatcher();
    return watcher != nullptr ? watcher->GetChangeCount() : 0;
}

int32_t TakeLastError()
{
    CArchiveDevice* device = g_deviceSetup.gameDevice;
    if (device == nullptr)
        return 0;
    int32_t error = device->TakeLastError();
    // Codes outside 0 to -3 are folded into -1: -2 stays -2, while -7 or 5 becomes -1.
    return (error <= 0 && error >= -3) ? error : -1;
}

bool IsLoadingMode() { return g_deviceSetup.loading != 0; }

void SetLoadingModeHooks(void (*keepAlive)(), void (*framePacing)(bool loading))
{
    g_loadingKeepAlive = keepAlive;
    g_framePacing = framePacing;
}

bool AreLoadingModeHooksSet() { return g_loadingKeepAlive != nullptr && g_framePacing != nullptr; }

void SetLoadingMode(bool on)
{
    CFileManager& fileManager = GetFileManager();
    if (on) {
        fileManager.SetKeepAlive(g_loadingKeepAlive);
        if (g_framePacing != nullptr)
            g_framePacing(true);
        g_deviceSetup.loading = 1;
        g_deviceSetup.umdWait = 1;
    } else {
        // Undoes the switch in the opposite order. Clearing umdWait as well means a later load
        // does not wait for the drive if none ran during loading mode.
        g_deviceSetup.loading = 0;
        g_deviceSetup.umdWait = 0;
        if (g_framePacing != nullptr)
            g_framePacing(false);
        fileManager.SetKeepAlive(nullptr);
    }
}

void UnmountDevices(CDeviceSetup& setup)
{
    CFileManager& fileManager = GetFileManager();
    DeleteInHeap(fileManager.TakeDecipher());
    FreeToOwnerHeap(setup.stagingA);
    FreeToOwnerHeap(setup.stagingB);
    setup.stagingA = nullptr;
    setup.stagingB = nullptr;
    fileManager.SetStagingBuffers(nullptr, nullptr, -1);
    // Forgotten before Shutdown destroys the devices. When setup is the shared record, the
    // installed-copy queries then answer false instead of calling into a destroyed device.
    setup.gameDevice = nullptr;
    fileManager.Shutdown();
}

int32_t FileCacheLoad(CHeapBuffer& buffer, const char* path)
{
    const uint8_t* cached = nullptr;
    int32_t size = FileCacheFind(path, &cached);
    if (size <= 0 || cached == nullptr)
        return 0;
    // The buffer gets its own copy, so changing or releasing it leaves the cached bytes alone.
    void* data = buffer.Allocate(static_cast<uint32_t>(size));
    if (data == nullptr)
        return 0;
    std::memcpy(data, cached, static_cast<size_t>(size));
    return size;
}

void FileCacheStore(CHeapBuffer& buffer, const char* path)
{
    // Empty buffers are not stored, because FileCacheLoad takes a size of 0 as a miss.
    if (buffer.GetSize() > 0 && buffer.GetData() != nullptr && path != nullptr)
        FileCacheAdd(path, buffer.GetData(), static_cast<int32_t>(buffer.GetSize()));
}
