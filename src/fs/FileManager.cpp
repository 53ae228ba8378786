/*
 * Routes file requests to mounted devices and keeps the asynchronous loader moving. A file path is
 * normalized and matched against device table 0, while a sector request is matched as given
 * against table 1; the chosen device then does the work under the manager's lock. For a queued
 * load the device calls back into Enqueue, which passes the request to the loader, and Service,
 * IsIdle and Drain advance it. Init has to run first, since it creates the lock and the loader.
 */
#include "fs/FileManager.h"

#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapBuffer.h"
#include "fs/AsyncFileLoader.h"
#include "fs/Cipher.h"
#include "fs/FileDevice.h"
#include "fs/IndexedHeapBuffer.h"
#include "fs/IoDevice.h"
#include "fs/LoadCallback.h"
#include "fs/MemoryStickWatcher.h"
#include "fs/NullDevice.h"
#include "fs/UmdWatcher.h"
#include "platform/io/FileIo.h"
#include "platform/kernel/Callback.h"
#include "platform/kernel/Clock.h"

#include <cstdio>
#include <cstring>

namespace {

// Stands in when FindDevice matches nothing, so callers need no null test. It must not be added to
// a table, because Shutdown deletes what the tables hold.
CNullDevice g_nullDevice;
CFileManager g_fileManager;

// NormalizePath leaves a path starting with one of these without a root prefix and puts
// m_rootPrefix before the others. "umd1:" has to be listed for the disc device's requests to pass
// through Enqueue unprefixed.
constexpr const char* kAbsolutePrefixes[] = {
    "host0:", "disc0:", "umd0:", "umd1:", "pfat0:", "ms0:", "host_dummy:", "Binder(App):", "Binder(Common):",
};

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// Holds the manager's lock when it exists; Lock fails harmlessly before Init.
class CManagerLock
{
public:
    // m_held records whether Lock succeeded, so the destructor does not release a lock that was
    // not taken.
    explicit CManagerLock(CCriticalSection& lock) : m_lock(lock), m_held(lock.Lock()) {}
    ~CManagerLock()
    {
        if (m_held)
            m_lock.Unlock();
    }
    CManagerLock(const CManagerLock&) = delete;
    CManagerLock& operator=(const CManagerLock&) = delete;

private:
    CCriticalSection& m_lock;
    bool m_held;
};

}  // namespace

CFileManager& GetFileManager() { return g_fileManager; }

// At program end the heaps and the platform layer may already be gone:
// releasing belongs to Shutdown (the unmount step), not to the static's end.
CFileManager::~CFileManager() = default;

bool CFileManager::Init(int32_t mode)
{
    if (m_loader != nullptr)
        return true;
    m_loader = NewInHeap<CAsyncFileLoader>(kHeapSystem, *this);
    m_lock.Create(kDefaultCriticalSectionName);
    RegisterUmdCallback(*this);
    // The drive callback is registered before activation, so it is in place when the drive's state
    // starts to change. In other modes the && skips ActivateUmd.
    const bool active = mode == kModeFromDisc && ActivateUmd();
    m_memoryStick = NewInHeap<CMemoryStickWatcher>(kHeapSystem);
    if (m_memoryStick != nullptr)
        m_memoryStick->Start();
    std::fprintf(stderr, "msm init OK\n");
    if (active) {
        m_discActive = true;
        AddDiscDevices(*this);
    }
    // The order of these calls does not set the search order: the table sorts by name address.
    AddDevice(NewInHeap<CIoDevice>(kHeapSystem, "host0:", "host0:"), 0);
    AddDevice(NewInHeap<CIoDevice>(kHeapSystem, "ms0:", "ms0:"), 0);
    return true;
}

