#pragma once

#include "foundation/memory/HeapIds.h"
#include "foundation/text/String.h"
#include "foundation/thread/CriticalSection.h"
#include "fs/DeviceTable.h"
#include "fs/KeyRecord.h"

#include <cstdint>

class CAsyncFileLoader;
class CCipher;
class CFileDevice;
class CHeapBuffer;
class CLoadCallback;
class CMemoryStickWatcher;
struct CLoadRequest;

// The one object every file access goes through (GetFileManager). Paths are
// normalized, routed to the first mounted device whose name prefixes them, and
// served under one recursive lock. Owns the devices once added, the loader,
// and the memory-stick watcher. Game thread; Service only tries the lock.
//
// Normalizing: backslashes become slashes; a component starting with ".."
// removes the text back to the slash before it, once per slash scanned (so
// "a/b/../../c" keeps one ".."); at most 259 characters. The result is a
// stored-name convention, not a safety check: the platform layer refuses
// paths that would leave a device's folder.
class CFileManager
{
public:
    static constexpr int32_t kPathCapacity = 260;
    static constexpr int32_t kSectorSize = 2048;

    // Drive states of the disc watcher.
    static constexpr int32_t kUmdNone = 0;
    static constexpr int32_t kUmdPresent = 1;
    static constexpr int32_t kUmdInitialised = 2;
    static constexpr int32_t kUmdInitialising = 3;
    static constexpr int32_t kUmdReady = 4;

    static constexpr int32_t kModeFromDisc = 2;

    CFileManager() = default;
    CFileManager(const CFileManager&) = delete;
    CFileManager& operator=(const CFileManager&) = delete;
    // Releases nothing: Shutdown does.
    ~CFileManager();

    // Creates the loader, the lock, the drive watcher and the memory-stick
    // watcher and mounts "host0:" and "ms0:". kModeFromDisc also activates the
    // disc and, when that succeeds, mounts the disc devices. Fails in no step;
    // a second call does nothing.
    bool Init(int32_t mode);
    // Drains the loader, destroys every device, the loader and the watcher.
    void Shutdown();
    bool IsInitialised() const { return m_loader != nullptr; }

    // False for a null device or a table other than 0 and 1; true otherwise,
    // also when a full table dropped it. The device then belongs to the file
    // manager.
    bool AddDevice(CFileDevice* device, int32_t table);

    void SetStagingBuffers(void* bufferA, void* bufferB, int32_t size);
    // False when already taken or an out-pointer is null.
    bool TakeStagingBuffers(void** bufferA, void** bufferB);
    void ReturnStagingBuffers() { m_stagingTaken = 0; }
    int32_t GetStagingSize() const { return m_stagingSize; }

    void SetKeepAlive(void (*callback)()) { m_keepAlive = callback; }
    auto GetKeepAlive() const { return m_keepAlive; }
    // Runs the keep-alive and returns false; true when none is set.
    bool KeepAlive();

    // The loader's decipher object (system heap, owned) and check keys.
    void SetDecipher(CCipher* cipher) { m_decipher = cipher; }
    CCipher* GetDecipher() const { return m_decipher; }
    // The decipher object, no longer held here.
    CCipher* TakeDecipher();
    void SetDigestKey(const KeyRecord* key) { m_digestKey = key; }
    void SetCheckValue(const KeyRecord* value) { m_checkValue = value; }
    const KeyRecord* GetDigestKey() const { return m_digestKey; }
    const KeyRecord* GetCheckValue() const { return m_checkValue; }

    // The length of the path before parent references were removed.
    int32_t NormalizePath(char* out, const char* path, int32_t capacity);
    // The null device for a table other than 0 and 1 or when no name matches.
    CFileDevice* FindDevice(const char* path, int32_t table);
    void MakeFullPath(CString256& out, const char* path);

    // The buffer's capacity on success, else 0.
    int32_t LoadFile(CHeapBuffer& buffer, const char* path);
    // *data null, then the file in a new block of heapId that the caller
    // frees (FreeToOwnerHeap); the size, or 0 with nothing allocated.
    int32_t LoadFileToMemory(void** data, const char* path, HeapId heapId);
    int32_t LoadFilePart(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size, int32_t storedSize);
    bool FileExists(const char* path);
    // -1 when missing.
    int32_t GetFileSize(const char* path);

    // Raw sectors through device table 1; path only picks the device. A first
    // sector below 1 fails (0; the callback is deleted).
    int32_t LoadSectors(CHeapBuffer& buffer, const char* path, int32_t firstSector, int32_t size, int32_t storedSize);
    int32_t LoadSectorsPart(CHeapBuffer& buffer, const char* path, int32_t firstSector, int32_t size,
                            int32_t storedSize);
    uint32_t BeginLoadSectors(CHeapBuffer& buffer, const char* path, int32_t firstSector, int32_t size,
                              CLoadCallback* callback, int32_t storedSize);

    // Request ids; 0 when nothing was queued (the callback is then deleted).
    uint32_t BeginLoad(CHeapBuffer& buffer, const char* path, CLoadCallback* callback);
    uint32_t BeginLoadPart(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size, CLoadCallback* callback,
                           int32_t storedSize);
    // Used by devices: queues their request with a new id; 0 when refused.
    uint32_t Enqueue(const char* path, const CLoadRequest& request);
    bool CancelRequest(uint32_t requestId);
    void RetargetHandle(int32_t handle, CFileDevice* device);
    // One loader step under the lock; true when nothing is left queued (also
    // when there is no lock or loader).
    bool IsIdle();
    // Per frame: one loader step when the lock is free at once.
    void Service();
    // Services the loader until it is empty.
    void Drain();

    void Sleep(uint32_t micros);
    void SleepWithCallbacks(uint32_t micros);

    // Disc watcher state (the loader starts disc requests only when ready).
    int32_t GetUmdDriveState() const { return m_umdDriveState; }
    void SetUmdDriveState(int32_t state) { m_umdDriveState = state; }
    // Applies a drive report's bits in the order 0x01, 0x02, 0x08, 0x10, 0x20
    // (and 0x04 last when the state was read directly): the last wins.
    void ApplyUmdReport(uint32_t flags, bool readDirectly);
    bool HasDisc() const { return m_discActive; }

    CMemoryStickWatcher* GetMemoryStickWatcher() const { return m_memoryStick; }
    CAsyncFileLoader* GetLoader() const { return m_loader; }
    const CDeviceTable& Table(int32_t index) const { return m_tables[index]; }

private:
    CDeviceTable m_tables[2];
    char m_rootPrefix[kPathCapacity] = {};
    int32_t m_umdCallbackId = -1;
    int32_t m_umdDriveState = kUmdNone;
    bool m_discActive = false;
    CMemoryStickWatcher* m_memoryStick = nullptr;
    CAsyncFileLoader* m_loader = nullptr;
    CCriticalSection m_lock;
    void (*m_keepAlive)() = nullptr;
    void* m_stagingA = nullptr;
    void* m_stagingB = nullptr;
    int32_t m_stagingSize = -1;
    uint8_t m_stagingTaken = 0;
    CCipher* m_decipher = nullptr;
    const KeyRecord* m_digestKey = nullptr;
    const KeyRecord* m_checkValue = nullptr;
};

CFileManager& GetFileManager();
