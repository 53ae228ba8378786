#pragma once

#include "fs/FileDevice.h"

// A device that maps its paths straight onto the platform's file system
// ("host0:", "ms0:", "movie:"). Whole-file reads round the buffer up to whole
// 2048-byte units.
class CIoDevice : public CFileDevice
{
public:
    CIoDevice(const char* name, const char* root) : CFileDevice(name, root, 1) {}

    // The base replacement, then backslashes become slashes.
    void MakeFullPath(CString256& out, const char* path) override;
    // storedSize is ignored. A read at or past the end of the file gives 0.
    int32_t Read(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size, int32_t storedSize) override;
    // ring is ignored (always the default ring).
    uint32_t ReadAsync(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size, CLoadCallback* callback,
                       int32_t storedSize, int32_t ring) override;
    // Opens for writing (creating, never truncating); true only when all of
    // size was written.
    bool Write(const char* path, const void* data, int32_t size) override;
    int32_t GetSize(const char* path) override;
};
