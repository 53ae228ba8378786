#pragma once

#include "fs/LoadRing.h"
#include "fs/LoadSlot.h"

#include <cstdint>

class CFileDevice;
class CFileManager;

// Serves file requests with the platform's asynchronous calls, one step at a
// time on the caller's thread (the file manager's, under its lock). Two rings
// of 24 requests: 0 urgent, 1 default; a request that has started runs to its
// end before another starts. Reads go through the file manager's two staging
// buffers, at most half a buffer for a file's first read; each chunk is handed
// to a load sink that copies or inflates it (deciphering and checking it when
// the request asks). Nothing advances while the power state is not normal.
class CAsyncFileLoader
{
public:
    static constexpr int32_t kRingCount = 2;

    explicit CAsyncFileLoader(CFileManager& fileManager);
    CAsyncFileLoader(const CAsyncFileLoader&) = delete;
    CAsyncFileLoader& operator=(const CAsyncFileLoader&) = delete;
    // Cancels and drops whatever is still queued (Drain first for a clean end).
    virtual ~CAsyncFileLoader();

    // Queues a request; id 0 takes the next id. A full ring spills into a
    // lower (more urgent) one. The request id, 0 when nothing was queued
    // (the caller keeps the callback then).
    uint32_t Enqueue(const char* path, const CLoadRequest& request, uint32_t id, uint16_t retryCount);
    // One service step.
    void Service();
    bool IsBusy() const;
    // False for id 0 or an id no queued slot has. The callback is deleted
    // without a call; the slot stays until its outstanding call is done.
    bool Cancel(uint32_t id);
    // Services until nothing is queued, sleeping 1 ms between steps.
    void Drain();
    // Every queued request of device gets handle as its open handle.
    void RetargetHandle(int32_t handle, CFileDevice* device);

    const CLoadRing& Ring(int32_t index) const { return m_rings[index]; }
    uint32_t LastIssuedId() const { return m_nextId; }
    // Tests: sets the id counter (the next id is id + 1, skipping 0).
    void SetIdCounter(uint32_t id) { m_nextId = id; }

private:
    // Step results.
    static constexpr int32_t kStepDone = 0;
    static constexpr int32_t kStepWait = 1;
    static constexpr int32_t kStepAgain = 2;
    static constexpr int32_t kStepDefer = 3;

    int32_t PickRing() const;
    int32_t StepRequest(CLoadSlot& slot);
    // 1 busy, 0 done with *result, negative: the poll failed.
    int32_t PollAsync(int32_t handle, int64_t* result);
    void Fail(CLoadSlot& slot, int32_t code, int32_t detail);
    // Fail, then close the file on the next step; the step result to return.
    int32_t FailAndClose(CLoadSlot& slot, int32_t code, int32_t detail);
    // A cancelled request goes straight on to closing its file.
    int32_t CloseNow(CLoadSlot& slot);
    void Notify(CLoadSlot& slot, int32_t status);
    void FinishSlot(CLoadSlot& slot);
    void ReleaseDestination(CLoadSlot& slot);
    bool TakeStaging();
    void ReturnStaging();

    CFileManager& m_fileManager;
    CLoadRing m_rings[kRingCount];
    uint32_t m_nextId = 1;
    uint8_t* m_staging[2] = {};
    int32_t m_stagingSize = 0;
    int32_t m_stagingIndex = 0;
};
