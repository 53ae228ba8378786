/*
 * Gives devices a common set of load helpers built on the operations a derived class supplies. The
 * helpers turn the manager's path into a full path with MakeFullPath and then call the virtual
 * Read, ReadAsync or GetSize; the shorter forms fill in defaults and pass the call on.
 */
#include "fs/FileDevice.h"

#include "foundation/memory/HeapAlloc.h"
#include "fs/LoadCallback.h"

CFileDevice::CFileDevice(const char* name, const char* root, int32_t blockSize)
    : m_name(name), m_root(root), m_blockSize(blockSize)
{
}

bool CFileDevice::Exists(const char* path) { return GetFileSize(path) > 0; }

void CFileDevice::MakeFullPath(CString256& out, const char* path)
{
    out.Assign(path);
    out.ReplaceAll(m_name.Data(), m_root.Data());
}

bool CFileDevice::Write(const char* /*path*/, const void* /*data*/, int32_t /*size*/) { return false; }

int32_t CFileDevice::GetStartSector(const char* /*path*/) { return 0; }

void CFileDevice::PrepareRetry(CLoadSlot& /*slot*/) {}

// Offset 0 with both sizes -1 asks for the whole file as plain data, in a buffer the device
// allocates.
bool CFileDevice::Load(CHeapBuffer& buffer, const char* path) { return LoadRange(buffer, path, 0, -1, -1); }

bool CFileDevice::LoadRange(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size, int32_t storedSize)
{
    CString256 fullPath;
    MakeFullPath(fullPath, path);
    return Read(buffer, fullPath.Data(), offset, size, storedSize) > 0;
}

int32_t CFileDevice::LoadPart(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size, int32_t storedSize)
{
    // A negative size would make Read allocate the buffer for the rest of the file, so it is
    // stopped here.
    if (size < 1)
        return 0;
    CString256 fullPath;
    MakeFullPath(fullPath, path);
    int32_t count = Read(buffer, fullPath.Data(), offset, size, storedSize);
    return count > 0 ? count : 0;
}

uint32_t CFileDevice::BeginLoad(CHeapBuffer& buffer, const char* path, CLoadCallback* callback)
{
    return BeginLoadRange(buffer, path, 0, -1, callback, -1);
}

uint32_t CFileDevice::BeginLoadRange(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size,
                                     CLoadCallback* callback, int32_t storedSize)
{
    CString256 fullPath;
    MakeFullPath(fullPath, path);
    uint32_t id = ReadAsync(buffer, fullPath.Data(), offset, size, callback, storedSize, -1);
    // Id 0 means that nothing was queued and the callback is still ours to delete. After any other
    // id the request owns it, and deleting it here would free it twice.
    if (id == 0)
        DeleteInHeap(callback);
    return id;
}

uint32_t CFileDevice::BeginLoadPart(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size,
                                    CLoadCallback* callback, int32_t storedSize)
{
    if (size < 1) {
        // ReadAsync is not reached on this path, so the callback has to be deleted here to keep
        // the rule of BeginLoadRange.
        DeleteInHeap(callback);
        return 0;
    }
    return BeginLoadRange(buffer, path, offset, size, callback, storedSize);
}

int32_t CFileDevice::GetFileSize(const char* path)
{
    CString256 fullPath;
    MakeFullPath(fullPath, path);
    return GetSize(fullPath.Data());
}
