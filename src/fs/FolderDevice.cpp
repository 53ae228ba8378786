/*
 * Drains the loader on a synchronous read, running the keep-alive between short sleeps, then
 * reports 0 bytes read.
 */
#include "fs/FolderDevice.h"

#include "fs/FileManager.h"

int32_t CFolderDevice::Read(CHeapBuffer& /*buffer*/, const char* /*path*/, int32_t /*offset*/, int32_t /*size*/,
                            int32_t /*storedSize*/)
{
    CFileManager& fileManager = GetFileManager();
    while (!fileManager.IsIdle()) {
        fileManager.KeepAlive();
        fileManager.SleepWithCallbacks(1);
    }
    return 0;
}
