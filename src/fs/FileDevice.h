#pragma once

#include "foundation/text/String.h"

#include <cstdint>

class CHeapBuffer;
class CLoadCallback;
struct CLoadRequest;
struct CLoadSlot;

// A mounted namespace ("game:", "ms0:", ...). The file manager calls the load
// helpers with normalized paths; each builds the device's full path and calls
// a virtual operation. Devices live in the system heap and belong to the file
// manager once added.
//
// Shared arguments: buffer receives the data; with a negative size the device
// allocates it to the whole remaining length, otherwise it must already hold
// size bytes. offset is a byte offset in the file. storedSize -1 means plain
// data; above 0 the data is stored as that many zlib bytes inflating to size.
// ring 0 is urgent, 1 (or negative) the default.
class CFileDevice
{
public:
    CFileDevice(const char* name, const char* root, int32_t blockSize);
    CFileDevice(const CFileDevice&) = delete;
    CFileDevice& operator=(const CFileDevice&) = delete;
    virtual ~CFileDevice() = default;

    virtual bool IsAvailable() { return true; }
    // GetFileSize above 0: an empty file counts as missing.
    virtual bool Exists(const char* path);
    // path with every occurrence of the name replaced by the root.
    virtual void MakeFullPath(CString256& out, const char* path);
    // Bytes read, 0 on failure. path is a full path.
    virtual int32_t Read(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size, int32_t storedSize) = 0;
    // The loader's request id, 0 when nothing was queued. On success the
    // request owns the callback; on failure the caller still does.
    virtual uint32_t ReadAsync(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size,
                               CLoadCallback* callback, int32_t storedSize, int32_t ring) = 0;
    virtual bool Write(const char* path, const void* data, int32_t size);
    // Bytes, -1 when missing.
    virtual int32_t GetSize(const char* path) = 0;
    virtual bool OpenDevice() { return false; }
    virtual bool CloseDevice() { return false; }
    // First 2048-byte sector of the file on the disc; 0 when not a disc file.
    virtual int32_t GetStartSector(const char* path);
    // Called by the loader before it queues a failed request again, with the
    // slot that failed (request, path, result and detail); may change the
    // request and the path (clearing kLoadRetry stops the retries).
    virtual void PrepareRetry(CLoadSlot& slot);
    // The name under which a failed request's file is reported (the archive
    // gives the file's path in its name tree); false to report the slot's own
    // path.
    virtual bool NameRequest(const CLoadSlot& /*slot*/, CString256& /*out*/) const { return false; }

    bool Load(CHeapBuffer& buffer, const char* path);
    bool LoadRange(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size, int32_t storedSize);
    // 0 without reading for a size below 1; else the count read (0 on failure).
    int32_t LoadPart(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size, int32_t storedSize);
    // The callback is deleted when no request took it, so the caller never
    // owns it after the call.
    uint32_t BeginLoad(CHeapBuffer& buffer, const char* path, CLoadCallback* callback);
    uint32_t BeginLoadRange(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size,
                            CLoadCallback* callback, int32_t storedSize);
    // 0 without doing anything (the callback is deleted) for a size below 1.
    uint32_t BeginLoadPart(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size, CLoadCallback* callback,
                           int32_t storedSize);
    int32_t GetFileSize(const char* path);

    const CString32& Name() const { return m_name; }
    const CString64& Root() const { return m_root; }
    int32_t BlockSize() const { return m_blockSize; }

protected:
    CString32 m_name;
    CString64 m_root;
    int32_t m_blockSize;
};
