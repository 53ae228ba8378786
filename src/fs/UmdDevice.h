#pragma once

#include "foundation/thread/CriticalSection.h"
#include "fs/DiscDevice.h"

// "disc0:" in device table 1: the raw disc for the file manager's sector
// loads. Offsets are byte offsets on the whole disc; the path is ignored.
// The "umd1:" handle is opened by the first retry (the first request carries
// -1 and fails) and reopened the same way after the disc comes back.
class CUmdDevice : public CDiscDevice
{
public:
    CUmdDevice();
    ~CUmdDevice() override;

    // Waits for the drive and returns size when the request loaded into a
    // buffer of at least size bytes, else 0.
    int32_t Read(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size, int32_t storedSize) override;
    // Fails (0) for a negative size, or for a size below 1 when the buffer
    // has no room yet (it is then allocated to size).
    uint32_t ReadAsync(CHeapBuffer& buffer, const char* path, int32_t offset, int32_t size, CLoadCallback* callback,
                       int32_t storedSize, int32_t ring) override;
    int32_t GetSize(const char*) override { return 0; }
    // True when the "umd1:" handle opened.
    bool OpenDevice() override;
    // False when it was not open.
    bool CloseDevice() override;
    // Waits for the drive, reopens the handle and gives it to the request;
    // a drive that is ready and still fails gives up after a few tries.
    void PrepareRetry(CLoadSlot& slot) override;

    int32_t Handle() const { return m_handle; }

private:
    int32_t m_handle = -1;
    CCriticalSection m_lock;
    int32_t m_lastStatus = 0;
};
