#pragma once

#include "fs/FileDevice.h"
#include "fs/StartSectorCache.h"

// "disc0:" in device table 0: the disc's files by name, read as raw sectors
// of the whole disc ("umd1:") from each file's first sector. Sizes are whole
// sectors, and a read delivers whole sectors (up to 2047 bytes past the
// file's end). Offsets must be multiples of 2048.
class CDiscDevice : public CFileDevice
{
public:
    CDiscDevice() : CFileDevice("disc0:", "disc0:", 2048) {}

    // Whole sectors read x 2048; 0 on failure or when the buffer is smaller
    // than the sectors the read covers.
    int32_t Read(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size, int32_t storedSize) override;
    // storedSize and ring are not used (ring 1).
    uint32_t ReadAsync(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size, CLoadCallback* callback,
                       int32_t storedSize, int32_t ring) override;
    // The size rounded up to 2048; -1 when the platform cannot give it.
    int32_t GetSize(const char* path) override;
    int32_t GetStartSector(const char* path) override;
    // A read that fails while the drive is ready is retried a few times,
    // then reported; while the drive is not ready it waits for it.
    void PrepareRetry(CLoadSlot& slot) override;

protected:
    CStartSectorCache m_startSectors;
};