void CFileManager::Shutdown()
{
    if (m_loader == nullptr && m_tables[0].IsEmpty() && m_tables[1].IsEmpty() && m_memoryStick == nullptr)
        return;
    // Has to run while the devices, the lock and the loader still exist: queued requests can hold
    // device pointers, and Drain takes the lock.
    Drain();
    UnregisterUmdCallback();
    m_lock.Delete();
    for (CDeviceTable& table : m_tables) {
        for (int32_t i = 0; i < table.Size(); ++i)
            DeleteInHeap(table.At(i).device);
        // The keys point at name text inside the devices just deleted, so the entries must not
        // outlive them.
        table.Clear();
    }
    DeleteInHeap(m_loader);
    m_loader = nullptr;
    DeleteInHeap(m_memoryStick);
    m_memoryStick = nullptr;
    m_umdDriveState = kUmdNone;
    m_discActive = false;
}

bool CFileManager::AddDevice(CFileDevice* device, int32_t table)
{
    if (device == nullptr || table < 0 || table > 1)
        return false;
    CManagerLock lock(m_lock);
    // Insert silently ignores a new key when the table is full, which would leave the device
    // without an owner, so that case is caught first.
    if (m_tables[table].IsFull() && m_tables[table].Find(device->Name().Data()) == nullptr) {
        // Dropped: the table cannot take it, so it does not become ours.
        DeleteInHeap(device);
        return true;
    }
    m_tables[table].Insert({device->Name().Data(), device});
    return true;
}

void CFileManager::SetStagingBuffers(void* bufferA, void* bufferB, int32_t size)
{
    m_stagingA = bufferA;
    m_stagingB = bufferB;
    m_stagingSize = size;
}

bool CFileManager::TakeStagingBuffers(void** bufferA, void** bufferB)
{
    if (m_stagingTaken != 0 || bufferA == nullptr || bufferB == nullptr)
        return false;
    *bufferA = m_stagingA;
    *bufferB = m_stagingB;
    m_stagingTaken = 1;
    return true;
}

bool CFileManager::KeepAlive()
{
    if (m_keepAlive == nullptr)
        return true;
    m_keepAlive();
    return false;
}

CCipher* CFileManager::TakeDecipher()
{
    CCipher* cipher = m_decipher;
    m_decipher = nullptr;
    return cipher;
}

int32_t CFileManager::NormalizePath(char* out, const char* path, int32_t capacity)
{
    if (out == nullptr || capacity < 1)
        return 0;
    CManagerLock lock(m_lock);
    // The text is formatted from this copy and not from path, so out may be the same buffer as
    // path.
    CString256 copy(path);
    int32_t length = copy.Length();
    bool absolute = false;
    for (const char* prefix : kAbsolutePrefixes)
        absolute = absolute || StartsWith(copy.Data(), prefix);
    if (!absolute) {
        int32_t limit = capacity < kPathCapacity ? capacity : kPathCapacity;
        std::snprintf(out, static_cast<size_t>(limit), "%s%s", m_rootPrefix, copy.Data());
        length = static_cast<int32_t>(std::strlen(out));
    } else {
        std::snprintf(out, static_cast<size_t>(capacity), "%s", copy.Data());
    }
    for (char* c = out; *c != '\0'; ++c) {
        if (*c == '\\')
            *c = '/';
    }
    // Parent references, as stored names were made: the text after "/.." moves
    // to the last slash seen and the scan goes on at the same place.
    size_t textLength = std::strlen(out);
    // Example: in "a/b/../c" the slash at index 1 is remembered and the slash at 3 starts "/..",
    // so "/c" moves from index 6 to index 1 and gives "a/c".
    size_t remembered = 0;
    size_t i = 0;
    while (i < textLength) {
        if (out[i] == '/') {
            if (out[i + 1] == '.' && out[i + 2] == '.') {
                std::memmove(out + remembered, out + i + 3, textLength - (i + 3) + 1);
                textLength = std::strlen(out);
                continue;
            }
            remembered = i;
        }
        ++i;
    }
    return length;
}

