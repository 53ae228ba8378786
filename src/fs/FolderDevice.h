#pragma once

#include "fs/FileDevice.h"

// A mount without an archive behind it ("event:", "ai:"): it resolves no
// path, so every read gives 0 and every size -1.
class CFolderDevice : public CFileDevice
{
public:
    CFolderDevice(const char* name, const char* root) : CFileDevice(name, root, 2048) {}

    bool Exists(const char*) override { return false; }
    // Waits like the archive's synchronous read (nothing is queued), then 0.
    int32_t Read(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size, int32_t storedSize) override;
    uint32_t ReadAsync(CHeapBuffer&, const char*, int32_t, int32_t, CLoadCallback*, int32_t, int32_t) override
    {
        return 0;
    }
    int32_t GetSize(const char*) override { return -1; }
};