// Matches by prefix in table order, which is the order of the name addresses, so between two
// matching names the lower address wins. It takes no lock itself; the callers here do that first.
CFileDevice* CFileManager::FindDevice(const char* path, int32_t table)
{
    if (table < 0 || table > 1 || path == nullptr)
        return &g_nullDevice;
    for (const CDeviceTable::Entry* entry = m_tables[table].Begin(); entry != m_tables[table].End(); ++entry) {
        if (StartsWith(path, entry->name))
            return entry->device;
    }
    return &g_nullDevice;
}

void CFileManager::MakeFullPath(CString256& out, const char* path)
{
    CManagerLock lock(m_lock);
    FindDevice(path, 0)->MakeFullPath(out, path);
}

int32_t CFileManager::LoadFile(CHeapBuffer& buffer, const char* path)
{
    char normalized[kPathCapacity];
    NormalizePath(normalized, path, kPathCapacity);
    CManagerLock lock(m_lock);
    if (!FindDevice(normalized, 0)->Load(buffer, normalized))
        return 0;
    // This is the buffer's size, not the count read: for a 5000-byte file on "disc0:" the device
    // allocates 6144 bytes.
    return static_cast<int32_t>(buffer.GetSize());
}

int32_t CFileManager::LoadFileToMemory(void** data, const char* path, HeapId heapId)
{
    if (data == nullptr)
        return 0;
    *data = nullptr;
    // The block is built in this local buffer and reaches the caller only through Detach, so a
    // failed load leaves *data null.
    CIndexedHeapBuffer buffer(heapId);
    int32_t size = LoadFile(buffer, path);
    if (size <= 0 || buffer.GetData() == nullptr)
        return 0;
    *data = buffer.Detach();
    return size;
}

int32_t CFileManager::LoadFilePart(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size,
                                   int32_t storedSize)
{
    char normalized[kPathCapacity];
    NormalizePath(normalized, path, kPathCapacity);
    CManagerLock lock(m_lock);
    return FindDevice(normalized, 0)->LoadPart(buffer, normalized, offset, size, storedSize);
}

bool CFileManager::FileExists(const char* path)
{
    char normalized[kPathCapacity];
    NormalizePath(normalized, path, kPathCapacity);
    CManagerLock lock(m_lock);
    return FindDevice(normalized, 0)->Exists(normalized);
}

int32_t CFileManager::GetFileSize(const char* path)
{
    char normalized[kPathCapacity];
    NormalizePath(normalized, path, kPathCapacity);
    CManagerLock lock(m_lock);
    return FindDevice(normalized, 0)->GetFileSize(normalized);
}

int32_t CFileManager::LoadSectors(CHeapBuffer& buffer, const char* path, int32_t firstSector, int32_t size,
                                  int32_t storedSize)
{
    // A first sector below 1 is reported as a failure like its sister calls.
    if (firstSector < 1 || firstSector > INT32_MAX / kSectorSize)
        return 0;
    CManagerLock lock(m_lock);
    // path has only chosen the device; the offset alone gives the position, so the device gets an
    // empty path. A negative size is allowed here, while LoadSectorsPart refuses it.
    if (!FindDevice(path, 1)->LoadRange(buffer, "", firstSector * kSectorSize, size, storedSize))
        return 0;
    return static_cast<int32_t>(buffer.GetSize());
}

int32_t CFileManager::LoadSectorsPart(CHeapBuffer& buffer, const char* path, int32_t firstSector, int32_t size,
                                      int32_t storedSize)
{
    // The upper limit is 1048575: times 2048 that is 2147481600, which fits int32_t, while 1048576
    // would overflow.
    if (firstSector < 1 || firstSector > INT32_MAX / kSectorSize)
        return 0;
    CManagerLock lock(m_lock);
    return FindDevice(path, 1)->LoadPart(buffer, "", firstSector * kSectorSize, size, storedSize);
}

uint32_t CFileManager::BeginLoadSectors(CHeapBuffer& buffer, const char* path, int32_t firstSector, int32_t size,
                                        CLoadCallback* callback, int32_t storedSize)
{
    if (firstSector < 1 || firstSector > INT32_MAX / kSectorSize) {
        DeleteInHeap(callback);
        return 0;
    }
    CManagerLock lock(m_lock);
    return FindDevice(path, 1)->BeginLoadPart(buffer, "", firstSector * kSectorSize, size, callback, storedSize);
}

uint32_t CFileManager::BeginLoad(CHeapBuffer& buffer, const char* path, CLoadCallback* callback)
{
    char normalized[kPathCapacity];
    NormalizePath(normalized, path, kPathCapacity);
    // The device's ReadAsync can call Enqueue, which takes this lock again on the same thread, so
    // the lock has to be recursive.
    CManagerLock lock(m_lock);
    return FindDevice(normalized, 0)->BeginLoad(buffer, normalized, callback);
}

uint32_t CFileManager::BeginLoadPart(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size,
                                     CLoadCallback* callback, int32_t storedSize)
{
    char normalized[kPathCapacity];
    NormalizePath(normalized, path, kPathCapacity);
    CManagerLock lock(m_lock);
    return FindDevice(normalized, 0)->BeginLoadPart(buffer, normalized, offset, size, callback, storedSize);
}

uint32_t CFileManager::Enqueue(const char* path, const CLoadRequest& request)
{
    char normalized[kPathCapacity];
    NormalizePath(normalized, path, kPathCapacity);
    CManagerLock lock(m_lock);
    // This 0 travels back through ReadAsync to CFileDevice::BeginLoadRange, which then deletes the
    // callback.
    if (m_loader == nullptr)
        return 0;
    return m_loader->Enqueue(normalized, request, 0, 0);
}

bool CFileManager::CancelRequest(uint32_t requestId)
{
    CManagerLock lock(m_lock);
    return m_loader != nullptr && m_loader->Cancel(requestId);
}

void CFileManager::RetargetHandle(int32_t handle, CFileDevice* device)
{
    if (m_loader != nullptr)
        m_loader->RetargetHandle(handle, device);
}

bool CFileManager::IsIdle()
{
    // Counts as idle without a loader or a lock, so a loop waiting for idle can end.
    if (m_loader == nullptr || !m_lock.Lock())
        return true;
    // The step comes before the question, so polling IsIdle is enough to move loads forward.
    m_loader->Service();
    bool idle = !m_loader->IsBusy();
    m_lock.Unlock();
    return idle;
}

void CFileManager::Service()
{
    // TryLock keeps the frame from waiting. If the lock is taken, the loader's step is left to a
    // later call, while the memory-stick watcher is still updated.
    if (m_loader != nullptr && m_lock.TryLock()) {
        m_loader->Service();
        m_lock.Unlock();
    }
    if (m_memoryStick != nullptr)
        m_memoryStick->Update();
}

void CFileManager::Drain()
{
    if (m_loader == nullptr)
        return;
    CManagerLock lock(m_lock);
    m_loader->Drain();
}

void CFileManager::Sleep(uint32_t micros) { plat::DelayThread(micros); }

void CFileManager::SleepWithCallbacks(uint32_t micros) { plat::DelayThreadCB(micros); }

// Later tests overwrite earlier ones: 0x32 passes through kUmdPresent and kUmdInitialised and ends
// as kUmdReady, and 0x24 read directly ends as kUmdNone. With none of the tested bits set, the
// state stays as it was.
void CFileManager::ApplyUmdReport(uint32_t flags, bool readDirectly)
{
    if (flags & 0x01)
        m_umdDriveState = kUmdNone;
    if (flags & 0x02)
        m_umdDriveState = kUmdPresent;
    if (flags & 0x08)
        m_umdDriveState = kUmdInitialising;
    if (flags & 0x10)
        m_umdDriveState = kUmdInitialised;
    if (flags & 0x20)
        m_umdDriveState = kUmdReady;
    if (readDirectly && (flags & 0x04))
        m_umdDriveState = kUmdNone;
}
